#pragma once
#include "panels/fixed/data/XParameterListGroup.h"

// The parametric equaliser ("EQ"): per band 0 to 7 the lists P 0 level,
// 1 frequency, 2 bandwidth and 3 bypass; P 61, the module bypass, has one
// list for the group. A channel gives, band by band, P 3, 2, 1, 0, then
// P 61, and stops at the first list short of it. Written: the band lists
// P 3, 2, 1, 0 (each for band 0 to 7, with "A"), then P 61.
class XParameterPEQ : public XParameterListGroup
{
public:
    XParameterPEQ()
        : XParameterListGroup (XLayout { true, { 0, 1, 2, 3 }, { 61 }, { 3, 2, 1, 0 }, { 61 }, false,
                                         { 3, 2, 1, 0 }, { 61 }, 0, {} })
    {
    }

    // Null for band 8 or more and for a P other than 0 to 3 and 61.
    XDSPControlEntry* XgetEntry (juce::uint8 channel, juce::uint8 band, int parameter) const
    {
        if (band >= XBAND_COUNT)
            return nullptr;
        return parameter == 61 ? xgroupEntry (parameter, channel) : xbandEntry (parameter, band, channel);
    }
};
