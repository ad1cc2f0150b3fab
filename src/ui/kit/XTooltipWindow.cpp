/*
 * Takes a showing tip down within the mouse press itself.
 */
#include "ui/kit/XTooltipWindow.h"

void XTooltipWindow::mouseDown (const juce::MouseEvent&)
{
    hideTip();
}
