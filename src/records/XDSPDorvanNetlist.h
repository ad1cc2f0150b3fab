#pragma once
#include "records/XDSPBernowNetlist.h"

// The netlist of the current family: one or two cores of 8192 bytes, then
//   +0x0000  Perm ID Section     4096 bytes of 16-bit perm ids
//   +0x1000  Dynamic ID Section  4096 bytes, parallel to the perm ids
//   +0x2000  Action Trigger      64 pages of 256 bytes (kind, 16-bit value, 0xFF)
//   +0x6000  Parameter section   0x100000 bytes of "target:value" segments
// (offsets after the core regions). The used size is the core regions plus
// 0x6000 plus the parameter bytes written. Beside the buffer it keeps the
// card configuration, the logic and voltage network tables, the generic
// protocol data and the Lua driver list that the design push sends.
class XDSPDorvanNetlist : public XDSPBernowNetlist
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPDorvanNetlist>;

    static constexpr juce::uint32 kRegionSize = 8192;
    static constexpr juce::uint32 kSectionsSize = 0x106000;
    static constexpr juce::uint32 kParameterSectionOffset = 0x6000;
    static constexpr juce::uint32 kModuleLimit = 1024;
    static constexpr int kNumChannels = 64;
    static constexpr int kMaxCardConfig = 24;
    static constexpr int kNetworkEntries = 64;
    static constexpr int kNetworkEntrySize = 12;
    static constexpr juce::uint32 kNetworkConfigSize = kNetworkEntries * kNetworkEntrySize;

    XDSPDorvanNetlist();
    ~XDSPDorvanNetlist() override;

    // More than 2 cores logs and changes nothing.
    void XinitializeNetlistHeader (juce::uint64 deviceId, juce::uint32 numCores) override;
    void XallocateNetlistBuffer (juce::uint32 numCores) override;
    bool xformatParamDebugText (juce::MemoryOutputStream& out) const override;

    // Channel below 64: the page becomes kind, value, 0xFF up to its end.
    bool XsetActionTrigger (juce::uint8 channel, juce::uint8 kind, juce::uint16 value);
    // "target:value" with the value in decimal; grows the used size.
    bool XaddNextNumericSegment (const juce::String& target, int value);
    // "target:data", a zero byte; grows the used size. Meant for "/CTL" and
    // "/D_B" targets; others are written with a warning.
    bool XaddNextStringSegmentToBuffer (const juce::String& target, const juce::String& data);

    // The first count words; a count above 24 or above the words given writes
    // nothing and answers 0. Answers the count written.
    int XsetCardConfig (int count, const juce::uint32* words, int numWordsGiven);
    bool XaddCardConfig (juce::uint32 word);
    void XclearCardConfig();
    const juce::uint32* XgetCardConfig() const { return xcardConfig; }
    int XgetCardConfigCount() const { return xcardConfigCount; }
    int XgetCardConfigSize() const { return xcardConfigCount * 4; }

    // Entries 0..63 of the 12-byte tables: the 64-bit number, then the value.
    void XsetNetworkLogicConfig (int index, juce::uint64 number, juce::uint32 value);
    void XsetNetworkVoltageConfig (int index, juce::uint64 number, juce::uint32 value);
    const juce::uint8* XgetNetworkLogicConfig() const { return xlogicConfig; }
    const juce::uint8* XgetNetworkVoltageConfig() const { return xvoltageConfig; }
    juce::uint32 XgetNetworkLogicConfigSize() const { return xlogicConfigSize; }
    juce::uint32 XgetNetworkVoltageConfigSize() const { return xvoltageConfigSize; }

    // Replaces the generic protocol data by a new uninitialised array.
    juce::uint8* XallocateGenericProtocolData (juce::uint32 size);
    void XclearGenericProtocolData();
    const juce::uint8* XgetGenericProtocolData() const { return xgenericData.get(); }
    juce::uint32 XgetGenericProtocolDataSize() const { return xgenericDataSize; }

    void XsetLuaDriverList (const juce::String& list) { xluaDriverList = list; }
    const juce::String& XgetLuaDriverList() const { return xluaDriverList; }

    juce::uint32 XgetParameterBytesUsed() const { return xparameterBytesUsed; }
    juce::uint32 XgetActionTriggerSection() const { return xcoreRegionTotal + 0x2000; }
    juce::uint32 XgetParameterSection() const { return xcoreRegionTotal + kParameterSectionOffset; }
    juce::uint32 XgetPermIDSection() const { return xpermSection; }
    juce::uint32 XgetDynamicIDSection() const { return xdynamicSection; }

private:
    static void xsetNetworkEntry (juce::uint8* table, int index, juce::uint64 number, juce::uint32 value);
    juce::uint32 xparameterCapacity() const;

    juce::uint32 xparameterBytesUsed = 0;
    int xcardConfigCount = 0;
    juce::uint32 xcardConfig[kMaxCardConfig] {};
    juce::HeapBlock<juce::uint8> xgenericData;
    juce::uint32 xgenericDataSize = 0;
    juce::String xluaDriverList;
    juce::uint32 xlogicConfigSize = kNetworkConfigSize;
    juce::uint32 xvoltageConfigSize = kNetworkConfigSize;
    juce::uint8 xlogicConfig[kNetworkConfigSize] {};
    juce::uint8 xvoltageConfig[kNetworkConfigSize] {};
};
