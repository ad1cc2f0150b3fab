/*
 * Pins the vocabulary of the Dorvan text protocol: the command words with their value types, and
 * the fixed list of segment names that parsing turns into indexes. The tests read the tables
 * forwards, from index to text, through XDorvanVocabulary, and backwards, from bytes to index,
 * through XDorvanMessage::XdetermineTargetID, and expect both directions to agree. An equal hash
 * must not be enough for a match, so hash and text comparison are also checked apart from each
 * other. The tables are shared by the whole process and reached through XStartupObjects; the last
 * test has eight threads use them at once.
 */
#include "protocols/dorvan/XDorvanNumericMessage.h"
#include "protocols/dorvan/XDorvanVocabulary.h"
#include "core/constants/XStartupObjects.h"
#include "DorvanTestLog.h"
#include <gtest/gtest.h>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

using V = XDorvanVocabulary;

namespace
{
    // The length goes along with the bytes, so a name with a zero byte inside reaches the parser
    // whole.
    int lookup (const std::string& name)
    {
        return XDorvanMessage::XdetermineTargetID (name.data(), (int) name.size());
    }
}

TEST (XDorvanVocabulary, CommandTableHasEveryWordWithItsValueType)
{
    const struct { const char* word; int type; } rows[] = {
        { "*", 0 }, { "Ok", 0 }, { "Error", 0 }, { "KeepAlive", 0 }, { "DevInfo", 1 }, { "HeartBeat", 1 },
        { "ProjectGroup", 2 }, { "Get", 0 }, { "GetStr", 1 }, { "Set", 0 }, { "SetStr", 1 }, { "Subscribe", 0 },
        { "Unsubscribe", 0 }, { "Update", 0 }, { "UpdateStr", 1 }, { "Upload", 2 }, { "Download", 2 },
        { "GetFileInfo", 1 }, { "UploadFile", 2 }, { "DownloadFile", 2 }, { "DeleteFile", 1 }, { "Lock", 0 },
        { "Unlock", 0 }, { "Run", 1 }, { "Reset", 1 }, { "SetEthernet", 1 },
    };
    // Keeps the loop below inside rows: a command added to the vocabulary stops the build until it
    // has a row here.
    static_assert (std::size (rows) == V::kNumCommands);
    for (int i = 0; i < V::kNumCommands; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (std::string (V::XgetCommandWord (i)), rows[i].word);
        EXPECT_EQ (V::XgetCommandWordLength (i), (int) std::string (rows[i].word).size());
        EXPECT_EQ (V::XgetCommandValueType (i), rows[i].type);
    }
    EXPECT_EQ (V::XgetLongestCommandLength(), 12);
    EXPECT_EQ (std::string (V::XgetCommandWord (V::XCMD_DOWNLOAD_FILE)), "DownloadFile");
    // Valid indexes are 0 to 25, so 26 is the first one past the end. A bad index gives -1 as
    // value type because 0 is a real type.
    EXPECT_EQ (V::XgetCommandWord (26), std::string_view());
    EXPECT_EQ (V::XgetCommandValueType (-1), -1);
}

TEST (XDorvanVocabulary, EveryNameMapsBackToItsIndex)
{
    // These slots have no name but still count in the numbering: 713 slots less these 3 leave the
    // 710 names expected below.
    const std::set<int> empty { 62, 71, 72 };
    std::set<std::string> seen;
    for (int i = 0; i < V::kNumSegments; ++i)
    {
        SCOPED_TRACE (i);
        const auto& name = V::XgetSegmentName (i);
        EXPECT_EQ (V::XgetSegmentNameLength (i), (int) name.getNumBytesAsUTF8());
        if (empty.count (i) != 0)
        {
            EXPECT_TRUE (name.isEmpty());
            // Empty names must stay out of the set, where the second one would be reported as a
            // duplicate.
            continue;
        }
        const std::string text = name.toStdString();
        ASSERT_FALSE (text.empty());
        EXPECT_EQ (text[0], '/');
        EXPECT_LE (text.size(), 127u);
        EXPECT_TRUE (seen.insert (text).second) << text;
        EXPECT_EQ (lookup (text), i) << text;
    }
    EXPECT_EQ (seen.size(), 710u);
    EXPECT_TRUE (V::XgetSegmentName (713).isEmpty());
    EXPECT_TRUE (V::XgetSegmentName (-1).isEmpty());
    EXPECT_EQ (V::XgetSegmentNameLength (713), 0);
}

TEST (XDorvanVocabulary, NamesAtTheEdgesOfEachGroup)
{
    // Pins absolute positions, many of them where one group gives way to the next, such as 5 and 6
    // between /Int/ and /Sys/. A name inserted or dropped earlier in the table shifts the later
    // rows.
    const struct { int index; const char* name; } rows[] = {
        { 0, "/Int/SrcMac" }, { 5, "/Int/UdpTestResp" }, { 6, "/Sys/Status" }, { 15, "/Sys/NetworkConfig" },
        { 16, "/Sys/Dante1/Mac" }, { 25, "/Sys/Dante2/Dhcp" }, { 29, "/Sys/DNSIp" }, { 30, "/Dev/Model" },
        { 33, "/Dev/Mute" }, { 37, "/Dev/Netlist/Hash" }, { 39, "/Dev/Netlist" }, { 45, "/Dev/3rdPartyConfig" },
        { 61, "/Dev/Controller/Enable" }, { 63, "/Dev/SelectedPresetNum" }, { 70, "/Dev/DraskSettings" },
        { 73, "/Dev/GPIO/Logic" }, { 75, "/Dev/CardID/Dante" }, { 76, "/Dev/CardID/1" }, { 99, "/Dev/CardID/24" },
        { 100, "/Dev/MainBoardVersion" }, { 101, "/Dev/CardVersion/1" }, { 124, "/Dev/CardVersion/24" },
        { 125, "/Dev/Preset/1" }, { 324, "/Dev/Preset/200" }, { 325, "/Dev/BreltRecovery" },
        { 650, "/CPU/ProjectGroupList" }, { 654, "/CPU/File/Delete" }, { 671, "/CPU/Mips/Overflow/1" },
        { 679, "/CPU/Temperature" }, { 680, "/CPU/DspErr/Write" }, { 681, "/CPU/BT/Enable" }, { 687, "/CPU/BT/PIN" },
        { 688, "/CPU/BT/PinCode" }, { 695, "/CPU/USB/ConfigApply" }, { 696, "/CPU/PIREL-AMP/MicName" },
        { 705, "/CPU/PIREL-AMP/Out4Status" }, { 712, "/CPU/PIREL-AMP/StartTest" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (V::XgetSegmentName (row.index), juce::String (row.name)) << row.index;
}

TEST (XDorvanVocabulary, NumberedFamiliesFollowTheirIndexRules)
{
    // Numbers start at 1, so the offset is the index just before the first member: /Dev/Preset/200
    // is at 124 + 200 = 324. The offset itself can belong to another name, as 75 does to
    // /Dev/CardID/Dante.
    const struct { const char* prefix; int offset; int count; } families[] = {
        { "/Dev/CardID/", 75, 24 }, { "/Dev/CardVersion/", 100, 24 }, { "/Dev/Preset/", 124, 200 },
        { "/CPU/Logic/Input/", 325, 8 }, { "/CPU/Logic/Output/", 333, 8 }, { "/CPU/Logic/ControlIn/", 341, 128 },
        { "/CPU/Logic/ControlOut/", 469, 128 }, { "/CPU/Logic/PresetTrigger/", 597, 4 },
        { "/CPU/Serial/Input/", 601, 24 }, { "/CPU/Serial/Output/", 625, 24 }, { "/CPU/Input/SP/", 654, 4 },
        { "/CPU/Input/Clip/", 658, 4 }, { "/CPU/Output/SP/", 662, 4 }, { "/CPU/Output/Clip/", 666, 4 },
    };
    int members = 0;
    for (const auto& f : families)
        for (int n = 1; n <= f.count; ++n, ++members)
            EXPECT_EQ (V::XgetSegmentName (f.offset + n), juce::String (f.prefix) + juce::String (n));
    EXPECT_EQ (members, 588);
}

TEST (XDorvanVocabulary, LookupComparesWholeNamesExactly)
{
    EXPECT_EQ (lookup ("/Dev/Netlist"), 39);
    EXPECT_EQ (lookup ("/Dev/Netlist/Hash"), 37);
    // A missing character, an extra one, another case or a number just outside its family must all
    // miss; there is no nearest or prefix match.
    EXPECT_EQ (lookup ("/Dev/Netlis"), V::kUnknownSegment);
    EXPECT_EQ (lookup ("/Dev/Netlist/"), V::kUnknownSegment);
    EXPECT_EQ (lookup ("/dev/netlist"), V::kUnknownSegment);
    EXPECT_EQ (lookup ("/Dev/CardID/0"), V::kUnknownSegment);
    EXPECT_EQ (lookup ("/Dev/Preset/201"), V::kUnknownSegment);
    EXPECT_EQ (lookup ("/DSP/Gain/1"), V::kUnknownSegment);
    // The explicit 10 keeps the zero byte after the nine visible characters. A comparison that
    // stopped at that byte would return 33.
    EXPECT_EQ (lookup (std::string ("/Dev/Mute\0", 10)), V::kUnknownSegment);
}

TEST (XDorvanVocabulary, UnknownNamesWithTheHashOfAKnownOneAreNotTakenForIt)
{
    // "/Dev/Mute" with its last two characters changed so that 101 * c1 + c2
    // stays the same: the same 64-bit hash, another text.
    std::string other = "/Dev/Mute";
    // In numbers: 't' is 116 and 'e' is 101, which gives 101 * 116 + 101 = 11817. After the change
    // they are 117 and 0, and 101 * 117 + 0 is 11817 again. The name now ends in a zero byte, so
    // it has to be passed with its length.
    other[7] = (char) (other[7] + 1);
    other[8] = (char) (other[8] - 101);
    // Without equal hashes the lookup below would miss for the ordinary reason and prove nothing,
    // so the test stops here.
    ASSERT_EQ (V::XhashName (other.data(), (int) other.size()), juce::String ("/Dev/Mute").hashCode64());
    juce::int64 hash = 0;
    EXPECT_EQ (XDorvanMessage::XdetermineTargetID (other.data(), (int) other.size(), hash), V::kUnknownSegment);
    EXPECT_EQ (hash, juce::String ("/Dev/Mute").hashCode64());
}

TEST (XDorvanVocabulary, HashIsTheFrameworkHashOfTheNameText)
{
    // The framework hashes code points, not bytes, so the parser's hash must decode UTF-8 to
    // agree. The last two names bring in sequences of two, three and four bytes.
    const juce::String names[] = { "/Dev/Mute", "/DSP/Gain/12/3", "",
                                   juce::String::fromUTF8 ("/CTL/Zone\xc3\xa9"),
                                   juce::String::fromUTF8 ("/D_B/\xe2\x82\xac/7\xf0\x9f\x8e\xb5") };
    for (const auto& name : names)
    {
        const auto utf8 = name.toStdString();
        // Starting at -1 makes a call that leaves the hash unwritten show up as a mismatch.
        juce::int64 hash = -1;
        XDorvanMessage::XdetermineTargetID (utf8.data(), (int) utf8.size(), hash);
        EXPECT_EQ (hash, name.hashCode64()) << utf8;
    }
    // h = 101 * h + c by hand for "/a".
    EXPECT_EQ (V::XhashName ("/a", 2), (juce::int64) (101 * '/' + 'a'));
    // A byte that starts no UTF-8 sequence counts as itself.
    EXPECT_EQ (V::XhashName ("\xff", 1), (juce::int64) 0xff);
}

TEST (XDorvanVocabulary, TargetNamesOutsideOneTo200BytesAreLogged)
{
    dorvantest::LogCapture log;
    const std::string line = dorvantest::error ("XDorvanMessage::XdetermineTargetID: Invalid Target Parsing");

    const std::string tooLong (201, 'a');
    EXPECT_EQ (lookup (tooLong), V::kUnknownSegment);
    // Taking the lines also clears them, so each check sees just what was logged since the one
    // before.
    EXPECT_EQ (log.take(), std::vector<std::string> { line });

    EXPECT_EQ (XDorvanMessage::XdetermineTargetID (nullptr, 5), V::kUnknownSegment);
    EXPECT_EQ (XDorvanMessage::XdetermineTargetID ("/x", 0), V::kUnknownSegment);
    EXPECT_EQ (log.take(), (std::vector<std::string> { line, line }));

    // 1 + 199 makes 200 bytes, the longest length accepted. An unknown name of valid length gives
    // the same result but logs nothing.
    std::string longest = "/" + std::string (199, 'a');
    EXPECT_EQ (lookup (longest), V::kUnknownSegment);
    EXPECT_EQ (lookup ("/Unknown"), V::kUnknownSegment);
    EXPECT_TRUE (log.take().empty());
}

TEST (XDorvanVocabulary, InternalSegmentsBeginWithInt)
{
    EXPECT_TRUE (XDorvanMessage::XisInternalSegment ("/Int/Error", 10));
    EXPECT_TRUE (XDorvanMessage::XisInternalSegment ("/Int/x", 6));
    // The prefix alone is not enough; at least one byte must follow it.
    EXPECT_FALSE (XDorvanMessage::XisInternalSegment ("/Int/", 5));
    EXPECT_FALSE (XDorvanMessage::XisInternalSegment ("/Sys/Ip", 7));
    EXPECT_FALSE (XDorvanMessage::XisInternalSegment (nullptr, 8));
}

TEST (XDorvanVocabulary, TablesLiveInTheStartupObjectAndAreBuiltOnceWhenManyThreadsParseFirst)
{
    // In its own test process nothing has used the tables yet: every thread's
    // first use is a parse.
    const char frame[] = "\x1bUpdate /Dev/Mute:1;/Dev/Preset/200:0\r";
    std::atomic<bool> go { false };
    std::atomic<int> good { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back ([&] {
            // Holds the started threads back until all eight exist, so that their first parses
            // overlap.
            while (! go.load())
                std::this_thread::yield();
            XDorvanNumericMessage m;
            const char *name, *value;
            int nameLength, valueLength;
            // Also serves as the position: at 0 the segment must be index 33, after that 324. A
            // wrong first lookup leaves it at 0, the second segment is then compared with 33, and
            // the total cannot reach 2.
            int found = 0;
            if (m.XinterpretMessageBuffer (frame, (int) sizeof (frame) - 1))
                while (m.XinterpretNextSegment (name, nameLength, value, valueLength))
                    found += XDorvanMessage::XdetermineTargetID (name, nameLength) == (found == 0 ? 33 : 324) ? 1 : 0;
            if (found == 2)
                ++good;
        });
    go = true;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ (good.load(), 8);

    auto* table = XStartupObjects::XgetDorvanSegmentNameTable();
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->names[33], "/Dev/Mute");
    // The nameless slots have no entry here, hence 710 and not 713.
    EXPECT_EQ (table->indexOfNameHash.size(), 710);
    EXPECT_EQ (table->indexOfNameHash[juce::String ("/Dev/Preset/200").hashCode64()], 324);
}
