/*
 * Prepares firmware images for current-family devices and queues them for upload. The four image
 * operations share one path: check the device, make an image and install it as the current
 * firmware, load and check it, then queue it with command 23, or 24 for USB recovery. The current
 * firmware is shared state, so a failure after installation drops it before returning false. The
 * device information query carries no image and only queues its command.
 */
#include "devices/XDorvanPhysicalDevice.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "net/XDorvanFirmware.h"
#include "net/XDorvanRecoveryFirmware.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "records/XDorvanDeviceID.h"
#include "text/XLocalisedText.h"

namespace
{
    constexpr int messageOfflineDorvanPhysicalDevice = 210;
    constexpr int messageInvalidType = 213;
    constexpr int messageLoadErrorDorvanPhysicalDevice = 214;
    constexpr int messageBootIDNotSupported = 301;

    bool skipsHardwareCheck (int kind)
    {
        // The range includes both ends: kind 8 is still checked, while 9 and 13 are not.
        return kind == 4 || kind == 5 || (kind >= 9 && kind <= 13);
    }
}

XDorvanPhysicalDevice::XDorvanPhysicalDevice (XDeviceProxy* proxy) : XHalvorinPhysicalDevice (proxy)
{
}

XDorvanPhysicalDevice::~XDorvanPhysicalDevice() = default;

XDorvanDeviceProxy* XDorvanPhysicalDevice::xgetDorvanProxy() const
{
    return dynamic_cast<XDorvanDeviceProxy*> (XgetProxy());
}

bool XDorvanPhysicalDevice::XrequestWanDeviceInfo()
{
    auto* proxy = xgetDorvanProxy();
    // The null test comes first because the remote test needs a proxy; a local device gets false
    // and nothing is queued.
    if (proxy == nullptr || ! proxy->XisRemoteDevice())
        return false;
    proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, 39);
    return true;
}

bool XDorvanPhysicalDevice::XupgradeFirmware (int kind, int, const juce::String& file, juce::String& error)
{
    auto* proxy = xgetDorvanProxy();
    if (proxy == nullptr)
        return false;
    if (! proxy->XisOnline())
    {
        error = XgetMessageText (messageOfflineDorvanPhysicalDevice);
        return false;
    }
    // The image becomes the current firmware before it is loaded, so each later failure has to
    // drop it.
    xsetCurrentFirmware (xcreateDorvanFirmware());
    auto* image = XgetCurrentFirmware();
    if (! image->XloadFirmwareFile (kind, file, error))
    {
        xdropCurrentFirmware();
        return false;
    }
    if (kind == 4)
    {
        const auto bootId = XgetBootID();
        // A zero boot id is refused without calling the validation, as there is nothing to compare
        // the image with.
        if (bootId == 0 || ! image->XvalidateFirmwareType (bootId, 0, error))
        {
            xdropCurrentFirmware();
            return false;
        }
    }
    return xqueueCurrentFirmware (23, error);
}

bool XDorvanPhysicalDevice::XstartNetworkRecovery (int kind, const juce::String& file, juce::String& error)
{
    auto* proxy = xgetDorvanProxy();
    if (proxy == nullptr)
        return false;
    if (! proxy->XisOnline())
    {
        error = XgetMessageText (messageOfflineDorvanPhysicalDevice);
        return false;
    }
    // The file's boot id is compared before an image is made, so a mismatch leaves the current
    // firmware alone. Zero is refused separately so that two zero ids cannot count as a match.
    const auto bootId = XgetBootID();
    if ((kind != XDorvanRecoveryFirmware::XKIND_DORVAN && kind != XDorvanRecoveryFirmware::XKIND_BRELT) || bootId == 0
        || bootId != XDorvanRecoveryFirmware::XreadFirmwareFileBootID (file))
    {
        error = XgetMessageText (messageBootIDNotSupported);
        return false;
    }

    auto* image = xcreateRecoveryFirmware (XDorvanRecoveryFirmware::XSUBTYPE_COMBINED);
    xsetCurrentFirmware (image);
    // Preparation runs only after a successful load. Just two kinds get past the test above, so
    // the second branch always means Brelt.
    const bool prepared = image->XloadRecoveryFile (kind, file)
                          && (kind == XDorvanRecoveryFirmware::XKIND_DORVAN ? image->XprepareDorvanNetworkRecoveryBuffer()
                                                                            : image->XprepareBreltNetworkRecoveryBuffer());
    if (! prepared)
    {
        error = XgetMessageText (messageLoadErrorDorvanPhysicalDevice);
        xdropCurrentFirmware();
        return false;
    }
    return xqueueCurrentFirmware (23, error);
}

bool XDorvanPhysicalDevice::XstartUSBRecovery (int kind, const juce::String& targetPath, const juce::String& file,
                                               juce::String& error)
{
    // Only the proxy's presence is required; unlike the network operations, this one does not ask
    // whether the device is online.
    if (xgetDorvanProxy() == nullptr)
        return false;
    // The kind shapes the image object here and decides on the hardware check below, while the
    // file is always loaded as XKIND_DORVAN.
    auto* image = xcreateRecoveryFirmware (kind);
    xsetCurrentFirmware (image);
    const auto bootId = XgetBootID();
    if (bootId == 0 || ! image->XloadRecoveryFile (XDorvanRecoveryFirmware::XKIND_DORVAN, file))
    {
        error = XgetMessageText (messageLoadErrorDorvanPhysicalDevice);
        xdropCurrentFirmware();
        return false;
    }
    // The boot id is compared byte by byte: 0x1234 needs a high byte of 0x12 and a low byte of
    // 0x34.
    if (! skipsHardwareCheck (kind)
        && (image->XgetBootIDHigh() != (juce::uint8) (bootId >> 8) || image->XgetBootIDLow() != (juce::uint8) (bootId & 0xff)))
    {
        error = XgetMessageText (messageInvalidType) + juce::String::toHexString ((int) bootId) + "->"
                + juce::String::formatted ("%2x%2x", (unsigned int) image->XgetBootIDHigh(), (unsigned int) image->XgetBootIDLow());
        xdropCurrentFirmware();
        return false;
    }
    image->XsetFirmwareFilePath (targetPath);
    return xqueueCurrentFirmware (24, error);
}

bool XDorvanPhysicalDevice::xupgradePackageFirmware (int kind, int option, const juce::String& file, juce::String& error)
{
    const auto bootId = XgetBootID();
    if (bootId == 0 || dynamic_cast<XDorvanDeviceID*> (XgetDeviceIDRecord()) == nullptr)
        return false;
    // The proxy is used without a null test, so a caller must have checked it first, as
    // XDorvanDraskIOPhysicalDevice does.
    if (! XgetProxy()->XisOnline())
    {
        error = XgetMessageText (messageOfflineDorvanPhysicalDevice);
        return false;
    }
    auto* image = xcreateDorvanFirmware();
    xsetCurrentFirmware (image);
    // An image into which no package was loaded is refused rather than sent.
    if (kind != XBernowFirmware::XFIRMWARE_TYPE_DORVAN || ! image->XcheckFirmwareFiles (bootId, file, error)
        || ! image->XloadFirmwarePackage (bootId, XBernowFirmware::XFIRMWARE_TYPE_DORVAN, option, file))
    {
        // This message replaces any text the file check wrote into error.
        error = XgetMessageText (messageLoadErrorDorvanPhysicalDevice);
        xdropCurrentFirmware();
        return false;
    }
    if (! image->XvalidateFirmwareType (bootId, 0, error))
    {
        xdropCurrentFirmware();
        return false;
    }
    return xqueueCurrentFirmware (23, error);
}
