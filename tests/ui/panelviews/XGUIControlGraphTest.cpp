// The graph view: plot size from the view size, the gain-range boxes, the
// automatic curve modes, the band handles by kind and where they sit, drags
// through the window's peer to the ends of the plot, recomputing per kind,
// and the plot's lines and curves at named pixels.
#include "PanelViewsFixture.h"
#include "panels/controls/XControlGraphComponent.h"
#include "ui/kit/XMouseMoveEventFilter.h"
#include "ui/panelviews/XGUIControlGraphComponent.h"
#include <cmath>
#include <cstring>

using namespace panelviewtest;

namespace
{
    // One record per call of xsendBandValue. The drags below show role 0 as the vertical value
    // (gain) and role 1 as the horizontal one (frequency).
    struct Sent
    {
        int kind, role, band;
        double value;
    };

    // Aggregate initialisation depends on this field order: minimum comes before maximum. The read
    // hook passes them the other way round, so match by name there and not by position.
    struct Settings
    {
        int magnitudeMode, phaseMode;
        double minimum, maximum;
    };

    // The view with the graph control's values, sends and display
    // settings held here.
    class GraphView : public XGUIControlGraphComponent
    {
    public:
        using XGUIControlGraphComponent::XGUIControlGraphComponent;

        // Indexed values[kind][role][band]. A test may change it at any time, but the view picks
        // the change up when it is told to read again, as by XgraphValuesChanged.
        XGraphBandSet bands;
        bool haveSettings = true;
        Settings stored { 0, 0, -40.0, 40.0 };
        std::vector<Sent> sent;
        std::vector<Settings> stores;
        // a dark body, so that the white lines show
        void darken() { xbackgroundColour = juce::Colours::black; }

    protected:
        // Copies both arrays whole, entries past a kind's count included, so it is the count that
        // decides which bands exist. The sizes come from sizeof, which works because both members
        // are arrays and not pointers.
        void xreadBands (XGraphBandSet& out) const override
        {
            std::memcpy (out.counts, bands.counts, sizeof out.counts);
            std::memcpy (out.values, bands.values, sizeof out.values);
        }
        // Logs the value and writes it back into bands, so the next read returns what was sent, as
        // a real model would. It does not notify the view; a test that wants a recompute calls
        // XgraphValuesChanged itself.
        void xsendBandValue (int kind, int role, int band, double value) override
        {
            sent.push_back ({ kind, role, band, value });
            bands.values[kind][role][band] = value;
        }
        bool xreadDisplaySettings (int& magnitudeMode, int& phaseMode, double& maximum, double& minimum) const override
        {
            // The out parameters arrive as maximum, then minimum, the reverse of the struct and of
            // xstoreDisplaySettings. Assigning by name keeps the two ends from being swapped.
            magnitudeMode = stored.magnitudeMode, phaseMode = stored.phaseMode, maximum = stored.maximum, minimum = stored.minimum;
            return haveSettings;
        }
        void xstoreDisplaySettings (int magnitudeMode, int phaseMode, double minimum, double maximum) override
        {
            // The braces fill the fields in declaration order, which is the parameter order here.
            // stored is replaced as well as logged, so a later XobtainDataFromModel reads back
            // what the view has just stored.
            stored = { magnitudeMode, phaseMode, minimum, maximum };
            stores.push_back (stored);
        }
    };

    class GraphViewTest : public PanelViewsTest
    {
    protected:
        void TearDown() override
        {
            // The filter is reached through a shared instance and not owned by the fixture, so it
            // is stopped by hand while the view still exists.
            XMouseMoveEventFilter::XgetInstance()->XstopFilter();
            // The view goes before the base class tears down, because it was added as a child to
            // the canvas that the base fixture provides.
            view.reset();
            PanelViewsTest::TearDown();
        }

        // A view of w x h at (0, 0) of the canvas, its bands set first.
        GraphView& make (int w, int h, const std::function<void (GraphView&)>& setUp = {}, Settings settings = { 0, 0, -40.0, 40.0 })
        {
            graph.XsetBounds (0, 0, w, h);
            // Assigning destroys the view of an earlier make call, so a reference returned by that
            // call is dead from here on. Tests that call make twice must finish with the first
            // view beforehand.
            view = std::make_unique<GraphView> (&graph);
            // Settings and bands have to be in place before XobjectInitialize and
            // XrefreshFromModel below, since those start the reading of the model.
            view->stored = settings;
            if (setUp)
                setUp (*view);
            view->XsetParent (&canvas);
            view->XobjectInitialize();
            canvas.editorComponent.addAndMakeVisible (view.get());
            view->XrefreshFromModel();
            view->setBounds (0, 0, w, h);
            // Comes last, so none of the steps above can replace the colour.
            view->darken();
            return *view;
        }

        // Fills kind 0 with bands of 6 dB at 100, 200, 300 Hz and so on. With bands = 3 the last
        // one gets 100 * (2 + 1) = 300 Hz.
        static void peak (GraphView& v, int bands)
        {
            v.bands.counts[0] = bands;
            for (int b = 0; b < bands; ++b)
            {
                v.bands.values[0][0][b] = 6.0;
                v.bands.values[0][1][b] = 100.0 * (b + 1);
                v.bands.values[0][2][b] = 1.0;
            }
        }

        // The lambda lets XobjectInitialize run while members are still being initialised, so the
        // reference below binds to a graph that is ready for use.
        std::unique_ptr<XControlGraphComponent> graphOwner { [] {
            auto g = std::make_unique<XControlGraphComponent>();
            g->XobjectInitialize();
            return g;
        }() };
        // Must stay declared after graphOwner: members are initialised in declaration order, and
        // this one dereferences the pointer.
        XControlGraphComponent& graph = *graphOwner;
        std::unique_ptr<GraphView> view;
        const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
    };
}

// The plot is the view less 150 in width and 50 in height, so 200 x 150 gives 50 points and a
// height of 100. The column is placed from the plot's width: the boxes start at 50 + 70 = 120.
TEST_F (GraphViewTest, plot_size_follows_the_view_and_a_narrow_view_computes_nothing)
{
    auto& v = make (200, 150, [] (GraphView& g) { peak (g, 2); });
    EXPECT_EQ (v.XgetNumPoints(), 50);
    EXPECT_EQ (v.XgetPlotHeight(), 100);
    EXPECT_EQ (v.XgetTotalMagnitude().size(), 50u);
    EXPECT_EQ (v.XgetMagnitudeToggle().getBounds(), juce::Rectangle<int> (120, 30, 70, 20));
    EXPECT_EQ (v.XgetMaximumBox().getBounds(), juce::Rectangle<int> (120, 70, 70, 20));
    EXPECT_EQ (v.XgetMinimumBox().getBounds(), juce::Rectangle<int> (120, 110, 70, 20));
    EXPECT_EQ (v.XgetPhaseToggle().getBounds(), juce::Rectangle<int> (120, 145, 70, 20));

    // below the minimum size only the column is drawn and nothing computed
    auto& narrow = make (150, 150, [] (GraphView& g) { peak (g, 2); });
    // Read after make has already refreshed and sized the view, so the comparison below covers the
    // calls that follow and not the set-up.
    const int before = narrow.XgetEngine().XgetComputationCount();
    narrow.setBounds (0, 0, 150, 150);
    narrow.XgraphValuesChanged (&graph, 10);
    narrow.XgraphValuesChanged (&graph, 0);
    // 150 - 150 leaves no width, although the height alone would still give a plot of 100.
    EXPECT_EQ (narrow.XgetNumPoints(), 0);
    EXPECT_EQ (narrow.XgetEngine().XgetComputationCount(), before);
    EXPECT_TRUE (narrow.XgetTotalMagnitude().empty());
    const auto image = render (narrow);
    // With a plot present, x = 30 is the left edge of its white frame, so a pixel that is not
    // white shows that no frame was drawn. The column is still there: its pink frame is at 0 + 65.
    EXPECT_NE (image.getPixelAt (30, 60), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (65, 80), juce::Colour (0xFFFFC0CB));
}

// The rows step by 10 dB, from +80 down to 0 and from -10 down to -80. A stored 35 selects +40, as
// +30 would be below it. If no row qualifies a fixed row is taken: 90 is above the whole maximum
// list and gives +50, and -5 is above the whole minimum list and gives -30. A stored -90 is below
// every minimum row, so the last one, -80, is selected.
TEST_F (GraphViewTest, gain_boxes_select_the_last_row_not_below_the_stored_value)
{
    const struct
    {
        // Maximum first here, while Settings wants minimum first; the make call below swaps them.
        double maximum, minimum;
        const char* maxText;
        const char* minText;
    } rows[] = {
        { 35, -25, "+40dB", "-20dB" }, { 90, -90, "+50dB", "-80dB" }, { 0, -5, "  0dB", "-30dB" }, { 80, -80, "+80dB", "-80dB" }, { 40, -40, "+40dB", "-40dB" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.maxText);
        auto& v = make (400, 300, [] (GraphView& g) { peak (g, 1); }, { 0, 0, row.minimum, row.maximum });
        v.XrefreshFromModel();   // items go in once however often it runs
        EXPECT_EQ (v.XgetMaximumBox().getNumItems(), 9);
        EXPECT_EQ (v.XgetMinimumBox().getNumItems(), 8);
        EXPECT_EQ (v.XgetMaximumBox().getText(), juce::String (row.maxText));
        EXPECT_EQ (v.XgetMinimumBox().getText(), juce::String (row.minText));
    }
}

// Mode 0 lets the kinds decide, 1 hides a curve and 2 shows it. Kinds 3 and 4 ask for phase, kinds
// 0, 8 and 9 for magnitude, kind 5 for both, and a mixture shows the union, as { 7, 3 } does. The
// rows with modes 2, 1 and 1, 2 show that a stored mode overrides what the kinds would choose.
TEST_F (GraphViewTest, automatic_modes_follow_the_kinds_present)
{
    const struct
    {
        std::vector<int> kinds;
        int magnitudeMode, phaseMode;
        bool magnitude, phase;
    } rows[] = {
        { { 4 }, 0, 0, false, true },     { { 3 }, 0, 0, false, true },   { { 0 }, 0, 0, true, false },
        { { 5 }, 0, 0, true, true },      { { 7, 3 }, 0, 0, true, true }, { { 8 }, 0, 0, true, false },
        { { 9 }, 0, 0, true, false },     { { 4 }, 2, 1, true, false },   { { 0 }, 1, 2, false, true },
        { {}, 0, 0, false, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.kinds.size() << " kinds, modes " << row.magnitudeMode << row.phaseMode);
        auto& v = make (400, 300, [&] (GraphView& g) {
            for (int k : row.kinds)
                g.bands.counts[k] = k == 7 ? 10 : 1;
        }, { row.magnitudeMode, row.phaseMode, -40.0, 40.0 });
        EXPECT_EQ (v.XisMagnitudeShown(), row.magnitude);
        EXPECT_EQ (v.XisPhaseShown(), row.phase);
        // The toggle shows the resolved state and not the stored mode: in the first row the mode
        // is 0 and the button is off because kind 4 brings phase alone.
        EXPECT_EQ (v.XgetMagnitudeToggle().getToggleState(), row.magnitude);
    }
}

// Kind 4 alone starts with phase shown and magnitude hidden, both through automatic mode 0.
TEST_F (GraphViewTest, toggles_and_boxes_store_the_display_settings)
{
    auto& v = make (400, 300, [] (GraphView& g) { g.bands.counts[4] = 1; });
    // Drops whatever the set-up may have stored, so the size check below counts the toggle's own
    // store.
    v.stores.clear();
    // The synchronous notification runs the view's handler before this returns, so the store can
    // be checked on the next line.
    v.XgetPhaseToggle().setToggleState (false, juce::sendNotificationSync);
    ASSERT_EQ (v.stores.size(), 1u);
    // Magnitude was not touched, yet its mode goes from 0 to 1: one toggle stores the present
    // state of both curves and so ends automatic mode for both.
    EXPECT_EQ (v.stores[0].magnitudeMode, 1);
    EXPECT_EQ (v.stores[0].phaseMode, 1);
    v.XgetMagnitudeToggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (v.stores.back().magnitudeMode, 2);
    // Row ids count from 1. Maximum id 2 is 80 - 10 = 70, and minimum id 6 is -6 * 10 = -60.
    v.XgetMaximumBox().setSelectedId (2, juce::sendNotificationSync);
    v.XgetMinimumBox().setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (v.XgetMaximumGain(), 70.0);
    EXPECT_EQ (v.XgetMinimumGain(), -60.0);
    EXPECT_EQ (v.stores.back().maximum, 70.0);
    EXPECT_EQ (v.stores.back().minimum, -60.0);
    // the stored mode 1 holds on the next read, whatever is present
    v.XobtainDataFromModel();
    // Kind 4 is still present, so automatic mode would have turned phase on again here.
    EXPECT_FALSE (v.XisPhaseShown());
    EXPECT_TRUE (v.XisMagnitudeShown());
}

// Handles are checked against the plot's own scales: three decades from 20 Hz across 880 points,
// offset by 30, and 80 dB over 400 pixels, offset by 20. The first peak, 100 Hz at 6 dB, lands at
// x = 205 + 30 = 235 and y = 34 * 5 + 20 = 190.
TEST_F (GraphViewTest, handles_by_kind_and_their_places)
{
    auto& v = make (1030, 450, [] (GraphView& g) {
        peak (g, 3);
        g.bands.counts[3] = 1, g.bands.values[3][1][0] = 2000.0;
        g.bands.counts[5] = 1, g.bands.values[5][1][0] = 80.0;
        g.bands.counts[7] = 31;
        g.bands.counts[8] = 10;
        g.bands.counts[9] = 1;
    });
    const int n = 880, h = 400;
    for (int b = 0; b < 3; ++b)
    {
        auto* t = v.XgetThumb (0, b);
        ASSERT_NE (t, nullptr);
        EXPECT_EQ (t->XgetHandleType(), 3);
        // The cast truncates and does not round: 300 Hz works out at about 374.99 and must give
        // 374.
        EXPECT_EQ (t->XgetCentre().x, (int) ((std::log10 (100.0 * (b + 1)) - std::log10 (20.0)) * n / 3 + 30));
        EXPECT_EQ (t->XgetCentre().y, (int) ((40.0 - 6.0) * h / 80.0 + 20));
    }
    // Bands count from 0, so with three peaks index 3 is the first without a handle.
    EXPECT_EQ (v.XgetThumb (0, 3), nullptr);
    EXPECT_EQ (v.XgetThumb (3, 0)->XgetHandleType(), 4);
    EXPECT_EQ (v.XgetThumb (5, 0)->XgetHandleType(), 1);
    EXPECT_EQ (v.XgetThumb (5, 0)->XgetLabel(), "HP");
    EXPECT_EQ (v.XgetThumb (7, 0)->XgetHandleType(), 0);
    EXPECT_EQ (v.XgetThumb (7, 30)->XgetCentre().x, n + 0);   // 20 kHz sits on the plot's right end
    EXPECT_EQ (v.XgetThumb (7, 0)->XgetCentre().x, 30);
    // Kinds 8 and 9 do have bands, 10 and 1 of them, but get no handles. The loop runs past both
    // counts so that a handle at a stray index would show as well.
    for (int b = 0; b < 32; ++b)
    {
        EXPECT_EQ (v.XgetThumb (8, b), nullptr);
        EXPECT_EQ (v.XgetThumb (9, b), nullptr);
    }
    // all-passes and crossovers sit on the zero line
    EXPECT_EQ (v.XgetThumb (3, 0)->XgetCentre().y, h / 2 + 20);
    // fewer bands: the handles above go
    v.bands.counts[0] = 1;
    // Kind 10 stands for all kinds at once. Changing the count in bands has no effect on the
    // handles until this call makes the view read again.
    v.XgraphValuesChanged (&graph, 10);
    EXPECT_EQ (v.XgetThumb (0, 1), nullptr);
    EXPECT_NE (v.XgetThumb (0, 0), nullptr);
}

// Drives one handle with real mouse events through the window's peer. A vertical drag must write
// role 0 and a horizontal one role 1, both held at the ends of the plot however far the mouse
// goes.
TEST_F (GraphViewTest, dragging_past_the_plot_writes_its_ends)
{
    auto& v = make (600, 300, [] (GraphView& g) { peak (g, 1); });
    v.XsetDisplayMode (1, false);
    auto* thumb = v.XgetThumb (0, 0);
    ASSERT_NE (thumb, nullptr);
    const auto centre = window.getLocalPoint (&v, thumb->XgetCentre()).toFloat();
    // The plot is 450 x 250, so offsets of 900 and 400 leave it from any starting point.
    const struct
    {
        float dx, dy;
        int role;
        double value;
    } rows[] = { { 0, -400, 0, 40.0 }, { 0, 400, 0, -40.0 }, { -900, 0, 1, 20.0 }, { 900, 0, 1, 20000.0 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.dx << "," << row.dy);
        v.sent.clear();
        // Moves the clock on between rows, so that presses of different rows stay separate
        // gestures.
        peermouse::clock() += 5000;
        // Worked out afresh for each row, since the drag before has moved the handle. The peer
        // takes window coordinates, hence the conversion from the view's.
        const auto at = window.getLocalPoint (&v, thumb->XgetCentre()).toFloat();
        // Order matters: a move without a button brings the mouse over the handle, the press makes
        // it active, the move with the button held drags it, and the same point without a button
        // releases it.
        peermouse::send (window, at, {});
        peermouse::send (window, at, left);
        EXPECT_TRUE (thumb->XisActive());
        EXPECT_EQ (thumb->XgetThumbWidth(), 200);
        peermouse::send (window, at + juce::Point<float> (row.dx, row.dy), left);
        peermouse::send (window, at + juce::Point<float> (row.dx, row.dy), {});
        bool found = false;
        // A drag may send other roles too, so the rest are passed over, but each send of the
        // expected role must already be at the end value. The tolerance is relative, 2e-8 at
        // 20000, because the value comes out of a scale conversion.
        for (const auto& s : v.sent)
            if (s.role == row.role)
            {
                found = true;
                EXPECT_NEAR (s.value, row.value, std::abs (row.value) * 1e-12);
            }
        // Without this a drag that sent nothing would pass, as the loop above would have nothing
        // to check.
        EXPECT_TRUE (found);
        // back to the middle for the next row
        v.bands.values[0][0][0] = 6.0, v.bands.values[0][1][0] = 100.0;
        // The drag wrote its end value into bands through xsendBandValue. With the start values
        // restored, this call moves the handle back.
        v.XgraphValuesChanged (&graph, 0);
    }
    juce::ignoreUnused (centre);
    // the side handles: bandwidth and angle ends
    v.sent.clear();
    // The arguments are the knob, the kind, the band and a position from 0 to 1. The calls go
    // straight to the view, and kind 3 has no band here, so a value is sent even for a band that
    // the counts do not include.
    v.XgraphThumbKnobChange (3, 0, 0, 1.0);
    v.XgraphThumbKnobChange (3, 0, 0, 0.0);
    v.XgraphThumbKnobChange (4, 3, 0, 1.0);
    v.XgraphThumbKnobChange (4, 3, 0, 0.0);
    ASSERT_EQ (v.sent.size(), 4u);
    // Position 1 gives the upper end and 0 the lower one: 4.0 and 0.01 for knob 3, 179.9 and 0 for
    // knob 4.
    EXPECT_DOUBLE_EQ (v.sent[0].value, 4.0);
    EXPECT_DOUBLE_EQ (v.sent[1].value, 0.01);
    EXPECT_EQ (v.sent[2].role, 4);
    EXPECT_DOUBLE_EQ (v.sent[2].value, 179.9);
    EXPECT_DOUBLE_EQ (v.sent[3].value, 0.0);
}

// Counts the engine's computations to see how much work a callback causes. Kinds 0, 4 and 6 are
// present.
TEST_F (GraphViewTest, a_kinds_callback_recomputes_that_kind_only)
{
    auto& v = make (600, 300, [] (GraphView& g) {
        peak (g, 2);
        g.bands.counts[4] = 1, g.bands.values[4][1][0] = 1000.0;
        g.bands.counts[6] = 1, g.bands.values[6][1][0] = 1000.0, g.bands.values[6][6][0] = 1.0;
    });
    const int before = v.XgetEngine().XgetComputationCount();
    v.bands.values[0][0][0] = 12.0;
    v.XgraphValuesChanged (&graph, 0);
    // Two bands of kind 0 still cost one computation, because the count goes up per kind and not
    // per band.
    EXPECT_EQ (v.XgetEngine().XgetComputationCount(), before + 1);
    v.XgraphValuesChanged (&graph, 10);
    // One from the callback for kind 0 plus one for each of the three kinds present; kinds without
    // bands add nothing.
    EXPECT_EQ (v.XgetEngine().XgetComputationCount(), before + 4);
    // the totals are the sum of the kinds
    const auto& total = v.XgetTotalMagnitude();
    // The kinds are added first and the sum is then limited to the gain range. Limiting the parts
    // beforehand would give other totals at the ends. The step of 37 samples 13 of the 450 points.
    for (size_t i = 0; i < total.size(); i += 37)
        EXPECT_NEAR (total[i], juce::jlimit (-40.0, 40.0, v.XgetKindMagnitude (0)[i] + v.XgetKindMagnitude (4)[i] + v.XgetKindMagnitude (6)[i]), 1e-9);
}

// With a range of -40 to 40 dB, one dB is 5 pixels and the zero line is at y = 220. The +30 dB
// line is then at 220 - 150 = 70, and the next phase line above the middle at 220 - 100 = 120.
TEST_F (GraphViewTest, plot_lines_and_curves_at_named_pixels)
{
    // 430 x 450: N 280, H 400; 10 dB every 50 pixels; phase lines every 100
    auto& v = make (430, 450, [] (GraphView& g) {
        g.bands.counts[0] = 1, g.bands.values[0][0][0] = 12.0, g.bands.values[0][1][0] = 1000.0, g.bands.values[0][2][0] = 1.0;
        g.bands.counts[3] = 1, g.bands.values[3][1][0] = 1000.0, g.bands.values[3][4][0] = 90.0;
    });
    ASSERT_TRUE (v.XisMagnitudeShown() && v.XisPhaseShown());
    // Taken before the later make calls, which destroy this view. The lambda below reads the image
    // and not the view, so it may still be used at the end of the test.
    const auto image = render (v);
    const auto at = [&] (int x, int y) { return image.getPixelAt (x, y); };
    EXPECT_EQ (at (30, 300), juce::Colours::white);               // frame, left edge
    // The plot covers x from 30 to 30 + 280 - 1 = 309.
    EXPECT_EQ (at (309, 80), juce::Colours::white);               // frame, right edge
    EXPECT_TRUE (near (at (40, 70), juce::Colour (0xFFFFC0CB)));  // +30 dB line
    EXPECT_TRUE (near (at (40, 120), juce::Colour (0xFFFFFF00))); // -90 degree line
    const int x200 = v.XxForFrequency (200.0);
    // y = 175 is just below the +10 dB line at 170, so the white found here belongs to the
    // vertical line.
    EXPECT_EQ (at (x200, 175), juce::Colours::white);             // 200 Hz line
    // the magnitude fill alone (a peak only), and the phase fill alone (an all-pass only)
    auto& magnitudeOnly = make (430, 450, [] (GraphView& g) {
        g.bands.counts[0] = 1, g.bands.values[0][0][0] = 12.0, g.bands.values[0][1][0] = 1000.0, g.bands.values[0][2][0] = 1.0;
    });
    ASSERT_FALSE (magnitudeOnly.XisPhaseShown());
    // against the plain body beside the curve
    const auto body = [] (juce::Image im, int x) { return im.getPixelAt (x, 245); };
    const int x520 = magnitudeOnly.XxForFrequency (520.0);
    const auto magnitudeImage = render (magnitudeOnly);
    // 8 pixels above the zero line is 1.6 dB, so the pixel is filled as long as the peak still
    // gives more than that at 520 Hz. The tolerance of 3 allows for rounding in the
    // half-transparent blend.
    const auto halfPink = magnitudeImage.getPixelAt (x520, 212);
    EXPECT_TRUE (near (halfPink, body (magnitudeImage, x520).overlaidWith (juce::Colour (0xFFFFC0CB).withAlpha (0.5f)), 3))
        << halfPink.toDisplayString (true);
    auto& phaseOnly = make (430, 450, [] (GraphView& g) {
        g.bands.counts[3] = 1, g.bands.values[3][1][0] = 1000.0, g.bands.values[3][4][0] = 90.0;
    });
    ASSERT_FALSE (phaseOnly.XisMagnitudeShown());
    // above 1 kHz the phase runs towards +pi, which is drawn upwards
    const int x11k = phaseOnly.XxForFrequency (11000.0);
    const auto phaseImage = render (phaseOnly);
    // 120 pixels above the middle is 108 degrees at 100 pixels per quarter turn, so the phase at
    // 11 kHz has to be beyond that for the fill to cover this pixel.
    const auto halfYellow = phaseImage.getPixelAt (x11k, 100);
    EXPECT_TRUE (near (halfYellow, body (phaseImage, x11k).overlaidWith (juce::Colour (0x80FFFF00)), 3)) << halfYellow.toDisplayString (true);
    // left of the frame the labels; right of the plot the column frames
    EXPECT_EQ (at (280 + 65, 60), juce::Colour (0xFFFFC0CB));
    // The column frames start at the plot's width plus 65, five pixels left of the boxes and
    // toggles at plus 70.
    EXPECT_EQ (at (280 + 65, 155), juce::Colour (0xFFFFFF00));
    saveScreenshot (image, "graph_peak_and_all_pass");
}

TEST_F (GraphViewTest, settings_reach_the_modules_editing_attributes)
{
    // the view's own seams to a graph control bound to a module
    struct BandsOnly : XGUIControlGraphComponent
    {
        using XGUIControlGraphComponent::XGUIControlGraphComponent;
        // Sets one count and leaves the rest as the caller passed it. The display settings are not
        // overridden, so they go through the base class to the module, which is what this test is
        // after.
        void xreadBands (XGraphBandSet& out) const override { out.counts[4] = 1; }
    };
    auto project = std::unique_ptr<XProjectContainer> (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
    TestModule module;
    module.XsetParent (project.get());
    // The graph belongs to the fixture and outlives the local module, so the binding made here has
    // to be undone before the test ends.
    graph.XbindModuleObject (&module);
    graph.XsetBounds (0, 0, 400, 300);
    auto v = std::make_unique<BandsOnly> (&graph);
    v->XsetParent (&canvas);
    v->XobjectInitialize();
    canvas.editorComponent.addAndMakeVisible (v.get());
    v->XrefreshFromModel();
    EXPECT_TRUE (v->XisPhaseShown());
    EXPECT_FALSE (v->XisMagnitudeShown());

    // Magnitude is already hidden, so this one click stores mode 1 for both curves, as the two
    // values read back below show.
    v->XgetPhaseToggle().setToggleState (false, juce::sendNotificationSync);
    v->XgetMaximumBox().setSelectedId (3, juce::sendNotificationSync);
    v->XgetMinimumBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_TRUE (module.XisModified());

    // the attributes as the project file writes them, read back by xmllint
    auto* attributes = module.XgetEditingAttributes();
    ASSERT_NE (attributes, nullptr);
    juce::MemoryOutputStream xml;
    // The writer puts out attributes alone, so an element is wrapped around them to make a
    // document that xmllint can parse.
    xml << "<EDITING_ATTRIBUTES ";
    ASSERT_TRUE (attributes->XwriteXMLAttributes (xml, 0, false));
    xml << "/>";
    const auto file = juce::File::createTempFile (".xml");
    ASSERT_TRUE (file.replaceWithText (xml.toString()));
    const auto read = [&] (const char* key)
    {
        juce::ChildProcess lint;
        // XPath's string() gives an empty string for a missing attribute, so a key that was not
        // written fails its comparison. The trim takes off the line end that xmllint prints.
        if (! lint.start (juce::StringArray { "xmllint", "--xpath", juce::String ("string(//@") + key + ")", file.getFullPathName() }))
            return juce::String ("(no xmllint)");
        return lint.readAllProcessOutput().trim();
    };
    EXPECT_EQ (read ("GRAPH_SHOW_MAG"), "1");
    EXPECT_EQ (read ("GRAPH_SHOW_PHASE"), "1");
    EXPECT_EQ (read ("GRAPH_MAX"), "60");
    // The key is spelled GARPH_MIN in the written attributes; the lookup needs the same letters or
    // it finds nothing.
    EXPECT_EQ (read ("GARPH_MIN"), "-20");
    file.deleteFile();

    // a new view of the module reads them: phase stays off though an all-pass is present
    v.reset();
    // The first view is gone by now, so what this one shows can have come from nowhere but the
    // module.
    auto again = std::make_unique<BandsOnly> (&graph);
    again->XsetParent (&canvas);
    again->XobjectInitialize();
    again->XrefreshFromModel();
    EXPECT_FALSE (again->XisPhaseShown());
    EXPECT_EQ (again->XgetMaximumGain(), 60.0);
    // View first, then the binding, then the module's parent: nothing is left pointing at the
    // module or the project when the locals are destroyed.
    again.reset();
    graph.XunbindModuleObject();
    module.XsetParent (nullptr);
}

TEST_F (GraphViewTest, a_view_whose_graph_goes_first_forgets_it)
{
    // The fixed front panel deletes its controls before their views.
    auto model = std::make_unique<XControlGraphComponent>();
    // The view is given a bare pointer and does not own the graph, so it has to learn of the
    // deletion on the next line by itself.
    auto forgetting = std::make_unique<XGUIControlGraphComponent> (model.get());
    model.reset();
    EXPECT_EQ (forgetting->XgetDataModel(), nullptr);
    forgetting.reset();   // touches nothing of the deleted graph
}
