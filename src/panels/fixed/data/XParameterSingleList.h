#pragma once
#include "panels/fixed/data/XParameterBase.h"

// A kind with one list holding every entry of its element, one entry per
// channel (gain, mute, polarity; the meter readings). A channel gives its
// entry; the elements it writes carry "CH" and "V" only, and an element is
// applied to the one list whatever its "PARAMETER_TYPE".
class XParameterSingleList : public XParameterBase
{
public:
    int XgetChannelEntries (juce::uint8 channel, juce::Array<XDSPControlEntry*>& entries) override;
    bool XloadControlXML (const juce::XmlElement& element) override;
    bool XwritePreset (juce::int64 deviceId, XXmlElementWriter& group, int channel) override;
    bool XapplyPresetXML (juce::int64 deviceId, const juce::XmlElement& group, int channel) override;

    // The entry of the channel, or null past the end.
    XDSPControlEntry* XgetEntry (juce::uint8 channel) const { return xentryAt (entries, channel); }

protected:
    XControlEntryList entries;
};
