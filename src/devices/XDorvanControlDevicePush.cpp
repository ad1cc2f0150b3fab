// The controller's design push, its design files and the DSP device hashes.
#include "core/app/XApplicationFolders.h"
#include "core/util/XUtility.h"
#include "devices/XDorvanControlDevice.h"
#include "devices/XDorvanControlPhysicalDevice.h"
#include "devices/XDorvanDSPDevice.h"
#include "devices/XPanelDeviceSupport.h"
#include "devices/XVistapPhysicalDevice.h"

using namespace XPanelDeviceSupport;

namespace
{
    void logErrorDorvanControlDevicePush (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

}

bool XDorvanControlDevice::XsaveDorvanControlDeviceXML (const juce::File& target)
{
    // The flags are cleared only after a successful write; a failed one returns first, so the
    // device still counts as modified.
    if (! XwriteDesignFile (target, kDesignFileType, "XDorvanControlDevice::XsaveDorvanControlDeviceXML: ",
                            [this] (juce::OutputStream& out) { return XsaveXML (out, true, 0, false); }))
        return false;
    XsetModifiedRecursive (false);
    return true;
}

bool XDorvanControlDevice::XexportUniversalControlDesign (const juce::File& target)
{
    // XsaveContainerXML takes the place of XsaveXML here, and the modified flags stay as they are,
    // since an export is not a save of the device.
    return XwriteDesignFile (target, kDesignFileType, "XDorvanControlDevice::XexportUniversalControlDesign: ",
                             [this] (juce::OutputStream& out) { return XsaveContainerXML (out, true, 0, false); });
}

bool XDorvanControlDevice::XloadDorvanControlDeviceXML (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
    {
        logErrorDorvanControlDevicePush ("XDorvanControlDevice::XloadDorvanControlDeviceXML: Panel Device file does not exists!");
        return false;
    }
    auto document = XUtility::XreadXmlFile (file);
    if (document == nullptr)
        return false;
    // Only direct children of the root are searched and the first match is taken; without one the
    // result is false.
    auto* element = document->getChildByName ("DORVAN_CONTROL_DEVICE");
    return element != nullptr && XloadXML (*element);
}

bool XDorvanControlDevice::XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                                              juce::uint8 keepDante, juce::String& errorText)
{
    const auto name = XgetName();
    if (! XisMapped())
    {
        // errorText is appended to, so text the caller already put there stays in front.
        errorText << XnotMappedText (name);
        return false;
    }

    xpanelConfig = new XHalvorinPanelConfig();
    xpanelConfig->XsetDeviceID (XgetMappedDeviceID());
    const auto designFile = XdeviceWorkFile (XgetMappedDeviceID(), "DorvanControlDevice.xml");
    const auto protocolFile = XdeviceWorkFile (XgetMappedDeviceID(), "ControlGenericProtocol.xml");

    juce::MemoryBlock design;
    // The push goes through the ordinary save, so writing the work file also clears the modified
    // flags of the device, its points and children.
    const auto save = [this] (const juce::File& file) { return XsaveDorvanControlDeviceXML (file); };
    if (! XwriteAndReadBack (designFile, save, 74, name, design, errorText))
    {
        xpanelConfig = nullptr;
        return false;
    }
    // The buffer is allocated at the design's exact size and filled before the hash is asked for,
    // because the hash covers these bytes.
    XcopyInto (xpanelConfig->XallocateCacheRecordData ((juce::uint32) design.getSize()), design);
    xpanelConfig->XgetCacheDataHash();
    xpanelConfig->XclearProtocolData();

    juce::Array<int> protocols;
    XcollectGenericProtocolIDs (protocols);
    // A design without generic protocols keeps the cleared protocol data and writes no protocol
    // file.
    if (! protocols.isEmpty())
    {
        juce::MemoryBlock protocolData;
        // Reading is skipped when writing failed. The file is deleted before the result is tested,
        // so the failure path leaves no work file either.
        const bool written = XwriteGenericProtocolFile (protocolFile, protocols) && XreadWholeFile (protocolFile, protocolData);
        protocolFile.deleteFile();
        if (! written)
        {
            xpanelConfig = nullptr;
            errorText << XmessageWithName (74, name);
            return false;
        }
        XcopyInto (xpanelConfig->XallocateProtocolData ((juce::uint32) protocolData.getSize()), protocolData);
    }

    const bool loaded = XloadPanelConfigToDevice (name, XgetMappedPhysicalDevice(), xpanelConfig.get(), pushedDevices,
                                                  XinstalledDriverText(), errorText);
    // The member is released whether or not the load worked, so XgetPanelConfig yields a record
    // only while a push is running.
    xpanelConfig = nullptr;
    if (! loaded)
        return false;
    return XDorvanBaseDevice::XpushDeviceDesign (pushedDevices, mode, keepDante, errorText);
}

bool XDorvanControlDevice::XloadPanelConfigToDevice (const juce::String& name, XPhysicalDevice* physical, XHalvorinPanelConfig* record,
                                                     juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                                     const juce::String& driverText, juce::String& errorText)
{
    auto* controller = dynamic_cast<XDorvanControlPhysicalDevice*> (physical);
    auto* vistap = dynamic_cast<XVistapPhysicalDevice*> (physical);
    if (controller == nullptr && vistap == nullptr)
    {
        errorText << XnotMappedText (name);
        return false;
    }
    if (record == nullptr)
    {
        errorText << XmessageWithName (68, name);
        return false;
    }
    // The device is listed before the command is queued, so it stays in pushedDevices even when
    // queueing fails.
    pushedDevices.add (physical);
    record->XgetCacheDataHash();
    const bool queued = controller != nullptr ? controller->XrequestPanelConfigPush (record, name)
                                              : vistap->XrequestPanelConfigPush (record, driverText, name);
    if (queued)
        return true;
    errorText << XmessageWithName (75, name);
    return false;
}

void XDorvanControlDevice::XupdateDSPDeviceHashes (const juce::Array<XBaseObject*>& devices)
{
    // The ids must be gathered first, since the loop walks them and adds one hash for each in the
    // same order.
    XcollectDSPDeviceIDs();
    for (auto id : xdspDeviceIds)
    {
        juce::String hash;
        for (auto* object : devices)
        {
            auto* dsp = dynamic_cast<XDorvanDSPDevice*> (object);
            // Zero is tested separately so that an unmapped DSP device cannot match an id of 0.
            if (dsp == nullptr || dsp->XgetMappedProxyDeviceID() == 0 || dsp->XgetMappedProxyDeviceID() != id)
                continue;
            if (auto* netlist = dsp->XgetNetlistRecord())
                hash = netlist->XgetHash();
            break;
        }
        // An empty hash is added too; skipping it would shift later hashes against their ids. With
        // ids 5 and 9 and only 9 matched, an empty text and then the hash of 9 are added.
        xdspHashes.add (hash);
    }
}
