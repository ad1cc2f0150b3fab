#pragma once
#include "panels/fixed/data/XParameterListGroup.h"

// The group of "HPF" and "LPF": lists by P: the shelving lists (P 0, 1, 2, 61;
// a channel gives P 61, 2, 1, 0), written in the reverse order 61, 2, 1, 0.
class XParameterHLPF : public XParameterListGroup
{
public:
    XParameterHLPF() : XParameterListGroup (XLayout { false, {}, { 0, 1, 2, 61 }, {}, { 61, 2, 1, 0 }, false, {}, { 61, 2, 1, 0 }, 0, {} }) {}

    // The entry of the channel in P's list; null for a P with no list and
    // past the end.
    XDSPControlEntry* XgetEntry (juce::uint8 channel, int parameter) const { return xgroupEntry (parameter, channel); }
};
