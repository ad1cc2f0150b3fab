// The dial view: layout of the twelve types, value to knob position, drag
// offsets to values, step and speed buttons, the list dial, typing into the
// value label, read-only dials and the value button.
#include "PanelViewsFixture.h"
#include "panels/controls/XControlDialComponent.h"
#include "ui/panelviews/XGUIControlDialComponent.h"
#include <functional>

using namespace panelviewtest;

namespace
{
    using Dial = SettableControl<XControlDialComponent>;

    // A dial view that keeps every value it sends.
    struct RecordingDial : XGUIControlDialComponent
    {
        using XGUIControlDialComponent::XGUIControlDialComponent;
        // The value is stored as it was sent, then handed on so that the model really changes.
        // Tests can therefore compare what was sent with the model's current value.
        void xsendValue (juce::int64 value) override
        {
            sent.push_back (value);
            XGUIControlDialComponent::xsendValue (value);
        }
        std::vector<juce::int64> sent;
    };

    using R = juce::Rectangle<int>;

    class DialView : public PanelViewsTest
    {
    protected:
        // The value is put after the attributes are loaded, so the current value is the argument
        // even when the attributes name a VALUE of their own. The view comes last and is then
        // switched to run mode, in which the dial takes input.
        std::unique_ptr<RecordingDial> dialView (Dial& dial, const juce::String& attributes, int w, int h, int value = 0)
        {
            load (dial, attributes);
            dial.XsetBounds (100, 50, w, h);
            dial.putValue (value);
            auto view = addedView<RecordingDial> (&dial, canvas);
            view->XsetDisplayMode (1, false);
            morixtest::settle();
            return view;
        }
        // A view made as addedView makes it, in a parent on no window, as a
        // front panel builds its pages before they are shown (on a window,
        // every move or resize asks the view for its screen-reader answer).
        std::unique_ptr<RecordingDial> unshownView (Dial& dial, juce::Component& parent)
        {
            auto view = std::make_unique<RecordingDial> (&dial);
            view->XsetParent (&canvas);
            view->XobjectInitialize();
            parent.addAndMakeVisible (view.get());
            view->XaddComponentListener (&canvas);
            view->XrefreshFromModel();
            return view;
        }
        static juce::String typed (int type, const juce::String& more = "MIN=\"0\" MAX=\"100\" STEP=\"1\"")
        {
            return "DIAL_TYPE=\"" + juce::String (type) + "\" " + more;
        }
    };
}

// Type 1 at 100 x 120: the label takes the bottom 22, so it starts at 120 - 22 = 98. The area lies
// 3 in from the sides and reaches down to the label, 94 x 95, and the round knob is a square of
// the shorter side, 94.
TEST_F (DialView, every_type_lays_out_its_label_area_and_knob)
{
    // T = 1.5 x F_SIZE 15 = 22
    const struct
    {
        int type, w, h;
        R label, area, knob;
    } rows[] = {
        { 1, 100, 120, { 0, 98, 100, 22 }, { 3, 3, 94, 95 }, { 3, 3, 94, 94 } },
        { 1, 200, 80, { 0, 58, 200, 22 }, { 3, 3, 194, 55 }, { 3, 3, 55, 55 } },
        { 11, 100, 120, { 0, 98, 100, 22 }, { 3, 3, 94, 95 }, { 3, 3, 94, 94 } },
        { 11, 60, 200, { 0, 178, 60, 22 }, { 3, 3, 54, 175 }, { 3, 3, 54, 54 } },
        // margin 94 - 56 over 30: k = W - 36
        { 2, 100, 200, { 0, 178, 100, 22 }, { 3, 3, 94, 175 }, { 18, 3, 64, 44 } },
        // margin under 6: k = W - 12; height at least 15
        { 2, 16, 100, { 0, 78, 16, 22 }, { 3, 3, 10, 75 }, { 6, 3, 4, 15 } },
        // knob higher than the area: area height - 2
        { 2, 200, 60, { 0, 38, 200, 22 }, { 3, 3, 194, 35 }, { 18, 3, 164, 33 } },
        { 9, 100, 200, { 0, 178, 100, 22 }, { 3, 3, 94, 175 }, { 18, 3, 64, 25 } },
        { 9, 40, 100, { 0, 78, 40, 22 }, { 3, 3, 34, 75 }, { 10, 3, 20, 15 } },
        { 3, 200, 100, { 0, 78, 200, 22 }, { 3, 3, 194, 75 }, { 3, 6, 52, 69 } },
        // knob wider than the area: W - 8
        { 3, 60, 200, { 0, 178, 60, 22 }, { 3, 3, 54, 175 }, { 3, 6, 52, 169 } },
        { 10, 200, 100, { 0, 78, 200, 22 }, { 3, 3, 194, 75 }, { 3, 6, 30, 69 } },
        { 10, 200, 50, { 0, 28, 200, 22 }, { 3, 3, 194, 25 }, { 3, 6, 15, 19 } },
        { 4, 100, 60, { 3, 3, 84, 54 }, { 87, 3, 10, 54 }, { 87, 3, 10, 54 } },
        { 4, 60, 200, { 3, 3, 44, 194 }, { 47, 3, 10, 194 }, { 47, 3, 10, 194 } },
        { 8, 150, 40, { 3, 3, 144, 34 }, { 3, 3, 144, 34 }, { 3, 3, 144, 34 } },
        { 8, 300, 30, { 3, 3, 294, 24 }, { 3, 3, 294, 24 }, { 3, 3, 294, 24 } },
        // a = int(0.2 (W - 6)); the knob column holds the up button
        { 5, 100, 40, { 21, 3, 58, 34 }, { 3, 3, 94, 34 }, { 3, 3, 18, 34 } },
        { 5, 206, 60, { 43, 3, 120, 54 }, { 3, 3, 200, 54 }, { 3, 3, 40, 54 } },
        { 6, 100, 60, { 21, 3, 58, 37 }, { 3, 3, 94, 37 }, { 3, 3, 18, 37 } },
        { 6, 206, 106, { 43, 3, 120, 70 }, { 3, 3, 200, 70 }, { 3, 3, 40, 70 } },
        { 7, 100, 30, {}, { 3, 3, 94, 24 }, {} },
        { 7, 300, 60, {}, { 3, 3, 294, 54 }, {} },
        { 12, 100, 30, {}, {}, {} },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "type " << row.type << " " << row.w << " x " << row.h);
        Dial dial;
        // at the maximum the vertical knobs sit at the top, at the minimum the horizontal ones at the left
        const bool horizontal = row.type == 3 || row.type == 10;
        // Built at 120 x 120, a size no row uses, so that setSize really changes the bounds and
        // the numbers checked come from a resize.
        auto view = dialView (dial, typed (row.type), 120, 120, horizontal ? 0 : 100);
        view->setSize (row.w, row.h);
        // Painting moves the knob to the value, so it comes before the bounds are read.
        render (*view);
        EXPECT_EQ (view->XgetLabelBounds(), row.label);
        EXPECT_EQ (view->XgetControlArea(), row.area);
        EXPECT_EQ (view->XgetKnobBounds(), row.knob);
        // Children a type does not have are null and skipped here; which type has which child is
        // checked in children_of_each_type.
        if (auto* label = view->XgetValueLabel())
            EXPECT_EQ (label->getBounds(), row.label);
        if (auto* knob = view->XgetKnob())
            EXPECT_EQ (knob->getBounds(), row.knob);
        if (auto* bar = view->XgetBar())
            EXPECT_EQ (bar->getBounds(), row.knob);
        if (auto* up = view->XgetUpButton())
        {
            EXPECT_EQ (up->getBounds(), row.knob);
            // The down button mirrors the up button at the right edge. For type 5 at 100 wide: 100
            // - 3 - 18 = 79, just where the label ends (21 + 58).
            EXPECT_EQ (view->XgetDownButton()->getBounds(), row.knob.withX (row.w - 3 - row.knob.getWidth()));
        }
        if (auto* list = view->XgetList())
            EXPECT_EQ (list->getBounds(), row.area);
    }
}

// A refresh that rebuilds the children (a new type) lays them out once, at
// the bounds the refresh ends with: when the refresh changes the bounds (a
// new view), and when it leaves them (a type changed on the model); a later
// resize lays them out again.
TEST_F (DialView, a_refresh_lays_the_children_it_rebuilds_out_at_the_bounds_it_ends_with)
{
    const struct
    {
        int type, w, h;
        R label, knob;   // the knob, or the list's area
        int newType;
        R newLabel, newKnob;
        int resizedW, resizedH;
        R resizedLabel, resizedKnob;
    } rows[] = {
        { 2, 100, 200, { 0, 178, 100, 22 }, { 18, 3, 64, 44 }, 9, { 0, 178, 100, 22 }, { 18, 3, 64, 25 },
          40, 100, { 0, 78, 40, 22 }, { 10, 3, 20, 15 } },
        { 3, 200, 100, { 0, 78, 200, 22 }, { 3, 6, 52, 69 }, 10, { 0, 78, 200, 22 }, { 3, 6, 30, 69 },
          200, 50, { 0, 28, 200, 22 }, { 3, 6, 15, 19 } },
        { 1, 100, 120, { 0, 98, 100, 22 }, { 3, 3, 94, 94 }, 7, {}, { 3, 3, 94, 114 },
          300, 60, {}, { 3, 3, 294, 54 } },
    };
    // Types without a label have an empty rectangle in the table, so a missing label passes only
    // where none is expected. For the list dial the knob column stands for the list's bounds.
    const auto expectLaidOut = [] (RecordingDial& view, R label, R knob)
    {
        if (auto* valueLabel = view.XgetValueLabel())
            EXPECT_EQ (valueLabel->getBounds(), label);
        else
            EXPECT_TRUE (label.isEmpty());
        if (auto* list = view.XgetList())
            EXPECT_EQ (list->getBounds(), knob);
        else
        {
            ASSERT_NE (view.XgetKnob(), nullptr);
            EXPECT_EQ (view.XgetKnob()->getBounds(), knob);
        }
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "type " << row.type << " then " << row.newType);
        Dial dial;
        // At the maximum the vertical knobs sit at the top, at the minimum the horizontal ones at the left.
        const bool horizontal = row.type == 3;
        auto view = dialView (dial, typed (row.type), row.w, row.h, horizontal ? 0 : 100);
        ASSERT_EQ (view->getBounds(), R (100, 50, row.w, row.h));
        expectLaidOut (*view, row.label, row.knob);

        // Changing the type on the model does not by itself rebuild the view; the refresh that
        // follows does. The bounds stay the same here, so the layout cannot depend on a resize
        // taking place.
        dial.XsetDialType (row.newType);
        view->XrefreshFromModel();
        ASSERT_EQ (view->getBounds(), R (100, 50, row.w, row.h));
        expectLaidOut (*view, row.newLabel, row.newKnob);

        // Guards against a layout that was done once and then held back: a real change of size has
        // to move the new children again.
        view->setSize (row.resizedW, row.resizedH);
        expectLaidOut (*view, row.resizedLabel, row.resizedKnob);
    }
}

// The parents above a dial change (the view goes into another parent and
// back, an ancestor goes into another parent and back): every thumb stays
// where the layout put it, as on a dial of the same size just laid out, and
// a paint afterwards does not move it either.
TEST_F (DialView, thumbs_stay_where_the_layout_put_them_when_the_parents_above_change)
{
    // A thumb the type lacks is entered as an empty rectangle, so that the same index means the
    // same thumb in both lists.
    const auto thumbBounds = [] (const RecordingDial& view)
    {
        std::vector<R> bounds;
        for (auto* thumb : { view.XgetKnob(), view.XgetBar(), view.XgetUpButton(), view.XgetDownButton(),
                             view.XgetSpeedButton (0), view.XgetSpeedButton (1), view.XgetSpeedButton (2) })
            bounds.push_back (thumb != nullptr ? thumb->getBounds() : R());
        return bounds;
    };
    // Types 7 and 12 are left out because they have no thumbs to move: one has just a list and the
    // other no child of this kind.
    for (int type : { 1, 11, 5, 6, 4, 8, 2, 9, 3, 10 })
    {
        SCOPED_TRACE (type);
        Dial freshDial, movedDial;
        // The fresh dial is never moved and serves as the reference. The value 40 keeps sliding
        // knobs away from both ends, where a lost position could look right by chance.
        auto fresh = dialView (freshDial, typed (type), 120, 90, 40);
        auto moved = dialView (movedDial, typed (type), 120, 90, 40);
        render (*fresh);
        render (*moved);
        const auto laidOut = thumbBounds (*fresh);
        ASSERT_EQ (thumbBounds (*moved), laidOut);
        // If each thumb lay at 0, 0, a reset of the positions would go unnoticed. Empty rectangles
        // for missing thumbs sit at the origin too, so they do not satisfy this.
        ASSERT_TRUE (std::any_of (laidOut.begin(), laidOut.end(), [] (R r) { return ! r.getPosition().isOrigin(); }))
            << "no thumb away from the corner: the check would see nothing";

        juce::Component otherParent;
        otherParent.addAndMakeVisible (*moved);
        EXPECT_EQ (thumbBounds (*moved), laidOut) << "in another parent";
        // Adding a component elsewhere takes it from its old parent, so the dial is back on the
        // canvas before otherParent goes out of scope.
        canvas.editorComponent.addAndMakeVisible (*moved);
        EXPECT_EQ (thumbBounds (*moved), laidOut) << "back on the canvas";

        juce::Component holder;
        holder.addAndMakeVisible (canvas.editorComponent);
        EXPECT_EQ (thumbBounds (*moved), laidOut) << "the canvas in another parent";
        // The canvas has to leave holder before the block ends, because the next round of the loop
        // needs it on the window again.
        window.add (canvas.editorComponent);
        EXPECT_EQ (thumbBounds (*moved), laidOut) << "the canvas back in the window";
        // Painting sets the knob from the value again. If a changed parent had upset the layout
        // without moving anything yet, this is where it would show.
        render (*moved);
        EXPECT_EQ (thumbBounds (*moved), laidOut) << "painted";
    }
}

TEST_F (DialView, children_of_each_type)
{
    const struct
    {
        int type;
        int knobType;   // 0: none
        bool label, list, steps, speeds, bar;
    } rows[] = {
        { 1, 9, true, false, false, false, false },   { 2, 7, true, false, false, false, false },
        { 3, 8, true, false, false, false, false },   { 4, 10, true, false, false, false, false },
        { 5, 0, true, false, true, false, false },    { 6, 0, true, false, true, true, false },
        { 7, 0, false, true, false, false, false },   { 8, 0, true, false, false, false, true },
        { 9, 18, true, false, false, false, false },  { 10, 19, true, false, false, false, false },
        { 11, 20, true, false, false, false, false }, { 12, 0, false, false, false, false, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.type);
        Dial dial;
        auto view = dialView (dial, typed (row.type), 120, 80);
        EXPECT_EQ (view->XgetKnob() != nullptr ? view->XgetKnob()->XgetType() : 0, row.knobType);
        EXPECT_EQ (view->XgetValueLabel() != nullptr, row.label);
        EXPECT_EQ (view->XgetList() != nullptr, row.list);
        EXPECT_EQ (view->XgetUpButton() != nullptr && view->XgetDownButton() != nullptr, row.steps);
        EXPECT_EQ (view->XgetSpeedButton (0) != nullptr, row.speeds);
        EXPECT_EQ (view->XgetBar() != nullptr, row.bar);
        if (row.bar)
            EXPECT_EQ (view->XgetBar()->XgetType(), 11);
        // Packs both types into one number: 12 for up and 13 for down give 12 x 100 + 13 = 1213,
        // so swapped buttons would give 1312.
        if (row.steps)
            EXPECT_EQ (view->XgetUpButton()->XgetType() * 100 + view->XgetDownButton()->XgetType(), 1213);
    }
}

// The value label is made when the dial first paints (or is asked for it):
// a dial whose label was made right after its rebuild, as every dial's was,
// and one whose label its first paint makes look the same and end with the
// same label, whatever was read in between.
TEST_F (DialView, a_label_made_at_the_first_paint_is_the_label_the_rebuild_made)
{
    const struct
    {
        const char* name;
        int type, w, h;
        const char* attributes;
        int value;
        // Applied to both dials after the one label was made.
        std::function<void (Dial&, RecordingDial&)> then;
    } cases[] = {
        { "knob", 1, 100, 120, "MIN=\"0\" MAX=\"100\" STEP=\"1\" F_SIZE=\"18\" TEXT_COLOR=\"yellow\"", 40, {} },
        { "knob at its minimum text", 1, 100, 120, "MIN=\"0\" MAX=\"100\" STEP=\"1\" MIN_LABEL=\"Off\"", 0, {} },
        { "vertical slider", 2, 80, 200, "MIN=\"0\" MAX=\"100\" STEP=\"1\" COMP_COLOR=\"DarkGrey\" TEXT_COLOR=\"White\"", 70, {} },
        { "horizontal slider", 3, 200, 80, "MIN=\"-50\" MAX=\"50\" STEP=\"1\"", 10, {} },
        { "vertical bar", 4, 100, 60, "MIN=\"0\" MAX=\"100\" STEP=\"1\"", 55, {} },
        { "step buttons", 5, 120, 40, "MIN=\"0\" MAX=\"100\" STEP=\"5\" F_SIZE=\"12\"", 25, {} },
        { "step buttons with speeds", 6, 120, 60, "MIN=\"0\" MAX=\"100\" STEP=\"1\"", 99, {} },
        { "horizontal bar under its label", 8, 150, 40, "MIN=\"0\" MAX=\"100\" STEP=\"1\" TEXT_COLOR=\"red\"", 60, {} },
        { "coloured knobs", 9, 80, 200, "MIN=\"0\" MAX=\"100\" STEP=\"1\" KNOB_COLOR=\"blue\"", 30, {} },
        { "coloured slider", 10, 200, 80, "MIN=\"0\" MAX=\"100\" STEP=\"1\"", 30, {} },
        { "coloured round knob", 11, 100, 120, "MIN=\"0\" MAX=\"100\" STEP=\"1\" NON_CONTROLLABLE=\"TRUE\"", 80, {} },
        { "locked", 1, 100, 120, "MIN=\"0\" MAX=\"100\" STEP=\"1\" NO_TEXT_INPUT=\"TRUE\"", 10, {} },
        { "font and colour read again", 1, 100, 120, "MIN=\"0\" MAX=\"100\" STEP=\"1\" F_SIZE=\"12\"", 20,
          [] (Dial& dial, RecordingDial& view) {
              dial.XsetFontSize (22);
              dial.XsetPropertyValue (9, "orange");   // TEXT_COLOR
              // The new size and colour sit in the model until this refresh. The late dial has no
              // label at that point, so it has to use them when it makes one.
              view.XrefreshFromModel();
          } },
        { "a new value", 3, 200, 80, "MIN=\"0\" MAX=\"100\" STEP=\"1\"", 10,
          [] (Dial& dial, RecordingDial& view) {
              dial.putValue (90);
              view.XrefreshFromModel();
          } },
        { "resized", 2, 80, 200, "MIN=\"0\" MAX=\"100\" STEP=\"1\"", 50,
          [] (Dial&, RecordingDial& view) { view.setSize (60, 150); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Dial early, late;
        const auto attributes = typed (c.type, c.attributes);
        for (auto* dial : { &early, &late })
        {
            load (*dial, attributes);
            // A parameter, so that the label has a value text to show.
            auto id = levelId();
            // Done before the views exist, so both views start from a model whose definition cache
            // is already filled.
            ASSERT_TRUE (dial->XaddDSPParameterID (id));
            dial->XupdateDSPParameterCache();
            dial->XsetBounds (100, 50, c.w, c.h);
            dial->putValue (c.value);
        }
        // Declared before the two views, so it is destroyed after them, and put on no window, so
        // nothing paints the late dial ahead of time.
        juce::Component page;
        page.setBounds (0, 0, 400, 400);
        auto earlyView = unshownView (early, page);
        // The getter makes the label if there is none, so this line is what turns the first dial
        // into the early one. The late view must not be asked in this way before its paint;
        // XhasMadeValueLabel looks without making.
        ASSERT_NE (earlyView->XgetValueLabel(), nullptr);
        auto lateView = unshownView (late, page);
        for (auto [dial, view] : { std::pair (&early, earlyView.get()), std::pair (&late, lateView.get()) })
        {
            view->XsetDisplayMode (1, false);
            if (c.then)
                c.then (*dial, *view);
        }
        // Confirms that the mode change, the refresh and the resize left the late dial without a
        // label. Otherwise the comparison would be between two early ones.
        ASSERT_FALSE (lateView->XhasMadeValueLabel());

        const auto earlyImage = render (*earlyView);
        const auto lateImage = render (*lateView);
        ASSERT_TRUE (lateView->XhasMadeValueLabel());
        ASSERT_EQ (earlyImage.getBounds(), lateImage.getBounds());
        // Differences are counted and checked once, so a mismatch gives one number instead of a
        // message for each pixel.
        int differing = 0;
        for (int y = 0; y < earlyImage.getHeight(); ++y)
            for (int x = 0; x < earlyImage.getWidth(); ++x)
                differing += earlyImage.getPixelAt (x, y) != lateImage.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0);

        auto* a = earlyView->XgetValueLabel();
        auto* b = lateView->XgetValueLabel();
        ASSERT_NE (b, nullptr);
        EXPECT_EQ (b->getText(), a->getText());
        // Two empty labels would agree as well; this makes sure that there was a text to compare.
        EXPECT_TRUE (b->getText().isNotEmpty());
        EXPECT_EQ (b->getBounds(), a->getBounds());
        EXPECT_EQ (b->getBounds(), lateView->XgetLabelBounds());
        EXPECT_FLOAT_EQ (b->getFont().getHeight(), a->getFont().getHeight());
        EXPECT_EQ (b->findColour (juce::Label::textColourId), a->findColour (juce::Label::textColourId));
        EXPECT_EQ (b->getJustificationType().getFlags(), a->getJustificationType().getFlags());
        EXPECT_EQ (b->isEditableOnDoubleClick(), a->isEditableOnDoubleClick());
        EXPECT_EQ (b->isEditableOnSingleClick(), a->isEditableOnSingleClick());
        EXPECT_EQ (b->isVisible(), a->isVisible());
        // The place among the children matters too: a label added late must not end up above a
        // knob that the early one lies below.
        EXPECT_EQ (lateView->getIndexOfChildComponent (b), earlyView->getIndexOfChildComponent (a));
        EXPECT_EQ (lateView->getNumChildComponents(), earlyView->getNumChildComponents());
    }
}

// Besides the first paint, the pointer entering the dial and a screen reader
// asking for it make the label; once made, a rebuild makes it again at once,
// and a dial type without a label makes none.
TEST_F (DialView, the_label_is_made_for_the_pointer_a_screen_reader_and_every_later_rebuild)
{
    {
        Dial dial;
        load (dial, typed (2));
        dial.XsetBounds (100, 50, 80, 200);
        // Available: no blocking overlay over the dial in run mode.
        dial.putOnline (true, true, false);
        juce::Component page;
        page.setBounds (window.getLocalBounds());
        auto view = unshownView (dial, page);
        view->XsetDisplayMode (1, false);
        ASSERT_FALSE (view->XhasMadeValueLabel());
        // Another type without a label made: still none.
        dial.XsetDialType (3);
        view->XrefreshFromModel();
        EXPECT_FALSE (view->XhasMadeValueLabel());
        // The page goes on the window (nothing painted yet), the pointer
        // into the label's the label's area, where no label lies yet: the dial is under the pointer.
        window.addAndMakeVisible (page);
        ASSERT_FALSE (view->XhasMadeValueLabel());
        // At 80 x 200 the label's area starts at 200 - 22 = 178, so (40, 189) is its middle. No
        // mouse button is held: entering the dial is enough.
        peermouse::send (window, window.getLocalPoint (view.get(), juce::Point<float> (40.0f, 189.0f)), {});
        ASSERT_TRUE (view->XhasMadeValueLabel());
        // The label goes in directly below the knob, although the knob was there first.
        EXPECT_EQ (view->getIndexOfChildComponent (view->XgetValueLabel()) + 1,
                   view->getIndexOfChildComponent (view->XgetKnob()));
        dial.XsetDialType (8);
        // A label exists by now, so the rebuild makes the new one at once instead of waiting for
        // another paint or the pointer.
        view->XrefreshFromModel();
        ASSERT_TRUE (view->XhasMadeValueLabel());
        EXPECT_EQ (view->XgetValueLabel()->getBounds(), view->XgetLabelBounds());
        // Here the order is the other way round: label and bar share the same bounds in type 8,
        // and a label below the bar would be covered by it.
        EXPECT_EQ (view->getIndexOfChildComponent (view->XgetValueLabel()),
                   view->getIndexOfChildComponent (view->XgetBar()) + 1);
        // The list dial has no label.
        dial.XsetDialType (7);
        view->XrefreshFromModel();
        EXPECT_FALSE (view->XhasMadeValueLabel());
        // Asking for the label makes none either: for this type the getter has to return null
        // instead of building one.
        EXPECT_EQ (view->XgetValueLabel(), nullptr);
        window.removeChildComponent (&page);
    }
    {
        Dial dial;
        load (dial, typed (1));
        dial.XsetBounds (100, 50, 100, 120);
        juce::Component page;
        page.setBounds (window.getLocalBounds());
        auto view = unshownView (dial, page);
        // JUCE hands out accessibility handlers only to components on a window, so the page has to
        // be added before the question. The check after it shows that adding alone makes no label.
        window.addAndMakeVisible (page);
        ASSERT_FALSE (view->XhasMadeValueLabel());
        ASSERT_NE (view->getAccessibilityHandler(), nullptr);
        ASSERT_TRUE (view->XhasMadeValueLabel());
        auto* labelHandler = view->XgetValueLabel()->getAccessibilityHandler();
        ASSERT_NE (labelHandler, nullptr);
        // A JUCE label gives its text as its title, so the text has to be filled in when the label
        // is made, without a paint in between.
        EXPECT_EQ (labelHandler->getTitle(), dial.XgetValueText());
        window.removeChildComponent (&page);
    }
}

TEST_F (DialView, value_to_knob_position)
{
    const struct
    {
        int type, w, h, value;
        int x, y;         // the knob's top-left
        // Knobs and bars count in opposite directions. At 25 of 0..100 the round knob holds 1 -
        // 0.25 = 0.75 while the bar holds 0.25, and the round knob reaches 0 at the maximum.
        float fraction;   // of the knob or bar, -1 when not used
    } rows[] = {
        // travel 175 - 44 = 131: (100 - 25) 131 / 100 + 3
        { 2, 100, 200, 25, 18, 101, -1 },
        // travel 194 - 52 = 142: 25 x 142 / 100 + 3
        { 3, 200, 100, 25, 38, 6, -1 },
        { 1, 100, 120, 25, 3, 3, 0.75f },
        { 11, 100, 120, 100, 3, 3, 0.0f },
        { 4, 100, 60, 25, 87, 3, 0.25f },
        { 8, 150, 40, 80, 3, 3, 0.8f },
        // beyond the range: limited to it
        { 2, 100, 200, 300, 18, 3, -1 },
        { 3, 200, 100, -50, 3, 6, -1 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.type << " value " << row.value);
        Dial dial;
        auto view = dialView (dial, typed (row.type), row.w, row.h, row.value);
        render (*view);
        // Type 8 has a bar and no knob; both are slider thumbs, so one check of position and
        // fraction serves for either.
        auto* knob = view->XgetKnob() != nullptr ? view->XgetKnob() : view->XgetBar();
        ASSERT_NE (knob, nullptr);
        EXPECT_EQ (knob->getPosition(), juce::Point<int> (row.x, row.y));
        // The sliding knobs show the value by their position, so their fraction is left unchecked.
        if (row.fraction >= 0)
            EXPECT_FLOAT_EQ (knob->XgetFraction(), row.fraction);
    }
}

// Painting a dial sets its knob or bar to the value; a paint must not ask for
// another when nothing changed, or a panel with a dial is painted without end.
TEST_F (DialView, once_painted_a_dial_stays_quiet_until_its_value_changes)
{
    // Lies over the whole window and counts how often the window is painted.
    struct PaintCounter : juce::Component
    {
        // Lets the mouse through. Since it covers the window, a repaint of any part of the window
        // also paints the counter.
        PaintCounter() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override { ++paints; }
        int paints = 0;
    };

    // True once 150 ms pass without a paint; a busy machine may delay the
    // paints a change brings, so give it a few seconds to get there.
    const auto quietWithin = [] (PaintCounter& counter)
    {
        const auto end = juce::Time::getMillisecondCounter() + 3000;
        while (juce::Time::getMillisecondCounter() < end)
        {
            // The count starts again for each stretch of 150 ms, so late paints from the last
            // change cost one more round and do not fail the test.
            counter.paints = 0;
            morixtest::runMessageLoopFor (150);
            if (counter.paints == 0)
                return true;
        }
        return false;
    };

    for (int type = 1; type <= 12; ++type)
    {
        SCOPED_TRACE (testing::Message() << "type " << type);
        Dial dial;
        auto view = dialView (dial, typed (type), 150, 120, 25);
        PaintCounter counter;
        counter.setBounds (window.getLocalBounds());
        window.addAndMakeVisible (counter);
        counter.repaint();
        // Waits for a first paint before looking for quiet. Otherwise a window that had not been
        // painted yet would pass as quiet.
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return counter.paints > 0; }, 2000));
        EXPECT_TRUE (quietWithin (counter));

        // A new value is painted, and then it is quiet again.
        counter.paints = 0;
        dial.putValue (75);
        view->XrefreshFromModel();
        // Shows that the dial is quiet because nothing changed and not because it stopped
        // painting: 75 in place of 25 has to bring a paint.
        EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return counter.paints > 0; }, 2000));
        EXPECT_TRUE (quietWithin (counter));
        window.removeChildComponent (&counter);
    }
}

// The start position is what the value 50 gives, the offset is added to it, and the quotient is
// cut to a whole number. For the first row 86 x 100 / 131 = 65.6 becomes 65.
TEST_F (DialView, a_drag_offset_becomes_a_value_per_thumb_type)
{
    // range 0..100 at value 50; value = d x 100 / c
    const struct
    {
        int dialType, w, h;
        int thumbType, dx, dy;
        juce::int64 value;
    } rows[] = {
        // knob at y 68, c 131: d = 131 - (68 - 20 - 3) = 86
        { 2, 100, 200, 7, 0, -20, 65 },
        // knob at x 74, c 142: d = 74 + 30 - 3 = 101
        { 3, 200, 100, 8, 30, 0, 71 },
        // start y 47 + 3, c 95: d = 95 - (50 - 10 - 3) = 58
        { 1, 100, 120, 9, 0, -10, 61 },
        // start y 52 x 50 / 100 = 26, c 52: d = 52 - 36 = 16
        { 4, 100, 60, 10, 0, 10, 30 },
        // start x 72, c 144: d = 92
        { 8, 150, 40, 11, 20, 0, 63 },
        // past the ends: the minimum and the maximum
        { 9, 100, 200, 18, 0, 200, 0 },
        { 10, 200, 100, 19, -500, 0, 0 },
        { 10, 200, 100, 19, 500, 0, 100 },
        { 11, 100, 120, 20, 0, -100, 100 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "thumb " << row.thumbType << " " << row.dx << "," << row.dy);
        Dial dial;
        auto view = dialView (dial, typed (row.dialType), row.w, row.h, 50);
        render (*view);
        // Action 0 starts the drag: it fixes the position that later offsets count from and sends
        // nothing itself.
        view->XperformThumbAction (row.thumbType, 0, 0, 0, 0);
        EXPECT_TRUE (view->XisDragging());
        EXPECT_TRUE (view->sent.empty());
        // Action 2 carries the offset since the start. One call gives one sent value, already
        // limited to the range: 500 to the right on type 10 sends 100.
        view->XperformThumbAction (row.thumbType, 2, row.dx, row.dy, 0);
        EXPECT_EQ (view->sent, (std::vector<juce::int64> { row.value }));
        // The sent value has arrived in the model too, because RecordingDial hands it on to the
        // base class.
        EXPECT_EQ (dial.XgetCurrentValue(), row.value);
        // Action 1 ends the drag. The list of sent values was compared before this, so the check
        // says nothing about a value sent on release.
        view->XperformThumbAction (row.thumbType, 1, 0, 0, 0);
        EXPECT_FALSE (view->XisDragging());
    }
}

TEST_F (DialView, an_invalid_action_is_logged_and_buttons_do_not_drag)
{
    Dial dial;
    auto view = dialView (dial, typed (6), 120, 80, 50);
    // Building the view may have logged something, so the log is emptied for the exact comparison
    // of one line that follows.
    log.clear();
    view->XperformThumbAction (9, 5, 0, 0, 0);
    EXPECT_EQ (lines(), (std::vector<std::string> { "ERROR  |XGUIControlDialComponent->XperformThumbAction : Invalid Thumb action:5" }));
    // Types 12 and 13 are the step buttons. A drag action on any of these five has to leave the
    // value alone, however large the offset is.
    for (int type : { 12, 13, 14, 15, 16 })
        view->XperformThumbAction (type, 2, 40, 40, 0);
    EXPECT_TRUE (view->sent.empty());
}

// A press moves the value by STEP x speed: 2 x 5 = 10 takes 50 to 60. At 95 with speed 10 the sum
// 115 is held at 100, and 7 - 10 = -3 at 0. A press at an end still sends that end.
TEST_F (DialView, step_buttons_through_the_mouse_at_each_speed_clamped_at_the_ends)
{
    Dial dial;
    auto view = dialView (dial, typed (6, "MIN=\"0\" MAX=\"100\" STEP=\"2\""), 206, 106, 50);
    ASSERT_NE (view->XgetSpeedButton (2), nullptr);
    const struct
    {
        // A speed stays chosen from one row to the next. The null rows come first because they
        // count on the starting speed of 1.
        XControlSliderThumb* speed;   // pressed first, or null
        XControlSliderThumb* button;
        int from;
        juce::int64 to;
        int speedNow;
    } rows[] = {
        { nullptr, view->XgetUpButton(), 50, 52, 1 },
        { nullptr, view->XgetDownButton(), 50, 48, 1 },
        { view->XgetSpeedButton (1), view->XgetUpButton(), 50, 60, 5 },
        { view->XgetSpeedButton (2), view->XgetUpButton(), 50, 70, 10 },
        { view->XgetSpeedButton (2), view->XgetUpButton(), 95, 100, 10 },
        { view->XgetSpeedButton (2), view->XgetUpButton(), 100, 100, 10 },
        { view->XgetSpeedButton (1), view->XgetDownButton(), 7, 0, 5 },
        { view->XgetSpeedButton (0), view->XgetDownButton(), 0, 0, 1 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.from << " -> " << row.to);
        if (row.speed != nullptr)
            peermouse::click (window, *row.speed);
        EXPECT_EQ (view->XgetSpeed(), row.speedNow);
        // Exactly one speed button may look selected: the one just clicked or, before any click,
        // the first.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (view->XgetSpeedButton (i)->XisSelected(), view->XgetSpeedButton (i) == row.speed || (row.speed == nullptr && i == 0));
        // Put on the model without a refresh, so the button has to step from the model's current
        // value and not from one the view remembers.
        dial.putValue (row.from);
        view->sent.clear();
        peermouse::click (window, *row.button);
        EXPECT_EQ (view->sent, (std::vector<juce::int64> { row.to }));
    }
}

// A quote switches quoting on or off wherever it stands and is itself dropped. In x'y,z'w,v the
// first comma is quoted and kept, which gives xy,zw and then v. An open quote runs to the end, and
// a trailing comma adds an empty text.
TEST_F (DialView, list_texts_split_on_commas_with_quotes)
{
    const struct
    {
        const char* source;
        std::vector<juce::String> tokens;
    } rows[] = {
        { "", {} },
        { "Off,Low,High", { "Off", "Low", "High" } },
        { "'Low, quiet',High", { "Low, quiet", "High" } },
        { "a,,c,", { "a", "", "c", "" } },
        { "a,'b,c", { "a", "b,c" } },
        { "x'y,z'w,v", { "xy,zw", "v" } },
    };
    for (const auto& row : rows)
    {
        const auto tokens = XGUIControlDialComponent::XsplitListTexts (row.source);
        EXPECT_EQ (std::vector<juce::String> (tokens.begin(), tokens.end()), row.tokens) << row.source;
    }
}

// An item's id is value - minimum + 1, so with a minimum of 10 the value 13 has id 4. Choosing id
// 2 sends 2 + 10 - 1 = 11.
TEST_F (DialView, the_list_shows_texts_then_values_and_sends_id_plus_minimum_minus_one)
{
    Dial dial;
    auto view = dialView (dial, typed (7, "MIN=\"10\" MAX=\"14\" STEP=\"1\" OPTION_LABEL=\"Off,'Low, quiet',,High\""), 200, 30, 13);
    auto* list = view->XgetList();
    ASSERT_NE (list, nullptr);
    // the empty third text leaves its item out; the fifth has no text: its value
    std::vector<std::pair<int, juce::String>> items;
    for (int i = 0; i < list->getNumItems(); ++i)
        items.push_back ({ list->getItemId (i), list->getItemText (i) });
    const std::vector<std::pair<int, juce::String>> expected { { 1, "Off" }, { 2, "Low, quiet" }, { 4, "High" }, { 5, "14" } };
    EXPECT_EQ (items, expected);
    EXPECT_EQ (list->getSelectedId(), 4);
    // Selecting the starting item while the list is built must not count as a choice by the user.
    EXPECT_TRUE (view->sent.empty());

    // The synchronous notification runs the view's handler inside this call, so the sent value can
    // be read on the next line.
    list->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (view->sent, (std::vector<juce::int64> { 11 }));
    // the list follows the value on paint
    dial.putValue (14);
    render (*view);
    EXPECT_EQ (list->getSelectedId(), 5);
}

// From -5 to 2000 in steps of 2 is about 1002 steps, so the list stops after 500 of them: the
// notice plus 501 values make 502 items. The last value is -5 + 500 x 2 = 995, with id 995 + 5 + 1
// = 1001.
TEST_F (DialView, more_than_500_steps_offer_too_many_items_first_which_changes_nothing)
{
    Dial dial;
    auto view = dialView (dial, typed (7, "MIN=\"-5\" MAX=\"2000\" STEP=\"2\""), 200, 30, -5);
    auto* list = view->XgetList();
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->getNumItems(), 502);
    // The same 32 bits written two ways: 0xFA0A1F01 is 4194967297 unsigned, and less 4294967296
    // that is -99999999.
    EXPECT_EQ (list->getItemId (0), (int) 0xFA0A1F01);
    EXPECT_EQ (list->getItemId (0), -99999999);
    EXPECT_EQ (list->getItemText (0), "Too many items");
    EXPECT_EQ (list->getItemText (1), "-5");
    EXPECT_EQ (list->getItemId (501), 1001);
    EXPECT_EQ (list->getItemText (501), "995");
    // Worked like any other id this would give -99999999 - 5 - 1 = -100000005, so the notice has
    // to be recognised before the value is computed.
    list->setSelectedId (-99999999, juce::sendNotificationSync);
    EXPECT_TRUE (view->sent.empty());
    EXPECT_EQ (dial.XgetCurrentValue(), -5);
    // exactly 500 steps: no such item
    Dial small;
    auto whole = dialView (small, typed (7, "MIN=\"0\" MAX=\"500\" STEP=\"1\""), 200, 30);
    // 500 steps have 501 values, both ends included, and the first item is a real one with id 1.
    EXPECT_EQ (whole->XgetList()->getNumItems(), 501);
    EXPECT_EQ (whole->XgetList()->getItemId (0), 1);
}

// The model gets new texts after the list was built. Taking its data again has to show "c" when
// DYN_INPUT_MAX is set and keep the old "a" when it is not.
TEST_F (DialView, a_dynamic_list_is_rebuilt_on_every_refresh)
{
    for (const bool dynamic : { false, true })
    {
        SCOPED_TRACE (dynamic);
        const auto attributes = [dynamic] (const char* texts) {
            return typed (7, juce::String ("MIN=\"0\" MAX=\"1\" OPTION_LABEL=\"") + texts + "\"" + (dynamic ? " DYN_INPUT_MAX=\"TRUE\"" : ""));
        };
        Dial dial;
        auto view = dialView (dial, attributes ("a,b"), 200, 30);
        ASSERT_EQ (dial.XisInputMaximum(), dynamic);
        load (dial, attributes ("c,d"));
        dial.XsetBounds (100, 50, 200, 30);
        view->XobtainDataFromModel();
        // The list is fetched anew, as the rebuild may have replaced the object.
        ASSERT_NE (view->XgetList(), nullptr);
        EXPECT_EQ (view->XgetList()->getItemText (0), dynamic ? "c" : "a");
    }
}

TEST_F (DialView, typing_into_the_label)
{
    // level: -100..100 in steps of 5, one decimal: the shown number times 10
    Dial dial;
    auto id = levelId();
    ASSERT_TRUE (dial.XaddDSPParameterID (id));
    dial.XupdateDSPParameterCache();
    ASSERT_NE (dial.XgetDefinitionCache(), nullptr);
    auto view = dialView (dial, typed (1, ""), 100, 120, 0);
    auto* label = view->XgetValueLabel();
    ASSERT_NE (label, nullptr);
    EXPECT_TRUE (label->isEditableOnDoubleClick());
    EXPECT_FALSE (label->isEditableOnSingleClick());

    // The rows run in order on one dial: "-2.5" sends nothing because the row before it left the
    // value at -25. "20" stands for 200 and is held at 100, and "-1e3" stands for -10000 and is
    // held at -100.
    const struct
    {
        const char* text;
        std::vector<juce::int64> sent;
    } rows[] = {
        { "5", { 50 } },
        { " -2.5 ", { -25 } },
        { "-2.5", {} },        // the value it has: nothing sent
        { "20", { 100 } },     // above the maximum: the maximum
        { "-1e3", { -100 } },
        { "loud", {} },
        { "5 dB", {} },
        { "", {} },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        view->sent.clear();
        const int before = dial.XgetCurrentValue();
        // Stands in for the user finishing an edit: the synchronous notification makes the view
        // read the text before the next line.
        label->setText (row.text, juce::sendNotificationSync);
        EXPECT_EQ (view->sent, row.sent);
        if (row.sent.empty())
            EXPECT_EQ (dial.XgetCurrentValue(), before);
        // After a refused text such as "loud" the label still shows what was typed; the paint puts
        // the model's text back.
        render (*view);
        EXPECT_EQ (label->getText(), dial.XgetValueText());
    }
}

TEST_F (DialView, the_label_editor_takes_the_models_font_and_the_views_colours)
{
    Dial dial;
    auto id = levelId();
    ASSERT_TRUE (dial.XaddDSPParameterID (id));
    dial.XupdateDSPParameterCache();
    auto view = dialView (dial, typed (1, ""), 100, 120, 0);
    // Set after the view was built and without a refresh, so the editor can have 19 only if the
    // font is read from the model when it opens.
    dial.XsetFontSize (19);
    auto* label = view->XgetValueLabel();
    ASSERT_NE (label, nullptr);
    label->showEditor();
    auto* editor = label->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_FLOAT_EQ (editor->getFont().getHeight(), 19.0f);
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId), XgetSharedViewColour (XViewColour::XDEFAULT_COMPONENT));
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), view->XgetTextColour());
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightedTextColourId), view->XgetTextColour());
    // If the two colours were equal, the checks above could not tell the text colour from the
    // background.
    EXPECT_NE (view->XgetTextColour(), XgetSharedViewColour (XViewColour::XDEFAULT_COMPONENT)) << "the two colours tell apart";
    // Passing true discards the editor's content, so closing it does not count as an edit.
    label->hideEditor (true);
}

TEST_F (DialView, max_and_min_texts_at_the_ends)
{
    const struct
    {
        int value;
        // The texts replace the value at the ends. 150 lies beyond the maximum and still shows
        // "Full", so the comparison cannot be for equality with 100 alone.
        const char* shown;   // null: the control's value text
    } rows[] = { { 100, "Full" }, { 150, "Full" }, { 0, "Mute" }, { 50, nullptr } };
    for (const auto& row : rows)
    {
        Dial dial;
        auto view = dialView (dial, typed (1, "MIN=\"0\" MAX=\"100\" MAX_LABEL=\"Full\" MIN_LABEL=\"Mute\""), 100, 120, row.value);
        render (*view);
        EXPECT_EQ (view->XgetValueLabel()->getText(), row.shown != nullptr ? juce::String (row.shown) : dial.XgetValueText()) << row.value;
    }
    // without texts: the value text
    Dial plain;
    auto view = dialView (plain, typed (1), 100, 120, 100);
    render (*view);
    EXPECT_EQ (view->XgetValueLabel()->getText(), plain.XgetValueText());
}

TEST_F (DialView, a_read_only_dial_takes_no_input)
{
    ASSERT_NE (XgetStopCursor(), nullptr);
    // These five types between them bring up each kind of child: knob, step and speed buttons,
    // list, bar, and the value button, which has none of them.
    for (int type : { 1, 6, 7, 8, 12 })
    {
        SCOPED_TRACE (type);
        Dial dial;
        auto view = dialView (dial, typed (type, "MIN=\"0\" MAX=\"100\" VALUE=\"30\" NON_CONTROLLABLE=\"TRUE\""), 200, 80, 50);
        EXPECT_TRUE (view->XisReadOnly());
        for (auto* thumb : { view->XgetKnob(), view->XgetUpButton(), view->XgetDownButton(), view->XgetSpeedButton (0), view->XgetBar() })
            if (thumb != nullptr)
            {
                EXPECT_TRUE (thumb->XisNonControllable());
                EXPECT_TRUE (thumb->getMouseCursor() == XgetStopCursor()->cursor);
            }
        if (auto* list = view->XgetList())
        {
            EXPECT_FALSE (list->isEnabled());
            EXPECT_TRUE (list->getMouseCursor() == XgetStopCursor()->cursor);
        }
        if (auto* label = view->XgetValueLabel())
            EXPECT_FALSE (label->isEditableOnDoubleClick());
        // A real click through the window, because the flags on the children say nothing about the
        // view's own reaction; for type 12 the view itself is the button.
        peermouse::click (window, *view);
        EXPECT_FALSE (view->XisPressed());
        EXPECT_TRUE (view->sent.empty());
    }
    // controllable again: the label may be edited unless locked
    for (const bool locked : { false, true })
    {
        Dial dial;
        auto view = dialView (dial, typed (1, locked ? "NO_TEXT_INPUT=\"TRUE\"" : ""), 100, 120);
        // Without a range and without NON_CONTROLLABLE the label may be edited, so NO_TEXT_INPUT
        // is the one thing that differs between the two rounds.
        EXPECT_EQ (view->XgetValueLabel()->isEditableOnDoubleClick(), ! locked);
    }
}

// VALUE is what the button sends; the model's current value is kept apart from it. While the two
// differ a black wash at half strength lies over the button, and while it is held another wash is
// used.
TEST_F (DialView, the_value_button_washes_while_the_value_differs_and_sends_value_on_release)
{
    Dial dial;
    auto view = dialView (dial, typed (12, "MIN=\"0\" MAX=\"100\" VALUE=\"30\" COMP_COLOR=\"white\""), 100, 40, 30);
    const auto plain = pixelOver (*view, 4, 20, juce::Colours::white);
    // No refresh follows: the wash has to come from comparing with the model's value at paint
    // time.
    dial.putValue (10);
    EXPECT_TRUE (near (pixelOver (*view, 4, 20, juce::Colours::white), over (plain, 0xFF000000, 0.5f)));
    dial.putValue (30);
    EXPECT_TRUE (near (pixelOver (*view, 4, 20, juce::Colours::white), plain));

    const auto middle = inWindow (*view, 50, 20);
    // Brings the pointer over the view first, so that the press after it goes to a component the
    // mouse has already entered.
    peermouse::send (window, middle, {});
    peermouse::send (window, middle, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (view->XisPressed());
    EXPECT_TRUE (near (pixelOver (*view, 4, 20, juce::Colours::white), over (plain, 0xFFFFC0CB, 0.4f)));
    EXPECT_TRUE (view->sent.empty());
    peermouse::send (window, middle, {});
    EXPECT_FALSE (view->XisPressed());
    // 30 is already the current value and is sent all the same: a release sends without asking
    // whether anything changes.
    EXPECT_EQ (view->sent, (std::vector<juce::int64> { 30 }));
}

TEST_F (DialView, the_unset_and_empty_ranges_neither_overflow_nor_divide_by_zero)
{
    // MIN and MAX unset: -2147483647 .. 2147483647 worked in 64 bits
    Dial wide;
    auto view = dialView (wide, typed (1, ""), 100, 120, 0);
    render (*view);
    EXPECT_NEAR (view->XgetKnob()->XgetFraction(), 0.5f, 1e-6f);
    view->XperformThumbAction (9, 0, 0, 0, 0);
    view->XperformThumbAction (9, 2, 0, -10, 0);   // start y 50, d = 58 of 95
    // The width of the range is 4294967294, too large for 32 bits. 58 x 4294967294 / 95 is
    // 2622190558 when cut, and less 2147483647 that leaves 474706911.
    EXPECT_EQ (view->sent, (std::vector<juce::int64> { 474706911 }));

    // no width: fraction 0, knobs at the start, no drag, one list item
    for (int type : { 1, 2, 3, 4, 7 })
    {
        SCOPED_TRACE (type);
        Dial flat;
        // With MIN equal to MAX the width is 0, and it would be the divisor when a value is turned
        // into a position.
        auto v = dialView (flat, typed (type, "MIN=\"50\" MAX=\"50\""), 200, 120, 50);
        render (*v);
        // Each dial gets drags for four thumb types, including ones it has no thumb for, and none
        // of them may send a value.
        for (int thumb : { 7, 8, 9, 10 })
        {
            v->XperformThumbAction (thumb, 0, 0, 0, 0);
            v->XperformThumbAction (thumb, 2, 5, 5, 0);
        }
        EXPECT_TRUE (v->sent.empty());
        if (auto* list = v->XgetList())
            EXPECT_EQ (list->getNumItems(), 1);
    }
    // a step of 0 lists every value
    Dial stepless;
    auto v = dialView (stepless, typed (7, "MIN=\"0\" MAX=\"3\" STEP=\"0\""), 200, 30, 0);
    // 0, 1, 2 and 3: a STEP of 0 is treated like 1, as stepping by 0 would never reach the
    // maximum.
    EXPECT_EQ (v->XgetList()->getNumItems(), 4);
}

TEST_F (DialView, made_by_the_factory_from_the_dial_model)
{
    std::unique_ptr<XBaseObject> model (XBaseObject::XcreateObject (112001, nullptr));
    ASSERT_NE (model, nullptr);
    EXPECT_EQ (model->XgetViewTypeID(), 501301);
    // Declared after the model, so the view is destroyed first and can still reach its model while
    // it goes.
    std::unique_ptr<XBaseObject> view (model->XcreateViewObject (&canvas));
    EXPECT_NE (dynamic_cast<XGUIControlDialComponent*> (view.get()), nullptr);
}

TEST_F (DialView, the_detail_config_row_has_both_options)
{
    // The dial is in run mode here, so neither option depends on design mode.
    Dial dial;
    auto view = dialView (dial, typed (1), 100, 120);
    EXPECT_TRUE (view->XgetDetailConfigFirstOption());
    EXPECT_TRUE (view->XgetDetailConfigSecondOption());
}
