/*
 * Draws labels and label lists into images and reads back pixels, transforms and call counts. The
 * label's setters only store values: a later resize turns the component and a later paint shows
 * its text and colours, so the caller has to trigger both. Shared helpers paint onto a marker
 * colour, measure where pixels differ from a background and compare two images, which lets the
 * tests judge text without knowing its glyphs. The list tests then check the geometry of the rows
 * and when alternate names replace the usual ones.
 */
#include "KitFixture.h"
#include "support/TestMessageLoop.h"
#include "ui/kit/XRotatableLabel.h"
#include "ui/kit/XRotatableLabelList.h"

namespace
{
    class XRotatableLabel_ : public KitFixture {};

    // Paints the component into an image of the given size that starts out
    // in the marker colour, as its parent would.
    juce::Image paintInto (juce::Component& c, int w, int h, juce::Colour marker = juce::Colour (0xffff00ff))
    {
        // Calls paint() directly, so no transform, child component or clip to the component's own
        // bounds takes part; the context covers the whole w x h image. Pixels the component leaves
        // alone keep the marker colour and can be told from painted ones.
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.fillAll (marker);
        c.paint (g);
        return image;
    }

    // Columns and rows holding a pixel that is not the background.
    juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Colour background)
    {
        // The limits start inside out, so the first differing pixel sets all four. If none is
        // found, right stays at -1 and the result is an empty rectangle. Otherwise 1 is added to
        // right and bottom because a rectangle's far edges are exclusive: ink in columns 3 to 9
        // gives getX() 3 and getRight() 10. The comparison is exact, so faint smoothed edge pixels
        // of a glyph count as ink.
        int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != background)
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                }
        return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
    }

    bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        // Bounds are compared first, so the loops below read only pixels that exist in both
        // images.
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }
}

TEST_F (XRotatableLabel_, defaults_and_setters_that_only_store)
{
    XRotatableLabel plain;
    EXPECT_EQ (plain.XgetRotation(), 0);
    EXPECT_EQ (plain.XgetAlignment(), 0);
    EXPECT_EQ (plain.XgetTextColour(), juce::Colour (0xff000000));
    EXPECT_EQ (plain.XgetBackgroundColour(), juce::Colour (0xffffffff));
    EXPECT_EQ (plain.XgetRowHeight(), 20);
    EXPECT_FLOAT_EQ (plain.XgetFontHeight(), 20.0f);
    EXPECT_EQ (plain.XgetText(), juce::String());

    XRotatableLabel coloured (juce::Colour (0xff102030), juce::Colour (0xffa0b0c0));
    EXPECT_EQ (coloured.XgetBackgroundColour(), juce::Colour (0xff102030));
    EXPECT_EQ (coloured.XgetTextColour(), juce::Colour (0xffa0b0c0));

    // The size is set while the rotation is still 0, so this layout leaves the transform alone and
    // the identity check further down depends on the setters only.
    plain.setSize (40, 60);
    plain.XsetText ("Out 1");
    plain.XsetColours (juce::Colour (0xff000080), juce::Colour (0xffffff00));
    plain.XsetRotationAndAlignment (3, 2);
    plain.XsetRowHeight (14);
    plain.XsetFontHeight (11.5f);
    EXPECT_EQ (plain.XgetText(), "Out 1");
    EXPECT_EQ (plain.XgetBackgroundColour(), juce::Colour (0xff000080));
    EXPECT_EQ (plain.XgetTextColour(), juce::Colour (0xffffff00));
    EXPECT_EQ (plain.XgetRotation(), 3);
    EXPECT_EQ (plain.XgetAlignment(), 2);
    EXPECT_EQ (plain.XgetRowHeight(), 14);
    EXPECT_FLOAT_EQ (plain.XgetFontHeight(), 11.5f);
    EXPECT_TRUE (plain.getTransform().isIdentity());   // turned only at the next resize
    // One pixel is added because a component calls resized() only when its size really changes;
    // setting 40 x 60 again would leave the label unturned.
    plain.setSize (40, 61);
    EXPECT_FALSE (plain.getTransform().isIdentity());
}

TEST_F (XRotatableLabel_, setters_neither_repaint_nor_lay_out)
{
    struct Counting : XRotatableLabel
    {
        // The call is counted first and then passed on, so the label still paints as usual.
        void paint (juce::Graphics& g) override { ++paints; XRotatableLabel::paint (g); }
        void resized() override { ++layouts; XRotatableLabel::resized(); }
        int paints = 0, layouts = 0;
    };
    // A sibling in the same window: when the display repaints the whole window
    // (an expose from another test's window), it is painted too, and that
    // round tells nothing about the setters; it is tried again.
    struct Sentinel : juce::Component
    {
        void paint (juce::Graphics& g) override { ++paints; g.fillAll (juce::Colours::grey); }
        int paints = 0;
    };
    juce::Component window;
    Counting label;
    Sentinel sentinel;
    window.setSize (160, 30);
    // The label takes x 0 to 79 and the sentinel x 80 to 159. They do not overlap, so a repaint
    // limited to the label's area does not count as a paint of the sentinel.
    label.setBounds (0, 0, 80, 30);
    sentinel.setBounds (80, 0, 80, 30);
    window.addAndMakeVisible (label);
    window.addAndMakeVisible (sentinel);
    window.setVisible (true);
    window.addToDesktop (0);
    // The first paint has to be over before the rounds begin, or it could arrive during one and be
    // blamed on a setter.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return label.paints > 0; }, 2000));

    bool conclusive = false;
    for (int round = 0; round < 5 && ! conclusive; ++round)
    {
        // Lets paints that are already due happen before the counters go back to 0.
        morixtest::runMessageLoopFor (50);
        label.paints = 0;
        label.layouts = 0;
        sentinel.paints = 0;

        // Text, row height and font height differ from round to round (row heights 14, 15, 16 and
        // so on), so a repeated round still changes stored values.
        label.XsetText ("Out " + juce::String (round + 1));
        label.XsetColours (juce::Colour (0xff000080), juce::Colour (0xffffff00));
        label.XsetRotationAndAlignment (2, 1);
        label.XsetRowHeight (14 + round);
        label.XsetFontHeight (11.5f + (float) round);
        morixtest::runMessageLoopFor (100);
        // Checked even in a disturbed round, since an expose repaints the window but does not
        // resize its children.
        EXPECT_EQ (label.layouts, 0);
        conclusive = sentinel.paints == 0;
        if (conclusive)
            EXPECT_EQ (label.paints, 0);
    }
    // Five disturbed rounds leave the question open and fail here, so the test cannot pass without
    // having checked the paint count.
    EXPECT_TRUE (conclusive);

    // After a passed round the paint count is 0, so the wait below ends only on a new paint.
    label.repaint();   // the owner's repaint shows them
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return label.paints > 0; }, 2000));
    window.removeFromDesktop();
}

// After a resize the label is turned by its rotation (w, h its size).
TEST_F (XRotatableLabel_, turns_by_quarter_turns_on_resize)
{
    // Rotation 1 sends (x, y) to (y, w - x): with w = 20, (3, 7) lands on (7, 17). Rotation 2
    // sends it to (w - x, h - y), here (17, 43), and rotation 3 to (w - y, x), here (13, 3). The
    // origin shows the offset; the second point has unequal coordinates, so swapped axes or a
    // wrong sign would show. The last case repeats rotation 1 with w = 80 to show that the offset
    // follows the width.
    struct Case
    {
        int rotation, w, h;
        juce::Point<float> origin, point;   // images of (0, 0) and of (3, 7)
    };
    const Case cases[] = {
        { 1, 20, 50, { 0, 20 }, { 7, 17 } },
        { 2, 20, 50, { 20, 50 }, { 17, 43 } },
        { 3, 20, 50, { 20, 0 }, { 13, 3 } },
        { 1, 80, 30, { 0, 80 }, { 7, 77 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rotation);
        XRotatableLabel label;
        label.XsetRotationAndAlignment (c.rotation, 0);
        label.setSize (c.w, c.h);
        const auto t = label.getTransform();
        // The floats are compared exactly, with no tolerance.
        EXPECT_EQ (juce::Point<float> (0, 0).transformedBy (t), c.origin);
        EXPECT_EQ (juce::Point<float> (3, 7).transformedBy (t), c.point);
    }

    // Rotation 0 leaves whatever transform the label had.
    XRotatableLabel label;
    // Both offsets are non-zero, so a reset to identity during the resize would be noticed.
    const auto moved = juce::AffineTransform::translation (5.0f, 9.0f);
    label.setTransform (moved);
    label.setSize (30, 30);
    EXPECT_EQ (label.getTransform(), moved);
}

// Background first; the text fitted from the top, centred, left or right.
TEST_F (XRotatableLabel_, paints_background_then_text_by_alignment)
{
    const juce::Colour background (0xff204060);
    struct Case
    {
        int alignment;
        const char* where;
    };
    // Alignment 7 expects the same result as 2, so this out-of-range number is drawn on the right
    // and not refused.
    for (auto c : { Case { 0, "centre" }, Case { 1, "left" }, Case { 2, "right" }, Case { 7, "right" } })
    {
        SCOPED_TRACE (c.alignment);
        XRotatableLabel label (background, juce::Colours::white);
        label.XsetText ("Ch");
        label.XsetFontHeight (16.0f);
        label.XsetRotationAndAlignment (0, c.alignment);
        label.setSize (120, 80);
        const auto image = paintInto (label, 120, 80);
        // A point well below the text. It shows that the background covered the marker; otherwise
        // inkBounds would take leftover marker pixels for text.
        EXPECT_EQ (image.getPixelAt (60, 70), background);
        const auto ink = inkBounds (image, background);
        ASSERT_FALSE (ink.isEmpty());
        // Text 16 high, if centred vertically in 80, would begin near y = 32, so a start above 8
        // rules that out.
        EXPECT_LT (ink.getY(), 8);            // from the top
        EXPECT_LT (ink.getBottom(), 24);
        const juce::String where (c.where);
        // Left and right allow a gap of at most 3 pixels between ink and edge, which leaves room
        // for the blank space beside a glyph. For the centre, the gaps on both sides may differ by
        // 2.
        if (where == "left")
            EXPECT_LT (ink.getX(), 4);
        else if (where == "right")
            EXPECT_GT (ink.getRight(), 116);
        else
            EXPECT_LE (std::abs (ink.getX() - (120 - ink.getRight())), 2);
    }
}

TEST_F (XRotatableLabel_, empty_text_or_no_size_paints_only_the_background)
{
    const juce::Colour background (0xff204060);
    XRotatableLabel empty (background, juce::Colours::white);
    empty.setSize (60, 30);
    auto image = paintInto (empty, 60, 30);
    // An empty result means that the whole image has the background colour, so no marker pixel was
    // left either.
    EXPECT_TRUE (inkBounds (image, background).isEmpty());

    XRotatableLabel noSize (background, juce::Colours::white);
    noSize.XsetText ("Ch");
    image = paintInto (noSize, 60, 30);   // the graphics context's area, the label 0 x 0
    EXPECT_TRUE (inkBounds (image, background).isEmpty());
}

// Bands 19 high with a 1-pixel gap, 1 pixel in from each side; the names
// in (5, y, w - 10, r).
TEST_F (XRotatableLabel_, a_list_paints_a_band_and_a_name_per_row)
{
    const juce::Colour background (0xff336699);
    XRotatableLabelList list (background, juce::Colours::white);
    const juce::String names[] = { "In 1", "In 2", "A name far too long to fit in the row" };
    // The count is passed separately because a plain array does not carry its length.
    list.XsetLabelNames (names, 3);
    list.XsetRotationAndAlignment (0, 1);
    list.setSize (100, 60);
    EXPECT_EQ (list.XgetCount(), 3);

    const auto image = snapshot (list);
    saveScreenshot (image, "XRotatableLabelList");
    // x = 2 lies inside the band but left of the names, which begin at 5, so these points show
    // pure background. With 20 pixels per row they fall in rows 0, 1 and 2.
    for (auto p : { juce::Point<int> (2, 10), juce::Point<int> (2, 30), juce::Point<int> (2, 50) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), background) << p.toString();
    // The gap rows are y = 19 and 39; the side margins are x = 0 and 99. The list leaves them
    // transparent, so whatever lies behind it shows through.
    for (auto p : { juce::Point<int> (2, 19), juce::Point<int> (2, 39), juce::Point<int> (0, 10), juce::Point<int> (99, 10) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0) << p.toString();

    // Left-aligned from x = 5; the long name shortened to end by w - 5.
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE (row);
        // The strip still has its transparent side columns, which inkBounds would count as ink.
        // Drawing it over the background colour hides them and leaves only the name.
        const auto band = image.getClippedImage ({ 0, row * 20, 100, 19 });
        juce::Image opaque (juce::Image::ARGB, 100, 19, true);
        {
            juce::Graphics g (opaque);
            g.fillAll (background);
            g.drawImageAt (band, 0, 0);
        }
        const auto ink = inkBounds (opaque, background);
        ASSERT_FALSE (ink.isEmpty());
        EXPECT_GE (ink.getX(), 5);
        EXPECT_LE (ink.getX(), 7);
        EXPECT_LE (ink.getRight(), 95);
        // The shortened name must still use most of its 90 pixels; without this check a name cut
        // to a few letters would pass.
        if (row == 2)
            EXPECT_GT (ink.getRight(), 80);
    }
}

TEST_F (XRotatableLabel_, a_list_shows_alternate_names_only_when_offered_for_every_row)
{
    const juce::Colour background (0xff336699);
    // An empty alternate stands for no alternate: rows 0 and 2 keep "Mic" and "Aux", and only row
    // 1 changes, from "Line" to "Pulpit".
    const juce::String names[] = { "Mic", "Line", "Aux" };
    const juce::String alternates[] = { "", "Pulpit", "" };
    const juce::String shown[] = { "Mic", "Pulpit", "Aux" };

    // Builds a fresh list per call and returns its picture with the pointer the list reports, so
    // the cases share no state.
    auto drawn = [&] (const juce::String* alt, int altCount, const juce::String* labelNames) {
        XRotatableLabelList list (background, juce::Colours::white);
        list.XsetLabelNames (labelNames, 3);
        if (alt != nullptr)
            list.XsetAlternateNames (alt, altCount);
        list.setSize (90, 60);
        return std::make_pair (snapshot (list), list.XgetAlternateNames());
    };

    const auto withAlternates = drawn (alternates, 3, names);
    // The pointer is the caller's own array, so the array has to stay alive for as long as the
    // list uses it.
    EXPECT_EQ (withAlternates.second, alternates);
    EXPECT_TRUE (sameImage (withAlternates.first, drawn (nullptr, 0, shown).first));

    const auto wrongCount = drawn (alternates, 2, names);
    // Two alternates for three rows are refused as a whole: the list reports null and row 1 shows
    // "Line", although an alternate for it was in the array.
    EXPECT_EQ (wrongCount.second, nullptr);
    EXPECT_TRUE (sameImage (wrongCount.first, drawn (nullptr, 0, names).first));
    // Guards the comparisons above, which would mean nothing if different names gave equal
    // pictures.
    EXPECT_FALSE (sameImage (wrongCount.first, withAlternates.first));
}

TEST_F (XRotatableLabel_, a_list_without_names_paints_nothing)
{
    const juce::String names[] = { "Mic" };
    // Count 0 comes with a real array and count 1 with a null one, so each case lacks just one of
    // the two things a list needs.
    for (int count : { 0, 1 })
    {
        SCOPED_TRACE (count);
        XRotatableLabelList list (juce::Colour (0xff336699), juce::Colours::white);
        if (count > 0)
            list.XsetLabelNames (nullptr, count);
        else
            list.XsetLabelNames (names, 0);
        list.setSize (90, 60);
        const auto marker = juce::Colour (0xffff00ff);
        // The marker has to survive untouched, which shows that not even an empty band is drawn.
        EXPECT_TRUE (inkBounds (paintInto (list, 90, 60, marker), marker).isEmpty());
    }
}
