/*
 * Registers the physical DSP device with the object factory and prepares its firmware upgrades. An
 * upgrade passes the checks on the device first, then creates a firmware image, makes it the
 * current one, fills it in the way the option asks for and queues it. The image becomes current
 * before it is loaded, so later failures have to drop it again, with one exception noted at the
 * component upgrade. Callers should go by the returned bool, as not each refusal sets an error
 * text.
 */
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDeviceProxy.h"
#include "net/XDorvanFirmware.h"
#include "net/XDorvanFirmwareGates.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "records/XDorvanDeviceID.h"
#include "text/XLocalisedText.h"

namespace
{
    // The initialiser does the work: registration happens during static initialisation, before the
    // factory is asked for this class by its key.
    const bool registeredDorvanDSPPhysicalDevice = XObjectFactory::XregisterClassWithCreator<XDorvanDSPPhysicalDevice, XDeviceProxy> (XClassKey::XDorvanDSPPhysicalDevice);

    constexpr int messageOfflineDorvanDSPPhysicalDevice = 210;
    constexpr int messageLoadErrorDorvanDSPPhysicalDevice = 214;
}

XDorvanDSPPhysicalDevice::XDorvanDSPPhysicalDevice (XDeviceProxy* proxy) : XDorvanPhysicalDevice (proxy)
{
}

XDorvanDSPPhysicalDevice::~XDorvanDSPPhysicalDevice() = default;

bool XDorvanDSPPhysicalDevice::XupgradeFirmware (int kind, int option, const juce::String& file, juce::String& error)
{
    const auto bootId = XgetBootID();
    auto* record = dynamic_cast<XDorvanDeviceID*> (XgetDeviceIDRecord());
    // These tests come before an image exists, so there is nothing to drop. They also prove that
    // the proxy and the record are not null, which the code below relies on.
    if (kind != XBernowFirmware::XFIRMWARE_TYPE_DORVAN || dynamic_cast<XDorvanDSPDeviceProxy*> (XgetProxy()) == nullptr
        || bootId == 0 || record == nullptr)
        return false;
    if (! XgetProxy()->XisOnline())
    {
        error = XgetMessageText (messageOfflineDorvanDSPPhysicalDevice);
        return false;
    }

    auto* image = xcreateDorvanFirmware();
    xsetCurrentFirmware (image);
    // Common exit for failures after the image became current. The image must not be used once
    // this has run.
    const auto refuse = [this]
    {
        xdropCurrentFirmware();
        return false;
    };
    // Loads the file, then checks the image against the boot ID. The check is skipped when loading
    // fails, so the error text of the load is kept.
    const auto loadFirmwareZip = [&]
    { return image->XloadFirmwareFile (XBernowFirmware::XFIRMWARE_TYPE_DORVAN, file, error) && image->XvalidateFirmwareType (bootId, 0, error); };

    switch (option)
    {
        case 0:
        case 3:
            // The component file goes to the main board: the device's firmware
            // and main board must take component upgrades (the image stays current).
            if (! XcheckNetworkComponentUpgrade (record->XgetVersion(), bootId, XgetBaseVersion (*record), error))
                return false;
            // The option itself is handed on, so 0 and 3 share this path and the loader tells them
            // apart.
            if (! image->XloadIOFirmwareFile (option, file))
                return refuse();
            break;
        case 1:
            if (! loadFirmwareZip())
                return refuse();
            break;
        case 2:
            // A failed package check is not yet a refusal: the same file is then tried as a
            // firmware zip, and only if that fails too is the upgrade turned down.
            if (image->XcheckFirmwareFiles (bootId, file, error))
            {
                // A package that was checked but cannot be loaded is refused rather than sent empty.
                if (! image->XloadFirmwarePackage (bootId, XBernowFirmware::XFIRMWARE_TYPE_DORVAN, 2, file))
                {
                    error = XgetMessageText (messageLoadErrorDorvanDSPPhysicalDevice);
                    return refuse();
                }
                if (! image->XvalidateFirmwareType (bootId, 0, error))
                    return refuse();
            }
            else if (! loadFirmwareZip())
            {
                return refuse();
            }
            break;
        case 7:
            if (! image->XloadRawFirmwareFile (file, XDorvanFirmware::XPACKAGE_KIND_RAW, error))
                return refuse();
            break;
        default:
            // Nothing would be loaded into the image: refused rather than sent empty.
            error = XgetMessageText (messageLoadErrorDorvanDSPPhysicalDevice);
            return refuse();
    }
    // Reached only with a loaded image that is still current; the outcome of the queueing is the
    // outcome of the upgrade.
    return xqueueCurrentFirmware (23, error);
}
