// The three panels that host control pages: the control panel (activity,
// device switching, preset highlights, module markers, layout and zoom), the
// multi-page control panel (page places, switching by name, page
// replacement, calls reaching every page) and the editor control panel over
// a processor's fixed front panel.
#include "ParameterPanelFixture.h"
#include "panels/controls/XControlIndicatorComponents.h"
#include "panels/fixed/ui/XProcessorControlPanelEditorOstra.h"
#include "project/XContainerEditingAttributes.h"
#include "support/fakes/FakeModelObjects.h"
#include "ui/editors/XEditorControlPanel.h"
#include "ui/kit/XTitleBar.h"

using namespace editorpaneltest;
using namespace parameterpaneltest;
using Rect = juce::Rectangle<int>;

namespace
{
    constexpr int kMeterId = 112003;

    // A meter that records how the panels switch it.
    class SwitchingMeter : public XControlMeterComponent
    {
    public:
        void XbindModuleObject (XCompilableComponent* module) override
        {
            calls.push_back (module == nullptr ? "bind none" : "bind module");
            XControlMeterComponent::XbindModuleObject (module);
        }
        bool xremapAllDSPProxyToNewDevice (juce::int64 deviceId, const XDeviceGenericParameterID* key) override
        {
            calls.push_back ("remap to " + std::to_string (deviceId));
            return XControlMeterComponent::xremapAllDSPProxyToNewDevice (deviceId, key);
        }
        std::vector<std::string> calls;
    };

    std::unique_ptr<XControlPanelContainer> newPage (int width, int height)
    {
        std::unique_ptr<XControlPanelContainer> page (dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, nullptr)));
        page->XsetContainerSize (width, height);
        return page;
    }

    SwitchingMeter& addMeter (XControlPanelContainer& page, int x, int y)
    {
        auto* meter = dynamic_cast<SwitchingMeter*> (XBaseObject::XcreateObject (kMeterId, &page));
        meter->XsetBounds (x, y, 40, 120);
        page.XaddChild (meter);
        return *meter;
    }

    XControlDisplay* newDisplay (XControlPanelContainer& page, XBaseObject* editor)
    {
        return dynamic_cast<XControlDisplay*> (XBaseObject::XcreateObject (XControlDisplay::XOBJECT_ID, editor, XObjectCreator (&page)));
    }

    float scaleOf (const juce::Component& c) { return c.getTransform().mat00; }
}

class XControlPanels : public ParameterPanelFixture
{
protected:
    void TearDown() override
    {
        multi.reset();
        single.reset();
        ParameterPanelFixture::TearDown();
        pages.clear();
    }

    // A control panel under the top panel showing a page with a switching meter.
    XControlPanel& singlePanel()
    {
        pages.push_back (newPage (300, 200));
        meter = &addMeter (*pages.back(), 20, 20);
        single = std::make_unique<XControlPanel> (panel.get());
        panel->addChildComponent (single.get());
        single->setVisible (true);
        single->XsetPanelBounds (50, 50, 304, 227);
        single->XsetDisplay (newDisplay (*pages.back(), editor));
        return *single;
    }

    // A multi-page control panel under the top panel with pages of the sizes.
    XMultiPageControlPanel& multiPanel (std::initializer_list<juce::Point<int>> sizes)
    {
        multi = std::make_unique<XMultiPageControlPanel> (panel.get());
        panel->addChildComponent (multi.get());
        multi->setVisible (true);
        multi->XsetPanelBounds (40, 40, 500, 400);
        multi->XsetPages (editor, displaysOf (sizes), namesOf (sizes.size()));
        return *multi;
    }

    juce::Array<XControlDisplay*> displaysOf (std::initializer_list<juce::Point<int>> sizes)
    {
        juce::Array<XControlDisplay*> made;
        for (auto size : sizes)
        {
            pages.push_back (newPage (size.x, size.y));
            made.add (newDisplay (*pages.back(), editor));
        }
        return made;
    }

    static juce::StringArray namesOf (size_t count)
    {
        juce::StringArray names;
        for (size_t i = 0; i < count; ++i)
            names.add ("Page " + juce::String ((int) i + 1));
        return names;
    }

    morixtest::fakes::ScopedClassRegistration meters = morixtest::fakes::ScopedClassRegistration::of<SwitchingMeter> (XClassKey::XControlMeterComponent);
    std::vector<std::unique_ptr<XControlPanelContainer>> pages;
    SwitchingMeter* meter = nullptr;
    std::unique_ptr<XControlPanel> single;
    std::unique_ptr<XMultiPageControlPanel> multi;
};

// --- the control panel ---------------------------------------------------------------------------

// The controls follow the device only online with a device id; otherwise they
// are released and the display stays inactive, even while showing.
TEST_F (XControlPanels, the_mode_switches_the_controls_and_the_activity)
{
    auto& shown = singlePanel();
    struct Row
    {
        int mode, low, high;
        bool active;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        { 1, 0, 0, false, { "bind none" } },
        { 1, 5, 0, true, { "remap to 5" } },
        { 1, 0, 1, true, { "remap to " + std::to_string (0x100000000ll) } },
        { 1, -1, 0x7fffffff, true, { "remap to " + std::to_string (0x7fffffffffffffffll) } },
        { 0, 5, 0, false, { "bind none" } },
        { 2, 5, 0, false, { "bind none" } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::to_string (row.mode) + " " + std::to_string (row.low) + " " + std::to_string (row.high));
        meter->calls.clear();
        shown.XsetMode (row.mode, row.low, row.high, 3);
        EXPECT_EQ (meter->calls, row.calls);
        EXPECT_EQ (shown.XgetDisplay()->XisPageShown(), row.active);
        EXPECT_EQ (shown.XgetModeValues(), (std::array<int, 3> { row.low, row.high, 3 }));
    }
}

// Showing and hiding tell the display; a hidden ancestor keeps it inactive
// until the ancestor shows again and the panel is shown.
TEST_F (XControlPanels, showing_and_hiding_follow_the_panel_and_its_ancestors)
{
    auto& shown = singlePanel();
    shown.XsetMode (1, 9, 0, 0);
    auto* display = shown.XgetDisplay();
    ASSERT_TRUE (display->XisPageShown());
    shown.XhidePanel();
    EXPECT_FALSE (display->XisPageShown());
    panel->XhidePanel();
    shown.XshowPanel();
    EXPECT_FALSE (display->XisPageShown()) << "the parent is hidden";
    panel->XshowPanel();
    shown.XshowPanel();
    EXPECT_TRUE (display->XisPageShown());
}

// The views of the controls whose parameter a preset of the offline module
// holds are highlighted; 200 and an empty preset highlight none. Markers
// follow the module's current values.
TEST_F (XControlPanels, preset_highlights_and_module_markers_follow_the_module)
{
    auto& gain = module (kLevel, 21, 3);
    panel->XeditDSPParameterRequest (21, &gain);
    auto* shown = panel->XgetParameterPanel (21);
    ASSERT_NE (shown, nullptr) << (boxes.empty() ? "" : boxes[0]);
    const auto controls = controlsOf (*shown);
    ASSERT_GE (controls.size(), 3u);
    for (auto& [view, control] : controls)
        EXPECT_TRUE (view->XisMarked()) << "opened with the module's markers";

    XControlBaseComponent* target = nullptr;
    for (auto& [view, control] : controls)
        if (control->XgetFirstChannel() == 1)
            target = control;
    ASSERT_NE (target, nullptr);
    const int key = XControlBaseComponent::XgetParameterKey (target->XgetFirstParameterID());
    gain.xcreateEmptyPreset (5);
    ASSERT_TRUE (gain.XsetPresetValueByKey (5, key));

    const auto highlighted = [&controls]
    {
        std::vector<XControlBaseComponent*> found;
        for (auto& [view, control] : controls)
            if (view->XisHighlighted())
                found.push_back (control);
        return found;
    };
    shown->XpresetSelectionChanged (5);
    EXPECT_EQ (highlighted(), std::vector<XControlBaseComponent*> { target });
    shown->XpresetSelectionChanged (200);
    EXPECT_TRUE (highlighted().empty());
    shown->XpresetSelectionChanged (5);
    shown->XpresetSelectionChanged (6);
    EXPECT_TRUE (highlighted().empty()) << "a preset the module does not have";

    ASSERT_TRUE (gain.XgetCurrentValues()->XremoveValue (key));
    shown->XrefreshModuleMarkers();
    for (auto& [view, control] : controls)
        EXPECT_EQ (view->XisMarked(), control != target);
}

// In design mode moving and zooming a parameter panel stores the layout and
// marks its module modified; online the zoom shows but is not stored.
TEST_F (XControlPanels, layout_changes_mark_the_module_and_online_zoom_is_not_stored)
{
    auto& gain = module (kLevel, 22, 2, 200, 150);
    panel->XeditDSPParameterRequest (22, &gain);
    auto* shown = panel->XgetParameterPanel (22);
    ASSERT_NE (shown, nullptr);
    auto* record = shown->XgetLayoutRecord();
    ASSERT_NE (record, nullptr);
    auto* display = shown->XgetDisplay();

    struct Row
    {
        const char* name;
        int mode;
        std::function<void (XControlPanel&)> act;
        bool modified;
        double scale;   // the stored SCALE afterwards
    };
    const Row rows[] = {
        { "dragged", 0, [] (XControlPanel& p) { p.XtitleBarDragStarted(); p.XtitleBarDragged (20, 10); p.XtitleBarDragEnded(); }, true, 1.0 },
        { "zoomed", 0, [] (XControlPanel& p) { p.XsetZoom (0.5); }, true, 0.5 },
        { "zoomed online", 1, [] (XControlPanel& p) { p.XsetZoom (0.8); }, false, 0.5 },
        { "same zoom", 0, [] (XControlPanel& p) { p.XsetZoom (0.5); }, false, 0.5 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        shown->XsetMode (row.mode, 0, 0, 0);
        gain.XsetModified (false);
        row.act (*shown);
        EXPECT_EQ (gain.XisModified(), row.modified);
        EXPECT_DOUBLE_EQ (record->XgetScale(), row.scale);
    }
    EXPECT_FLOAT_EQ (scaleOf (*display), 0.5f);
    shown->XsetMode (1, 0, 0, 0);
    shown->XsetZoom (0.8);
    EXPECT_FLOAT_EQ (scaleOf (*display), 0.8f);
    EXPECT_EQ (shown->XgetContent()->getWidth(), (int) (display->getWidth() * 0.8));
    EXPECT_EQ (record->XgetX(), 200 + 30 + 20);
}

// --- the multi-page control panel ----------------------------------------------------------------

// Every page sits at (2, title height + 2); a page button's name in any
// letter case switches; other names and indexes change nothing, the
// indexes with a line.
TEST_F (XControlPanels, pages_sit_below_the_title_and_switch_by_name)
{
    auto& shown = multiPanel ({ { 300, 200 }, { 400, 250 }, { 200, 100 } });
    ASSERT_EQ (shown.XgetNumPages(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (shown.XgetPage (i)->getPosition(), juce::Point<int> (2, 15 + 2)) << i;
        EXPECT_EQ (shown.XgetPage (i)->XgetNumPageChangeListeners(), 1) << i;
    }
    EXPECT_EQ (shown.XgetParentEditor(), editor);
    EXPECT_EQ (shown.XgetCurrentPage(), 0);
    EXPECT_EQ (shown.XgetDisplay(), shown.XgetPage (0));

    shown.XgetPage (0)->XpageButtonClicked ("PAGE 3");
    EXPECT_EQ (shown.XgetCurrentPage(), 2);
    EXPECT_EQ (shown.XgetDisplay(), shown.XgetPage (2));
    EXPECT_EQ (shown.XgetPage (2)->getParentComponent(), shown.XgetContent());
    EXPECT_EQ (shown.XgetPage (0)->getParentComponent(), nullptr);
    shown.XgetPage (2)->XpageButtonClicked ("Page 33");
    shown.XgetPage (2)->XpageButtonClicked ("");
    EXPECT_EQ (shown.XgetCurrentPage(), 2);
    EXPECT_TRUE (lines ("ERROR").empty());

    shown.xchangePage (3);
    shown.xchangePage (-1);
    EXPECT_EQ (shown.XgetCurrentPage(), 2);
    EXPECT_EQ (lines ("ERROR"), (std::vector<std::string> { "XMultiPageControlPanel->xchangePage: Invalid Page Number3",
                                                            "XMultiPageControlPanel->xchangePage: Invalid Page Number-1" }));
}

// New pages replace the old ones, which are deleted; the panel shows the first new page.
TEST_F (XControlPanels, setting_pages_deletes_the_old_displays)
{
    auto& shown = multiPanel ({ { 300, 200 }, { 400, 250 } });
    juce::Component::SafePointer<juce::Component> first (shown.XgetPage (0)), second (shown.XgetPage (1));
    shown.xchangePage (1);
    auto replacements = displaysOf ({ { 100, 100 } });
    shown.XsetPages (editor, replacements, { "Only" });
    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_EQ (second.getComponent(), nullptr);
    EXPECT_EQ (shown.XgetNumPages(), 1);
    EXPECT_EQ (shown.XgetCurrentPage(), 0);
    EXPECT_EQ (shown.XgetDisplay(), replacements[0]);
    shown.XpageChangeRequested ("ONLY");
    EXPECT_EQ (shown.XgetCurrentPage(), 0);
    multi.reset();
    EXPECT_TRUE (lines ("ERROR").empty());
}

// Zoom, mode and deselection reach the pages that are not shown too.
TEST_F (XControlPanels, zoom_mode_and_deselection_reach_every_page)
{
    auto& shown = multiPanel ({ { 300, 200 }, { 400, 250 } });
    auto* hiddenPage = shown.XgetPage (1);
    auto& hiddenMeter = addMeter (*pages.back(), 10, 10);
    auto* view = dynamic_cast<XGUIComponent*> (hiddenPage->XgetViewOfComponent (hiddenMeter.XgetComponentID()));
    ASSERT_NE (view, nullptr);

    shown.XsetZoom (0.5);
    for (int i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ (scaleOf (*shown.XgetPage (i)), 0.5f) << i;
    EXPECT_EQ (hiddenPage->getWidth(), 400);

    hiddenMeter.calls.clear();
    shown.XsetMode (1, 7, 0, 0);
    EXPECT_EQ (hiddenMeter.calls, (std::vector<std::string> { "remap to 7" }));
    hiddenMeter.calls.clear();
    shown.XsetMode (0, 7, 0, 0);
    EXPECT_EQ (hiddenMeter.calls, (std::vector<std::string> { "bind none" }));

    hiddenPage->XguiComponentSelectRequestHandler (view);
    ASSERT_EQ (hiddenPage->XgetSelectedComponents().size(), 1);
    shown.XactivePanelChanged (&shown);
    EXPECT_EQ (hiddenPage->XgetSelectedComponents().size(), 1) << "itself active";
    shown.XactivePanelChanged (panel.get());
    EXPECT_TRUE (hiddenPage->XgetSelectedComponents().isEmpty());
}

// --- the editor control panel --------------------------------------------------------------------

// The panel over a processor's fixed front panel: 860 x 900 at most within
// its parent, at the place asked for or moved in just far enough, the fixed
// editor below the title, online with the device.
TEST_F (XControlPanels, the_editor_control_panel_holds_the_fixed_editor_online)
{
    struct Row
    {
        int parentWidth, parentHeight, x, y;
        int placedX, placedY, width, height;
    };
    // The parent's area is 4 narrower than it and 4 + 15 (its title) lower,
    // below the title: children lie between y 17 and the parent's height - 2.
    const Row rows[] = {
        { 1200, 1100, 20, 40, 20, 40, 860, 900 },
        { 1000, 1100, 200, 40, 136, 40, 860, 900 },    // moved left: 996 - 860
        { 1200, 800, 20, 100, 20, 17, 860, 781 },      // as high as the area: up to just below the title
        { 500, 300, 300, 200, 0, 17, 496, 281 },       // the whole area of a parent smaller than the panel
    };
    TestDocument design;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::to_string (row.parentWidth) + " x " + std::to_string (row.parentHeight));
        window->setSize (row.parentWidth + 4, row.parentHeight);
        panel->XsetPanelBounds (0, 0, row.parentWidth, row.parentHeight);
        auto made = XEditorControlPanel::XcreateForDevice (panel.get(), "Rack", 0x11, 0x22, row.x, row.y, &design);
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->getParentComponent(), panel.get());
        EXPECT_TRUE (made->isVisible());
        EXPECT_EQ (made->XgetTitle(), "Rack");
        EXPECT_EQ (made->getBounds(), Rect (row.placedX, row.placedY, row.width, row.height));
        EXPECT_TRUE (panel->getLocalBounds().contains (made->getBounds()));
        EXPECT_TRUE (made->XhasPanelListener (panel.get()));
        EXPECT_EQ (made->XgetMode(), 1);
        EXPECT_EQ (made->XgetModeValues(), (std::array<int, 3> { 0x11, 0x22, 0 }));
        auto* fixed = made->XgetFixedEditor();
        ASSERT_NE (fixed, nullptr);
        EXPECT_EQ (fixed->getParentComponent(), made.get());
        EXPECT_EQ (fixed->XgetDeviceID(), 0x0000002200000011ull);
        EXPECT_EQ (fixed->getBounds(), Rect (3, 18, row.width - 6, row.height - 21));
        EXPECT_TRUE (made->XgetTitleBar()->XisZoomSliderShown());
    }
}

// The zoom reaches the fixed editor and is not stored online; no panel
// without a design.
TEST_F (XControlPanels, the_editor_control_panel_zooms_its_fixed_editor)
{
    TestDocument design;
    EXPECT_EQ (XEditorControlPanel::XcreateForDevice (panel.get(), "Rack", 1, 0, 10, 30, nullptr), nullptr);

    auto made = XEditorControlPanel::XcreateForDevice (panel.get(), "Rack", 1, 0, 10, 30, &design);
    ASSERT_NE (made, nullptr);
    XContainerEditingAttributes record;
    record.XsetScale (1.0);
    made->XsetLayoutRecord (&record);
    made->XsetZoom (0.6);
    EXPECT_DOUBLE_EQ (made->XgetZoom(), 0.6);
    auto* fixed = dynamic_cast<XProcessorControlPanelEditorOstra*> (made->XgetFixedEditor());
    ASSERT_NE (fixed, nullptr);
    EXPECT_FLOAT_EQ (scaleOf (*fixed->XgetPageButton (0)), 0.6f);
    EXPECT_DOUBLE_EQ (record.XgetScale(), 1.0) << "online";
    made->XsetMode (0, 1, 0, 0);
    made->XsetZoom (0.7);
    EXPECT_DOUBLE_EQ (record.XgetScale(), 0.7);
    made->XsetLayoutRecord (nullptr);
}
