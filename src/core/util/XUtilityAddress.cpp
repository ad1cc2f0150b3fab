/*
 * Converts IPv4 and MAC addresses between text, bytes and numbers, and checks an IP configuration.
 * The parsers in the unnamed namespace write each byte as soon as it is read and stop at the first
 * error; the public functions around them zero the output on failure, so callers never see half an
 * address. Whatever takes dotted text goes through XparseIPAddress and so accepts the same forms.
 * Nothing is kept between calls, and the caller supplies arrays of 4 or 6 bytes whose length is
 * not checked.
 */
#include "core/util/XUtilityAddress.h"
#include "core/constants/XCharacterConstants.h"
#include "text/XLocalisedText.h"
#include <charconv>

namespace
{
    constexpr int kIPv4Bytes = 4;
    constexpr int kMACBytes = 6;

    // One number of a dotted address: digits with at most a leading minus sign,
    // read as a decimal integer that must lie from 0 to 255. The only part with a
    // minus sign that passes is "-0", which reads as 0.
    bool xreadAddressPart (const juce::String& part, juce::uint8& byte)
    {
        // The empty text needs its own test, because containsOnly is true for it.
        if (part.isEmpty() || ! part.containsOnly (XCHARS_INTEGER))
            return false;

        // A minus sign after the first character is refused here, so the loop below meets digits
        // only.
        if (part.lastIndexOf (XCHARS_MINUS) > 0)
            return false;

        auto p = part.getCharPointer();
        const bool negative = *p == '-';
        if (negative)
            ++p;

        if (p.isEmpty())
            return false; // a sign without digits is no number

        // The limit is tested after each digit, so the value never passes 2559 (255 * 10 + 9) and
        // cannot overflow, however long the text. Leading zeros add nothing: "007" reads as 7.
        int value = 0;
        for (; ! p.isEmpty(); ++p)
        {
            value = value * 10 + (int) (*p - '0');
            if (value > 255)
                return false;
        }

        // "-5" and "-00" are refused here.
        if (negative && part != "-0")
            return false;

        byte = (juce::uint8) value;
        return true;
    }

    int xhexValue (juce::juce_wchar c)
    {
        if (c >= '0' && c <= '9') return (int) (c - '0');
        if (c >= 'a' && c <= 'f') return (int) (c - 'a' + 10);
        if (c >= 'A' && c <= 'F') return (int) (c - 'A' + 10);
        return -1;
    }

    // The first three parts each end at a dot and the last takes all that remains, so in
    // "1.2.3.4.5" it is "4.5", which fails as a number. Bytes read before a failure stay written;
    // the caller clears them.
    bool xparseIPAddress (const juce::String& text, juce::uint8* address)
    {
        int start = 0;

        for (int i = 0; i < kIPv4Bytes - 1; ++i)
        {
            const int dot = text.indexOf (start, XCHARS_DECIMAL_POINT);
            if (dot <= start)
                return false; // no further dot, or an empty part

            if (! xreadAddressPart (text.substring (start, dot), address[i]))
                return false;

            start = dot + 1;
        }

        return xreadAddressPart (text.substring (start), address[kIPv4Bytes - 1]);
    }

    bool xparseMACAddress (const juce::String& text, juce::uint8* mac)
    {
        const int length = text.length();

        for (int i = 0; i < kMACBytes; ++i)
        {
            // Pair i starts at 3 * i, two digits and a separator further each time. A single digit
            // in one of the first five places pulls the separator into the pair, and the hex test
            // refuses it.
            const int start = 3 * i;
            if (start >= length)
                return false;

            const auto pair = text.substring (start, start + 2);
            if (pair.isEmpty() || ! pair.containsOnly (XCHARS_HEX))
                return false;

            int value = 0;
            for (auto p = pair.getCharPointer(); ! p.isEmpty(); ++p)
                value = value * 16 + xhexValue (*p);

            if (i < kMACBytes - 1)
            {
                // The length is tested before the separator is read; the sixth pair needs none.
                if (start + 2 >= length || ! XCHARS_MAC_SEPARATORS.containsChar (text[start + 2]))
                    return false;
            }

            mac[i] = (juce::uint8) value;
        }

        return true;
    }
}

bool XUtilityAddress::XparseIPAddress (const juce::String& text, juce::uint8* address)
{
    if (address == nullptr)
        return false;

    std::fill (address, address + kIPv4Bytes, (juce::uint8) 0);

    if (xparseIPAddress (text, address))
        return true;

    std::fill (address, address + kIPv4Bytes, (juce::uint8) 0);
    return false;
}

juce::uint32 XUtilityAddress::XipAddressToUInt32 (const juce::String& text)
{
    juce::uint8 bytes[kIPv4Bytes] {};
    if (! XparseIPAddress (text, bytes))
        return 0;

    return ((juce::uint32) bytes[0] << 24) | ((juce::uint32) bytes[1] << 16)
         | ((juce::uint32) bytes[2] << 8) | (juce::uint32) bytes[3];
}

juce::String XUtilityAddress::XipAddressToString (const juce::uint8* address)
{
    if (address == nullptr)
        return {};

    // Put together in place: the devices list writes several for every device.
    char text[16];
    char* at = text;
    for (int i = 0; i < kIPv4Bytes; ++i)
    {
        if (i > 0)
            *at++ = '.';
        at = std::to_chars (at, text + sizeof (text), (int) address[i]).ptr;
    }
    return juce::String (text, (size_t) (at - text));
}

juce::String XUtilityAddress::XuInt32ToIPAddressString (juce::uint32 value)
{
    juce::uint8 bytes[kIPv4Bytes];
    XwriteUInt32BigEndian (value, bytes);
    return XipAddressToString (bytes);
}

void XUtilityAddress::XwriteUInt32BigEndian (juce::uint32 value, juce::uint8* destination)
{
    if (destination == nullptr)
        return;

    destination[0] = (juce::uint8) (value >> 24);
    destination[1] = (juce::uint8) (value >> 16);
    destination[2] = (juce::uint8) (value >> 8);
    destination[3] = (juce::uint8) value;
}

bool XUtilityAddress::XparseMACAddress (const juce::String& text, juce::uint8* mac)
{
    if (mac == nullptr)
        return false;

    if (xparseMACAddress (text, mac))
        return true;

    std::fill (mac, mac + kMACBytes, (juce::uint8) 0);
    return false;
}

juce::uint64 XUtilityAddress::XmacAddressToUInt64 (const juce::uint8* mac)
{
    if (mac == nullptr)
        return 0;

    // The bytes 00 1a 2b 3c 4d 5e give 0x1A2B3C4D5E; the top 16 bits stay zero.
    juce::uint64 value = 0;
    for (int i = 0; i < kMACBytes; ++i)
        value = (value << 8) | mac[i];

    return value;
}

juce::String XUtilityAddress::XmacAddressToString (const juce::uint8* mac)
{
    if (mac == nullptr)
        return {};

    juce::String text;
    for (int i = 0; i < kMACBytes; ++i)
    {
        if (i > 0)
            text << XCHARS_MINUS;

        // toHexString drops leading zeros, so 0x0a comes as "a" and is padded to "0a".
        text << juce::String::toHexString ((int) mac[i]).paddedLeft ('0', 2);
    }

    return text;
}

void XUtilityAddress::XuInt64ToMACAddress (juce::uint8* mac, juce::uint64 value)
{
    if (mac == nullptr)
        return;

    // Filled from the last byte back, taking the lowest 8 bits each time; bits above the 48th are
    // dropped.
    for (int i = kMACBytes - 1; i >= 0; --i)
    {
        mac[i] = (juce::uint8) (value & 0xFF);
        value >>= 8;
    }
}

// --- 4-byte addresses ------------------------------------------------------------------------

namespace
{
    constexpr int kMessageZeroAddress = 351;
    constexpr int kMessageOtherSegment = 352;

    // A missing address counts as zero, which lets XvalidateIPConfiguration read all three arrays
    // without a further null test.
    bool xisZeroAddress (const juce::uint8* address)
    {
        return address == nullptr
            || (address[0] == 0 && address[1] == 0 && address[2] == 0 && address[3] == 0);
    }
}

bool XUtilityAddress::XareAddressesEqual (const juce::uint8* first, const juce::uint8* second)
{
    // With at least one null the pointers are equal only when both are null.
    if (first == nullptr || second == nullptr)
        return first == second;

    return std::equal (first, first + 4, second);
}

juce::uint32 XUtilityAddress::XaddressToUInt32 (const juce::uint8* address)
{
    if (address == nullptr)
        return 0;

    return ((juce::uint32) address[0] << 24) | ((juce::uint32) address[1] << 16)
         | ((juce::uint32) address[2] << 8) | (juce::uint32) address[3];
}

bool XUtilityAddress::XisInSubnetOfAny (const juce::uint8* address,
                                     const juce::StringArray& dottedAddresses,
                                     const juce::uint8* subnetMask)
{
    if (address == nullptr || subnetMask == nullptr)
        return false;

    for (const auto& text : dottedAddresses)
    {
        juce::uint8 other[4];
        if (! XparseIPAddress (text, other))
            continue;

        bool same = true;
        for (int i = 0; i < 4 && same; ++i)
            same = (other[i] & subnetMask[i]) == (address[i] & subnetMask[i]);

        if (same)
            return true;
    }

    return false;
}

bool XUtilityAddress::XvalidateIPConfiguration (const juce::uint8* address,
                                             const juce::uint8* gateway,
                                             const juce::uint8* subnetMask,
                                             bool dhcp,
                                             juce::String& message)
{
    // With DHCP the three addresses are not looked at and may be null or zero.
    if (dhcp)
        return true;

    if (xisZeroAddress (address) || xisZeroAddress (gateway) || xisZeroAddress (subnetMask))
    {
        message = XgetMessageText (kMessageZeroAddress);
        return false;
    }

    for (int i = 0; i < 4; ++i)
    {
        if ((gateway[i] & subnetMask[i]) != (address[i] & subnetMask[i]))
        {
            message = XgetMessageText (kMessageOtherSegment);
            return false;
        }
    }

    return true;
}
