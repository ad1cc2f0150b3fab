#pragma once
#include "core/Juce.h"

// What a front-panel page asks of its editor: another page to be shown.
//
//     action 0   the channel page of 'channel' on the side (0 inputs, 1 outputs)
//     action 1   the input compressors page
//     action 2-7 the pages of kinds 8 to 13 (kind = action + 6) for a channel
//
// The pages call it on the message thread; the editor is the only listener.
class XProcessorPanelActionListener
{
public:
    virtual ~XProcessorPanelActionListener() = default;
    virtual void XperformPanelAction (int action, int side, juce::uint8 channel) = 0;
};
