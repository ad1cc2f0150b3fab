/*
 * Drives a whole console through its view changes, its panels' notices, project creation from
 * network devices and the project information dialog. The tests act on the public handlers or on
 * the panels that call them, then read the result back from the console, its project and the log.
 * Replies to questions and file choosers go into the fixture's `answers` and `files` before the
 * call that asks, and `boxes` collects the messages shown. Network devices are added to the device
 * manager first and then named by id in the new project request. Where a test replaces a device
 * class, it destroys the console before that replacement ends.
 */
#include "ConsoleProjectFixture.h"
#include "dsp/XSchematicContainer.h"
#include "model/XSizableComponent.h"
#include "support/TestMessageLoop.h"
#include "ui/app/XConsoleDocumentDataDialog.h"
#include "ui/editors/XDocumentDataDialogLauncher.h"
#include "ui/kit/XModalDialogResults.h"

using namespace consoletest;

// --- views ---------------------------------------------------------------------------------

TEST_F (ConsoleProjectTest, the_three_views)
{
    juce::Component menuBar;
    // Built by hand and not through start(), so that the menu bar is set before the startup runs.
    console = std::make_unique<XLumetConsole> (options());
    console->XsetMenuBarComponent (&menuBar);
    console->setSize (1000, 700);
    runStartup (*console);
    auto& c = *console;
    ASSERT_TRUE (c.XcreateNewProject());

    // One view and what it must show. The first two rows expect the same panels and colours and
    // differ just in the mode number, because the Dante view also uses the network panel. Colours
    // are ARGB.
    struct Row { void (XLumetConsole::*show)(); int mode; bool network; bool project; juce::uint32 button; juce::uint32 text; };
    const Row rows[] {
        { &XLumetConsole::XshowNetworkView, 0, true, false, 0xffd3d3d3, 0xff555555 },
        { &XLumetConsole::XshowDanteView, 1, true, false, 0xffd3d3d3, 0xff555555 },
        { &XLumetConsole::XshowProjectView, 2, false, true, 0xff808080, 0xff000000 },
    };
    // The pass with a project has to come first and the project row last in the table: closing the
    // project in that row is what leaves the second pass without one.
    for (bool withProject : { true, false })
        for (const auto& r : rows)
        {
            SCOPED_TRACE (juce::String (r.mode) + (withProject ? " with project" : " without"));
            (c.*r.show)();
            EXPECT_EQ (c.XgetViewMode(), r.mode);
            EXPECT_EQ (c.XgetNetworkViewPanel()->isVisible(), r.network);
            // The project view panel goes away with the project, so its visibility can be read
            // only in the first pass.
            if (withProject)
                EXPECT_EQ (c.XgetProjectViewPanel()->isVisible(), r.project);
            // The two side panels follow the view mode alone: mode 2 shows them in the pass
            // without a project too.
            EXPECT_EQ (c.XgetComponentLibraryPanel()->isVisible(), r.project);
            EXPECT_EQ (c.XgetPropertyPanel()->isVisible(), r.project);
            auto* b = c.XgetProjectViewButton();
            // The button and the status label depend on the project and not on the view, the
            // reverse of the side panels.
            EXPECT_EQ (b->isVisible(), withProject);
            EXPECT_EQ (c.XgetStatusLabel()->isVisible(), withProject);
            EXPECT_EQ (b->findColour (juce::TextButton::buttonColourId), juce::Colour (r.button));
            EXPECT_EQ (b->findColour (juce::TextButton::textColourOffId), juce::Colour (r.text));
            if (withProject && r.mode == 2)
            {
                // The reply must be waiting before the close asks its question; with 2 the close
                // goes through.
                answers = { 2 };
                ASSERT_TRUE (c.XcloseProject());
            }
        }
    // The bar is a local and goes before the fixture's console does, so whatever was put on it is
    // detached while both exist.
    menuBar.removeAllChildren();
}

// Uses a real window, since JUCE gives the keyboard focus just to components that are showing.
TEST_F (ConsoleProjectTest, the_project_view_button_shows_the_project_view_and_takes_the_focus_away)
{
    morixtest::TestWindow window (1000, 700);
    juce::Component menuBar;
    menuBar.setBounds (0, 0, 1000, 24);
    console = std::make_unique<XLumetConsole> (options());
    console->XsetMenuBarComponent (&menuBar);
    console->setBounds (0, 24, 1000, 676);
    window.add (menuBar);
    window.add (*console);
    runStartup (*console);
    ASSERT_TRUE (console->XcreateNewProject());
    // Starting from the network view makes mode 2 afterwards the work of the click, and keeps the
    // editor's parent visible so that the editor can take the focus.
    console->XshowNetworkView();

    juce::TextEditor editor;
    editor.setBounds (300, 300, 100, 24);
    console->XgetNetworkViewPanel()->addAndMakeVisible (editor);
    ASSERT_TRUE (window.focus (editor));
    window.click (*console->XgetProjectViewButton());
    morixtest::settle();
    EXPECT_EQ (console->XgetViewMode(), 2);
    // The argument true also counts focus held by a child, so neither the editor nor the button
    // may keep it even indirectly.
    EXPECT_FALSE (editor.hasKeyboardFocus (true));
    EXPECT_FALSE (console->XgetProjectViewButton()->hasKeyboardFocus (true));
    EXPECT_EQ (console->XgetProjectViewButton()->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff808080));
    // The editor belongs to this test and the panel to the console, so it is taken off before it
    // is destroyed.
    console->XgetNetworkViewPanel()->removeChildComponent (&editor);
    window.removeAllChildren();
    menuBar.removeAllChildren();
}

// --- the panels' notices -------------------------------------------------------------------

TEST_F (ConsoleProjectTest, save_and_close_notices_of_the_project_view_panel)
{
    auto& c = start();
    // Without a project (and so without its panel): the notice of the
    // console's panel logs; another panel's is ignored.
    XProjectEditorPanel stray;
    // The log count stays 0 because the panel is compared with the console's own before the
    // missing project is noticed.
    c.XpanelCloseHandler (&stray);
    EXPECT_EQ (countLogged (1, "Console->XpanelCloseHandler: Project object does not exists!"), 0);
    // With no project the getter gives null, which matches the panel the console lacks, so this
    // call gets as far as the project check and logs once.
    c.XpanelCloseHandler (c.XgetProjectViewPanel());
    EXPECT_EQ (countLogged (1, "Console->XpanelCloseHandler: Project object does not exists!"), 1);
    EXPECT_TRUE (boxes.empty());

    ASSERT_TRUE (c.XcreateNewProject());
    auto* panel = c.XgetProjectViewPanel();
    const auto file = folder().getChildFile ("Panel.pjxml");
    // A new project has no file yet, so the save needs a chosen one; this supplies the choice in
    // advance.
    files = { file };
    panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_SAVE);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FALSE (c.XgetProject()->XisModified());

    // Another panel's save does nothing.
    c.XgetProject()->XsetNote ("again");
    // A save clears this flag, as the step above showed, so finding it still set proves that
    // nothing was saved.
    c.XgetProject()->XsetModified (true);
    c.XpanelSaveHandler (&stray);
    EXPECT_TRUE (c.XgetProject()->XisModified());

    // Close while online: message 167, the project stays.
    panel->xgoOnline (true);
    boxes.clear();
    panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_CLOSE);
    // Exactly one box: the refusal comes instead of the close question, not before it, and so no
    // reply is queued.
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (167));
    EXPECT_NE (c.XgetProject(), nullptr);

    // Offline: the close question, then closed.
    panel->xgoOnline (false);
    boxes.clear();
    answers = { 2 };
    panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_CLOSE);
    EXPECT_EQ (c.XgetProject(), nullptr);
    // The panel goes with the project, so the `panel` pointer taken earlier must not be used after
    // this.
    EXPECT_EQ (c.XgetProjectViewPanel(), nullptr);
    EXPECT_EQ (boxes.size(), 1u);
}

TEST_F (ConsoleProjectTest, activation_preset_and_new_project_notices)
{
    auto& c = start();
    XBaseTitleBarPanel child (nullptr);
    juce::Component plain;
    // Without a project view panel nothing happens.
    c.XpanelActivatedHandler (&child);

    ASSERT_TRUE (c.XcreateNewProject());
    auto* panel = c.XgetProjectViewPanel();
    // A component that is not a title bar panel is ignored and leaves the active child null; the
    // next call, with `child`, sets it.
    c.XpanelActivatedHandler (&plain);
    EXPECT_EQ (panel->XgetActiveChildPanel(), nullptr);
    c.XpanelActivatedHandler (&child);
    EXPECT_EQ (panel->XgetActiveChildPanel(), &child);

    // The preset: only the id the preset container holds, compared as 16 bits.
    auto* presets = c.XgetProject()->XgetPresetContainer();
    presets->XsetLastOfflinePreset (5);
    c.XpresetSelectedHandler (6);
    EXPECT_EQ (panel->XgetSelectedPreset(), -1);
    // 0x10000 + 5 is 65541; the cast drops the bit above the lower 16 and the handler receives 5,
    // the id the container holds.
    c.XpresetSelectedHandler ((juce::uint16) (0x10000 + 5));
    EXPECT_EQ (panel->XgetSelectedPreset(), 5);

    // A new project from the network view while one is open: message 111, nothing made.
    auto* open = c.XgetProject();
    boxes.clear();
    c.XgetNetworkViewPanel()->XnotifyNewProject ({ 1, 2 });
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (111));
    // The same pointer as before shows that the open project was neither closed nor replaced.
    EXPECT_EQ (c.XgetProject(), open);

    // Without a project: a new one, unknown devices skipped, no message.
    answers = { 2 };
    // The project has to be closed first, since a request made while one is open is refused with
    // message 111.
    ASSERT_TRUE (c.XcloseProject());
    boxes.clear();
    c.XgetNetworkViewPanel()->XnotifyNewProject ({ 0x1234 });
    ASSERT_NE (c.XgetProject(), nullptr);
    // An id the device manager does not know is left out silently: the result is an empty project,
    // not a failure or a warning.
    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (c.XgetProject()->XgetNumChildren(), 0);
    EXPECT_EQ (c.XgetProjectViewPanel()->XgetTitle(), "New Project");
    EXPECT_TRUE (c.XgetProject()->XisModified());
    EXPECT_EQ (c.XgetProject()->XgetProjectType(), 1);
}

TEST_F (ConsoleProjectTest, side_panel_changes_lay_out_again_only_when_something_changed)
{
    auto& c = start();
    ASSERT_TRUE (c.XcreateNewProject());
    auto* library = c.XgetComponentLibraryPanel();
    auto* properties = c.XgetPropertyPanel();
    auto* panel = c.XgetProjectViewPanel();
    // The console is 1000 wide and both side panels start at 250, so the middle gets 1000 - 250 -
    // 250 = 500.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (250, 0, 500, 700));

    // A notice that changes nothing: no new layout (the moved panel stays moved).
    panel->setBounds (1, 2, 3, 4);
    // The odd bounds just set act as a marker: a new layout would overwrite them.
    c.XtopLevelPanelResized (library);
    c.XtopLevelPanelResized (properties);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (1, 2, 3, 4));

    // A wider library: stored and laid out.
    library->XsetPanelWidth (300);
    EXPECT_EQ (c.XgetLeftPanelWidth(), 300);
    // The middle takes what is left: 1000 - 300 - 250 = 450, starting where the library ends.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (300, 0, 450, 700));
    EXPECT_EQ (library->getBounds(), juce::Rectangle<int> (0, 0, 300, 700));

    // Collapse and expand: 20 pixels, then the stored width again.
    library->XsetMinimised (true);
    EXPECT_EQ (c.XgetLeftPanelWidth(), 20);
    // Collapsed to 20, the library leaves 1000 - 20 - 250 = 730.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (20, 0, 730, 700));
    library->XsetMinimised (false);
    // Expanding returns to the 300 set above, not to the initial 250, so collapsing must not
    // overwrite the stored width.
    EXPECT_EQ (c.XgetLeftPanelWidth(), 300);
    EXPECT_EQ (library->getBounds(), juce::Rectangle<int> (0, 0, 300, 700));

    properties->XsetMinimised (true);
    EXPECT_EQ (c.XgetRightPanelWidth(), 20);
    // The right panel keeps to the right edge: 1000 - 20 = 980. The middle then runs from 300 to
    // 980, which is 680 wide.
    EXPECT_EQ (properties->getBounds(), juce::Rectangle<int> (980, 0, 20, 700));
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (300, 0, 680, 700));
    properties->XsetMinimised (false);
    EXPECT_EQ (c.XgetRightPanelWidth(), 250);

    // Any other component is not a side panel.
    panel->setBounds (1, 2, 3, 4);
    c.XtopLevelPanelResized (panel);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
}

TEST_F (ConsoleProjectTest, a_new_project_from_network_devices_copies_their_cards_and_names)
{
    using namespace morixtest::fakes;
    // While this object lives, the class key creates the fake device, so the processors of the new
    // project are fakes. It must be in place before xnewProject runs.
    auto processors = ScopedClassRegistration::withCreator<FakeCardBasedDSPDevice, XPhysicalDevice> (XClassKey::XDorvanDSPDevice);
    auto& c = start();
    auto* manager = XPhysicalDeviceManager::XgetInstanceIfExists();
    ASSERT_NE (manager, nullptr);

    // An ai8 card has 8 analog inputs; `none` marks a slot without a card.
    constexpr int ai8 = 600102, dante64 = 600126, none = 9999999;
    // A current-family processor of 16 slots with 64 analog inputs at most.
    auto addProcessor = [&] (juce::uint64 id, const juce::String& name, std::vector<int> cards, int danteCard)
    {
        auto* record = new XDorvanDeviceID();
        record->XsetDeviceID (id);
        record->XsetName (name);
        record->XsetModelName ("DORVAN_569_16S");
        for (size_t slot = 0; slot < cards.size(); ++slot)
            record->XsetSlotCardID ((int) slot, cards[slot]);
        record->XsetDanteCardID (danteCard);
        // The physical device gets a plain pointer to its proxy, so the proxy is kept in the
        // fixture and not in a local of the lambda.
        proxies.push_back (std::make_unique<FakeDorvanDSPDeviceProxy> (record));
        // A failing ASSERT here leaves only the lambda, not the test.
        ASSERT_TRUE (manager->XaddDevice (id, new XDorvanDSPPhysicalDevice (proxies.back().get())));
    };
    // Two cards of 8 make 16 inputs, well within the limit of 64, with an empty slot between them
    // to show how gaps are treated.
    addProcessor (0x1001, "Rack A", { ai8, none, ai8 }, dante64);
    addProcessor (0x1002, "Big Rack", std::vector<int> (24, ai8), none);   // 16 used slots: 128 inputs

    // An older-family processor (its project device is the older family's own), and a device of no family.
    auto* older = new XHalvorinDeviceID();
    older->XsetDeviceID (0x2001);
    older->XsetModelName ("OLD_HV46900");
    proxies.push_back (std::make_unique<FakeHalvorinDSPDeviceProxy> (older));
    ASSERT_TRUE (manager->XaddDevice (0x2001, new XHalvorinDSPPhysicalDevice (proxies.back().get())));
    auto* adapter = new XDeviceID();
    adapter->XsetDeviceID (0x3001);
    proxies.push_back (std::make_unique<FakeKovraDeviceProxy> (adapter));
    ASSERT_TRUE (manager->XaddDevice (0x3001, new XKovraPhysicalDevice (proxies.back().get())));

    juce::String output;
    // Succeeds although one id is unknown, one device has no family and one is over the limit; the
    // last of these is told through `output`.
    ASSERT_TRUE (c.xnewProject ({ 0x1001, 0x9999, 0x1002, 0x2001, 0x3001 }, output));
    auto* p = c.XgetProject();
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (c.XgetProjectViewPanel()->XgetTitle(), "New Project");
    EXPECT_EQ (p->XgetProjectType(), 1);
    EXPECT_TRUE (p->XgetProjectID().isNotEmpty());
    EXPECT_TRUE (p->XisModified());

    // The unknown id is skipped; the three processors are added, the big one reported.
    ASSERT_EQ (p->XgetNumChildren(), 3);
    // Children follow the order of the ids with the skipped ones closed up, so index 0 is 0x1001,
    // index 1 is 0x1002 and index 2 is 0x2001.
    auto* a = dynamic_cast<XDorvanBaseDevice*> (p->XgetChildren()[0]);
    auto* big = dynamic_cast<XDorvanBaseDevice*> (p->XgetChildren()[1]);
    ASSERT_NE (a, nullptr);
    ASSERT_NE (big, nullptr);
    EXPECT_EQ (a->XgetName(), "Rack A");
    EXPECT_EQ (a->XgetMappedDeviceID(), 0x1001u);
    EXPECT_EQ (a->XgetSlotCardID (0), ai8);
    EXPECT_EQ (a->XgetSlotCardID (2), ai8);
    EXPECT_EQ (a->XgetDanteCardID(), dante64);
    EXPECT_TRUE (a->XisModified());
    // The empty slot keeps what a fresh device of the model has there.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (702105, nullptr));
    auto* fresh = dynamic_cast<XDorvanBaseDevice*> (made.get());
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (a->XgetSlotCardID (1), fresh->XgetSlotCardID (1));
    // Makes the check above meaningful: if a fresh device had an ai8 card there, a wrongly copied
    // neighbour would go unnoticed.
    EXPECT_NE (a->XgetSlotCardID (1), ai8);
    // Slots past the model's 16 stay as they were.
    EXPECT_EQ (big->XgetSlotCardID (15), ai8);
    // Slot indexes run from 0 to 15, so 16 is the first one past the model. The record holds an
    // ai8 card there too, and it must not be copied.
    EXPECT_EQ (big->XgetSlotCardID (16), fresh->XgetSlotCardID (16));
    EXPECT_EQ (big->XgetMappedDeviceID(), 0x1002u);
    // 16 cards of 8 give 128 inputs against 64, so the big processor is reported, yet still added.
    // Rack A does not appear in the text.
    EXPECT_EQ (output, XgetMessageText (12) + "Big Rack" + XgetMessageText (415));
    EXPECT_EQ (XgetMessageText (415), "\" exceed its maximum number of Analog IO poitns limit\n\n");

    auto* olderDevice = dynamic_cast<XBaseDevice*> (p->XgetChildren()[2]);
    ASSERT_NE (olderDevice, nullptr);
    EXPECT_EQ (olderDevice->XgetMappedDeviceID(), 0x2001u);
    // Side by side in the order chosen, none on top of another.
    int lastRight = -1;
    for (auto* child : p->XgetChildren())
    {
        auto* placed = dynamic_cast<XSizableComponent*> (child);
        ASSERT_NE (placed, nullptr);
        // Starting from -1 lets the first device stand at x = 0; after that, each must begin to
        // the right of the previous one's x plus width.
        EXPECT_GT (placed->XgetX(), lastRight);
        lastRight = placed->XgetX() + placed->XgetComponentWidth();
    }
    EXPECT_EQ (countLogged (1, "Console->xnewProject: Invalid device created! Add aborted!"), 0);
    // The one entry belongs to 0x3001, which the manager knows but for which no project device is
    // made. The unknown id 0x9999 adds none.
    EXPECT_EQ (countLogged (1, "Console->xnewProject: Unknown physical device type. Device NOT created!"), 1);

    // Through the network view's request the output is shown in a warning.
    answers = { 2 };
    ASSERT_TRUE (c.XcloseProject());
    boxes.clear();
    c.XgetNetworkViewPanel()->XnotifyNewProject ({ 0x1002 });
    ASSERT_EQ (boxes.size(), 1u);
    // Only 0x1002 is asked for this time, and the text equals the earlier one because that device
    // alone was over the limit.
    EXPECT_EQ (boxes[0].message, output);
    // The console goes while the fake class is still registered; left to the fixture, it would
    // outlive that registration.
    console.reset();
}

namespace
{
    // A processor of the model that already holds two schematics.
    class TwoSchematicDevice : public morixtest::fakes::FakeCardBasedDSPDevice
    {
    public:
        explicit TwoSchematicDevice (XPhysicalDevice* physical) : FakeCardBasedDSPDevice (physical)
        {
            // Added in the constructor, so both schematics already exist when the new project
            // passes the device's rate on.
            XaddChild (new XSchematicContainer());
            XaddChild (new XSchematicContainer());
        }
    };
}

TEST_F (ConsoleProjectTest, a_new_processor_runs_its_schematics_at_the_rate_the_device_reports)
{
    using namespace morixtest::fakes;
    auto processors = ScopedClassRegistration::withCreator<TwoSchematicDevice, XPhysicalDevice> (XClassKey::XDorvanDSPDevice);
    auto& c = start();
    auto* manager = XPhysicalDeviceManager::XgetInstanceIfExists();
    ASSERT_NE (manager, nullptr);

    // Two different rates, so that neither a fixed default nor one device's rate used for both
    // could pass. The ids come out as 0x1002 and 0x1001.
    for (const int rateIndex : { 2, 1 })
    {
        const juce::uint64 id = 0x1000u + (juce::uint64) rateIndex;
        auto* record = new XDorvanDeviceID();
        record->XsetDeviceID (id);
        record->XsetName ("Rack " + juce::String (rateIndex));
        record->XsetModelName ("DORVAN_569_16S");
        record->XsetSamplingRate (rateIndex);
        proxies.push_back (std::make_unique<FakeDorvanDSPDeviceProxy> (record));
        ASSERT_TRUE (manager->XaddDevice (id, new XDorvanDSPPhysicalDevice (proxies.back().get())));
    }

    juce::String output;
    ASSERT_TRUE (c.xnewProject ({ 0x1002, 0x1001 }, output));
    auto* p = c.XgetProject();
    ASSERT_NE (p, nullptr);
    ASSERT_EQ (p->XgetNumChildren(), 2);
    // The project was asked for 0x1002 first, so child 0 must have rate index 2 and child 1 rate
    // index 1.
    for (const auto [index, expected] : { std::pair { 0, 2 }, std::pair { 1, 1 } })
    {
        auto* device = dynamic_cast<XBaseContainer*> (p->XgetChildren()[index]);
        ASSERT_NE (device, nullptr);
        ASSERT_EQ (device->XgetNumChildren(), 2);
        // Both schematics are checked, since setting the rate on just the first would be wrong.
        for (auto* child : device->XgetChildren())
        {
            auto* schematic = dynamic_cast<XSchematicContainer*> (child);
            ASSERT_NE (schematic, nullptr);
            EXPECT_EQ (schematic->XgetSamplingRateIndex(), expected) << "device " << index;
        }
    }
    console.reset();
}

TEST_F (ConsoleProjectTest, the_title_block_opens_the_project_information_of_the_project_while_the_console_runs)
{
    auto& c = start();
    juce::String output;
    // An empty id list is valid and gives a project without devices.
    ASSERT_TRUE (c.xnewProject ({}, output));
    auto* p = c.XgetProject();
    ASSERT_NE (p, nullptr);

    struct Listener : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int id, int r) override
        {
            // Results of other dialogs are dropped, so the list holds just those for the id given
            // to the launcher below.
            if (id == 159)
                results.add (r);
        }
        juce::Array<int> results;
    } listener;
    XaddModalDialogResultListener (&listener);

    ASSERT_TRUE (XDocumentDataDialogLauncher::XshowDialog (p, nullptr, "Project Information", 159));
    morixtest::runMessageLoopFor (20);
    auto* dialog = XConsoleDocumentDataDialog::XgetInstanceIfExists();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->XgetProject(), p);
    EXPECT_EQ (dialog->XgetDocument(), nullptr);
    ASSERT_NE (dialog->findParentComponentOfClass<juce::DialogWindow>(), nullptr);
    EXPECT_EQ (dialog->findParentComponentOfClass<juce::DialogWindow>()->getName(), "Project Information");
    EXPECT_TRUE (dialog->isShowing());

    dialog->XgetCancelButton().triggerClick();
    // The click is posted and the modal state ends asynchronously, so the test waits for the
    // notice and then for the window to be gone.
    morixtest::runMessageLoopUntil ([&] { return ! listener.results.isEmpty(); }, 2000);
    morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000);
    XremoveModalDialogResultListener (&listener);
    // Cancel is told as 0, and just once.
    EXPECT_EQ (listener.results, juce::Array<int> { 0 });

    // Without the console nobody shows it.
    console.reset();
    // Null is passed because the project went with the console and `p` can no longer be used.
    EXPECT_FALSE (XDocumentDataDialogLauncher::XshowDialog (nullptr, nullptr, "Project Information", 159));
}
