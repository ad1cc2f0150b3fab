#pragma once
#include "model/XComponent.h"
#include "project/XBaseContainer.h"
#include "project/XContainerListener.h"
#include "ui/editors/XEditorLinkLayer.h"
#include "ui/editors/XSelectableDisplayListener.h"
#include "ui/editors/XViewSelection.h"
#include "ui/kit/XMouseMoveEventFilter.h"
#include "ui/views/XGUICanvas.h"
#include "ui/views/XGUIComponentListener.h"
#include "ui/views/XGUIRectangle.h"
#include <memory>
#include <vector>

class XGUIConnectivityComponent;
class XGUIIO;
class XGUILink;
class XGUISizableComponent;
struct XNewViewsById;

// The canvas on which the children of one model container are shown as
// views: modules, blocks, project devices, panel widgets and the link views
// between their IO points. It owns the views (its child list, indexed by the
// component id each view shares with its model), keeps the selection of
// component, IO-point and link views, runs the rubber band, routes the views'
// requests and tells its own listeners when the selection changed. The link
// views are not its child components: its link layer (XEditorLinkLayer), a
// child over the component views, draws them and takes the pointer over
// them. Every
// editor canvas derives from it (XBaseEditor and the control display).
//
//     auto* editor = new XSomeEditor (container);    // a derived canvas
//     editor->XinstantiateContainerGUIComponent();   // one view per child, by display order
//     editor->XaddSelectableDisplayListener (panel);
//
// It follows the edited container (XContainerListener, in both of its lists):
// a child added gets a view, a child removed loses it, a size change resizes
// the canvas, an undo (a bulk change) empties the selection and selects what
// the undo adds. Views removed with their model are deleted once the message
// loop comes back (a view may be inside its own call when its model goes).
//
// Request handlers that take a view check its class first; a view of the
// wrong class is skipped, and the handlers that say so write a level-1 line
// naming themselves. Message thread only.
class XSelectableDisplay : public XBaseContainer,
                           public XComponent,
                           public XGUIComponentListener,
                           public XMouseFilterEventListener,
                           public XContainerListener,
                           public XGUICanvas,
                           public juce::Component,
                           public juce::Button::Listener,
                           public juce::DragAndDropContainer
{
public:
    static constexpr juce::uint32 XRUBBER_BAND_COLOUR = 0xff0000ff;
    static constexpr int XRUBBER_BAND_MINIMUM = 10;
    static constexpr int XMOUSE_EVENT_MOVE = 1;
    static constexpr int XMOUSE_EVENT_RUBBER_BAND = 2;

    // Registers with the container (both lists, once) and takes its size.
    explicit XSelectableDisplay (XBaseContainer* container);
    // Leaves the container's lists and the mouse filter, then deletes the views.
    ~XSelectableDisplay() override;

    // --- canvas operations -------------------------------------------------------------------
    // The container's own size change, then the canvas component takes that size.
    void XsetContainerSize (int width, int height) override;
    // Sizable views join the child list and the screen; link views only the
    // link layer, on top of the links there (while links are shown); anything
    // else is refused with a line.
    void XaddChild (XBaseObject* view) override;
    // Takes the view off the screen and out of the child list; never deletes it.
    void XremoveChild (XBaseObject* view) override;
    // One view per child of the edited container, by ascending display
    // order (gaps skipped), and the link views: on an empty canvas those of
    // each view as soon as the views at their ends are made (still view
    // after view in child order), else after the last view.
    virtual void XinstantiateContainerGUIComponent();
    // Stores the mode and hands it with the editing flag to every view.
    virtual void XsetDisplayMode (int mode);
    virtual void XsetEditingFlag (bool editing);
    // Fills the canvas's popup menu; whether to show it (nothing here).
    virtual bool XcreateDisplayPopupMenu (juce::PopupMenu& menu);
    virtual void XperformDisplayPopupAction (int actionId);

    // --- selection -----------------------------------------------------------------------------
    void XdeselectAll();
    void XnotifySelectionChanged();
    // Every connectable view re-creates the link views of its points; false
    // when any failed (each failure logged). viewsJustMade: every view was
    // made moments before, by the opening that calls (its points read their
    // directions then: XGUIIO::XgetBehaviourAsRead), and each view's links
    // are attached and routed in one step, view after view, with the routes
    // of links attached and routed one after the other in that order.
    bool XreConnectGUIChildComponentLinks (bool viewsJustMade = false);
    // Removes the model children of the selected component views from the
    // edited container (the views go through the container's notice).
    void XdeleteSelectedComponents();

    const juce::Array<XGUISizableComponent*>& XgetSelectedComponents() const { return xselectedComponents.XgetViews(); }
    const juce::Array<XGUIIO*>& XgetSelectedIOs() const { return xselectedIOs.XgetViews(); }
    const juce::Array<XGUILink*>& XgetSelectedLinks() const { return xselectedLinks.XgetViews(); }
    const juce::Array<XGUILink*>& XgetStartEndLinks() const { return xstartEndLinks.XgetViews(); }
    // The link views on the canvas, the first added first (the last lies on top).
    juce::Array<XGUILink*> XgetLinkViews() const { return xlinkLayer.XgetLinks(); }
    int XgetNumLinkViews() const { return xlinkLayer.XgetNumLinks(); }
    // The topmost link view whose hit test takes the point of the canvas, or null.
    XGUILink* XfindLinkViewAt (juce::Point<int> at) { return xlinkLayer.XfindLinkAt (at); }
    // The component that draws the link views and takes the pointer over them.
    juce::Component& XgetLinkLayer() { return xlinkLayer; }
    XEditorLinkLayer& XgetEditorLinkLayer() { return xlinkLayer; }

    // --- listeners, scale, state -----------------------------------------------------------
    void XaddSelectableDisplayListener (XSelectableDisplayListener* listener);
    void XremoveSelectableDisplayListener (XSelectableDisplayListener* listener);
    int XgetNumSelectableDisplayListeners() const { return xdisplayListeners.size(); }
    // A uniform scale of the canvas component (no translation).
    void XsetDisplayScale (float scale);

    XBaseContainer* XgetEditedContainer() const { return xcontainer; }
    int XgetDisplayMode() const { return xdisplayMode; }
    bool XgetEditingFlag() const { return xeditingFlag; }
    bool XisSelectAddedViews() const { return xselectAddedViews; }
    bool XareLinksShown() const { return xlinksShown; }
    void XsetLinksShown (bool shown) { xlinksShown = shown; }
    bool XisTiledBackground() const { return xtiledBackground; }
    bool XisPlainBackground() const { return xplainBackground; }
    juce::Colour XgetBackgroundColour() const { return xbackgroundColour; }
    void XsetTiledBackground (bool tiled, bool alternateTile);
    // Sets the colour and turns the plain background on.
    void XsetBackgroundColour (juce::Colour colour);
    const XGUIRectangle& XgetRubberBand() const { return *xrubberBand; }

    // --- XGUICanvas ----------------------------------------------------------------------------
    juce::Component* XgetEditorComponent() override { return this; }
    XGUIComponent* XgetViewOfComponent (juce::uint16 componentId) override;
    void XaddLinkView (XGUILink* linkView) override;
    void XremoveLinkView (XGUILink* linkView) override;
    int XgetEditingState() override;

    // --- XGUIComponentListener (the numbers of the interface) --------------------------------
    void XguiAutoSelectNewComponentHandler (bool selectNewViews) override;                        // 1
    void XguiMultiObjectUndoHandler (bool open) override;                                          // 2
    void XguiNotifyHandler (XGUIComponent* view) override;                                         // 3
    void XguiPropertyRefreshHandler (XGUIComponent* view) override;                                // 4
    void XguiComponentDeSelectRequestHandler (XGUIComponent* view) override;                       // 5
    void XguiComponentSelectRequestHandler (XGUIComponent* view) override;                         // 6
    void XguiComponentMultipleSelectRequestHandler (XGUIComponent* view) override;                 // 7
    void XguiComponentToggleSelectRequestHandler (XGUIComponent* view) override;                   // 8
    void XguiIODeSelectRequestHandler (XGUIComponent* pointView) override;                         // 9
    void XguiIOSelectRequestHandler (XGUIComponent* pointView) override;                           // 10
    void XguiIOMultipleSelectRequestHandler (XGUIComponent* pointView) override;                   // 11
    void XguiIOToggleSelectRequestHandler (XGUIComponent* pointView) override;                     // 12
    void XguiLinkDeSelectRequestHandler (XGUIComponent* linkView) override;                        // 13
    void XguiLinkSelectRequestHandler (XGUIComponent* linkView) override;                          // 14
    void XguiLinkMultipleSelectRequestHandler (XGUIComponent* linkView) override;                  // 15
    void XguiLinkToggleSelectRequestHandler (XGUIComponent* linkView) override;                    // 16
    void XguiLinkStartEndSelectRequestHandler (XGUIComponent* linkView) override;                  // 17
    void XguiLinkStartEndDeSelectRequestHandler (XGUIComponent* linkView) override;                // 18
    void XguiComponentOpenRequestHandler (XGUIComponent* view) override;                           // 19
    void XguiComponentEditContainerRequestHandler (XBaseObject* subject, int requestKind) override; // 20
    void XguiComponentCloseEditorRequestHandler (XGUIComponent* view) override;                    // 21
    void XguiComponentEditorOpenQueryHandler (XGUIComponent* view, bool& answer) override;        // 22
    void XguiComponentRemovedHandler (XGUIComponent* view) override;                               // 23
    void XguiIORemovedHandler (XGUIComponent* pointView) override;                                 // 24
    void XguiLinkRemovedHandler (XGUIComponent* linkView) override;                                // 25
    void XguiComponentDanteConnectionRequestHandler (XGUIComponent* pointView, int x, int y) override; // 26
    void XguiComponentDanteLocateIOObjectRequestHandler (XGUIComponent* pointView, int x, int y,
                                                         XGUIComponent*& found) override;          // 27
    void XguiRepaintRequestHandler() override;                                                     // 28
    void XguiCollectSelectionHandler (juce::Array<XGUIComponent*>& views) override;               // 29
    void XguiSelectionChangedHandler() override;                                                   // 30
    void XguiMoveStartHandler (XGUIComponent* view) override;                                      // 31
    void XguiMoveEndHandler (XGUIComponent* view) override;                                        // 32
    void XguiMoveResizeHandler (XGUIComponent* view, int dx, int dy, int dw, int dh) override;    // 33
    void XguiDeleteSelectionRequestHandler() override;                                             // 34
    void XguiCopySelectionRequestHandler() override;                                               // 35
    void XguiPasteRequestHandler() override;                                                       // 36
    void XguiMoveToTopRequestHandler() override;                                                   // 37
    void XguiMoveToBackRequestHandler() override;                                                  // 38
    void XcopyValueToPreset (int presetNumber) override;                                           // 39
    void XremovePreset (int presetNumber) override;                                                // 40

    // --- XContainerListener --------------------------------------------------------------------
    void XcontainerChildAdded (XBaseObject* child) override;
    void XcontainerChildRemoved (XBaseObject* child) override;
    void XcontainerSizeChanged (int width, int height) override;
    void XcontainerTextChanged (const juce::String& text) override;
    void XcontainerUndoStarted() override;
    void XcontainerUndoFinished() override;

    // --- XMouseFilterEventListener: kind 2 reshapes the rubber band ----------------------------
    void XmouseFilterEventCallback (int kind, int value1, int value2, int value3, int value4) override;

    // --- juce::Component -----------------------------------------------------------------------
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void buttonClicked (juce::Button*) override {}

protected:
    // Calls every canvas listener, the last added first.
    template <class Call>
    void xforEachDisplayListener (Call&& call)
    {
        for (int i = xdisplayListeners.size(); --i >= 0;)
            if (i < xdisplayListeners.size())
                call (*xdisplayListeners.getUnchecked (i));
    }

    // The level-1 line of a handler given an object of the wrong class.
    static void xlogWrongClass (const char* handler);
    // Views taken off the canvas with their model: deleted when the message loop comes back.
    void xretireView (XGUIComponent* view);
    void xdeleteRetiredViews();
    // The view of a child of the edited container, made, added and placed.
    void xcreateViewOfChild (XBaseObject* child);
    void xselectView (XGUIComponent* view, int kind);
    // Takes the thumbs of the views off the canvas (XdeselectAll).
    void xtakeThumbsOff (const juce::Array<XGUISizableComponent*>& components, const juce::Array<XGUILink*>& links);
    void xtoggleView (XGUIComponent* view, int kind);

    XBaseContainer* xcontainer = nullptr;    // not owned
    int xdisplayMode = 0;
    bool xeditingFlag = false;
    bool xselectAddedViews = false;
    bool xlinksShown = true;
    XViewSelection<XGUISizableComponent> xselectedComponents;
    XViewSelection<XGUIIO> xselectedIOs;
    XViewSelection<XGUILink> xselectedLinks;
    XViewSelection<XGUILink> xstartEndLinks;
    // While XdeselectAll runs: the start-end requests of the links are not kept.
    bool xdeselectingAll = false;
    bool xtiledBackground = false;
    bool xalternateTile = false;
    bool xplainBackground = false;
    juce::Colour xbackgroundColour { 0x00000000 };
    std::unique_ptr<XGUIRectangle> xrubberBand;
    int xbandStartX = 0;
    int xbandStartY = 0;
    int xbandDx = 0;
    int xbandDy = 0;
    bool xbandActive = false;
    bool xinMouseFilter = false;
    juce::Array<XSelectableDisplayListener*> xdisplayListeners;

private:
    struct Reaper : juce::AsyncUpdater
    {
        explicit Reaper (XSelectableDisplay& d) : display (d) {}
        void handleAsyncUpdate() override { display.xdeleteRetiredViews(); }
        XSelectableDisplay& display;
    };
    juce::Array<XGUIComponent*> xretiredViews;
    // The ids of the ends of the view's links whose views are not made yet,
    // given the ids made (a flag per id).
    static void xcollectMissingLinkEnds (const XGUIConnectivityComponent& view, const std::vector<bool>& made,
                                         std::vector<juce::uint16>& missing);
    // Attaches the links of a view made by this opening and routes them,
    // their ends found among the views given (else through the canvas);
    // false (logged) when any failed.
    bool xconnectLinksOfNewView (XGUIConnectivityComponent& view, const XNewViewsById* views = nullptr);
    void xreportUnconnectedView (XGUIConnectivityComponent& view);
    // Every point refreshed: an output takes its links onto the canvas and routes them.
    static void xrefreshPointsOf (XGUIConnectivityComponent& view);
    // The tiled background over the clip, as a tiled fill from the origin.
    static void xpaintTiles (juce::Graphics& g, const juce::Image& tile);
    // The tile repeated over a block of about 320 pixels, made once per tile.
    static const juce::Image& xtileBlockOf (const juce::Image& tile);
    Reaper xreaper { *this };
    // Selecting or deselecting several views at once: each view's own notices are held back.
    bool xinDeselectAll = false;
    XEditorLinkLayer xlinkLayer;

    JUCE_DECLARE_NON_COPYABLE (XSelectableDisplay)
};
