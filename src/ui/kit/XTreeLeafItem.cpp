/*
 * Holds a leaf's name, colours and attached object, and turns framework events into listener calls
 * and drag payloads. The object is kept twice: as a plain pointer for listeners and payloads, and
 * as a definition pointer for sorting. The XsetObject overloads set both together, so they never
 * refer to different objects.
 */
#include "ui/kit/XTreeLeafItem.h"
#include "definitions/XDragableDefinition.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/XTreeItemText.h"

namespace
{
    constexpr int dragAutoRepeatMs = 50;
    const juce::Colour selectedFill (0x4c0000ff);

    // The one request shared by all leaves, created on first use; while it is empty, the desktop's
    // auto-repeat is used.
    std::function<void (int)>& dragAutoRepeatRequest()
    {
        static std::function<void (int)> request;
        return request;
    }
}

XTreeLeafItem::XTreeLeafItem (int kind, int textId)
    : tooltipTextId (textId), dragKind (kind)
{
}

void XTreeLeafItem::XsetName (const juce::String& newName)
{
    name = newName;
    repaintItem();
}

void XTreeLeafItem::XsetTextColours (juce::Colour enabled, juce::Colour disabled)
{
    enabledColour = enabled;
    disabledColour = disabled;
    repaintItem();
}

void XTreeLeafItem::XsetObject (void* newObject)
{
    object = newObject;
    // Cleared so that sorting does not go on using the previous object's definition.
    definition = nullptr;
}

void XTreeLeafItem::XsetObject (XObjectDefinition* newDefinition)
{
    object = newDefinition;
    // The cast gives null for a null pointer or another kind of definition, while object still
    // holds the pointer.
    definition = dynamic_cast<const XDragableDefinition*> (newDefinition);
}

// A plain nullptr would fit both pointer overloads equally well and not compile without this one.
void XTreeLeafItem::XsetObject (std::nullptr_t)
{
    object = nullptr;
    definition = nullptr;
}

void XTreeLeafItem::XsetItemEnabled (bool enabled)
{
    itemEnabled = enabled;
    repaintItem();
}

void XTreeLeafItem::XsetDragAutoRepeatRequest (std::function<void (int)> request)
{
    dragAutoRepeatRequest() = std::move (request);
}

void XTreeLeafItem::paintItem (juce::Graphics& g, int width, int height)
{
    // Filled before the name so the text stays on top; alpha 0x4c is 76 of 255, about 30 percent
    // blue.
    if (isSelected())
        g.fillAll (selectedFill);
    XTreeItemText::XdrawName (g, name, itemEnabled ? enabledColour : disabledColour, width, height,
                              XTreeItemText::leafFactor);
}

void XTreeLeafItem::itemDoubleClicked (const juce::MouseEvent&)
{
    if (! doubleClickEnabled)
        return;
    // Taken before the calls, so every listener gets the same row even if one of them changes the
    // tree.
    const int row = getRowNumberInTree();
    listeners.call ([this, row] (XTreeItemListener& l) { l.XtreeLeafItemDoubleClickedHandler (this, row, object); });
}

void XTreeLeafItem::itemSelectionChanged (bool isNowSelected)
{
    if (! isNowSelected)
        return;
    const int row = getRowNumberInTree();
    listeners.call ([this, row] (XTreeItemListener& l) { l.XtreeLeafItemSelectedHandler (row, object); });
}

juce::String XTreeLeafItem::getTooltip()
{
    return XgetDeviceMessageText (tooltipTextId);
}

juce::var XTreeLeafItem::getDragSourceDescription()
{
    // The kind is fixed when the drag starts; enabling or disabling the leaf later does not change
    // this payload.
    XDragAndDropData::Ptr payload (new XDragAndDropData (itemEnabled ? dragKind : 0));
    payload->XsetObject (object);

    if (auto& request = dragAutoRepeatRequest())
        request (dragAutoRepeatMs);
    else
        juce::Desktop::getInstance().beginDragAutoRepeat (dragAutoRepeatMs);

    // The var holds its own reference, which keeps the payload alive after the local pointer goes.
    return juce::var (payload.get());
}
