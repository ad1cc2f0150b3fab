#pragma once
#include "ui/editors/XMultiPageEditorPanel.h"
#include "ui/kit/XTabSelectionTitleBar.h"

class XSchedulerEditor;
class XSM3rdPartyControlEditor;

// The editor panel of an older-family site master device (panel type 2): a
// multi-page editor panel with a row of three tabs under its title bar,
//
//   0  "Web Server Page Editor"       the device's web pages, as pages
//   1  "System Scheduler Editor"      the schedule editor
//   2  "3rd Party Control Elements"   the 3rd-party control list editor
//
// The page list takes part in the layout only on the first tab; the other two
// install their editor (owned here) over the whole width, as high as the
// panel shows it. Choosing a tab also switches the component library to what
// can be dropped there (panel controls, presets for schedules, nothing of
// its own). Message thread only.
class XSiteManagerEditorPanel : public XMultiPageEditorPanel,
                                public XTabSelectionTitleBarListener
{
public:
    static constexpr int XTAB_HEIGHT = 25;
    static constexpr int XTAB_TEXTS[] = { 702, 703, 704 };
    // The component library's display mode of each tab.
    static constexpr int XLIBRARY_MODES[] = { 4, 5, 0 };

    explicit XSiteManagerEditorPanel (XBaseTitleBarPanel* parent);
    ~XSiteManagerEditorPanel() override;

    // Refused with a level-1 line unless the container is a site master
    // device: the control panel editors become the pages, the schedule and
    // 3rd-party control editors are kept; other entries are deleted. A
    // missing editor is logged; the panel stays usable with what it has.
    void XsetSiteManagerEditors (XBaseEditor* parentEditor, const juce::Array<XBaseObject*>& editors,
                                 XBaseContainer* container);

    XSchedulerEditor* XgetScheduleEditor() const { return scheduleEditor.get(); }
    XSM3rdPartyControlEditor* XgetThirdPartyControlEditor() const { return thirdPartyEditor.get(); }
    XBaseContainer* XgetScheduleContainer() const { return scheduleContainer; }
    XBaseContainer* XgetThirdPartyControlContainer() const { return thirdPartyContainer; }
    int XgetCurrentTab() const { return currentTab; }
    XTabSelectionTitleBar& XgetTabBar() { return *tabBar; }
    juce::Label& XgetTabBackground() { return tabBackground; }

    // --- XTabSelectionTitleBarListener ---------------------------------------------------------------
    void XtabSelectionChanged (int index, const juce::String& name) override;

    // As for the pages: the tab editors not shown take the mode and design flag too.
    void XsetMode (int mode, int valueA, int valueB, int valueC) override;
    void resized() override;

private:
    void xshowTabEditor (int tab, XBaseEditor* tabEditor);

    juce::Label tabBackground;
    std::unique_ptr<XTabSelectionTitleBar> tabBar;
    int currentTab = 0;
    std::unique_ptr<XSchedulerEditor> scheduleEditor;
    std::unique_ptr<XSM3rdPartyControlEditor> thirdPartyEditor;
    XBaseContainer* scheduleContainer = nullptr;
    XBaseContainer* thirdPartyContainer = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XSiteManagerEditorPanel)
};
