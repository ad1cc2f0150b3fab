#pragma once
#include "core/Juce.h"
#include "ui/kit/XScrollWindow.h"
#include <memory>

class XNetworkViewDisplay;
class XNetworkViewPanelListener;

// The panel of the network view: a scroll window showing the network view
// display, and the list of its listeners (the console). Its toolbar and
// requests come with the network view's tiles.
//
// Listeners are not owned, each is added once; message thread only.
class XNetworkViewPanel : public juce::Component
{
public:
    XNetworkViewPanel();
    ~XNetworkViewPanel() override;

    void XaddListener (XNetworkViewPanelListener* listener);
    void XremoveListener (XNetworkViewPanelListener* listener);
    bool XhasListener (XNetworkViewPanelListener* listener) const { return listeners.contains (listener); }
    // The devices chosen for a new project go to every listener, newest first.
    void XnotifyNewProject (const juce::Array<juce::uint64>& deviceIds);

    // Takes the display and shows it in the panel's scroll window.
    void XsetDisplay (std::unique_ptr<XNetworkViewDisplay> display);
    XNetworkViewDisplay* XgetDisplay() const { return display.get(); }
    XScrollWindow& XgetViewport() { return viewport; }

    void resized() override;

private:
    XScrollWindow viewport;
    std::unique_ptr<XNetworkViewDisplay> display;
    juce::Array<XNetworkViewPanelListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkViewPanel)
};
