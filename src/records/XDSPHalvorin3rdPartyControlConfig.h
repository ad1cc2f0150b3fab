#pragma once
#include "records/XDSPBernow3rdPartyControlConfig.h"
#include <array>

// The older family's configuration: 0x2000 bytes, a one-byte entry count at
// 0, then up to 100 entries of 64 bytes from offset 1: name, flags and two
// bytes as in the current family, then seven 32-bit values from offset 36
// (three values and the four numbers that address the parameter).
class XDSPHalvorin3rdPartyControlConfig : public XDSPBernow3rdPartyControlConfig
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPHalvorin3rdPartyControlConfig>;

    static constexpr int kMaxEntries = 100;
    static constexpr juce::uint32 kCapacity = 0x2000;
    static constexpr juce::uint32 kEntrySize = 64;

    XDSPHalvorin3rdPartyControlConfig();

    void XresetConfig() override;
    int XgetNumOfConfig() const override;

    // Appends one entry; false (logged) once 100 are held.
    bool XwriteHalvorinNextConfigValue (const juce::String& name, juce::uint8 flags, juce::uint8 stringType,
                                        juce::uint8 further, const std::array<juce::uint32, 7>& values);
};
