#pragma once
#include "core/Juce.h"

// The DSP schematic file (XML text) as last sent to a device, with the project
// id and power-on preset of the compile that made it; cached as
// "<device id>_Schematic.xml". Shared by reference count.
class XDSPBernowSchematic : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPBernowSchematic>;

    static constexpr juce::uint16 kNoPowerOnPreset = 1000;

    XDSPBernowSchematic() = default;
    ~XDSPBernowSchematic() override = default;

    void XsetSchematicData (juce::uint64 deviceId, const juce::String& projectId, juce::uint16 powerOnPreset);
    void XsetDeviceIDList (const juce::Array<juce::uint64>& ids) { xdeviceIds = ids; }
    // Replaces the data by a new uninitialised array of the size.
    juce::uint8* XallocateData (juce::uint32 size);
    // MD5 text of the data; stored and returned.
    juce::String XgenerateHash();
    const juce::String& XgetHash() const { return xhash; }

    bool XwriteToCacheFile();
    // The data becomes the whole file; project id empty, power-on preset 1000.
    // A file that cannot be read whole fails and keeps the data.
    bool XloadFromCacheFile();
    bool XloadFromCacheStream (juce::InputStream& in, juce::int64 length);

    juce::uint64 XgetDeviceID() const { return xdeviceId; }
    const juce::String& XgetProjectID() const { return xprojectId; }
    juce::uint16 XgetPowerOnPreset() const { return xpowerOnPreset; }
    const juce::Array<juce::uint64>& XgetDeviceIDList() const { return xdeviceIds; }
    const juce::String& XgetText() const { return xtext; }
    juce::uint32 XgetDataSize() const { return xdataSize; }
    const juce::uint8* XgetData() const { return xdata.get(); }

private:
    juce::uint64 xdeviceId = 0;
    juce::String xprojectId;
    juce::uint16 xpowerOnPreset = kNoPowerOnPreset;
    juce::Array<juce::uint64> xdeviceIds;
    juce::String xhash;
    juce::String xtext;
    juce::uint32 xdataSize = 0;
    juce::HeapBlock<juce::uint8> xdata;

    JUCE_DECLARE_NON_COPYABLE (XDSPBernowSchematic)
};
