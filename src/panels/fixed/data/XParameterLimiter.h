#pragma once
#include "panels/fixed/data/XParameterListGroup.h"

// The group of "LIMITER": lists by P: P 0 threshold, 1 release, 2 the gain-
// reduction reading and 61 bypass; a channel gives P 61, 1, 0 and writes P 61,
// 0, 1. The reading is never written or applied. "A" is not looked at.
class XParameterLimiter : public XParameterListGroup
{
public:
    XParameterLimiter() : XParameterListGroup (XLayout { false, {}, { 0, 1, 2, 61 }, {}, { 61, 1, 0 }, false, {}, { 61, 0, 1 }, 0, {} }) {}

    // The entry of the channel in P's list; null for a P with no list and
    // past the end.
    XDSPControlEntry* XgetEntry (juce::uint8 channel, int parameter) const { return xgroupEntry (parameter, channel); }
};
