#pragma once
#include "devices/XPhysicalDevice.h"
#include <array>

class XKovraDeviceID;
class XKovraDeviceProxy;

// A Kovra serial-to-Ethernet adapter (object type 320010, proxy
// XKovraDeviceProxy): the maker's own adapter, with a tile of its own.
class XKovraPhysicalDevice : public XPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410010;

    explicit XKovraPhysicalDevice (XDeviceProxy* proxy);
    ~XKovraPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
    juce::String XgetManufacturerName() override { return "Bernow"; }

    // Command 22 with the serial configuration record on the adapter's
    // proxy: true once queued; false without an adapter proxy.
    bool XsendCommand22 (XKovraDeviceID* configuration);

    // The adapter record's settings (default in brackets: without an adapter
    // proxy or record): line parameters [3], baud rate [600], serial mode
    // [1], target and device ports [0], target IP [0.0.0.0].
    int XgetSerialParameters();
    int XgetBaudRate();
    int XgetSerialMode();
    juce::uint16 XgetTargetPort();
    juce::uint16 XgetDevicePort();
    std::array<juce::uint8, 4> XgetTargetIP();

private:
    XKovraDeviceProxy* xgetKovraProxy() const;
    const XKovraDeviceID* xgetKovraRecord() const;
};
