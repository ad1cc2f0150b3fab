/*
 * Keeps meter readings out of channel listings and presets, while loading and lookup stay those of
 * the inherited single list.
 */
#include "panels/fixed/data/XParameterMeter.h"

int XParameterMeter::XgetChannelEntries (juce::uint8, juce::Array<XDSPControlEntry*>&)
{
    return 0;
}

bool XParameterMeter::XwritePreset (juce::int64 deviceId, XXmlElementWriter& group, int channel)
{
    // Naming XParameterBase steps over the single list's version, which would write the entries.
    return XParameterBase::XwritePreset (deviceId, group, channel);
}

bool XParameterMeter::XapplyPresetXML (juce::int64, const juce::XmlElement&, int)
{
    return false;
}
