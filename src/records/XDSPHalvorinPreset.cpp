/*
 * Stores presets as positional tables in which value i belongs to parameter index i. XenablePreset
 * prepares a slot; the two write-next methods then share one running index through xadvance, so
 * they must be called once per parameter in netlist order. XgetPresetDataValue reads a value back
 * by that index and answers only where the enable byte says one is present.
 */
#include "records/XDSPHalvorinPreset.h"
#include "records/XRecordText.h"
#include "core/util/XUtility.h"

namespace
{
    constexpr juce::uint32 nameOffsetDSPHalvorinPreset = 1;
    constexpr juce::uint32 hashOffsetDSPHalvorinPreset = 33;
    constexpr juce::uint32 noMuteOffsetDSPHalvorinPreset = 65;
    constexpr int nameSizeDSPHalvorinPreset = 32;
}

XDSPHalvorinPreset::XDSPHalvorinPreset()
{
    xslotCount = kNumSlots;
    xslotSize = kSlotSize;
}

XDSPHalvorinPreset::~XDSPHalvorinPreset() = default;

void XDSPHalvorinPreset::XresetPresets (juce::uint64 deviceId)
{
    // Set again before the base reset runs, so that this family's slot count and size are in force
    // during it.
    xslotCount = kNumSlots;
    xslotSize = kSlotSize;
    XDSPBernowPreset::XresetPresets (deviceId);
}

bool XDSPHalvorinPreset::XenablePreset (juce::uint16 presetId, const juce::String& name, bool noMute)
{
    if (! XDSPBernowPreset::XenablePreset (presetId, name, noMute))
        return false;
    // Relies on the base call having given the slot a buffer when it returns true.
    juce::uint8* slot = xbuffers[presetId].get();
    // This byte is what XhasPreset tests, and the cache loader keeps a slot only when it is 0x00.
    slot[0] = 0x00;
    xwriteNameField (slot + nameOffsetDSPHalvorinPreset, name);
    slot[noMuteOffsetDSPHalvorinPreset] = noMute ? 0xFF : 0x00;
    return true;
}

bool XDSPHalvorinPreset::XhasPreset (juce::uint16 presetId)
{
    return XDSPBernowPreset::XhasPreset (presetId) && xbuffers[presetId][0] == 0x00;
}

juce::String XDSPHalvorinPreset::XgenerateHash (juce::uint16 presetId)
{
    if (! xcheckID (presetId, "XDSPHalvorinPreset->XgenerateHash:"))
        return {};
    if (xbuffers[presetId] == nullptr)
    {
        // The stored hash is cleared too, so none remains for a slot that has no buffer.
        xhashes[presetId] = {};
        return {};
    }
    return xstoreHash (presetId, hashOffsetDSPHalvorinPreset, kSlotSize);
}

juce::String XDSPHalvorinPreset::XgetPresetName (juce::uint16 presetId)
{
    if (! xcheckID (presetId, "XDSPHalvorinPreset->XgetPresetName:"))
        return {};
    const juce::uint8* slot = xbuffers[presetId].get();
    // Looser than XhasPreset, which requires exactly 0x00: here only 0xFF counts as an empty slot.
    if (slot == nullptr || slot[0] == 0xFF)
        return {};
    return XRecordText::XtextFromBytes (slot + nameOffsetDSPHalvorinPreset, (size_t) XUtility::XgetFixedFieldTextLength (slot + nameOffsetDSPHalvorinPreset, nameSizeDSPHalvorinPreset));
}

// The data length doubles as the next index and also moves on for a disabled value. Writing a
// value, a disabled one and a value fills indices 0 and 2 and leaves the length at 3.
bool XDSPHalvorinPreset::xadvance (juce::uint16 presetId, bool enabled, int value)
{
    if ((int) presetId >= xslotCount || presetId >= kMaxSlots || xbuffers[presetId] == nullptr)
        return false;
    const juce::uint32 index = xdataLengths[presetId];
    if (index >= (juce::uint32) kMaxValues)
        return false;
    if (enabled)
    {
        juce::uint8* slot = xbuffers[presetId].get();
        slot[kEnableOffset + index] = 0x00;
        // Index 2 has its enable byte at 0x202 and its value, high byte first, at 0x1208. The last
        // index, 4093, ends at 0x51F8, inside the slot.
        juce::uint8* at = slot + kValueOffset + 4 * index;
        at[0] = (juce::uint8) ((juce::uint32) value >> 24);
        at[1] = (juce::uint8) ((juce::uint32) value >> 16);
        at[2] = (juce::uint8) ((juce::uint32) value >> 8);
        at[3] = (juce::uint8) value;
    }
    xdataLengths[presetId] = index + 1;
    return true;
}

bool XDSPHalvorinPreset::XwriteNextPresetValue (juce::uint16 presetId, int value)
{
    return xadvance (presetId, true, value);
}

bool XDSPHalvorinPreset::XwriteNextDisabledPresetValue (juce::uint16 presetId)
{
    return xadvance (presetId, false, 0);
}

// The layout is positional, so the size is the same however many values a slot holds.
juce::uint32 XDSPHalvorinPreset::XgetFilledPresetSize (juce::uint16)
{
    return xslotSize;
}

bool XDSPHalvorinPreset::XgetPresetDataValue (juce::uint16 presetId, int index, int& value)
{
    if (! xcheckID (presetId, "XDSPHalvorinPreset->XgetPresetDataValue:"))
        return false;
    if (index < 0 || index >= kMaxValues)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XDSPHalvorinPreset->XgetPresetDataValue: Invalid data index:" + juce::String (index));
        return false;
    }
    if (! XhasPreset (presetId))
        return false;
    const juce::uint8* slot = xbuffers[presetId].get();
    // On this and the earlier false returns the caller's value is left unchanged.
    if (slot[kEnableOffset + (juce::uint32) index] != 0x00)
        return false;
    const juce::uint8* at = slot + kValueOffset + 4 * (juce::uint32) index;
    // Put together unsigned and converted at the end, so FF FF FF FE comes back as -2.
    value = (int) (((juce::uint32) at[0] << 24) | ((juce::uint32) at[1] << 16) | ((juce::uint32) at[2] << 8) | at[3]);
    return true;
}
