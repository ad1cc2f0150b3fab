#pragma once
#include "ui/editors/XEditorListener.h"
#include "ui/editors/XSelectableDisplay.h"
#include <array>
#include <memory>
#include <vector>

class XProjectContainer;
class XUndoableContainer;

// The editor of one container: the canvas (XSelectableDisplay) plus moving
// and resizing the selection with undo, delete, copy and paste through one
// process-wide copy buffer, front and back orders, the keyboard, the canvas
// popup menu, drops and pastes into the container, the property panel fed
// with the selection, and the edit requests to the hosting editor panel
// (XEditorListener). Every editor derives from it and overrides
// XdropOrPasteComponentToContainer with its own placement rules.
//
// Editing (keys other than Escape, moves, delete, paste, popup entries) is
// allowed only while the editor is editable and its editing flag is set; the
// tiled background shows exactly then. Each user action records one undo
// group on an undoable container: a drag from its first applied move, a
// delete, a paste.
//
// Moves come through the mouse-move filter (kind 1, on its 40 ms timer),
// clamped to the container and snapped to the 10-pixel grid. With a ghost
// threshold (the editing preference, 5 or 10 views) below the number of
// selected views, outlines move instead of the views until the release.
//
// Copy buffer: the copies of the last copied models, shared by all editors,
// with a paste counter; the console empties it at shutdown
// (XBaseEditor::XclearCopyBuffer). Message thread only.
class XBaseEditor : public XSelectableDisplay,
                    public juce::DragAndDropTarget
{
public:
    static constexpr int XMENU_PASTE = 44;
    static constexpr int XMENU_UNDO = 45;
    static constexpr int XGRID = 10;
    static constexpr juce::uint32 XEDITOR_BACKGROUND = 0xffeaeaea;
    static constexpr int XCOLUMN_GAP = 70;
    static constexpr int XROW_GAP = 10;
    static constexpr int XPASTE_STEP = 20;

    explicit XBaseEditor (XBaseContainer* container);
    ~XBaseEditor() override;

    // --- copy buffer (process-wide) --------------------------------------------------------------
    // Deletes every buffered copy and empties the buffer.
    static void XclearCopyBuffer();
    static int XgetCopyBufferSize();
    static const juce::Array<XBaseObject*>& XgetCopyBuffer();
    static int XgetPasteCounter();

    // --- editing state -------------------------------------------------------------------------
    // Both recompute the tiled background (editable and editing flag).
    void XsetEditingFlag (bool editing) override;
    virtual void XsetEditable (bool editable);
    bool XisEditorEditable() const { return xeditable; }
    bool XcanEdit() const { return xeditable && xeditingFlag; }
    bool XgetLibraryFlag() const { return xlibraryFlag; }
    // Whether the hosting panel offers its zoom slider for this editor.
    bool XisZoomable() const { return xzoomable; }
    // What the component library offers beside this editor: project 1, DSP
    // schematic 2, control-logic schematic 3, control panel 4, schedule and
    // wall-controller panel 5, Lua panel 6, nothing 0. The project editor's
    // container is the project; the other editors set their own.
    virtual int XgetLibraryMode() const;
    void XsetLibraryMode (int mode) { xlibraryMode = mode; }
    XProjectContainer* XgetEditedProject() const { return xproject; }

    void XaddEditorListener (XEditorListener* listener);
    void XremoveEditorListener (XEditorListener* listener);
    int XgetNumEditorListeners() const { return xeditorListeners.size(); }
    XEditorListener* XgetEditorListener (int index) const { return xeditorListeners[index]; }

    // --- canvas overrides ------------------------------------------------------------------------
    void XinstantiateContainerGUIComponent() override;
    // While editable: 44 "Paste" (with anything buffered), a separator, 45 "Undo"
    // (with an undo entry other than a lone group start).
    bool XcreateDisplayPopupMenu (juce::PopupMenu& menu) override;
    void XperformDisplayPopupAction (int actionId) override;
    // Adds the component to the edited container; derived editors place it first.
    virtual bool XdropOrPasteComponentToContainer (XComponent* component);
    // Shows the selection (else the edited container) in the property panel
    // and gives the component library the container's library mode.
    virtual void XupdateObjectPropertyPanel (bool editable);

    // The edited container's rows when it is a named container (true without one).
    bool XgetPropertyList (XPropertyListInterface& list, bool editAllowed, bool editingAllowed) override;
    // The container's answer (false without one).
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;

    // --- the editor's actions (also reached through the views' requests) -----------------------
    // Derived editors may refuse a delete (a fixed-architecture device).
    virtual void XdeleteSelection();
    void XcopySelection();
    void XpasteCopyBuffer();
    void XbringSelectionToFront();
    void XsendSelectionToBack();
    // One undo step of an undoable container. The canvas empties the
    // selection when an undo starts; when the step undoes a move this editor
    // recorded, what was selected when the move began (component views,
    // points, links with their selected corners) is selected again, so that
    // the block just put back can be moved again. The views and links a
    // step puts back or takes away (a move, a paste) are repainted as one
    // box where that box is dense.
    void XundoLastAction();

    // --- highlighting ---------------------------------------------------------------------------
    // Every view of the canvas: a DSP module view is highlighted when the
    // index is below 200 (1000 never) and its module uses that preset slot;
    // a device tile when the index is not 1000 and its device holds data for
    // the preset; other views keep their flag. Views repaint only on a change.
    void XhighlightPresetObjects (juce::uint16 presetIndex);
    // Marks the DSP module views whose module publishes 3rd-party controls
    // and the device tiles whose device carries any; other views keep their flag.
    void XhighlightThirdPartyObjects();
    // The edited named container marked modified (passed on to the containers above).
    void XmarkContainerModified();

    // --- move state, for the panels and checks -------------------------------------------------
    int XgetMoveState() const { return xmoveState; }
    bool XisGhostMode() const { return xghostMode; }
    int XgetNumGhosts() const { return (int) xghosts.size(); }
    const XGUIRectangle* XgetGhost (int index) const;

    // --- XGUIComponentListener: the editor's requests ------------------------------------------
    void XguiPropertyRefreshHandler (XGUIComponent* view) override;                                // 4
    void XguiComponentOpenRequestHandler (XGUIComponent* view) override;                           // 19
    void XguiComponentEditContainerRequestHandler (XBaseObject* subject, int requestKind) override; // 20
    void XguiComponentCloseEditorRequestHandler (XGUIComponent* view) override;                    // 21
    void XguiComponentEditorOpenQueryHandler (XGUIComponent* view, bool& answer) override;        // 22
    void XguiMoveStartHandler (XGUIComponent* view) override;                                      // 31
    void XguiMoveEndHandler (XGUIComponent* view) override;                                        // 32
    void XguiMoveResizeHandler (XGUIComponent* view, int dx, int dy, int dw, int dh) override;    // 33
    void XguiDeleteSelectionRequestHandler() override;                                             // 34
    void XguiCopySelectionRequestHandler() override;                                               // 35
    void XguiPasteRequestHandler() override;                                                       // 36
    void XguiMoveToTopRequestHandler() override;                                                   // 37
    void XguiMoveToBackRequestHandler() override;                                                  // 38

    void XcontainerSizeChanged (int width, int height) override;
    void XmouseFilterEventCallback (int kind, int value1, int value2, int value3, int value4) override;

    // --- juce --------------------------------------------------------------------------------------
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

protected:
    void xsetLibraryFlag (bool flag) { xlibraryFlag = flag; }
    void xsetZoomable (bool zoomable) { xzoomable = zoomable; }
    // Form editors (the Lua driver pages) always paint the plain colour, never the tile.
    void xsetPlainBackgroundOnly();
    XUndoableContainer* xgetUndoable() const;
    template <class Call>
    void xforEachEditorListener (Call&& call)
    {
        for (int i = xeditorListeners.size(); --i >= 0;)
            if (i < xeditorListeners.size())
                call (*xeditorListeners.getUnchecked (i));
    }

    // Move steps (XBaseEditorMove.cpp).
    void xmoveStart();
    void xmoveRequest (int dx, int dy, int dw, int dh);
    void xapplyMove (int dx, int dy, int dw, int dh);
    // Derived editors add what follows the end of a move.
    virtual void xmoveEnd();
    void xrecordMoveUndo();
    // Notes the selected component views, points and links against the
    // group a move just recorded (from the entry count before its entries on).
    void xnoteMoveSelection (int entriesBefore);
    // A key arrow: a move of 10 pixels unless the selection would leave the container.
    void xarrowMove (int dx, int dy);
    // The device-level parameter request under the device's title; none without a title.
    void xeditSimpleDevice (juce::uint16 id, XComponent* device, const juce::String& title);

    bool xeditable = true;
    bool xlibraryFlag = false;
    bool xzoomable = false;
    bool xplainBackgroundOnly = false;
    int xlibraryMode = -1;    // -1: from the container
    XProjectContainer* xproject = nullptr;
    juce::Array<XEditorListener*> xeditorListeners;
    std::vector<std::unique_ptr<XGUIRectangle>> xghosts;
    juce::Array<XGUISizableComponent*> xhiddenViews;
    // Looked up for both ends of every link refreshed by the move.
    XViewSelection<XGUISizableComponent> xmovedViews;
    juce::Array<XGUILink*> xmovedLinks;
    // The links each step of a move refreshes (every start-end link, a
    // selected one too), as the press found them: where the point views at their
    // ends were and whether each end's view moves. A step that only moves
    // (no resize) gives each link its points' places from here: a moved
    // view's points went as far as the view. Kept while the two link
    // selections it was made from stay as they were, and until a step
    // resizes (the points of a view resized may lie elsewhere in it).
    struct RefreshedLink
    {
        XGUILink* link = nullptr;
        const XGUISizableComponent* source = nullptr;
        const XGUISizableComponent* destination = nullptr;
        juce::Point<int> start, end;
        bool startMoves = false, endMoves = false;
        bool placed = false;
    };
    std::vector<RefreshedLink> xrefreshedLinks;
    juce::uint32 xrefreshedSelectedChanges = 0, xrefreshedStartEndChanges = 0;
    bool xrefreshedLinksKnown = false;
    // Made at the press, before the links begin their move: the links and
    // the places of their points (which they begin at).
    void xnoteRefreshedLinks();
    // Once the moved views are known: which end of each moves with them.
    void xnoteMovingEnds();
    // The areas a step repaints (XBaseEditorMove.cpp).
    class MoveRepaintArea;
    // A step that moves without resizing, while the noted links hold: each
    // view and link moved and its areas noted in one pass.
    void xapplyNotedMove (int dx, int dy, MoveRepaintArea& repainted);
    bool xghostMode = false;
    std::array<int, 4> xlastDelta { 0, 0, 0, 0 };
    std::array<int, 4> xappliedDelta { 0, 0, 0, 0 };
    // Left, top, right, bottom, growth and shrink of width and height, container width and height.
    struct Extent
    {
        int left = 0, top = 0, right = 0, bottom = 0;
        int growWidth = 0, growHeight = 0, shrinkWidth = 0, shrinkHeight = 0;
        int width = 0, height = 0;
    };
    Extent xextent;
    int xmoveState = 0;
    // The selection at each recorded move still on the undo stack, newest
    // last, with the entry counts before and after its group and its newest
    // entry (which tell that an undo reverses that group). Views are kept by
    // id, points by their view's id, side and place there, links by their
    // ends: a view deleted and brought back by later undone edits is
    // another view of the same model.
    struct MoveSelection
    {
        struct Point
        {
            juce::uint16 viewId = 0;
            bool output = false;
            int index = 0;
        };
        struct Link
        {
            juce::uint16 sourceId = 0, destinationId = 0;
            int sourceIndex = 0, destinationIndex = 0;
            juce::uint8 corners = 0;
        };
        int entriesBefore = 0, entriesAfter = 0;
        const void* newestEntry = nullptr;
        std::vector<juce::uint16> ids;
        std::vector<Point> points;
        std::vector<Link> links;
    };
    std::vector<MoveSelection> xmoveSelections;
    // The view of the link with these ends, found from its source view's
    // point at the source index; null when there is none.
    XGUILink* xfindLinkView (juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId, int destinationIndex);
    // Undoes the newest group, whose entries are from first to end (the
    // move the note was made for, when given): the views and links they
    // name follow their models at once, the noted selection comes back (the
    // canvas selects what an undo re-adds), and the box over what those
    // views and links covered before and after is repainted when it is dense.
    void xundoGroup (int first, int end, const MoveSelection* note);
    // Selects again what the note holds (after the undo emptied the selection).
    void xreselectAfterUndo (const MoveSelection& note);

private:
    void xupdateTiledBackground();

    JUCE_DECLARE_NON_COPYABLE (XBaseEditor)
};
