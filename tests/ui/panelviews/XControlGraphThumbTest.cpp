// The band handles of the graph view: extents, labels, side handles, hit
// areas, drawing, and the mouse through the window's peer (centre drags
// with their speed factor, side drags clamped to the knob's ends).
#include "PanelViewsFixture.h"
#include "ui/kit/XMouseMoveEventFilter.h"
#include "ui/panelviews/XControlGraphThumb.h"
#include "ui/panelviews/XControlSliderThumb.h"

using namespace panelviewtest;

namespace
{
    // One recorded call of XgraphThumbEvent. In these tests event 0 comes with a press on the
    // centre, 2 with a drag and 1 with the release. thumbClass is the type the handle was built
    // with. dx and dy are the distance from the press, already divided by the speed factor, and
    // are 0 for press and release.
    struct Event
    {
        int event, thumbClass, kind, band, dx, dy;
        bool operator== (const Event& o) const
        {
            return event == o.event && thumbClass == o.thumbClass && kind == o.kind && band == o.band && dx == o.dx && dy == o.dy;
        }
        // A friend in the struct's scope, so that GoogleTest finds it by argument-dependent lookup
        // and a failed comparison shows the fields, such as "2 c3 k0 b2 4,-2", instead of raw
        // bytes.
        friend void PrintTo (const Event& e, std::ostream* os)
        {
            *os << e.event << " c" << e.thumbClass << " k" << e.kind << " b" << e.band << " " << e.dx << "," << e.dy;
        }
    };

    // The graph view's side of the handles, on a component of its own.
    struct Owner : juce::Component, XControlGraphThumbOwner
    {
        // The size puts the point (300, 150), where the tests centre their handles, in the middle
        // of the owner.
        Owner() { setBounds (0, 0, 600, 300); }
        void XgraphThumbEvent (int event, int thumbClass, int kind, int band, int dx, int dy) override
        {
            events.push_back ({ event, thumbClass, kind, band, dx, dy });
        }
        // Keeps the value alone. Centre drags must leave this list empty, and side drags must fill
        // it without adding to events.
        void XgraphThumbKnobChange (int, int, int, double value) override { knobs.push_back (value); }
        std::vector<Event> events;
        std::vector<double> knobs;
    };

    class GraphThumb : public PanelViewsTest
    {
    protected:
        void SetUp() override
        {
            PanelViewsTest::SetUp();
            window.add (owner);
        }
        void TearDown() override
        {
            // The owner is a member of the fixture and outlives this call, so it is taken out of
            // the window before the base class tears down. The filter is reached through
            // XgetInstance and not owned here, so a drag still waiting in it is stopped as well.
            window.removeChildComponent (&owner);
            XMouseMoveEventFilter::XgetInstance()->XstopFilter();
            PanelViewsTest::TearDown();
        }
        // Takes kind before band, while the constructor wants band before kind. The owner
        // component does not own the handle: the returned pointer does, and a juce component
        // leaves its parent when it is destroyed, so each loop pass starts without the handle of
        // the pass before.
        std::unique_ptr<XControlGraphThumb> placed (int type, int kind, int band, bool active)
        {
            auto thumb = std::make_unique<XControlGraphThumb> (type, &owner, band, kind, false);
            owner.addAndMakeVisible (thumb.get());
            thumb->XsetCentre (300, 150);
            thumb->XsetActive (active);
            return thumb;
        }
        // A point given relative to the handle's centre.
        void send (XControlGraphThumb& t, int dx, int dy, juce::ModifierKeys mods)
        {
            // Measured from the fixed point (300, 150) of the owner and not from t, so it suits
            // only a handle centred there.
            peermouse::send (window, inWindow (owner, 300 + dx, 150 + dy), mods);
        }
        // Ends with the button down, so the caller has to send the release. With clicks = 3 the
        // loop makes two whole clicks and the last send is the third press, which is the one that
        // sets the speed factor.
        void clickThenHold (XControlGraphThumb& t, int clicks, int dx, int dy)
        {
            // Moves the event time well past earlier clicks, so that they do not count towards
            // this multiple click.
            peermouse::clock() += 5000;
            send (t, dx, dy, {});
            for (int i = 1; i < clicks; ++i)
            {
                send (t, dx, dy, left);
                send (t, dx, dy, {});
            }
            send (t, dx, dy, left);
        }

        Owner owner;
        const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
    };
}

TEST_F (GraphThumb, extents_labels_and_cursors_by_type)
{
    using C = juce::MouseCursor;
    const struct
    {
        int type, kind, band;
        int activeWidth, activeHeight;
        const char* label;
        C::StandardCursorType cursor;
    } rows[] = {
        { 0, 7, 30, 42, 42, "31", C::UpDownResizeCursor },      { 1, 5, 0, 42, 42, "HP", C::LeftRightResizeCursor },
        { 1, 6, 0, 42, 42, "LP", C::LeftRightResizeCursor },    { 2, 0, 1, 42, 42, "2", C::UpDownLeftRightResizeCursor },
        { 3, 0, 7, 200, 40, "8", C::UpDownLeftRightResizeCursor }, { 4, 3, 0, 200, 40, "1", C::LeftRightResizeCursor },
        { 5, 4, 0, 200, 40, "1", C::LeftRightResizeCursor },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.type);
        auto thumb = placed (row.type, row.kind, row.band, false);
        EXPECT_EQ (thumb->getBounds(), juce::Rectangle<int> (280, 130, 40, 40));
        EXPECT_EQ (thumb->XgetLabel(), juce::String (row.label));
        EXPECT_TRUE (thumb->getMouseCursor() == C (row.cursor));
        thumb->XsetActive (true);
        // Growing keeps the centre: 42 x 42 starts at (279, 129) and 200 x 40 at (200, 130),
        // against (280, 130) for the inactive 40 x 40.
        EXPECT_EQ (thumb->getBounds(), juce::Rectangle<int> (300 - row.activeWidth / 2, 150 - row.activeHeight / 2, row.activeWidth, row.activeHeight));
        thumb->XsetCentre (100, 60);
        EXPECT_EQ (thumb->getBounds().getCentre(), juce::Point<int> (100, 60));
        thumb->XsetNonControllable (true);
        EXPECT_TRUE (thumb->getMouseCursor() == XgetStopCursor()->cursor);
    }
    // Checked before the invalid handle is made, so the single line expected afterwards can only
    // come from type 6.
    EXPECT_TRUE (lines().empty());
    XControlGraphThumb invalid (6, &owner, 0, 0, false);
    EXPECT_EQ (lines(), (std::vector<std::string> { "ERROR  |XControlGraphThumb->XControlGraphThumb: Invalid thumb type!" }));
}

TEST_F (GraphThumb, side_offset_follows_the_value_and_widens_the_hit_area)
{
    auto thumb = placed (3, 0, 0, true);
    // The offset before any value has been set.
    EXPECT_EQ (thumb->XgetSideOffset(), 50);
    const struct
    {
        double value;
        int offset;
    } rows[] = { { 0.0, 30 }, { 0.5, 57 }, { 1.0, 85 }, { 0.2, 41 } };
    // The offset is 30 + 55 x value, cut down to a whole pixel: 0.5 gives 57.5 and so 57. The
    // order of the rows matters, as the last one leaves the offset at 41 for the hit tests below.
    for (const auto& row : rows)
    {
        thumb->XsetSideValue (row.value);
        EXPECT_EQ (thumb->XgetSideOffset(), row.offset) << row.value;
    }
    // centre (100, 20) of 200 x 40; side handles at 100 +- 41
    EXPECT_TRUE (thumb->hitTest (100 + 19, 20));
    EXPECT_TRUE (thumb->hitTest (141 + 19, 20));
    EXPECT_TRUE (thumb->hitTest (59 - 19, 20));
    EXPECT_FALSE (thumb->hitTest (100 + 21 + 41 + 20, 20));
    EXPECT_FALSE (thumb->hitTest (5, 20));
    thumb->XsetActive (false);
    // Inactive, the handle is 40 x 40 again and hit as a circle of radius 20 about (20, 20): (14,
    // 14) off the centre is 19.8 away and inside, (15, 15) is 21.2 away and outside.
    EXPECT_TRUE (thumb->hitTest (20 + 14, 20 + 14));
    EXPECT_FALSE (thumb->hitTest (20 + 15, 20 + 15));
    // handles without side handles keep their offset
    auto plain = placed (2, 0, 0, true);
    plain->XsetSideValue (1.0);
    EXPECT_EQ (plain->XgetSideOffset(), 50);
}

TEST_F (GraphThumb, drawing_active_inactive_and_the_label)
{
    auto thumb = placed (3, 0, 0, false);
    // inactive: white ring, grey inner circle, red label in the middle
    EXPECT_EQ (pixelOver (*thumb, 6, 12), juce::Colours::white);
    EXPECT_EQ (pixelOver (*thumb, 14, 22), juce::Colour (0xFFD3D3D3));
    EXPECT_EQ (pixelOver (*thumb, 20, 35), juce::Colour (0xFF006400));   // the down mark
    thumb->XsetActive (true);
    thumb->XsetSideValue (1.0);
    // The active handle is drawn at 70% opacity, so over black the green comes out near 178. The
    // comparisons use near because blending rounds.
    const auto green = over (juce::Colours::black, 0xFF00FF00, 0.7f);
    EXPECT_TRUE (near (pixelOver (*thumb, 88, 10), green));
    // Value 1.0 puts the side handles 85 from the centre at 100, so at x = 185 and 15. The white
    // points at 150 and 50 lie between them and the centre.
    EXPECT_TRUE (near (pixelOver (*thumb, 185, 20), green));
    EXPECT_TRUE (near (pixelOver (*thumb, 15, 20), green));
    EXPECT_TRUE (near (pixelOver (*thumb, 150, 20), over (juce::Colours::black, 0xFFFFFFFF, 0.7f)));
    EXPECT_TRUE (near (pixelOver (*thumb, 50, 20), over (juce::Colours::black, 0xFFFFFFFF, 0.7f)));
    EXPECT_EQ (pixelOver (*thumb, 60, 30), juce::Colours::black);
    const auto image = render (*thumb);
    int red = 0;
    // Counts clearly red pixels in a 20 x 16 box about the centre (100, 20). The limit on green
    // rules out both white and the green disc, and asking for just a few pixels keeps the check
    // independent of the exact glyph shape.
    for (int y = 12; y < 28; ++y)
        for (int x = 90; x < 110; ++x)
            red += image.getPixelAt (x, y).getRed() > 200 && image.getPixelAt (x, y).getGreen() < 60 ? 1 : 0;
    EXPECT_GT (red, 3);
}

TEST_F (GraphThumb, centre_drags_reach_the_owner_divided_by_the_factor)
{
    const struct
    {
        int clicks, factor;
    } rows[] = { { 1, 1 }, { 2, 8 }, { 3, 16 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.clicks);
        owner.events.clear();
        auto thumb = placed (3, 0, 2, true);
        // Presses 5 pixels off the centre, so the drags below show that distances run from the
        // press and not from the handle's centre.
        clickThenHold (*thumb, row.clicks, 5, 0);
        EXPECT_EQ (thumb->XgetSpeedFactor(), row.factor);
        EXPECT_EQ (owner.events.back(), (Event { 0, 3, 0, 2, 0, 0 }));
        owner.events.clear();
        // With factor 8 the pointer goes from 5 to 37, and 32 / 8 reaches the owner as 4; upwards,
        // -16 / 8 gives -2.
        send (*thumb, 5 + 4 * row.factor, -2 * row.factor, left);
        ASSERT_EQ (owner.events.size(), 1u);
        EXPECT_EQ (owner.events[0], (Event { 2, 3, 0, 2, 4, -2 }));
        send (*thumb, 5 + 6 * row.factor, 3 * row.factor, left);
        // The first drag arrives at once, but a later one passes through the mouse-move filter and
        // needs the message loop. It reports 6 and not 2, because the distance is counted from the
        // press, not from the drag before.
        EXPECT_TRUE (morixtest::runMessageLoopUntil ([this] { return owner.events.size() == 2; }, 2000));
        EXPECT_EQ (owner.events[1], (Event { 2, 3, 0, 2, 6, 3 }));
        send (*thumb, 5 + 6 * row.factor, 3 * row.factor, {});
        EXPECT_EQ (owner.events.back(), (Event { 1, 3, 0, 2, 0, 0 }));
        EXPECT_FALSE (thumb->XisDragging());
        // The factor lasts for one drag only and falls back to 1 on release.
        EXPECT_EQ (thumb->XgetSpeedFactor(), 1);
        EXPECT_TRUE (owner.knobs.empty());
    }
}

TEST_F (GraphThumb, side_drags_clamp_to_the_ends_of_the_knob)
{
    // right handle at +57 (value 0.5): outwards past the end stops at 1,
    // inwards past 30 pixels from the centre at 0; the left handle mirrors
    const struct
    {
        int handle, dx;
        double knob;
    } rows[] = { { 57, 200, 1.0 }, { 57, -100, 0.0 }, { 57, 11, 68.0 / 55.0 - 30.0 / 55.0 }, { -57, -200, 1.0 }, { -57, 100, 0.0 },
                 { -57, -11, 38.0 / 55.0 } };
    // The knob is (distance from centre - 30) / 55, held to 0..1, starting from the whole-pixel
    // offset 57 and not 57.5. Moving 11 outwards gives 68, so 38 / 55; 57 + 200 lies beyond 85 and
    // gives 1, and 57 - 100 lies below 30 and gives 0.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.handle << " " << row.dx);
        owner.events.clear();
        owner.knobs.clear();
        auto thumb = placed (5, 4, 0, true);
        thumb->XsetSideValue (0.5);
        clickThenHold (*thumb, 1, row.handle, 0);
        EXPECT_TRUE (thumb->XisSideDragging());
        EXPECT_TRUE (owner.events.empty());   // the band is not selected by a side handle
        send (*thumb, row.handle + row.dx, 0, left);
        ASSERT_EQ (owner.knobs.size(), 1u);
        EXPECT_NEAR (owner.knobs[0], row.knob, 1e-12);
        send (*thumb, row.handle + row.dx, 0, {});
        EXPECT_FALSE (thumb->XisSideDragging());
    }
}

TEST_F (GraphThumb, a_non_controllable_handle_ignores_the_mouse)
{
    // Built directly, as placed always makes a controllable handle.
    auto thumb = std::make_unique<XControlGraphThumb> (2, &owner, 0, 0, true);
    owner.addAndMakeVisible (thumb.get());
    thumb->XsetCentre (300, 150);
    clickThenHold (*thumb, 1, 0, 0);
    send (*thumb, 10, 10, left);
    send (*thumb, 10, 10, {});
    // Calls the filter's callback directly, so the refusal is also checked on the path that later
    // drags take.
    thumb->XmouseFilterEventCallback (3, 4, 4, 0, 0);
    EXPECT_TRUE (owner.events.empty());
    EXPECT_FALSE (thumb->XisDragging());
}

// The parents above a handle change (its graph goes into another parent and
// back): the handle stays centred where the graph put it, and the graph
// putting it at the same centre again leaves it there.
TEST_F (GraphThumb, a_handle_stays_where_the_graph_put_it_when_the_parents_above_change)
{
    for (int type : { 0, 1, 3 })
    {
        SCOPED_TRACE (type);
        auto thumb = placed (type, 0, 0, true);
        const auto where = thumb->getBounds();
        // At the origin the checks below would prove nothing, since a handle thrown to its
        // parent's top-left corner would have the same position.
        ASSERT_FALSE (where.getPosition().isOrigin());

        juce::Component otherParent;
        otherParent.addAndMakeVisible (owner);
        EXPECT_EQ (thumb->getBounds(), where) << "the graph in another parent";
        // Also takes the owner out of otherParent before that local component is destroyed at the
        // end of the pass.
        window.add (owner);
        EXPECT_EQ (thumb->getBounds(), where) << "the graph back in the window";
        thumb->XsetCentre (300, 150);
        EXPECT_EQ (thumb->getBounds(), where) << "put at the same centre again";
        owner.removeChildComponent (thumb.get());
    }
}
