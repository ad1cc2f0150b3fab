/*
 * Turns record fields into XML attribute text and back. The writers measure the UTF-8 bytes once
 * and pass them on to the shared XML byte writers, whose result they return. The readers fetch the
 * attribute's text, which is empty when the attribute is missing, and parse it here or in
 * XUtilityAddress. No state is kept between calls.
 */
#include "records/XRecordAttributes.h"
#include "core/util/XXmlBytes.h"
#include "core/util/XUtilityAddress.h"
#include "core/util/XUtilityText.h"
#include <cstring>

bool XRecordAttributes::XwriteAttribute (juce::OutputStream& out, const char* name, const juce::String& value)
{
    // The pointer belongs to the string's own storage, so it is good only while the value lives
    // unchanged.
    const char* bytes = value.toRawUTF8();
    return XwriteXmlAttributeBytes (out, name, bytes, std::strlen (bytes));
}

bool XRecordAttributes::XwriteEscapedAttribute (juce::OutputStream& out, const char* name, const juce::String& value)
{
    // The text's bytes are UTF-8 up to the terminating zero: their length
    // without a walk character by character.
    const char* bytes = value.toRawUTF8();
    return XwriteXmlEscapedAttributeBytes (out, name, bytes, std::strlen (bytes));
}

juce::uint64 XRecordAttributes::XreadDecimal (const juce::XmlElement& element, const char* name)
{
    return XreadDecimalText (element.getStringAttribute (name));
}

juce::uint64 XRecordAttributes::XreadDecimalText (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();

    const bool negative = *p == '-';
    if (negative)
        ++p;

    juce::uint64 value = 0;
    for (;;)
    {
        // The terminating zero is below '0', so it ends the loop like any other non-digit; an
        // empty text gives 0.
        const auto c = p.getAndAdvance();
        if (c < '0' || c > '9')
            break;
        // Unsigned arithmetic wraps modulo 2^64, which keeps the low 64 bits of a longer number.
        value = value * 10 + (juce::uint64) (c - '0');
    }

    // Subtracting from zero gives the two's complement: "-1" becomes 2^64 - 1, and a caller
    // keeping 8 bits sees 255.
    return negative ? (juce::uint64) 0 - value : value;
}

bool XRecordAttributes::XreadTrueFlag (const juce::XmlElement& element, const char* name)
{
    return element.getStringAttribute (name) == "TRUE";
}

void XRecordAttributes::XreadIPv4 (const juce::XmlElement& element, const char* name, juce::uint8* address)
{
    XUtilityAddress::XparseIPAddress (element.getStringAttribute (name), address);
}

void XRecordAttributes::XreadMAC (const juce::XmlElement& element, const char* name, juce::uint8* mac)
{
    XUtilityAddress::XparseMACAddress (element.getStringAttribute (name), mac);
}

juce::String XRecordAttributes::XmacText (const juce::uint8* mac)
{
    if (mac == nullptr)
        return {};
    // Put together in place: every device record of the devices list writes one.
    static constexpr char digits[] = "0123456789ABCDEF";
    // Six groups of two digits and a dash take 18 characters, with no terminating zero.
    char text[6 * 3];
    for (int i = 0; i < 6; ++i)
    {
        text[i * 3] = digits[mac[i] >> 4];
        text[i * 3 + 1] = digits[mac[i] & 0x0F];
        text[i * 3 + 2] = '-';
    }
    // The length drops the dash after the last pair, leaving 17 characters.
    return juce::String (text, sizeof (text) - 1);
}

juce::String XRecordAttributes::XflagText (bool flag)
{
    return flag ? "TRUE" : "FALSE";
}

juce::String XRecordAttributes::XipText (const juce::uint8* address)
{
    return XUtilityAddress::XipAddressToString (address);
}

juce::String XRecordAttributes::XnumberedName (const char* prefix, int n)
{
    return prefix + juce::String (n);
}
