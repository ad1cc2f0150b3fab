// The remote operations of the maker's family devices: the numbered commands
// queued on the family proxy, the network configuration pushes, the proxy's
// password and stop operations and the readers of the proxy, its identity
// record and its device definition.
#include "devices/XHalvorinPhysicalDevice.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XPhysicalDeviceManager.h"
#include "proxies/XDanteDeviceProxy.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDeviceID.h"
#include "records/XDorvanDeviceID.h"

namespace
{
    using R = XRemoteCommands;

    // Four bytes from an address given as a pointer (null reads as zeros).
    XBernowNetworkConfig::XAddress addressOf (const juce::uint8* bytes)
    {
        // A non-null pointer must have at least four readable bytes behind it, as no length is
        // passed or checked. The braces zero the array first, and that is what a null pointer
        // leaves in place.
        XBernowNetworkConfig::XAddress address {};
        if (bytes != nullptr)
            std::copy (bytes, bytes + 4, address.begin());
        return address;
    }

    // The text id of a network test's state: 0 idle, 1 running, 2 passed, 3 failed.
    int testStateTextID (int state)
    {
        // The text ids do not follow the order of the states, so they have to be looked up rather
        // than computed: state 1 gives 60, while 2 and 3 give 57 and 58. A state outside 0 to 3
        // falls to 59.
        switch (state)
        {
            case 0: return 56;
            case 1: return 60;
            case 2: return 57;
            case 3: return 58;
            default: return 59;
        }
    }

    // The same id as the default case above, so a device without a proxy reads just like one whose
    // test state is unknown.
    constexpr int noTestTextID = 59;
}

// --- queued commands -----------------------------------------------------------------------------

bool XHalvorinPhysicalDevice::XrunRemoteCommand0() { return xqueueRemoteCommand (xgetFamilyProxy(), R::XRESET_DEVICE); }
// The one-line commands here do not test the proxy themselves. They pass on whatever
// xgetFamilyProxy gives and return the answer of xqueueRemoteCommand. The inner braces build the
// argument list, whose order and types form the contract with whoever carries out the command.
bool XHalvorinPhysicalDevice::XsendCommand1 (const juce::String& text) { return xqueueRemoteCommand (xgetFamilyProxy(), R::XSET_DEVICE_NAME, { text }); }
bool XHalvorinPhysicalDevice::XsendCommand2 (bool on) { return xqueueRemoteCommand (xgetFamilyProxy(), R::XFLASH_DEVICE, { on }); }
bool XHalvorinPhysicalDevice::XsendCommand3 (bool on) { return xqueueRemoteCommand (xgetFamilyProxy(), R::XMUTE_DEVICE, { on }); }
bool XHalvorinPhysicalDevice::XsendCommand4 (const juce::String& text) { return xqueueRemoteCommand (xgetFamilyProxy(), R::XSET_DEVICE_PASSWORD, { text }); }
bool XHalvorinPhysicalDevice::XrunRemoteCommand9() { return xqueueRemoteCommand (xgetFamilyProxy(), R::XTCP_TEST); }
bool XHalvorinPhysicalDevice::XrunRemoteCommand10() { return xqueueRemoteCommand (xgetFamilyProxy(), R::XUDP_TEST); }
bool XHalvorinPhysicalDevice::XsendCommand11 (const juce::String& text) { return xqueueRemoteCommand (xgetFamilyProxy(), R::XSTART_CONTINUOUS_UDP_TEST, { text }); }
bool XHalvorinPhysicalDevice::XrunRemoteCommand12() { return xqueueRemoteCommand (xgetFamilyProxy(), R::XSTOP_CONTINUOUS_UDP_TEST); }
bool XHalvorinPhysicalDevice::XrunRemoteCommand16() { return xqueueRemoteCommand (xgetFamilyProxy(), R::XCLEAR_DEVICE_DATA); }
bool XHalvorinPhysicalDevice::XrunRemoteCommand25() { return xqueueRemoteCommand (xgetFamilyProxy(), R::XSYNC_DEVICE_CLOCK); }
// Uses the same command id as the plain clock sync. The single true argument is what tells the two
// apart, so the receiver must look at the argument list and not only at the id.
bool XHalvorinPhysicalDevice::XrunRemoteCommand25ThenReboot() { return xqueueRemoteCommand (xgetFamilyProxy(), R::XSYNC_DEVICE_CLOCK, { true }); }

bool XHalvorinPhysicalDevice::XsendCommand26 (const juce::uint8* address)
{
    // A null address is still queued, as the value 0.
    juce::uint32 value = 0;
    // Each byte is widened to an unsigned 32-bit value before the shift. Without the cast it would
    // be promoted to a signed int, and a first byte of 128 or more would be shifted into the sign
    // bit.
    if (address != nullptr)
        value = ((juce::uint32) address[0] << 24) | ((juce::uint32) address[1] << 16) | ((juce::uint32) address[2] << 8)
                | (juce::uint32) address[3];
    return xqueueRemoteCommand (xgetFamilyProxy(), R::XSET_DNS, { (int) value });
}

bool XHalvorinPhysicalDevice::XsendCommand27 (bool flag, const juce::String& text)
{
    // The flag comes first and the text second; the receiver finds them by position.
    return xqueueRemoteCommand (xgetFamilyProxy(), R::XSET_TIME_ZONE, { flag, text });
}

// --- network configuration -----------------------------------------------------------------------

bool XHalvorinPhysicalDevice::XsetNetworkConfig (const juce::uint8* ip0, const juce::uint8* mask0, const juce::uint8* gateway0,
                                                 bool dhcp0, const juce::uint8* ip1, const juce::uint8* mask1,
                                                 const juce::uint8* gateway1, bool dhcp1)
{
    // Changes the two audio interfaces while the control network stays as it is. The proxy is
    // looked up before anything else, so a call without one leaves the last xnetworkConfig
    // untouched.
    auto* proxy = xgetFamilyProxy();
    if (proxy == nullptr)
        return false;
    // Each push starts from a new record instead of editing the last one, so no field of an
    // earlier push can leak into this one.
    xnetworkConfig = new XBernowNetworkConfig();
    auto& c = *xnetworkConfig;
    // The command carries the whole configuration, so the control network fields are filled from
    // the device's current values. Left out, they would be sent with the new record's initial
    // contents.
    c.ipAddress = addressOf (XgetIPAddress());
    c.subnetMask = addressOf (XgetNetworkSettingA());
    c.gateway = addressOf (XgetNetworkSettingB());
    c.dhcp = XgetDHCP() ? 1 : 0;
    // Index 0 and index 1 must mean the same interface in all four audio lists, from here down to
    // the DHCP flags.
    c.audioNetworkIPAddress = { addressOf (ip0), addressOf (ip1) };
    c.audioNetworkSubnetMask = { addressOf (mask0), addressOf (mask1) };
    c.audioNetworkGateway = { addressOf (gateway0), addressOf (gateway1) };
    c.audioNetworkDHCP = { (juce::uint8) (dhcp0 ? 1 : 0), (juce::uint8) (dhcp1 ? 1 : 0) };
    return xqueueRemoteCommand (proxy, R::XSET_NETWORK_CONFIG, { juce::var (xnetworkConfig.get()) });
}

// The counterpart of XsetNetworkConfig: the control network and the DNS server come from the
// caller, and the audio interfaces are filled from what the Dante proxy reports.
bool XHalvorinPhysicalDevice::XsetControlNetworkConfig (const juce::uint8* ip, const juce::uint8* mask,
                                                        const juce::uint8* gateway, bool dhcp, const juce::uint8* dns)
{
    // The record is replaced before the family proxy is looked up, so xnetworkConfig changes even
    // when the call then returns false.
    xnetworkConfig = new XBernowNetworkConfig();
    auto& c = *xnetworkConfig;
    c.ipAddress = addressOf (ip);
    c.subnetMask = addressOf (mask);
    c.gateway = addressOf (gateway);
    c.dhcp = dhcp ? 1 : 0;
    c.dnsServer = addressOf (dns);
    // Without a Dante proxy the audio fields keep the initial values of the new record, and the
    // push still goes ahead.
    if (auto* dante = XgetDanteProxy())
    {
        // The smaller of the two counts keeps the index inside the record's fixed arrays. A device
        // that reports one interface fills only entry 0, and one that reports more than the record
        // holds has the rest left out.
        const int count = juce::jmin (XgetDanteNumInterfaces(), XBernowNetworkConfig::XNUM_AUDIO_NETWORK_INTERFACES);
        for (int i = 0; i < count; ++i)
        {
            c.audioNetworkIPAddress[(size_t) i] = addressOf (dante->XgetDanteDeviceIp (i));
            c.audioNetworkSubnetMask[(size_t) i] = addressOf (dante->XgetDanteDeviceSubnetMask (i));
            c.audioNetworkGateway[(size_t) i] = addressOf (dante->XgetDanteDeviceGateway (i));
            c.audioNetworkDHCP[(size_t) i] = dante->XgetDanteDeviceDHCP (i) ? 1 : 0;
        }
    }
    auto* proxy = xgetFamilyProxy();
    // The null test has to come first, as the queue call is reached only when there is a proxy.
    return proxy != nullptr && xqueueRemoteCommand (proxy, R::XSET_NETWORK_CONFIG, { juce::var (xnetworkConfig.get()) });
}

// --- the proxy's own operations ------------------------------------------------------------------

bool XHalvorinPhysicalDevice::XsetProxyOffline()
{
    // Only the proxy's online flag is cleared here. The result says whether there was a proxy to
    // clear it on, not whether it was online before.
    auto* proxy = xgetFamilyProxy();
    if (proxy == nullptr)
        return false;
    proxy->XsetOnlineFlag (false);
    return true;
}

// Asks about the USB upgrade alone; XisUpgrading below reads a separate state of the proxy.
bool XHalvorinPhysicalDevice::XisProxyOperationRunning()
{
    auto* proxy = xgetFamilyProxy();
    return proxy != nullptr && proxy->XisUSBUpgradeBusy();
}

bool XHalvorinPhysicalDevice::XsetProxyStopRequest()
{
    auto* proxy = xgetFamilyProxy();
    // A stop is accepted only while a USB upgrade is busy, so a request made when idle returns
    // false and leaves no flag set.
    if (proxy == nullptr || ! proxy->XisUSBUpgradeBusy())
        return false;
    // This raises the request and returns at once. A caller that needs the operation ended has to
    // go on asking XisProxyOperationRunning.
    proxy->XsetUSBStopRequest (true);
    return true;
}

bool XHalvorinPhysicalDevice::XupdateProxyAndSaveDeviceList (const juce::String& password, bool force)
{
    auto* proxy = xgetFamilyProxy();
    // A missing proxy counts as a refused password.
    const bool accepted = proxy != nullptr && proxy->XsetLocalPassword (password, force);
    // The device list is updated whether or not the password was accepted, and the result reports
    // only the password. Without a manager this step is skipped.
    if (auto* manager = XPhysicalDeviceManager::XgetInstanceIfExists())
        manager->xupdateDeviceListXML();
    return accepted;
}

juce::String XHalvorinPhysicalDevice::XgetDevicePassword()
{
    auto* proxy = xgetFamilyProxy();
    // An empty text can mean either no proxy or no password, and XhasDevicePassword, which builds
    // on this, answers false for both.
    return proxy != nullptr ? proxy->XgetDevicePassword() : juce::String();
}

bool XHalvorinPhysicalDevice::XhasDevicePassword()
{
    return XgetDevicePassword().isNotEmpty();
}

bool XHalvorinPhysicalDevice::XisDeviceUnlocked()
{
    auto* proxy = xgetFamilyProxy();
    return proxy != nullptr && proxy->XisPasswordAccepted();
}

// --- readers -------------------------------------------------------------------------------------

bool XHalvorinPhysicalDevice::xdefinitionFlag (bool (XDeviceCapabilities::*flag)() const) const
{
    // Shared by the capability readers below, which each pass the member function to ask. False
    // therefore has three causes: no proxy, no capabilities yet from the proxy, or a capability
    // that is really absent.
    auto* proxy = xgetFamilyProxy();
    auto* definition = proxy != nullptr ? proxy->XgetCapabilities() : nullptr;
    return definition != nullptr && (definition->*flag)();
}

// Reduces the identity record's state flags to 0, 1 or 2. No proxy gives 0, but a proxy without a
// record gives 2, the same as a record with neither flag set.
int XHalvorinPhysicalDevice::XgetDeviceMode()
{
    auto* proxy = xgetFamilyProxy();
    if (proxy == nullptr)
        return 0;
    auto* record = proxy->XgetDeviceID();
    if (record == nullptr)
        return 2;
    const auto flags = record->XgetStateFlags();
    // Bit 8 is tested before bit 4 and wins when both are set: flags 12 give 0, flags 4 give 1 and
    // flags 3 give 2.
    if ((flags & 8u) != 0)
        return 0;
    return (flags & 4u) != 0 ? 1 : 2;
}

int XHalvorinPhysicalDevice::XgetFirmwareTypeCode()
{
    auto* proxy = xgetFamilyProxy();
    auto* definition = proxy != nullptr ? proxy->XgetCapabilities() : nullptr;
    // 0 stands for a missing proxy or definition, so a caller cannot tell that apart from a
    // definition that itself returns 0.
    return definition != nullptr ? definition->XgetFirmwareType() : 0;
}

bool XHalvorinPhysicalDevice::XhasDanteInterface()
{
    auto* proxy = xgetFamilyProxy();
    if (proxy == nullptr)
        return false;
    // When the proxy has this definition its answer is final, and neither the other definition nor
    // the identity record is looked at.
    if (auto* older = proxy->XgetHalvorinDefinition())
        return older->XisDante();
    auto* definition = XgetDeviceDefinition();
    if (definition == nullptr)
        return false;
    // The cast gives null both for a missing record and for one of another type. In either case
    // the definition alone decides.
    auto* record = dynamic_cast<XDorvanDeviceID*> (proxy->XgetDeviceID());
    if (record == nullptr)
        return definition->XisDante();
    // With a record at hand, the definition must allow Dante and its option, and the record must
    // name a card. A card id of 0 gives false even when the definition says yes.
    return definition->XisDante() && definition->XisDanteOptionAvailable() && record->XgetDanteCardID() != 0;
}

bool XHalvorinPhysicalDevice::XisUpgrading()
{
    auto* proxy = xgetFamilyProxy();
    return proxy != nullptr && proxy->XisUpgrading();
}

bool XHalvorinPhysicalDevice::XisClockCheckSupported() { return xdefinitionFlag (&XDeviceCapabilities::XisCheckClock); }

// Needs agreement from two sources: the definition must provide for the recovery module and the
// device's own record must report it. Either one missing gives false.
bool XHalvorinPhysicalDevice::XisFeatureEnabled()
{
    auto* definition = XgetDeviceDefinition();
    auto* proxy = xgetFamilyProxy();
    auto* record = proxy != nullptr ? dynamic_cast<XDorvanDeviceID*> (proxy->XgetDeviceID()) : nullptr;
    return definition != nullptr && record != nullptr && definition->XhasRecoveryModule() && record->XgetRecoveryModule();
}

bool XHalvorinPhysicalDevice::XisIOFirmwareUpgradeSupported() { return xdefinitionFlag (&XDeviceCapabilities::XcanUpgradeIOCardFirmware); }
bool XHalvorinPhysicalDevice::XisFPFirmwareUpgradeSupported() { return xdefinitionFlag (&XDeviceCapabilities::XcanUpgradeFrontPanelFirmware); }
bool XHalvorinPhysicalDevice::XisFirmwareUpgradeSupported() { return xdefinitionFlag (&XDeviceCapabilities::XcanUpgradeFirmware); }
bool XHalvorinPhysicalDevice::XisMuteSupported() { return xdefinitionFlag (&XDeviceCapabilities::XcanMute); }
bool XHalvorinPhysicalDevice::XisFlashSupported() { return xdefinitionFlag (&XDeviceCapabilities::XcanFlash); }
bool XHalvorinPhysicalDevice::XisClearDataSupported() { return xdefinitionFlag (&XDeviceCapabilities::XcanClearData); }
bool XHalvorinPhysicalDevice::XisSetNetSupported() { return xdefinitionFlag (&XDeviceCapabilities::XcanSetNetwork); }
bool XHalvorinPhysicalDevice::XisNetTestSupported() { return xdefinitionFlag (&XDeviceCapabilities::XcanTestNetwork); }
bool XHalvorinPhysicalDevice::XisSetPasswordSupported() { return xdefinitionFlag (&XDeviceCapabilities::XcanSetPassword); }
bool XHalvorinPhysicalDevice::XisRemoteResetSupported() { return xdefinitionFlag (&XDeviceCapabilities::XcanRemoteReset); }

juce::String XHalvorinPhysicalDevice::XgetTimeZone()
{
    auto* proxy = xgetFamilyProxy();
    return proxy != nullptr ? proxy->XgetTimeZone() : juce::String();
}

bool XHalvorinPhysicalDevice::XisNTPEnabled()
{
    auto* proxy = xgetFamilyProxy();
    return proxy != nullptr && proxy->XisNTPEnabled();
}

const juce::uint8* XHalvorinPhysicalDevice::XgetProxyNetworkSetting()
{
    auto* proxy = xgetFamilyProxy();
    // Hands on the proxy's own pointer, so callers must test for null before reading bytes.
    return proxy != nullptr ? proxy->XgetDNSIp() : nullptr;
}

int XHalvorinPhysicalDevice::XgetUDPTestStateTextID()
{
    auto* proxy = xgetFamilyProxy();
    return proxy != nullptr ? testStateTextID (proxy->XgetUdpTestState()) : noTestTextID;
}

int XHalvorinPhysicalDevice::XgetNetworkTestStateTextID()
{
    auto* proxy = xgetFamilyProxy();
    return proxy != nullptr ? testStateTextID (proxy->XgetTcpTestState()) : noTestTextID;
}

void XHalvorinPhysicalDevice::XgetProxyValuePair (juce::int32& first, juce::int32& second)
{
    // Both outputs are cleared first, so the caller gets zeros and not leftover values when there
    // is no proxy.
    first = second = 0;
    if (auto* proxy = xgetFamilyProxy())
        proxy->XgetKeptValuePair (first, second);
}

void XHalvorinPhysicalDevice::XgetProxyText (juce::String& text)
{
    auto* proxy = xgetFamilyProxy();
    text = proxy != nullptr ? proxy->XgetKeptText() : juce::String();
}

void XHalvorinPhysicalDevice::XgetProxyDataBlock (const void*& data, juce::int32& length, juce::int32& tag)
{
    // All three outputs are reset before the proxy is asked. Without a proxy the caller sees a
    // null pointer with length 0.
    data = nullptr;
    length = tag = 0;
    if (auto* proxy = xgetFamilyProxy())
        data = proxy->XgetKeptDataBlock (length, tag);
}
