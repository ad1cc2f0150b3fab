/*
 * Tests the application object and the main window from the outside: identity, look, command line,
 * commands, the About dialog and the delayed quit. The window tests build a real window from the
 * fixture's options, so the console inside it uses the test's services and answers. Clicks and
 * close requests only start work that finishes on the message loop, so the tests run the loop
 * until the state they wait for is there, with a limit of two seconds.
 */
#include "ConsoleFixture.h"
#include "text/XLocalisedText.h"
#include "ui/app/DorvanApplication.h"
#include "ui/app/XAboutDialog.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include <gtest/gtest.h>

namespace
{
    // An application object made inside a test: the framework expects one made
    // through its entry point, so the entry point is set while it lives.
    struct TestApplication
    {
        // JUCE takes the process for a standalone application when this pointer is not null. The
        // function itself can return nothing, because the tests construct the application object
        // directly.
        TestApplication() { juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; }; }
        // Cleared again so that later tests in the same process do not look like a running
        // application.
        ~TestApplication() { juce::JUCEApplicationBase::createInstance = nullptr; }
    };
}

TEST (DorvanApplication, names_itself_and_allows_several_instances)
{
    // Declared before the application: the entry point is then set when the application is
    // constructed and cleared only after it has been destroyed.
    TestApplication entryPoint;
    DorvanApplication app;
    EXPECT_EQ (app.getApplicationName(), "Morix Console");
    EXPECT_EQ (app.getApplicationVersion(), "4.6.3");
    EXPECT_TRUE (app.moreThanOneInstanceAllowed());
    EXPECT_FALSE (app.backButtonPressed());
    EXPECT_EQ (app.XgetMainWindow(), nullptr);
}

using WindowTest = ConsoleFixture;

TEST_F (WindowTest, window_properties_and_screenshot)
{
    XLumetConsoleWindow window (false, options());
    morixtest::runMessageLoopFor (50);

    EXPECT_EQ (window.getName(), "Morix Console");
    EXPECT_EQ (window.getBackgroundColour(), juce::Colour (0xffd3d3d3));
    EXPECT_TRUE (window.isResizable());
    EXPECT_TRUE (window.isUsingNativeTitleBar());
    EXPECT_TRUE (window.isVisible());
    EXPECT_FALSE (window.XisQuitting());
    auto* c = window.getConstrainer();
    // A fatal check, because the lines below go through the pointer; the size limits themselves
    // are checked one by one without stopping the test.
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->getMinimumWidth(), 400);
    EXPECT_EQ (c->getMinimumHeight(), 300);
    EXPECT_EQ (c->getMaximumWidth(), 8192);
    EXPECT_EQ (c->getMaximumHeight(), 8192);
    EXPECT_NE (window.getContentComponent(), nullptr);

    // What a person sees: the light grey window, saved next to the test binary.
    auto shot = window.createComponentSnapshot (window.getLocalBounds());
    ASSERT_TRUE (shot.isValid());
    // A corner of the console, away from the start-up overlay's text.
    EXPECT_EQ (shot.getPixelAt (5, shot.getHeight() - 5), juce::Colour (0xffd3d3d3));
    auto out = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots/main_window.png");
    out.getParentDirectory().createDirectory();
    // A file output stream opened on an existing file writes at its end, so a picture left by an
    // earlier run has to go first or the new PNG would land behind the old one.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, stream));
}

TEST_F (WindowTest, command_line_takes_an_existing_project_file_only)
{
    const auto home = morixtest::testHome();
    const auto project = home.getChildFile ("site.pjxml");
    project.replaceWithText ("<BERNOW/>");
    const auto other = home.getChildFile ("notes.txt");
    other.replaceWithText ("x");

    struct Case { juce::StringArray args; bool accepted; };
    // The first argument decides. The project followed by "--extra" is accepted, but the same
    // project behind "--flag" is refused, as are no arguments, a path without a file and an
    // existing text file.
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
        // Each case gets its own window, so a path stored by an accepted case cannot show up in a
        // refused one, where the stored path must be empty.
        XLumetConsoleWindow window (false, options());
        EXPECT_EQ (window.XprocessCommandLine (c.args), c.accepted) << c.args.joinIntoString (" ");
        EXPECT_EQ (window.XgetCommandLineProjectPath(), c.accepted ? project.getFullPathName() : juce::String());
    }
}

TEST_F (WindowTest, close_request_shows_the_shutdown_overlay_and_finishes_after_fifty_milliseconds)
{
    XLumetConsoleWindow window (false, options());
    // The quit waits from the first request: timed from before it, so the
    // checks and the snapshot below do not count against the wait.
    const auto started = juce::Time::getMillisecondCounter();
    window.closeButtonPressed();
    // The request alone does not quit: the flag turns true only later, from the message loop,
    // which leaves time to look at the overlay.
    EXPECT_FALSE (window.XisQuitting());

    auto* console = window.XgetConsole();
    auto* overlay = console->XgetShutdownLabel();
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getName(), "Shutdown");
    EXPECT_EQ (overlay->getText(), "Shutting down application... ");
    EXPECT_EQ (overlay->findColour (juce::Label::backgroundColourId), juce::Colour (0x99000000));
    EXPECT_EQ (overlay->findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    EXPECT_FLOAT_EQ (overlay->getFont().getHeight(), 30.0f);
    EXPECT_EQ (overlay->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (overlay->getBounds(), console->getLocalBounds());
    EXPECT_TRUE (overlay->isVisible());

    // The overlay is what a person sees over the console while it quits.
    auto shot = console->createComponentSnapshot (console->getLocalBounds());
    // The overlay's alpha 0x99 is 153 of 255, or 60 percent black. Over the console's light grey
    // (0xd3, 211) about 84 of 255 remains, a brightness near 0.33, so a value under 0.5 shows that
    // the overlay was really painted.
    const auto pixel = shot.getPixelAt (5, console->getHeight() - 5);
    EXPECT_LT (pixel.getBrightness(), 0.5f);

    // A second request replaces the label.
    window.closeButtonPressed();
    // The label is fetched again because the earlier pointer may no longer be valid after the
    // second request.
    EXPECT_NE (console->XgetShutdownLabel(), nullptr);
    EXPECT_EQ (console->getNumChildComponents() > 0, true);

    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return window.XisQuitting(); }, 2000));
    // The limit is 40, a little under the fifty of the test's name, to allow for coarse timers.
    // The unsigned subtraction stays right even if the millisecond counter wraps between the two
    // readings.
    EXPECT_GE (juce::Time::getMillisecondCounter() - started, 40u);
}

TEST_F (WindowTest, registers_the_application_commands)
{
    TestApplication entryPoint;
    DorvanApplication app;
    // Made last, so the window is destroyed first, then the application, then the entry point.
    XLumetConsoleWindow window (false, options());
    auto& commands = window.XgetCommandManager();
    const auto* quit = commands.getCommandForID (juce::StandardApplicationCommandIDs::quit);
    ASSERT_NE (quit, nullptr);
    EXPECT_EQ (quit->shortName, "Quit");
}

TEST_F (WindowTest, the_menu_bar_opens_the_same_about_dialog_each_time)
{
    XLumetConsoleWindow window (false, options());
    auto* console = window.XgetConsole();
    ASSERT_NE (console, nullptr);
    EXPECT_EQ (window.getContentComponent(), console);
    ASSERT_NE (dynamic_cast<juce::MenuBarComponent*> (window.getMenuBarComponent()), nullptr);
    EXPECT_EQ (dynamic_cast<juce::MenuBarComponent*> (window.getMenuBarComponent())->getModel(), console);
    ASSERT_NE (window.getMenuBarComponent(), nullptr);
    EXPECT_EQ (window.getMenuBarComponent()->getParentComponent(), &window);
    // The console's About command is registered before the application's.
    const auto* about = window.XgetCommandManager().getCommandForID (0x2070);
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (about->shortName, "About");
    EXPECT_EQ (window.XgetCommandManager().getFirstCommandTarget (0x2070), console);

    XAboutDialog* seen = nullptr;
    for (int round = 0; round < 2; ++round)
    {
        // The false asks for a synchronous call, so the dialog window is already modal when the
        // next line asks for it.
        ASSERT_TRUE (window.XgetCommandManager().invokeDirectly (0x2070, false));
        auto* modal = juce::Component::getCurrentlyModalComponent();
        auto* dialogWindow = dynamic_cast<juce::DialogWindow*> (modal);
        ASSERT_NE (dialogWindow, nullptr);
        EXPECT_EQ (dialogWindow->getName(), XgetUIText (204));
        auto* dialog = XAboutDialog::XgetInstanceIfExists();
        ASSERT_NE (dialog, nullptr);
        // The window holds the dialog's inner content and not the dialog object, which is why the
        // dialog is looked up through its own instance function.
        EXPECT_EQ (dialogWindow->getContentComponent(), dialog->XgetContent());
        if (round == 0)
            seen = dialog;
        else
            EXPECT_EQ (dialog, seen) << "the same dialog object again";
        // Ok ends the window with 0; it deletes itself.
        dialog->XgetOkButton().triggerClick();
        // A triggered click is delivered through the message loop. Waiting until nothing is modal
        // also keeps the second round from finding the first round's window.
        EXPECT_TRUE (morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000));
    }
}
