#pragma once
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "support/TestEnvironment.h"
#include <string>
#include <vector>

namespace morixtest
{
    // Sends the log to DorvanSystem.log in the test's HOME, at the given
    // threshold, for the life of the object (the settings and threshold are
    // put back afterwards), and reads back the lines written.
    class LogFileCapture
    {
    public:
        explicit LogFileCapture (int threshold = 1)
        {
            auto& s = XSystemSettings::XgetSystemSettings();
            savedLogToFile = s.logToFile;
            savedFolder = s.dataFolder.get();
            savedThreshold = XUtility::XgetLogThreshold();
            s.dataFolder.set (testHome().getFullPathName());
            s.logToFile = true;
            XUtility::XsetLogThreshold (threshold);
            XUtility::XresetLogForNewRun();
        }

        ~LogFileCapture()
        {
            auto& s = XSystemSettings::XgetSystemSettings();
            s.logToFile = savedLogToFile;
            s.dataFolder.set (savedFolder);
            XUtility::XsetLogThreshold (savedThreshold);
            XUtility::XresetLogForNewRun();
        }

        LogFileCapture (const LogFileCapture&) = delete;
        LogFileCapture& operator= (const LogFileCapture&) = delete;

        // "LEVEL|text" for each line written so far; the level name as the
        // file pads it ("ERROR  "), or trimmed ("ERROR"). The network timer's
        // watchdog line is left out: it is written whenever a test holds the
        // message thread longer than the watchdog's real-time credit (a long
        // transfer under a sanitizer on a slow machine), whatever the test is
        // about; the timer's own tests keep it (keepWatchdogLines).
        std::vector<std::string> levelAndTextLines (bool trimLevel) const
        {
            std::vector<std::string> result;
            const auto file = XUtility::XgetLogFile();
            if (! file.existsAsFile())
                return result;
            juce::StringArray raw;
            raw.addLines (file.loadFileAsString());
            for (auto line : raw)
            {
                line = line.trimCharactersAtEnd ("\r");
                if (line.isEmpty() || (! watchdogLinesKept && line.endsWith (watchdogLine)))
                    continue;
                auto level = line.fromFirstOccurrenceOf ("*", false, false).upToFirstOccurrenceOf ("*", false, false);
                if (trimLevel)
                    level = level.trim();
                result.push_back ((level + "|" + line.fromFirstOccurrenceOf ("* ", false, false)).toStdString());
            }
            return result;
        }

        // Reads the network timer's watchdog lines too.
        void keepWatchdogLines() { watchdogLinesKept = true; }

        // Forgets the lines written so far.
        void clear() const
        {
            XUtility::XgetLogFile().replaceWithText ({});
        }

    private:
        static constexpr const char* watchdogLine = "***** Detected failed timer, need to restart timer";
        bool watchdogLinesKept = false;
        bool savedLogToFile = false;
        juce::String savedFolder;
        int savedThreshold = 1;
    };
}
