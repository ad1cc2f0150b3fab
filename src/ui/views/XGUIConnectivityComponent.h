#pragma once
#include "core/util/XSmallArray.h"
#include "model/XConnectivityComponent.h"
#include "ui/views/XGUIConnectableStorage.h"
#include "ui/views/XGUIIOListener.h"
#include "ui/views/XGUINamedComponent.h"

class XGUIIO;
class XGUILink;
struct XNewViewsById;

// The view of a component with IO points (devices, DSP and control-logic
// modules, system components): a named box with a point view (XGUIIO) per
// model point on each side, laid out by a layout code, with a text label
// beside each point.
//
// Layout codes, for either side: 0 no points shown; 1 a row along the top;
// 2 a row along the bottom; 3 a column on the left; 4 a column on the right;
// 5 full-width rows (inputs) or full-height columns (outputs), which resize
// the points. Point styles: 0 points 10 px apart; 1 points 12 x 20 and
// 2 points 20 x 12, 13 px apart; 3 a grid 13 px apart.
//
//   side     layout  first point                                  step
//   both     1       (edge, first)                                right
//   both     2       (edge, h - first - point height)             right
//   both     3       (edge, first)                                down
//   both     4       (w - edge - point width, first)              down
//   inputs   5       (0, first), points (w - 10) x 12             down
//   outputs  5       (edge, 0), points 12 x (h - 10)              right
//
// (edge offset 3, first-point offset 35 by default.) Index i of a side's
// array holds the view of the model's point i; a side has at most 256 points.
//
// The view relays its point views' reports to its canvases
// (XGUIIOListener), keeps which link view ends at which point, re-creates
// the link views of a loaded design (XreConnectGUIComponentLinks) and finds
// signal loops through them (XcheckFeedbackLoop). Message thread only.
class XGUIConnectivityComponent : public XGUINamedComponent,
                                  public XGUIIOListener
{
public:
    static constexpr int XMAX_POINTS = 256;
    static constexpr int XLABEL_FONT_HEIGHT = 11;
    static constexpr juce::uint32 XHIGHLIGHT_BAND = 0xff808080;
    static constexpr juce::uint32 XHIGHLIGHT_LABEL = 0xff00ff00;
    // A side's point views, in point order: the first four kept in the view
    // itself, which is as many as most modules have.
    using XPointViews = XSmallArray<XGUIIO*, 4>;

    explicit XGUIConnectivityComponent (XComponent* model);
    // Detaches the point views' links, then deletes the point views.
    ~XGUIConnectivityComponent() override;

    // The views of a page lie next to each other in memory, for the
    // framework's walks over a canvas's children (XGUIConnectableStorage).
    static void* operator new (std::size_t size) { return XGUIConnectableStorage::Xallocate (size); }
    static void operator delete (void* block, std::size_t size) { XGUIConnectableStorage::Xrelease (block, size); }

    // --- XGUIComponent -------------------------------------------------------------------------
    // Counts from the model (capped by layout), a point view per model point
    // made through the object factory, the minimum size from the counts, then
    // the resizable initialisation; label colour white.
    void XobjectInitialize() override;
    // Points hidden by a move shown again, then the resizable refresh;
    // points made since the last layout are laid out when the new bounds did
    // not do it.
    void XrefreshFromModel() override;
    // Every point view off the canvas (reported removed) and detached from
    // this component, then the thumbs.
    void XremoveFromCanvas() override;
    void XrefreshDisplay() override;
    void XsetDisplayMode (int mode, bool editable) override;
    // A change reports every point view as multiple-selected or deselected.
    void XsetSelected (bool selected) override;
    bool XselectIfInRectangle (const juce::Rectangle<int>& leftTopRightBottom, bool containedOnly) override;
    // Point views hidden while moving: neither painted nor attached.
    void XbeginMove() override;
    void XendMove() override;
    XComponent* XstoreGeometryToModel() override;
    // Rebuilds the point views when the model's points changed (kept views
    // stay), then the resizable refresh.
    void XobtainDataFromModel() override;
    void XdisconnectLinks() override;
    // From now on the view is deleted with the rest of its canvas (a link's
    // two ends always lie on the canvas holding it): its point views delete
    // their link views without detaching them (XGUIIO::XdropLinksOfClosingCanvas).
    void XbeginCanvasClose() override { xcanvasClosing = true; }

    // Rebuilds one side's array to count entries against the model's points
    // (behaviour 0 or 2 the inputs, else the outputs): views of points still
    // there are kept and moved to their new index, the others retired, the
    // missing ones made. Views made or moved join the changed list. False when
    // the model lacks a point.
    virtual bool xreConstructIOPoints (int behaviour, int count, XPointViews& points,
                                       juce::Array<XGUIIO*>& changed, bool& anyChanged);

    // --- point containers ------------------------------------------------------------------------
    // Where a link meets the point, on the canvas; false (and a log line) for a bad index.
    bool XgetInputPointContainerPosition (int index, int& x, int& y);
    bool XgetOutputPointContainerPosition (int index, int& x, int& y);
    // The point's top-left corner on the canvas.
    bool XgetInputPointContainerStartPosition (int index, int& x, int& y);
    bool XgetOutputPointContainerStartPosition (int index, int& x, int& y);
    bool XconnectInputPoint (int index, XGUILink* link);
    bool XconnectInOutDestPoint (int index, XGUILink* link);
    bool XdisconnectInputPoint (int index, XGUILink* link);
    bool XdisconnectOutputPoint (int index, XGUILink* link);
    bool XdisconnectInOutSourcePoint (int index, XGUILink* link);
    bool XdisconnectInOutDestPoint (int index, XGUILink* link);
    // Grid style (3) only: the point whose column (row) holds the local x (y).
    XGUIIO* XgetOutputPointAtX (int x) const;
    XGUIIO* XgetInputPointAtY (int y) const;
    // Appends the selected point views of a side (0 or 2 inputs, 1 outputs),
    // each given its offset from the first selected one.
    bool XgetSelectedIOPointInfo (int behaviour, juce::Array<XGUIIO*>& selected);
    // Attaches the link views of every output point view, then every input
    // point view; false when any failed (the walk goes on).
    // viewsJustMade: a page opening, whose views were all made moments
    // before (XGUIIO::XreConnectGUIIOLinks).
    bool XreConnectGUIComponentLinks (bool viewsJustMade = false);
    // For a page opening that knows the views it made by id.
    bool XreConnectGUIComponentLinks (const XNewViewsById& views);
    // True when a link from the target view to this one closes no signal
    // loop. The model decides first; when it refuses, the link views on the
    // way back to the target get the highlight given.
    bool XcheckFeedbackLoop (XGUIConnectivityComponent* target, bool highlight, int stamp);

    XGUIIO* XgetInputPointView (int index) const;
    XGUIIO* XgetOutputPointView (int index) const;
    const XPointViews& XgetInputPointViews() const { return xinputPoints; }
    const XPointViews& XgetOutputPointViews() const { return xoutputPoints; }

    // --- settings --------------------------------------------------------------------------------
    int XgetInputLayout() const { return xinputLayout; }
    int XgetOutputLayout() const { return xoutputLayout; }
    void XsetInputLayout (int layout) { xinputLayout = layout; }
    void XsetOutputLayout (int layout) { xoutputLayout = layout; }
    int XgetPointStyle() const { return xpointStyle; }
    void XsetPointStyle (int style) { xpointStyle = style; }
    int XgetEdgeOffset() const { return xedgeOffset; }
    int XgetFirstPointOffset() const { return xfirstPointOffset; }
    int XgetNumberOfInputs() const { return xnumInputs; }
    int XgetNumberOfOutputs() const { return xnumOutputs; }
    void XsetHighlightedInputs (int count) { xhighlightedInputs = count; }
    void XsetHighlightedOutputs (int count) { xhighlightedOutputs = count; }
    // The colour the point labels are given. A body painted with the
    // gradient (a device tile that could be mapped but is not) runs from grey
    // at its centre to near black towards its edges: there each label is
    // drawn in black or white, whichever stands out more from the body where
    // the label sits (XgetLabelColourAt).
    juce::Colour XgetLabelColour() const { return xlabelColour; }
    // The colour of a label whose box is centred at that point of the view.
    juce::Colour XgetLabelColourAt (juce::Point<float> centre) const;
    // 13 with a point style, else 10.
    int XgetPointStep() const { return xpointStyle != 0 ? 13 : 10; }
    // The model seen as a component with points; null once it is destroyed.
    XConnectivityComponent* XgetConnectivityModel() const { return xmodel != nullptr ? xconnectivityModel : nullptr; }

    // --- XGUIIOListener ------------------------------------------------------------------------
    void XguiIONotifyHandler() override;
    void XguiIOPropertyRefreshHandler() override;
    void XguiIODeSelectHandler (XGUIComponent* pointView) override;
    void XguiIOSelectHandler (XGUIComponent* pointView) override;
    void XguiIOMultipleSelectHandler (XGUIComponent* pointView) override;
    void XguiIOToggleSelectHandler (XGUIComponent* pointView) override;
    void XguiIOLinkRemovedHandler (XGUIComponent* linkView) override;
    void XguiIODanteConnectionHandler (XGUIComponent* pointView, int x, int y) override;
    void XguiIODanteLocateHandler (XGUIComponent* pointView, int x, int y, XGUIComponent*& found) override;

    // Whether the point views are hidden (a move under way).
    bool XarePointsHidden() const { return xpointsHidden; }
    // The point view whose box holds the local position: the last output,
    // then the last input, as the points lie one over the other; null when
    // none does.
    XGUIIO* XgetPointViewAt (int x, int y) const;

    // --- juce::Component -----------------------------------------------------------------------
    void paint (juce::Graphics& g) override;
    // The point views, over the children, inputs then outputs, each as the
    // framework paints a child: clipped to its box, from its corner.
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    // The point view at the position is attached first (XGUIIO::XattachToHolder),
    // so that the framework, looking among the children next, finds it;
    // then the view's own test (xhitTestView) answers.
    bool hitTest (int x, int y) final;

protected:
    // The view of a model point through the object factory (none for view
    // id 9999999), styled, listened to and shown on this component; it is
    // sized and placed by the next layout.
    XGUIIO* xmakePointView (XIO* point);
    void xretirePointView (XGUIIO* view);
    // The view's own hit test, without its points: the framework's by default.
    virtual bool xhitTestView (int x, int y);
    // Hides or shows the points; viewRepainted: the whole view was repainted just before.
    void xsetPointsHidden (bool hidden, bool viewRepainted = false);
    void xupdateMinimumSize();
    void xlayoutPoints();
    // The size of the first point view (first input, else first output); 10 x 15 without one.
    juce::Point<int> xfirstPointSize() const;
    // Depth-first through the link views leaving the output points; false
    // when the target is reached.
    bool xfindLoop (XGUIConnectivityComponent* target, bool highlight, int stamp);
    void xdeletePointViews();
    // Each point's links attached by the call, outputs first; false when any failed (each logged).
    template <class Connect>
    bool xreConnectPoints (Connect&& connect);
    // The links of every point dropped as a closing canvas drops them
    // (XGUIIO::XdropLinksOfClosingCanvas), their memory asked for ahead.
    void xdropLinksOfClosingCanvas();
    template <class Call>
    void xforEachPointView (Call&& call)
    {
        for (auto* side : { &xinputPoints, &xoutputPoints })
            for (int i = 0; i < juce::jmin (XMAX_POINTS, side->size()); ++i)
                if (auto* point = side->getUnchecked (i))
                    call (*point);
    }

    int xinputLayout = 3;
    int xoutputLayout = 4;
    int xedgeOffset = 3;
    int xfirstPointOffset = 35;
    int xhighlightedInputs = 0;
    int xhighlightedOutputs = 0;
    int xpointStyle = 0;
    int xnumInputs = 0;
    int xnumOutputs = 0;
    juce::Colour xlabelColour { juce::Colours::white };
    XPointViews xinputPoints;    // owned
    XPointViews xoutputPoints;   // owned
    int xvisitStamp = 0;
    // The model cast once, as the resizable view casts its own: the model is
    // only ever dropped (xmodel set to null), never replaced, and a view is
    // rebuilt and refreshed often enough for the cast to show.
    XConnectivityComponent* const xconnectivityModel;
    // A point view made since the last layout: it has neither its size nor
    // its place yet, and the next refresh lays the points out.
    bool xpointsUnplaced = false;
    bool xpointsHidden = false;
    // Set when the canvas holding the view closes (XbeginCanvasClose).
    bool xcanvasClosing = false;
};
