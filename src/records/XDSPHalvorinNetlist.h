#pragma once
#include "records/XDSPBernowNetlist.h"

// The netlist of the older family: one core of 4096 bytes and fixed
// per-parameter arrays, 0x10000 bytes in all, every byte of them used:
//   0x1000 Module Number, 0x3000 Channel Number, 0x5000 Aux Number,
//   0x7000 Parameter Number (16-bit entries), 0x9000 Mod Type (bytes),
//   0xA000 Default Value (32-bit), 0xE000 Module Name (8-byte names),
//   0xF000 Network Config, 0xF400 Perm ID, 0xF800 Dynamic ID.
// Entry i of the six per-parameter arrays describes parameter index i
// (0 to 4093).
class XDSPHalvorinNetlist : public XDSPBernowNetlist
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPHalvorinNetlist>;

    static constexpr juce::uint32 kRegionSize = 4096;
    static constexpr juce::uint32 kSectionsSize = 0xF000;
    static constexpr juce::uint32 kModuleLimit = 512;
    static constexpr int kMaxParameters = 4094;
    static constexpr juce::uint32 kModuleNumberSection = 0x1000;
    static constexpr juce::uint32 kChannelNumberSection = 0x3000;
    static constexpr juce::uint32 kAuxNumberSection = 0x5000;
    static constexpr juce::uint32 kParameterNumberSection = 0x7000;
    static constexpr juce::uint32 kModTypeSection = 0x9000;
    static constexpr juce::uint32 kDefaultValueSection = 0xA000;
    static constexpr juce::uint32 kModuleNameSection = 0xE000;
    static constexpr juce::uint32 kNetworkConfigSection = 0xF000;
    static constexpr juce::uint32 kPermIDSection = 0xF400;
    static constexpr juce::uint32 kDynamicIDSection = 0xF800;
    static constexpr juce::uint32 kModuleNameSectionSize = 0x1000;

    XDSPHalvorinNetlist();
    ~XDSPHalvorinNetlist() override;

    // Any core count but 1 logs and changes nothing.
    void XinitializeNetlistHeader (juce::uint64 deviceId, juce::uint32 numCores) override;
    void XallocateNetlistBuffer (juce::uint32 numCores) override;
    // The base steps, then the module name map from the Module Name section.
    void XsetNetlistSize (juce::uint32 length) override;
    bool xformatParamDebugText (juce::MemoryOutputStream& out) const override;

    // Each appends one entry at its own counter while it is below 4094.
    bool XaddModuleNumber (juce::uint16 value);
    bool XaddChannelNumber (juce::uint16 value);
    bool XaddAuxNumber (juce::uint16 value);
    bool XaddParameterNumber (juce::uint16 value);
    bool XaddModuleType (juce::uint8 value);
    bool XaddDefaultValue (juce::uint32 value);
    // The name's first 8 bytes, zero-padded, while the name offset is below 4096.
    bool XaddModuleName (const juce::String& name);

    // Fills the id from parameter index: device, module number, module type,
    // channel, aux, parameter number and (from the name map) the module name,
    // then recomputes its key. False for index 4094 or above (logged) and for
    // an index without parameter (module number 0xFFFF).
    bool XobtainParamIDFromIndex (int index, XDSPBernowParameterID& id);
    // The first parameter entry at or after the index (0 to 4093): its index,
    // with the id filled as above; -1 when there is none (or the index is
    // outside 0-4093), the id then left as it was.
    int XobtainNextParamID (int index, XDSPBernowParameterID& id);

    juce::uint16 XgetModuleNumberCount() const { return xmoduleNumberCount; }
    juce::uint16 XgetModuleNameOffset() const { return xmoduleNameOffset; }

private:
    bool xappendWord (juce::uint32 section, juce::uint16& counter, juce::uint16 value);

    juce::uint16 xmoduleNumberCount = 0;
    juce::uint16 xchannelCount = 0;
    juce::uint16 xauxCount = 0;
    juce::uint16 xparameterNumberCount = 0;
    juce::uint16 xmoduleTypeCount = 0;
    juce::uint16 xdefaultValueCount = 0;
    juce::uint16 xmoduleNameOffset = 0;
};
