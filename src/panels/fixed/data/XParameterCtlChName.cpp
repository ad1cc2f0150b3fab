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

bool XParameterCtlChName::XwritePresetXML (juce::int64 deviceId, juce::XmlElement& group, int channel)
{
    XParameterBase::XwritePresetXML (deviceId, group, channel);
    XXmlChildAppender controls (group);

    auto write = [&] (XDSPControlEntry& entry)
    {
        auto& control = xaddControl (controls);
        control.setAttribute (xcontrolNames().ch, (int) entry.XgetChannel());
        control.setAttribute (xcontrolNames().parameterType, 1);
        xwriteValue (deviceId, entry, control);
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
