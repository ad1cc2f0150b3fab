/*
 * Writes log lines through the real log functions into a file in the test folder and compares the
 * file's text. The log keeps process-wide state: the threshold, the data folder, the on/off switch
 * and whether this run has already started its file. The fixture sets these before each test and
 * resets most of them afterwards. The first line that is really written replaces an earlier run's
 * file, and later lines are appended. A last test covers the mapping between chooser entries and
 * thresholds.
 */
#include "core/util/XUtility.h"
#include "core/app/XSystemSettings.h"
#include "support/FakeClock.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <thread>
#include <set>

namespace
{
    class XLogTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            folder = morixtest::testHome().getChildFile ("data");
            folder.createDirectory();
            auto& s = XSystemSettings::XgetSystemSettings();
            s.dataFolder = folder.getFullPathName();
            s.logToFile = true;
            XUtility::XsetLogThreshold (1);
            // Makes the log treat the next written line as the first of a run, so a file left from
            // before is replaced instead of extended.
            XUtility::XresetLogForNewRun();
        }

        void TearDown() override
        {
            XUtility::XsetLogThreshold (1);
            XUtility::XresetLogForNewRun();
            XSystemSettings::XgetSystemSettings().logToFile = false;
        }

        juce::File logFile() const { return folder.getChildFile ("DorvanSystem.log"); }

        // Returns the file's bytes as UTF-8 text with the line ends as written, so tests can check
        // for CR LF. A file that does not exist gives an empty text.
        juce::String logText() const
        {
            juce::MemoryBlock mb;
            logFile().loadFileAsData (mb);
            return juce::String::fromUTF8 ((const char*) mb.getData(), (int) mb.getSize());
        }

        juce::File folder;
    };
}

TEST_F (XLogTest, line_has_time_level_name_text_and_crlf)
{
    // Months count from 0, so 5 becomes "06" in the line. The 45 milliseconds are padded to "045",
    // and the level name is filled with blanks to seven characters.
    FakeClock clock (juce::Time (2025, 5, 19, 14, 3, 7, 45, false));
    XUtility::XwriteLog (1, "Console->timerCallback:  No network interface detected.");
    EXPECT_EQ (logText(), "2025-06-19 14:03:07.045 *ERROR  * Console->timerCallback:  No network interface detected.\r\n");
}

TEST_F (XLogTest, time_text_pads_month_day_and_milliseconds)
{
    FakeClock clock (juce::Time (2025, 5, 9, 4, 5, 6, 5, false));
    EXPECT_EQ (XUtility::XgetLogTimeString(), "2025-06-09 04:05:06.005");
}

TEST_F (XLogTest, threshold_decides_which_levels_are_written)
{
    struct Case { int threshold; std::vector<int> written; };
    // A level is written when it is not above the threshold, for thresholds up to 4. Threshold 0
    // turns everything off, and so does 5, which does not act as "even more detail".
    const Case cases[] = {
        { 1, { 1 } },
        { 0, {} },
        { 2, { 1, 2 } },
        { 4, { 1, 2, 3, 4 } },
        { 5, {} },
    };
    for (const auto& c : cases)
    {
        // Needed in each round: without it the log would count as already started and append to
        // the prepared file, so "previous run" would survive even in the cases that write
        // something.
        XUtility::XresetLogForNewRun();
        logFile().replaceWithText ("previous run\r\n");
        XUtility::XsetLogThreshold (c.threshold);
        for (int level = 1; level <= 4; ++level)
            XUtility::XwriteLogString (level, "level " + juce::String (level));

        const auto text = logText();
        for (int level = 1; level <= 4; ++level)
        {
            const bool expected = std::find (c.written.begin(), c.written.end(), level) != c.written.end();
            EXPECT_EQ (text.contains ("level " + juce::String (level)), expected)
                << "threshold " << c.threshold << " level " << level;
        }
        // A run that writes nothing leaves the previous run's file as it was;
        // the first written line starts a new one.
        EXPECT_EQ (text.contains ("previous run"), c.written.empty()) << "threshold " << c.threshold;
    }
}

TEST_F (XLogTest, every_level_name_is_seven_characters)
{
    const char* names[] = { "NONE   ", "ERROR  ", "WARNING", "INFO   ", "DEBUG  ", "TUNING " };
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ (XUtility::XgetLogLevelName (i), names[i]);
    EXPECT_EQ (XUtility::XgetLogLevelName (6), "");
    // Threshold 4 lets levels 1 to 4 through, so the lines with levels 7 and -1 are dropped for
    // having no valid level, not for the threshold.
    XUtility::XsetLogThreshold (4);
    XUtility::XwriteLog (3, "x");
    XUtility::XwriteLog (7, "out of range");
    XUtility::XwriteLog (-1, "negative");
    EXPECT_TRUE (logText().contains (" *INFO   * x\r\n"));
    EXPECT_FALSE (logText().contains ("range"));
    EXPECT_FALSE (logText().contains ("negative"));
}

TEST_F (XLogTest, nothing_is_written_or_deleted_while_logging_to_file_is_off)
{
    logFile().replaceWithText ("previous run\r\n");
    XSystemSettings::XgetSystemSettings().logToFile = false;
    XUtility::XwriteLog (1, "dropped");
    // Even an explicit request to open the file must not touch the old one while the switch is
    // off.
    XUtility::XopenLogFile();
    EXPECT_EQ (logText(), "previous run\r\n");
}

TEST_F (XLogTest, first_written_line_replaces_the_previous_runs_file)
{
    logFile().replaceWithText ("previous run\r\n");
    // Level 2 is above the threshold of 1. A suppressed line must not count as the first one, or
    // the old file would be lost without anything taking its place.
    XUtility::XwriteLog (2, "suppressed at threshold 1");
    EXPECT_EQ (logText(), "previous run\r\n");
    XUtility::XwriteLog (1, "first");
    XUtility::XwriteLog (1, "second");
    const auto text = logText();
    EXPECT_FALSE (text.contains ("previous run"));
    EXPECT_TRUE (text.contains ("first\r\n"));
    EXPECT_TRUE (text.contains ("second\r\n"));
}

TEST_F (XLogTest, pausing_log_to_file_keeps_one_file)
{
    XUtility::XwriteLog (1, "before");
    XSystemSettings::XgetSystemSettings().logToFile = false;
    XUtility::XwriteLog (1, "during");
    // Switching back on is not a new run: there is no reset in between, so "after" is appended and
    // "before" stays.
    XSystemSettings::XgetSystemSettings().logToFile = true;
    XUtility::XwriteLog (1, "after");
    const auto text = logText();
    EXPECT_TRUE (text.contains ("before"));
    EXPECT_FALSE (text.contains ("during"));
    EXPECT_TRUE (text.contains ("after"));
}

TEST_F (XLogTest, line_feed_in_text_starts_a_line_without_time_stamp)
{
    FakeClock clock;
    XUtility::XwriteLogString (1, "first part\nsecond part");
    juce::StringArray lines;
    // Splits at either character, so each CR LF pair yields an empty piece, which the next line
    // removes.
    lines.addTokens (logText(), "\r\n", "");
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 2);
    EXPECT_TRUE (lines[0].endsWith ("*ERROR  * first part"));
    EXPECT_EQ (lines[1], "second part");
    // The single line feed in the text reaches the file as CR LF, and only the first part carries
    // the time and level.
    EXPECT_TRUE (logText().contains ("first part\r\nsecond part\r\n"));
}

TEST_F (XLogTest, empty_text_still_gives_a_line)
{
    FakeClock clock (juce::Time (2025, 0, 2, 3, 4, 5, 6, false));
    XUtility::XwriteLog (1, "");
    EXPECT_EQ (logText(), "2025-01-02 03:04:05.006 *ERROR  * \r\n");
}

TEST_F (XLogTest, lines_from_many_threads_are_whole_and_each_present_once)
{
    constexpr int threads = 8;
    constexpr int linesPerThread = 2000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back ([t]
        {
            for (int i = 0; i < linesPerThread; ++i)
                XUtility::XwriteLogString (1, "T" + juce::String (t) + " line " + juce::String (i) + " end");
        });
    for (auto& w : workers)
        w.join();

    juce::StringArray lines;
    lines.addLines (logText());
    lines.removeEmptyStrings();
    // The total alone would not notice one lost and one doubled line; together with the set of
    // distinct texts below, it shows that each line is there once.
    ASSERT_EQ (lines.size(), threads * linesPerThread);

    std::set<juce::String> seen;
    for (auto& l : lines)
    {
        const auto payload = l.fromFirstOccurrenceOf ("*ERROR  * ", false, false).trimCharactersAtEnd ("\r");
        ASSERT_TRUE (payload.startsWith ("T") && payload.endsWith (" end")) << l;
        EXPECT_TRUE (seen.insert (payload).second) << "duplicate " << payload;
    }
    EXPECT_EQ ((int) seen.size(), threads * linesPerThread);
}

TEST (XLogChooser, item_ids_map_to_thresholds_and_back)
{
    // The array index is the chooser id. Ids 0 (nothing chosen) and 1 both give threshold 0; from
    // there the threshold is the id minus 1, so id 4 gives 3.
    const int expected[] = { 0, 0, 1, 2, 3, 4 };
    for (int id = 0; id <= 5; ++id)
        EXPECT_EQ (XUtility::XlogThresholdForChooserId (id), expected[id]) << id;

    struct Case { int threshold; int id; };
    // The way back adds 1, so threshold 3 gives id 4. Threshold 5 has no entry of its own and
    // stays at the last id, 5.
    for (auto c : { Case { 0, 1 }, Case { 1, 2 }, Case { 2, 3 }, Case { 3, 4 }, Case { 4, 5 }, Case { 5, 5 } })
        EXPECT_EQ (XUtility::XlogChooserIdForThreshold (c.threshold), c.id) << c.threshold;

    EXPECT_EQ (XUtility::XgetLogChooserTexts(),
               juce::StringArray ({ "Disable Log", "Log Error Only", "Log Error and Warning", "Log Info", "Log Debug Message" }));
}
