/*
 * Sends mouse input through a test window to a sizable view and checks the calls its canvas
 * records, the view's position and the choices made in its popup menu. The fixture places an 80 x
 * 60 view at (100, 100) on the canvas, and the tests press at points given in the view's own
 * coordinates. By default the tests compare the recorded calls; with the canvas set to acting, one
 * checks the moved view and its model instead. Input and menu choices need the message loop to run
 * before their effects are checked.
 */
#include "ViewsFixture.h"

using namespace viewtest;

namespace
{
    // A view on a canvas in the test window, driven through the window's peer.
    class XGUISizableMouse : public ViewsFixture
    {
    protected:
        void SetUp() override
        {
            ViewsFixture::SetUp();
            window.add (canvas.editorComponent);
            m = model (100, 100, 80, 60);
            view = addedView (m.get(), canvas);
            morixtest::settle();
        }

        void TearDown() override
        {
            // An open menu is closed, and its dismissal delivered, while the view still exists.
            juce::PopupMenu::dismissAllActiveMenus();
            morixtest::settle();
            view.reset();
            ViewsFixture::TearDown();
        }

        juce::Point<float> inView (float x, float y) const
        {
            // Converts from the view's space to the window's at the time of the call, so the
            // points of a drag are fixed before the view starts to move.
            return window.getLocalPoint (view.get(), juce::Point<float> (x, y));
        }

        // Picks the first item of the open popup menu with the keyboard, as a
        // user would, and lets the choice arrive.
        static bool chooseFirstMenuItem()
        {
            auto* menu = juce::Component::getCurrentlyModalComponent();
            if (menu == nullptr)
                return false;
            // Nothing is highlighted in a newly opened menu, so one step down lands on the first
            // item.
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            morixtest::settle();
            return true;
        }

        static Call call (int operation, XGUIComponent* v, std::vector<int> values = {})
        {
            return { operation, {}, v, std::move (values) };
        }

        // Members are destroyed in reverse order: the view goes before its model, the canvas and
        // the window.
        morixtest::TestWindow window { 600, 400 };
        FakeViewCanvas canvas;
        std::unique_ptr<XSizableComponent> m;
        std::unique_ptr<SizableView> view;
    };
}

TEST_F (XGUISizableMouse, a_press_selects_and_starts_a_move_a_drag_moves_by_the_distance_a_release_ends_it)
{
    peermouse::pressDragRelease (window, inView (10, 10), { inView (13.4f, 11.0f), inView (22.0f, 17.0f) });
    morixtest::settle();
    // Distances count from the press, not from the previous drag point, and arrive whole: 13.4 -
    // 10 gives 3, then 22 - 10 gives 12.
    const std::vector<Call> expected { call (6, view.get()), call (31, view.get()), call (33, view.get(), { 3, 1, 0, 0 }),
                                       call (33, view.get(), { 12, 7, 0, 0 }), call (32, view.get()) };
    EXPECT_EQ (canvas.calls, expected);

    // With the control key the press toggles instead.
    canvas.clear();
    // Keeps the next press from counting as the second click of a double click.
    pauseBetweenClicks();
    {
        HeldKeys ctrl (juce::ModifierKeys::ctrlModifier);
        peermouse::pressDragRelease (window, inView (10, 10));
        morixtest::settle();
    }
    EXPECT_EQ (canvas.calls, (std::vector<Call> { call (8, view.get()), call (31, view.get()), call (32, view.get()) }));
}

TEST_F (XGUISizableMouse, the_acting_canvas_moves_the_selected_view_with_the_mouse)
{
    canvas.acting = true;
    peermouse::pressDragRelease (window, inView (10, 10), { inView (20, 15), inView (40, 25) });
    morixtest::settle();
    // The last drag point decides: 100 + (40 - 10) = 130 and 100 + (25 - 10) = 115.
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (130, 115, 80, 60));
    EXPECT_EQ (m->XgetX(), 130);
    EXPECT_TRUE (view->XisSelected());
    EXPECT_EQ (view->XgetThumb (0)->getBounds(), juce::Rectangle<int> (130, 115, 8, 8));
}

TEST_F (XGUISizableMouse, a_double_click_asks_the_canvas_to_open_what_is_behind_the_view)
{
    peermouse::pressDragRelease (window, inView (30, 30));
    peermouse::pressDragRelease (window, inView (30, 30));
    morixtest::settle();
    // Only the calls with 19 are compared, so those made by the presses themselves don't matter
    // here.
    EXPECT_EQ (canvas.callsOf (19), (std::vector<Call> { call (19, view.get()) }));
}

TEST_F (XGUISizableMouse, a_right_press_selects_and_the_popup_choice_reaches_the_view)
{
    view->menuItems = { 41, 42 };
    peermouse::pressDragRelease (window, inView (30, 30), {}, juce::ModifierKeys::rightButtonModifier);
    morixtest::settle();
    // Selected and shown in the property panel, no move for the right button.
    EXPECT_EQ (canvas.calls, (std::vector<Call> { call (6, view.get()), call (4, view.get()) }));
    EXPECT_TRUE (view->performed.empty());   // shown, not yet chosen

    ASSERT_TRUE (chooseFirstMenuItem());
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! view->performed.empty(); }, 2000));
    EXPECT_EQ (view->performed, std::vector<int> { 41 });

    // A view without a menu shows none.
    pauseBetweenClicks();
    view->fillAnswer = false;
    view->performed.clear();
    peermouse::pressDragRelease (window, inView (30, 30), {}, juce::ModifierKeys::rightButtonModifier);
    morixtest::settle();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (XGUISizableMouse, a_view_deleted_while_its_popup_is_open_is_not_called_when_the_user_chooses)
{
    view->menuItems = { 43 };
    peermouse::pressDragRelease (window, inView (30, 30), {}, juce::ModifierKeys::rightButtonModifier);
    morixtest::settle();
    ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);

    view.reset();
    ASSERT_TRUE (chooseFirstMenuItem());
    // No event marks a choice that goes nowhere, so the loop runs for a fixed time to let a late
    // call show up.
    morixtest::runMessageLoopFor (100);
    EXPECT_TRUE (errors().empty());   // the base would have logged the id
}
