#pragma once
#include "core/Juce.h"
#include "ui/app/XLumetConsoleWindow.h"

// The application object: names the application, creates the main window at
// start-up, deletes it at shutdown and decides what a quit request does.
class DorvanApplication : public juce::JUCEApplication
{
public:
    DorvanApplication() = default;
    ~DorvanApplication() override;

    const juce::String getApplicationName() override { return "Morix Console"; }
    const juce::String getApplicationVersion() override { return "4.6.3"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override;
    void memoryWarningReceived() override {}
    bool backButtonPressed() override { return false; }

    XLumetConsoleWindow* XgetMainWindow() const { return mainWindow.get(); }

private:
    std::unique_ptr<XLumetConsoleWindow> mainWindow;
};
