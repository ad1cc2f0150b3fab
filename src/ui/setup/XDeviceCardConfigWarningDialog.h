#pragma once
#include "core/Juce.h"

class XBaseDevice;
class XPhysicalDevice;

// The screen of the card conflict warning: the design device and the
// physical device it was mapped to, kept (not owned) until the next warning
// replaces them. This least form only keeps the pair; the slot-by-slot
// comparison grows here.
class XDeviceCardConfigWarningScreen : public juce::Component
{
public:
    // Stores both devices (either may be null), replacing the previous pair.
    void XsetDevices (XBaseDevice* designDevice, XPhysicalDevice* physicalDevice);

    XBaseDevice* XgetDesignDevice() const { return designDevice; }
    XPhysicalDevice* XgetPhysicalDevice() const { return physicalDevice; }

private:
    XBaseDevice* designDevice = nullptr;        // not owned
    XPhysicalDevice* physicalDevice = nullptr;  // not owned
};

// "Device I/O Config Conflict Warning": shown by the project-view tiles after
// they mapped a design device to a physical device whose option cards do not
// fit. It only informs: the screen, the red notice "A card configuration
// mismatch exists.\nThis could result in unexpected I/O behavior" (message
// 263) and "Ok", which ends the dialog window with 0. 600 x 460.
// One per process (XgetInstance makes it on first use); the console deletes
// it at shutdown. Message thread only.
class XDeviceCardConfigWarningDialog : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 600;
    static constexpr int XHEIGHT = 460;
    static constexpr juce::uint32 XNOTICE_COLOUR = 0xffff0000;

    static XDeviceCardConfigWarningDialog* XgetInstance();
    static XDeviceCardConfigWarningDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XDeviceCardConfigWarningScreen& XgetScreen() { return screen; }
    juce::Label& XgetNoticeLabel() { return notice; }
    juce::TextButton& XgetOkButton() { return okButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    XDeviceCardConfigWarningDialog();
    void buttonClicked (juce::Button* button) override;

    XDeviceCardConfigWarningScreen screen;
    juce::Label notice;
    juce::TextButton okButton;
};
