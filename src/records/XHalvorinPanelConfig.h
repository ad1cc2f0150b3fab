#pragma once
#include "core/Juce.h"

// An older-family panel's configuration file and, for devices that carry one,
// its generic protocol definition; cached as "<device id>_Panel.xml" (the
// configuration only). Shared by reference count.
class XHalvorinPanelConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XHalvorinPanelConfig>;

    XHalvorinPanelConfig() = default;
    ~XHalvorinPanelConfig() override = default;

    // Each replaces its data by a new uninitialised array of the size.
    juce::uint8* XallocateCacheRecordData (juce::uint32 size);
    juce::uint8* XallocateProtocolData (juce::uint32 size);
    void XclearProtocolData();
    // MD5 text of the configuration data; stored and returned.
    juce::String XgetCacheDataHash();
    const juce::String& XgetCacheRecordHash() const { return xhash; }
    bool XwriteToCacheFile();

    juce::uint64 XgetDeviceID() const { return xdeviceId; }
    void XsetDeviceID (juce::uint64 deviceId) { xdeviceId = deviceId; }
    const juce::String& XgetText() const { return xtext; }
    void XsetText (const juce::String& text) { xtext = text; }
    const juce::uint8* XgetData() const { return xdata.get(); }
    juce::uint32 XgetDataSize() const { return xdataSize; }
    const juce::uint8* XgetProtocolData() const { return xprotocolData.get(); }
    juce::uint32 XgetProtocolDataSize() const { return xprotocolDataSize; }

private:
    juce::uint64 xdeviceId = 0;
    juce::String xhash;
    juce::String xtext;
    juce::uint32 xdataSize = 0;
    juce::HeapBlock<juce::uint8> xdata;
    juce::uint32 xprotocolDataSize = 0;
    juce::HeapBlock<juce::uint8> xprotocolData;

    JUCE_DECLARE_NON_COPYABLE (XHalvorinPanelConfig)
};
