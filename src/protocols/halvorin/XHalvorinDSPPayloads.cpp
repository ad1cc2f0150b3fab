/*
 * Puts DSP addresses and values into the bound bytes of a frame and takes them out again. Each
 * load or read first asks for its place, through xfield or xentry, and goes on to the address
 * functions only when the whole place is there. In the multi payloads the count word at the start
 * decides both the payload size and how many entries are readable.
 */
#include "protocols/halvorin/XHalvorinDSPPayloads.h"

void XHalvorinDSPReadPayload::XloadParameterID (const XDSPParameterID* parameterId)
{
    // The address functions advance the pointer they are given; p is a local copy, so the
    // payload's own binding does not move.
    auto* p = xfield (0, XDSP_ADDRESS_SIZE);
    if (p != nullptr)
        XwriteDSPAddress (p, parameterId, xwriteFlag);
}

void XHalvorinDSPReadPayload::XreadParameterID (XDSPParameterID* parameterId) const
{
    const juce::uint8* p = xfield (0, XDSP_ADDRESS_SIZE);
    if (p != nullptr)
        XreadDSPAddress (p, parameterId);
}

void XHalvorinDSPWritePayload::XloadParameterValue (const XDSPParameterID* parameterId, juce::int32 value)
{
    // Address and value are asked for as one piece of 18 bytes, so a short buffer never gets an
    // address without its value.
    auto* p = xfield (0, XDSP_ADDRESS_AND_VALUE_SIZE);
    if (p != nullptr)
        XwriteDSPAddressAndValue (p, parameterId, value, XgetWriteFlag());
}

void XHalvorinDSPWritePayload::XreadParameterValue (XDSPParameterID* parameterId, juce::int32& value) const
{
    const juce::uint8* p = xfield (0, XDSP_ADDRESS_AND_VALUE_SIZE);
    if (p != nullptr)
        XreadDSPAddressAndValue (p, parameterId, value);
}

void XHalvorinDSPMultiPayload::XloadParameterCount (juce::uint16 count)
{
    // The limit keeps XgetPayloadSize within XgetMaxPayloadSize for a count written here.
    xwrite16 (0, (juce::uint16) juce::jmin<int> (count, XMAX_ENTRIES));
}

juce::uint16 XHalvorinDSPMultiPayload::XgetParameterCount() const
{
    juce::uint16 count = 0;
    xread16 (0, count);
    return count;
}

int XHalvorinDSPMultiPayload::XgetNumEntriesPresent() const
{
    const juce::uint32 available = XgetAvailableBytes();
    if (available < 2)
        return 0;
    // Callers ask once an entry. The listed entries are nearly always all
    // there, which a product tells; only a cut frame needs the (slow)
    // division for the whole entries it holds.
    const int listed = juce::jmin ((int) XgetParameterCount(), (int) XMAX_ENTRIES);
    if ((juce::uint64) listed * xentrySize <= available - 2)
        return listed;
    // A multi read with 50 bytes bound and a count of 5 needs 70 bytes of entries but has 48, so
    // 48 / 14 = 3 whole entries are reported.
    return (int) ((available - 2) / xentrySize);
}

juce::uint8* XHalvorinDSPMultiPayload::xentry (int index) const
{
    // A negative index must be turned away before the cast to unsigned below, which would make a
    // huge offset of it.
    if (index < 0 || index >= XMAX_ENTRIES)
        return nullptr;
    return xfield (2 + xentrySize * (juce::uint32) index, xentrySize);
}

void XHalvorinDSPMultiReadPayload::XloadParameterID (int index, const XDSPParameterID* parameterId)
{
    auto* p = xentry (index);
    if (p != nullptr)
        XwriteDSPAddress (p, parameterId, false);
}

void XHalvorinDSPMultiReadPayload::XreadParameterID (int index, XDSPParameterID* parameterId) const
{
    const juce::uint8* p = xentry (index);
    if (p != nullptr)
        XreadDSPAddress (p, parameterId);
}

void XHalvorinDSPMultiWritePayload::XloadParameterValue (int index, const XDSPParameterID* parameterId, juce::int32 value)
{
    auto* p = xentry (index);
    if (p != nullptr)
        XwriteDSPAddressAndValue (p, parameterId, value, false);
}

void XHalvorinDSPMultiWritePayload::XreadParameterValue (int index, XDSPParameterID* parameterId, juce::int32& value) const
{
    const juce::uint8* p = xentry (index);
    if (p != nullptr)
        XreadDSPAddressAndValue (p, parameterId, value);
}
