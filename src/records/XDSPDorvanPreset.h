#pragma once
#include "records/XDSPBernowPreset.h"

class XDSPBernowParameterID;

// Presets of the current family: 200 slots of 0x100050 bytes:
//   0   preset id (16-bit)       2  data length (32-bit)   6  no-mute (0xFF/0x00)
//   7   name, 32 bytes           39 hash text, 32 bytes    71 unused (0xFF)
//   80  value segments "target:value" separated by ";" and ended by CR
class XDSPDorvanPreset : public XDSPBernowPreset
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPDorvanPreset>;

    static constexpr juce::uint32 kHeaderSize = 80;
    static constexpr juce::uint32 kDataCapacity = 0x100000;
    static constexpr juce::uint32 kSlotSize = kHeaderSize + kDataCapacity;

    XDSPDorvanPreset();
    ~XDSPDorvanPreset() override;

    void XresetPresets (juce::uint64 deviceId) override;
    bool XenablePreset (juce::uint16 presetId, const juce::String& name, bool noMute) override;
    // A buffer and at least one value.
    bool XhasPreset (juce::uint16 presetId) override;
    // MD5 of the header and the segments with the hash bytes 0xFF; empty
    // without buffer or values.
    juce::String XgenerateHash (juce::uint16 presetId) override;
    juce::String XgetPresetName (juce::uint16 presetId) override;
    // Appends "target:value"; the length at offset 2 follows. False when the
    // slot has no buffer or the segment does not fit.
    bool XwriteNextPresetValue (juce::uint16 presetId, const juce::String& target, int value) override;
    using XDSPBernowPreset::XwriteNextPresetValue;
    juce::uint32 XgetFilledPresetSize (juce::uint16 presetId) override;
    // One record per slot that holds values and carries its own id: the
    // first 80 + data length bytes.
    bool XwriteToCacheFile() override;
    // Reads the records back; a record with an id not below the slot count or
    // a length above 0x100000 is passed over (its header only), a record cut
    // short ends the load. Loaded slots get their hash recomputed.
    bool XloadFromCacheFile() override;
    void XloadFromCacheStream (juce::InputStream& in);
    juce::uint32 XgetMaxDataLength() const override { return kDataCapacity; }

    // Reads the segment at the position (from 0, within the value segments),
    // moves the position past it and fills the id (device, target path, key)
    // and the value. A target that is no parameter path is logged and still
    // answered. False at the end of the segments and on any bad input.
    bool XobtainParamIDAndDateFromBuffer (juce::uint16 presetId, juce::uint32& position,
                                          XDSPBernowParameterID& id, int& value);
};
