#pragma once
#include "core/Juce.h"

// The main window: a document window that will own the command manager and the
// console. Until the console exists its content is an empty component.
class XLumetConsoleWindow : public juce::DocumentWindow,
                            private juce::Timer
{
public:
    // fullScreen: the window switches to full screen after centring itself;
    // tests pass false.
    explicit XLumetConsoleWindow (bool fullScreen = true);
    ~XLumetConsoleWindow() override;

    // Takes the first command-line parameter as a project path when it contains
    // ".pjxml", names an existing file and the console exists.
    bool XprocessCommandLine (const juce::StringArray& parameters);

    // The project path accepted from the command line ("" when none).
    juce::String XgetCommandLineProjectPath() const { return commandLineProjectPath; }

    juce::ApplicationCommandManager& XgetCommandManager() { return commandManager; }

    bool XisQuitting() const { return quitFlag; }

    void closeButtonPressed() override;

private:
    void timerCallback() override;

    juce::ApplicationCommandManager commandManager;
    std::unique_ptr<juce::Component> console;
    bool quitFlag = false;
    juce::String commandLineProjectPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLumetConsoleWindow)
};
