// The dial's thumbs and its list box: cursors, shapes, hit areas, drawing,
// and the mouse through the window's peer (speed factors, the first drag at
// once and the later ones through the mouse-move filter, Ctrl to the owner).
#include "PanelViewsFixture.h"
#include "ui/kit/XMouseMoveEventFilter.h"
#include "ui/panelviews/XControlSliderThumb.h"
#include <cmath>

namespace controlsliderthumbtest
{

using namespace panelviewtest;

namespace
{
    // Keyboard modifiers held while the mouse is used (the peer takes only
    // the buttons from a mouse event).
    struct HeldKeys
    {
        explicit HeldKeys (juce::ModifierKeys keys) : saved (juce::ModifierKeys::currentModifiers)
        {
            juce::ModifierKeys::currentModifiers = keys;
        }
        ~HeldKeys() { juce::ModifierKeys::currentModifiers = saved; }
        juce::ModifierKeys saved;
    };

    struct ThumbAction
    {
        int type, action, dx, dy;
        bool operator== (const ThumbAction& o) const { return type == o.type && action == o.action && dx == o.dx && dy == o.dy; }
        friend void PrintTo (const ThumbAction& a, std::ostream* os) { *os << a.type << "/" << a.action << " " << a.dx << "," << a.dy; }
    };

    // An owner view that keeps what its thumbs tell it.
    struct Owner : XGUIControlComponent
    {
        Owner() : XGUIControlComponent (nullptr) { setBounds (0, 0, 300, 200); }
        void XperformThumbAction (int type, int action, int dx, int dy, int) override { actions.push_back ({ type, action, dx, dy }); }
        void XhandleChildMouseEvent (int kind, const juce::MouseEvent&) override { childEvents.push_back (kind); }
        std::vector<ThumbAction> actions;
        std::vector<int> childEvents;
    };

    class SliderThumb : public PanelViewsTest
    {
    protected:
        void SetUp() override
        {
            PanelViewsTest::SetUp();
            window.add (owner);
        }
        void TearDown() override
        {
            window.removeChildComponent (&owner);
            XMouseMoveEventFilter::XgetInstance()->XstopFilter();
            PanelViewsTest::TearDown();
        }
        std::unique_ptr<XControlSliderThumb> placed (int type, int w, int h, bool nonControllable = false)
        {
            auto thumb = std::make_unique<XControlSliderThumb> (type, &owner, nonControllable);
            owner.addAndMakeVisible (thumb.get());
            thumb->XsetThumbPosition (20, 30);
            thumb->XsetThumbSize (w, h);
            return thumb;
        }
        void send (juce::Component& c, int x, int y, juce::ModifierKeys mods)
        {
            peermouse::send (window, inWindow (c, x, y), mods);
        }
        // Clicks that many times at a point, then holds the button down
        // there; long after the clicks before, so that they do not count.
        void clickThenHold (juce::Component& c, int clicks, int x, int y, juce::ModifierKeys held = juce::ModifierKeys::leftButtonModifier)
        {
            peermouse::clock() += 5000;
            send (c, x, y, {});
            for (int i = 1; i < clicks; ++i)
            {
                send (c, x, y, juce::ModifierKeys::leftButtonModifier);
                send (c, x, y, {});
            }
            send (c, x, y, held);
        }

        Owner owner;
        const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
    };
}

TEST_F (SliderThumb, cursor_by_type_and_the_stop_cursor_when_not_controllable)
{
    using C = juce::MouseCursor;
    const struct
    {
        int type;
        C::StandardCursorType cursor;
    } rows[] = {
        { 7, C::UpDownResizeCursor },      { 8, C::LeftRightResizeCursor },  { 9, C::UpDownResizeCursor },
        { 10, C::UpDownResizeCursor },     { 11, C::LeftRightResizeCursor }, { 12, C::PointingHandCursor },
        { 13, C::PointingHandCursor },     { 14, C::PointingHandCursor },    { 15, C::PointingHandCursor },
        { 16, C::PointingHandCursor },     { 18, C::UpDownResizeCursor },    { 19, C::LeftRightResizeCursor },
        { 20, C::UpDownResizeCursor },
    };
    ASSERT_NE (XgetStopCursor(), nullptr);
    for (const auto& row : rows)
    {
        XControlSliderThumb thumb (row.type, &owner, false);
        EXPECT_TRUE (thumb.getMouseCursor() == C (row.cursor)) << row.type;
        thumb.XsetNonControllable (true);
        EXPECT_TRUE (thumb.getMouseCursor() == XgetStopCursor()->cursor) << row.type;
        thumb.XsetNonControllable (false);
        EXPECT_TRUE (thumb.getMouseCursor() == C (row.cursor)) << row.type;
        XControlSliderThumb born (row.type, &owner, true);
        EXPECT_TRUE (born.getMouseCursor() == XgetStopCursor()->cursor) << row.type;
    }
    EXPECT_TRUE (lines().empty());
}

TEST_F (SliderThumb, an_invalid_type_logs_at_construction_state_and_paint)
{
    for (int type : { 0, 6, 17, 21 })
    {
        log.clear();
        XControlSliderThumb thumb (type, &owner, false);
        thumb.XsetThumbSize (20, 20);
        thumb.XsetNonControllable (true);
        render (thumb);
        const std::vector<std::string> expected {
            "ERROR  |XControlSliderThumb->XControlSliderThumb: Invalid thumb type!",
            "ERROR  |XControlSliderThumb->XsetNonControllable: Invalid thumb type!",
            "ERROR  |XControlSliderThumb->paint: Invalid thumb type!",
        };
        EXPECT_EQ (lines(), expected) << type;
    }
}

TEST_F (SliderThumb, step_buttons_are_triangles_pointing_their_way)
{
    // 30 x 20: up (5, 15), (15, 5), (25, 15); down (5, 5), (25, 5), (15, 15)
    XControlSliderThumb up (12, &owner, false), down (13, &owner, false), speed (14, &owner, false);
    for (auto* t : { &up, &down, &speed })
        t->XsetThumbSize (30, 20);
    EXPECT_EQ (up.XgetArrowPath().getBounds(), juce::Rectangle<float> (5.0f, 5.0f, 20.0f, 10.0f));
    EXPECT_EQ (down.XgetArrowPath().getBounds(), juce::Rectangle<float> (5.0f, 5.0f, 20.0f, 10.0f));
    EXPECT_TRUE (up.XgetArrowPath().contains (15.0f, 7.0f));
    EXPECT_FALSE (up.XgetArrowPath().contains (7.0f, 7.0f));
    EXPECT_TRUE (down.XgetArrowPath().contains (15.0f, 13.0f));
    EXPECT_FALSE (down.XgetArrowPath().contains (7.0f, 13.0f));
    EXPECT_TRUE (speed.XgetArrowPath().isEmpty());

    // drawn in dark slate, nothing outside the triangle
    const auto image = render (up);
    EXPECT_EQ (image.getPixelAt (15, 12), juce::Colour (0xFF2F4F4F));
    EXPECT_EQ (image.getPixelAt (6, 6).getAlpha(), 0);
    // a new size rebuilds the triangle
    up.XsetThumbSize (40, 40);
    EXPECT_EQ (up.XgetArrowPath().getBounds(), juce::Rectangle<float> (5.0f, 5.0f, 30.0f, 30.0f));
}

TEST_F (SliderThumb, round_knobs_hit_only_inside_half_the_width)
{
    const struct
    {
        int x, y;
        bool hit;
    } points[] = { { 20, 20, true }, { 39, 20, true }, { 20, 1, true }, { 2, 2, false }, { 38, 38, false }, { 35, 35, false }, { 33, 33, true } };
    for (int type : { 9, 20 })
    {
        XControlSliderThumb knob (type, &owner, false);
        knob.XsetThumbSize (40, 40);
        for (const auto& p : points)
            EXPECT_EQ (knob.hitTest (p.x, p.y), p.hit) << type << " " << p.x << "," << p.y;
    }
    XControlSliderThumb cap (7, &owner, false);
    cap.XsetThumbSize (40, 40);
    EXPECT_TRUE (cap.hitTest (1, 1));
}

TEST_F (SliderThumb, the_pointer_dot_runs_over_270_degrees)
{
    // w = 40: k = 16, the dot's centre at ((cos a + 1) 16 + 4, (1 - sin a) 16 + 4), a = 1.5 pi f - pi / 4
    const struct
    {
        float fraction;
        int cx, cy;   // where the green dot is drawn
        const char* where;
    } rows[] = {
        { 0.0f, 31, 31, "lower right" },
        { 0.5f, 20, 4, "top" },
        { 1.0f, 9, 31, "lower left" },
    };
    for (int type : { 9, 20 })
        for (const auto& row : rows)
        {
            XControlSliderThumb knob (type, &owner, false);
            knob.XsetThumbSize (40, 40);
            knob.XsetFraction (row.fraction);
            const auto image = render (knob);
            EXPECT_EQ (image.getPixelAt (row.cx, row.cy), juce::Colour (0xFF008000)) << type << " " << row.where;
            for (const auto& other : rows)
                if (&other != &row)
                    EXPECT_NE (image.getPixelAt (other.cx, other.cy), juce::Colour (0xFF008000)) << type << " " << row.where;
        }
}

TEST_F (SliderThumb, drawing_per_type_at_named_pixels)
{
    const juce::Colour fill (0xFF123456), second (0xFFABCDEF);
    const struct
    {
        int type, w, h;
        float fraction;
        bool selected;
        int x, y;
        juce::uint32 colour;
    } rows[] = {
        { 7, 30, 20, 0, false, 1, 10, 0xFF555555 },    // left strip
        { 7, 30, 20, 0, false, 15, 9, 0xFFFFFFFF },    // grip bar (7, 8, 17, 4)
        { 8, 20, 30, 0, false, 9, 15, 0xFFFFFFFF },    // grip bar (8, 7, 4, 17)
        { 9, 40, 40, 0.5f, false, 3, 20, 0xFF555555 }, // outer ring
        { 10, 10, 52, 0.5f, false, 5, 25, 0xFF008000 },// level line at y = 0.5 x 50
        { 10, 10, 52, 0.5f, false, 5, 40, 0x00000000 },
        { 14, 30, 20, 0, false, 2, 2, 0xFF000000 },
        { 15, 30, 20, 0, true, 2, 2, 0xFF2F4F4F },
        { 18, 30, 20, 0, false, 15, 10, 0xFF123456 },  // body in the fill colour
        { 18, 30, 20, 0, false, 15, 1, 0xFFABCDEF },   // outline in the second colour
        { 20, 40, 40, 0.5f, false, 3, 20, 0xFFABCDEF },// outer ring in the second colour
        { 20, 40, 40, 0.5f, false, 12, 20, 0xFF123456 },
    };
    for (const auto& row : rows)
    {
        XControlSliderThumb thumb (row.type, &owner, false);
        thumb.XsetThumbSize (row.w, row.h);
        thumb.XsetFraction (row.fraction);
        thumb.XsetSelected (row.selected);
        thumb.XsetColours (fill, second);
        const auto pixel = render (thumb).getPixelAt (row.x, row.y);
        EXPECT_TRUE (near (pixel, juce::Colour (row.colour))) << row.type << " at " << row.x << "," << row.y << ": "
                                                             << pixel.toDisplayString (true);
    }
    // the speed buttons' white text
    XControlSliderThumb ten (16, &owner, false);
    ten.XsetThumbSize (40, 24);
    const auto image = render (ten);
    bool white = false;
    for (int x = 0; x < 40 && ! white; ++x)
        for (int y = 0; y < 24 && ! white; ++y)
            white = image.getPixelAt (x, y).getBrightness() > 0.9f;
    EXPECT_TRUE (white);
}

TEST_F (SliderThumb, speed_factor_from_the_clicks_shows_in_the_overlay_colour)
{
    // a horizontal bar at fraction 0.5 over black: the overlay covers its left half
    const struct
    {
        int clicks;
        int factor;
        juce::uint32 colour;
        float alpha;
    } rows[] = { { 1, 1, 0xFFFFC0CB, 0.4f }, { 2, 8, 0xFFFF0000, 0.3f }, { 3, 16, 0xFFFF0000, 0.5f } };
    for (const auto& row : rows)
    {
        auto bar = placed (11, 100, 20);
        bar->XsetFraction (0.5f);
        clickThenHold (*bar, row.clicks, 70, 10);
        EXPECT_TRUE (bar->XisDragging());
        EXPECT_EQ (bar->XgetSpeedFactor(), row.factor) << row.clicks;
        EXPECT_TRUE (near (pixelOver (*bar, 25, 10), over (juce::Colours::black, row.colour, row.alpha))) << row.clicks;
        EXPECT_EQ (pixelOver (*bar, 75, 10), juce::Colours::black) << row.clicks;
        send (*bar, 70, 10, {});
        EXPECT_FALSE (bar->XisDragging());
        EXPECT_EQ (bar->XgetSpeedFactor(), 1);
        EXPECT_EQ (pixelOver (*bar, 25, 10), juce::Colours::black);
    }
}

TEST_F (SliderThumb, drags_reach_the_owner_divided_by_the_factor)
{
    // vertical level bars slow down eight times more
    const struct
    {
        int type, clicks, factor;
    } rows[] = { { 9, 1, 1 }, { 9, 2, 8 }, { 9, 3, 16 }, { 10, 1, 8 }, { 10, 2, 64 }, { 10, 3, 128 } };
    auto* filter = XMouseMoveEventFilter::XgetInstance();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.type << " clicks " << row.clicks);
        owner.actions.clear();
        auto thumb = placed (row.type, 40, 40);
        clickThenHold (*thumb, row.clicks, 20, 20);
        EXPECT_EQ (thumb->XgetSpeedFactor(), row.factor);
        ASSERT_FALSE (owner.actions.empty());
        EXPECT_EQ (owner.actions.back(), (ThumbAction { row.type, 0, 0, 0 }));
        owner.actions.clear();

        // the first drag at once
        send (*thumb, 20, 20 + 3 * row.factor, left);
        ASSERT_EQ (owner.actions.size(), 1u);
        EXPECT_EQ (owner.actions[0], (ThumbAction { row.type, 2, 0, 3 }));
        // later ones wait for the filter, which hands on the latest
        send (*thumb, 20, 20 + 5 * row.factor, left);
        send (*thumb, 20 + 2 * row.factor, 20 + 7 * row.factor, left);
        EXPECT_EQ (owner.actions.size(), 1u);
        EXPECT_TRUE (filter->XisPending());
        EXPECT_TRUE (morixtest::runMessageLoopUntil ([this] { return owner.actions.size() == 2; }, 2000));
        EXPECT_EQ (owner.actions[1], (ThumbAction { row.type, 2, 2, 7 }));

        // the release stops the filter: a pending drag is dropped
        send (*thumb, 20, 20 + 9 * row.factor, left);
        EXPECT_TRUE (filter->XisPending());
        send (*thumb, 20, 20 + 9 * row.factor, {});
        EXPECT_FALSE (filter->XisPending());
        EXPECT_EQ (owner.actions.back(), (ThumbAction { row.type, 1, 0, 0 }));
        morixtest::runMessageLoopFor (60);
        EXPECT_EQ (owner.actions.size(), 3u);
    }
}

TEST_F (SliderThumb, the_filter_passes_only_drags_of_a_controllable_thumb)
{
    auto thumb = placed (7, 30, 20);
    clickThenHold (*thumb, 1, 10, 10);
    owner.actions.clear();
    thumb->XmouseFilterEventCallback (1, 4, 4, 0, 0);
    EXPECT_TRUE (owner.actions.empty());
    thumb->XmouseFilterEventCallback (3, 4, 6, 0, 0);
    EXPECT_EQ (owner.actions, (std::vector<ThumbAction> { { 7, 2, 4, 6 } }));
    thumb->XsetNonControllable (true);
    thumb->XmouseFilterEventCallback (3, 5, 5, 0, 0);
    EXPECT_EQ (owner.actions.size(), 1u);
    thumb->XsetNonControllable (false);
    send (*thumb, 10, 10, {});
}

TEST_F (SliderThumb, ctrl_goes_to_the_owner_and_a_non_controllable_thumb_ignores_the_mouse)
{
    auto thumb = placed (9, 40, 40);
    {
        HeldKeys keys (juce::ModifierKeys::ctrlModifier);
        const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
        send (*thumb, 20, 20, {});
        send (*thumb, 20, 20, ctrl);
        send (*thumb, 25, 30, ctrl);
        send (*thumb, 25, 30, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    }
    EXPECT_EQ (owner.childEvents, (std::vector<int> { 1, 3, 0 }));
    EXPECT_TRUE (owner.actions.empty());
    EXPECT_FALSE (thumb->XisDragging());

    owner.childEvents.clear();
    auto stopped = placed (7, 40, 40, true);
    peermouse::pressDragRelease (window, inWindow (*stopped, 20, 20), { inWindow (*stopped, 20, 30) });
    EXPECT_TRUE (owner.actions.empty());
    EXPECT_TRUE (owner.childEvents.empty());
    EXPECT_FALSE (XMouseMoveEventFilter::XgetInstance()->XisPending());
    // the right button moves nothing either
    peermouse::pressDragRelease (window, inWindow (*thumb, 20, 20), { inWindow (*thumb, 20, 30) },
                                 juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (owner.actions.empty());
}

TEST_F (SliderThumb, the_list_box_sends_a_ctrl_press_to_the_owner_and_opens_otherwise)
{
    XControlComboBox list (&owner);
    list.addItem ("one", 1);
    list.addItem ("two", 2);
    list.setBounds (20, 100, 120, 24);
    owner.addAndMakeVisible (list);
    {
        HeldKeys keys (juce::ModifierKeys::ctrlModifier);
        const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
        send (list, 60, 12, {});
        send (list, 60, 12, ctrl);
        send (list, 60, 12, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    }
    morixtest::runMessageLoopFor (50);
    EXPECT_EQ (owner.childEvents, (std::vector<int> { 1 }));
    EXPECT_FALSE (list.isPopupActive());

    peermouse::click (window, list);
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&list] { return list.isPopupActive(); }, 2000));
    EXPECT_EQ (owner.childEvents.size(), 1u);
    list.hidePopup();
    juce::PopupMenu::dismissAllActiveMenus();
    morixtest::runMessageLoopFor (50);
    owner.removeChildComponent (&list);
}

// A change of the hierarchy above a thumb inside its owner keeps the place
// and size the owner gave it (a framework drawable would go to the parent's
// top-left corner: the knob sat off until the dial was laid out again).
// Outside its owner the thumb is placed as a plain drawable rectangle going
// through the same changes.
TEST_F (SliderThumb, a_change_of_hierarchy_keeps_the_thumb_in_its_owner_and_places_it_as_a_drawable_elsewhere)
{
    const struct { int type, x, y, w, h; } rows[] = { { 9, 3, 3, 40, 40 }, { 10, 87, 3, 10, 54 }, { 18, 20, 30, 64, 25 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.type);
        XControlSliderThumb thumb (row.type, &owner, false);
        juce::DrawableRectangle plain;
        juce::Component plainOwner;
        plainOwner.setBounds (owner.getBounds());
        using Pair = std::pair<juce::DrawableRectangle*, juce::Component*>;
        for (auto [drawable, parent] : { Pair { &thumb, &owner }, Pair { &plain, &plainOwner } })
        {
            parent->addAndMakeVisible (drawable);
            drawable->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, (float) row.w, (float) row.h)));
            drawable->setBounds (row.x, row.y, row.w, row.h);
        }
        ASSERT_EQ (thumb.getBounds(), plain.getBounds());

        // The owner moves under another parent and back.
        const juce::Rectangle<int> placed (row.x, row.y, row.w, row.h);
        juce::Component grandparent;
        grandparent.addChildComponent (owner);
        EXPECT_EQ (thumb.getBounds(), placed);
        window.add (owner);
        EXPECT_EQ (thumb.getBounds(), placed);

        // Outside its owner the thumb is a drawable like any other.
        thumb.setBounds (row.x, row.y, row.w, row.h);
        plain.setBounds (row.x, row.y, row.w, row.h);
        juce::DrawableComposite group;
        group.addAndMakeVisible (thumb);
        group.addAndMakeVisible (plain);
        EXPECT_EQ (thumb.getBounds(), plain.getBounds());
        group.removeChildComponent (&thumb);
        group.removeChildComponent (&plain);
        EXPECT_EQ (thumb.getBounds(), plain.getBounds());
        owner.removeChildComponent (&thumb);
    }
}

// Sized inside its owner, a thumb answers for the drawable's rectangle it
// has not set yet (bounds, outline) as a plain drawable rectangle of that
// size does, and once it leaves the owner, for a drawable group or for no
// parent, it is placed as that drawable is.
TEST_F (SliderThumb, a_thumb_sized_in_its_owner_answers_and_is_placed_elsewhere_as_a_drawable_of_its_size)
{
    const struct { int type, x, y, w, h; } rows[] = {
        { 9, 3, 3, 40, 40 }, { 10, 87, 3, 10, 54 }, { 12, 3, 3, 18, 34 }, { 18, 20, 30, 64, 25 }, { 8, 5, 6, 0, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "type " << row.type << " " << row.w << " x " << row.h);
        XControlSliderThumb thumb (row.type, &owner, false);
        owner.addAndMakeVisible (thumb);
        thumb.XsetThumbPosition (row.x, row.y);
        // Sized twice, as a layout at another size and then at the final one does.
        thumb.XsetThumbSize (row.w + 7, row.h + 3);
        thumb.XsetThumbSize (row.w, row.h);
        EXPECT_EQ (thumb.getBounds(), juce::Rectangle<int> (row.x, row.y, row.w, row.h));

        juce::DrawableRectangle plain;
        plain.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, (float) row.w, (float) row.h)));
        EXPECT_EQ (thumb.getDrawableBounds(), plain.getDrawableBounds());
        EXPECT_EQ (thumb.getOutlineAsPath().getBounds(), plain.getOutlineAsPath().getBounds());
        EXPECT_TRUE (thumb.getOutlineAsPath() == plain.getOutlineAsPath()) << thumb.getOutlineAsPath().toString();

        // Into a drawable group beside the plain drawable at the same place.
        plain.setBounds (thumb.getBounds());
        juce::DrawableComposite group;
        group.addAndMakeVisible (thumb);
        group.addAndMakeVisible (plain);
        EXPECT_EQ (thumb.getBounds(), plain.getBounds());
        EXPECT_EQ (thumb.getRectangle(), plain.getRectangle());
        group.removeChildComponent (&thumb);
        group.removeChildComponent (&plain);
        EXPECT_EQ (thumb.getBounds(), plain.getBounds());
        EXPECT_EQ (thumb.getDrawableBounds(), plain.getDrawableBounds());
    }
}

// The framework's list makes a new text label at every change of the
// hierarchy above it; this one only when the look-and-feel it inherits
// changes, and the label is still made by the look-and-feel in force.
TEST_F (SliderThumb, the_list_box_makes_its_text_label_again_only_for_another_look_and_feel)
{
    struct CountingLookAndFeel : juce::LookAndFeel_V4
    {
        juce::Label* createComboBoxTextBox (juce::ComboBox& box) override
        {
            ++made;
            auto* label = juce::LookAndFeel_V4::createComboBoxTextBox (box);
            label->setFont (juce::Font (31.0f));
            return label;
        }
        int made = 0;
    };
    const auto labelOf = [] (juce::ComboBox& box) -> juce::Label*
    {
        for (auto* child : box.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    };

    XControlComboBox list (&owner);
    list.addItem ("one", 1);
    list.setSelectedId (1, juce::dontSendNotification);
    auto* first = labelOf (list);
    ASSERT_NE (first, nullptr);
    juce::Component holder, aside;
    holder.addAndMakeVisible (list);
    aside.addChildComponent (holder);
    aside.removeChildComponent (&holder);
    EXPECT_EQ (labelOf (list), first);
    EXPECT_EQ (labelOf (list)->getText(), "one");

    // A colour of its own still makes the label anew, in that colour.
    list.setColour (juce::ComboBox::textColourId, juce::Colour (0xff123456));
    ASSERT_NE (labelOf (list), nullptr);
    EXPECT_EQ (labelOf (list)->findColour (juce::Label::textColourId), juce::Colour (0xff123456));

    // Under a parent with another look-and-feel the label is that one's.
    CountingLookAndFeel other;
    juce::Component styled;
    styled.setLookAndFeel (&other);
    styled.addChildComponent (list);
    EXPECT_EQ (other.made, 1);
    ASSERT_NE (labelOf (list), nullptr);
    EXPECT_EQ (labelOf (list)->getFont().getHeight(), 31.0f);
    EXPECT_EQ (labelOf (list)->getText(), "one");
    EXPECT_EQ (labelOf (list)->findColour (juce::Label::textColourId), juce::Colour (0xff123456));
    juce::Component outer;
    outer.addChildComponent (styled);
    EXPECT_EQ (other.made, 1);

    // Back under a plain parent: the default look-and-feel's label again.
    holder.addAndMakeVisible (list);
    EXPECT_EQ (other.made, 1);
    ASSERT_NE (labelOf (list), nullptr);
    EXPECT_NE (labelOf (list)->getFont().getHeight(), 31.0f);
    EXPECT_EQ (labelOf (list)->getText(), "one");
    holder.removeChildComponent (&list);
    styled.setLookAndFeel (nullptr);
}

TEST_F (SliderThumb, the_list_takes_both_colours_with_one_new_label_which_shows_the_text_colour)
{
    struct CountingLookAndFeel : juce::LookAndFeel_V4
    {
        juce::Label* createComboBoxTextBox (juce::ComboBox& box) override
        {
            ++made;
            return juce::LookAndFeel_V4::createComboBoxTextBox (box);
        }
        int made = 0;
    };
    const auto labelOf = [] (juce::ComboBox& box) -> juce::Label*
    {
        for (auto* child : box.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    };
    CountingLookAndFeel look;
    juce::Component styled;
    styled.setLookAndFeel (&look);
    XControlComboBox list (&owner);
    list.addItem ("one", 1);
    list.setSelectedId (1, juce::dontSendNotification);
    styled.addAndMakeVisible (list);
    const int before = look.made;

    const struct
    {
        juce::uint32 background, text;
        int newLabels;
    } steps[] = {
        { 0xff202020, 0xffe0e0e0, 1 },   // both new
        { 0xff404040, 0xffe0e0e0, 0 },   // the background alone: no label anew
        { 0xff404040, 0xff00ff00, 1 },   // the text alone
        { 0xff404040, 0xff00ff00, 0 },   // nothing new
    };
    int made = before;
    for (const auto& step : steps)
    {
        list.XsetColours (juce::Colour (step.background), juce::Colour (step.text));
        EXPECT_EQ (look.made - made, step.newLabels) << std::hex << step.background << " " << step.text;
        made = look.made;
        EXPECT_EQ (list.findColour (juce::ComboBox::backgroundColourId), juce::Colour (step.background));
        ASSERT_NE (labelOf (list), nullptr);
        EXPECT_EQ (labelOf (list)->findColour (juce::Label::textColourId), juce::Colour (step.text));
        EXPECT_EQ (labelOf (list)->getText(), "one");
    }
    // A background set alone afterwards, the framework's way, still reaches the list.
    list.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff606060));
    EXPECT_EQ (list.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xff606060));
    EXPECT_EQ (labelOf (list)->findColour (juce::Label::textColourId), juce::Colour (0xff00ff00));
    styled.removeChildComponent (&list);
    styled.setLookAndFeel (nullptr);
}

} // namespace controlsliderthumbtest
