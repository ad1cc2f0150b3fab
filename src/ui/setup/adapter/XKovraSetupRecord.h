#pragma once
#include "records/XKovraDeviceID.h"

class XKovraPhysicalDevice;
class XPhysicalDevice;

// What the adapter's Network and Serial Interface tabs share: their working
// copy of the adapter's record, its send, and the reading of a port field.
namespace XKovraSetupRecord
{
    // A new copy of the adapter record the device's proxy holds; null when
    // the device has no proxy or its record is not an adapter record.
    XKovraDeviceID::Ptr XcopyOf (XPhysicalDevice* device);

    // Sends a copy of the record (the command keeps it) with command 22 and
    // informs: message 54 once queued, 55 when it could not be. Whether it
    // was queued.
    bool XsendCopy (XKovraPhysicalDevice& adapter, const XKovraDeviceID& record);

    // A port field's text as a port: a decimal integer from 1 to 65535
    // (blanks around it allowed); 0 for anything else (empty, not a number,
    // out of range).
    juce::uint16 XreadPort (const juce::String& text);
}
