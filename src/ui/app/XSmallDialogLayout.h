#pragma once
#include "core/Juce.h"

// The layout and painting the two small input dialogs share (selection and
// text input), for a content of w x h with row height r, in integers:
// c = min(400, w - 60), x = (w - c) / 2, y = (h - 3r - 40) / 2; prompt at
// (x, y, c, r), the field at (x, y + 3r/2, c, r), Ok at (w/2 - 110, h - 40)
// and Cancel at (w/2 + 40, h - 40), both 70 x 30.
struct XSmallDialogLayout
{
    juce::Rectangle<int> prompt, field, ok, cancel;

    static XSmallDialogLayout XcomputeLayout (int width, int height, int rowHeight);

    // The dialog background, then a 1-pixel outline in the dialog text colour.
    static void XpaintBackground (juce::Graphics& g, int width, int height);
};
