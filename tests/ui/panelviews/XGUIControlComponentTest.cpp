// The control view base: its overlays as the display shows them and as they
// take the mouse, display modes, run-mode paint, range and sizes.
#include "PanelViewsFixture.h"
#include "ui/panelviews/XGUIDrawingComponent.h"
#include <functional>

using namespace panelviewtest;

namespace
{
    // A control view that records the codes its overlays pass up and the
    // operating-mode hooks.
    struct RecordingView : XGUIControlComponent
    {
        using XGUIControlComponent::XGUIControlComponent;
        // The kind is noted before the base class acts on it, so codes keeps the order of arrival.
        // The base call stays because the passing cases also expect the press to reach the canvas.
        void XhandleChildMouseEvent (int kind, const juce::MouseEvent& e) override
        {
            codes.push_back (kind);
            XGUIControlComponent::XhandleChildMouseEvent (kind, e);
        }
        // Neither hook passes the call on. An operating-mode press that reached the view would
        // leave its word in hooks, which the blocking case expects to find empty.
        void XoperatingMouseDown (const juce::MouseEvent&) override { hooks.push_back ("down"); }
        void XoperatingMouseUp (const juce::MouseEvent&) override { hooks.push_back ("up"); }
        std::vector<int> codes;
        std::vector<std::string> hooks;
    };

    const juce::Colour black (0xFF000000);

    // A black area behind a view (the views' body is transparent).
    struct Backdrop : juce::Component
    {
        // Takes parent coordinates. They have to match the bounds of the model whose view lies on
        // top, or the blended pixel would start from another colour.
        explicit Backdrop (juce::Rectangle<int> bounds) { setBounds (bounds); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };

    class ControlViewBase : public PanelViewsTest
    {
    protected:
        ControlViewBase()
        {
            control.XsetBounds (100, 80, 120, 90);
            control.XsetColours ("black", "black", "white");
        }
        // Held by the fixture, so it outlives the view that a test keeps as a local. The deletion
        // test relies on this when it counts listeners after the view is gone.
        Control control;
    };
}

// Each case builds a fresh model and view, brings one overlay to the top, reads one blended pixel,
// then sends the same click, double click and drag through the window's peer. The codes the view
// recorded tell whether the overlay let the mouse by.
TEST_F (ControlViewBase, each_overlay_shows_its_colour_and_swallows_or_passes_the_mouse_through_the_peer)
{
    const auto orange = juce::Colour (0xFFFFA500);
    const struct
    {
        const char* name;
        int kind;
        // Runs once the view has been added, so it changes a live view. The drop case has nothing
        // to do, because a new view in design mode already carries its drop thumb.
        std::function<void (Control&, RecordingView&)> setUp;
        juce::Colour pixel;
        bool passes;
    } rows[] = {
        { "blocking", XControlSelectThumb::XBLOCKING,
          [] (Control& c, RecordingView& v) {
              c.putOnline (true, false, false);   // online, its device is not
              // The mode is set before the refresh, so that the refresh finds both conditions for
              // blocking: operating mode and a control that is not available.
              v.XsetDisplayMode (1, true);
              v.XrefreshFromModel();
          },
          over (black, 0xFFFFFFFF, 0.7f), false },
        { "selection", XControlSelectThumb::XSELECTION, [] (Control&, RecordingView& v) { v.XsetSelected (true); },
          black.overlaidWith (orange.withAlpha (0.3f)), true },
        { "drop", XControlSelectThumb::XDROP, [] (Control&, RecordingView&) {}, black, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Hides the fixture's control. With a new model for each case, the device put offline by
        // the first case cannot block the views of the next two.
        Control model;
        model.XsetBounds (100, 80, 120, 90);
        model.XsetColours ("black", "black", "white");
        Backdrop backdrop ({ 100, 80, 120, 90 });
        // Added before the view and therefore behind it. Added after, it would cover the view and
        // the pixel would be plain black whatever the overlay drew.
        canvas.editorComponent.addAndMakeVisible (backdrop);
        auto view = addedView<RecordingView> (&model, canvas);
        row.setUp (model, *view);
        morixtest::settle();

        // JUCE paints children in index order and looks for the mouse target from the last one
        // back, so the last child is both the one seen on top and the first to be offered the
        // mouse.
        auto* top = dynamic_cast<XControlSelectThumb*> (view->getChildComponent (view->getNumChildComponents() - 1));
        ASSERT_NE (top, nullptr);
        EXPECT_EQ (top->XgetKind(), row.kind);
        EXPECT_EQ (top->getBounds(), view->getLocalBounds());
        EXPECT_TRUE (top->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor));
        // Pins the number behind the enumerator too, so that a renumbering in JUCE is noticed
        // here.
        EXPECT_EQ ((int) juce::MouseCursor::UpDownLeftRightResizeCursor, 11);
        // The middle of the view: 100 + 120 / 2 = 160 and 80 + 90 / 2 = 125. Orange at 0.3 over
        // black comes out near (77, 50, 0), while the drop thumb has to leave the black untouched.
        EXPECT_TRUE (near (window.snapshot().getPixelAt (160, 125), row.pixel))
            << window.snapshot().getPixelAt (160, 125).toDisplayString (true) << " " << row.pixel.toDisplayString (true);

        // Drops whatever the set-up caused on the canvas, so that the blocking case can ask for no
        // calls at all.
        canvas.clear();
        const auto centre = inWindow (*view, 60, 45);
        // The clock is moved on between gestures, because JUCE counts presses that follow each
        // other quickly as one multiple click. The two presses of the double click have no such
        // step between them.
        peermouse::clock() += 1000;
        peermouse::pressDragRelease (window, centre);                      // click
        peermouse::clock() += 1000;
        peermouse::pressDragRelease (window, centre);                      // double click
        peermouse::pressDragRelease (window, centre);
        peermouse::clock() += 1000;
        peermouse::pressDragRelease (window, centre, { centre + juce::Point<float> (5, 0), centre + juce::Point<float> (9, 0) });
        morixtest::settle();

        if (row.passes)
        {
            // Read as 1 press, 0 release, 2 double click, 3 drag: the click gives 1 0, the double
            // click 1 0 1 0 2 (JUCE reports it after the second release), and the drag with its
            // two moves 1 3 3 0.
            EXPECT_EQ (view->codes, (std::vector<int> { 1, 0, 1, 0, 1, 0, 2, 1, 3, 3, 0 }));
            EXPECT_FALSE (canvas.callsOf (6).empty());   // the press selects through the resizable view
        }
        else
        {
            EXPECT_TRUE (view->codes.empty());
            EXPECT_TRUE (view->hooks.empty());
            EXPECT_TRUE (canvas.calls.empty());
        }
        // The next case puts its view at the same place, so this one goes first, while its model
        // and backdrop still exist.
        view.reset();
        morixtest::settle();
    }
}

TEST_F (ControlViewBase, modes_change_once_and_keep_one_drop_thumb)
{
    auto view = addedView<RecordingView> (&control, canvas);
    auto* drop = view->XgetDropThumb();
    ASSERT_NE (drop, nullptr);
    EXPECT_EQ (drop->getParentComponent(), view.get());

    view->XsetDisplayMode (0, false);   // unchanged mode: the editable flag stays too
    EXPECT_TRUE (view->XisEditable());

    // Leaving design mode takes the drop thumb off the view but does not delete it. That is why
    // drop can still be read on the next line, and why the same pointer is expected back further
    // down.
    view->XsetDisplayMode (1, true);
    EXPECT_EQ (drop->getParentComponent(), nullptr);
    EXPECT_EQ (view->getNumChildComponents(), 0);
    // The mode is already 1, so the whole call is without effect and the false does not reach the
    // editable flag.
    view->XsetDisplayMode (1, false);
    EXPECT_TRUE (view->XisEditable());

    // Two equal calls and a refresh are three chances to add the thumb again; the child count of 1
    // shows that it went on once.
    view->XsetDisplayMode (0, true);
    view->XsetDisplayMode (0, true);
    view->XrefreshFromModel();
    EXPECT_EQ (view->XgetDropThumb(), drop);
    EXPECT_EQ (view->getNumChildComponents(), 1);
    EXPECT_EQ (view->getChildComponent (0), drop);
}

TEST_F (ControlViewBase, availability_puts_the_blocking_thumb_on_top_and_takes_it_away)
{
    auto view = addedView<RecordingView> (&control, canvas);
    view->XsetDisplayMode (1, true);
    view->XsetSelected (true);
    // The blocking thumb is made on first need: in operating mode with nothing yet reported about
    // availability there is none.
    EXPECT_EQ (view->XgetBlockingThumb(), nullptr);

    control.tellOnline (false);
    auto* blocking = view->XgetBlockingThumb();
    ASSERT_NE (blocking, nullptr);
    // The view is selected as well, so the blocking thumb has to end up above the selection thumb;
    // below it, mouse events would still get through to the view.
    EXPECT_EQ (view->getChildComponent (view->getNumChildComponents() - 1), blocking);
    EXPECT_EQ (blocking->getBounds(), view->getLocalBounds());

    control.tellOnline (true);
    EXPECT_EQ (blocking->getParentComponent(), nullptr);
    EXPECT_EQ (view->XgetBlockingThumb(), blocking);   // kept for later
    control.tellOnline (false);
    EXPECT_EQ (view->XgetBlockingThumb(), blocking);
    EXPECT_EQ (blocking->getParentComponent(), view.get());

    // A refresh in the operating mode of a control that is online and disabled blocks too.
    Control disabled;
    disabled.XsetBounds (300, 80, 60, 60);
    // The arguments are online, device online and disabled. Both online flags are set here, so the
    // disabled flag alone has to cause the blocking.
    disabled.putOnline (true, true, true);
    auto other = addedView<RecordingView> (&disabled, canvas);
    other->XsetDisplayMode (1, true);
    // No availability message is sent to this view, which leaves the refresh as the step that has
    // to read the state from the model.
    other->XrefreshFromModel();
    ASSERT_NE (other->XgetBlockingThumb(), nullptr);
    EXPECT_EQ (other->XgetBlockingThumb()->getParentComponent(), other.get());
}

TEST_F (ControlViewBase, run_mode_paint_washes_a_selected_view_and_marks_the_corner)
{
    auto view = addedView<RecordingView> (&control, canvas);
    // Calls paint directly, so child components are not drawn. The selection thumb's own orange
    // would otherwise mix with the wash that the view itself paints.
    const auto paintAlone = [&] {
        juce::Image image (juce::Image::ARGB, view->getWidth(), view->getHeight(), true);
        juce::Graphics g (image);
        // The view's body is transparent, so the image needs a known opaque ground for the blends
        // to be predictable.
        g.fillAll (black);
        view->paint (g);
        return image;
    };
    view->XsetSelected (true);
    view->XsetMarked (true);
    EXPECT_TRUE (near (paintAlone().getPixelAt (60, 45), black)) << "design mode: no wash";

    view->XsetDisplayMode (1, true);
    const auto image = paintAlone();
    const auto washed = over (black, 0xFFFFA500, 0.5f);
    EXPECT_TRUE (near (image.getPixelAt (60, 45), washed)) << image.getPixelAt (60, 45).toDisplayString (true);
    EXPECT_TRUE (near (image.getPixelAt (6, 6), juce::Colour (0xFFFF0000)));
    // The white ring runs round the dot: its top edge is lighter than the wash, in grey.
    const auto ring = image.getPixelAt (6, 2);
    EXPECT_GT (ring.getGreen(), washed.getGreen());
    // Orange and red both have no blue, so over black the wash leaves blue at 0, and a blue above
    // 40 has to come from the white ring.
    EXPECT_GT (ring.getBlue(), washed.getBlue() + 40);

    view->XsetMarked (false);
    view->XsetSelected (false);
    // Still in operating mode: with both flags cleared the corner goes back to the bare ground, so
    // neither the wash nor the dot outlives its flag.
    EXPECT_TRUE (near (paintAlone().getPixelAt (6, 6), black));
}

TEST_F (ControlViewBase, highlight_counts_only_in_the_operating_mode)
{
    auto view = addedView<RecordingView> (&control, canvas);
    view->XsetHighlighted (true);
    EXPECT_FALSE (view->XisHighlighted());
    view->XsetDisplayMode (1, true);
    // Asked for again after the change of mode, as the first request was made in design mode and
    // did not count.
    view->XsetHighlighted (true);
    EXPECT_TRUE (view->XisHighlighted());
}

// With a definition, the smaller maximum, the larger minimum and the larger step win. For 500,
// -20, 2 against -100..100 step 5 that gives 100, -20 and 5. Without a definition the model's own
// numbers pass through, the unset ones included.
TEST_F (ControlViewBase, range_step_and_value_are_the_effective_ones)
{
    const int unsetMax = XControlBaseComponent::XUNSET_MAX, unsetMin = XControlBaseComponent::XUNSET_MIN;
    const int unsetStep = XControlBaseComponent::XUNSET_STEP;
    const struct
    {
        bool definition;   // the level parameter: -100..100 step 5
        int max, min, step;
        int viewMax, viewMin, viewStep;
    } rows[] = {
        { false, unsetMax, unsetMin, unsetStep, unsetMax, unsetMin, unsetStep },
        { false, 50, -10, 3, 50, -10, 3 },
        { true, unsetMax, unsetMin, unsetStep, 100, -100, 5 },
        { true, 50, -200, 10, 50, -100, 10 },
        { true, 500, -20, 2, 100, -20, 5 },
    };
    for (const auto& row : rows)
    {
        Control model;
        if (row.definition)
        {
            auto id = levelId();
            ASSERT_TRUE (model.XaddDSPParameterID (id));
        }
        model.putRange (row.max, row.min, row.step);
        load (model, "VALUE=\"7\"");
        // The range is put again after the load, so that the expected numbers rest on this case's
        // range whatever the load did to it. The value 7 lies inside each of the ranges, so
        // limiting cannot change it.
        model.putRange (row.max, row.min, row.step);
        RecordingView view (&model);
        view.XobjectInitialize();
        EXPECT_EQ (view.XgetMaximum(), row.viewMax) << row.max;
        EXPECT_EQ (view.XgetMinimum(), row.viewMin) << row.min;
        EXPECT_EQ (view.XgetStep(), row.viewStep) << row.step;
        EXPECT_EQ (view.XgetValue(), 7);
        EXPECT_EQ (view.XgetLastValue(), 999999999.0);
        // A view that has only been initialised has no text height yet; once added and refreshed
        // it reports one, as the next test shows.
        EXPECT_EQ (view.XgetTextHeight(), 0);
    }

    Control readOnly;
    load (readOnly, "NON_CONTROLLABLE=\"TRUE\"");
    RecordingView view (&readOnly);
    view.XobjectInitialize();
    EXPECT_TRUE (view.XisReadOnly());
}

TEST_F (ControlViewBase, text_height_follows_the_font_size_and_sizes_are_bounded)
{
    auto view = addedView<RecordingView> (&control, canvas);
    EXPECT_EQ (view->XgetTextHeight(), 22);   // F_SIZE 15
    control.XsetFontSize (21);
    // The width has to change for JUCE to call resized, which is where the new font size is taken
    // up. Heights are cut to whole numbers: 1.5 x 15 = 22.5 gives 22, and 1.5 x 21 = 31.5 gives
    // 31.
    view->setSize (130, 90);
    EXPECT_EQ (view->XgetTextHeight(), 31);
    EXPECT_EQ (view->XgetDropThumb()->getBounds(), juce::Rectangle<int> (0, 0, 130, 90));

    EXPECT_EQ (view->XgetMinimumWidth(), 10);
    EXPECT_EQ (view->XgetMinimumHeight(), 10);
    // The limits differ, 1030 for the width and 1000 for the height, so two getters that were
    // swapped would be caught.
    EXPECT_EQ (view->XgetMaximumWidth(), 1030);
    EXPECT_EQ (view->XgetMaximumHeight(), 1000);
}

TEST_F (ControlViewBase, the_view_leaves_the_control_and_every_receiver_list_when_deleted)
{
    {
        auto view = addedView<RecordingView> (&control, canvas);
        view->XsetDisplayMode (1, true);
        EXPECT_EQ (control.XgetNumControlComponentListeners(), 1);
        XaddModalDialogResultListener (view.get());   // as when it opened a dialog
    }
    EXPECT_EQ (control.XgetNumControlComponentListeners(), 0);
    ResultRecorder other;
    // The broadcast goes to whoever is still registered. The recorder receiving (4, 0) shows that
    // it really ran, so the silence of the deleted view means something.
    XbroadcastModalDialogResult (4, 0);   // the deleted view must not be called (ASan)
    EXPECT_EQ (other.results, (std::vector<std::pair<int, int>> { { 4, 0 } }));
}

TEST_F (ControlViewBase, control_children_go_under_the_overlays_of_the_state)
{
    auto view = addedView<RecordingView> (&control, canvas);
    juce::Component knob;
    // Gives -1 when the top child is no overlay, which is how the loop knows that the knob covers
    // the overlays before the restacking.
    const auto topKind = [&] {
        auto* top = dynamic_cast<XControlSelectThumb*> (view->getChildComponent (view->getNumChildComponents() - 1));
        return top != nullptr ? top->XgetKind() : -1;
    };
    // The states build on each other: the third case has to clear the selection that the second
    // one set.
    const struct
    {
        const char* name;
        std::function<void()> state;
        int top;
    } rows[] = {
        { "design", [] {}, XControlSelectThumb::XDROP },
        { "selected", [&] { view->XsetSelected (true); }, XControlSelectThumb::XSELECTION },
        { "operating, unavailable, not selected",
          [&] {
              view->XsetSelected (false);
              view->XsetDisplayMode (1, true);
              control.tellOnline (false);
          },
          XControlSelectThumb::XBLOCKING },
    };
    for (const auto& row : rows)
    {
        row.state();
        view->addAndMakeVisible (knob);   // a widget's own child, added last
        EXPECT_EQ (topKind(), -1) << row.name;
        view->XupdateControlChildren();
        EXPECT_EQ (topKind(), row.top) << row.name;
        // JUCE does not restack a component that is already a child, so the knob has to come off
        // for the next addAndMakeVisible to put it on top again.
        view->removeChildComponent (&knob);
    }
}

// A front panel puts its views straight into run mode. Done in one step, a
// view ends as the two steps (take the model, then run mode) leave it — the
// same bounds, mode and children, each where the two steps put it — without
// the drop or edit overlay that the first step made only for the second to
// take off; asked for design mode, it makes the overlay as before, and a
// view in run mode still gets it when it goes to design mode.
TEST_F (ControlViewBase, a_view_put_straight_into_run_mode_is_as_the_two_steps_leave_it_without_the_overlay)
{
    const struct { const char* name; int objectId; const char* attributes; } rows[] = {
        { "dial", 112000, "DIAL_TYPE=\"1\" MIN=\"0\" MAX=\"100\" STEP=\"1\"" },
        { "list dial", 112000, "DIAL_TYPE=\"7\" MIN=\"0\" MAX=\"4\" STEP=\"1\"" },
        { "toggle", 112005, "BUTTON_TYPE=\"10\"" },
        { "label", 112100, "LABEL_TEXT=\"Gain\" COMP_COLOR=\"DarkGrey\" BORDER_COLOR=\"White\"" },
        { "rectangle", 112102, "BORDER_COLOR=\"OliveDrab\"" },
    };
    // The children as (class, bounds, shown), depth first, leaving out the overlays.
    struct Child
    {
        std::string type;
        juce::Rectangle<int> bounds;
        bool visible;
        bool operator== (const Child& o) const { return type == o.type && bounds == o.bounds && visible == o.visible; }
    };
    // A std::function rather than a plain lambda, because it has to call itself by name to walk
    // down the tree.
    std::function<void (juce::Component&, std::vector<Child>&)> collect = [&collect] (juce::Component& c, std::vector<Child>& out)
    {
        for (auto* child : c.getChildren())
        {
            // Overlays are skipped together with what is inside them, since having or not having
            // one is the intended difference between the two ways. They are checked separately
            // below.
            if (dynamic_cast<XControlSelectThumb*> (child) != nullptr)
                continue;
            out.push_back ({ typeid (*child).name(), child->getBounds(), child->isVisible() });
            collect (*child, out);
        }
    };
    // Control views and drawing views keep their overlay behind different getters. Another kind of
    // view gives null, which the ASSERT_NE on the two-step view would report.
    const auto overlayOf = [] (XBaseObject& view) -> XControlSelectThumb*
    {
        if (auto* control = dynamic_cast<XGUIControlComponent*> (&view))
            return control->XgetDropThumb();
        if (auto* drawing = dynamic_cast<XGUIDrawingComponent*> (&view))
            return drawing->XgetEditOverlay();
        return nullptr;
    };
    const auto modeOf = [] (XBaseObject& view) { return dynamic_cast<XGUIComponent&> (view).XgetDisplayMode(); };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        std::unique_ptr<XBaseObject> model (XBaseObject::XcreateObject (row.objectId, nullptr));
        ASSERT_NE (model, nullptr);
        auto element = controltest::parse (juce::String ("<COMPONENT X=\"40\" Y=\"30\" WIDTH=\"120\" HEIGHT=\"90\" ") + row.attributes + "/>");
        ASSERT_NE (element, nullptr);
        ASSERT_TRUE (model->XloadXML (*element));

        std::unique_ptr<XBaseObject> twoSteps (model->XcreateViewObject (nullptr));
        std::unique_ptr<XBaseObject> oneStep (model->XcreateViewObject (nullptr));
        std::unique_ptr<XBaseObject> designMode (model->XcreateViewObject (nullptr));
        auto* a = dynamic_cast<XFixedPanelView*> (twoSteps.get());
        auto* b = dynamic_cast<XFixedPanelView*> (oneStep.get());
        auto* d = dynamic_cast<XFixedPanelView*> (designMode.get());
        ASSERT_TRUE (a != nullptr && b != nullptr && d != nullptr);
        // The three ways compared: take the model and then go to run mode, both in one call, and
        // the one call asked for design mode.
        a->XinitializeFromModel();
        a->XsetViewMode (1, 0);
        b->XinitializeInViewMode (1, 0);
        d->XinitializeInViewMode (0, 0);

        auto& ca = *a->XgetViewComponent();
        auto& cb = *b->XgetViewComponent();
        ASSERT_EQ (&ca, dynamic_cast<juce::Component*> (twoSteps.get()));
        ASSERT_EQ (&cb, dynamic_cast<juce::Component*> (oneStep.get()));
        // Checked against the numbers in the XML as well as against the other view, so that two
        // views wrong in the same way do not pass.
        EXPECT_EQ (cb.getBounds(), juce::Rectangle<int> (40, 30, 120, 90));
        EXPECT_EQ (cb.getBounds(), ca.getBounds());
        EXPECT_EQ (cb.isVisible(), ca.isVisible());
        EXPECT_EQ (modeOf (*oneStep), 1);
        EXPECT_EQ (modeOf (*twoSteps), 1);
        std::vector<Child> childrenA, childrenB;
        collect (ca, childrenA);
        collect (cb, childrenB);
        EXPECT_TRUE (childrenA == childrenB);
        // Counts direct children with overlays included, so it would catch an overlay left on one
        // of the views, which collect leaves out.
        EXPECT_EQ (ca.getNumChildComponents(), cb.getNumChildComponents());

        // The two steps made the overlay and took it off; the one step made none.
        ASSERT_NE (overlayOf (*twoSteps), nullptr);
        EXPECT_EQ (overlayOf (*twoSteps)->getParentComponent(), nullptr);
        EXPECT_EQ (overlayOf (*oneStep), nullptr);

        // Design mode asked for: the overlay is on, over the whole view.
        ASSERT_NE (overlayOf (*designMode), nullptr);
        EXPECT_EQ (overlayOf (*designMode)->getParentComponent(), d->XgetViewComponent());
        EXPECT_EQ (modeOf (*designMode), 0);

        // From run mode to design mode the overlay comes, at the view's size.
        dynamic_cast<XGUIComponent&> (*oneStep).XsetDisplayMode (0, true);
        ASSERT_NE (overlayOf (*oneStep), nullptr);
        EXPECT_EQ (overlayOf (*oneStep)->getParentComponent(), &cb);
        EXPECT_EQ (overlayOf (*oneStep)->getBounds(), cb.getLocalBounds());
    }
}
