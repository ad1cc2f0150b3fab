#pragma once
#include "devices/XDorvanDSPPhysicalDevice.h"

class XDorvanDraskIODeviceProxy;

// A current-family wall-panel I/O device (object type 320013, proxy
// XDorvanDraskIODeviceProxy). Its firmware upgrade installs a package.
//
// Its USB, Bluetooth and amplifier settings are sent directly, one segment
// each, through the current family's service on the device's control
// connection, and the caller waits for the device's reply: numbers (and
// flags as "1" or "0") with a Set message, texts with a SetStr message. The
// amplifier settings are first stored in the identity record. Each needs
// the wall-panel proxy and its current-family record (else false, nothing
// sent); the answer is the service's.
//
//     device->XsetBluetoothPIN (true);   // Set /CPU/BT/PIN:1, true once the device acknowledged
class XDorvanDraskIOPhysicalDevice : public XDorvanDSPPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410012;

    explicit XDorvanDraskIOPhysicalDevice (XDeviceProxy* proxy);
    ~XDorvanDraskIOPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
    bool XupgradeFirmware (int kind, int option, const juce::String& file, juce::String& error) override;

    // --- queued on the wall-panel proxy (false without one) -------------------------------------
    // 41 Bluetooth, 42 USB and 44 amplifier information read from the device.
    bool XrunRemoteCommand41();
    bool XrunRemoteCommand42();
    bool XrunRemoteCommand44();

    // --- sent directly -----------------------------------------------------------------------
    bool XapplyUSBConfig();
    bool XsetUSBID (int id);
    bool XsetUSBName (const juce::String& name);
    bool XsetUSBEnable (bool enable);
    bool XapplyBluetoothConfig();
    bool XdisconnectBluetooth();
    bool XclearBluetoothPairing();
    bool XsetBluetoothPinCode (const juce::String& code);
    bool XsetBluetoothPIN (bool required);
    bool XsetBluetoothSupportedProfile (int profile);
    bool XsetBluetoothLED (bool on);
    bool XsetBluetoothConnectionMode (int mode);
    bool XsetBluetoothPairing (bool on);
    bool XsetBluetoothBroadcastName (const juce::String& name);
    bool XsetBluetoothEnable (bool enable);
    bool XstartAmpTest (int value);
    bool XsetAmpTestVolume (int value);
    bool XsetAmpTestTone (int value);
    bool XsetAmpChannel4Test (int value);
    bool XsetAmpChannel3Test (int value);
    bool XsetAmpChannel2Test (int value);
    bool XsetAmpChannel1Test (int value);
    bool XsetAmpChannel4Name (const juce::String& name);
    bool XsetAmpChannel3Name (const juce::String& name);
    bool XsetAmpChannel2Name (const juce::String& name);
    bool XsetAmpChannel1Name (const juce::String& name);
    bool XsetAmpMicName (const juce::String& name);

    // --- readers (outputs left unchanged without the proxy and its record) ----------------------
    // The proxy's amplifier settings: five texts and twelve readings.
    void XgetIODeviceSettings (juce::String& micName, juce::String& channel1Name, juce::String& channel2Name,
                               juce::String& channel3Name, juce::String& channel4Name, juce::int32& inputStatus,
                               juce::int32& output1Status, juce::int32& output2Status, juce::int32& output3Status,
                               juce::int32& output4Status, juce::int32& channel1Test, juce::int32& channel2Test,
                               juce::int32& channel3Test, juce::int32& channel4Test, juce::int32& testTone,
                               juce::int32& testVolume, juce::int32& startTest);
    // The record's USB enable flag, name and id.
    void XgetUSBSettings (bool& enabled, juce::String& name, int& id);
    // The record's eight Bluetooth fields, in its order: enable, broadcast
    // name, pairing, LED, connection mode, supported profile, PIN required, PIN code.
    void XgetBluetoothSettings (bool& enabled, juce::String& name, bool& pairing, bool& led, int& connectionMode,
                                int& profile, bool& pinRequired, juce::String& pinCode);

private:
    XDorvanDraskIODeviceProxy* xgetDraskIOProxy() const;
    // The wall-panel proxy's current-family record; null without.
    XDorvanDeviceID* xgetDraskIORecord() const;
    // Set (numeric) and SetStr (text) of one segment through the service.
    bool xsendValue (const juce::String& segment, const juce::String& value);
    bool xsendText (const juce::String& segment, const juce::String& text);
    // Stores the amplifier reading or text in the record first, then sends it.
    bool xsendAmpReading (int reading, const juce::String& segment, int value);
    bool xsendAmpText (int text, const juce::String& segment, const juce::String& value);
};
