#pragma once
#include "records/XDSPBernow3rdPartyControlConfig.h"

// The current family's configuration: 0x20000 bytes, a 16-bit entry count at
// 0, then up to 1000 entries of 128 bytes from offset 2:
//   0 name (33 bytes)  33 flags  34 string type  35 further byte
//   36, 40, 44 three 32-bit values  48 target text (64 bytes)  112 unused (0xFF)
class XDSPDorvan3rdPartyControlConfig : public XDSPBernow3rdPartyControlConfig
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPDorvan3rdPartyControlConfig>;

    static constexpr int kMaxEntries = 1000;
    static constexpr juce::uint32 kCapacity = 0x20000;
    static constexpr juce::uint32 kEntrySize = 128;

    XDSPDorvan3rdPartyControlConfig();

    void XresetConfig() override;
    int XgetNumOfConfig() const override;

    // Appends one entry; false (logged) once 1000 are held.
    bool XwriteDorvanNextConfigValue (const juce::String& name, juce::uint8 flags, juce::uint8 stringType,
                                      juce::uint8 further, juce::uint32 value1, juce::uint32 value2,
                                      juce::uint32 value3, const juce::String& target);
};
