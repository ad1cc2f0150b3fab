#pragma once
#include "core/Juce.h"

// A label that paints its text itself and can be turned by quarter turns, for
// captions along the side of a view. Rotation (applied as the component's
// transform on every resize; w, h its size):
//   0  the transform is left as it was
//   1  (x, y) -> (y, w - x)       a quarter turn anticlockwise
//   2  (x, y) -> (w - x, h - y)   a half turn
//   3  (x, y) -> (w - y, x)       a quarter turn clockwise
// Alignment: 0 centred, 1 left, any other value right; the text starts at the
// top and is fitted into the label (at most 100 lines).
//
// The setters only store: the owner lays out and repaints. Message thread only.
class XRotatableLabel : public juce::Component
{
public:
    XRotatableLabel();
    XRotatableLabel (juce::Colour backgroundColour, juce::Colour textColour);
    ~XRotatableLabel() override;

    void XsetText (const juce::String& text);
    void XsetColours (juce::Colour backgroundColour, juce::Colour textColour);
    void XsetRotationAndAlignment (int rotation, int alignment);
    void XsetRowHeight (int height);
    void XsetFontHeight (float height);

    const juce::String& XgetText() const { return text; }
    int XgetRotation() const { return rotation; }
    int XgetAlignment() const { return alignment; }
    juce::Colour XgetBackgroundColour() const { return backgroundColour; }
    juce::Colour XgetTextColour() const { return textColour; }
    int XgetRowHeight() const { return rowHeight; }
    float XgetFontHeight() const { return fontHeight; }

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    // The horizontal justification of the alignment, without a vertical flag.
    juce::Justification XhorizontalJustification() const;

    int rotation = 0;
    int alignment = 0;
    juce::Colour textColour { 0xff000000 };
    juce::Colour backgroundColour { 0xffffffff };
    int rowHeight = 20;
    juce::String text;
    float fontHeight = 20.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XRotatableLabel)
};
