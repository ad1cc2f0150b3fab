#pragma once
#include "records/XDSPBernowPreset.h"

// Presets of the older family: 70 slots of 0x5200 bytes with positional values,
// one per netlist parameter index:
//   0       0x00 when the slot holds a preset    1   name, 32 bytes
//   33      hash text, 32 bytes                  65  no-mute (0xFF/0x00)
//   0x200   one enable byte per index (0x00 = a value is present), 4094 of them
//   0x1200  one 32-bit value per index
// The data length counts the values written so far.
class XDSPHalvorinPreset : public XDSPBernowPreset
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPHalvorinPreset>;

    static constexpr int kNumSlots = 70;
    static constexpr juce::uint32 kSlotSize = 0x5200;
    static constexpr int kMaxValues = 4094;
    static constexpr juce::uint32 kEnableOffset = 0x200;
    static constexpr juce::uint32 kValueOffset = 0x1200;

    XDSPHalvorinPreset();
    ~XDSPHalvorinPreset() override;

    void XresetPresets (juce::uint64 deviceId) override;
    bool XenablePreset (juce::uint16 presetId, const juce::String& name, bool noMute) override;
    // A buffer whose first byte is 0x00.
    bool XhasPreset (juce::uint16 presetId) override;
    // MD5 of the whole slot with the hash bytes 0xFF; empty without buffer.
    juce::String XgenerateHash (juce::uint16 presetId) override;
    juce::String XgetPresetName (juce::uint16 presetId) override;
    // The value at the next index, marked present.
    bool XwriteNextPresetValue (juce::uint16 presetId, int value) override;
    using XDSPBernowPreset::XwriteNextPresetValue;
    // Skips the next index (its enable byte stays 0xFF).
    bool XwriteNextDisabledPresetValue (juce::uint16 presetId) override;
    juce::uint32 XgetFilledPresetSize (juce::uint16 presetId) override;
    // All 70 slots, 0x5200 bytes each (0xFF for a slot without buffer).
    bool XwriteToCacheFile() override;
    // Slot by slot; a slot whose first byte is 0x00 keeps the bytes read, any
    // other is left without buffer. A short file ends at its last whole slot.
    // Hashes and data lengths are left as they are.
    bool XloadFromCacheFile() override;
    void XloadFromCacheStream (juce::InputStream& in);
    juce::uint32 XgetMaxDataLength() const override { return kMaxValues; }

    // The value of a parameter index when the slot holds a preset and the
    // index has a value.
    bool XgetPresetDataValue (juce::uint16 presetId, int index, int& value);

private:
    bool xadvance (juce::uint16 presetId, bool enabled, int value);
};
