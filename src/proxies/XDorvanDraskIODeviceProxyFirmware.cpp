// XDorvanDraskIODeviceProxy: the firmware upgrade of a wall-panel device
// (CPU image always, main-board and front-panel images when their versions
// differ from the device's), each uploaded, read back and compared before the
// upgrade is asked for; and the USB recovery upload of types 10 to 13.
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "net/XDorvanFirmware.h"
#include "net/XDorvanFirmwareGates.h"
#include "net/XDorvanRecoveryFirmware.h"
#include "protocols/dorvan/XDorvanService.h"
#include "proxies/XDorvanDraskIODeviceProxy.h"
#include "records/XDorvanDeviceID.h"
#include <vector>

namespace
{
    // Both prefixes end in ": ", so the failure text is joined on without a separator.
    constexpr const char* kFirmware = "XDorvanDraskIODeviceProxy::xloadDeviceFirmware: ";
    constexpr const char* kUSB = "XDorvanDraskIODeviceProxy::xloadDeviceUSBFirmware: ";

    // Logs one ERROR line and hands back false, so that a check can log and leave in a single
    // return statement.
    bool failDorvanDraskIODeviceProxyFirmware (const char* prefix, const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, prefix + text);
        return false;
    }

    // The upper limit matters because the callers cast the size to a signed 32-bit number once
    // this check has passed: 2147483647 bytes still fit, while 2147483648 would turn negative.
    // Null data and a length of zero are refused too.
    bool hasBytesDorvanDraskIODeviceProxyFirmware (const void* data, juce::int64 length)
    {
        return data != nullptr && length > 0 && length <= std::numeric_limits<juce::int32>::max();
    }
}

bool XDorvanDraskIODeviceProxy::xloadDeviceFirmware (XBernowFirmware* firmware)
{
    auto* package = dynamic_cast<XDorvanFirmware*> (firmware);
    // A null argument also ends here, since the cast of a null pointer gives null.
    if (package == nullptr || package->XgetType() != XBernowFirmware::XFIRMWARE_TYPE_DORVAN)
        return false;
    auto* record = xgetDorvanRecord();
    auto* definition = XgetDeviceDefinition();
    auto* service = xgetDorvanService();
    // A definition with boot id 0 is refused just like a missing one, before an image is gathered.
    if (record == nullptr || service == nullptr || definition == nullptr || definition->XgetBootID() == 0)
        return failDorvanDraskIODeviceProxyFirmware (kFirmware, "Invalid Device ID object");

    // Gathers the images in the order CPU, main board, front panel. Nothing goes to the device
    // until the list is complete, so a bad buffer in a later image stops the upgrade before the
    // first upload.
    std::vector<XFirmwareImage> images;
    if (! hasBytesDorvanDraskIODeviceProxyFirmware (package->XgetImageData(), package->XgetImageSize()))
        return failDorvanDraskIODeviceProxyFirmware (kFirmware, "Invalid CPU firmware buffer size!");
    images.push_back ({ XFIRMWARE_UPLOAD_PATH, package->XgetImageData(), (juce::int32) package->XgetImageSize(),
                        "CPU FW Validation error at positoin :" });

    bool mainBoardSent = false, panelSent = false;
    const auto& mainVersion = package->XgetMainBoardVersion();
    // The test is for a difference, not for a newer version, so an older main-board version in the
    // package is sent as well. An empty version in the package leaves the board out.
    if (mainVersion.isNotEmpty() && mainVersion != XgetBaseVersion (*record))
    {
        const auto& image = package->XgetMainBoardImage();
        if (! hasBytesDorvanDraskIODeviceProxyFirmware (image.getData(), (juce::int64) image.getSize()))
            return failDorvanDraskIODeviceProxyFirmware (kFirmware, "Invalid main board firmware buffer size!");
        images.push_back ({ XMAIN_BOARD_FIRMWARE_PATH, image.getData(), (juce::int32) image.getSize(),
                            "Main board Validation error at positoin :" });
        // Set only once the image is in the list, because the upgrade type below must name exactly
        // the images that were sent.
        mainBoardSent = true;
    }
    const auto& panelVersion = package->XgetThirdComponentVersion();
    // The front panel's installed version is taken from the record's main version suffix;
    // otherwise the rule is that of the main board.
    if (panelVersion.isNotEmpty() && panelVersion != record->XgetMainVersionSuffix())
    {
        const auto& image = package->XgetThirdComponentImage();
        if (! hasBytesDorvanDraskIODeviceProxyFirmware (image.getData(), (juce::int64) image.getSize()))
            return failDorvanDraskIODeviceProxyFirmware (kFirmware, "Invalid front panel firmware buffer size!");
        images.push_back ({ XFRONT_PANEL_FIRMWARE_PATH, image.getData(), (juce::int32) image.getSize(),
                            "Front Panel FW Validation error at positoin :" });
        panelSent = true;
    }

    // Two steps for each image: the CPU image alone gives 2, all three images give 6.
    XsetProgressSteps (2 * (int) images.size(), 0);
    // Raised only after the last buffer check, so the returns above have no flag to clear. From
    // here on a failure has to leave through failClearing, or the push would still count as
    // running.
    XsetPushInProgress (true);
    const auto failClearing = [this] (const juce::String& text)
    {
        XsetPushInProgress (false);
        return failDorvanDraskIODeviceProxyFirmware (kFirmware, text);
    };
    // An empty text means success; any other text is the reason, which is logged after the flag is
    // cleared. The upgrade request below is reached only when this step reports no failure.
    if (const auto failure = xsendFirmwareImages (*service, record, images); failure.isNotEmpty())
        return failClearing (failure);
    // 1 the CPU image alone, 2 with the main board, 4 with the front panel, 6 with both.
    const int upgradeType = mainBoardSent ? (panelSent ? 6 : 2) : (panelSent ? 4 : 1);
    // For example, a package where only the front panel differs sends two images, leaves
    // mainBoardSent false and panelSent true, and so asks for type 4.
    if (! service->XsendDeviceFirmwareUpgradeSetRequest (record, upgradeType))
        return failClearing ("error sending upgrade SETSTR command!");
    // The flag stays set: the device restarts and goes offline.
    return true;
}

bool XDorvanDraskIODeviceProxy::xloadDeviceUSBFirmware (XBernowFirmware* firmware)
{
    auto* image = dynamic_cast<XDorvanRecoveryFirmware*> (firmware);
    // An image without a file path is refused with the same line as a null or foreign one.
    if (image == nullptr || image->XgetFirmwareFilePath().isEmpty())
        return failDorvanDraskIODeviceProxyFirmware (kUSB, "Null firmware data or null serial port passed in!");
    const int type = image->XgetRecoverySubtype();
    // The range has to be checked first because the hardware code is computed from it: type 12
    // gives 0x6121 + 2 = 0x6123, and a type outside 10 to 13 would give a code outside the four
    // models.
    if (type < 10 || type > 13)
        return failDorvanDraskIODeviceProxyFirmware (kUSB, "Invalid recovery type! Operation aborted");
    // The hardware code of the model the image is for; the image carries no index.
    if (! image->XreplaceTemraFirmwareInfo ((juce::uint16) (0x6121 + (type - 10))))
        return failDorvanDraskIODeviceProxyFirmware (kUSB, "Error replacing data to FW file!");
    // Reached only once the hardware code has been put into the image; the result of the serial
    // dialogue is the result of the method.
    return xrunDraskUSBUpgrade (*image, kUSB);
}
