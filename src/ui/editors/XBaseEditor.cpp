/*
 * Routes view requests, popup entries, keys and filter callbacks to shared actions on the edited
 * container, and keeps the property panel in step with the selection. A move runs from xmoveStart
 * through xmoveRequest and xapplyMove to xmoveEnd. Undo compares the notes in xmoveSelections with
 * the container's undo entries to tell a recorded move from other edits. What the container can do
 * is found by dynamic_cast, so undo, naming and project features fall away when the cast gives
 * null.
 */
#include "ui/editors/XBaseEditor.h"
#include "core/util/XUtility.h"
#include "project/XNamedContainer.h"
#include "project/XProjectContainer.h"
#include "project/XUndoableContainer.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUILink.h"
#include "ui/views/XGUISizableComponent.h"

XBaseEditor::XBaseEditor (XBaseContainer* container)
    : XSelectableDisplay (container)
{
    // xproject stays null when the container is no XComponent or its project container is no
    // XProjectContainer; XgetLibraryMode allows for that.
    if (auto* component = dynamic_cast<XComponent*> (container))
        xproject = dynamic_cast<XProjectContainer*> (component->XgetProjectContainer());
    setWantsKeyboardFocus (true);
    XsetBackgroundColour (juce::Colour (XEDITOR_BACKGROUND));
    xupdateTiledBackground();
}

XBaseEditor::~XBaseEditor()
{
    xghosts.clear();
    xeditorListeners.clear();
}

// --- editing state -------------------------------------------------------------------------------

void XBaseEditor::xupdateTiledBackground()
{
    // The three flags change independently, so their setters all come back here.
    // xplainBackgroundOnly overrules the other two.
    XsetTiledBackground (! xplainBackgroundOnly && xeditable && xeditingFlag, false);
}

void XBaseEditor::xsetPlainBackgroundOnly()
{
    xplainBackgroundOnly = true;
    xupdateTiledBackground();
}

void XBaseEditor::XsetEditingFlag (bool editing)
{
    // The base goes first, so that the background is worked out from xeditingFlag as the base
    // leaves it.
    XSelectableDisplay::XsetEditingFlag (editing);
    xupdateTiledBackground();
}

void XBaseEditor::XsetEditable (bool editable)
{
    xeditable = editable;
    xupdateTiledBackground();
}

void XBaseEditor::XaddEditorListener (XEditorListener* listener)
{
    // Null is refused because xforEachEditorListener dereferences its entries. Duplicates are
    // refused so that a listener hears each event once and a single removal is enough.
    if (listener != nullptr)
        xeditorListeners.addIfNotAlreadyThere (listener);
}

void XBaseEditor::XremoveEditorListener (XEditorListener* listener)
{
    xeditorListeners.removeFirstMatchingValue (listener);
}

XUndoableContainer* XBaseEditor::xgetUndoable() const
{
    return dynamic_cast<XUndoableContainer*> (xcontainer);
}

const XGUIRectangle* XBaseEditor::XgetGhost (int index) const
{
    return juce::isPositiveAndBelow (index, (int) xghosts.size()) ? xghosts[(size_t) index].get() : nullptr;
}

// --- canvas overrides ----------------------------------------------------------------------------

void XBaseEditor::XinstantiateContainerGUIComponent()
{
    XSelectableDisplay::XinstantiateContainerGUIComponent();
    XupdateObjectPropertyPanel (xeditable);
}

bool XBaseEditor::XcreateDisplayPopupMenu (juce::PopupMenu& menu)
{
    if (! xeditable)
        return true;
    menu.addItem (XMENU_PASTE, "Paste", XgetCopyBufferSize() > 0);
    menu.addSeparator();
    auto* undoable = xgetUndoable();
    // A lone group start is dropped by the question itself.
    menu.addItem (XMENU_UNDO, "Undo", undoable != nullptr && ! undoable->XisUndoBufferEmpty());
    return true;
}

void XBaseEditor::XperformDisplayPopupAction (int actionId)
{
    switch (actionId)
    {
        case XMENU_PASTE:
            // Goes through the virtual handler, as Ctrl+V does, so an override in a derived editor
            // covers both ways of pasting.
            XguiPasteRequestHandler();
            return;
        case XMENU_UNDO:
            XundoLastAction();
            return;
        default:
            XSelectableDisplay::XperformDisplayPopupAction (actionId);
            return;
    }
}

bool XBaseEditor::XdropOrPasteComponentToContainer (XComponent* component)
{
    // Without a container the component is not added, and false tells the caller so.
    if (xcontainer == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XBaseEditor::XdropOrPasteComponentToContainer: Errro data Model Container is NULL");
        return false;
    }
    xcontainer->XaddChild (component);
    return true;
}

void XBaseEditor::XupdateObjectPropertyPanel (bool editable)
{
    auto* panel = XObjectPropertyPanel::XgetInstance();
    auto* library = XComponentSelectionPanel::XgetInstance();
    auto* undoable = xgetUndoable();

    // One kind of object is shown at a time: component views win over links, and links over
    // points, so a mixed selection shows only its first kind in this order.
    if (! xselectedComponents.isEmpty())
    {
        panel->XshowSizableViewsProperties (undoable, xselectedComponents.XgetViews(), editable, xeditingFlag);
    }
    else if (! xselectedLinks.isEmpty())
    {
        panel->XshowLinksProperties (undoable, xselectedLinks, editable, xeditingFlag);
    }
    else if (! xselectedIOs.isEmpty())
    {
        panel->XshowIOsProperties (undoable, xselectedIOs, editable, xeditingFlag);
    }
    else
    {
        // With nothing selected the editor passes itself; its XgetPropertyList and
        // XsetPropertyValue forward to the named container, so the panel edits the container's own
        // rows.
        panel->XshowObjectProperties (undoable, this, editable, xeditingFlag);
    }

    if (library != nullptr)
        library->XsetDisplayMode (XgetLibraryMode());
}

bool XBaseEditor::XgetPropertyList (XPropertyListInterface& list, bool editAllowed, bool editingAllowed)
{
    if (auto* named = dynamic_cast<XNamedContainer*> (xcontainer))
        return named->XgetPropertyList (list, editAllowed, editingAllowed);
    return true;
}

bool XBaseEditor::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (auto* named = dynamic_cast<XNamedContainer*> (xcontainer))
        return named->XsetPropertyValue (propertyId, value);
    return false;
}

int XBaseEditor::XgetLibraryMode() const
{
    // Any mode from 0 up was set explicitly and wins, 0 included; only a negative one is derived
    // from the container.
    if (xlibraryMode >= 0)
        return xlibraryMode;
    // The cast brings both pointers to XBaseContainer before they are compared. The result is 1
    // when the edited container is the project itself, else 0.
    return xproject != nullptr && dynamic_cast<XBaseContainer*> (xproject) == xcontainer ? 1 : 0;
}

void XBaseEditor::XundoLastAction()
{
    auto* undoable = xgetUndoable();
    if (undoable == nullptr)
        return;
    // The note of the move this undo reverses, when the newest group is one
    // (the group starts on top are dropped by the undo before it looks further).
    int count = undoable->XgetUndoEntryCount();
    // Leaves count just past the newest real entry: a stack of start, move, move, start goes from
    // 4 to 3.
    while (count > 0 && undoable->XgetUndoEntry (count - 1) != nullptr
           && undoable->XgetUndoEntry (count - 1)->action == XUndoableContainer::XUNDO_GROUP_START)
        --count;
    // Notes ending above count describe entries that are no longer on the stack, so they are
    // dropped before the newest note is compared.
    while (! xmoveSelections.empty() && xmoveSelections.back().entriesAfter > count)
        xmoveSelections.pop_back();
    // An equal count alone does not prove a match: after a move ending at 3 is undone, another
    // edit can bring the stack back to 3. The newest entry must therefore be the noted one too.
    if (count > 0 && ! xmoveSelections.empty() && xmoveSelections.back().entriesAfter == count
        && xmoveSelections.back().newestEntry == undoable->XgetUndoEntry (count - 1))
    {
        // Taken out of the vector before the pop destroys it, since xundoGroup receives a pointer
        // to it.
        const auto note = std::move (xmoveSelections.back());
        xmoveSelections.pop_back();
        xundoGroup (note.entriesBefore, count, &note);
    }
    else
    {
        // Any other edit (a paste, a delete): its entries back to its group start.
        int first = count;
        // Walks down to just above the group start: with start, a, b the index goes from 3 to 1,
        // so entries 1 and 2 are undone as one step. An empty stack gives the empty range 0 to 0.
        while (first > 0 && undoable->XgetUndoEntry (first - 1) != nullptr
               && undoable->XgetUndoEntry (first - 1)->action != XUndoableContainer::XUNDO_GROUP_START)
            --first;
        xundoGroup (first, count, nullptr);
    }
    // The panel shows the new state.
    XupdateObjectPropertyPanel (xeditable);
}

// --- requests of the views -------------------------------------------------------------------------

void XBaseEditor::XguiPropertyRefreshHandler (XGUIComponent*)
{
    XupdateObjectPropertyPanel (xeditable);
}

// The view is not used here or in the next two handlers, because a move acts on the whole
// selection, whichever view reported it.
void XBaseEditor::XguiMoveStartHandler (XGUIComponent*)
{
    xmoveStart();
}

void XBaseEditor::XguiMoveEndHandler (XGUIComponent*)
{
    xmoveEnd();
}

void XBaseEditor::XguiMoveResizeHandler (XGUIComponent*, int dx, int dy, int dw, int dh)
{
    xmoveRequest (dx, dy, dw, dh);
}

void XBaseEditor::XguiDeleteSelectionRequestHandler()
{
    XdeleteSelection();
}

void XBaseEditor::XguiCopySelectionRequestHandler()
{
    XcopySelection();
}

void XBaseEditor::XguiPasteRequestHandler()
{
    XpasteCopyBuffer();
}

void XBaseEditor::XguiMoveToTopRequestHandler()
{
    XbringSelectionToFront();
}

void XBaseEditor::XguiMoveToBackRequestHandler()
{
    XsendSelectionToBack();
}

void XBaseEditor::XcontainerSizeChanged (int width, int height)
{
    // The canvas handles the new size before the listeners hear of it, so a listener that asks the
    // canvas finds that work done.
    XSelectableDisplay::XcontainerSizeChanged (width, height);
    xforEachEditorListener ([=] (XEditorListener& l) { l.XeditorSizeChanged (width, height); });
}

void XBaseEditor::XmouseFilterEventCallback (int kind, int value1, int value2, int value3, int value4)
{
    // For a move the four values are dx, dy, dw and dh, in the order xmoveRequest takes them;
    // other kinds belong to the canvas.
    if (kind == XMOUSE_EVENT_MOVE)
        xapplyMove (value1, value2, value3, value4);
    else
        XSelectableDisplay::XmouseFilterEventCallback (kind, value1, value2, value3, value4);
}

// --- front and back --------------------------------------------------------------------------------

void XBaseEditor::XbringSelectionToFront()
{
    if (! XcanEdit() || xcontainer == nullptr)
        return;
    // Walks a copy, so a selection change during the calls cannot upset the loop. Views are raised
    // in selection order, which leaves the last one selected on top.
    for (auto* view : juce::Array<XGUISizableComponent*> (xselectedComponents))
    {
        // The model's order changes only for views whose id is a child of the container; the
        // others are raised on screen only.
        if (xcontainer->XgetChildByCompID (view->XgetComponentID()) != nullptr)
            xcontainer->XbringChildToFront (view->XgetComponentID());
        // False leaves the keyboard focus where it is.
        view->toFront (false);
    }
    xcontainer->XnormaliseDisplayOrder();
    if (auto* component = dynamic_cast<XComponent*> (xcontainer))
        component->XmarkModified (true);
}

void XBaseEditor::XsendSelectionToBack()
{
    if (! XcanEdit() || xcontainer == nullptr)
        return;
    // Also a copy. Each view goes beneath the one before it, so the last one selected ends up
    // lowest.
    for (auto* view : juce::Array<XGUISizableComponent*> (xselectedComponents))
    {
        if (xcontainer->XgetChildByCompID (view->XgetComponentID()) != nullptr)
            xcontainer->XsendChildToBack (view->XgetComponentID());
        view->toBack();
    }
    xcontainer->XnormaliseDisplayOrder();
    if (auto* component = dynamic_cast<XComponent*> (xcontainer))
        component->XmarkModified (true);
}

// --- keyboard, mouse, drag and drop ------------------------------------------------------------------

bool XBaseEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Exactly the Ctrl modifier: no Shift, Alt or (elsewhere) Command beside it.
    const int modifierBits = mods.getRawFlags() & juce::ModifierKeys::allKeyboardModifiers;
    const bool ctrl = modifierBits == juce::ModifierKeys::ctrlModifier
                      || modifierBits == (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::commandModifier);
    const int code = key.getKeyCode();

    // Tested before the editable check, so Escape clears the selection in a read-only editor too.
    if (code == juce::KeyPress::escapeKey)
    {
        XdeselectAll();
        return true;
    }
    // True marks the key as used, so JUCE does not offer it to the parent components; the return
    // at the end does the same for keys with no action here.
    if (! xeditable)
        return true;

    // A letter's key code may arrive in either case: is ('C') accepts both 67 and 99.
    const auto is = [code] (char c) { return code == c || code == juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) c); };
    if (ctrl && is ('C'))
        XcopySelection();
    else if (ctrl && is ('V'))
        XguiPasteRequestHandler();
    else if (ctrl && is ('X'))
    {
        // The copy has to come first, because the delete takes away what it would read.
        XcopySelection();
        XdeleteSelection();
    }
    else if (ctrl && is ('Z'))
        XundoLastAction();
    else if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey)
        XdeleteSelection();
    else if (code == juce::KeyPress::leftKey)
        xarrowMove (-XGRID, 0);
    else if (code == juce::KeyPress::rightKey)
        xarrowMove (XGRID, 0);
    else if (code == juce::KeyPress::upKey)
        xarrowMove (0, -XGRID);
    else if (code == juce::KeyPress::downKey)
        xarrowMove (0, XGRID);
    return true;
}

void XBaseEditor::mouseUp (const juce::MouseEvent& e)
{
    // The canvas handles the release first, so that the panel is filled from the selection it
    // leaves. The focus is taken so that the keys that follow reach keyPressed.
    XSelectableDisplay::mouseUp (e);
    XupdateObjectPropertyPanel (xeditable);
    grabKeyboardFocus();
}

bool XBaseEditor::isInterestedInDragSource (const SourceDetails&)
{
    // JUCE sends drag moves and drops only to a target that answers true, so the two handlers
    // below come into play once a derived editor overrides this.
    return false;
}

void XBaseEditor::itemDragMove (const SourceDetails& details)
{
    const auto at = details.localPosition;
    // The position is relative to this editor; each listener is asked to scroll that spot into
    // view, so a drag can reach parts outside the visible area.
    xforEachEditorListener ([at] (XEditorListener& l) { l.XscrollIntoViewRequest (at.x, at.y); });
}

void XBaseEditor::itemDropped (const SourceDetails&)
{
}
