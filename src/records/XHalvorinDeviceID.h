#pragma once
#include "records/XDeviceID.h"

// The identity record of a device of the older family. Beside the base record
// it keeps the device's passwords, boot id, the ids and versions of its analog
// board and front panel, the preset state it reports, its two audio-network
// (Dante) interfaces, DNS and time settings, the console application number,
// the sizes and hashes of the netlist and schematic stored on the device and
// two upgrade flags. The older family's service fills it from the device
// information; "Devices.xml" stores it as a "DEVICE_HALVORIN" element. The
// console's own identity towards the older family is one of these records too
// (the settings own it and keep it in "SystemDevice.xml").
//
// A copy with keep-design-state set keeps the target's local password but
// takes the netlist and schematic state (the main family does the opposite).
// Passwords never go into a log.
class XHalvorinDeviceID : public XDeviceID
{
public:
    // Settings of one audio-network interface (this family reports no MAC).
    struct XDanteInterface
    {
        juce::uint8 ip[4] {};
        juce::uint8 gateway[4] {};
        juce::uint8 subnetMask[4] {};
        juce::uint8 dhcp = 1;
    };

    XHalvorinDeviceID();
    ~XHalvorinDeviceID() override;

    // --- virtual operations -----------------------------------------------------------------

    // The base attributes, then this family's; missing ones read 0, empty,
    // 0.0.0.0 or off (so a missing DANTE_DHCP_n reads off). True.
    bool XloadXMLAttributes (const juce::XmlElement& element) override;
    // "\n<DEVICE_HALVORIN" attributes ">\n</DEVICE_HALVORIN>".
    bool XsaveXML (juce::OutputStream& out) override;
    // The base attributes, then this family's in their fixed order; the
    // passwords and the time zone only when not empty, the two upgrade flags
    // only when set. False at the first failed write.
    bool XsaveXMLAttributes (juce::OutputStream& out) override;
    // False for a record of another class; otherwise the base fields and the
    // reported settings. The local password, the two reported bytes, the preset
    // state and the netlist and schematic sizes and hashes do not count.
    bool XisEqual (const XDeviceID& other) const override;
    // The base copy; from another older-family record every field, the local
    // password only when keepDesignState is false.
    void XcopyFrom (const XDeviceID& other, bool keepDesignState) override;

    // True when the other record is of this family and has the same upgrading flag.
    bool XisSameUpgradingFlag (const XDeviceID& other) const;

    // --- accessors --------------------------------------------------------------------------

    const juce::String& XgetLocalPassword() const { return xlocalPassword; }
    void XsetLocalPassword (const juce::String& password) { xlocalPassword = password; }
    const juce::String& XgetPassword() const { return xdevicePassword; }
    void XsetPassword (const juce::String& password) { xdevicePassword = password; }
    juce::uint16 XgetBootID() const { return xbootID; }
    void XsetBootID (juce::uint16 bootId) { xbootID = bootId; }

    // The analog board's id and version, and the front panel's id and
    // version, each as the pair of adjacent bytes the device reports.
    const juce::uint8 (&XgetAnalogBoard() const)[2] { return xanalog; }
    void XsetAnalogBoard (juce::uint8 id, juce::uint8 version) { xanalog[0] = id; xanalog[1] = version; }
    const juce::uint8 (&XgetPanel() const)[2] { return xpanel; }
    void XsetPanel (juce::uint8 id, juce::uint8 version) { xpanel[0] = id; xpanel[1] = version; }
    // The two bytes that follow the panel pair in the device information
    // (255 and 1 in a new record); kept and copied, never written.
    const juce::uint8 (&XgetReportedBytes() const)[2] { return xreported; }
    void XsetReportedBytes (juce::uint8 first, juce::uint8 second) { xreported[0] = first; xreported[1] = second; }

    juce::uint8 XgetLastRecalledPreset() const { return xlastRecalledPreset; }
    void XsetLastRecalledPreset (juce::uint8 preset) { xlastRecalledPreset = preset; }
    juce::uint8 XgetUninitialised() const { return xuninitialised; }
    void XsetUninitialised (juce::uint8 uninitialised) { xuninitialised = uninitialised; }

    // Audio-network interfaces by number, 1 or 2; other numbers read
    // interface settings of zeros with DHCP on, and change nothing.
    const XDanteInterface& XgetDanteInterface (int number) const;
    const juce::uint8 (&XgetDanteIPAddress (int number) const)[4] { return XgetDanteInterface (number).ip; }
    const juce::uint8 (&XgetDanteGateway (int number) const)[4] { return XgetDanteInterface (number).gateway; }
    const juce::uint8 (&XgetDanteSubnetMask (int number) const)[4] { return XgetDanteInterface (number).subnetMask; }
    bool XgetDanteDHCP (int number) const { return XgetDanteInterface (number).dhcp != 0; }
    void XsetDanteIPAddress (int number, const juce::uint8* address);
    void XsetDanteGateway (int number, const juce::uint8* address);
    void XsetDanteSubnetMask (int number, const juce::uint8* mask);
    void XsetDanteDHCP (int number, bool dhcp);

    const juce::uint8 (&XgetDNSAddress() const)[4] { return xdns; }
    void XsetDNSAddress (const juce::uint8* address);
    bool XgetNTP() const { return xntp != 0; }
    void XsetNTP (bool ntp) { xntp = ntp ? 1 : 0; }
    const juce::String& XgetTimeZone() const { return xtimeZone; }
    void XsetTimeZone (const juce::String& timeZone) { xtimeZone = timeZone; }
    juce::int32 XgetConsoleApplication() const { return xconsoleApplication; }
    void XsetConsoleApplication (juce::int32 application) { xconsoleApplication = application; }

    juce::uint32 XgetNetlistSize() const { return xnetlistSize; }
    void XsetNetlistSize (juce::uint32 size) { xnetlistSize = size; }
    const juce::String& XgetNetlistHash() const { return xnetlistHash; }
    void XsetNetlistHash (const juce::String& hash) { xnetlistHash = hash; }
    juce::uint32 XgetSchematicSize() const { return xschematicSize; }
    void XsetSchematicSize (juce::uint32 size) { xschematicSize = size; }
    const juce::String& XgetSchematicHash() const { return xschematicHash; }
    void XsetSchematicHash (const juce::String& hash) { xschematicHash = hash; }

    bool XgetFirmwareUpgrade() const { return xfirmwareUpgrade != 0; }
    void XsetFirmwareUpgrade (bool upgrade) { xfirmwareUpgrade = upgrade ? 1 : 0; }
    bool XisUpgrading() const { return xupgrading != 0; }
    void XsetUpgrading (bool upgrading) { xupgrading = upgrading ? 1 : 0; }

private:
    XDanteInterface* xdanteInterface (int number);

    juce::String xlocalPassword;
    juce::String xdevicePassword;
    juce::uint16 xbootID = 0;
    juce::uint8 xanalog[2] {};
    juce::uint8 xpanel[2] {};
    juce::uint8 xreported[2] { 255, 1 };
    juce::uint8 xlastRecalledPreset = 0;
    juce::uint8 xuninitialised = 0;
    XDanteInterface xdante[2];
    juce::uint8 xdns[4] {};
    juce::uint8 xntp = 0;
    juce::String xtimeZone;
    juce::int32 xconsoleApplication = 0;
    juce::uint32 xnetlistSize = 0;
    juce::String xnetlistHash;
    juce::uint32 xschematicSize = 0;
    juce::String xschematicHash;
    juce::uint8 xfirmwareUpgrade = 0;
    juce::uint8 xupgrading = 0;
};
