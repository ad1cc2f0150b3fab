#include "ui/views/XNVDeviceOperations.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDeviceID.h"
#include "records/XDorvanDeviceID.h"

namespace
{
    XNVDeviceOperations::XDesignExporter& designExporter()
    {
        static XNVDeviceOperations::XDesignExporter exporter;
        return exporter;
    }

    template <class... Args>
    bool queue (XPhysicalDevice* device, int command, Args&&... arguments)
    {
        auto* proxy = XNVDeviceOperations::XgetFamilyProxy (device);
        return proxy != nullptr
               && proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, command, juce::var (arguments)...);
    }
}

XHalvorinDeviceProxy* XNVDeviceOperations::XgetFamilyProxy (XPhysicalDevice* device)
{
    return device != nullptr ? dynamic_cast<XHalvorinDeviceProxy*> (device->XgetProxy()) : nullptr;
}

XDorvanDeviceDefinition* XNVDeviceOperations::XgetDefinition (XPhysicalDevice* device)
{
    auto* proxy = XgetFamilyProxy (device);
    return proxy != nullptr ? proxy->XgetDeviceDefinition() : nullptr;
}

bool XNVDeviceOperations::XrunRemoteCommand0 (XPhysicalDevice* device)
{
    return queue (device, XRemoteCommands::XRESET_DEVICE);
}

bool XNVDeviceOperations::XsendCommand2 (XPhysicalDevice* device, bool on)
{
    return queue (device, XRemoteCommands::XFLASH_DEVICE, on);
}

bool XNVDeviceOperations::XsendCommand3 (XPhysicalDevice* device, bool on)
{
    return queue (device, XRemoteCommands::XMUTE_DEVICE, on);
}

bool XNVDeviceOperations::XrunRemoteCommand16 (XPhysicalDevice* device)
{
    return queue (device, XRemoteCommands::XCLEAR_DEVICE_DATA);
}

bool XNVDeviceOperations::XresynchronizeDeviceData (XPhysicalDevice* device)
{
    return queue (device, XRemoteCommands::XDEVICE_ONLINE);
}

bool XNVDeviceOperations::XupdateProxyAndSaveDeviceList (XPhysicalDevice* device, const juce::String& password, bool force)
{
    auto* proxy = XgetFamilyProxy (device);
    const bool accepted = proxy != nullptr && proxy->XsetLocalPassword (password, force);
    if (auto* manager = XPhysicalDeviceManager::XgetInstanceIfExists())
        manager->XsaveDeviceList();
    return accepted;
}

int XNVDeviceOperations::XgetDeviceMode (XPhysicalDevice* device)
{
    auto* proxy = XgetFamilyProxy (device);
    if (proxy == nullptr)
        return 0;
    auto* record = proxy->XgetDeviceID();
    if (record == nullptr)
        return 2;
    const auto flags = record->XgetStateFlags();
    if ((flags & (1u << 3)) != 0)
        return 0;
    return (flags & (1u << 2)) != 0 ? 1 : 2;
}

int XNVDeviceOperations::XgetFirmwareTypeCode (XPhysicalDevice* device)
{
    auto* definition = XgetDefinition (device);
    return definition != nullptr ? definition->XgetFirmwareType() : 0;
}

bool XNVDeviceOperations::XhasDanteInterface (XPhysicalDevice* device)
{
    auto* definition = XgetDefinition (device);
    auto* proxy = XgetFamilyProxy (device);
    if (definition == nullptr || proxy == nullptr)
        return false;
    auto* dorvanRecord = dynamic_cast<XDorvanDeviceID*> (proxy->XgetDeviceID());
    if (dorvanRecord == nullptr)
        return definition->XisDante();
    return definition->XisDante() && definition->XisDanteOptionAvailable() && dorvanRecord->XgetDanteCardID() != 0;
}

void XNVDeviceOperations::XsetDesignExporter (XDesignExporter exporter)
{
    designExporter() = std::move (exporter);
}

bool XNVDeviceOperations::XexportDeviceSchamaticAndPresetToFile (XPhysicalDevice* device, const juce::File& file)
{
    auto& exporter = designExporter();
    return device != nullptr && exporter && exporter (*device, file);
}
