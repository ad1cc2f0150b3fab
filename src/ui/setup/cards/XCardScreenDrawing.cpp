/*
 * Paints frames, captions and a notice at fixed offsets; each function sets its own colour and
 * font and leaves them on the Graphics, so whatever the caller draws next inherits them.
 */
#include "ui/setup/cards/XCardScreenDrawing.h"
#include "text/XLocalisedText.h"

namespace
{
    constexpr float kCaptionFontCardScreenDrawing = 15.0f;
    constexpr float kTitleFont = 12.0f;
    constexpr int kNoOptions = 677;
    constexpr juce::uint32 kRed = 0xffff0000;
}

void XCardScreenDrawing::XdrawSection (juce::Graphics& g, int width, int top, int height, const juce::String& title,
                                       juce::Colour frame, juce::Colour titleColour)
{
    g.setColour (frame);
    // A screen 700 wide gets an outline from x 50 to 650; one narrower than 100 gets a width of 0
    // instead of a negative one.
    g.drawRoundedRectangle (50.0f, (float) top, (float) juce::jmax (0, width - 100), (float) height, 5.0f, 1.0f);
    g.setColour (titleColour);
    g.setFont (kTitleFont);
    g.drawText (title, 55, top + 2, 400, 15, juce::Justification::centredLeft);
}

void XCardScreenDrawing::XdrawCaption (juce::Graphics& g, const juce::String& text, int x, int y, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (kCaptionFontCardScreenDrawing);
    g.drawText (text, x, y, 120, 20, juce::Justification::centredLeft);
}

void XCardScreenDrawing::XdrawNoOptionsNotice (juce::Graphics& g)
{
    g.setColour (juce::Colour (kRed));
    g.setFont (kCaptionFontCardScreenDrawing);
    g.drawText (XgetUIText (kNoOptions), 55, 22, 400, 15, juce::Justification::centredLeft);
}
