#pragma once
#include "devices/XPhysicalDeviceStatusListener.h"
#include "ui/app/XBaseDialog.h"

class XHalvorinPhysicalDevice;

// The progress dialog of a firmware recovery over a USB serial line to one
// older-family device. It does not start the load: the tile that did binds it
// to the device (XsetPhysicalDevice, recovery kind 0) and shows it. While the
// load runs it shows the proxy's status text (red) and progress, and its one
// button is "Cancel": pressing it asks (message 246) and, on Ok, asks the
// device to stop the load; the dialog then stays bound until the device
// reports the end. On the end the button becomes "Ok" and an information box
// tells the outcome (message 255 on success, 256 on failure). "Ok" (or any
// press while no load runs) unbinds and closes the dialog with result 0.
//
//     auto* d = XConsoleDeviceUSBUpgradeDialog::XgetInstance();
//     d->XsetPhysicalDevice (&device, 0);
//     XlaunchDialogWindow (d->XgetContent(), XgetUIText (681), true, false, 2);
//
// The dialog is a status listener of the bound device only. When the device
// is destroyed it unbinds itself. The proxy's progress, status text and busy
// flag are read as copies (atomics and the proxy's text lock), so a worker
// may change them at any time. Content 500 x 250. Message thread only.
class XConsoleDeviceUSBUpgradeDialog : public juce::Component,
                                       public XBaseDialog,
                                       public XPhysicalDeviceStatusListener,
                                       private juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 500;
    static constexpr int XHEIGHT = 250;
    static constexpr juce::uint32 XSTATUS_COLOUR = 0xffff0000;
    static constexpr juce::uint32 XBAR_BACKGROUND_COLOUR = 0xff808080;

    static XConsoleDeviceUSBUpgradeDialog* XgetInstance();
    static XConsoleDeviceUSBUpgradeDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XConsoleDeviceUSBUpgradeDialog();
    // Leaves the bound device's status listeners.
    ~XConsoleDeviceUSBUpgradeDialog() override;

    // Leaves the device bound before; with a device joins its status
    // listeners, copies the proxy's progress and status text and shows
    // "Cancel". The title of kind 0 is UI text 678.
    void XsetPhysicalDevice (XPhysicalDevice* device, int recoveryKind);
    XPhysicalDevice* XgetPhysicalDevice() const { return xdevice; }
    int XgetRecoveryKind() const { return xrecoveryKind; }

    // --- XPhysicalDeviceStatusListener ---------------------------------------------------------
    // The bound device's report of its USB load: progress (both false),
    // success or failure (see above).
    void XphysicalDeviceUSBUpgradeStatus (XPhysicalDevice* device, bool completed, bool failed) override;
    // The bound device goes: the dialog unbinds and its button closes it.
    void XphysicalDeviceDeleted (XPhysicalDevice* device) override;

    juce::Component* XgetContent() override { return this; }

    double XgetProgress() const { return xprogress; }
    juce::Label& XgetTitleLabel() { return xtitleLabel; }
    juce::Label& XgetStatusLabel() { return xstatusLabel; }
    juce::ProgressBar& XgetProgressBar() { return xprogressBar; }
    juce::TextButton& XgetButton() { return xbutton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button* button) override;
    // The proxy's progress (0 without an older-family proxy) and status text (empty).
    void xcopyProxyState();
    // Leaves the bound device's listeners and forgets it.
    void xunbind();

    XPhysicalDevice* xdevice = nullptr;   // not owned
    int xrecoveryKind = 0;
    double xprogress = 0.0;               // what the progress bar shows
    juce::Label xtitleLabel;
    juce::Label xstatusLabel;
    juce::ProgressBar xprogressBar { xprogress };
    juce::TextButton xbutton;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDeviceUSBUpgradeDialog)
};
