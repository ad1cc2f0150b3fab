/*
 * Holds the address of a module, made up of its name, module id and two device ids, and moves it
 * between XML attributes, raw bytes and other addresses. Reading accepts two sets of attribute
 * names, while writing uses only the first, so an address read from the template form is written
 * back in the ordinary one. The comparison methods each test a different part of the address.
 */
#include "records/XDSPModuleAddress.h"
#include "records/XRecordAttributes.h"
#include "records/XRecordText.h"

namespace
{
    const char* const keyName = "MN";
    const char* const keyModuleID = "MID";
    const char* const keyPhysicalID = "DEVICE_PHYSICAL_ID";
    const char* const keyPermID = "DEVICE_PERM_ID";
    const char* const templateKeyName = "MOD_DEF_NAME";
    const char* const templateKeyModuleID = "MOD_ID";
    const char* const templateKeyPermID = "DEV_ID";

    constexpr size_t kModuleNameBytes = 8;

    juce::uint16 read16 (const juce::XmlElement& element, const char* key)
    {
        // Keeps the low 16 bits, so 65537 becomes 1.
        return (juce::uint16) (XRecordAttributes::XreadDecimal (element, key) & 0xFFFFu);
    }
}

bool XDSPModuleAddress::XreadXMLAttributes (const juce::XmlElement& element)
{
    const auto templateName = element.getStringAttribute (templateKeyName);
    // A non-empty template name selects the template form, and the ordinary attributes are then
    // ignored even if present.
    if (templateName.isNotEmpty())
    {
        xmoduleName = templateName;
        xmoduleID = read16 (element, templateKeyModuleID);
        // The template form reads no physical id, so a value from an earlier read must be cleared.
        xdevicePhysicalID = 0;
        xdevicePermID = read16 (element, templateKeyPermID);
    }
    else
    {
        xmoduleName = element.getStringAttribute (keyName);
        xmoduleID = read16 (element, keyModuleID);
        xdevicePhysicalID = (juce::int64) XRecordAttributes::XreadDecimal (element, keyPhysicalID);
        xdevicePermID = read16 (element, keyPermID);
    }
    return true;
}

bool XDSPModuleAddress::XwriteXMLAttributes (juce::OutputStream& out) const
{
    // The name is written even when empty, whereas ids are left out when they are zero.
    if (! XRecordAttributes::XwriteEscapedAttribute (out, keyName, xmoduleName))
        return false;
    if (xmoduleID != 0 && ! XRecordAttributes::XwriteAttribute (out, keyModuleID, juce::String ((int) xmoduleID)))
        return false;
    if (xdevicePhysicalID != 0 && ! XRecordAttributes::XwriteAttribute (out, keyPhysicalID, juce::String (xdevicePhysicalID)))
        return false;
    if (xdevicePermID != 0 && ! XRecordAttributes::XwriteAttribute (out, keyPermID, juce::String ((int) xdevicePermID)))
        return false;
    return true;
}

bool XDSPModuleAddress::XisEqual (const XDSPModuleAddress* other) const
{
    // An address without a name equals nothing, not even itself.
    if (other == nullptr || xmoduleName.isEmpty() || other->xmoduleName.isEmpty())
        return false;
    if (xmoduleName != other->xmoduleName)
        return false;
    return xdevicePhysicalID == other->xdevicePhysicalID && xdevicePermID == other->xdevicePermID
        && xmoduleID == other->xmoduleID;
}

bool XDSPModuleAddress::XisSameModuleID (const XDSPModuleAddress* other) const
{
    // Device and name play no part here, so modules on different devices can match.
    return other != nullptr && xmoduleID == other->xmoduleID;
}

bool XDSPModuleAddress::XisSameDevice (const XDSPModuleAddress* other) const
{
    return other != nullptr && xdevicePhysicalID == other->xdevicePhysicalID && xdevicePermID == other->xdevicePermID;
}

bool XDSPModuleAddress::XisSameModuleName (const XDSPModuleAddress* other) const
{
    // Two empty names do not count as the same name.
    return other != nullptr && xmoduleName.isNotEmpty() && xmoduleName == other->xmoduleName;
}

void XDSPModuleAddress::XcopyFrom (const XDSPModuleAddress* other)
{
    if (other == nullptr)
        return;
    xdevicePhysicalID = other->xdevicePhysicalID;
    xdevicePermID = other->xdevicePermID;
    xmoduleID = other->xmoduleID;
    xmoduleName = other->xmoduleName;
}

juce::String XDSPModuleAddress::XmoduleNameFromBytes (const char* bytes, size_t numBytes)
{
    if (bytes == nullptr)
        return {};
    const auto* data = reinterpret_cast<const juce::uint8*> (bytes);

    // The text ends at the first zero byte or, without one, at numBytes.
    size_t textLength = 0;
    while (textLength < numBytes && data[textLength] != 0)
        ++textLength;

    size_t nameLength = textLength;
    // A longer text is treated as an 8-byte field that 0xFF may end early. Ten non-zero bytes
    // starting "ABC", FF give "ABC"; ten letters give the first eight.
    if (textLength > kModuleNameBytes)
    {
        nameLength = 0;
        while (nameLength < kModuleNameBytes && data[nameLength] != 0xFF)
            ++nameLength;
    }
    return XRecordText::XtextFromBytes (data, nameLength);
}

void XDSPModuleAddress::XsetModuleNameFromBytes (const char* bytes, size_t numBytes)
{
    // Null bytes clear the name rather than keep the old one.
    xmoduleName = XmoduleNameFromBytes (bytes, numBytes);
}
