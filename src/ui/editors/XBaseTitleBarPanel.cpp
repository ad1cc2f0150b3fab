#include "ui/editors/XBaseTitleBarPanel.h"
#include "ui/editors/XPanelListeners.h"

XBaseTitleBarPanel::XBaseTitleBarPanel (const juce::String& name)
{
    setName (name);
}

XBaseTitleBarPanel::~XBaseTitleBarPanel() = default;

void XBaseTitleBarPanel::XaddUniqueID (XPanelListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XBaseTitleBarPanel::XremoveListener (XPanelListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void XBaseTitleBarPanel::XsetTitle (const juce::String& text)
{
    title = text;
    repaint();
}

template <class Call>
void XBaseTitleBarPanel::xtellListeners (Call&& call)
{
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            call (*listeners.getUnchecked (i));
}

void XBaseTitleBarPanel::XnotifySave()
{
    xtellListeners ([this] (XPanelListener& l) { l.XpanelSaveHandler (this); });
}

void XBaseTitleBarPanel::XnotifyClose()
{
    xtellListeners ([this] (XPanelListener& l) { l.XpanelCloseHandler (this); });
}

void XBaseTitleBarPanel::XnotifyActivated()
{
    xtellListeners ([this] (XPanelListener& l) { l.XpanelActivatedHandler (this); });
}

void XBaseTitleBarPanel::XnotifyPresetSelected (juce::uint16 presetId)
{
    xtellListeners ([presetId] (XPanelListener& l) { l.XpresetSelectedHandler (presetId); });
}
