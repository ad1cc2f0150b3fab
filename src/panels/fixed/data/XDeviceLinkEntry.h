#pragma once
#include "core/Juce.h"

// One channel's link in the device links list (XDeviceLinks.h): the channel
// of one direction of one physical device and the link group it belongs to,
// -1 when it is not linked. Device ids compare as 64-bit numbers, directions
// and link groups as 32-bit integers, channels as 8-bit numbers (258 is
// channel 2).
class XDeviceLinkEntry
{
public:
    XDeviceLinkEntry() = default;
    XDeviceLinkEntry (juce::int64 deviceId, int direction, int linkGroup, juce::uint8 channel)
        : deviceId (deviceId), direction (direction), linkGroup (linkGroup), channel (channel)
    {
    }

    // Reads a "DEVICE" element: "ID" (decimal, a sign allowed, taken in 64
    // bits), "IO" (default 0), "LINK_CH" (default -1), "CH" (default 0, low 8
    // bits). True when the entry read is linked (link group 0 or more).
    bool XloadXML (const juce::XmlElement& element);

    // Writes the entry's element, every piece checked:
    //     "\n<DEVICE ID=\"..\" IO=\"..\" CH=\"..\" LINK_CH=\"..\">\n</DEVICE>"
    bool XsaveXML (juce::OutputStream& stream) const;

    juce::int64 XgetDeviceID() const { return deviceId; }
    int XgetDirection() const { return direction; }
    juce::uint8 XgetChannel() const { return channel; }
    int XgetLinkGroup() const { return linkGroup; }
    void XsetLinkGroup (int group) { linkGroup = group; }
    void XclearLinkGroup() { linkGroup = -1; }
    bool XisLinked() const { return linkGroup >= 0; }

    bool XmatchesGroup (juce::int64 device, int io, int group) const
    {
        return deviceId == device && direction == io && linkGroup == group;
    }
    bool XmatchesChannel (juce::int64 device, int io, int ch) const
    {
        return deviceId == device && direction == io && channel == (juce::uint8) (ch & 0xFF);
    }

private:
    juce::int64 deviceId = 0;   // ID
    int direction = 0;          // IO: 0 inputs, 1 outputs
    int linkGroup = -1;         // LINK_CH
    juce::uint8 channel = 0;    // CH
};
