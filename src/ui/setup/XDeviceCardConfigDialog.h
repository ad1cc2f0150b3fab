#pragma once
#include "core/Juce.h"

// The option card configuration dialog of a device. This least form is only
// the process-wide singleton the console's dialog release knows; its screens
// and the card slots grow here.
// One per process (XgetInstance makes it on first use); the console deletes
// it at shutdown. Message thread only.
class XDeviceCardConfigDialog : public juce::Component
{
public:
    static XDeviceCardConfigDialog* XgetInstance();
    static XDeviceCardConfigDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

private:
    XDeviceCardConfigDialog();

    JUCE_DECLARE_NON_COPYABLE (XDeviceCardConfigDialog)
};
