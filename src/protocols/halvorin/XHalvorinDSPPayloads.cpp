#include "protocols/halvorin/XHalvorinDSPPayloads.h"

void XHalvorinDSPReadPayload::XloadParameterID (const XDSPParameterID* parameterId)
{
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
    if (XgetAvailableBytes() < 2)
        return 0;
    const int whole = (int) ((XgetAvailableBytes() - 2) / xentrySize);
    return juce::jmin ((int) XgetParameterCount(), (int) XMAX_ENTRIES, whole);
}

juce::uint8* XHalvorinDSPMultiPayload::xentry (int index) const
{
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
