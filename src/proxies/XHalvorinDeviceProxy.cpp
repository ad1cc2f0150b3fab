/*
 * Stands for one Halvorin device in the application: remote commands arrive as numbers, are
 * dispatched to operations, and these go out through the service together with the device's
 * record, returning false when either is missing. Two cached definitions supply model, image,
 * capabilities and required firmware, and the Halvorin one wins over the Dorvan one. The UDP test
 * is spread over the send, the timer tick and the answer, which share their state under
 * xudpTestLock; texts and kept values are guarded by xtextLock. Where both locks are needed,
 * xudpTestLock is taken first, and new code must keep that order.
 */
#include "proxies/XHalvorinDeviceProxy.h"
#include "core/app/XClock.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "net/XBernowFirmware.h"
#include "net/XBernowNetworkConfig.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XRemoteCommands.h"
#include "records/XHalvorinDeviceID.h"

namespace
{
    // The constant exists so that the registration runs during static initialisation, before
    // anything asks the factory for this class key.
    const bool registeredHalvorinDeviceProxy
        = XObjectFactory::XregisterClassWithCreator<XHalvorinDeviceProxy, XDeviceID> (XClassKey::XHalvorinDeviceProxy);

    // Shared by all proxies, as it belongs to the file and not to an object. Null means that the
    // singleton is used.
    std::atomic<XHalvorinService*> serviceForTests { nullptr };

    // Probes of a continuous test still unanswered after this many ticks are lost.
    constexpr int kContinuousWaitTicks = 3;
    // A single test fails once its probe waited this many ticks.
    constexpr int kSingleWaitTicks = 60;
}

XHalvorinDeviceProxy::XHalvorinDeviceProxy (XDeviceID* identity) : XDeviceProxy (identity)
{
}

XHalvorinDeviceProxy::~XHalvorinDeviceProxy() = default;

// Brings the test state, counters, test texts and USB flags back to their start values after the
// base has done its part. The two locks are taken one after the other, not nested. The kept values
// are left alone.
void XHalvorinDeviceProxy::XobjectInitialize()
{
    XDeviceProxy::XobjectInitialize();
    {
        const juce::ScopedLock sl (xudpTestLock);
        xtcpTestState = XTCP_TEST_IDLE;
        xudpTestState = XUDP_TEST_IDLE;
        // -1 means that no probe is pending; from 0 upwards the value counts the timer ticks since
        // the send.
        xudpWait = -1;
        xcontinuousUdpTest = false;
        xprobesSent = 0;
        xanswersReceived = 0;
        xprobesLost = 0;
        for (auto& count : xresponseHistogram)
            count = 0;
        xoverRangeCount = 0;
    }
    {
        const juce::ScopedLock sl (xtextLock);
        xudpTestInterface.clear();
        xversionText.clear();
        xusbStatusText.clear();
    }
    xusbProgress = 0.0;
    xusbBusy = false;
    xusbStopRequest = false;
}

// --- service and record ---------------------------------------------------------------------------

void XHalvorinDeviceProxy::xuseServiceForTests (XHalvorinService* service)
{
    // Null brings the singleton back from the next lookup on. The pointer is only borrowed, so the
    // test must keep its service alive while it is set here.
    serviceForTests = service;
}

// Callers test the result for null before they use it, and new callers must do the same.
XHalvorinService* XHalvorinDeviceProxy::xgetHalvorinService()
{
    if (auto* service = serviceForTests.load())
        return service;
    return XHalvorinService::getInstance();
}

const XHalvorinDeviceID* XHalvorinDeviceProxy::xgetHalvorinRecord() const
{
    // The cast gives null both when there is no record and when the record is of another type, so
    // a single null test in the callers covers both cases.
    return dynamic_cast<const XHalvorinDeviceID*> (XgetDeviceID());
}

XHalvorinDeviceID* XHalvorinDeviceProxy::xgetHalvorinRecord()
{
    return dynamic_cast<XHalvorinDeviceID*> (XgetDeviceID());
}

// --- remote commands ------------------------------------------------------------------------------

bool XHalvorinDeviceProxy::XperformRemoteCommand (int command)
{
    using R = XRemoteCommands;
    switch (command)
    {
        case R::XRESET_DEVICE:
            return XresetDevice();
        case R::XTCP_TEST:
        {
            // The call stores its result in xtcpTestState before it returns, so the action that
            // follows finds the final state, after a failure as well.
            const bool passed = XperformTcpTest();
            xsendAction (XACTION_TCP_TEST);
            return passed;
        }
        case R::XUDP_TEST:
        {
            // True means that the probe was sent, not that it was answered. The answer arrives
            // later through XUDPTestResponseReceived, or the timer gives up on it.
            const bool sent = XperformUdpTest();
            xsendAction (XACTION_UDP_TEST);
            return sent;
        }
        case R::XSTOP_CONTINUOUS_UDP_TEST:
            return xstopContinuousUdpTest();
        case R::XCLEAR_DEVICE_DATA:
            return XclearDeviceData();
        case R::XSYNC_DEVICE_CLOCK:
            return XsyncDeviceClock();
        default:
            return XDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XHalvorinDeviceProxy::XperformRemoteCommand (int command, XArg a1)
{
    using R = XRemoteCommands;
    switch (command)
    {
        case R::XSYNC_DEVICE_CLOCK:
            // With the reboot that makes the device take its new clock: in
            // this one job, and only after the clock was set, so that the
            // reboot never reaches the device before the clock does.
            return XperformRemoteCommand (R::XSYNC_DEVICE_CLOCK) && (! (bool) a1 || XperformRemoteCommand (R::XRESET_DEVICE));
        case R::XSET_DEVICE_NAME:
            return XsetDeviceName (a1.toString());
        case R::XFLASH_DEVICE:
            return XsetDeviceFlash ((bool) a1);
        case R::XMUTE_DEVICE:
            return XsetDeviceMute ((bool) a1);
        case R::XSET_DEVICE_PASSWORD:
            return XsetDevicePassword (a1.toString());
        case R::XSET_NETWORK_CONFIG:
        {
            // An argument that holds no object, or an object of another class, becomes null here
            // and the command fails.
            auto* config = dynamic_cast<XBernowNetworkConfig*> (a1.getObject());
            return config != nullptr && XsetNetworkConfig (*config);
        }
        case R::XDEVICE_ONLINE:
            XsetStatusValue (1);
            return true;
        case R::XSTART_CONTINUOUS_UDP_TEST:
        {
            const bool sent = xstartContinuousUdpTest (a1.toString());
            xsendAction (XACTION_UDP_TEST);
            return sent;
        }
        case R::XNETWORK_FIRMWARE:
        {
            auto* firmware = dynamic_cast<XBernowFirmware*> (a1.getObject());
            // No firmware counts as nothing to do and gives true, unlike the missing network
            // configuration above, which gives false.
            if (firmware == nullptr)
                return true;
            // Type 3 has its own loader; each other type takes the general one.
            return firmware->XgetType() == 3 ? xloadAndroidDeviceFirmware (firmware) : xloadDeviceFirmware (firmware);
        }
        case R::XUSB_FIRMWARE:
        {
            auto* firmware = dynamic_cast<XBernowFirmware*> (a1.getObject());
            // Only type 1 is loaded. A null or another type ends the expression early with true,
            // and nothing is sent.
            return firmware == nullptr || firmware->XgetType() != 1 || xloadDeviceUSBFirmware (firmware);
        }
        case R::XSET_DNS:
            // The conversion goes through 64 bits because an address with its top bit set, such as
            // 0xC0000201 or 3221225985, lies above the largest signed 32-bit number, 2147483647.
            return XsetDNSIp ((juce::uint32) (juce::int64) a1);
        default:
            return XDeviceProxy::XperformRemoteCommand (command, a1);
    }
}

bool XHalvorinDeviceProxy::XperformRemoteCommand (int command, XArg a1, XArg a2)
{
    // The first argument switches NTP on or off, the second names the zone; both travel in one
    // command because the device takes them in one message.
    if (command == XRemoteCommands::XSET_TIME_ZONE)
        return XsetTimeZone ((bool) a1, a2.toString());
    return XDeviceProxy::XperformRemoteCommand (command, a1, a2);
}

bool XHalvorinDeviceProxy::XsetOnlineFlag (bool online)
{
    if (! XDeviceProxy::XsetOnlineFlag (online))
        return false;
    // Reached only when the base returned true, so a call that the base turns down sends no
    // action.
    xsendAction (XACTION_ONLINE);
    return true;
}

// --- identity and views ---------------------------------------------------------------------------

bool XHalvorinDeviceProxy::XupdateDeviceID (const XDeviceID& record)
{
    // Held until the method returns, so that the comparisons and the base's update work on the
    // same record. Without the lock nothing is compared or changed.
    const XIdentityWriteScope scope (*this);
    if (! scope.isLocked())
        return false;
    // All differences are worked out before the base call, because that call may overwrite the
    // held record and leave nothing to compare with.
    const auto* held = xgetHalvorinRecord();
    const auto* other = dynamic_cast<const XHalvorinDeviceID*> (&record);
    const bool upgradingChanged = held != nullptr && other != nullptr && ! held->XisSameUpgradingFlag (*other);
    // The views show whether the device has a password (the setup dialog's
    // security section) and re-read the record on "a"; the base sends "a" only
    // for a new id, so a password set or cleared on the device is told here.
    const auto* current = XgetDeviceID();
    // Cast to XFamilyDeviceFields and not to XHalvorinDeviceID, so that a password change is also
    // noticed on other record types that offer these fields.
    const auto* heldFields = dynamic_cast<const XFamilyDeviceFields*> (current);
    const auto* newFields = dynamic_cast<const XFamilyDeviceFields*> (&record);
    const bool passwordChanged = heldFields != nullptr && newFields != nullptr
                                 && heldFields->XgetPassword() != newFields->XgetPassword();
    const bool sameID = current != nullptr && current->XisSameID (record);
    const bool updated = XDeviceProxy::XupdateDeviceID (record);
    if (updated)
        XcheckDeviceFirmwareVersion();
    // For a new id the base has already sent this action; the sameID test keeps it from going out
    // twice.
    if (updated && passwordChanged && sameID)
        xsendAction (XACTION_DEVICE_ID);
    // Depends on the comparison made before the update and not on the base's result, so a changed
    // upgrading flag is announced even when the base returns false.
    if (upgradingChanged)
        xsendAction (XACTION_UPGRADING);
    return updated;
}

juce::String XHalvorinDeviceProxy::XgetDeviceModelName() const
{
    if (auto* definition = XgetObjectDefinition())
        return definition->XgetDescription();
    return XDeviceProxy::XgetDeviceModelName();
}

int XHalvorinDeviceProxy::XgetNetworkViewId() const
{
    auto* model = XgetDeviceModel();
    return model != nullptr ? model->XgetNVGUIID() : XDEFAULT_NETWORK_VIEW_ID;
}

juce::String XHalvorinDeviceProxy::XgetDeviceImageKey() const
{
    // Each cached pointer is loaded once into a local, so that the test and the use see the same
    // definition even if another thread replaces the cache in between. The getters below follow
    // the same pattern.
    if (auto* older = xhalvorinDefinition.load())
        return older->XgetImage();
    if (auto* definition = xdefinition.load())
        return definition->XgetImage();
    return XDeviceProxy::XgetDeviceImageKey();
}

const XDeviceCapabilities* XHalvorinDeviceProxy::XgetCapabilities() const
{
    if (auto* older = xhalvorinDefinition.load())
        return older;
    return xdefinition.load();
}

XDeviceModelDefinition* XHalvorinDeviceProxy::XgetDeviceModel() const
{
    if (auto* older = xhalvorinDefinition.load())
        return older->XgetDeviceModelDefinition();
    auto* definition = xdefinition.load();
    return definition != nullptr ? definition->XgetDeviceModelDefinition() : nullptr;
}

XObjectDefinition* XHalvorinDeviceProxy::XgetObjectDefinition() const
{
    if (auto* older = xhalvorinDefinition.load())
        return older;
    return xdefinition.load();
}

// 0 stands for having no definition at all, so callers cannot tell it from a definition whose boot
// id is 0.
juce::uint16 XHalvorinDeviceProxy::XgetDefinitionBootID() const
{
    if (auto* older = xhalvorinDefinition.load())
        return older->XgetBootID();
    auto* definition = xdefinition.load();
    return definition != nullptr ? definition->XgetBootID() : (juce::uint16) 0;
}

juce::String XHalvorinDeviceProxy::XgetDefinitionBaseName() const
{
    if (auto* older = xhalvorinDefinition.load())
        return older->XgetBaseName();
    auto* definition = xdefinition.load();
    return definition != nullptr ? definition->XgetBaseName() : juce::String();
}

// Builds the text from the record and keeps a copy, which XgetVersionText returns without building
// it again. Version 2.5 with analog bytes 1 and 4 and panel bytes 0 and 7 gives "Digital(2.5)
// Analog(1:4) Panel(0:7)". Without a record the result is empty and the kept copy stays as it was.
juce::String XHalvorinDeviceProxy::XgetFirmwareVersionText()
{
    const auto* record = xgetHalvorinRecord();
    if (record == nullptr)
        return {};
    const auto& analog = record->XgetAnalogBoard();
    const auto& panel = record->XgetPanel();
    const auto text = "Digital(" + record->XgetVersion() + ") Analog(" + juce::String ((int) analog[0]) + ":"
                      + juce::String ((int) analog[1]) + ") Panel(" + juce::String ((int) panel[0]) + ":"
                      + juce::String ((int) panel[1]) + ")";
    xsetVersionText (text);
    return text;
}

void XHalvorinDeviceProxy::xsetVersionText (const juce::String& text)
{
    const juce::ScopedLock sl (xtextLock);
    xversionText = text;
}

juce::String XHalvorinDeviceProxy::XgetVersionText() const
{
    const juce::ScopedLock sl (xtextLock);
    return xversionText;
}

// Direction 0 means in and 1 means out: type 2 with direction 1 gives XgetNumNetOut. An unknown
// type, another direction or a missing definition gives 0, so callers can use the result as a loop
// bound without a test.
int XHalvorinDeviceProxy::XgetIODimension (int ioType, int direction) const
{
    auto* definition = XgetCapabilities();
    if (definition == nullptr || (direction != 0 && direction != 1))
        return 0;
    const bool in = direction == 0;
    switch (ioType)
    {
        case 4: return in ? definition->XgetNumIn() : definition->XgetNumOut();
        case 2: return in ? definition->XgetNumNetIn() : definition->XgetNumNetOut();
        case 5: return in ? definition->XgetNumLogicIn() : definition->XgetNumLogicOut();
        default: return 0;
    }
}

void XHalvorinDeviceProxy::XsetDeviceOnlineStatus (bool online)
{
    // Read before the base call changes it, so that a command is queued only on a real change and
    // not for each repeated report of the same state.
    const bool wasOnline = XisOnline();
    XDeviceProxy::XsetDeviceOnlineStatus (online);
    // The worker's own line is logged when none can be had.
    if (wasOnline != online)
        XprocessRemoteCommand (XMODE_QUEUE, online ? XRemoteCommands::XDEVICE_ONLINE : XRemoteCommands::XDEVICE_OFFLINE);
}

bool XHalvorinDeviceProxy::XcheckDeviceFirmwareVersion()
{
    // Only the version text is read: every family's record serves.
    const auto* record = XgetDeviceID();
    // Without a definition or a record there is nothing to compare, and the alert bits keep their
    // last values.
    if (XgetObjectDefinition() == nullptr || record == nullptr)
        return false;
    auto* model = XgetDeviceModel();
    const juce::String required = model != nullptr ? model->XgetCPUFirmwareVersion() : juce::String();
    const juce::String current = record->XgetVersion();

    bool minor = false, major = false;
    // At most one of the two alerts results. A version that falls short is a major case when it is
    // empty or its major part is too low, and a minor case otherwise.
    if (! XUtility::XisVersionAtLeast (required, current))
    {
        major = current.isEmpty() || ! XUtility::XisMajorVersionAtLeast (required, current);
        minor = ! major;
    }
    // Both bits are written on each check, so that an alert raised for old firmware goes out once
    // the version is sufficient.
    XsetDeviceStatusBits (XALERT_FIRMWARE_MINOR, minor);
    XsetDeviceStatusBits (XALERT_FIRMWARE_MAJOR, major);
    return true;
}

void XHalvorinDeviceProxy::XsetDeviceDefinitionCache (XDorvanDeviceDefinition* definition)
{
    xdefinition = definition;
    // The required version comes from the definition's model, so a new definition can change the
    // alerts although the device's own version is the same.
    XcheckDeviceFirmwareVersion();
}

void XHalvorinDeviceProxy::XsetHalvorinDefinitionCache (XHalvorinDeviceDefinition* definition)
{
    xhalvorinDefinition = definition;
    XcheckDeviceFirmwareVersion();
}

// --- passwords ------------------------------------------------------------------------------------

juce::String XHalvorinDeviceProxy::XgetDevicePassword() const
{
    const auto* record = xgetHalvorinRecord();
    return record != nullptr ? record->XgetPassword() : juce::String();
}

juce::String XHalvorinDeviceProxy::XgetLocalPassword() const
{
    const auto* record = xgetHalvorinRecord();
    return record != nullptr ? record->XgetLocalPassword() : juce::String();
}

bool XHalvorinDeviceProxy::XisPasswordProtected() const
{
    return XgetDevicePassword().isNotEmpty();
}

// A device without a password accepts everyone, whatever was entered locally. Otherwise the two
// passwords must be equal. The device password is read once, so that both tests use the same
// value.
bool XHalvorinDeviceProxy::XisPasswordAccepted() const
{
    const auto device = XgetDevicePassword();
    return device.isEmpty() || device == XgetLocalPassword();
}

// The password is kept whatever the outcome; the result only tells whether it fits. If the device
// has "abc", passing "abd" stores "abd" and returns false, or true when skipCheck is set.
bool XHalvorinDeviceProxy::XsetLocalPassword (const juce::String& password, bool skipCheck)
{
    auto* record = xgetHalvorinRecord();
    if (record == nullptr)
        return false;
    record->XsetLocalPassword (password);
    return skipCheck || record->XgetPassword().isEmpty() || record->XgetPassword() == password;
}

bool XHalvorinDeviceProxy::XisUpgrading() const
{
    const auto* record = xgetHalvorinRecord();
    return record != nullptr && record->XisUpgrading();
}

// --- audio-network interfaces and time settings -----------------------------------------------------

const juce::uint8* XHalvorinDeviceProxy::XgetDanteDeviceIp1() const { return xgetAudioNetworkIP (1); }
const juce::uint8* XHalvorinDeviceProxy::XgetDanteDeviceSubnetMask1() const { return xgetAudioNetworkSubnetMask (1); }
const juce::uint8* XHalvorinDeviceProxy::XgetDanteDeviceGateway1() const { return xgetAudioNetworkGateway (1); }
bool XHalvorinDeviceProxy::XgetDanteDeviceDHCP1() const { return xgetAudioNetworkDHCP (1); }
const juce::uint8* XHalvorinDeviceProxy::XgetDanteDeviceIp2() const { return xgetAudioNetworkIP (2); }
const juce::uint8* XHalvorinDeviceProxy::XgetDanteDeviceSubnetMask2() const { return xgetAudioNetworkSubnetMask (2); }
const juce::uint8* XHalvorinDeviceProxy::XgetDanteDeviceGateway2() const { return xgetAudioNetworkGateway (2); }
bool XHalvorinDeviceProxy::XgetDanteDeviceDHCP2() const { return xgetAudioNetworkDHCP (2); }

// The number is 1 or 2, as the getters above pass it. Null tells that there is no Halvorin record,
// so a caller must test the pointer before reading address bytes from it.
const juce::uint8* XHalvorinDeviceProxy::xgetAudioNetworkIP (int number) const
{
    auto* record = xgetHalvorinRecord();
    return record != nullptr ? record->XgetDanteIPAddress (number) : nullptr;
}

const juce::uint8* XHalvorinDeviceProxy::xgetAudioNetworkSubnetMask (int number) const
{
    auto* record = xgetHalvorinRecord();
    return record != nullptr ? record->XgetDanteSubnetMask (number) : nullptr;
}

const juce::uint8* XHalvorinDeviceProxy::xgetAudioNetworkGateway (int number) const
{
    auto* record = xgetHalvorinRecord();
    return record != nullptr ? record->XgetDanteGateway (number) : nullptr;
}

// False means either that DHCP is off or that there is no record; the address getters, which
// return null then, tell the two apart.
bool XHalvorinDeviceProxy::xgetAudioNetworkDHCP (int number) const
{
    auto* record = xgetHalvorinRecord();
    return record != nullptr && record->XgetDanteDHCP (number);
}

const juce::uint8* XHalvorinDeviceProxy::XgetDNSIp() const
{
    auto* record = xgetHalvorinRecord();
    return record != nullptr ? record->XgetDNSAddress() : nullptr;
}

bool XHalvorinDeviceProxy::XisNTPEnabled() const
{
    auto* record = xgetHalvorinRecord();
    return record != nullptr && record->XgetNTP();
}

juce::String XHalvorinDeviceProxy::XgetTimeZone() const
{
    auto* record = xgetHalvorinRecord();
    return record != nullptr ? record->XgetTimeZone() : juce::String();
}

// --- device operations ----------------------------------------------------------------------------

bool XHalvorinDeviceProxy::XresetDevice()
{
    auto* service = xgetHalvorinService();
    auto* record = xgetHalvorinRecord();
    return service != nullptr && record != nullptr && service->XsendRemoteResetRequest (record, true);
}

bool XHalvorinDeviceProxy::XclearDeviceData()
{
    auto* service = xgetHalvorinService();
    auto* record = xgetHalvorinRecord();
    if (record == nullptr)
        return false;
    const bool cleared = service != nullptr && service->xtcpSendSimpleCPUCommandMessage (record);
    // Set after the attempt whether or not the command got through; only the return value tells
    // the outcome. A missing record returns earlier and leaves the status alone.
    XsetStatusValue (3);
    return cleared;
}

bool XHalvorinDeviceProxy::XperformTcpTest()
{
    auto* service = xgetHalvorinService();
    auto* record = xgetHalvorinRecord();
    if (record == nullptr)
        return false;
    // The running state shows only while the request is under way, since the next assignment
    // replaces it with the result. A missing service ends as a failed test, while a missing record
    // leaves the state untouched.
    xtcpTestState = XTCP_TEST_RUNNING;
    const bool passed = service != nullptr && service->XsendDeviceCommand36Request (record);
    xtcpTestState = passed ? XTCP_TEST_PASSED : XTCP_TEST_FAILED;
    return passed;
}

bool XHalvorinDeviceProxy::XperformUdpTest()
{
    return XperformUdpTestOnInterface ({});
}

bool XHalvorinDeviceProxy::XperformUdpTestOnInterface (const juce::String& interfaceAddress)
{
    // Tested before the state changes, so that a proxy without a record keeps its last test state.
    if (! xhasFamilyRecord())
        return false;
    // Held across the send, so that an answer is counted only after its probe.
    const juce::ScopedLock sl (xudpTestLock);
    // Set before the send, because xprobeFailed replaces it when the send fails; the other order
    // would turn a failed probe back into a waiting one.
    xudpTestState = XUDP_TEST_WAITING;
    const bool sent = xsendUdpProbe (interfaceAddress);
    if (sent)
        xprobeSent();
    else
        xprobeFailed();
    return sent;
}

bool XHalvorinDeviceProxy::xhasFamilyRecord() const
{
    return xgetHalvorinRecord() != nullptr;
}

bool XHalvorinDeviceProxy::xsendUdpProbe (const juce::String& interfaceAddress)
{
    auto* record = xgetHalvorinRecord();
    auto* service = xgetHalvorinService();
    if (record == nullptr)
        return false;
    if (service == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XHalvorinService->XperformUdpTest: UDP Client not available. Send Aborted!");
        return false;
    }
    // An empty address means that no particular interface was asked for.
    return interfaceAddress.isEmpty() ? service->XperformUdpTest (record) : service->XperformUdpTest (record, interfaceAddress);
}

// Starts the tick count and the round-trip clock for the probe that just left. The lock is already
// held by XperformUdpTestOnInterface; juce::CriticalSection is re-entrant, so the same thread may
// take it again.
void XHalvorinDeviceProxy::xprobeSent()
{
    const juce::ScopedLock sl (xudpTestLock);
    xudpWait = 0;
    xudpSendTime = XClock::XgetMillisecondCounter();
    ++xprobesSent;
}

// In a continuous test the -1 also makes the next timer tick send another probe, so one failed
// send does not end the test.
void XHalvorinDeviceProxy::xprobeFailed()
{
    const juce::ScopedLock sl (xudpTestLock);
    xudpWait = -1;
    xudpTestState = XUDP_TEST_FAILED;
}

// The counters are cleared and the first probe is sent under one lock, so that no timer tick or
// answer falls in between. False only means that this first probe was not sent: the test stays
// switched on, and the timer tries again once no probe is pending.
bool XHalvorinDeviceProxy::xstartContinuousUdpTest (const juce::String& interfaceAddress)
{
    const juce::ScopedLock sl (xudpTestLock);
    xcontinuousUdpTest = true;
    xprobesSent = 0;
    xanswersReceived = 0;
    xprobesLost = 0;
    for (auto& count : xresponseHistogram)
        count = 0;
    xoverRangeCount = 0;
    {
        const juce::ScopedLock tl (xtextLock);
        xudpTestInterface = interfaceAddress;
    }
    return XperformUdpTestOnInterface (interfaceAddress);
}

bool XHalvorinDeviceProxy::xstopContinuousUdpTest()
{
    {
        const juce::ScopedLock sl (xudpTestLock);
        // The counters and the histogram are kept, so the results can still be read after the
        // stop. The idle state keeps the timer from counting a probe that is still out.
        xcontinuousUdpTest = false;
        xudpTestState = XUDP_TEST_IDLE;
    }
    // Sent after the lock was released, so that whatever the action sets off does not run while
    // the test state is held.
    xsendAction (XACTION_UDP_TEST);
    return true;
}

juce::String XHalvorinDeviceProxy::XgetUdpTestInterface() const
{
    const juce::ScopedLock sl (xtextLock);
    return xudpTestInterface;
}

int XHalvorinDeviceProxy::XgetResponseCount (int bucket) const
{
    // A bucket outside the table gives 0, so a caller may ask beyond the last one.
    return juce::isPositiveAndBelow (bucket, XNUM_RESPONSE_BUCKETS) ? xresponseHistogram[(size_t) bucket].load() : 0;
}

void XHalvorinDeviceProxy::timerCallback()
{
    XDeviceProxy::timerCallback();

    const juce::ScopedLock sl (xudpTestLock);
    const bool continuous = xcontinuousUdpTest.load();
    // The value from before this tick is what gets compared. A continuous probe is seen with 0, 1,
    // 2, 3 and then 4, so it is given up on the fifth tick after its send, as 4 is the first value
    // above 3.
    const int waited = xudpWait.load();
    if (xudpTestState.load() == XUDP_TEST_WAITING && waited >= 0)
    {
        xudpWait = waited + 1;
        if (continuous && waited > kContinuousWaitTicks)
        {
            ++xprobesLost;
            // A lost probe also counts as over range, so that count holds both the answers that
            // were too slow and those that never came.
            ++xoverRangeCount;
            xudpWait = -1;
            xsendAction (XACTION_UDP_TEST);
        }
        else if (! continuous && waited > kSingleWaitTicks)
        {
            xudpWait = -1;
            xudpTestState = XUDP_TEST_FAILED;
            xsendAction (XACTION_UDP_TEST);
        }
    }
    // Placed after the loss check, so that a lost probe is replaced within the same tick. After an
    // answer the next probe leaves at the next tick. The test for -1 keeps the timer from sending
    // while a probe is still pending.
    if (continuous && xudpWait.load() == -1)
        XperformUdpTestOnInterface (XgetUdpTestInterface());
}

void XHalvorinDeviceProxy::XUDPTestResponseReceived()
{
    {
        const juce::ScopedLock sl (xudpTestLock);
        if (xcontinuousUdpTest.load())
        {
            // With no probe pending, this is a late or duplicate answer. Its probe was already
            // counted as lost or answered, so counting it again would spoil the totals.
            if (xudpWait.load() == -1)
                return;
            const auto roundTrip = XClock::XgetMillisecondCounter() - xudpSendTime.load();
            bool counted = false;
            // The first bucket whose limit is not below the round trip takes the answer, which
            // needs limits in rising order. Were the first two limits 10 and 20, a time of 10
            // would land in the first bucket and 11 in the second. A time above the last limit is
            // over range.
            for (size_t bucket = 0; bucket < XRESPONSE_BUCKET_MS.size() && ! counted; ++bucket)
            {
                if (XRESPONSE_BUCKET_MS[bucket] >= roundTrip)
                {
                    ++xresponseHistogram[bucket];
                    counted = true;
                }
            }
            if (! counted)
                ++xoverRangeCount;
            xudpWait = -1;
            // Last, so that a reader who sees the new count sees its bucket too.
            ++xanswersReceived;
        }
        else
        {
            xudpTestState = XUDP_TEST_ANSWERED;
            // Stops the tick count, so that the timer does not turn an answered test into a failed
            // one.
            xudpWait = -1;
        }
    }
    xsendAction (XACTION_UDP_TEST);
}

bool XHalvorinDeviceProxy::XsetDeviceName (const juce::String& name)
{
    auto* service = xgetHalvorinService();
    auto* record = xgetHalvorinRecord();
    if (service == nullptr || record == nullptr || ! service->XsendDeviceNameChangeRequest (record, name))
        return false;
    // The device says who it is again, under its new name: its answer renames
    // the record, so the tile, the setup screens and the devices file follow.
    // No other answer of the device carries the name.
    service->XsendDeviceInfoRequest();
    return true;
}

bool XHalvorinDeviceProxy::XsetDevicePassword (const juce::String& password)
{
    auto* service = xgetHalvorinService();
    auto* record = xgetHalvorinRecord();
    return service != nullptr && record != nullptr && service->XsendDevicePasswordChangeRequest (record, password);
}

bool XHalvorinDeviceProxy::XsetNetworkConfig (const XBernowNetworkConfig& c)
{
    auto* service = xgetHalvorinService();
    auto* record = xgetHalvorinRecord();
    if (service == nullptr || record == nullptr)
        return false;
    // Each group goes as address, gateway, subnet mask and DHCP: first the device's own, then the
    // two audio interfaces. Gateway and mask have the same type, so swapping them would compile
    // without a word.
    return service->XsendDeviceEthernetSetupRequest (
        record, c.ipAddress.data(), c.gateway.data(), c.subnetMask.data(), c.dhcp,
        c.audioNetworkIPAddress[0].data(), c.audioNetworkGateway[0].data(), c.audioNetworkSubnetMask[0].data(), c.audioNetworkDHCP[0],
        c.audioNetworkIPAddress[1].data(), c.audioNetworkGateway[1].data(), c.audioNetworkSubnetMask[1].data(), c.audioNetworkDHCP[1]);
}

bool XHalvorinDeviceProxy::XsetDeviceFlash (bool on)
{
    auto* service = xgetHalvorinService();
    auto* record = xgetHalvorinRecord();
    return service != nullptr && record != nullptr && service->xtcpSendSimpleCPUActionCommandMessage (record, 13, on ? 1 : 0);
}

bool XHalvorinDeviceProxy::XsetDeviceMute (bool on)
{
    auto* service = xgetHalvorinService();
    auto* record = xgetHalvorinRecord();
    return service != nullptr && record != nullptr && service->xtcpSendSimpleCPUActionCommandMessage (record, 42, on ? 1 : 0);
}

bool XHalvorinDeviceProxy::XsendUDPTestResponse()
{
    auto* service = xgetHalvorinService();
    auto* record = xgetHalvorinRecord();
    return service != nullptr && record != nullptr && service->XsendDeviceUDPTestResponse (record);
}

bool XHalvorinDeviceProxy::XsyncDeviceClock()
{
    auto* service = xgetHalvorinService();
    auto* record = xgetHalvorinRecord();
    if (service == nullptr || record == nullptr || ! service->XloadRTClockToDevice (record, XUtility::XgetCurrentTimeText()))
        return false;
    // The clock is read back and the alerts are set from the device's own answer, not from the
    // time that was sent. If the reading fails, the alert bits keep their last values.
    juce::String deviceClock;
    if (! service->XreadDeviceRTClock (record, deviceClock))
        return false;
    xapplyDeviceClock (deviceClock);
    return true;
}

void XHalvorinDeviceProxy::xapplyDeviceClock (const juce::String& deviceClock)
{
    // Filled in by the call below through its reference, so the call must come before the second
    // bit is written. Both bits are written each time, which lets a corrected clock clear them.
    bool ahead = false;
    const bool within = XUtility::XisTimeWithinThirtySeconds (deviceClock, ahead);
    XsetDeviceStatusBits (XALERT_CLOCK_OFF, ! within);
    XsetDeviceStatusBits (XALERT_CLOCK_AHEAD, ahead);
}

bool XHalvorinDeviceProxy::XsetDNSIp (juce::uint32 address)
{
    auto* service = xgetHalvorinService();
    auto* record = xgetHalvorinRecord();
    if (service == nullptr || record == nullptr)
        return false;
    // Shifting puts the most significant byte first whatever the byte order of the host:
    // 0xC0000201 becomes C0 00 02 01.
    const juce::uint8 bytes[4] { (juce::uint8) (address >> 24), (juce::uint8) (address >> 16), (juce::uint8) (address >> 8),
                                 (juce::uint8) address };
    return service->XloadDNSIPToDevice (record, bytes);
}

bool XHalvorinDeviceProxy::XsetTimeZone (bool ntpOn, const juce::String& zone)
{
    auto* service = xgetHalvorinService();
    auto* record = xgetHalvorinRecord();
    if (service == nullptr || record == nullptr)
        return false;
    const bool loaded = service->XloadTimeZoneToDevice (record, zone, ntpOn ? 1 : 0);
    // Read back even when the load failed, so that the record shows what the device really holds.
    // Joining both calls in one && expression would skip the reading after a failure.
    const bool read = XreadDeviceTimeSettings();
    return loaded && read;
}

bool XHalvorinDeviceProxy::XreadDeviceTimeSettings()
{
    auto* service = xgetHalvorinService();
    auto* record = xgetHalvorinRecord();
    if (service == nullptr || record == nullptr)
        return false;
    juce::uint8 dns[4] {};
    juce::String zone, texts[6];
    bool ntp = false;
    // The record is touched only after the whole reading succeeded. The six texts are taken
    // because the call delivers them; they are not stored.
    if (! service->XreadDeviceKestumInfo (record, dns, zone, ntp, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]))
        return false;
    const auto& held = record->XgetDNSAddress();
    // Compared before the setters run; afterwards the record would equal what was read and no
    // change would show.
    bool changed = ! std::equal (std::begin (dns), std::end (dns), std::begin (held)) || ntp != record->XgetNTP();
    record->XsetDNSAddress (dns);
    record->XsetNTP (ntp);
    if (zone != record->XgetTimeZone())
    {
        record->XsetTimeZone (zone);
        changed = true;
    }
    // One action covers the address, NTP and the zone together, and a reading that changed nothing
    // sends none.
    if (changed)
        xsendAction (XACTION_DEVICE_DATA);
    return true;
}

// --- USB status -----------------------------------------------------------------------------------

juce::String XHalvorinDeviceProxy::XgetUSBUpgradeStatus() const
{
    const juce::ScopedLock sl (xtextLock);
    return xusbStatusText;
}

// --- kept values ---------------------------------------------------------------------------------

void XHalvorinDeviceProxy::XsetKeptValuePair (juce::int32 first, juce::int32 second)
{
    // Both values change under one lock, so that XgetKeptValuePair cannot return one old and one
    // new value.
    const juce::ScopedLock sl (xtextLock);
    xkeptFirst = first;
    xkeptSecond = second;
}

void XHalvorinDeviceProxy::XgetKeptValuePair (juce::int32& first, juce::int32& second) const
{
    const juce::ScopedLock sl (xtextLock);
    first = xkeptFirst;
    second = xkeptSecond;
}

void XHalvorinDeviceProxy::XsetKeptText (const juce::String& text)
{
    const juce::ScopedLock sl (xtextLock);
    xkeptText = text;
}

juce::String XHalvorinDeviceProxy::XgetKeptText() const
{
    const juce::ScopedLock sl (xtextLock);
    return xkeptText;
}

void XHalvorinDeviceProxy::XsetKeptDataBlock (const void* data, size_t size, juce::int32 tag)
{
    const juce::ScopedLock sl (xtextLock);
    // The block takes its own copy, so the caller may release its data afterwards. Null or a size
    // of 0 empties the block, while the tag is stored in either case.
    if (data != nullptr && size > 0)
        xkeptBlock.replaceAll (data, size);
    else
        xkeptBlock.reset();
    xkeptTag = tag;
}

// The pointer leads into the kept block itself, and the lock ends with the call. It therefore
// holds only until the next XsetKeptDataBlock, and a caller that needs the data longer must copy
// it. An empty block gives null and length 0, but still the stored tag.
const void* XHalvorinDeviceProxy::XgetKeptDataBlock (juce::int32& length, juce::int32& tag) const
{
    const juce::ScopedLock sl (xtextLock);
    length = (juce::int32) xkeptBlock.getSize();
    tag = xkeptTag;
    return xkeptBlock.isEmpty() ? nullptr : xkeptBlock.getData();
}
