#pragma once
#include "devices/XDorvanPhysicalDevice.h"

// A current-family DSP processor (object type 320008, proxy
// XDorvanDSPDeviceProxy). Its firmware upgrade takes kind 4 images by
// option: 0 and 3 a component file read whole (after the version gates of
// the device's firmware and main board), 1 a firmware zip, 2 a package
// (a firmware zip when the file is no package), 7 a DSP image file.
class XDorvanDSPPhysicalDevice : public XDorvanPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410008;

    explicit XDorvanDSPPhysicalDevice (XDeviceProxy* proxy);
    ~XDorvanDSPPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
    bool XupgradeFirmware (int kind, int option, const juce::String& file, juce::String& error) override;
};
