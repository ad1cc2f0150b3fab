#include "ui/app/DorvanApplication.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include <gtest/gtest.h>

namespace
{
    // An application object made inside a test: the framework expects one made
    // through its entry point, so the entry point is set while it lives.
    struct TestApplication
    {
        TestApplication() { juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; }; }
        ~TestApplication() { juce::JUCEApplicationBase::createInstance = nullptr; }
    };
}

TEST (DorvanApplication, names_itself_and_allows_several_instances)
{
    TestApplication entryPoint;
    DorvanApplication app;
    EXPECT_EQ (app.getApplicationName(), "Morix Console");
    EXPECT_EQ (app.getApplicationVersion(), "4.6.3");
    EXPECT_TRUE (app.moreThanOneInstanceAllowed());
    EXPECT_FALSE (app.backButtonPressed());
    EXPECT_EQ (app.XgetMainWindow(), nullptr);
}

TEST (XLumetConsoleWindow, window_properties_and_screenshot)
{
    XLumetConsoleWindow window (false);
    morixtest::runMessageLoopFor (50);

    EXPECT_EQ (window.getName(), "Morix Console");
    EXPECT_EQ (window.getBackgroundColour(), juce::Colour (0xffd3d3d3));
    EXPECT_TRUE (window.isResizable());
    EXPECT_TRUE (window.isUsingNativeTitleBar());
    EXPECT_TRUE (window.isVisible());
    EXPECT_FALSE (window.XisQuitting());
    auto* c = window.getConstrainer();
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->getMinimumWidth(), 400);
    EXPECT_EQ (c->getMinimumHeight(), 300);
    EXPECT_EQ (c->getMaximumWidth(), 8192);
    EXPECT_EQ (c->getMaximumHeight(), 8192);
    EXPECT_NE (window.getContentComponent(), nullptr);

    // What a person sees: the light grey window, saved next to the test binary.
    auto shot = window.createComponentSnapshot (window.getLocalBounds());
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (shot.getPixelAt (shot.getWidth() / 2, shot.getHeight() / 2), juce::Colour (0xffd3d3d3));
    auto out = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots/main_window.png");
    out.getParentDirectory().createDirectory();
    out.deleteFile();
    juce::FileOutputStream stream (out);
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, stream));
}

TEST (XLumetConsoleWindow, command_line_takes_an_existing_project_file_only)
{
    const auto home = morixtest::testHome();
    const auto project = home.getChildFile ("site.pjxml");
    project.replaceWithText ("<BERNOW/>");
    const auto other = home.getChildFile ("notes.txt");
    other.replaceWithText ("x");

    struct Case { juce::StringArray args; bool accepted; };
    const Case cases[] = {
        { {}, false },
        { { project.getFullPathName() }, true },
        { { project.getFullPathName(), "--extra" }, true },
        { { home.getChildFile ("missing.pjxml").getFullPathName() }, false },
        { { other.getFullPathName() }, false },
        { { "--flag", project.getFullPathName() }, false },
    };
    for (const auto& c : cases)
    {
        XLumetConsoleWindow window (false);
        EXPECT_EQ (window.XprocessCommandLine (c.args), c.accepted) << c.args.joinIntoString (" ");
        EXPECT_EQ (window.XgetCommandLineProjectPath(), c.accepted ? project.getFullPathName() : juce::String());
    }
}

TEST (XLumetConsoleWindow, close_request_finishes_after_fifty_milliseconds)
{
    XLumetConsoleWindow window (false);
    window.closeButtonPressed();
    EXPECT_FALSE (window.XisQuitting());
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return window.XisQuitting(); }, 2000));
}

TEST (XLumetConsoleWindow, registers_the_application_commands)
{
    TestApplication entryPoint;
    DorvanApplication app;
    XLumetConsoleWindow window (false);
    auto& commands = window.XgetCommandManager();
    const auto* quit = commands.getCommandForID (juce::StandardApplicationCommandIDs::quit);
    ASSERT_NE (quit, nullptr);
    EXPECT_EQ (quit->shortName, "Quit");
}
