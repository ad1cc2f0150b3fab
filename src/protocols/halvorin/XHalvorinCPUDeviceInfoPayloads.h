#pragma once
#include "protocols/halvorin/XHalvorinCPUPayloads.h"

class XHalvorinDeviceID;

// The device information payload (1030 bytes), filled from and read into an
// older-family identity record:
//
//    6 analog id         7 analog version      8 model name (32)    40 version (16)
//   56 eight passwords of 8 bytes (only the first, PASSWORD0, carried)
//  120 MAC (6)         126 IP (4)            130 gateway (4)      134 mask (4)
//  138 name (32)       170 DHCP              171 last recalled preset
//  172 uninitialised   173 boot id (2)       175 panel id         176 panel version
//  177, 178 the two further reported bytes
//  179 audio network 1: IP, gateway, mask (4 each), DHCP at 191
//  192 audio network 2: IP, gateway, mask (4 each), DHCP at 204
//  205 console application   206 firmware upgrade (1 = set, 0xFF = not set)
//  207.. zeros
// The password is never logged.
class XHalvorinCPUDeviceInfoPayload : public XHalvorinCPUFixedPayload
{
public:
    static constexpr juce::uint32 XSIZE = 1030;

    XHalvorinCPUDeviceInfoPayload() : XHalvorinCPUFixedPayload (XSIZE) {}

    // False (writing nothing) when the payload is not wholly bound.
    bool XloadDeviceInfo (const XHalvorinDeviceID& record);
    // Whether the firmware-upgrade byte is 1. A payload that is not wholly
    // bound (a received frame too short) is not read: false, record untouched.
    bool XreadDeviceInfo (XHalvorinDeviceID& record) const;
    bool XisComplete() const { return xfield (0, XSIZE) != nullptr; }
};

// The time and DNS settings and six texts (1030 bytes; only read):
//    6 NTP flag (1 = on)   7 time zone (80)   87 DNS (4)
//   91 text 1 (33)  124 text 2 (33)  157 text 3 (33)  190 text 4 (6)
//  196 text 5 (33)  229 text 6 (33)
class XHalvorinCPUDeviceKestumInfoPayload : public XHalvorinCPUFixedPayload
{
public:
    static constexpr juce::uint32 XSIZE = 1030;

    XHalvorinCPUDeviceKestumInfoPayload() : XHalvorinCPUFixedPayload (XSIZE) {}

    void XreadNTPSetting (bool& ntpOn, juce::String& timeZone) const;
    // Nothing for a null address.
    void XreadDNSServer (juce::uint8* address) const { xreadBytes (87, address, 4); }
    void XreadKestumTexts (juce::String& text1, juce::String& text2, juce::String& text3,
                           juce::String& text4, juce::String& text5, juce::String& text6) const;
};
