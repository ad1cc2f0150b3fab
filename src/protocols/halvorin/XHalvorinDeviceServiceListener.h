#pragma once
#include "core/Juce.h"

class XHalvorinDeviceID;

// How older-family devices reach their owner (the device proxy manager):
// discovery, heartbeats, notices and progress. Every operation is called on the
// thread that handled the frame, for each listener from the last registered to
// the first. The PC-panel operations (6, 7, 8) belong to the console's own
// panel role.
class XHalvorinDeviceServiceListener
{
public:
    XHalvorinDeviceServiceListener() = default;
    virtual ~XHalvorinDeviceServiceListener() = default;

    // 0x8000: status is the sequence word of the CPU payload.
    virtual void XDeviceHeartBeatReceived (juce::uint64 deviceId, juce::uint16 status) = 0;
    virtual void XDeviceLocalProgressUpdate (juce::uint64 deviceId, bool first, bool last,
                                             const juce::String& text, double fraction) = 0;
    // 0x800E: the decoded information; the record lives for the call only.
    virtual void XDeviceInfoReceived (juce::uint64 deviceId, XHalvorinDeviceID& device, bool alwaysTrue) = 0;
    // 0x8002: the device's current values changed.
    virtual void XDeviceCurrentValueChanged (juce::uint64 deviceId) = 0;
    // 0x8035: the device asks for an online check.
    virtual void XDeviceOnlineCheckRequested (juce::uint64 deviceId) = 0;
    virtual void XPCPanelConfigReceived() = 0;
    virtual void XPCControlFirmwareReceived() = 0;
    virtual void XPCActionReceived (bool on) = 0;
    // 0x8037: the device answered a UDP test.
    virtual void XDeviceUDPTestResponseReceived (juce::uint64 deviceId) = 0;
};
