#pragma once
#include "panels/fixed/data/XParameterListGroup.h"

// The group of "DELAY": lists by P: P 0 (delay) and P 61; a channel gives its
// P 61, then its P 0 entry.
class XParameterDelay : public XParameterListGroup
{
public:
    XParameterDelay() : XParameterListGroup (XLayout { false, {}, { 0, 61 }, {}, { 61, 0 }, false, {}, { 0, 61 }, 0, {} }) {}

    // The entry of the channel in P's list; null for a P with no list and
    // past the end.
    XDSPControlEntry* XgetEntry (juce::uint8 channel, int parameter) const { return xgroupEntry (parameter, channel); }
};
