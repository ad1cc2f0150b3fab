#pragma once
#include "ui/kit/XRotatableLabel.h"

// A column of captions, one per row of the row height: each row a band of the
// background colour (1 pixel in from the sides, a 1-pixel gap below) with its
// name in the text colour, font height = row height, shortened with an
// ellipsis. An alternate name that is not empty is shown instead of the name.
// Turns like XRotatableLabel. Nothing is painted without names.
//
// The list does not own the name arrays: the owner keeps them alive while the
// list is shown. Message thread only.
class XRotatableLabelList : public XRotatableLabel
{
public:
    XRotatableLabelList (juce::Colour backgroundColour, juce::Colour textColour);
    ~XRotatableLabelList() override;

    // names: an array of count strings (or none).
    void XsetLabelNames (const juce::String* names, int count);
    // Stored only when count equals the list's count; otherwise ignored.
    void XsetAlternateNames (const juce::String* names, int count);

    int XgetCount() const { return count; }
    const juce::String* XgetAlternateNames() const { return alternateNames; }

    void paint (juce::Graphics& g) override;

private:
    int count = 0;
    const juce::String* names = nullptr;
    const juce::String* alternateNames = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XRotatableLabelList)
};
