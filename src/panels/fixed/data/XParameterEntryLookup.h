#pragma once
#include "panels/fixed/data/XParameterBase.h"

// The entry of one channel in a parameter group, through the lookup of the
// group's own class: by channel for the single lists (gain, mute, polarity,
// meter) and the speaker names, by channel and P for the kinds with lists by
// parameter, by channel, band and P for the equalisers. Mixers are addressed
// by row and column and have no entry per channel here. Null when the group
// is not of the kind's class, for a kind outside 0 to 16 and when the group
// holds no such entry.
//
//     auto* gain = data.XgetParameterGroup (0, 0, 0);
//     XDSPControlEntry* entry = XgetGroupEntry (gain, 0, channel, 0, 0);
XDSPControlEntry* XgetGroupEntry (XParameterBase* group, int kind, juce::uint8 channel, int parameter, juce::uint8 band);
