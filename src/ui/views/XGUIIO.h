#pragma once
#include "core/util/XSmallArray.h"
#include "model/XIO.h"
#include "ui/views/XGUIComponent.h"
#include "ui/views/XGUIConnectableStorage.h"
#include "ui/views/XGUIIOListener.h"
#include <memory>

class XGUIConnectivityComponent;
class XGUILink;
struct XNewViewsById;

// The view of one IO point (an XIO) inside a connectable view: a small
// rectangle on the connectable view's component. It owns the link views that
// leave it (output links, in-out source links) and refers to those that
// arrive (the one input link, in-out destination links).
//
// It is a drag source and a drop target for wiring: dragging a point (with
// the other selected points of its side) onto a point of another connectable
// view asks the model points to make the links, and each new model link comes
// back through the model point's listener call as a new link view. Drags
// carry XDragAndDropData of kind XDRAG_KIND_IO_POINTS whose object is the
// process-wide list of dragged point views (XgetDraggedPoints).
//
// A point that is not editable (XsetDisplayMode) is never a drop target.
//
// A point made by a connectable view is held by it (XsetHolder): the view
// paints its points itself, over its children, in the order of its sides,
// and makes a point a child component of its own only when the framework
// looks for a component at the point's place (the pointer over it, a drag
// from it, a drop on it, a tooltip); such a point goes back to being only
// painted when another point is attached and it is no longer in use. A page
// holds points by the thousand: as children each was one more component to
// add, place, make visible and take away. While a held point is not a
// child, its component bounds are not kept: XgetPointBounds always is.
//
// The plain point (this class itself) does not follow its model's change
// messages: it always paints the same red rectangle and reads its behaviour
// from the model when asked, so a change message would have nothing to
// refresh. A page makes these points by the thousand, and each would
// otherwise be one more entry to add to and remove from its model's change
// broadcaster. The drawn point views derived from it, whose pictures depend
// on the model, follow the messages (the protected constructor).
// Message thread only.
class XGUIIO : public XGUIComponent,
               public XIOListener,
               public juce::Component,
               public juce::DragAndDropTarget,
               public juce::DragAndDropContainer
{
public:
    static constexpr int XDRAG_KIND_IO_POINTS = 8;
    static constexpr int XDRAG_AUTO_REPEAT_MS = 50;
    static constexpr int XBEHAVIOUR_NOT_READ = 99;
    static constexpr juce::uint32 XPOINT_COLOUR = 0xffff0000;

    // Registers the view at the model point's listener list; the plain
    // point leaves the model's change messages alone.
    explicit XGUIIO (XIO* model);
    // Detaches and deletes the link views, leaves the model point's list.
    ~XGUIIO() override;

    // The points of a view lie next to each other, in a region apart from
    // the connectable views (XGUIConnectableStorage).
    static void* operator new (std::size_t size) { return XGUIConnectableStorage::XallocatePoint (size); }
    static void operator delete (void* block, std::size_t size) { XGUIConnectableStorage::XreleasePoint (block, size); }

    // --- XGUIComponent -------------------------------------------------------------------------
    // Link lists emptied, behaviour read; an output
    // (in-out) point makes a view for each model output (in-out source) link.
    // A point without a parent object takes its size here; one made with a
    // parent (the connectable view, the only maker that gives one) is sized
    // and placed by that view's layout.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    void XtriggerContainerAutoSelectNewComponent (bool selectNewViews) override;
    void XtriggerContainerMultiObjectUndo (bool open) override;
    void XtriggerContainerSelect() override;
    void XtriggerContainerToggleSelect() override;
    void XtriggerContainerNotify() override;
    void XtriggerContainerMultipleSelect() override;
    void XtriggerContainerPropertyRefresh() override;
    void XtriggerContainerDeSelect() override;
    // Hands every owned link view to the editor and refreshes it.
    void XrefreshFromModel() override;
    // Every link view off the editor, reported as removed.
    void XremoveFromCanvas() override;
    void XrefreshDisplay() override;
    XComponent* XgetParentComponent() override;
    // Passed on to the owned link views.
    void XsetDisplayMode (int mode, bool editable) override;
    // Tells the link views that their start (owned) or end (arriving) point
    // is (de)selected; the pointer shows the new cursor. The drawn points
    // repaint; the plain one looks the same selected or not and does not.
    void XsetSelected (bool selected) override;
    bool XselectIfInRectangle (const juce::Rectangle<int>& leftTopRightBottom, bool containedOnly) override;
    XComponent* XstoreGeometryToModel() override;
    // Reads the behaviour again.
    void XobtainDataFromModel() override;
    // Detaches and deletes every link view, owned and arriving; empties the lists.
    void XdisconnectLinks() override;
    // The canvas closes and deletes every view on it: the owned link views
    // are deleted without being detached, the arriving ones (deleted by
    // their own points, before or after) only forgotten, never read; the
    // lists are emptied. Only for a point whose link views all have both
    // ends on the closing canvas.
    void XdropLinksOfClosingCanvas();

    // --- wiring rules --------------------------------------------------------------------------
    // Whether this point takes a link with another point of the type, behaviour and number.
    virtual bool XcanConnectTo (int pointType, int behaviour, int number);
    // True when the two owners differ.
    virtual bool XcanConnectOwners (XComponent* sourceOwner, XComponent* targetOwner);
    // Makes the model link between the dragged point and this one (the table
    // of source and destination by behaviour).
    virtual bool XhandleDropItem (XGUIIO* dragged);

    // --- link bookkeeping ------------------------------------------------------------------------
    bool XaddOutputLink (XGUILink* link);
    bool XaddInOutSourceLink (XGUILink* link);
    bool XaddInOutDestLink (XGUILink* link);
    bool XaddInputLink (XGUILink* link);
    bool XremoveOutputLink (XGUILink* link);
    bool XremoveInOutSourceLink (XGUILink* link);
    bool XremoveInOutDestLink (XGUILink* link);
    bool XremoveInputLink (XGUILink* link);
    // Attaches every owned link view to its two ends; for a page opening,
    // whose views were all made moments before, through
    // XGUILink::XreConnectToNewViews.
    bool XreConnectGUIIOLinks (bool viewsJustMade = false);
    // For a page opening that knows the views it made by id.
    bool XreConnectGUIIOLinks (const XNewViewsById& views);
    // Every owned link view recomputes its path.
    void XupdateLinkPaths();

    // A point's links of each kind: nearly always none or one, kept in the
    // point itself (a list of its own only from the second one on).
    using XLinkViews = XSmallArray<XGUILink*, 1>;
    const XLinkViews& XgetOutputLinks() const { return xoutputLinks; }
    const XLinkViews& XgetInOutSourceLinks() const { return xinOut != nullptr ? xinOut->sources : xnoLinks; }
    const XLinkViews& XgetInOutDestLinks() const { return xinOut != nullptr ? xinOut->destinations : xnoLinks; }
    XGUILink* XgetInputLink() const { return xinputLink; }
    // Whether any link view leaves or arrives at the point.
    bool XhasLinks() const
    {
        return ! xoutputLinks.isEmpty() || xinputLink != nullptr
               || (xinOut != nullptr && (! xinOut->sources.isEmpty() || ! xinOut->destinations.isEmpty()));
    }

    // --- model links ---------------------------------------------------------------------------
    bool XcreateNewOutputLink (juce::uint16 sourceId, int sourceNumber, juce::uint16 destinationId, int destinationNumber);
    bool XcreateNewInputAndOutputSourceLink (juce::uint16 sourceId, int sourceNumber, juce::uint16 destinationId,
                                             int destinationNumber);

    // --- XIOListener ---------------------------------------------------------------------------
    void XIONewInputAndOutputSourceLinkCreatedHandler (XLink* link, juce::uint16, int, juce::uint16, int) override;
    void XIONewOutputSourceLinkCreatedHandler (XLink* link, juce::uint16, int, juce::uint16, int) override;
    void XIOInputAndOutputSourceLinkDeletedHandler (XLink* link) override;
    void XIOOutputSourceLinkDeletedHandler (XLink* link) override;
    void XIOClearDetailTextHandler() override {}
    void XIOAppendDetailTextHandler (const juce::String&) override {}

    // --- geometry and identity -----------------------------------------------------------------
    void XsetPointPosition (int x, int y);
    void XsetPointSize (int width, int height);
    // Position and size in one move of the component.
    void XsetPointBounds (int x, int y, int width, int height);
    // 1: 12 x 20; 2: 20 x 12; other styles keep the size.
    void XsetPointStyle (int style);
    juce::Rectangle<int> XgetPointBounds() const { return { xpointX, xpointY, xpointWidth, xpointHeight }; }
    int XgetPointX() const { return xpointX; }
    int XgetPointY() const { return xpointY; }
    int XgetPointWidth() const { return xpointWidth; }
    int XgetPointHeight() const { return xpointHeight; }
    int XgetPointStyle() const { return xpointStyle; }
    // The connectable view's position plus the point's; (0, 0) without one.
    void XgetCanvasPosition (int& x, int& y);
    // The owner's component id and the point's number; (0, 0) without a model.
    void XgetPointAddress (juce::uint16& componentId, int& number) const;
    int XgetPointNumber() const;
    juce::String XgetLabel() const;
    // The model point's direction, read from it each time; the last one read
    // once the model is gone; XBEHAVIOUR_NOT_READ when there never was one.
    int XgetBehaviour();
    // The direction as the point last read it from its model: when it was
    // made (XobjectInitialize), rebuilt (XobtainDataFromModel) or asked
    // (XgetBehaviour).
    int XgetBehaviourAsRead() const { return xbehaviour; }
    // The model point; null once it is destroyed.
    XIO* XgetIOModel() const { return xmodel != nullptr ? xioModel : nullptr; }
    // The connectable view holding the point, or null.
    XGUIConnectivityComponent* XgetContainerView() const;
    bool XisDropHighlighted() const { return xdropHighlight; }
    // The point's place within a dragged selection (its index minus that of
    // the first selected point of its side).
    int XgetSelectionOffset() const { return xselectionOffset; }
    void XsetSelectionOffset (int offset) { xselectionOffset = offset; }

    // --- held by a connectable view ---------------------------------------------------------------
    // Set once, by the view that made the point, before the point is placed.
    void XsetHolder (XGUIConnectivityComponent* holder) { xholder = holder; }
    XGUIConnectivityComponent* XgetHolder() const { return xholder; }
    // Whether the point is a child component of its holder now.
    bool XisAttached() const;
    // Makes the point a shown child of its holder at its place (and first
    // lets go of the other attached points no longer in use); nothing
    // without a holder.
    void XattachToHolder();
    // Back to being painted by the holder only.
    void XdetachFromHolder();
    // Gives the component the point's bounds, when they differ.
    void XapplyPointBounds();
    // The point's picture, in its own coordinates: what the point's
    // component paints, or its holder paints for it.
    virtual void XpaintPoint (juce::Graphics& g);

    // --- container ------------------------------------------------------------------------------
    void XaddIOListener (XGUIIOListener* listener);
    void XremoveIOListener (XGUIIOListener* listener);

    // --- process-wide drag state -----------------------------------------------------------------
    using XPointList = juce::Array<XGUIIO*>;
    static bool XisIODragActive();
    static const XPointList& XgetDraggedPoints();
    static const XPointList& XgetHighlightedPoints();
    // The held points that are children of their holders now.
    static const XPointList& XgetAttachedPoints();

    // --- juce::Component and drop target --------------------------------------------------------
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    // The pointing hand; the copying cursor while selected. Asked for when
    // the pointer comes over the point, rather than held by every point of
    // a page (each a counted copy of one of the same two cursors).
    juce::MouseCursor getMouseCursor() override;
    // The picture (XpaintPoint), unless the point is attached to its
    // holder, which paints it.
    void paint (juce::Graphics& g) final;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

protected:
    // For the drawn point views: they say whether they follow the model's
    // change messages.
    XGUIIO (XIO* model, XModelChanges changes);

    // The point of the container that a dragged point lands on, when this
    // point is the drop target; null when there is none.
    XGUIIO* xtargetFor (XGUIIO* dragged);
    // The dragged points, when the drag is one of IO points onto an editable
    // point of a connectable view; null otherwise.
    XPointList* xdraggedPointsOf (const SourceDetails& details);
    void xclearHighlights();
    void xsetDropHighlight (bool highlight);
    void xforEachIOListener (const std::function<void (XGUIIOListener&)>& call);
    // Detaches and deletes the link views of a list, emptying it.
    void xreleaseLinks (XLinkViews& links);
    // The view of a model link, made through the object factory with this
    // point as its parent; null when the link names no link view.
    XGUILink* xmakeLinkView (XLink* link);
    // Repaints the point's area: through its holder while it is no child.
    void xrepaintPoint();

    int xpointWidth = 15;
    int xpointHeight = 10;
    int xpointX = 0;
    int xpointY = 0;
    int xpointStyle = 0;
    int xbehaviour = XBEHAVIOUR_NOT_READ;
    // The containers told about the point, in the order they came. Nearly
    // every point has one (its connectable view) and a page makes points by
    // the thousand, so the first is held in place and only the others take
    // storage of their own.
    class XIOListenerList
    {
    public:
        int size() const noexcept { return xfirst != nullptr ? 1 + xmore.size() : 0; }
        XGUIIOListener* get (int index) const noexcept { return index == 0 ? xfirst : xmore.getUnchecked (index - 1); }
        bool contains (XGUIIOListener* listener) const noexcept { return listener == xfirst || xmore.contains (listener); }
        // At the end, unless present; null is ignored.
        void add (XGUIIOListener* listener);
        // The first occurrence; the others keep their order.
        void remove (XGUIIOListener* listener);
        void clear();

    private:
        XGUIIOListener* xfirst = nullptr;   // null only while the list is empty
        juce::Array<XGUIIOListener*> xmore;
    };
    XIOListenerList xioListeners;
    XLinkViews xoutputLinks;                      // owned
    XGUILink* xinputLink = nullptr;               // not owned
    int xselectionOffset = 0;
    bool xdropHighlight = false;

private:
    // The model the view was made over, cast once: its class is fixed and
    // the model is only ever dropped (xmodel set to null), never replaced.
    XIO* const xioModel;
    XGUIConnectivityComponent* xholder = nullptr;
    // The links of an in/out point: those leaving it (owned) and those
    // arriving at it (not owned). Only in/out points have any and a page
    // makes points by the thousand, so the two lists are made at the first
    // such link and kept as long as the point.
    struct XInOutLinks
    {
        XLinkViews sources;
        XLinkViews destinations;
    };
    std::unique_ptr<XInOutLinks> xinOut;
    static inline const XLinkViews xnoLinks {};
    XInOutLinks& xinOutLinks();

    // The component takes the point's bounds, unless the point is held and
    // no child: then its holder repaints the point's old and new boxes.
    void xplace (juce::Rectangle<int> before);
    // Attached and in use: under the pointer, dragged, shown as a drop target.
    bool xinUse();

    // A deleted point leaves the process-wide drag lists.
    static void xforgetInDrag (XGUIIO* point);
    // Repaints when a repaint would reach anything: some component of the
    // visible chain above the point (the point itself included) holds a
    // cached image or a window. An editor that closes has cut its views off
    // before it deletes them, and each of its links, as it goes, lets go of
    // its two points: the repaint each asked for reached nothing.
    void xrepaintWhenReachable();
    void xstartIODrag();
    void xnewLinkCreated (XLink* link, bool inOut);
    void xlinkDeleted (XLink* link, bool inOut);
};
