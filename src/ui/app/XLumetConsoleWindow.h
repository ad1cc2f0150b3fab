#pragma once
#include "core/Juce.h"
#include "ui/app/XDisplayEventDispatcher.h"
#include "ui/app/XLumetConsole.h"

// The main window: a document window that owns the command manager and the
// console, shows the console as its content and the console's menu model as
// its menu bar, takes a project file named on the command line and runs the
// last 50 ms of an orderly quit. While it lives, X events that the framework
// left in Xlib's queue are dispatched (XDisplayEventDispatcher), so that what
// a closed dialog, menu or drag image covered is painted again at once.
class XLumetConsoleWindow : public juce::DocumentWindow,
                            private juce::Timer
{
public:
    static constexpr int XQUIT_DELAY_MS = 50;

    // fullScreen: the window switches to full screen after centring itself;
    // tests pass false. The console is built with the options.
    explicit XLumetConsoleWindow (bool fullScreen = true, XLumetConsole::XOptions options = {});
    ~XLumetConsoleWindow() override;

    // Takes the first command-line parameter as a project path when it contains
    // ".pjxml", names an existing file and the console exists; the console
    // opens it at the end of its start-up.
    bool XprocessCommandLine (const juce::StringArray& parameters);

    // The project path accepted from the command line ("" when none).
    juce::String XgetCommandLineProjectPath() const;

    juce::ApplicationCommandManager& XgetCommandManager() { return commandManager; }
    XLumetConsole* XgetConsole() const { return console.get(); }

    bool XisQuitting() const { return quitFlag; }

    // Asks the console's exit confirmation; when it agrees, the quit follows
    // 50 ms later (the shutdown overlay is painted meanwhile).
    void closeButtonPressed() override;

private:
    void timerCallback() override;

    XDisplayEventDispatcher displayEvents;
    juce::ApplicationCommandManager commandManager;
    std::unique_ptr<XLumetConsole> console;
    bool quitFlag = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLumetConsoleWindow)
};
