/*
 * Passes remote commands and record reads for a DSP processor through its device proxy. Each
 * method fetches the proxy anew, then queues a command on it or reads a value from what it holds.
 * A missing proxy, or one of another class, gives the readers an empty string or null.
 */
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDSPBernow3rdPartyControlConfig.h"
#include "records/XDSPBernowSchematic.h"
#include "records/XHalvorinDeviceID.h"

namespace
{
    const bool registeredHalvorinDSPPhysicalDevice = XObjectFactory::XregisterClassWithCreator<XHalvorinDSPPhysicalDevice, XDeviceProxy> (XClassKey::XHalvorinDSPPhysicalDevice);
}

XHalvorinDSPPhysicalDevice::XHalvorinDSPPhysicalDevice (XDeviceProxy* proxy) : XHalvorinPhysicalDevice (proxy)
{
}

XHalvorinDSPPhysicalDevice::~XHalvorinDSPPhysicalDevice() = default;


XHalvorinDSPDeviceProxy* XHalvorinDSPPhysicalDevice::xgetHalvorinDSPProxy() const
{
    // The result is null both when there is no proxy and when it belongs to another device family.
    return dynamic_cast<XHalvorinDSPDeviceProxy*> (XgetProxy());
}

bool XHalvorinDSPPhysicalDevice::XrecallPreset (juce::uint16 presetNumber)
{
    // A juce::var has no 16-bit form, so the number travels as an int, which holds the full range
    // 0 to 65535 unchanged.
    return xqueueRemoteCommand (xgetHalvorinDSPProxy(), XRemoteCommands::XRECALL_PRESET, { (int) presetNumber });
}

bool XHalvorinDSPPhysicalDevice::XloadDesignToDevice (XDSPBernowNetlist* netlist, XDSPBernowPreset* presets,
                                                      XDSPBernowSchematic* schematic,
                                                      XDSPBernow3rdPartyControlConfig* thirdPartyConfig,
                                                      const juce::String& deviceName, bool forced)
{
    // The queued list puts the schematic before the presets, the reverse of the parameter order,
    // so keep the two apart when editing.
    return xqueuePushCommand (xgetHalvorinDSPProxy(), forced ? XRemoteCommands::XPUSH_DESIGN_FORCED : XRemoteCommands::XPUSH_DESIGN,
                              { juce::var (netlist), juce::var (schematic), juce::var (presets), juce::var (thirdPartyConfig),
                                deviceName });
}

namespace
{
    XHalvorinDeviceID* recordOfHalvorinDSPPhysicalDevice (XHalvorinDSPDeviceProxy* proxy)
    {
        return proxy != nullptr ? dynamic_cast<XHalvorinDeviceID*> (proxy->XgetDeviceID()) : nullptr;
    }
}

juce::String XHalvorinDSPPhysicalDevice::XgetPresetHash (juce::uint16 presetNumber)
{
    auto* proxy = xgetHalvorinDSPProxy();
    // No cast is made here, unlike in the two readers below, because XgetPresetHash is reachable
    // through the returned type.
    auto* record = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
    return record != nullptr ? record->XgetPresetHash (presetNumber) : juce::String();
}

juce::String XHalvorinDSPPhysicalDevice::XgetSchematicHash()
{
    auto* record = recordOfHalvorinDSPPhysicalDevice (xgetHalvorinDSPProxy());
    return record != nullptr ? record->XgetSchematicHash() : juce::String();
}

juce::String XHalvorinDSPPhysicalDevice::XgetNetlistHash()
{
    auto* record = recordOfHalvorinDSPPhysicalDevice (xgetHalvorinDSPProxy());
    return record != nullptr ? record->XgetNetlistHash() : juce::String();
}

const void* XHalvorinDSPPhysicalDevice::XgetDeviceSchematicData (int& length)
{
    // Cleared before the proxy test, so a null result comes with length 0.
    length = 0;
    auto* proxy = xgetHalvorinDSPProxy();
    return proxy != nullptr ? proxy->XgetDeviceSchematic().XgetData (length) : nullptr;
}

juce::String XHalvorinDSPPhysicalDevice::XgetDeviceSchematicText()
{
    auto* proxy = xgetHalvorinDSPProxy();
    return proxy != nullptr ? proxy->XgetDeviceSchematic().XgetText() : juce::String();
}
