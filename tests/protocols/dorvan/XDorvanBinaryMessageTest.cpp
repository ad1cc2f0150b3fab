#include "protocols/dorvan/XDorvanBinaryMessage.h"
#include "DorvanTestLog.h"
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using V = XDorvanVocabulary;

namespace
{
    using namespace std::string_literals;
    using Bytes = std::vector<juce::uint8>;

    const std::string head = "\x1bUpload /CPU/File/Upload:";

    // The stuffed block of a value, taken from the frame the codec builds.
    Bytes encode (const Bytes& value)
    {
        XDorvanBinaryMessage m;
        EXPECT_TRUE (m.XinitializeMessage (V::XCMD_UPLOAD));
        EXPECT_EQ (m.XaddSegment (V::XCMD_UPLOAD, 651, value.data(), (int) value.size()), 1);
        int length = 0;
        const char* frame = m.XgetMessageBuffer (length);
        EXPECT_EQ (std::string (frame, head.size()), head);
        EXPECT_EQ (frame[length - 1], '\r');
        return Bytes (frame + head.size(), frame + length - 1);
    }

    // Reads the value of a frame built around a stuffed block; false when the read fails.
    bool decode (const Bytes& block, Bytes& value)
    {
        std::string frame = head + std::string (block.begin(), block.end()) + "\r";
        XDorvanBinaryMessage m;
        if (! m.XinterpretMessageBuffer (frame.data(), (int) frame.size()))
            return false;
        const char *name, *bytes;
        int nameLength, length;
        if (! m.XinterpretNextSegment (name, nameLength, bytes, length))
            return false;
        EXPECT_EQ (std::string (name, (size_t) nameLength), "/CPU/File/Upload");
        EXPECT_EQ (bytes == nullptr, length == 0);
        value.assign (bytes, bytes + length);
        return true;
    }

    // A value and the block it must be stuffed into, named for the trace.
    struct StuffedRow
    {
        const char* what;
        Bytes value;
        Bytes block;
    };

    // Each row's value is stuffed into exactly its block and read back from it.
    void expectStuffedAsGiven (std::initializer_list<StuffedRow> rows)
    {
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.what);
            const auto block = encode (row.value);
            EXPECT_EQ (block, row.block);
            Bytes back;
            ASSERT_TRUE (decode (block, back));
            EXPECT_EQ (back, row.value);
        }
    }

    Bytes masked (Bytes bytes)
    {
        for (auto& b : bytes)
            b ^= 0x0D;
        return bytes;
    }

    // Runs of 254 non-zero bytes that no zero ends, counted from the start.
    size_t fullRuns (const Bytes& value)
    {
        size_t runs = 0, run = 0;
        for (auto b : value)
        {
            run = b == 0 ? 0 : run + 1;
            if (run == 254)
            {
                ++runs;
                run = 0;
            }
        }
        return runs;
    }
}

namespace
{
    using Unit = XDorvanBinaryMessage::XVectorUnit;

    // The stuffing loops of each vector unit this processor runs: every
    // test of the codec runs with each, and all must give the same bytes.
    struct VectorUnits : XDorvanBinaryMessage
    {
        static std::vector<Unit> all()
        {
            std::vector<Unit> units;
            for (auto unit : { Unit::XWORDS, Unit::XSSE2, Unit::XAVX2 })
                if ((int) unit <= (int) xgetWidestVectorUnit())
                    units.push_back (unit);
            return units;
        }
        static bool use (Unit unit) { return xuseVectorUnit (unit); }
        static void useWidest() { xuseVectorUnit (xgetWidestVectorUnit()); }
    };

    class XDorvanBinaryMessageUnits : public ::testing::TestWithParam<Unit>
    {
    protected:
        void SetUp() override { ASSERT_TRUE (VectorUnits::use (GetParam())); }
        void TearDown() override { VectorUnits::useWidest(); }
    };

    std::string unitName (const ::testing::TestParamInfo<Unit>& info)
    {
        switch (info.param)
        {
            case Unit::XWORDS: return "Words";
            case Unit::XSSE2:  return "SSE2";
            case Unit::XAVX2:  return "AVX2";
        }
        return "Unknown";
    }
}

INSTANTIATE_TEST_SUITE_P (EachVectorUnit, XDorvanBinaryMessageUnits, ::testing::ValuesIn (VectorUnits::all()), unitName);

TEST (XDorvanBinaryMessage, VectorUnitsTheProcessorLacksAreRefused)
{
    const auto units = VectorUnits::all();
    ASSERT_FALSE (units.empty());
    EXPECT_EQ (units.front(), Unit::XWORDS);
    if (units.back() != Unit::XAVX2)
        EXPECT_FALSE (VectorUnits::use (Unit::XAVX2));
    EXPECT_FALSE (VectorUnits::use ((Unit) 7));
    EXPECT_FALSE (VectorUnits::use ((Unit) -1));
   #if defined(__SSE2__)
    EXPECT_GE ((int) units.back(), (int) Unit::XSSE2);
   #endif
    VectorUnits::useWidest();
}

TEST_P (XDorvanBinaryMessageUnits, StuffingVectors)
{
    const Bytes nonZero254 (254, 0x41);
    Bytes full = { 0xF2 };
    for (auto b : masked (nonZero254))
        full.push_back (b);
    full.push_back (0x0C);

    Bytes fullThenZero = nonZero254;
    fullThenZero.push_back (0);
    Bytes fullThenZeroBlock = full;
    fullThenZeroBlock.push_back (0x0C);

    expectStuffedAsGiven ({
        { "abc", { 'a', 'b', 'c' }, { 0x09, 0x6C, 0x6F, 0x6E } },
        { "one zero", { 0 }, { 0x0C, 0x0C } },
        { "two zeros", { 0, 0 }, { 0x0C, 0x0C, 0x0C } },
        { "zero inside", { 'a', 0, 'b' }, { 0x0F, 0x6C, 0x0F, 0x6F } },
        { "masked CR and ESC", { 0x0D, 0x16 }, { 0x0E, 0x00, 0x1B } },
        { "254 non-zero", nonZero254, full },
        { "254 non-zero and a zero", fullThenZero, fullThenZeroBlock },
    });
    EXPECT_EQ (full.size(), 256u);
}

TEST_P (XDorvanBinaryMessageUnits, BytesThatMeanSomethingInTheFrameOrTheStuffing)
{
    // Beside the zero that the stuffing takes out, value bytes whose masked
    // form means something on the wire or to the unstuffing: 0x0D goes out
    // as 0x00, 0x16 as ESC, 0x36 as ";", 0x37 as ":", 0x01 as 0x0C (the code
    // of an empty run), 0xFF as 0xF2 (the code of a full run), 0xF2 as 0xFF.
    // Each is data, wherever it stands, and none may end a run or the value.
    const Bytes specials = { 0x0D, 0x16, 0x36, 0x37, 0x01, 0xFF, 0xF2 };

    Bytes fullOfCR (254, 0x0D);
    fullOfCR.push_back (0);
    Bytes fullOfCRBlock { 0xF2 };
    fullOfCRBlock.insert (fullOfCRBlock.end(), 254, 0x00);
    fullOfCRBlock.insert (fullOfCRBlock.end(), { 0x0C, 0x0C });

    expectStuffedAsGiven ({
        { "empty", {}, {} },
        { "each once", specials, { 0x05, 0x00, 0x1B, 0x3B, 0x3A, 0x0C, 0xF2, 0xFF } },
        { "each after a zero", { 0, 0x0D, 0, 0x16, 0, 0x36, 0, 0x37, 0, 0x01, 0, 0xFF, 0, 0xF2 },
          { 0x0C, 0x0F, 0x00, 0x0F, 0x1B, 0x0F, 0x3B, 0x0F, 0x3A, 0x0F, 0x0C, 0x0F, 0xF2, 0x0F, 0xFF } },
        { "zeros first and last", { 0, 0x0D, 0x16, 0 }, { 0x0C, 0x0E, 0x00, 0x1B, 0x0C } },
        { "a run of zeros", { 0, 0, 0, 0 }, { 0x0C, 0x0C, 0x0C, 0x0C, 0x0C } },
        { "a run of CRs", { 0x0D, 0x0D, 0x0D, 0x0D }, { 0x08, 0x00, 0x00, 0x00, 0x00 } },
        { "a run of 0xFF", { 0xFF, 0xFF, 0xFF }, { 0x09, 0xF2, 0xF2, 0xF2 } },
        { "a run of 0x01 before a zero", { 0x01, 0x01, 0 }, { 0x0E, 0x0C, 0x0C, 0x0C } },
        { "colon and semicolon, then a zero", { 0x37, 0x36, 0 }, { 0x0E, 0x3A, 0x3B, 0x0C } },
        { "254 CRs and a zero", fullOfCR, fullOfCRBlock },
    });
}

TEST_P (XDorvanBinaryMessageUnits, RunsOfEveryShortLengthInALongValue)
{
    // Runs of 0 to 80 bytes of ESC's unmasked form, each ended by a zero,
    // then 300 bytes of ";"'s: the unstuffing copies a run shorter than a
    // block in one block and a longer one in a whole run's four, so the
    // lengths around a block's 64 bytes are each here, with more than a
    // whole run's bytes still to come.
    Bytes value, expected;
    for (size_t length = 0; length <= 80; ++length)
    {
        value.insert (value.end(), length, 0x16);
        value.push_back (0);
        expected.push_back ((juce::uint8) ((length + 1) ^ 0x0D));
        expected.insert (expected.end(), length, 0x1B);
    }
    value.insert (value.end(), 300, 0x36);
    // The tail: a full run of 254, then the last 46 bytes behind their code.
    expected.push_back (0xF2);
    expected.insert (expected.end(), 254, 0x3B);
    expected.push_back ((juce::uint8) (47 ^ 0x0D));
    expected.insert (expected.end(), 46, 0x3B);

    const auto block = encode (value);
    EXPECT_EQ (block, expected);
    Bytes back;
    ASSERT_TRUE (decode (block, back));
    EXPECT_EQ (back, value);
}

TEST_P (XDorvanBinaryMessageUnits, RandomBlocksRoundTripAtLengthsAroundFullRuns)
{
    std::mt19937 random (4711);
    std::vector<size_t> lengths { 1, 2, 253, 254, 255, 507, 508, 509, 762, 4096 };
    for (size_t k : { (size_t) 1048576 / 254, (size_t) 1048576 / 254 + 1 })
        for (int d = -1; d <= 1; ++d)
            lengths.push_back (k * 254 + (size_t) d);
    lengths.push_back (1048576);

    // Zero density from none to dense: full runs, short runs and empty runs.
    for (int zeroEvery : { 0, 3, 300, 1000 })
        for (auto n : lengths)
        {
            SCOPED_TRACE (std::to_string (n) + " bytes, zero every " + std::to_string (zeroEvery));
            Bytes value (n);
            for (auto& b : value)
                b = (juce::uint8) (zeroEvery > 0 && (int) (random() % (unsigned) zeroEvery) == 0 ? 0 : 1 + random() % 255);

            const auto block = encode (value);
            ASSERT_EQ (block.size(), n + 1 + fullRuns (value));
            ASSERT_LE (block.size(), XDorvanBinaryMessage::XgetEncodedLengthLimit (n));
            ASSERT_EQ (std::count (block.begin(), block.end(), (juce::uint8) 0x0D), 0);
            Bytes back;
            ASSERT_TRUE (decode (block, back));
            ASSERT_EQ (back, value);
        }
}

namespace
{
    // The stuffing done a byte at a time, as the format describes it.
    Bytes stuffedByteByByte (const Bytes& value)
    {
        Bytes out { 0 };
        size_t code = 0, run = 0;
        for (const auto b : value)
        {
            if (b != 0)
            {
                out.push_back ((juce::uint8) (b ^ 0x0D));
                if (++run < 254)
                    continue;
            }
            out[code] = (juce::uint8) ((b == 0 ? run + 1 : 255) ^ 0x0D);
            code = out.size();
            out.push_back (0);
            run = 0;
        }
        out[code] = (juce::uint8) ((run + 1) ^ 0x0D);
        return out;
    }
}

TEST_P (XDorvanBinaryMessageUnits, RunsNearTheEndOfTheValueAndOfTheBlock)
{
    // A run that starts with `window` bytes left, after a prefix that ends
    // in a zero; in the window one zero (or none) at a chosen place. The
    // windows go from under a whole run's 254 bytes to past twice 256, where
    // the stuffing and the unstuffing change how they copy.
    std::mt19937 random (99);
    const auto nonZero = [&] { return (juce::uint8) (1 + random() % 255); };
    for (size_t prefix : { 0, 1, 300 })
        for (size_t window : { 1, 2, 253, 254, 255, 256, 257, 258, 509, 510, 511, 512, 513 })
            for (long zeroAt : { -1L, 0L, 1L, 252L, 253L, 254L, 255L, 256L, (long) window - 2, (long) window - 1 })
            {
                if (zeroAt >= (long) window || zeroAt < -1)
                    continue;
                SCOPED_TRACE (std::to_string (prefix) + " + zero + " + std::to_string (window) + ", zero at " + std::to_string (zeroAt));
                Bytes value;
                for (size_t i = 0; i < prefix; ++i)
                    value.push_back (i % 97 == 50 ? 0 : nonZero());
                if (prefix > 0)
                    value.push_back (0);
                for (size_t i = 0; i < window; ++i)
                    value.push_back ((long) i == zeroAt ? 0 : nonZero());

                const auto block = encode (value);
                ASSERT_EQ (block, stuffedByteByByte (value));
                Bytes back;
                ASSERT_TRUE (decode (block, back));
                ASSERT_EQ (back, value);

                // The same block with its last run announcing one byte more
                // than it holds, and with its last byte cut: both refused.
                dorvantest::LogCapture log;
                auto announcing = block;
                size_t last = 0;
                for (size_t i = 0; i < announcing.size(); i += (size_t) ((announcing[i] ^ 0x0D) == 255 ? 255 : (announcing[i] ^ 0x0D)))
                    last = i;
                const auto lastCode = (size_t) (announcing[last] ^ 0x0D);
                if (lastCode < 255)
                {
                    announcing[last] = (juce::uint8) ((lastCode + 1) ^ 0x0D);
                    EXPECT_FALSE (decode (announcing, back));
                }
                if (block.size() > 1 && lastCode > 1)
                {
                    const Bytes cut (block.begin(), block.end() - 1);
                    EXPECT_FALSE (decode (cut, back));
                }
            }
}

TEST_P (XDorvanBinaryMessageUnits, LongValuesStuffedInBlocksMatchTheByteByByteStuffing)
{
    // Long values, where the stuffing copies 64 bytes at a time and puts the
    // codes in at the zeros afterwards: several zeros in one block, zeros on
    // the first and last byte of blocks, full runs back to back, a zero right
    // at or right after a full run's end, and full runs ending at every
    // place of a block (a full run starts the copy again one byte further on).
    std::mt19937 random (5);
    const auto nonZero = [&] { return (juce::uint8) (1 + random() % 255); };
    const auto pattern = [&] (size_t n, auto isZero) {
        Bytes value (n);
        for (size_t i = 0; i < n; ++i)
            value[i] = isZero (i) ? 0 : nonZero();
        return value;
    };

    std::vector<std::pair<std::string, Bytes>> rows = {
        { "no zero", pattern (3000, [] (size_t) { return false; }) },
        { "every other byte zero", pattern (700, [] (size_t i) { return i % 2 == 1; }) },
        { "only zeros", pattern (300, [] (size_t) { return true; }) },
        { "zeros at 3, 5, 6, 60, 63 of each block", pattern (1000, [] (size_t i) {
              const auto at = i % 64;
              return at == 3 || at == 5 || at == 6 || at == 60 || at == 63; }) },
        { "zero on each block's last byte", pattern (1000, [] (size_t i) { return i % 64 == 63; }) },
        { "zero on each block's first byte", pattern (1000, [] (size_t i) { return i % 64 == 0; }) },
        { "zero right at each full run's end", pattern (2000, [] (size_t i) { return i % 255 == 254; }) },
        { "zero one byte after each full run's end", pattern (2000, [] (size_t i) { return i % 256 == 255; }) },
        { "zero one byte before each full run's end", pattern (2000, [] (size_t i) { return i % 254 == 253; }) },
        { "a zero every 200 bytes", pattern (3000, [] (size_t i) { return i % 200 == 199; }) },
    };
    // A run starting at each place of a block, long enough for two full
    // runs, then a few short runs.
    for (size_t start = 0; start <= 64; ++start)
    {
        auto value = pattern (start + 600, [&] (size_t i) { return start > 0 && i == start - 1; });
        for (juce::uint8 b : { 7, 0, 0, 9, 9, 0 })
            value.push_back (b);
        rows.emplace_back ("run from " + std::to_string (start), std::move (value));
    }
    // Values that end just before, at and just after the end of a block or
    // of a whole run's four blocks: only zeros, no zero, one zero first or last.
    for (size_t end : { 64, 128, 192, 256, 320, 512 })
        for (size_t n : { end - 2, end - 1, end, end + 1, end + 2 })
        {
            const auto length = std::to_string (n) + " bytes";
            rows.emplace_back ("only zeros, " + length, pattern (n, [] (size_t) { return true; }));
            rows.emplace_back ("no zero, " + length, pattern (n, [] (size_t) { return false; }));
            rows.emplace_back ("zero first, " + length, pattern (n, [] (size_t i) { return i == 0; }));
            rows.emplace_back ("zero last, " + length, pattern (n, [n] (size_t i) { return i + 1 == n; }));
        }

    for (const auto& [what, value] : rows)
    {
        SCOPED_TRACE (what);
        const auto block = encode (value);
        ASSERT_EQ (block, stuffedByteByByte (value));
        Bytes back;
        ASSERT_TRUE (decode (block, back));
        ASSERT_EQ (back, value);
    }
}

TEST_P (XDorvanBinaryMessageUnits, RandomValuesMatchTheByteByByteStuffing)
{
    // Values of random length and make: uniform random bytes (a zero in one
    // block of 64 in five, a full run every 400 bytes or so), no zero, a zero
    // in eight or in 300 bytes, long runs of 0xFF broken by a rare zero, and
    // ones and zeros; block for block the same as the stuffing done a byte
    // at a time, and read back.
    std::mt19937 random (2026);
    const auto zeroOneIn = [&] (unsigned every, juce::uint8 other) {
        return random() % every == 0 ? (juce::uint8) 0 : other;
    };
    for (int round = 0; round < 240; ++round)
    {
        const auto make = round % 6;
        const size_t n = 1 + random() % (round < 120 ? 700u : 12000u);
        Bytes value (n);
        for (auto& b : value)
            switch (make)
            {
                case 0:  b = (juce::uint8) random(); break;
                case 1:  b = (juce::uint8) (1 + random() % 255); break;
                case 2:  b = zeroOneIn (8, (juce::uint8) (1 + random() % 255)); break;
                case 3:  b = zeroOneIn (300, (juce::uint8) (1 + random() % 255)); break;
                case 4:  b = zeroOneIn (600, 0xFF); break;
                default: b = (juce::uint8) (random() % 2); break;
            }
        SCOPED_TRACE ("round " + std::to_string (round) + ": " + std::to_string (n) + " bytes of make " + std::to_string (make));

        const auto block = encode (value);
        ASSERT_EQ (block, stuffedByteByByte (value));
        Bytes back;
        ASSERT_TRUE (decode (block, back));
        ASSERT_EQ (back, value);
    }
}

TEST_P (XDorvanBinaryMessageUnits, EmptyValuesAndTheStopByte)
{
    dorvantest::LogCapture log;

    // Nothing between ":" and CR: an empty value.
    Bytes value { 1, 2, 3 };
    ASSERT_TRUE (decode ({}, value));
    EXPECT_TRUE (value.empty());

    // A frame whose last byte stops being CR after it was bound.
    std::string frame = head + "\x09\x6C\x6F\x6E\r";
    XDorvanBinaryMessage m;
    ASSERT_TRUE (m.XinterpretMessageBuffer (frame.data(), (int) frame.size()));
    frame.back() = 'x';
    const char *name, *bytes;
    int nameLength, length;
    EXPECT_FALSE (m.XinterpretNextSegment (name, nameLength, bytes, length));
    EXPECT_EQ (bytes, nullptr);
    EXPECT_EQ (log.take(), (std::vector<std::string> {
        dorvantest::error ("XDorvanBinaryMessage::xreadData: Cannot find message Stop byte! Abort read"),
        dorvantest::error ("XDorvanMessage::XinterpretNextSegment: Found target, but cannot find data") }));
}

TEST_P (XDorvanBinaryMessageUnits, BlocksThatDoNotDecodeFailTheRead)
{
    dorvantest::LogCapture log;
    const auto chopped = dorvantest::error ("XDorvanBinaryMessage::xdecodeBuffer: Got unexpected encoded message! message chopped");
    const auto noData = dorvantest::error ("XDorvanMessage::XinterpretNextSegment: Found target, but cannot find data");

    Bytes announcesTooMuch = { 0x1D, 0x6C };             // a run of 15 in two bytes
    Bytes fullRunCut = { 0xF2, 0x4C, 0x4C, 0x4C };     // 254 announced, 3 present
    Bytes codeZero = { 0x09, 0x6C, 0x6F, 0x6E, 0x0D, 0x6C }; // a CR inside the block
    Bytes runPastEnd (300, 0x4C);                        // "A" x 300 with a too-long first code
    runPastEnd[0] = 0xF2;
    for (const auto& block : { announcesTooMuch, fullRunCut, codeZero })
    {
        Bytes value;
        EXPECT_FALSE (decode (block, value));
        EXPECT_EQ (log.take(), (std::vector<std::string> { chopped, noData }));
    }

    // A full run followed by more than the input holds: the run itself decodes,
    // the code after it does not fit.
    runPastEnd[255] = 0xFF;
    Bytes value;
    EXPECT_FALSE (decode (runPastEnd, value));
    EXPECT_EQ (log.take(), (std::vector<std::string> { chopped, noData }));
}

TEST (XDorvanBinaryMessage, StringValuesAreRefused)
{
    dorvantest::LogCapture log;
    XDorvanBinaryMessage m;
    ASSERT_TRUE (m.XinitializeMessage (V::XCMD_UPLOAD));
    EXPECT_EQ (m.XaddSegment (V::XCMD_UPLOAD, 651, juce::String ("abc")), 0);
    EXPECT_EQ (m.XaddSegment (V::XCMD_UPLOAD, juce::String ("/D_B/x"), juce::String ("abc")), 0);
    const auto line1 = dorvantest::error ("XDorvanBinaryMessage::xwriteData: Binary message does not support string data");
    const auto line2 = dorvantest::error ("XDorvanMessage::XaddSegment: error writing data value");
    EXPECT_EQ (log.take(), (std::vector<std::string> { line1, line2, line1, line2 }));
    int length = 0;
    EXPECT_EQ (std::string (m.XgetMessageBuffer (length), 9), "\x1bUpload \r");
    EXPECT_EQ (length, 9);
}
