/*
 * Checks the component library: which definitions its trees list, how they are grouped and sorted,
 * and how search, presets and saved open states act on them. make() builds a new display under the
 * edition, user and region set at that time, so tests change those first and then call it. Trees
 * are mostly compared as text through outline(), or searched by name with branchNamed() and
 * leafNamed(). The settings object is shared by the whole process, and the panel around the
 * display is a single instance that its test deletes at the end.
 */
#include "LibraryFixture.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XPanelListeners.h"

using namespace librarytest;

// Each row sets edition, user and region together and looks for names anywhere in the system tree.
TEST_F (LibraryTest, filters_per_user_region_and_edition)
{
    struct Row
    {
        int edition;
        bool superUser;
        int region;
        std::vector<const char*> listed, notListed;
    };
    // Region 0 filters nothing, as both Euro Box and Asia Box are listed; region 2 drops Asia Box
    // and keeps World Box. Edition decides too: Bernow Only goes missing in editions 1 and 2, and
    // Oem Drawing appears in 1 but not in 2. A super user gets past these filters, with Asia Box
    // listed despite region 2, yet the Hidden entries and Generic Dev stay out even then.
    const Row rows[] {
        { 8, false, 0,
          { "Amp One", "Euro Box", "Asia Box", "World Box", "Oem Pair", "Bernow Only", "Firm Amp", "Drawn Dev" },
          { "Hidden Flag", "Hidden Cat1", "Hidden Cat2", "Super Thing", "Generic Dev", "Oem Drawing" } },
        { 8, false, 2, { "Euro Box", "World Box", "Amp One" }, { "Asia Box" } },
        { 1, false, 0, { "Oem Pair", "Oem Drawing" }, { "Bernow Only" } },
        { 2, false, 0, { "Oem Pair" }, { "Oem Drawing", "Bernow Only" } },
        { 2, true, 2, { "Super Thing", "Asia Box", "Bernow Only", "Oem Drawing" },
          { "Hidden Flag", "Hidden Cat1", "Hidden Cat2", "Generic Dev" } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE ("edition " + std::to_string (row.edition) + " super " + std::to_string (row.superUser) + " region "
                      + std::to_string (row.region));
        // All three values are set for every row and before make(), so neither an earlier row nor
        // an earlier test decides what the new display lists.
        XUtility::XsetEditionIndex (row.edition);
        XSystemSettings::XgetSystemSettings().superUser = row.superUser;
        XSystemSettings::XgetSystemSettings().region = row.region;
        auto& d = make();
        const auto tree = outline (d.XgetRoot (Tree::system));
        for (auto* name : row.listed)
            EXPECT_TRUE (contains (tree, name)) << name;
        for (auto* name : row.notListed)
            EXPECT_FALSE (contains (tree, name)) << name;
    }
}

TEST_F (LibraryTest, categories_place_definitions_in_their_branches)
{
    auto& d = make();
    auto& devicesBranch = *d.XgetDevicesBranch();
    auto& other = *d.XgetOtherSystemBranch();

    // Nothing of the other sections, nor GENERIC, under "Devices".
    const auto devicesOutline = outline (&devicesBranch);
    for (auto* name : { "Generic Dev", "Drawn Dev", "Own Made", "Line Shape" })
        EXPECT_FALSE (contains (devicesOutline, name)) << name;
    // outline() leaves out the branch it is given, puts branch names in square brackets and
    // indents two spaces per level.
    const std::vector<std::string> otherOutline { "[User Defined Devices]", "  Own Made", "[Drawing Elements]",
                                                  "  Drawn Dev", "  Line Shape" };
    EXPECT_EQ (outline (&other), otherOutline);

    // CONFERENCING alone: order 210; with a known second category: the device row.
    ASSERT_NE (branchNamed (devicesBranch, "Conferencing"), nullptr);
    // The assertion above guards this line: a missing branch would otherwise be dereferenced as
    // null.
    EXPECT_EQ (branchNamed (devicesBranch, "Conferencing")->XgetOrderNumber(), 210);
    ASSERT_NE (leafNamed (*branchNamed (devicesBranch, "Conferencing"), "Conf Unit"), nullptr);
    auto* equipment = branchNamed (devicesBranch, "Conferencing Equipment");
    ASSERT_NE (equipment, nullptr);
    EXPECT_EQ (equipment->XgetOrderNumber(), 120);
    ASSERT_NE (branchNamed (*equipment, "Microphones"), nullptr);
    EXPECT_NE (leafNamed (*branchNamed (*equipment, "Microphones"), "Conf Mic"), nullptr);

    // An unknown category names its branch, after every order below 900;
    // no category at all: a leaf right under the parent.
    std::vector<std::string> firstLevel;
    // The cast keeps branches only, so a leaf at this level, such as Bare Dev, does not appear in
    // the list.
    for (int i = 0; i < devicesBranch.getNumSubItems(); ++i)
        if (auto* b = dynamic_cast<XTreeBranchItem*> (devicesBranch.getSubItem (i)))
            firstLevel.push_back (b->XgetName().toStdString() + " " + std::to_string (b->XgetOrderNumber()));
    // The order number decides first. Lumora and Zeta Things share 900, and there the name
    // decides.
    const std::vector<std::string> expectedFirst { "Bernow 10", "Speakers 115", "Conferencing Equipment 120",
                                                   "Conferencing 210", "Lumora 900", "Zeta Things 900" };
    EXPECT_EQ (firstLevel, expectedFirst);
    EXPECT_NE (leafNamed (devicesBranch, "Bare Dev"), nullptr);
    // Checking the parent rules out a leaf of the same name deeper in the tree.
    EXPECT_EQ (leafNamed (devicesBranch, "Bare Dev")->getParentItem(), &devicesBranch);
    EXPECT_NE (branchNamed (*branchNamed (devicesBranch, "Lumora"), "Amplifiers"), nullptr);

    // The drawing elements of the system components also in the DSP and control-logic trees.
    EXPECT_TRUE (contains (outline (d.XgetRoot (Tree::dsp)), "Line Shape"));
    EXPECT_TRUE (contains (outline (d.XgetRoot (Tree::controlLogic)), "Line Shape"));
    EXPECT_FALSE (contains (outline (d.XgetRoot (Tree::dsp)), "Speaker Sym"));
    // An obsolete module is left out.
    EXPECT_FALSE (contains (outline (d.XgetRoot (Tree::dsp)), "Old Delay"));

    // Edition 1 folds its firm's category: the second one moves up.
    XUtility::XsetEditionIndex (1);
    // The edition is set before this second display is built. Its tree loses the Lumora level, so
    // Lumora, Amplifiers, Firm Amp becomes Amplifiers, Firm Amp.
    auto& d1 = make();
    EXPECT_EQ (branchNamed (*d1.XgetDevicesBranch(), "Lumora"), nullptr);
    auto* amplifiers = childNamed (*d1.XgetDevicesBranch(), "Amplifiers");
    ASSERT_NE (amplifiers, nullptr);
    EXPECT_NE (leafNamed (*amplifiers, "Firm Amp"), nullptr);
}

// Display orders are compared as unsigned numbers, so a negative one turns into a very large one
// and goes to the end instead of the front.
TEST_F (LibraryTest, leaves_sort_by_unsigned_display_order_and_branches_by_order_then_text)
{
    auto& d = make();
    auto* filters = branchNamed (*d.XgetRoot (Tree::dsp), "Filters");
    ASSERT_NE (filters, nullptr);
    // The leaves are not in alphabetical order, which shows that the display order and not the
    // name places them.
    const std::vector<std::string> leaves { "Filter C", "Filter D", "Filter A", "Filter B" };
    EXPECT_EQ (outline (filters), leaves);

    std::vector<std::string> branches;
    auto* dsp = d.XgetRoot (Tree::dsp);
    for (int i = 0; i < dsp->getNumSubItems(); ++i)
        if (auto* b = dynamic_cast<XTreeBranchItem*> (dsp->getSubItem (i)))
            branches.push_back (b->XgetName().toStdString());
    // Delays and Filters stand before Alpha, so here too the order number outranks the text.
    const std::vector<std::string> expected { "Delays", "Filters", "Alpha", "beta", "Drawing Elements" };
    EXPECT_EQ (branches, expected);
}

// A leaf's name, tooltip, enabled state and drag kind all depend on the state of its driver:
// missing, still loading or ready.
TEST_F (LibraryTest, driver_devices_follow_their_drivers_state)
{
    auto& d = make();
    auto& bernow = *branchNamed (*d.XgetDevicesBranch(), "Bernow");
    // Text 925 brings its own dash and is appended directly, while text 744 is joined with " - ".
    // A leaf is found only under its full name, suffix included.
    auto* missing = leafNamed (bernow, "Drv Missing" + XgetUIText (925));
    auto* busy = leafNamed (bernow, "Drv Busy - " + XgetUIText (744));
    auto* ready = leafNamed (bernow, "Drv Ready");
    ASSERT_NE (missing, nullptr);
    ASSERT_NE (busy, nullptr);
    ASSERT_NE (ready, nullptr);
    // The literal names pin the texts themselves; the lookups above would succeed with whatever
    // wording the text table holds.
    EXPECT_EQ (missing->XgetName(), "Drv Missing - Not Installed Yet.");
    EXPECT_EQ (busy->XgetName(), "Drv Busy - Loading ...");
    EXPECT_FALSE (missing->XisItemEnabled());
    EXPECT_FALSE (busy->XisItemEnabled());
    EXPECT_TRUE (ready->XisItemEnabled());
    EXPECT_EQ (missing->getTooltip(), XgetDeviceMessageText (211));
    EXPECT_EQ (busy->getTooltip(), XgetDeviceMessageText (212));
    EXPECT_EQ (ready->getTooltip(), XgetDeviceMessageText (9));
    // Not draggable: kind 0.
    EXPECT_EQ (dragOf (*missing).first, 0);
    EXPECT_EQ (dragOf (*busy).first, 0);
    EXPECT_EQ (dragOf (*ready).first, 1);

    // Only the missing driver's leaf reports a double click; the display,
    // told of it, leaves the library as it was.
    struct Probe : XTreeItemListener
    {
        // Records the name of each reported leaf, so that one list shows both which leaf reported
        // and how often.
        void XtreeLeafItemDoubleClickedHandler (XTreeLeafItem* item, int, void*) override { names.add (item->XgetName()); }
        void XtreeLeafItemSelectedHandler (int, void*) override {}
        void XtreeBranchItemDroppedHandler (int, void*) override {}
        juce::StringArray names;
    } probe;
    // Collects the leaves directly under the branch, without going into branches below it.
    const auto namesUnder = [] (juce::TreeViewItem& branch) {
        juce::StringArray names;
        for (int i = 0; i < branch.getNumSubItems(); ++i)
            if (auto* leaf = dynamic_cast<XTreeLeafItem*> (branch.getSubItem (i)))
                names.add (leaf->XgetName());
        return names;
    };
    const auto before = namesUnder (bernow);
    // Calls the item's handler directly with a made-up event, whose 2 is the click count. The
    // probe is attached only for this one call and is taken off again before it can go out of
    // scope.
    const auto doubleClick = [&] (XTreeLeafItem& leaf) {
        leaf.XaddListener (&probe);
        leaf.itemDoubleClicked (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys::leftButtonModifier,
                                                  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &d, &d, juce::Time::getCurrentTime(), {},
                                                  juce::Time::getCurrentTime(), 2, false));
        leaf.XremoveListener (&probe);
    };
    doubleClick (*missing);
    doubleClick (*busy);
    doubleClick (*ready);
    // Three double clicks give one entry: neither the loading nor the ready leaf reports.
    EXPECT_EQ (probe.names, juce::StringArray ("Drv Missing - Not Installed Yet."));
    EXPECT_EQ (namesUnder (bernow), before);
    EXPECT_EQ (missing->XgetName(), "Drv Missing - Not Installed Yet.");
    EXPECT_FALSE (missing->XisItemEnabled());
}

// Edition 0 is used because the type tree and the two organise buttons exist there.
TEST_F (LibraryTest, display_modes_roots_and_a_repeated_mode_changes_nothing)
{
    XUtility::XsetEditionIndex (0);
    auto& d = make();
    auto& view = d.XgetTreeView();
    EXPECT_EQ (view.getRootItem(), nullptr);

    // Each row gives the root a mode must install and whether that root is itself drawn. Mode 1
    // hides it; mode 0 takes the tree away, back to the state before the first mode was set.
    const struct
    {
        int mode;
        juce::TreeViewItem* root;
        bool shown;
    } modes[] { { 1, d.XgetRoot (Tree::system), false }, { 2, d.XgetRoot (Tree::dsp), true },
                { 3, d.XgetRoot (Tree::controlLogic), true }, { 4, d.XgetRoot (Tree::panelControl), true },
                { 5, d.XgetRoot (Tree::preset), true }, { 6, d.XgetRoot (Tree::luaUI), true }, { 0, nullptr, false } };
    for (const auto& m : modes)
    {
        SCOPED_TRACE (m.mode);
        d.XsetDisplayMode (m.mode);
        EXPECT_EQ (view.getRootItem(), m.root);
        // Without a root there is nothing whose visibility could be checked.
        if (m.root != nullptr)
            EXPECT_EQ (view.isRootItemVisible(), m.shown);
        EXPECT_EQ (d.XgetByManufacturerButton().isVisible(), m.mode == 1);
        // Mode 1 shows the organise buttons and starts the tree 20 pixels lower than the other
        // modes do.
        EXPECT_EQ (view.getY(), m.mode == 1 ? 45 : 25);
    }

    // Organise by type: the type tree with its root shown, and the button colours.
    d.XsetDisplayMode (1);
    d.XgetByTypeButton().triggerClick();
    // triggerClick() only posts the click, so messages must run before the tree has changed.
    morixtest::settle();
    EXPECT_EQ (view.getRootItem(), d.XgetSystemTypeRoot());
    EXPECT_TRUE (view.isRootItemVisible());
    // The chosen button gets the highlighted background, the other one the plain background with
    // grey text.
    EXPECT_EQ (d.XgetByTypeButton().findColour (juce::TextButton::buttonColourId).getARGB(), 0xffbfc6cdu);
    EXPECT_EQ (d.XgetByManufacturerButton().findColour (juce::TextButton::buttonColourId).getARGB(), 0xffd3d3d3u);
    EXPECT_EQ (d.XgetByManufacturerButton().findColour (juce::TextButton::textColourOffId).getARGB(), 0xff555555u);

    // The same mode again: search text and results stay.
    d.XsetDisplayMode (4);
    // The `true` asks for a change notice, without which the display would not hear of the new
    // text. The notice is posted, so settle() has to follow.
    d.XgetSearchBox().setText ("dial", true);
    morixtest::settle();
    ASSERT_TRUE (d.XisSearching());
    // The number of hits is taken before the repeated call, because it is the existing results
    // that must survive it.
    const int found = d.XgetSearchBranch()->getNumSubItems();
    d.XsetDisplayMode (4);
    EXPECT_TRUE (d.XisSearching());
    EXPECT_EQ (d.XgetSearchBox().getText(), "dial");
    EXPECT_EQ (d.XgetSearchBranch()->getNumSubItems(), found);

    // Other editions have no type tree and no organise buttons.
    XUtility::XsetEditionIndex (8);
    // The type root is null in this edition, so code that uses it has to check first.
    auto& plain = make();
    EXPECT_EQ (plain.XgetSystemTypeRoot(), nullptr);
    plain.XsetDisplayMode (1);
    EXPECT_FALSE (plain.XgetByManufacturerButton().isVisible());
}

// Types through a real window and keyboard focus, so that key handling, the search box and the
// tree are checked together.
TEST_F (LibraryTest, search_typed_through_the_window)
{
    auto& d = make();
    morixtest::TestWindow window (250, 500);
    window.add (d);
    d.XsetDisplayMode (4);

    const bool steady = morixtest::withSteadyFocus (window, [&] {
        // Clears the box without a notice, so the lambda starts from the same empty text each time
        // it runs and the clearing itself starts no search.
        d.XgetSearchBox().setText ({}, false);
        // A failed ASSERT inside a lambda leaves only the lambda, not the test; the check of
        // `steady` below is what can stop the test itself.
        ASSERT_TRUE (window.focus (d.XgetSearchBox()));
        window.typeAndSettle ("dial");
    });
    ASSERT_TRUE (steady);
    EXPECT_TRUE (d.XisSearching());
    EXPECT_EQ (d.XgetTreeView().getRootItem(), d.XgetSearchBranch());
    EXPECT_TRUE (d.XgetDoneButton().isVisible());
    EXPECT_EQ (d.XgetSearchLabel().findColour (juce::Label::textColourId).getARGB(), 0xff000000u);
    // Case is ignored, as "dial" finds both Dial and DIAL, and the hits stand in one flat list
    // without their categories.
    const std::vector<std::string> found { "Bernow - Volume Dial", "Gain DIAL" };
    EXPECT_EQ (outline (d.XgetSearchBranch()), found);

    // Escape leaves, the tree returns.
    window.pressAndSettle (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (d.XisSearching());
    // Leaving the search brings back the root of the current mode, here mode 4 with the panel
    // control tree.
    EXPECT_EQ (d.XgetTreeView().getRootItem(), d.XgetRoot (Tree::panelControl));
    EXPECT_EQ (d.XgetSearchLabel().findColour (juce::Label::textColourId).getARGB(), 0xff808080u);
    EXPECT_FALSE (d.XgetDoneButton().isVisible());

    // Return on the empty box shows the empty search branch; "Done" leaves.
    ASSERT_TRUE (window.focus (d.XgetSearchBox()));
    // Return starts a search even without text. Searching and having results are separate: the
    // branch is shown with no items.
    window.pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (d.XisSearching());
    EXPECT_EQ (d.XgetTreeView().getRootItem(), d.XgetSearchBranch());
    EXPECT_EQ (d.XgetSearchBranch()->getNumSubItems(), 0);
    window.click (d.XgetDoneButton());
    morixtest::settle();
    EXPECT_FALSE (d.XisSearching());

    // Mode 5 finds nothing.
    d.XsetDisplayMode (5);
    d.XgetSearchBox().setText ("dial", true);
    morixtest::settle();
    EXPECT_EQ (d.XgetSearchBranch()->getNumSubItems(), 0);
    // The window is a local of this test and the display belongs elsewhere, so the two are parted
    // before the window is destroyed.
    window.removeChildComponent (&d);
}

// The display rebuilds its preset branches by itself: the tests below add a preset and read the
// outline at once, with no refresh in between.
TEST_F (LibraryTest, preset_branches_follow_the_bound_project)
{
    auto& d = make();
    const std::vector<std::string> none { "No Preset Defined" };
    // With no container bound the branch is empty; the "No Preset Defined" line appears only for a
    // bound container without presets.
    EXPECT_EQ (outline (d.XgetPanelPresetBranch()), std::vector<std::string> {});

    XProjectPresetContainer first, second;
    first.XobjectInitialize();
    second.XobjectInitialize();
    d.XsetPresetContainer (&first);
    EXPECT_EQ (outline (d.XgetPanelPresetBranch()), none);
    EXPECT_EQ (outline (d.XgetRoot (Tree::preset)), none);
    auto* leaf = dynamic_cast<XTreeLeafItem*> (d.XgetPanelPresetBranch()->getSubItem (0));
    ASSERT_NE (leaf, nullptr);
    // The placeholder is a leaf like the others, but its drag kind 0 keeps it from being dropped
    // as a preset.
    EXPECT_EQ (dragOf (*leaf).first, 0);
    EXPECT_TRUE (d.XgetPanelPresetBranch()->isOpen());

    ASSERT_TRUE (first.XaddProjectPresetData (7, "Evening", true));
    ASSERT_TRUE (first.XaddProjectPresetData (2, "Morning", true));
    // ID 2 comes before ID 7 although it was added second, and by name Evening would have come
    // first. The placeholder is gone as soon as there is a real preset. The panel branch shows the
    // same presets with a prefix.
    const std::vector<std::string> panel { "Preset Button : Morning", "Preset Button : Evening" };
    const std::vector<std::string> plain { "Morning", "Evening" };
    EXPECT_EQ (outline (d.XgetPanelPresetBranch()), panel);
    EXPECT_EQ (outline (d.XgetRoot (Tree::preset)), plain);
    auto* morning = dynamic_cast<XTreeLeafItem*> (d.XgetRoot (Tree::preset)->getSubItem (0));
    ASSERT_NE (morning, nullptr);
    // A preset is dragged as kind 14 with a pointer to the container's own object, not to a copy,
    // so the pointer depends on that container.
    EXPECT_EQ (dragOf (*morning), (std::pair<int, void*> { 14, first.XgetPresetByID (2) }));

    // The next project: the listener moves with the binding.
    d.XsetPresetContainer (&second);
    EXPECT_EQ (outline (d.XgetRoot (Tree::preset)), none);
    // The display no longer listens to `first`, so a preset added there must not show up in the
    // tree of `second`.
    ASSERT_TRUE (first.XaddProjectPresetData (9, "Night", true));
    EXPECT_EQ (outline (d.XgetRoot (Tree::preset)), none);
    ASSERT_TRUE (second.XaddProjectPresetData (0, "Show", true));
    EXPECT_EQ (outline (d.XgetRoot (Tree::preset)), std::vector<std::string> { "Show" });
    // Binding null stops the listening but does not clear the tree: it still shows "Show", and
    // "Late" never arrives.
    d.XsetPresetContainer (nullptr);
    ASSERT_TRUE (second.XaddProjectPresetData (1, "Late", true));
    EXPECT_EQ (outline (d.XgetRoot (Tree::preset)), std::vector<std::string> { "Show" });
}

// An open state is text: one pair of brackets per open branch, holding its path from below the
// root with the names joined by "->".
TEST_F (LibraryTest, open_states_round_trip_default_and_hostile_strings)
{
    auto& d = make();
    // First start: "Devices", its "Bernow" branch and "Other System Components" open, nothing else.
    const auto state = XComponentSelectionDisplay::XgetTreeOpenState (d.XgetRoot (Tree::system));
    // Children are written before their parent, so Devices->Bernow precedes Devices. The root
    // itself is not part of any path.
    EXPECT_EQ (state, "(Devices->Bernow)(Devices)(Other System Components)");
    // Empty strings close every category of the DSP, control-logic and panel trees.
    for (auto tree : { Tree::dsp, Tree::controlLogic, Tree::panelControl })
        EXPECT_EQ (XComponentSelectionDisplay::XgetTreeOpenState (d.XgetRoot (tree)), "");

    // Saved, read back by a new display, and written to the settings file.
    branchNamed (*d.XgetRoot (Tree::dsp), "Filters")->setOpen (true);
    branchNamed (*d.XgetRoot (Tree::system), "Conferencing Equipment")->setOpen (true);
    // Opening a nested branch adds the full path Devices->Conferencing Equipment->Microphones, and
    // its open parent gets an entry of its own after it.
    branchNamed (*d.XgetRoot (Tree::system), "Microphones")->setOpen (true);
    // Copies the states of the trees into the shared settings in memory; the file is written only
    // by XsaveSystemSettings() further down.
    d.XsaveTreeStates();
    auto& settings = XSystemSettings::XgetSystemSettings();
    EXPECT_EQ (settings.dspTree.get(), "(Filters)");
    EXPECT_EQ (settings.halvorinBrandTree.get(),
               "(Devices->Bernow)(Devices->Conferencing Equipment->Microphones)(Devices->Conferencing Equipment)(Devices)"
               "(Other System Components)");
    // A second display built from the saved strings must give the same strings back, which checks
    // writing and reading against each other.
    auto& again = make();
    EXPECT_EQ (XComponentSelectionDisplay::XgetTreeOpenState (again.XgetRoot (Tree::dsp)), "(Filters)");
    EXPECT_EQ (XComponentSelectionDisplay::XgetTreeOpenState (again.XgetRoot (Tree::system)), settings.halvorinBrandTree.get());

    ASSERT_TRUE (XSystemSettings::XsaveSystemSettings());
    const auto file = morixtest::testHome().getChildFile ("Settings.xml");
    juce::ChildProcess lint;
    // An outside tool reads the attribute, so the check covers what is really in the file and not
    // what the settings object holds in memory. It needs xmllint on the machine.
    ASSERT_TRUE (lint.start (juce::StringArray { "xmllint", "--xpath", "string(//@DSP_TREE)", file.getFullPathName() }));
    EXPECT_EQ (lint.readAllProcessOutput().trim(), "(Filters)");

    // Hostile strings restore without a crash or a hang.
    for (const juce::String hostile : { juce::String ("(((->->)))("), juce::String ("->"), juce::String::repeatedString ("(Devices->", 100000) })
    {
        XComponentSelectionDisplay::XrestoreTreeOpenState (again.XgetRoot (Tree::system), hostile);
        // None of the strings holds a complete entry for Devices, and restoring closes what the
        // text does not name, so the branch ends up closed.
        EXPECT_FALSE (branchNamed (*again.XgetRoot (Tree::system), "Devices")->isOpen());
    }
}

TEST_F (LibraryTest, panel_frame_layout_cover_and_collapse)
{
    // The panel is a single shared instance, so what this test changes on it stays until it is
    // deleted at the end.
    auto* panel = XComponentSelectionPanel::XgetInstance();
    panel->setBounds (0, 0, 250, 600);
    EXPECT_EQ (panel->XgetTitleLabel().getText(), "Component Library");
    EXPECT_EQ (panel->XgetTitleLabel().getTooltip(), XgetDeviceMessageText (171));
    EXPECT_EQ (panel->XgetTitleLabel().getBounds(), juce::Rectangle<int> (0, 0, 230, 20));
    EXPECT_EQ (panel->XgetCollapseButton().getBounds(), juce::Rectangle<int> (230, 0, 20, 20));
    // The 20-pixel title row is taken off the height, 600 - 20 = 580, and the collapse button off
    // the title's width, 250 - 20 = 230.
    EXPECT_EQ (panel->XgetDisplay().getBounds(), juce::Rectangle<int> (0, 20, 250, 580));
    EXPECT_EQ (panel->XgetConstrainer().getMinimumWidth(), 100);
    EXPECT_EQ (panel->XgetConstrainer().getMinimumHeight(), 350);
    EXPECT_EQ (panel->XgetBorder().getBorderThickness(), juce::BorderSize<int> (0, 0, 0, 3));

    // Mode 1 hides the tree and shows a notice in its place; going back to mode 0 brings the tree
    // back.
    panel->XsetOperationMode (1);
    EXPECT_TRUE (panel->XgetOnlineNotice().isVisible());
    EXPECT_EQ (panel->XgetOnlineNotice().getText(), XgetUIText (274));
    EXPECT_FALSE (panel->XgetDisplay().XgetTreeView().isVisible());
    panel->XsetMinimised (true);
    // Collapsing hides the notice too, although the panel is still in mode 1.
    EXPECT_FALSE (panel->XgetOnlineNotice().isVisible());
    EXPECT_TRUE (panel->XgetExpandButton().isVisible());
    EXPECT_FALSE (panel->XgetCollapseButton().isVisible());
    panel->XsetMinimised (false);
    panel->XsetOperationMode (0);

    // Resize listeners hear of every layout and of collapse and expand.
    struct Recorder : XTopLevelPanelResizeListener
    {
        // Keeps the sender of each notice, so the list shows both how many came and from which
        // panel.
        void XtopLevelPanelResized (juce::Component* from) override { panels.push_back (from); }
        std::vector<juce::Component*> panels;
    } recorder;
    panel->XaddResizeListener (&recorder);
    panel->setBounds (0, 0, 300, 600);
    EXPECT_EQ (recorder.panels, std::vector<juce::Component*> ({ panel }));
    panel->XsetMinimised (true);
    panel->XsetMinimised (true);   // unchanged: nobody told
    panel->XsetMinimised (false);
    // One layout, one collapse and one expand make three; the repeated collapse adds nothing.
    EXPECT_EQ (recorder.panels.size(), 3u);
    // The recorder is a local and the panel holds a pointer to it, so it is removed while still
    // alive. The layout that follows must leave the count at 3.
    panel->XremoveResizeListener (&recorder);
    panel->setBounds (0, 0, 250, 600);
    EXPECT_EQ (recorder.panels.size(), 3u);
    EXPECT_TRUE (panel->XgetDisplay().XgetTreeView().isVisible());

    // Background and line of the display, as it paints itself; the whole panel as a screenshot.
    auto& d = panel->XgetDisplay();
    juce::Image image (juce::Image::ARGB, d.getWidth(), d.getHeight(), true);
    {
        juce::Graphics g (image);
        // paint() is called directly, so no child component is drawn into the image. The tree view
        // starts at y 25 as well and could otherwise cover the line being checked.
        d.paint (g);
    }
    EXPECT_EQ (image.getPixelAt (5, 24).getARGB(), 0xffbfc6cdu);
    EXPECT_EQ (image.getPixelAt (5, 25).getARGB(), 0xff808080u);
    // The line stops one pixel short of the right edge: with a width of 250 it still covers x 248,
    // while x 249 has the background colour.
    EXPECT_EQ (image.getPixelAt (d.getWidth() - 2, 25).getARGB(), 0xff808080u);
    EXPECT_EQ (image.getPixelAt (d.getWidth() - 1, 25).getARGB(), 0xffbfc6cdu);
    EXPECT_EQ (d.XgetSearchLabel().getBounds(), juce::Rectangle<int> (0, 4, 37, 18));
    EXPECT_EQ (d.XgetSearchBox().getBounds(), juce::Rectangle<int> (40, 3, 175, 18));
    EXPECT_EQ (d.XgetDoneButton().getBounds(), juce::Rectangle<int> (217, 3, 30, 20));
    // The tree takes what is left below the search row: 580 - 25 = 555.
    EXPECT_EQ (d.XgetTreeView().getBounds(), juce::Rectangle<int> (0, 25, 250, 555));
    const auto shot = panel->createComponentSnapshot (panel->getLocalBounds(), true);
    auto out = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getChildFile ("screenshots").getChildFile ("component_library.png");
    out.getParentDirectory().createDirectory();
    // juce::FileOutputStream appends to an existing file, so a picture from an earlier run has to
    // go first or the new one would land behind it.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    ASSERT_TRUE (stream.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, stream));
    // Ends the shared instance, so `panel` and `d` must not be used after this line, and a later
    // XgetInstance() does not meet this test's state.
    XComponentSelectionPanel::XdeleteInstance();
}
