#pragma once
#include "core/Juce.h"
#include "devices/XPhysicalDeviceListener.h"
#include "project/XBaseContainer.h"
#include "ui/editors/XNetworkViewDisplayListener.h"
#include "ui/views/XGUIComponentListener.h"
#include "ui/views/XNVDeviceGUIComponentListener.h"
#include <memory>
#include <vector>

class XNVDeviceGUIComponent;

// The network view canvas: one tile per device the physical device manager
// knows, in a flowing grid, under a grey header line that names the network
// interfaces found at start-up. The tiles are the container's children (owned).
//
// It follows the manager (registered with both of its listener lists from
// construction to destruction): an added device gets a 220 x 90 tile made by
// the object factory from the device's view id, a removed device loses its
// tiles, and a changed device starts a 0 ms timer whose one firing refreshes
// every tile from its model, so that a burst of changes costs one pass.
//
// Layout, for the area W x H the panel gives (XsetDisplayArea): tiles from
// x 20 in rows from y 35, 15 apart across and 10 apart down; a tile that
// would reach past W - 25 - 20 starts a new row. The display is W - 5 by
// H - 5, or W - 25 by the rows' bottom when they reach below H (room for the
// scroll bar).
//
// Tiles ask it to select (toggle, select, deselect; a press on the
// background clears) and to remove an offline device, identify an older-
// family device (its front panel flashes), show a device's design or open
// its control panel; the last two and every selection change go to the
// display listeners (not owned, each added once, the last added first).
// Message thread only.
class XNetworkViewDisplay : public XBaseContainer,
                            public XNVDeviceGUIComponentListener,
                            public XPhysicalDeviceListener,
                            public XGUIComponentListener,
                            public juce::Component,
                            public juce::Timer
{
public:
    // A new tile's size: as tall as its name bar, state line, identity rows
    // and bottom strip need (XNVDeviceGUIComponent::XgetMinimumTileHeight).
    static constexpr int XTILE_WIDTH = 220;
    static int XgetTileHeight();
    static constexpr int XLEFT_MARGIN = 20;
    static constexpr int XFIRST_ROW_Y = 35;
    static constexpr int XROW_START_BOTTOM = 20;
    static constexpr int XGAP_ACROSS = 15;
    static constexpr int XGAP_DOWN = 10;
    static constexpr int XHEADER_TEXT = 176;
    static constexpr juce::uint32 XHEADER_COLOUR = 0xff808080;
    static constexpr int XREMOVE_FAILED_MESSAGE = 30;
    static constexpr int XIDENTIFY_COMMAND = 2;
    static constexpr juce::uint32 XFLASHING_BIT = 0x2;
    static constexpr int XMIN_LISTENER_CAPACITY = 16;

    XNetworkViewDisplay();
    // Leaves the manager's lists, stops the timer, deletes the tiles.
    ~XNetworkViewDisplay() override;

    // The header text for these interfaces: UI 176 and "  [interface]" for
    // each, or UI 176 and "No interface detected." for none.
    static juce::String XheaderTextFor (const juce::StringArray& interfaces);
    // The header from the interfaces found at start-up (the settings').
    void XupdateHeader();
    juce::Label& XgetHeaderLabel() { return *header; }

    // --- tiles --------------------------------------------------------------------------------
    // Registers as the tile's two kinds of listener, takes it as child and on
    // top of the display, lays out.
    void XaddChild (XBaseObject* child) override;
    // For a tile: XremoveTile; anything else as the container does.
    void XremoveChild (XBaseObject* child) override;
    // Deselects the tile, drops it from the selection and both listener
    // lists, deletes it, lays out.
    void XremoveTile (XNVDeviceGUIComponent* tile);
    int XgetNumTiles() const { return XgetNumChildren(); }
    XNVDeviceGUIComponent* XgetTile (int index) const;
    // The tiles of the device (normally one).
    juce::Array<XNVDeviceGUIComponent*> XgetTilesOf (const XPhysicalDevice* device) const;

    // --- layout -------------------------------------------------------------------------------
    // The area the panel gives the display; lays out.
    void XsetDisplayArea (int width, int height);
    juce::Point<int> XgetDisplayArea() const { return { availableWidth, availableHeight }; }
    void xlayoutTiles();

    // --- selection ------------------------------------------------------------------------------
    const juce::Array<XNVDeviceGUIComponent*>& XgetSelection() const { return selection; }
    void XclearSelection();

    // --- display listeners ---------------------------------------------------------------------
    // Added once; null ignored.
    void XaddDisplayListener (XNetworkViewDisplayListener* listener);
    // The list gives back room when it falls below half, never below 16 entries.
    void XremoveDisplayListener (XNetworkViewDisplayListener* listener);
    bool XhasDisplayListener (XNetworkViewDisplayListener* listener) const;
    int XgetNumDisplayListeners() const { return (int) displayListeners.size(); }
    int XgetDisplayListenerCapacity() const { return (int) displayListeners.capacity(); }

    // --- XPhysicalDeviceListener ----------------------------------------------------------------
    void XphysicalDeviceAdded (XPhysicalDevice* device) override;
    void XphysicalDeviceRemoved (XPhysicalDevice* device) override;
    void XphysicalDeviceUpdated (XPhysicalDevice* device) override;

    // --- XNVDeviceGUIComponentListener: the tiles' requests -------------------------------------
    // An offline device's proxy removed through the manager (message 30 and
    // the name when that fails); an online device stays. Then the selection state.
    void XdeviceRemoveRequestHandler (XNVDeviceGUIComponent* tile) override;
    // Show the device's design (display listeners' operation 2).
    void XdeviceOpenPanelRequestHandler (XPhysicalDevice* device, int x, int y) override;
    // Command 2 on: the device (unless its tile shows it flashing); off: every
    // other online older-family device whose tile shows it flashing.
    void XdeviceIdentifyRequestHandler (XPhysicalDevice* device) override;
    // Open the device's control panel (display listeners' operation 3).
    void XdeviceOpenRequest2Handler (XPhysicalDevice* device, int x, int y) override;

    // --- XGUIComponentListener ------------------------------------------------------------------
    void XguiAutoSelectNewComponentHandler (bool) override {}
    void XguiMultiObjectUndoHandler (bool) override {}
    void XguiNotifyHandler (XGUIComponent*) override {}
    void XguiPropertyRefreshHandler (XGUIComponent*) override {}
    void XguiComponentDeSelectRequestHandler (XGUIComponent* view) override;
    void XguiComponentSelectRequestHandler (XGUIComponent* view) override;
    void XguiComponentMultipleSelectRequestHandler (XGUIComponent*) override {}
    void XguiComponentToggleSelectRequestHandler (XGUIComponent* view) override;
    void XguiIODeSelectRequestHandler (XGUIComponent*) override {}
    void XguiIOSelectRequestHandler (XGUIComponent*) override {}
    void XguiIOMultipleSelectRequestHandler (XGUIComponent*) override {}
    void XguiIOToggleSelectRequestHandler (XGUIComponent*) override {}
    void XguiLinkDeSelectRequestHandler (XGUIComponent*) override {}
    void XguiLinkSelectRequestHandler (XGUIComponent*) override {}
    void XguiLinkMultipleSelectRequestHandler (XGUIComponent*) override {}
    void XguiLinkToggleSelectRequestHandler (XGUIComponent*) override {}
    void XguiLinkStartEndSelectRequestHandler (XGUIComponent*) override {}
    void XguiLinkStartEndDeSelectRequestHandler (XGUIComponent*) override {}
    void XguiComponentOpenRequestHandler (XGUIComponent*) override {}
    void XguiComponentEditContainerRequestHandler (XBaseObject*, int) override {}
    void XguiComponentCloseEditorRequestHandler (XGUIComponent*) override {}
    void XguiComponentEditorOpenQueryHandler (XGUIComponent*, bool& answer) override { answer = false; }
    // Only the selection state again.
    void XguiComponentRemovedHandler (XGUIComponent*) override;
    void XguiIORemovedHandler (XGUIComponent*) override {}
    void XguiLinkRemovedHandler (XGUIComponent*) override {}
    void XguiComponentDanteConnectionRequestHandler (XGUIComponent*, int, int) override {}
    void XguiComponentDanteLocateIOObjectRequestHandler (XGUIComponent*, int, int, XGUIComponent*& found) override { found = nullptr; }
    void XguiRepaintRequestHandler() override { repaint(); }
    void XguiCollectSelectionHandler (juce::Array<XGUIComponent*>&) override {}
    void XguiSelectionChangedHandler() override {}
    void XguiMoveStartHandler (XGUIComponent*) override {}
    void XguiMoveEndHandler (XGUIComponent*) override {}
    void XguiMoveResizeHandler (XGUIComponent*, int, int, int, int) override {}
    void XguiDeleteSelectionRequestHandler() override {}
    void XguiCopySelectionRequestHandler() override {}
    void XguiPasteRequestHandler() override {}
    void XguiMoveToTopRequestHandler() override {}
    void XguiMoveToBackRequestHandler() override {}
    void XcopyValueToPreset (int) override {}
    void XremovePreset (int) override {}

    // --- juce ------------------------------------------------------------------------------------
    // Every tile takes its model's state again and repaints; the timer stops.
    void timerCallback() override;
    // A left press on the background clears the selection.
    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;

private:
    // The view as a tile, or null with the handler's level-1 line.
    XNVDeviceGUIComponent* xtileOf (XGUIComponent* view, const char* handler) const;
    void xselect (XNVDeviceGUIComponent* tile);
    void xdeselect (XNVDeviceGUIComponent* tile);
    void xnotifySelectionChanged();
    template <class Call>
    void xforEachDisplayListener (Call&& call)
    {
        for (int i = (int) displayListeners.size(); --i >= 0;)
            if (i < (int) displayListeners.size())
                call (*displayListeners[(size_t) i]);
    }

    std::unique_ptr<juce::Label> header;
    std::vector<XNetworkViewDisplayListener*> displayListeners;
    juce::Array<XNVDeviceGUIComponent*> selection;
    int availableWidth = 0;
    int availableHeight = 0;

    JUCE_DECLARE_NON_COPYABLE (XNetworkViewDisplay)
};
