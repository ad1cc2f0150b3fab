#include "records/XDSPModuleAddress.h"
#include "core/constants/XCharacterConstants.h"
#include "core/util/XUtility.h"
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

    juce::uint16 low16 (juce::int64 value)
    {
        return (juce::uint16) ((juce::uint64) value & 0xFFFFu);
    }

    bool writeAttribute (juce::OutputStream& out, const char* key, const juce::String& value)
    {
        return XUtility::XwriteStringToStream (out, XXML_BLANK + key + XXML_EQUALS + XXML_QUOTE + value + XXML_QUOTE);
    }
}

bool XDSPModuleAddress::XreadXMLAttributes (const juce::XmlElement& element)
{
    const auto templateName = element.getStringAttribute (templateKeyName);
    if (templateName.isNotEmpty())
    {
        xmoduleName = templateName;
        xmoduleID = low16 (XRecordText::XreadDecimalAttribute (element, templateKeyModuleID));
        xdevicePhysicalID = 0;
        xdevicePermID = low16 (XRecordText::XreadDecimalAttribute (element, templateKeyPermID));
    }
    else
    {
        xmoduleName = element.getStringAttribute (keyName);
        xmoduleID = low16 (XRecordText::XreadDecimalAttribute (element, keyModuleID));
        xdevicePhysicalID = XRecordText::XreadDecimalAttribute (element, keyPhysicalID);
        xdevicePermID = low16 (XRecordText::XreadDecimalAttribute (element, keyPermID));
    }
    return true;
}

bool XDSPModuleAddress::XwriteXMLAttributes (juce::OutputStream& out) const
{
    if (! writeAttribute (out, keyName, XUtility::XescapeXMLText (xmoduleName)))
        return false;
    if (xmoduleID != 0 && ! writeAttribute (out, keyModuleID, juce::String ((int) xmoduleID)))
        return false;
    if (xdevicePhysicalID != 0 && ! writeAttribute (out, keyPhysicalID, juce::String (xdevicePhysicalID)))
        return false;
    if (xdevicePermID != 0 && ! writeAttribute (out, keyPermID, juce::String ((int) xdevicePermID)))
        return false;
    return true;
}

bool XDSPModuleAddress::XisEqual (const XDSPModuleAddress* other) const
{
    if (other == nullptr || xmoduleName.isEmpty() || other->xmoduleName.isEmpty())
        return false;
    if (xmoduleName != other->xmoduleName)
        return false;
    return xdevicePhysicalID == other->xdevicePhysicalID && xdevicePermID == other->xdevicePermID
        && xmoduleID == other->xmoduleID;
}

bool XDSPModuleAddress::XisSameModuleID (const XDSPModuleAddress* other) const
{
    return other != nullptr && xmoduleID == other->xmoduleID;
}

bool XDSPModuleAddress::XisSameDevice (const XDSPModuleAddress* other) const
{
    return other != nullptr && xdevicePhysicalID == other->xdevicePhysicalID && xdevicePermID == other->xdevicePermID;
}

bool XDSPModuleAddress::XisSameModuleName (const XDSPModuleAddress* other) const
{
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

    size_t textLength = 0;
    while (textLength < numBytes && data[textLength] != 0)
        ++textLength;

    size_t nameLength = textLength;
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
    xmoduleName = XmoduleNameFromBytes (bytes, numBytes);
}
