#include "ui/app/DorvanApplication.h"
#include "core/constants/XStartupObjects.h"
#include "ui/app/XDisplaySetup.h"

// The framework's entry point, with the display prepared before the first window.
juce::JUCEApplicationBase* juce_CreateApplication() { return new DorvanApplication(); }

int main (int argc, char* argv[])
{
    XStartupObjects::XbuildProcessObjects();
    XensureWindowManagerAtoms();
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
