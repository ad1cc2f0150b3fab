#pragma once
#include "core/app/XApplicationFolders.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "net/XNetworkTimerManager.h"
#include "net/XThreadStop.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "ui/app/XLumetConsole.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

// A console under test: the settings reset, every log line on, the machine's
// addresses given by the test, every message box answered from a script and
// recorded, the quit request counted, every start-up and shutdown step and
// every bounded thread stop recorded in order. The services are the
// fixture's own start-up objects (none unless a test installs makers).
class ConsoleFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        XSystemSettings::XresetSystemSettings();
        auto& s = XSystemSettings::XgetSystemSettings();
        s.logToFile = true;
        XUtility::XsetLogThreshold (4);
        XUtility::XresetLogForNewRun();
        // The console has run on this computer before, and its user turned the start-up
        // dialog off; the tests of a first run start without the data folder (firstRun()).
        dataFolder().createDirectory();
        dataFolder().getChildFile ("Settings.xml").replaceWithText (
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n"
            "  <BERNOW_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"4.6.3 Beta2\" XML_OEM_ID=\"8\"></BERNOW_HEADER>\n"
            "<SYSTEM_SETTINGS LANGUAGE=\"0\" REGION=\"6\" LOG_TO_FILE=\"TRUE\">\n</SYSTEM_SETTINGS>\n</BERNOW>\n");
        setAddresses ({ "127.0.0.2", "127.0.0.3" });
        XDialogs::XsetResponder ([this] (const XDialogs::Request& request)
        {
            boxes.push_back (request);
            if (answers.empty())
                return 1;
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
    }

    void TearDown() override
    {
        XUtilityLocalAddresses::XresetLocalAddressSource();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        XNetworkTimerManager::xallowNewInstanceForTests();
        XSystemSettings::XreleaseSystemObjects();
        XSystemSettings::XresetSystemSettings();
        XUtility::XsetLogThreshold (1);
        XUtility::XresetLogForNewRun();
    }

    static void setAddresses (const juce::StringArray& texts)
    {
        XUtilityLocalAddresses::XsetLocalAddressSource ([texts]
        {
            juce::Array<juce::IPAddress> result;
            for (const auto& t : texts)
                result.add (juce::IPAddress (t));
            return result;
        });
    }

    XLumetConsole::XOptions options()
    {
        XLumetConsole::XOptions o;
        o.services = &services;
        o.kovraBindAddress = "127.0.0.1";
        o.kovraPort = 0;
        // The discovery goes to a loopback port nobody answers on.
        o.kovraBroadcastAddress = "127.0.0.1";
        o.kovraTargetPort = 9;
        o.stepObserver = [this] (const juce::String& step) { steps.push_back (step.toStdString()); };
        o.stopThread = [this] (juce::Thread& thread, int limit)
        {
            stops.push_back (thread.getThreadName().toStdString() + " " + std::to_string (limit));
            return XThreadStop::XstopBounded (thread, limit);
        };
        o.quitRequest = [this] { ++quitRequests; };
        return o;
    }

    // Runs the pending start-up events at once, in order, until none is left.
    static void runStartup (XLumetConsole& console)
    {
        for (int guard = 0; guard < 4 && console.XgetPendingStartupEvent() != 0; ++guard)
            console.timerCallback();
    }

    // The computer as before the console's first run there: no data folder.
    static void firstRun() { dataFolder().deleteRecursively(); }

    // The data folder of the run: "~/.MorixConsole/MorixConsole".
    static juce::File dataFolder()
    {
        return morixtest::testHome().getChildFile (".MorixConsole/MorixConsole");
    }

    static juce::StringArray logLines()
    {
        const auto log = XUtility::XgetLogFile();
        return log.existsAsFile() ? juce::StringArray::fromLines (log.loadFileAsString()) : juce::StringArray();
    }

    // Lines at the level whose text is exactly the given one.
    static int countLogged (int level, const juce::String& text)
    {
        const auto tail = "*" + XUtility::XgetLogLevelName (level) + "* " + text;
        int n = 0;
        for (const auto& line : logLines())
            n += line.endsWith (tail) ? 1 : 0;
        return n;
    }

    // Position of the first step equal to the text (or starting with it); -1 when absent.
    int stepIndex (const std::string& text) const
    {
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i] == text || steps[i].rfind (text, 0) == 0)
                return (int) i;
        return -1;
    }

    bool hasStep (const std::string& text) const { return stepIndex (text) >= 0; }

    XStartupObjects services;
    std::vector<std::string> steps;
    std::vector<std::string> stops;
    std::vector<XDialogs::Request> boxes;
    std::deque<int> answers;
    int quitRequests = 0;
};
