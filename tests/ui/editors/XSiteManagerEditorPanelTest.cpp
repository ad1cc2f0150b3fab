// The site manager's editor panel over a site master device of a project:
// the three tabs under the title bar, the web pages as pages, the schedule
// and 3rd-party control editors on their tabs as high as the panel shows
// them, the component library's mode per tab, and a device short of a list.
#include "MultiPagePanelFixture.h"
#include "devices/XHalvorinSMDevice.h"
#include "project/XProjectContainer.h"
#include "project/XProjectScheduleContainer.h"
#include "project/XProjectThirdPartyControlContainer.h"
#include "ui/editors/XComponentSelectionDisplay.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XSchedulerEditor.h"
#include "ui/editors/XSiteManagerEditorPanel.h"
#include "ui/kit/XPanelColours.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/protocolconfig/XSM3rdPartyControlEditor.h"

using namespace multipagetest;
using Rect = juce::Rectangle<int>;

class SiteManagerEditorPanelTest : public MultiPagePanelFixture
{
protected:
    void SetUp() override
    {
        MultiPagePanelFixture::SetUp();
        project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
        ASSERT_NE (project, nullptr);
    }

    void TearDown() override
    {
        MultiPagePanelFixture::TearDown();
        project.reset();
    }

    // A site master of the project with its web server (pages "Lobby",
    // "Bar"), schedule list and, when asked, its 3rd-party control list.
    XHalvorinSMDevice& siteMaster (bool withControlList = true)
    {
        // Made without its definition (none is loaded here): its parts are added below.
        auto* device = new XHalvorinSMDevice();
        device->XsetParent (project.get());
        device->XsetName ("Site");
        project->XaddChild (device);
        auto* web = XBaseObject::XcreateObject (130014, device);
        device->XaddChild (web);
        for (auto* name : { "Lobby", "Bar" })
            dynamic_cast<XNamedComponent*> (dynamic_cast<XBaseContainer*> (web)->XcreateDefaultChild())->XreplaceName (name);
        device->XaddChild (XBaseObject::XcreateObject (130017, device));
        if (withControlList)
            device->XaddChild (XBaseObject::XcreateObject (130016, device));
        return *device;
    }

    XSiteManagerEditorPanel& openedSite (XHalvorinSMDevice& device)
    {
        panel->XeditContainerRequest (9, 0, &device, 0);
        auto* site = dynamic_cast<XSiteManagerEditorPanel*> (panel->XgetChildEditorPanel (9));
        EXPECT_NE (site, nullptr);
        return *site;
    }

    static int libraryMode() { return XComponentSelectionPanel::XgetInstance()->XgetDisplay().XgetDisplayMode(); }

    std::unique_ptr<XProjectContainer> project;
};

TEST_F (SiteManagerEditorPanelTest, three_tabs_under_the_title_bar_and_the_web_pages_as_pages)
{
    auto& device = siteMaster();
    auto& site = openedSite (device);
    site.XsetPanelBounds (10, 10, 900, 600);

    auto& tabs = site.XgetTabBar();
    EXPECT_EQ (tabs.getTabNames(), (juce::StringArray { "Web Server Page Editor", "System Scheduler Editor", "3rd Party Control Elements" }));
    const int t = site.XgetTitleHeight();
    EXPECT_EQ (tabs.getBounds(), Rect (2, t + 2, 896, 25));
    EXPECT_EQ (site.XgetTabBackground().getBounds(), Rect (2, t + 2, 896, 25));
    EXPECT_EQ (site.XgetTabBackground().findColour (juce::Label::backgroundColourId), XgetLightPanelColour());
    EXPECT_EQ (tabs.getTabBackgroundColour (2), XgetLightPanelColour());
    EXPECT_TRUE (site.XgetTabBackground().isVisible());
    EXPECT_EQ (site.XgetTopInset(), 25);
    // The page list and the content below the tabs.
    EXPECT_EQ (site.XgetPageList().getBounds(), Rect (2, 25 + t + 2, 140, 600 - 25 - t - 4));
    EXPECT_EQ (site.XgetViewArea()->getY(), 25 + t);

    EXPECT_EQ (listed (site), (std::vector<juce::String> { "Lobby", "Bar" }));
    EXPECT_EQ (site.XgetPageContainer(), dynamic_cast<XBaseContainer*> (device.XgetWebServerContainer()));
    EXPECT_EQ (shown (site), "Lobby");
    ASSERT_NE (site.XgetScheduleEditor(), nullptr);
    ASSERT_NE (site.XgetThirdPartyControlEditor(), nullptr);
    EXPECT_EQ (site.XgetScheduleContainer(), device.XgetScheduleContainer());
    EXPECT_EQ (site.XgetThirdPartyControlContainer(), device.XgetThirdPartyControlContainer());
    EXPECT_EQ (site.XgetCurrentTab(), 0);
    EXPECT_TRUE (lines ("ERROR").empty());
}

// A walk over the tabs: what each shows, the page list's part in the layout
// and the library's mode, which is set even when the tab was current.
TEST_F (SiteManagerEditorPanelTest, tabs_install_their_editor_and_set_the_library_mode)
{
    auto& device = siteMaster();
    auto& site = openedSite (device);
    site.XsetPanelBounds (10, 10, 900, 600);
    // The second page shown, the list widened: both come back with tab 0.
    site.XgetPageList().XselectPageItem (1);
    site.XgetPageList().setBounds (site.XgetPageList().getBounds().withWidth (180));
    auto* schedules = site.XgetScheduleEditor();
    auto* controls = site.XgetThirdPartyControlEditor();

    struct Step
    {
        int tab;
        bool throughTheBar;
        const char* shows;   // "Bar", "schedules" or "controls"
        int inset;
        bool listShown;
        int mode;
    };
    const Step steps[] = {
        { 1, true, "schedules", 0, false, 5 }, { 1, false, "schedules", 0, false, 5 }, { 2, true, "controls", 0, false, 0 },
        { 0, true, "Bar", 180, true, 4 },      { 0, false, "Bar", 180, true, 4 },      { 2, false, "controls", 0, false, 0 },
        { 7, false, "controls", 0, false, -1 }, { 0, false, "Bar", 180, true, 4 },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (std::to_string (s.tab) + " " + s.shows);
        XComponentSelectionPanel::XgetInstance()->XsetDisplayMode (3);
        auto* before = site.XgetEditor();
        const int tabBefore = site.XgetCurrentTab();
        if (s.throughTheBar)
            site.XgetTabBar().setCurrentTabIndex (s.tab);
        else
            site.XtabSelectionChanged (s.tab, {});
        const std::string shows = s.shows;
        if (shows == "schedules")
            EXPECT_EQ (site.XgetEditor(), schedules);
        else if (shows == "controls")
            EXPECT_EQ (site.XgetEditor(), controls);
        else
            EXPECT_EQ (juce::String (shown (site)), juce::String (s.shows));
        if (s.tab == tabBefore)
            EXPECT_EQ (site.XgetEditor(), before);
        EXPECT_EQ (site.XgetEditor()->getParentComponent(), site.XgetContent());
        EXPECT_EQ (site.XgetLeftInset(), s.inset);
        EXPECT_EQ (site.XgetViewArea()->getX(), s.inset + 2);
        EXPECT_EQ (site.XgetPageList().isVisible(), s.listShown);
        EXPECT_EQ (libraryMode(), s.mode < 0 ? 3 : s.mode);
    }
    EXPECT_EQ (site.XgetCurrentPage(), 1);

    // Collapsed when leaving, collapsed when coming back.
    site.XgetPageList().XsetCollapsed (true);
    site.XtabSelectionChanged (1, {});
    EXPECT_EQ (site.XgetLeftInset(), 0);
    site.XtabSelectionChanged (0, {});
    EXPECT_EQ (site.XgetLeftInset(), 20);
}

// On their tabs the two lists are at least as high as the panel shows them
// (h - t - 29), follow the panel's height, and grow past it with their rows.
TEST_F (SiteManagerEditorPanelTest, the_lists_fill_the_height_the_panel_shows)
{
    auto& device = siteMaster();
    auto& site = openedSite (device);
    const int t = site.XgetTitleHeight();
    auto* schedules = device.XgetScheduleContainer();
    auto* controls = device.XgetThirdPartyControlContainer();

    struct Case
    {
        int tab, height;
    };
    for (const auto& k : { Case { 1, 600 }, Case { 1, 500 }, Case { 2, 650 }, Case { 2, 450 } })
    {
        SCOPED_TRACE (std::to_string (k.tab) + " at " + std::to_string (k.height));
        site.XtabSelectionChanged (k.tab, {});
        site.XsetPanelBounds (10, 10, 900, k.height);
        const int visible = k.height - t - 29;
        if (k.tab == 1)
        {
            EXPECT_EQ (site.XgetScheduleEditor()->XgetMinimumHeight(), visible);
            EXPECT_EQ (schedules->XgetContainerWidth(), 1050);
            EXPECT_EQ (schedules->XgetContainerHeight(), visible);
        }
        else
        {
            EXPECT_EQ (site.XgetThirdPartyControlEditor()->XgetMinimumHeight(), visible);
            EXPECT_EQ (controls->XgetContainerWidth(), 950);
            EXPECT_EQ (controls->XgetContainerHeight(), visible);
        }
        // The content area takes the list's size.
        EXPECT_EQ (site.XgetContent()->getHeight(), (int) (visible * site.XgetZoom()));
    }

    // Twenty schedules: 22 x 20 + 110 = 550, more than the 500 - t - 29 shown.
    for (int i = 0; i < 20; ++i)
    {
        auto* item = XBaseObject::XcreateObject (78103, schedules);
        dynamic_cast<XNamedComponent*> (item)->XsetName ("Schedule_" + juce::String (i + 1));
        schedules->XaddChild (item);
    }
    site.XtabSelectionChanged (1, {});
    site.XsetPanelBounds (10, 10, 900, 500);
    EXPECT_EQ (schedules->XgetContainerHeight(), 550);
    EXPECT_EQ (site.XgetScheduleEditor()->XgetTable().getHeight(), 550);
}

TEST_F (SiteManagerEditorPanelTest, a_device_without_its_control_list_is_logged_and_the_panel_stays_usable)
{
    auto& device = siteMaster (false);
    auto& site = openedSite (device);
    EXPECT_EQ (lines ("ERROR"), (std::vector<std::string> { "XSiteManagerEditorPanel::XsetSiteManagerEditors. Not all editors are available! Abort." }));
    EXPECT_EQ (site.XgetThirdPartyControlEditor(), nullptr);
    ASSERT_NE (site.XgetScheduleEditor(), nullptr);
    EXPECT_EQ (listed (site), (std::vector<juce::String> { "Lobby", "Bar" }));

    // The missing tab shows nothing new; the others work.
    site.XtabSelectionChanged (2, {});
    EXPECT_EQ (shown (site), "Lobby");
    EXPECT_EQ (libraryMode(), 0);
    site.XtabSelectionChanged (1, {});
    EXPECT_EQ (site.XgetEditor(), site.XgetScheduleEditor());
    site.XtabSelectionChanged (0, {});
    EXPECT_EQ (shown (site), "Lobby");
    EXPECT_TRUE (site.XgetPageList().isVisible());
}

// The editors of the other tabs follow the panel's mode while hidden, so that
// on their tab they take drops in design mode only.
TEST_F (SiteManagerEditorPanelTest, the_tab_editors_follow_the_mode_while_hidden)
{
    auto& site = openedSite (siteMaster());
    for (int mode : { 0, 1, 0 })
    {
        SCOPED_TRACE (mode);
        site.XtabSelectionChanged (0, {});
        panel->XsetMode (mode, 0, 0, 0);
        for (int tab : { 1, 2 })
        {
            site.XtabSelectionChanged (tab, {});
            EXPECT_EQ (site.XgetEditor()->XcanEdit(), mode == 0) << tab;
            EXPECT_EQ (site.XgetEditor()->XgetDisplayMode(), mode) << tab;
        }
    }
}
