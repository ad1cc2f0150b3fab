#pragma once
#include "core/Juce.h"

class XBaseDevice;

// The screen of the option card configuration: the device whose card slots
// it shows (not owned), kept until the next device replaces it. This least
// form only keeps the device; the slot rows grow here.
class XDeviceCardConfigScreen : public juce::Component
{
public:
    // Binds the screen to the device (null unbinds it).
    void XsetDevice (XBaseDevice* device);
    XBaseDevice* XgetDevice() const { return device; }

private:
    XBaseDevice* device = nullptr;   // not owned
};

// "Device Option Configuration": opened by the project view after a device
// with option cards is dropped. It reports its end to the dialog result
// receivers with dialog id 1, 2 or 3 (XcloseWithDialogId); the window it is
// shown in reports nothing itself. One per process (XgetInstance makes it on
// first use); the console deletes it at shutdown. Message thread only.
class XDeviceCardConfigDialog : public juce::Component
{
public:
    static constexpr int XWIDTH = 600;
    static constexpr int XHEIGHT = 460;

    static XDeviceCardConfigDialog* XgetInstance();
    static XDeviceCardConfigDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XDeviceCardConfigScreen& XgetScreen() { return screen; }

    // Ends the dialog's window (when it is shown in one) and tells the
    // dialog result receivers (dialog id, 0).
    void XcloseWithDialogId (int dialogId);

    void resized() override;

private:
    XDeviceCardConfigDialog();

    XDeviceCardConfigScreen screen;
};
