#pragma once
#include "model/XLink.h"
#include "ui/views/XGUIComponent.h"
#include "ui/views/XGUIConnectableStorage.h"
#include "ui/views/XGUIThumb.h"
#include <array>
#include <memory>
#include <typeinfo>
#include <vector>

class XGUICanvas;
class XGUIConnectivityComponent;
class XGUILink;

// The connectable views a page opening has made so far, by component id
// (null where none was made): what its canvas gives for those ids
// (XGUICanvas::XgetViewOfComponent), without looking through its children.
struct XNewViewsById
{
    const std::vector<XGUIConnectivityComponent*>& views;
    // The canvas they lie on, as an object (their parent) and as the canvas.
    const XBaseObject* canvasObject = nullptr;
    XGUICanvas* canvas = nullptr;
    XGUIConnectivityComponent* XfindView (juce::uint16 id) const { return id < views.size() ? views[id] : nullptr; }
};

// What draws link views (a canvas's link layer): a link it holds tells it
// when the link covers another area or is drawn differently, and when the
// link goes.
class XGUILinkHolder
{
public:
    virtual ~XGUILinkHolder() = default;
    virtual void XlinkViewChanged (XGUILink& linkView) = 0;
    virtual void XlinkViewGone (XGUILink& linkView) = 0;
};

// The view of one link (an XLink) between an output or in-out point of one
// connectable view and an input or in-out point of another, drawn as an
// orthogonal path with corners rounded to 10 pixels on the editor's
// component. The point view at the source owns it and makes it (XGUIIO); the
// point view at the destination only refers to it.
//
// Route: a start, an end and 0, 2, 4 or 6 corners (route kind 1 straight,
// 2, 3, 4; 0 not routed yet), all in canvas pixels. The ends are truncated to
// multiples of 10 when taken from the point positions; routed corners are
// rounded to multiples of 10. Routing looks for free 10-pixel lanes beside
// the two connectable views (a lane is taken when a link of a point already
// runs there), at most 32 candidates per search. Every accepted change is
// written to the model (XstoreGeometryToModel), so a saved project draws the
// same wires.
//
// The user selects the link and its corners, drags corners (bend thumbs) and
// inserts bends by dragging a segment while the editor is in its editing
// state. In tag mode the link is drawn as two 10-pixel stubs with a red (or
// firebrick) name label at each end instead of a line.
//
// The link is no framework component: a canvas holds it in its link layer
// (XEditorLinkLayer; XGUILinkHolder), which draws it above the component
// views, finds it under the pointer (XhitTestOnCanvas) and hands it the
// presses (XmouseDown and the rest, in canvas coordinates). The link keeps
// what it is drawn with itself: its path (built when it is first asked for
// after the route changed), line colour and thickness, the area it covers,
// whether it is shown and the cursor the last hit test chose; it tells the
// holder whenever any of them changes, and when it goes. Its bend thumbs and
// tag labels are components it places on the canvas's component. A link no
// holder holds is drawn nowhere.
//
// Message thread only; the two drag flags are process-wide.
class XGUILink : public XGUIComponent
{
public:
    static constexpr int XMAX_CORNERS = 6;
    static constexpr int XMAX_LANE_STEPS = 32;
    static constexpr int XTAG_STUB = 10;
    static constexpr int XTAG_LABEL_WIDTH = 50;
    static constexpr int XTAG_LABEL_HEIGHT = 10;
    static constexpr int XTHUMB_TYPE_MOVE = 6;
    static constexpr juce::uint32 XLOOP_COLOUR = 0xffff0000;
    static constexpr juce::uint32 XLINE_COLOUR = 0xff000000;
    static constexpr juce::uint32 XTAG_SELECTED = 0xffff0000;
    static constexpr juce::uint32 XTAG_COLOUR = 0xffb22222;   // firebrick

    // Popup ids of the link.
    static constexpr int XMENU_DELETE = 40;
    static constexpr int XMENU_BREAK_INTO_TAG = 110;
    static constexpr int XMENU_RESUME_WIRE = 111;
    // Property id of the wire tag name.
    static constexpr int XPROPERTY_TAG_NAME = 199;

    explicit XGUILink (XLink* model);
    // Deletes the two tag labels and the six thumbs.
    ~XGUILink() override;

    // Link views, and every class made from them, lie in a region of their
    // own beside the connectable and point views (XGUIConnectableStorage).
    static void* operator new (std::size_t size) { return XGUIConnectableStorage::XallocateLink (size); }
    static void operator delete (void* block, std::size_t size) { XGUIConnectableStorage::XreleaseLink (block, size); }

    // --- XGUIComponent -------------------------------------------------------------------------
    // A 1-pixel black line; ends, corners, flags and tag cleared, thumbs and
    // labels deleted; ids and indices from the model (0 without one).
    void XobjectInitialize() override;
    // Refused with a level-1 line.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // Id 199 renames the wire tag through the source point (a used name is
    // refused with a warning box); other ids go to the model.
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // Must not be called on a link: a level-1 line each.
    void XtriggerContainerAutoSelectNewComponent (bool selectNewViews) override;
    void XtriggerContainerMultiObjectUndo (bool open) override;
    void XtriggerContainerSelect() override;
    void XtriggerContainerToggleSelect() override;
    void XtriggerContainerNotify() override;
    void XtriggerContainerMultipleSelect() override;
    void XtriggerContainerPropertyRefresh() override;
    void XtriggerContainerDeSelect() override;
    // XobtainDataFromModel; routed when the model holds no route; the path.
    void XrefreshFromModel() override;
    // Nothing: the point views take the link off the editor.
    void XremoveFromCanvas() override;
    // Both ends taken again from the point views (rerouting when they need
    // it); the path alone when neither end could be taken. A route the model
    // was given behind the view (an undo restores the one shown before a
    // move) is shown exactly as given, and kept while the point views stay
    // where they were when it was shown.
    void XrefreshDisplay() override;
    // The places the point views give the two ends now, before a route
    // truncates them to tens (the source's output point, or its input point
    // for an in-out source, and the destination's input point); false when
    // either cannot be had.
    bool XgetPointPlaces (juce::Point<int>& start, juce::Point<int>& end) const;
    // XrefreshDisplay with the point views at the places given (as
    // XgetPointPlaces would give them now): a move of many views knows where
    // the points of each moved view went (as far as the view from where they
    // were when the move began) without reading the point views again, a few
    // objects for each end, none of them in a cache by the next step.
    void XrefreshDisplayAt (juce::Point<int> start, juce::Point<int> end);
    void XsetSelected (bool selected) override;
    // A selected start lowers the minimum, a selected end raises the maximum;
    // a selected corner does both (it moves with the drag in every direction).
    void XgetSelectionBounds (int& minX, int& minY, int& maxX, int& maxY,
                              int& needWidth, int& needHeight, int& shrinkWidth, int& shrinkHeight) override;
    // Corners inside become selected; a crossing segment (unless
    // containedOnly) selects every corner; a straight link is taken whole.
    bool XselectIfInRectangle (const juce::Rectangle<int>& leftTopRightBottom, bool containedOnly) override;
    void XbeginMove() override;
    // XbeginMove with the point views at the places given (see XrefreshDisplayAt).
    void XbeginMoveAt (juce::Point<int> start, juce::Point<int> end);
    // Marks the model modified when anything moved, simplifies the route,
    // stores it and shows the thumbs again.
    void XendMove() override;
    // Moves the selected corners (with their partners on the same segments)
    // by the distance from the move start; the first and last corner keep
    // the y of their ends.
    void XmoveResizeBy (int dx, int dy, int dw, int dh, bool apply) override;
    void XperformThumbAction (int thumbType, int action, int dx, int dy, int thumbIndex) override;
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;
    XComponent* XstoreGeometryToModel() override;
    // Ids, indices, source kind, route, tag from the model; thumbs as selected.
    void XobtainDataFromModel() override;
    // Detaches from both ends (by source kind) and forgets ids, indices and views.
    void XdisconnectLinks() override;

    // --- attachment ------------------------------------------------------------------------------
    // Takes the component ids, point numbers and source kind from the model,
    // finds both connectable views on the editor by those ids and registers
    // this link at the destination's input-side point (input link or in-out
    // destination link). False, with a log line, when there is no editor, no
    // point at the index or a refusal. The rest of the model (route, tag) is
    // read by the refresh from the model that follows every reconnection.
    virtual bool XreConnectGUILinks();
    // As XreConnectGUILinks, for a page opening: both views were made
    // moments before, so the destination point's direction is the one it
    // read then (XGUIIO::XgetBehaviourAsRead), not read from its model again
    // (one more object of the model found in no cache, for every link).
    bool XreConnectToNewViews();
    // The same, with both ends found among the views the opening made.
    bool XreConnectToNewViews (const XNewViewsById& views);
    // Red and 4 pixels wide while set; black and 1 pixel otherwise.
    virtual void XsetLoopHighlight (bool highlight);
    // Recomputes the drawn path (and in tag mode the labels) from the route.
    virtual void XupdatePathPosition();
    // Set while the point view at that end is selected; every canvas is told
    // of the link's start-end selection, or its end when both are clear.
    void XsetStartSelected (bool selected);
    void XsetEndSelected (bool selected);

    // --- state ---------------------------------------------------------------------------------
    XGUIConnectivityComponent* XgetSourceView() const { return xsourceView; }
    XGUIConnectivityComponent* XgetDestinationView() const { return xdestinationView; }
    // The model; null once it is gone.
    XLink* XgetLinkModel() const { return xmodel != nullptr ? xlinkModel : nullptr; }
    int XgetSourceKind() const { return xsourceKind; }
    int XgetRouteKind() const { return xrouteKind; }
    juce::uint16 XgetSourceID() const { return xsourceId; }
    juce::uint16 XgetDestinationID() const { return xdestinationId; }
    int XgetSourceIndex() const { return xsourceIndex; }
    int XgetDestinationIndex() const { return xdestinationIndex; }
    juce::Point<int> XgetStart() const { return { xstartX, xstartY }; }
    juce::Point<int> XgetEnd() const { return { xendX, xendY }; }
    int XgetCornerCount() const { return xcornerCount; }
    juce::Point<int> XgetCorner (int i) const { return { xcornerX[i], xcornerY[i] }; }
    bool XisCornerSelected (int i) const { return xcornerSelected[i]; }
    // The selected corners, corner i as bit i; set so, the corners are
    // selected as they were when read (the selection before a move, given
    // back when the move is undone), before the link itself is selected.
    juce::uint8 XgetSelectedCorners() const;
    void XsetSelectedCorners (juce::uint8 corners);
    // The origin: the smallest x and y of the route.
    juce::Point<int> XgetOrigin() const { return { xoriginX, xoriginY }; }
    bool XisRouteFixed() const { return xrouteFixed; }
    bool XisWhollySelected() const { return xwhollySelected; }
    bool XisTagMode() const { return xtagMode; }
    const juce::String& XgetTagText() const { return xtagText; }
    // The start (0) and end (1) tag labels; null outside tag mode.
    juce::Label* XgetTagLabel (int which) const { return xedit != nullptr ? xedit->tagLabels[(size_t) which].get() : nullptr; }
    // The bend thumb of a corner; null while not shown.
    XGUIThumb* XgetThumb (int corner) const { return xedit != nullptr ? xedit->thumbs[(size_t) corner].get() : nullptr; }
    bool XisLoopHighlighted() const { return xloopHighlight; }
    // The line as it is drawn.
    juce::Colour XgetLineColour() const { return xlineColour; }
    float XgetLineThickness() const { return xlineThickness; }
    bool XisStartSelected() const { return xstartSelected; }
    bool XisEndSelected() const { return xendSelected; }
    juce::Point<int> XgetPressPosition() const { return { xpressX, xpressY }; }
    // A segment drag put a detour in that the model does not hold yet (its
    // route is still the one before the detour): the move under way is an
    // edit to record for undo even when nothing else of it moves. Cleared
    // when the move ends.
    bool XhasUnrecordedDetour() const { return xunrecordedDetour; }

    // Corners of a drawn route are rounded to this radius.
    static constexpr float XCORNER_RADIUS = 10.0f;
    // Fills the path with the polyline through the points (at least one),
    // each inner corner rounded to the radius as the framework's
    // createPathWithRoundedCorners rounds it, element for element.
    static void XbuildRoundedRoute (juce::Path& into, const juce::Point<float>* points, int count, float radius);

    static bool XisLinkDragActive();
    static bool XisThumbDragActive();

    // Where the holder that draws the link keeps it (written by the holder
    // only): the holder, the link's place in its drawing order (later is
    // above), the cells of its grid it filed the link under (columns and
    // rows, the last ones included; none while right < left) and the area
    // the link covered when the holder last heard of it.
    struct HolderPlace
    {
        XGUILinkHolder* holder = nullptr;
        juce::uint32 order = 0;
        juce::uint16 filedLeft = 1, filedTop = 1, filedRight = 0, filedBottom = 0;
        juce::Rectangle<int> area;
    };
    HolderPlace& XgetHolderPlace() { return xholderPlace; }
    const HolderPlace& XgetHolderPlace() const { return xholderPlace; }

    // --- drawing in canvas coordinates (what a holder uses) -------------------------------------
    // The area of the canvas the link covers: the route's box widened by the
    // pick distances (and the tag boxes), so that the mouse reaches the link
    // a few pixels beside the line.
    juce::Rectangle<int> XgetDrawnBounds() const { return xdrawnBounds; }
    // The path drawn, in canvas coordinates. Outside tag mode it is built
    // when it is first asked for after the route changed (a drag step
    // re-routes many links of which few are painted before the next step).
    const juce::Path& XgetRoutePath();
    // The path stroked in the line's colour and thickness.
    void XpaintOnCanvas (juce::Graphics& g);
    // True within the pick distance of the line (in tag mode, of a stub and
    // its label); chooses the cursor a pointer there shows (XgetMouseCursor):
    // the four-way move over a corner, the copying cursor over a segment
    // that a drag would bend while editing, the normal one otherwise.
    bool XhitTestOnCanvas (int x, int y);
    juce::MouseCursor XgetMouseCursor() const;
    // Shown (the default) or not: a hidden link is neither drawn nor found.
    void XsetVisible (bool visible);
    bool XisVisible() const { return xvisible; }

    // --- the mouse, as the holder hands it on: positions in canvas coordinates -------------------
    // Right button: the link selected and its popup menu shown (a choice made
    // after the link went does nothing). Left: with ctrl the link toggled;
    // on a corner that corner selected and its drag begun; elsewhere the
    // whole link selected.
    void XmouseDown (const juce::MouseEvent& e);
    // A corner drag moves the selection; a segment dragged more than 5 pixels
    // while editing gets a detour (two new corners, the dragged one kept
    // inside the canvas) and drags on with it.
    void XmouseDrag (const juce::MouseEvent& e);
    void XmouseUp (const juce::MouseEvent& e);

protected:
    // --- routing (XGUILinkRouting.cpp) -----------------------------------------------------------
    // Takes both ends from the point views, truncated to tens; false when
    // either cannot be had.
    bool xtakeEnds (int& sx, int& sy, int& ex, int& ey);
    // The place of the source's or the destination's point, as the point
    // view gives it (or as XrefreshDisplayAt gave it); the view must be there.
    bool xsourcePlace (int& x, int& y) const;
    bool xdestinationPlace (int& x, int& y) const;
    // The ends a route takes of those places, truncated to tens.
    bool xsourceEnd (int& x, int& y) const;
    bool xdestinationEnd (int& x, int& y) const;
    bool xupdateSourceEnd();
    bool xupdateDestinationEnd();
    // Both ends taken together where that ends as taking them one after the
    // other (xupdateSourceEnd, then xupdateDestinationEnd) would, without a
    // route search: a route of four or six corners (an end never re-routes
    // it), and a straight link whose new ends are level. True when both were
    // set; false, with nothing changed, for any other link or when either
    // end cannot be had.
    bool xtakeBothEnds();
    bool xneedsReroute();
    void xautoRoute();
    // Removes level corner pairs after a move; true when corners went.
    bool xsimplifyRoute();
    // Inserts two corners where the press lies on a segment; true when inserted.
    bool xinsertBend (int pressX, int pressY, int newX, int newY);
    // The route kind of the corner count.
    void xsetKindFromCount();

    // --- drawing and thumbs ----------------------------------------------------------------------
    void xsetLine (juce::Colour colour, float thickness);
    void xsetThumbVisible (bool visible);
    void xpositionThumbs();
    void xdeleteThumbs();
    // Takes the corner's thumb off the canvas and keeps it as a spare.
    void xtakeThumbOff (int corner);
    void xdeleteTagLabels();
    void xcomputeOrigin();
    // The editor above the link (see XGUICanvas::XfindCanvas), or null.
    XGUICanvas* xfindCanvas() const;
    // The editor's component, or null.
    juce::Component* xgetCanvasComponent() const;
    // Tells the holder (if any) that the link is drawn elsewhere or differently.
    void xtellHolder();
    // The holder told (without one nothing draws the link).
    void xrepaint();
    // True when the canvas is an editor in its editing state.
    bool xisEditing() const;
    void xsetAllCorners (bool selected);
    void xnotifySelect();

    // Segment helpers in canvas coordinates.
    struct Segment { int x0, y0, x1, y1; };
    juce::Array<Segment> xsegments() const;
    int xcornerNear (int x, int y, int distance) const;
    bool xnearEnd (int x, int y, int distance) const;
    bool xonSegment (int x, int y, int distance) const;

    // The ends the point views give, truncated as a route takes them.
    struct PointEnds
    {
        int sx = 0, sy = 0, ex = 0, ey = 0;
        bool valid = false;
        bool operator== (const PointEnds& o) const { return valid && o.valid && sx == o.sx && sy == o.sy && ex == o.ex && ey == o.ey; }
    };

    // What every refresh of a dragged link reads and writes lies together
    // here, ahead of what only selections, bends and menus use: a drag step
    // goes through thousands of links, each of which it finds in no cache.
    XGUIConnectivityComponent* xsourceView = nullptr;
    XGUIConnectivityComponent* xdestinationView = nullptr;
    int xsourceKind = 0;
    int xrouteKind = 0;
    juce::uint16 xsourceId = 0;
    juce::uint16 xdestinationId = 0;
    int xsourceIndex = 0;
    int xdestinationIndex = 0;
    int xstartX = 0, xstartY = 0, xendX = 0, xendY = 0;
    int xcornerX[XMAX_CORNERS] {};
    int xcornerY[XMAX_CORNERS] {};
    int xcornerCount = 0;
    int xoriginX = 0, xoriginY = 0;
    bool xtagMode = false;
    bool xrouteFixed = false;
    // Set while both ends are taken again: the path is built once after them.
    bool xbatchEnds = false;
    bool xknowsModelRoute = false;
    // The model's route as the view last wrote it or took it from the model's
    // own (an undo changes the model behind the view: then they differ).
    XLink::XRoute xknownModelRoute;
    // While valid, the route shown was given by the model for the point views
    // at these places: their ends are not taken again until they move.
    PointEnds xgivenRouteEnds;

private:
    // The model as given, kept typed: the view reads and writes its route at
    // every refresh.
    XLink* const xlinkModel;

    // The editor last found, and the parents' generation it was found in
    // (XBaseObject::XgetParentsGeneration). A link asks for its editor at
    // every refresh of its path, and each level of the search is a cross
    // cast through the classes of point views, component views and editors;
    // while no object anywhere has been given a parent or gone since, the
    // search would find the same editor, so it is searched again only then.
    struct FoundCanvas
    {
        XGUICanvas* canvas = nullptr;
        juce::uint64 generation = 0;
    };
    mutable FoundCanvas xfoundCanvas;
    HolderPlace xholderPlace;
    juce::Rectangle<int> xdrawnBounds;
    // The drawn path lags behind the route (outside tag mode): built at the next XgetRoutePath.
    bool xrouteStale = false;
    // Set while the edit state holds tag labels: a refresh outside tag mode
    // looks here, not into the edit state, for labels to delete.
    bool xhasTagLabels = false;

protected:
    // Kept and given back with the bent route of a link of route kind 2
    // that runs straight for a while: views dragged apart and back again do
    // that to such links at every other step.
    bool xcornerSelected[XMAX_CORNERS] {};

    // What only selecting, bending, moving and tagging a link use (below),
    // made when it is first needed; null until then, and then kept as long
    // as the link.
    struct EditState;
    std::unique_ptr<EditState> xedit;

private:
    // The path drawn, rebuilt in its own storage at the next change: a drag
    // step of many links allocates nothing.
    juce::Path xpath;

protected:
    // Everything from here on a drag step of the link's views leaves alone:
    // what it reads and writes lies above, in the link's first seven cache
    // lines (its storage starts on a line: XGUIConnectableStorage).
    juce::String xtagText;
    // The bools of the selection, a drag and the loop highlight side by side,
    // before the ints: a page holds thousands of links.
    bool xwhollySelected = false;
    bool xstartSelected = false;
    bool xendSelected = false;

    bool xunrecordedDetour = false;
    // Set while a move is under way: its start is the edit state's route before the move.
    struct MoveStart
    {
        bool recorded = false;
    };
    MoveStart xmoveStart;
    bool xloopHighlight = false;

    int xpressX = 0, xpressY = 0;
    // Unrounded press on the canvas, for the pick distances.
    int xpressRawX = 0, xpressRawY = 0;
    // The drag distance at which a bend was inserted: later drags move on from there.
    int xinsertDx = 0, xinsertDy = 0;
    juce::Colour xlineColour { XLINE_COLOUR };
    float xlineThickness = 1.0f;

private:
    // Read with the line's colour and thickness when the link is drawn.
    bool xvisible = true;
    // Set by the first initialisation: a link being made holds what xclear
    // gives it already (the members' own starting values), so only a second
    // initialisation clears it.
    bool xinitialisedBefore = false;
    // The cursor the last hit test chose.
    enum class Cursor : juce::uint8 { XNORMAL, XMOVE, XCOPYING };
    Cursor xcursor = Cursor::XNORMAL;

protected:
    // What only selecting, bending, moving and tagging a link use, made when
    // it is first needed: most links of a page are never touched, and a page
    // opening makes thousands of them, each written once into no cache.
    struct EditState
    {
        // Edit states lie in the link views' region, each on a cache line of
        // its own (XGUIConnectableStorage).
        static void* operator new (std::size_t size) { return XGUIConnectableStorage::XallocateLink (size); }
        static void operator delete (void* block, std::size_t size) { XGUIConnectableStorage::XreleaseLink (block, size); }

        // The bent route kept while a link of route kind 2 runs straight,
        // and whether one is kept: one cache line, the first of the edit
        // state and the only one of it a drag step reads or writes (the
        // route is kept at one step and given back at the next).
        struct SavedRoute
        {
            int kind = 0;
            int cornerX[XMAX_CORNERS] {};
            int cornerY[XMAX_CORNERS] {};
            int count = 0;
            bool selected[XMAX_CORNERS] {};
            bool kept = false;
        };
        static_assert (sizeof (SavedRoute) == XGUIConnectableStorage::XLINK_BLOCK_ALIGNMENT);
        SavedRoute savedRoute;

        // The start (0) and end (1) labels in tag mode.
        std::array<std::unique_ptr<juce::Label>, 2> tagLabels;
        std::array<std::unique_ptr<XGUIThumb>, XMAX_CORNERS> thumbs;
        // Thumbs taken off the canvas, put back when their corner shows one
        // again (a band selects and deselects thousands of links at a time).
        std::array<std::unique_ptr<XGUIThumb>, XMAX_CORNERS> spareThumbs;

        // The route shown when the last move began and where the point views were then.
        struct RouteBeforeMove
        {
            XLink::XRoute route;
            PointEnds ends;
            bool valid = false;
        };
        RouteBeforeMove routeBeforeMove;
    };
    EditState& xeditState();
    PointEnds xcurrentEnds();
    XLink::XRoute xshownRoute() const;
    static bool xsameRoute (const XLink::XRoute& a, const XLink::XRoute& b);
    // Shows the model's route when it was changed behind the view; true when it was.
    bool xtakeRouteGivenBehind();
    // True when the model holds the route the view knows it to hold.
    bool xmodelHoldsKnownRoute (const XLink& link) const;
    void xnoteModelRoute();

    // A bend or link drag is under way; a corner or its thumb is dragged.
    static inline bool xlinkDragFlag = false;
    static inline bool xthumbDragFlag = false;
    // The point places XrefreshDisplayAt gives, or XrefreshDisplay read once,
    // for the link refreshed then (message thread only, as every link): taken
    // instead of the point views', with the ends a route takes of them
    // (truncated to tens) worked out once. An end not known is one whose
    // place could not be had.
    struct GivenPlaces
    {
        const XGUILink* link;
        juce::Point<int> start, end;
        bool startKnown, endKnown;
        int startX, startY, endX, endY;
    };
    static inline GivenPlaces xgivenPlaces { nullptr, {}, {}, false, false, 0, 0, 0, 0 };
    static GivenPlaces xgiven (const XGUILink* link, juce::Point<int> start, juce::Point<int> end, bool startKnown, bool endKnown);
    // Calls step (i) for the first count corners, the last first, without a
    // loop: a compiler turns a loop over the corners into vector code that
    // costs several times the few steps of a route (a drag step routes
    // nearly every link of the moved views).
    template <typename Step>
    static void xforEachCorner (int count, Step&& step)
    {
        static_assert (XMAX_CORNERS == 6, "one case a corner");
        switch (juce::jlimit (0, XMAX_CORNERS, count))
        {
            case 6: step (5); [[fallthrough]];
            case 5: step (4); [[fallthrough]];
            case 4: step (3); [[fallthrough]];
            case 3: step (2); [[fallthrough]];
            case 2: step (1); [[fallthrough]];
            case 1: step (0); [[fallthrough]];
            default: break;
        }
    }

private:
    void xclear();
    // What XrefreshDisplay does once the model's route was looked at: both
    // ends taken again from the places given (rerouting when they need it).
    void xrefreshEnds();
    // XreConnectGUILinks, with the destination point's direction read from
    // its model or taken as the point last read it.
    // The ends found among the views given, else through the canvas.
    bool xreConnect (bool behaviourAsRead, const XNewViewsById* views = nullptr);

    // Builds the two stubs into the drawn path and places the labels on the canvas.
    void xbuildTag (juce::Component& canvas);

    // A popup menu's choice arrives after the link may have gone.
    JUCE_DECLARE_WEAK_REFERENCEABLE (XGUILink)
};
