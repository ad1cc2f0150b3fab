#pragma once
#include "core/Juce.h"

// The console's tooltip window: the framework's, except that a mouse press
// anywhere hides a showing tip at once, while the press is still being
// delivered.
//
// The framework notes the press and takes the tip down at its next poll, a
// tenth of a second later. By then the pressed view has often repainted
// itself (selected) under the tip, which the display clips, and has opened its
// popup menu over part of the tip. When the tip goes, the display hands back
// only the part the menu does not cover; a view's repaint of a strip of its
// edge that reaches none of its corners draws the plain border, not the
// selection outline, so that strip keeps the unselected look. Taken down
// during the press, the tip is gone before any repaint of the press reaches
// the display, and the view is painted whole, the tip's area with it.
//
//     tooltipWindow = std::make_unique<XTooltipWindow>();   // one per application
class XTooltipWindow : public juce::TooltipWindow
{
public:
    XTooltipWindow() = default;

private:
    // Called for every press in the application (the window is a global mouse
    // listener), after the pressed component's own handler, whose repaints
    // are only queued by then. It takes the place of the framework's handler,
    // which only marks the tip for its next poll.
    void mouseDown (const juce::MouseEvent& e) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTooltipWindow)
};
