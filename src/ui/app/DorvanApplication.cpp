#include "ui/app/DorvanApplication.h"

DorvanApplication::~DorvanApplication()
{
    mainWindow.reset();
}

void DorvanApplication::initialise (const juce::String&)
{
    mainWindow = std::make_unique<XLumetConsoleWindow>();
    mainWindow->XprocessCommandLine (getCommandLineParameterArray());
}

void DorvanApplication::shutdown()
{
    auto window = std::move (mainWindow);
    window.reset();
}

void DorvanApplication::systemRequestedQuit()
{
    if (mainWindow == nullptr || mainWindow->XisQuitting())
    {
        quit();
        return;
    }
    // The console's exit confirmation (refused while the project is online
    // or when closing the project is cancelled); an agreed quit finishes 50 ms
    // later through the window's timer.
    mainWindow->closeButtonPressed();
}
