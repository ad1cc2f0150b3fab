#pragma once
#include "core/Juce.h"
#include <cstddef>

// Which device and which module instance a DSP parameter belongs to: the
// device physical id (0: not bound to a device), the device perm id within
// the design, the module id within the device's design and the module's
// definition name; with their XML attributes and comparisons.
//
// XML: MN, MID, DEVICE_PHYSICAL_ID, DEVICE_PERM_ID. The embedded panel
// templates use a second set (MOD_DEF_NAME, MOD_ID, DEV_ID); the reader takes
// either, the writer always writes the first. The module name is written
// XML-escaped (the reader decodes it), so a name from a definition or from
// device bytes cannot break the file it is written into.
//
// Two module addresses are equal only when both have a non-empty module name:
// an address without a name equals nothing, not even itself.
class XDSPModuleAddress
{
public:
    XDSPModuleAddress() = default;

    // Never fails: missing attributes give 0 or an empty name; the 16-bit
    // fields keep the low 16 bits of the number read.
    bool XreadXMLAttributes (const juce::XmlElement& element);
    // MN always, then MID, DEVICE_PHYSICAL_ID and DEVICE_PERM_ID each only
    // when not 0; each only when the write before was taken.
    bool XwriteXMLAttributes (juce::OutputStream& out) const;

    // Non-empty equal names (exact), equal device physical ids, perm ids and
    // module ids.
    bool XisEqual (const XDSPModuleAddress* other) const;
    bool XisSameModuleID (const XDSPModuleAddress* other) const;
    // Equal device physical ids and equal perm ids.
    bool XisSameDevice (const XDSPModuleAddress* other) const;
    // Both names non-empty and equal.
    bool XisSameModuleName (const XDSPModuleAddress* other) const;
    // Copies all four fields; null changes nothing.
    void XcopyFrom (const XDSPModuleAddress* other);

    juce::int64 XgetDevicePhysicalID() const { return xdevicePhysicalID; }
    juce::uint16 XgetDevicePermID() const { return xdevicePermID; }
    juce::uint16 XgetModuleID() const { return xmoduleID; }
    const juce::String& XgetModuleName() const { return xmoduleName; }
    void XsetDevicePhysicalID (juce::int64 id) { xdevicePhysicalID = id; }
    void XsetDevicePermID (juce::uint16 id) { xdevicePermID = id; }
    void XsetModuleID (juce::uint16 id) { xmoduleID = id; }
    // The text object the address holds already is kept as it is. Otherwise
    // the new text is shared by one count up and the old one let go by one
    // count down (an assignment also swaps the pointer atomically: a third
    // atomic operation, which frame readers would pay once an entry).
    void XsetModuleName (const juce::String& name)
    {
        if (xmoduleName.getCharPointer() == name.getCharPointer())
            return;
        juce::String shared (name);
        xmoduleName.swapWith (shared);
    }
    // The module name from 8-bit bytes, as device data carries it in fixed
    // 8-byte fields: the text runs to the first zero byte (or the end); a
    // text of at most 8 bytes is taken whole, a longer one up to its first
    // zero or 0xFF byte, at most 8 bytes. Bytes that are not UTF-8 stand for
    // themselves (see XRecordText::XtextFromBytes).
    void XsetModuleNameFromBytes (const char* bytes, size_t numBytes);

    // The name that XsetModuleNameFromBytes makes of the bytes.
    static juce::String XmoduleNameFromBytes (const char* bytes, size_t numBytes);

private:
    juce::int64 xdevicePhysicalID = 0;
    juce::uint16 xdevicePermID = 0;
    juce::uint16 xmoduleID = 0;
    juce::String xmoduleName;
};
