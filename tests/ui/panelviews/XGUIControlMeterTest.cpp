// The meter view: layout, lit segments and colours, the held peak, the
// regions a value change repaints, values beyond the range.
#include "PanelViewsFixture.h"
#include "ui/panelviews/XGUIControlMeterComponent.h"

using namespace panelviewtest;

namespace
{
    // A meter view that keeps the regions it asks to repaint.
    struct RecordingMeter : XGUIControlMeterComponent
    {
        using XGUIControlMeterComponent::XGUIControlMeterComponent;
        // The region is noted as the view asked for it and then handed on, so the view still
        // repaints as it would without the recording.
        void xrepaintArea (juce::Rectangle<int> area) override
        {
            regions.push_back (area);
            XGUIControlMeterComponent::xrepaintArea (area);
        }
        // Grows with each request. A test clears it just before the step it measures, so that
        // requests made while loading, settling or painting do not count.
        std::vector<juce::Rectangle<int>> regions;
    };

    class MeterView : public PanelViewsTest
    {
    protected:
        // Attributes and size are in place before the view is made. The view is given the meter's
        // address, so a test declares its meter first: locals are destroyed in reverse order and
        // the view goes before its model.
        std::unique_ptr<RecordingMeter> meterView (Meter& meter, const juce::String& attributes, int w, int h)
        {
            load (meter, attributes);
            meter.XsetBounds (100, 50, w, h);
            auto view = addedView<RecordingMeter> (&meter, canvas);
            morixtest::settle();
            return view;
        }

        // The rectangle is in the view's own coordinates, so the image must be a render of the
        // whole view. The centre of { 5, 71, 40, 2 } is read at (25, 72), still inside a segment 2
        // pixels high.
        static juce::Colour centreOf (const juce::Image& image, juce::Rectangle<int> r)
        {
            return image.getPixelAt (r.getCentreX(), r.getCentreY());
        }
    };
}

// A segment gets what the gaps leave over, divided by the count and rounded down: (190 - 9 * 2) /
// 10 gives 17. Where that comes to 0 the size is set to 2 and the count is worked out anew from
// the space, 90 / 4 = 22, so a meter can have fewer segments than NUM_LED asks for.
TEST_F (MeterView, layout_of_both_orientations_and_the_thin_segment_rule)
{
    const struct
    {
        const char* attributes;
        int w, h;
        int segmentWidth, segmentHeight, count;
        // Segment 1 is the lowest of a vertical meter and the leftmost of a horizontal one.
        // Neighbours are a segment plus a 2-pixel gap apart: 2 high puts segment 16 at 71 - 15 * 4
        // = 11, and 17 wide puts segment 10 at 5 + 9 * 19 = 176.
        juce::Rectangle<int> first, last;
    } rows[] = {
        // vertical: area 40 x 68, (68 - 32 + 2) / 16 = 2
        { "METER_TYPE=\"1\" NUM_LED=\"16\"", 50, 100, 40, 2, 16, { 5, 71, 40, 2 }, { 5, 11, 40, 2 } },
        // vertical, 32 segments would be 0 high: 2 high, one per 4 pixels of 68
        { "METER_TYPE=\"3\" NUM_LED=\"32\"", 50, 100, 40, 2, 17, { 5, 71, 40, 2 }, { 5, 7, 40, 2 } },
        // no count: 16; area 40 x 168, (168 - 30) / 16 = 8
        { "METER_TYPE=\"3\" NUM_LED=\"0\"", 50, 200, 40, 8, 16, { 5, 165, 40, 8 }, { 5, 15, 40, 8 } },
        // horizontal: area 190 x 28, (190 - 20 + 2) / 10 = 17, bottoms on the text strip
        { "METER_TYPE=\"2\" NUM_LED=\"10\"", 200, 60, 17, 28, 10, { 5, 10, 17, 28 }, { 176, 10, 17, 28 } },
        // horizontal and thin: 2 wide, one per 4 pixels of 90
        { "METER_TYPE=\"4\" NUM_LED=\"32\"", 100, 60, 2, 28, 22, { 5, 10, 2, 28 }, { 89, 10, 2, 28 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.attributes);
        Meter meter;
        auto view = meterView (meter, row.attributes, row.w, row.h);
        EXPECT_EQ (view->XgetTextHeight(), 22);
        EXPECT_EQ (view->XgetSegmentWidth(), row.segmentWidth);
        EXPECT_EQ (view->XgetSegmentHeight(), row.segmentHeight);
        EXPECT_EQ (view->XgetSegmentCount(), row.count);
        EXPECT_EQ (view->XgetSegmentBounds (1), row.first);
        EXPECT_EQ (view->XgetSegmentBounds (row.count), row.last);
        // The strip ends one pixel above the lower edge, hence 23 for a height of 22, and leaves 5
        // pixels free on either side.
        EXPECT_EQ (view->XgetTextStrip(), juce::Rectangle<int> (5, row.h - 23, row.w - 10, 22));
    }
}

// The count is the value's share of the range, rounded down: 99 of 100 over 16 segments is 15.84,
// so 15, and the last one lights at the maximum itself. The unset range spans 4294967294, more
// than a 32-bit int holds. A range of no width would mean dividing by zero, so it must give 0 even
// for a value above it.
TEST_F (MeterView, lit_count_in_64_bits_and_a_range_of_no_width_lights_nothing)
{
    const struct
    {
        const char* range;
        int value;
        int lit;
    } rows[] = {
        { "MIN=\"0\" MAX=\"100\"", 50, 8 },   { "MIN=\"0\" MAX=\"100\"", 99, 15 },
        { "MIN=\"0\" MAX=\"100\"", 100, 16 }, { "MIN=\"0\" MAX=\"100\"", 150, 16 },
        { "MIN=\"0\" MAX=\"100\"", -5, 0 },
        { "", 0, 8 },                          // the unset range: -2147483647..2147483647
        { "", 2147483647, 16 },
        { "", -2147483647, 0 },
        { "MIN=\"50\" MAX=\"50\"", 50, 0 },   { "MIN=\"50\" MAX=\"50\"", 60, 0 },
    };
    for (const auto& row : rows)
    {
        Meter meter;
        auto view = meterView (meter, juce::String ("METER_TYPE=\"1\" NUM_LED=\"16\" ") + row.range, 50, 200);
        // Asked before the meter has the value, so the calculation is tested apart from the
        // painting.
        EXPECT_EQ (view->XlitCountFor (row.value), row.lit) << row.range << " " << row.value;
        meter.putValue (row.value);
        const auto image = render (*view);
        EXPECT_EQ (view->XgetLitCount(), row.lit);
        // the last lit segment and the first dark one, as drawn
        if (row.lit > 0)
            EXPECT_EQ (centreOf (image, view->XgetSegmentBounds (row.lit)), view->XgetLitColour());
        // The two conditions keep the index within 1 to 16: with none lit there is no segment 0 to
        // look at, and with all lit no segment 17.
        if (row.lit < 16)
            EXPECT_EQ (centreOf (image, view->XgetSegmentBounds (row.lit + 1)), view->XgetUnlitColour());
    }
}

TEST_F (MeterView, colours_by_name_with_their_defaults)
{
    const struct
    {
        const char* colours;
        juce::uint32 lit, unlit;
    } rows[] = {
        { "", 0xFF00A0DC, 0xFF003232 },
        { "LED_COLOR=\"red\" LED_OFF_COLOR=\"blue\"", 0xFFFF0000, 0xFF0000FF },
    };
    for (const auto& row : rows)
    {
        Meter meter;
        auto view = meterView (meter, juce::String ("METER_TYPE=\"2\" NUM_LED=\"10\" MIN=\"0\" MAX=\"100\" ") + row.colours, 200, 60);
        // 30 of 100 over 10 segments lights 3, so the border between the colours lies between
        // segments 3 and 4.
        meter.putValue (30);
        const auto image = render (*view);
        EXPECT_EQ (centreOf (image, view->XgetSegmentBounds (3)), juce::Colour (row.lit)) << row.colours;
        EXPECT_EQ (centreOf (image, view->XgetSegmentBounds (4)), juce::Colour (row.unlit)) << row.colours;
        // Segment 3 covers x 43 to 59 and segment 4 starts at 62, so x 60 is in the gap. Alpha 0
        // means that not even a background was painted there.
        EXPECT_EQ (image.getPixelAt (60, 20).getAlpha(), 0) << "the 2-pixel gap stays clear";
    }
}

TEST_F (MeterView, the_peak_is_held_until_the_timer_fires_and_restarted_by_a_rise)
{
    const struct
    {
        int type;
        // Whether the type keeps a peak. Without one, XgetPeak must stay at -1 and the timer must
        // not start.
        bool peak;
    } rows[] = { { 1, false }, { 2, false }, { 3, true }, { 4, true } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.type);
        Meter meter;
        // Odd types are vertical and even ones horizontal, so the long side changes with the type.
        // Both sizes leave room for 16 full segments, 8 high or 10 wide.
        auto view = meterView (meter, "NUM_LED=\"16\" MIN=\"0\" MAX=\"100\" METER_TYPE=\"" + juce::String (row.type) + "\"",
                               row.type % 2 == 1 ? 50 : 200, row.type % 2 == 1 ? 200 : 60);
        render (*view);
        meter.setValue (75);   // 12 of 16
        EXPECT_EQ (view->XgetPeak(), row.peak ? 12 : -1);
        EXPECT_EQ (view->isTimerRunning(), row.peak);
        render (*view);
        meter.setValue (25);   // falls to 4: the peak stays
        auto image = render (*view);
        const auto red = juce::Colour (0xFFFF0000);
        EXPECT_EQ (centreOf (image, view->XgetSegmentBounds (12)) == red, row.peak);
        // Segment 8 lies between the 4 lit ones and the peak at 12. It must be dark, because the
        // peak is a single segment and not a bar reaching up to it.
        EXPECT_EQ (centreOf (image, view->XgetSegmentBounds (8)), view->XgetUnlitColour());
        if (! row.peak)
            continue;

        // A rise below the peak restarts nothing; one above it moves the peak and restarts the hold.
        view->stopTimer();
        // 50 lights 8, below the peak of 12. The timer was stopped by hand first, so a restart
        // would show here as a running timer.
        meter.setValue (50);
        EXPECT_FALSE (view->isTimerRunning());
        render (*view);
        meter.setValue (82);   // 13
        EXPECT_EQ (view->XgetPeak(), 13);
        EXPECT_TRUE (view->isTimerRunning());

        // The hold ends when the timer fires: the peak's segment and its gap are repainted.
        view->regions.clear();
        // Called directly, so the test does not wait for the hold to run out.
        view->timerCallback();
        EXPECT_FALSE (view->isTimerRunning());
        EXPECT_EQ (view->XgetPeak(), -1);
        auto expected = view->XgetSegmentBounds (13);
        // The position stays and the size grows by the 2-pixel gap, below the segment in a
        // vertical meter and to its right in a horizontal one.
        expected = row.type == 3 ? expected.withHeight (expected.getHeight() + 2) : expected.withWidth (expected.getWidth() + 2);
        EXPECT_EQ (view->regions, std::vector<juce::Rectangle<int>> { expected });
        // At 82 segment 13 is lit anyway. With 4 lit it is dark unless a peak is still drawn
        // there.
        meter.putValue (25);
        image = render (*view);
        EXPECT_EQ (centreOf (image, view->XgetSegmentBounds (13)), view->XgetUnlitColour());
    }
}

TEST_F (MeterView, a_value_change_repaints_the_segments_between_the_counts_and_the_text_only_on_a_change)
{
    Meter meter;
    auto view = meterView (meter, "METER_TYPE=\"1\" NUM_LED=\"16\" MIN=\"0\" MAX=\"100\"", 50, 100);
    const juce::Rectangle<int> strip (5, 77, 40, 22);
    const struct
    {
        int value;
        // The expected requests in order, the strip first. A run of n segments is one rectangle 4n
        // - 2 high, as the last gap is left out: segments 9 to 12 are 14 high, with the top at 71
        // - 11 * 4 = 27.
        std::vector<juce::Rectangle<int>> regions;
    } steps[] = {
        { 50, { strip, { 5, 43, 40, 30 } } },   // nothing painted yet: segments 1 to 8
        { 75, { strip, { 5, 27, 40, 14 } } },   // 9 to 12
        { 76, { strip } },                      // still 12 lit
        { 76, {} },                             // no change at all
        { 30, { strip, { 5, 27, 40, 30 } } },   // down to 4: segments 5 to 12
        { 130, { strip, { 5, 11, 40, 46 } } },  // above the maximum: 5 to 16
        { 140, {} },                            // still shown as the maximum, all lit
    };
    for (const auto& step : steps)
    {
        view->regions.clear();
        meter.setValue (step.value);
        EXPECT_EQ (view->regions, step.regions) << step.value;
        // Painted before the next step, whose regions are then measured against the count just
        // drawn.
        render (*view);
    }

    // Not showing: nothing.
    view->setVisible (false);
    // Cleared after hiding, so a request made by the hiding itself is not counted. On a visible
    // view, 10 would take the count from 16 to 1.
    view->regions.clear();
    meter.setValue (10);
    EXPECT_TRUE (view->regions.empty());
}

TEST_F (MeterView, above_the_maximum_every_segment_is_lit_with_the_maximums_text)
{
    // The level parameter (one decimal, dB) with the control's maximum at 50 (5.0dB).
    const char* labels[] = { "", "MAX_LABEL=\"FULL\" MIN_LABEL=\"NONE\"" };
    for (auto* label : labels)
    {
        SCOPED_TRACE (label);
        Meter meter;
        auto id = levelId();
        ASSERT_TRUE (meter.XaddDSPParameterID (id));
        auto view = meterView (meter, juce::String ("METER_TYPE=\"1\" NUM_LED=\"16\" MIN=\"-100\" MAX=\"50\" ") + label, 60, 120);
        // The comparison below needs 50 to be the maximum in force. Under a higher one, 90 could
        // lie inside the range and the test would prove nothing.
        ASSERT_EQ (view->XgetMaximum(), 50);
        // The control must hold the value as given, 90 included, so showing it as the maximum is
        // the work of the view.
        const auto drawnAt = [&] (int value) {
            meter.XsetCurrentValue (juce::var (value));
            EXPECT_EQ (meter.XgetCurrentValue(), value);
            return render (*view);
        };
        const auto atMaximum = drawnAt (50);
        const auto above = drawnAt (90);
        EXPECT_EQ (view->XgetLitCount(), 16);
        bool same = true;
        // The whole picture is compared, segments and text alike, up to the first pixel that
        // differs.
        for (int y = 0; y < above.getHeight() && same; ++y)
            for (int x = 0; x < above.getWidth() && same; ++x)
                same = above.getPixelAt (x, y) == atMaximum.getPixelAt (x, y);
        EXPECT_TRUE (same);

        // the text strip differs from that of a value inside the range
        const auto inside = drawnAt (45);
        // 45 lights 145 * 16 / 150 = 15 segments, so the pictures differ there too, and the search
        // keeps to the strip. Without it, a strip that looked the same for every value would pass
        // the comparison above.
        bool stripDiffers = false;
        for (int y = 120 - 23; y < 120 - 1 && ! stripDiffers; ++y)
            for (int x = 5; x < 55 && ! stripDiffers; ++x)
                stripDiffers = inside.getPixelAt (x, y) != atMaximum.getPixelAt (x, y);
        EXPECT_TRUE (stripDiffers);
    }
}

TEST_F (MeterView, made_by_the_factory_from_the_meter_model)
{
    std::unique_ptr<XBaseObject> model (XBaseObject::XcreateObject (112003, nullptr));
    ASSERT_NE (model, nullptr);
    std::unique_ptr<XBaseObject> view (model->XcreateViewObject (&canvas));
    // The view was made through the base class alone, so the cast shows which class the model
    // chose; it gives null for any other kind of view.
    auto* meter = dynamic_cast<XGUIControlMeterComponent*> (view.get());
    ASSERT_NE (meter, nullptr);
    EXPECT_EQ (meter->XgetMinimumWidth(), 20);
    EXPECT_EQ (meter->XgetMinimumHeight(), 40);
}
