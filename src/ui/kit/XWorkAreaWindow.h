#pragma once
#include "core/Juce.h"

class XWorkAreaWindowListener
{
public:
    virtual ~XWorkAreaWindowListener() = default;
    virtual void XworkAreaWindowClicked() = 0;
};

// A plain component with an optional background fill (transparent until set)
// that reports left-button presses; several dialog screens derive from it.
// Right presses and drags report nothing.
//
// Listeners are not owned, each is added once, null is refused; they are
// called newest first and one may remove itself during its call.
// Message thread only.
class XWorkAreaWindow : public juce::Component
{
public:
    XWorkAreaWindow();
    ~XWorkAreaWindow() override;

    void XaddListener (XWorkAreaWindowListener* listener);
    void XremoveListener (XWorkAreaWindowListener* listener);

    // The fill, off at first, and its colour, 0x00000000 at first.
    void XsetFillBackground (bool fill);
    void XsetBackgroundColour (juce::Colour colour);
    bool XisFillingBackground() const { return fillBackground; }
    juce::Colour XgetBackgroundColour() const { return backgroundColour; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // The height a screen may fill: its parent's, or the main monitor's user
    // area without a parent (0 without either).
    int XgetAvailableHeight() const;

private:
    bool fillBackground = false;
    juce::Colour backgroundColour { 0x00000000 };
    juce::ListenerList<XWorkAreaWindowListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XWorkAreaWindow)
};
