/*
 * Turns the wall-panel unit's USB, Bluetooth and amplifier settings into messages to the device,
 * one segment per call. Plain settings go through xsendValue or xsendText; amplifier settings take
 * a detour through xsendAmpReading or xsendAmpText, which write the identity record first. Both
 * routes find that record through the unit's proxy, so a proxy or record of another kind stops
 * them before anything is sent. The information commands are queued on the proxy instead, and the
 * readers take their values from the proxy or its record, since this class keeps no settings of
 * its own.
 */
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDeviceProxy.h"
#include "protocols/dorvan/XDorvanService.h"
#include "protocols/dorvan/XDorvanVocabulary.h"
#include "proxies/XDorvanDraskIODeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDorvanDeviceID.h"

namespace
{
    // The initialiser performs the registration during static initialisation; the bool merely
    // gives the call somewhere to run. The second template argument matches the XDeviceProxy
    // parameter of the constructor.
    const bool registeredDorvanDraskIOPhysicalDevice = XObjectFactory::XregisterClassWithCreator<XDorvanDraskIOPhysicalDevice, XDeviceProxy> (XClassKey::XDorvanDraskIOPhysicalDevice);
}

XDorvanDraskIOPhysicalDevice::XDorvanDraskIOPhysicalDevice (XDeviceProxy* proxy) : XDorvanDSPPhysicalDevice (proxy)
{
}

XDorvanDraskIOPhysicalDevice::~XDorvanDraskIOPhysicalDevice() = default;

bool XDorvanDraskIOPhysicalDevice::XupgradeFirmware (int kind, int option, const juce::String& file, juce::String& error)
{
    // A missing proxy or one of another kind is turned away before any firmware object is made,
    // and error keeps what the caller put in it. The package upgrade later uses XgetProxy()
    // without a null test, so this guard has to stay ahead of it.
    if (dynamic_cast<XDorvanDraskIODeviceProxy*> (XgetProxy()) == nullptr)
        return false;
    return xupgradePackageFirmware (kind, option, file, error);
}

XDorvanDraskIODeviceProxy* XDorvanDraskIOPhysicalDevice::xgetDraskIOProxy() const
{
    // The cast gives null both for no proxy and for a proxy of another kind, so one test covers
    // the two cases.
    return dynamic_cast<XDorvanDraskIODeviceProxy*> (XgetProxy());
}

XDorvanDeviceID* XDorvanDraskIOPhysicalDevice::xgetDraskIORecord() const
{
    auto* proxy = xgetDraskIOProxy();
    // Two casts have to succeed, one for the proxy and one for its identity record. A null from
    // either makes the setters answer false and the record's readers return early.
    return proxy != nullptr ? dynamic_cast<XDorvanDeviceID*> (proxy->XgetDeviceID()) : nullptr;
}

// --- queued ------------------------------------------------------------------------------------

bool XDorvanDraskIOPhysicalDevice::XrunRemoteCommand41() { return xqueueRemoteCommand (xgetDraskIOProxy(), XRemoteCommands::XREAD_BLUETOOTH_INFO); }
bool XDorvanDraskIOPhysicalDevice::XrunRemoteCommand42() { return xqueueRemoteCommand (xgetDraskIOProxy(), XRemoteCommands::XREAD_USB_INFO); }
bool XDorvanDraskIOPhysicalDevice::XrunRemoteCommand44() { return xqueueRemoteCommand (xgetDraskIOProxy(), XRemoteCommands::XREAD_AMP_INFO); }

// --- sent directly -----------------------------------------------------------------------------

bool XDorvanDraskIOPhysicalDevice::xsendValue (const juce::String& segment, const juce::String& value)
{
    auto* record = xgetDraskIORecord();
    auto* service = XDorvanDeviceProxy::xgetDorvanService();
    // The operands are tested from left to right with the send last, so the service is never
    // called without a record. A false may mean a missing record, a missing service or a send the
    // service reported as failed; the caller cannot tell which.
    return record != nullptr && service != nullptr && service->XsendTCPCommand (record, segment, value);
}

bool XDorvanDraskIOPhysicalDevice::xsendText (const juce::String& segment, const juce::String& text)
{
    auto* record = xgetDraskIORecord();
    auto* service = XDorvanDeviceProxy::xgetDorvanService();
    // Texts name their message type explicitly and are handed on unchanged, while xsendValue
    // leaves the type to XsendTCPCommand. A setting must therefore use the helper that fits its
    // kind.
    return record != nullptr && service != nullptr
           && service->XsendTCPStringCommand (record, XDorvanVocabulary::XCMD_SET_STR, segment, text);
}

bool XDorvanDraskIOPhysicalDevice::xsendAmpReading (int reading, const juce::String& segment, int value)
{
    auto* record = xgetDraskIORecord();
    // This test protects the store below; xsendValue looks the record up again for its own use.
    if (record == nullptr)
        return false;
    // The store comes before the send, so the record holds the new reading even when the send
    // answers false. For example, XsetAmpTestVolume (40) stores 40 under XAMP_TEST_VOLUME and then
    // sends "40" to /CPU/PIREL-AMP/TestVol.
    record->XsetAmpReading (reading, value);
    return xsendValue (segment, juce::String (value));
}

bool XDorvanDraskIOPhysicalDevice::xsendAmpText (int text, const juce::String& segment, const juce::String& value)
{
    auto* record = xgetDraskIORecord();
    if (record == nullptr)
        return false;
    // Same order as for readings: XsetAmpChannel2Name ("Hall") leaves "Hall" in the record under
    // XAMP_CHANNEL_2_NAME, whatever the send then answers.
    record->XsetAmpText (text, value);
    return xsendText (segment, value);
}

namespace
{
    // Flags travel as numbers through xsendValue, so they become digits rather than words:
    // XsetBluetoothLED (true) sends "1" to /CPU/BT/LED.
    juce::String flagText (bool on) { return on ? "1" : "0"; }
    using D = XDorvanDeviceID;
}

// Applying, disconnecting and clearing the pairing are triggers: they send a fixed "1", and no
// method here sends "0" to their segments.
bool XDorvanDraskIOPhysicalDevice::XapplyUSBConfig() { return xsendValue ("/CPU/USB/ConfigApply", "1"); }
bool XDorvanDraskIOPhysicalDevice::XsetUSBID (int id) { return xsendValue ("/CPU/USB/ID", juce::String (id)); }
bool XDorvanDraskIOPhysicalDevice::XsetUSBName (const juce::String& name) { return xsendText ("/CPU/USB/Name", name); }
bool XDorvanDraskIOPhysicalDevice::XsetUSBEnable (bool enable) { return xsendValue ("/CPU/USB/Enable", flagText (enable)); }
bool XDorvanDraskIOPhysicalDevice::XapplyBluetoothConfig() { return xsendValue ("/CPU/BT/ConfigApply", "1"); }
bool XDorvanDraskIOPhysicalDevice::XdisconnectBluetooth() { return xsendValue ("/CPU/BT/Disconnect", "1"); }
bool XDorvanDraskIOPhysicalDevice::XclearBluetoothPairing() { return xsendValue ("/CPU/BT/ClearPairing", "1"); }
// The code goes as text, so leading zeros survive: "0042" is not reduced to 42. Whether a PIN is
// required is a separate flag with its own segment.
bool XDorvanDraskIOPhysicalDevice::XsetBluetoothPinCode (const juce::String& code) { return xsendText ("/CPU/BT/PinCode", code); }
bool XDorvanDraskIOPhysicalDevice::XsetBluetoothPIN (bool required) { return xsendValue ("/CPU/BT/PIN", flagText (required)); }
bool XDorvanDraskIOPhysicalDevice::XsetBluetoothSupportedProfile (int profile) { return xsendValue ("/CPU/BT/SupportedProfile", juce::String (profile)); }
bool XDorvanDraskIOPhysicalDevice::XsetBluetoothLED (bool on) { return xsendValue ("/CPU/BT/LED", flagText (on)); }
bool XDorvanDraskIOPhysicalDevice::XsetBluetoothConnectionMode (int mode) { return xsendValue ("/CPU/BT/ConnectionMode", juce::String (mode)); }
bool XDorvanDraskIOPhysicalDevice::XsetBluetoothPairing (bool on) { return xsendValue ("/CPU/BT/Pairing", flagText (on)); }
bool XDorvanDraskIOPhysicalDevice::XsetBluetoothBroadcastName (const juce::String& name) { return xsendText ("/CPU/BT/BroadcastName", name); }
bool XDorvanDraskIOPhysicalDevice::XsetBluetoothEnable (bool enable) { return xsendValue ("/CPU/BT/Enable", flagText (enable)); }
// In the amplifier setters the record constant and the segment have to name the same setting.
// Nothing checks the pair, so a mismatch would store the value under one setting and send it to
// another.
bool XDorvanDraskIOPhysicalDevice::XstartAmpTest (int value) { return xsendAmpReading (D::XAMP_START_TEST, "/CPU/PIREL-AMP/StartTest", value); }
bool XDorvanDraskIOPhysicalDevice::XsetAmpTestVolume (int value) { return xsendAmpReading (D::XAMP_TEST_VOLUME, "/CPU/PIREL-AMP/TestVol", value); }
bool XDorvanDraskIOPhysicalDevice::XsetAmpTestTone (int value) { return xsendAmpReading (D::XAMP_TEST_TONE, "/CPU/PIREL-AMP/TestTone", value); }
bool XDorvanDraskIOPhysicalDevice::XsetAmpChannel4Test (int value) { return xsendAmpReading (D::XAMP_CHANNEL_4_TEST, "/CPU/PIREL-AMP/Ch4Test", value); }
bool XDorvanDraskIOPhysicalDevice::XsetAmpChannel3Test (int value) { return xsendAmpReading (D::XAMP_CHANNEL_3_TEST, "/CPU/PIREL-AMP/Ch3Test", value); }
bool XDorvanDraskIOPhysicalDevice::XsetAmpChannel2Test (int value) { return xsendAmpReading (D::XAMP_CHANNEL_2_TEST, "/CPU/PIREL-AMP/Ch2Test", value); }
bool XDorvanDraskIOPhysicalDevice::XsetAmpChannel1Test (int value) { return xsendAmpReading (D::XAMP_CHANNEL_1_TEST, "/CPU/PIREL-AMP/Ch1Test", value); }
bool XDorvanDraskIOPhysicalDevice::XsetAmpChannel4Name (const juce::String& name) { return xsendAmpText (D::XAMP_CHANNEL_4_NAME, "/CPU/PIREL-AMP/Ch4Name", name); }
bool XDorvanDraskIOPhysicalDevice::XsetAmpChannel3Name (const juce::String& name) { return xsendAmpText (D::XAMP_CHANNEL_3_NAME, "/CPU/PIREL-AMP/Ch3Name", name); }
bool XDorvanDraskIOPhysicalDevice::XsetAmpChannel2Name (const juce::String& name) { return xsendAmpText (D::XAMP_CHANNEL_2_NAME, "/CPU/PIREL-AMP/Ch2Name", name); }
bool XDorvanDraskIOPhysicalDevice::XsetAmpChannel1Name (const juce::String& name) { return xsendAmpText (D::XAMP_CHANNEL_1_NAME, "/CPU/PIREL-AMP/Ch1Name", name); }
bool XDorvanDraskIOPhysicalDevice::XsetAmpMicName (const juce::String& name) { return xsendAmpText (D::XAMP_MIC_NAME, "/CPU/PIREL-AMP/MicName", name); }

// --- readers -----------------------------------------------------------------------------------

void XDorvanDraskIOPhysicalDevice::XgetIODeviceSettings (juce::String& micName, juce::String& channel1Name,
                                                         juce::String& channel2Name, juce::String& channel3Name,
                                                         juce::String& channel4Name, juce::int32& inputStatus,
                                                         juce::int32& output1Status, juce::int32& output2Status,
                                                         juce::int32& output3Status, juce::int32& output4Status,
                                                         juce::int32& channel1Test, juce::int32& channel2Test,
                                                         juce::int32& channel3Test, juce::int32& channel4Test,
                                                         juce::int32& testTone, juce::int32& testVolume, juce::int32& startTest)
{
    // The proxy gathers these values itself, so only the proxy is tested here. Twelve neighbouring
    // arguments are juce::int32 references; swapping two of them would still compile, so their
    // order must follow the proxy's parameters.
    if (auto* proxy = xgetDraskIOProxy())
        proxy->XgetIODeviceSettings (micName, channel1Name, channel2Name, channel3Name, channel4Name, inputStatus,
                                     output1Status, output2Status, output3Status, output4Status, channel1Test,
                                     channel2Test, channel3Test, channel4Test, testTone, testVolume, startTest);
}

void XDorvanDraskIOPhysicalDevice::XgetUSBSettings (bool& enabled, juce::String& name, int& id)
{
    auto* record = xgetDraskIORecord();
    // Returning before the first assignment means all three outputs are set or none is, so callers
    // should give them starting values. The USB setters do not write the record themselves, so
    // these values are whatever it currently holds.
    if (record == nullptr)
        return;
    enabled = record->XgetUSBEnabled();
    name = record->XgetUSBName();
    id = record->XgetUSBID();
}

void XDorvanDraskIOPhysicalDevice::XgetBluetoothSettings (bool& enabled, juce::String& name, bool& pairing, bool& led,
                                                          int& connectionMode, int& profile, bool& pinRequired,
                                                          juce::String& pinCode)
{
    auto* record = xgetDraskIORecord();
    // The same all-or-nothing rule holds for the eight Bluetooth outputs.
    if (record == nullptr)
        return;
    enabled = record->XgetBluetoothEnabled();
    name = record->XgetBluetoothName();
    pairing = record->XgetBluetoothPairing();
    led = record->XgetBluetoothLED();
    connectionMode = record->XgetBluetoothConnectionMode();
    profile = record->XgetBluetoothProfile();
    pinRequired = record->XgetBluetoothPINRequired();
    pinCode = record->XgetBluetoothPINCode();
}
