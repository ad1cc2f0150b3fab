#pragma once
#include "panels/fixed/data/XParameterListGroup.h"

// The group of "FIR": lists by P: P 62 and P 6 (the coefficients, stored as
// hex byte blocks); a channel gives its P 62 and its P 6 entry, each when its
// list reaches the channel; written 6, then 62; an element without
// "PARAMETER_TYPE" is not applied.
class XParameterFIR : public XParameterListGroup
{
public:
    XParameterFIR() : XParameterListGroup (XLayout { false, {}, { 62, 6 }, {}, { 62, 6 }, true, {}, { 6, 62 }, -1, { 6 } }) {}

    // The entry of the channel in P's list; null for a P with no list and
    // past the end.
    XDSPControlEntry* XgetEntry (juce::uint8 channel, int parameter) const { return xgroupEntry (parameter, channel); }
};
