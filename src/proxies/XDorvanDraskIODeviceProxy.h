#pragma once
#include "proxies/XDorvanDSPDeviceProxy.h"

// The online proxy of the current family's wall-panel I/O devices and of the
// amplifier that works the same way (object type 300013): a DSP proxy whose
// device runs its model's default netlist (carried as a resource, one per
// model) unless a design was pushed to it.
//
// What differs from XDorvanDSPDeviceProxy:
//   - the definition cache also loads the model's default netlist and
//     schematic ("DRASK-IO-XLR", "DRASK-IO-USB", "DRASK-IO-BT", "PIREL-AMP");
//   - the online check reads the netlist only; a device without one gets the
//     default netlist back (xreloadDefaultNetlistSchematic), and alert 128
//     tells whether it runs a netlist other than its default;
//   - the design push sends the netlist only;
//   - with online read mode 1 every used parameter goes in one DSP multiple read;
//   - commands 41, 42 and 44 read the Bluetooth, USB and amplifier settings ("e");
//   - the firmware upgrade takes CPU, main-board and front-panel images, the
//     USB recovery upload the recovery types 10 to 13.
class XDorvanDraskIODeviceProxy : public XDorvanDSPDeviceProxy
{
public:
    // The device runs a netlist other than its model's default.
    static constexpr juce::uint32 XALERT_NOT_DEFAULT_NETLIST = 128;
    static constexpr const char* XFRONT_PANEL_FIRMWARE_PATH = "/root/tmp/board/frontpanel.bin";

    explicit XDorvanDraskIODeviceProxy (XDeviceID* identity);
    ~XDorvanDraskIODeviceProxy() override;

    using XDorvanDSPDeviceProxy::XperformRemoteCommand;
    // 41, 42, 44; every other number goes to the DSP proxy.
    bool XperformRemoteCommand (int command) override;

    void XsetDeviceDefinitionCache (XDorvanDeviceDefinition* definition) override;
    // Kind 4 packages only (others: false, no line).
    bool xloadDeviceFirmware (XBernowFirmware* firmware) override;
    // Recovery types 10 to 13 (boot ids 0x6121 to 0x6124) over the serial console.
    bool xloadDeviceUSBFirmware (XBernowFirmware* firmware) override;
    bool xloadDeviceNetlistPresetSchematic (XDSPBernowNetlist* netlist, XDSPBernowPreset* preset, XDSPBernowSchematic* schematic,
                                            XDSPBernow3rdPartyControlConfig* config, bool touch, const juce::String& name,
                                            const juce::String& backup, bool force) override;

    // Puts the default netlist back on the device and runs it.
    bool xreloadDefaultNetlistSchematic();
    // The service's read of that kind into the identity record, then "e".
    bool xreadDeviceBluetoothInfo();
    bool xreadDeviceUSBInfo();
    bool xreadDeviceAmpInfo();

    // The amplifier settings of the identity record: the five texts
    // (microphone name, channel 1 to 4 names) and the twelve readings
    // (input status, output 1 to 4 status, channel 1 to 4 tests, test tone,
    // test volume, test start), in the record's order. False, and nothing
    // changed, without a current-family record.
    bool XgetIODeviceSettings (juce::String& micName, juce::String& channel1Name, juce::String& channel2Name,
                               juce::String& channel3Name, juce::String& channel4Name, juce::int32& inputStatus,
                               juce::int32& output1Status, juce::int32& output2Status, juce::int32& output3Status,
                               juce::int32& output4Status, juce::int32& channel1Test, juce::int32& channel2Test,
                               juce::int32& channel3Test, juce::int32& channel4Test, juce::int32& testTone,
                               juce::int32& testVolume, juce::int32& startTest) const;

    // The default design of the model (after the definition cache).
    const XDSPDorvanNetlist& XgetDefaultNetlist() const { return xdefaultNetlist; }
    const XDSPBernowSchematic& XgetDefaultSchematic() const { return xdefaultSchematic; }
    const juce::String& XgetDefaultNetlistHash() const { return xdefaultNetlistHash; }
    const juce::String& XgetDefaultSchematicHash() const { return xdefaultSchematicHash; }
    juce::uint32 XgetDefaultNetlistLength() const { return xdefaultNetlistLength; }
    juce::uint32 XgetDefaultSchematicSize() const { return xdefaultSchematicSize; }
    bool XisBluetoothModel() const { return xbluetoothModel; }
    bool XisUSBModel() const { return xusbModel; }
    bool XisAmplifierModel() const { return xampModel; }

protected:
    bool xrunOnlineCheck (bool forceRead, bool readCurrentValues, bool writeCache) override;
    // Online read mode 1: every used parameter in one DSP multiple read.
    bool xsendMultipleReads (const juce::Array<XDSPParameterID*>& used) override;

private:
    // The configuration read of the check; false (logged, status 2) on failure
    // or a device without netlist information.
    bool xreadConfig (juce::String& netlistHash, juce::uint32& netlistSize);

    XDSPDorvanNetlist xdefaultNetlist;
    XDSPBernowSchematic xdefaultSchematic;
    juce::String xdefaultNetlistHash;
    juce::String xdefaultSchematicHash;
    juce::uint32 xdefaultNetlistLength = 0;
    juce::uint32 xdefaultSchematicSize = 0;
    // Set by the definition cache (the thread that hands the definition over),
    // read by the workers afterwards.
    std::atomic<bool> xbluetoothModel { false };
    std::atomic<bool> xusbModel { false };
    std::atomic<bool> xampModel { false };
};
