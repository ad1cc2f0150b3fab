#pragma once
#include "core/Juce.h"

class XTopLevelPanelResizeListener;

// What the two side panels of the workspace share: a width (250 at first), a
// collapsed state and the listeners told when either changes. The panels'
// content comes with their own screens.
//
// Listeners are not owned, each is added once; message thread only.
class XSidePanel : public juce::Component
{
public:
    static constexpr int XDEFAULT_WIDTH = 250;
    static constexpr int XCOLLAPSED_WIDTH = 20;

    explicit XSidePanel (const juce::String& name);
    ~XSidePanel() override;

    void XaddResizeListener (XTopLevelPanelResizeListener* listener);
    void XremoveResizeListener (XTopLevelPanelResizeListener* listener);
    bool XhasResizeListener (XTopLevelPanelResizeListener* listener) const { return resizeListeners.contains (listener); }

    // Collapsed (true) or open; the listeners are told when it changes.
    void XsetMinimised (bool minimised);
    bool XisMinimised() const { return minimised; }
    int XgetPanelWidth() const { return panelWidth; }
    // A new width (at least the collapsed width); the listeners are told when it changes.
    void XsetPanelWidth (int width);

    void paint (juce::Graphics& g) override;

protected:
    // Called when the collapsed state changed, before the listeners are told.
    virtual void xminimisedChanged() {}
    // Takes a width the panel was given from outside (a drag of its edge)
    // without telling the listeners.
    void xstorePanelWidth (int width) { panelWidth = juce::jmax (XCOLLAPSED_WIDTH, width); }
    // Tells every listener, newest first.
    void xtellListeners();

private:

    juce::Array<XTopLevelPanelResizeListener*> resizeListeners;
    bool minimised = false;
    int panelWidth = XDEFAULT_WIDTH;

    JUCE_DECLARE_NON_COPYABLE (XSidePanel)
};
