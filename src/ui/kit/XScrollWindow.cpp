/*
 * Adds a background fill and two notifications to the framework viewport. A resize is passed on
 * once the viewport has laid itself out, a scroll when the top left corner of the visible area
 * differs from the one last kept.
 */
#include "ui/kit/XScrollWindow.h"
#include "ui/kit/XPanelColours.h"

XScrollWindow::XScrollWindow() : juce::Viewport (juce::String())
{
    setScrollBarThickness (12);
}

XScrollWindow::~XScrollWindow() = default;

void XScrollWindow::XsetPanelBackground()
{
    fillBackground = true;
    backgroundColour = XgetPanelBackgroundColour();
    repaint();
}

void XScrollWindow::XshowVerticalScrollBarOnly()
{
    setScrollBarsShown (true, false, true, true);
}

void XScrollWindow::XaddListener (XScrollWindowListener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void XScrollWindow::XremoveListener (XScrollWindowListener* listener)
{
    listeners.remove (listener);
}

void XScrollWindow::paint (juce::Graphics& g)
{
    if (fillBackground)
        g.fillAll (backgroundColour);
}

void XScrollWindow::resized()
{
    // Goes first and may itself move the visible area; listeners then hear of the scroll before
    // the resize.
    juce::Viewport::resized();
    listeners.call ([this] (XScrollWindowListener& l) { l.XscrollWindowResized (this); });
}

void XScrollWindow::visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea)
{
    // Only a move is reported; a visible area that only grows or shrinks is not.
    const auto position = newVisibleArea.getPosition();
    if (position == lastPosition)
        return;
    // Kept before the call, so a listener that scrolls again is compared with the new position.
    lastPosition = position;
    listeners.call ([this, position] (XScrollWindowListener& l) { l.XscrollWindowScrolled (this, position.x, position.y); });
}
