/*
 * Filters log lines by level and appends them to one file in the data folder. Both write functions
 * check the threshold and pass the text to writeLine, which adds time and level and opens the file
 * on first use, deleting the one left by an earlier run. The chosen path is then kept until
 * XresetLogForNewRun. The chooser functions translate between thresholds and item ids.
 */
#include "core/app/XLog.h"
#include "core/app/XClock.h"
#include "core/app/XSystemSettings.h"
#include <atomic>
#include <mutex>
#include <optional>

namespace
{
    // Indexed by level and padded to seven characters, so that the texts line up in the file.
    const char* const levelNames[] = { "NONE   ", "ERROR  ", "WARNING", "INFO   ", "DEBUG  ", "TUNING " };

    std::atomic<int> threshold { 1 };

    // Guards the file object and every append, so that lines of several
    // threads neither tear nor overwrite each other and the file is made once.
    std::mutex& fileLock()
    {
        static std::mutex m;
        return m;
    }

    std::optional<juce::File>& logFile()
    {
        static std::optional<juce::File> f;
        return f;
    }

    juce::File logPathFromSettings()
    {
        auto folder = XSystemSettings::XgetSystemSettings().dataFolder.get();
        return juce::File (folder + "/" + "DorvanSystem.log");
    }

    // Called with fileLock held.
    void openLogFileLocked()
    {
        // A stored path means this run already has its file; going on would delete the lines
        // written so far.
        if (logFile().has_value())
            return;
        if (! XSystemSettings::XgetSystemSettings().logToFile)
            return;
        juce::File f = logPathFromSettings();
        // Kept for the run, so a later change of the data folder does not move the log, while
        // XgetLogFile follows the settings at once.
        logFile() = f;
        if (f.existsAsFile())
            f.deleteFile();
        f.create();
    }

    void writeLine (int level, const juce::String& text)
    {
        const int t = threshold.load (std::memory_order_relaxed);
        // A line passes when its level is at most the threshold: with 2, levels 0 to 2 are written
        // and 3 is dropped. Threshold 5 silences everything. The range check also protects the
        // levelNames lookup.
        if (t == 5 || level > t || level < 0 || level > 5)
            return;

        if (! XSystemSettings::XgetSystemSettings().logToFile)
            return;

        // Built before the lock is taken to keep the locked part short, so lines of different
        // threads may land slightly out of time order.
        juce::String line;
        line << XUtilityLog::XgetLogTimeString() << " *" << levelNames[level] << "* " << text << "\n";
        line = line.replace ("\n", "\r\n");

        std::lock_guard<std::mutex> l (fileLock());
        openLogFileLocked();
        if (! logFile().has_value())
            return;

        // Opening an existing file for output continues at its end, so each line is appended.
        juce::FileOutputStream out (*logFile());
        if (! out.openedOk())
            return;
        out.write (line.toRawUTF8(), line.getNumBytesAsUTF8());
        out.flush();
    }
}

void XUtilityLog::XwriteLog (int level, const char* text)
{
    // Checked here as well, to spare a dropped line the conversion to a juce::String.
    const int t = threshold.load (std::memory_order_relaxed);
    if (t == 5 || level > t)
        return;
    writeLine (level, text != nullptr ? juce::String (juce::CharPointer_UTF8 (text)) : juce::String());
}

void XUtilityLog::XwriteLogString (int level, const juce::String& text)
{
    const int t = threshold.load (std::memory_order_relaxed);
    if (t == 5 || level > t)
        return;
    writeLine (level, text);
}

juce::String XUtilityLog::XgetLogTimeString()
{
    const auto now = XClock::XgetCurrentTime();
    // getMonth counts from 0, hence the plus 1.
    return juce::String::formatted ("%4d-%02d-%02d %02d:%02d:%02d.%03d",
                                    now.getYear(), now.getMonth() + 1, now.getDayOfMonth(),
                                    now.getHours(), now.getMinutes(), now.getSeconds(),
                                    now.getMilliseconds());
}

void XUtilityLog::XopenLogFile()
{
    std::lock_guard<std::mutex> l (fileLock());
    openLogFileLocked();
}

int XUtilityLog::XgetLogThreshold()
{
    return threshold.load();
}

void XUtilityLog::XsetLogThreshold (int newThreshold)
{
    threshold.store (newThreshold);
}

int XUtilityLog::XlogThresholdForChooserId (int itemId)
{
    // Ids start at 1, so entry 0 is only a filler: id 3, "Log Error and Warning", gives threshold
    // 2.
    static const int table[] = { 0, 0, 1, 2, 3, 4 };
    if (itemId < 0 || itemId > 5)
        return 0;
    return table[itemId];
}

int XUtilityLog::XlogChooserIdForThreshold (int t)
{
    // Takes the first id whose threshold reaches t: 2 gives id 3, and 0 or less gives id 1. A
    // threshold above 4 matches none and gives 5.
    for (int id = 1; id <= 5; ++id)
        if (XlogThresholdForChooserId (id) >= t)
            return id;
    return 5;
}

const juce::StringArray& XUtilityLog::XgetLogChooserTexts()
{
    static const juce::StringArray texts { "Disable Log", "Log Error Only", "Log Error and Warning",
                                           "Log Info", "Log Debug Message" };
    return texts;
}

juce::String XUtilityLog::XgetLogLevelName (int level)
{
    if (level < 0 || level > 5)
        return {};
    return levelNames[level];
}

juce::File XUtilityLog::XgetLogFile()
{
    return logPathFromSettings();
}

void XUtilityLog::XresetLogForNewRun()
{
    std::lock_guard<std::mutex> l (fileLock());
    // Only forgets the path; the file itself is deleted and made anew at the next opening.
    logFile().reset();
}
