#include "panels/fixed/data/XDSPControlEntry.h"
#include "core/app/XClock.h"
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

    // The proxy of the entry's parameter on the device, or null; the id
    // built for the lookup is gone afterwards.
    XDSPProxy* obtainProxy (XDSPControlEntry& entry, juce::int64 deviceId)
    {
        std::unique_ptr<XDSPBernowParameterID> id (entry.XcreateParameterIDForDevice (deviceId));
        return XDSPProxyManager::getInstance().XobtainDSPProxy (deviceId, id.get());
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
    return true;
}

XDSPBernowParameterID* XDSPControlEntry::XcreateParameterID()
{
    auto* id = new XDSPBernowParameterID();
    id->XsetDSPType (dspType);
    id->XsetProcessorType (processorType);
    id->XsetModuleName (moduleName);
    id->XsetModuleID (moduleId);
    id->XsetDevicePermID (devicePermId);
    id->XsetModuleType (mt);
    id->XsetChannelID (c);
    id->XsetAuxID (a);
    id->XsetParameterNumber (p);
    id->XsetDevicePhysicalID (deviceId);
    id->XgetPackedAddress();   // MT << 24 | C << 16 | A << 8 | P
    id->XgetPackedID();        // the path and key from the fields just set
    return id;
}

XDSPBernowParameterID* XDSPControlEntry::XcreateParameterIDForDevice (juce::int64 newDeviceId)
{
    deviceId = newDeviceId;
    return XcreateParameterID();
}

bool XDSPControlEntry::XupdateDeviceValue (juce::int64 newDeviceId, const juce::var& newValue)
{
    auto* proxy = obtainProxy (*this, newDeviceId);
    if (proxy == nullptr)
        return false;

    const auto current = proxy->XcopyValue();
    if (newValue == current)
        return true;

    proxy->XupdateNetwork (newValue, false);
    XClock::XsleepMs (kPauseAfterSendMs);
    return true;
}

bool XDSPControlEntry::XsaveValueXML (juce::int64 newDeviceId, juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    auto* proxy = obtainProxy (*this, newDeviceId);
    if (proxy == nullptr)
        return false;

    const auto current = proxy->XcopyValue();
    juce::String text;
    const auto* bernow = dynamic_cast<const XDSPBernowProxy*> (proxy);
    if (bernow != nullptr && bernow->XgetDataType() == kDataTypeByteBlock)
    {
        // A block parameter holding a text is the block of the text's bytes.
        if (const auto* block = current.getBinaryData())
            text = XUtility::XmemoryBlockToHexString (*block);
        else
            text = XUtility::XstringToHexString (current.toString());
    }
    else
    {
        text = juce::String ((int) current);
    }
    element->setAttribute ("V", text);
    return true;
}
