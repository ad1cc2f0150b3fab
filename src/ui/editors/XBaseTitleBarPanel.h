#pragma once
#include "core/Juce.h"

class XPanelListener;

// A workspace panel with a title: its title text, its bounds as the owner
// places it, and the listeners told of its save, close and activation
// requests. The title bar itself and its buttons come with the panel frame.
//
// Listeners are not owned, each is added once; message thread only.
class XBaseTitleBarPanel : public juce::Component
{
public:
    explicit XBaseTitleBarPanel (const juce::String& name);
    ~XBaseTitleBarPanel() override;

    // Adds the listener unless null or present.
    void XaddUniqueID (XPanelListener* listener);
    void XremoveListener (XPanelListener* listener);
    bool XhasListener (XPanelListener* listener) const { return listeners.contains (listener); }

    void XsetTitle (const juce::String& title);
    const juce::String& XgetTitle() const { return title; }
    void XsetPanelBounds (juce::Rectangle<int> bounds) { setBounds (bounds); }

    // What the title bar's buttons and a click on the panel report: every
    // listener, newest first (one may remove itself meanwhile).
    void XnotifySave();
    void XnotifyClose();
    void XnotifyActivated();
    void XnotifyPresetSelected (juce::uint16 presetId);

private:
    template <class Call>
    void xtellListeners (Call&& call);

    juce::String title;
    juce::Array<XPanelListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (XBaseTitleBarPanel)
};
