#include "ui/editors/XNetworkViewPanel.h"
#include "ui/editors/XNetworkViewDisplay.h"
#include "ui/editors/XPanelListeners.h"

XNetworkViewPanel::XNetworkViewPanel()
{
    setName ("NetworkViewPanel");
    viewport.XsetPanelBackground();
    addAndMakeVisible (viewport);
}

XNetworkViewPanel::~XNetworkViewPanel()
{
    viewport.setViewedComponent (nullptr, false);
}

void XNetworkViewPanel::XaddListener (XNetworkViewPanelListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XNetworkViewPanel::XremoveListener (XNetworkViewPanelListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void XNetworkViewPanel::XnotifyNewProject (const juce::Array<juce::uint64>& deviceIds)
{
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->XnetworkViewNewProjectHandler (deviceIds);
}

void XNetworkViewPanel::XsetDisplay (std::unique_ptr<XNetworkViewDisplay> newDisplay)
{
    viewport.setViewedComponent (nullptr, false);
    display = std::move (newDisplay);
    if (display != nullptr)
    {
        display->setSize (juce::jmax (1, getWidth()), juce::jmax (1, getHeight()));
        viewport.setViewedComponent (display.get(), false);
    }
}

void XNetworkViewPanel::resized()
{
    viewport.setBounds (getLocalBounds());
    if (display != nullptr)
        display->setSize (juce::jmax (display->getWidth(), getWidth()), juce::jmax (display->getHeight(), getHeight()));
}
