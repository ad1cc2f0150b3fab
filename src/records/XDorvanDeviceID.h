#pragma once
#include "records/XDeviceID.h"
#include "records/XFamilyDeviceFields.h"

// The identity record of a device of the main family (processors, wall-panel
// IO units, amplifiers and the other devices of the text protocol). Beside the
// base record it keeps the control and update ports, serial number and
// passwords, main-board version, the two audio-network (Dante) interfaces,
// DNS and time settings, the design state stored on the device (netlist and
// schematic sizes and hashes, scheduler and controller flags and hashes),
// sampling rate, the one optional feature, the cards of the 24 option slots,
// and the latest resource, Bluetooth, USB and amplifier readings, which stay
// in memory only. Its element in "Devices.xml" is "DEVICE_DORVAN".
//
// Copies with keep-design-state set take fresh device information but keep
// the target's design state and preset hashes; neither the local password nor
// the design state makes two records unequal. Passwords never go into a log
// nor into the element (an earlier version's element that holds them still
// reads them). The fields both families keep come with XFamilyDeviceFields.
class XDorvanDeviceID : public XDeviceID, public XFamilyDeviceFields
{
public:
    static constexpr int XNUM_CARD_SLOTS = 24;

    // The resource readings, in field order.
    enum XResourceReading
    {
        XDATA_MEMORY_CORE_1, XDATA_MEMORY_CORE_2,
        XPROGRAM_MEMORY_CORE_1, XPROGRAM_MEMORY_CORE_2,
        XEXTERNAL_MEMORY_CORE_1, XEXTERNAL_MEMORY_CORE_2,
        XTEMPERATURE, XDSP_WRITE_ERROR_COUNT,
        XNUM_RESOURCE_READINGS
    };

    // The amplifier texts: the microphone name, then channels 1 to 4.
    enum XAmpText { XAMP_MIC_NAME, XAMP_CHANNEL_1_NAME, XAMP_CHANNEL_2_NAME, XAMP_CHANNEL_3_NAME,
                    XAMP_CHANNEL_4_NAME, XNUM_AMP_TEXTS };

    // The amplifier readings, in field order.
    enum XAmpReading
    {
        XAMP_INPUT_STATUS,
        XAMP_OUTPUT_1_STATUS, XAMP_OUTPUT_2_STATUS, XAMP_OUTPUT_3_STATUS, XAMP_OUTPUT_4_STATUS,
        XAMP_CHANNEL_1_TEST, XAMP_CHANNEL_2_TEST, XAMP_CHANNEL_3_TEST, XAMP_CHANNEL_4_TEST,
        XAMP_TEST_TONE, XAMP_TEST_VOLUME, XAMP_START_TEST,
        XNUM_AMP_READINGS
    };

    XDorvanDeviceID();
    ~XDorvanDeviceID() override;

    // --- virtual operations -----------------------------------------------------------------

    // The base attributes, then this family's; LAST_RECALLED_PRESET and UNINIT
    // are read back too, so the record round-trips whole.
    bool XloadXMLAttributes (const juce::XmlElement& element) override;
    // "\n<DEVICE_DORVAN" attributes ">\n</DEVICE_DORVAN>".
    bool XsaveXML (juce::OutputStream& out) override;
    bool XsaveXMLAttributes (juce::OutputStream& out) override;
    // False for a record of another class; otherwise the base fields and the
    // reported settings (see the source for the list).
    bool XisEqual (const XDeviceID& other) const override;
    // The base copy; from another main-family record its settings and
    // readings, and the design state unless keepDesignState is set. Never the
    // upgrading flag, the clock text, the last recalled preset, the
    // uninitialised flag or the DSP write-error count.
    void XcopyFrom (const XDeviceID& other, bool keepDesignState) override;

    // --- operations -------------------------------------------------------------------------

    // Option texts: a non-empty text sets the option when its first
    // character is "1" and clears it otherwise; an empty text changes nothing.
    void XsetInstalledOptions (const juce::String& optionText);
    void XsetEnabledOptions (const juce::String& optionText);

    // The main-board version after its first "-", or empty ("2.1-17" -> "17").
    juce::String XgetMainVersionSuffix() const;

    // Same Dante card id and type, and the same card id and type in every
    // slot (versions do not count); false for a record of another class.
    bool XisSameCardConfiguration (const XDeviceID& other) const;

    // Slots by index 0 to 23; other indexes read 0 (or empty) and change nothing.
    juce::int32 XgetSlotCardID (int slotIndex) const;
    void XsetSlotCardID (int slotIndex, juce::int32 cardId);
    juce::int32 XgetSlotCardType (int slotIndex) const;
    void XsetCardType (int slotIndex, juce::int32 cardType);
    const juce::String& XgetCardVersion (int slotIndex) const;
    void XsetCardVersion (int slotIndex, const juce::String& version);

    // The six memory readings of cores 1 and 2, in field order.
    void XsetResourceReadings (juce::int32 dataCore1, juce::int32 dataCore2, juce::int32 programCore1,
                               juce::int32 programCore2, juce::int32 externalCore1, juce::int32 externalCore2);

    // The hash text of a preset, empty when none (the preset hashes of the base).
    juce::String XgetPresetNameByID (juce::uint16 presetNumber) const { return XgetPresetHash (presetNumber); }

    // --- plain accessors --------------------------------------------------------------------

    juce::uint32 XgetControlPort() const { return xcontrolPort; }
    void XsetControlPort (juce::uint32 port) { xcontrolPort = port; }
    juce::uint32 XgetUpdatePort() const { return xupdatePort; }
    void XsetUpdatePort (juce::uint32 port) { xupdatePort = port; }
    const juce::String& XgetSerialNumber() const { return xserialNumber; }
    void XsetSerialNumber (const juce::String& serialNumber) { xserialNumber = serialNumber; }
    bool XgetInstalledOptions() const { return xinstalledOptions != 0; }
    bool XgetEnabledOptions() const { return xenabledOptions != 0; }
    juce::int32 XgetSamplingRate() const { return xsamplingRate; }
    void XsetSamplingRate (juce::int32 rate) { xsamplingRate = rate; }
    bool XgetRecoveryModule() const { return xrecoveryModule != 0; }
    void XsetRecoveryModule (bool present) { xrecoveryModule = present ? 1 : 0; }
    juce::int32 XgetDanteCardID() const { return xdanteCardID; }
    void XsetDanteCardID (juce::int32 cardId) { xdanteCardID = cardId; }
    juce::int32 XgetDanteCardType() const { return xdanteCardType; }
    void XsetDanteCardType (juce::int32 cardType) { xdanteCardType = cardType; }
    const juce::String& XgetMainVersion() const { return xmainVersion; }
    void XsetMainVersion (const juce::String& version) { xmainVersion = version; }


    // The MAC of audio-network interface 1 or 2 (the rest of the interface
    // settings come with the shared fields).
    const juce::uint8 (&XgetDanteMACAddress (int number) const)[6] { return XgetDanteInterface (number).mac; }
    void XsetDanteMACAddress (int number, const juce::uint8* mac);

    const juce::String& XgetClockText() const { return xclockText; }
    void XsetClockText (const juce::String& text) { xclockText = text; }

    bool XgetScheduler() const { return xscheduler != 0; }
    void XsetScheduler (bool enabled) { xscheduler = enabled ? 1 : 0; }
    bool XgetController() const { return xcontroller != 0; }
    void XsetController (bool enabled) { xcontroller = enabled ? 1 : 0; }
    const juce::String& XgetSchedulerHash() const { return xschedulerHash; }
    void XsetSchedulerHash (const juce::String& hash) { xschedulerHash = hash; }
    const juce::String& XgetControllerHash() const { return xcontrollerHash; }
    void XsetControllerHash (const juce::String& hash) { xcontrollerHash = hash; }
    const juce::String& XgetProjectHash() const { return xprojectHash; }
    void XsetProjectHash (const juce::String& hash) { xprojectHash = hash; }
    const juce::String& XgetXTHash() const { return xxtHash; }
    void XsetXTHash (const juce::String& hash) { xxtHash = hash; }

    bool XisRemote() const { return xremote != 0; }
    void XsetRemote (bool remote) { xremote = remote ? 1 : 0; }

    // Resource readings by XResourceReading; other indexes read 0, change nothing.
    juce::int32 XgetResourceReading (int index) const;
    juce::int32 XgetTemperature() const { return xresources[XTEMPERATURE]; }
    void XsetTemperature (juce::int32 temperature) { xresources[XTEMPERATURE] = temperature; }
    juce::int32 XgetDSPWriteErrorCount() const { return xresources[XDSP_WRITE_ERROR_COUNT]; }
    void XsetDSPWriteErrorCount (juce::int32 count) { xresources[XDSP_WRITE_ERROR_COUNT] = count; }

    // The Bluetooth, USB and amplifier readings: a proxy worker writes them
    // while the setup screens read and change them on the message thread,
    // so each one is read and written under the record's readings lock.
    bool XgetBluetoothEnabled() const;
    void XsetBluetoothEnabled (bool enabled);
    juce::String XgetBluetoothName() const;
    void XsetBluetoothName (const juce::String& name);
    bool XgetBluetoothPairing() const;
    void XsetBluetoothPairing (bool enabled);
    bool XgetBluetoothLED() const;
    void XsetBluetoothLED (bool enabled);
    juce::int32 XgetBluetoothConnectionMode() const;
    void XsetBluetoothConnectionMode (juce::int32 mode);
    juce::int32 XgetBluetoothProfile() const;
    void XsetBluetoothProfile (juce::int32 profile);
    bool XgetBluetoothPINRequired() const;
    void XsetBluetoothPINRequired (bool required);
    juce::String XgetBluetoothPINCode() const;
    void XsetBluetoothPINCode (const juce::String& code);

    bool XgetUSBEnabled() const;
    void XsetUSBEnabled (bool enabled);
    juce::String XgetUSBName() const;
    void XsetUSBName (const juce::String& name);
    juce::int32 XgetUSBID() const;
    void XsetUSBID (juce::int32 id);

    // Amplifier texts by XAmpText and readings by XAmpReading; other indexes
    // read empty or 0 and change nothing.
    juce::String XgetAmpText (int index) const;
    void XsetAmpText (int index, const juce::String& text);
    juce::int32 XgetAmpReading (int index) const;
    void XsetAmpReading (int index, juce::int32 value);

private:
    // Copies the Bluetooth, USB and amplifier fields; both readings locks held.
    void xcopyReadings (const XDorvanDeviceID& other);

    juce::uint32 xcontrolPort = 0;
    juce::uint32 xupdatePort = 0;
    juce::String xserialNumber;
    juce::uint8 xinstalledOptions = 0;
    juce::uint8 xenabledOptions = 0;
    juce::int32 xsamplingRate = 0;
    juce::uint8 xrecoveryModule = 0;
    juce::int32 xdanteCardID = 0;
    juce::int32 xcardIDs[XNUM_CARD_SLOTS] {};
    juce::String xmainVersion;
    juce::String xcardVersions[XNUM_CARD_SLOTS];
    juce::int32 xdanteCardType = 0;
    juce::int32 xcardTypes[XNUM_CARD_SLOTS] {};
    juce::String xclockText;
    juce::int32 xresources[XNUM_RESOURCE_READINGS] {};
    juce::uint8 xbluetoothEnabled = 0;
    juce::String xbluetoothName;
    juce::uint8 xbluetoothPairing = 0;
    juce::uint8 xbluetoothLED = 0;
    juce::int32 xbluetoothConnectionMode = 0;
    juce::int32 xbluetoothProfile = 0;
    juce::uint8 xbluetoothPINRequired = 0;
    juce::String xbluetoothPINCode;
    juce::uint8 xusbEnabled = 0;
    juce::String xusbName;
    juce::int32 xusbID = 0;
    juce::String xampTexts[XNUM_AMP_TEXTS];
    juce::int32 xampReadings[XNUM_AMP_READINGS] {};
    mutable juce::CriticalSection xreadingsLock;   // the Bluetooth, USB and amplifier fields above
    juce::uint8 xscheduler = 0;
    juce::uint8 xcontroller = 0;
    juce::String xschedulerHash;
    juce::String xcontrollerHash;
    juce::String xprojectHash;
    juce::String xxtHash;
    juce::uint8 xremote = 0;
};
