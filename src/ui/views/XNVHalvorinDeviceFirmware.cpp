// The firmware actions of the older family's tiles: the firmware update and
// the USB firmware recovery with its serial-port choice.
#include "core/util/XUtility.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "net/XSerialPortDevices.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XNVDeviceOperations.h"
#include "ui/views/XNVFirmwareActions.h"
#include "ui/views/XNVHalvorinDeviceGUIComponent.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    // No window carries this id: xupdateFirmware passes it straight to the callback.
    constexpr int kUpdateDialogId = 3;
    constexpr int kPortDialogId = 1;
    constexpr int kProgressDialogId = 2;
    constexpr int kUSBWarning = 244;
    constexpr int kUSBFileQuestion = 215;
    constexpr int kPortPrompt = 245;
    constexpr int kPortTitle = 679;        // "Serial Port Selection"
    constexpr int kProgressTitle = 681;    // "Device USB Firmware Recovery"
    constexpr const char* kCallbackPrefix = "XNVHalvorinDeviceGUIComponent->XmodalDialogResultCallback ";

    void debugLineNVHalvorinDeviceFirmware (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_DEBUG, text);
    }

    // The display texts of the machine's serial ports, in their order.
    juce::StringArray listPorts()
    {
        juce::StringArray texts;
        const auto ports = XenumerateSerialPorts();
        // Dropping empty texts lets xcontinueUSBRecovery use an empty string for no port.
        for (const auto& text : ports.getAllKeys())
            if (text.isNotEmpty())
                texts.add (text);
        return texts;
    }
}

void XNVHalvorinDeviceGUIComponent::xupdateFirmware()
{
    if (! XshowQuestionOkCancelBox (XgetMessageText (XNVFirmwareActions::XUPDATE_QUESTION)))
        return;
    // The direct call passes 0, which counts as go on, and from there XrunFirmwareUpdate opens the
    // chooser.
    XmodalDialogResultCallback (kUpdateDialogId, 0);
}

// First half of the USB recovery: it runs up to the port window and returns, leaving the file path
// and the offered ports in the tile for xcontinueUSBRecovery. Only firmware type 1 gets in.
void XNVHalvorinDeviceGUIComponent::xstartUSBRecovery()
{
    auto* device = xgetFamilyDevice();
    if (device == nullptr || XNVDeviceOperations::XgetFirmwareTypeCode (device) != 1)
        return;
    if (! XshowQuestionOkCancelBox (XgetMessageText (kUSBWarning)) || ! XshowQuestionOkCancelBox (XgetMessageText (kUSBFileQuestion)))
        return;
    const auto chosen = XNVFirmwareActions::XchooseFirmwareFile ("*.img");
    if (! chosen.has_value())
        return;
    xrecoveryFilePath = chosen->getFullPathName();

    // The port is later taken from this list, as shown, never from a new listing.
    xofferedPorts = listPorts();
    auto* content = XfillNVSelectionDialog (XgetMessageText (kPortPrompt), xofferedPorts);
    if (content == nullptr)
        return;
    // Registered only once there is content to show, and before the window opens, so that its
    // result finds the tile; the callback and the destructor both take the registration back.
    XaddModalDialogResultListener (this);
    XlaunchDialogWindow (content, XgetUIText (kPortTitle), true, false, kPortDialogId);
}

// Second half, run once the port window has reported 0. File and port are checked now because time
// has passed since they were chosen, and the load starts only if both are still there.
void XNVHalvorinDeviceGUIComponent::xcontinueUSBRecovery()
{
    auto* device = xgetFamilyDevice();
    if (device == nullptr)
        return;
    const int index = XgetNVSelectionDialogIndex();
    // An index outside the list becomes an empty port: with two ports offered, 1 gives the second,
    // while 2 or a negative index gives none and ends at the port test.
    const auto port = juce::isPositiveAndBelow (index, xofferedPorts.size()) ? xofferedPorts[index] : juce::String();

    if (xrecoveryFilePath.isEmpty() || ! juce::File (xrecoveryFilePath).existsAsFile())
    {
        debugLineNVHalvorinDeviceFirmware (kCallbackPrefix + juce::String ("Cannot locate firmware file: ") + xrecoveryFilePath);
        return;
    }
    // The load erases whatever device sits on the port: one that has gone
    // since it was offered is not replaced by another.
    if (port.isEmpty() || ! listPorts().contains (port))
    {
        debugLineNVHalvorinDeviceFirmware (kCallbackPrefix + juce::String ("Serial port no longer available: ") + port);
        return;
    }

    juce::String error;
    if (! XNVDeviceOperations::XrecoverFirmwareOverUSB (device, 0, port, xrecoveryFilePath, error))
    {
        XshowWarningOkCancelBox (error);
        return;
    }
    // The recovery call has succeeded by now; null content only means that no progress window
    // opens.
    if (auto* progress = XbindNVSetupDialog (XNVSetupDialog::XUSB_RECOVERY, *device))
        XlaunchDialogWindow (progress, XgetUIText (kProgressTitle), true, false, kProgressDialogId);
}

void XNVHalvorinDeviceGUIComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    XremoveModalDialogResultListener (this);
    auto* device = xgetFamilyDevice();
    if (device == nullptr)
        return;
    // The two ids read the result differently: the update goes on with anything but 1, the port
    // choice only with 0. The progress window's id 2 matches neither.
    if (dialogId == kUpdateDialogId && result != 1)
        XNVFirmwareActions::XrunFirmwareUpdate (*device, "XNVHalvorinDeviceGUIComponent", false);
    else if (dialogId == kPortDialogId && result == 0)
        xcontinueUSBRecovery();
}
