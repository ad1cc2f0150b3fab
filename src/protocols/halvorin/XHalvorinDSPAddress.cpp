#include "protocols/halvorin/XHalvorinDSPAddress.h"
#include "core/util/XUtility.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPParameterID.h"
#include <array>
#include <cstring>
#include <typeinfo>

namespace
{
    constexpr int kNameSize = 8;

    // The text of a module name field. A device's frames name the same few
    // modules over and over (a multi frame up to 70 times), so each thread
    // keeps the texts it made last by their eight bytes, and an id takes a
    // shared copy of the text instead of a new one.
    const juce::String& moduleNameOf (const juce::uint8* field)
    {
        struct Entry
        {
            juce::uint64 bytes = 0;
            bool made = false;
            juce::String text;
        };
        thread_local std::array<Entry, 64> made;

        juce::uint64 bytes = 0;
        std::memcpy (&bytes, field, kNameSize);
        auto& entry = made[(size_t) ((bytes * 0x9E3779B97F4A7C15ull) >> 58)];
        if (! entry.made || entry.bytes != bytes)
        {
            entry.text = XUtility::XgetTextFromFixedField (field, kNameSize);
            entry.bytes = bytes;
            entry.made = true;
        }
        return entry.text;
    }

    // The name's UTF-8 bytes, cut at 8, zero-filled. A text ends at its first
    // zero byte, so no more than the field's 8 bytes of it are ever looked at.
    // Gathered in a zeroed word and stored at once: a copy and a fill of
    // lengths known only at run time cost more than the few bytes they move.
    void writeNameField (juce::uint8* field, const juce::String& name)
    {
        const char* text = name.toRawUTF8();
        juce::uint8 bytes[kNameSize] {};
        for (int n = 0; n < kNameSize && text[n] != 0; ++n)
            bytes[n] = (juce::uint8) text[n];
        std::memcpy (field, bytes, (size_t) kNameSize);
    }
}

void XwriteDSPAddress (juce::uint8*& position, const XDSPParameterID* parameterId, bool writeFlag)
{
    if (parameterId == nullptr || position == nullptr)
        return;
    auto* p = position;
    juce::uint16 moduleId = 0;
    if (typeid (*parameterId) == typeid (XDSPBernowParameterID))
    {
        // The maker's own ids, which nearly every frame carries (a multi frame
        // up to 70 of them): their fields are read where they are kept,
        // without a copy of the name per entry.
        const auto& id = static_cast<const XDSPBernowParameterID&> (*parameterId);
        const auto& module = id.XgetModuleAddress();
        const auto& address = id.XgetParameterAddress();
        writeNameField (p, module.XgetModuleName());
        p[8] = address.XgetModuleType();
        moduleId = module.XgetModuleID();
        p[11] = address.XgetChannelID();
        p[12] = address.XgetAuxID();
        p[13] = address.XgetParameterNumber();
    }
    else
    {
        writeNameField (p, parameterId->XgetModuleName());
        p[8] = parameterId->XgetModuleType();
        moduleId = parameterId->XgetModuleID();
        p[11] = parameterId->XgetChannelID();
        p[12] = parameterId->XgetAuxID();
        p[13] = parameterId->XgetParameterNumber();
    }
    const juce::uint16 word = (juce::uint16) ((moduleId & 0x7FFF) | (writeFlag ? 0x8000 : 0));
    p[9] = (juce::uint8) (word >> 8);
    p[10] = (juce::uint8) word;
    position += XDSP_ADDRESS_SIZE;
}

void XreadDSPAddress (const juce::uint8*& position, XDSPParameterID* parameterId)
{
    if (parameterId == nullptr || position == nullptr)
        return;
    const auto* p = position;
    const auto& name = moduleNameOf (p);
    const auto moduleId = (juce::uint16) (((p[9] << 8) | p[10]) & 0x7FFF);
    if (typeid (*parameterId) == typeid (XDSPBernowParameterID))
    {
        // The maker's own ids, as in the writer: all fields in one call.
        static_cast<XDSPBernowParameterID&> (*parameterId).XsetOlderFamilyAddress (name, p[8], moduleId, p[11], p[12], p[13]);
    }
    else
    {
        parameterId->XsetModuleName (name);
        parameterId->XsetModuleType (p[8]);
        parameterId->XsetModuleID (moduleId);
        parameterId->XsetChannelID (p[11]);
        parameterId->XsetAuxID (p[12]);
        parameterId->XsetParameterNumber (p[13]);
    }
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
    auto* p = position;
    const auto v = (juce::uint32) value;
    p[0] = (juce::uint8) (v >> 24);
    p[1] = (juce::uint8) (v >> 16);
    p[2] = (juce::uint8) (v >> 8);
    p[3] = (juce::uint8) v;
    position += 4;
}
