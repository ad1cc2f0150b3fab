/*
 * Checks how a parameter object turns command texts into bytes, frames them with start, end and
 * checksum bytes, puts values into commands and takes them out of replies. Most tests walk a
 * table: a new object gets its framing through one helper, then a text, and the resulting bytes or
 * the success flag are compared with the row. The framing has to come before the value places,
 * because setters refuse a place that does not fit the framed bytes. Later tests cover change
 * flags, cached keys, offered ranges and the XML form, saved and loaded through two small helpers.
 * Positions count from 1 and include the start byte.
 */
#include "core/util/XUtility.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "support/LogFileCapture.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
    using Id = XDSP3rdPartyParameterID;
    using Bytes = std::vector<int>;

    // Widens each byte to an int so that blocks compare with plain number lists and failures print
    // as numbers. The cast to an unsigned byte comes first because a block yields char, which
    // would make 0xAA read as -86 where char is signed.
    Bytes bytesOf (const juce::MemoryBlock& block)
    {
        Bytes result;
        for (size_t i = 0; i < block.getSize(); ++i)
            result.push_back ((juce::uint8) block[i]);
        return result;
    }

    // Keeps the low 8 bits of each number, so rows can write bytes as ints. An empty list gives an
    // empty block.
    juce::MemoryBlock blockOf (const Bytes& bytes)
    {
        juce::MemoryBlock block;
        for (int b : bytes)
        {
            // The byte needs a variable of its own, since append copies from an address and the
            // first byte of an int depends on the byte order of the machine.
            const auto byte = (juce::uint8) b;
            block.append (&byte, 1);
        }
        return block;
    }

    // Takes the characters without the closing zero, so "" gives a block of size 0.
    juce::MemoryBlock blockOf (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); }

    juce::String saved (Id& id)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (id.XsaveXML (out));
        return out.toString();
    }

    // Goes on after a parse failure and returns a default object, so callers can dereference the
    // result without a check. The checks are EXPECT because ASSERT needs a function that returns
    // void.
    std::unique_ptr<Id> loaded (const juce::String& text)
    {
        auto element = XUtility::XreadXmlText (text, "test");
        auto id = std::make_unique<Id>();
        EXPECT_NE (element, nullptr) << text;
        if (element != nullptr)
            EXPECT_TRUE (id->XloadXML (*element));
        return id;
    }

    // The framing fields, set through the setters.
    struct Framing
    {
        // The fields are filled by position from brace lists, so their order is part of each
        // table. { 1, 0, 0, 1, 0, 1, 5, 1 } means string format 1, no start byte, end type 1, and
        // checksum kind 1 at position 5 with length 1; fields left out keep the defaults here.
        int stringFormat = 1;
        int startType = 0;
        int startRaw = 0;
        int endType = 0;
        int endRaw = 0;
        int checkSum = 0;
        // -1 stands for a place that is not set; kind 1 with this value is expected to fail.
        int checkSumPos = -1;
        int checkSumLength = -1;
    };

    // Passes all eight settings, so a second call also puts the fields left out of its list back
    // to their defaults.
    void frame (Id& id, const Framing& f)
    {
        bool c = false;
        id.XsetStringFormat (f.stringFormat, c);
        id.XsetStartType (f.startType, c);
        id.XsetStartRawByte ((juce::uint8) f.startRaw, c);
        id.XsetEndType (f.endType, c);
        id.XsetEndRawByte ((juce::uint8) f.endRaw, c);
        // The kind goes before the length because setting the kind can change the length; in the
        // other order the length given in a row could be replaced.
        id.XsetCheckSumType (f.checkSum, c);
        id.XsetCheckSumStart (f.checkSumPos, c);
        id.XsetCheckSumLength (f.checkSumLength, c);
    }
}

// --- parsing and framing ---------------------------------------------------------------------------

TEST (ThirdPartyParameterID, parses_command_texts_with_their_framing)
{
    struct Row { const char* name; Framing framing; juce::String text; bool ok; Bytes bytes; };
    // The longest text that still parses. Two rows below stand on either side of the limit: 1024
    // letters pass and one more fails.
    const juce::String longest = juce::String::repeatedString ("A", Id::XMAX_RAW_TEXT_BYTES);
    // In the hex formats other characters vanish from a token, so "x1g2" is 0x12, while a decimal
    // token without digits counts as 0. A token above 255 or below 0 fails the whole text: "1FF"
    // is 511. An empty text gives no bytes at all, not even the start and end bytes. Bytes (1024,
    // 0x41) needs round brackets; braces would make a list of two numbers.
    const Row rows[] = {
        { "plain text", { 0 }, "AB 1", true, { 0x41, 0x42, 0x20, 0x31 } },
        { "hex, blanks, framed", { 1, 1, 0xAA, 1 }, "01 02 03", true, { 0xAA, 1, 2, 3, 0x0D } },
        { "hex skips other characters", { 1 }, "x1g2  0A", true, { 0x12, 0x0A } },
        { "hex, commas", { 2 }, "0a,,ff", true, { 0x0A, 0xFF } },
        { "decimal, blanks, framed", { 3, 1, 0xAA, 1 }, "01 02 03", true, { 0xAA, 1, 2, 3, 0x0D } },
        { "decimal, commas", { 4 }, " 10,255,abc,+7", true, { 10, 255, 0, 7 } },
        { "hex token past a byte", { 1 }, "01 1FF", false, {} },
        { "decimal token past a byte", { 4 }, "256", false, {} },
        { "negative decimal token", { 3 }, "5 -1", false, {} },
        { "unknown string format", { 5 }, "01", false, {} },
        { "1024 bytes", { 0 }, longest, true, Bytes (1024, 0x41) },
        { "1025 bytes", { 0 }, longest + "A", false, {} },
        { "empty text, even framed", { 1, 1, 0xAA, 3 }, "", true, {} },
        { "end type 0", { 1, 0, 0, 0 }, "01", true, { 1 } },
        { "end type 1", { 1, 0, 0, 1 }, "01", true, { 1, 0x0D } },
        { "end type 2", { 1, 0, 0, 2 }, "01", true, { 1, 0x0F } },
        { "end type 3", { 1, 0, 0, 3 }, "01", true, { 1, 0x0D, 0x0F } },
        { "end type 4", { 1, 0, 0, 4, 0x7E }, "01", true, { 1, 0x7E } },
        { "start byte only with start type 1", { 1, 2, 0xAA }, "01", true, { 1 } },
    };
    for (const auto& row : rows)
    {
        Id id;
        frame (id, row.framing);
        bool changed = false;
        id.XsetReadRawString (row.text, changed);
        // The setter's own result is ignored here and the rebuild gives the verdict. Failing rows
        // do not compare bytes, so this test promises nothing about what the block holds then.
        EXPECT_EQ (id.XupdateDerivedSettings(), row.ok) << row.name;
        if (row.ok)
            EXPECT_EQ (bytesOf (id.XgetReadRawData()), row.bytes) << row.name;
    }
}

// No command text is set: start and end bytes follow from the framing alone.
TEST (ThirdPartyParameterID, derives_start_and_end_bytes_and_counts)
{
    struct Row { int startType; int endType; int startByte; int startCount; int endByte; int endCount; };
    // The last row uses types 2 and 5, which add no byte, so both bytes and both counts are 0.
    const Row rows[] = {
        { 0, 0, 0, 0, 0, 0 },       { 1, 1, 0xAA, 1, 0x0D, 1 }, { 1, 2, 0xAA, 1, 0x0F, 1 },
        { 0, 3, 0, 0, 0x0F, 2 },    { 0, 4, 0, 0, 0x7E, 1 },    { 2, 5, 0, 0, 0, 0 },
    };
    for (const auto& row : rows)
    {
        Id id;
        // Both raw bytes are set in each row, so types that do not use them have to ignore them:
        // start type 0 must report 0 although 0xAA is stored, and 0x7E shows up only with end type
        // 4.
        frame (id, { 1, row.startType, 0xAA, row.endType, 0x7E });
        EXPECT_EQ (id.XgetStartByte(), row.startByte) << row.startType;
        EXPECT_EQ (id.XgetStartCount(), row.startCount) << row.startType;
        EXPECT_EQ (id.XgetEndByte(), row.endByte) << row.endType;
        EXPECT_EQ (id.XgetEndCount(), row.endCount) << row.endType;
        bool uses = false;
        juce::uint8 end = 0;
        id.XgetReplyEndByte (uses, end);
        // The flag depends on the type being other than 0, not on the count. With type 3, which
        // adds 0x0D and 0x0F, the byte reported is the last one, 0x0F.
        EXPECT_EQ (uses, row.endType != 0);
        EXPECT_EQ (end, row.endByte);
    }
}

TEST (ThirdPartyParameterID, token_lists_are_filled_on_demand)
{
    Id id;
    frame (id, { 2 });
    bool c = false;
    id.XsetWriteRawString ("0a,,ff", c);
    // The empty token between the two commas is dropped, not kept as an empty string.
    EXPECT_EQ (id.XgetWriteTokens(), juce::StringArray ({ "0a", "ff" }));
    // Format 0 takes the text as it stands, so the tokens are characters while the block holds
    // their UTF-8 bytes.
    frame (id, { 0 });
    id.XsetReadRawString (juce::String::fromUTF8 ("G\xc3\xa9"), c);   // two characters, three bytes
    EXPECT_EQ (id.XgetReadTokens().size(), 2);
    EXPECT_EQ (id.XgetReadRawData().getSize(), 3u);
    EXPECT_TRUE (id.XgetReadResultTokens().isEmpty());
}

// --- checksums -----------------------------------------------------------------------------------------

TEST (ThirdPartyParameterID, outgoing_checksums)
{
    // The checksum overwrites a placeholder that the text must already contain. In the first row 1
    // + 2 + 3 + 4 = 10 goes to position 5 as 0x0A, before the end byte 0x0D. With a start byte the
    // same placeholder moves to position 6.
    struct Row { const char* name; Framing framing; const char* text; bool ok; Bytes bytes; };
    // Outgoing sums treat bytes as signed. With 0xAA counted as -86 the sum is -86 + 10 = -76,
    // stored as 0xB4; kind 2 skips that byte and stores 0x0A. Two-byte sums go out low byte first:
    // three times 0x7F is 381 or 0x017D, sent as 7D 01. Kind 3 uses the last byte before the end
    // bytes: 0xFA + 0x32 = 300 wraps to 44, and 44 + 32 = 76.
    const Row rows[] = {
        { "kind 1 at 5", { 1, 0, 0, 1, 0, 1, 5, 1 }, "01 02 03 04 00", true, { 1, 2, 3, 4, 0x0A, 0x0D } },
        { "kind 1 counts the start byte, signed", { 1, 1, 0xAA, 1, 0, 1, 6, 1 }, "01 02 03 04 00",
          true, { 0xAA, 1, 2, 3, 4, 0xB4, 0x0D } },
        { "kind 2 leaves the start byte out", { 1, 1, 0xAA, 1, 0, 2, 6, 1 }, "01 02 03 04 00",
          true, { 0xAA, 1, 2, 3, 4, 0x0A, 0x0D } },
        { "two bytes, least significant first", { 1, 0, 0, 0, 0, 1, 4, 2 }, "7F 7F 7F 00 00", true, { 0x7F, 0x7F, 0x7F, 0x7D, 0x01 } },
        { "bytes summed signed", { 1, 0, 0, 0, 0, 1, 3, 2 }, "FF 01 00 00", true, { 0xFF, 1, 0, 0 } },
        { "negative sum", { 1, 0, 0, 0, 0, 1, 2, 2 }, "FF 00 00", true, { 0xFF, 0xFF, 0xFF } },
        { "placeholder bytes are zeroed first", { 1, 0, 0, 1, 0, 1, 3, 1 }, "01 02 55", true, { 1, 2, 3, 0x0D } },
        { "kind 3 wraps at 256", { 1, 0, 0, 1, 0, 3 }, "FA 32 00 00 00", true, { 0xFA, 0x32, 0, 0, 76, 0x0D } },
        { "kind 3 before both end bytes", { 1, 0, 0, 3, 0, 3 }, "05 06 00", true, { 5, 6, 11 + 32, 0x0D, 0x0F } },
        { "kind 3 without end bytes", { 1, 0, 0, 0, 0, 3 }, "05 06 00", true, { 5, 6, 11 + 32 } },
        { "kind 3 needs three bytes", { 1, 0, 0, 1, 0, 3 }, "05", false, {} },
        { "start byte at the checksum", { 1, 1, 0xAA, 0, 0, 1, 1, 1 }, "01 02", false, {} },
        { "checksum past the end bytes", { 1, 0, 0, 1, 0, 1, 3, 1 }, "01 02", false, {} },
        { "checksum place unset", { 1, 0, 0, 0, 0, 1 }, "01 02", false, {} },
        { "unknown kind", { 1, 0, 0, 0, 0, 4, 1, 1 }, "01 02", false, {} },
    };
    for (const auto& row : rows)
    {
        Id id;
        frame (id, row.framing);
        bool c = false;
        // Framing and checksum place are in force before the text arrives. The result is dropped
        // because the rebuild on the next line is the one compared.
        id.XsetReadRawString (row.text, c);
        EXPECT_EQ (id.XupdateDerivedSettings(), row.ok) << row.name;
        if (row.ok)
            EXPECT_EQ (bytesOf (id.XgetReadRawData()), row.bytes) << row.name;
    }
    Id id;
    // Position 1 with length 1 would be valid for a one-byte block, so it is the empty block that
    // makes the call fail.
    frame (id, { 1, 0, 0, 0, 0, 1, 1, 1 });
    juce::MemoryBlock empty;
    EXPECT_FALSE (id.XcomputeChecksum (empty));
}

// Replies follow other rules than outgoing commands, so a command's own checksum may be refused
// when it comes back as a reply; the rows put such cases next to each other.
TEST (ThirdPartyParameterID, reply_checksums)
{
    struct Row { const char* name; Framing framing; Bytes reply; bool ok; };
    // Replies are summed unsigned and read high byte first: 0xFF + 1 = 256 matches 01 00, and 381
    // has to arrive as 01 7D. Kind 3 does not cut the sum to a byte: 300 leaves 12 over 96, and 12
    // + 32 = 44, so the outgoing 76 fails. An empty reply fails even without a checksum, and so
    // does a reply that ends before the checksum place.
    const Row rows[] = {
        { "no checksum", { 1 }, { 1, 2 }, true },
        { "empty reply", { 1 }, {}, false },
        { "kind 1", { 1, 0, 0, 1, 0, 1, 5, 1 }, { 1, 2, 3, 4, 0x0A, 0x0D }, true },
        { "kind 1, wrong", { 1, 0, 0, 1, 0, 1, 5, 1 }, { 1, 2, 3, 4, 0x0B, 0x0D }, false },
        { "two bytes, most significant first", { 1, 0, 0, 0, 0, 1, 4, 2 }, { 0x7F, 0x7F, 0x7F, 0x01, 0x7D }, true },
        { "two bytes, the outgoing order fails", { 1, 0, 0, 0, 0, 1, 4, 2 }, { 0x7F, 0x7F, 0x7F, 0x7D, 0x01 }, false },
        { "bytes summed unsigned", { 1, 0, 0, 0, 0, 1, 3, 2 }, { 0xFF, 1, 0x01, 0x00 }, true },
        { "kind 2 after the start byte", { 1, 1, 0xAA, 1, 0, 2, 4, 1 }, { 0xAA, 1, 2, 3, 0x0D }, true },
        { "kind 2, start byte counted", { 1, 1, 0xAA, 1, 0, 2, 4, 1 }, { 0xAA, 1, 2, 0xAD, 0x0D }, false },
        { "kind 3 does not wrap: 44", { 1, 0, 0, 1, 0, 3 }, { 0xFA, 0x32, 0, 0, 44, 0x0D }, true },
        { "kind 3, the outgoing 76 fails", { 1, 0, 0, 1, 0, 3 }, { 0xFA, 0x32, 0, 0, 76, 0x0D }, false },
        { "kind 3, short", { 1, 0, 0, 0, 0, 3 }, { 0x20, 0x20 }, false },
        { "kind 1, start byte at the checksum", { 1, 1, 0xAA, 0, 0, 1, 1, 1 }, { 0xAA, 1 }, false },
        { "kind 1, reply too short", { 1, 0, 0, 1, 0, 1, 3, 1 }, { 1, 0x0D }, false },
        { "unknown kind", { 1, 0, 0, 0, 0, 4, 1, 1 }, { 1, 2 }, false },
    };
    for (const auto& row : rows)
    {
        Id id;
        frame (id, row.framing);
        // The block is kept in a variable because the check receives a bare pointer into it.
        const auto reply = blockOf (row.reply);
        EXPECT_EQ (id.XverifyChecksum (static_cast<const juce::uint8*> (reply.getData()), (int) reply.getSize()), row.ok)
            << row.name;
    }
}

// --- value coding ------------------------------------------------------------------------------------------

TEST (ThirdPartyParameterID, encodes_and_decodes_values)
{
    // decodes tells whether the value comes back unchanged, not whether decoding succeeds. 1234
    // cut to two characters is "12", which decodes without an error but to 12.
    struct Row { int format; int decimals; int length; int value; Bytes bytes; bool encodes; bool decodes; };
    const auto text = [] (const char* t) { Bytes b; for (; *t != 0; ++t) b.push_back ((juce::uint8) *t); return b; };
    // Format 1 is decimal text padded with zeros after the sign: -150 with 2 decimals in 6
    // characters is "-01.50". Formats 2 to 4 hold the value high byte first in four, two and one
    // bytes. Format 5 writes digits to base 96, each plus 32: 100 is 0, 1, 4 and becomes 32, 33,
    // 36. Its largest two-digit value is 95 * 96 + 95 = 9215.
    const Row rows[] = {
        { 1, 2, 5, 1234, text ("12.34"), true, true },
        { 1, 2, 6, -150, text ("-01.50"), true, true },
        { 1, 4, 6, 5, text ("0.0005"), true, true },
        { 1, 0, 4, 42, text ("0042"), true, true },
        { 1, 0, 4, -5, text ("-005"), true, true },
        { 1, 0, 2, 1234, text ("12"), true, false },          // cut to the length
        { 2, 0, 4, 0x01020304, { 1, 2, 3, 4 }, true, true },
        { 2, 0, 4, -2, { 0xFF, 0xFF, 0xFF, 0xFE }, true, true },
        { 3, 0, 2, 0xFFFF, { 0xFF, 0xFF }, true, true },      // read unsigned
        { 4, 0, 1, -56, { 0xC8 }, true, true },              // read signed
        { 5, 0, 3, 100, { 32, 33, 36 }, true, true },
        { 5, 0, 2, 95 * 96 + 95, { 127, 127 }, true, true },
    };
    for (const auto& row : rows)
    {
        Id id;
        bool c = false;
        id.XsetNumberOfDecimals (row.decimals, c);
        // 0xEE is filler that none of the expected results contains, so a byte the encoder leaves
        // out shows up in the comparison.
        std::vector<juce::uint8> place ((size_t) row.length, 0xEE);
        EXPECT_EQ (id.XencodeValue (row.format, place.data(), row.length, row.value), row.encodes) << row.format << " " << row.value;
        EXPECT_EQ (Bytes (place.begin(), place.end()), row.bytes) << row.format << " " << row.value;
        // Decoding starts from the row's expected bytes, not from the encoder's output, so a
        // mistake made in both directions cannot cancel out.
        std::vector<juce::uint8> bytes (row.bytes.begin(), row.bytes.end());
        int value = 0;
        EXPECT_TRUE (id.XdecodeValue (row.format, bytes.data(), (int) bytes.size(), value));
        if (row.decodes)
            EXPECT_EQ (value, row.value) << row.format;
    }

    struct Decode { int decimals; const char* text; int value; };
    // Surplus decimals are dropped, not rounded, and missing ones count as 0: "12.349" gives 1234
    // and "12.3" gives 1230. "0.29" must give 29, although 0.29 * 100 in doubles falls just short
    // of 29 and would be cut to 28. " -0.05" keeps its sign with a whole part of 0. Reading stops
    // at the first character that does not belong to the number, so "1.5e3" with 3 decimals is
    // 1500.
    const Decode texts[] = {
        { 2, "12.349", 1234 }, { 2, "0.29", 29 }, { 2, "12.3", 1230 }, { 2, "12", 1200 }, { 2, " -0.05", -5 },
        { 1, "36.0", 360 },    { 0, " -17x", -17 }, { 0, "+8", 8 },     { 0, "abc", 0 },    { 3, "1.5e3", 1500 },
    };
    for (const auto& row : texts)
    {
        Id id;
        bool c = false;
        id.XsetNumberOfDecimals (row.decimals, c);
        // Starts at 99 so that the 0 expected for "abc" has to be written by the call.
        int value = 99;
        EXPECT_TRUE (id.XdecodeValue (1, reinterpret_cast<const juce::uint8*> (row.text), (int) std::strlen (row.text), value));
        EXPECT_EQ (value, row.value) << row.text;
    }

    // Decimal text with implied decimals is what "%0<length>.<decimals>f"
    // writes for value / 10^decimals, cut to the length.
    const int values[] = { 0, 1, -1, 5, -5, 9, 10, -10, 99, 100, 999, 1000, -1000, 1234, -150, 9999, 10000, 12345,
                           99999, -99999, 1000000, 123456789, std::numeric_limits<int>::max(),
                           std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1 };
    // Runs 4 * 8 * 25 = 800 combinations. The count starts at 1 decimal; text without decimals is
    // covered by the first table.
    for (int decimals = 1; decimals <= 4; ++decimals)
        for (const int length : { 1, 3, 5, 6, 8, 12, 14, 20 })
            for (const int value : values)
            {
                Id id;
                bool c = false;
                id.XsetNumberOfDecimals (decimals, c);
                double divisor = 1.0;
                for (int i = 0; i < decimals; ++i)
                    divisor *= 10.0;
                char expected[64];
                // The width is only a minimum, so long numbers run past it: 1234 with 2 decimals
                // and length 8 prints "00012.34", but with length 3 it prints "12.34", and the
                // comparison below cuts that to "12.".
                std::snprintf (expected, sizeof (expected), "%0*.*f", length, decimals, (double) value / divisor);
                std::vector<juce::uint8> place ((size_t) length, 0xEE);
                // ASSERT ends the test at the first refusal, so one broken rule does not report
                // hundreds of failures.
                ASSERT_TRUE (id.XencodeValue (1, place.data(), length, value));
                EXPECT_EQ (std::string (place.begin(), place.end()), std::string (expected).substr (0, (size_t) length))
                    << value << " " << decimals << " " << length;
            }

    // The binary formats need their own length; unknown formats fail.
    struct Refused { int format; int length; };
    // Formats 2, 3 and 4 accept only 4, 2 and 1 bytes, and formats 0 and 6 have no coding. Refusal
    // must hold in both directions.
    const Refused refused[] = { { 2, 3 }, { 3, 4 }, { 4, 2 }, { 0, 1 }, { 6, 1 } };
    for (const auto& row : refused)
    {
        Id id;
        // Four bytes cover the longest length in the table, so even a call that wrongly went ahead
        // would stay inside the array.
        juce::uint8 place[4] = {};
        int value = 0;
        EXPECT_FALSE (id.XencodeValue (row.format, place, row.length, 1)) << row.format;
        EXPECT_FALSE (id.XdecodeValue (row.format, place, row.length, value)) << row.format;
    }
}

TEST (ThirdPartyParameterID, checks_replies_and_reads_their_value)
{
    // A decimal reply "V=dd.dd" and a carriage return, the value at 3 (5 bytes, 2 decimals).
    Id text;
    bool c = false;
    frame (text, { 0, 0, 0, 1 });
    text.XsetReadEnable (true, c);
    text.XsetValueFormat (1, c);
    text.XsetNumberOfDecimals (2, c);
    // The pattern has to be set before the value place, which is checked against it. "V=00.00"
    // with its 0x0D is 8 bytes, and the value takes positions 3 to 7.
    text.XsetReadResultRawString ("V=00.00", c);
    ASSERT_TRUE (text.XsetReadResultValueStart (3, c));
    ASSERT_TRUE (text.XsetReadResultValueLength (5, c));

    // Binary: a one-byte value at 3 and a kind-1 checksum at 4.
    Id binary;
    frame (binary, { 1, 0, 0, 0, 0, 1, 4, 1 });
    // Format 4 also fixes the value length at 1, so only the start has to be set further down.
    binary.XsetValueFormat (4, c);
    binary.XsetReadResultRawString ("01 02 00 00", c);
    ASSERT_TRUE (binary.XsetReadResultValueStart (3, c));

    struct Row { const char* name; Id& id; juce::MemoryBlock reply; bool ok; int value; };
    // The checksum place is left out of the comparison with the pattern: the pattern's own sum is
    // 1 + 2 + 0 = 3, yet a reply with value 5 must carry 8. The reply 1, 2, 5, 3 equals the
    // pattern outside the value and still fails, on the sum. 1, 3, 5, 9 has a correct sum and
    // fails on its second byte.
    const Row rows[] = {
        { "the pattern's length", text, blockOf ("V=12.34\r"), true, 1234 },
        { "extra decimals dropped", text, blockOf ("V=0.295\r"), true, 29 },
        { "shorter: the value up to the end byte", text, blockOf ("V=1.5\r"), true, 150 },
        { "longer than the pattern", text, blockOf ("V=12.345\r"), false, 0 },
        { "differs outside the value", text, blockOf ("U=12.34\r"), false, 0 },
        { "empty", text, blockOf (""), false, 0 },
        { "binary value and checksum", binary, blockOf (Bytes { 1, 2, 5, 8 }), true, 5 },
        { "binary, failed checksum", binary, blockOf (Bytes { 1, 2, 5, 3 }), false, 0 },
        { "binary, shorter than the value place", binary, blockOf (Bytes { 1, 2, 3 }), false, 0 },
        { "binary, differs outside", binary, blockOf (Bytes { 1, 3, 5, 9 }), false, 0 },
    };
    for (const auto& row : rows)
    {
        int value = 0;
        EXPECT_EQ (row.id.XextractReadResultValue (row.reply, value), row.ok) << row.name;
        if (row.ok)
            EXPECT_EQ (value, row.value) << row.name;
    }

    // Positions count from 1: a value place at 0 would lie before the reply.
    ASSERT_TRUE (binary.XsetReadResultValueStart (0, c));
    int before = 0;
    // The reply equals the pattern and its sum is right, 1 + 2 + 0 = 3, so only the value place
    // can make this fail.
    EXPECT_FALSE (binary.XextractReadResultValue (blockOf (Bytes { 1, 2, 0, 3 }), before));

    // Value format 0: every reply that matches still fails, with the value 0.
    Id none;
    frame (none, { 1 });
    none.XsetReadResultRawString ("01 02", c);
    // Starts at 7 to show that the failing call writes 0 and does not leave the caller's number
    // standing.
    int value = 7;
    EXPECT_FALSE (none.XextractReadResultValue (blockOf (Bytes { 1, 2 }), value));
    EXPECT_EQ (value, 0);
}

TEST (ThirdPartyParameterID, builds_commands_with_value_and_checksum)
{
    Id id;
    bool c = false;
    // Checksum kind 2 at position 5, start byte 0xAA and end byte 0x0D: the four text bytes take
    // positions 2 to 5, the last being the placeholder for the sum.
    frame (id, { 1, 1, 0xAA, 1, 0, 2, 5, 1 });
    id.XsetValueFormat (3, c);
    id.XsetWriteRawString ("10 00 00 00", c);
    ASSERT_TRUE (id.XsetWriteValueStart (3, c));

    juce::MemoryBlock command;
    ASSERT_TRUE (id.XgetWriteCommandWithValue (command, 0x0102));
    // The value goes in before the sum is taken: 0x10 + 0x01 + 0x02 = 0x13, with the start byte
    // left out by kind 2.
    EXPECT_EQ (bytesOf (command), (Bytes { 0xAA, 0x10, 0x01, 0x02, 0x13, 0x0D }));
    juce::MemoryBlock plain;
    // Asked for after the command with a value, so it also shows that the value went into the
    // caller's copy only: positions 3 and 4 are 0 again and the sum is 0x10.
    ASSERT_TRUE (id.XgetWriteCommand (plain));
    EXPECT_EQ (bytesOf (plain), (Bytes { 0xAA, 0x10, 0, 0, 0x10, 0x0D }));

    // A value place at 0 lies outside the command: nothing is written there.
    ASSERT_TRUE (id.XsetWriteValueStart (0, c));
    ASSERT_TRUE (id.XgetWriteCommandWithValue (command, 0x0102));
    EXPECT_EQ (bytesOf (command), bytesOf (plain));
    // Back to a valid place, so that the refusal tested further down can come only from the
    // length.
    ASSERT_TRUE (id.XsetWriteValueStart (3, c));

    // The read command goes to the start of the caller's buffer, which grows to hold it.
    id.XsetReadRawString ("20 00 00 00", c);
    juce::MemoryBlock read (2, true);
    ASSERT_TRUE (id.XgetReadCommand (read));
    EXPECT_EQ (bytesOf (read), (Bytes { 0xAA, 0x20, 0, 0, 0x20, 0x0D }));

    // A binary format whose length is not its own fails.
    id.XsetValueFormat (2, c);
    // Comes after the format, which would set the length to 4. The setter accepts 2 for a
    // four-byte format; the mismatch is reported only when the command is built.
    ASSERT_TRUE (id.XsetWriteValueLength (2, c));
    EXPECT_FALSE (id.XgetWriteCommandWithValue (command, 1));

    // The reply buffer is sized to the reply pattern.
    id.XsetReadResultRawString ("01 02 03", c);
    juce::MemoryBlock reply;
    int expected = 0;
    bool uses = false;
    juce::uint8 end = 0;
    EXPECT_TRUE (id.XgetReadCommandBuffer (reply, expected, uses, end));
    // Three pattern bytes plus one start and one end byte. The block itself may be larger, so
    // callers need this count and not the block's size.
    EXPECT_EQ (expected, 5);
    EXPECT_GE (reply.getSize(), 5u);
    EXPECT_TRUE (uses);
    EXPECT_EQ (end, 0x0D);
}

// --- setters ---------------------------------------------------------------------------------------------

TEST (ThirdPartyParameterID, setters_report_changes)
{
    using Setter = std::function<bool (Id&, bool&)>;
    struct Row { const char* name; Setter set; std::function<bool (const Id&)> stored; };
    // Each value must differ from what a new object holds, or the first call would report no
    // change. This is why write enable is set to false and read enable to true. A new setter needs
    // a row with such a value.
    const Row rows[] = {
        { "write text", [] (Id& id, bool& c) { return id.XsetWriteRawString ("SET", c); }, [] (const Id& id) { return id.XgetWriteRawString() == "SET"; } },
        { "read text", [] (Id& id, bool& c) { return id.XsetReadRawString ("GET", c); }, [] (const Id& id) { return id.XgetReadRawString() == "GET"; } },
        { "reply text", [] (Id& id, bool& c) { return id.XsetReadResultRawString ("VAL", c); }, [] (const Id& id) { return id.XgetReadResultRawString() == "VAL"; } },
        { "string format", [] (Id& id, bool& c) { return id.XsetStringFormat (2, c); }, [] (const Id& id) { return id.XgetStringFormat() == 2; } },
        { "value format", [] (Id& id, bool& c) { return id.XsetValueFormat (1, c); }, [] (const Id& id) { return id.XgetValueFormat() == 1; } },
        { "checksum kind", [] (Id& id, bool& c) { return id.XsetCheckSumType (1, c); }, [] (const Id& id) { return id.XgetCheckSumType() == 1; } },
        { "start type", [] (Id& id, bool& c) { return id.XsetStartType (1, c); }, [] (const Id& id) { return id.XgetStartType() == 1; } },
        { "end type", [] (Id& id, bool& c) { return id.XsetEndType (3, c); }, [] (const Id& id) { return id.XgetEndType() == 3; } },
        { "start raw", [] (Id& id, bool& c) { return id.XsetStartRawByte (0x55, c); }, [] (const Id& id) { return id.XgetStartRawByte() == 0x55; } },
        { "end raw", [] (Id& id, bool& c) { return id.XsetEndRawByte (0x66, c); }, [] (const Id& id) { return id.XgetEndRawByte() == 0x66; } },
        { "checksum pos", [] (Id& id, bool& c) { return id.XsetCheckSumStart (2, c); }, [] (const Id& id) { return id.XgetCheckSumStart() == 2; } },
        { "checksum length", [] (Id& id, bool& c) { return id.XsetCheckSumLength (2, c); }, [] (const Id& id) { return id.XgetCheckSumLength() == 2; } },
        { "write enable", [] (Id& id, bool& c) { return id.XsetWriteEnable (false, c); }, [] (const Id& id) { return ! id.XisWriteEnabled(); } },
        { "read enable", [] (Id& id, bool& c) { return id.XsetReadEnable (true, c); }, [] (const Id& id) { return id.XisReadEnabled(); } },
        { "DSP minimum", [] (Id& id, bool& c) { return id.XsetDSPMin (-3, c); }, [] (const Id& id) { return id.XgetDSPMin() == -3; } },
        { "DSP maximum", [] (Id& id, bool& c) { return id.XsetDSPMax (9, c); }, [] (const Id& id) { return id.XgetDSPMax() == 9; } },
        { "decimals", [] (Id& id, bool& c) { return id.XsetNumberOfDecimals (3, c); }, [] (const Id& id) { return id.XgetNumberOfDecimals() == 3; } },
        { "unit", [] (Id& id, bool& c) { return id.XsetDSPUnit ("dB", c); }, [] (const Id& id) { return id.XgetDSPUnit() == "dB"; } },
    };
    for (const auto& row : rows)
    {
        Id id;
        bool changed = false;
        EXPECT_TRUE (row.set (id, changed)) << row.name;
        EXPECT_TRUE (changed) << row.name;
        EXPECT_TRUE (row.stored (id)) << row.name;
        changed = false;
        // Setting the same value again still counts as success; only the change flag tells the two
        // calls apart.
        EXPECT_TRUE (row.set (id, changed)) << row.name;   // the same value again
        EXPECT_FALSE (changed) << row.name;
    }
}

TEST (ThirdPartyParameterID, setters_keep_value_places_and_lengths_consistent)
{
    bool c = false;
    Id id;
    // The text has five bytes and no start or end byte, so the place at 2 with length 3 covers
    // positions 2 to 4.
    frame (id, { 1 });
    id.XsetValueFormat (1, c);
    id.XsetWriteRawString ("01 02 03 04 05", c);
    ASSERT_TRUE (id.XsetWriteValueStart (2, c));
    ASSERT_TRUE (id.XsetWriteValueLength (3, c));

    // Places that do not fit the command are refused.
    EXPECT_FALSE (id.XsetWriteValueStart (5, c));
    EXPECT_FALSE (c);
    EXPECT_FALSE (id.XsetWriteValueLength (5, c));
    EXPECT_EQ (id.XgetWriteValueStart(), 2);
    EXPECT_EQ (id.XgetWriteValueLength(), 3);
    EXPECT_FALSE (id.XsetReadResultValueStart (1, c));   // no reply pattern yet

    // A shorter text drops the place.
    EXPECT_TRUE (id.XsetWriteRawString ("01 02", c));
    EXPECT_TRUE (c);
    EXPECT_EQ (id.XgetWriteValueStart(), -1);
    EXPECT_EQ (id.XgetWriteValueLength(), -1);

    // Value formats fix the value lengths; others mend a length below 1.
    struct Row { int format; int before; int after; };
    // Formats 2, 3, 4 and 5 force 4, 2, 1 and 3 bytes. Formats 1 and 0 keep a length of 1 or more
    // and turn anything lower into 4, so -1 becomes 4 while 2 stays.
    const Row rows[] = { { 2, 1, 4 }, { 3, 1, 2 }, { 4, 3, 1 }, { 5, 1, 3 }, { 1, -1, 4 }, { 1, 2, 2 }, { 0, 0, 4 } };
    for (const auto& row : rows)
    {
        Id v;
        frame (v, { 1 });
        v.XsetWriteRawString ("01 02 03 04 05 06", c);
        v.XsetReadResultRawString ("01 02 03 04 05 06", c);
        // Puts a different format in first, so that setting the row's format is a real change. It
        // comes before the lengths because it may alter them itself.
        v.XsetValueFormat (row.format == 1 ? 2 : 1, c);
        ASSERT_TRUE (v.XsetWriteValueLength (row.before, c)) << row.format;
        ASSERT_TRUE (v.XsetReadResultValueLength (row.before, c)) << row.format;
        v.XsetValueFormat (row.format, c);
        EXPECT_EQ (v.XgetWriteValueLength(), row.after) << row.format << " " << row.before;
        EXPECT_EQ (v.XgetReadResultValueLength(), row.after) << row.format << " " << row.before;
    }

    // Kind 3 is one byte; a length below 0 becomes 1.
    Id k;
    k.XsetCheckSumLength (2, c);
    k.XsetCheckSumType (3, c);
    EXPECT_EQ (k.XgetCheckSumLength(), 1);
    Id unset;
    // A new object's length lies below 0, so choosing a kind makes it usable at once. The length 2
    // set further down is valid and survives kind 2.
    unset.XsetCheckSumType (1, c);
    EXPECT_EQ (unset.XgetCheckSumLength(), 1);
    Id two;
    two.XsetCheckSumLength (2, c);
    two.XsetCheckSumType (2, c);
    EXPECT_EQ (two.XgetCheckSumLength(), 2);
}

TEST (ThirdPartyParameterID, read_text_and_string_format_recompute_the_keys)
{
    // The expected keys are worked out from literal bytes with the same two hash functions, so the
    // test depends on which bytes go in and not on hash values.
    const auto hash = [] (const juce::MemoryBlock& b) { return XUtility::XgetInt64FromMemoryBlock (b); };
    const auto shortHash = [] (const juce::MemoryBlock& b) { return XUtility::XgetIntFromMemoryBlock (b); };
    bool c = false;
    Id id;
    // No string format has been chosen, so the key covers the five characters as they stand and
    // not two parsed bytes.
    id.XsetReadRawString ("41 42", c);
    EXPECT_EQ (id.XgetCachedPackedID(), hash (blockOf ("41 42")));
    EXPECT_EQ (id.XgetCachedPackedAddress(), shortHash (blockOf ("41 42")));

    id.XsetStringFormat (1, c);   // now the bytes 0x41 0x42
    EXPECT_EQ (id.XgetCachedPackedID(), hash (blockOf ("AB")));
    EXPECT_EQ (id.XgetCachedPackedAddress(), shortHash (blockOf ("AB")));

    // Other setters and reading the element leave the cached keys.
    id.XsetEndType (1, c);
    EXPECT_EQ (id.XgetCachedPackedID(), hash (blockOf ("AB")));
    auto element = XUtility::XreadXmlText ("<THIRD_PARTY_CONTROL READ_ENABLE=\"TRUE\" READ_RAW=\"XY\"/>", "test");
    ASSERT_NE (element, nullptr);
    // The element gives neither a string format nor an end type, and the key expected below is
    // that of plain "XY" without 0x0D, so loading does not keep the earlier hex format and end
    // byte.
    id.XloadXML (*element);
    // The cached key has to be read first, while it still belongs to the old text; the next call
    // works the key out from the loaded one.
    EXPECT_EQ (id.XgetCachedPackedID(), hash (blockOf ("AB")));
    EXPECT_EQ (id.XgetPackedID(), hash (blockOf ("XY")));
    // The address has a cache of its own: asking for the packed ID just above has not brought it
    // up to date.
    EXPECT_EQ (id.XgetCachedPackedAddress(), shortHash (blockOf ("AB")));
    EXPECT_EQ (id.XgetPackedAddress(), shortHash (blockOf ("XY")));
}

TEST (ThirdPartyParameterID, ranges_offered_to_the_screen)
{
    bool c = false;
    Id id;
    int low = 0, high = 0, shortest = 0, longest = 0;
    // The object is used for the whole test, so these checks must come before the first text is
    // set.
    EXPECT_FALSE (id.XgetWriteValueRange (low, high, shortest, longest));   // nothing parsed
    EXPECT_FALSE (id.XgetCheckSumRange (low, high, shortest, longest));

    frame (id, { 1, 1, 0xAA, 1 });
    id.XsetWriteRawString ("01 02 03 04 05", c);   // 7 bytes framed
    EXPECT_FALSE (id.XgetWriteValueRange (low, high, shortest, longest));   // value format 0

    struct Row { int format; int pos; int length; int low; int high; int shortest; int longest; };
    // The value may use positions 2 to 6, between the start and end bytes. The highest start
    // depends on the current length and the longest length on the current start: start 3 with
    // length 2 gives a highest start of 6 - 2 + 1 = 5 and a longest length of 6 - 3 + 1 = 4. For
    // formats 2 to 5 shortest and longest are the same.
    const Row rows[] = {
        { 1, 3, 2, 2, 5, 1, 4 }, { 1, 2, 1, 2, 6, 1, 5 }, { 2, 2, 4, 2, 3, 4, 4 },
        { 3, 2, 2, 2, 5, 2, 2 }, { 4, 2, 1, 2, 6, 1, 1 }, { 5, 2, 3, 2, 4, 3, 3 },
    };
    for (const auto& row : rows)
    {
        // The format goes first because it replaces the length; start and length are then checked
        // against it. The rows share one object, so each begins from the place the row before left
        // behind.
        id.XsetValueFormat (row.format, c);
        ASSERT_TRUE (id.XsetWriteValueStart (row.pos, c)) << row.format;
        ASSERT_TRUE (id.XsetWriteValueLength (row.length, c)) << row.format;
        ASSERT_TRUE (id.XgetWriteValueRange (low, high, shortest, longest)) << row.format;
        EXPECT_EQ (std::vector<int> ({ low, high, shortest, longest }),
                   std::vector<int> ({ row.low, row.high, row.shortest, row.longest })) << row.format;
    }

    id.XsetReadResultRawString ("01 02 03", c);   // 5 bytes framed
    id.XsetValueFormat (1, c);
    ASSERT_TRUE (id.XsetReadResultValueStart (2, c));
    ASSERT_TRUE (id.XsetReadResultValueLength (2, c));
    ASSERT_TRUE (id.XgetReadResultValueRange (low, high, shortest, longest));
    EXPECT_EQ (std::vector<int> ({ low, high, shortest, longest }), std::vector<int> ({ 2, 3, 1, 3 }));

    // The checksum range comes from the shortest block.
    id.XsetReadRawString ("01 02", c);   // 4 bytes framed
    // The framing left the length at -1, and choosing a kind turns it into 1. The four-byte read
    // command is now the shortest block, which leaves positions 2 and 3 for the sum.
    id.XsetCheckSumType (1, c);
    id.XsetCheckSumStart (3, c);
    ASSERT_TRUE (id.XgetCheckSumRange (low, high, shortest, longest));
    EXPECT_EQ (std::vector<int> ({ low, high, shortest, longest }), std::vector<int> ({ 2, 3, 1, 1 }));
    id.XsetCheckSumStart (2, c);
    id.XsetCheckSumLength (2, c);
    ASSERT_TRUE (id.XgetCheckSumRange (low, high, shortest, longest));
    EXPECT_EQ (std::vector<int> ({ low, high, shortest, longest }), std::vector<int> ({ 2, 2, 1, 2 }));
    // Kind 3 has its place fixed in front of the end bytes, so there is no range to offer.
    id.XsetCheckSumType (3, c);
    EXPECT_FALSE (id.XgetCheckSumRange (low, high, shortest, longest));
}

// --- ids and XML ---------------------------------------------------------------------------------------------

TEST (ThirdPartyParameterID, device_id_and_keys)
{
    struct Row { const char* ip; int port; juce::uint64 deviceID; };
    // The port fills the low 32 bits: 23 is 0x17 and 4001 is 0xFA1. The first number of the
    // address is the top byte, so 192 gives 0xC0. A text that is no address still yields an ID,
    // with 0 in that byte.
    const Row rows[] = {
        { "192.168.1.10", 23, 0xC0FF010A00000017ull },
        { "10.0.0.1", 65535, 0x0AFF00010000FFFFull },
        { "not an address", 4001, 0x00FF000000000FA1ull },
    };
    for (const auto& row : rows)
    {
        Id id;
        id.XsetIPAddress (row.ip);
        id.XsetPort (row.port);
        // The result is dropped; the call is made so that the key has been worked out before the
        // device ID is read.
        id.XgetPackedID();
        EXPECT_EQ ((juce::uint64) id.XgetDevicePhysicalID(), row.deviceID) << row.ip;
    }

    // The key hashes the parsed read bytes, the write bytes when there are none.
    bool c = false;
    Id id;
    frame (id, { 1, 0, 0, 1 });
    id.XsetWriteRawString ("01 02", c);
    EXPECT_EQ (id.XgetPackedID(), XUtility::XgetInt64FromMemoryBlock (blockOf (Bytes { 1, 2, 0x0D })));
    // Unlike the key, the address does not fall back to the write bytes: without a read text it is
    // the hash of an empty block.
    EXPECT_EQ (id.XgetPackedAddress(), XUtility::XgetIntFromMemoryBlock (juce::MemoryBlock()));
    id.XsetReadRawString ("03", c);
    EXPECT_EQ (id.XgetCachedPackedID(), XUtility::XgetInt64FromMemoryBlock (blockOf (Bytes { 3, 0x0D })));
    EXPECT_EQ (id.XgetCachedPackedAddress(), XUtility::XgetIntFromMemoryBlock (blockOf (Bytes { 3, 0x0D })));

    Id same;
    // The copy must bring the parsed bytes and the end count along, since nothing here rebuilds
    // them before they are compared.
    same.XcopyFrom (&id);
    EXPECT_TRUE (same.XisSameParameter (&id));
    EXPECT_EQ (bytesOf (same.XgetReadRawData()), (Bytes { 3, 0x0D }));
    EXPECT_EQ (same.XgetEndCount(), 1);
}

TEST (ThirdPartyParameterID, element_golden_and_read_back)
{
    bool c = false;
    Id id;
    id.XsetIPAddress ("192.168.0.20");
    id.XsetPort (4001);
    id.XsetTransport (1);
    id.XsetTCPKeepAlive (false);
    id.XsetReadEnable (true, c);
    // Framed, each five-byte text becomes seven bytes, with its last 00 at position 6 as the
    // placeholder for the checksum.
    frame (id, { 1, 1, 0xAA, 4, 0xFE, 1, 6, 1 });
    id.XsetValueFormat (3, c);
    id.XsetDSPMax (1000, c);
    id.XsetNumberOfDecimals (1, c);
    id.XsetDSPUnit ("Hz", c);
    id.XsetWriteRawString ("10 00 00 01 00", c);
    ASSERT_TRUE (id.XsetWriteValueStart (3, c));
    id.XsetReadRawString ("11 00 00 01 00", c);
    id.XsetReadResultRawString ("12 00 00 01 00", c);
    ASSERT_TRUE (id.XsetReadResultValueStart (3, c));
    id.XsetDescriptionName ("Crossover");

    // Pins attribute order and spelling as well as what is left out, such as the DSP minimum,
    // which was never set. Raw bytes are written in decimal, so 0xAA appears as 170 and 0xFE as
    // 254. The value lengths of 2 come from value format 3, as no length was set by hand.
    const juce::String golden = "\n<THIRD_PARTY_CONTROL IP=\"192.168.0.20\" PORT=\"4001\" TRANSPORT=\"1\" CHECK_SUM=\"1\""
                                " CHECK_SUM_START=\"6\" CHECK_SUM_LENGTH=\"1\" WRITE_ENABLE=\"TRUE\" READ_ENABLE=\"TRUE\""
                                " STRING_FORMAT=\"1\" VALUE_FORMAT=\"3\" DSP_MAX=\"1000\" DSP_DECIMAL=\"1\" DSP_UNIT=\"Hz\""
                                " START_TYPE=\"1\" START_RAW=\"170\" END_TYPE=\"4\" END_RAW=\"254\" WRITE_RAW=\"10 00 00 01 00\""
                                " WRITE_VALUE_START=\"3\" WRITE_VALUE_LENGTH=\"2\" READ_RAW=\"11 00 00 01 00\""
                                " READ_RESULT_RAW=\"12 00 00 01 00\" READ_RESULT_VALUE_START=\"3\" READ_RESULT_VALUE_LENGTH=\"2\""
                                " DESC_NAME=\"Crossover\">\n</THIRD_PARTY_CONTROL>";
    EXPECT_EQ (saved (id), golden);

    auto back = loaded (golden);
    EXPECT_EQ (saved (*back), golden);
    EXPECT_EQ (bytesOf (back->XgetWriteRawData()), bytesOf (id.XgetWriteRawData()));
    // Loading must rebuild the framed bytes from the text. The signed sum is -86 + 0x12 + 1 = -67,
    // which is 0xBD.
    EXPECT_EQ (bytesOf (back->XgetReadResultRawData()), (Bytes { 0xAA, 0x12, 0, 0, 1, 0xBD, 0xFE }));
    EXPECT_EQ (back->XgetPackedID(), id.XgetPackedID());

    // Write and read places are written only with their side enabled.
    back->XsetWriteEnable (false, c);
    back->XsetReadEnable (false, c);
    const auto off = saved (*back);
    // The search is for substrings, so "READ_RESULT" covers the reply text together with its value
    // start and length.
    for (const char* name : { "WRITE_ENABLE", "WRITE_RAW", "WRITE_VALUE_START", "READ_ENABLE", "READ_RAW", "READ_RESULT" })
        EXPECT_FALSE (off.contains (name)) << name;
    // This attribute is absent until the setter has been called; after that even FALSE is written,
    // between the transport and the checksum kind.
    EXPECT_FALSE (off.contains (" PERIODIC_READ"));
    back->XsetPeriodicRead (false);
    EXPECT_TRUE (saved (*back).contains (" TRANSPORT=\"1\" PERIODIC_READ=\"FALSE\" CHECK_SUM=\"1\""));
}

TEST (ThirdPartyParameterID, a_framing_that_fails_is_logged_and_the_read_succeeds)
{
    // The capture has to exist before the element is loaded, or the line would be missed.
    morixtest::LogFileCapture log;
    // The address comes after the text that fails and must still be read; the loading helper also
    // expects success. "1FF" is above 255, so no bytes can be built from it.
    auto id = loaded ("<THIRD_PARTY_CONTROL WRITE_ENABLE=\"TRUE\" STRING_FORMAT=\"1\" WRITE_RAW=\"1FF\" IP=\"10.0.0.9\"/>");
    EXPECT_EQ (id->XgetIPAddress(), "10.0.0.9");
    EXPECT_EQ (id->XgetWriteRawString(), "1FF");
    const auto lines = log.levelAndTextLines (true);
    // ASSERT, because the next line reads the first entry and must not do so on an empty list.
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0], "ERROR|XDSP3rdPartyParameterID::XloadDSPParamXMLAttribute: Error re-generating data buffer");

    log.clear();
    loaded ("<THIRD_PARTY_CONTROL WRITE_ENABLE=\"TRUE\" STRING_FORMAT=\"1\" WRITE_RAW=\"1F\"/>");
    EXPECT_TRUE (log.levelAndTextLines (true).empty());
}

// The three texts share one pair of signatures, so member pointers run the same steps on each of
// them.
TEST (ThirdPartyParameterID, a_command_text_that_does_not_parse_is_kept_and_reported)
{
    using Setter = bool (Id::*) (const juce::String&, bool&);
    using Getter = const juce::String& (Id::*) () const;
    struct Row { const char* name; Setter set; Getter get; };
    for (const auto& row : { Row { "write", &Id::XsetWriteRawString, &Id::XgetWriteRawString },
                             Row { "read", &Id::XsetReadRawString, &Id::XgetReadRawString },
                             Row { "reply", &Id::XsetReadResultRawString, &Id::XgetReadResultRawString } })
    {
        SCOPED_TRACE (row.name);
        Id id;
        bool c = false;
        id.XsetStringFormat (1, c);
        // A false result here does not mean that the text was refused: it is stored and reported
        // as changed, and only building its bytes failed.
        EXPECT_FALSE ((id.*row.set) ("01 1ff", c));   // a token above 255
        EXPECT_TRUE (c);
        EXPECT_EQ ((id.*row.get)(), "01 1ff");
        EXPECT_TRUE ((id.*row.set) ("01 1ff", c)) << "an unchanged text is not built again";
        // The flag was still true from the first call, so the setter has to write false itself
        // when nothing changes.
        EXPECT_FALSE (c);
        EXPECT_FALSE ((id.*row.set) (juce::String::repeatedString ("a", 1025), c));   // too long
        // A failed text must not block later ones: the next valid text builds again.
        EXPECT_TRUE ((id.*row.set) ("01 ff", c));
    }
}

TEST (ThirdPartyParameterID, texts_are_escaped_for_xml)
{
    // Holds the five characters for which XML has predefined entities, so one text covers both
    // attribute quoting and markup.
    const juce::String hostile = "a&b<c\"d'e>";
    bool c = false;
    Id id;
    id.XsetIPAddress (hostile);
    id.XsetDSPUnit (hostile, c);
    // The read and reply texts are written only with reading enabled; without this they would be
    // missing from the output and the comparisons below would fail.
    id.XsetReadEnable (true, c);
    id.XsetWriteRawString (hostile, c);
    id.XsetReadRawString (hostile, c);
    id.XsetReadResultRawString (hostile, c);
    const auto text = saved (id);

    const auto file = morixtest::testHome().getChildFile ("third_party_control.xml");
    // The saved text starts with a line break, and an XML declaration must be the very first thing
    // in a file, so the element goes inside a root that follows the declaration.
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?>\n<PANEL>" + text + "\n</PANEL>\n"));
    // Asks a second parser besides the one used for loading. This needs xmllint on the search
    // path, since a missing program also gives a result other than 0. The single quotes keep a
    // path with blanks in one piece.
    EXPECT_EQ (std::system (("xmllint --noout '" + file.getFullPathName() + "'").toRawUTF8()), 0) << text;

    auto back = loaded (text);
    EXPECT_EQ (back->XgetIPAddress(), hostile);
    EXPECT_EQ (back->XgetDSPUnit(), hostile);
    EXPECT_EQ (back->XgetWriteRawString(), hostile);
    EXPECT_EQ (back->XgetReadRawString(), hostile);
    EXPECT_EQ (back->XgetReadResultRawString(), hostile);
    // Saving again must give the same text; an escape applied twice or undone only in part would
    // show here.
    EXPECT_EQ (saved (*back), text);

    Id plain;
    plain.XsetIPAddress ("10.0.0.1");
    plain.XsetDSPUnit ("dB", c);
    // Ordinary texts pass through unchanged, and the port is written even when it is 0.
    EXPECT_TRUE (saved (plain).startsWith ("\n<THIRD_PARTY_CONTROL IP=\"10.0.0.1\" PORT=\"0\""));
    EXPECT_TRUE (saved (plain).contains (" DSP_UNIT=\"dB\">"));
}
