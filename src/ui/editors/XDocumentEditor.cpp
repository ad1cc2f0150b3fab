/*
 * Paints the title block over the base editor's canvas, opens the document data dialog and
 * provides the common steps of a library drop. A double click on the block and the details row
 * both lead to XopenDocumentDataDialog, which listens for the result until
 * XmodalDialogResultCallback ends the wait and repaints. For drops, derived editors check the drag
 * with xisDragOfKinds, create the object and pass it to xdropObject, which calls their
 * XdropOrPasteComponentToContainer; that may in turn use xplaceInsideAndAdd.
 */
#include "ui/editors/XDocumentEditor.h"
#include "core/util/XUtility.h"
#include "model/XNamedComponent.h"
#include "project/XDocumentContainer.h"
#include "ui/kit/XDragAndDropData.h"
#include "project/XNamedContainer.h"
#include "project/XProjectContainer.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XDocumentDataDialogLauncher.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    // UI texts of the block's labels and of the dialog's button row.
    constexpr int kTitleLabel = 396;
    constexpr int kNumberLabel = 397;
    constexpr int kDateLabel = 398;
    constexpr int kAuthorLabel = 401;
    constexpr int kDocumentDetails = 573;
    // "Operation not supported by this device type."
    constexpr int kNotPlaceableMessage = 327;

    // Measured from the top of the block and shared by the separator lines, labels and values. The
    // last row ends at 180 + 15 = 195, just where the 5-pixel frame of the 200-pixel block begins.
    constexpr int kRowTops[] = { 120, 140, 160, 180 };
    const char* const kDialogTitle = "Project Information";
}

XDocumentEditor::XDocumentEditor (XBaseContainer* container) : XBaseEditor (container)
{
}

XDocumentEditor::~XDocumentEditor()
{
    // A dialog still open must not report to a deleted editor.
    XremoveModalDialogResultListener (this);
}

void XDocumentEditor::XsetShowTitleBlock (bool show)
{
    xshowTitleBlock = show;
    repaint();
}

// --- painting ----------------------------------------------------------------------------------------

void XDocumentEditor::paint (juce::Graphics& g)
{
    XBaseEditor::paint (g);
    if (xshowTitleBlock)
        xpaintTitleBlock (g, getWidth(), getHeight());
}

void XDocumentEditor::xpaintTitleBlock (juce::Graphics& g, int width, int height)
{
    // The block hangs on the bottom right corner: on a canvas of 1000 x 800 it starts at (700,
    // 600).
    const int x = width - XBLOCK_WIDTH;
    const int y = height - XBLOCK_HEIGHT;
    const juce::Colour grey (XBLOCK_GREY);

    g.setColour (juce::Colours::white);
    g.fillRect (x, y, XBLOCK_WIDTH, XBLOCK_HEIGHT);
    g.setColour (grey);
    g.fillRect (x, y, XBLOCK_WIDTH, 15);
    g.drawRect (x, y, XBLOCK_WIDTH, XBLOCK_HEIGHT, 5);
    for (int top : kRowTops)
        g.drawLine ((float) x, (float) (y + top), (float) width, (float) (y + top), 2.0f);

    g.setFont (juce::Font (11.0f));
    // The order must match that of the values array below, since both are paired with kRowTops by
    // index.
    const int labels[] = { kTitleLabel, kNumberLabel, kAuthorLabel, kDateLabel };
    for (int i = 0; i < 4; ++i)
        g.drawText (XgetUIText (labels[i]), x + 5, y + kRowTops[i], 50, 15, juce::Justification::centredLeft, true);

    // The frame and labels are already drawn at this point, so without a document or project the
    // block appears with empty rows.
    auto* document = dynamic_cast<XDocumentContainer*> (xcontainer);
    if (document == nullptr || xproject == nullptr)
        return;

    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (18.0f));
    const auto& projectTitle = xproject->XgetDocumentTitle();
    g.drawText (projectTitle.isNotEmpty() ? projectTitle : xproject->XgetName(), x + 5, y + 20, 290, 25,
                juce::Justification::centred, true);
    g.setFont (juce::Font (15.0f));
    g.drawFittedText (xproject->XgetDescription(), x + 5, y + 50, 290, 65, juce::Justification::centred, 5);
    const juce::String values[] = { document->XgetDocumentTitle(), document->XgetDocumentNumber(),
                                    xproject->XgetAuthor(), document->XgetDocumentDate() };
    for (int i = 0; i < 4; ++i)
        g.drawText (values[i], x + 60, y + kRowTops[i], 230, 15, juce::Justification::centredLeft, true);
}

// --- the document data dialog --------------------------------------------------------------------------

void XDocumentEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    XBaseEditor::mouseDoubleClick (e);
    // The event may come from another component, so its position is converted to this editor's
    // coordinates before it is compared with the block.
    const auto at = e.getEventRelativeTo (this).position;
    if (xshowTitleBlock && xeditable && at.x > (float) (getWidth() - XBLOCK_WIDTH)
        && at.y > (float) (getHeight() - XBLOCK_HEIGHT))
        XopenDocumentDataDialog();
}

void XDocumentEditor::XopenDocumentDataDialog()
{
    // Registered before the dialog is shown, so that no result can arrive unheard; taken back when
    // no show function is installed, as no result would then come.
    XaddModalDialogResultListener (this);
    if (! XDocumentDataDialogLauncher::XshowDialog (xproject, dynamic_cast<XDocumentContainer*> (xcontainer), kDialogTitle,
                                                    XDOCUMENT_DATA_DIALOG_ID))
        XremoveModalDialogResultListener (this);
}

void XDocumentEditor::XmodalDialogResultCallback (int dialogId, int result)
{
    // Results carry the id of their dialog; one from another dialog must leave this editor
    // registered for its own.
    if (dialogId != XDOCUMENT_DATA_DIALOG_ID)
        return;
    // Done before the result is looked at, so that a cancelled dialog ends the listening too.
    XremoveModalDialogResultListener (this);
    if (result != 1)
        return;
    repaint();
    // The property panel shows the project's and the document's texts while
    // nothing is selected (the dialog's Ok changed them behind its rows).
    if (XgetSelectedComponents().isEmpty() && XgetSelectedLinks().isEmpty() && XgetSelectedIOs().isEmpty())
        XupdateObjectPropertyPanel (xeditable);
}

// --- property rows ---------------------------------------------------------------------------------------

bool XDocumentEditor::XgetPropertyList (XPropertyListInterface& list, bool editAllowed, bool editingAllowed)
{
    if (! XBaseEditor::XgetPropertyList (list, editAllowed, editingAllowed))
        return false;
    list.XaddProperty (XDOCUMENT_DETAILS_ROW, ! editAllowed, XgetUIText (kDocumentDetails));
    return true;
}

bool XDocumentEditor::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // The container is asked first, so the details row opens the dialog only when the container
    // has not taken that id itself.
    if (XBaseEditor::XsetPropertyValue (propertyId, value))
    {
        repaint();
        return true;
    }
    if (propertyId == XDOCUMENT_DETAILS_ROW)
        XopenDocumentDataDialog();
    return false;
}

// --- moves ---------------------------------------------------------------------------------------------------

void XDocumentEditor::xmoveEnd()
{
    // Read before the base call, which ends the move and may reset the state. Without a move in
    // progress the canvas keeps its size.
    const bool wasMoving = xmoveState != 0;
    XBaseEditor::xmoveEnd();
    if (! wasMoving)
        return;
    if (auto* document = dynamic_cast<XDocumentContainer*> (xcontainer); document != nullptr && xproject != nullptr)
        document->XfitCanvasToChildren();
}

// --- drops ---------------------------------------------------------------------------------------------------

XObjectDefinition* XDocumentEditor::xdraggedDefinition (const SourceDetails& details, int kind)
{
    auto* data = XDragAndDropData::XfromVar (details.description);
    if (data == nullptr || data->XgetKind() != kind)
        return nullptr;
    // The cast relies on the kind alone, so pass only kinds whose drag object is a definition;
    // kind 7, for one, carries an array of views. xcreateDragged then checks the definition's
    // actual class.
    return static_cast<XObjectDefinition*> (data->XgetObject());
}

bool XDocumentEditor::xisDragOfKinds (const SourceDetails& details, std::initializer_list<int> kinds) const
{
    auto* data = XDragAndDropData::XfromVar (details.description);
    return XcanEdit() && data != nullptr && std::find (kinds.begin(), kinds.end(), data->XgetKind()) != kinds.end();
}

void XDocumentEditor::xsayNotPlaceable()
{
    ::XshowWarningOkCancelBox (XgetMessageText (kNotPlaceableMessage));
}

// Takes over the object: it ends up either in the container or deleted, so the caller must not use
// it after a false return. A null object returns false without a message.
bool XDocumentEditor::xdropObject (XBaseObject* object, const juce::String& name, juce::Point<int> position)
{
    auto* sizable = dynamic_cast<XSizableComponent*> (object);
    if (sizable == nullptr)
    {
        // Something that cannot stand in a design (a front-panel editor of an
        // amplifier, say): the user hears why the drop left nothing.
        const bool madeSomething = object != nullptr;
        delete object;
        if (madeSomething)
            xsayNotPlaceable();
        return false;
    }
    XnotifySelectionChanged();
    XdeselectAll();
    // Raised just for this placement and lowered again whether or not it succeeds, so that views
    // added later by other means are not selected by it. The old selection is emptied beforehand,
    // leaving the new view selected alone.
    xselectAddedViews = true;
    if (auto* named = dynamic_cast<XNamedComponent*> (sizable))
        named->XsetName (name);
    int x = position.x, y = position.y;
    XUtility::XsnapPointToGrid (x, y);
    // The position must be set before the hand-over, because xplaceInsideAndAdd reads it back from
    // the component to test the edges.
    sizable->XsetPosition (x, y);
    const bool placed = XdropOrPasteComponentToContainer (sizable);
    // An override that returns false must not have kept the component, since it is deleted here.
    if (! placed)
        delete object;
    xselectAddedViews = false;
    XupdateObjectPropertyPanel (xeditable);
    // JUCE expects a component to be showing when it grabs the keyboard focus.
    if (isShowing())
        grabKeyboardFocus();
    return placed;
}

// Uses the container unchecked, so callers must have tested it for null. A component that already
// fits keeps its exact position; the snap applies only after a move.
void XDocumentEditor::xplaceInsideAndAdd (XSizableComponent& component)
{
    int x = component.XgetX(), y = component.XgetY();
    const int width = xcontainer->XgetContainerWidth(), height = xcontainer->XgetContainerHeight();
    bool moved = false;
    if (x + component.XgetComponentWidth() > width)
    {
        x = width - component.XgetComponentWidth();
        moved = true;
    }
    if (y + component.XgetComponentHeight() > height)
    {
        y = height - component.XgetComponentHeight();
        moved = true;
    }
    if (moved)
    {
        // Snapping comes after the shift and goes down, so the component stays within the edge: 95
        // wide at x 950 on a canvas of 1000, it moves to 905 and then, on a 10-pixel grid, to 900.
        XUtility::XsnapPointToGrid (x, y);
        component.XsetPosition (x, y);
    }
    xcontainer->XaddChild (&component);
}
