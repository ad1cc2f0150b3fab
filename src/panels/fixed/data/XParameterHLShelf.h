#pragma once
#include "panels/fixed/data/XParameterListGroup.h"

// The group of "LOW_SHELF" and "HIGH_SHELF": lists by P: P 0, 1, 2 and 61; a
// channel gives P 61, 2, 1, 0; written in the order 0, 1, 2, 61.
class XParameterHLShelf : public XParameterListGroup
{
public:
    XParameterHLShelf() : XParameterListGroup (XLayout { false, {}, { 0, 1, 2, 61 }, {}, { 61, 2, 1, 0 }, false, {}, { 0, 1, 2, 61 }, 0, {} }) {}

    // The entry of the channel in P's list; null for a P with no list and
    // past the end.
    XDSPControlEntry* XgetEntry (juce::uint8 channel, int parameter) const { return xgroupEntry (parameter, channel); }
};
