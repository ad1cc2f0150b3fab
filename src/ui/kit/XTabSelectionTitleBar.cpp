/*
 * Builds one tab per name and turns the framework's tab-change callback into listener calls. The
 * index is kept on the way, so the selected tab can also be asked for later.
 */
#include "ui/kit/XTabSelectionTitleBar.h"

XTabSelectionTitleBar::XTabSelectionTitleBar (const juce::StringArray& tabNames, juce::Colour tabColour)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    // The first tab added becomes current and runs currentTabChanged from here, before a listener
    // can be registered.
    for (auto& name : tabNames)
    {
        auto* placeholder = new juce::Component();
        placeholder->setSize (0, 0);
        addTab (name, tabColour, placeholder, true);
    }
    setTabBarDepth (25);
}

// The framework's destructor removes the tabs and deletes their placeholders;
// by then this class's currentTabChanged no longer runs, so no listener hears
// of it.
XTabSelectionTitleBar::~XTabSelectionTitleBar() = default;

void XTabSelectionTitleBar::XaddListener (XTabSelectionTitleBarListener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void XTabSelectionTitleBar::XremoveListener (XTabSelectionTitleBarListener* listener)
{
    listeners.remove (listener);
}

void XTabSelectionTitleBar::currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName)
{
    // Set first, so a listener that asks XgetSelectedTab gets the new index.
    selectedTab = newCurrentTabIndex;
    listeners.call ([&] (XTabSelectionTitleBarListener& l) { l.XtabSelectionChanged (newCurrentTabIndex, newCurrentTabName); });
}

void XTabSelectionTitleBar::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    // Drawn after the framework's own painting, which could otherwise cover the frame.
    g.setColour (juce::Colour (0xff808080));
    g.drawRect (getLocalBounds(), 1);
}
