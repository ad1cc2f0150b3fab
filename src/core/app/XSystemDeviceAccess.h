#pragma once
#include "core/Juce.h"
#include <functional>
#include <memory>

class XHalvorinDeviceID;   // the older family's device identity record (device records)

// What the settings record does with the console's own device identity.
// The device records register these operations at start-up; the settings code
// never looks inside the record itself. While nothing is registered the record
// cannot be created and the operations do nothing (a save fails).
struct XSystemDeviceAccess
{
    // A new record with every field empty.
    std::function<std::shared_ptr<XHalvorinDeviceID>()> create;
    // Takes the record's fields from the attributes of a "DEVICE" element.
    std::function<void (XHalvorinDeviceID&, const juce::XmlElement&)> readFromXml;
    // Writes the record's attributes (blank, name, "=", quoted value each);
    // true when every piece was written.
    std::function<bool (const XHalvorinDeviceID&, juce::OutputStream&)> writeAttributes;
    std::function<juce::String (const XHalvorinDeviceID&)> getModelName;
    std::function<void (XHalvorinDeviceID&, const juce::String&)> setModelName;
    std::function<void (XHalvorinDeviceID&, const juce::String&)> setVersionText;
    // Six bytes, first byte first.
    std::function<void (XHalvorinDeviceID&, const juce::uint8*)> setMACAddress;
    std::function<void (XHalvorinDeviceID&, juce::uint64)> setDeviceID;
    // Four bytes of the IPv4 address; the record also sets its dotted text and
    // recomputes its broadcast address.
    std::function<void (XHalvorinDeviceID&, const juce::uint8*)> setIPAddress;

    static void XregisterAccess (XSystemDeviceAccess access);
    static void XclearAccess();
    static XSystemDeviceAccess XgetAccess();

    // A new record through the registered creator; null while none is registered.
    static std::shared_ptr<XHalvorinDeviceID> XcreateSystemDevice();
};
