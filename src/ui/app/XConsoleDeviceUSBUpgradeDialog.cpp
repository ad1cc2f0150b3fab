/*
 * Shows the progress of a USB firmware upgrade on one device and offers a single button that
 * aborts a running load or closes the dialog. Binding registers the dialog as the device's status
 * listener and copies the proxy's current state; later reports refresh that state, switch the
 * button caption and announce the outcome. Whether a device is bound steers the click: with none
 * it simply closes, otherwise it first deals with the load. Each registration must be matched by
 * xunbind before the dialog goes away or moves to another device.
 */
#include "ui/app/XConsoleDeviceUSBUpgradeDialog.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    XConsoleDeviceUSBUpgradeDialog* instanceConsoleDeviceUSBUpgradeDialog = nullptr;

    constexpr float kFontHeightConsoleDeviceUSBUpgradeDialog = 18.0f;
    constexpr int kTitleFirmwareRecovery = 678;   // "USB Firmware Recovery"
    constexpr int kTextOk = 79;
    constexpr int kTextCancel = 80;
    constexpr int kMessageSucceeded = 255;
    constexpr int kMessageFailed = 256;
    constexpr int kMessageAbortQuestion = 246;

    // How the network-view tiles reach the dialog (they sit below this folder).
    juce::Component* bindForTileConsoleDeviceUSBUpgradeDialog (XPhysicalDevice& device)
    {
        auto* dialog = XConsoleDeviceUSBUpgradeDialog::XgetInstance();
        dialog->XsetPhysicalDevice (&device, 0);
        return dialog->XgetContent();
    }

    const bool registeredConsoleDeviceUSBUpgradeDialog = XregisterNVSetupDialog (XNVSetupDialog::XUSB_RECOVERY, &bindForTileConsoleDeviceUSBUpgradeDialog);

    XHalvorinDeviceProxy* familyProxy (XPhysicalDevice* device)
    {
        // Gives null for a missing device, a missing proxy and a proxy of another family alike, so
        // callers need one test.
        return device != nullptr ? dynamic_cast<XHalvorinDeviceProxy*> (device->XgetProxy()) : nullptr;
    }
}

XConsoleDeviceUSBUpgradeDialog* XConsoleDeviceUSBUpgradeDialog::XgetInstance()
{
    if (instanceConsoleDeviceUSBUpgradeDialog == nullptr)
        instanceConsoleDeviceUSBUpgradeDialog = new XConsoleDeviceUSBUpgradeDialog();
    return instanceConsoleDeviceUSBUpgradeDialog;
}

XConsoleDeviceUSBUpgradeDialog* XConsoleDeviceUSBUpgradeDialog::XgetInstanceIfExists()
{
    return instanceConsoleDeviceUSBUpgradeDialog;
}

void XConsoleDeviceUSBUpgradeDialog::XdeleteInstance()
{
    delete instanceConsoleDeviceUSBUpgradeDialog;
    instanceConsoleDeviceUSBUpgradeDialog = nullptr;
}

XConsoleDeviceUSBUpgradeDialog::XConsoleDeviceUSBUpgradeDialog() : xbutton (XgetUIText (kTextOk))
{
    setName ("DeviceUSBUpgradeDialog");
    for (auto* label : { &xtitleLabel, &xstatusLabel })
    {
        label->setFont (juce::Font (kFontHeightConsoleDeviceUSBUpgradeDialog));
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (label);
    }
    xtitleLabel.setColour (juce::Label::textColourId, juce::Colour (XTEXT_COLOUR));
    xstatusLabel.setColour (juce::Label::textColourId, juce::Colour (XSTATUS_COLOUR));
    xprogressBar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (XBAR_BACKGROUND_COLOUR));
    addAndMakeVisible (xprogressBar);
    xbutton.addListener (this);
    addAndMakeVisible (xbutton);
    setSize (XWIDTH, XHEIGHT);
}

XConsoleDeviceUSBUpgradeDialog::~XConsoleDeviceUSBUpgradeDialog()
{
    xbutton.removeListener (this);
    // Without this the device would keep a pointer to a deleted listener.
    xunbind();
}

void XConsoleDeviceUSBUpgradeDialog::xunbind()
{
    if (xdevice != nullptr)
        xdevice->XremoveStatusListener (this);
    // Clearing the pointer makes repeated calls harmless and turns the next button click into a
    // plain close.
    xdevice = nullptr;
}

void XConsoleDeviceUSBUpgradeDialog::xcopyProxyState()
{
    auto* proxy = familyProxy (xdevice);
    // With no matching proxy the bar falls back to 0 and the status text to empty, so nothing is
    // left from an earlier device.
    xprogress = proxy != nullptr ? proxy->XgetUSBUpgradeProgress() : 0.0;
    xstatusLabel.setText (proxy != nullptr ? proxy->XgetUSBUpgradeStatus() : juce::String(), juce::dontSendNotification);
}

void XConsoleDeviceUSBUpgradeDialog::XsetPhysicalDevice (XPhysicalDevice* device, int recoveryKind)
{
    // Comes before the new device is stored, as the old one is needed to deregister. Binding the
    // same device again therefore does not register the dialog twice.
    xunbind();
    xdevice = device;
    xrecoveryKind = recoveryKind;
    if (xdevice != nullptr)
    {
        xdevice->XaddStatusListener (this);
        // Picks up a load already under way instead of waiting for the next report.
        xcopyProxyState();
        xbutton.setButtonText (XgetUIText (kTextCancel));
    }
    if (xrecoveryKind == 0)
        xtitleLabel.setText (XgetUIText (kTitleFirmwareRecovery), juce::dontSendNotification);
}

void XConsoleDeviceUSBUpgradeDialog::XphysicalDeviceUSBUpgradeStatus (XPhysicalDevice* device, bool completed, bool failed)
{
    // Reports about another device, or arriving with none bound, must not touch the display.
    if (xdevice == nullptr || device != xdevice)
        return;
    // Copied before a box opens, so the final progress and status are already set behind it.
    xcopyProxyState();
    if (! completed && ! failed)
    {
        xbutton.setButtonText (XgetUIText (kTextCancel));
        return;
    }
    xbutton.setButtonText (XgetUIText (kTextOk));
    // Completion wins if both flags are set.
    if (completed)
        XshowInformationBox (XgetMessageText (kMessageSucceeded));
    else
        XshowInformationBox (XgetMessageText (kMessageFailed));
}

void XConsoleDeviceUSBUpgradeDialog::XphysicalDeviceDeleted (XPhysicalDevice* device)
{
    if (device != xdevice || xdevice == nullptr)
        return;
    // Calls the device once more to deregister, so this callback has to arrive while the device
    // can still be used. The dialog stays open, and the next click closes it.
    xunbind();
    xbutton.setButtonText (XgetUIText (kTextOk));
}

void XConsoleDeviceUSBUpgradeDialog::buttonClicked (juce::Button*)
{
    if (xdevice == nullptr)
    {
        XfinishDialog (0);
        return;
    }
    auto* family = dynamic_cast<XHalvorinPhysicalDevice*> (xdevice);
    auto* proxy = familyProxy (xdevice);
    // While a load runs, a click asks first and never closes the dialog. After the stop is
    // confirmed, the resulting report sets the caption to Ok, and a further click gets past this
    // branch.
    if (proxy != nullptr && proxy->XisUSBUpgradeBusy())
    {
        // The dialog stays bound: the device reports the stopped load as a failure.
        if (XshowQuestionOkCancelBox (XgetMessageText (kMessageAbortQuestion)) && family != nullptr)
            family->XsetProxyStopRequest();
        return;
    }
    // The stop request is also sent when no load is running, and it precedes the unbinding.
    if (family != nullptr)
        family->XsetProxyStopRequest();
    // Unbound before closing, so later status reports cannot open a message box for a finished
    // dialog.
    xunbind();
    XfinishDialog (0);
}

void XConsoleDeviceUSBUpgradeDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    // The three rows share the left edge 70 and end 74 short of the right one: a width of 500
    // makes them 356 wide.
    xtitleLabel.setBounds (70, 20, w - 144, 20);
    xstatusLabel.setBounds (70, 70, w - 144, 20);
    xprogressBar.setBounds (70, 95, w - 144, 20);
    xbutton.setBounds ((w - 74) / 2, h - 44, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XConsoleDeviceUSBUpgradeDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));
}
