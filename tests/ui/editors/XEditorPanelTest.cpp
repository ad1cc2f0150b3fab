// The editor panel: child editor panels by container, keys, first and later
// openings, removal, mode, activity, zoom, scrolling, buttons and tiles.
#include "EditorPanelFixture.h"
#include "controllogic/XControlSchematicContainer.h"
#include "model/XComponentEditingAttributes.h"
#include "project/XContainerEditingAttributes.h"
#include "project/XProjectScheduleContainer.h"
#include "ui/editors/XControlPanelEditor.h"
#include "ui/editors/XControlSchematicEditor.h"
#include "ui/editors/XMultiPageEditorPanel.h"
#include "ui/editors/XSiteManagerEditorPanel.h"
#include "ui/kit/XPanelColours.h"
#include "ui/kit/XScrollWindow.h"

using namespace editorpaneltest;
using morixtest::fakes::ScopedClassRegistration;
using Rect = juce::Rectangle<int>;

class XEditorPanel_ : public EditorPanelFixture
{
};

// One case per row of the panel types a container answers.
TEST_F (XEditorPanel_, the_panel_type_decides_the_child_panel)
{
    struct Case
    {
        int type, editors;
        const char* made;   // "editor", "multi", "site" or "" for none
        int pages;
    };
    const Case cases[] = {
        { 0, 1, "editor", 0 }, { 3, 1, "editor", 0 }, { 4, 2, "editor", 0 }, { 1, 3, "multi", 3 },
        { 1, 0, "multi", 0 },  { 2, 2, "site", 0 },   { 7, 1, "", 0 },       { 0, 0, "", 0 },
    };
    int id = 10;
    for (const auto& k : cases)
    {
        auto& c = container ("Box", k.type, k.editors);
        panel->XeditContainerRequest ((juce::uint16) ++id, 0, &c, 0);
        auto* child = panel->XgetChildEditorPanel (id);
        const std::string made = k.made;
        if (made.empty())
        {
            EXPECT_EQ (child, nullptr) << k.type;
            continue;
        }
        ASSERT_NE (child, nullptr) << k.type;
        EXPECT_EQ (panel->XgetChildContainer (id), &c);
        EXPECT_EQ (child->getParentComponent(), panel.get());
        EXPECT_TRUE (child->isVisible());
        EXPECT_TRUE (child->XhasPanelListener (panel.get()));
        if (made == "editor")
        {
            auto* editorPanel = dynamic_cast<XEditorPanel*> (child);
            ASSERT_NE (editorPanel, nullptr);
            EXPECT_EQ (dynamic_cast<XMultiPageEditorPanel*> (child), nullptr);
            ASSERT_NE (editorPanel->XgetEditor(), nullptr);
            EXPECT_EQ (editorPanel->XgetEditor()->XgetEditedContainer(), &c);
            EXPECT_TRUE (editorPanel->XownsEditor());
        }
        else if (made == "multi")
        {
            auto* multi = dynamic_cast<XMultiPageEditorPanel*> (child);
            ASSERT_NE (multi, nullptr);
            EXPECT_EQ (dynamic_cast<XSiteManagerEditorPanel*> (child), nullptr);
            EXPECT_EQ (multi->XgetNumPages(), k.pages);
            EXPECT_EQ (multi->XgetPageContainer(), &c);
            EXPECT_FALSE (multi->XownsEditor());
            EXPECT_EQ (multi->XgetEditor(), multi->XgetPage (0));
        }
        else
            EXPECT_NE (dynamic_cast<XSiteManagerEditorPanel*> (child), nullptr);
    }
    EXPECT_EQ (lines ("ERROR"), (std::vector<std::string> {
                                     "XSiteManagerEditorPanel::XsetSiteManagerEditors. Invalid container object! Abort.",
                                     "XEditorPanel::XcreateChildEditorPanel: Invalid panelType" }));
    EXPECT_EQ (panel->XgetOpenChildCount(), 6);
}

TEST_F (XEditorPanel_, a_container_without_editor_or_a_missing_container_gives_no_panel)
{
    auto& refusing = container ("Refusing");
    refusing.answer = false;
    panel->XeditContainerRequest (3, 0, &refusing, 0);
    XNamedContainer plain;
    panel->XeditContainerRequest (4, 0, &plain, 0);
    panel->XeditContainerRequest (5, 0, nullptr, 0);
    EXPECT_EQ (panel->XgetNumChildEditorPanels(), 0);
    EXPECT_EQ (panel->XgetOpenChildCount(), 0);
    EXPECT_EQ (refusing.asked, 1);
    EXPECT_EQ (lines ("ERROR"), (std::vector<std::string> { "XBaseContainer->XcreateObjectEditor: No Editor defined for object!",
                                                             "XEditorPanel::XeditContainerRequest: Cannot edit child container component." }));
    // Without an editor nothing is asked.
    XEditorPanel empty (nullptr);
    EXPECT_EQ (empty.XcreateChildEditorPanel (1, 10, 10, &refusing), nullptr);
    EXPECT_EQ (refusing.asked, 1);
}

// The real containers: the project's schedule list and control schematic
// give their fixed titles, a named container its name.
TEST_F (XEditorPanel_, titles_of_schedule_controller_and_named_containers)
{
    ScopedClassRegistration schedulerEditor = ScopedClassRegistration::withCreator<TestEditor, XBaseContainer> (XClassKey::XSchedulerEditor);
    std::unique_ptr<XBaseObject> schedules (XBaseObject::XcreateObject (130017, nullptr));
    std::unique_ptr<XBaseObject> controller (XBaseObject::XcreateObject (XControlSchematicContainer::XOBJECT_ID, nullptr));
    auto* scheduleList = dynamic_cast<XBaseContainer*> (schedules.get());
    auto* controlSchematic = dynamic_cast<XBaseContainer*> (controller.get());
    ASSERT_NE (scheduleList, nullptr);
    ASSERT_NE (controlSchematic, nullptr);
    auto& named = container ("Stage Left");

    panel->XeditContainerRequest (1, 0, scheduleList, 0);
    panel->XeditContainerRequest (2, 0, controlSchematic, 0);
    panel->XeditContainerRequest (3, 0, &named, 0);
    ASSERT_NE (panel->XgetChildEditorPanel (1), nullptr);
    ASSERT_NE (panel->XgetChildEditorPanel (2), nullptr);
    EXPECT_EQ (panel->XgetChildEditorPanel (1)->XgetTitle(), "Project Schedule Editor");
    EXPECT_EQ (panel->XgetChildEditorPanel (2)->XgetTitle(), "Project Controller Editor");
    EXPECT_EQ (panel->XgetChildEditorPanel (3)->XgetTitle(), "Stage Left");
    auto* controllerPanel = dynamic_cast<XEditorPanel*> (panel->XgetChildEditorPanel (2));
    EXPECT_NE (dynamic_cast<XControlSchematicEditor*> (controllerPanel->XgetEditor()), nullptr);
    panel.reset();
}

// Keys are sub-index x 65536 + id: two panels for one id; a close removes both.
TEST_F (XEditorPanel_, sub_indexes_are_separate_panels_and_a_close_removes_both)
{
    auto& first = container ("First");
    auto& second = container ("Second");
    auto& other = container ("Other");
    panel->XeditContainerRequest (5, 0, &first, 0);
    panel->XeditContainerRequest (5, 1, &second, 0);
    panel->XeditContainerRequest (6, 0, &other, 0);
    EXPECT_EQ (panel->XgetNumChildEditorPanels(), 3);
    EXPECT_EQ (panel->XgetChildContainer (5), &first);
    EXPECT_EQ (panel->XgetChildContainer (65536 + 5), &second);
    EXPECT_NE (panel->XgetChildEditorPanel (5), panel->XgetChildEditorPanel (65536 + 5));

    const int children = panel->getNumChildComponents();
    panel->XcloseContainerEditorRequest (5, &first);
    EXPECT_EQ (panel->XgetChildEditorPanel (5), nullptr);
    EXPECT_EQ (panel->XgetChildEditorPanel (65536 + 5), nullptr);
    EXPECT_EQ (panel->XgetChildContainer (5), nullptr);
    EXPECT_NE (panel->XgetChildEditorPanel (6), nullptr);
    EXPECT_EQ (panel->getNumChildComponents(), children - 2);
}

// First opening: at most 400 x 400 at X = x z, Y = (y - t) z + t, x and y
// 30 beyond the container's visible place.
TEST_F (XEditorPanel_, the_first_opening_takes_at_most_400_by_400_at_the_zoomed_place)
{
    struct Case
    {
        double zoom;
        juce::Point<int> view;
        Rect containerBounds;
        juce::Point<int> size;
        Rect expected;
    };
    const Case cases[] = {
        { 1.0, { 0, 0 }, { 200, 100, 50, 50 }, { 1000, 800 }, { 230, 130, 400, 400 } },
        { 0.5, { 0, 0 }, { 200, 100, 50, 50 }, { 1000, 800 }, { 115, 72, 400, 400 } },
        { 1.0, { 100, 50 }, { 200, 100, 50, 50 }, { 1000, 800 }, { 130, 80, 400, 400 } },
        { 1.0, { 0, 0 }, { 10, 20, 50, 50 }, { 150, 90 }, { 40, 50, 170, 90 } },
    };
    int id = 0;
    for (const auto& k : cases)
    {
        panel->XsetZoom (k.zoom);
        panel->XgetViewArea()->setViewPosition (k.view);
        auto& c = container ("C");
        c.XsetBounds (k.containerBounds.getX(), k.containerBounds.getY(), k.containerBounds.getWidth(),
                      k.containerBounds.getHeight());
        c.XsetContainerSize (k.size.x, k.size.y);
        EXPECT_EQ (c.XgetEditingAttributesIfAny(), nullptr);
        panel->XeditContainerRequest ((juce::uint16) ++id, 0, &c, 0);
        auto* attributes = c.XgetEditingAttributesIfAny();
        ASSERT_NE (attributes, nullptr);
        EXPECT_EQ (boundsOf (*attributes), k.expected) << k.zoom << " " << k.view.toString();
        EXPECT_DOUBLE_EQ (attributes->XgetScale(), 1.0);
        auto* child = panel->XgetChildEditorPanel (id);
        EXPECT_EQ (child->getBounds(), k.expected);
        EXPECT_EQ (child->XgetLayoutRecord(), attributes);
    }
}

// Later openings: the stored attributes, their SCALE included; a repeated
// request fits, titles and counts again; closing hides and counts down.
TEST_F (XEditorPanel_, later_openings_use_the_stored_attributes_and_repeats_count)
{
    auto& c = container ("Mixer");
    auto* attributes = c.XgetEditingAttributes();
    attributes->XsetPosition (40, 50);
    attributes->XsetSize (300, 200);
    attributes->XsetScale (0.6);
    panel->XeditContainerRequest (9, 0, &c, 0);
    auto* child = panel->XgetChildEditorPanel (9);
    ASSERT_NE (child, nullptr);
    EXPECT_EQ (child->getBounds(), Rect (40, 50, 300, 200));
    EXPECT_DOUBLE_EQ (child->XgetZoom(), 0.6);
    EXPECT_EQ (panel->XgetOpenChildCount(), 1);

    c.XsetName ("Mixer 2");
    panel->XeditContainerRequest (9, 0, &c, 0);
    EXPECT_EQ (panel->XgetChildEditorPanel (9), child);
    EXPECT_EQ (child->XgetTitle(), "Mixer 2");
    EXPECT_EQ (child->getBounds(), Rect (40, 50, 300, 200));
    EXPECT_EQ (panel->XgetOpenChildCount(), 2);
    EXPECT_EQ (c.asked, 1);

    // The child's close button: hidden, not deleted, counted down, never below 0.
    child->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_CLOSE);
    EXPECT_TRUE (child->XisHidden());
    EXPECT_EQ (panel->XgetChildEditorPanel (9), child);
    EXPECT_EQ (panel->XgetOpenChildCount(), 1);
    panel->XpanelCloseHandler (child);
    panel->XpanelCloseHandler (child);
    EXPECT_EQ (panel->XgetOpenChildCount(), 0);

    panel->XeditContainerRequest (9, 0, &c, 0);
    EXPECT_FALSE (child->XisHidden());
    EXPECT_TRUE (child->isVisible());
    EXPECT_EQ (panel->XgetOpenChildCount(), 1);
}

// A device's schematic editor takes the device's names; a locked device's
// schematic is read-only unless the super-user setting is on.
TEST_F (XEditorPanel_, a_locked_device_schematic_is_read_only_without_super_user)
{
    auto& settings = XSystemSettings::XgetSystemSettings();
    const bool savedSuperUser = settings.superUser.load();
    struct Case
    {
        bool locked, superUser, editable;
    };
    int id = 20;
    for (auto k : { Case { true, false, false }, Case { true, true, true }, Case { false, false, true } })
    {
        settings.superUser = k.superUser;
        auto& d = device (0x1000 + (juce::uint64) id, "DSP " + juce::String (id));
        d.locked = k.locked;
        panel->XeditContainerRequest ((juce::uint16) ++id, 0, &d, 0);
        auto* child = dynamic_cast<XEditorPanel*> (panel->XgetChildEditorPanel (id));
        ASSERT_NE (child, nullptr);
        auto* schematicEditor = dynamic_cast<XSchematicEditor*> (child->XgetEditor());
        ASSERT_NE (schematicEditor, nullptr);
        EXPECT_EQ (schematicEditor->XisEditorEditable(), k.editable) << k.locked << k.superUser;
        EXPECT_EQ (schematicEditor->XgetDeviceModelName(), d.XgetDeviceModelName());
        EXPECT_EQ (child->XgetTitle(), d.XgetName());
    }
    settings.superUser = savedSuperUser;
}

// Mode values per child: a device's id halves and third value, the marked
// controller device's for a control schematic (or zeros), else the panel's own.
TEST_F (XEditorPanel_, set_mode_passes_each_child_the_values_of_what_it_shows)
{
    auto& d = device (0x1122334455667788ull, "Rack");
    d.third = 9;
    auto& plain = container ("Plain");
    std::unique_ptr<XBaseObject> controller (XBaseObject::XcreateObject (XControlSchematicContainer::XOBJECT_ID, nullptr));
    panel->XeditContainerRequest (1, 0, &d, 0);
    panel->XeditContainerRequest (2, 0, &plain, 0);
    panel->XeditContainerRequest (3, 0, dynamic_cast<XBaseContainer*> (controller.get()), 0);
    auto* deviceChild = panel->XgetChildEditorPanel (1);
    auto* plainChild = panel->XgetChildEditorPanel (2);
    auto* controllerChild = panel->XgetChildEditorPanel (3);
    ASSERT_NE (controllerChild, nullptr);
    EXPECT_EQ (deviceChild->XgetModeValues(), (std::array<int, 3> { 0x55667788, 0x11223344, 9 })) << "from the opening";

    panel->XsetMode (1, 4, 5, 6);
    EXPECT_EQ (panel->XgetModeValues(), (std::array<int, 3> { 4, 5, 6 }));
    EXPECT_EQ (panel->XgetTitleBar()->XgetBackgroundColour(), XgetOnlineTitleColour());
    EXPECT_EQ (deviceChild->XgetMode(), 1);
    EXPECT_EQ (deviceChild->XgetModeValues(), (std::array<int, 3> { 0x55667788, 0x11223344, 9 }));
    EXPECT_EQ (plainChild->XgetModeValues(), (std::array<int, 3> { 4, 5, 6 }));
    EXPECT_EQ (controllerChild->XgetModeValues(), (std::array<int, 3> { 0, 0, 0 }));
    EXPECT_EQ (editor->XgetDisplayMode(), 1);
    EXPECT_FALSE (editor->XgetEditingFlag());

    // Button 13 only on a schematic editor's panel, in a non-zero mode.
    auto* schematicPanel = dynamic_cast<XEditorPanel*> (deviceChild);
    EXPECT_TRUE (schematicPanel->XgetTitleBar()->XisButtonShown (XBaseTitleBarPanel::XBUTTON_DEVICE_RESOURCE));
    EXPECT_FALSE (plainChild->XgetTitleBar()->XisButtonShown (XBaseTitleBarPanel::XBUTTON_DEVICE_RESOURCE));
    EXPECT_FALSE (panel->XgetTitleBar()->XisButtonShown (XBaseTitleBarPanel::XBUTTON_DEVICE_RESOURCE));
    panel->XsetMode (0, 0, 0, 0);
    EXPECT_FALSE (schematicPanel->XgetTitleBar()->XisButtonShown (XBaseTitleBarPanel::XBUTTON_DEVICE_RESOURCE));
    EXPECT_EQ (panel->XgetTitleBar()->XgetBackgroundColour(), XgetDesignTitleColour());
    EXPECT_TRUE (editor->XgetEditingFlag());
    panel.reset();
}

// The views an editor has when it reaches the panel (a module read from the
// file, a card placed with the device) take the panel's mode with the editing
// flag of that mode: editable in design, not online, editable again after.
TEST_F (XEditorPanel_, views_that_exist_when_the_editor_arrives_follow_the_mode_with_its_editing_flag)
{
    ScopedClassRegistration moduleClass = ScopedClassRegistration::of<editortest::TestModule> (
        XClassKey::XDSPActionTriggerCompilableComponent);
    ScopedClassRegistration viewClass = ScopedClassRegistration::withCreator<editortest::TestModuleView, XComponent> (
        XClassKey::XGUIDSPModuleComponent);
    TestDocument design;
    design.XsetContainerSize (800, 600);
    auto* module = dynamic_cast<editortest::TestModule*> (XBaseObject::XcreateObject (editortest::kModuleId, &design));
    ASSERT_NE (module, nullptr);
    module->XsetBounds (100, 100, 100, 80);
    design.XaddChild (module);

    auto* opened = new TestEditor (&design);   // owned by the panel
    opened->XsetEditable (true);
    XEditorPanel child (nullptr, XBaseTitleBarPanel::XKIND_PLAIN);
    child.XsetEditor (opened);   // the views are made here, before any mode
    const auto viewOf = [&] { return dynamic_cast<XGUIComponent*> (opened->XgetViewOfComponent (module->XgetComponentID())); };
    ASSERT_NE (viewOf(), nullptr);

    for (const int mode : { 0, 1, 0 })
    {
        child.XsetMode (mode, 0, 0, 0);
        EXPECT_EQ (viewOf()->XgetDisplayMode(), mode);
        EXPECT_EQ (viewOf()->XisEditable(), mode == 0) << "mode " << mode;
    }
}

// Zoom: the content is w z by h z, the view position kept; stored in design
// mode only, with the container marked modified.
TEST_F (XEditorPanel_, zoom_sizes_the_content_and_is_stored_only_in_design_mode)
{
    auto& c = container ("Zoomed");
    c.XsetContainerSize (1000, 800);
    panel->XeditContainerRequest (1, 0, &c, 0);
    auto* child = dynamic_cast<XEditorPanel*> (panel->XgetChildEditorPanel (1));
    ASSERT_NE (child, nullptr);
    child->XgetViewArea()->setViewPosition (40, 30);
    c.XsetModified (false);

    child->XsetZoom (0.5);
    EXPECT_EQ (child->XgetContent()->getWidth(), 500);
    EXPECT_EQ (child->XgetContent()->getHeight(), 400);
    const auto kept = child->XgetViewArea()->getViewPosition();
    EXPECT_EQ (kept.x, 40);
    EXPECT_NEAR (kept.y, 30, 1);
    EXPECT_DOUBLE_EQ (c.XgetEditingAttributes()->XgetScale(), 0.5);
    EXPECT_TRUE (c.XisModified()) << "layout changed marks the container";

    c.XsetModified (false);
    child->XsetMode (1, 0, 0, 0);
    child->XsetZoom (0.8);
    EXPECT_EQ (child->XgetContent()->getWidth(), 800);
    EXPECT_DOUBLE_EQ (c.XgetEditingAttributes()->XgetScale(), 0.5);
    EXPECT_FALSE (c.XisModified());

    // The editor's size change keeps the view position.
    child->XeditorSizeChanged (1200, 900);
    EXPECT_EQ (child->XgetContent()->getWidth(), 1200);
    EXPECT_EQ (child->XgetContent()->getHeight(), 900);
    EXPECT_EQ (child->XgetViewArea()->getViewPosition(), kept);
}

// Steps of 20 near each edge of the visible area (996 x 668 of content
// 2000 x 1500 at zoom 1), clamped to the content.
TEST_F (XEditorPanel_, scroll_into_view_steps_by_20_near_the_edges)
{
    auto* view = panel->XgetViewArea();
    const int w = view->getViewWidth();
    const int h = view->getViewHeight();
    struct Case
    {
        juce::Point<int> from, point, expected;
    };
    const Case cases[] = {
        { { 100, 100 }, { 110, 300 }, { 80, 100 } },            // within 19 of the left edge
        { { 100, 100 }, { 119, 300 }, { 100, 100 } },           // 19 away: stays
        { { 100, 100 }, { 118, 300 }, { 80, 100 } },
        { { 0, 0 }, { 5, 5 }, { 0, 0 } },                       // not scrolled: nothing to the left
        { { 100, 100 }, { 100 + w - 10, 300 }, { 120, 100 } },  // near the right edge
        { { 100, 100 }, { 300, 110 }, { 100, 80 } },            // near the top
        { { 100, 100 }, { 300, 100 + h - 10 }, { 100, 120 } },  // near the bottom
        { { 10, 10 }, { 12, 12 }, { 0, 0 } },                   // clamped at 0
        { { 2000 - w, 1500 - h }, { 1999, 1499 }, { 2000 - w, 1500 - h } },   // nothing beyond the end
    };
    for (const auto& k : cases)
    {
        view->setViewPosition (k.from);
        panel->XscrollIntoViewRequest (k.point.x, k.point.y);
        EXPECT_EQ (view->getViewPosition(), k.expected) << k.from.toString() << " " << k.point.toString();
    }
}

// Save clears the editor's modified mark; mute and unmute are logged on a
// child only; an unknown id by the base.
TEST_F (XEditorPanel_, title_buttons_save_mute_and_others)
{
    std::vector<std::string> calls;
    paneltest::RecordingPanelListener owner (calls, "owner");
    panel->XaddPanelListener (&owner);
    editor->XsetModified (true);
    panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_SAVE);
    EXPECT_FALSE (editor->XisModified());
    EXPECT_EQ (calls, (std::vector<std::string> { "owner save top" }));

    panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_MUTE);
    panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_UNMUTE);
    EXPECT_TRUE (lines ("ERROR").empty());

    auto& c = container ("Child");
    panel->XeditContainerRequest (1, 0, &c, 0);
    auto* child = panel->XgetChildEditorPanel (1);
    child->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_MUTE);
    child->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_UNMUTE);
    child->XtitleButtonActionHandler (2);
    EXPECT_EQ (lines ("ERROR"), (std::vector<std::string> {
                                     "XEditorPanel::XtitleButtonActionHandler: Unexpected title bar button ID:6",
                                     "XEditorPanel::XtitleButtonActionHandler: Unexpected title bar button ID:7",
                                     "XBaseTitleBarPanel::XtitleButtonActionHandler: Unexpected title bar button ID:2" }));
}

// A click on a title bar button, or a press on the bar itself, leaves the
// keys with the editor that had them: Ctrl+Z right after the save button (or
// after a click on the bar) undoes the last change, as it does before it.
// Clicks go through the window's peer, as the display delivers them.
TEST_F (XEditorPanel_, ctrl_z_right_after_the_save_button_undoes_in_the_editor)
{
    ScopedClassRegistration moduleClass = ScopedClassRegistration::of<editortest::TestModule> (
        XClassKey::XDSPActionTriggerCompilableComponent);
    ScopedClassRegistration viewClass = ScopedClassRegistration::withCreator<editortest::TestModuleView, XComponent> (
        XClassKey::XGUIDSPModuleComponent);
    std::vector<std::string> calls;
    paneltest::RecordingPanelListener owner (calls, "owner");
    panel->XaddPanelListener (&owner);
    auto* bar = panel->XgetTitleBar();
    bar->XshowButton (XBaseTitleBarPanel::XBUTTON_SAVE);
    bar->XupdateLayout();
    auto* save = bar->XgetButton (XBaseTitleBarPanel::XBUTTON_SAVE);
    ASSERT_NE (save, nullptr);
    onDesktop();
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);

    // The changes to undo: two modules added to the edited document.
    for (int x : { 100, 300 })
    {
        auto* module = dynamic_cast<editortest::TestModule*> (XBaseObject::XcreateObject (editortest::kModuleId, document.get()));
        ASSERT_NE (module, nullptr);
        module->XsetBounds (x, 100, 100, 80);
        document->XaddChild (module);
        ASSERT_NE (editor->XgetViewOfComponent (module->XgetComponentID()), nullptr);
    }
    ASSERT_EQ (document->XgetNumChildren(), 2);

    // A click on the empty canvas gives the editor the keys; then the click
    // on the bar. Test processes beside this one share the display and may
    // take its focus away for a moment: the two clicks are made again until
    // they ran while this window held it.
    const auto canvasPoint = window->getLocalPoint (editor, juce::Point<int> (600, 400)).toFloat();
    const auto clickAfterTheCanvas = [&] (juce::Point<float> onTheBar) {
        for (int attempt = 0; attempt < 8; ++attempt)
        {
            peer->grabFocus();
            morixtest::runMessageLoopFor (20);
            peermouse::pressDragRelease (*window, canvasPoint);
            morixtest::settle();
            if (! peer->isFocused() || ! editor->hasKeyboardFocus (true))
                continue;
            calls.clear();
            peermouse::pressDragRelease (*window, onTheBar);
            morixtest::settle();
            if (peer->isFocused())
                return true;
        }
        return false;
    };
    const auto ctrlZ = [&] {
        peer->handleKeyPress (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
        morixtest::settle();
    };

    ASSERT_TRUE (clickAfterTheCanvas (window->getLocalPoint (save, save->getLocalBounds().getCentre()).toFloat()))
        << "the window never kept the display's focus for two clicks";
    EXPECT_EQ (calls, (std::vector<std::string> { "owner save top" }));
    EXPECT_FALSE (save->hasKeyboardFocus (false));
    EXPECT_TRUE (editor->hasKeyboardFocus (true));
    ctrlZ();
    EXPECT_EQ (document->XgetNumChildren(), 1) << "Ctrl+Z after the save did not reach the editor";

    // The bar's title, left of its buttons.
    ASSERT_TRUE (clickAfterTheCanvas (window->getLocalPoint (bar, juce::Point<int> (200, 7)).toFloat()));
    EXPECT_TRUE (editor->hasKeyboardFocus (true));
    ctrlZ();
    EXPECT_EQ (document->XgetNumChildren(), 0) << "Ctrl+Z after a click on the bar did not reach the editor";
}

// A child's activation and preset notice reach the owner unchanged.
TEST_F (XEditorPanel_, child_notices_pass_on_to_the_owner)
{
    std::vector<std::string> calls;
    paneltest::RecordingPanelListener owner (calls, "owner");
    panel->XaddPanelListener (&owner);
    auto& c = container ("Child");
    panel->XeditContainerRequest (1, 0, &c, 0);
    auto* child = panel->XgetChildEditorPanel (1);
    child->setName ("child");
    child->XselectionChanged (nullptr);
    child->XpresetDataChanged (12);
    child->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_SAVE);
    EXPECT_EQ (calls, (std::vector<std::string> { "owner active child", "owner preset 12" }));
}

// Every visible child panel tiled by Y, then X; with an open count of 5 each
// visible child logs the invalid position.
TEST_F (XEditorPanel_, tiles_of_the_child_panels)
{
    std::vector<XBaseTitleBarPanel*> children;
    const Rect places[] = { { 300, 300, 200, 150 }, { 100, 300, 200, 150 }, { 500, 50, 200, 150 } };
    int id = 0;
    for (auto r : places)
    {
        auto& c = container ("C" + juce::String (id));
        c.XgetEditingAttributes()->XsetPosition (r.getX(), r.getY());
        c.XgetEditingAttributes()->XsetSize (r.getWidth(), r.getHeight());
        panel->XeditContainerRequest ((juce::uint16) ++id, 0, &c, 0);
        children.push_back (panel->XgetChildEditorPanel (id));
    }
    ASSERT_EQ (panel->XgetOpenChildCount(), 3);
    panel->XtileChildPanels();
    // Area 996 x 681 inside the panel, three columns of 332 from x 2, y 17.
    EXPECT_EQ (children[2]->getBounds(), Rect (2, 17, 332, 681));
    EXPECT_EQ (children[1]->getBounds(), Rect (334, 17, 332, 681));
    EXPECT_EQ (children[0]->getBounds(), Rect (666, 17, 332, 681));
    for (auto* c : children)
        EXPECT_TRUE (c->XisTiled());

    panel->XuntileChildPanels();
    EXPECT_EQ (children[0]->getBounds(), Rect (300, 300, 200, 150));
    EXPECT_EQ (children[2]->getBounds(), Rect (500, 50, 200, 150));

    // Five openings: the count is 5, each of the three logs.
    panel->XeditContainerRequest (1, 0, panel->XgetChildContainer (1), 0);
    panel->XeditContainerRequest (2, 0, panel->XgetChildContainer (2), 0);
    panel->XtileChildPanels();
    EXPECT_EQ (lines ("ERROR"), std::vector<std::string> (3, "XBaseTitleBarPanel::XtilePanel: Invalid tile position"));
    for (auto* c : children)
        EXPECT_FALSE (c->XisTiled());
}

// The direct construction the network view uses for a physical device.
TEST_F (XEditorPanel_, the_physical_device_panel_is_a_read_only_schematic_online)
{
    std::vector<std::string> calls;
    paneltest::RecordingPanelListener owner (calls, "owner");
    TestDocument schematic;
    schematic.XsetContainerSize (1000, 800);
    auto child = XEditorPanel::XcreateDevicePanel (panel.get(), &owner, 220001, &schematic, "Front Rack", "MODEL-X",
                                                   "CPU-Y", 0x11, 0x22, 30, 40);
    ASSERT_NE (child, nullptr);
    auto* schematicEditor = dynamic_cast<XSchematicEditor*> (child->XgetEditor());
    ASSERT_NE (schematicEditor, nullptr);
    EXPECT_FALSE (schematicEditor->XisEditorEditable());
    EXPECT_EQ (schematicEditor->XgetDeviceModelName(), "MODEL-X");
    EXPECT_EQ (schematicEditor->XgetProcessorName(), "CPU-Y");
    EXPECT_EQ (child->getBounds(), Rect (30, 40, 500, 400));
    EXPECT_DOUBLE_EQ (child->XgetZoom(), 0.7);
    EXPECT_EQ (child->XgetMode(), 1);
    EXPECT_EQ (child->XgetModeValues(), (std::array<int, 3> { 0x11, 0x22, 0 }));
    EXPECT_EQ (child->XgetTitle(), "Front Rack");
    EXPECT_TRUE (child->XhasPanelListener (&owner));
    EXPECT_TRUE (child->isVisible());
    EXPECT_EQ (child->getParentComponent(), panel.get());
    EXPECT_EQ (XEditorPanel::XcreateDevicePanel (panel.get(), &owner, 99999, &schematic, "", "", "", 0, 0, 0, 0), nullptr);
    child.reset();
}

// Three levels of child panels go with the top one.
TEST_F (XEditorPanel_, panels_nested_three_deep_go_with_the_top_one)
{
    auto& a = container ("A");
    auto& b = container ("B");
    auto& c = container ("C");
    panel->XeditContainerRequest (1, 0, &a, 0);
    auto* first = dynamic_cast<XEditorPanel*> (panel->XgetChildEditorPanel (1));
    ASSERT_NE (first, nullptr);
    first->XeditContainerRequest (2, 0, &b, 0);
    auto* second = dynamic_cast<XEditorPanel*> (first->XgetChildEditorPanel (2));
    ASSERT_NE (second, nullptr);
    second->XeditContainerRequest (3, 0, &c, 0);
    ASSERT_NE (second->XgetChildEditorPanel (3), nullptr);
    EXPECT_EQ (second->XgetChildEditorPanel (3)->XgetParentPanel(), second);
    EXPECT_EQ (first->XgetAreaSize(), juce::Point<int> (996, 681));

    auto* third = second->XgetChildEditorPanel (3);
    EXPECT_TRUE (third->XisShowing());
    first->XhidePanel();
    EXPECT_FALSE (third->XisShowing());
    panel.reset();   // all three go (ASan)
}
