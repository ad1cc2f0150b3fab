#include "panels/fixed/data/XDeviceLinkEntry.h"
#include "core/util/XUtility.h"

namespace
{
    int readNumberDeviceLinkEntry (const juce::XmlElement& element, const char* name, int fallback)
    {
        if (! element.hasAttribute (name))
            return fallback;
        return XUtility::XreadLeadingInteger (element.getStringAttribute (name));
    }

    // Leading blanks, one sign, then decimal digits up to the first other
    // character, taken modulo 2^64: a device id written with its top bit set
    // (negative as a signed number, or its unsigned form) reads back as
    // written, without overflow.
    juce::int64 readDeviceID (const juce::String& text)
    {
        auto p = text.getCharPointer().findEndOfWhitespace();
        bool negative = false;
        if (*p == '-' || *p == '+')
            negative = p.getAndAdvance() == '-';
        juce::uint64 value = 0;
        for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
            value = value * 10u + (juce::uint64) (c - '0');
        if (negative)
            value = 0u - value;
        return (juce::int64) value;
    }
}

bool XDeviceLinkEntry::XloadXML (const juce::XmlElement& element)
{
    deviceId = readDeviceID (element.getStringAttribute ("ID"));
    direction = readNumberDeviceLinkEntry (element, "IO", 0);
    linkGroup = readNumberDeviceLinkEntry (element, "LINK_CH", -1);
    channel = (juce::uint8) (readNumberDeviceLinkEntry (element, "CH", 0) & 0xFF);
    return linkGroup >= 0;
}

bool XDeviceLinkEntry::XsaveXML (juce::OutputStream& stream) const
{
    auto attribute = [&stream] (const char* name, const juce::String& value)
    {
        return XUtility::XwriteStringToStream (stream, juce::String (" ") + name + "=\"" + value + "\"");
    };
    return XUtility::XwriteStringToStream (stream, "\n<DEVICE")
        && attribute ("ID", juce::String (deviceId))
        && attribute ("IO", juce::String (direction))
        && attribute ("CH", juce::String ((int) channel))
        && attribute ("LINK_CH", juce::String (linkGroup))
        && XUtility::XwriteStringToStream (stream, ">\n</DEVICE>");
}
