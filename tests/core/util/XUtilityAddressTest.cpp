/*
 * Checks the conversions between IPv4 and MAC addresses held as bytes, as text and as whole
 * numbers. Each test walks a table, calls an XUtility function per row and, for the formatting
 * functions, feeds the result back through the opposite conversion, so the two directions must
 * agree. Output arrays are mostly filled with 9s beforehand, which shows whether a call really
 * wrote its bytes, zeros included. Null pointers are tried last in each test that has them.
 */
#include "core/util/XUtility.h"
#include <gtest/gtest.h>
#include <array>

namespace
{
    using Quad = std::array<juce::uint8, 4>;
    using Six = std::array<juce::uint8, 6>;
}

// Numbers are decimal even with leading zeros, so "010" is 10 and not octal 8. A minus sign passes
// only as exactly "-0"; "-00" and "-." are refused, as are blanks and line ends around the
// address.
TEST (XUtilityAddress, parseIPAddress)
{
    // For a refused text, address stays {}: the parser has to zero the output and not merely
    // return false.
    struct Case { juce::String text; bool expected; Quad address; };
    const Case cases[] = {
        { "192.168.1.20", true, { 192, 168, 1, 20 } },
        { "010.001.000.255", true, { 10, 1, 0, 255 } },
        { "0.0.0.0", true, { 0, 0, 0, 0 } },
        { "255.255.255.255", true, { 255, 255, 255, 255 } },
        { "-0.0.0.0", true, { 0, 0, 0, 0 } },
        { "1.2.3.-0", true, { 1, 2, 3, 0 } },
        { "-1.0.0.0", false, {} },
        { "-00.0.0.0", false, {} },
        { "1.2.-000.4", false, {} },
        { "-.0.0.0", false, {} },
        { "1.2.3.0-", false, {} },
        { "256.1.1.1", false, {} },
        { "1.2.3.256", false, {} },
        { "1.2.3.99999999999", false, {} },
        { "1.2.3", false, {} },
        { "1.2.3.4.5", false, {} },
        { "1..3.4", false, {} },
        { ".1.2.3", false, {} },
        { "1.2.3.", false, {} },
        { " 1.2.3.4", false, {} },
        { "1.2.3.4 ", false, {} },
        { "1.2.3.4\n", false, {} },
        { "a.b.c.d", false, {} },
        { "+1.2.3.4", false, {} },
        { "", false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("'" + c.text + "'");
        Quad out { 9, 9, 9, 9 };
        EXPECT_EQ (XUtility::XparseIPAddress (c.text, out.data()), c.expected);
        EXPECT_EQ (out, c.address);

        const juce::uint32 number = ((juce::uint32) c.address[0] << 24) | ((juce::uint32) c.address[1] << 16)
                                  | ((juce::uint32) c.address[2] << 8) | c.address[3];
        EXPECT_EQ (XUtility::XipAddressToUInt32 (c.text), c.expected ? number : 0u);
    }

    // The text is valid here, so the missing output alone causes the refusal.
    EXPECT_FALSE (XUtility::XparseIPAddress ("1.2.3.4", nullptr));
}

TEST (XUtilityAddress, ipAddressToString)
{
    const std::pair<Quad, juce::String> cases[] = {
        { { 192, 168, 1, 20 }, "192.168.1.20" },
        { { 10, 1, 0, 255 }, "10.1.0.255" },
        { { 0, 0, 0, 0 }, "0.0.0.0" },
    };
    for (const auto& [address, text] : cases)
    {
        EXPECT_EQ (XUtility::XipAddressToString (address.data()), text);

        Quad back {};
        EXPECT_TRUE (XUtility::XparseIPAddress (text, back.data()));
        EXPECT_EQ (back, address);
    }
    EXPECT_EQ (XUtility::XipAddressToString (nullptr), "");
}

TEST (XUtilityAddress, uInt32ToIPAddressString)
{
    const std::pair<juce::uint32, juce::String> cases[] = {
        { 0xC0A80114u, "192.168.1.20" }, { 0u, "0.0.0.0" }, { 0xFFFFFFFFu, "255.255.255.255" }, { 0x0A000001u, "10.0.0.1" },
    };
    for (const auto& [number, text] : cases)
    {
        EXPECT_EQ (XUtility::XuInt32ToIPAddressString (number), text);
        EXPECT_EQ (XUtility::XipAddressToUInt32 (text), number);
    }
}

TEST (XUtilityAddress, writeUInt32BigEndian)
{
    // Four different bytes in 0x11223344 make any swap in the byte order visible.
    const std::pair<juce::uint32, Quad> cases[] = {
        { 0x11223344u, { 0x11, 0x22, 0x33, 0x44 } },
        { 0xC0A80114u, { 192, 168, 1, 20 } },
        { 0u, { 0, 0, 0, 0 } },
    };
    for (const auto& [number, expected] : cases)
    {
        Quad out { 9, 9, 9, 9 };
        XUtility::XwriteUInt32BigEndian (number, out.data());
        EXPECT_EQ (out, expected);
    }
    // Nothing is compared: the call passes by returning without writing through the null pointer.
    XUtility::XwriteUInt32BigEndian (1u, nullptr);
}

// Hyphens and colons may be mixed, and text after the sixth pair is ignored. The last group may
// have a single digit ("5" gives 0x05), the first may not. Refused text leaves six zero bytes.
TEST (XUtilityAddress, parseMACAddress)
{
    const Six sample { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E };
    struct Case { juce::String text; bool expected; Six mac; };
    const Case cases[] = {
        { "00-1A-2b-3C-4d-5E", true, sample },
        { "00:1a:2b:3c:4d:5e", true, sample },
        { "00-1a:2b-3c:4d-5e", true, sample },
        { "00-1a-2b-3c-4d-5e and more", true, sample },
        { "00-1a-2b-3c-4d-5", true, { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x05 } },
        { "FF-FF-FF-FF-FF-FF", true, { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } },
        { "001a2b3c4d5e", false, {} },
        { "00-1a-2b-3c-4d", false, {} },
        { "00-1a-2b-3c-4d-", false, {} },
        { "00-1a-2b-3c-4d5e", false, {} },
        { "00.1a.2b.3c.4d.5e", false, {} },
        { "00-1g-2b-3c-4d-5e", false, {} },
        { "0-1a-2b-3c-4d-5e0", false, {} },
        { "", false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("'" + c.text + "'");
        Six out { 9, 9, 9, 9, 9, 9 };
        EXPECT_EQ (XUtility::XparseMACAddress (c.text, out.data()), c.expected);
        EXPECT_EQ (out, c.mac);
    }

    EXPECT_FALSE (XUtility::XparseMACAddress ("00-1a-2b-3c-4d-5e", nullptr));
}

// The text form is lower case with hyphens and two digits per byte, so 0x0F is written "0f".
TEST (XUtilityAddress, macAddressToString)
{
    const std::pair<Six, juce::String> cases[] = {
        { { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }, "00-1a-2b-3c-4d-5e" },
        { { 0x0F, 0x00, 0xA0, 0xFF, 0x01, 0x10 }, "0f-00-a0-ff-01-10" },
        { { 0, 0, 0, 0, 0, 0 }, "00-00-00-00-00-00" },
    };
    for (const auto& [mac, text] : cases)
    {
        EXPECT_EQ (XUtility::XmacAddressToString (mac.data()), text);

        Six back {};
        EXPECT_TRUE (XUtility::XparseMACAddress (text, back.data()));
        EXPECT_EQ (back, mac);
    }
    EXPECT_EQ (XUtility::XmacAddressToString (nullptr), "");
}

TEST (XUtilityAddress, macAddressAndNumber)
{
    // The first byte is the most significant: 0x80 there lands on bit 47, which arithmetic in 32
    // bits would lose.
    const std::pair<Six, juce::uint64> cases[] = {
        { { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }, 0x00001A2B3C4D5EULL },
        { { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, 0x0000FFFFFFFFFFFFULL },
        { { 0x80, 0, 0, 0, 0, 0x01 }, 0x0000800000000001ULL },
        { { 0, 0, 0, 0, 0, 0 }, 0ULL },
    };
    for (const auto& [mac, number] : cases)
    {
        EXPECT_EQ (XUtility::XmacAddressToUInt64 (mac.data()), number);

        Six out { 9, 9, 9, 9, 9, 9 };
        XUtility::XuInt64ToMACAddress (out.data(), number);
        EXPECT_EQ (out, mac);
    }

    Six out {};
    XUtility::XuInt64ToMACAddress (out.data(), 0xABCD001A2B3C4D5EULL); // only the low 48 bits
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ (out, (Six { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }));

    // Null gives 0, which is also the number of the all-zero address.
    EXPECT_EQ (XUtility::XmacAddressToUInt64 (nullptr), 0u);
    XUtility::XuInt64ToMACAddress (nullptr, 1u);
}
