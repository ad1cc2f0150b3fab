#pragma once
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "support/TestEnvironment.h"
#include <string>
#include <vector>

namespace dorvantest
{
    // Sends the log to DorvanSystem.log in the test's HOME for the life of the
    // object (threshold 1) and reads back the texts of the lines written.
    class LogCapture
    {
    public:
        LogCapture()
        {
            auto& s = XSystemSettings::XgetSystemSettings();
            savedLogToFile = s.logToFile;
            savedFolder = s.dataFolder.get();
            savedThreshold = XUtility::XgetLogThreshold();
            s.dataFolder.set (morixtest::testHome().getFullPathName());
            s.logToFile = true;
            XUtility::XsetLogThreshold (1);
            XUtility::XresetLogForNewRun();
        }

        ~LogCapture()
        {
            auto& s = XSystemSettings::XgetSystemSettings();
            s.logToFile = savedLogToFile;
            s.dataFolder.set (savedFolder);
            XUtility::XsetLogThreshold (savedThreshold);
            XUtility::XresetLogForNewRun();
        }

        // "LEVEL|text" of each line so far, the level name without its padding.
        std::vector<std::string> lines() const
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
                if (line.isEmpty())
                    continue;
                const auto level = line.fromFirstOccurrenceOf ("*", false, false)
                                       .upToFirstOccurrenceOf ("*", false, false).trim();
                result.push_back ((level + "|" + line.fromFirstOccurrenceOf ("* ", false, false)).toStdString());
            }
            return result;
        }

        // The lines so far, then forgets them.
        std::vector<std::string> take() const
        {
            auto result = lines();
            XUtility::XgetLogFile().replaceWithText ({});
            return result;
        }

    private:
        bool savedLogToFile = false;
        juce::String savedFolder;
        int savedThreshold = 1;
    };

    inline std::string error (const std::string& text)
    {
        return "ERROR|" + text;
    }
}
