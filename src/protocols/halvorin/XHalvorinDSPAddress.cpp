#include "protocols/halvorin/XHalvorinDSPAddress.h"
#include "core/util/XUtility.h"
#include "records/XDSPParameterID.h"
#include <cstring>

namespace
{
    constexpr int kNameSize = 8;
}

void XwriteDSPAddress (juce::uint8*& position, const XDSPParameterID* parameterId, bool writeFlag)
{
    if (parameterId == nullptr || position == nullptr)
        return;
    auto* p = position;
    XUtility::XcopyTextToFixedField (reinterpret_cast<char*> (p), kNameSize, parameterId->XgetModuleName());
    p[8] = parameterId->XgetModuleType();
    const juce::uint16 word = (juce::uint16) ((parameterId->XgetModuleID() & 0x7FFF) | (writeFlag ? 0x8000 : 0));
    p[9] = (juce::uint8) (word >> 8);
    p[10] = (juce::uint8) word;
    p[11] = parameterId->XgetChannelID();
    p[12] = parameterId->XgetAuxID();
    p[13] = parameterId->XgetParameterNumber();
    position += XDSP_ADDRESS_SIZE;
}

void XreadDSPAddress (const juce::uint8*& position, XDSPParameterID* parameterId)
{
    if (parameterId == nullptr || position == nullptr)
        return;
    const auto* p = position;
    parameterId->XsetModuleName (XUtility::XgetTextFromFixedField (p, kNameSize));
    parameterId->XsetModuleType (p[8]);
    parameterId->XsetModuleID ((juce::uint16) (((p[9] << 8) | p[10]) & 0x7FFF));
    parameterId->XsetChannelID (p[11]);
    parameterId->XsetAuxID (p[12]);
    parameterId->XsetParameterNumber (p[13]);
    position += XDSP_ADDRESS_SIZE;
}

void XreadDSPAddressAndValue (const juce::uint8*& position, XDSPParameterID* parameterId, juce::int32& value)
{
    if (parameterId == nullptr || position == nullptr)
        return;
    XreadDSPAddress (position, parameterId);
    const auto* p = position;
    value = (juce::int32) (((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3]);
    position += 4;
}

void XwriteDSPAddressAndValue (juce::uint8*& position, const XDSPParameterID* parameterId, juce::int32 value, bool writeFlag)
{
    if (parameterId == nullptr || position == nullptr)
        return;
    XwriteDSPAddress (position, parameterId, writeFlag);
    XUtility::XwriteUInt32BigEndian ((juce::uint32) value, position);
    position += 4;
}
