#include "panels/fixed/data/XParameterMeter.h"

int XParameterMeter::XgetChannelEntries (juce::uint8, juce::Array<XDSPControlEntry*>&)
{
    return 0;
}

bool XParameterMeter::XwritePresetXML (juce::int64 deviceId, juce::XmlElement& group, int channel)
{
    return XParameterBase::XwritePresetXML (deviceId, group, channel);
}

bool XParameterMeter::XapplyPresetXML (juce::int64, const juce::XmlElement&, int)
{
    return false;
}
