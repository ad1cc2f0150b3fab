/*
 * Puts a type check between the network-view tiles and a device's remote operations. A call casts
 * the plain device pointer to the family's device or proxy type and forwards only when the cast
 * succeeds; otherwise the caller gets null, false or 0 instead of a crash. Results come back
 * unchanged, so false can mean either the wrong kind of device or a refusal further down. The one
 * piece of state is the replaceable design exporter, shared by all callers.
 */
#include "ui/views/XNVDeviceOperations.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "devices/XPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "proxies/XRemoteCommands.h"

namespace
{
    // The devices' own export, for the DSP devices of both families.
    bool exportThroughDevice (XPhysicalDevice& device, const juce::File& file)
    {
        if (auto* dorvan = dynamic_cast<XDorvanDSPPhysicalDevice*> (&device))
            return dorvan->XexportDeviceSchamaticAndPresetToFile (file.getFullPathName());
        if (auto* halvorin = dynamic_cast<XHalvorinDSPPhysicalDevice*> (&device))
            return halvorin->XexportDeviceSchamaticAndPresetToFile (file.getFullPathName());
        // Reached by a device that is neither DSP type, so nothing is written for it.
        return false;
    }

    XNVDeviceOperations::XDesignExporter& designExporter()
    {
        // Built on the first call, so it exists even if another file's static initialiser asks for
        // it first. The reference returned lets the setter replace this one object in place.
        static XNVDeviceOperations::XDesignExporter exporter = exportThroughDevice;
        return exporter;
    }

    XHalvorinPhysicalDevice* familyDevice (XPhysicalDevice* device)
    {
        // A dynamic_cast of null yields null, so callers need a single test for both no device and
        // a device of another kind.
        return dynamic_cast<XHalvorinPhysicalDevice*> (device);
    }
}

XHalvorinDeviceProxy* XNVDeviceOperations::XgetFamilyProxy (XPhysicalDevice* device)
{
    // The device is tested first because XgetProxy is called through it; a null proxy needs no
    // test, as the cast passes null on.
    return device != nullptr ? dynamic_cast<XHalvorinDeviceProxy*> (device->XgetProxy()) : nullptr;
}

XDorvanDeviceDefinition* XNVDeviceOperations::XgetDefinition (XPhysicalDevice* device)
{
    auto* proxy = XgetFamilyProxy (device);
    return proxy != nullptr ? proxy->XgetDeviceDefinition() : nullptr;
}

const XDeviceCapabilities* XNVDeviceOperations::XgetCapabilities (XPhysicalDevice* device)
{
    auto* proxy = XgetFamilyProxy (device);
    return proxy != nullptr ? proxy->XgetCapabilities() : nullptr;
}

bool XNVDeviceOperations::XrunRemoteCommand0 (XPhysicalDevice* device)
{
    auto* family = familyDevice (device);
    return family != nullptr && family->XrunRemoteCommand0();
}

bool XNVDeviceOperations::XsendCommand2 (XPhysicalDevice* device, bool on)
{
    auto* family = familyDevice (device);
    return family != nullptr && family->XsendCommand2 (on);
}

bool XNVDeviceOperations::XsendCommand3 (XPhysicalDevice* device, bool on)
{
    auto* family = familyDevice (device);
    return family != nullptr && family->XsendCommand3 (on);
}

bool XNVDeviceOperations::XrunRemoteCommand16 (XPhysicalDevice* device)
{
    auto* family = familyDevice (device);
    return family != nullptr && family->XrunRemoteCommand16();
}

bool XNVDeviceOperations::XrunRemoteCommand25 (XPhysicalDevice* device)
{
    auto* family = familyDevice (device);
    return family != nullptr && family->XrunRemoteCommand25();
}

bool XNVDeviceOperations::XrunRemoteCommand25ThenReboot (XPhysicalDevice* device)
{
    auto* family = familyDevice (device);
    return family != nullptr && family->XrunRemoteCommand25ThenReboot();
}

bool XNVDeviceOperations::XupgradeFirmware (XPhysicalDevice* device, int firmwareType, int upgradeKind, const juce::String& path,
                                            juce::String& error)
{
    auto* family = familyDevice (device);
    // When the cast fails, error is not touched, so it still holds whatever the caller put in it.
    return family != nullptr && family->XupgradeFirmware (firmwareType, upgradeKind, path, error);
}

bool XNVDeviceOperations::XrecoverFirmware (XPhysicalDevice* device, int recoveryKind, const juce::String& path, juce::String& error)
{
    auto* family = familyDevice (device);
    return family != nullptr && family->XstartNetworkRecovery (recoveryKind, path, error);
}

bool XNVDeviceOperations::XrecoverFirmwareOverUSB (XPhysicalDevice* device, int recoveryKind, const juce::String& port,
                                                   const juce::String& path, juce::String& error)
{
    auto* family = familyDevice (device);
    return family != nullptr && family->XstartUSBRecovery (recoveryKind, port, path, error);
}

bool XNVDeviceOperations::XresynchronizeDeviceData (XPhysicalDevice* device)
{
    auto* proxy = XgetFamilyProxy (device);
    // Goes to the proxy directly instead of through the physical device, so here the proxy's type
    // decides, not the device's.
    return proxy != nullptr && proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, XRemoteCommands::XDEVICE_ONLINE);
}

bool XNVDeviceOperations::XupdateProxyAndSaveDeviceList (XPhysicalDevice* device, const juce::String& password, bool force)
{
    if (auto* family = familyDevice (device))
        return family->XupdateProxyAndSaveDeviceList (password, force);
    // Not of the family: no password to hand over, the list is still rewritten.
    if (auto* manager = XPhysicalDeviceManager::XgetInstanceIfExists())
        manager->XsaveDeviceList();
    // Also returned when the list was saved above, so false does not tell whether the file was
    // rewritten. Without a manager instance nothing is saved.
    return false;
}

int XNVDeviceOperations::XgetDeviceMode (XPhysicalDevice* device)
{
    auto* family = familyDevice (device);
    // 0 is also a real mode, so a caller that must tell the two apart has to check the family
    // proxy first.
    return family != nullptr ? family->XgetDeviceMode() : 0;
}

int XNVDeviceOperations::XgetFirmwareTypeCode (XPhysicalDevice* device)
{
    auto* family = familyDevice (device);
    return family != nullptr ? family->XgetFirmwareTypeCode() : 0;
}

bool XNVDeviceOperations::XhasDanteInterface (XPhysicalDevice* device)
{
    auto* family = familyDevice (device);
    return family != nullptr && family->XhasDanteInterface();
}

void XNVDeviceOperations::XsetDesignExporter (XDesignExporter exporter)
{
    // Replaces the exporter for the whole process until the next call. An empty function is
    // accepted and makes every export return false.
    designExporter() = std::move (exporter);
}

bool XNVDeviceOperations::XexportDeviceSchamaticAndPresetToFile (XPhysicalDevice* device, const juce::File& file)
{
    auto& exporter = designExporter();
    // The order matters: the device is dereferenced for the call, and calling an empty
    // std::function would throw, so both are tested before it.
    return device != nullptr && exporter && exporter (*device, file);
}
