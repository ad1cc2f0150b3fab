#pragma once
#include "core/Juce.h"

class XTabSelectionTitleBarListener
{
public:
    virtual ~XTabSelectionTitleBarListener() = default;
    virtual void XtabSelectionChanged (int index, const juce::String& name) = 0;
};

// A row of tabs along the top (depth 25) that reports which tab is selected;
// each tab holds an empty 0 x 0 placeholder, so the bar is only its tabs.
// Painted with a 1-pixel frame in 0xff808080 around it.
//
// Listeners are not owned, each is added once, null is refused; they are
// called newest first and one may remove itself during its call.
// Message thread only.
class XTabSelectionTitleBar : public juce::TabbedComponent
{
public:
    // The panels pass the shared light panel colour 0xffeaeaea.
    XTabSelectionTitleBar (const juce::StringArray& tabNames, juce::Colour tabColour);
    ~XTabSelectionTitleBar() override;

    void XaddListener (XTabSelectionTitleBarListener* listener);
    void XremoveListener (XTabSelectionTitleBarListener* listener);

    int XgetSelectedTab() const { return selectedTab; }

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void paint (juce::Graphics& g) override;

private:
    int selectedTab = 0;
    juce::ListenerList<XTabSelectionTitleBarListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTabSelectionTitleBar)
};
