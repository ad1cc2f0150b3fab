/*
 * Drives a title bar through its buttons, zoom slider, mouse handling, listeners and painting, and
 * checks what comes out. Most tests show buttons by kind, size the bar so that they are laid out,
 * and then read positions, pixels or the lines a TitleBarRecorder adds to a shared log. Mouse
 * tests put the bar on the desktop first and send events through its window. Slider changes made
 * by the bar reach listeners later, so those tests run the message loop before they read the log.
 */
#include "KitFixture.h"
#include "PeerMouse.h"
#include "TitleBarRecorder.h"
#include "core/app/XResources.h"
#include "support/TestMessageLoop.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XTitleBar.h"

namespace
{
    class XTitleBar_ : public KitFixture
    {
    protected:
        // The text languages are set through free functions and outlive the bar, so they go back
        // to 0 here; otherwise the English tooltips expected by other tests would depend on the
        // order of the tests.
        void TearDown() override
        {
            XsetUITextLanguage (0);
            XsetMessageTextLanguage (0);
            XsetDeviceMessageTextLanguage (0);
            KitFixture::TearDown();
        }
    };

    // Compares red, green and blue one by one and ignores alpha. With a tolerance of 2, 0x55
    // matches 0x57 but not 0x58.
    bool near (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
               && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    const char* unknownButtonLine = "XTitleBar::buttonClicked: Unknown Button clicked!";
}

// Every kind with an image gets a 13 x 13 button with the tooltip of its
// device message; kinds 11 and 12 have no button.
TEST_F (XTitleBar_, shows_a_button_per_kind_with_its_tooltip)
{
    struct Case
    {
        int kind;
        int tooltip;   // -1: none; -2: no button at all
    };
    const Case cases[] = {
        { 0, 37 }, { 1, 17 }, { 2, -1 }, { 3, -1 }, { 4, 21 }, { 5, 22 }, { 6, 18 },
        { 7, 19 }, { 8, 38 }, { 9, 40 }, { 10, 39 }, { 11, -2 }, { 12, -2 }, { 13, 41 },
    };
    XTitleBar bar;
    bar.setSize (300, 18);
    for (const auto& c : cases)
    {
        // The same bar serves all rows, so the buttons pile up on it; each check looks at its own
        // kind only.
        SCOPED_TRACE (c.kind);
        bar.XshowButton (c.kind);
        auto* button = bar.XgetButton (c.kind);
        if (c.tooltip == -2)
        {
            EXPECT_EQ (button, nullptr);
            EXPECT_FALSE (bar.XisButtonShown (c.kind));
            continue;
        }
        // Stops the test on null, since the lines below use the pointer.
        ASSERT_NE (button, nullptr);
        EXPECT_TRUE (bar.XisButtonShown (c.kind));
        EXPECT_TRUE (button->isVisible());
        EXPECT_EQ (button->getParentComponent(), &bar);
        EXPECT_EQ (button->getWidth(), 13);
        EXPECT_EQ (button->getHeight(), 13);
        EXPECT_EQ (button->getTooltip(), c.tooltip < 0 ? juce::String() : XgetDeviceMessageText (c.tooltip));
    }
    EXPECT_EQ (bar.XgetButton (4)->getTooltip(),
               "Arrange opened windows in Tile mode\n(Available only when opened windows is less than or equal to 4)");
    EXPECT_EQ (bar.XgetButton (0)->getTooltip(), "Close Window");

    // Hiding keeps the button: XgetButton still returns it, now invisible, while XisButtonShown
    // turns false.
    bar.XhideButton (8);
    EXPECT_FALSE (bar.XisButtonShown (8));
    EXPECT_FALSE (bar.XgetButton (8)->isVisible());
    bar.XhideButton (11);   // no button: nothing happens
    EXPECT_EQ (bar.XgetButton (11), nullptr);
}

TEST_F (XTitleBar_, tooltips_follow_the_current_language)
{
    // The language is set before the buttons are shown, so their tooltips are expected in that
    // language from the start.
    XsetDeviceMessageTextLanguage (3);
    XTitleBar bar;
    bar.XshowButton (0);
    bar.XshowButton (2);
    // The literal is split after \x9f because a hex escape takes every hex digit that follows, and
    // the e of "en" is one.
    EXPECT_EQ (bar.XgetButton (0)->getTooltip(), juce::String (juce::CharPointer_UTF8 ("Fenster schlie\xc3\x9f" "en")));
    EXPECT_EQ (bar.XgetButton (2)->getTooltip(), juce::String());
}

// An image that is missing or does not decode gives no button and no gap.
TEST_F (XTitleBar_, a_missing_image_gives_no_button)
{
    // Static, so the lambda can use it without a capture and the returned pointer stays good after
    // the call.
    static const char garbage[] = "not an image";
    XResources::XsetOverride ([] (const juce::String& name, int& size) -> const char* {
        if (name == "MaximizeButton_png")
        {
            // Two ways to fail: here there are no bytes at all, while the close button below has
            // bytes that are not a picture.
            size = 0;
            return garbage;
        }
        if (name == "CloseButton_png")
        {
            size = (int) sizeof (garbage);
            return garbage;
        }
        // A null result leaves the name to the built-in resources, which is why kind 9 still gets
        // its button.
        return nullptr;
    });
    XTitleBar bar;
    bar.setSize (300, 18);
    for (int kind : { 0, 8, 9 })
        bar.XshowButton (kind);
    EXPECT_EQ (bar.XgetButton (0), nullptr);
    EXPECT_EQ (bar.XgetButton (8), nullptr);
    EXPECT_FALSE (bar.XisButtonShown (0));
    EXPECT_FALSE (bar.XisButtonShown (8));
    ASSERT_NE (bar.XgetButton (9), nullptr);
    bar.XupdateLayout();
    // Kind 9 takes the rightmost place, 300 - 14 = 286, as if kinds 0 and 8 had not been asked
    // for.
    EXPECT_EQ (bar.XgetButton (9)->getPosition(), juce::Point<int> (286, 1));
}

// The buttons from the right end, 14 apart, kind 0 rightmost; the slider left
// of them, or squeezed to start at 40.
TEST_F (XTitleBar_, lays_out_buttons_and_the_zoom_slider)
{
    struct Case
    {
        int width;
        std::vector<int> kinds;
        bool slider;
        // Kinds 11 and 12 have no entry here, as they have no button.
        std::vector<juce::Point<int>> positions;   // of the kinds, in order
        juce::Rectangle<int> sliderBounds;
    };
    // At width 300 the places from the right are 286, 272 and 258. The slider is 70 wide and ends
    // one pixel before the leftmost button: 258 - 1 - 70 = 187, or 300 - 1 - 70 = 229 without
    // buttons. At width 128 it would start at 100 - 1 - 70 = 29, so it is held at 40 and shrinks
    // to 100 - 1 - 40 = 59. The first two rows show that the order of the XshowButton calls does
    // not matter.
    const Case cases[] = {
        { 300, { 0, 8 }, false, { { 286, 1 }, { 272, 1 } }, {} },
        { 300, { 8, 0 }, false, { { 272, 1 }, { 286, 1 } }, {} },
        { 300, { 0, 11, 12, 8 }, false, { { 286, 1 }, { 272, 1 } }, {} },
        { 300, { 13, 9, 0 }, true, { { 258, 1 }, { 272, 1 }, { 286, 1 } }, { 187, 1, 70, 10 } },
        { 128, { 0, 8 }, true, { { 114, 1 }, { 100, 1 } }, { 40, 1, 59, 10 } },
        { 300, {}, true, {}, { 229, 1, 70, 10 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        SCOPED_TRACE ((int) c.kinds.size());
        XTitleBar bar;
        for (int kind : c.kinds)
            bar.XshowButton (kind);
        if (c.slider)
            bar.XshowZoomSlider();
        // Sizing comes after showing because the resize is what lays out the buttons and the
        // slider.
        bar.setSize (c.width, 18);
        size_t i = 0;
        for (int kind : c.kinds)
        {
            // Skipped without advancing i, which keeps i in step with the positions.
            if (kind == 11 || kind == 12)
                continue;
            EXPECT_EQ (bar.XgetButton (kind)->getPosition(), c.positions[i]) << "kind " << kind;
            ++i;
        }
        if (c.slider)
            EXPECT_EQ (bar.XgetZoomSlider()->getBounds(), c.sliderBounds);
    }

    // A hidden button leaves no gap once the bar is laid out again.
    XTitleBar bar;
    // Sized first this time, so that no resize follows the XshowButton calls and the buttons stay
    // where they were made.
    bar.setSize (300, 18);
    for (int kind : { 0, 8, 9 })
        bar.XshowButton (kind);
    bar.XhideButton (8);
    EXPECT_EQ (bar.XgetButton (9)->getPosition(), juce::Point<int> (0, 0));   // showing does not lay out
    bar.XupdateLayout();
    // Kind 9 moves up into the second place, 300 - 2 * 14 = 272, which kind 8 would have had.
    EXPECT_EQ (bar.XgetButton (9)->getPosition(), juce::Point<int> (272, 1));
}

TEST_F (XTitleBar_, zoom_slider_range_and_clamped_zoom_factor)
{
    XTitleBar bar;
    juce::StringArray log;
    TitleBarRecorder recorder (log, "a");
    bar.XaddListener (&recorder);

    // Without a slider the factor is only stored, nothing is reported.
    struct Case
    {
        double zoom, stored;
    };
    // Values are clamped to 0.3 to 1.0: 2.5 is stored as 1.0, -4.0 as 0.3, and 0.55 is kept.
    for (auto c : { Case { 0.1, 0.3 }, Case { 2.5, 1.0 }, Case { 0.55, 0.55 }, Case { -4.0, 0.3 } })
    {
        bar.XsetZoomFactor (c.zoom);
        EXPECT_DOUBLE_EQ (bar.XgetZoomFactor(), c.stored) << c.zoom;
    }
    // Gives a delayed report time to arrive; checking the log at once would prove nothing.
    morixtest::runMessageLoopFor (30);
    EXPECT_TRUE (log.isEmpty());

    bar.XshowZoomSlider();
    auto* slider = bar.XgetZoomSlider();
    ASSERT_NE (slider, nullptr);
    // The last stored factor was 0.3, so making the slider puts the factor back to 1.0.
    EXPECT_DOUBLE_EQ (bar.XgetZoomFactor(), 1.0);
    EXPECT_DOUBLE_EQ (slider->getMinimum(), 0.3);
    EXPECT_DOUBLE_EQ (slider->getMaximum(), 1.0);
    EXPECT_DOUBLE_EQ (slider->getInterval(), 0.01);
    EXPECT_DOUBLE_EQ (slider->getValue(), 1.0);
    EXPECT_EQ (slider->getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (slider->getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (slider->getWidth(), 70);
    // The height before any layout; laying out the bar makes it 10, as the layout test shows.
    EXPECT_EQ (slider->getHeight(), 13);
    EXPECT_TRUE (slider->isVisible());
    EXPECT_TRUE (bar.XisZoomSliderShown());
    // The slider's starting value is reported too, but later, so the test waits for that line and
    // clears it before going on.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return log.size() >= 1; }, 2000));
    EXPECT_LINES (log, { "a:zoom 1.00" });
    log.clear();

    // The slider's change is reported after the call, on the message loop.
    bar.XsetZoomFactor (0.1);
    EXPECT_DOUBLE_EQ (bar.XgetZoomFactor(), 0.3);
    EXPECT_DOUBLE_EQ (slider->getValue(), 0.3);
    // The factor and the slider have changed already, while the listener has not been told yet.
    EXPECT_TRUE (log.isEmpty());
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return log.size() >= 1; }, 2000));
    // Runs on a little longer so that a second report of the same change would show up in the log.
    morixtest::runMessageLoopFor (30);
    EXPECT_LINES (log, { "a:zoom 0.30" });
    log.clear();

    // The same value again changes nothing on the slider: nothing reported.
    bar.XsetZoomFactor (0.2);
    morixtest::runMessageLoopFor (50);
    EXPECT_TRUE (log.isEmpty());

    // The user moving the slider.
    slider->setValue (0.75, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (bar.XgetZoomFactor(), 0.75);
    EXPECT_LINES (log, { "a:zoom 0.75" });

    bar.XhideZoomSlider();
    EXPECT_FALSE (slider->isVisible());
    EXPECT_FALSE (bar.XisZoomSliderShown());
    bar.XshowZoomSlider();
    EXPECT_EQ (bar.XgetZoomSlider(), slider);   // made once
    // Showing the slider again keeps the factor; the reset to 1.0 belongs to making it.
    EXPECT_DOUBLE_EQ (bar.XgetZoomFactor(), 0.75);
}

// Left button only: pressed, then active, then drag started; drags with
// rounded offsets from the press; ended. Newest listener first.
TEST_F (XTitleBar_, turns_left_mouse_presses_and_drags_into_notifications)
{
    XTitleBar bar;
    bar.setSize (300, 18);
    juce::StringArray log;
    TitleBarRecorder first (log, "first"), second (log, "second");
    bar.XaddListener (&first);
    bar.XaddListener (&second);
    bar.XaddListener (&first);     // already there
    bar.XaddListener (nullptr);
    // The hook notes the active state once the line of first is in the log. As first is told last,
    // "inactive" after pressed and "active" after dragStarted show that the bar becomes active
    // between the two rounds.
    first.hook = [&] (const juce::String& e) {
        if (e == "pressed" || e == "dragStarted")
            log.add (bar.XisActive() ? "active" : "inactive");
    };
    peermouse::OnDesktop shown (bar);

    // Offsets count from the press at 50, 9 and not from the previous move: 60.4 - 50 = 10.4 gives
    // 10, 5.4 - 9 = -3.6 gives -4, then 41.6 - 50 = -8.4 gives -8 and 12.5 - 9 = 3.5 gives 4.
    peermouse::pressDragRelease (bar, { 50.0f, 9.0f }, { { 60.4f, 5.4f }, { 41.6f, 12.5f } });
    EXPECT_LINES (log, { "second:pressed", "first:pressed", "inactive",
                                         "second:dragStarted", "first:dragStarted", "active",
                                         "second:dragged 10,-4", "first:dragged 10,-4",
                                         "second:dragged -8,4", "first:dragged -8,4",
                                         "second:dragEnded", "first:dragEnded" });

    // Other buttons are ignored.
    log.clear();
    // Made inactive again, since the left press above activated it and the last check needs to see
    // that other buttons do not.
    bar.XsetActive (false);
    peermouse::pressDragRelease (bar, { 50.0f, 9.0f }, { { 70.0f, 9.0f } }, juce::ModifierKeys::rightButtonModifier);
    peermouse::pressDragRelease (bar, { 50.0f, 9.0f }, { { 70.0f, 9.0f } }, juce::ModifierKeys::middleButtonModifier);
    EXPECT_TRUE (log.isEmpty());
    EXPECT_FALSE (bar.XisActive());
}

TEST_F (XTitleBar_, a_listener_may_remove_itself_during_its_call)
{
    XTitleBar bar;
    bar.setSize (300, 18);
    juce::StringArray log;
    TitleBarRecorder a (log, "a"), b (log, "b"), c (log, "c");
    for (auto* l : { &a, &b, &c })
        bar.XaddListener (l);
    // b leaves while the bar is still going through its listeners. a comes after b in that round
    // and must still be told, and b must be absent from the next round.
    b.hook = [&] (const juce::String& e) {
        if (e == "pressed")
            bar.XremoveListener (&b);
    };
    peermouse::OnDesktop shown (bar);
    // No moves are given: a plain press and release still starts and ends a drag, with no dragged
    // line between.
    peermouse::pressDragRelease (bar, { 20.0f, 5.0f });
    EXPECT_LINES (log, { "c:pressed", "b:pressed", "a:pressed", "c:dragStarted", "a:dragStarted",
                                         "c:dragEnded", "a:dragEnded" });
    bar.XremoveListener (&b);   // absent: nothing happens
}

TEST_F (XTitleBar_, a_click_reports_the_kind_and_an_unknown_button_is_logged)
{
    XTitleBar bar;
    juce::StringArray log;
    TitleBarRecorder recorder (log, "a");
    bar.XaddListener (&recorder);
    for (int kind : { 0, 8, 13 })
        bar.XshowButton (kind);
    // Sizing lays out the buttons; before that they would share one position and a click could not
    // tell them apart.
    bar.setSize (300, 18);
    peermouse::OnDesktop shown (bar);

    for (int kind : { 8, 0, 13 })
        peermouse::click (bar, *bar.XgetButton (kind));
    EXPECT_LINES (log, { "a:button 8", "a:button 0", "a:button 13" });
    EXPECT_FALSE (bar.XisActive());   // a click on a button does not press the bar

    log.clear();
    // A button the bar did not make, passed straight to the callback because no click on the bar
    // could produce it.
    juce::TextButton stranger;
    bar.buttonClicked (&stranger);
    EXPECT_TRUE (log.isEmpty());
    EXPECT_EQ (countLogged (1, unknownButtonLine), 1);
}

// Normal 0.7, under the mouse 1.0, pressed 0.7, no tint.
TEST_F (XTitleBar_, buttons_draw_their_image_at_the_opacity_of_their_state)
{
    XTitleBar bar;
    bar.XsetActive (true);
    bar.XshowButton (0);
    bar.setSize (300, 18);
    auto* button = bar.XgetButton (0);

    // The middle of the cross is fully drawn at any scale.
    auto pixelAt = [&] (juce::Button::ButtonState state) {
        button->setState (state);
        return snapshot (bar).getPixelAt (button->getX() + 6, button->getY() + 6);
    };
    const auto normal = pixelAt (juce::Button::buttonNormal);
    const auto over = pixelAt (juce::Button::buttonOver);
    const auto down = pixelAt (juce::Button::buttonDown);
    const auto bg = juce::Colour (0xff555555);
    // Makes sure the glyph really covers this pixel. If it did not, all three colours would equal
    // the background and the comparisons below would pass without testing anything.
    EXPECT_GT (over.getRed() - bg.getRed(), 0x60) << over.toDisplayString (true);
    // Any coverage a of the glyph: over = bg + a (g - bg), normal = bg + 0.7 a (g - bg).
    EXPECT_TRUE (near (normal, bg.interpolatedWith (over, 0.7f), 2)) << normal.toDisplayString (true);
    EXPECT_EQ (over.getRed(), over.getBlue());   // no tint: the glyph's own grey
    EXPECT_EQ (down, normal);
}

TEST_F (XTitleBar_, paints_active_and_inactive_backgrounds_and_the_title)
{
    // Pixel 395, 9 lies near the right end, clear of the short title, and no button is shown, so
    // it holds pure background.
    XTitleBar bar;
    bar.setSize (400, 18);
    bar.XsetTitle ("Network View");

    auto image = snapshot (bar);
    EXPECT_TRUE (near (image.getPixelAt (395, 9), juce::Colour (0xffaaaaaa), 1)) << image.getPixelAt (395, 9).toDisplayString (true);

    bar.XsetActive (true);
    image = snapshot (bar);
    saveScreenshot (image, "XTitleBar_active");
    EXPECT_EQ (image.getPixelAt (395, 9), juce::Colour (0xff555555));

    // The title: white from x = 10 on, nothing left of it.
    int whiteLeft = 0, whiteFrom10 = 0;
    // Counts near-white pixels on either side of x = 10. The tolerance lets in slightly blended
    // text pixels but stays far from the grey background.
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 200; ++x)
            if (near (image.getPixelAt (x, y), juce::Colours::white, 30))
                ++(x < 10 ? whiteLeft : whiteFrom10);
    EXPECT_EQ (whiteLeft, 0);
    EXPECT_GT (whiteFrom10, 20);

    // The bar is still active here, so the new colour takes the place of the active background.
    bar.XsetBackgroundColour (juce::Colour (0xff102030));
    EXPECT_EQ (snapshot (bar).getPixelAt (395, 9), juce::Colour (0xff102030));
}
