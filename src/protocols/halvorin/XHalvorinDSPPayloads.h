#pragma once
#include "protocols/halvorin/XHalvorinDSPAddress.h"
#include "protocols/halvorin/XHalvorinPayload.h"

// The four DSP payloads (see XHalvorinDSPAddress.h for the address):
//   single read    address                                  14 bytes
//   single write   address (bit 15 set), value               18 bytes
//   multi read     count, count addresses                    2 + 14 x count, at most 982
//   multi write    count, count entries (address, value)     2 + 18 x count, at most 1262
// Multi payloads hold at most 70 entries; their current size follows the count
// word in the buffer. Every operation does nothing without a parameter id, and
// nothing for an entry that is not wholly inside the bytes bound.

class XHalvorinDSPReadPayload : public XHalvorinPayload
{
public:
    XHalvorinDSPReadPayload() : XHalvorinDSPReadPayload (false) {}

    juce::uint32 XgetPayloadSize() const override { return XDSP_ADDRESS_SIZE; }
    juce::uint32 XgetMaxPayloadSize() const override { return XDSP_ADDRESS_SIZE; }

    // Writes the address, bit 15 from the payload's write flag.
    void XloadParameterID (const XDSPParameterID* parameterId);
    void XreadParameterID (XDSPParameterID* parameterId) const;
    bool XgetWriteFlag() const { return xwriteFlag; }

protected:
    explicit XHalvorinDSPReadPayload (bool writeFlag) : xwriteFlag (writeFlag) {}

private:
    const bool xwriteFlag;
};

class XHalvorinDSPWritePayload : public XHalvorinDSPReadPayload
{
public:
    XHalvorinDSPWritePayload() : XHalvorinDSPReadPayload (true) {}

    juce::uint32 XgetPayloadSize() const override { return XDSP_ADDRESS_AND_VALUE_SIZE; }
    juce::uint32 XgetMaxPayloadSize() const override { return XDSP_ADDRESS_AND_VALUE_SIZE; }

    // The address (bit 15 set) and the value.
    void XloadParameterValue (const XDSPParameterID* parameterId, juce::int32 value);
    void XreadParameterValue (XDSPParameterID* parameterId, juce::int32& value) const;
};

// What the two multi payloads share: the count word and the entry places.
class XHalvorinDSPMultiPayload : public XHalvorinPayload
{
public:
    static constexpr int XMAX_ENTRIES = 70;

    juce::uint32 XgetPayloadSize() const override { return 2 + xentrySize * (juce::uint32) XgetParameterCount(); }
    juce::uint32 XgetMaxPayloadSize() const override { return 2 + xentrySize * XMAX_ENTRIES; }

    // Writes the count, 70 for anything above.
    void XloadParameterCount (juce::uint16 count);
    // The count word as it stands, without any limit; 0 when it is not bound.
    juce::uint16 XgetParameterCount() const;
    // The entries that can be read: the count, at most 70 and at most as many
    // whole entries as the bytes bound hold.
    int XgetNumEntriesPresent() const;

protected:
    explicit XHalvorinDSPMultiPayload (juce::uint32 entrySize) : xentrySize (entrySize) {}
    // The place of an entry below 70 that lies wholly inside the bytes bound.
    juce::uint8* xentry (int index) const;

private:
    const juce::uint32 xentrySize;
};

class XHalvorinDSPMultiReadPayload : public XHalvorinDSPMultiPayload
{
public:
    XHalvorinDSPMultiReadPayload() : XHalvorinDSPMultiPayload (XDSP_ADDRESS_SIZE) {}

    // The address of entry index (at 2 + 14 x index) when index is below 70.
    void XloadParameterID (int index, const XDSPParameterID* parameterId);
    void XreadParameterID (int index, XDSPParameterID* parameterId) const;
};

class XHalvorinDSPMultiWritePayload : public XHalvorinDSPMultiPayload
{
public:
    XHalvorinDSPMultiWritePayload() : XHalvorinDSPMultiPayload (XDSP_ADDRESS_AND_VALUE_SIZE) {}

    // Entry index (at 2 + 18 x index) when index is below 70; the address is
    // written with bit 15 clear.
    void XloadParameterValue (int index, const XDSPParameterID* parameterId, juce::int32 value);
    void XreadParameterValue (int index, XDSPParameterID* parameterId, juce::int32& value) const;
};
