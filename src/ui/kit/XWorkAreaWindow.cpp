/*
 * Keeps a background fill that the setters change and paint draws, and passes a left press on to
 * the registered listeners.
 */
#include "ui/kit/XWorkAreaWindow.h"

XWorkAreaWindow::XWorkAreaWindow() = default;

int XWorkAreaWindow::XgetAvailableHeight() const
{
    // A parent wins even when its height is 0; the primary monitor is asked only while there is no
    // parent.
    if (auto* parent = getParentComponent())
        return parent->getHeight();
    // The user area leaves out space the system reserves, such as a task bar.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea.getHeight();
    return 0;
}
XWorkAreaWindow::~XWorkAreaWindow() = default;

void XWorkAreaWindow::XaddListener (XWorkAreaWindowListener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void XWorkAreaWindow::XremoveListener (XWorkAreaWindowListener* listener)
{
    listeners.remove (listener);
}

void XWorkAreaWindow::XsetFillBackground (bool fill)
{
    fillBackground = fill;
    repaint();
}

void XWorkAreaWindow::XsetBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
    repaint();
}

void XWorkAreaWindow::paint (juce::Graphics& g)
{
    if (fillBackground)
        g.fillAll (backgroundColour);
}

void XWorkAreaWindow::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
        listeners.call ([] (XWorkAreaWindowListener& l) { l.XworkAreaWindowClicked(); });
}
