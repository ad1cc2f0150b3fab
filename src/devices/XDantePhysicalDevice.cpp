/*
 * Turns what a Dante proxy and its identity record report into the manufacturer, picture and
 * version answers of a network device. The manufacturer and picture lookups first cast the proxy
 * to its Dante type, then ask for the record, and have an answer ready for when either is missing.
 * Pictures come from a fixed table keyed by manufacturer id, with the base class as the fallback.
 */
#include "devices/XDantePhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDanteDeviceProxy.h"
#include "records/XDanteDeviceID.h"

namespace
{
    const bool registeredDantePhysicalDevice = XObjectFactory::XregisterClassWithCreator<XDantePhysicalDevice, XDeviceProxy> (XClassKey::XDantePhysicalDevice);

    // The makers' ids, read from the least significant byte: some hold the
    // name in the opposite byte order, and Ashly is here in both.
    const struct
    {
        juce::uint64 manufacturerId;
        const char* imageName;
    } manufacturerImages[] = {
        { 0x0000776F6E726542ull, "device_bernow_png" },
        { 0x4173686C79000000ull, "device_ashley_png" },
        { 0x00006168616D6159ull, "device_yamaha_png" },
        { 0x426F736500000000ull, "device_bose_png" },
        { 0x00000000004C4452ull, "device_rdl_png" },
        { 0x000000796C687341ull, "device_ashley_png" },
        { 0x7466737265776F50ull, "device_powersoft_png" },
        { 0x00546F7265747441ull, "device_atterotech_png" },
        { 0x4B41727261790000ull, "device_karray_png" },
    };
}

XDantePhysicalDevice::XDantePhysicalDevice (XDeviceProxy* proxy) : XPhysicalDevice (proxy)
{
    XsetSize (XWIDTH, XHEIGHT);
}

XDantePhysicalDevice::~XDantePhysicalDevice() = default;

XDanteDeviceProxy* XDantePhysicalDevice::xgetDanteReadSource() const
{
    // The cast gives null both for no proxy and for a proxy of another kind, so callers need only
    // one test.
    return dynamic_cast<XDanteDeviceProxy*> (XgetProxy());
}

juce::String XDantePhysicalDevice::xinvalidInterfacePrefix (const char* operation) const
{
    // As a juce::String the name is compared by its characters, not by its address. Another
    // operation that needs the XPhysicalDevice prefix must be added to this test.
    const juce::String name (operation);
    if (name == "XgetDanteDeviceClockState" || name == "XgetDanteDeviceClockStateName")
        return "XPhysicalDevice->";
    return "XDanteDevice->";
}

juce::String XDantePhysicalDevice::XgetManufacturerName()
{
    auto* dante = xgetDanteReadSource();
    if (dante == nullptr)
        return "Unknown";
    auto* record = dante->XgetDanteDeviceID();
    return record != nullptr ? record->XgetDanteVendorName() : juce::String();
}

juce::String XDantePhysicalDevice::XgetManufacturerImageName (juce::int64 manufacturerId)
{
    const auto id = (juce::uint64) manufacturerId;
    // Both halves have to match. 0x00000000004C4452 finds device_rdl_png, while 0x00000001004C4452
    // has the same low half but a high half of 1, so it gives an empty name.
    for (const auto& row : manufacturerImages)
        if ((juce::uint32) row.manufacturerId == (juce::uint32) id && (juce::uint32) (row.manufacturerId >> 32) == (juce::uint32) (id >> 32))
            return row.imageName;
    return {};
}

juce::String XDantePhysicalDevice::XgetDeviceImageName()
{
    if (auto* dante = xgetDanteReadSource())
        if (auto* record = dante->XgetDanteDeviceID(); record != nullptr && record->XgetDanteManufacturerID() != 0)
        {
            const auto image = XgetManufacturerImageName (record->XgetDanteManufacturerID());
            // An id without a picture falls through to the base class, as do a zero id, a missing
            // record and a missing Dante proxy.
            if (image.isNotEmpty())
                return image;
        }
    return XPhysicalDevice::XgetDeviceImageName();
}

juce::String XDantePhysicalDevice::XgetFirmwareVersion()
{
    return XgetDanteProductVersion();
}

juce::String XDantePhysicalDevice::XgetFirmwareVersionDetails()
{
    return XgetDanteProductVersion();
}
