#include "panels/fixed/data/XParameterCtlChName.h"

int XParameterCtlChName::XgetChannelEntries (juce::uint8 channel, juce::Array<XDSPControlEntry*>& entries)
{
    int appended = 0;
    for (const auto* list : { &readOnly, &writable })
    {
        auto* entry = xentryAt (*list, channel);
        if (entry == nullptr)
            break;
        entries.add (entry);
        ++appended;
    }
    return appended;
}

bool XParameterCtlChName::XloadControlXML (const juce::XmlElement& element)
{
    readOnly.clear();
    writable.clear();
    xloadEntries (element, [this] (std::unique_ptr<XDSPControlEntry> entry)
    {
        (entry->XgetRW() ? writable : readOnly).push_back (std::move (entry));
    });
    return true;
}

bool XParameterCtlChName::XwritePreset (juce::int64 deviceId, XXmlElementWriter& group, int channel)
{
    XParameterBase::XwritePreset (deviceId, group, channel);

    auto write = [&] (XDSPControlEntry& entry)
    {
        xopenControl (group);
        group.XsetAttribute (xcontrolNames().ch, (int) entry.XgetChannel());
        group.XsetAttribute (xcontrolNames().parameterType, 1);
        xwriteValue (deviceId, entry, group);
        group.XcloseElement();
    };

    if (channel < 0)
    {
        for (auto& entry : writable)
            write (*entry);
        return true;
    }
    auto* entry = xentryAt (writable, channel & 0xFF);
    if (entry == nullptr)
        return false;
    write (*entry);
    return true;
}

bool XParameterCtlChName::XapplyPresetXML (juce::int64 deviceId, const juce::XmlElement& group, int channel)
{
    for (auto* control : group.getChildWithTagNameIterator (XCONTROL_ELEMENT))
    {
        const auto& list = xreadFlag (*control, "PARAMETER_TYPE") ? writable : readOnly;
        auto* entry = xentryAt (list, xposition (*control, channel));
        juce::var value;
        if (entry != nullptr && xreadValue (*control, true, value))
            entry->XupdateDeviceValue (deviceId, value);
    }
    return true;
}
