#pragma once
#include "records/XDeviceID.h"
#include "records/XFamilyDeviceFields.h"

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
// Passwords never go into a log nor into the element (an earlier version's
// element that holds them still reads them). The fields both families keep
// come with XFamilyDeviceFields.
class XHalvorinDeviceID : public XDeviceID, public XFamilyDeviceFields
{
public:
    XHalvorinDeviceID();
    ~XHalvorinDeviceID() override;

    // --- virtual operations -----------------------------------------------------------------

    // The base attributes, then this family's; missing ones read 0, empty,
    // 0.0.0.0 or off (so a missing DANTE_DHCP_n reads off). True.
    bool XloadXMLAttributes (const juce::XmlElement& element) override;
    // "\n<DEVICE_HALVORIN" attributes ">\n</DEVICE_HALVORIN>".
    bool XsaveXML (juce::OutputStream& out) override;
    // The base attributes, then this family's in their fixed order; neither
    // password, the time zone only when not empty, the two upgrade flags only
    // when set. False at the first failed write.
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

    juce::int32 XgetConsoleApplication() const { return xconsoleApplication; }
    void XsetConsoleApplication (juce::int32 application) { xconsoleApplication = application; }

    bool XgetFirmwareUpgrade() const { return xfirmwareUpgrade != 0; }
    void XsetFirmwareUpgrade (bool upgrade) { xfirmwareUpgrade = upgrade ? 1 : 0; }

private:
    juce::uint16 xbootID = 0;
    juce::uint8 xanalog[2] {};
    juce::uint8 xpanel[2] {};
    juce::uint8 xreported[2] { 255, 1 };
    juce::int32 xconsoleApplication = 0;
    juce::uint8 xfirmwareUpgrade = 0;
};
