/*
 * Keeps a branch's name and level for painting and passes accepted drops on to its listeners. One
 * filter, acceptedPayload, serves both the framework's question whether the branch wants a drag
 * and the drop itself, so the two cannot disagree about a payload's kind. A drop must also carry
 * an object before a listener hears of it.
 */
#include "ui/kit/XTreeBranchItem.h"
#include "core/constants/XNamedColours.h"
#include "core/util/XUtility.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/XTreeItemText.h"

namespace
{
    // The payload of a drag this branch takes, else null.
    XDragAndDropData* acceptedPayload (bool acceptDrops, const juce::var& description)
    {
        // Checked first, so a branch that takes no drops never looks into the description.
        if (! acceptDrops)
            return nullptr;
        auto* payload = XDragAndDropData::XfromVar (description);
        if (payload == nullptr || payload->XgetKind() != XDRAG_KIND_TREE_DROPPABLE)
            return nullptr;
        return payload;
    }
}

void XTreeBranchItem::XsetName (const juce::String& newName)
{
    name = newName;
    repaintItem();
}

void XTreeBranchItem::XsetLevel (int newLevel)
{
    level = newLevel;
    repaintItem();
}

void XTreeBranchItem::XsetTextColour (int textLevel, const juce::Colour& colour)
{
    // Stops a bad level before it reaches the colours that all branches share: with levels 0 to 3,
    // both -1 and 4 end here.
    if (textLevel < 0 || textLevel >= XNUM_TREE_LEVELS)
    {
        XUtility::XwriteLogString (1, "XTreeBranchItem::XsetTextColour : invalid level to set color :" + juce::String (textLevel));
        return;
    }
    XsetTreeTextColour (textLevel, colour);
}

void XTreeBranchItem::paintItem (juce::Graphics& g, int width, int height)
{
    XTreeItemText::XdrawName (g, name, XgetTreeTextColour (level), width, height, XTreeItemText::XbranchFactor (level));
}

bool XTreeBranchItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    return acceptedPayload (acceptDrops, details.description) != nullptr;
}

void XTreeBranchItem::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex)
{
    // Held for the whole call: a listener may drop the last other reference.
    XDragAndDropData::Ptr payload (acceptedPayload (acceptDrops, details.description));
    if (payload == nullptr || payload->XgetObject() == nullptr)
        return;
    // Read once before the calls, so each listener gets the same object.
    void* object = payload->XgetObject();
    listeners.call ([insertIndex, object] (XTreeItemListener& l) { l.XtreeBranchItemDroppedHandler (insertIndex, object); });
}
