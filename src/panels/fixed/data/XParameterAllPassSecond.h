#pragma once
#include "panels/fixed/data/XParameterListGroup.h"

// The group of "ALLPASS": lists by P: P 0, 1 and 2; a channel gives P 2, 1, 0.
class XParameterAllPassSecond : public XParameterListGroup
{
public:
    XParameterAllPassSecond() : XParameterListGroup (XLayout { false, {}, { 0, 1, 2 }, {}, { 2, 1, 0 }, false, {}, { 0, 1, 2 }, 0, {} }) {}

    // The entry of the channel in P's list; null for a P with no list and
    // past the end.
    XDSPControlEntry* XgetEntry (juce::uint8 channel, int parameter) const { return xgroupEntry (parameter, channel); }
};
