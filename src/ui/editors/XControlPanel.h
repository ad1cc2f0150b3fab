#pragma once
#include "ui/editors/XBaseTitleBarPanel.h"
#include "ui/editors/XControlPanelPageChangeListener.h"

class XControlDisplay;

// A floating title-bar panel showing one control display in its scrolled
// content area: the parameter panels of the editor panels. The display's
// controls are live only while the panel and all its parents are showing
// and the panel is online (mode 1) with a device; showing, hiding and the
// mode tell the display so.
//
// The display is owned unless a derived panel says otherwise.
// Message thread only.
class XControlPanel : public XBaseTitleBarPanel
{
public:
    explicit XControlPanel (XBaseTitleBarPanel* parent);
    ~XControlPanel() override;

    // Replaces the display (an owned old one is deleted); an owned new one builds its views.
    void XsetDisplay (XControlDisplay* display);
    XControlDisplay* XgetDisplay() const { return display; }

    void XshowPanel() override;
    void XhidePanel() override;
    void XsetMode (int mode, int valueA, int valueB, int valueC) override;

    // Tells the display whether it is active (the panel showing) and online.
    void XupdateActivity();

protected:
    void xsetOwnsDisplay (bool owns) { ownsDisplay = owns; }

    XControlDisplay* display = nullptr;
    bool ownsDisplay = true;

    JUCE_DECLARE_NON_COPYABLE (XControlPanel)
};

// A control panel holding the runtime pages of a device's control panels,
// one display per page, showing one at a time; a page button naming another
// page (in any letter case) switches to it. The pages are owned.
class XMultiPageControlPanel : public XControlPanel,
                               public XControlPanelPageChangeListener
{
public:
    explicit XMultiPageControlPanel (XBaseTitleBarPanel* parent);
    ~XMultiPageControlPanel() override;

    // Takes the displays (owned) and their page names, and shows page 0.
    void XsetPages (const juce::Array<XControlDisplay*>& displays, const juce::StringArray& names);
    // A page in range is shown; another index is logged.
    void xchangePage (int index);
    int XgetCurrentPage() const { return currentPage; }
    int XgetNumPages() const { return pages.size(); }

    void XpageChangeRequested (const juce::String& pageName) override;
    void XpageLogoutRequested() override {}
    void XpanelLogoutRequested() override {}

private:
    void xdeletePages();

    juce::Array<XControlDisplay*> pages;
    juce::StringArray pageNames;
    int currentPage = -1;

    JUCE_DECLARE_NON_COPYABLE (XMultiPageControlPanel)
};
