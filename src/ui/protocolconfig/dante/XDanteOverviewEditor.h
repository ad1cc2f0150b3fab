#pragma once
#include "ui/protocolconfig/dante/XDanteConnectionPanelListener.h"
#include "ui/protocolconfig/dante/XDanteDevicePositionEditor.h"
#include <memory>
#include <vector>

class XDVDanteOverviewGUIComponent;

// The overview of the Dante devices of a container of connection-detail
// devices: one overview tile (420000) per device, 270 by 120, in one column
// at x 5 from y 10, 20 pixels apart, on a canvas 320 wide and at least the
// minimum height high (400 unless set).
//
// Selecting a tile highlights it: the tiles it receives from (the device
// part after "@" of each of its receive channels' connection texts) and the
// tiles that receive from it (their connection texts naming its Dante name)
// are highlighted too, and a connector is drawn from it to each of them:
// from (x + 266, y + 50) right to x + 285, along to the other tile's
// y + 50 and back to its x + 266, corners rounded to 10, 1 pixel in green.
// An empty device part names nothing (nor does a device without a Dante
// name match one). Toggling the highlighted tile, a deselection or a left
// click on the canvas ends the highlight of every tile and removes the
// connectors.
//
// After a tile changed the tiles are arranged again and the connection
// panel listeners are told, the last added first. Message thread only.
class XDanteOverviewEditor : public XDanteDevicePositionEditor
{
public:
    static constexpr int XVIEW_ID = 420000;
    static constexpr int XTILE_WIDTH = 270;
    static constexpr int XTILE_HEIGHT = 120;
    static constexpr int XTILE_X = 5;
    static constexpr int XFIRST_TILE_Y = 10;
    static constexpr int XTILE_GAP = 20;
    static constexpr int XCANVAS_WIDTH = 320;
    static constexpr int XDEFAULT_MINIMUM_HEIGHT = 400;
    static constexpr juce::uint32 XCONNECTOR_COLOUR = 0xff008000;

    explicit XDanteOverviewEditor (XBaseContainer* container);
    // The connectors first, then the base editor.
    ~XDanteOverviewEditor() override;

    // A tile for every child (instead of the children's own views).
    void XinstantiateContainerGUIComponent() override;
    void XarrangeDeviceTiles() override;
    void XshowConnections();
    void XclearConnections();

    XDVDanteOverviewGUIComponent* XgetHighlightedTile() const { return xhighlighted; }
    int XgetNumConnectors() const { return (int) xconnectors.size(); }
    const juce::DrawablePath* XgetConnector (int index) const;
    int XgetMinimumCanvasHeight() const { return xminimumHeight; }
    void XsetMinimumCanvasHeight (int height) { xminimumHeight = height; }

    void XaddConnectionPanelListener (XDanteConnectionPanelListener* listener);
    void XremoveConnectionPanelListener (XDanteConnectionPanelListener* listener);

    // --- container listener -------------------------------------------------------------------
    void XcontainerChildAdded (XBaseObject* child) override;
    void XcontainerChildRemoved (XBaseObject* child) override;

    // --- view requests ----------------------------------------------------------------------------
    // A tile changed: arranged again, repainted, the panel listeners told.
    void XguiNotifyHandler (XGUIComponent* view) override;
    void XguiComponentSelectRequestHandler (XGUIComponent* view) override;
    void XguiComponentToggleSelectRequestHandler (XGUIComponent* view) override;
    void XguiComponentDeSelectRequestHandler (XGUIComponent* view) override;
    void XguiComponentMultipleSelectRequestHandler (XGUIComponent*) override {}

    void mouseUp (const juce::MouseEvent& e) override;

private:
    // The highlighted tile deselected, its flag cleared, none highlighted.
    void xdropHighlight();
    void xaddConnector (juce::Rectangle<int> from, juce::Rectangle<int> to);

    XDVDanteOverviewGUIComponent* xhighlighted = nullptr;
    std::vector<std::unique_ptr<juce::DrawablePath>> xconnectors;
    juce::Array<XDanteConnectionPanelListener*> xpanelListeners;
    int xminimumHeight = XDEFAULT_MINIMUM_HEIGHT;
};
