#pragma once
#include "panels/fixed/data/XParameterBase.h"

// The speaker channel names ("SPEAKER_CH_NAME"), held by the device as byte
// blocks: the entries with RW false in one list and those with RW true (the
// writable names) in the other. A channel gives its RW-false, then its
// RW-true entry. Only the RW-true entries are written ("PARAMETER_TYPE" 1);
// applying takes "PARAMETER_TYPE" as a flag choosing the list and decodes
// "V" from hex digits into a block.
class XParameterCtlChName : public XParameterBase
{
public:
    int XgetChannelEntries (juce::uint8 channel, juce::Array<XDSPControlEntry*>& entries) override;
    bool XloadControlXML (const juce::XmlElement& element) override;
    bool XwritePreset (juce::int64 deviceId, XXmlElementWriter& group, int channel) override;
    bool XapplyPresetXML (juce::int64 deviceId, const juce::XmlElement& group, int channel) override;

    // The writable name entry of the channel, or null.
    XDSPControlEntry* XgetEntry (juce::uint8 channel) const { return xentryAt (writable, channel); }

private:
    XControlEntryList readOnly;   // RW false
    XControlEntryList writable;   // RW true
};
