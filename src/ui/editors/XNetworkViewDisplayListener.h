#pragma once

class XPhysicalDevice;

// What the network view display tells its owner (the network view panel):
// the selection changed, and the tiles' requests to show a device's design
// or open its control panel, with the tile's position on the display. Called
// on the message thread, the last registered listener first.
class XNetworkViewDisplayListener
{
public:
    virtual ~XNetworkViewDisplayListener() = default;

    // 1: something is selected, or nothing.
    virtual void XnetworkViewSelectionChanged (bool somethingSelected) = 0;
    // 2: show the design stored in the device.
    virtual void XnetworkViewShowDesignRequest (XPhysicalDevice* device, int x, int y) = 0;
    // 3: open the device's fixed control panel.
    virtual void XnetworkViewOpenControlPanelRequest (XPhysicalDevice* device, int x, int y) = 0;
};
