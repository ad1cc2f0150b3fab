// The Halvorin project tile: its menu over the model, the preset and
// 3rd-party actions, the new-preset dialog and the card-checked mapping.
#include "HalvorinTileFixture.h"
#include "ui/app/XConsoleNewPresetDialog.h"
#include "ui/setup/cards/XDeviceCardConfigWarningDialog.h"
#include "ui/views/XHalvorinFamilyGUIComponents.h"
#include "ui/views/XPlainDeviceGUIComponents.h"
#include <algorithm>
#include <regex>

using namespace halvorintest;

namespace
{
    // Closes the menu in display mode 0. With a plain component as the model these five lines are
    // the whole menu, so they are compared both as a tail and alone.
    const Lines baseItems { "41 Copy", "40 Delete", "-", "42 Move to Top", "43 Move to Back" };

    // Matches the whole line, suffixes included: "50 Remove from Current Preset" does not match
    // the same item followed by " (off)" or " (ticked)".
    bool has (const Lines& lines, const std::string& line) { return std::find (lines.begin(), lines.end(), line) != lines.end(); }
    // Looks for an item id whatever its text or submenu depth. The indent is skipped first, and
    // the blank after the number keeps 51 from matching 510. A line that is empty or all blanks is
    // ruled out before substr, which would throw on npos.
    bool hasId (const Lines& lines, int id)
    {
        const auto prefix = std::to_string (id) + " ";
        return std::any_of (lines.begin(), lines.end(), [&] (const std::string& l) {
            return l.find_first_not_of (' ') != std::string::npos && l.substr (l.find_first_not_of (' ')).rfind (prefix, 0) == 0;
        });
    }
    // The items of the preset submenu: "  <id> (<number>) - <name>".
    int countPresetItems (const Lines& lines)
    {
        // regex_match has to cover the full line: two blanks of submenu indent, an id from 200 to
        // 399, then the number in brackets. The closing ".*" lets a " (ticked)" suffix through,
        // while "  401 Create New Preset ..." falls out at its first digit.
        const std::regex item ("^  [23][0-9][0-9] \\([0-9]+\\) - .*");
        return (int) std::count_if (lines.begin(), lines.end(), [&] (const std::string& l) { return std::regex_match (l, item); });
    }
}

class HalvorinTileTest : public HalvorinTileFixture
{
};

TEST_F (HalvorinTileTest, the_menu_of_a_dsp_device_with_every_preset_named)
{
    // Both ends count: 0 to 69 names 70 presets, the whole range of data type 0.
    namePresets (0, 69);
    schematic->presets = { 5 };
    project->XgetPresetContainer()->XsetLastOfflinePreset (5);
    // Three entries, so that the caption of item 51 has to read "(3 Items)".
    for (int i = 0; i < 3; ++i)
        schematic->entries.push_back ({ i, 0, "Main", 7, i, "ctl" + juce::String (i) });
    network (0x31, "Rack", false);
    makeTile();

    const auto lines = menu();
    // Every one of the 70 numbers is named: 70 items and no "Create New Preset ...".
    EXPECT_EQ (countPresetItems (lines), 70);
    // Item 401 depends on a free number. With all 70 taken there is none to offer.
    EXPECT_FALSE (hasId (lines, 401));
    // The id is 200 plus the zero-based preset number and the bracket shows that number plus one:
    // preset 5 gives 205 and (6). The tick marks the current preset set above.
    EXPECT_TRUE (has (lines, "  205 (6) - P5 (ticked)"));
    EXPECT_TRUE (has (lines, "  200 (1) - P0"));
    EXPECT_TRUE (has (lines, "  269 (70) - P69"));

    // The candidate is offline, hence [OFF]. Its id is 1000001 plus its position in the candidate
    // list, here position 0.
    Lines expectedTail {
        "50 Remove from Current Preset",
        "-",
        "51 Remove All 3rd Party Control Configuration - (3 Items)",
        "-",
        "53 Import Device Design from File ...",
        "54 Import from Physical Device ...",
        "55 Export Device Design to File ...",
        "-",
        "> Map Physical Device ...",
        "  1000001 Rack <00-1A-2B-3C-4D-31> [OFF]",
        "-",
    };
    expectedTail.insert (expectedTail.end(), baseItems.begin(), baseItems.end());
    // Must stay an ASSERT: with a shorter menu, the iterator arithmetic below would step back past
    // begin().
    ASSERT_GE (lines.size(), expectedTail.size());
    EXPECT_EQ (Lines (lines.end() - (long) expectedTail.size(), lines.end()), expectedTail);
    EXPECT_EQ (lines.front(), "> Copy Device Values to Preset ...");
    // Building the menu also leaves the candidate ids in the tile, in menu order. The action for
    // 1000001 and up relies on that list.
    EXPECT_EQ (tile->XgetImportCandidates(), juce::Array<juce::uint64> { 0x31 });
}

TEST_F (HalvorinTileTest, menu_cases_over_the_model)
{
    // Strings in present are compared as whole lines. Those in absent may be a bare id, which
    // rules the item out under any caption.
    const struct
    {
        const char* name;
        int dataType, current;
        bool entries, canImport, canExport, deviceOnNetwork, currentHeld;
        std::vector<std::string> present, absent;
    } cases[] = {
        { "data type 0: 70 numbers, free ones offer a new preset", 0, 5, false, true, false, false, true,
          { "  205 (6) - P5 (ticked)", "  401 Create New Preset ...", "50 Remove from Current Preset",
            "51 Remove All 3rd Party Control Configuration (off)", "53 Import Device Design from File ..." },
          { "  350 (151) - P150", "54", "55" } },
        { "data type 1: numbers up to 199, no 3rd-party item", 1, 5, true, false, true, true, false,
          { "  205 (6) - P5", "  350 (151) - P150", "  401 Create New Preset ...", "50 Remove from Current Preset (off)",
            "55 Export Device Design to File ..." },
          { "51", "53", "54" } },
        { "no current preset: nothing to remove from", 0, 1000, false, false, false, false, true,
          { "50 Remove from Current Preset (off)" }, { "53", "54", "55" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case starts without the devices of the one before. Otherwise the "Rack" of the
        // second case would still be there in the third.
        XPhysicalDeviceManager::deleteInstance();
        morixtest::runMessageLoopFor (10);
        proxies.clear();
        auto* presets = project->XgetPresetContainer();
        // The two presets lie on either side of the limit of 70. Preset 150 would be item 350 and
        // may appear for data type 1 alone, where numbers run up to 199.
        presets->XaddProjectPresetData (5, "P5", true);
        presets->XaddProjectPresetData (150, "P150", true);
        presets->XsetLastOfflinePreset ((juce::uint16) c.current);
        // Item 50 needs a current preset that the schematic also holds. The second case has
        // current 5 but an empty set, the third holds 1000 but has it as "no current preset"; both
        // leave the item off.
        schematic->presets = c.currentHeld ? std::set<int> { 5, 1000 } : std::set<int>();
        schematic->entries.clear();
        if (c.entries)
            schematic->entries.push_back ({ 0, 0, "Main", 7, 1, "ctl" });
        dsp->dataType = c.dataType;
        dsp->canImport = c.canImport;
        dsp->canExport = c.canExport;
        if (c.deviceOnNetwork)
            network (0x32, "Rack", true);
        makeTile();
        const auto lines = menu();
        for (const auto& line : c.present)
            EXPECT_TRUE (has (lines, line)) << line;
        for (const auto& line : c.absent)
        {
            // A string of digits is read as an id, any other as a whole line. An empty string
            // would count as digits too and make stoi throw, so absent must not contain one.
            if (std::all_of (line.begin(), line.end(), ::isdigit))
                EXPECT_FALSE (hasId (lines, std::stoi (line))) << line;
            else
                EXPECT_FALSE (has (lines, line)) << line;
        }
    }
}

TEST_F (HalvorinTileTest, no_halvorin_items_in_display_mode_1_or_without_a_project_device)
{
    namePresets (0, 2);
    auto& tile = makeTile();
    // The same tile with a valid device shows no items at all in mode 1, not even the base ones.
    tile.XsetDisplayMode (1, true);
    EXPECT_EQ (menu(), Lines {});

    // A model that is not a Halvorin device: the six tile classes must then add nothing of their
    // own.
    F::FakeNamedComponent plain;
    plain.XobjectInitialize();
    for (int viewId : { 400001, 400002, 400003, 400004, 400005, 400006 })
    {
        makeTile (viewId, &plain);
        EXPECT_EQ (menu(), baseItems) << viewId;
    }
    // The tiles that add nothing to the base.
    for (int viewId : { 400010, 400011, 400012 })
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (viewId, &canvas, dsp));
        auto* base = dynamic_cast<XDeviceGUIComponent*> (made.get());
        ASSERT_NE (base, nullptr) << viewId;
        // Makes sure the view id does not yield a Halvorin tile that merely happens to show the
        // base menu.
        EXPECT_EQ (dynamic_cast<XHalvorinDeviceGUIComponent*> (base), nullptr) << viewId;
        juce::PopupMenu m;
        base->XfillPopupMenu (m);
        Lines lines;
        describe (m, lines);
        EXPECT_EQ (lines, baseItems) << viewId;
    }
}

TEST_F (HalvorinTileTest, preset_and_third_party_actions_reach_the_canvas_and_the_project)
{
    namePresets (0, 9);
    auto* presets = project->XgetPresetContainer();
    schematic->entries.push_back ({ 0, 0, "Main", 7, 1, "ctl" });
    makeTile();

    // Ids 200 to 399 are turned back into preset numbers by taking off 200: 205 sends 5 and 399
    // sends 199. Preset 199 was never named here, so the action does not check that it exists.
    tile->XperformPopupAction (205);
    tile->XperformPopupAction (399);
    EXPECT_EQ (valuesOf (39), (std::vector<std::vector<int>> { { 5 }, { 199 } }));

    // Item 50 acts only with a current preset.
    tile->XperformPopupAction (50);
    // Set between two presses of item 50. The first press must leave no trace, so a single { 7 }
    // is expected.
    presets->XsetLastOfflinePreset (7);
    tile->XperformPopupAction (50);
    EXPECT_EQ (valuesOf (40), (std::vector<std::vector<int>> { { 7 } }));

    // Item 51: the project hands the removal of every entry back to the device.
    dsp->calls.clear();
    tile->XperformPopupAction (51);
    EXPECT_EQ (dsp->calls, (std::vector<std::string> { "remove -1 0" }));
    EXPECT_EQ (tile->XgetComponentID(), dsp->XgetComponentID());

    // Drops the calls recorded above, so that an empty list proves item 52 reaches the canvas with
    // nothing.
    canvas.clear();
    tile->XperformPopupAction (52);
    EXPECT_TRUE (canvas.calls.empty());
}

TEST_F (HalvorinTileTest, the_new_preset_dialog_copies_to_the_preset_it_made)
{
    namePresets (0, 2);
    // The order matters: the Ok pass creates preset 3, and the Cancel pass then expects 4 to be
    // the first free number.
    for (const bool ok : { true, false })
    {
        SCOPED_TRACE (ok ? "ok" : "cancel");
        canvas.clear();
        makeTile();
        tile->XperformPopupAction (401);
        // The dialog is looked up after the pending messages have run, and so is the result after
        // the click.
        morixtest::settle();
        ASSERT_NE (modal(), nullptr);
        EXPECT_EQ (modal()->getName(), XgetUIText (307));
        auto* dialog = XConsoleNewPresetDialog::XgetInstanceIfExists();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->XgetCaptionLabel().getText(), XgetUIText (309));
        EXPECT_EQ (dialog->XgetPresetLimit(), 70);
        EXPECT_EQ (dialog->XgetPresetContainer(), project->XgetPresetContainer());
        // The first free number: preset 3 (shown as 4), after the Ok preset 4.
        EXPECT_EQ (dialog->XgetNameEditor().getText(), ok ? "Preset 4" : "Preset 5");
        (ok ? dialog->XgetOkButton() : dialog->XgetCancelButton()).triggerClick();
        morixtest::settle();
        EXPECT_EQ (modal(), nullptr);
        // The canvas gets the zero-based number, 3 for "Preset 4". Cancel sends nothing, and the
        // clear at the top of the pass keeps the earlier 3 out of the count.
        EXPECT_EQ (valuesOf (39), ok ? std::vector<std::vector<int>> { { 3 } } : std::vector<std::vector<int>> {});
        // Holds in both passes, since the preset made by Ok is still there when the second dialog
        // is cancelled.
        EXPECT_EQ (project->XgetPresetContainer()->XgetPresetByID (3) != nullptr, true);
    }
    // The limit follows the data type of the device: 70 before, 200 from here on.
    dsp->dataType = 1;
    makeTile();
    tile->XperformPopupAction (401);
    morixtest::settle();
    EXPECT_EQ (XConsoleNewPresetDialog::XgetInstanceIfExists()->XgetPresetLimit(), 200);
}

TEST_F (HalvorinTileTest, a_tile_deleted_with_its_dialog_open_hears_no_result)
{
    makeTile();
    tile->XperformPopupAction (401);
    morixtest::settle();
    ASSERT_NE (modal(), nullptr);
    // The dialog outlives its tile. The Ok click that follows must still close it, without a call
    // through the deleted tile and without a copy message.
    tile.reset();
    XConsoleNewPresetDialog::XgetInstanceIfExists()->XgetOkButton().triggerClick();
    morixtest::settle();
    EXPECT_EQ (modal(), nullptr);
    EXPECT_TRUE (valuesOf (39).empty());
}

// The design has no cards; CARD_B in a slot of the network device does not
// fit an empty design slot, CARD_A's affiliate list does not help either.
TEST_F (HalvorinTileTest, mapping_checks_the_cards_and_warns_after_mapping)
{
    // The expected menu line below has this text written out, blanks included. A changed text
    // shows up here first.
    ASSERT_EQ (XgetUIText (675), "    WARNING       Device Physical card configuration does not match with Design.");
    network (0x41, "Fits", true);
    // A card in slot 1 where the design has none: the candidate stays selectable but gets flag 0
    // and the warning behind its name.
    auto* misfit = network (0x42, "Misfit", false, { { 1, 600202 } });
    network (0x43, "Beyond", true, { { 6, 600202 } });   // slot 6 lies beyond the design's 4 slots
    makeTile();

    const Lines mapping {
        "> Map Physical Device ...",
        "  1000001 Fits <00-1A-2B-3C-4D-41>",
        "  1000002 Misfit <00-1A-2B-3C-4D-42> [OFF]     WARNING       Device Physical card configuration does not match with Design.",
        "  1000003 Beyond <00-1A-2B-3C-4D-43>",
        "-",
    };
    auto lines = menu();
    // The lines must follow one another without a gap; search returns end() if they do not.
    auto at = std::search (lines.begin(), lines.end(), mapping.begin(), mapping.end());
    EXPECT_NE (at, lines.end()) << testing::PrintToString (lines);
    // Runs parallel to the candidate list: 1 for a fitting card layout, 0 for a mismatch.
    EXPECT_EQ (tile->XgetCandidateFlags(), (juce::Array<juce::uint8> { 1, 0, 1 }));

    // A mismatch does not prevent the mapping. The device is mapped first and the warning comes up
    // afterwards.
    tile->XperformPopupAction (1000002);
    morixtest::settle();
    EXPECT_EQ (dsp->XgetMappedPhysicalDevice(), misfit);
    ASSERT_NE (modal(), nullptr);
    EXPECT_EQ (modal()->getName(), XgetUIText (700));
    auto* warning = XDeviceCardConfigWarningDialog::XgetInstanceIfExists();
    ASSERT_NE (warning, nullptr);
    EXPECT_EQ (warning->XgetScreen().XgetDesignDevice(), static_cast<XBaseDevice*> (dsp));
    EXPECT_EQ (warning->XgetScreen().XgetPhysicalDevice(), misfit);
    warning->XgetOkButton().triggerClick();
    morixtest::settle();
    EXPECT_EQ (modal(), nullptr);

    // Now mapped and ticked; a fitting candidate maps without a warning; the mapped one unmaps.
    lines = menu();
    // Tests the start and the tick apart from each other, as the line also carries the address,
    // [OFF] and the warning.
    EXPECT_TRUE (std::any_of (lines.begin(), lines.end(), [] (const std::string& l) {
        return l.rfind ("  1000002 Misfit", 0) == 0 && l.find ("(ticked)") != std::string::npos;
    }));
    // Choosing another candidate while one is mapped replaces it directly, from 0x42 to 0x41,
    // without unmapping first.
    tile->XperformPopupAction (1000001);
    morixtest::settle();
    EXPECT_EQ (modal(), nullptr);
    EXPECT_EQ (dsp->XgetMappedDeviceID(), 0x41u);
    // Refreshes the candidate list before the next choice. Picking the mapped device again then
    // toggles it off.
    menu();
    tile->XperformPopupAction (1000001);
    EXPECT_FALSE (dsp->XisMapped());

    // Ids outside the list only log.
    tile->XperformPopupAction (1000004);
    // 1000004 is one past the three candidates and 1000 lies below the mapping ids, so the two
    // take different log branches.
    tile->XperformPopupAction (1000);
    EXPECT_FALSE (dsp->XisMapped());
    const auto logLines = logged();
    const auto logs = [&] (const std::string& text) {
        return std::any_of (logLines.begin(), logLines.end(), [&] (const std::string& l) { return l.find (text) != std::string::npos; });
    };
    EXPECT_TRUE (logs ("XHalvorinDeviceGUIComponent->XperformPopupAction Unable to map device : ")) << testing::PrintToString (logLines);
    EXPECT_TRUE (logs ("XHalvorinDeviceGUIComponent->XperformPopupAction ID pressed : 1000"));
}

TEST_F (HalvorinTileTest, the_dsp_tile_marks_only_in_display_mode_0)
{
    auto& dspTile = makeTile<XHalvorinDSPDeviceGUIComponent> (400002);
    // Paints on a fresh transparent image each time, so nothing from an earlier state can show
    // through.
    const auto paintAt = [&] {
        juce::Image image (juce::Image::ARGB, dspTile.getWidth(), dspTile.getHeight(), true);
        juce::Graphics g (image);
        dspTile.paint (g);
        return image;
    };
    const auto unmarked = paintAt();
    dspTile.XsetMarked (true);
    const auto marked = paintAt();
    // The red dot's centre and the white ring's left edge (x 2, y 6).
    EXPECT_EQ (marked.getPixelAt (6, 6).getARGB(), 0xffff0000u);
    // The ring's stroke straddles x 2: lighter there than without the mark.
    EXPECT_GT (marked.getPixelAt (2, 6).getBrightness(), unmarked.getPixelAt (2, 6).getBrightness());
    // Equal red and green rule out the red of the dot, so the lighter pixel belongs to the ring.
    EXPECT_EQ (marked.getPixelAt (2, 6).getRed(), marked.getPixelAt (2, 6).getGreen());
    EXPECT_NE (unmarked.getPixelAt (6, 6).getARGB(), 0xffff0000u);

    // The mark stays set. Mode 1 alone must bring the pixel at the dot's centre back to its
    // unmarked colour.
    dspTile.XsetDisplayMode (1, false);
    EXPECT_EQ (paintAt().getPixelAt (6, 6).getARGB(), unmarked.getPixelAt (6, 6).getARGB());
}
