#pragma once
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "support/TestEnvironment.h"
#include "ui/kit/XFontSizes.h"
#include "ui/kit/XInstalledFonts.h"
#include <gtest/gtest.h>

// The settings record reset, a data folder under the test's HOME with every
// log line on, the font size record at choice 1 and no injected faces; the
// framework's own default look-and-feel back in place afterwards.
class KitFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        XSystemSettings::XresetSystemSettings();
        XSystemSettings::XreleaseSystemObjects();
        auto folder = morixtest::testHome().getChildFile ("data");
        folder.createDirectory();
        settings().dataFolder = folder.getFullPathName();
        settings().logToFile = true;
        XUtility::XsetLogThreshold (4);
        XUtility::XresetLogForNewRun();
        XFontSizes::XgetFontSizes() = XFontSizes {};
    }

    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        XInstalledFonts::XresetSource();
        XSystemSettings::XreleaseSystemObjects();
        XSystemSettings::XresetSystemSettings();
        settings().logToFile = false;
        settings().dataFolder = juce::String();
        XUtility::XsetLogThreshold (1);
        XUtility::XresetLogForNewRun();
        XFontSizes::XgetFontSizes() = XFontSizes {};
    }

    static XSystemSettings& settings() { return XSystemSettings::XgetSystemSettings(); }

    static void injectFaces (const juce::StringArray& faces)
    {
        XInstalledFonts::XsetSource ([faces] { return faces; });
    }

    static juce::StringArray logLines()
    {
        const auto log = XUtility::XgetLogFile();
        if (! log.existsAsFile())
            return {};
        return juce::StringArray::fromLines (log.loadFileAsString());
    }

    // Lines written at the level whose text is exactly the given one.
    static int countLogged (int level, const juce::String& text)
    {
        const auto tail = "*" + XUtility::XgetLogLevelName (level) + "* " + text;
        int n = 0;
        for (auto& line : logLines())
            if (line.endsWith (tail))
                ++n;
        return n;
    }

    // Lines that contain the text anywhere, at any level.
    static int countMentioning (const juce::String& text)
    {
        int n = 0;
        for (auto& line : logLines())
            if (line.contains (text))
                ++n;
        return n;
    }

    // The image of a component as drawn by its look-and-feel.
    static juce::Image snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    // Saves a drawing beside the test binary, in "screenshots".
    static void saveScreenshot (const juce::Image& image, const juce::String& name)
    {
        auto out = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                       .getParentDirectory().getChildFile ("screenshots").getChildFile (name + ".png");
        out.getParentDirectory().createDirectory();
        out.deleteFile();
        juce::FileOutputStream stream (out);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }
};
