/*
 * Adds firmware upgrade and USB recovery for a wall panel on top of XKelpoDeviceProxy, which gets
 * the remaining remote commands. XperformRemoteCommand catches the USB firmware command and hands
 * its image to xloadDeviceUSBFirmware, which puts the boot id into the image before the serial
 * upload runs. xloadDeviceFirmware gathers the CPU image and, if needed, the main-board image, has
 * them sent, and only then requests the upgrade. It reports through the proxy's progress steps and
 * push flag, and the flag must be cleared on a failure once it is set.
 */
#include "proxies/XDraskTemraDeviceProxy.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "net/XDorvanFirmware.h"
#include "net/XDorvanFirmwareGates.h"
#include "net/XDorvanRecoveryFirmware.h"
#include "protocols/dorvan/XDorvanService.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDorvanDeviceID.h"
#include <limits>
#include <vector>

namespace
{
    const bool registeredDraskTemraDeviceProxy = XObjectFactory::XregisterClassWithCreator<XDraskTemraDeviceProxy, XDeviceID> (XClassKey::XDraskTemraDeviceProxy);

    constexpr const char* kFirmware = "XDraskTemraDeviceProxy::xloadDeviceFirmware: ";
    constexpr const char* kUSB = "XDraskTemraDeviceProxy::xloadDeviceUSBFirmware: ";

    bool failDraskTemraDeviceProxy (const char* prefix, const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + text);
        return false;
    }

    // Guards the later casts to a signed 32-bit size: a length above 2147483647 would not survive
    // them.
    bool hasBytesDraskTemraDeviceProxy (const void* data, juce::int64 length)
    {
        return data != nullptr && length > 0 && length <= std::numeric_limits<juce::int32>::max();
    }

}

XDraskTemraDeviceProxy::XDraskTemraDeviceProxy (XDeviceID* identity) : XKelpoDeviceProxy (identity)
{
}

XDraskTemraDeviceProxy::~XDraskTemraDeviceProxy() = default;

bool XDraskTemraDeviceProxy::XperformRemoteCommand (int command, XArg a1)
{
    if (command != XRemoteCommands::XUSB_FIRMWARE)
        return XKelpoDeviceProxy::XperformRemoteCommand (command, a1);
    auto* image = dynamic_cast<XBernowFirmware*> (a1.getObject());
    // A null or foreign argument returns true without an upload, so true from this command does
    // not prove that an image was sent.
    if (image == nullptr || image->XgetType() != XBernowFirmware::XFIRMWARE_TYPE_DORVAN)
        return true;
    return xloadDeviceUSBFirmware (image);
}

bool XDraskTemraDeviceProxy::xloadDeviceFirmware (XBernowFirmware* firmware)
{
    auto* package = dynamic_cast<XDorvanFirmware*> (firmware);
    // Other packages, and null, go straight to XDorvanDeviceProxy, past any override in
    // XKelpoDeviceProxy.
    if (package == nullptr || package->XgetType() != XBernowFirmware::XFIRMWARE_TYPE_DORVAN)
        return XDorvanDeviceProxy::xloadDeviceFirmware (firmware);

    const auto* record = xgetDorvanRecord();
    const auto* definition = XgetDeviceDefinition();
    auto* service = xgetDorvanService();
    if (record == nullptr || service == nullptr || definition == nullptr || definition->XgetBootID() == 0)
        return failDraskTemraDeviceProxy (kFirmware, "Invalid Device ID object");

    // Sets the total to 0 but keeps the count of steps done; the real total is known only when the
    // image list is complete.
    XsetProgressSteps (0, XgetProgressStepsDone());
    std::vector<XFirmwareImage> images;
    if (! hasBytesDraskTemraDeviceProxy (package->XgetImageData(), package->XgetImageSize()))
        return failDraskTemraDeviceProxy (kFirmware, "Invalid CPU firmware buffer size!");
    images.push_back ({ XFIRMWARE_UPLOAD_PATH, package->XgetImageData(), (juce::int32) package->XgetImageSize(),
                        "CPU FW Validation error at positoin :" });

    // The main board takes part when its version differs (an empty one too).
    const bool mainBoard = package->XgetMainBoardVersion() != XgetBaseVersion (*record);
    if (mainBoard)
    {
        const auto& image = package->XgetMainBoardImage();
        // A differing version makes the image mandatory: without usable bytes the whole upgrade
        // ends here, before the CPU image is sent.
        if (! hasBytesDraskTemraDeviceProxy (image.getData(), (juce::int64) image.getSize()))
            return failDraskTemraDeviceProxy (kFirmware, "Invalid main board firmware buffer size!");
        images.push_back ({ XMAIN_BOARD_FIRMWARE_PATH, image.getData(), (juce::int32) image.getSize(),
                            "Main board Validation error at positoin :" });
    }

    // Two steps for each image, counted from 0: 2 for the CPU image alone, 4 with the main board.
    XsetProgressSteps (2 * (int) images.size(), 0);
    // Set after the last check that returns directly; later failures go through failClearing,
    // which takes the flag down before logging.
    XsetPushInProgress (true);
    const auto failClearing = [this] (const juce::String& text)
    {
        XsetPushInProgress (false);
        return failDraskTemraDeviceProxy (kFirmware, text);
    };
    // An empty text means that the images went through; otherwise it is the reason to log, and no
    // upgrade is requested.
    if (const auto failure = xsendFirmwareImages (*service, record, images); failure.isNotEmpty())
        return failClearing (failure);
    // The type must match the list sent: 2 for CPU and main board, 1 for the CPU image alone.
    if (! service->XsendDeviceFirmwareUpgradeSetRequest (record, mainBoard ? 2 : 1))
        return failClearing ("error sending upgrade SETSTR command!");
    // The flag stays set: the device restarts into the upgrade and goes offline.
    return true;
}

bool XDraskTemraDeviceProxy::xloadDeviceUSBFirmware (XBernowFirmware* firmware)
{
    auto* image = dynamic_cast<XDorvanRecoveryFirmware*> (firmware);
    // The path is checked before the boot id is replaced, so an image without a file is never
    // altered.
    if (image == nullptr || image->XgetFirmwareFilePath().isEmpty())
        return failDraskTemraDeviceProxy (kUSB, "Null firmware data or null serial port passed in!");
    // An image without the boot id segment logs its own line first.
    if (! image->XreplaceTemraFirmwareInfo (XTEMRA_BOOT_ID))
        return failDraskTemraDeviceProxy (kUSB, "Error replacing data to FW file!");
    // Runs on the image as changed above, with one fixed boot id for this class instead of one
    // derived from a recovery type.
    return xrunDraskUSBUpgrade (*image, kUSB);
}
