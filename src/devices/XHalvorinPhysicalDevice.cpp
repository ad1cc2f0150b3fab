/*
 * Answers questions about a device from its proxy and starts its firmware transfers. The getters
 * narrow the proxy to the family type and fall back to a fixed answer without one; the address
 * getters ask a paired Dante proxy first. A firmware attempt makes a new image current, loads and
 * checks it through xfirmware, then queues it. A failed load or check drops the image, so
 * xqueueCurrentFirmware is reached only with one that passed.
 */
#include "devices/XHalvorinPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDeviceProxy.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XManufacturerDefinition.h"
#include "devices/XPhysicalDeviceStatusListener.h"
#include "net/XDorvanFirmware.h"
#include "net/XDorvanRecoveryFirmware.h"
#include "proxies/XDanteDeviceProxy.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "text/XLocalisedText.h"

namespace
{
    const bool registeredHalvorinPhysicalDevice
        = XObjectFactory::XregisterClassWithCreator<XHalvorinPhysicalDevice, XDeviceProxy> (XClassKey::XHalvorinPhysicalDevice);

    constexpr int messageOffline = 210;
    constexpr int messageLoadError = 214;
    constexpr int messageNotSupported = 327;
    // The id a kind 1 USB recovery image is checked against, in place of the device's own BOOT_ID.
    constexpr juce::uint16 recoveryHardwareID = 0x4040;
}

XHalvorinPhysicalDevice::XHalvorinPhysicalDevice (XDeviceProxy* proxy) : XPhysicalDevice (proxy)
{
    XsetSize (XWIDTH, XHEIGHT);
}

XHalvorinPhysicalDevice::~XHalvorinPhysicalDevice()
{
    // Members would otherwise go in reverse order of declaration, the image first; the explicit
    // resets release the network configuration before it.
    xnetworkConfig = nullptr;
    xfirmware = nullptr;
}

XHalvorinDeviceProxy* XHalvorinPhysicalDevice::xgetFamilyProxy() const
{
    // Null stands both for no proxy and for a proxy outside the family, so callers need a single
    // test.
    return dynamic_cast<XHalvorinDeviceProxy*> (XgetProxy());
}

XDorvanDeviceDefinition* XHalvorinPhysicalDevice::XgetDeviceDefinition() const
{
    auto* proxy = xgetFamilyProxy();
    return proxy != nullptr ? proxy->XgetDeviceDefinition() : nullptr;
}

juce::uint16 XHalvorinPhysicalDevice::XgetBootID() const
{
    auto* proxy = xgetFamilyProxy();
    // 0 doubles as "no id": the upgrade of kind 1 and the USB recovery both refuse to go on with
    // it.
    return proxy != nullptr ? proxy->XgetDefinitionBootID() : (juce::uint16) 0;
}

juce::String XHalvorinPhysicalDevice::XgetManufacturerName()
{
    auto* proxy = xgetFamilyProxy();
    // A null pointer passes through dynamic_cast as null, so a missing proxy, a missing definition
    // and a definition of another type all end at "Unknown".
    if (auto* definition = dynamic_cast<XManufacturerDefinition*> (proxy != nullptr ? proxy->XgetObjectDefinition() : nullptr))
        return definition->XgetManufacturer();
    return "Unknown";
}

juce::String XHalvorinPhysicalDevice::XgetDeviceImageName()
{
    // Any proxy counts here, not just one of the family; the component's own definition is looked
    // at only when there is none.
    if (XgetProxy() != nullptr)
        return XPhysicalDevice::XgetDeviceImageName();
    if (auto* definition = dynamic_cast<XDorvanDeviceDefinition*> (XgetDefinition()))
        return definition->XgetImage();
    return "device_default_png";
}

const juce::uint8* XHalvorinPhysicalDevice::XgetDanteDeviceIp (int interfaceNumber)
{
    if (auto* dante = XgetDanteProxy())
        return dante->XgetDanteDeviceIp (interfaceNumber);
    auto* proxy = xgetFamilyProxy();
    // Null when neither proxy exists, so callers of the three address getters must test the
    // pointer before reading bytes.
    return proxy != nullptr ? proxy->XgetDanteDeviceIp1() : nullptr;
}

const juce::uint8* XHalvorinPhysicalDevice::XgetDanteDeviceSubnetMask (int interfaceNumber)
{
    if (auto* dante = XgetDanteProxy())
        return dante->XgetDanteDeviceSubnetMask (interfaceNumber);
    auto* proxy = xgetFamilyProxy();
    return proxy != nullptr ? proxy->XgetDanteDeviceSubnetMask1() : nullptr;
}

const juce::uint8* XHalvorinPhysicalDevice::XgetDanteDeviceGateway (int interfaceNumber)
{
    if (auto* dante = XgetDanteProxy())
        return dante->XgetDanteDeviceGateway (interfaceNumber);
    auto* proxy = xgetFamilyProxy();
    return proxy != nullptr ? proxy->XgetDanteDeviceGateway1() : nullptr;
}

bool XHalvorinPhysicalDevice::XgetDanteDeviceDHCP (int interfaceNumber)
{
    if (auto* dante = XgetDanteProxy())
        return dante->XgetDanteDeviceDHCP (interfaceNumber);
    auto* proxy = xgetFamilyProxy();
    // False also covers a missing proxy, so it does not prove that a fixed address is set.
    return proxy != nullptr && proxy->XgetDanteDeviceDHCP1();
}

void XHalvorinPhysicalDevice::actionListenerCallback (const juce::String& message)
{
    // The letters are taken only with a family proxy; without one even "m" goes on to the base
    // class.
    if (xgetFamilyProxy() != nullptr && (message == "l" || message == "m" || message == "n"))
    {
        const bool completed = message == "m", failed = message == "n";
        xcallStatusListeners ([this, completed, failed] (XPhysicalDeviceStatusListener* l)
                              { l->XphysicalDeviceUSBUpgradeStatus (this, completed, failed); });
        XsendChangeMessage();
        // A handled letter stops here, so the base class does not see it as well.
        return;
    }
    XPhysicalDevice::actionListenerCallback (message);
}

// --- firmware ------------------------------------------------------------------------------------

XBernowFirmware* XHalvorinPhysicalDevice::xcreateBernowFirmware() { return new XBernowFirmware(); }
XDorvanFirmware* XHalvorinPhysicalDevice::xcreateDorvanFirmware() { return new XDorvanFirmware(); }
XDorvanRecoveryFirmware* XHalvorinPhysicalDevice::xcreateRecoveryFirmware (int subtype) { return new XDorvanRecoveryFirmware (subtype); }

bool XHalvorinPhysicalDevice::xqueueCurrentFirmware (int command, juce::String& error)
{
    auto* proxy = XgetProxy();
    // The && order guards both pointers. A missing proxy, a missing image and a refused queue all
    // end in the same message.
    if (proxy != nullptr && xfirmware != nullptr
        && proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, command, juce::var (xfirmware.get())))
        return true;
    error = XgetMessageText (messageLoadError);
    return false;
}

bool XHalvorinPhysicalDevice::XrequestWanDeviceInfo()
{
    return false;
}

bool XHalvorinPhysicalDevice::XupgradeFirmware (int kind, int, const juce::String& file, juce::String& error)
{
    auto* proxy = xgetFamilyProxy();
    if (proxy == nullptr)
        return false;
    // Tested before an image is created, so an offline attempt leaves the current image of an
    // earlier one in place.
    if (! proxy->XisOnline())
    {
        error = XgetMessageText (messageOffline);
        return false;
    }
    // The earlier image is replaced before the file is read; if the load then fails, the device
    // has no current image at all.
    xsetCurrentFirmware (xcreateBernowFirmware());
    if (! xfirmware->XloadFirmwareFile (kind, file, error))
    {
        xdropCurrentFirmware();
        return false;
    }
    // Only kind 1 is compared with the device's id; other kinds go to the queue once their file
    // has loaded.
    if (kind == 1)
    {
        const auto bootId = XgetBootID();
        if (bootId == 0 || ! xfirmware->XvalidateFirmwareType (bootId, 0, error))
        {
            xdropCurrentFirmware();
            return false;
        }
    }
    return xqueueCurrentFirmware (23, error);
}

bool XHalvorinPhysicalDevice::XstartNetworkRecovery (int, const juce::String&, juce::String& error)
{
    error = XgetMessageText (messageNotSupported);
    return false;
}

bool XHalvorinPhysicalDevice::XstartUSBRecovery (int kind, const juce::String& targetPath, const juce::String& file,
                                                 juce::String& error)
{
    if ((kind != 0 && kind != 1) || xgetFamilyProxy() == nullptr)
        return false;
    xsetCurrentFirmware (xcreateBernowFirmware());
    const auto bootId = XgetBootID();
    // The id is tested first, so with id 0 the file is not read. The load kind is 1 for both
    // recovery kinds; they part only at the type check below.
    if (bootId == 0 || ! xfirmware->XloadFirmwareFile (1, file, error))
    {
        xdropCurrentFirmware();
        return false;
    }
    xfirmware->XsetFirmwareFilePath (targetPath);
    // For a device with BOOT_ID 0x4001, kind 0 needs an image that validates for 0x4001, while
    // kind 1 needs one that validates for 0x4040.
    const bool typeMatches = kind == 0 ? xfirmware->XvalidateFirmwareType (bootId, 0, error)
                                       : xfirmware->XvalidateFirmwareType (recoveryHardwareID, 0, error);
    if (! typeMatches)
    {
        xdropCurrentFirmware();
        return false;
    }
    // Has to follow the check: the image is validated under the recovery id, and only then does it
    // take the device's own, 0x4001 in the example above.
    if (kind == 1)
        xfirmware->XreplaceBootID (bootId);   // "%4x" over the trailer's hardware id
    return xqueueCurrentFirmware (24, error);
}
