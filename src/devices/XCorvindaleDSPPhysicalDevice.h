#pragma once
#include "devices/XPhysicalDevice.h"

class XCorvindaleDSPDeviceProxy;

// A Corvindale DSP processor (object type 320015, proxy
// XCorvindaleDSPDeviceProxy): a tile of its own, the base size.
class XCorvindaleDSPPhysicalDevice : public XPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410013;

    explicit XCorvindaleDSPPhysicalDevice (XDeviceProxy* proxy);
    ~XCorvindaleDSPPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }

    // The schematic the proxy read from the device and its text [null and
    // 0, empty without a Corvindale DSP proxy].
    const void* XgetDeviceSchematicData (int& length);
    juce::String XgetDeviceSchematicText();
    // The 32-bit value the proxy keeps [0].
    juce::int32 XgetProxyValue();

private:
    XCorvindaleDSPDeviceProxy* xgetCorvindaleProxy() const;
};
