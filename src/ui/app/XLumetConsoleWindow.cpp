/*
 * Builds the main window around one console and ties the console to the command manager and the
 * menu bar. A project path must be handed over before the console's second start-up event, which
 * opens it. Closing runs in two stages: the console agrees, then a short timer sets the quit flag
 * and asks the application to quit.
 */
#include "ui/app/XLumetConsoleWindow.h"

XLumetConsoleWindow::XLumetConsoleWindow (bool fullScreen, XLumetConsole::XOptions options)
    : juce::DocumentWindow ("Morix Console", juce::Colour (0xffd3d3d3), juce::DocumentWindow::allButtons, true)
{
    setResizable (true, false);
    setResizeLimits (400, 300, 8192, 8192);
    setUsingNativeTitleBar (true);

    console = std::make_unique<XLumetConsole> (std::move (options));
    console->XsetCommandManager (&commandManager);

    // The console's commands, then the application's (the framework's quit among them).
    commandManager.registerAllCommandsForTarget (console.get());
    // Commands go to the console first (then the application), whichever
    // component holds the keyboard focus.
    commandManager.setFirstCommandTarget (console.get());
    if (auto* app = juce::JUCEApplication::getInstance())
        commandManager.registerAllCommandsForTarget (app);

    // Non-owned, because the unique_ptr already owns the console and a second owner would delete
    // it twice.
    setContentNonOwned (console.get(), true);

    setMenuBar (console.get());
    // The menu bar component exists only after setMenuBar(); the console later places its button
    // and status label on it.
    console->XsetMenuBarComponent (getMenuBarComponent());

    centreWithSize (getWidth(), getHeight());
    if (fullScreen)
        setFullScreen (true);
    setVisible (true);
    quitFlag = false;
}

// Menu bar, command target and content all refer to the console, so they are detached before it is
// destroyed.
XLumetConsoleWindow::~XLumetConsoleWindow()
{
    stopTimer();
    setMenuBar (nullptr);
    commandManager.setFirstCommandTarget (nullptr);
    clearContentComponent();
    console.reset();
}

bool XLumetConsoleWindow::XprocessCommandLine (const juce::StringArray& parameters)
{
    if (parameters.isEmpty() || console == nullptr)
        return false;
    const auto path = parameters[0].unquoted();
    if (! path.contains (".pjxml"))
        return false;
    // A relative path is resolved against the working directory; an absolute one is taken as it
    // is.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    if (! file.existsAsFile())
        return false;
    console->XsetCommandLineProjectPath (file.getFullPathName());
    return true;
}

juce::String XLumetConsoleWindow::XgetCommandLineProjectPath() const
{
    return console != nullptr ? console->XgetCommandLineProjectPath() : juce::String();
}

void XLumetConsoleWindow::closeButtonPressed()
{
    if (console != nullptr && console->XexitApplication())
        startTimer (XQUIT_DELAY_MS);
}

void XLumetConsoleWindow::timerCallback()
{
    stopTimer();
    quitFlag = true;
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}
