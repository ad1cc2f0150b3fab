#pragma once
#include "records/XDeviceID.h"
#include "records/XFamilyDeviceFields.h"

// The identity record of a processor of the Corvindale line: the base record
// and the settings of its two audio-network (Dante) interfaces, stored as a
// "DEVICE_CORVINDALE" element. Equality and copying stay the base ones: the
// interface settings take part in neither, which is what the code comparing
// and copying these records (the Corvindale proxies) expects.
class XCorvindaleDeviceID : public XDeviceID
{
public:
    // Settings of one audio-network interface (as the two families keep them).
    using XDanteInterface = XFamilyDeviceFields::XDanteInterface;

    XCorvindaleDeviceID();
    ~XCorvindaleDeviceID() override;

    // The base attributes, then the ten interface attributes; missing or
    // malformed ones read as zeros (DHCP off). True.
    bool XloadXMLAttributes (const juce::XmlElement& element) override;
    // "\n<DEVICE_CORVINDALE" attributes ">\n</DEVICE_CORVINDALE>".
    bool XsaveXML (juce::OutputStream& out) override;
    // The base attributes, then always DANTE_MAC_n, DANTE_IP_n,
    // DANTE_GATEWAY_n, DANTE_SUBNET_n and DANTE_DHCP_n for n = 1, then 2.
    bool XsaveXMLAttributes (juce::OutputStream& out) override;

    // Interfaces by number, 1 or 2; other numbers read interface settings of
    // zeros with DHCP on, and change nothing.
    const XDanteInterface& XgetDanteInterface (int number) const;
    void XsetDanteInterface (int number, const XDanteInterface& settings);

private:
    XDanteInterface xdante[2];
};
