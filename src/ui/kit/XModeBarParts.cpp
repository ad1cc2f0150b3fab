/*
 * Supplies shared geometry, colours and fonts for title bars with a mode. Positions derive from
 * XmarginOf, so the band, the zoom slider and the captions move together when the width changes.
 * Label and toggle need XsetUpModeLabel first and then XapplyMode at each change of mode, while
 * the band is painted separately and must be given the same state.
 */
#include "ui/kit/XModeBarParts.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XFontSizes.h"

juce::Font XModeBarParts::XtextFont()
{
    return juce::Font (XFontSizes::XgetFontSizes().height15, juce::Font::plain);
}

int XModeBarParts::XmarginOf (int width)
{
    // The cast cuts the fraction: a width of 999 gives 179.82 and so 179.
    return (int) ((double) width * 0.18);
}

void XModeBarParts::XsetUpModeLabel (juce::Label& label, const juce::String& text)
{
    label.setFont (juce::Font (XFontSizes::XgetFontSizes().height18, juce::Font::plain));
    label.setJustificationType (juce::Justification::centred);
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff555555));
    // Text and background share one grey, so the text cannot be seen until XapplyMode turns it
    // white.
    label.setColour (juce::Label::textColourId, juce::Colour (0xff555555));
}

void XModeBarParts::XapplyMode (bool on, juce::Label& label, const juce::String& labelText,
                                juce::TextButton& toggle, const juce::String& toggleText,
                                const juce::String& toggleTooltip)
{
    toggle.setColour (juce::TextButton::buttonColourId, juce::Colour (on ? 0xffadd8e6 : 0xffff0000));
    toggle.setButtonText (toggleText);
    toggle.setTooltip (toggleTooltip);
    label.setText (labelText, juce::dontSendNotification);
    label.setColour (juce::Label::backgroundColourId, juce::Colour (on ? 0xffff0000 : 0xff555555));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
}

void XModeBarParts::XpaintModeBand (juce::Graphics& g, int width, int height, bool on)
{
    const int m = XmarginOf (width);
    g.setColour (on ? juce::Colour (0xffffc0cb) : juce::Colours::white);
    // Leaves 3 pixels above the band and 4 below.
    g.fillRoundedRectangle (juce::Rectangle<int> (m, 3, width - 2 * m, height - 7).toFloat(), 10.0f);
}

void XModeBarParts::XpaintZoomCaption (juce::Graphics& g, int width)
{
    const int m = XmarginOf (width);
    g.setColour (juce::Colour (0xff555555));
    g.setFont (XtextFont());
    // Uses the slider's left edge and width so that the caption stays centred under it. In a bar
    // 500 wide the margin is 90, which leaves 15 pixels; below a margin of 75 the width is held at
    // 0.
    g.drawText (XgetUIText (346), width - juce::jmin (m, 175), 13, juce::jmax (0, m > 175 ? 100 : m - 75), 15,
                juce::Justification::centred, true);
}

juce::Rectangle<int> XModeBarParts::XzoomSliderBounds (int width)
{
    const int m = XmarginOf (width);
    // Both cases agree at a margin of 175, where m - 75 is 100, so the slider does not jump as the
    // bar is resized.
    return { width - juce::jmin (m, 175), 5, m >= 176 ? 100 : m - 75, 10 };
}

juce::Rectangle<int> XModeBarParts::XprojectCaptionBounds (int width)
{
    const int m = XmarginOf (width);
    // With a margin of 180 the box runs from 182 to 236.
    return { m + 2, 2, 54, 25 };
}
