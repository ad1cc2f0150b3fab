// Wiring by drag and drop, driven by mouse events through the window's peer.
#include "ConnectivityFixture.h"
#include "core/app/XDialogs.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDragAndDropData.h"

using namespace viewtest;

namespace
{
    // Holds the editor in a window of the same size, so that points on module views can be reached
    // by real pointer positions. Tests build modules and their views, wire them with the drag
    // helper, then compare the model's links, the link views and the recorded canvas calls.
    class XGUIIODrop : public ConnectivityFixture
    {
    protected:
        void SetUp() override
        {
            ConnectivityFixture::SetUp();
            canvas.acting = true;
            canvas.editorComponent.setBounds (0, 0, 1000, 700);
            window.add (canvas.editorComponent);
        }

        void TearDown() override
        {
            // The responder is shared by the whole program and may capture a test's local
            // variables, so it must not outlast the test that set it.
            XDialogs::XresetResponder();
            ConnectivityFixture::TearDown();
        }

        juce::Point<float> centreOf (juce::Component& c) const
        {
            return window.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        }

        // A point held by a view is painted by it, at its box there (the
        // framework finds it under the pointer); one on its own is a component.
        juce::Point<float> centreOf (XGUIIO& point) const
        {
            // The cast selects the overload for plain components; without it this function would
            // call itself without end.
            if (point.XgetHolder() == nullptr)
                return centreOf (static_cast<juce::Component&> (point));
            return window.getLocalPoint (point.XgetHolder(), point.XgetPointBounds().getCentre()).toFloat();
        }

        // Presses on a point, drags it in steps onto another and, after
        // calling whileOver there, releases it.
        void drag (XGUIIO& from, XGUIIO& to, const std::function<void()>& whileOver = {})
        {
            // Pending layout is finished first, because both centres are computed once and used
            // for the whole gesture.
            morixtest::settle();
            const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
            const auto a = centreOf (from), b = centreOf (to);
            peermouse::send (window, a, {});
            peermouse::send (window, a, left);
            // Moves an eighth of the way at a time, so the eighth step lands on the target's
            // centre. The pointer passes over whatever lies between, as in a real drag.
            for (int step = 1; step <= 8; ++step)
                peermouse::send (window, a + (b - a) * (float) step / 8.0f, left);
            peermouse::send (window, b, left);
            // This runs with the button still down, the only time when highlights and the list of
            // dragged points can be seen.
            if (whileOver)
                whileOver();
            peermouse::send (window, b, {});
            // The source point is asked whether the drag has ended, so it must still exist after
            // the drop. The wait gives up after 3000 ms.
            morixtest::runMessageLoopUntil ([&] { return ! from.isDragAndDropActive(); }, 3000);
            morixtest::settle();
        }

        // Selects points of one side as the editor does on a control click.
        void select (std::initializer_list<XGUIIO*> points)
        {
            // Points are selected in the order given, and the tests rely on that order for each
            // point's offset within the drag.
            for (auto* p : points)
                canvas.XguiIOMultipleSelectRequestHandler (p);
        }

        static XIO* sourceOfInput (FakeCompilableModule& m, int input)
        {
            // Gives null for an unconnected input, so one comparison covers both a missing link
            // and a wrong source. The input itself must exist.
            auto* l = m.XgetInputPoint (input)->XgetInputLink();
            return l != nullptr ? l->XgetSourcePoint() : nullptr;
        }

        morixtest::TestWindow window { 1000, 700 };
    };
}

TEST_F (XGUIIODrop, three_selected_outputs_dropped_on_an_input_link_in_order_inside_one_undo_group)
{
    // The source has six outputs and no inputs, and the target has ten inputs, 0 to 9. Three
    // points dropped on input 7 therefore just fit, on 7, 8 and 9.
    auto& src = module ("src", "", "pppppp", 50, 50, 120, 150);
    auto& dst = module ("dst", "pppppppppp", "", 400, 50, 120, 200);
    auto& srcView = viewOf (src);
    auto& dstView = viewOf (dst);
    select ({ srcView.XgetOutputPointView (2), srcView.XgetOutputPointView (3), srcView.XgetOutputPointView (4) });

    // How many model links exist at each undo-group call.
    const auto linkCount = [&] {
        int n = 0;
        for (int i = 0; i < 10; ++i)
            n += dst.XgetInputPoint (i)->XgetInputLink() != nullptr ? 1 : 0;
        return n;
    };
    std::vector<std::pair<int, int>> undoCalls;   // (open, links then)
    std::vector<int> autoSelect;
    // The link count is taken inside the callback, at the moment of each call. Counting after the
    // drop could not show that the links were made between opening and closing the group.
    canvas.onCall = [&] (const Call& c) {
        if (c.operation == 2)
            undoCalls.emplace_back (c.values.at (0), linkCount());
        if (c.operation == 1)
            autoSelect.push_back (c.values.at (0));
    };

    auto* target = dstView.XgetInputPointView (7);
    drag (*srcView.XgetOutputPointView (2), *target, [&] {
        EXPECT_TRUE (XGUIIO::XisIODragActive());
        const auto& dragged = XGUIIO::XgetDraggedPoints();
        // Inside a lambda this leaves only the lambda, so the button is still released and the
        // drag still ends when the count is wrong.
        ASSERT_EQ (dragged.size(), 3);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (dragged[i], srcView.XgetOutputPointView (2 + i));
            // The offset decides the target: output 2 has offset 0 and goes to input 7, and output
            // 4 has offset 2 and goes to input 9.
            EXPECT_EQ (dragged[i]->XgetSelectionOffset(), i);
        }
        // The three targets are shown.
        EXPECT_TRUE (target->XisDropHighlighted());
        EXPECT_TRUE (dstView.XgetInputPointView (8)->XisDropHighlighted());
        EXPECT_TRUE (dstView.XgetInputPointView (9)->XisDropHighlighted());
        EXPECT_FALSE (dstView.XgetInputPointView (6)->XisDropHighlighted());
    });

    EXPECT_EQ (sourceOfInput (dst, 7), src.XgetOutputPoint (2));
    EXPECT_EQ (sourceOfInput (dst, 8), src.XgetOutputPoint (3));
    EXPECT_EQ (sourceOfInput (dst, 9), src.XgetOutputPoint (4));
    EXPECT_EQ (linkCount(), 3);
    // The group opens with no links and closes with three, so a single undo step covers the whole
    // drop.
    EXPECT_EQ (undoCalls, (std::vector<std::pair<int, int>> { { 1, 0 }, { 0, 3 } }));
    EXPECT_EQ (autoSelect, (std::vector<int> { 1, 0 }));
    // Each new link has its view, attached at both ends and on the editor.
    EXPECT_EQ (canvas.linkViews.size(), 3);
    // Both ends must hold the same link view object, not two views of one link.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (dstView.XgetInputPointView (7 + i)->XgetInputLink(), srcView.XgetOutputPointView (2 + i)->XgetOutputLinks()[0]);
    // The highlights are gone, and so is the drag.
    EXPECT_FALSE (target->XisDropHighlighted());
    EXPECT_TRUE (XGUIIO::XgetHighlightedPoints().isEmpty());
    EXPECT_FALSE (XGUIIO::XisIODragActive());
    EXPECT_TRUE (errors().empty());
}

TEST_F (XGUIIODrop, hovers_that_refuse_make_nothing)
{
    // Each case is a function that first arranges what makes the drop refusable and then returns
    // the point to drag and the point to drop on.
    struct Row
    {
        const char* name;
        std::function<std::pair<XGUIIO*, XGUIIO*> (XGUIConnectivityComponent& src, XGUIConnectivityComponent& dst)> pick;
    };
    const Row rows[] = {
        { "three outputs on input 7 of inputs 0 to 8: no input 9",
          [&] (auto& s, auto& d) {
              // Offsets 0 to 2 from input 7 need inputs 7, 8 and 9, but the target stops at 8. The
              // whole drop is refused and no partial wiring is made.
              select ({ s.XgetOutputPointView (2), s.XgetOutputPointView (3), s.XgetOutputPointView (4) });
              return std::pair { s.XgetOutputPointView (2), d.XgetInputPointView (7) };
          } },
        { "a point of its own component",
          [&] (auto& s, auto&) { return std::pair { s.XgetOutputPointView (0), s.XgetInputPointView (0) }; } },
        { "a target that is not editable",
          [&] (auto& s, auto& d) {
              d.XsetDisplayMode (1, false);
              return std::pair { s.XgetOutputPointView (0), d.XgetInputPointView (0) };
          } },
        { "a connected input",
          [&] (auto& s, auto& d) {
              // Input 1 is taken by a link from output 5, so the dragged output 0 is itself free
              // and only the target can be the reason for refusal.
              link (dynamic_cast<FakeCompilableModule&> (*s.XgetDataModel()), 5,
                    dynamic_cast<FakeCompilableModule&> (*d.XgetDataModel()), 1);
              return std::pair { s.XgetOutputPointView (0), d.XgetInputPointView (1) };
          } },
        { "an output on an output", [&] (auto& s, auto& d) { return std::pair { s.XgetOutputPointView (0), d.XgetOutputPointView (0) }; } },
        { "an input on an input", [&] (auto& s, auto& d) { return std::pair { s.XgetInputPointView (0), d.XgetInputPointView (0) }; } },
        { "an output on an in-out point with an input link",
          [&] (auto& s, auto& d) {
              // The point view deletes the link view with its links.
              d.XconnectInputPoint (8, new XGUILink (nullptr));
              return std::pair { s.XgetOutputPointView (0), d.XgetInputPointView (8) };
          } },
    };
    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ++n;
        auto& src = module ("src" + std::to_string (n), "p", "pppppp", 50, 50, 120, 150);
        auto& dst = module ("dst" + std::to_string (n), "ppppppppP", "p", 400, 50, 120, 200);
        auto& srcView = viewOf (src);
        auto& dstView = viewOf (dst);
        // The case is arranged before the link views are counted and the logs cleared, since one
        // case adds a link of its own that must not count as a result of the drop.
        const auto [from, to] = row.pick (srcView, dstView);
        const auto linksBefore = canvas.linkViews.size();
        log.clear();
        canvas.clear();

        drag (*from, *to, [&] { EXPECT_FALSE (to->XisDropHighlighted()); });

        EXPECT_EQ (canvas.linkViews.size(), linksBefore);
        EXPECT_TRUE (canvas.callsOf (2).empty());   // no drop
        EXPECT_TRUE (errors().empty());
        // Points are deselected and taken off the selection before their views are dropped, so the
        // list keeps no pointer to them and the next case starts with nothing selected.
        for (auto* p : canvas.pointSelection)
            p->XsetSelected (false);
        canvas.pointSelection.clear();
        dropView (srcView);
        dropView (dstView);
    }
}

TEST_F (XGUIIODrop, every_pair_of_behaviours_dropped_with_the_mouse)
{
    struct Row { int target, dragged; int links; };   // links: 0 none, 1 output link, 2 in-out source link
    // The outcome does not depend on which end is dragged. An output with an input or in-out point
    // makes an output link, two points without an output make an in-out source link if at least
    // one is in-out, and two plain inputs or two outputs make nothing.
    const Row rows[] = {
        { XIO::XINPUT, XIO::XINPUT, 0 }, { XIO::XINPUT, XIO::XOUTPUT, 1 }, { XIO::XINPUT, XIO::XINOUT, 2 },
        { XIO::XOUTPUT, XIO::XINPUT, 1 }, { XIO::XOUTPUT, XIO::XOUTPUT, 0 }, { XIO::XOUTPUT, XIO::XINOUT, 1 },
        { XIO::XINOUT, XIO::XINPUT, 2 }, { XIO::XINOUT, XIO::XOUTPUT, 1 }, { XIO::XINOUT, XIO::XINOUT, 2 },
    };
    // Relies on the layout of the modules below: input 0 is a plain input, input 1 is an in-out
    // point and output 0 is the output.
    const auto pointOf = [] (XGUIConnectivityComponent& v, int behaviour) {
        return behaviour == XIO::XOUTPUT ? v.XgetOutputPointView (0) : v.XgetInputPointView (behaviour == XIO::XINPUT ? 0 : 1);
    };
    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::to_string (row.target) + " <- " + std::to_string (row.dragged));
        ++n;
        auto& t = module ("t" + std::to_string (n), "pP", "p", 400, 100, 120, 100);
        auto& d = module ("d" + std::to_string (n), "pP", "p", 50, 300, 120, 100);
        auto& tView = viewOf (t);
        auto& dView = viewOf (d);
        canvas.clear();
        log.clear();

        drag (*pointOf (dView, row.dragged), *pointOf (tView, row.target));

        int outputLinks = 0, inOutLinks = 0;
        // Either module can end up as the source, depending on the pair, so both are counted and
        // the sum must be one link of the expected sort and none of the other.
        for (auto* m : { &t, &d })
        {
            outputLinks += m->XgetOutputPoint (0)->XgetOutputLinks().size();
            inOutLinks += m->XgetInputPoint (1)->XgetInOutSourceLinks().size();
        }
        EXPECT_EQ (outputLinks, row.links == 1 ? 1 : 0);
        EXPECT_EQ (inOutLinks, row.links == 2 ? 1 : 0);
        // A drop that links gives two calls, one to open the undo group and one to close it. A
        // refused hover never reaches the group.
        EXPECT_EQ (canvas.callsOf (2).size(), row.links != 0 ? 2u : 0u);
        EXPECT_EQ (errors(), std::vector<std::string>());
        // Taking the views away detaches the link view from both ends quietly.
        dropView (tView);
        dropView (dView);
        for (const auto& line : logged())
            EXPECT_EQ (line.find ("XGUI"), std::string::npos) << line;
    }
}

TEST_F (XGUIIODrop, a_drop_that_closes_a_loop_is_refused_with_message_163_while_the_loop_is_shown)
{
    auto& a = module ("a", "p", "p", 50, 50);
    auto& b = module ("b", "p", "p", 400, 50);
    auto& viewA = viewOf (a);
    auto& viewB = viewOf (b);
    link (b, 0, a, 0);   // b feeds a
    auto* loopLink = viewB.XgetOutputPointView (0)->XgetOutputLinks()[0];
    // The responder below dereferences this link view while the message box is up, so it has to
    // exist before the drag starts.
    ASSERT_NE (loopLink, nullptr);

    std::vector<XDialogs::Request> boxes;
    bool shownDuringBox = false;
    // The responder answers in place of a real box. It reads the highlight at that moment, because
    // the highlight is gone again once the drop returns.
    XDialogs::XsetResponder ([&] (const XDialogs::Request& r) {
        boxes.push_back (r);
        shownDuringBox = loopLink->XisLoopHighlighted();
        return 1;
    });
    canvas.clear();

    // a's output onto b's input would close a -> b -> a.
    drag (*viewA.XgetOutputPointView (0), *viewB.XgetInputPointView (0));

    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].kind, XDialogs::Kind::okCancel);
    EXPECT_EQ (boxes[0].message, XgetMessageText (163));
    // The text is also compared literally, so a changed entry in the message table fails here even
    // though the lookup above would still match.
    EXPECT_EQ (boxes[0].message, "Signal loop has been detected.  Cannot add in such link.");
    EXPECT_TRUE (shownDuringBox);
    EXPECT_FALSE (loopLink->XisLoopHighlighted());
    EXPECT_EQ (b.XgetInputPoint (0)->XgetInputLink(), nullptr);
    EXPECT_TRUE (a.XgetOutputPoint (0)->XgetOutputLinks().isEmpty());
    // The undo group was opened and closed around the refusal, with no selection of new views.
    std::vector<int> undo;
    for (auto& c : canvas.callsOf (2))
        undo.push_back (c.values.at (0));
    EXPECT_EQ (undo, (std::vector<int> { 1, 0 }));
    EXPECT_TRUE (canvas.callsOf (1).empty());

    // Without the loop the same drop links.
    a.XgetInputPoint (0)->XgetInputLink()->XgetSourcePoint()->XdetachLink (a.XgetInputPoint (0)->XgetInputLink());
    boxes.clear();
    drag (*viewA.XgetOutputPointView (0), *viewB.XgetInputPointView (0));
    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (sourceOfInput (b, 0), a.XgetOutputPoint (0));
}

TEST_F (XGUIIODrop, dragging_a_point_of_a_view_outside_a_connectable_view_is_refused)
{
    auto& m = module ("m", "", "p");
    // This point view is created directly on the model's output and placed on the editor, so no
    // connectable view stands above it.
    XGUIIO loose (m.XgetOutputPoint (0));
    loose.XobjectInitialize();
    loose.setBounds (600, 500, 15, 10);
    canvas.editorComponent.addAndMakeVisible (loose);
    morixtest::settle();
    log.clear();

    // One move is enough, as the refusal comes at the drag itself and before any target is looked
    // for. Exactly one error must be logged.
    peermouse::pressDragRelease (window, centreOf (loose), { centreOf (loose) + juce::Point<float> (30, 30) });
    morixtest::settle();

    EXPECT_EQ (errors(), std::vector<std::string> { "XGUIIO->mouseDrag : Dragging IO from non Connectivity component! Abort Operation!" });
    EXPECT_FALSE (loose.isDragAndDropActive());
    // The point is a local object, so it is taken off the editor before it goes out of scope.
    canvas.editorComponent.removeChildComponent (&loose);
}
