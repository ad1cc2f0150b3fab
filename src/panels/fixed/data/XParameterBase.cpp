#include "panels/fixed/data/XParameterBase.h"
#include "core/util/XUtility.h"
#include <string>

bool XParameterBase::XloadControlXML (const juce::XmlElement& element)
{
    index = (juce::uint8) (element.getIntAttribute ("INDEX", 0) & 0xFF);
    factory = xreadFlag (element, "FACTORY");
    return true;
}

bool XParameterBase::XwritePresetXML (juce::int64 deviceId, juce::XmlElement& group, int channel)
{
    XXmlTreeWriter out (group);
    return XwritePreset (deviceId, out, channel);
}

bool XParameterBase::XwritePreset (juce::int64, XXmlElementWriter& group, int)
{
    static const juce::Identifier indexName ("INDEX"), factoryName ("FACTORY");
    group.XsetAttribute (indexName, (int) index);
    if (factory)
        group.XsetAttribute (factoryName, juce::String ("1"));
    return true;
}

bool XParameterBase::XapplyPresetXML (juce::int64, const juce::XmlElement&, int)
{
    return false;
}

XDSPControlEntry* XParameterBase::xentryAt (const XControlEntryList& list, int position)
{
    if (position < 0 || position >= (int) list.size())
        return nullptr;
    return list[(size_t) position].get();
}

void XParameterBase::xloadEntries (const juce::XmlElement& element,
                                   const std::function<void (std::unique_ptr<XDSPControlEntry>)>& adopt)
{
    XParameterBase::XloadControlXML (element);
    for (auto* child : element.getChildWithTagNameIterator (XCONTROL_ELEMENT))
    {
        auto entry = std::make_unique<XDSPControlEntry>();
        entry->XloadXML (child);
        adopt (std::move (entry));
    }
}

int XParameterBase::xreadNumber (const juce::XmlElement& control, const char* name, int fallback)
{
    if (! control.hasAttribute (name))
        return fallback;
    // Files come from outside: a number past the int range saturates instead
    // of overflowing.
    return XUtility::XreadLeadingInteger (control.getStringAttribute (name));
}

bool XParameterBase::xreadFlag (const juce::XmlElement& control, const char* name)
{
    return control.getBoolAttribute (name, false);
}

int XParameterBase::xposition (const juce::XmlElement& control, int channel)
{
    const int position = channel >= 0 ? channel : xreadNumber (control, "CH", -1);
    return position & 0xFF;
}

bool XParameterBase::xreadValue (const juce::XmlElement& control, bool byteBlock, juce::var& value)
{
    if (! control.hasAttribute ("V"))
        return false;
    const auto text = control.getStringAttribute ("V");
    if (byteBlock)
    {
        value = juce::var (XdecodeHexBytes (text));
    }
    else
    {
        value = XUtility::XreadLeadingInteger (text);
    }
    return true;
}

const XParameterBase::XControlNames& XParameterBase::xcontrolNames()
{
    static const XControlNames names;
    return names;
}

void XParameterBase::xopenControl (XXmlElementWriter& group)
{
    static const juce::Identifier tag (XCONTROL_ELEMENT);
    group.XopenElement (tag);
}

void XParameterBase::xwriteValue (juce::int64 deviceId, XDSPControlEntry& entry, XXmlElementWriter& control)
{
    entry.XwriteValue (deviceId, control);
}

juce::MemoryBlock XParameterBase::XdecodeHexBytes (const juce::String& text)
{
    std::string bytes;
    int high = -1;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const int digit = juce::CharacterFunctions::getHexDigitValue (*p);
        if (digit < 0)
            continue;
        if (high < 0)
        {
            high = digit;
            continue;
        }
        bytes.push_back ((char) ((high << 4) | digit));
        high = -1;
    }
    return juce::MemoryBlock (bytes.data(), bytes.size());
}
