#pragma once
#include "records/XDeviceID.h"

// The identity record of a device on the Dante audio network, as the devices
// list keeps it: the base record plus the Dante manufacturer and model ids,
// product texts, sample rate and encoding with the values the device supports,
// clock role flags, channel counts and the addresses of its one or two network
// interfaces. Stored as a "DEVICE_DANTE" element; the Dante proxy and the
// project device read it through the accessors (it has no setters: records
// are filled from elements and copies).
//
// Interfaces are numbered 0 and 1; the number of interfaces says how many are
// in use and never exceeds 2, and no read or write touches a third.
class XDanteDeviceID : public XDeviceID
{
public:
    static constexpr int XMAX_INTERFACES = 2;

    XDanteDeviceID();
    ~XDanteDeviceID() override;

    // --- virtual operations -----------------------------------------------------------------

    // The base attributes, then the Dante ones (missing ones read 0, empty or
    // false). The two lists of available values are appended to, not
    // replaced. Without DANTE_NUM_INTERFACE no interface is read; a count
    // outside 0 to 2 is logged and clamped. True.
    bool XloadXMLAttributes (const juce::XmlElement& element) override;
    // "\n<DEVICE_DANTE" attributes ">\n</DEVICE_DANTE>".
    bool XsaveXML (juce::OutputStream& out) override;
    // The base attributes, then the Dante ones: clock flags only when set,
    // the interfaces in use, and the two lists always (blank-separated).
    bool XsaveXMLAttributes (juce::OutputStream& out) override;
    // False for a record of another class; otherwise the base fields, the
    // counts, texts, sample rate, encoding, capability mask, clock flags and
    // the interfaces in use. The manufacturer and model ids and the two
    // lists do not count.
    bool XisEqual (const XDeviceID& other) const override;
    // The base copy; from another Dante record everything but the
    // manufacturer and model ids, and the interfaces in use.
    void XcopyFrom (const XDeviceID& other, bool keepDesignState) override;

    // --- per-interface accessors (interface 0 or 1) -----------------------------------------

    // The interface's bytes; for any other number one level-1 log line and null.
    const juce::uint8* XgetDanteDeviceMac (int interfaceNumber) const;
    const juce::uint8* XgetDanteDeviceIP (int interfaceNumber) const;
    const juce::uint8* XgetDanteDeviceSubnetMask (int interfaceNumber) const;
    const juce::uint8* XgetDanteDeviceGateway (int interfaceNumber) const;
    const juce::uint8* XgetDanteDeviceDNS (int interfaceNumber) const;
    // The interface's DHCP flag; for any other number one log line and false.
    bool XgetDanteDeviceDHCP (int interfaceNumber) const;

    // --- other accessors --------------------------------------------------------------------

    juce::int64 XgetDanteManufacturerID() const { return xmanufacturerID; }
    juce::int64 XgetDanteModelID() const { return xmodelID; }
    const juce::String& XgetDanteVendorName() const { return xvendorName; }
    const juce::String& XgetDanteProductType() const { return xproductType; }
    const juce::String& XgetDanteProductVersion() const { return xproductVersion; }
    const juce::String& XgetDanteModelName() const { return xdanteModelName; }
    const juce::String& XgetDanteSoftwareVersion() const { return xsoftwareVersion; }
    const juce::String& XgetDanteFirmwareVersion() const { return xfirmwareVersion; }
    juce::int64 XgetDanteSampleRate() const { return xsampleRate; }
    const juce::Array<juce::int64>& XgetDanteAvailableSampleRates() const { return xavailableSampleRates; }
    juce::int64 XgetDanteEncoding() const { return xencoding; }
    const juce::Array<juce::int64>& XgetDanteAvailableEncodings() const { return xavailableEncodings; }
    juce::uint32 XgetDanteCapabilityMask() const { return xcapabilityMask; }
    bool XgetDanteClockPreferredMaster() const { return xclockPreferredMaster; }
    bool XgetDanteClockSlaveOnly() const { return xclockSlaveOnly; }
    juce::int32 XgetDanteNumInputs() const { return xnumInputs; }
    juce::int32 XgetDanteNumOutputs() const { return xnumOutputs; }
    juce::int32 XgetDanteNumInterfaces() const { return xnumInterfaces; }

private:
    struct XInterface
    {
        juce::uint8 mac[6] {};
        juce::uint8 ip[4] {};
        juce::uint8 subnetMask[4] {};
        juce::uint8 gateway[4] {};
        juce::uint8 dns[4] {};
        bool dhcp = false;
    };

    // The interface entry, or null with the accessor's log line.
    const XInterface* xinterfaceFor (int interfaceNumber, const char* accessorName) const;
    int xinterfacesInUse() const;

    juce::int64 xmanufacturerID = 0;
    juce::int64 xmodelID = 0;
    juce::String xvendorName;
    juce::String xproductType;
    juce::String xproductVersion;
    juce::String xdanteModelName;
    juce::String xsoftwareVersion;
    juce::String xfirmwareVersion;
    juce::int64 xsampleRate = 0;
    juce::Array<juce::int64> xavailableSampleRates;
    juce::int64 xencoding = 0;
    juce::Array<juce::int64> xavailableEncodings;
    juce::uint32 xcapabilityMask = 0;
    bool xclockPreferredMaster = false;
    bool xclockSlaveOnly = false;
    juce::int32 xnumInputs = 0;
    juce::int32 xnumOutputs = 0;
    juce::int32 xnumInterfaces = 0;
    XInterface xinterfaces[XMAX_INTERFACES];
};
