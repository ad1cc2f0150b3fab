#pragma once
#include "panels/fixed/data/XParameterListGroup.h"

// The dynamic equaliser ("DYMEQ"): per band 0 to 7 the lists P 2 filter
// type, 15 user mode, 3 level, 4 frequency, 5 bandwidth, 7 threshold,
// 8 attack, 9 release, 10 ratio, 11 the active-ratio reading and 6 filter
// bypass; P 62 (module bypass) and P 1 (channel bypass) have one list for
// the group. A channel gives, band by band, P 2, 15, 3, 4, 5, 7, 8, 9, 10, 6,
// then P 62 and P 1, leaving out the lists short of it; written in the same
// order. The reading is never written or applied; an element without
// "PARAMETER_TYPE" is not applied.
class XParameterDymeq : public XParameterListGroup
{
public:
    XParameterDymeq()
        : XParameterListGroup (XLayout { true, { 2, 15, 3, 4, 5, 7, 8, 9, 10, 11, 6 }, { 62, 1 },
                                         { 2, 15, 3, 4, 5, 7, 8, 9, 10, 6 }, { 62, 1 }, true,
                                         { 2, 15, 3, 4, 5, 7, 8, 9, 10, 6 }, { 62, 1 }, -1, {} })
    {
    }

    // Null for band 8 or more and for a P other than 1 to 11, 15 and 62
    // (P 1 and 62 are the group's).
    XDSPControlEntry* XgetEntry (juce::uint8 channel, juce::uint8 band, int parameter) const
    {
        if (band >= XBAND_COUNT)
            return nullptr;
        return (parameter == 1 || parameter == 62) ? xgroupEntry (parameter, channel)
                                                   : xbandEntry (parameter, band, channel);
    }
};
