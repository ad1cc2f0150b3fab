// The button view: what each family sends, the hold schedule on a set
// clock, colours, washes and the pressed overlay, pictures, read-only.
#include "PanelViewsFixture.h"
#include "core/app/XClock.h"
#include "panels/XPictureDataText.h"
#include "panels/controls/XControlButtonComponent.h"
#include "ui/panelviews/XGUIControlButtonComponent.h"

using namespace panelviewtest;

namespace
{
    using Button = SettableControl<XControlButtonComponent>;

    // A button view that keeps every value it sends.
    struct RecordingButton : XGUIControlButtonComponent
    {
        using XGUIControlButtonComponent::XGUIControlButtonComponent;
        // Each value is noted before the base class gets it, so the real sending still happens and
        // a toggle or a release sees the state that follows from the last send.
        void xsendValue (int value) override
        {
            sent.push_back (value);
            XGUIControlButtonComponent::xsendValue (value);
        }
        // Values in the order they were sent, kept for the life of the view; no test clears it, so
        // expectations list everything since the view was made.
        std::vector<int> sent;
    };

    // Swaps the application clock for the member now, so hold and repeat times can be checked to
    // the exact tick without waiting.
    class ButtonView : public PanelViewsTest
    {
    protected:
        void SetUp() override
        {
            PanelViewsTest::SetUp();
            // The hook reads now at every call, so a plain assignment to now takes effect at once.
            // It holds a pointer to this fixture, which is why TearDown has to remove it before
            // the fixture goes.
            XClock::XsetHooks ({ {}, [this] { return now; }, {} });
        }
        void TearDown() override
        {
            XClock::XresetHooks();
            PanelViewsTest::TearDown();
        }
        // Builds a view in a fixed order: attributes, bounds and the starting value go into the
        // model first, then the view is added and left to settle. The view is given the address of
        // button, so declare the button ahead of the view in a test and it will outlive it. The 80
        // by 40 size is what makes (40, 20) the centre in the pixel checks.
        std::unique_ptr<RecordingButton> buttonView (Button& button, const juce::String& attributes, int value)
        {
            load (button, attributes);
            button.XsetBounds (100, 50, 80, 40);
            button.putValue (value);
            auto view = addedView<RecordingButton> (&button, canvas);
            view->XsetDisplayMode (1, false);
            morixtest::settle();
            return view;
        }
        // Fixes the range at 0 to 10, so the two ends that toggles and hold buttons send are 0 and
        // 10. The text in more follows after a space: typed (1, "VALUE=\"7\"") gives
        // BUTTON_TYPE="1" MIN="0" MAX="10" VALUE="7".
        static juce::String typed (int type, const juce::String& more = {})
        {
            return "BUTTON_TYPE=\"" + juce::String (type) + "\" MIN=\"0\" MAX=\"10\" " + more;
        }
        void press (juce::Component& view)
        {
            // Mouse events run on a clock of their own. Moving it on sets successive presses well
            // apart, and leaves now, and with it the hold times, untouched.
            peermouse::clock() += 5000;
            const auto middle = inWindow (view, view.getWidth() / 2, view.getHeight() / 2);
            // The pointer first arrives with no button down, then the same spot is sent with the
            // left button, which makes the change a press and not a drag from elsewhere.
            peermouse::send (window, middle, {});
            peermouse::send (window, middle, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        }
        // An event without the button counts as a release only after one with it, so this has to
        // follow press. It stays on the same spot, so the pair is a click inside the view.
        void release (juce::Component& view)
        {
            peermouse::send (window, inWindow (view, view.getWidth() / 2, view.getHeight() / 2), {});
        }
        // The view's timer fired at a time.
        void fireAt (RecordingButton& view, juce::int64 time)
        {
            // The clock must move before the callback runs: the callback compares it with the time
            // that is due, and when called one tick early it sends nothing and sets the timer for
            // the rest.
            now = time;
            view.timerCallback();
        }

        juce::int64 now = 1000;
    };
}

// Action types send the VALUE attribute, 7 here, whatever the model holds, even when it is 7
// already. Toggles send the opposite end, and a value between the ends counts as on: type 4 goes
// from 0 to 10, but from 4 to 0.
TEST_F (ButtonView, actions_send_value_and_toggles_switch_between_the_ends)
{
    const struct
    {
        int type;
        // The model's value before the click.
        int from;
        std::vector<int> sent;
    } rows[] = {
        { 1, 0, { 7 } }, { 2, 7, { 7 } }, { 3, 3, { 7 } }, { 7, 0, { 7 } }, { 9, 10, { 7 } },
        { 4, 0, { 10 } }, { 4, 10, { 0 } }, { 4, 4, { 0 } }, { 5, 0, { 10 } }, { 6, 1, { 0 } },
        { 8, 0, { 10 } }, { 10, 10, { 0 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "type " << row.type << " from " << row.from);
        Button button;
        auto view = buttonView (button, typed (row.type, "VALUE=\"7\""), row.from);
        press (*view);
        EXPECT_TRUE (view->XisPressed());
        // For these types the value goes out on the release; the press only changes the look.
        EXPECT_TRUE (view->sent.empty());
        release (*view);
        EXPECT_FALSE (view->XisPressed());
        EXPECT_EQ (view->sent, row.sent);
    }
}

// A hold button sends its on value at the press and its off value at the release, but never sooner
// than the hold time after the press. A quick click therefore leaves the off value to the timer.
TEST_F (ButtonView, a_click_on_a_hold_button_keeps_on_for_the_hold_time)
{
    for (const char* hold : { "", "BUTTON_MIN_HOLD_TIME=\"200\"" })
    {
        SCOPED_TRACE (hold);
        Button button;
        auto view = buttonView (button, typed (11, hold), 0);
        const int holdTime = view->XgetHoldTime();
        // An empty attribute text leaves the default hold time of 50.
        EXPECT_EQ (holdTime, *hold == 0 ? 50 : 200);
        now = 1000;
        press (*view);
        EXPECT_EQ (view->sent, (std::vector<int> { 10 }));
        EXPECT_FALSE (view->isTimerRunning());   // no repeat: nothing until the release
        now = 1010;
        release (*view);
        // Released 10 after the press, so the timer gets only what is left: 50 - 10 = 40, or 200 -
        // 10 = 190.
        EXPECT_EQ (view->getTimerInterval(), holdTime - 10);
        // One tick early, at 1049 or 1199, the callback must not send the off value but wait for
        // the remaining 1.
        fireAt (*view, 1000 + holdTime - 1);
        EXPECT_EQ (view->sent.size(), 1u);
        EXPECT_EQ (view->getTimerInterval(), 1);
        fireAt (*view, 1000 + holdTime);
        EXPECT_EQ (view->sent, (std::vector<int> { 10, 0 }));
        EXPECT_FALSE (view->isTimerRunning());
        // Zero means that no release is pending any more.
        EXPECT_EQ (view->XgetReleaseTime(), 0);
    }
    // released after the hold time: off at once
    Button late;
    auto view = buttonView (late, typed (13), 0);
    now = 1000;
    press (*view);
    // 80 after the press is past the default hold of 50, so the release itself sends the off value
    // and needs no timer.
    now = 1080;
    release (*view);
    EXPECT_EQ (view->sent, (std::vector<int> { 10, 0 }));
    EXPECT_FALSE (view->isTimerRunning());
}

// With a repeat time, the press starts a cycle that the timer carries on: on for the hold time,
// off for the rest of the period, then on again until the release.
TEST_F (ButtonView, held_with_a_repeat_time_it_pulses)
{
    const struct
    {
        const char* times;
        // onFor is the expected hold time and period the time from one on to the next, so the off
        // part lasts period - onFor.
        int onFor, period;
    } rows[] = {
        { "BUTTON_REPEAT_TIME=\"100\"", 50, 100 },
        { "BUTTON_REPEAT_TIME=\"60\"", 50, 100 },   // shorter than twice the hold: twice the hold
        { "BUTTON_REPEAT_TIME=\"300\" BUTTON_MIN_HOLD_TIME=\"100\"", 100, 300 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.times);
        Button button;
        auto view = buttonView (button, typed (12, row.times), 0);
        now = 1000;
        press (*view);
        EXPECT_EQ (view->getTimerInterval(), row.onFor);
        std::vector<int> expected { 10 };
        for (int cycle = 0; cycle < 3; ++cycle)
        {
            // Times are counted from the press at 1000. In the first row, cycle 0 goes off at
            // 1050, is called early at 1099 and goes on again at 1100, where cycle 1 starts.
            const juce::int64 start = 1000 + cycle * row.period;
            fireAt (*view, start + row.onFor);
            expected.push_back (0);
            EXPECT_EQ (view->getTimerInterval(), row.period - row.onFor);
            fireAt (*view, start + row.period - 1);   // early: only the rest
            EXPECT_EQ (view->getTimerInterval(), 1);
            fireAt (*view, start + row.period);
            expected.push_back (10);
            EXPECT_EQ (view->sent, expected);
        }
        // released while on: off when the hold time is over
        now = 1000 + 3 * row.period + 10;
        // The release comes 10 into the fourth on phase, at 1310 in the first row. It cancels the
        // next on, but the off value still waits until 1350 so that the last pulse has its full
        // length.
        release (*view);
        EXPECT_EQ (view->XgetNextOn(), 0);
        fireAt (*view, 1000 + 3 * row.period + row.onFor);
        expected.push_back (0);
        EXPECT_EQ (view->sent, expected);
        EXPECT_FALSE (view->isTimerRunning());
    }
}

TEST_F (ButtonView, releasing_when_already_off_sends_nothing_and_reverse_swaps_on_and_off)
{
    Button button;
    auto view = buttonView (button, typed (11), 0);
    now = 1000;
    press (*view);
    // The model is set to off while the button is down, so the release finds nothing to switch
    // off: no second value and no timer, although the hold time has not passed.
    button.putValue (0);
    release (*view);
    EXPECT_EQ (view->sent, (std::vector<int> { 10 }));
    EXPECT_FALSE (view->isTimerRunning());

    Button reversed;
    // With REVERSE the on value is MIN and the off value is MAX. The view starts at 10, which is
    // off; the press sends 0, and the release 100 later, past the hold time, sends 10 at once.
    auto back = buttonView (reversed, typed (11, "REVERSE=\"TRUE\""), 10);
    EXPECT_FALSE (back->XisOnState());
    now = 2000;
    press (*back);
    EXPECT_TRUE (back->XisOnState());
    now = 2100;
    release (*back);
    EXPECT_EQ (back->sent, (std::vector<int> { 0, 10 }));
}

TEST_F (ButtonView, unknown_types_log_and_do_nothing)
{
    Button button;
    auto view = buttonView (button, typed (14, "VALUE=\"7\""), 0);
    // Drops what was logged while the view was made, so the exact list below covers only the
    // press, the release and the paint, in that order.
    log.clear();
    press (*view);
    release (*view);
    render (*view);
    EXPECT_EQ (lines(), (std::vector<std::string> {
                            "ERROR  |XGUIControlButtonComponent->xcontrolMouseDown: Unknown button type :14",
                            "ERROR  |XGUIControlButtonComponent->xcontrolMouseUp: Unknown button type :14",
                            "ERROR  |XGUIControlButtonComponent->paint: Unknown button type :14",
                        }));
    EXPECT_TRUE (view->sent.empty());
}

TEST_F (ButtonView, colours_by_type_and_state_at_the_centre)
{
    // component colour blue, off colour yellow; no text
    const juce::uint32 blue = 0xFF0000FF, yellow = 0xFFFFFF00;
    // Type 1 and type 4 at 10 show green and red of their own and ignore the component colour. The
    // types that switch show blue when on and yellow when off, while types 2, 3 and 9 are blue at
    // the values tried.
    const struct
    {
        int type, value;
        juce::uint32 centre;
    } rows[] = {
        { 1, 0, 0xFF008000 }, { 2, 0, blue },          { 4, 10, 0xFFFF0000 },
        { 5, 10, blue },      { 5, 0, yellow },        { 9, 0, blue },
        { 10, 10, blue },     { 10, 0, yellow },       { 13, 10, blue },
        { 13, 0, yellow },    { 3, 10, blue },         { 6, 0, yellow },
        { 11, 10, blue },     { 11, 0, yellow },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "type " << row.type << " value " << row.value);
        Button button;
        // VALUE is -1, outside the range of 0 to 10, which keeps the dark wash for a differing
        // value out of the colours.
        auto view = buttonView (button, typed (row.type, "COMP_COLOR=\"blue\" BUTTON_OFF_COLOR=\"yellow\" VALUE=\"-1\""), row.value);
        const auto pixel = pixelOver (*view, 40, 20);
        EXPECT_TRUE (near (pixel, juce::Colour (row.centre), 6)) << pixel.toDisplayString (true);
    }
}

// An action button is darkened while the model's value differs from its VALUE, unless VALUE is -1;
// type 4 is darkened while it is off. Pressing lays pink over whatever is shown, washed or not.
TEST_F (ButtonView, the_off_wash_and_the_pressed_overlay)
{
    const struct
    {
        int type, value;
        const char* more;
        bool wash;
    } rows[] = {
        { 1, 0, "VALUE=\"7\"", true },  { 1, 7, "VALUE=\"7\"", false }, { 1, 0, "VALUE=\"-1\"", false },
        { 2, 3, "VALUE=\"7\"", true },  { 9, 3, "VALUE=\"7\"", true },  { 3, 3, "VALUE=\"7\"", true },
        { 3, 3, "VALUE=\"-1\"", false }, { 4, 0, "", true },            { 4, 10, "", false },
        { 5, 0, "VALUE=\"7\"", false }, { 10, 0, "VALUE=\"7\"", false }, { 13, 0, "", false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "type " << row.type << " value " << row.value << " " << row.more);
        Button button;
        // the same view unwashed: at the value that is neither off nor different
        auto view = buttonView (button, typed (row.type, juce::String ("COMP_COLOR=\"blue\" ") + row.more), row.value);
        const auto shown = pixelOver (*view, 40, 20);
        // Type 4 is unwashed at its on value 10, rows with VALUE 7 at 7, and the others at their
        // own value. Types 5 and 10 show that off looks like on when no BUTTON_OFF_COLOR is given:
        // their picture at 0 must match the one at 7.
        const int unwashedValue = row.type == 4 ? 10 : (juce::String (row.more).contains ("7") ? 7 : row.value);
        button.putValue (unwashedValue);
        const auto plain = pixelOver (*view, 40, 20);
        if (row.type != 4)
        {
            // The wash is black at half strength, so blue 0xFF0000FF comes out with its blue part
            // at about 0x80.
            EXPECT_TRUE (near (shown, row.wash ? over (plain, 0xFF000000, 0.5f) : plain, 3)) << shown.toDisplayString (true);
        }
        else
        {
            // Type 4 need not have the same base colour in both states, so the exact mix is not
            // computed, only whether the two pictures differ.
            EXPECT_EQ (near (shown, plain, 3), ! row.wash);
        }
        // shown was taken at this value, so it has to be back before the overlay is compared with
        // it.
        button.putValue (row.value);
        press (*view);
        EXPECT_TRUE (near (pixelOver (*view, 40, 20), over (shown, 0xFFFFC0CB, 0.4f), 3));
        release (*view);
    }
}

TEST_F (ButtonView, a_read_only_button_ignores_the_mouse_and_shows_the_stop_cursor)
{
    // The cursor is dereferenced below, so a null one has to end the test here.
    ASSERT_NE (XgetStopCursor(), nullptr);
    // One type from each family: action, toggle and hold.
    for (int type : { 1, 4, 11 })
    {
        Button button;
        auto view = buttonView (button, typed (type, "VALUE=\"7\" NON_CONTROLLABLE=\"TRUE\""), 0);
        EXPECT_TRUE (view->getMouseCursor() == XgetStopCursor()->cursor);
        press (*view);
        EXPECT_FALSE (view->XisPressed());
        release (*view);
        EXPECT_TRUE (view->sent.empty()) << type;
        EXPECT_FALSE (view->isTimerRunning());
    }
    Button live;
    auto view = buttonView (live, typed (1), 0);
    EXPECT_TRUE (view->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

namespace
{
    // A one-colour picture as PNG bytes.
    juce::MemoryBlock picture (juce::Colour colour)
    {
        // 4 by 2 has the same 2:1 shape as the 80 by 40 button.
        juce::Image image (juce::Image::ARGB, 4, 2, true);
        image.clear (image.getBounds(), colour);
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (image, png);
        return png.getMemoryBlock();
    }
}

TEST_F (ButtonView, pictures_from_their_data_their_name_or_the_blank_one)
{
    const auto red = picture (juce::Colours::red), green = picture (juce::Colours::lime);
    // The file is deleted when this object goes, at the end of the test, after the views that use
    // its path.
    const juce::TemporaryFile file (".png");
    ASSERT_TRUE (file.getFile().replaceWithData (green.getData(), green.getSize()));
    // Makes one attribute with a space at its end, so that several can be joined with +.
    const auto data = [] (const char* key, const juce::MemoryBlock& bytes) {
        return juce::String (key) + "=\"" + XPictureDataText::XencodePicture (bytes) + "\" ";
    };
    const struct
    {
        int type, value;
        juce::String pictures;
        juce::uint32 centre;   // 0: the blank picture (transparent) over the background
    } rows[] = {
        { 7, 0, data ("BUTTON_IMG_DATA", red), 0xFFFF0000 },
        { 7, 10, data ("BUTTON_IMG_DATA", red), 0xFFFF0000 },
        { 8, 0, data ("BUTTON_IMG_DATA", red) + data ("BUTTON_ON_IMG_DATA", green), 0xFFFF0000 },
        { 8, 10, data ("BUTTON_IMG_DATA", red) + data ("BUTTON_ON_IMG_DATA", green), 0xFF00FF00 },
        { 12, 10, "BUTTON_ON_IMG_NAME=\"" + file.getFile().getFullPathName() + "\"", 0xFF00FF00 },
        { 12, 0, "BUTTON_ON_IMG_NAME=\"" + file.getFile().getFullPathName() + "\"", 0 },
        { 7, 0, {}, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "type " << row.type << " value " << row.value);
        Button button;
        auto view = buttonView (button, typed (row.type, row.pictures), row.value);
        // Holds for the rows without an off picture too, where the blank one stands in.
        EXPECT_TRUE (view->XgetOffImage().isValid());
        // Both points are read over white. A transparent picture must leave the centre looking
        // like this other point of the button.
        const auto background = pixelOver (*view, 20, 10, juce::Colours::white);
        const auto pixel = pixelOver (*view, 40, 20, juce::Colours::white);
        if (row.centre == 0)
            EXPECT_TRUE (near (pixel, background, 3)) << pixel.toDisplayString (true);
        else
            EXPECT_TRUE (near (pixel, juce::Colour (row.centre), 3)) << pixel.toDisplayString (true);
    }
}

TEST_F (ButtonView, made_by_the_factory_from_the_button_model)
{
    // The type numbers are written out, so a change to the registered model or view number fails
    // here. The view is declared after the model and is therefore destroyed first.
    std::unique_ptr<XBaseObject> model (XBaseObject::XcreateObject (112005, nullptr));
    ASSERT_NE (model, nullptr);
    EXPECT_EQ (model->XgetViewTypeID(), 501303);
    std::unique_ptr<XBaseObject> view (model->XcreateViewObject (&canvas));
    EXPECT_NE (dynamic_cast<XGUIControlButtonComponent*> (view.get()), nullptr);
}

TEST_F (ButtonView, the_detail_config_row_marks_toggle_and_hold_buttons)
{
    for (int type = 1; type <= 13; ++type)
    {
        Button button;
        auto view = buttonView (button, typed (type), 0);
        // The same split as in the sending test: types 1, 2, 3, 7 and 9 are plain actions and give
        // false, the others true.
        const bool toggleOrHold = type == 4 || type == 5 || type == 6 || type == 8 || type >= 10;
        EXPECT_EQ (view->XgetDetailConfigFirstOption(), toggleOrHold) << type;
        EXPECT_TRUE (view->XgetDetailConfigSecondOption()) << type;
    }
}
