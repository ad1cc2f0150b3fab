// The wall device's design push and its design file.
#include "core/app/XApplicationFolders.h"
#include "core/util/XUtility.h"
#include "devices/XKelpoDevice.h"
#include "devices/XKelpoPhysicalDevice.h"
#include "devices/XPanelDeviceSupport.h"

using namespace XPanelDeviceSupport;

namespace
{
    enum MessageId { noCompiledData = 68, cannotSaveDesign = 70, loadFailed = 67 };
}

bool XKelpoDevice::XsaveKelpoDeviceXML (const juce::File& target)
{
    // Writes the element through XsaveXML with sub-records on, so the design file has the same
    // form as the device's project XML.
    if (! XwriteDesignFile (
            target, kDesignFileType, "XKelpoDevice::XsaveKelpoDeviceXML: ",
            [this] (juce::OutputStream& out) { return XsaveXML (out, true, 0, false); }, "temp_KelpoDevice.xml"))
        return false;
    // Reached only after a successful write, so a failed save keeps the modified marks.
    // XpushDeviceDesign saves through this method too, so a push also clears them.
    XsetModifiedRecursive (false);
    return true;
}

bool XKelpoDevice::XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                                      juce::uint8 keepDante, juce::String& errorText)
{
    const auto name = XgetName();
    // Only the mapping is checked here; the type of the physical device is checked later, in
    // XloadPanelConfigToDevice.
    if (! XisMapped())
    {
        errorText << XnotMappedText (name);
        return false;
    }

    // The record lives in the member only while the push runs. Every exit below clears it, so
    // XgetPanelConfig returns null afterwards.
    xpanelConfig = new XHalvorinPanelConfig();
    xpanelConfig->XsetDeviceID (XgetMappedDeviceID());
    // Both work files are tied to the mapped device ID, which keeps the files of different devices
    // apart.
    const auto designFile = XdeviceWorkFile (XgetMappedDeviceID(), "KelpoDevice.xml");
    const auto protocolFile = XdeviceWorkFile (XgetMappedDeviceID(), "ControlGenericProtocol.xml");

    juce::MemoryBlock design;
    const auto save = [this] (const juce::File& file) { return XsaveKelpoDeviceXML (file); };
    if (! XwriteAndReadBack (designFile, save, cannotSaveDesign, name, design, errorText))
    {
        xpanelConfig = nullptr;
        return false;
    }
    XcopyInto (xpanelConfig->XallocateCacheRecordData ((juce::uint32) design.getSize()), design);
    // The result is not used. The call has to follow the copy, as a hash taken before it could not
    // cover the design bytes.
    xpanelConfig->XgetCacheDataHash();
    xpanelConfig->XclearProtocolData();

    // The protocol file stays in the data folder after the push; the next
    // push replaces it.
    juce::Array<int> protocols;
    XcollectGenericProtocolIDs (protocols);
    // Without generic protocols the record keeps its cleared protocol data, and a file from an
    // earlier push is left untouched.
    if (! protocols.isEmpty())
    {
        if (protocolFile.existsAsFile())
            protocolFile.deleteFile();
        juce::MemoryBlock protocolData;
        // The file is read back only if the export succeeded. Either failure ends the push before
        // anything is requested from the device.
        if (! XwriteGenericProtocolFile (protocolFile, protocols) || ! XreadWholeFile (protocolFile, protocolData))
        {
            xpanelConfig = nullptr;
            errorText << XmessageWithName (cannotSaveDesign, name);
            return false;
        }
        XcopyInto (xpanelConfig->XallocateProtocolData ((juce::uint32) protocolData.getSize()), protocolData);
    }

    const bool loaded = XloadPanelConfigToDevice (name, XgetMappedPhysicalDevice(), xpanelConfig.get(), pushedDevices,
                                                  XinstalledDriverText(), errorText);
    xpanelConfig = nullptr;
    if (! loaded)
        return false;
    // The base class push runs only once the panel configuration has been accepted.
    return XDorvanBaseDevice::XpushDeviceDesign (pushedDevices, mode, keepDante, errorText);
}

bool XKelpoDevice::XloadPanelConfigToDevice (const juce::String& name, XPhysicalDevice* physical, XHalvorinPanelConfig* record,
                                             juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                             const juce::String& driverText, juce::String& errorText)
{
    // A null device fails this cast as well, so one test covers both a missing and a wrong device.
    auto* wall = dynamic_cast<XKelpoPhysicalDevice*> (physical);
    if (wall == nullptr)
    {
        errorText << XnotMappedText (name);
        return false;
    }
    if (record == nullptr)
    {
        errorText << XmessageWithName (noCompiledData, name);
        return false;
    }
    // The device is listed before the request is made, so it is in pushedDevices even when the
    // request is refused.
    pushedDevices.add (physical);
    record->XgetCacheDataHash();
    if (wall->XrequestPanelConfigPush (record, driverText, name))
        return true;
    errorText << XmessageWithName (loadFailed, name);
    return false;
}
