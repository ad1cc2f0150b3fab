/*
 * Computes the rectangles of a small input dialog by integer arithmetic and paints its background
 * and outline.
 */
#include "ui/app/XSmallDialogLayout.h"
#include "ui/app/XBaseDialog.h"

XSmallDialogLayout XSmallDialogLayout::XcomputeLayout (int w, int h, int r)
{
    const int c = juce::jmin (400, w - 60);
    const int x = (w - c) / 2;
    // Centres three rows above the 40 pixels kept for the buttons: h = 200 and r = 25 give y = 42,
    // with the field at 42 + 37 = 79.
    const int y = (h - 3 * r - 40) / 2;

    XSmallDialogLayout layout;
    layout.prompt = { x, y, c, r };
    layout.field = { x, y + r * 3 / 2, c, r };
    layout.ok = { w / 2 - 110, h - 40, XBaseDialog::XBUTTON_WIDTH, XBaseDialog::XBUTTON_HEIGHT };
    layout.cancel = { w / 2 + 40, h - 40, XBaseDialog::XBUTTON_WIDTH, XBaseDialog::XBUTTON_HEIGHT };
    return layout;
}

void XSmallDialogLayout::XpaintBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (juce::Colour (XBaseDialog::XBACKGROUND_COLOUR));
    g.setColour (juce::Colour (XBaseDialog::XTEXT_COLOUR));
    g.drawRect (0, 0, width, height, 1);
}
