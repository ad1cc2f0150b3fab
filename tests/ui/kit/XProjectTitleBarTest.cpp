/*
 * Builds the project title bar and the Lua editor's driver title bar and checks their buttons,
 * texts, colours, layout, listener reports and keyboard focus. State is set through the bars' own
 * methods and the fixture's settings, then read back from the child components, from a log that a
 * recording listener fills, or from pixels of a snapshot. Clicks go through the window's peer, so
 * a bar has to be on the desktop or in a test window before it can be clicked. Some preset reports
 * come later from the message loop, so the tests run the loop before they read or clear the log.
 * Preset numbers count from 0 while the selector's item ids count from 1, with id 201 kept for the
 * header line.
 */
#include "KitFixture.h"
#include "PeerMouse.h"
#include "TitleBarRecorder.h"
#include "support/TestMessageLoop.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XLuaEditorTitleBar.h"
#include "ui/kit/XProjectTitleBar.h"
#include "ui/kit/XModeBarParts.h"

namespace
{
    class XProjectTitleBar_ : public KitFixture {};

    // Puts the id before the text so that one comparison checks ids, texts and order together: "5
    // (5) - Evening" is the item with id 5 whose text is "(5) - Evening".
    juce::StringArray itemsOf (juce::ComboBox& box)
    {
        juce::StringArray items;
        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (juce::String (box.getItemId (i)) + " " + box.getItemText (i));
        return items;
    }

    // Rightmost column in the rectangle holding a pixel of (nearly) the colour.
    int rightmostOf (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        // Each channel may be off by up to 23, which lets the softened edges of drawn text count
        // as ink. The channel values widen to int before the subtraction, so a negative difference
        // is possible and std::abs handles it.
        auto near = [colour] (juce::Colour p) {
            return std::abs (p.getRed() - colour.getRed()) < 24 && std::abs (p.getGreen() - colour.getGreen()) < 24
                   && std::abs (p.getBlue() - colour.getBlue()) < 24;
        };
        // Stays -1 when no pixel matches, so a caller can tell missing ink from ink by comparing
        // with the left edge of its area.
        int right = -1;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (near (image.getPixelAt (x, y)))
                    right = juce::jmax (right, x);
        return right;
    }
}

TEST_F (XProjectTitleBar_, construction)
{
    XProjectTitleBar bar;
    struct Case
    {
        juce::ImageButton* button;
        int tooltip;
        // Whether the button is already attached to the bar. Apart from close, the buttons exist
        // from construction but have no parent until they are shown, so their getters can be used
        // before that.
        bool child;
    };
    const Case cases[] = {
        { bar.XgetCloseButton(), 20, true }, { bar.XgetSaveButton(), 17, false },
        { bar.XgetMuteButton(), 18, false }, { bar.XgetUnmuteButton(), 19, false },
        { bar.XgetTileButton(), 21, false }, { bar.XgetTileResumeButton(), 22, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tooltip);
        ASSERT_NE (c.button, nullptr);
        EXPECT_EQ (c.button->getTooltip(), XgetDeviceMessageText (c.tooltip));
        EXPECT_EQ (c.button->getParentComponent() == &bar, c.child);
    }
    // Compares with a literal, because the loop above takes both sides from the same text table
    // and would not notice a wrong entry there.
    EXPECT_EQ (bar.XgetCloseButton()->getTooltip(), "Close Project");

    EXPECT_EQ (itemsOf (bar.XgetPresetSelector()), juce::StringArray ({ "201 No Preset Defined" }));
    EXPECT_EQ (bar.XgetPresetSelector().getSelectedId(), 201);
    EXPECT_TRUE (bar.XgetPresetSelector().isVisible());
    // 1000 stands until the selector's choice has been reported. After the header's report the
    // number is 201 - 1 = 200, as preset_list_without_names checks.
    EXPECT_EQ (bar.XgetCurrentPresetNumber(), 1000);

    auto& label = bar.XgetModeLabel();
    EXPECT_EQ (label.getText(), "Design Mode");
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), XFontSizes::XgetFontSizes().height18);
    EXPECT_FALSE (label.getFont().isBold());
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colour (0xff555555));
    // Text and background have the same colour here, so the label's text cannot be seen until a
    // mode is set; XsetOnlineMode turns the text white.
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xff555555));
    EXPECT_TRUE (label.isVisible());
    EXPECT_FALSE (bar.XisOnline());
}

// The toggles are shown only when a network interface was found; their texts
// and colours follow the mode either way.
TEST_F (XProjectTitleBar_, toggles_only_with_a_network_interface)
{
    for (bool noNetwork : { false, true })
    {
        SCOPED_TRACE (noNetwork);
        // Has to be set before the bars are built, since the visibility is checked right after
        // their construction with no call in between.
        settings().noNetwork = noNetwork;
        XProjectTitleBar project;
        XLuaEditorTitleBar driver;
        EXPECT_EQ (project.XgetOnlineToggle().isVisible(), ! noNetwork);
        EXPECT_EQ (driver.XgetTestingToggle().isVisible(), ! noNetwork);
        EXPECT_EQ (project.XgetOnlineToggle().getParentComponent(), &project);
        project.XsetOnlineMode (true);
        driver.XsetOnlineMode (true);
        EXPECT_EQ (project.XgetOnlineToggle().getButtonText(), XgetUIText (175));
        EXPECT_EQ (driver.XgetTestingToggle().getButtonText(), XgetUIText (921));
        // Setting the mode changes the toggle's text but must not bring a hidden toggle back.
        EXPECT_EQ (project.XgetOnlineToggle().isVisible(), ! noNetwork);
    }
}

TEST_F (XProjectTitleBar_, mode_texts_and_colours_follow_the_online_state)
{
    struct Case
    {
        bool driver, on;
        juce::Colour toggle;
        int toggleText, tooltip, labelText;
        juce::Colour labelBackground;
    };
    // The rows run in order on the same two bars, so each is a change from the state the row
    // before left: the project bar goes on, off and on again, which shows that going back restores
    // everything. Toggle and label use red in opposite modes: while on, the label is red and the
    // toggle light blue; while off, the toggle is red and the label grey. The tooltip numbers do
    // not run the same way in both bars: 12 is on and 11 off for the project, 215 is on and 216
    // off for the driver.
    const Case cases[] = {
        { false, true, juce::Colour (0xffadd8e6), 175, 12, 313, juce::Colour (0xffff0000) },
        { false, false, juce::Colour (0xffff0000), 174, 11, 312, juce::Colour (0xff555555) },
        { false, true, juce::Colour (0xffadd8e6), 175, 12, 313, juce::Colour (0xffff0000) },
        { true, true, juce::Colour (0xffadd8e6), 921, 215, 922, juce::Colour (0xffff0000) },
        { true, false, juce::Colour (0xffff0000), 920, 216, 923, juce::Colour (0xff555555) },
    };
    XProjectTitleBar project;
    XLuaEditorTitleBar driver;
    // Two literal texts tie the table to real wording; the checks in the loop look up the expected
    // text by number and would accept any wording.
    EXPECT_EQ (XgetUIText (174), "Load Design to Device(s)");
    EXPECT_EQ (XgetUIText (922), "Driver Testing Mode");

    // The driver bar sets its design mode itself.
    EXPECT_EQ (driver.XgetModeLabel().getText(), XgetUIText (923));
    EXPECT_FALSE (driver.XisTesting());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.driver ? "driver " : "project ") + (c.on ? "on" : "off"));
        juce::TextButton& toggle = c.driver ? driver.XgetTestingToggle() : project.XgetOnlineToggle();
        juce::Label& label = c.driver ? driver.XgetModeLabel() : project.XgetModeLabel();
        if (c.driver)
            driver.XsetOnlineMode (c.on);
        else
            project.XsetOnlineMode (c.on);
        EXPECT_EQ (c.driver ? driver.XisTesting() : project.XisOnline(), c.on);
        EXPECT_EQ (toggle.findColour (juce::TextButton::buttonColourId), c.toggle);
        EXPECT_EQ (toggle.getButtonText(), XgetUIText (c.toggleText));
        EXPECT_EQ (toggle.getTooltip(), XgetDeviceMessageText (c.tooltip));
        EXPECT_EQ (label.getText(), XgetUIText (c.labelText));
        EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), c.labelBackground);
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::white);
    }
}

TEST_F (XProjectTitleBar_, driver_bar_construction)
{
    XLuaEditorTitleBar driver;
    ASSERT_NE (driver.XgetCloseButton(), nullptr);
    ASSERT_NE (driver.XgetSaveButton(), nullptr);
    EXPECT_EQ (driver.XgetCloseButton()->getTooltip(), XgetDeviceMessageText (20));
    EXPECT_EQ (driver.XgetSaveButton()->getTooltip(), XgetDeviceMessageText (17));
    EXPECT_EQ (driver.XgetCloseButton()->getParentComponent(), &driver);
    // The save button can be reached through its getter but is not attached yet; XshowButton (1)
    // puts it on the bar in the tests that click it or measure it.
    EXPECT_EQ (driver.XgetSaveButton()->getParentComponent(), nullptr);
    EXPECT_FLOAT_EQ (driver.XgetModeLabel().getFont().getHeight(), XFontSizes::XgetFontSizes().height18);
}

TEST_F (XProjectTitleBar_, pairs_never_show_together)
{
    XProjectTitleBar bar;
    bar.setSize (1000, 30);
    // Both conditions are needed: a button may be visible by its own flag and still have no
    // parent, in which case nothing of it is on the bar.
    auto isShown = [&] (juce::Button* b) { return b->getParentComponent() == &bar && b->isVisible(); };
    struct Step
    {
        bool show;
        int kind;
        bool save, mute, unmute, tile, tileResume;
    };
    // The steps build on each other, and the five flags give the whole state after each one. Kinds
    // 6 and 7 (mute, unmute) replace each other, as do 4 and 5 (tile, tile-resume), while save is
    // independent of both pairs. Hiding one of a pair does not bring its partner back: after "hide
    // 6" both speaker buttons are gone, and after "hide 5" both tile buttons are, until the last
    // step shows 4 again.
    const Step steps[] = {
        { true, 6, false, true, false, false, false },
        { true, 7, false, false, true, false, false },
        { true, 6, false, true, false, false, false },
        { true, 4, false, true, false, true, false },
        { true, 5, false, true, false, false, true },
        { true, 1, true, true, false, false, true },
        { true, 0, true, true, false, false, true },     // close is always there
        { false, 6, true, false, false, false, true },
        { false, 5, true, false, false, false, false },
        { false, 1, false, false, false, false, false },
        { false, 0, false, false, false, false, false },
        { true, 4, false, false, false, true, false },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String (s.show ? "show " : "hide ") + juce::String (s.kind));
        if (s.show)
            bar.XshowButton (s.kind);
        else
            bar.XhideButton (s.kind);
        EXPECT_EQ (isShown (bar.XgetSaveButton()), s.save);
        EXPECT_EQ (isShown (bar.XgetMuteButton()), s.mute);
        EXPECT_EQ (isShown (bar.XgetUnmuteButton()), s.unmute);
        EXPECT_EQ (isShown (bar.XgetTileButton()), s.tile);
        EXPECT_EQ (isShown (bar.XgetTileResumeButton()), s.tileResume);
        EXPECT_TRUE (isShown (bar.XgetCloseButton()));
        EXPECT_EQ (bar.XgetButton (s.kind), nullptr);   // the plain bar's buttons are not used
    }
}

TEST_F (XProjectTitleBar_, clicks_report_their_index_and_the_bar_ignores_the_mouse)
{
    XProjectTitleBar project;
    XLuaEditorTitleBar driver;
    juce::StringArray log;
    TitleBarRecorder onProject (log, "p"), onDriver (log, "d");
    project.XaddListener (&onProject);
    driver.XaddListener (&onDriver);
    project.setSize (1000, 30);
    driver.setSize (1000, 30);
    project.XsetOnlineMode (false);
    project.XshowButton (1);
    driver.XshowButton (1);
    morixtest::runMessageLoopFor (30);   // the selector's first notification
    log.clear();

    peermouse::OnDesktop shownProject (project);
    driver.setTopLeftPosition (0, 200);   // windows on top of each other take each other's clicks
    peermouse::OnDesktop shownDriver (driver);
    // Shows the button just before clicking it, because tile and tile-resume, like mute and
    // unmute, cannot be on the bar together. The pointer can be fetched before the button is
    // shown, as the button exists from construction.
    auto clickPair = [&] (int show, juce::Button* b) {
        project.XshowButton (show);
        peermouse::click (project, *b);
    };
    peermouse::click (project, *project.XgetCloseButton());
    peermouse::click (project, *project.XgetSaveButton());
    clickPair (4, project.XgetTileButton());
    clickPair (5, project.XgetTileResumeButton());
    clickPair (6, project.XgetMuteButton());
    clickPair (7, project.XgetUnmuteButton());
    peermouse::click (project, project.XgetOnlineToggle());
    peermouse::click (driver, *driver.XgetCloseButton());
    peermouse::click (driver, *driver.XgetSaveButton());
    peermouse::click (driver, driver.XgetTestingToggle());
    // The reported number is the kind given to XshowButton, and both toggles report 12. The
    // prefixes p and d show that a click on one bar does not reach the other bar's listener.
    EXPECT_LINES (log, { "p:button 0", "p:button 1", "p:button 4", "p:button 5", "p:button 6",
                                         "p:button 7", "p:button 12", "d:button 0", "d:button 1", "d:button 12" });

    // Presses, drags and releases on the bars themselves do nothing.
    log.clear();
    // At width 1000 the label ends at x 170 and the toggle starts at x 440, so the path from 300
    // to 340 meets neither and the bar itself gets the mouse.
    peermouse::pressDragRelease (project, { 300.0f, 3.0f }, { { 340.0f, 8.0f } });
    peermouse::pressDragRelease (driver, { 300.0f, 3.0f }, { { 340.0f, 8.0f } });
    EXPECT_TRUE (log.isEmpty());
    EXPECT_FALSE (project.XisActive());
    EXPECT_FALSE (driver.XisActive());

    // Another button goes to the plain bar's handling.
    juce::TextButton stranger;
    // Calls the handler directly, since this button is on neither bar and no click could reach it.
    // The listeners hear nothing, and each bar adds one line to the log, which makes the 2 below.
    project.buttonClicked (&stranger);
    driver.buttonClicked (&stranger);
    EXPECT_TRUE (log.isEmpty());
    EXPECT_EQ (countLogged (1, "XTitleBar::buttonClicked: Unknown Button clicked!"), 2);
}

TEST_F (XProjectTitleBar_, preset_list_without_names)
{
    XProjectTitleBar bar;
    bar.setSize (1000, 30);
    juce::StringArray log;
    TitleBarRecorder recorder (log, "a");
    morixtest::runMessageLoopFor (30);
    bar.XaddListener (&recorder);

    juce::StringArray names;
    names.add ("");
    names.add ("");
    // Preset 7 is asked for, but the list ends up holding nothing except its header, so the header
    // is selected instead.
    bar.XupdatePresetList (names, 7);
    EXPECT_EQ (itemsOf (bar.XgetPresetSelector()), juce::StringArray ({ "201 No Preset Defined" }));
    EXPECT_EQ (bar.XgetPresetSelector().getSelectedId(), 201);
    EXPECT_EQ (bar.XgetCurrentPresetNumber(), 1000);
    // The header's selection is not reported from inside the call. The number also stays at 1000
    // until the report arrives through the message loop.
    EXPECT_TRUE (log.isEmpty());

    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! log.isEmpty(); }, 2000));
    // Goes on for a moment after the first report, so that a second one would show up in the log
    // and fail the comparison.
    morixtest::runMessageLoopFor (30);
    EXPECT_LINES (log, { "a:preset 201" });
    EXPECT_EQ (bar.XgetCurrentPresetNumber(), 200);

    // The bar now says there is no active preset; with a preset chosen, that
    // there is one: the text right-aligned before the selector, as drawn here.
    auto presetTextMatches = [&] (int textId) {
        // The strip lies between the toggle, which ends at x 560, and the selector, which starts
        // at x 660; it stops at 650, ten pixels short of the selector. It covers the speaker
        // buttons' place (565 to 585), so the comparison works only while neither of them is
        // shown.
        const juce::Rectangle<int> area (560, 5, 90, 20);
        juce::Image expected (juce::Image::ARGB, 1000, 30, true);
        {
            // The inner scope ends the Graphics before the image's pixels are read.
            juce::Graphics g (expected);
            // The comparison below is exact and includes the pixels around the letters, so this
            // has to be the band's colour in the offline state; an online bar has a pink band and
            // would not match.
            g.fillAll (juce::Colours::white);
            g.setColour (juce::Colour (0xff555555));
            g.setFont (juce::Font (XFontSizes::XgetFontSizes().height15, juce::Font::plain));
            g.drawText (XgetUIText (textId), area, juce::Justification::centredRight, true);
        }
        const auto drawn = snapshot (bar);
        int inked = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                if (drawn.getPixelAt (x, y).getARGB() != expected.getPixelAt (x, y).getARGB())
                    return false;
                inked += expected.getPixelAt (x, y) != juce::Colours::white ? 1 : 0;
            }
        // Guards against an empty match: if the text drew nothing, two white strips would be equal
        // and the check would pass without proving anything.
        return inked > 20;
    };
    EXPECT_TRUE (presetTextMatches (315));
    // The other text must not match, which shows that the comparison can tell the two apart.
    EXPECT_FALSE (presetTextMatches (314));
    bar.XupdatePresetList ({ "Show" }, 0);
    morixtest::runMessageLoopFor (30);
    EXPECT_EQ (bar.XgetCurrentPresetNumber(), 0);
    EXPECT_TRUE (presetTextMatches (314));

    // Reset: the header again, reported later.
    log.clear();
    bar.XresetPresetSelection();
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! log.isEmpty(); }, 2000));
    EXPECT_LINES (log, { "a:preset 201" });
    EXPECT_EQ (bar.XgetCurrentPresetNumber(), 200);
}

TEST_F (XProjectTitleBar_, preset_list_with_names)
{
    XProjectTitleBar bar;
    juce::StringArray log;
    TitleBarRecorder recorder (log, "a");
    morixtest::runMessageLoopFor (30);
    bar.XaddListener (&recorder);

    juce::StringArray names;
    // The ids are the index plus one, so index 0 becomes id 1 and index 4 becomes id 5. The entry
    // added after the loop has index 200 and would get id 201, which the header already uses.
    for (int i = 0; i < 200; ++i)
        names.add (i == 0 ? "Morning" : i == 4 ? "Evening" : "");
    names.add ("Past the end");   // a 201st entry is not a preset
    bar.XupdatePresetList (names, 4);
    EXPECT_EQ (itemsOf (bar.XgetPresetSelector()),
               juce::StringArray ({ "201 Select Preset", "1 (1) - Morning", "5 (5) - Evening" }));
    EXPECT_EQ (bar.XgetPresetSelector().getSelectedId(), 5);
    EXPECT_EQ (bar.XgetCurrentPresetNumber(), 4);
    morixtest::runMessageLoopFor (50);
    // Selecting a named preset through the list's update is not reported, unlike falling back to
    // the header, which is reported later.
    EXPECT_TRUE (log.isEmpty());
    EXPECT_EQ (bar.XgetCurrentPresetNumber(), 4);

    // The user picks preset 1.
    bar.XgetPresetSelector().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_LINES (log, { "a:preset 1" });
    EXPECT_EQ (bar.XgetCurrentPresetNumber(), 0);
}

// Every row of the layout table, at two widths, for both bars.
TEST_F (XProjectTitleBar_, layout)
{
    struct Case
    {
        int width;
        juce::Rectangle<int> close, save, tile, tileResume, speaker, toggle, selector, label, slider;
        juce::Rectangle<int> sliderTenWider;
    };
    // The right-hand group keeps its distance from the right edge: close is at 1000 - 17 = 983 and
    // 800 - 17 = 783, and the slider ends 75 before the edge (925 and 725). The toggle is centred,
    // 440 + 60 = 500 and 340 + 60 = 400. Label and slider are narrower on the narrow bar (160 and
    // 124, 100 and 69). For sliderTenWider the bar is 10 wider: 835 + 100 = 1010 - 75, and 665 +
    // 70 = 810 - 75.
    const Case cases[] = {
        { 1000, { 983, 2, 15, 15 }, { 956, 2, 25, 25 }, { 931, 2, 25, 25 }, { 931, 2, 25, 25 }, { 565, 5, 20, 20 },
          { 440, 5, 120, 20 }, { 660, 5, 150, 20 }, { 10, 5, 160, 20 }, { 825, 5, 100, 10 },
          { 835, 5, 100, 10 } },
        { 800, { 783, 2, 15, 15 }, { 756, 2, 25, 25 }, { 731, 2, 25, 25 }, { 731, 2, 25, 25 }, { 465, 5, 20, 20 },
          { 340, 5, 120, 20 }, { 496, 5, 150, 20 }, { 10, 5, 124, 20 }, { 656, 5, 69, 10 },
          { 665, 5, 70, 10 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        XProjectTitleBar project;
        project.XshowButton (1);
        project.XshowButton (4);
        project.XshowButton (6);
        project.XshowZoomSlider();
        project.setSize (c.width, 30);
        EXPECT_EQ (project.XgetCloseButton()->getBounds(), c.close);
        EXPECT_EQ (project.XgetSaveButton()->getBounds(), c.save);
        EXPECT_EQ (project.XgetTileButton()->getBounds(), c.tile);
        EXPECT_EQ (project.XgetMuteButton()->getBounds(), c.speaker);
        // Unmute is not shown here, yet it has been given the same place as mute, so swapping the
        // two does not move the icon.
        EXPECT_EQ (project.XgetUnmuteButton()->getBounds(), c.speaker);
        EXPECT_EQ (project.XgetOnlineToggle().getBounds(), c.toggle);
        EXPECT_EQ (project.XgetPresetSelector().getBounds(), c.selector);
        EXPECT_EQ (project.XgetModeLabel().getBounds(), c.label);
        EXPECT_EQ (project.XgetZoomSlider()->getBounds(), c.slider);

        // Tile-resume takes the place left of where the tile button was; without
        // the save button the tile button moves right by one place.
        project.XshowButton (5);
        // No resize comes between showing the button and reading its bounds, so showing or hiding
        // a button has to renew the layout itself. Without save, tile-resume moves from 931 to
        // 956, which was save's place.
        EXPECT_EQ (project.XgetTileResumeButton()->getBounds(), c.tileResume);
        project.XhideButton (1);
        EXPECT_EQ (project.XgetTileResumeButton()->getBounds(), c.tileResume.translated (25, 0));

        // A hidden slider keeps its place.
        const auto before = project.XgetZoomSlider()->getBounds();
        project.XhideZoomSlider();
        project.setSize (c.width + 10, 30);
        EXPECT_EQ (project.XgetZoomSlider()->getBounds(), before);

        XLuaEditorTitleBar driver;
        driver.XshowButton (1);
        driver.XshowZoomSlider();
        driver.setSize (c.width, 30);
        EXPECT_EQ (driver.XgetCloseButton()->getBounds(), c.close);
        EXPECT_EQ (driver.XgetSaveButton()->getBounds(), c.save);
        EXPECT_EQ (driver.XgetTestingToggle().getBounds(), c.toggle);
        EXPECT_EQ (driver.XgetModeLabel().getBounds(), c.label);
        EXPECT_EQ (driver.XgetZoomSlider()->getBounds(), c.slider);
        driver.XhideZoomSlider();   // the driver bar places its slider whenever it exists
        driver.setSize (c.width + 10, 30);
        EXPECT_EQ (driver.XgetZoomSlider()->getBounds(), c.sliderTenWider);
    }
}

TEST_F (XProjectTitleBar_, named_pixels_of_both_bars)
{
    struct Case
    {
        bool driver, on;
        juce::Colour band;
    };
    const Case cases[] = {
        { false, false, juce::Colours::white }, { false, true, juce::Colour (0xffffc0cb) },
        { true, false, juce::Colours::white }, { true, true, juce::Colour (0xffffc0cb) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.driver ? "driver " : "project ") + (c.on ? "on" : "off"));
        std::unique_ptr<XTitleBar> bar;
        if (c.driver)
        {
            auto driver = std::make_unique<XLuaEditorTitleBar>();
            driver->XsetOnlineMode (c.on);
            bar = std::move (driver);
        }
        else
        {
            auto project = std::make_unique<XProjectTitleBar>();
            project->XsetOnlineMode (c.on);
            bar = std::move (project);
        }
        // At this width the label covers x 10 to 170, so the point (12, 7) is just inside its
        // corner, away from the text, and the count of white pixels below runs over the same
        // columns.
        bar->setSize (1000, 40);
        const auto image = snapshot (*bar);
        saveScreenshot (image, juce::String (c.driver ? "XLuaEditorTitleBar_" : "XProjectTitleBar_") + (c.on ? "on" : "off"));
        EXPECT_EQ (image.getPixelAt (500, 33), c.band);
        EXPECT_EQ (image.getPixelAt (100, 1), juce::Colour (0xff555555));    // the background
        EXPECT_EQ (image.getPixelAt (12, 7), juce::Colour (c.on ? 0xffff0000 : 0xff555555));
        int white = 0;   // the label's text
        for (int y = 5; y < 35; ++y)
            for (int x = 10; x < 170; ++x)
                white += image.getPixelAt (x, y) == juce::Colours::white ? 1 : 0;
        EXPECT_GT (white, 10);
    }
}

TEST_F (XProjectTitleBar_, the_title_shows_super_user_mode)
{
    XProjectTitleBar bar;
    bar.setSize (1000, 40);
    bar.XsetOnlineMode (false);
    bar.XsetTitle ("Hall");
    // Ends at x 430, ten pixels before the toggle, so that only the title's own ink is measured.
    const juce::Rectangle<int> titleArea (240, 4, 190, 23);   // on the band, left of the toggle
    const auto ink = juce::Colour (0xff555555);
    const int plainEnd = rightmostOf (snapshot (bar), titleArea, ink);

    // Changed after the first snapshot on the same bar, so the two measurements differ by this
    // setting alone.
    settings().superUser = true;
    bar.repaint();
    const auto image = snapshot (bar);
    saveScreenshot (image, "XProjectTitleBar_superUser");
    const int superEnd = rightmostOf (image, titleArea, ink);
    // The search gives -1 when it finds no ink, so this proves that the plain title was drawn.
    // Without it the next check could pass against an empty title.
    EXPECT_GT (plainEnd, 240);
    EXPECT_GT (superEnd, plainEnd + 60);

    // "Project: " in grey before the title, ending a few pixels before it.
    const int captionEnd = rightmostOf (image, { 180, 2, 60, 25 }, juce::Colour (0xff808080));
    // The title's area starts at x 240, so the caption has to end at least four pixels before it,
    // but not so early that the two look apart.
    EXPECT_GT (captionEnd, 225);
    EXPECT_LE (captionEnd, 236);
}

// The caption fits its space in every language of the text table (narrowed a
// little at most), on a narrow bar and on a wide one, so none is drawn cut.
TEST_F (XProjectTitleBar_, the_project_caption_fits_in_every_language)
{
    const auto font = XModeBarParts::XtextFont();
    for (int width : { 800, 1000, 1900 })
    {
        const auto box = XModeBarParts::XprojectCaptionBounds (width);
        const int m = XModeBarParts::XmarginOf (width);
        // Together with the next check this limits the box to 56 pixels of width, because it
        // starts at m or later and ends at m + 56.
        EXPECT_GE (box.getX(), m) << "inside the band, width " << width;
        EXPECT_EQ (box.getRight(), m + 56) << "ends just before the title, width " << width;
        for (int language = 0; language < XgetLanguageNames().size(); ++language)
        {
            const auto& caption = XgetUITextCell (298, language);
            if (caption.isEmpty())
                continue;
            // Tests the width at the strongest narrowing allowed. A caption whose natural width is
            // above the box passes as long as that scale brings it down to the box's width.
            EXPECT_LE (font.getStringWidthFloat (caption) * XModeBarParts::XPROJECT_CAPTION_MINIMUM_SCALE,
                       (float) box.getWidth())
                << caption << " (language " << language << "), width " << width;
        }
    }
}

// A click on any button of a bar (close, save, tile, mute, maximise, the
// toggles) leaves the keyboard focus with the field that had it, so that the
// keys typed next (Ctrl+Z after a save) go where they went before the click.
TEST_F (XProjectTitleBar_, a_click_on_a_bar_button_leaves_the_keyboard_focus_where_it_was)
{
    // Comes before the bars are built, as they are measured against it from construction on;
    // without the toggles the count at the end would be two short.
    settings().noNetwork = false;   // the toggles shown
    // Declared before the bars and the field, so it is destroyed after them and they leave a
    // window that still exists. The bars are stacked without overlap (0 to 18, 20 to 50, 52 to 82,
    // the field from 95), so none covers another's buttons.
    morixtest::TestWindow window (1000, 130);
    XTitleBar plain;
    for (int kind : { 0, 1, 4, 8, 13 })
        plain.XshowButton (kind);
    plain.setBounds (0, 0, 600, 18);
    plain.XupdateLayout();
    XProjectTitleBar project;
    for (int kind : { 1, 4, 6 })
        project.XshowButton (kind);
    project.setBounds (0, 20, 1000, 30);
    XLuaEditorTitleBar driver;
    driver.XshowButton (1);
    driver.setBounds (0, 52, 1000, 30);
    juce::TextEditor field;
    field.setBounds (10, 95, 200, 24);
    for (juce::Component* c : { (juce::Component*) &plain, (juce::Component*) &project, (juce::Component*) &driver,
                                (juce::Component*) &field })
        window.add (*c);

    const std::pair<const char*, juce::Component*> bars[] = { { "plain", &plain }, { "project", &project }, { "driver", &driver } };
    juce::StringArray clicked, tookFocus;
    const bool steady = morixtest::withSteadyFocus (window, [&] {
        // Both lists start empty inside the body, so the count stays right if the body is run more
        // than once.
        clicked.clear();
        tookFocus.clear();
        for (const auto& [name, bar] : bars)
            for (auto* child : bar->getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->isShowing())
                {
                    const auto what = juce::String (name) + " " + button->getTooltip().upToFirstOccurrenceOf ("\n", false, false)
                                      + button->getButtonText();
                    // The focus goes back to the field before each click, so a button that takes
                    // it is named alone and does not make the ones after it fail too. The return
                    // leaves the lambda, not the test.
                    if (! window.focus (field))
                        return;
                    window.click (*button);
                    morixtest::settle();
                    clicked.add (what);
                    if (! field.hasKeyboardFocus (false))
                        tookFocus.add (what);
                }
    });
    ASSERT_TRUE (steady);
    EXPECT_TRUE (tookFocus.isEmpty()) << tookFocus.joinIntoString (", ");
    // Every bar's save button and toggle were among the clicks.
    for (const auto& expected : { "plain Save Project", "project Save Project", "driver Save Project" })
        EXPECT_TRUE (clicked.contains (expected)) << expected << " in " << clicked.joinIntoString (", ");
    // Plain has its five kinds; project has close, save, tile, mute and the toggle; driver has
    // close, save and the toggle. A hidden button is skipped by isShowing and would lower the
    // count.
    EXPECT_EQ (clicked.size(), 5 + 5 + 3) << clicked.joinIntoString (", ");
}

// The preset selector leaves the keyboard focus with the field that had it: a
// click opens its list, the list's own keys (Down, Return) choose a preset,
// and the arrow key typed afterwards reaches the field, not the selector (which
// would step to the next preset). The same after the framework made the box's
// text label anew (the parent changed, a look-and-feel change).
TEST_F (XProjectTitleBar_, the_preset_selector_chooses_by_its_list_and_leaves_the_keyboard_focus_where_it_was)
{
    morixtest::TestWindow window (1000, 130);
    XProjectTitleBar bar;
    bar.setBounds (0, 0, 1000, 30);
    bar.XupdateLayout();
    juce::TextEditor field;
    field.setBounds (10, 60, 200, 24);
    window.add (bar);
    window.add (field);
    auto& selector = bar.XgetPresetSelector();
    juce::StringArray log;
    TitleBarRecorder recorder (log, "a");
    bar.XaddListener (&recorder);
    juce::LookAndFeel_V4 otherLook;

    for (const bool labelMadeAgain : { false, true })
    {
        SCOPED_TRACE (labelMadeAgain ? "label made again" : "first label");
        if (labelMadeAgain)
            bar.setLookAndFeel (&otherLook);
        juce::String typed;
        const bool steady = morixtest::withSteadyFocus (window, [&] {
            // Starts from preset 1 again, since the pass before left preset 2 selected. The loop
            // then runs before the log is cleared, so a late report from this update cannot be
            // taken for the user's choice.
            bar.XupdatePresetList ({ "Morning", "Evening", "Night" }, 0);
            morixtest::settle();
            log.clear();
            field.clear();
            if (! window.focus (field))
                return;
            window.click (selector);
            morixtest::settle();
            // The open list is a modal component. Keys sent before it is up would not go to the
            // list, so the body gives up if it does not appear in time.
            if (! morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, 2000))
                return;
            // The list is open on preset 1: Down moves to preset 2, Return picks it.
            window.pressAndSettle (juce::KeyPress (juce::KeyPress::downKey));
            window.pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
            morixtest::runMessageLoopUntil ([&] { return ! log.isEmpty(); }, 2000);
            // The arrow key has to move the field's caret: "a" is typed, Left puts the caret
            // before it, and "b" then gives "ba". If the key went elsewhere the field would hold
            // "ab".
            window.typeAndSettle ("a");
            window.pressAndSettle (juce::KeyPress (juce::KeyPress::leftKey));
            window.typeAndSettle ("b");
            typed = field.getText();
        });
        ASSERT_TRUE (steady) << "the window never kept the display's focus";
        EXPECT_LINES (log, { "a:preset 2" });
        EXPECT_EQ (selector.getSelectedId(), 2) << "the arrow key after the choice reached the selector";
        EXPECT_EQ (bar.XgetCurrentPresetNumber(), 1);
        // Passing true also counts the selector's children, so its text label may not hold the
        // focus either; for the field, false asks for the editor itself.
        EXPECT_FALSE (selector.hasKeyboardFocus (true));
        EXPECT_TRUE (field.hasKeyboardFocus (false));
        EXPECT_EQ (typed, "ba");
    }
    // otherLook is declared after the bar and so is destroyed first; the bar has to let go of it
    // before that, as JUCE expects no component to be using a look-and-feel when it is deleted.
    bar.setLookAndFeel (nullptr);
}
