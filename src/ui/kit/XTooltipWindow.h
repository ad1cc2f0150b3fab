#pragma once
#include "core/Juce.h"

// The console's tooltip window: the framework's, except that a mouse press
// anywhere hides a showing tip at once, while the press is still being
// delivered.
//
// The framework notes the press and takes the tip down at its next poll, a
// tenth of a second later. By then the pressed view has often repainted
// itself (selected) under the tip, which the display clips, and has opened its
// popup menu over part of the tip. The display then hands back the uncovered
// area in pieces cut by the menu, and a view repainted piecewise along its
// edge shows its plain border in place of its selection outline. Taken down
// during the press, the tip is gone before any repaint of the press reaches
// the display, so the view is painted whole with the tip's area in it.
//
//     tooltipWindow = std::make_unique<XTooltipWindow>();   // one per application
class XTooltipWindow : public juce::TooltipWindow
{
public:
    XTooltipWindow() = default;

private:
    // Called for every press in the application (the window is a global mouse
    // listener), after the pressed component's own handler. It takes the place
    // of the framework's handler, which only marks the tip for its next poll.
    void mouseDown (const juce::MouseEvent& e) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTooltipWindow)
};
