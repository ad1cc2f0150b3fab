#include "panels/fixed/data/XDSPControlEntry.h"
#include "core/app/XClock.h"
#include "core/util/XSameValue.h"
#include "core/util/XUtility.h"
#include "proxies/XDSPBernowProxy.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include <memory>

namespace
{
    constexpr int kPauseAfterSendMs = 20;
    constexpr int kDataTypeByteBlock = 4;

    juce::uint8 readByte (const juce::XmlElement& element, const char* name, int fallback = 0)
    {
        return (juce::uint8) (element.getIntAttribute (name, fallback) & 0xFF);
    }

    juce::uint16 readWord (const juce::XmlElement& element, const char* name)
    {
        return (juce::uint16) (element.getIntAttribute (name, 0) & 0xFFFF);
    }
}

bool XDSPControlEntry::XloadXML (const juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    channel = readByte (*element, "CH");
    processorType = readByte (*element, "DVN_PROC_T");
    dspType = readByte (*element, "DSP_TYPE", 1);
    moduleName = element->getStringAttribute ("MN");
    moduleId = readWord (*element, "MID");
    devicePermId = readWord (*element, "DEVICE_PERM_ID");
    mt = readByte (*element, "MT");
    c = readByte (*element, "C");
    a = readByte (*element, "A");
    p = readByte (*element, "P");
    rw = element->getBoolAttribute ("RW", false);
    xkeyDevice = 0;
    return true;
}

XDSPProxy* XDSPControlEntry::xobtainProxy (juce::int64 newDeviceId)
{
    if (newDeviceId != 0 && newDeviceId == xkeyDevice)
    {
        deviceId = newDeviceId;
        if (auto* filed = XDSPProxyManager::getInstance().XfindDSPProxy (newDeviceId, xkey))
            return filed;
    }
    // The id built for the lookup is gone afterwards; its key stays.
    std::unique_ptr<XDSPBernowParameterID> id (XcreateParameterIDForDevice (newDeviceId));
    auto* proxy = XDSPProxyManager::getInstance().XobtainDSPProxy (newDeviceId, id.get());
    xkey = id->XgetCachedPackedID();
    xkeyDevice = newDeviceId;
    return proxy;
}

XDSPBernowParameterID* XDSPControlEntry::XcreateParameterID()
{
    // The protocol is set last: setting it works out the key from the
    // fields set so far, so set first it made a path of empty fields.
    auto* id = new XDSPBernowParameterID();
    id->XsetProcessorType (processorType);
    id->XsetModuleName (moduleName);
    id->XsetModuleID (moduleId);
    id->XsetDevicePermID (devicePermId);
    id->XsetModuleType (mt);
    id->XsetChannelID (c);
    id->XsetAuxID (a);
    id->XsetParameterNumber (p);
    id->XsetDevicePhysicalID (deviceId);
    id->XsetDSPType (dspType);   // works out the path and key from the fields just set
    id->XgetPackedAddress();     // MT << 24 | C << 16 | A << 8 | P
    return id;
}

XDSPBernowParameterID* XDSPControlEntry::XcreateParameterIDForDevice (juce::int64 newDeviceId)
{
    deviceId = newDeviceId;
    return XcreateParameterID();
}

bool XDSPControlEntry::XupdateDeviceValue (juce::int64 newDeviceId, const juce::var& newValue)
{
    auto* proxy = xobtainProxy (newDeviceId);
    if (proxy == nullptr)
        return false;

    const auto current = proxy->XcopyValue();
    if (XsameValue (newValue, current))
        return true;

    proxy->XupdateNetwork (newValue, false);
    XClock::XsleepMs (kPauseAfterSendMs);
    return true;
}

bool XDSPControlEntry::XsaveValueXML (juce::int64 newDeviceId, juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    XXmlTreeWriter out (*element);
    return XwriteValue (newDeviceId, out);
}

bool XDSPControlEntry::XwriteValue (juce::int64 newDeviceId, XXmlElementWriter& out)
{
    auto* proxy = xobtainProxy (newDeviceId);
    if (proxy == nullptr)
        return false;
    // A parameter that no page has shown was never read: its proxy holds no
    // value of the device, and a made-up 0 must not go into the file. It is
    // read now; a device that does not give it leaves the entry without "V".
    if (! proxy->XisValueReceived())
    {
        proxy->XperformRemoteCommand (XDSPProxy::XCOMMAND_READ);
        if (! proxy->XisValueReceived())
            return false;
    }

    static const juce::Identifier valueName ("V");
    const auto current = proxy->XcopyValue();
    const auto* bernow = dynamic_cast<const XDSPBernowProxy*> (proxy);
    if (bernow != nullptr && bernow->XgetDataType() == kDataTypeByteBlock)
    {
        // A block parameter holding a text is the block of the text's bytes.
        if (const auto* block = current.getBinaryData())
            out.XsetAttribute (valueName, XUtility::XmemoryBlockToHexString (*block));
        else
            out.XsetAttribute (valueName, XUtility::XstringToHexString (current.toString()));
    }
    else
    {
        out.XsetAttribute (valueName, (int) current);
    }
    return true;
}
