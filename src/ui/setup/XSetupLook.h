#pragma once
#include <juce_core/juce_core.h>

// The look every setup tab shares: background, section frames and titles,
// row captions, and fields while editable and while read-only.
struct XSetupLook
{
    static constexpr juce::uint32 XBACKGROUND = 0xffbfc6cd;
    static constexpr juce::uint32 XFRAME = 0xffdddddd;
    static constexpr juce::uint32 XTITLE = 0xff5d5d5d;
    static constexpr juce::uint32 XLABEL = 0xff323232;
    static constexpr juce::uint32 XEDITABLE = 0xffededed;
    static constexpr juce::uint32 XREADONLY = 0xffaaaaaa;
};
