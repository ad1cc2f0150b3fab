#pragma once
#include "protocols/halvorin/XHalvorinCPUDeviceInfoPayloads.h"
#include "protocols/halvorin/XHalvorinCPUPayloads.h"
#include "protocols/halvorin/XHalvorinMessage.h"

class XHalvorinDeviceID;

// The CPU messages with one fixed payload (payload type 1). Each constructor
// installs its payload; each operation forwards to it and does nothing when
// the installed payload is not of the expected class (reads leave their
// outputs). Frame size = payload size + 20.
//
//   command 26   load begin 27   file load begin 182   file info read 146
//   file info, schematic info, netlist info 62   device info, Kestum info 1050
//   Ethernet info 65   device name 58   password 34   RTC 45   time zone 107
//   DNS 30   preset enable mask 96   action 27
// The segment, preset-information and PC data messages are in
// XHalvorinCPUDataLoadMessages.h.

class XHalvorinCPUCommandMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUCommandMessage();
};

class XHalvorinCPULoadBeginMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPULoadBeginMessage();
    void XloadLoadType();
};

class XHalvorinCPUFileLoadBeginMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUFileLoadBeginMessage();
    void XloadFileLoadInfo (const juce::String& path, juce::uint32 size, const juce::String& hash);
    void XreadFileLoadInfo (juce::String& path, juce::uint32& size, juce::String& hash) const;
};

class XHalvorinCPUFileInfoReadMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUFileInfoReadMessage();
    void XloadFilePath (const juce::String& path);
    void XreadFilePath (juce::String& path) const;
};

class XHalvorinCPUFileInfoMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUFileInfoMessage();
    void XloadFileInfo (juce::uint32 size, const juce::String& hash);
    void XreadFileInfo (juce::uint32& size, juce::String& hash) const;
};

class XHalvorinCPUSchematicInfoMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUSchematicInfoMessage();
    void XloadSchematicInfo (juce::uint32 size, const juce::String& hash);
    void XreadSchematicInfo (juce::uint32& size, juce::String& hash) const;
};

class XHalvorinCPUNetlistInfoMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUNetlistInfoMessage();
    void XloadNetlistInfo (juce::uint32 size, const juce::String& hash);
    void XreadNetlistInfo (juce::uint32& size, juce::String& hash) const;
};

class XHalvorinCPUDeviceInfoMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUDeviceInfoMessage();
    void XloadDeviceInfo (const XHalvorinDeviceID& record);
    // Whether the firmware-upgrade byte is 1; false with the record untouched
    // when the frame does not hold the whole payload.
    bool XreadDeviceInfo (XHalvorinDeviceID& record) const;
};

class XHalvorinCPUDeviceKestumInfoMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUDeviceKestumInfoMessage();
    void XreadNTPSetting (bool& ntpOn, juce::String& timeZone) const;
    void XreadDNSServer (juce::uint8* address) const;
    void XreadKestumTexts (juce::String& text1, juce::String& text2, juce::String& text3,
                           juce::String& text4, juce::String& text5, juce::String& text6) const;
};

class XHalvorinCPUEthernetInfoMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUEthernetInfoMessage();
    // The device's own interface, and its first and second audio-network
    // interface. A null address leaves its 4 bytes; the DHCP byte is always written.
    void XloadNetworkSetting (const juce::uint8* ip, const juce::uint8* gateway, const juce::uint8* subnetMask, bool dhcp);
    void XloadDanteNetworkSetting1 (const juce::uint8* ip, const juce::uint8* gateway, const juce::uint8* subnetMask, bool dhcp);
    void XloadDanteNetworkSetting2 (const juce::uint8* ip, const juce::uint8* gateway, const juce::uint8* subnetMask, bool dhcp);
    // Set 0, 1 or 2 read back.
    void XreadNetworkSetting (int set, juce::uint8* ip, juce::uint8* gateway, juce::uint8* subnetMask, bool& dhcp) const;
};

class XHalvorinCPUDeviceNameMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUDeviceNameMessage();
    void XloadDeviceName (const juce::String& name);
    void XreadDeviceName (juce::String& name) const;
};

class XHalvorinCPUPasswordMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUPasswordMessage();
    void XloadPassword (const juce::String& password);
};

class XHalvorinCPURTCMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPURTCMessage();
    void XloadRTClock (const juce::String& text);
    void XreadRTClock (juce::String& text) const;
};

class XHalvorinCPUDeviceTimeZoneSetupMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUDeviceTimeZoneSetupMessage();
    void XloadTimeZone (bool ntpFlag, const juce::String& timeZone);
};

class XHalvorinCPUDeviceDNSSetupMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUDeviceDNSSetupMessage();
    // Copies 4 bytes; nothing for null.
    void XloadDNSAddress (const juce::uint8* address);
};

class XHalvorinCPUPresetEnableMaskMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUPresetEnableMaskMessage();
    // Copies the caller's 70 bytes; nothing for null.
    void XloadPresetEnableMask (const juce::uint8* mask);
};

class XHalvorinCPUActionMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUActionMessage();
    void XloadAction (juce::uint8 action);
    void XreadAction (juce::uint8& action) const;
};
