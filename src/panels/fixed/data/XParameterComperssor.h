#pragma once
#include "panels/fixed/data/XParameterListGroup.h"

// The group of "COMPRESSOR": lists by P: P 0 threshold, 1 attack, 2 release, 3
// ratio, 4 the compression reading and 61 bypass; a channel gives and writes P
// 61, 3, 2, 1, 0. The reading is never written or applied. "A" is not looked
// at.
class XParameterComperssor : public XParameterListGroup
{
public:
    XParameterComperssor() : XParameterListGroup (XLayout { false, {}, { 0, 1, 2, 3, 4, 61 }, {}, { 61, 3, 2, 1, 0 }, false, {}, { 61, 3, 2, 1, 0 }, 0, {} }) {}

    // The entry of the channel in P's list; null for a P with no list and
    // past the end.
    XDSPControlEntry* XgetEntry (juce::uint8 channel, int parameter) const { return xgroupEntry (parameter, channel); }
};
