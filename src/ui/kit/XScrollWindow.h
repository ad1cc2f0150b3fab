#pragma once
#include "core/Juce.h"

class XScrollWindow;

class XScrollWindowListener
{
public:
    virtual ~XScrollWindowListener() = default;
    // After a resize, once the window has updated its visible area.
    virtual void XscrollWindowResized (XScrollWindow* window) = 0;
    // The visible area moved to (x, y) of the viewed component.
    virtual void XscrollWindowScrolled (XScrollWindow* window, int x, int y) = 0;
};

// A framework viewport with 12-pixel scroll bars and an optional background
// fill; dialogs and workspace panels host their content in one. The owner sets
// the viewed component.
//
// Listeners are not owned, each is added once, null is refused; they are
// called newest first and one may remove itself during its call.
// Message thread only.
class XScrollWindow : public juce::Viewport
{
public:
    XScrollWindow();
    ~XScrollWindow() override;

    // Fills the window with the workspace panels' shared background colour.
    void XsetPanelBackground();
    // A vertical scroll bar when needed, never a horizontal one; scrolling
    // without a bar stays possible both ways.
    void XshowVerticalScrollBarOnly();

    void XaddListener (XScrollWindowListener* listener);
    void XremoveListener (XScrollWindowListener* listener);

    bool XisFillingBackground() const { return fillBackground; }
    juce::Colour XgetBackgroundColour() const { return backgroundColour; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;

private:
    bool fillBackground = false;
    juce::Colour backgroundColour { juce::Colours::white };
    juce::ListenerList<XScrollWindowListener> listeners;
    juce::Point<int> lastPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XScrollWindow)
};
