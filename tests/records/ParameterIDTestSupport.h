#pragma once
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace paramtest
{
    // The element of an XML text, read the way the system reads outside XML.
    inline std::unique_ptr<juce::XmlElement> parse (const juce::String& xml)
    {
        auto element = XUtility::XreadXmlText (xml, "test");
        EXPECT_NE (element, nullptr) << xml;
        return element;
    }

    // Everything a writer put out, as text.
    template <class Writer>
    std::string written (Writer&& write, bool* result = nullptr)
    {
        juce::MemoryOutputStream out;
        const bool ok = write (out);
        if (result != nullptr)
            *result = ok;
        return out.toString().toStdString();
    }

    // Takes a given number of writes, then refuses every further one.
    class LimitedStream : public juce::OutputStream
    {
    public:
        explicit LimitedStream (int writesAccepted) : remaining (writesAccepted) {}

        bool write (const void* data, size_t numBytes) override
        {
            if (remaining <= 0)
                return false;
            --remaining;
            taken.append (static_cast<const char*> (data), numBytes);
            return true;
        }
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return (juce::int64) taken.size(); }

        std::string taken;

    private:
        int remaining;
    };

    // Sends the log to the test's home for the life of the object.
    class LogCapture
    {
    public:
        LogCapture()
        {
            auto& s = XSystemSettings::XgetSystemSettings();
            savedLogToFile = s.logToFile;
            savedFolder = s.dataFolder.get();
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
            XUtility::XresetLogForNewRun();
        }
        // The text after the level field of each line ("date *LEVEL* text").
        std::vector<std::string> lines() const
        {
            std::vector<std::string> result;
            juce::StringArray raw;
            raw.addLines (XUtility::XgetLogFile().loadFileAsString());
            for (auto& line : raw)
                if (line.trim().isNotEmpty())
                    result.push_back (line.fromFirstOccurrenceOf ("* ", false, false).trimEnd().toStdString());
            return result;
        }

    private:
        bool savedLogToFile = false;
        juce::String savedFolder;
    };
}
