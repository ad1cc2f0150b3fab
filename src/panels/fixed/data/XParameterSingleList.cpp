/*
 * Holds one list in loading order and takes an entry's position in it as its channel. Loading
 * replaces the whole list; listing, writing and applying then find an entry by position, except
 * that a negative channel writes every entry.
 */
#include "panels/fixed/data/XParameterSingleList.h"

int XParameterSingleList::XgetChannelEntries (juce::uint8 channel, juce::Array<XDSPControlEntry*>& result)
{
    auto* entry = xentryAt (entries, channel);
    if (entry == nullptr)
        return 0;
    result.add (entry);
    return 1;
}

bool XParameterSingleList::XloadControlXML (const juce::XmlElement& element)
{
    // Deletes the former entries, so pointers given out before a reload must not be used after it.
    entries.clear();
    xloadEntries (element, [this] (std::unique_ptr<XDSPControlEntry> entry) { entries.push_back (std::move (entry)); });
    return true;
}

bool XParameterSingleList::XwritePreset (juce::int64 deviceId, XXmlElementWriter& group, int channel)
{
    XParameterBase::XwritePreset (deviceId, group, channel);

    auto write = [&] (XDSPControlEntry& entry)
    {
        xopenControl (group);
        group.XsetAttribute (xcontrolNames().ch, (int) entry.XgetChannel());
        xwriteValue (deviceId, entry, group);
        group.XcloseElement();
    };

    if (channel < 0)
    {
        for (auto& entry : entries)
            write (*entry);
        return true;
    }
    // The low 8 bits choose the position. Past the end the method returns false, with the base's
    // part already written.
    auto* entry = xentryAt (entries, channel & 0xFF);
    if (entry == nullptr)
        return false;
    write (*entry);
    return true;
}

bool XParameterSingleList::XapplyPresetXML (juce::int64 deviceId, const juce::XmlElement& group, int channel)
{
    for (auto* control : group.getChildWithTagNameIterator (XCONTROL_ELEMENT))
    {
        auto* entry = xentryAt (entries, xposition (*control, channel));
        juce::var value;
        // An element without an entry or a readable value is skipped, and the result stays true.
        if (entry != nullptr && xreadValue (*control, false, value))
            entry->XupdateDeviceValue (deviceId, value);
    }
    return true;
}
