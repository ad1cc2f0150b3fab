#pragma once
#include "core/app/XLog.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeLookAndFeel.h"
#include <gtest/gtest.h>

// Puts the process-wide settings record back to a fresh run's state (reset
// values, and the fields the reset keeps cleared), with the fake look-and-feel
// registered.
class SettingsFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        previousEdition = XUtility::XgetEditionIndex();
        XUtility::XsetEditionIndex (XUtility::kThisEdition);   // as the console sets it at start-up
        FakeLookAndFeel::install();
        clearRecord();
    }

    void TearDown() override
    {
        clearRecord();
        FakeLookAndFeel::uninstall();
        XUtility::XresetLocalAddressSource();
        XUtility::XsetLogThreshold (1);
        XUtility::XresetLogForNewRun();
        XUtility::XsetEditionIndex (previousEdition);
    }

    int previousEdition = 0;

    static void clearRecord()
    {
        XSystemSettings::XresetSystemSettings();
        XSystemSettings::XreleaseSystemObjects();
        auto& s = settings();
        s.modified = false;
        s.webItemNavigation = false;
        s.nativeControlText = false;
        for (auto* t : { &s.dataFolder, &s.userFolder, &s.applicationName, &s.applicationTitle,
                         &s.lastUsedIP, &s.lastUsedMAC, &s.luaDriverListVersion })
            t->set ({});
        s.lastControlWidth = 0;
        s.lastControlHeight = 0;
        s.editingSimplifyCount = 0;
        s.localAddresses = juce::StringArray();
        s.luaDriverIds = juce::Array<int>();
    }

    static XSystemSettings& settings() { return XSystemSettings::XgetSystemSettings(); }

    // The data folder the set-up computes under the test's HOME.
    static juce::File expectedDataFolder()
    {
        return morixtest::testHome().getChildFile (".MorixConsole").getChildFile ("MorixConsole");
    }

    // Points the record at a fresh folder without the rest of the set-up.
    static juce::File useDataFolder()
    {
        auto folder = morixtest::testHome().getChildFile ("data");
        folder.createDirectory();
        settings().dataFolder = folder.getFullPathName();
        return folder;
    }

    static juce::File dataFile (const juce::String& name)
    {
        return juce::File (settings().dataFolder.get()).getChildFile (name);
    }

    static juce::String readFile (const juce::File& f)
    {
        juce::MemoryBlock mb;
        f.loadFileAsData (mb);
        return juce::String::fromUTF8 ((const char*) mb.getData(), (int) mb.getSize());
    }

    // The prologue every file of the system begins with (file kind 4).
    static juce::String prologue()
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n"
               "  <BERNOW_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"4.6.3 Beta2\" XML_OEM_ID=\"8\"></BERNOW_HEADER>";
    }

    // Turns on every log line and returns the log file, so a test can show
    // that an operation wrote none.
    static juce::File enableFullLog()
    {
        settings().logToFile = true;
        XUtility::XsetLogThreshold (4);
        XUtility::XresetLogForNewRun();
        return XUtility::XgetLogFile();
    }
};
