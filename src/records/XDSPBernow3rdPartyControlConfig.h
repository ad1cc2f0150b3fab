#pragma once
#include "core/Juce.h"

// The 3rd-party control configuration of one DSP device: a buffer of fixed-size
// entries naming the parameters that other makers' control systems may change.
// A new buffer is 0xFF except its entry count (0); writers leave every byte
// they do not write at 0xFF. The families fix the count's width, the entry
// size and the maximum (XDSPDorvan3rdPartyControlConfig,
// XDSPHalvorin3rdPartyControlConfig).
//
// Shared by reference count between the device, the compile and the push; the
// last holder's release deletes it.
class XDSPBernow3rdPartyControlConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPBernow3rdPartyControlConfig>;

    ~XDSPBernow3rdPartyControlConfig() override;

    // A new 0xFF buffer with count 0; the device id becomes 0.
    virtual void XresetConfig();
    virtual int XgetNumOfConfig() const = 0;

    // The cache file "<device id>_3rdParty.dat": the whole buffer.
    bool XwriteToCacheFile() const;

    // MD5 text of the whole buffer, computed on every call.
    juce::String XgetHash() const;

    const juce::uint8* XgetBuffer() const { return xbuffer.get(); }
    // The buffer to read a device's configuration into (XgetCapacity bytes).
    juce::uint8* XgetBuffer() { return xbuffer.get(); }
    juce::uint32 XgetCapacity() const { return xcapacity; }
    int XgetMaxEntries() const { return xmaxEntries; }
    juce::uint64 XgetDeviceID() const { return xdeviceId; }
    void XsetDeviceID (juce::uint64 deviceId) { xdeviceId = deviceId; }

protected:
    XDSPBernow3rdPartyControlConfig (int maxEntries, juce::uint32 capacity);
    // Writes the fields every entry shares: the name (its first 33 bytes,
    // zero-padded), the flags and the two further bytes.
    static void xwriteEntryHead (juce::uint8* entry, const juce::String& name, juce::uint8 flags,
                                 juce::uint8 stringType, juce::uint8 further);
    static void xwriteLong (juce::uint8* at, juce::uint32 value);
    // Allocates the 0xFF buffer of the capacity.
    void xallocate();

    int xmaxEntries;
    juce::HeapBlock<juce::uint8> xbuffer;
    juce::uint32 xcapacity;
    juce::uint64 xdeviceId = 0;

    JUCE_DECLARE_NON_COPYABLE (XDSPBernow3rdPartyControlConfig)
};
