/*
 * Sends mouse events to a test window, or hands them straight to a widget, and checks what comes
 * back along three routes: the numbered operations the fake canvas records, the names the widget's
 * hooks push, and the drag flag and view list that the component class keeps as shared static
 * state. The fixture places one 80 by 60 widget at (100, 100), and each test picks a display mode
 * before it drives the mouse. Expected lists are compared in order, so recorded calls are cleared
 * after the set-up steps and before the action under test. The last test stands apart: it uses no
 * mouse and checks the rubber band's arithmetic and its painted pixels.
 */
#include "ViewsFixture.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/views/XGUIRectangle.h"

using namespace viewtest;

namespace
{
    // A widget that notes which of its hooks ran.
    class Widget : public OpenView<XGUIDragableComponent>
    {
    public:
        using OpenView::OpenView;
        // Selecting from inside this hook makes the widget change from unselected to selected
        // halfway through a press, so the matching release finds a selected widget.
        void XoperatingMouseDown (const juce::MouseEvent&) override
        {
            hooks.push_back ("down");
            if (selectOnPress)
                XsetSelected (true);
        }
        void XoperatingMouseUp (const juce::MouseEvent&) override { hooks.push_back ("up"); }
        void XoperatingMouseDoubleClick (const juce::MouseEvent&) override { hooks.push_back ("double"); }
        void XoperatingMouseDrag (const juce::MouseEvent&) override { hooks.push_back ("drag"); }
        void XchildDoubleClick (const juce::MouseEvent&) override { hooks.push_back ("child double"); }
        std::vector<std::string> hooks;
        bool selectOnPress = false;
    };

    // Where a view drag can be dropped: keeps what the drag carried.
    struct DropTarget : juce::Component, juce::DragAndDropTarget
    {
        bool isInterestedInDragSource (const SourceDetails&) override { return true; }
        // The drop is counted even when the description holds no drag data, so a wrong payload
        // shows up as kind 0 with one drop and not as a missing drop.
        void itemDropped (const SourceDetails& details) override
        {
            if (auto* data = XDragAndDropData::XfromVar (details.description))
            {
                kind = data->XgetKind();
                // The cast is unchecked: this target suits only drags whose object is a list of
                // views. The list is copied because the source list is shared by the class and
                // changes when a drag ends or a listed widget is deleted.
                if (auto* views = static_cast<XGUIDragableComponent::XDraggedViews*> (data->XgetObject()))
                    dropped = *views;
            }
            ++drops;
        }
        int kind = 0;
        int drops = 0;
        XGUIDragableComponent::XDraggedViews dropped;
    };

    class XGUIDragable : public ViewsFixture
    {
    protected:
        // The editor goes into the window before the widget is made on it, and the message loop
        // settles last, so that widget coordinates can be converted to window coordinates from the
        // first event on.
        void SetUp() override
        {
            ViewsFixture::SetUp();
            window.add (canvas.editorComponent);
            m = model (100, 100, 80, 60);
            widget = addedView<Widget> (m.get(), canvas);
            morixtest::settle();
        }

        void TearDown() override
        {
            // The widget was built on the model and the canvas, so it goes first. A test may have
            // reset it already; a second reset does nothing.
            widget.reset();
            ViewsFixture::TearDown();
        }

        // The conversion uses the widget's position at the time of the call, so the result is out
        // of date once the widget has moved.
        juce::Point<float> inWidget (float x, float y) const
        {
            return window.getLocalPoint (widget.get(), juce::Point<float> (x, y));
        }

        void pressDragRelease (juce::Point<float> by)
        {
            // The start is worked out once, because a widget that follows the drag would shift it.
            // An offset of (20, 10) gives two moves, to (10, 5) and (20, 10) from the start, which
            // is why the tests expect two drag hooks or two move operations.
            const auto from = inWidget (10, 10);
            peermouse::pressDragRelease (window, from, { from + by / 2, from + by });
            morixtest::settle();
        }

        // A mouse event of the widget's own, as a child component passes it up.
        juce::MouseEvent event (juce::ModifierKeys mods) const
        {
            // The same point serves as current and mouse-down position, with one click and no
            // dragging noted. The kind number passed beside the event therefore has to decide how
            // it is handled.
            const juce::Point<float> p (10, 10);
            return { juce::Desktop::getInstance().getMainMouseSource(), p, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                     widget.get(), widget.get(), juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false };
        }

        // Builds an expected call for comparison; the second field stays at its default and the
        // values are empty unless given.
        static Call call (int operation, XGUIComponent* v, std::vector<int> values = {})
        {
            return { operation, {}, v, std::move (values) };
        }

        // Members are destroyed in reverse order, so the widget goes before its model, and both go
        // before the canvas and the window.
        morixtest::TestWindow window { 700, 400 };
        FakeViewCanvas canvas;
        std::unique_ptr<XSizableComponent> m;
        std::unique_ptr<Widget> widget;
    };
}

TEST_F (XGUIDragable, in_the_operating_mode_the_mouse_goes_to_the_hooks_and_never_selects_or_moves)
{
    widget->XsetDisplayMode (1, false);
    pressDragRelease ({ 20, 10 });
    // Without the pause the press that follows could count as a second click of the drag's press,
    // and the double click would come one press early.
    pauseBetweenClicks();
    peermouse::pressDragRelease (window, inWidget (30, 30));
    peermouse::pressDragRelease (window, inWidget (30, 30));
    morixtest::settle();

    // The first four entries are the drag with its two moves. The next two clicks follow each
    // other without a pause, so the second one adds "double" after its "up".
    EXPECT_EQ (widget->hooks, (std::vector<std::string> { "down", "drag", "drag", "up", "down", "up", "down", "up", "double" }));
    for (int op : canvas.operations())
        EXPECT_EQ (op, 30);   // only the selection-changed notice
    // Three presses were made, and each accounts for one notice.
    EXPECT_EQ (canvas.callsOf (30).size(), 3u);
    EXPECT_EQ (widget->getBounds(), juce::Rectangle<int> (100, 100, 80, 60));
}

TEST_F (XGUIDragable, in_the_operating_mode_a_control_press_selects_and_a_right_click_on_a_selected_widget_shows_its_menu)
{
    widget->XsetDisplayMode (1, false);
    pauseBetweenClicks();
    {
        // The key is held only within this block, so the right presses further down come without
        // control.
        HeldKeys ctrl (juce::ModifierKeys::ctrlModifier);
        peermouse::pressDragRelease (window, inWidget (10, 10));
        morixtest::settle();
    }
    // The control press takes the place of the hooks: 31 comes with the press and 32 with the
    // release, and no hook runs in between.
    EXPECT_EQ (canvas.calls, (std::vector<Call> { call (8, widget.get()), call (31, widget.get()), call (32, widget.get()) }));
    EXPECT_TRUE (widget->hooks.empty());

    // A right press on a selected widget selects it (the resizable press),
    // has the property panel show it and shows its menu, once.
    widget->XsetSelected (true);
    // One item gives the menu something to show. The calls are cleared after the selection is set,
    // so that only the right click is compared.
    widget->menuItems = { 40 };
    canvas.clear();
    pauseBetweenClicks();
    peermouse::pressDragRelease (window, inWidget (20, 20), {}, juce::ModifierKeys::rightButtonModifier);
    morixtest::settle();
    EXPECT_EQ (canvas.calls, (std::vector<Call> { call (6, widget.get()), call (4, widget.get()) }));
    EXPECT_TRUE (widget->hooks.empty());
    auto* menu = juce::Component::getCurrentlyModalComponent();
    // The menu is dereferenced on the next line, so the test has to stop here when there is none.
    ASSERT_NE (menu, nullptr);
    menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    morixtest::settle();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);   // no second menu behind it

    // A widget that selects itself at the press shows the menu at the release.
    widget->XsetSelected (false);
    widget->selectOnPress = true;
    canvas.clear();
    pauseBetweenClicks();
    peermouse::pressDragRelease (window, inWidget (20, 20), {}, juce::ModifierKeys::rightButtonModifier);
    morixtest::settle();
    // The press still reaches its hook because the widget was not selected then. By the release it
    // is, so the menu takes the release and no "up" follows.
    EXPECT_EQ (widget->hooks, std::vector<std::string> { "down" });
    EXPECT_EQ (canvas.calls, (std::vector<Call> { call (30, nullptr), call (6, widget.get()), call (4, widget.get()) }));
    EXPECT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);
    // An open menu is modal and would take the input of whatever runs next, so it is closed before
    // the test ends.
    juce::PopupMenu::dismissAllActiveMenus();
    morixtest::settle();
}

TEST_F (XGUIDragable, in_the_design_mode_a_drag_moves_the_widget_and_starts_no_drag_and_drop)
{
    canvas.acting = true;
    pressDragRelease ({ 20, 10 });
    // 6 and 31 belong to the press, each of the two moves gives one 33, and 32 belongs to the
    // release.
    EXPECT_EQ (canvas.operations(), (std::vector<int> { 6, 31, 33, 33, 32 }));
    // Index 3 is the second move. Its values are the whole offset since the press, (20, 10); a
    // step from the previous move would be (10, 5).
    EXPECT_EQ (canvas.calls[3], call (33, widget.get(), { 20, 10, 0, 0 }));
    EXPECT_EQ (widget->getBounds(), juce::Rectangle<int> (120, 110, 80, 60));
    EXPECT_FALSE (XGUIDragableComponent::XisViewDragActive());
    EXPECT_TRUE (widget->hooks.empty());
}

TEST_F (XGUIDragable, in_another_mode_a_drag_carries_the_widget_and_the_selection_as_kind_seven)
{
    canvas.acting = true;
    auto otherModel = model (300, 100, 40, 40);
    auto other = addedView<Widget> (otherModel.get(), canvas);
    // The pressed widget is added last on purpose: the drag list checked below must still begin
    // with it, followed by the rest of the selection.
    canvas.selection.add (other.get());
    canvas.selection.add (widget.get());
    widget->XsetDisplayMode (2, true);

    DropTarget target;
    target.setBounds (400, 200, 200, 150);
    window.add (target);
    morixtest::settle();

    const auto from = inWidget (10, 10);
    const auto to = window.getLocalPoint (&target, juce::Point<float> (100, 75));
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    // Events are sent one by one here, not through the helper, so that the drag state can be read
    // while the button is still down.
    peermouse::send (window, from, {});
    peermouse::send (window, from, left);
    peermouse::send (window, from + juce::Point<float> (10, 5), left);
    EXPECT_TRUE (XGUIDragableComponent::XisViewDragActive());
    EXPECT_EQ (XGUIDragableComponent::XgetDraggedViews(), (XGUIDragableComponent::XDraggedViews { widget.get(), other.get() }));
    EXPECT_TRUE (widget->isDragAndDropActive());
    // No snapshot of the view follows the pointer: what the drag puts on the
    // desktop beside the window is a single transparent pixel.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* shown = juce::Desktop::getInstance().getComponent (i); shown != nullptr && shown != window.getTopLevelComponent())
            EXPECT_LE (shown->getWidth() * shown->getHeight(), 1) << shown->getBounds().toString();

    // Further drag events start nothing new.
    peermouse::send (window, from + juce::Point<float> (30, 20), left);
    // Operation 29 marks the start of a drag, so a count of one after two moves shows that the
    // second move did not start another.
    EXPECT_EQ (canvas.callsOf (29).size(), 1u);
    for (int step = 1; step <= 6; ++step)
        peermouse::send (window, from + (to - from) * (float) step / 6.0f, left);
    peermouse::send (window, to, {});
    // The drag ends through the message loop, so the target is read only after the source reports
    // that it is over, or after 2000 ms.
    morixtest::runMessageLoopUntil ([&] { return ! widget->isDragAndDropActive(); }, 2000);
    morixtest::settle();

    EXPECT_EQ (target.drops, 1);
    EXPECT_EQ (target.kind, 7);
    EXPECT_EQ (target.dropped, (XGUIDragableComponent::XDraggedViews { widget.get(), other.get() }));
    EXPECT_FALSE (XGUIDragableComponent::XisViewDragActive());
    EXPECT_EQ (widget->getBounds(), juce::Rectangle<int> (100, 100, 80, 60));   // not moved
    EXPECT_TRUE (canvas.callsOf (33).empty());
    window.removeChildComponent (&target);
}

TEST_F (XGUIDragable, child_mouse_events_follow_their_kind_and_the_mode)
{
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    // One case. The kinds are 0 for a release, 1 for a press, 2 for a double click and 3 for a
    // drag; the rest is what that single event must cause.
    struct Row
    {
        int mode;
        int kind;
        std::vector<int> operations;
        std::vector<std::string> hooks;
        bool dragStarted;
    };
    // Modes 0 and 2 differ only for double clicks and drags: kind 2 runs the hook in mode 0 but
    // asks for 19 in mode 2, and kind 3 moves with 33 in mode 0 but starts a view drag with 29 in
    // mode 2.
    const std::vector<Row> rows {
        { 0, 0, { 32 }, {}, false },
        { 0, 1, { 6, 31 }, {}, false },
        { 0, 2, {}, { "child double" }, false },
        { 0, 3, { 33 }, {}, false },
        { 2, 0, { 32 }, {}, false },
        { 2, 1, { 6, 31 }, {}, false },
        { 2, 2, { 19 }, {}, false },
        { 2, 3, { 29 }, {}, true },
        { 1, 1, { 6, 31 }, {}, false },   // passed-up presses select even online
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE ("mode " + std::to_string (row.mode) + " kind " + std::to_string (row.kind));
        widget->XsetDisplayMode (row.mode, true);
        // Clearing comes after the mode change, so anything the change itself records is left out
        // of the comparison.
        canvas.clear();
        widget->hooks.clear();
        widget->XhandleChildMouseEvent (row.kind, event (left));
        EXPECT_EQ (canvas.operations(), row.operations);
        EXPECT_EQ (widget->hooks, row.hooks);
        EXPECT_EQ (XGUIDragableComponent::XisViewDragActive(), row.dragStarted);
        // A release clears the drag flag in every mode.
        widget->XhandleChildMouseEvent (0, event ({}));
        EXPECT_FALSE (XGUIDragableComponent::XisViewDragActive());
    }
}

TEST_F (XGUIDragable, a_second_drag_start_while_one_runs_does_nothing)
{
    widget->XsetDisplayMode (2, true);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    // A drag event alone is enough to start the drag; no press was passed up before it. With
    // nothing selected, the list holds just this widget.
    widget->XhandleChildMouseEvent (3, event (left));
    ASSERT_TRUE (XGUIDragableComponent::XisViewDragActive());
    canvas.clear();
    widget->XhandleChildMouseEvent (3, event (left));
    EXPECT_TRUE (canvas.calls.empty());
    EXPECT_EQ (XGUIDragableComponent::XgetDraggedViews(), (XGUIDragableComponent::XDraggedViews { widget.get() }));

    // A widget deleted while listed is taken off the list.
    widget.reset();
    EXPECT_TRUE (XGUIDragableComponent::XgetDraggedViews().isEmpty());
    // The event helper points at the fixture's widget, which is gone, so this release is built on
    // the editor component.
    juce::MouseEvent release { juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                               &canvas.editorComponent, &canvas.editorComponent, juce::Time::getCurrentTime(), {},
                               juce::Time::getCurrentTime(), 1, false };
    auto otherModel = model (0, 0, 20, 20);
    Widget other (otherModel.get());
    // The drag flag belongs to the class, not to one widget, so a release handled by a different
    // widget must leave it off.
    other.XhandleChildMouseEvent (0, release);
    EXPECT_FALSE (XGUIDragableComponent::XisViewDragActive());
}

TEST (XGUIRectangle, the_rubber_band_is_a_red_two_pixel_outline_moved_and_resized_from_its_recorded_start)
{
    XGUIRectangle band;
    EXPECT_EQ (band.getStrokeFill().colour.getARGB(), 0xffff0000u);
    EXPECT_EQ (band.getStrokeType().getStrokeThickness(), 2.0f);
    EXPECT_TRUE (band.getFill().colour.isTransparent());

    band.XsetRectangle (10, 20, 30, 40);
    EXPECT_EQ (band.getRectangle().getBoundingBox(), juce::Rectangle<float> (10, 20, 30, 40));
    band.XrecordStart();
    band.XmoveResizeBy (5, -5, 10, 0);
    // The recorded start is (10, 20, 30, 40), so this gives (11, 22, 33, 44). Adding to the
    // previous step's (15, 15, 40, 40) would give (16, 17, 43, 44).
    band.XmoveResizeBy (1, 2, 3, 4);   // from the start, not from the last step
    EXPECT_EQ (std::vector<int> ({ band.XgetX(), band.XgetY(), band.XgetWidth(), band.XgetHeight() }),
               std::vector<int> ({ 11, 22, 33, 44 }));
    EXPECT_EQ (band.getRectangle().getBoundingBox(), juce::Rectangle<float> (11, 22, 33, 44));

    // Drawn: the outline in red, nothing inside.
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    {
        // The graphics context ends with this block, so drawing is complete before pixels are
        // read. The image starts transparent, and an alpha of 0 means nothing was painted there.
        juce::Graphics g (image);
        band.draw (g, 1.0f);
    }
    // The two-pixel line is centred on the left edge at x = 11 and covers 10 to 12. Column 30 lies
    // inside the rectangle and column 8 lies outside it.
    EXPECT_EQ (image.getPixelAt (11, 40).getARGB(), 0xffff0000u);
    EXPECT_EQ (image.getPixelAt (30, 40).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (8, 40).getAlpha(), 0);

    band.XclearStart();
    // With the start cleared, offsets count from zero, so the rectangle becomes exactly the four
    // values passed.
    band.XmoveResizeBy (1, 2, 3, 4);
    EXPECT_EQ (band.getRectangle().getBoundingBox(), juce::Rectangle<float> (1, 2, 3, 4));
    band.XsetOutline (juce::Colours::blue, 1.0f);
    EXPECT_EQ (band.getStrokeFill().colour, juce::Colours::blue);
    EXPECT_EQ (band.getStrokeType().getStrokeThickness(), 1.0f);
}
