/*
 * Drives the check box, percentage bar, action button, action list and file box as a user and a
 * caller would, then compares what they show with what they report. Most tests lend a box to the
 * fixture, place it in a window, click it and read the fixture's recorder, whose count must rise
 * with clicks and not with values set by code. Texts, bounds and colours are read back from the
 * components, painted results from window snapshots. The file box reaches its chooser through a
 * replaceable responder in XDialogs, so a test can script the answer; the last test also runs the
 * framework's own chooser.
 */
#include "PropertyBoxFixture.h"
#include "core/app/XDialogs.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XActionBoxes.h"
#include "ui/kit/XBasePercentageBar.h"
#include "ui/kit/XBooleanCheckBox.h"
#include "ui/kit/XFileSelectionBox.h"
#include "ui/kit/XLookAndFeel.h"
#include <clocale>

using morixtest::settle;
using morixtest::TestWindow;

// Adds the look-and-feel and a reset of the text languages to the shared fixture. Both are
// process-wide settings, so what one test changes here could otherwise show in the next.
class XOtherPropertyBoxesTest : public PropertyBoxFixture
{
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so this class's own steps run while the
        // base fixture is set up.
        PropertyBoxFixture::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }

    void TearDown() override
    {
        // Some tests switch the UI texts to language 3. An ASSERT that fails leaves the test body
        // at once, but TearDown still runs, so language 0 is restored here as well as in the
        // tests.
        XsetUITextLanguage (0);
        XsetMessageTextLanguage (0);
        PropertyBoxFixture::TearDown();
    }

    XLookAndFeel lookAndFeel;
};

// No window is needed: isVisible() reads the component's own flag and getBounds() is relative to a
// parent, whether or not there is one.
TEST_F (XOtherPropertyBoxesTest, PlacingMovesTheComponentOfEveryKind)
{
    std::vector<std::unique_ptr<XPropertyInputBox>> boxes;
    boxes.push_back (std::make_unique<XBooleanCheckBox>());
    boxes.push_back (std::make_unique<XBasePercentageBar>());
    boxes.push_back (std::make_unique<XBaseActionButton>());
    boxes.push_back (std::make_unique<XBaseActionList>());
    boxes.push_back (std::make_unique<XFileSelectionBox>());
    for (auto& box : boxes)
    {
        auto* c = box->XgetComponent();
        ASSERT_NE (c, nullptr);
        box->XsetVisible (true);
        EXPECT_TRUE (c->isVisible());
        box->XsetBounds (1, 2, 30, 40);
        EXPECT_EQ (c->getBounds(), juce::Rectangle<int> (1, 2, 30, 40));
        // Size and position must change independently: (1, 2, 30, 40) becomes (1, 2, 50, 60) and
        // then (7, 8, 50, 60).
        box->XsetSize (50, 60);
        EXPECT_EQ (c->getBounds(), juce::Rectangle<int> (1, 2, 50, 60));
        box->XsetPosition (7, 8);
        EXPECT_EQ (c->getBounds(), juce::Rectangle<int> (7, 8, 50, 60));
        box->XsetVisible (false);
        EXPECT_FALSE (c->isVisible());
    }
}

TEST_F (XOtherPropertyBoxesTest, CheckBoxClicksReportAndValuesDoNot)
{
    TestWindow window;
    XBooleanCheckBox box;
    lend (box);
    place (window, box, { 10, 10, 100, 24 });
    // Before any value or click the toggle has no text at all, which differs from "OFF".
    EXPECT_EQ (box.XgetToggle().getButtonText(), "");

    window.click (box.XgetToggle());
    window.click (box.XgetToggle());
    ASSERT_EQ (recorder.reports.size(), 2u);
    // The type is checked apart from the value, because a var holding the number 1 would also
    // convert to true.
    EXPECT_TRUE (recorder.reports[0].value.isBool());
    EXPECT_TRUE ((bool) recorder.reports[0].value);
    EXPECT_FALSE ((bool) recorder.reports[1].value);
    EXPECT_EQ (box.XgetToggle().getButtonText(), "OFF");

    setQuietly ([&] { box.XsetValue (true); });
    EXPECT_TRUE (box.XgetToggle().getToggleState());
    EXPECT_EQ (box.XgetToggle().getButtonText(), "ON");

    // The toggle is already on from the step before, so the value set below equals its state. A
    // box that skipped equal values would go on showing "<-->".
    box.XsetSelectionState (true, false);
    box.XshowMixedValues();
    EXPECT_EQ (box.XgetToggle().getButtonText(), "<-->");
    // In the mixed state a value is set even when it equals the state.
    setQuietly ([&] { box.XsetValue (true); });
    EXPECT_EQ (box.XgetToggle().getButtonText(), "ON");

    box.XsetEnabled (false);
    EXPECT_FALSE (box.XgetToggle().isEnabled());
}

// Each row gives the thresholds as fractions of 1, the value in percent, and the text, progress
// and colour expected from them. A threshold counts as reached when equalled: 89.99 stays grey,
// 90.0 turns yellow at 0.9 and 99.9 turns red at 0.999. Progress stops at 0.9999 while the text
// keeps the real figure, so 150 reads "150.00%". With both thresholds 0.0 the bar stays grey even
// at 150.
TEST_F (XOtherPropertyBoxesTest, PercentageBarTextProgressAndColour)
{
    const struct
    {
        double warning, alarm, percent;
        const char* text;
        double progress;
        juce::uint32 colour;
    } rows[] {
        { 0.9, 0.999, 12.5, "12.50%", 0.125, 0xff808080 },
        { 0.9, 0.999, 89.99, "89.99%", 0.8999, 0xff808080 },
        { 0.9, 0.999, 90.0, "90.00%", 0.9, 0xffffff00 },
        { 0.9, 0.999, 99.9, "99.90%", 0.999, 0xffff0000 },
        { 0.9, 0.999, 150.0, "150.00%", 0.9999, 0xffff0000 },
        { 0.9, 0.999, 100.0, "100.00%", 0.9999, 0xffff0000 },
        { 0.0, 0.0, 150.0, "150.00%", 0.9999, 0xff808080 },
        { 0.0, 0.0, 95.0, "95.00%", 0.95, 0xff808080 },
        { 0.9, 0.999, 0.0, "0.00%", 0.0, 0xff808080 },
        { 0.9, 0.999, 5.0, "5.00%", 0.05, 0xff808080 },
    };
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        // A new bar for each row, so the empty text and grey colour of a bar without a value are
        // checked before anything is set.
        XBasePercentageBar bar;
        lend (bar);
        EXPECT_EQ (bar.XgetText(), "");
        EXPECT_EQ (bar.XgetBarColour().getARGB(), 0xff808080u);
        bar.XsetThresholds (row.warning, row.alarm);
        setQuietly ([&] { bar.XsetValue (row.percent); });
        EXPECT_EQ (bar.XgetText(), row.text);
        EXPECT_DOUBLE_EQ (bar.XgetProgress(), row.progress);
        EXPECT_EQ (bar.XgetBarColour().getARGB(), row.colour);
        // Mixed values empty the bar but leave the last text in place.
        bar.XshowMixedValues();
        EXPECT_EQ (bar.XgetProgress(), 0.0);
        EXPECT_EQ (bar.XgetText(), row.text);
    }

    // A decimal comma in the process locale changes nothing.
    const std::string before = std::setlocale (LC_ALL, nullptr);
    // Returns null where this locale is not installed, and the check is then skipped. The earlier
    // name was copied into a string because a later setlocale call may overwrite the buffer it
    // returned.
    if (std::setlocale (LC_ALL, "de_DE.utf8") != nullptr)
    {
        char probe[16];
        std::snprintf (probe, sizeof (probe), "%.1f", 1.5);
        EXPECT_STREQ (probe, "1,5"); // the locale is really in force
        XBasePercentageBar bar;
        bar.XsetValue (12.5);
        EXPECT_EQ (bar.XgetText(), "12.50%");
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale (LC_ALL, before.c_str());
}

TEST_F (XOtherPropertyBoxesTest, PercentageBarPaintsTheColourAtItsLeftMiddle)
{
    TestWindow window (400, 200);
    const struct
    {
        double percent;
        const char* dominant;
    } rows[] { { 50.0, "grey" }, { 95.0, "yellow" }, { 100.0, "red" } };
    std::vector<std::unique_ptr<XBasePercentageBar>> bars;
    for (auto& row : rows)
    {
        auto bar = std::make_unique<XBasePercentageBar>();
        bar->XsetThresholds (0.9, 0.999);
        bar->XsetValue (row.percent);
        // bars.size() is the index of the bar about to be added, which puts the three at y = 10,
        // 50 and 90.
        place (window, *bar, { 10, 10 + 40 * (int) bars.size(), 300, 24 });
        // Moving the pointer leaves the bar at the same address, so the component placed in the
        // window stays valid.
        bars.push_back (std::move (bar));
    }
    // The bar grows towards its value on its own timer.
    juce::Image image;
    // Sorts a pixel into a colour family by loose ranges instead of exact values. The grey range
    // ends below 200 so that the white window, at 255 in each channel, counts as "other" and an
    // unpainted bar cannot pass as grey.
    auto classify = [] (juce::Colour c) -> juce::String {
        const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
        if (r > 150 && g < 100 && b < 100) return "red";
        if (r > 150 && g > 150 && b < 100) return "yellow";
        if (std::abs (r - g) < 20 && std::abs (g - b) < 20 && r < 200 && r > 60) return "grey";
        return "other";
    };
    // Polls with a fresh snapshot each time until all three bars match. The sample lies 6 pixels
    // inside the left edge at half of the 24-pixel height, at (16, 22), (16, 62) and (16, 102), so
    // it is covered early as a bar grows. The image is declared outside the lambda so that the
    // failure message and the screenshot can use the last one taken.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] {
        image = window.snapshot();
        for (size_t i = 0; i < bars.size(); ++i)
            if (classify (image.getPixelAt (10 + 6, 10 + 40 * (int) i + 12)) != rows[i].dominant)
                return false;
        return true;
    })) << classify (image.getPixelAt (16, 22)) << classify (image.getPixelAt (16, 62)) << classify (image.getPixelAt (16, 102));
    saveScreenshot (image, "percentage_bars");
}

// The button's value is its caption, and the same text is reported again on a second click; equal
// reports are not merged.
TEST_F (XOtherPropertyBoxesTest, ActionButtonReportsItsTextOnEveryClick)
{
    TestWindow window;
    XBaseActionButton box;
    lend (box);
    place (window, box, { 10, 10, 100, 24 });
    setQuietly ([&] { box.XsetEnabled (true); box.XsetValue ("Go"); });
    EXPECT_EQ (box.XgetButton().getButtonText(), "Go");
    EXPECT_EQ (box.XgetButton().findColour (juce::TextButton::buttonColourId).getARGB(), 0xffedededu);
    window.click (box.XgetButton());
    window.click (box.XgetButton());
    EXPECT_EQ (recorder.texts(), juce::StringArray ({ "Go", "Go" }));

    box.XsetEnabled (false);
    EXPECT_EQ (box.XgetButton().findColour (juce::TextButton::buttonColourId).getARGB(), 0xff9a9a9au);
    box.XsetEnabled (true);
    // Showing mixed values disables the button although it was enabled just before, so the click
    // below must leave the count at 2.
    box.XshowMixedValues();
    EXPECT_FALSE (box.XgetButton().isEnabled());
    window.click (box.XgetButton());
    EXPECT_EQ (recorder.reports.size(), 2u);
}

TEST_F (XOtherPropertyBoxesTest, ActionListRowsButtonsAndClicks)
{
    // The list is built under language 3 and the language is set back right after. Its buttons
    // must still carry the language 3 text later, so the caption is fixed at construction.
    XsetUITextLanguage (3);
    const int w = 300;
    // Three rows of 35 below an 18-pixel top strip make a list 123 high; the extra 20 leaves a
    // margin of 10 on each side.
    TestWindow window (w + 20, 35 * 3 + 18 + 20);
    XBaseActionList list;
    XsetUITextLanguage (0);
    lend (list);
    juce::Array<juce::var> entries { "first", "second", 3 };
    place (window, list, { 10, 10, w, 35 * 3 + 18 });
    setQuietly ([&] { list.XsetItems (&entries); });

    // Where the table has no text for this language, the caption falls back to "Delete".
    EXPECT_EQ (list.XgetDeleteButton (0).getButtonText(), XgetUITextCell (89, 3).isNotEmpty() ? XgetUITextCell (89, 3) : "Delete");
    for (int i = 0; i < 3; ++i)
    {
        auto& b = list.XgetDeleteButton (i);
        EXPECT_EQ (b.getParentComponent(), &list);
        // Row i starts at 18 + 35 * i, and its button ends 2 pixels short of the right edge: 268 +
        // 30 = 298 of 300.
        EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (w - 32, 18 + 35 * i, 30, 18));
        EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId).getARGB(), 0xffffc0cbu);
    }
    // A button can be asked for past the last entry, but it has no parent and so is not shown.
    EXPECT_EQ (list.XgetDeleteButton (3).getParentComponent(), nullptr);

    const auto image = window.snapshot();
    saveScreenshot (image, "action_list");
    bool blackText = false;
    for (int i = 0; i < 3; ++i)
    {
        // The leading 10 turns list coordinates into window coordinates. At 24 below a row's start
        // the row's grey is still painted; at 31 it has ended.
        EXPECT_EQ (image.getPixelAt (10 + 4, 10 + 18 + 35 * i + 24), juce::Colour (0xff9a9a9a));
        // Between the rows: the window's own white.
        EXPECT_EQ (image.getPixelAt (10 + 4, 10 + 18 + 35 * i + 31), juce::Colours::white);
    }
    // Looks for the first entry's text in the 18 pixels from the row's start at y = 28. The row's
    // grey has a brightness of about 0.6, so a pixel below 0.2 has to come from the lettering.
    for (int px = 12; px < 60; ++px)
        for (int py = 28; py < 46; ++py)
            blackText = blackText || image.getPixelAt (px, py).getBrightness() < 0.2f;
    EXPECT_TRUE (blackText);

    window.click (list.XgetDeleteButton (1));
    window.click (list.XgetDeleteButton (2));
    // A click reports the row's index, not its entry: row 1 gives "1", not "second". The clicked
    // row is not taken out by the list, so row 2 still reports 2 afterwards.
    EXPECT_EQ (recorder.texts(), juce::StringArray ({ "1", "2" }));
    EXPECT_TRUE (recorder.reports[0].value.isInt());

    // With mixed values the buttons stay in the list but their clicks report nothing, and the grey
    // of the rows is no longer painted.
    list.XshowMixedValues();
    window.click (list.XgetDeleteButton (0));
    EXPECT_EQ (recorder.reports.size(), 2u);
    EXPECT_EQ (list.XgetDeleteButton (0).getParentComponent(), &list);
    const auto mixed = window.snapshot();
    EXPECT_EQ (mixed.getPixelAt (10 + 4, 10 + 18 + 24), juce::Colours::white);
}

TEST_F (XOtherPropertyBoxesTest, ActionListKeepLastAndAtMost32)
{
    XBaseActionList list;
    list.XsetKeepLastEntry();
    // High enough for all 40 rows used below, so the stop at 32 comes from the list's own limit
    // and not from a lack of space.
    list.setSize (300, 35 * 40 + 18);
    juce::Array<juce::var> one { "only" };
    list.XsetItems (&one);
    EXPECT_FALSE (list.XgetDeleteButton (0).isEnabled());
    EXPECT_EQ (list.XgetDeleteButton (0).findColour (juce::TextButton::buttonColourId).getARGB(), 0xff9a9a9au);
    // Enabling the whole list must not undo the protection of a single remaining entry.
    list.XsetEnabled (true);
    EXPECT_FALSE (list.XgetDeleteButton (0).isEnabled());

    juce::Array<juce::var> two { "a", "b" };
    list.XsetItems (&two);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE (list.XgetDeleteButton (i).isEnabled());
        EXPECT_EQ (list.XgetDeleteButton (i).findColour (juce::TextButton::buttonColourId).getARGB(), 0xffffc0cbu);
    }
    list.XsetEnabled (false);
    EXPECT_FALSE (list.XgetDeleteButton (1).isEnabled());
    EXPECT_EQ (list.XgetDeleteButton (1).findColour (juce::TextButton::buttonColourId).getARGB(), 0xff9a9a9au);

    juce::Array<juce::var> forty;
    for (int i = 0; i < 40; ++i)
        forty.add (i);
    list.XsetItems (&forty);
    // The count keeps the full 40 although buttons exist for the first 32.
    EXPECT_EQ (list.XgetCount(), 40);
    EXPECT_EQ (list.getNumChildComponents(), 32);
    EXPECT_EQ (list.XgetDeleteButton (31).getBounds(), juce::Rectangle<int> (268, 18 + 35 * 31, 30, 18));

    const auto image = list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
    // The 32nd row, index 31, is painted and the place of the next one is not, so the limit holds
    // for painting as well as for buttons.
    EXPECT_EQ (image.getPixelAt (4, 18 + 35 * 31 + 24), juce::Colour (0xff9a9a9a));
    EXPECT_NE (image.getPixelAt (4, 18 + 35 * 32 + 24), juce::Colour (0xff9a9a9a));

    // Going from 40 entries to one must take the surplus buttons out again, and a null array
    // counts as empty.
    list.XsetItems (&one);
    EXPECT_EQ (list.getNumChildComponents(), 1);
    list.XsetItems (nullptr);
    EXPECT_EQ (list.getNumChildComponents(), 0);
}

TEST_F (XOtherPropertyBoxesTest, FileBoxLayoutAndTexts)
{
    XsetUITextLanguage (3);
    XFileSelectionBox german;
    XsetUITextLanguage (0);
    // An empty cell for language 3 falls back to the language 0 text.
    EXPECT_EQ (german.XgetSelectButton().getButtonText(), XgetUITextCell (651, 3).isNotEmpty() ? XgetUITextCell (651, 3) : XgetUITextCell (651, 0));

    XFileSelectionBox box;
    EXPECT_EQ (box.XgetSelectButton().getButtonText(), "Select...");
    EXPECT_EQ (box.XgetClearButton().getButtonText(), "Clear");
    // Odd sizes make the rounding visible. The editor gets 20 of the 41 rows; the buttons start at
    // 21 and are 19 high. Across, select covers 30 to 65 and clear 66 to 101, one pixel apart and
    // flush right.
    box.XsetBounds (0, 0, 101, 41);
    EXPECT_EQ (box.XgetPathEditor().getBounds(), juce::Rectangle<int> (0, 0, 101, 20));
    EXPECT_EQ (box.XgetSelectButton().getBounds(), juce::Rectangle<int> (30, 21, 35, 19));
    EXPECT_EQ (box.XgetClearButton().getBounds(), juce::Rectangle<int> (66, 21, 35, 19));
    EXPECT_FALSE (box.XgetPathEditor().isEnabled());
    EXPECT_TRUE (box.XgetSelectButton().isVisible());

    box.XsetEnabled (true);
    // The path editor stays disabled even in an enabled box, so paths come from the buttons or
    // from code; its background colour alone shows whether the box is enabled.
    EXPECT_FALSE (box.XgetPathEditor().isEnabled());
    EXPECT_EQ (box.XgetPathEditor().findColour (juce::TextEditor::backgroundColourId).getARGB(), 0xffedededu);
    box.XsetEnabled (false);
    EXPECT_FALSE (box.XgetSelectButton().isEnabled());
    EXPECT_FALSE (box.XgetClearButton().isEnabled());
    EXPECT_EQ (box.XgetPathEditor().findColour (juce::TextEditor::backgroundColourId).getARGB(), 0xff9a9a9au);
}

TEST_F (XOtherPropertyBoxesTest, FileBoxChoosesClearsAndFollowsTheFolder)
{
    const auto images = morixtest::testHome().getChildFile ("images");
    images.createDirectory();
    const auto picture = images.getChildFile ("a.png");
    // The picture has to exist on disk, because a chosen file that does not exist is refused
    // further down. Neither "gone.png" nor its folder is created here.
    picture.replaceWithText ("png");
    const auto gone = morixtest::testHome().getChildFile ("old").getChildFile ("gone.png");

    std::vector<XDialogs::FileRequest> asked;
    std::optional<juce::File> answer;
    // Both variables are captured by reference, so assigning answer later changes what the next
    // click gets. While it is empty, the responder acts as a user who cancels.
    XDialogs::XsetFileResponder ([&] (const XDialogs::FileRequest& r) { asked.push_back (r); return answer; });

    TestWindow window;
    XFileSelectionBox box;
    lend (box);
    place (window, box, { 10, 10, 200, 41 });
    box.XsetEnabled (true);
    settings().browseFolder = morixtest::testHome().getFullPathName();

    // Without a filter every file is offered.
    window.click (box.XgetSelectButton());
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].pattern, "");
    asked.clear();
    // The bare extension becomes the chooser's wildcard pattern, ".png" giving "*.png".
    box.XsetAuxText (".png");

    // Cancel.
    window.click (box.XgetSelectButton());
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].title, "Please select the property file.");
    EXPECT_EQ (asked[0].startFolder, morixtest::testHome());
    EXPECT_EQ (asked[0].pattern, "*.png");
    EXPECT_FALSE (asked[0].save);
    EXPECT_TRUE (recorder.reports.empty());
    // A cancelled choice leaves the remembered folder as it was.
    EXPECT_EQ (settings().browseFolder.get(), morixtest::testHome().getFullPathName());

    answer = picture;
    window.click (box.XgetSelectButton());
    window.click (box.XgetSelectButton());
    // Choosing the same file twice gives one report, as the second choice changes nothing.
    EXPECT_EQ (recorder.texts(), juce::StringArray { picture.getFullPathName() });
    EXPECT_EQ (box.XgetPathEditor().getText(), picture.getFullPathName());
    EXPECT_EQ (settings().browseFolder.get(), images.getFullPathName());
    // The second request already starts in the folder that the first choice stored.
    EXPECT_EQ (asked.back().startFolder, images);

    answer = gone;
    window.click (box.XgetSelectButton());
    // The missing file is neither reported nor shown, yet the remembered folder still moves to its
    // parent.
    EXPECT_EQ (recorder.reports.size(), 1u);
    EXPECT_EQ (box.XgetFileName(), picture.getFullPathName());
    EXPECT_EQ (settings().browseFolder.get(), gone.getParentDirectory().getFullPathName());

    // Unlike a repeated choice, each click on clear reports an empty text, even when the path is
    // already empty.
    window.click (box.XgetClearButton());
    window.click (box.XgetClearButton());
    juce::StringArray expected { picture.getFullPathName() };
    expected.add ({});
    expected.add ({});
    EXPECT_EQ (recorder.texts(), expected);
    EXPECT_EQ (box.XgetPathEditor().getText(), "");
}

TEST_F (XOtherPropertyBoxesTest, FileBoxMixedThenFormerPath)
{
    XFileSelectionBox box;
    lend (box);
    setQuietly ([&] { box.XsetFileName ("/x/a.png"); });
    EXPECT_EQ (box.XgetPathEditor().getText(), "/x/a.png");
    box.XsetSelectionState (true, false);
    setQuietly ([&] { box.XsetFileName ("/x/b.png"); });
    EXPECT_EQ (box.XgetPathEditor().getText(), "<-->");
    box.XsetSelectionState (false, true);
    // This is the path shown before the mixed state. It has to replace "<-->" even though an equal
    // path was set earlier.
    setQuietly ([&] { box.XsetFileName ("/x/a.png"); });
    EXPECT_EQ (box.XgetPathEditor().getText(), "/x/a.png");
}

// The scripted answer must come back unchanged; after the reset the same call opens a real dialog.
TEST_F (XOtherPropertyBoxesTest, FileChooserSeamScriptedThenFramework)
{
    std::optional<juce::File> answer = morixtest::testHome().getChildFile ("x.png");
    XDialogs::XsetFileResponder ([&] (const XDialogs::FileRequest&) { return answer; });
    EXPECT_EQ (XDialogs::XchooseFile ({ "t", morixtest::testHome(), "*.png", false }), answer);

    // Without a script the framework's own chooser comes up, modally; a
    // person cancels it here.
    XDialogs::XresetResponder();
    juce::String seenTitle;
    // Closes the dialog from inside its own modal loop. XchooseFile does not return until the
    // dialog ends, so the timer has to be running before the call; it fires every 20 ms and does
    // nothing until a modal component exists.
    struct Canceller : juce::Timer
    {
        juce::String* seen = nullptr;
        void timerCallback() override
        {
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
            {
                *seen = modal->getName();
                // The name is read first because the dialog may be gone once it leaves its modal
                // state. Result 0 stands for cancel, so the caller gets no file.
                modal->exitModalState (0);
                stopTimer();
            }
        }
    } canceller;
    // Set before the timer starts, since the callback writes through this pointer without checking
    // it.
    canceller.seen = &seenTitle;
    canceller.startTimer (20);
    EXPECT_FALSE (XDialogs::XchooseFile ({ "Pick one", morixtest::testHome(), "*.png", false }).has_value());
    EXPECT_EQ (seenTitle, "Pick one");
}
