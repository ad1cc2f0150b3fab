#pragma once
#include "core/Juce.h"

// What the project and driver-editor title bars have in common: the mode
// label, the mode toggle and the band in the middle of the bar. m is the
// bar's margin, trunc (width x 0.18).
namespace XModeBarParts
{
    int XmarginOf (int width);
    // The bar's texts: a plain font of the 15-point height.
    juce::Font XtextFont();

    // Plain font of the 18-point height, centred, 0xff555555 on 0xff555555.
    void XsetUpModeLabel (juce::Label& label, const juce::String& text);
    // The state of a mode: label text on red (on) or grey (off) in white; the
    // toggle light blue (on) or red (off) with its text and tooltip.
    void XapplyMode (bool on, juce::Label& label, const juce::String& labelText,
                     juce::TextButton& toggle, const juce::String& toggleText, const juce::String& toggleTooltip);

    // The rounded band (m, 3, w - 2m, h - 7), pink when on, else white.
    void XpaintModeBand (juce::Graphics& g, int width, int height, bool on);
    // "-   Zoom   +" centred under the zoom slider, in 0xff555555.
    void XpaintZoomCaption (juce::Graphics& g, int width);
    // The zoom slider's bounds: (w - min (m, 175), 5, 100 or m - 75, 10).
    juce::Rectangle<int> XzoomSliderBounds (int width);
    // Where the project bar's "Project: " caption is drawn: right-aligned, 4
    // pixels before the title starts (m + 60; a right-aligned text drops its
    // trailing space, so the gap is kept here), from 2 pixels after the band's
    // left edge. The specified 50-pixel box cut the English caption itself to
    // "Proje...". A caption still too wide (the Spanish one) is narrowed to no
    // less than this scale before it would be shortened with an ellipsis.
    juce::Rectangle<int> XprojectCaptionBounds (int width);
    constexpr float XPROJECT_CAPTION_MINIMUM_SCALE = 0.8f;
}
