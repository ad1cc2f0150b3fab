/*
 * Exercises the go-online dialog and its screen, from the lists handed in to the flags and
 * settings that come out. Each test fills parallel lists with one entry per device and passes them
 * by pointer together with an optional skip flag; the screen builds its rows from them and writes
 * clicks straight back into the caller's data. The lists must therefore stay alive while they are
 * bound, until Ok releases them or other lists replace them. Message boxes are answered by a
 * scripted responder that also records them. The dialog is a shared instance that is destroyed
 * after each test, so that no rows or bindings carry over.
 */
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "project/XGoOnlineLists.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleGoOnlineDialog.h"
#include "ui/app/XConsoleGoOnlineScreen.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XFontSizes.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/kit/XScrollWindow.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    constexpr juce::uint32 kGreen = 0xff008000, kRed = 0xffff0000, kGrey = 0xff808080, kRowText = 0xff555555;

    // One device as a test writes it, filled by position, so the order of the members matters. The
    // defaults describe a mapped, online device with both flags set and kind 0: { "Main", true,
    // "DSP-A" } is already a complete, selectable row.
    struct Device
    {
        juce::String name;
        bool mapped = true;
        juce::String mappedName;
        bool online = true;
        bool connect = true;
        bool load = true;
        bool backup = false;
        int kind = 0;
    };

    // Spreads the devices over the parallel arrays, keeping index i the same device in each of
    // them. The status text is what the backup line shows while backupEnabled is false.
    XGoOnlineLists makeLists (const std::vector<Device>& devices, bool backupEnabled = false,
                              const juce::String& status = "Project backup file okay to be saved.")
    {
        XGoOnlineLists l;
        for (const auto& d : devices)
        {
            l.deviceNames.add (d.name);
            l.isMapped.add (d.mapped);
            l.mappedDeviceNames.add (d.mappedName);
            l.isOnline.add (d.online);
            l.connectFlags.add (d.connect);
            l.loadFlags.add (d.load);
            l.backupTargets.add (d.backup);
            l.rowKinds.add (d.kind);
        }
        l.backupStatusText = status;
        l.backupEnabled = backupEnabled;
        return l;
    }

    juce::Colour textColour (juce::Label& label) { return label.findColour (juce::Label::textColourId); }

    // Every box the screen shows, answered by the script.
    struct ScriptedBoxes
    {
        // Installs a responder that records each request and returns the same answer: in these
        // tests 1 stands for yes and 0 for no. The lambda holds this object's address, so the
        // object has to stay where it is until its destructor runs.
        explicit ScriptedBoxes (int answer = 1)
        {
            XDialogs::XsetResponder ([this, answer] (const XDialogs::Request& r)
            {
                requests.push_back (r);
                return answer;
            });
        }
        // Removes the responder before the requests vector is destroyed, so no box can write into
        // a dead object.
        ~ScriptedBoxes() { XDialogs::XresetResponder(); }
        std::vector<XDialogs::Request> requests;
    };

    struct GoOnlineTest : testing::Test
    {
        // The settings are shared by all tests in the process. Pointing the data folder at the
        // test home keeps a saved settings file there, and skipDante starts from a known value.
        void SetUp() override
        {
            auto& settings = XSystemSettings::XgetSystemSettings();
            settings.dataFolder.set (morixtest::testHome().getFullPathName());
            settings.skipDante = false;
        }
        // Destroying the dialogs makes the next test build a fresh instance. The flag is reset as
        // well because the Ok test leaves it true.
        void TearDown() override
        {
            XdestroyAllDialogs();
            XSystemSettings::XgetSystemSettings().skipDante = false;
        }

        // Creates the dialog on first use, so a test that only needs the screen can call this
        // straight away.
        XConsoleGoOnlineScreen& screen() { return *XConsoleGoOnlineDialog::XgetInstance()->XgetScreen(); }
    };

    // Writes a PNG below the working directory for viewing by eye; no test compares it. The old
    // file is deleted first because a FileOutputStream on an existing file appends to it.
    void saveShot (const juce::Image& shot, const juce::String& name)
    {
        auto out = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots/" + name);
        out.getParentDirectory().createDirectory();
        out.deleteFile();
        juce::FileOutputStream stream (out);
        juce::PNGImageFormat().writeImageToStream (shot, stream);
    }

    // Looks for one pixel of exactly this colour. Blended edge pixels of antialiased text don't
    // count, so the text needs at least one fully covered pixel to be found.
    bool hasColourIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y) == colour)
                    return true;
        return false;
    }
}

// The layout takes 4 off the dialog's width and centres the button pair in the rest. For 900 that
// is 896: Ok spans 343 to 413 and Cancel starts at 483, each 35 from the middle, 448. The buttons
// sit 44 above the bottom edge and the scroll window ends 54 above it.
TEST_F (GoOnlineTest, the_dialog_lays_out_its_buttons_and_scroll_window_and_an_empty_list_shows_headings_only)
{
    ScriptedBoxes boxes;
    auto* dialog = XConsoleGoOnlineDialog::XgetInstance();
    EXPECT_EQ (XConsoleGoOnlineDialog::XgetInstance(), dialog);
    EXPECT_EQ (dialog->getWidth(), 900);
    EXPECT_EQ (dialog->getHeight(), 490);
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), juce::Rectangle<int> ((896 - 210) / 2, 446, 70, 30));
    EXPECT_EQ (dialog->XgetCancelButton().getBounds(), juce::Rectangle<int> ((896 + 70) / 2, 446, 70, 30));
    EXPECT_EQ (dialog->XgetOkButton().getButtonText(), "Ok");
    EXPECT_EQ (dialog->XgetCancelButton().getButtonText(), "Cancel");
    EXPECT_EQ (dialog->XgetScrollWindow()->getBounds(), juce::Rectangle<int> (0, 0, 896, 436));
    EXPECT_EQ (dialog->XgetScrollWindow()->getViewedComponent(), dialog->XgetScreen());
    EXPECT_EQ (XConsoleGoOnlineScreen::XgetInstanceIfExists(), dialog->XgetScreen());

    // Before any rows: 850 x 50.
    EXPECT_EQ (screen().getWidth(), 850);
    EXPECT_EQ (screen().getHeight(), 50);

    auto lists = makeLists ({});
    // Starts as true so that the false checked below proves the call overwrote it.
    bool skip = true;
    XConsoleGoOnlineDialog::XsetGoOnlineData (&lists, &skip);
    EXPECT_EQ (screen().getBounds().getWidth(), 850);
    // 225 is the height without rows and also the top of the first row, 10 below the headings,
    // which end at 155 + 60 = 215.
    EXPECT_EQ (screen().getHeight(), 225);
    EXPECT_EQ (screen().XgetNumRows(), 0);
    EXPECT_TRUE (boxes.requests.empty());
    // The flag follows the SKIP_DANTE setting.
    EXPECT_FALSE (skip);

    // Repeats the layout sums at another size, to show that they follow the dialog: 300 - 44 = 256
    // for the buttons and 300 - 54 = 246 for the scroll window.
    dialog->setSize (700, 300);
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), juce::Rectangle<int> ((696 - 210) / 2, 256, 70, 30));
    EXPECT_EQ (dialog->XgetCancelButton().getBounds(), juce::Rectangle<int> ((696 + 70) / 2, 256, 70, 30));
    EXPECT_EQ (dialog->XgetScrollWindow()->getBounds(), juce::Rectangle<int> (0, 0, 696, 246));

    // The screen goes with its dialog, so both lookups that don't create an instance must return
    // null.
    XdestroyAllDialogs();
    EXPECT_EQ (XConsoleGoOnlineDialog::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XConsoleGoOnlineScreen::XgetInstanceIfExists(), nullptr);
}

// The headings join without gaps: 50 + 150 = 200, 200 + 150 = 350, 350 + 70 = 420, 420 + 100 = 520
// and 520 + 330 = 850, the screen's full width. No lists are bound here, which is why the backup
// status is still empty.
TEST_F (GoOnlineTest, fixed_components_show_their_texts_where_and_how_the_screen_places_them)
{
    auto& s = screen();
    struct Row { juce::Label* label; juce::String text; juce::Rectangle<int> bounds; juce::Justification just; juce::uint32 colour; };
    const Row rows[] {
        { &s.XgetInstructionLabel(), XgetMessageText (287), { 50, 10, 750, 55 }, juce::Justification::centred, 0xff000000 },
        { &s.XgetDanteHintLabel(), XgetMessageText (410), { 50, 75, 750, 20 }, juce::Justification::centred, kGrey },
        { &s.XgetSkipDanteCaption(), "Skip Dante Configuration", { 50, 100, 720, 20 }, juce::Justification::centredRight, kRed },
        { &s.XgetBackupStatusLabel(), {}, { 50, 130, 750, 20 }, juce::Justification::centredLeft, 0xff000000 },
        { &s.XgetHeading (0), "Project Devices", { 50, 155, 150, 60 }, juce::Justification::centredLeft, 0xff000000 },
        { &s.XgetHeading (1), XgetUIText (731), { 200, 155, 150, 60 }, juce::Justification::centredLeft, 0xff000000 },
        { &s.XgetHeading (2), XgetUIText (726), { 350, 155, 70, 60 }, juce::Justification::centredLeft, 0xff000000 },
        { &s.XgetHeading (3), XgetUIText (727), { 420, 155, 100, 60 }, juce::Justification::centredLeft, 0xff000000 },
        { &s.XgetHeading (4), "Remarks", { 520, 155, 330, 60 }, juce::Justification::centredLeft, 0xff000000 },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.text);
        EXPECT_EQ (r.label->getText(), r.text);
        EXPECT_EQ (r.label->getBounds(), r.bounds);
        EXPECT_EQ (r.label->getJustificationType(), r.just);
        EXPECT_EQ (textColour (*r.label), juce::Colour (r.colour));
        EXPECT_FLOAT_EQ (r.label->getFont().getHeight(), XFontSizes::XgetFontSizes().height18);
    }
    EXPECT_TRUE (XgetMessageText (287).startsWith ("Select each device below"));
    EXPECT_EQ (XgetMessageText (287).upToFirstOccurrenceOf ("\n", false, false).length() > 0, true);
    // The text must fit a label of fixed height, so its line count is pinned here along with its
    // beginning.
    EXPECT_EQ (juce::StringArray::fromLines (XgetMessageText (287)).size(), 3);
    EXPECT_EQ (XgetUIText (731), "Mapped to\nPhysical Devices");
    EXPECT_EQ (XgetUIText (726), "Online\nStatus");
    EXPECT_EQ (XgetUIText (727), "Load to\ndevice");
    for (int i = 0; i < XConsoleGoOnlineScreen::XNUM_HEADINGS; ++i)
        EXPECT_EQ (s.XgetHeading (i).findColour (juce::Label::backgroundColourId), juce::Colour (kGrey));
    // The skip-Dante box has no text.
    EXPECT_EQ (s.XgetSkipDanteBox().getBounds(), juce::Rectangle<int> (770, 100, 30, 20));
    EXPECT_TRUE (s.XgetSkipDanteBox().getButtonText().isEmpty());
}

// Row i starts at 225 + 25 * i and is 20 high, leaving a gap of 5. Two rows give tops of 225 and
// 250 and a screen height of 275. The second device is unmapped, so the fixed text takes the place
// of its empty mapped name.
TEST_F (GoOnlineTest, rows_sit_twenty_five_apart_with_their_fonts_and_an_unmapped_device_in_red)
{
    auto lists = makeLists ({ { "Lobby DSP", true, "DSP-01" }, { "Hall Amp", false, "", false, false, true, false, 2 } });
    bool skip = false;
    screen().XsetGoOnlineData (&lists, &skip);
    auto& s = screen();
    ASSERT_EQ (s.XgetNumRows(), 2);
    EXPECT_EQ (s.getHeight(), 225 + 2 * 25);
    for (int i = 0; i < 2; ++i)
    {
        const int y = 225 + 25 * i;
        EXPECT_EQ (s.XgetNameLabel (i)->getBounds(), juce::Rectangle<int> (50, y, 150, 20));
        EXPECT_EQ (s.XgetMappedLabel (i)->getBounds(), juce::Rectangle<int> (200, y, 150, 20));
        EXPECT_EQ (s.XgetLoadBox (i)->getBounds(), juce::Rectangle<int> (430, y, 100, 20));
        EXPECT_EQ (s.XgetRemarkLabel (i)->getBounds(), juce::Rectangle<int> (520, y, 330, 20));
        for (auto* label : { s.XgetNameLabel (i), s.XgetMappedLabel (i), s.XgetRemarkLabel (i) })
            EXPECT_FLOAT_EQ (label->getFont().getHeight(), XFontSizes::XgetFontSizes().height15);
        EXPECT_EQ (s.XgetNameLabel (i)->getJustificationType(), juce::Justification::centredLeft);
        EXPECT_EQ (textColour (*s.XgetNameLabel (i)), juce::Colour (kRowText));
    }
    EXPECT_EQ (s.XgetNameLabel (0)->getText(), "Lobby DSP");
    EXPECT_EQ (s.XgetMappedLabel (0)->getText(), "DSP-01");
    EXPECT_EQ (textColour (*s.XgetMappedLabel (0)), juce::Colour (kRowText));
    EXPECT_EQ (s.XgetMappedLabel (1)->getText(), "Device Not Mapped.");
    EXPECT_EQ (textColour (*s.XgetMappedLabel (1)), juce::Colour (kRed));
    // An index past the last row gives null rather than a stale or neighbouring row.
    EXPECT_EQ (s.XgetLoadBox (2), nullptr);
}

// Each case feeds one device through the screen. For kinds 0 to 2 the box is usable only if the
// device is both mapped and online; kind 3 needs the mapping alone and kind 4 is never usable. An
// unusable box is never ticked, whatever its flags say. Kinds 0 and 2 tick by either flag, kind 1
// by load and kind 3 by connect.
TEST_F (GoOnlineTest, each_row_kind_ticks_enables_and_remarks_by_its_rule)
{
    // The suffix marks the backup target, but only on a ticked row: the kind 1 case with backup
    // set and the device offline expects the plain skip text.
    const juce::String load = "Load design to device", full = "Load design and parameters to device",
                       skipLoad = "Skip loading! Use device current parameters", connect = "Connect to device",
                       rate = "Device sampling rate does not match with design", suffix = " (Save Project Backup)";
    struct Case
    {
        // Inputs, in the order the flags are passed to makeLists below.
        int kind; bool mapped, online, connect, load, backup;
        // Expected results. "usable" covers two checks, since a box that is disabled is hidden as
        // well.
        bool ticked, usable; juce::String remark; juce::uint32 colour; bool remarkVisible;
    };
    const Case cases[] {
        // kind 0: connect or load; remark shown only when ticked
        { 0, true, true, true, false, false, true, true, load, kGreen, true },
        { 0, true, true, false, true, true, true, true, load + suffix, kGreen, true },
        { 0, true, true, false, false, false, false, true, load, kGreen, false },
        { 0, true, false, true, true, false, false, false, load, kGreen, false },
        { 0, false, true, true, true, false, false, false, load, kGreen, false },
        // kind 1: load alone decides
        { 1, true, true, true, false, false, false, true, skipLoad, kGreen, true },
        { 1, true, true, false, true, false, true, true, full, kGreen, true },
        { 1, true, true, false, true, true, true, true, full + suffix, kGreen, true },
        { 1, true, false, true, true, true, false, false, skipLoad, kGreen, true },
        // kind 2: empty remark when not ticked
        { 2, true, true, true, false, false, true, true, full, kGreen, true },
        { 2, true, true, false, true, true, true, true, full + suffix, kGreen, true },
        { 2, true, true, false, false, false, false, true, {}, kGreen, true },
        { 2, false, false, true, true, false, false, false, {}, kGreen, true },
        // kind 3: only the mapping counts, online or not
        { 3, true, false, true, false, false, true, true, connect, kGrey, true },
        { 3, true, true, false, true, false, false, true, connect, kGrey, false },
        { 3, false, true, true, true, false, false, false, connect, kGrey, false },
        // kind 4: never selectable
        { 4, true, true, true, true, false, false, false, rate, kRed, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kind) + " mapped " + juce::String ((int) c.mapped) + " online " + juce::String ((int) c.online)
                      + " connect " + juce::String ((int) c.connect) + " load " + juce::String ((int) c.load)
                      + " backup " + juce::String ((int) c.backup));
        // A new recorder for each case. The kind 4 case raises a warning box, which needs an
        // answer.
        ScriptedBoxes boxes;
        auto lists = makeLists ({ { "Dev", c.mapped, "Phys", c.online, c.connect, c.load, c.backup, c.kind } });
        bool skip = false;
        screen().XsetGoOnlineData (&lists, &skip);
        auto* box = screen().XgetLoadBox (0);
        auto* remark = screen().XgetRemarkLabel (0);
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getToggleState(), c.ticked);
        EXPECT_EQ (box->isEnabled(), c.usable);
        // Hiding follows the same condition as disabling, so a user sees no box at all on a row
        // that can't be selected.
        EXPECT_EQ (box->isVisible(), c.usable);
        EXPECT_EQ (remark->getText(), c.remark);
        EXPECT_EQ (textColour (*remark), juce::Colour (c.colour));
        EXPECT_EQ (remark->isVisible(), c.remarkVisible);
        // The lists are only read.
        EXPECT_EQ (lists.connectFlags[0], c.connect);
        EXPECT_EQ (lists.loadFlags[0], c.load);
    }

    // A kind past the table: no tick, no remark.
    auto lists = makeLists ({ { "Dev", true, "Phys", true, true, true, false, 7 } });
    // A null skip flag is accepted; many tests that don't look at the flag pass one.
    screen().XsetGoOnlineData (&lists, nullptr);
    EXPECT_FALSE (screen().XgetLoadBox (0)->getToggleState());
    EXPECT_TRUE (screen().XgetRemarkLabel (0)->getText().isEmpty());
}

// Only the name list has an entry here. It sets the number of rows, and each shorter list is read
// as if it held an empty or false value at that index, so a missing mapping makes the row unmapped
// and hides its box.
TEST_F (GoOnlineTest, short_lists_read_as_empty_false_and_zero)
{
    XGoOnlineLists lists;
    lists.deviceNames.add ("Only a name");
    screen().XsetGoOnlineData (&lists, nullptr);
    ASSERT_EQ (screen().XgetNumRows(), 1);
    EXPECT_EQ (screen().XgetMappedLabel (0)->getText(), "Device Not Mapped.");
    EXPECT_FALSE (screen().XgetLoadBox (0)->getToggleState());
    EXPECT_FALSE (screen().XgetLoadBox (0)->isVisible());
    // Kind 0 read as the default.
    EXPECT_EQ (screen().XgetRemarkLabel (0)->getText(), "Load design to device");
}

// Handing over the lists gathers all rows of kind 4 into a single box. The entries carry the
// mapped names "A" and "B", not the project names, and follow each other without a separator. The
// kind 0 row between them is left out.
TEST_F (GoOnlineTest, sampling_rate_mismatches_give_one_warning_listing_them_back_to_back)
{
    ScriptedBoxes boxes;
    auto lists = makeLists ({ { "One", true, "A", true, true, true, false, 4 },
                              { "Two", true, "Ok", true, true, true, false, 0 },
                              { "Three", true, "B", true, true, true, false, 4 } });
    screen().XsetGoOnlineData (&lists, nullptr);
    // One request for two mismatches: the box comes after the rows have been gone through, not
    // once per row.
    ASSERT_EQ (boxes.requests.size(), 1u);
    const juce::String remark = "Device sampling rate does not match with design";
    EXPECT_EQ (boxes.requests[0].message,
               "\"A\" : " + remark + "\"B\" : " + remark + XgetMessageText (372));
    EXPECT_TRUE (XgetMessageText (372).startsWith ("\n\nPlease fix the device(s) issues"));
    EXPECT_EQ (boxes.requests[0].title, "Warning Detected.");

    // Updating a mismatch row adds nothing and asks nothing.
    screen().XupdateDeviceRow (0);
    EXPECT_EQ (boxes.requests.size(), 1u);
}

// Four outcomes for the backup line. With backup enabled it names the target in grey, warns if no
// device is a target, or warns if the target is not selected for connection. With backup disabled
// it shows the status text from the lists, in red.
TEST_F (GoOnlineTest, the_backup_line_names_the_target_or_warns_in_red)
{
    const auto saving = XgetMessageText (456);
    EXPECT_EQ (saving, "Saving project backup file to device : ");
    struct Case { bool enabled; bool backup; bool connect; juce::String text; juce::uint32 colour; };
    const Case cases[] {
        { true, true, true, saving + "Master", kGrey },
        { true, false, true, XgetMessageText (457), kRed },
        { true, true, false, XgetMessageText (458), kRed },
        { false, false, true, "Project backup file okay to be saved.", kRed },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Kind 2 ticks by load alone, so an unselected target still shows.
        auto lists = makeLists ({ { "Other", true, "Slave", true, true, true, false, 2 },
                                  { "Sched", true, "Master", true, c.connect, true, c.backup, 2 } }, c.enabled);
        screen().XsetGoOnlineData (&lists, nullptr);
        EXPECT_EQ (screen().XgetBackupStatusLabel().getText(), c.text);
        EXPECT_EQ (textColour (screen().XgetBackupStatusLabel()), juce::Colour (c.colour));
    }
    EXPECT_TRUE (XgetMessageText (457).startsWith ("Warning : Project backup file will not be saved"));
    EXPECT_TRUE (XgetMessageText (458).endsWith ("un-selected below."));
}

// Uses a screen of its own in a real window instead of the dialog, so that clicks pass through
// normal mouse handling. The three rows share one set of lists, and the blocks build on each
// other: each starts from the flags the one before it left.
TEST_F (GoOnlineTest, clicking_the_boxes_edits_the_lists_and_unticking_a_changed_design_asks_first)
{
    morixtest::TestWindow window (900, 500);
    XConsoleGoOnlineScreen s;
    s.setTopLeftPosition (0, 0);
    window.add (s);

    // Row 0 starts with its load flag set (the device differs); row 1 without
    // it (kind 1, the design equals the device's); row 2 connect-only, offline.
    auto lists = makeLists ({ { "Main", true, "DSP-A", true, true, true, false, 2 },
                              { "Same", true, "DSP-B", true, true, false, false, 1 },
                              { "Wall", true, "Panel", false, false, false, false, 3 } });
    bool skip = false;
    // The screen keeps the addresses of both locals; the checks below read the clicks' effects
    // directly from lists and skip.
    s.XsetGoOnlineData (&lists, &skip);
    ASSERT_EQ (s.XgetNumRows(), 3);
    EXPECT_EQ (s.XgetRemarkLabel (1)->getText(), "Skip loading! Use device current parameters");

    {
        // Unticking row 0 asks message 336; No keeps both flags and the tick.
        ScriptedBoxes no (0);
        window.click (*s.XgetLoadBox (0));
        // Lets the click be handled before anything is checked.
        morixtest::runMessageLoopFor (20);
        ASSERT_EQ (no.requests.size(), 1u);
        EXPECT_EQ (no.requests[0].message, XgetMessageText (336));
        EXPECT_TRUE (no.requests[0].message.startsWith ("--- WARNING --- Device configuration"));
        EXPECT_EQ (no.requests[0].kind, XDialogs::Kind::question);
        // A refused question must leave the data and the display in step: both flags and the tick
        // are still set.
        EXPECT_TRUE (lists.loadFlags[0]);
        EXPECT_TRUE (lists.connectFlags[0]);
        EXPECT_TRUE (s.XgetLoadBox (0)->getToggleState());
    }
    {
        ScriptedBoxes yes (1);
        window.click (*s.XgetLoadBox (0));
        morixtest::runMessageLoopFor (20);
        EXPECT_EQ (yes.requests.size(), 1u);
        // One yes clears both flags. A kind 2 row that is no longer ticked has an empty remark.
        EXPECT_FALSE (lists.loadFlags[0]);
        EXPECT_FALSE (lists.connectFlags[0]);
        EXPECT_FALSE (s.XgetLoadBox (0)->getToggleState());
        EXPECT_TRUE (s.XgetRemarkLabel (0)->getText().isEmpty());
    }
    {
        // Ticking row 1 sets both flags; unticking it again asks nothing.
        ScriptedBoxes boxes;
        window.click (*s.XgetLoadBox (1));
        morixtest::runMessageLoopFor (20);
        EXPECT_TRUE (lists.loadFlags[1]);
        EXPECT_TRUE (lists.connectFlags[1]);
        EXPECT_EQ (s.XgetRemarkLabel (1)->getText(), "Load design and parameters to device");
        // Row 1's load flag is set at this point, just as row 0's was, yet no question comes. The
        // current flag alone therefore does not decide whether to ask.
        window.click (*s.XgetLoadBox (1));
        morixtest::runMessageLoopFor (20);
        EXPECT_FALSE (lists.loadFlags[1]);
        EXPECT_FALSE (lists.connectFlags[1]);
        EXPECT_EQ (s.XgetRemarkLabel (1)->getText(), "Skip loading! Use device current parameters");

        // The connect-only row is ticked while its device is offline.
        window.click (*s.XgetLoadBox (2));
        morixtest::runMessageLoopFor (20);
        // For the connect-only kind the click is visible in the connect flag, and the remark
        // appears together with the tick.
        EXPECT_TRUE (lists.connectFlags[2]);
        EXPECT_TRUE (s.XgetRemarkLabel (2)->isVisible());

        // The skip-Dante box writes the caller's flag.
        window.click (s.XgetSkipDanteBox());
        morixtest::runMessageLoopFor (20);
        EXPECT_TRUE (skip);
        EXPECT_TRUE (boxes.requests.empty());
    }

    // The status column: ON in green, OFF in red, "Unknown" for the
    // connect-only row.
    s.XupdateDeviceRow (1);
    // At scale 1 a pixel in the image has the same coordinates as in the screen. The areas start 2
    // below the row tops 225, 250 and 275, inside the status column that runs from 350 to 420.
    auto shot = s.createComponentSnapshot (s.getLocalBounds(), true, 1.0f);
    // Row 0 was unticked above and still shows ON: the status follows the online list, not the
    // selection.
    EXPECT_TRUE (hasColourIn (shot, { 362, 227, 26, 13 }, juce::Colour (kGreen)));
    EXPECT_FALSE (hasColourIn (shot, { 362, 227, 26, 13 }, juce::Colour (kRed)));
    EXPECT_TRUE (hasColourIn (shot, { 362, 252, 26, 13 }, juce::Colour (kGreen)));
    // Row 2 is offline in the lists, but its kind shows neither of the two colours; the black text
    // is looked for in a wider area.
    EXPECT_FALSE (hasColourIn (shot, { 362, 277, 26, 13 }, juce::Colour (kRed)));
    EXPECT_FALSE (hasColourIn (shot, { 362, 277, 26, 13 }, juce::Colour (kGreen)));
    EXPECT_TRUE (hasColourIn (shot, { 355, 277, 70, 20 }, juce::Colour (0xff000000)));
    // The list is changed behind the screen's back and only a repaint follows. The colour still
    // switches, so painting reads the online state from the bound list each time.
    lists.isOnline.set (0, false);
    s.repaint();
    shot = s.createComponentSnapshot (s.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (hasColourIn (shot, { 362, 227, 26, 13 }, juce::Colour (kRed)));
    EXPECT_FALSE (hasColourIn (shot, { 362, 227, 26, 13 }, juce::Colour (kGreen)));
    saveShot (shot, "go_online_screen.png");

    // Takes the screen out of the window before the two locals are destroyed.
    window.removeChildComponent (&s);
}

// Runs the same dialog through three launches: Cancel, Ok with the flag equal to the setting, and
// Ok with it changed. The settings file serves as evidence of a save, so it must be absent after
// the first two and present after the third.
TEST_F (GoOnlineTest, ok_saves_a_changed_skip_dante_and_releases_the_lists_cancel_changes_nothing)
{
    const auto settingsFile = morixtest::testHome().getChildFile ("Settings.xml");
    auto* dialog = XConsoleGoOnlineDialog::XgetInstance();

    // Records each result with the id it was launched under, which is the 1 passed to the
    // launcher.
    struct Listener : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int id, int r) override { results.push_back ({ id, r }); }
        std::vector<std::pair<int, int>> results;
    } listener;
    XaddModalDialogResultListener (&listener);

    // Shows the dialog, presses the button and waits for its result. The list is cleared first, so
    // results[0] belongs to this launch. The second wait lets the modal state end, since the next
    // launch uses the same dialog. Both waits give up after 2000 ms.
    auto launchAndPress = [&] (juce::Button& button)
    {
        listener.results.clear();
        XlaunchDialogWindow (dialog, XgetUIText (174), false, false, 1);
        morixtest::runMessageLoopFor (20);
        button.triggerClick();
        morixtest::runMessageLoopUntil ([&] { return ! listener.results.empty(); }, 2000);
        morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000);
    };

    // Cancel: -1; the flag keeps the toggle, the setting and the file stay.
    auto lists = makeLists ({ { "Main", true, "DSP-A" } });
    bool skip = false;
    XConsoleGoOnlineDialog::XsetGoOnlineData (&lists, &skip);
    // Changes the flag directly instead of clicking the box. It has to come after
    // XsetGoOnlineData, which overwrites it with the stored setting.
    skip = true;
    launchAndPress (dialog->XgetCancelButton());
    ASSERT_EQ (listener.results.size(), 1u);
    EXPECT_EQ (listener.results[0], std::make_pair (1, -1));
    EXPECT_TRUE (skip);
    EXPECT_FALSE (XSystemSettings::XgetSystemSettings().skipDante.load());
    EXPECT_FALSE (settingsFile.existsAsFile());
    // Cancel keeps the lists bound, so the row is still there; Ok below removes it.
    EXPECT_EQ (dialog->XgetScreen()->XgetNumRows(), 1);

    // Ok with an unchanged choice: 0, nothing saved, lists released.
    skip = false;
    launchAndPress (dialog->XgetOkButton());
    ASSERT_EQ (listener.results.size(), 1u);
    EXPECT_EQ (listener.results[0], std::make_pair (1, 0));
    EXPECT_FALSE (settingsFile.existsAsFile());
    EXPECT_EQ (dialog->XgetScreen()->XgetNumRows(), 0);
    // Once released, the screen no longer refers to the caller's lists. The lists themselves are
    // untouched and are bound again for the next launch.
    EXPECT_FALSE (dialog->XgetScreen()->XhasLists());

    // Ok with a changed choice: stored and written.
    XConsoleGoOnlineDialog::XsetGoOnlineData (&lists, &skip);
    skip = true;
    launchAndPress (dialog->XgetOkButton());
    EXPECT_EQ (listener.results[0], std::make_pair (1, 0));
    EXPECT_TRUE (XSystemSettings::XgetSystemSettings().skipDante.load());
    // Fatal if the file is missing, because the next check reads it.
    ASSERT_TRUE (settingsFile.existsAsFile());
    EXPECT_TRUE (settingsFile.loadFileAsString().contains ("SKIP_DANTE=\"TRUE\""));

    // The next go-online starts from the setting.
    skip = false;
    // The setting is now true, so the false written just before must be replaced and the box must
    // show the tick.
    XConsoleGoOnlineDialog::XsetGoOnlineData (&lists, &skip);
    EXPECT_TRUE (skip);
    EXPECT_TRUE (dialog->XgetScreen()->XgetSkipDanteBox().getToggleState());

    // The listener is a local object registered by address, so it has to be removed before the
    // test returns.
    XremoveModalDialogResultListener (&listener);
}

// Binds a second set of lists over the first without pressing Ok in between. Rows of the old set
// must not remain, either in the count or as leftover child components.
TEST_F (GoOnlineTest, a_second_go_online_rebuilds_the_rows_from_scratch)
{
    auto& s = screen();
    auto first = makeLists ({ { "A", true, "P1" }, { "B", true, "P2" }, { "C", true, "P3" } });
    s.XsetGoOnlineData (&first, nullptr);
    const int childrenWithThree = s.getNumChildComponents();
    auto second = makeLists ({ { "D", false, "" } });
    s.XsetGoOnlineData (&second, nullptr);
    EXPECT_EQ (s.XgetNumRows(), 1);
    // Each row consists of four child components: name, mapped name, load box and remark. Going
    // from three rows to one must remove 2 * 4 = 8, while the fixed components stay.
    EXPECT_EQ (s.getNumChildComponents(), childrenWithThree - 2 * 4);
    EXPECT_EQ (s.XgetNameLabel (0)->getText(), "D");
    // One row: 225 + 25 = 250.
    EXPECT_EQ (s.getHeight(), 250);

    auto shot = XConsoleGoOnlineDialog::XgetInstance()->createComponentSnapshot ({ 0, 0, 900, 490 }, true, 1.0f);
    saveShot (shot, "go_online_dialog.png");
}
