#pragma once
#include "panels/fixed/data/XParameterSingleList.h"

// The group of "METER": the meter readings the pages show, one list. They
// are no setting: a channel gives none, a preset carries only the group's
// "INDEX" (and "FACTORY") and nothing is applied.
class XParameterMeter : public XParameterSingleList
{
public:
    int XgetChannelEntries (juce::uint8 channel, juce::Array<XDSPControlEntry*>& entries) override;
    bool XwritePreset (juce::int64 deviceId, XXmlElementWriter& group, int channel) override;
    bool XapplyPresetXML (juce::int64 deviceId, const juce::XmlElement& group, int channel) override;
};
