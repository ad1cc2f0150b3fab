/*
 * Keeps each preset in its own slot: a header with id, data length, mute flag, name and hash,
 * followed by text segments of target and value. A slot must be enabled before values can be
 * appended; every append updates the length both in xdataLengths and in the header bytes. Hashing
 * covers the header and the data in use, so it belongs after the last change. Reading back takes
 * one segment per call, with the caller holding the position.
 */
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XRecordText.h"
#include "core/util/XUtility.h"
#include <cstring>

namespace
{
    // Together the offsets describe the header: id in bytes 0 and 1, length in 2 to 5, mute flag
    // in 6, name in 7 to 38, hash from 39. Moving one field means moving those after it.
    constexpr juce::uint32 lengthOffset = 2;
    constexpr juce::uint32 noMuteOffsetDSPDorvanPreset = 6;
    constexpr juce::uint32 nameOffsetDSPDorvanPreset = 7;
    constexpr juce::uint32 hashOffsetDSPDorvanPreset = 39;
    constexpr juce::uint32 nameSizeDSPDorvanPreset = 32;
    constexpr juce::uint32 maxPosition = 0xFFFFF;

    // Stores the high byte first: 300 becomes 00 00 01 2C.
    void writeLong (juce::uint8* at, juce::uint32 value)
    {
        at[0] = (juce::uint8) (value >> 24);
        at[1] = (juce::uint8) (value >> 16);
        at[2] = (juce::uint8) (value >> 8);
        at[3] = (juce::uint8) value;
    }
}

XDSPDorvanPreset::XDSPDorvanPreset()
{
    xslotSize = kSlotSize;
}

XDSPDorvanPreset::~XDSPDorvanPreset() = default;

void XDSPDorvanPreset::XresetPresets (juce::uint64 deviceId)
{
    // Count and slot size are set ahead of the base call so that they already hold during the base
    // reset.
    xslotCount = kMaxSlots;
    xslotSize = kSlotSize;
    XDSPBernowPreset::XresetPresets (deviceId);
}

bool XDSPDorvanPreset::XenablePreset (juce::uint16 presetId, const juce::String& name, bool noMute)
{
    if (! XDSPBernowPreset::XenablePreset (presetId, name, noMute))
        return false;
    // The base call has accepted the id by now, so indexing with it is in range.
    juce::uint8* slot = xbuffers[presetId].get();
    slot[0] = (juce::uint8) (presetId >> 8);
    slot[1] = (juce::uint8) presetId;
    writeLong (slot + lengthOffset, 0);
    slot[noMuteOffsetDSPDorvanPreset] = noMute ? 0xFF : 0x00;
    xwriteNameField (slot + nameOffsetDSPDorvanPreset, name);
    return true;
}

bool XDSPDorvanPreset::XhasPreset (juce::uint16 presetId)
{
    // An enabled preset without a segment counts as absent.
    return XDSPBernowPreset::XhasPreset (presetId) && xdataLengths[presetId] > 0;
}

juce::String XDSPDorvanPreset::XgenerateHash (juce::uint16 presetId)
{
    if (! xcheckID (presetId, "XDSPDorvanPreset->XgenerateHash:"))
        return {};
    const juce::uint32 length = xdataLengths[presetId];
    // Without usable data the stored hash is dropped too, so that an earlier one is not taken for
    // the current contents.
    if (xbuffers[presetId] == nullptr || length == 0 || length > kDataCapacity)
    {
        xhashes[presetId] = {};
        return {};
    }
    return xstoreHash (presetId, hashOffsetDSPDorvanPreset, kHeaderSize + length);
}

juce::String XDSPDorvanPreset::XgetPresetName (juce::uint16 presetId)
{
    if (! xcheckID (presetId, "XDSPDorvanPreset->XgetPresetName:"))
        return {};
    if (xbuffers[presetId] == nullptr)
        return {};
    const juce::uint8* field = xbuffers[presetId].get() + nameOffsetDSPDorvanPreset;
    // The length is looked up within the 32 bytes because a name that fills the field leaves no
    // room for a closing zero.
    return XRecordText::XtextFromBytes (field, (size_t) XUtility::XgetFixedFieldTextLength (field, (int) nameSizeDSPDorvanPreset));
}

bool XDSPDorvanPreset::XwriteNextPresetValue (juce::uint16 presetId, const juce::String& target, int value)
{
    if (! xcheckID (presetId, "XDSPDorvanPreset->XwriteNextPresetValue:"))
        return false;
    juce::uint8* slot = xbuffers[presetId].get();
    if (slot == nullptr || xdataLengths[presetId] > kDataCapacity)
        return false;

    // Works on a copy of the length: if the segment is refused, neither xdataLengths nor the
    // header length changes.
    juce::uint32 position = xdataLengths[presetId];
    if (! XUtility::XaddNextIntegerSegmentToBuffer (reinterpret_cast<char*> (slot + kHeaderSize), kDataCapacity,
                                                    position, target, value))
        return false;
    // The segment position counts from the end of the header, so the header size is added to get
    // the written extent of the slot.
    xmarkWritten (presetId, kHeaderSize + position);
    xdataLengths[presetId] = position;
    writeLong (slot + lengthOffset, position);
    return true;
}

juce::uint32 XDSPDorvanPreset::XgetFilledPresetSize (juce::uint16 presetId)
{
    // An id out of range answers the bare header size, without a log entry.
    if (presetId >= kMaxSlots)
        return kHeaderSize;
    return kHeaderSize + juce::jmin (xdataLengths[presetId], kDataCapacity);
}

// Call it first with position 0 and then with the position it left behind, until it returns false.
// The position counts from the first data byte, not from the slot start.
bool XDSPDorvanPreset::XobtainParamIDAndDateFromBuffer (juce::uint16 presetId, juce::uint32& position,
                                                        XDSPBernowParameterID& id, int& value)
{
    if (! xcheckID (presetId, "XDSPDorvanPreset->XobtainParamIDAndDateFromBuffer:"))
        return false;
    if (position > maxPosition || position >= xslotSize)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XDSPDorvanPreset->XobtainParamIDAndDateFromBuffer: BufferIndex out of range."
                                   + juce::String (" Max size of buffer:") + juce::String ((int) kDataCapacity)
                                   + " pointer:" + juce::String (position));
        return false;
    }
    // The recorded length is capped at the capacity, which keeps the reader inside the slot.
    const juce::uint32 length = juce::jmin (xdataLengths[presetId], kDataCapacity);
    if (xbuffers[presetId] == nullptr || length < 1)
        return false;
    xensureFilled (presetId, kHeaderSize + length);

    const char* name = nullptr;
    const char* valueText = nullptr;
    int nameLength = 0, valueLength = 0;
    if (! XUtility::XreadNextSegmentFromBuffer (reinterpret_cast<const char*> (xbuffers[presetId].get() + kHeaderSize),
                                                length, position, name, nameLength, valueText, valueLength)
        || name == nullptr || nameLength <= 0)
        return false;

    // Device bytes: any byte sequence reads as text, and the number saturates.
    value = valueLength > 0 ? XUtility::XreadLeadingInteger (XRecordText::XtextFromBytes (valueText, (size_t) valueLength)) : 0;

    const auto target = XRecordText::XtextFromBytes (name, (size_t) nameLength);
    id.XsetDevicePhysicalID ((juce::int64) xdeviceId);
    // A target that cannot be decoded is logged, yet the call still returns true with the value
    // set and the position moved on, so a loop over the preset continues with the next segment.
    if (! id.XparseTargetPath (target))
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XDSPDorvanPreset->XobtainParamIDAndDateFromBuffer: Cannot decode target : " + target);
    id.XgetPackedID();
    return true;
}
