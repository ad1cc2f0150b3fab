// Damaged or hostile bytes in the zip readers and the number helpers.
#include "core/util/XUtility.h"
#include "core/app/XSystemSettings.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>

namespace
{
    // An archive of the entries, each stored under the raw name bytes given
    // (which need not be a valid text).
    std::string archiveWithRawNames (const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // A juce::String holds text, so it is no carrier for broken UTF-8. The archive is
        // therefore built with placeholder names, and the wanted bytes are put over them
        // afterwards.
        std::vector<XUtility::XZipEntry> built;
        std::vector<std::string> placeholders;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            // A placeholder of the same length, unique in the archive.
            std::string placeholder (entries[i].first.size(), (char) ('A' + i));
            // Equal length keeps the stored name lengths and the offsets in the archive right, and
            // a zip checksum covers the entry data, not the name. Names must not be empty, since
            // the search below would never move on from an empty placeholder.
            placeholders.push_back (placeholder);
            built.push_back ({ juce::String (placeholder), juce::MemoryBlock (entries[i].second.data(), entries[i].second.size()),
                               juce::Time (2024, 2, 7, 9, 5, 0) });
        }

        juce::MemoryBlock archive;
        EXPECT_TRUE (XUtility::XbuildZipArchive (built, archive));
        // The size is passed because an archive contains zero bytes, at which a plain C string
        // would end.
        std::string bytes ((const char*) archive.getData(), archive.getSize());

        for (size_t i = 0; i < entries.size(); ++i)
        {
            // local header and central directory copy of the name
            for (size_t at = bytes.find (placeholders[i]); at != std::string::npos;
                 at = bytes.find (placeholders[i], at + placeholders[i].size()))
                bytes.replace (at, placeholders[i].size(), entries[i].first);
        }
        return bytes;
    }

    struct NameCase
    {
        const char* what;
        // Raw bytes as they go into the archive; they may contain a NUL or broken UTF-8.
        std::string name;
        bool accepted;
    };

    // Names that the zip readers must refuse or accept, judged by their bytes.
    std::vector<NameCase> nameCases()
    {
        // C0 AF is an over-long slash: the payload bits give 0x2F. ED A0 80 decodes to 0xD800, a
        // surrogate, and C2 85 to the control 0x85. CC announces a second byte, so a lenient
        // decoder could swallow the slash after it. The NUL case passes its length of 3, or the
        // name would end at "a". One literal is split before its "b", which would otherwise be
        // read as a further hex digit of the escape.
        return {
            { "continuation byte as a lead", "a\x80" + std::string (24, 'b'), false },
            { "broken sequence before a slash", "a\xCC/b", false },
            { "NUL", std::string ("a\0b", 3), false },
            { "line feed", "a\nb.txt", false },
            { "DEL", "a\x7F.txt", false },
            { "C1 control", "a\xC2\x85.txt", false },
            { "overlong slash", "a\xC0\xAF" "b", false },
            { "UTF-8 surrogate", "a\xED\xA0\x80", false },
            { "truncated sequence at the end", "ab\xE2\x82", false },
            { "accented name in a folder", "sub/\xC3\xA9t\xC3\xA9.txt", true },
            { "CJK name", "\xE9\x9F\xB3\xE9\x9F\xBF.txt", true },
        };
    }

    juce::StringArray listing (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
            names.add (f.getRelativePathFrom (folder));
        // The order in which a folder is searched depends on the file system, so the names are
        // sorted, with case.
        names.sort (false);
        return names;
    }

    // Directs the system log into a folder under the test home, so that a test can read what the
    // zip functions reported.
    class XUtilityHostileZip : public testing::Test
    {
    protected:
        void SetUp() override
        {
            auto& s = XSystemSettings::XgetSystemSettings();
            data = morixtest::testHome().getChildFile ("data");
            data.createDirectory();
            s.dataFolder = data.getFullPathName();
            s.logToFile = true;
            XUtility::XsetLogThreshold (1);
            XUtility::XresetLogForNewRun();
        }

        // Turns file logging off again, as the settings object is shared with tests outside this
        // fixture.
        void TearDown() override
        {
            XUtility::XresetLogForNewRun();
            XSystemSettings::XgetSystemSettings().logToFile = false;
        }

        // A log file that does not exist reads as an empty string, so after deleting it an empty
        // result means that nothing was logged.
        juce::String logText() const { return data.getChildFile ("DorvanSystem.log").loadFileAsString(); }

        juce::File data;
    };
}

// Puts each name through the zip readers. Extraction refuses the whole archive for one bad name,
// while the in-memory readers and the listing pass over the bad entry and still give the good one.
TEST_F (XUtilityHostileZip, entryNamesAreCheckedOnTheirRawBytesByEveryReader)
{
    const auto home = morixtest::testHome();
    for (const auto& c : nameCases())
    {
        SCOPED_TRACE (c.what);
        XUtility::XresetLogForNewRun();
        // Removed for each case, so the text and the number of lines checked below belong to this
        // case alone.
        data.getChildFile ("DorvanSystem.log").deleteFile();
        // The good entry stands first: an extraction that checked names only as it went along
        // would already have written first.txt when it met the bad one.
        const auto archive = archiveWithRawNames ({ { "first.txt", "one" }, { c.name, "two" } });
        // Holds the tested name alone, so the results for it depend on that entry and no good
        // neighbour can hide a refusal.
        const auto badFirst = archiveWithRawNames ({ { c.name, "two" } });

        // extraction: all or nothing, then the folder can be listed and deleted
        const auto folder = home.getChildFile ("target");
        folder.deleteRecursively();
        EXPECT_EQ (XUtility::XunzipToFolder (archive.data(), archive.size(), folder), c.accepted);
        const auto files = listing (folder);
        if (c.accepted)
        {
            EXPECT_EQ (folder.getChildFile ("first.txt").loadFileAsString(), "one");
            EXPECT_EQ (folder.getChildFile (juce::String::fromUTF8 (c.name.data(), (int) c.name.size())).loadFileAsString(), "two");
            EXPECT_EQ (logText(), juce::String());
        }
        else
        {
            // No file or folder may be left behind, not even the good entry that stands before the
            // refused one.
            EXPECT_TRUE (files.isEmpty()) << files.joinIntoString (", ");
            EXPECT_TRUE (logText().contains ("*ERROR  * XUtility::XunzipToFolder: refused the archive")) << logText();
            EXPECT_EQ (juce::StringArray::fromLines (logText().trim()).size(), 1);
        }
        EXPECT_TRUE (folder.deleteRecursively());

        // the in-memory readers: a refused entry is not there
        EXPECT_TRUE (XUtility::XisZipArchive (archive.data(), archive.size()));
        // With its only entry refused, the data does not count as an archive, while the two-entry
        // one above still does because of first.txt.
        EXPECT_EQ (XUtility::XisZipArchive (badFirst.data(), badFirst.size()), c.accepted);

        juce::MemoryBlock block;
        EXPECT_EQ (XUtility::XunzipFirstEntry (badFirst.data(), badFirst.size(), block), c.accepted);
        EXPECT_TRUE (XUtility::XunzipEntry (archive.data(), archive.size(), "first.txt", block));
        EXPECT_EQ (block.toString(), "one");
        // (the refused bytes as the framework's lenient decoding reads them)
        for (const auto& asked : { juce::String(), juce::String::createStringFromData (c.name.data(), (int) c.name.size()) })
        {
            juce::MemoryBlock entry;
            const bool found = XUtility::XunzipEntry (archive.data(), archive.size(), asked, entry);
            // Finding nothing passes here. A hit is allowed only for an accepted name and must
            // deliver that entry's content, so neither an empty name nor a misread one may reach a
            // refused entry.
            EXPECT_TRUE (! found || (c.accepted && entry.toString() == "two"));
        }

        // the listing of an archive file
        const auto zipFile = home.getChildFile ("names.zip");
        ASSERT_TRUE (zipFile.replaceWithData (archive.data(), archive.size()));
        const auto names = XUtility::XgetZipEntryNames (zipFile);
        // An ASSERT, because the checks below index into the list.
        ASSERT_EQ (names.size(), c.accepted ? 2 : 1);
        EXPECT_EQ (names[0], "first.txt");
        if (c.accepted)
            EXPECT_EQ (names[1].toStdString(), c.name);
    }
}

// Covers range ends, overlong exponents, partial numbers and long digit runs, for both the
// conversion to a var and the plain reader.
TEST (XUtilityHostileNumbers, floatingPointTextsParseExactlyInTheCLocale)
{
    const auto inf = std::numeric_limits<double>::infinity();
    struct Case { std::string text; double expected; };
    // The exponent 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, giving 10 instead of
    // infinity. "2e-324" lies below half of the smallest denormal, about 2.47e-324, and rounds to
    // 0. Digits and exponent must be weighed together: 1 with 400 zeros and e-390 is 10^(400-390)
    // = 1e10, and a 1 in decimal place 401 with e300 is 10^(300-401) = 1e-101.
    const std::vector<Case> cases = {
        { "1E11111111111", inf },
        { "1E4294967297", inf },
        { "1e-4294967297", 0.0 },
        { "-1e400", -inf },
        { "1e-400", 0.0 },
        { "1.7976931348623157e308", DBL_MAX },
        { "1.8e308", inf },
        { "4.9406564584124654e-324", std::numeric_limits<double>::denorm_min() },
        { "2e-324", 0.0 },
        { "0.1", 0.1 },
        { "  12.5abc", 12.5 },
        { "+3", 3.0 },
        { "-0.25e1", -2.5 },
        { ".5", 0.5 },
        { "5.", 5.0 },
        { "1e", 1.0 },
        { "1e+", 1.0 },
        { "0x10", 0.0 },
        { "abc", 0.0 },
        { "", 0.0 },
        { "+-1", 0.0 },
        { "inf", inf },
        { "-Infinity", -inf },
        { "1" + std::string (400, '0'), inf },
        { "1" + std::string (400, '0') + "e-390", 1e10 },
        { "0." + std::string (400, '0') + "1e300", 1e-101 },
        { "0." + std::string (400, '0') + "1", 0.0 },
    };

    // A locale with a decimal comma must not change the reading.
    const std::string previous = std::setlocale (LC_ALL, nullptr);
    // Where this locale is not installed, setlocale returns null and changes nothing, so the cases
    // run in the current one. The earlier name is held as a copy because a later setlocale call
    // may overwrite the returned text.
    std::setlocale (LC_ALL, "de_DE.UTF-8");

    for (const auto& c : cases)
    {
        const auto text = juce::String (c.text);
        juce::var v;
        XUtility::XconvertStringToVar (v, 2, text);
        EXPECT_TRUE (v.isDouble()) << c.text;
        // Exact comparison on purpose: a result one step away from the nearest double fails.
        EXPECT_EQ ((double) v, c.expected) << c.text;
        // Needed besides the comparison because -0.0 == 0.0 holds; it catches a zero with the
        // wrong sign.
        EXPECT_EQ (std::signbit ((double) v), std::signbit (c.expected)) << c.text;
        EXPECT_EQ (XUtility::XreadLeadingDouble (text), c.expected) << c.text;
    }

    // NaN is unequal to itself, so it cannot go through the table's comparison.
    juce::var nan;
    XUtility::XconvertStringToVar (nan, 2, "nan");
    EXPECT_TRUE (std::isnan ((double) nan));
    juce::var negativeZero;
    // Too small for a double, so the value becomes zero, but the minus sign must survive.
    XUtility::XconvertStringToVar (negativeZero, 2, "-1e-400");
    EXPECT_TRUE (std::signbit ((double) negativeZero));

    // The EXPECT checks above do not leave the test when they fail, so this line is still reached
    // and later tests get their locale back.
    std::setlocale (LC_ALL, previous.c_str());
}

// Integers just past either end of the int range stop at that end: 2147483648 gives 2147483647.
// Trailing letters end the number, and a text without digits gives 0.
TEST (XUtilityHostileNumbers, integerTextsSaturate)
{
    struct Case { const char* text; int expected; };
    const Case cases[] = {
        { "2147483647", INT_MAX },
        { "2147483648", INT_MAX },
        { "-2147483648", INT_MIN },
        { "-2147483649", INT_MIN },
        { "99999999999999999999999", INT_MAX },
        { " +12x", 12 },
        { "x", 0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (XUtility::XreadLeadingInteger (c.text), c.expected) << c.text;
        juce::var v;
        // Kind 0 yields the integer reading here, where kind 2 gave a double above; both routes
        // must agree on the same limits.
        XUtility::XconvertStringToVar (v, 0, c.text);
        EXPECT_EQ ((int) v, c.expected) << c.text;
    }
}
