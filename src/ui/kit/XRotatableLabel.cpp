/*
 * Paints one caption on a filled background and turns the whole component by a transform. The
 * setters store values that paint and resized read later, so a new text or colour needs a repaint
 * and a new rotation needs a change of size. Subclasses share the stored fields and the horizontal
 * justification.
 */
#include "ui/kit/XRotatableLabel.h"

XRotatableLabel::XRotatableLabel() = default;

XRotatableLabel::XRotatableLabel (juce::Colour background, juce::Colour textCol)
    : textColour (textCol), backgroundColour (background)
{
}

XRotatableLabel::~XRotatableLabel() = default;

void XRotatableLabel::XsetText (const juce::String& newText)
{
    text = newText;
}

void XRotatableLabel::XsetColours (juce::Colour background, juce::Colour textCol)
{
    backgroundColour = background;
    textColour = textCol;
}

void XRotatableLabel::XsetRotationAndAlignment (int newRotation, int newAlignment)
{
    rotation = newRotation;
    alignment = newAlignment;
}

void XRotatableLabel::XsetRowHeight (int height)
{
    // The painting in this class does not use it; XRotatableLabelList takes it as row distance and
    // font height.
    rowHeight = height;
}

void XRotatableLabel::XsetFontHeight (float height)
{
    fontHeight = height;
}

juce::Justification XRotatableLabel::XhorizontalJustification() const
{
    if (alignment == 0)
        return juce::Justification::horizontallyCentred;
    return alignment == 1 ? juce::Justification::left : juce::Justification::right;
}

void XRotatableLabel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setFont (g.getCurrentFont().withHeight (fontHeight));
    g.setColour (textColour);
    const int w = getWidth();
    const int h = getHeight();
    if (text.isNotEmpty() && w > 0 && h > 0)
        // The framework centres a text vertically unless told otherwise: the
        // caption starts at the top.
        g.drawFittedText (text, 0, 0, w, h, XhorizontalJustification().getFlags() | juce::Justification::top, 100);
}

void XRotatableLabel::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    switch (rotation)
    {
        // The arguments are the two rows of the matrix. For a label of 100 by 20, (0, 0) goes to
        // (0, 100) and (100, 0) to (0, 0), so the text reads upwards in an area 20 wide and 100
        // high.
        case 1: setTransform (juce::AffineTransform (0.0f, 1.0f, 0.0f, -1.0f, 0.0f, w)); break;
        case 2: setTransform (juce::AffineTransform (-1.0f, 0.0f, w, 0.0f, -1.0f, h)); break;
        case 3: setTransform (juce::AffineTransform (0.0f, -1.0f, w, 1.0f, 0.0f, 0.0f)); break;
        default: break;
    }
}
