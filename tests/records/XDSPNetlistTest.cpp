/*
 * Checks two families of netlist buffers, which hold big-endian core regions followed by id,
 * trigger and text sections or, in the older family, by parallel arrays. Initialising sets the
 * core count and allocates the buffer, writers then append at their own positions, finalising
 * stores each core's length, and setting the size derives module counts and lookup maps from the
 * bytes. The cases compare raw offsets with worked layouts, push sections to their limits, and
 * check that refused calls leave the bytes as they were. Later cases cover loading, hashing,
 * reading parameter ids back, debug dumps and shared ownership.
 */
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPHalvorinNetlist.h"
#include "RecordBytesTestSupport.h"
#include <functional>
#include <limits>

using namespace bytestest;
using paramtest::LogCapture;

namespace
{
    // Must not be 0, because loading is refused for a netlist with device id 0. The bytes all
    // differ, so a swapped order would show.
    constexpr juce::uint64 kDevice = 0x0011223344556677ull;

    // The new object goes straight into a counted pointer on return. Initialising is what creates
    // the buffer; before that, XgetBuffer is null.
    XDSPDorvanNetlist::Ptr mainNetlist (juce::uint32 cores)
    {
        auto* n = new XDSPDorvanNetlist();
        n->XinitializeNetlistHeader (kDevice, cores);
        return n;
    }

    // The caller's holder owns the object and the returned pointer is only a view with the derived
    // type, so the holder has to outlive it. The cast is valid because the object was created as
    // that type just above. This family accepts one core only.
    XDSPHalvorinNetlist* older (XDSPBernowNetlist::Ptr& holder)
    {
        holder = new XDSPHalvorinNetlist();
        holder->XinitializeNetlistHeader (kDevice, 1);
        return static_cast<XDSPHalvorinNetlist*> (holder.get());
    }
}

// --- layout -------------------------------------------------------------------------

TEST (XDSPNetlistTest, MainFamilyOneCoreIsFFExceptItsZeroedHeader)
{
    auto n = mainNetlist (1);
    // One core region of 8192 bytes is followed by 0x1000 for perm ids, 0x1000 for dynamic ids, 64
    // trigger pages of 256 bytes (0x4000) and 0x100000 of parameter text, together 0x106000. The
    // used size starts at 8192 + 0x6000, where the text begins, so the fixed sections count as
    // used even when nothing was added.
    ASSERT_EQ (n->XgetBufferSize(), 8192u + 0x106000u);
    EXPECT_EQ (n->XgetUsedSize(), 8192u + 0x6000u);
    EXPECT_EQ (n->XgetCoreRegionTotal(), 8192u);
    EXPECT_EQ (n->XgetModuleLimit(), 1024u);
    EXPECT_EQ (n->XgetDeviceID(), kDevice);
    // Module words start right behind the 24-byte header, so an empty core reports 24 and not 0.
    EXPECT_EQ (n->XgetNetlistPos (0), 24);

    const auto* b = n->XgetBuffer();
    EXPECT_EQ (bytes (b, 0, 24), filled (24, 0));
    EXPECT_TRUE (nonFF (b, 24, n->XgetBufferSize()).empty());
}

TEST (XDSPNetlistTest, MainFamilyTwoCoresLaysOutItsSections)
{
    auto n = mainNetlist (2);
    ASSERT_EQ (n->XgetBufferSize(), 2u * 8192u + 0x106000u);
    EXPECT_EQ (n->XgetUsedSize(), 2u * 8192u + 0x6000u);
    const auto* b = n->XgetBuffer();
    EXPECT_EQ (bytes (b, 8192, 24), filled (24, 0));   // second core's header

    // With two cores the sections move up by another 8192 bytes: perm ids at 0x4000, dynamic ids
    // at 0x5000, triggers at 0x6000 and text at 0xA000. The text takes 19 bytes: 16 for the name,
    // 2 for ":5" and 1 for the closing CR.
    EXPECT_TRUE (n->XaddPermID (0x1234));
    EXPECT_TRUE (n->XaddDynamicID (0x5678));
    EXPECT_TRUE (n->XsetActionTrigger (0, 7, 0xABCD));
    EXPECT_TRUE (n->XaddNextNumericSegment ("/DSP/G/1/2/0/0/1", 5));

    EXPECT_EQ (word (b, 0x4000), 0x1234);
    EXPECT_EQ (word (b, 0x5000), 0x5678);
    EXPECT_EQ (bytes (b, 0x6000, 3), (std::vector<juce::uint8> { 7, 0xAB, 0xCD }));
    EXPECT_EQ (std::string ((const char*) b + 0xA000, 19), "/DSP/G/1/2/0/0/1:5\r");
    EXPECT_EQ (n->XgetUsedSize(), 2u * 8192u + 0x6000u + 19u);

    // Nothing else was touched.
    const auto others = nonFF (b, 24, n->XgetBufferSize());
    for (auto at : others)
        EXPECT_TRUE ((at >= 8192 && at < 8192 + 24) || at == 0x4000 || at == 0x4001 || at == 0x5000 || at == 0x5001
                     || (at >= 0x6000 && at < 0x6003) || (at >= 0xA000 && at < 0xA000 + 19)) << at;
}

TEST (XDSPNetlistTest, OlderFamilyLaysOutElevenSections)
{
    XDSPBernowNetlist::Ptr holder;
    auto* n = older (holder);
    ASSERT_EQ (n->XgetBufferSize(), 0x10000u);
    EXPECT_EQ (n->XgetUsedSize(), 0x10000u);
    EXPECT_EQ (n->XgetModuleLimit(), 512u);
    const auto* b = n->XgetBuffer();
    EXPECT_EQ (bytes (b, 0, 24), filled (24, 0));
    EXPECT_TRUE (nonFF (b, 24, 0x10000).empty());

    // Each adder gets a value that names its section, so a write that lands in the wrong array is
    // recognised. The two-byte arrays lie 0x2000 apart, module types take one byte per entry and
    // default values take four.
    EXPECT_TRUE (n->XaddModuleNumber (0x0101));
    EXPECT_TRUE (n->XaddChannelNumber (0x0202));
    EXPECT_TRUE (n->XaddAuxNumber (0x0303));
    EXPECT_TRUE (n->XaddParameterNumber (0x0404));
    EXPECT_TRUE (n->XaddModuleType (0x05));
    EXPECT_TRUE (n->XaddDefaultValue (0x06060606));
    EXPECT_TRUE (n->XaddModuleName ("Gain"));
    EXPECT_TRUE (n->XaddPermID (0x0808));
    EXPECT_TRUE (n->XaddDynamicID (0x0909));

    EXPECT_EQ (word (b, 0x1000), 0x0101);
    EXPECT_EQ (word (b, 0x3000), 0x0202);
    EXPECT_EQ (word (b, 0x5000), 0x0303);
    EXPECT_EQ (word (b, 0x7000), 0x0404);
    EXPECT_EQ (b[0x9000], 0x05);
    EXPECT_EQ (longWord (b, 0xA000), 0x06060606u);
    EXPECT_EQ (std::string ((const char*) b + 0xE000, 8), std::string ("Gain\0\0\0\0", 8));
    EXPECT_EQ (word (b, 0xF400), 0x0808);
    EXPECT_EQ (word (b, 0xF800), 0x0909);
    // Four two-byte numbers, one type byte, one four-byte value, an eight-byte name including its
    // zero padding, and two ids: 25 changed bytes in total. Anything more would be a stray write.
    EXPECT_EQ (nonFF (b, 24, 0x10000).size(), 2u * 4 + 1 + 4 + 8 + 2 * 2);
}

TEST (XDSPNetlistTest, UnsupportedCoreCountsLogAndChangeNothing)
{
    LogCapture log;
    auto n = mainNetlist (1);
    // A marker word: if the refused initialisation below replaced or refilled the buffer, it would
    // be gone.
    n->XwriteBinaryDataArray (0, 0x1111);
    const auto* before = n->XgetBuffer();
    // The core count has to be checked before anything is stored. Device id 99 must not stick, and
    // buffer, size and contents stay those of the first call.
    n->XinitializeNetlistHeader (99, 3);
    EXPECT_EQ (n->XgetBuffer(), before);
    EXPECT_EQ (n->XgetNumOfCores(), 1u);
    EXPECT_EQ (n->XgetDeviceID(), kDevice);
    EXPECT_EQ (n->XgetBufferSize(), 8192u + 0x106000u);
    EXPECT_EQ (word (before, 24), 0x1111);

    XDSPBernowNetlist::Ptr holder;
    auto* o = older (holder);
    o->XinitializeNetlistHeader (99, 2);
    EXPECT_EQ (o->XgetNumOfCores(), 1u);
    EXPECT_EQ (o->XgetBufferSize(), 0x10000u);
    EXPECT_EQ (o->XgetDeviceID(), kDevice);

    const auto lines = log.lines();
    EXPECT_TRUE (contains (lines, "XDSPDorvanNetlist::XinitializeNetlistHeader: exceed max number of core"));
    EXPECT_TRUE (contains (lines, "XDSPHalvorinNetlist::XinitializeNetlistHeader: number of core must be 1"));
}

TEST (XDSPNetlistTest, ABufferOfTheSameSizeIsReusedAndADifferentOneReplaced)
{
    auto n = mainNetlist (1);
    EXPECT_TRUE (n->XwriteBinaryDataArray (0, 0x2222));
    n->XsetHeaderNumOfModule (0, 9);
    const auto* first = n->XgetBuffer();
    // Initialising again is not a full reset. While the size stays the same, the buffer and its
    // module words are kept and just the header returns to zero, so the module count of 9
    // disappears but 0x2222 remains.
    n->XinitializeNetlistHeader (kDevice, 1);
    EXPECT_EQ (n->XgetBuffer(), first);
    EXPECT_EQ (word (first, 24), 0x2222);     // kept
    EXPECT_EQ (word (first, 0), 0);            // header zeroed again

    // A second core changes the total size, so a new buffer filled with 0xFF takes over and the
    // old module word does not come along. Buffer pointers fetched earlier must not be used after
    // such a call.
    n->XinitializeNetlistHeader (kDevice, 2);
    EXPECT_EQ (n->XgetBufferSize(), 2u * 8192u + 0x106000u);
    EXPECT_TRUE (nonFF (n->XgetBuffer(), 24, 8192).empty());
}

// --- core header ---------------------------------------------------------------------

TEST (XDSPNetlistTest, HeaderSettersWriteTheirFieldsOnTheGivenCore)
{
    using Setter = void (XDSPBernowNetlist::*) (juce::uint32, juce::uint16);
    struct Row { Setter setter; juce::uint16 value; int offset; std::vector<juce::uint8> expected; };
    // Each row gives a setter, its argument, the field's offset in the header and the bytes
    // expected there. The IIR, EQ, band and FIR setters store zeros whatever they are given, and
    // the FIR field is four bytes wide. The sampling rate keeps one byte, so 0x0130 becomes 0x30.
    const Row rows[] = {
        { &XDSPBernowNetlist::XsetHeaderNumOfModule, 0x0102, 0, { 1, 2 } },
        { &XDSPBernowNetlist::XsetHeaderNumOfAudioIOBuffer, 0x0304, 2, { 3, 4 } },
        { &XDSPBernowNetlist::XsetHeaderNumOfIOPin, 0x0506, 4, { 5, 6 } },
        { &XDSPBernowNetlist::XsetHeaderNumOfIIR, 0x0708, 6, { 0, 0 } },
        { &XDSPBernowNetlist::XsetHeaderNumOfEQ, 0x090A, 8, { 0, 0 } },
        { &XDSPBernowNetlist::XsetHeaderNumOfBand, 0x0B0C, 10, { 0, 0 } },
        { &XDSPBernowNetlist::XsetHeaderNumOfInterCoreAudioBuffer, 0x0D0E, 14, { 0x0D, 0x0E } },
        { &XDSPBernowNetlist::XsetHeaderNumOfFIR, 7, 16, { 0, 0, 0, 0 } },
        { &XDSPBernowNetlist::XsetHeaderNumOfLogicIOBuffer, 0x1314, 20, { 0x13, 0x14 } },
        { &XDSPBernowNetlist::XsetHeaderSamplingRate, 0x0130, 23, { 0x30 } },
    };

    for (auto& row : rows)
    {
        // A new netlist for each row keeps one setter's bytes out of the next row's check. Core 1
        // is the target, so a setter that ignored its core argument would change core 0 instead.
        auto n = mainNetlist (2);
        auto* b = n->XgetBuffer();
        // Fill the header with a mark so that a zero store is visible.
        std::memset (b + 8192, 0xEE, 24);
        ((*n).*(row.setter)) (1, row.value);
        EXPECT_EQ (bytes (b, 8192 + (size_t) row.offset, row.expected.size()), row.expected) << row.offset;
        // Only that field changed, and core 0 not at all.
        const size_t fieldEnd = 8192 + (size_t) row.offset + row.expected.size();
        const size_t fieldStart = 8192 + (size_t) row.offset;
        // The rest of the header must still carry the 0xEE mark, which catches a setter that
        // writes too many bytes or hits a neighbouring field.
        for (size_t i = 8192; i < 8192 + 24; ++i)
            if (i < fieldStart || i >= fieldEnd)
                EXPECT_EQ (b[i], 0xEE) << row.offset << " byte " << i - 8192;
        EXPECT_EQ (bytes (b, 0, 24), filled (24, 0));
    }
}

TEST (XDSPNetlistTest, ABadCoreLogsTheSettersNameAndNoCoresDoesNothing)
{
    LogCapture log;
    auto n = mainNetlist (1);
    // Cores count from 0, so on a netlist with one core the index 1 is already the first invalid
    // one.
    n->XsetHeaderNumOfModule (1, 5);
    n->XsetHeaderSamplingRate (7, 5);
    n->XsetHeaderNumOfFIR (2, 5);
    EXPECT_FALSE (n->XwriteBinaryDataArray (1, 5));
    // A bad core gives position 0, which cannot be mistaken for a real position because those
    // start at 24.
    EXPECT_EQ (n->XgetNetlistPos (3), 0);
    EXPECT_TRUE (nonFF (n->XgetBuffer(), 24, n->XgetBufferSize()).empty());
    EXPECT_EQ (bytes (n->XgetBuffer(), 0, 24), filled (24, 0));

    // A netlist that was never initialised has no cores and no buffer. Its writers still return
    // true, although nothing is stored, so a true result proves a write only after initialisation.
    // These calls add no log lines either: the list below holds just the five from the bad cores.
    XDSPDorvanNetlist::Ptr empty = new XDSPDorvanNetlist();
    empty->XsetHeaderNumOfModule (0, 5);
    EXPECT_TRUE (empty->XwriteBinaryDataArray (0, 5));
    EXPECT_TRUE (empty->XaddPermID (5));
    EXPECT_EQ (empty->XgetBuffer(), nullptr);

    const auto lines = log.lines();
    EXPECT_EQ (lines, (std::vector<std::string> {
                          "XDSPBernowNetlist::XsetHeaderNumOfModule: Invalid core number :1",
                          "XDSPBernowNetlist::XsetHeaderSamplingRate: Invalid core number :7",
                          "XDSPBernowNetlist::XsetHeaderNumOfFIR: Invalid core number :2",
                          "XDSPBernowNetlist::XwriteBinaryDataArray: Invalid core number :1",
                          "XDSPBernowNetlist::XgetNetlistPos: Invalid core number :3" }));
}

// --- writers and limits ----------------------------------------------------------------

TEST (XDSPNetlistTest, ModuleWordsAreBigEndianAndStopBeforeTheLengthWord)
{
    auto n = mainNetlist (2);
    EXPECT_TRUE (n->XwriteBinaryDataArray (1, 0xA1B2));
    EXPECT_EQ (word (n->XgetBuffer(), 8192 + 24), 0xA1B2);
    EXPECT_EQ (n->XgetNetlistPos (1), 26);

    // Words fill offsets 24 .. 8187; the length word's four bytes stay free.
    int accepted = 1;
    while (n->XwriteBinaryDataArray (1, 0x0101))
        ++accepted;
    // (8192 - 4 - 24) / 2 = 4082 words fit in one core region.
    EXPECT_EQ (accepted, (8192 - 4 - 24) / 2);
    // 24 + 2 * 4082 would be 8188, but a full region reports 8192, which is past the four bytes
    // kept for the length. Those bytes still hold 0xFF, since just finalising writes them.
    EXPECT_EQ (n->XgetNetlistPos (1), 8192);
    EXPECT_EQ (bytes (n->XgetBuffer(), 2 * 8192 - 4, 4), filled (4, 0xFF));
    EXPECT_FALSE (n->XwriteBinaryDataArray (1, 0x0101));
    EXPECT_EQ (n->XgetNetlistPos (0), 24);
}

TEST (XDSPNetlistTest, FinalisingWritesEachCoresPositionInItsLastFourBytes)
{
    auto n = mainNetlist (2);
    // 488 words of two bytes bring the position from 24 to 1000, which is 0x03E8. Finalising
    // stores it big-endian in the first two of the region's last four bytes and zeros in the other
    // two.
    for (int i = 0; i < (1000 - 24) / 2; ++i)
        ASSERT_TRUE (n->XwriteBinaryDataArray (0, (juce::uint16) i));
    n->XfinalizeNetlist();
    const auto* b = n->XgetBuffer();
    EXPECT_EQ (bytes (b, 8192 - 4, 4), (std::vector<juce::uint8> { 0x03, 0xE8, 0, 0 }));
    // The second core received no words, so its stored length is just its header, 24.
    EXPECT_EQ (bytes (b, 2 * 8192 - 4, 4), (std::vector<juce::uint8> { 0, 24, 0, 0 }));

    XDSPBernowNetlist::Ptr holder;
    auto* o = older (holder);
    o->XwriteBinaryDataArray (0, 1);
    o->XfinalizeNetlist();
    // The older family's core region is 4096 bytes long, so its length word sits at 4092. One word
    // after the header gives 24 + 2 = 26.
    EXPECT_EQ (bytes (o->XgetBuffer(), 4096 - 4, 4), (std::vector<juce::uint8> { 0, 26, 0, 0 }));
}

TEST (XDSPNetlistTest, IdSectionsTakeCoresTimesTheModuleLimit)
{
    struct Case { bool mainFamily; juce::uint32 cores; int limit; };
    // The limit is the core count times the module limit. Two cores need 2048 ids of two bytes,
    // which fills the 0x1000 bytes of each id section exactly; one core stops halfway, at 1024.
    for (auto c : { Case { true, 1, 1024 }, Case { true, 2, 2048 }, Case { false, 1, 512 } })
    {
        // The cast gives both branches one common pointer type, which the conditional expression
        // requires.
        XDSPBernowNetlist::Ptr n = c.mainFamily ? (XDSPBernowNetlist*) new XDSPDorvanNetlist() : new XDSPHalvorinNetlist();
        n->XinitializeNetlistHeader (kDevice, c.cores);
        for (int i = 0; i < c.limit; ++i)
        {
            // Adding to both sections in turn shows that each keeps its own count, and different
            // values keep the two apart.
            ASSERT_TRUE (n->XaddPermID ((juce::uint16) i));
            ASSERT_TRUE (n->XaddDynamicID ((juce::uint16) (i + 1)));
        }
        EXPECT_FALSE (n->XaddPermID (1));
        EXPECT_FALSE (n->XaddDynamicID (1));
        EXPECT_EQ (n->XgetPermIDCount(), c.limit);
        EXPECT_EQ (n->XgetDynamicIDCount(), c.limit);
    }
}

TEST (XDSPNetlistTest, ActionTriggerPages)
{
    auto n = mainNetlist (1);
    auto* b = n->XgetBuffer();
    // The last of the 64 pages starts at 0x7F00 and ends at 0x8000, exactly where the parameter
    // text begins with one core.
    const size_t page63 = 8192 + 0x2000 + 63 * 256;
    // The old contents are marked to show that setting a trigger refills the whole page with 0xFF
    // before storing its three bytes. A second call for a channel therefore replaces the first and
    // does not add to it.
    std::memset (b + page63, 0x11, 256);
    EXPECT_TRUE (n->XsetActionTrigger (63, 2, 0x0102));
    EXPECT_EQ (bytes (b, page63, 3), (std::vector<juce::uint8> { 2, 1, 2 }));
    EXPECT_EQ (bytes (b, page63 + 3, 253), filled (253, 0xFF));
    // Page 64 would already lie in the parameter text, so the index has to be refused and the
    // bytes from there on stay 0xFF.
    EXPECT_FALSE (n->XsetActionTrigger (64, 2, 0x0102));
    EXPECT_TRUE (nonFF (b, page63 + 256, n->XgetBufferSize()).empty());

    XDSPDorvanNetlist::Ptr empty = new XDSPDorvanNetlist();
    // Without a buffer this call reports false, unlike XaddPermID, which returns true in the same
    // state.
    EXPECT_FALSE (empty->XsetActionTrigger (0, 1, 1));
}

TEST (XDSPNetlistTest, TwoTextSegmentsOccupyTwentyOneBytesWithoutALogLine)
{
    LogCapture log;
    auto n = mainNetlist (1);
    const auto usedBefore = n->XgetUsedSize();
    EXPECT_TRUE (n->XaddNextStringSegmentToBuffer ("/CTL/A", "x"));
    EXPECT_TRUE (n->XaddNextStringSegmentToBuffer ("/D_B/B", "yz"));
    const auto* b = n->XgetBuffer() + 8192 + 0x6000;
    // A text value ends with a zero byte, segments are joined by ";" and the section closes with
    // CR: 9 bytes for the first segment, 1 for the separator, 10 for the second and 1 for CR make
    // 21.
    EXPECT_EQ (std::string ((const char*) b, 21), std::string ("/CTL/A:x\0;/D_B/B:yz\0\r", 21));
    EXPECT_EQ (b[21], 0xFF);
    EXPECT_EQ (n->XgetUsedSize(), usedBefore + 21);
    EXPECT_EQ (n->XgetParameterBytesUsed(), 21u);
    EXPECT_TRUE (log.lines().empty());

    // A text value on another kind of target is written with the warning.
    EXPECT_TRUE (n->XaddNextStringSegmentToBuffer ("/DSP/C", "1"));
    EXPECT_TRUE (contains (log.lines(), "XUtility::XaddNextStringSegmentToBuffer: Detected writing non CTL and D_B target as string. Warning this can cause error !!!!"));
}

TEST (XDSPNetlistTest, ASegmentThatDoesNotFitIsRefusedWithNothingWritten)
{
    auto n = mainNetlist (1);
    const juce::String target ("/DSP/" + juce::String::repeatedString ("a", 1000));
    int written = 0;
    // Fills the section until the first refusal. The name has 1005 characters, and ":", seven
    // digits and CR add 9, so each segment takes 1014 bytes. 1034 of them fit into 0x100000 and
    // leave 100 bytes free.
    while (n->XaddNextNumericSegment (target, 1234567))
        ++written;
    const auto used = n->XgetUsedSize();
    const auto parameterBytes = n->XgetParameterBytesUsed();
    EXPECT_EQ (parameterBytes, (juce::uint32) written * (juce::uint32) (target.length() + 9));
    EXPECT_LE (parameterBytes, 0x100000u);
    EXPECT_GT (parameterBytes + (juce::uint32) target.length() + 9, 0x100000u);
    // Keeps the unused tail so that a partly written segment would be found after the refusals.
    std::vector<juce::uint8> tail (n->XgetBuffer() + used, n->XgetBuffer() + n->XgetBufferSize());

    EXPECT_FALSE (n->XaddNextStringSegmentToBuffer ("/CTL/" + juce::String::repeatedString ("b", 1000), "v"));
    EXPECT_FALSE (n->XaddNextNumericSegment (target, 1));
    EXPECT_EQ (n->XgetUsedSize(), used);
    EXPECT_EQ (n->XgetParameterBytesUsed(), parameterBytes);
    // Joining a new segment overwrites the closing CR with ";". The room has to be checked before
    // that step, or a refused segment would leave the section without its end mark.
    EXPECT_EQ (n->XgetBuffer()[used - 1], '\r');
    EXPECT_EQ (std::vector<juce::uint8> (n->XgetBuffer() + used, n->XgetBuffer() + n->XgetBufferSize()), tail);
}

// Numeric segments are put together in the netlist's own buffer; the section
// must hold exactly the text the framework's number formatting gives, joined
// by ";" and ended by CR, and the used size must follow it.
TEST (XDSPNetlistTest, NumericSegmentsMatchTheFrameworksDecimalText)
{
    struct Case { juce::String target; int value; bool logs; };
    const juce::String longName ("/DSP/" + juce::String::repeatedString ("Module_", 600) + "/1/2/3/4/5");
    // The values include the smallest int, whose positive counterpart does not fit in an int, and
    // the steps where the digit count changes. The flag marks targets for which a numeric value is
    // logged: those starting with /CTL or /D_B. "/CTLX" shows that no slash is needed after the
    // prefix, and "/DS" that a name shorter than the prefix is handled.
    const std::vector<Case> cases {
        { "/DSP/A/1/0/0/0/0", 0, false },
        { "/DSP/A/1/0/0/0/1", -1, false },
        { "/DSP/A/1/0/0/0/2", 9, false },
        { "/DSP/A/1/0/0/0/3", 10, false },
        { "/DSP/A/1/0/0/0/4", 99999, false },
        { "/DSP/A/1/0/0/0/5", -100000, false },
        { "/DSP/A/1/0/0/0/6", std::numeric_limits<int>::max(), false },
        { "/DSP/A/1/0/0/0/7", std::numeric_limits<int>::min(), false },
        { "/DSP/A/1/0/0/0/8", std::numeric_limits<int>::min() + 1, false },
        { "", 42, false },                          // empty name
        { "/", -7, false },
        { "/DS", 3, false },                        // shorter than a byte data prefix
        { longName, 1234567890, false },
        { juce::CharPointer_UTF8 ("/DSP/Gr\xc3\xbc\xc3\x9f""e/1"), 5, false },   // multi-byte name
        { "/CTL/A", 12, true },                     // numeric value on a byte data target
        { "/D_B/B", -3, true },
        { "/CTLX", 1, true },
        { "/DSP/Z", 2147483600, false },
    };

    LogCapture log;
    auto n = mainNetlist (2);
    juce::MemoryOutputStream expected;
    size_t expectedLogLines = 0;
    for (size_t k = 0; k < cases.size(); ++k)
    {
        const auto& c = cases[k];
        SCOPED_TRACE (c.target.substring (0, 40) + " " + juce::String (c.value));
        ASSERT_TRUE (n->XaddNextNumericSegment (c.target, c.value));
        // The separator goes in front of each segment but the first, so the expected text has no
        // trailing ";".
        if (k > 0)
            expected << ";";
        expected << c.target << ":" << juce::String (c.value);
        if (c.logs)
            ++expectedLogLines;

        const std::string section ((const char*) n->XgetBuffer() + n->XgetParameterSection(), n->XgetParameterBytesUsed());
        // The closing CR is there after each step and gives way to ";" at the next. For the
        // multi-byte name the lengths must count UTF-8 bytes and not characters, or the section
        // would be cut short.
        EXPECT_EQ (section, expected.toString().toStdString() + "\r");
        EXPECT_EQ (n->XgetUsedSize(), n->XgetParameterSection() + n->XgetParameterBytesUsed());
        EXPECT_EQ (n->XgetBuffer()[n->XgetUsedSize()], 0xFF);
        EXPECT_EQ (log.lines().size(), expectedLogLines);
    }
}

// A segment that fills the parameter section to its last byte is taken; one
// byte longer is refused with nothing written.
TEST (XDSPNetlistTest, ANumericSegmentCanEndOnTheSectionsLastByte)
{
    auto n = mainNetlist (1);
    const juce::String filler ("/DSP/" + juce::String::repeatedString ("f", 4000));
    // One filler segment takes 4005 + 3 = 4008 bytes. The loop stops after 259 of them, at 1038072
    // bytes, which leaves 10504 bytes for the exact fit.
    while (n->XgetParameterBytesUsed() + 3 * 4008u < 0x100000u)
        ASSERT_TRUE (n->XaddNextNumericSegment (filler, 1));
    // The next segment ends on the last byte: name, ":", "-5", CR.
    const juce::uint32 room = 0x100000u - n->XgetParameterBytesUsed();
    // The 4 stands for ":-5" and CR, the 5 for "/DSP/". The ";" needs no room of its own, since it
    // replaces the previous CR. With 10504 bytes left the name is 10500 characters long.
    const juce::String exact ("/DSP/" + juce::String::repeatedString ("e", (int) room - 4 - 5));
    const juce::String tooLong (exact + "e");
    const auto before = n->XgetParameterBytesUsed();
    std::vector<juce::uint8> after (n->XgetBuffer() + n->XgetUsedSize(), n->XgetBuffer() + n->XgetBufferSize());

    // The refusal comes first on purpose: the exact fit below can succeed only if this call used
    // up no room.
    EXPECT_FALSE (n->XaddNextNumericSegment (tooLong, -5));
    EXPECT_EQ (n->XgetParameterBytesUsed(), before);
    EXPECT_EQ (std::vector<juce::uint8> (n->XgetBuffer() + n->XgetUsedSize(), n->XgetBuffer() + n->XgetBufferSize()), after);
    EXPECT_EQ (n->XgetBuffer()[n->XgetUsedSize() - 1], '\r');

    ASSERT_TRUE (n->XaddNextNumericSegment (exact, -5));
    EXPECT_EQ (n->XgetParameterBytesUsed(), 0x100000u);
    EXPECT_EQ (n->XgetUsedSize(), n->XgetBufferSize());
    const char* end = (const char*) n->XgetBuffer() + n->XgetBufferSize();
    EXPECT_EQ (std::string (end - 5, 5), "e:-5\r");
    // The ";" stands one byte before the new segment, where the CR of the last filler was.
    EXPECT_EQ (end[-(int) room - 1], ';');
    // Even the shortest segment, ":0" and CR, no longer fits.
    EXPECT_FALSE (n->XaddNextNumericSegment ("", 0));
}

TEST (XDSPNetlistTest, CardConfiguration)
{
    auto n = mainNetlist (1);
    juce::uint32 words[25];
    for (int i = 0; i < 25; ++i)
        words[i] = 0x1000u + (juce::uint32) i;

    // The last argument is the length of the source array, and the result is the number of words
    // stored. The size getter counts bytes, so three words give 12.
    EXPECT_EQ (n->XsetCardConfig (3, words, 25), 3);
    EXPECT_EQ (n->XgetCardConfigSize(), 12);
    EXPECT_EQ (n->XgetCardConfig()[2], 0x1002u);
    // 25 words exceed the capacity of 24, and the next call asks for 5 from an array said to hold
    // 4. Both are refused as a whole with result 0, so the three earlier words stay.
    EXPECT_EQ (n->XsetCardConfig (25, words, 25), 0);
    EXPECT_EQ (n->XsetCardConfig (5, words, 4), 0);
    EXPECT_EQ (n->XgetCardConfigCount(), 3);       // unchanged

    // Setting replaces the earlier words instead of appending; with three still counted, 24 more
    // would not fit.
    EXPECT_EQ (n->XsetCardConfig (24, words, 25), 24);
    EXPECT_FALSE (n->XaddCardConfig (7));
    // Clearing zeroes the words as well as the count, so old values do not show through the
    // pointer.
    n->XclearCardConfig();
    EXPECT_EQ (n->XgetCardConfigSize(), 0);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ (n->XgetCardConfig()[i], 0u);
    for (int i = 0; i < 24; ++i)
        EXPECT_TRUE (n->XaddCardConfig ((juce::uint32) i));
    EXPECT_FALSE (n->XaddCardConfig (99));
    EXPECT_EQ (n->XgetCardConfig()[23], 23u);
}

TEST (XDSPNetlistTest, NetworkTablesGenericProtocolDataAndLuaDrivers)
{
    LogCapture log;
    auto n = mainNetlist (1);
    EXPECT_EQ (n->XgetNetworkLogicConfigSize(), 768u);
    EXPECT_EQ (n->XgetNetworkVoltageConfigSize(), 768u);
    EXPECT_EQ (bytes (n->XgetNetworkLogicConfig(), 0, 768), filled (768, 0));

    // Each table has 64 entries of 12 bytes: eight for the first value and four for the second,
    // both big-endian. Entry 63 therefore starts at 756 and ends exactly at 768.
    n->XsetNetworkLogicConfig (63, 0x0102030405060708ull, 0x090A0B0Cu);
    n->XsetNetworkVoltageConfig (1, 0xFFull, 0x10u);
    EXPECT_EQ (bytes (n->XgetNetworkLogicConfig(), 63 * 12, 12),
               (std::vector<juce::uint8> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));
    EXPECT_EQ (bytes (n->XgetNetworkVoltageConfig(), 12, 12),
               (std::vector<juce::uint8> { 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0x10 }));
    const auto logicBefore = bytes (n->XgetNetworkLogicConfig(), 0, 768);
    // The index is signed, and both ends are refused with a log line that names the setter; the
    // logic table is compared with the copy taken before.
    n->XsetNetworkLogicConfig (64, 1, 1);
    n->XsetNetworkVoltageConfig (-1, 1, 1);
    EXPECT_EQ (bytes (n->XgetNetworkLogicConfig(), 0, 768), logicBefore);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                "XDSPDorvanNetlist->XsetNetworkLogicConfig: Invalid Index : 64",
                                "XDSPDorvanNetlist->XsetNetworkVoltageConfig: Invalid Index : -1" }));

    EXPECT_EQ (n->XgetGenericProtocolData(), nullptr);
    auto* data = n->XallocateGenericProtocolData (5);
    std::memcpy (data, "proto", 5);
    EXPECT_EQ (n->XgetGenericProtocolDataSize(), 5u);
    EXPECT_EQ (std::string ((const char*) n->XgetGenericProtocolData(), 5), "proto");
    // A second allocation replaces the first: the size becomes 9, not 14. Do not go on using the
    // earlier pointer.
    n->XallocateGenericProtocolData (9);
    EXPECT_EQ (n->XgetGenericProtocolDataSize(), 9u);
    n->XclearGenericProtocolData();
    EXPECT_EQ (n->XgetGenericProtocolData(), nullptr);
    EXPECT_EQ (n->XgetGenericProtocolDataSize(), 0u);

    EXPECT_TRUE (n->XgetLuaDriverList().isEmpty());
    // The list is kept exactly as given, including its mixed spaces, tabs and line ends.
    n->XsetLuaDriverList ("12 7\t30\r\n4");
    EXPECT_EQ (n->XgetLuaDriverList(), "12 7\t30\r\n4");
}

TEST (XDSPNetlistTest, OlderFamilyArraysHold4094EntriesAndNamesFill4096Bytes)
{
    XDSPBernowNetlist::Ptr holder;
    auto* n = older (holder);
    // The adders capture the bare pointer, so they are usable only while the holder above keeps
    // the netlist alive.
    const std::function<bool (int)> adders[] = {
        [n] (int i) { return n->XaddModuleNumber ((juce::uint16) i); },
        [n] (int i) { return n->XaddChannelNumber ((juce::uint16) i); },
        [n] (int i) { return n->XaddAuxNumber ((juce::uint16) i); },
        [n] (int i) { return n->XaddParameterNumber ((juce::uint16) i); },
        [n] (int i) { return n->XaddModuleType ((juce::uint8) i); },
        [n] (int i) { return n->XaddDefaultValue ((juce::uint32) i); },
    };
    for (auto& add : adders)
    {
        // The two-byte and four-byte arrays have room for 4096 entries but accept 4094, so their
        // last two slots stay 0xFF.
        for (int i = 0; i < 4094; ++i)
            ASSERT_TRUE (add (i));
        EXPECT_FALSE (add (4094));
    }
    const auto* b = n->XgetBuffer();
    EXPECT_EQ (word (b, 0x1000 + 2 * 4093), 4093);
    EXPECT_EQ (bytes (b, 0x1000 + 2 * 4094, 4), filled (4, 0xFF));
    EXPECT_EQ (longWord (b, 0xA000 + 4 * 4093), 4093u);
    EXPECT_EQ (bytes (b, 0xA000 + 4 * 4094, 8), filled (8, 0xFF));
    // 4093 is 0x0FFD, of which the one-byte type array keeps 0xFD.
    EXPECT_EQ (b[0x9000 + 4093], (juce::uint8) 4093);
    EXPECT_EQ (b[0x9000 + 4094], 0xFF);

    // Names are stored in slots of eight bytes: longer ones are cut without an error, shorter ones
    // are padded with zeros. A name of exactly eight characters therefore has no terminator.
    EXPECT_TRUE (n->XaddModuleName ("ABCDEFGHIJ"));
    EXPECT_EQ (std::string ((const char*) b + 0xE000, 8), "ABCDEFGH");
    EXPECT_TRUE (n->XaddModuleName ("Ab"));
    EXPECT_EQ (std::string ((const char*) b + 0xE008, 8), std::string ("Ab\0\0\0\0\0\0", 8));
    // Two names are already in, so counting from 2 fills the 512 slots, and 512 * 8 = 4096 is the
    // whole section.
    for (int i = 2; i < 512; ++i)
        ASSERT_TRUE (n->XaddModuleName ("M" + juce::String (i)));
    EXPECT_EQ (n->XgetModuleNameOffset(), 4096);
    EXPECT_FALSE (n->XaddModuleName ("Late"));
    // The next section starts here, and the refused name must not run into it.
    EXPECT_EQ (bytes (b, 0xF000, 8), filled (8, 0xFF));
}

// --- size, id maps and loading ---------------------------------------------------------

TEST (XDSPNetlistTest, SettingTheSizeRebuildsCountsAndTheIdMap)
{
    auto n = mainNetlist (2);
    n->XsetHeaderNumOfModule (0, 2);
    n->XsetHeaderNumOfModule (1, 1);
    // m = 3, so m + 3 = 6 pairs are read; the 7th is not.
    const juce::uint16 perms[] = { 10, 11, 10, 12, 13, 14, 15 };
    for (int k = 0; k < 7; ++k)
    {
        n->XaddPermID (perms[k]);
        n->XaddDynamicID ((juce::uint16) (100 + k));
    }
    // The size is taken as given, without comparing it with what was written. The call also reads
    // the headers and id sections again, so module counts and the id map are current just after
    // it, not after each added id.
    n->XsetNetlistSize (12345);
    EXPECT_EQ (n->XgetUsedSize(), 12345u);
    EXPECT_EQ (n->XgetModuleCount (0), 2);
    EXPECT_EQ (n->XgetModuleCount (1), 1);
    EXPECT_EQ (n->XgetNumOfModules(), 3);
    const auto& map = n->XgetIDMap();
    // Six pairs are read, but perm id 10 occurs twice, which leaves five entries: 10, 11, 12, 13
    // and 14.
    EXPECT_EQ (map.size(), 5);
    EXPECT_EQ (map[10], 100);      // the first pair of a perm id wins
    EXPECT_EQ (map[11], 101);
    EXPECT_EQ (map[14], 105);
    EXPECT_FALSE (map.contains (15));

    // The module count is limited to cores x module limit.
    n->XsetHeaderNumOfModule (0, 0x1000);
    n->XsetNetlistSize (1);
    EXPECT_EQ (n->XgetNumOfModules(), 2048);
    // ... and summed in 16 bits.
    n->XsetHeaderNumOfModule (0, 0xFFFF);
    n->XsetNetlistSize (1);
    EXPECT_EQ (n->XgetNumOfModules(), 0);
}

TEST (XDSPNetlistTest, OlderFamilyReadsEightCharacterNamesIntoTheNameMap)
{
    XDSPBernowNetlist::Ptr holder;
    auto* n = older (holder);
    n->XsetHeaderNumOfModule (0, 1);
    n->XaddPermID (7);
    n->XaddPermID (8);
    n->XaddPermID (7);
    n->XaddModuleName ("EightChr");
    n->XaddModuleName ("Short");
    n->XaddModuleName ("Other");
    // One module means 1 + 3 = 4 entries are read. Perm id 7 occurs twice and keeps its first
    // name, so "Other" is dropped. "EightChr" fills its slot without a terminator, so reading has
    // to stop after eight bytes.
    n->XsetNetlistSize (0x10000);
    const auto& names = n->XgetModuleNameMap();
    EXPECT_EQ (names[7], "EightChr");
    EXPECT_EQ (names[8], "Short");
    // Entry 3 of the m + 3 = 4 has perm id 0xFFFF and a 0xFF name.
    EXPECT_TRUE (names.contains (0xFFFF));
    EXPECT_EQ (names[0xFFFF], "");
    EXPECT_EQ (names.size(), 3);
}

TEST (XDSPNetlistTest, LoadingRefusesBadInputAndReproducesAFilledNetlist)
{
    LogCapture log;
    auto source = mainNetlist (1);
    source->XsetHeaderNumOfModule (0, 2);
    source->XwriteBinaryDataArray (0, 0xBEEF);
    source->XaddPermID (3);
    source->XaddDynamicID (4);
    source->XaddNextNumericSegment ("/DSP/X/1/2/3/4/5", -7);
    source->XfinalizeNetlist();
    // Passing its own used size leaves the size as it is but builds the source's counts and id
    // map, which are compared with the target's below.
    source->XsetNetlistSize (source->XgetUsedSize());
    const auto hash = source->XgenerateHash();

    XDSPDorvanNetlist::Ptr noDevice = new XDSPDorvanNetlist();
    // The buffer exists here, so the device id of 0 is the reason for the refusal.
    noDevice->XinitializeNetlistHeader (0, 1);
    EXPECT_FALSE (noDevice->XloadFromMemoryBuffer (source->XgetBuffer(), source->XgetUsedSize()));

    auto target = mainNetlist (1);
    EXPECT_FALSE (target->XloadFromMemoryBuffer (source->XgetBuffer(), 1000));
    // One byte more than the buffer can hold; the data must be refused before anything is copied.
    std::vector<juce::uint8> tooLong (target->XgetBufferSize() + 1, 0);
    EXPECT_FALSE (target->XloadFromMemoryBuffer (tooLong.data(), tooLong.size()));
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                "XDSPBernowNetlist->XloadFromMemoryBuffer: Cannot load, device ID 0",
                                "XDSPBernowNetlist->XloadFromMemoryBuffer: data less than netlist size or larger than buffer.",
                                "XDSPBernowNetlist->XloadFromMemoryBuffer: data less than netlist size or larger than buffer." }));

    ASSERT_TRUE (target->XloadFromMemoryBuffer (source->XgetBuffer(), source->XgetUsedSize()));
    EXPECT_EQ (target->XgetUsedSize(), source->XgetUsedSize());
    // The whole buffers are compared, not just the loaded part: the unused tail of the text
    // section has to be 0xFF in both.
    EXPECT_EQ (bytes (target->XgetBuffer(), 0, target->XgetBufferSize()), bytes (source->XgetBuffer(), 0, source->XgetBufferSize()));
    EXPECT_EQ (target->XgetNumOfModules(), 2);
    EXPECT_EQ (target->XgetIDMap().size(), source->XgetIDMap().size());
    // Loading rebuilds the map from the copied bytes, so no separate XsetNetlistSize call is
    // needed.
    EXPECT_EQ (target->XgetIDMap()[3], 4);
    EXPECT_EQ (target->XgenerateHash(), hash);
}

// --- hash -------------------------------------------------------------------------------

TEST (XDSPNetlistTest, TheHashIsTheMD5OfTheCoreRegionsOnly)
{
    auto a = mainNetlist (2);
    a->XsetHeaderNumOfModule (1, 3);
    a->XwriteBinaryDataArray (0, 0x1234);
    a->XfinalizeNetlist();
    const auto hash = a->XgenerateHash();
    EXPECT_EQ (hash, a->XgetHash());
    // The expected digest is computed by a helper over the first 2 * 8192 bytes, so the module
    // words, headers and stored lengths count. Finalise before hashing, because the length bytes
    // are part of the input.
    EXPECT_EQ (hash.toStdString(), md5sumOf (a->XgetBuffer(), a->XgetBufferSize(), 2 * 8192));

    auto b = mainNetlist (2);
    b->XsetHeaderNumOfModule (1, 3);
    b->XwriteBinaryDataArray (0, 0x1234);
    b->XfinalizeNetlist();
    // Ids, triggers and parameter text lie behind the core regions, so two netlists that differ
    // only there share one hash. An equal hash does not mean equal buffers.
    b->XaddPermID (9);
    b->XsetActionTrigger (5, 1, 1);
    b->XaddNextNumericSegment ("/DSP/A/1/0/0/0/0", 1);
    EXPECT_EQ (b->XgenerateHash(), hash);

    XDSPBernowNetlist::Ptr holder;
    auto* o = older (holder);
    EXPECT_EQ (o->XgenerateHash().toStdString(), md5sumOf (o->XgetBuffer(), o->XgetBufferSize(), 4096));
}

// --- parameter ids of the older family -----------------------------------------------------

TEST (XDSPNetlistTest, ParameterIdFromIndex)
{
    LogCapture log;
    XDSPBernowNetlist::Ptr holder;
    auto* n = older (holder);
    n->XsetHeaderNumOfModule (0, 1);
    n->XaddPermID (0x0042);
    n->XaddModuleName ("Mixer8ch");
    // Filling the arrays to their last entry puts the interesting record at the highest valid
    // index, 4093. Entry 5 gets module number 0xFFFF, which marks it as unused.
    for (int i = 0; i < 4094; ++i)
    {
        const bool last = i == 4093;
        n->XaddModuleNumber (last ? 0x0042 : (i == 5 ? 0xFFFF : 1));
        // Channel, aux and parameter numbers are given a high byte that the lookup has to drop:
        // 0x0103 is read back as 3, 0x0204 as 4 and 0x0305 as 5.
        n->XaddChannelNumber (last ? 0x0103 : 0);
        n->XaddAuxNumber (last ? 0x0204 : 0);
        n->XaddParameterNumber (last ? 0x0305 : 0);
        n->XaddModuleType (last ? 9 : 0);
        n->XaddDefaultValue (0);
    }
    // Builds the map from perm id to module name, which the lookup below needs to find "Mixer8ch".
    n->XsetNetlistSize (0x10000);

    XDSPBernowParameterID id;
    id.XsetDSPType (0);
    // Gives the id an old name and an already computed key, so the lookup must overwrite the name
    // and renew the key as well.
    id.XsetModuleName ("Stale");
    id.XgetPackedID();
    ASSERT_TRUE (n->XobtainParamIDFromIndex (4093, id));
    EXPECT_EQ (id.XgetDevicePhysicalID(), (juce::int64) kDevice);
    EXPECT_EQ (id.XgetModuleID(), 0x42);
    EXPECT_EQ (id.XgetModuleType(), 9);
    EXPECT_EQ (id.XgetChannelID(), 3);
    EXPECT_EQ (id.XgetAuxID(), 4);
    EXPECT_EQ (id.XgetParameterNumber(), 5);
    EXPECT_EQ (id.XgetModuleName(), "Mixer8ch");

    XDSPBernowParameterID fresh;
    fresh.XsetDSPType (0);
    fresh.XsetDevicePhysicalID ((juce::int64) kDevice);
    fresh.XsetModuleID (0x42);
    fresh.XsetModuleName ("Mixer8ch");
    fresh.XsetModuleType (9);
    fresh.XsetChannelID (3);
    fresh.XsetAuxID (4);
    fresh.XsetParameterNumber (5);
    // An id put together with the plain setters must have the same key as the one filled from the
    // arrays, which shows that the lookup leaves no outdated key behind.
    EXPECT_EQ (id.XgetCachedPackedID(), fresh.XgetPackedID());

    // Index 0: module 1 has no name in the map; the name stays as it was.
    ASSERT_TRUE (n->XobtainParamIDFromIndex (0, id));
    EXPECT_EQ (id.XgetModuleID(), 1);
    EXPECT_EQ (id.XgetModuleName(), "Mixer8ch");

    // An unused entry is an ordinary negative answer: false, no log line, and the id keeps what it
    // had. An index past the end, as below, is logged.
    EXPECT_FALSE (n->XobtainParamIDFromIndex (5, id));
    EXPECT_EQ (id.XgetModuleID(), 1);
    EXPECT_TRUE (log.lines().empty());
    EXPECT_FALSE (n->XobtainParamIDFromIndex (4094, id));
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                "XDSPHalvorinNetlist->XobtainParamIDFromIndex: Index out of range. Max number of module:1 index:4094" }));
}

TEST (XDSPNetlistTest, NextParameterEntryAtOrAfterAnIndex)
{
    LogCapture log;
    XDSPBernowNetlist::Ptr holder;
    auto* n = older (holder);
    for (int i = 0; i < 4094; ++i)
    {
        // Just entries 3 and 9's entry at 4093 are in use; the others carry the unused mark and
        // have to be skipped.
        n->XaddModuleNumber (i == 3 ? 7 : (i == 4093 ? 9 : 0xFFFF));
        n->XaddChannelNumber (0);
        n->XaddAuxNumber (0);
        n->XaddParameterNumber (i == 3 ? 1 : 2);
        n->XaddModuleType (3);
        n->XaddDefaultValue (0);
    }
    XDSPBernowParameterID id;
    // The start index itself counts: from 3 the search finds 3 again, so a caller walking through
    // the entries has to go on from the found index plus one.
    const struct { int from, found, module; } cases[] = { { 0, 3, 7 }, { 3, 3, 7 }, { 4, 4093, 9 }, { 4093, 4093, 9 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (n->XobtainNextParamID (c.from, id), c.found) << c.from;
        EXPECT_EQ (id.XgetModuleID(), c.module) << c.from;
    }
    // Past the last entry, or outside the indices: none, the id as it was.
    EXPECT_EQ (n->XobtainNextParamID (4094, id), -1);
    EXPECT_EQ (n->XobtainNextParamID (-1, id), -1);
    EXPECT_EQ (id.XgetModuleID(), 9);
    XDSPBernowNetlist::Ptr emptyHolder (new XDSPHalvorinNetlist());
    EXPECT_EQ (static_cast<XDSPHalvorinNetlist*> (emptyHolder.get())->XobtainNextParamID (0, id), -1);
    EXPECT_TRUE (log.lines().empty());
}

// --- debug files -------------------------------------------------------------------------

namespace
{
    // Turns debug files on and points the data folder at the test's home.
    struct DebugSettings
    {
        DebugSettings()
        {
            auto& s = XSystemSettings::XgetSystemSettings();
            savedFolder = s.dataFolder.get();
            s.dataFolder.set (morixtest::testHome().getChildFile ("data").getFullPathName());
            s.logDSPDebug = true;
        }
        ~DebugSettings()
        {
            // The folder gets its former value back, while the debug switch is always set to
            // false, whatever it was before.
            auto& s = XSystemSettings::XgetSystemSettings();
            s.dataFolder.set (savedFolder);
            s.logDSPDebug = false;
        }
        juce::File file (const char* name) const { return morixtest::testHome().getChildFile ("data").getChildFile (name); }
        juce::String savedFolder;
    };

    // The result of the load is not checked; a file that cannot be read gives empty text, and the
    // comparisons then fail.
    juce::String textOf (const juce::File& f)
    {
        juce::MemoryBlock block;
        f.loadFileAsData (block);
        return juce::String::fromUTF8 ((const char*) block.getData(), (int) block.getSize());
    }
}

TEST (XDSPNetlistTest, CoreDebugFilesHoldOneLinePerFourBytes)
{
    DebugSettings settings;
    auto n = mainNetlist (2);
    n->XsetHeaderNumOfModule (0, 0x0102);
    n->XwriteBinaryDataArray (1, 0xABCD);
    settings.file ("DSP_debug_0.txt").create();
    // Old contents have to be replaced and not appended to, which the exact length check below
    // would reveal.
    settings.file ("DSP_debug_0.txt").replaceWithText ("old");
    EXPECT_TRUE (n->XwriteDebugFilesWhenEnabled());

    const auto core0 = textOf (settings.file ("DSP_debug_0.txt"));
    const auto core1 = textOf (settings.file ("DSP_debug_1.txt"));
    // 8192 bytes give 2048 lines of 13 characters: "0x", eight hex digits, a comma, CR and LF.
    EXPECT_EQ (core0.length(), 2048 * 13);
    EXPECT_TRUE (core0.startsWith ("0x01020000,\r\n0x00000000,\r\n"));
    EXPECT_TRUE (core0.endsWith ("0xffffffff,\r\n"));
    // The first module word sits at byte 24, and 24 / 4 = 6 lines come before it. Its two bytes
    // share the line with two unused ones.
    EXPECT_TRUE (core1.substring (6 * 13).startsWith ("0xabcdffff,\r\n"));
    EXPECT_TRUE (settings.file ("DSP_paramDebug.txt").existsAsFile());

    // Nothing with no cores, and nothing while the setting is off.
    XDSPDorvanNetlist::Ptr empty = new XDSPDorvanNetlist();
    EXPECT_FALSE (empty->XwriteCoreDebugFile (0));
    XSystemSettings::XgetSystemSettings().logDSPDebug = false;
    // Removed first, so that a file found afterwards could come only from the call made with the
    // setting off.
    settings.file ("DSP_paramDebug.txt").deleteFile();
    EXPECT_FALSE (n->XwriteDebugFilesWhenEnabled());
    EXPECT_FALSE (settings.file ("DSP_paramDebug.txt").exists());
}

TEST (XDSPNetlistTest, MainFamilyParameterDump)
{
    DebugSettings settings;
    auto n = mainNetlist (1);
    n->XaddPermID (0x0A0B);
    n->XsetActionTrigger (1, 2, 0x0304);
    n->XaddNextNumericSegment ("/DSP/G/1/0/0/0/2", 42);
    n->XaddNextStringSegmentToBuffer ("/CTL/T/2/0/0/0/1", "hi");
    // An empty text value is still a segment of its own and appears in the dump as "Null Data".
    n->XaddNextStringSegmentToBuffer ("/CTL/T/2/0/0/0/3", "");
    ASSERT_TRUE (n->XwriteParamDebugFile());
    const auto text = textOf (settings.file ("DSP_paramDebug.txt"));

    // Sixteen unused bytes as the dump shows them, in groups of four with a wider gap in the
    // middle.
    const juce::String ffLine = "ff ff ff ff  ff ff ff ff    ff ff ff ff  ff ff ff ff";
    EXPECT_TRUE (text.startsWith ("\r\n\r\n******** Perm ID Section *********** \r\n"
                                  "000000: 0a 0b ff ff  ff ff ff ff    ff ff ff ff  ff ff ff ff \r\n"
                                  "000016: " + ffLine + " \r\n"));
    // Line offsets are decimal and restart at 0 in each section. 4080 is the last line of the 4096
    // bytes of perm ids.
    EXPECT_TRUE (text.contains ("004080: " + ffLine + " \r\n\r\n\r\n******** Dynamic ID Section *********** \r\n000000: "));
    EXPECT_TRUE (text.contains (" \r\n******** Action Trigger section *********** \r\n     * Channel : 0\r\n        " + ffLine + "\r\n"));
    EXPECT_TRUE (text.contains ("     * Channel : 1\r\n        02 03 04 ff  ff ff ff ff    ff ff ff ff  ff ff ff ff\r\n"));
    // Each channel's page of 256 bytes takes 16 lines, and the last channel is followed directly
    // by the parameter text, with one segment per line.
    EXPECT_TRUE (text.endsWith ("     * Channel : 63\r\n" + juce::String::repeatedString ("        " + ffLine + "\r\n", 16)
                                + "******** Parameter section *********** \r\n"
                                  "/DSP/G/1/0/0/0/2 : 42\r\n"
                                  "/CTL/T/2/0/0/0/1 : hi\r\n"
                                  "/CTL/T/2/0/0/0/3 : Null Data\r\n"));
}

TEST (XDSPNetlistTest, OlderFamilyParameterDump)
{
    DebugSettings settings;
    XDSPBernowNetlist::Ptr holder;
    auto* n = older (holder);
    n->XaddModuleNumber (0x0001);
    // Stored as unsigned but shown as a signed number in the dump: 0xFFFFFFFE appears as -2.
    n->XaddDefaultValue (0xFFFFFFFEu);
    n->XaddDefaultValue (100);
    n->XaddModuleName ("Gain");
    n->XaddModuleName ("Compress");
    n->XaddPermID (5);
    ASSERT_TRUE (n->XwriteParamDebugFile());
    juce::MemoryBlock block;
    settings.file ("DSP_paramDebug.txt").loadFileAsData (block);
    // Read as raw bytes and not through textOf, because this dump contains zero bytes and 0xFF
    // bytes, which are not valid UTF-8 text.
    const std::string text ((const char*) block.getData(), block.getSize());
    const auto has = [&text] (const std::string& part) { return text.find (part) != std::string::npos; };

    const std::string ff = "ff ff ff ff  ff ff ff ff    ff ff ff ff  ff ff ff ff";
    // Searching backwards from position 0 can match just at the start, so this is a test for the
    // beginning of the file. The first title has no blank lines before it, unlike the later ones.
    EXPECT_EQ (text.rfind ("******** Module Number Section *********** \r\n000000: 00 01 ff ff  ff ff ff ff    ff ff ff ff  ff ff ff ff \r\n", 0), 0u);
    for (std::string title : { "Channel Number", "Aux Number", "Parameter Number", "Mod Type", "Default Value", "Module Name",
                               "Network Config", "Perm ID", "Dynamic ID" })
        EXPECT_TRUE (has ("\r\n\r\n\r\n******** " + title + " Section *********** \r\n000000: ")) << title;
    // Each group of four bytes is repeated as a decimal number, right-aligned to ten characters.
    // Unused 0xFF bytes therefore read as -1.
    EXPECT_TRUE (has ("Default Value Section *********** \r\n"
                      "000000: ff ff ff fe  00 00 00 64    ff ff ff ff  ff ff ff ff     (        -2,        100,         -1,         -1)\r\n"));
    using namespace std::string_literals;
    // The names are copied to the dump as raw bytes, with their zero padding. The s suffix keeps
    // the literal from ending at the first of those zeros.
    EXPECT_TRUE (has ("Module Name Section *********** \r\n"
                      "000000: 47 61 69 6e  00 00 00 00    43 6f 6d 70  72 65 73 73     (Gain\0\0\0\0 Compress)\r\n"s
                      + "000016: " + ff + "     (\xff\xff\xff\xff\xff\xff\xff\xff \xff\xff\xff\xff\xff\xff\xff\xff)\r\n"));
    EXPECT_TRUE (has ("Perm ID Section *********** \r\n000000: 00 05 ff ff"));
    // The dynamic id section runs from 0xF800 to 0x10000, which is 2048 bytes, so its last line
    // starts at 2048 - 16 = 2032.
    const std::string last = "002032: " + ff + " \r\n";
    EXPECT_EQ (text.substr (text.size() - last.size()), last);
}

// --- sharing ---------------------------------------------------------------------------------

namespace
{
    // Reports its own destruction through a flag that belongs to the caller, so the flag has to
    // outlive the object.
    struct CountedNetlist : XDSPHalvorinNetlist
    {
        explicit CountedNetlist (bool& deletedFlag) : deleted (deletedFlag) {}
        ~CountedNetlist() override { deleted = true; }
        bool& deleted;
    };
}

TEST (XDSPNetlistTest, TheLastHoldersReleaseDeletesIt)
{
    // Declared before the pointers, so it is still alive if one of them deletes the object at the
    // end of the scope.
    bool deleted = false;
    XDSPBernowNetlist::Ptr first = new CountedNetlist (deleted);
    XDSPBernowNetlist::Ptr second = first;
    EXPECT_EQ (first->getReferenceCount(), 2);
    // Dropping one of two references must leave the object alive. The second release, made through
    // a base class pointer, has to run the derived destructor.
    first = nullptr;
    EXPECT_FALSE (deleted);
    second = nullptr;
    EXPECT_TRUE (deleted);
}
