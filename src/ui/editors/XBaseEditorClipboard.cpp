// Delete, copy and paste: the process-wide copy buffer of model copies and
// its paste counter, shared by every editor.
#include "core/util/XUtility.h"
#include "dsp/XDSPModuleComponent.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "model/XSizableComponent.h"
#include "project/XUndoableContainer.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XGUILink.h"
#include "ui/views/XGUISizableComponent.h"
#include <limits>

namespace
{
    // The copies of the last copy, owned here until the next copy or the console's clearing.
    struct CopyBuffer
    {
        juce::Array<XBaseObject*> copies;
        int pasteCounter = 1;
    };

    CopyBuffer& copyBuffer()
    {
        static CopyBuffer buffer;
        return buffer;
    }
}

void XBaseEditor::XclearCopyBuffer()
{
    auto& buffer = copyBuffer();
    auto copies = buffer.copies;
    buffer.copies.clear();
    for (auto* copy : copies)
        delete copy;
}

int XBaseEditor::XgetCopyBufferSize()
{
    return copyBuffer().copies.size();
}

const juce::Array<XBaseObject*>& XBaseEditor::XgetCopyBuffer()
{
    return copyBuffer().copies;
}

int XBaseEditor::XgetPasteCounter()
{
    return copyBuffer().pasteCounter;
}

// --- delete ----------------------------------------------------------------------------------------

void XBaseEditor::XdeleteSelection()
{
    if (! XcanEdit() || xcontainer == nullptr)
        return;
    auto* undoable = xgetUndoable();
    if (undoable != nullptr)
        undoable->XbeginUndoGroup();

    // Links leave the model at their recorded end; their views go with them.
    juce::Array<XLink*> links;
    for (auto* view : xselectedLinks)
        if (auto* model = view->XgetLinkModel())
            links.add (model);
    xselectedLinks.clear();
    for (auto* link : links)
    {
        auto* point = link->XreObtainSourceDestintaionIOObject();
        if (point == nullptr)
            continue;
        if (point->XgetDirection() == XIO::XOUTPUT)
            point->XdetachLink (link);
        else if (point->XgetDirection() == XIO::XINOUT)
            point->XreleaseLink (link);
    }

    juce::Array<juce::uint16> removed;
    for (auto* view : juce::Array<XGUISizableComponent*> (xselectedComponents))
    {
        auto* model = view->XgetDataModel();
        if (model == nullptr || ! model->XisEditable() || ! model->XisDeletable())
            continue;
        removed.add (view->XgetComponentID());
    }
    XdeselectAll();
    for (auto id : removed)
    {
        xcontainer->XremoveChildByCompID (id);
        xforEachEditorListener ([id] (XEditorListener& l) { l.XeditComponentRemoveRequest (id); });
    }

    if (undoable != nullptr)
        undoable->XendUndoGroup();
    // Nothing is selected any more: the panel shows the container, not the
    // rows of what was deleted.
    XupdateObjectPropertyPanel (xeditable);
}

// --- copy ------------------------------------------------------------------------------------------

void XBaseEditor::XcopySelection()
{
    XclearCopyBuffer();
    auto& buffer = copyBuffer();
    buffer.pasteCounter = 1;
    for (auto* view : xselectedComponents)
    {
        auto* model = dynamic_cast<XSizableComponent*> (view->XgetDataModel());
        if (model == nullptr || ! model->XisCopyable())
            continue;
        auto* copy = XBaseObject::XcreateObject (model->XgetObjectID(), nullptr);
        if (copy == nullptr)
            continue;
        // With its contents: the points keep their links, a container its children.
        model->XobjectClone (copy, true);
        // The module's published 3rd-party controls are its device's, under
        // names unique in that device: a copy does not take them along.
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (copy))
            module->XdeleteThirdPartyList();
        buffer.copies.add (copy);
    }
}

// --- paste -----------------------------------------------------------------------------------------

void XBaseEditor::XpasteCopyBuffer()
{
    auto& buffer = copyBuffer();
    if (buffer.copies.isEmpty() || xcontainer == nullptr)
        return;

    XdeselectAll();
    xselectAddedViews = true;
    auto* undoable = xgetUndoable();
    if (undoable != nullptr)
        undoable->XbeginUndoGroup();

    // The offset: a column moves right by its widest width, a row down by its
    // tallest height, anything else diagonally.
    juce::Array<XSizableComponent*> sizables;
    for (auto* copy : buffer.copies)
        if (auto* s = dynamic_cast<XSizableComponent*> (copy))
            sizables.add (s);
    bool sameX = true, sameY = true;
    int widest = 0, tallest = 0;
    int right = 0, bottom = 0;
    for (auto* s : sizables)
    {
        sameX = sameX && s->XgetX() == sizables.getFirst()->XgetX();
        sameY = sameY && s->XgetY() == sizables.getFirst()->XgetY();
        widest = juce::jmax (widest, s->XgetComponentWidth());
        tallest = juce::jmax (tallest, s->XgetComponentHeight());
        right = juce::jmax (right, s->XgetX() + s->XgetComponentWidth());
        bottom = juce::jmax (bottom, s->XgetY() + s->XgetComponentHeight());
    }
    const int n = buffer.pasteCounter;
    int dx = XPASTE_STEP * n, dy = XPASTE_STEP * n;
    if (sameX && ! sameY)
    {
        dx = (widest + XCOLUMN_GAP) * n;
        dy = 0;
    }
    else if (sameY && ! sameX)
    {
        dx = 0;
        dy = (tallest + XROW_GAP) * n;
    }

    // Kept inside the container, which grows when the copies do not fit at all.
    const int width = xcontainer->XgetContainerWidth(), height = xcontainer->XgetContainerHeight();
    if (right + dx > width)
        dx = juce::jmax (0, width - right);
    if (bottom + dy > height)
        dy = juce::jmax (0, height - bottom);
    if ((right > width || bottom > height) && xcontainer->XisGrowableCanvas())
        xcontainer->XsetContainerSize (juce::jmax (width, right), juce::jmax (height, bottom));

    bool refused = false;
    struct Pair { XConnectivityComponent* source; XConnectivityComponent* pasted; };
    std::vector<Pair> pairs;
    juce::Array<juce::uint16> oldIds, newIds;
    auto* parent = dynamic_cast<XBaseObject*> (xcontainer);
    for (auto* copy : buffer.copies)
    {
        auto* source = dynamic_cast<XSizableComponent*> (copy);
        if (source == nullptr || ! source->XisEditable() || ! xcontainer->XacceptsObjectKind (source->XgetObjectKindBits()))
        {
            refused = true;
            continue;
        }
        auto* object = XBaseObject::XcreateObject (copy->XgetObjectID(), parent);
        auto* pasted = dynamic_cast<XSizableComponent*> (object);
        if (pasted == nullptr)
        {
            delete object;
            refused = true;
            continue;
        }
        // A connectable copy comes without links: those among the copies are made below.
        auto* connectable = dynamic_cast<XConnectivityComponent*> (copy);
        copy->XobjectClone (pasted, connectable == nullptr);
        pasted->XsetComponentID (0);
        pasted->XsetPosition (source->XgetX() + dx, source->XgetY() + dy);
        if (! XdropOrPasteComponentToContainer (pasted))
        {
            delete pasted;
            refused = true;
            continue;
        }
        if (connectable != nullptr)
            if (auto* pastedConnectable = dynamic_cast<XConnectivityComponent*> (pasted))
            {
                pairs.push_back ({ connectable, pastedConnectable });
                oldIds.add (copy->XgetComponentID());
                newIds.add (pasted->XgetComponentID());
            }
    }

    bool linksFailed = false;
    for (auto& pair : pairs)
        if (! pair.pasted->XreConnectComponentLinksFromPastedObjects (pair.source, oldIds, newIds, dx, dy))
            linksFailed = true;

    ++buffer.pasteCounter;
    xcontainer->XnormaliseDisplayOrder();

    if (refused)
        XshowWarningOkCancelBox ("Some components cannot be pasted into this container. Please try again.");
    else if (linksFailed)
        XshowWarningOkCancelBox ("Error reconstructing some of the links of pasted objects.");

    if (undoable != nullptr)
        undoable->XendUndoGroup();
    xselectAddedViews = false;
    XupdateObjectPropertyPanel (xeditable);
}
