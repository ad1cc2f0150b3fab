#pragma once
#include "ui/editors/XBaseTitleBarPanel.h"
#include "ui/editors/XControlPanelPageChangeListener.h"
#include "ui/editors/XPanelListeners.h"

class XControlDisplay;

// A floating title-bar panel showing one control display in its scrolled
// content area: the parameter panels of the editor panels, and the fixed
// control panels of the network view. The display's controls are live only
// while the panel and all its parents are showing and the panel is online
// (mode 1) with a device; showing, hiding and the mode tell the display so.
//
//   auto panel = std::make_unique<XControlPanel> (parentPanel);
//   parentPanel->addChildComponent (panel.get());
//   panel->XsetDisplay (display);          // owned: builds its views
//   panel->XsetMode (1, idLow, idHigh, 0);  // online with the device
//
// The panel also keeps the display's look in step with the project: the
// control views of a chosen preset are highlighted, those whose parameter
// the offline module holds are marked. Moving, resizing or zooming a panel
// in design mode marks the modules it was made for modified, so the project
// keeps the layout.
//
// The display is owned unless a derived panel says otherwise. Message thread only.
class XControlPanel : public XBaseTitleBarPanel
{
public:
    // The preset index that highlights nothing.
    static constexpr juce::uint16 XNO_PRESET_HIGHLIGHT = 200;

    explicit XControlPanel (XBaseTitleBarPanel* parent);
    ~XControlPanel() override;

    // Replaces the display (an owned old one is deleted); an owned new one
    // builds its views; offline, a layout record's SCALE scales it.
    void XsetDisplay (XControlDisplay* display);
    XControlDisplay* XgetDisplay() const { return display; }

    void XshowPanel() override;
    void XhidePanel() override;
    // Another panel became active: nothing stays selected in the display.
    void XactivePanelChanged (XBaseTitleBarPanel* panel) override;
    // Highlights the views whose bound offline parameter is in the preset (200: none).
    void XpresetSelectionChanged (juce::uint16 presetIndex) override;
    // Marks the views whose parameter the offline module holds.
    void XrefreshModuleMarkers() override;
    // Online with a device, the controls follow that device and subscribe;
    // otherwise they are released (offline: back to their module) and idle.
    void XsetMode (int mode, int valueA, int valueB, int valueC) override;
    // The modules the display's generated page was made for are marked modified.
    void XlayoutChanged() override;
    // The display scaled and the content sized to it, the view position kept.
    void XsetZoom (double zoom) override;

    // Tells the display whether it is active (the panel showing) and online.
    void XupdateActivity();

protected:
    void xsetOwnsDisplay (bool owns) { ownsDisplay = owns; }
    // Every control view of the display with its control (both present).
    template <class Visit>
    void xforEachControlView (Visit&& visit);

    XControlDisplay* display = nullptr;
    bool ownsDisplay = true;

    JUCE_DECLARE_NON_COPYABLE (XControlPanel)
};

// A control panel holding the runtime pages of a device's control panels,
// one display per page, showing one at a time; a page button naming another
// page (in any letter case) switches to it. The pages are owned; each sits
// at (2, title height + 2) of the content area. Zoom, mode, refresh and
// deselection reach every page, shown or not; the activity only the shown one.
class XMultiPageControlPanel : public XControlPanel,
                               public XControlPanelPageChangeListener,
                               public XTopLevelPanelResizeListener
{
public:
    explicit XMultiPageControlPanel (XBaseTitleBarPanel* parent);
    ~XMultiPageControlPanel() override;

    // Deletes the pages held so far, takes the displays (owned) and their
    // page names, lets each build its views and shows page 0. The parent
    // editor is the editor the displays were made for (not owned).
    void XsetPages (juce::Component* parentEditor, const juce::Array<XControlDisplay*>& displays,
                    const juce::StringArray& names);
    // A page in range is shown; another index is logged and changes nothing.
    void xchangePage (int index);
    int XgetCurrentPage() const { return currentPage; }
    int XgetNumPages() const { return pages.size(); }
    XControlDisplay* XgetPage (int index) const { return pages[index]; }
    juce::Component* XgetParentEditor() const { return parentEditor; }

    void XpageChangeRequested (const juce::String& pageName) override;
    void XpageLogoutRequested() override {}
    void XpanelLogoutRequested() override {}
    void XtopLevelPanelResized (juce::Component*) override { resized(); }

    void XactivePanelChanged (XBaseTitleBarPanel* panel) override;
    void XsetMode (int mode, int valueA, int valueB, int valueC) override;
    // Every page's 3rd-party and generic controls that ask for it are read again.
    void Xrefresh() override;
    void XsetZoom (double zoom) override;
    void resized() override;

private:
    void xdeletePages();

    juce::Component* parentEditor = nullptr;
    juce::Array<XControlDisplay*> pages;
    juce::StringArray pageNames;
    int currentPage = -1;

    JUCE_DECLARE_NON_COPYABLE (XMultiPageControlPanel)
};
