/*
 * Paints a column of names in rows of rowHeight, using the colours and alignment of
 * XRotatableLabel. The names stay in the caller's arrays, of which only the pointers are kept, so
 * the arrays must outlive their use here.
 */
#include "ui/kit/XRotatableLabelList.h"

XRotatableLabelList::XRotatableLabelList (juce::Colour background, juce::Colour textCol)
    : XRotatableLabel (background, textCol)
{
}

XRotatableLabelList::~XRotatableLabelList() = default;

void XRotatableLabelList::XsetLabelNames (const juce::String* newNames, int newCount)
{
    names = newNames;
    count = newCount;
}

void XRotatableLabelList::XsetAlternateNames (const juce::String* newNames, int newCount)
{
    // The arrays are read with the same index, so the counts must agree: call XsetLabelNames
    // first. On a mismatch the earlier alternates stay.
    if (newCount == count)
        alternateNames = newNames;
}

void XRotatableLabelList::paint (juce::Graphics& g)
{
    if (names == nullptr || count <= 0)
        return;
    const int w = getWidth();
    const int r = rowHeight;
    if (r <= 0)
        return;

    // Only the rows that meet the area being painted.
    const auto clip = g.getClipBounds();
    const int first = juce::jlimit (0, count, clip.getY() / r);
    // Rounded up to include a partly covered row: with r 20 and a clip from 30 to 75, first is 1
    // and last is 4, so rows 1 to 3 are drawn.
    const int last = juce::jlimit (0, count, (clip.getBottom() + r - 1) / r);

    g.setColour (backgroundColour);
    for (int i = first; i < last; ++i)
        g.fillRect (1, i * r, w - 2, r - 1);

    g.setFont (g.getCurrentFont().withHeight ((float) r));
    g.setColour (textColour);
    const auto justification = XhorizontalJustification().getOnlyHorizontalFlags() | juce::Justification::verticallyCentred;
    for (int i = first; i < last; ++i)
    {
        // An empty alternate falls back to the ordinary name of that row.
        const auto& name = alternateNames != nullptr && alternateNames[i].isNotEmpty() ? alternateNames[i] : names[i];
        g.drawText (name, 5, i * r, w - 10, r, justification, true);
    }
}
