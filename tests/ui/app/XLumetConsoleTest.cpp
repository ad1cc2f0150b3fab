/*
 * Takes an XLumetConsole through its whole life: the constructor, two timed start-up events, the
 * panels and menus they leave behind, and the destructor. Tests usually step the sequence by hand
 * with timerCallback() or the fixture's runStartup(); one lets the real timer run. What happened
 * is read from state the fixture provides: steps for the order of work, boxes for dialogs shown,
 * stops for services, and the log lines. Settings, device links and the side panels are singletons
 * shared between consoles, so a test that plays a second run destroys the first console, resets
 * the settings and only then builds the next.
 */
#include "ui/editors/EditorFixture.h"
#include "ConsoleFixture.h"
#include "core/app/XApplicationLookAndFeel.h"
#include "panels/fixed/data/XDeviceLinks.h"
#include "records/XHalvorinDeviceID.h"
#include "text/XLocalisedText.h"
#include "ui/app/XAboutDialog.h"
#include "ui/app/XAboutScreen.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XNetworkViewDisplay.h"
#include "ui/editors/XNetworkViewPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/views/XSharedViewResources.h"

namespace
{
    // Reads the attribute from the file on disk, so a test sees what was really saved and not what
    // the settings object holds in memory. The bracketed results keep three failures apart: a file
    // that does not parse, no SYSTEM_SETTINGS element, and no such attribute. None of them equals
    // an expected value, so the comparison fails and shows the reason.
    juce::String settingsAttribute (const juce::File& settingsFile, const char* name)
    {
        auto xml = juce::parseXML (settingsFile);
        if (xml == nullptr)
            return "<unreadable>";
        // The element may be the root or a direct child of it; getChildByName looks no deeper. The
        // pointer refers into the tree that xml owns, so it must not leave this function.
        auto* e = xml->hasTagName ("SYSTEM_SETTINGS") ? xml.get() : xml->getChildByName ("SYSTEM_SETTINGS");
        return e != nullptr ? e->getStringAttribute (name, "<absent>") : "<no SYSTEM_SETTINGS>";
    }
}

using ConsoleTest = ConsoleFixture;

TEST_F (ConsoleTest, construction_prepares_everything_before_the_first_event)
{
    // Must come before the console is built, because the first-run settings are written inside the
    // constructor.
    firstRun();
    auto console = std::make_unique<XLumetConsole> (options());

    // Compared with the whole of steps, unlike the filtered lists in later tests, so an extra step
    // in the constructor fails here as well as a missing or reordered one.
    const std::vector<std::string> constructor { "settings", "device links", "look-and-feel", "overlay", "first run settings" };
    EXPECT_EQ (steps, constructor);
    EXPECT_EQ (countLogged (3, "Console->Console: Starting Dorvan System"), 1);
    EXPECT_EQ (XUtility::XgetEditionIndex(), 8);
    EXPECT_EQ (console->getWidth(), 800);
    EXPECT_EQ (console->getHeight(), 600);
    // The constructor only schedules event 1; nothing of the event itself has run yet.
    EXPECT_EQ (console->XgetPendingStartupEvent(), 1);
    EXPECT_EQ (console->getTimerInterval(), 50);
    EXPECT_EQ (console->XgetViewMode(), 0);
    EXPECT_TRUE (console->XgetCommandLineProjectPath().isEmpty());

    // The overlay: message 20 in a 30-pixel font, centred, over the whole console.
    auto* overlay = console->XgetOverlayLabel();
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getName(), "Startup");
    EXPECT_EQ (overlay->getText(), "Starting Application.\n\nPlease Wait... ");
    EXPECT_FLOAT_EQ (overlay->getFont().getHeight(), 30.0f);
    EXPECT_EQ (overlay->getJustificationType(), juce::Justification::centred);
    EXPECT_TRUE (overlay->isVisible());
    // A size other than the initial 800 by 600 shows that the overlay follows later resizes.
    console->setSize (640, 480);
    EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 640, 480));

    // The application's look-and-feel is the default one.
    auto laf = XSystemSettings::XgetSystemSettings().applicationLookAndFeel.get();
    ASSERT_NE (laf, nullptr);
    // Compares addresses: the default must be this very object, not an equal one.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &laf->XgetLookAndFeel());

    // The first run writes the settings at once: region 6, the start-up dialog on (the only
    // way to a project for a newcomer with no devices).
    const auto settingsFile = dataFolder().getChildFile ("Settings.xml");
    // Checked while the console is still alive. Its destructor saves the settings too, so after
    // reset() the file would not prove that the constructor wrote it.
    ASSERT_TRUE (settingsFile.existsAsFile());
    EXPECT_EQ (settingsAttribute (settingsFile, "REGION"), "6");
    EXPECT_EQ (settingsAttribute (settingsFile, "DISPLAY_STARTUP"), "TRUE");
    console.reset();

    // A second run on the same computer does not rewrite them.
    XSystemSettings::XresetSystemSettings();
    // The first constructor's "first run settings" entry would otherwise still be in the list. The
    // settings object was reset for a similar reason: the region 6 read below has to come from the
    // saved file and not from memory.
    steps.clear();
    console = std::make_unique<XLumetConsole> (options());
    EXPECT_FALSE (hasStep ("first run settings"));
    EXPECT_EQ (XSystemSettings::XgetSystemSettings().region.load(), 6);
}

// The pending event number carries the sequence. Each callback handles that number and then either
// schedules the next or leaves 0 with the timer stopped: 1 after 50 ms leads to 2 after 100 ms,
// and 2 leads to 0.
TEST_F (ConsoleTest, events_run_at_fifty_then_one_hundred_milliseconds_and_once_each)
{
    XLumetConsole console (options());
    EXPECT_EQ (console.getTimerInterval(), 50);

    console.timerCallback();   // event 1
    EXPECT_TRUE (hasStep ("event 1"));
    EXPECT_EQ (console.XgetPendingStartupEvent(), 2);
    EXPECT_EQ (console.getTimerInterval(), 100);
    // The overlay stays through event 1, since there is no panel to show until event 2 has built
    // the network view.
    EXPECT_NE (console.XgetOverlayLabel(), nullptr);
    EXPECT_EQ (console.XgetNetworkViewPanel(), nullptr);

    console.timerCallback();   // event 2
    EXPECT_EQ (console.XgetPendingStartupEvent(), 0);
    EXPECT_FALSE (console.isTimerRunning());
    EXPECT_EQ (console.XgetOverlayLabel(), nullptr);
    EXPECT_NE (console.XgetNetworkViewPanel(), nullptr);
    EXPECT_FALSE (console.XisStartingUp());

    // A tick with nothing pending is the unexpected event 0.
    const auto before = steps.size();
    console.timerCallback();
    // An unexpected event leaves a log line and no step.
    EXPECT_EQ (steps.size(), before);
    EXPECT_EQ (countLogged (1, "Dorvan::timerCallback: Unexpected timer event type!"), 1);

    // Any other number likewise.
    console.XscheduleStartupEvent (7, 1000);
    // The 1000 ms need not pass, because the callback is called directly. Event 7 raises the log
    // count from 1 to 2 and the pending number still falls back to 0, so a wrong number cannot
    // keep the timer ticking.
    console.timerCallback();
    EXPECT_EQ (countLogged (1, "Dorvan::timerCallback: Unexpected timer event type!"), 2);
    EXPECT_EQ (console.XgetPendingStartupEvent(), 0);
    EXPECT_FALSE (console.isTimerRunning());
    EXPECT_EQ (steps.size(), before);
}

// The one place where the events arrive through the message loop instead of direct calls. The 3000
// ms is an upper limit, far above the expected 150 ms to leave room for a slow machine.
TEST_F (ConsoleTest, the_real_timer_brings_up_the_network_view)
{
    XLumetConsole console (options());
    // About 150 ms: 50 ms to event 1, 100 ms more to event 2.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return console.XgetNetworkViewPanel() != nullptr; }, 3000));
    EXPECT_EQ (console.XgetViewMode(), 0);
}

TEST_F (ConsoleTest, event_one_gives_the_station_its_identity_from_the_first_address)
{
    XLumetConsole console (options());
    console.timerCallback();

    auto& s = XSystemSettings::XgetSystemSettings();
    EXPECT_FALSE (s.noNetwork.load());
    const auto identity = s.systemDeviceID.get();
    ASSERT_NE (identity, nullptr);
    // The first address in the list gives the identity, while localAddresses below keeps both in
    // their order.
    EXPECT_EQ (identity->XgetIPAddressText(), "127.0.0.2");
    const juce::uint8 mac[6] { 0, 0, 0, 0, 0, 0x65 };
    EXPECT_EQ (0, memcmp (identity->XgetMACAddress(), mac, 6));
    EXPECT_EQ (identity->XgetDeviceID(), 0x65u);
    EXPECT_EQ (s.localAddresses.get(), (juce::StringArray { "127.0.0.2", "127.0.0.3" }));
    // With a usable address the user is asked nothing.
    EXPECT_TRUE (boxes.empty());
}

TEST_F (ConsoleTest, without_an_address_the_user_chooses_offline_editing_or_abort)
{
    // The answer is what the question box returns: 0 is No and ends the start-up, 1 is Yes and
    // lets it go on offline.
    struct Case { int answer; bool goesOn; };
    for (const Case c : { Case { 0, false }, Case { 1, true } })
    {
        SCOPED_TRACE (c.answer);
        setAddresses ({ "127.0.0.1", "0.0.0.0", "224.0.0.5" });   // none of them counts
        boxes.clear();
        answers = { c.answer };
        quitRequests = 0;
        steps.clear();
        // Both cases run in one fixture, so everything they count is put back on each pass. With
        // the first pass still in the log, the "No network interface" line would be counted twice.
        XUtility::XresetLogForNewRun();

        auto console = std::make_unique<XLumetConsole> (options());
        console->timerCallback();

        // Set in both cases, before the user's answer makes any difference.
        EXPECT_TRUE (XSystemSettings::XgetSystemSettings().noNetwork.load());
        EXPECT_EQ (countLogged (1, "Console->timerCallback:  No network interface detected."), 1);
        // Only a lower bound, to make boxes[0] valid; the exact number depends on the answer, two
        // boxes for No and one for Yes.
        ASSERT_GE (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].kind, XDialogs::Kind::question);
        EXPECT_EQ (boxes[0].message, "No Network Interface Detected. Do you want to start console application in OFFLINE editing mode?");
        if (! c.goesOn)
        {
            // No: message 24 with Ok and Cancel, then the quit request; the sequence ends.
            ASSERT_EQ (boxes.size(), 2u);
            EXPECT_EQ (boxes[1].kind, XDialogs::Kind::okCancel);
            EXPECT_EQ (boxes[1].message, "No Network Interface detected. Abort Application.");
            EXPECT_EQ (quitRequests, 1);
            EXPECT_EQ (console->XgetPendingStartupEvent(), 0);
            EXPECT_EQ (XSystemSettings::XgetSystemSettings().systemDeviceID.get(), nullptr);
        }
        else
        {
            // Yes: the identity with no address, then event 2 builds the panels
            // without starting any service or broadcasting.
            EXPECT_EQ (boxes.size(), 1u);
            EXPECT_EQ (quitRequests, 0);
            const auto identity = XSystemSettings::XgetSystemSettings().systemDeviceID.get();
            ASSERT_NE (identity, nullptr);
            EXPECT_EQ (identity->XgetDeviceID(), 0x65u);
            // Event 1 has already run above, so what remains is event 2.
            runStartup (*console);
            EXPECT_NE (console->XgetNetworkViewPanel(), nullptr);
            EXPECT_NE (console->XgetComponentLibraryPanel(), nullptr);
            EXPECT_FALSE (hasStep ("proxy managers"));
            EXPECT_FALSE (hasStep ("device information request"));
        }

        steps.clear();
        stops.clear();
        // Removed so that the file found after reset() was written by this console and not left by
        // the previous pass.
        dataFolder().getChildFile ("DeviceLinks.xml").deleteFile();
        console.reset();
        // Quitting stops no service but saves the settings and the links all the same.
        EXPECT_FALSE (hasStep ("unsubscribe proxy managers"));
        EXPECT_TRUE (stops.empty());
        EXPECT_TRUE (hasStep ("save settings"));
        EXPECT_TRUE (dataFolder().getChildFile ("Settings.xml").existsAsFile());
        EXPECT_TRUE (dataFolder().getChildFile ("DeviceLinks.xml").existsAsFile());
    }
}

// Compares the destructor's work after a complete start-up with a fixed sequence: services are let
// go first, then the panels, then the managers, and the device links are saved last.
TEST_F (ConsoleTest, shutdown_runs_every_step_in_order)
{
    auto console = std::make_unique<XLumetConsole> (options());
    runStartup (*console);
    {
        // A view copied in an editor: the copy stays in the editors' buffer when the editor goes.
        auto moduleClass = morixtest::fakes::ScopedClassRegistration::of<editortest::TestModule> (
            XClassKey::XDSPActionTriggerCompilableComponent);
        // Both registrations are declared before the document and the editor. Locals are destroyed
        // in reverse order, so the classes stay registered for as long as objects made from them
        // exist.
        auto viewClass = morixtest::fakes::ScopedClassRegistration::withCreator<editortest::TestModuleView, XComponent> (
            XClassKey::XGUIDSPModuleComponent);
        editortest::TestDocument document;
        document.XsetContainerSize (400, 300);
        // The cast gives null both when nothing was created and when the object has another type,
        // so the assertion below covers either case.
        auto* module = dynamic_cast<editortest::TestModule*> (XBaseObject::XcreateObject (editortest::kModuleId, &document));
        ASSERT_NE (module, nullptr);
        document.XaddChild (module);
        editortest::TestEditor editor (&document);
        editor.XsetEditable (true);
        editor.XsetEditingFlag (true);
        editor.XinstantiateContainerGUIComponent();
        auto* view = editor.XgetViewOfComponent (module->XgetComponentID());
        ASSERT_NE (view, nullptr);
        // XcopySelection works on the selection, so the view has to be selected first.
        editor.XguiComponentSelectRequestHandler (view);
        editor.XcopySelection();
    }
    // The editor is gone by now and its copy is still there. Without this check, the size of 0
    // after shutdown could simply mean that nothing had ever been copied.
    ASSERT_EQ (XBaseEditor::XgetCopyBufferSize(), 1);
    steps.clear();
    console.reset();
    EXPECT_EQ (XBaseEditor::XgetCopyBufferSize(), 0) << "the editors' copies are deleted at the end";

    const std::vector<std::string> order {
        "unsubscribe proxy managers", "detach physical device manager", "shut down DSP proxy manager",
        "network view panel", "side panels", "delete managers", "delete Lua drivers",
        "delete network timer manager", "delete thread clean-up manager", "release views and dialogs",
        "save settings", "clear copy buffers", "clear definition libraries",
        "delete mouse filter and control data", "save device links" };
    // Keeps the recorded steps that appear in the expected list, with their sequence and repeats.
    // A step that is missing, misplaced or run twice makes the lists differ, while other steps are
    // ignored.
    std::vector<std::string> seen;
    for (const auto& s : steps)
        if (std::find (order.begin(), order.end(), s) != order.end())
            seen.push_back (s);
    EXPECT_EQ (seen, order);

    // These lookups can return null, so asking does not bring a deleted singleton back.
    EXPECT_EQ (XComponentSelectionPanel::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XObjectPropertyPanel::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XAboutDialog::XgetInstanceIfExists(), nullptr);
    EXPECT_FALSE (XareSharedViewResourcesCreated());
    EXPECT_EQ (XNetworkTimerManager::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XSystemSettings::XgetSystemSettings().applicationLookAndFeel.get(), nullptr);
    EXPECT_TRUE (dataFolder().getChildFile ("DeviceLinks.xml").existsAsFile());

    // The two level-3 lines open and close the run's log.
    auto lines = logLines();
    // Blank lines, such as one after a final line break, would otherwise be taken for the last
    // line. That line is matched by its end only, which leaves whatever precedes the level name
    // unchecked.
    lines.removeEmptyStrings();
    ASSERT_FALSE (lines.isEmpty());
    EXPECT_EQ (countLogged (3, "Console->Console: Starting Dorvan System"), 1);
    EXPECT_TRUE (lines[lines.size() - 1].endsWith ("*" + XUtility::XgetLogLevelName (3) + "* Console->~Console: Exiting Console Application"))
        << lines.joinIntoString ("\n");
}

// Here the destructor meets a console whose panels were never built. Saving must not depend on how
// far the start-up got.
TEST_F (ConsoleTest, quitting_before_event_two_deletes_no_panel_and_saves_all_the_same)
{
    auto console = std::make_unique<XLumetConsole> (options());
    // Deleted after construction, so the file found at the end can only come from the destructor.
    dataFolder().getChildFile ("Settings.xml").deleteFile();
    EXPECT_EQ (console->XgetNetworkViewPanel(), nullptr);
    console.reset();
    EXPECT_EQ (XComponentSelectionPanel::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XAboutDialog::XgetInstanceIfExists(), nullptr);
    EXPECT_TRUE (dataFolder().getChildFile ("Settings.xml").existsAsFile());
    EXPECT_TRUE (dataFolder().getChildFile ("DeviceLinks.xml").existsAsFile());
}

TEST_F (ConsoleTest, channel_links_set_in_one_run_are_there_in_the_next)
{
    // A device id with the top bit set, as the 64-bit ids of real devices can be.
    const auto device = (juce::int64) 0x80000000001A2B3CULL;
    // Too large for 32 bits, so an id shortened on its way through the file would not be found
    // again. The id above turns negative as an int64, which tests the sign as well.
    const juce::int64 other = 112396599335;
    // Links left from before would spoil the entry count at the end.
    dataFolder().getChildFile ("DeviceLinks.xml").deleteFile();

    auto console = std::make_unique<XLumetConsole> (options());
    runStartup (*console);
    auto* links = &XDeviceLinks::getInstance();
    // The arguments are device, direction, group, channel, whereas XgetLink and XremoveLink take
    // device, direction, channel. So (device, 1, 3, 7) puts channel 7 in group 3, which is the
    // expected row { device, 1, 7, 3 }.
    links->XsetLink (device, 0, 0, 0);
    links->XsetLink (device, 0, 0, 1);
    links->XsetLink (device, 1, 3, 7);
    links->XsetLink (other, 1, 2, 4);
    links->XremoveLink (other, 1, 4);   // unlinked again in the same run
    // The destructor writes DeviceLinks.xml, which is how the links reach the next run.
    console.reset();

    // The next start of the application on this computer.
    XSystemSettings::XresetSystemSettings();
    console = std::make_unique<XLumetConsole> (options());
    // Fetched again, so the test does not rely on the instance outliving the first console.
    links = &XDeviceLinks::getInstance();
    // A group of -1 means that the channel is not linked.
    const struct { juce::int64 device; int direction; int channel; int group; } expected[] = {
        { device, 0, 0, 0 }, { device, 0, 1, 0 }, { device, 1, 7, 3 },
        { device, 1, 0, -1 },   // the other direction's channel 0 stays free
        { other, 1, 4, -1 },
    };
    for (const auto& e : expected)
        EXPECT_EQ (links->XgetLink (e.device, e.direction, e.channel), e.group)
            << "device " << e.device << " direction " << e.direction << " channel " << e.channel;
    // Channels 0 and 1 share group 0 in direction 0, hence two links, and position 1 counted from
    // zero is channel 1.
    EXPECT_EQ (links->XgetLinkCount (device, 0, 0), 2);
    EXPECT_EQ (links->XgetLinkedChannel (device, 0, 0, 1), 1);
    // Four links were set and one was removed, which leaves three.
    EXPECT_EQ (links->XgetNumEntries(), 3);
}

TEST_F (ConsoleTest, event_two_builds_the_panels_and_fills_the_about_screen)
{
    // Declared before the console so that it outlives it, since the console puts its button and
    // label on this component.
    juce::Component menuBar;
    XLumetConsole console (options());
    // Has to precede the start-up: event 2 creates the button and the label and adds them to this
    // menu bar.
    console.XsetMenuBarComponent (&menuBar);
    runStartup (console);

    const std::vector<std::string> order { "event 2", "shared view resources", "About dialog", "definition libraries",
                                           "network view panel", "component library panel", "property panel",
                                           "project view button", "first view" };
    // Filtered as in the shutdown test: the sequence and repeats count, steps not listed do not.
    std::vector<std::string> seen;
    for (const auto& s : steps)
        if (std::find (order.begin(), order.end(), s) != order.end())
            seen.push_back (s);
    EXPECT_EQ (seen, order);

    auto* panel = console.XgetNetworkViewPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->XhasListener (&console));
    EXPECT_NE (panel->XgetDisplay(), nullptr);
    ASSERT_NE (panel->XgetViewArea(), nullptr);
    EXPECT_EQ (panel->XgetViewArea()->getViewedComponent(), (juce::Component*) panel->XgetDisplay());
    EXPECT_EQ (panel->XgetDisplay(), console.XgetNetworkViewDisplay());
    EXPECT_TRUE (panel->XgetDisplay()->XhasDisplayListener (panel));
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (console.XgetComponentLibraryPanel(), XComponentSelectionPanel::XgetInstanceIfExists());
    EXPECT_TRUE (console.XgetComponentLibraryPanel()->XhasResizeListener (&console));
    EXPECT_TRUE (console.XgetPropertyPanel()->XhasResizeListener (&console));

    // The Project View button and the status label sit hidden on the menu bar.
    auto* button = console.XgetProjectViewButton();
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getParentComponent(), &menuBar);
    EXPECT_FALSE (button->isVisible());
    EXPECT_EQ (button->getButtonText(), "Project View");
    EXPECT_EQ (button->getTooltip(), XgetDeviceMessageText (170));
    auto* status = console.XgetStatusLabel();
    ASSERT_NE (status, nullptr);
    EXPECT_EQ (status->getParentComponent(), &menuBar);
    EXPECT_FALSE (status->isVisible());
    EXPECT_TRUE (status->getText().isEmpty());
    EXPECT_EQ (status->getJustificationType(), juce::Justification::centredRight);

    // The network view: row 0 of the view table.
    EXPECT_EQ (console.XgetViewMode(), 0);
    EXPECT_FALSE (console.XgetComponentLibraryPanel()->isVisible());
    EXPECT_FALSE (console.XgetPropertyPanel()->isVisible());

    // The console paints in the shared background, 0xffcbcbcb.
    console.setSize (300, 200);
    // The network view covers the whole console and would be painted over the background. The side
    // panels are already hidden in this view, so the centre pixel (150, 100) shows the console's
    // own colour.
    panel->setVisible (false);
    auto shot = console.createComponentSnapshot (console.getLocalBounds());
    EXPECT_EQ (shot.getPixelAt (150, 100), juce::Colour (0xffcbcbcb));

    // The About screen: the edition's title and version, its second text, no logo.
    auto* screen = XAboutDialog::XgetInstance()->XgetScreen();
    EXPECT_EQ (screen->XgetTitleLabel().getText(), "Morix Console 4.6.3 Beta2");
    EXPECT_EQ (screen->XgetSecondLabel().getText(), "\n\nCopyright Morix 2026");
    EXPECT_FALSE (screen->XgetLogo().isValid());
    // Detaches the button and the label while they still exist; removeAllChildren does not delete
    // them.
    menuBar.removeAllChildren();
}

TEST_F (ConsoleTest, layout_places_the_columns_and_the_menu_bar_items)
{
    juce::Component menuBar;
    XLumetConsole console (options());
    console.XsetMenuBarComponent (&menuBar);
    runStartup (console);

    struct Case { bool left, right; juce::Rectangle<int> library, properties; };
    // An open column is 250 pixels wide and a collapsed one 20. The right column is placed from
    // the right edge: 1000 - 250 = 750 when open, 1000 - 20 = 980 when collapsed.
    const Case cases[] {
        { false, false, { 0, 0, 250, 700 }, { 750, 0, 250, 700 } },
        { true, false, { 0, 0, 20, 700 }, { 750, 0, 250, 700 } },
        { false, true, { 0, 0, 250, 700 }, { 980, 0, 20, 700 } },
        { true, true, { 0, 0, 20, 700 }, { 980, 0, 20, 700 } },
    };
    console.setSize (1000, 700);
    for (const auto& c : cases)
    {
        // The size does not change inside the loop, so this call has to lay out the columns
        // itself.
        console.XsetPanelsCollapsed (c.left, c.right);
        EXPECT_EQ (console.XgetComponentLibraryPanel()->getBounds(), c.library);
        EXPECT_EQ (console.XgetPropertyPanel()->getBounds(), c.properties);
        // The network view keeps the full area in all four cases; the columns take no space from
        // it.
        EXPECT_EQ (console.XgetNetworkViewPanel()->getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
    }
    // The test never sizes the menu bar; the places fit the console's width of 1000. The button
    // ends at 919 + 80 = 999, one pixel from the edge, and the label ends at 699 + 200 = 899, 20
    // pixels before the button.
    EXPECT_EQ (console.XgetProjectViewButton()->getBounds(), juce::Rectangle<int> (919, 1, 80, 22));
    EXPECT_EQ (console.XgetStatusLabel()->getBounds(), juce::Rectangle<int> (699, 1, 200, 22));
    menuBar.removeAllChildren();
}

TEST_F (ConsoleTest, menu_bar_has_one_about_menu_with_one_command)
{
    // Declared before the console, which is given a pointer to it, so that it is destroyed after
    // it.
    juce::ApplicationCommandManager commands;
    XLumetConsole console (options());
    console.XsetCommandManager (&commands);
    // A command item takes its text from the manager's registered information, so the commands
    // must be registered before a menu is built.
    commands.registerAllCommandsForTarget (&console);
    // The item is enabled only if the manager finds a target for the command. Without a first
    // target it would look for one from the focused component, and this console is not on screen.
    commands.setFirstCommandTarget (&console);   // as the window does

    EXPECT_EQ (console.getMenuBarNames(), juce::StringArray { "About" });
    auto menu = console.getMenuForIndex (0, "About");
    EXPECT_EQ (menu.getNumItems(), 1);
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().itemID, 0x2070);
    EXPECT_EQ (it.getItem().commandManager, &commands);
    EXPECT_EQ (it.getItem().text, "About");
    EXPECT_TRUE (it.getItem().isEnabled);

    // The label follows the language of the UI text table (German here).
    const auto english = XgetUIText (6);
    // The console is not rebuilt after the switch, so the menu has to look up its text each time
    // it is asked.
    XsetUITextLanguage (3);
    const auto german = XgetUIText (6);
    EXPECT_EQ (console.getMenuBarNames(), juce::StringArray { german });
    // Held in a variable because the iterator refers to the menu and does not copy it.
    const auto germanMenu = console.getMenuForIndex (0, german);
    juce::PopupMenu::MenuItemIterator de (germanMenu);
    ASSERT_TRUE (de.next());
    EXPECT_EQ (de.getItem().text, german);
    // The language is shared by the whole process, so it goes back to 0 for the tests that follow.
    XsetUITextLanguage (0);
    // If both texts were equal, the German checks above would prove nothing.
    EXPECT_NE (german, english);
}

TEST_F (ConsoleTest, the_about_command_table_and_other_ids)
{
    XLumetConsole console (options());
    juce::Array<juce::CommandID> ids;
    console.getAllCommands (ids);
    // Array equality covers the order too: the About command comes first.
    EXPECT_EQ (ids, (juce::Array<juce::CommandID> { 0x2070, 0x2023 }));

    juce::ApplicationCommandInfo info (0x2070);
    console.getCommandInfo (0x2070, info);
    EXPECT_EQ (info.shortName, "About");
    EXPECT_EQ (info.description, "About");
    EXPECT_EQ (info.categoryName, "Abort");
    // The flags are tested bit by bit, so other flags may be set without failing the test.
    EXPECT_EQ (info.flags & juce::ApplicationCommandInfo::isDisabled, 0);
    EXPECT_EQ (info.flags & juce::ApplicationCommandInfo::isTicked, 0);
    EXPECT_TRUE (info.defaultKeypresses.isEmpty());

    // False from perform tells JUCE that this target did not handle the command and another may.
    // The list includes 0x2071, right after the About command, and JUCE's standard quit. The
    // checks after the loop make sure that no dialog was created or left modal by any of them.
    for (int other : { 0, 1, 0x2071, (int) juce::StandardApplicationCommandIDs::quit })
    {
        juce::ApplicationCommandTarget::InvocationInfo invocation (other);
        EXPECT_FALSE (console.perform (invocation)) << other;
    }
    EXPECT_EQ (XAboutDialog::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}
