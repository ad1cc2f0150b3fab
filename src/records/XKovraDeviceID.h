#pragma once
#include "records/XDeviceID.h"

// The identity record of a Kovra serial-over-IP adapter, which carries a
// serial line over the network to a target: the base record plus the adapter's
// version, the target's address and port, its own port, the serial-line mode,
// baud rate and line parameters, and its id. Stored as a "DEVICE_KOVRA"
// element. The only identity record shared by counted references (the
// adapter's setup screens hold it): releasing the last reference deletes it.
//
//     XKovraDeviceID::Ptr record (new XKovraDeviceID());
//
// A new record is named after the adapter's model (XMODEL_TEXT, as name and
// model name) and has DHCP off; a record read from an element takes what the
// element holds (so a missing mode or baud rate reads 0).
class XKovraDeviceID : public XDeviceID,
                       public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XKovraDeviceID>;

    // The adapter's fixed model text: the name and model name of a new record.
    static constexpr const char* XMODEL_TEXT = "Serial-over-IP Adapter";

    XKovraDeviceID();
    ~XKovraDeviceID() override;

    // --- virtual operations -----------------------------------------------------------------

    // The base attributes, then the eight numbers (0 when missing) and
    // TARGET_IP (0.0.0.0 when missing or malformed); the target IP text is
    // derived from the bytes. True.
    bool XloadXMLAttributes (const juce::XmlElement& element) override;
    // "\n<DEVICE_KOVRA" attributes ">\n</DEVICE_KOVRA>".
    bool XsaveXML (juce::OutputStream& out) override;
    // The base attributes, then always KOVRA_VER, TARGET_IP, TARGET_PORT,
    // DEVICE_PORT, KOVRA_MODE, BAUDRATE, KOVRA_PARAM, KOVRA_ID, KOVRA_IDTYPE.
    bool XsaveXMLAttributes (juce::OutputStream& out) override;
    // False for a record of another class; otherwise the base fields and every
    // adapter number and the target IP bytes (the two texts do not count).
    bool XisEqual (const XDeviceID& other) const override;
    // The base copy; from another adapter record every adapter field, both
    // texts included. The flag only matters to the base copy.
    void XcopyFrom (const XDeviceID& other, bool keepDesignState) override;
    // The adapter's version text (not the base version).
    const juce::String& XgetVersion() const override;

    // --- accessors --------------------------------------------------------------------------

    // Stores the target IP and sets its dotted text.
    void XsetTargetIPAddress (const juce::uint8* address);
    const juce::uint8 (&XgetTargetIPAddress() const)[4] { return xtargetIP; }
    const juce::String& XgetTargetIPAddressText() const { return xtargetIPText; }

    void XsetVersionText (const juce::String& text) { xversionText = text; }
    juce::uint8 XgetAdapterVersion() const { return xadapterVersion; }
    void XsetAdapterVersion (juce::uint8 version) { xadapterVersion = version; }
    juce::uint16 XgetTargetPort() const { return xtargetPort; }
    void XsetTargetPort (juce::uint16 port) { xtargetPort = port; }
    juce::uint16 XgetDevicePort() const { return xdevicePort; }
    void XsetDevicePort (juce::uint16 port) { xdevicePort = port; }
    juce::uint8 XgetMode() const { return xmode; }
    void XsetMode (juce::uint8 mode) { xmode = mode; }
    juce::uint32 XgetBaudRate() const { return xbaudRate; }
    void XsetBaudRate (juce::uint32 baudRate) { xbaudRate = baudRate; }
    juce::uint8 XgetLineParameters() const { return xlineParameters; }
    void XsetLineParameters (juce::uint8 parameters) { xlineParameters = parameters; }
    juce::uint16 XgetAdapterID() const { return xadapterID; }
    void XsetAdapterID (juce::uint16 id) { xadapterID = id; }
    juce::uint8 XgetIDType() const { return xidType; }
    void XsetIDType (juce::uint8 idType) { xidType = idType; }

private:
    juce::uint8 xadapterVersion = 0;
    juce::String xversionText;
    juce::String xtargetIPText;
    juce::uint8 xtargetIP[4] {};
    juce::uint16 xtargetPort = 0;
    juce::uint16 xdevicePort = 0;
    juce::uint8 xmode = 2;
    juce::uint32 xbaudRate = 115200;
    juce::uint8 xlineParameters = 3;
    juce::uint16 xadapterID = 0;
    juce::uint8 xidType = 0;
};
