#pragma once
#include "devices/XPhysicalDevice.h"

// A device of the Dante audio network that is not the Dante module of one of
// the maker's devices (object type 320007): the physical device manager makes
// one for each such XDanteDeviceProxy. Its Dante answers come from its own
// proxy and the proxy's Dante identity record (XDanteDeviceID), read on
// demand; without a Dante proxy every answer is its default ("Unknown"
// manufacturer, 0, empty, null tables, clock status 6), and with a Dante
// proxy whose record is of another class the record's answers are 0 or empty
// while the proxy's own values (clocking, interfaces, channels) still come
// through.
//
// Interface operations take 0 or 1; another number logs one line ("XDanteDevice->"
// and the operation, or "XPhysicalDevice->" for the two clock-state ones, then
// ": Invalid interface Number " and the number) and answers the default.
class XDantePhysicalDevice : public XPhysicalDevice
{
public:
    static constexpr int XOBJECT_ID = 320007;
    static constexpr int XNETWORK_VIEW_ID = 410007;
    static constexpr int XWIDTH = 250;
    static constexpr int XHEIGHT = 120;

    explicit XDantePhysicalDevice (XDeviceProxy* proxy);
    ~XDantePhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
    // DANTE_VENDOR_NAME; "Unknown" without a Dante proxy, empty without a Dante record.
    juce::String XgetManufacturerName() override;
    // The image of the record's manufacturer id (XgetManufacturerImageName)
    // when it has one; else the proxy's image key ("device_default_png" without proxy).
    juce::String XgetDeviceImageName() override;
    // Both DANTE_PRODUCT_VERSION.
    juce::String XgetFirmwareVersion() override;
    juce::String XgetFirmwareVersionDetails() override;

    // The device image name of a 64-bit Dante manufacturer id: the first of
    // the nine known makers whose id equals it (both 32-bit halves); empty
    // for any other id.
    static juce::String XgetManufacturerImageName (juce::int64 manufacturerId);

protected:
    XDanteDeviceProxy* xgetDanteReadSource() const override;
    juce::String xinvalidInterfacePrefix (const char* operation) const override;
};
