#pragma once
#include "core/Juce.h"

// The compiled preset data of one DSP device: one slot per preset id, each a
// byte buffer in the layout the device loads (a new buffer is 0xFF and every
// byte not written stays 0xFF), with its MD5 hash text and its data length.
// The families lay out their slots (XDSPDorvanPreset, XDSPHalvorinPreset).
//
// Shared by reference count between the device, the compile and the push; the
// last holder's release deletes it. It has no lock: every compile builds a new
// record. Every operation that takes a preset id refuses an id not below the
// slot count with a level-1 line naming the operation.
class XDSPBernowPreset : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPBernowPreset>;

    static constexpr int kMaxSlots = 200;

    XDSPBernowPreset();
    ~XDSPBernowPreset() override;

    // Stores the device id; every slot's existing buffer becomes 0xFF again,
    // its hash empty and its data length 0 (buffers stay allocated).
    virtual void XresetPresets (juce::uint64 deviceId);
    // Creates the slot buffer if there is none and empties its hash and
    // length; the families then write their header fields.
    virtual bool XenablePreset (juce::uint16 presetId, const juce::String& name, bool noMute);
    // Whether the slot has a buffer (the families add their own condition).
    virtual bool XhasPreset (juce::uint16 presetId);
    // Computes, stores (also inside the slot) and returns the slot's hash.
    virtual juce::String XgenerateHash (juce::uint16 presetId) = 0;
    virtual juce::String XgetPresetName (juce::uint16 presetId) = 0;
    // The cache file "<device id>_Preset.dat" (the families' formats).
    virtual bool XloadFromCacheFile() = 0;
    virtual bool XwriteToCacheFile() = 0;
    // Appends one value; the base answers false with a "Program error" line.
    virtual bool XwriteNextPresetValue (juce::uint16 presetId, const juce::String& target, int value);
    virtual bool XwriteNextPresetValue (juce::uint16 presetId, int value);
    virtual bool XwriteNextDisabledPresetValue (juce::uint16 presetId);
    // The bytes of the slot that are sent and cached.
    virtual juce::uint32 XgetFilledPresetSize (juce::uint16 presetId) = 0;

    void XclearPreset (juce::uint16 presetId);
    void XclearAllPresets();
    juce::String XgetHash (juce::uint16 presetId) const;
    void XgenerateAllHashes();
    // The slot's buffer (created 0xFF when missing) with the slot size.
    juce::uint8* XgetEntirePresetBuffer (juce::uint16 presetId, juce::uint32& size);
    // The slot's buffer with XgetFilledPresetSize; null when it has none.
    juce::uint8* XgetFilledPresetBuffer (juce::uint16 presetId, juce::uint32& size);
    // Stores the data length; a length beyond the slot's room (XgetMaxDataLength)
    // is refused with a level-1 line and changes nothing.
    bool XupdatePresetDataSize (juce::uint16 presetId, juce::uint32 length);

    juce::uint64 XgetDeviceID() const { return xdeviceId; }
    void XsetDeviceID (juce::uint64 deviceId) { xdeviceId = deviceId; }
    int XgetSlotCount() const { return xslotCount; }
    juce::uint32 XgetSlotSize() const { return xslotSize; }
    juce::uint32 XgetDataLength (juce::uint16 presetId) const { return presetId < kMaxSlots ? xdataLengths[presetId] : 0; }
    // Most data a slot holds: bytes of segments (main) or values (older).
    virtual juce::uint32 XgetMaxDataLength() const = 0;

protected:
    // False with the operation's "Invalid preset ID:" line for an id not below the slot count.
    bool xcheckID (juce::uint16 presetId, const char* operationText) const;
    juce::uint8* xbufferOf (juce::uint16 presetId) const { return presetId < kMaxSlots ? xbuffers[presetId].get() : nullptr; }
    // Creates the slot buffer when missing (its data length 0) and returns it.
    juce::uint8* xcreateBuffer (juce::uint16 presetId);
    // Makes the slot's bytes below the end hold what they mean: a large slot
    // (the main family's takes a megabyte, most of it never written) is
    // filled with 0xFF only as far as it is used, so a compile of many
    // presets does not write and fault in hundreds of megabytes. Anything
    // that reads or hands out bytes of a slot calls this first.
    void xensureFilled (juce::uint16 presetId, juce::uint32 end);
    // The slot's bytes below the end were written (appended) in full.
    void xmarkWritten (juce::uint16 presetId, juce::uint32 end);
    // Fills the 32 hash bytes with 0xFF, hashes the given bytes, stores the
    // hash and copies it into the field zero-padded.
    juce::String xstoreHash (juce::uint16 presetId, juce::uint32 hashOffset, juce::uint32 hashedBytes);
    // The first 32 bytes of the name's 8-bit text, zero-padded.
    static void xwriteNameField (juce::uint8* field, const juce::String& name);

    juce::uint64 xdeviceId = 0;
    juce::String xhashes[kMaxSlots];
    juce::HeapBlock<juce::uint8> xbuffers[kMaxSlots];
    juce::uint32 xdataLengths[kMaxSlots] {};
    // Per slot, the bytes from the start that hold their content; the rest
    // of the buffer stands for 0xFF and is filled when needed.
    juce::uint32 xfilledTo[kMaxSlots] {};
    int xslotCount = kMaxSlots;
    juce::uint32 xslotSize = 0x5200;

    JUCE_DECLARE_NON_COPYABLE (XDSPBernowPreset)
};
