#include "ui/app/XLumetConsoleWindow.h"

XLumetConsoleWindow::XLumetConsoleWindow (bool fullScreen)
    : juce::DocumentWindow ("Morix Console", juce::Colour (0xffd3d3d3), juce::DocumentWindow::allButtons, true)
{
    setResizable (true, false);
    setResizeLimits (400, 300, 8192, 8192);
    setUsingNativeTitleBar (true);

    // The console takes this place when it lands; for now an empty content.
    console = std::make_unique<juce::Component>();
    console->setSize (1024, 768);

    // The application's own commands (the framework's quit among them) follow
    // the console's in the command manager.
    if (auto* app = juce::JUCEApplication::getInstance())
        commandManager.registerAllCommandsForTarget (app);

    setContentNonOwned (console.get(), true);

    centreWithSize (getWidth(), getHeight());
    if (fullScreen)
        setFullScreen (true);
    setVisible (true);
    quitFlag = false;
}

XLumetConsoleWindow::~XLumetConsoleWindow()
{
    stopTimer();
    setMenuBar (nullptr);
    clearContentComponent();
    console.reset();
}

bool XLumetConsoleWindow::XprocessCommandLine (const juce::StringArray& parameters)
{
    if (parameters.isEmpty())
        return false;
    const auto path = parameters[0].unquoted();
    if (! path.contains (".pjxml") || console == nullptr)
        return false;
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    if (! file.existsAsFile())
        return false;
    commandLineProjectPath = file.getFullPathName();
    return true;
}

void XLumetConsoleWindow::closeButtonPressed()
{
    // The console's exit confirmation comes with the console; with none yet,
    // every close request is agreed to.
    startTimer (50);
}

void XLumetConsoleWindow::timerCallback()
{
    stopTimer();
    quitFlag = true;
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}
