#pragma once
#include "ui/editors/XControlPanelBackground.h"
#include "ui/editors/XControlPanelPageChangeListener.h"
#include "ui/editors/XSelectableDisplay.h"
#include "ui/panelviews/XGUIDrawingPageButtonComponents.h"

class XDeviceGenericParameterID;

// The display of one control-panel page at run time (object type 215000):
// what a device or a control panel hands its owner for each page it shows as
// a control screen. Made by the factory with the owner as parent and the
// page as creator argument:
//
//     auto* display = XBaseObject::XcreateObject (215000, owner, XObjectCreator (page));
//
// Its views are always in run mode (XsetDisplayMode does nothing). It draws
// the page's background picture, mapping the page's size at construction
// onto its current size, and passes the clicks of page buttons, page-logout
// and panel-logout buttons to its page-change listeners (not owned, called
// the last added first), which switch pages or log out. The page is not
// owned and must outlive the display. Message thread only.
class XControlDisplay : public XSelectableDisplay,
                        public XGUIDrawingPageButtonListener
{
public:
    static constexpr int XOBJECT_ID = 215000;

    explicit XControlDisplay (XBaseObject* page);
    // Empties the listener list; the views leave with the canvas.
    ~XControlDisplay() override;

    XBaseObject* XgetPanel() const { return xpanel; }

    // Views in run mode without the editing flag; page buttons report to the display.
    void XaddChild (XBaseObject* view) override;
    void XremoveChild (XBaseObject* view) override;
    // Run mode always.
    void XsetDisplayMode (int mode) override;
    void XcontainerBackgroundChanged (const juce::String& colour, const juce::String& imageName) override;
    // Subscribes (or unsubscribes) the controls when (shown and online) changed.
    void XsetPageShown (bool shown, bool online);
    bool XisPageShown() const { return xpageShown; }
    // Every control moves to the device (a non-zero id) or back offline to
    // its module (0): offline edit mode, the module's value; its view shows
    // the value again.
    void XswitchToDevice (juce::int64 deviceId, const XDeviceGenericParameterID* genericKey);

    void XaddPageChangeListener (XControlPanelPageChangeListener* listener);
    void XremovePageChangeListener (XControlPanelPageChangeListener* listener);
    int XgetNumPageChangeListeners() const { return xpageListeners.size(); }

    // --- XGUIDrawingPageButtonListener ----------------------------------------------------------
    void XpageButtonClicked (const juce::String& pageName) override;
    void XpageLogoutButtonClicked() override;
    void XpanelLogoutButtonClicked() override;

    const XControlPanelBackground& XgetBackground() const { return xbackground; }
    int XgetStoredWidth() const { return xstoredWidth; }
    int XgetStoredHeight() const { return xstoredHeight; }

    void paint (juce::Graphics& g) override;

private:
    void xloadBackground();
    template <class Call>
    void xforEachPageListener (Call&& call)
    {
        for (int i = xpageListeners.size(); --i >= 0;)
            if (i < xpageListeners.size())
                call (*xpageListeners.getUnchecked (i));
    }

    XBaseObject* xpanel = nullptr;   // not owned
    XControlPanelBackground xbackground;
    int xstoredWidth = 0;
    int xstoredHeight = 0;
    bool xpageShown = false;
    juce::Array<XControlPanelPageChangeListener*> xpageListeners;
};
