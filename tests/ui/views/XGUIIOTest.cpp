/*
 * Tests the point views that stand for a module's inputs, outputs and in-out points, and the link
 * views hung on them. The fixture builds model modules and puts their views on a recording canvas;
 * a test then acts on the model or on a point view and compares both sides, the canvas and the
 * exact log texts. Links made in the model travel to the views through the points' handlers, while
 * drops on a view travel to the model and come back the same way. Many tests are tables whose rows
 * run in order, and in some of them a row starts from the state the previous one left. The log is
 * cleared before a checked step, because the expected lines are compared as a complete list.
 */
#include "ConnectivityFixture.h"
#include "model/XCompilableIO.h"
#include "model/XSystemIO.h"
#include "ui/views/XGUICTLModuleComponent.h"
#include "ui/views/XGUIDSPIO.h"
#include "ui/views/XGUISystemIO.h"

using namespace viewtest;

namespace
{
    using XGUIIOPoints = ConnectivityFixture;

    // A link view of no model, for the bookkeeping.
    std::unique_ptr<XGUILink> looseLink()
    {
        // The test keeps ownership, so it takes the link off the point again before both go away;
        // a point still holding it would delete it a second time.
        return std::make_unique<XGUILink> (nullptr);
    }

    // A link view of no model that notes when it is deleted.
    struct WatchedLink : XGUILink
    {
        // The flag is kept by reference and written in the destructor, so it has to outlive the
        // link.
        explicit WatchedLink (bool& goneFlag) : XGUILink (nullptr), gone (goneFlag) {}
        ~WatchedLink() override { gone = true; }
        bool& gone;
    };

    // A container that writes its name down when a point reports to it.
    struct NamedContainer : XGUIIOListener
    {
        // Several containers share one list, so the order of the names in it is the order in which
        // they were told.
        NamedContainer (std::string n, std::vector<std::string>& heardBy) : name (std::move (n)), heard (heardBy) {}

        void XguiIONotifyHandler() override
        {
            // The name goes down before the callback runs, so a container that removes itself in
            // this call still counts as told in this round.
            heard.push_back (name);
            // An empty std::function throws when called, and most containers here are given no
            // callback.
            if (whileTold)
                whileTold();
        }
        // The remaining handlers do nothing: the test counts notifications alone.
        void XguiIOPropertyRefreshHandler() override {}
        void XguiIODeSelectHandler (XGUIComponent*) override {}
        void XguiIOSelectHandler (XGUIComponent*) override {}
        void XguiIOMultipleSelectHandler (XGUIComponent*) override {}
        void XguiIOToggleSelectHandler (XGUIComponent*) override {}
        void XguiIOLinkRemovedHandler (XGUIComponent*) override {}
        void XguiIODanteConnectionHandler (XGUIComponent*, int, int) override {}
        void XguiIODanteLocateHandler (XGUIComponent*, int, int, XGUIComponent*&) override {}

        std::string name;
        std::vector<std::string>& heard;
        std::function<void()> whileTold;
    };
}

// The containers a point reports to, through adds and removals: the last
// added is told first, each one once.
TEST_F (XGUIIOPoints, containers_are_told_last_added_first_through_adds_and_removals)
{
    XGUIIO point (nullptr);
    std::vector<std::string> heard;
    NamedContainer a { "a", heard }, b { "b", heard }, c { "c", heard };

    struct Row
    {
        const char* name;
        // Changes add up from row to row. "added back at the end" gives a, c, b only because the
        // row before it left c, b, so rows cannot be moved or run alone.
        std::function<void()> change;
        // The names expected from one notification, in the order told, which is the reverse of the
        // order of adding.
        std::vector<std::string> told;
    };
    const Row rows[] = {
        { "none yet", [] {}, {} },
        { "the first", [&] { point.XaddIOListener (&a); }, { "a" } },
        { "null is ignored", [&] { point.XaddIOListener (nullptr); }, { "a" } },
        { "two more", [&] { point.XaddIOListener (&b); point.XaddIOListener (&c); }, { "c", "b", "a" } },
        { "added again: kept once, in its place", [&] { point.XaddIOListener (&a); point.XaddIOListener (&c); }, { "c", "b", "a" } },
        { "the first removed: the second takes its place", [&] { point.XremoveIOListener (&a); }, { "c", "b" } },
        { "added back at the end", [&] { point.XaddIOListener (&a); }, { "a", "c", "b" } },
        { "the middle one removed", [&] { point.XremoveIOListener (&c); }, { "a", "b" } },
        { "an absent one and null removed", [&] { point.XremoveIOListener (&c); point.XremoveIOListener (nullptr); }, { "a", "b" } },
        { "the last one removed", [&] { point.XremoveIOListener (&a); }, { "b" } },
        { "emptied", [&] { point.XremoveIOListener (&b); }, {} },
        { "filled again", [&] { point.XaddIOListener (&c); point.XaddIOListener (&a); point.XaddIOListener (&b); }, { "b", "a", "c" } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.change();
        // Cleared between the change and the trigger, so a row sees the names of its own
        // notification and no others.
        heard.clear();
        point.XtriggerContainerNotify();
        EXPECT_EQ (heard, row.told);
    }

    // A container that leaves while it is told: the others are still told, once each.
    b.whileTold = [&] { point.XremoveIOListener (&b); };
    // The table left b, a, c in telling order. Here b, told first, takes itself off the list
    // during the walk; a walk that kept counting by the old places could skip a or tell it twice.
    heard.clear();
    point.XtriggerContainerNotify();
    EXPECT_EQ (heard, (std::vector<std::string> { "b", "a", "c" }));
    // The first one leaving while it is told, with one behind it.
    c.whileTold = [&] { point.XremoveIOListener (&c); };
    // Now a and c are left, and c was added before a, so it is told last. Its removal happens at
    // the far end of the walk, the opposite case to b's.
    heard.clear();
    point.XtriggerContainerNotify();
    EXPECT_EQ (heard, (std::vector<std::string> { "a", "c" }));
    // A further round shows that both removals made during a walk really took effect: a alone is
    // left.
    heard.clear();
    point.XtriggerContainerNotify();
    EXPECT_EQ (heard, std::vector<std::string> { "a" });
}

// The view keeps the model point it was made over only while it exists.
TEST_F (XGUIIOPoints, a_model_point_deleted_first_leaves_its_view_without_one)
{
    // One letter stands for one point, the inputs in the first string and the outputs in the
    // second: here three inputs and one output.
    auto& m = module ("m", "ppp", "p");
    auto& view = viewOf (m);
    auto& point = *view.XgetInputPointView (1);
    ASSERT_EQ (point.XgetIOModel(), m.XgetInputPoint (1));
    EXPECT_EQ (point.XgetPointNumber(), 1);

    // The middle input is taken on purpose. Since its place stays, input 2 keeps its index and can
    // be compared with its view at the end.
    m.removePoint (true, 1, true);   // deletes the model point, leaves its place empty

    EXPECT_EQ (point.XgetIOModel(), nullptr);
    EXPECT_EQ (point.XgetDataModel(), nullptr);
    // Both start at 7 so that the zeros checked below must have been written by the call, not left
    // over.
    juce::uint16 id = 7;
    int number = 7;
    point.XgetPointAddress (id, number);
    EXPECT_EQ (id, 0);
    EXPECT_EQ (number, 0);
    EXPECT_EQ (point.XgetPointNumber(), 0);
    EXPECT_EQ (point.XgetLabel(), "");
    // An input with a model would take an output of type 0; without one it refuses.
    EXPECT_FALSE (point.XcanConnectTo (0, XIO::XOUTPUT, 0));
    log.clear();
    EXPECT_FALSE (point.XcreateNewOutputLink (1, 1, 2, 0));
    EXPECT_EQ (errors(), std::vector<std::string> {
        "XGUIIO::XcreateNewOutputLink: Error adding output GUI link! Data Model or Editor does not exists" });
    // The points around it keep theirs.
    EXPECT_EQ (view.XgetInputPointView (2)->XgetIOModel(), m.XgetInputPoint (2));
}

// Runs the four kinds of link through adding, adding twice, removing and removing twice. The three
// lists behave alike; the input is a single slot with rules of its own.
TEST_F (XGUIIOPoints, link_bookkeeping_with_its_log_texts_and_levels)
{
    auto& m = module ("m", "pP", "p");
    auto& view = viewOf (m);
    // One output point serves for all four kinds, since adding a link view does not depend on the
    // point's direction.
    auto& point = *view.XgetOutputPointView (0);
    auto a = looseLink(), b = looseLink();

    struct Row
    {
        const char* name;
        std::function<bool()> run;
        // What the step answers, combined with a check of the list or slot after it, so a wrong
        // state fails the row as well as a wrong answer.
        bool result;
        std::string level, line;   // empty: nothing logged
    };
    // Makes four steps for one list: add, add again, remove, remove again. A second add still
    // answers true and keeps one entry but warns; a second remove answers false with an error. The
    // member pointers are captured by copy because these parameters are gone when the rows run,
    // while the point and the links belong to the test and are captured by reference.
    const auto listRows = [&] (const char* kind, auto add, auto remove, auto list, const char* addLine, const char* removeLine) {
        return std::vector<Row> {
            { kind, [&, add, list] { const bool r = (point.*add) (a.get()); return r && (point.*list)().contains (a.get()); }, true, "", "" },
            { kind, [&, add, list] { const bool r = (point.*add) (a.get()); return r && (point.*list)().size() == 1; }, true, "WARNING", addLine },
            { kind, [&, remove, list] { const bool r = (point.*remove) (a.get()); return r && (point.*list)().isEmpty(); }, true, "", "" },
            { kind, [&, remove] { return (point.*remove) (a.get()); }, false, "ERROR", removeLine },
        };
    };
    std::vector<Row> rows;
    for (auto& r : listRows ("output", &XGUIIO::XaddOutputLink, &XGUIIO::XremoveOutputLink, &XGUIIO::XgetOutputLinks,
                             "XGUIIO::XaddOutputLink: IO point already has the link added",
                             "XGUIIO::XremoveOutputLink: Cannot remove output link"))
        rows.push_back (r);
    // Each group ends with its list empty, so the next group can use the same link on the same
    // point.
    for (auto& r : listRows ("in-out source", &XGUIIO::XaddInOutSourceLink, &XGUIIO::XremoveInOutSourceLink,
                             &XGUIIO::XgetInOutSourceLinks, "XGUIIO::XaddInOutSourceLink: IO point already has the link added",
                             "XGUIIO::XremoveInOutSourceLink: Cannot remove input and output link"))
        rows.push_back (r);
    for (auto& r : listRows ("in-out destination", &XGUIIO::XaddInOutDestLink, &XGUIIO::XremoveInOutDestLink,
                             &XGUIIO::XgetInOutDestLinks, "XGUIIO::XaddInOutDestLink: IO point already has the link added",
                             "XGUIIO::XremoveInOutDestLink: Cannot remove input and output link"))
        rows.push_back (r);
    // The input holds one link. Adding the held one again is silent; adding b while a is held
    // answers true but warns and keeps a. Removing b while a is held also answers true with a
    // warning, and empties the slot although the links differ. The last row therefore has to add a
    // again before it can show a plain removal.
    const std::vector<Row> inputRows = {
        { "input", [&] { return point.XaddInputLink (a.get()) && point.XgetInputLink() == a.get(); }, true, "", "" },
        { "input", [&] { return point.XaddInputLink (a.get()) && point.XgetInputLink() == a.get(); }, true, "", "" },
        { "input", [&] { return point.XaddInputLink (b.get()) && point.XgetInputLink() == a.get(); }, true, "WARNING",
          "XGUIIO::XaddInputLink: Adding input link to IO points that already has input connected" },
        { "input", [&] { return point.XremoveInputLink (b.get()) && point.XgetInputLink() == nullptr; }, true, "WARNING",
          "XGUIIO::XremoveInputLink: Link object does not match." },
        { "input", [&] { point.XaddInputLink (a.get()); return point.XremoveInputLink (a.get()) && point.XgetInputLink() == nullptr; },
          true, "", "" },
    };
    rows.insert (rows.end(), inputRows.begin(), inputRows.end());

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (std::string (row.name) + " row " + std::to_string (i));
        // Cleared for each row, so the comparison covers everything the step logged, at whatever
        // level, and not errors alone.
        log.clear();
        EXPECT_EQ (row.run(), row.result);
        const auto lines = logged();
        if (row.line.empty())
            EXPECT_TRUE (lines.empty());
        else
            EXPECT_EQ (lines, std::vector<std::string> { row.level + "|" + row.line });
    }
}

// The in/out lists of a point are made at its first in/out link. A point
// that never had one answers them empty, refuses to remove one and lets go
// of nothing; one that lost its links takes them again, and its selection
// and a closing canvas reach them.
TEST_F (XGUIIOPoints, in_out_links_work_on_a_point_that_never_had_one_and_again_after_losing_them)
{
    struct Row
    {
        const char* kind;
        // Member pointers let one walk serve both lists, which differ in their log text and in
        // which end of the link they hold.
        bool (XGUIIO::*add) (XGUILink*);
        bool (XGUIIO::*remove) (XGUILink*);
        const XGUIIO::XLinkViews& (XGUIIO::*list)() const;
        std::string removeLine;
        bool leaves;   // the link leaves the point (owned, its start) or arrives (its end)
    };
    const Row rows[] = {
        { "in-out source", &XGUIIO::XaddInOutSourceLink, &XGUIIO::XremoveInOutSourceLink, &XGUIIO::XgetInOutSourceLinks,
          "ERROR|XGUIIO::XremoveInOutSourceLink: Cannot remove input and output link", true },
        { "in-out destination", &XGUIIO::XaddInOutDestLink, &XGUIIO::XremoveInOutDestLink, &XGUIIO::XgetInOutDestLinks,
          "ERROR|XGUIIO::XremoveInOutDestLink: Cannot remove input and output link", false },
    };
    int made = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.kind);
        // A new module for each kind, so that its point has never held an in/out link when the
        // refusals are checked.
        auto& m = module ("m" + std::to_string (++made), "p", "p");
        auto& point = *viewOf (m).XgetInputPointView (0);
        auto a = looseLink();
        // Selection marks the end of the link that sits at this point: the start for a link that
        // leaves, the end for one that arrives.
        const auto marked = [&] { return row.leaves ? a->XisStartSelected() : a->XisEndSelected(); };

        log.clear();
        EXPECT_FALSE ((point.*row.remove) (a.get()));
        EXPECT_EQ (logged(), std::vector<std::string> { row.removeLine });
        EXPECT_TRUE ((point.*row.list)().isEmpty());
        EXPECT_FALSE (point.XhasLinks());
        // None of these four calls has a link to work on; they must pass without making the point
        // believe it has one.
        point.XsetSelected (true);
        point.XsetSelected (false);
        point.XdisconnectLinks();
        point.XdropLinksOfClosingCanvas();
        EXPECT_FALSE (point.XhasLinks());

        // The first round adds to a point that never had such a link, the second to one whose list
        // has been emptied again.
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE (round);
            ASSERT_TRUE ((point.*row.add) (a.get()));
            EXPECT_EQ ((point.*row.list)(), juce::Array<XGUILink*> { a.get() });
            EXPECT_TRUE (point.XhasLinks());
            point.XsetSelected (true);
            EXPECT_TRUE (marked());
            // Deselected while the link is still listed, since a point passes its selection on to
            // the links it holds at that moment.
            point.XsetSelected (false);
            EXPECT_FALSE (marked());
            log.clear();
            EXPECT_TRUE ((point.*row.remove) (a.get()));
            EXPECT_TRUE (logged().empty());
            EXPECT_TRUE ((point.*row.list)().isEmpty());
            EXPECT_FALSE (point.XhasLinks());
        }

        // A closing canvas deletes the links that leave the point and forgets those that arrive.
        bool gone = false;
        // Made with a bare new because the point may delete it: a unique_ptr here would delete a
        // leaving link twice.
        auto* watched = new WatchedLink (gone);
        ASSERT_TRUE ((point.*row.add) (watched));
        point.XdropLinksOfClosingCanvas();
        EXPECT_EQ (gone, row.leaves);
        EXPECT_TRUE ((point.*row.list)().isEmpty());
        EXPECT_FALSE (point.XhasLinks());
        // An arriving link was forgotten but not deleted, so the test has to free it; a leaving
        // one is already gone.
        if (! row.leaves)
            delete watched;
    }
}

// A point lets go of (deletes) its link views whichever list holds them, on
// a second initialisation and when its connectable view is deleted, also
// when the only link is one that arrives.
TEST_F (XGUIIOPoints, a_point_lets_go_of_a_link_of_any_list_when_initialised_again_or_deleted)
{
    struct Row
    {
        const char* kind;
        bool (XGUIIO::*add) (XGUILink*);
    };
    const Row rows[] = {
        { "output", &XGUIIO::XaddOutputLink },
        { "in-out source", &XGUIIO::XaddInOutSourceLink },
        { "input", &XGUIIO::XaddInputLink },
        { "in-out destination", &XGUIIO::XaddInOutDestLink },
    };
    int made = 0;
    // Each kind is tried both ways, on a new module each time, which gives eight separate cases.
    for (const auto& row : rows)
        for (const bool deleteView : { false, true })
        {
            SCOPED_TRACE (std::string (row.kind) + (deleteView ? ", view deleted" : ", initialised again"));
            auto& m = module ("m" + std::to_string (++made), "p", "p");
            auto& view = viewOf (m);
            auto& point = *view.XgetInputPointView (0);
            EXPECT_FALSE (point.XhasLinks());
            // Declared inside the loop and therefore alive until the link is gone in either
            // branch.
            bool gone = false;
            (point.*row.add) (new WatchedLink (gone));
            EXPECT_TRUE (point.XhasLinks());
            if (deleteView)
            {
                // The point goes with its view, so both references are dead after this call; the
                // loop moves on without touching them.
                dropView (view);
                EXPECT_TRUE (gone);
                continue;
            }
            // Unlike a closing canvas, a second initialisation deletes arriving links too, so the
            // flag must be set for each of the four kinds.
            point.XobjectInitialize();
            EXPECT_TRUE (gone);
            EXPECT_FALSE (point.XhasLinks());
            // The deleted link must also be out of the lists and the slot, or the point would be
            // left with a dangling pointer.
            EXPECT_TRUE (point.XgetOutputLinks().isEmpty() && point.XgetInOutSourceLinks().isEmpty()
                         && point.XgetInOutDestLinks().isEmpty() && point.XgetInputLink() == nullptr);
        }
}

// The module view passes link bookkeeping on to the point at an index. Within range the point's
// own rules apply, its warnings included; outside it the view itself answers false and logs one
// error.
TEST_F (XGUIIOPoints, the_connectable_view_relays_link_bookkeeping_by_index)
{
    auto& m = module ("m", "pP", "p");
    auto& view = viewOf (m);
    auto a = looseLink(), b = looseLink();

    EXPECT_TRUE (view.XconnectInputPoint (0, a.get()));
    EXPECT_EQ (view.XgetInputPointView (0)->XgetInputLink(), a.get());
    log.clear();
    EXPECT_TRUE (view.XconnectInputPoint (0, b.get()));   // refused, still true
    EXPECT_EQ (logged(), std::vector<std::string> { "WARNING|XGUIIO::XaddInputLink: Adding input link to IO points that already has input connected" });
    EXPECT_EQ (view.XgetInputPointView (0)->XgetInputLink(), a.get());
    // In-out points are counted among the inputs: "pP" makes input 0 a plain input and input 1 an
    // in-out point.
    EXPECT_TRUE (view.XconnectInOutDestPoint (1, b.get()));
    EXPECT_TRUE (view.XdisconnectInOutDestPoint (1, b.get()));
    // a is still the link held, because b was refused above; the slot is therefore emptied without
    // a mismatch.
    EXPECT_TRUE (view.XdisconnectInputPoint (0, a.get()));
    EXPECT_EQ (view.XgetInputPointView (0)->XgetInputLink(), nullptr);

    XGUIIO::XPointList scratch;
    struct Row { std::function<bool()> run; std::string line; };
    // Indexes just past the end and far beyond it, and one below zero. With two inputs 2 is the
    // first bad index, and with one output 1 is. The last row passes a behaviour that is refused,
    // not an index.
    const Row rows[] = {
        { [&] { return view.XconnectInputPoint (5, a.get()); },
          "XGUIConnectivityComponent::XconnectInputPoint: Error conencting Input Point index:5 Available points:2" },
        { [&] { return view.XconnectInOutDestPoint (2, a.get()); },
          "XGUIConnectivityComponent::XconnectInOutDestPoint: Error conencting INOUT Point index:2" },
        { [&] { return view.XdisconnectInputPoint (-1, a.get()); },
          "XGUIConnectivityComponent::XdisconnectInputPoint: Error disconnecting Input Point index:-1" },
        { [&] { return view.XdisconnectOutputPoint (1, a.get()); },
          "XGUIConnectivityComponent::XdisconnectOutputPoint: Error disconnecting Output Point index:1" },
        { [&] { return view.XdisconnectInOutSourcePoint (9, a.get()); },
          "XGUIConnectivityComponent::XdisconnectInOutSourcePoint: Error disconnecting Output Point index:9" },
        { [&] { return view.XdisconnectInOutDestPoint (9, a.get()); },
          "XGUIConnectivityComponent::XdisconnectInOutDestPoint: Error disconnecting Output Point index:9" },
        { [&] { return view.XgetSelectedIOPointInfo (3, scratch); },
          "XGUIConnectivityComponent::XgetSelectedIOPointInfo: Error invalid IO Behavior :3" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.line);
        log.clear();
        EXPECT_FALSE (row.run());
        EXPECT_EQ (errors(), std::vector<std::string> { row.line });
    }
}

// Follows one link through its life. The model creates it, the source point's view makes and owns
// the link view, and the destination's view and the canvas refer to it. Detaching the model link
// must clear all of these places.
TEST_F (XGUIIOPoints, a_model_link_made_elsewhere_gets_its_view_and_loses_it_with_the_link)
{
    auto& a = module ("a", "", "pp", 0, 0);
    auto& b = module ("b", "pp", "", 300, 100);
    auto& viewA = viewOf (a);
    auto& viewB = viewOf (b);
    // Forgets what the canvas noted while the two views were put up, so the counts below belong to
    // the link and the selections.
    canvas.clear();

    auto* model = link (a, 1, b, 0);
    ASSERT_NE (model, nullptr);
    const auto& owned = viewA.XgetOutputPointView (1)->XgetOutputLinks();
    ASSERT_EQ (owned.size(), 1);
    // A weak reference turns null when the link view is deleted, which a plain pointer could not
    // show after the detach.
    juce::WeakReference<XGUILink> linkView (owned[0]);
    EXPECT_EQ (linkView->XgetDataModel(), model);
    EXPECT_EQ (linkView->XgetParent(), viewA.XgetOutputPointView (1));
    EXPECT_EQ (linkView->XgetSourceView(), &viewA);
    EXPECT_EQ (linkView->XgetDestinationView(), &viewB);
    EXPECT_EQ (viewB.XgetInputPointView (0)->XgetInputLink(), linkView.get());
    EXPECT_EQ (canvas.linkViews, juce::Array<XGUILink*> { linkView.get() });
    EXPECT_TRUE (canvas.linkLayer.XholdsLink (*linkView));
    // Its path runs between the two anchors (truncated to tens).
    int sx = 0, sy = 0, ex = 0, ey = 0;
    viewA.XgetOutputPointContainerPosition (1, sx, sy);
    viewB.XgetInputPointContainerPosition (0, ex, ey);
    // Integer division drops the last digit: an anchor at 137 gives 137 / 10 * 10 = 130. Comparing
    // with the raw anchor would fail for positions that are no multiple of ten.
    EXPECT_EQ (linkView->XgetStart(), juce::Point<int> (sx / 10 * 10, sy / 10 * 10));
    EXPECT_EQ (linkView->XgetEnd(), juce::Point<int> (ex / 10 * 10, ey / 10 * 10));
    EXPECT_TRUE (errors().empty());

    // Selecting a point tells its links which end is selected.
    viewA.XgetOutputPointView (1)->XsetSelected (true);
    EXPECT_TRUE (linkView->XisStartSelected());
    // The cursor is dereferenced on the next line, so a missing one has to stop the test here.
    ASSERT_NE (XgetCopyingCursor(), nullptr);
    EXPECT_EQ (viewA.XgetOutputPointView (1)->getMouseCursor(), XgetCopyingCursor()->cursor);
    EXPECT_EQ (canvas.callsOf (17).size(), 1u);
    viewB.XgetInputPointView (0)->XsetSelected (true);
    EXPECT_TRUE (linkView->XisEndSelected());
    viewA.XgetOutputPointView (1)->XsetSelected (false);
    EXPECT_EQ (viewA.XgetOutputPointView (1)->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    viewB.XgetInputPointView (0)->XsetSelected (false);
    EXPECT_EQ (canvas.callsOf (18).size(), 1u);

    // The link is taken off at its source in the model; no view is told directly. The checks after
    // it cover the far input as well, which would otherwise keep a pointer to a deleted view.
    a.XgetOutputPoint (1)->XdetachLink (model);
    EXPECT_EQ (linkView.get(), nullptr);   // deleted
    EXPECT_TRUE (viewA.XgetOutputPointView (1)->XgetOutputLinks().isEmpty());
    EXPECT_EQ (viewB.XgetInputPointView (0)->XgetInputLink(), nullptr);
    EXPECT_TRUE (canvas.linkViews.isEmpty());
    EXPECT_TRUE (errors().empty());
}

// The same round trip for in-out links, which go into separate lists: the source's view holds the
// link as leaving, the destination's as arriving.
TEST_F (XGUIIOPoints, in_out_links_made_elsewhere_join_the_in_out_lists)
{
    auto& a = module ("a", "P", "", 0, 0);
    auto& b = module ("b", "P", "", 300, 0);
    auto& viewA = viewOf (a);
    auto& viewB = viewOf (b);

    // Made through the source's model point, with both ends named by component id and point index.
    auto* model = a.XgetInputPoint (0)->XcreateNewInputAndOutputSourceLink (a.XgetComponentID(), 0, b.XgetComponentID(), 0);
    ASSERT_NE (model, nullptr);
    ASSERT_EQ (viewA.XgetInputPointView (0)->XgetInOutSourceLinks().size(), 1);
    auto* linkView = viewA.XgetInputPointView (0)->XgetInOutSourceLinks()[0];
    // Both ends list the same link view, not one each.
    EXPECT_EQ (viewB.XgetInputPointView (0)->XgetInOutDestLinks(), juce::Array<XGUILink*> { linkView });

    // Releasing the link on the source side has to empty the list at the other end too. The
    // pointer taken above must not be used after this.
    a.XgetInputPoint (0)->XreleaseLink (model);
    EXPECT_TRUE (viewA.XgetInputPointView (0)->XgetInOutSourceLinks().isEmpty());
    EXPECT_TRUE (viewB.XgetInputPointView (0)->XgetInOutDestLinks().isEmpty());
    EXPECT_TRUE (errors().empty());
}

// A view can exist without a canvas. The model link is then still made, and the missing link view
// shows up as a logged error, not as a failure of the link.
TEST_F (XGUIIOPoints, without_an_editor_a_new_model_link_gets_no_view)
{
    auto& a = module ("a", "", "p");
    auto& b = module ("b", "p", "");
    // Built directly and not through the fixture's viewOf, so no editor stands behind it.
    ModuleView loose (&a);
    loose.XobjectInitialize();
    log.clear();

    // The point view does hear of the new link, as its error shows; what it cannot do is make a
    // link view without an editor.
    auto* model = link (a, 0, b, 0);
    ASSERT_NE (model, nullptr);
    EXPECT_TRUE (loose.XgetOutputPointView (0)->XgetOutputLinks().isEmpty());
    EXPECT_EQ (errors(), std::vector<std::string> {
        "XGUIIO::XIONewOutputSourceLinkCreatedHandler: Error adding output GUI link! Data Model or Editor does not exists" });

    // A deleted link that never had a view.
    log.clear();
    // The point looks for the view of the deleted link and finds none, which is an error in the
    // log and nothing more.
    a.XgetOutputPoint (0)->XdetachLink (model);
    EXPECT_EQ (errors(), std::vector<std::string> { "XGUIIO::XIOOutputSourceLinkDeletedHandler: Error deleting Output GUI link object!" });
}

// Here the links exist before the views do. Each view makes the views of its leaving links when it
// is initialised, and a second pass over the views attaches the far ends. One link gets no view
// and one end cannot be found; the others must still be attached.
TEST_F (XGUIIOPoints, views_of_a_loaded_design_attach_their_links_and_a_bad_end_does_not_stop_the_walk)
{
    auto& a = module ("a", "", "ppp", 0, 0);
    auto& b = module ("b", "ppp", "", 300, 0);
    auto& c = module ("c", "ppp", "", 300, 200);
    link (a, 0, c, 2);   // c's view shows no inputs: this end cannot be found
    link (a, 1, b, 1);
    link (a, 2, b, 2);
    // Output 2 now has two links. The second is given no view type, so the factory cannot make a
    // view for it.
    auto* unviewed = link (a, 2, b, 0);
    unviewed->XsetViewTypeID (XBaseObject::XOBJECT_ID_NONE);

    log.clear();
    auto& viewA = viewOf (a);
    auto& viewB = viewOf (b);
    viewOf (c, 0, 4);
    // Link views made from the model, one missing.
    EXPECT_EQ (viewA.XgetOutputPointView (2)->XgetOutputLinks().size(), 1);
    // The number counts links within the point: number 0 of output 2, the one to input 2 of b, has
    // its view, and number 1 is the link without a view type.
    EXPECT_EQ (errors(), std::vector<std::string> { "XGUIIO::XobjectInitialize: Error adding output GUI link number:1" });
    // Not attached yet.
    EXPECT_EQ (viewB.XgetInputPointView (1)->XgetInputLink(), nullptr);

    // Attaching needs the views of both ends, and a's view was made before those of b and c. That
    // is why it is a separate pass over the finished set.
    log.clear();
    for (auto* v : canvas.views)
        dynamic_cast<XGUIConnectivityComponent*> (v)->XreConnectGUIComponentLinks();
    const auto id = std::to_string (c.XgetComponentID());
    // One bad end is reported three times on its way up, by the link, by its point and by the
    // module view. No further errors follow, so outputs 1 and 2 were still walked after output 0
    // failed.
    EXPECT_EQ (errors(), (std::vector<std::string> {
                             "XGUILink::XreConnectGUILinks: Input point index Not found for ID :" + id,
                             "XGUIIO::XreConnectGUIIOLinks: Error reconnecting GUI link number:0",
                             "XGUIConnectivityComponent::XreConnectGUIComponentLinks: Error conencting GUI Output Point index:0" }));
    // A second pass answers false again because c still shows no inputs. It must leave the good
    // links as they were, which the next two checks read.
    EXPECT_FALSE (viewA.XreConnectGUIComponentLinks());
    EXPECT_EQ (viewB.XgetInputPointView (1)->XgetInputLink(), viewA.XgetOutputPointView (1)->XgetOutputLinks()[0]);
    EXPECT_EQ (viewB.XgetInputPointView (2)->XgetInputLink(), viewA.XgetOutputPointView (2)->XgetOutputLinks()[0]);
    // The model does link output 2 of a to this input, but without a link view there is nothing to
    // attach.
    EXPECT_EQ (viewB.XgetInputPointView (0)->XgetInputLink(), nullptr);
    // b has no outputs and so no leaving links to attach; an empty walk counts as success.
    EXPECT_TRUE (viewB.XreConnectGUIComponentLinks());
}

// Collects what a point tells about itself, with and without a model, the operations it refuses
// and how it paints itself.
TEST_F (XGUIIOPoints, identity_geometry_and_refused_operations)
{
    auto& m = module ("m", "p", "pp", 50, 70);
    // Output 1 gets a label of its own and output 0 a default label only, so both ways of
    // answering XgetLabel are covered.
    m.XgetOutputPoint (1)->XsetLabel ("Left");
    m.XgetOutputPoint (0)->XsetDefaultLabel ("Out 1");
    auto& view = viewOf (m);
    auto& point = *view.XgetOutputPointView (1);

    juce::uint16 id = 0;
    int number = 0;
    point.XgetPointAddress (id, number);
    EXPECT_EQ (id, m.XgetComponentID());
    EXPECT_EQ (number, 1);
    EXPECT_EQ (point.XgetPointNumber(), 1);
    EXPECT_EQ (point.XgetLabel(), "Left");
    EXPECT_EQ (view.XgetOutputPointView (0)->XgetLabel(), "Out 1");
    EXPECT_EQ (point.XgetBehaviour(), XIO::XOUTPUT);
    int x = 0, y = 0;
    point.XgetCanvasPosition (x, y);
    // The canvas position is the module's place plus the point's place inside the view: 50 + 82 =
    // 132 across and 70 + 45 = 115 down.
    EXPECT_EQ (juce::Point<int> (x, y), juce::Point<int> (50 + 82, 70 + 45));
    // The framework hit-tests the point once its view has attached it, at its place.
    ASSERT_EQ (view.getComponentAt (point.XgetPointBounds().getCentre()), &point);
    EXPECT_TRUE (point.hitTest (0, 0));
    // The point is 15 wide and 10 high, so 14, 9 is the last pixel inside and x = 15 is the first
    // one outside.
    EXPECT_TRUE (point.hitTest (14, 9));
    EXPECT_FALSE (point.hitTest (15, 9));

    XGUIIO loose (nullptr);
    loose.XobjectInitialize();
    // id and number still hold the values of the real point, so the zero shows that the call
    // overwrites them.
    loose.XgetPointAddress (id, number);
    EXPECT_EQ (id, 0);
    // A point that never had a model answers with this marker. One that lost its model behaves
    // differently and keeps the last direction it read.
    EXPECT_EQ (loose.XgetBehaviour(), XGUIIO::XBEHAVIOUR_NOT_READ);
    EXPECT_EQ (loose.XgetLabel(), "");
    loose.XgetCanvasPosition (x, y);
    EXPECT_EQ (juce::Point<int> (x, y), juce::Point<int> (0, 0));

    log.clear();
    // The order of these six calls is the order of the six errors below, and each call logs
    // exactly one.
    point.XobjectClone (&loose, true);
    point.XtriggerContainerAutoSelectNewComponent (true);
    point.XtriggerContainerMultiObjectUndo (true);
    EXPECT_FALSE (loose.XcreateNewOutputLink (1, 0, 2, 0));
    EXPECT_FALSE (loose.XcreateNewInputAndOutputSourceLink (1, 0, 2, 0));
    EXPECT_FALSE (point.XhandleDropItem (nullptr));
    EXPECT_EQ (errors(), (std::vector<std::string> {
                             "XGUIIO::XobjectClone: Does NOT support object clone for GUI IO!",
                             "XGUIIO::XtriggerContainerAutoSelectNewComponent: Should not be called. Programming error!",
                             "XGUIIO::XtriggerContainerMultiObjectUndo: Should not be called. Programming error!",
                             "XGUIIO::XcreateNewOutputLink: Error adding output GUI link! Data Model or Editor does not exists",
                             "XGUIIO::XcreateNewInputAndOutputSourceLink: Error adding output GUI link! Data Model or Editor does not exists",
                             "XGUIIO->XhandleDropItem : Cannot create link" }));

    // The point view paints itself red, attached to its view or not.
    for (const bool attached : { true, false })
    {
        // Detached in the second round only, after the attached state has been painted; nothing
        // here would attach the point again.
        if (! attached)
            point.XdetachFromHolder();
        ASSERT_EQ (point.XisAttached(), attached);
        // The image starts fully transparent, so the colour found near its middle must come from
        // the painting.
        juce::Image image (juce::Image::ARGB, point.XgetPointWidth(), point.XgetPointHeight(), true);
        juce::Graphics g (image);
        if (attached)
            point.XpaintPoint (g);
        else
            point.paint (g);
        EXPECT_EQ (image.getPixelAt (7, 5).getARGB(), XGUIIO::XPOINT_COLOUR) << attached;
    }
}

// Who links to whom when a point is dropped on another: the target's
// behaviour down, the dragged point's across.
TEST_F (XGUIIOPoints, the_plain_point_reads_its_direction_when_asked_and_takes_no_change_messages)
{
    auto& m = module ("m", "pP", "p");
    auto& view = viewOf (m);
    struct Row { XGUIIO* point; XIO* model; int madeAs; int changedTo; };
    // The changed direction differs from the made one in each row, so an answer kept from before
    // would be noticed.
    const Row rows[] = {
        { view.XgetInputPointView (0), m.XgetInputPoint (0), XIO::XINPUT, XIO::XOUTPUT },
        { view.XgetInputPointView (1), m.XgetInputPoint (1), XIO::XINOUT, XIO::XINPUT },
        { view.XgetOutputPointView (0), m.XgetOutputPoint (0), XIO::XOUTPUT, XIO::XINOUT },
    };
    for (const auto& row : rows)
    {
        ASSERT_NE (row.point, nullptr);
        SCOPED_TRACE (row.madeAs);
        EXPECT_FALSE (row.point->XfollowsModelChanges());
        EXPECT_EQ (row.point->XgetBehaviour(), row.madeAs);
        // No change message brings the new direction: the point reads it when asked.
        row.model->XsetDirection (row.changedTo);
        EXPECT_EQ (row.point->XgetBehaviour(), row.changedTo);
        // Put back as it was, and read once more below. For the output this leaves XOUTPUT as the
        // last direction read, which the end of the test relies on.
        row.model->XsetDirection (row.madeAs);
        EXPECT_EQ (row.point->XgetBehaviour(), row.madeAs);
        // Marking the model modified sends its change message; no point view is called.
        row.model->XsetModified (true);
    }
    // Change messages are delivered by the message loop; without running it a point view that
    // wrongly listens would go unnoticed.
    morixtest::runMessageLoopFor (20);

    // Once its model is gone a point keeps the direction it last read.
    auto& output = *view.XgetOutputPointView (0);
    // The first argument chooses the side: false removes an output, where true removed an input.
    m.removePoint (false, 0, true);
    EXPECT_EQ (output.XgetIOModel(), nullptr);
    EXPECT_EQ (output.XgetBehaviour(), XIO::XOUTPUT);
}

// Calls the object factory with different creators and checks which model the new point view takes
// from each.
TEST_F (XGUIIOPoints, the_factory_makes_the_plain_point_over_any_model_point_and_over_nothing_else)
{
    // The creator's exact class is checked before any cast: a point of a
    // class derived from the plain one must still be reached, and an object
    // that is no point must give a point without a model, never a bad cast.
    std::unique_ptr<XBaseObject> plainObject (XBaseObject::XcreateObject (80000, nullptr));
    auto* plain = dynamic_cast<XIO*> (plainObject.get());
    ASSERT_NE (plain, nullptr);
    // The plain row must use exactly this class; otherwise it would be one more derived case like
    // the two after it.
    ASSERT_EQ (typeid (*plain), typeid (XIO));
    // The view's id is read from the model, the same way a view is chosen for a real point.
    const int viewId = plain->XgetViewTypeID();
    XCompilableIO compilable;
    XSystemIO system;
    XComponent notAPoint;
    struct Row { const char* name; XBaseObject* creator; XIO* model; };
    // The expected model is the creator itself when it is a point, of whatever class, and null
    // otherwise. The object that is no point and the missing creator must end alike.
    const Row rows[] = {
        { "plain", plain, plain },
        { "compilable", &compilable, &compilable },
        { "system", &system, &system },
        { "not a point", &notAPoint, nullptr },
        { "none", nullptr, nullptr },
    };
    for (const auto& row : rows)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (viewId, nullptr, XObjectCreator (row.creator)));
        auto* point = dynamic_cast<XGUIIO*> (made.get());
        ASSERT_NE (point, nullptr) << row.name;
        // The class of the creator must not change the class of the view: each row gives exactly
        // the plain one.
        EXPECT_EQ (typeid (*point), typeid (XGUIIO)) << row.name;
        EXPECT_EQ (point->XgetIOModel(), row.model) << row.name;
        EXPECT_EQ (point->XgetDataModel(), row.model) << row.name;
    }
}

TEST_F (XGUIIOPoints, the_drawn_point_views_follow_their_models_change_messages)
{
    // Their pictures come from the model (direction, connected), so a change
    // message must repaint them; the plain red point has nothing to repaint.
    XIO model;
    model.XobjectInitialize();
    // A function makes the view, so that each one lives for a single round of the loop and is
    // deleted before the next is made.
    struct Row { const char* name; std::function<std::unique_ptr<XGUIIO>()> make; bool follows; };
    const Row rows[] = {
        { "plain", [&] { return std::make_unique<XGUIIO> (&model); }, false },
        { "DSP local audio", [&] { return std::make_unique<XGUIDSPLocalAudioIO> (&model); }, true },
        { "DSP physical audio", [&] { return std::make_unique<XGUIDSPPhysicalAudioIO> (&model); }, true },
        { "system", [&] { return std::make_unique<XGUISystemIO> (&model); }, true },
        { "system audio", [&] { return std::make_unique<XGUISystemAudioIO> (&model); }, true },
        { "control logic", [&] { return std::make_unique<XGUICTLLogicIO> (&model); }, true },
    };
    for (const auto& row : rows)
    {
        auto view = row.make();
        EXPECT_EQ (view->XfollowsModelChanges(), row.follows) << row.name;
        EXPECT_EQ (view->XgetDataModel(), &model) << row.name;
    }
    // The views are deleted by now while the model lives on. A view that went without signing off
    // would be counted here.
    EXPECT_EQ (model.XgetNumDestroyedListeners(), 0);
}

namespace
{
    // Notes whether the framework asked the component to be painted again.
    struct RepaintNoted : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        // Notes the request and answers true in one expression. True lets the framework go on with
        // the repaint as it would without a cache.
        bool invalidateAll() override { return asked = true; }
        bool invalidate (const juce::Rectangle<int>&) override { return asked = true; }
        void releaseResources() override {}
        bool asked = false;
    };

    juce::Image pictureOf (juce::Component& c)
    {
        // Cleared to transparent, so pixels the component does not paint are the same in two
        // pictures.
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        // With true the component's own alpha is ignored and it is painted at full strength.
        c.paintEntireComponent (g, true);
        return image;
    }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        // Checked first, so that the loops read both images within their bounds.
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }
}

// A drawn point shows its selection and so must ask for a repaint when it changes. The plain one
// asks for none, which is right only as long as its picture stays the same.
TEST_F (XGUIIOPoints, a_drawn_point_is_repainted_when_its_selection_changes_and_the_plain_one_looks_the_same_either_way)
{
    XIO model;
    model.XobjectInitialize();
    model.XsetDirection (XIO::XOUTPUT);
    struct Row { const char* name; std::function<std::unique_ptr<XGUIIO>()> make; };
    const Row drawn[] = {
        { "DSP local audio", [&] { return std::make_unique<XGUIDSPLocalAudioIO> (&model); } },
        { "DSP physical audio", [&] { return std::make_unique<XGUIDSPPhysicalAudioIO> (&model); } },
        { "system", [&] { return std::make_unique<XGUISystemIO> (&model); } },
        { "system audio", [&] { return std::make_unique<XGUISystemAudioIO> (&model); } },
        { "control logic", [&] { return std::make_unique<XGUICTLLogicIO> (&model); } },
    };
    for (const auto& row : drawn)
    {
        auto view = row.make();
        // The framework drops repaints of a component that is hidden or has no area, and no module
        // view has placed this one.
        view->XsetPointSize (15, 10);
        view->setVisible (true);
        auto* noted = new RepaintNoted;
        view->setCachedComponentImage (noted);   // the view owns it
        for (bool selected : { true, false })
        {
            // Reset right before the change, so that requests from setting up or from the previous
            // step are not counted.
            noted->asked = false;
            view->XsetSelected (selected);
            EXPECT_TRUE (noted->asked) << row.name << " selected " << selected;
        }
        noted->asked = false;
        view->XsetSelected (false);   // no change, nothing to paint
        EXPECT_FALSE (noted->asked) << row.name;
        // Deletes the noting object while the view still exists; the pointer must not be used
        // after this.
        view->setCachedComponentImage (nullptr);
    }

    // The plain point is not asked to paint again, so its picture must not
    // show the selection.
    {
        XGUIIO plain (&model);
        plain.XsetPointSize (15, 10);
        plain.setVisible (true);
        const auto unselected = pictureOf (plain);
        // Shows that the picture really contains the point. Two blank images would pass the
        // comparison below without proving anything.
        EXPECT_EQ (unselected.getPixelAt (7, 5).getARGB(), XGUIIO::XPOINT_COLOUR);
        plain.XsetSelected (true);
        // Without this a selection that did not take effect would make the two pictures equal for
        // the wrong reason.
        ASSERT_TRUE (plain.XisSelected());
        EXPECT_TRUE (samePixels (pictureOf (plain), unselected));
    }
    EXPECT_EQ (model.XgetNumDestroyedListeners(), 0);
}

// Drops one point on another for each pair of directions and checks the kind of link made and
// which end becomes its source.
TEST_F (XGUIIOPoints, the_drop_table_of_behaviours)
{
    struct Row
    {
        int target, dragged;
        const char* kind;          // "output", "in-out" or "" (refused)
        bool draggedIsSource;
    };
    // An output in the pair makes an output link with that output as source, whichever of the two
    // was dragged. Without an output the link is in-out and starts at the in-out point; with two
    // in-out points the dragged one is the source. Two inputs or two outputs are refused.
    const Row rows[] = {
        { XIO::XINPUT, XIO::XINPUT, "", false },
        { XIO::XINPUT, XIO::XOUTPUT, "output", true },
        { XIO::XINPUT, XIO::XINOUT, "in-out", true },
        { XIO::XOUTPUT, XIO::XINPUT, "output", false },
        { XIO::XOUTPUT, XIO::XOUTPUT, "", false },
        { XIO::XOUTPUT, XIO::XINOUT, "output", false },
        { XIO::XINOUT, XIO::XINPUT, "in-out", false },
        { XIO::XINOUT, XIO::XOUTPUT, "output", true },
        { XIO::XINOUT, XIO::XINOUT, "in-out", true },
    };
    // Input 0, in-out 1 and output 0 on each module.
    const auto pointOf = [] (XGUIConnectivityComponent& v, int behaviour) {
        // In-out points live among the inputs, at index 1 of "pP", so only an output is looked up
        // on the other side.
        return behaviour == XIO::XOUTPUT ? v.XgetOutputPointView (0) : v.XgetInputPointView (behaviour == XIO::XINPUT ? 0 : 1);
    };
    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::to_string (row.target) + " <- " + std::to_string (row.dragged));
        auto& targetModule = module ("t" + std::to_string (n), "pP", "p", 0, 200);
        // The counter goes up here, after its second use, so the two modules of a row share a
        // number: t0 with d0, then t1 with d1.
        auto& draggedModule = module ("d" + std::to_string (n++), "pP", "p", 300, 0);
        auto* target = pointOf (viewOf (targetModule), row.target);
        auto* dragged = pointOf (viewOf (draggedModule), row.dragged);
        log.clear();

        const bool made = target->XhandleDropItem (dragged);
        const std::string kind (row.kind);
        EXPECT_EQ (made, ! kind.empty());
        if (kind.empty())
        {
            EXPECT_EQ (errors(), std::vector<std::string> { "XGUIIO->XhandleDropItem : Invalid Drop IO type. Add aborted!" });
            EXPECT_TRUE (target->XgetIOModel()->XgetOutputLinks().isEmpty() && dragged->XgetIOModel()->XgetOutputLinks().isEmpty());
            continue;
        }
        auto* source = row.draggedIsSource ? dragged : target;
        auto* destination = row.draggedIsSource ? target : dragged;
        // The model keeps a link in the list of its source point that fits its kind, so the wrong
        // kind or the wrong source gives an empty list here.
        const auto& links = kind == "output" ? source->XgetIOModel()->XgetOutputLinks() : source->XgetIOModel()->XgetInOutSourceLinks();
        ASSERT_EQ (links.size(), 1);
        EXPECT_EQ (links[0]->XgetSourcePoint(), source->XgetIOModel());
        EXPECT_EQ (links[0]->XgetDestinationPoint(), destination->XgetIOModel());
        // Marks the kind in the model link itself: 1 for in-out, 0 for an output link.
        EXPECT_EQ (links[0]->XgetInOut(), kind == "in-out" ? 1 : 0);
        // And the view of the new link came back through the model.
        EXPECT_EQ ((kind == "output" ? source->XgetOutputLinks() : source->XgetInOutSourceLinks()).size(), 1);
        EXPECT_TRUE (errors().empty());
    }
}

// Asks a point what it would accept, without making a link: first by type and direction alone,
// then with links already in place, and last by the owners of the two points.
TEST_F (XGUIIOPoints, which_points_take_which)
{
    auto& a = module ("a", "pP", "p");
    auto& b = module ("b", "pP", "p", 300);
    auto& viewA = viewOf (a);
    viewOf (b);
    auto* input = viewA.XgetInputPointView (0);
    auto* inOut = viewA.XgetInputPointView (1);
    auto* output = viewA.XgetOutputPointView (0);

    struct Row { XGUIIO* point; int type, behaviour; bool takes; };
    // Type and direction must both fit: an input takes an output of type 0 but not one of type 1.
    // An in-out point takes all three directions of its own type. 7 is none of the three
    // directions and is refused.
    const Row rows[] = {
        { input, 0, XIO::XOUTPUT, true }, { input, 0, XIO::XINOUT, true }, { input, 0, XIO::XINPUT, false },
        { input, 1, XIO::XOUTPUT, false },   // another point type
        { output, 0, XIO::XINPUT, true }, { output, 0, XIO::XINOUT, true }, { output, 0, XIO::XOUTPUT, false },
        { inOut, 0, XIO::XINPUT, true }, { inOut, 0, XIO::XINOUT, true }, { inOut, 0, XIO::XOUTPUT, true },
        { output, 0, 7, false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.point->XcanConnectTo (row.type, row.behaviour, 0), row.takes)
            << row.point->XgetBehaviour() << " takes " << row.behaviour << " of type " << row.type;

    // An in-out point with an input link no longer takes an output.
    auto arriving = looseLink();
    // The link takes up the point's single input slot. Another output could only arrive there,
    // while an input can still be served by a link that leaves.
    inOut->XaddInputLink (arriving.get());
    EXPECT_FALSE (inOut->XcanConnectTo (0, XIO::XOUTPUT, 0));
    EXPECT_TRUE (inOut->XcanConnectTo (0, XIO::XINPUT, 0));
    inOut->XremoveInputLink (arriving.get());

    // A connected input takes nothing.
    link (b, 0, a, 0);
    // The slot of a plain input is taken now, and it has no leaving side to offer, so the
    // direction no longer matters.
    for (int behaviour : { XIO::XINPUT, XIO::XOUTPUT, XIO::XINOUT })
        EXPECT_FALSE (input->XcanConnectTo (0, behaviour, 0)) << behaviour;

    // Two different modules may be joined, but a module may not be linked to itself.
    EXPECT_TRUE (input->XcanConnectOwners (&a, &b));
    EXPECT_FALSE (input->XcanConnectOwners (&a, &a));
}

// The cursor the framework shows over a point (it asks the look and feel,
// which asks the point): the pointing hand, the copying cursor while the
// point is selected, the hand again once it is deselected or made anew.
TEST_F (XGUIIOPoints, the_pointer_over_a_point_shows_the_hand_or_while_selected_the_copying_cursor)
{
    auto& m = module ("m", "pp", "p");
    auto& view = viewOf (m);
    ASSERT_NE (XgetCopyingCursor(), nullptr);
    const juce::MouseCursor hand (juce::MouseCursor::PointingHandCursor);
    // Goes through the look and feel, as the framework does, so the answer is the cursor shown and
    // not just the one stored in the point.
    const auto shown = [] (XGUIIO& point) { return point.getLookAndFeel().getMouseCursorFor (point); };
    auto& first = *view.XgetInputPointView (0);
    auto& second = *view.XgetInputPointView (1);

    // Each step changes one of the two points, from none selected to both and back to none, so a
    // cursor shared between points would show up.
    const struct
    {
        bool firstSelected, secondSelected;
    } steps[] { { false, false }, { true, false }, { true, true }, { false, true }, { false, false } };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String ((int) step.firstSelected) + " " + juce::String ((int) step.secondSelected));
        first.XsetSelected (step.firstSelected);
        second.XsetSelected (step.secondSelected);
        EXPECT_EQ (shown (first), step.firstSelected ? XgetCopyingCursor()->cursor : hand);
        EXPECT_EQ (shown (second), step.secondSelected ? XgetCopyingCursor()->cursor : hand);
        // The output is never selected and must keep the hand whatever the inputs do.
        EXPECT_EQ (shown (*view.XgetOutputPointView (0)), hand);
    }

    // Made anew while selected: no longer selected, the hand again.
    first.XsetSelected (true);
    // Initialising again has to reset the selection and the cursor together, or the point would
    // show the copying cursor without being selected.
    first.XobjectInitialize();
    EXPECT_FALSE (first.XisSelected());
    EXPECT_EQ (shown (first), hand);
}

// A point that lets go of a link asks to be painted again wherever that
// reaches anything: a cached image on the point, on its view or on the
// canvas, through visible components only. Each of the four lists, with the
// cache at each place, and with a hidden component in the way.
TEST_F (XGUIIOPoints, a_point_letting_go_of_a_link_is_repainted_through_visible_components_to_a_cache)
{
    struct List
    {
        const char* kind;
        bool (XGUIIO::*add) (XGUILink*);
        bool (XGUIIO::*remove) (XGUILink*);
    };
    const List lists[] = {
        { "output", &XGUIIO::XaddOutputLink, &XGUIIO::XremoveOutputLink },
        { "in-out source", &XGUIIO::XaddInOutSourceLink, &XGUIIO::XremoveInOutSourceLink },
        { "input", &XGUIIO::XaddInputLink, &XGUIIO::XremoveInputLink },
        { "in-out destination", &XGUIIO::XaddInOutDestLink, &XGUIIO::XremoveInOutDestLink },
    };
    enum class Cache { onPoint, onView, onCanvas };
    struct Place
    {
        const char* name;
        Cache cache;
        // How the canvas and the view are set for the row, and whether the cache is expected to
        // hear of the removal.
        bool canvasShown, viewShown, repainted;
        // Whether the point is a child of its view (the framework looked
        // for it there) or only painted by it.
        bool attached = true;
    };
    // The request climbs from the point upwards and ends at the first hidden component. With the
    // view hidden, a cache on the point still hears of it, but one on the canvas does not. Where a
    // place is tried both ways, a point only painted by its view gives the same result as an
    // attached one.
    const Place places[] = {
        { "cache on the point", Cache::onPoint, false, true, true },
        { "cache on the view", Cache::onView, false, true, true },
        { "cache on the shown canvas", Cache::onCanvas, true, true, true },
        { "cache on the hidden canvas", Cache::onCanvas, false, true, false },
        { "cache on the canvas, view hidden", Cache::onCanvas, true, false, false },
        { "cache on the point, view hidden", Cache::onPoint, true, false, true },
        { "cache on the view, point only painted", Cache::onView, false, true, true, false },
        { "cache on the shown canvas, point only painted", Cache::onCanvas, true, true, true, false },
        { "cache on the hidden canvas, point only painted", Cache::onCanvas, false, true, false, false },
        { "cache on the canvas, view hidden, point only painted", Cache::onCanvas, true, false, false, false },
    };
    int made = 0;
    for (const auto& list : lists)
        for (const auto& place : places)
        {
            SCOPED_TRACE (std::string (list.kind) + ", " + place.name);
            auto& view = viewOf (module ("m" + std::to_string (++made), "p", "p"));
            auto& point = *view.XgetInputPointView (0);
            // Shown while the point is looked up; the row's own visibility is set after that, so
            // it cannot disturb the attaching.
            canvas.editorComponent.setVisible (true);
            if (place.attached)
                ASSERT_EQ (view.getComponentAt (point.XgetPointBounds().getCentre()), &point);
            // Without the lookup the point stays unattached and invisible, which is the state the
            // "only painted" rows need.
            ASSERT_EQ (point.XisAttached(), place.attached);
            ASSERT_EQ (point.isVisible(), place.attached);
            canvas.editorComponent.setVisible (place.canvasShown);
            view.setVisible (place.viewShown);
            // The casts give the three choices one common type, which the conditional expression
            // needs to yield a reference.
            juce::Component& cached = place.cache == Cache::onPoint  ? static_cast<juce::Component&> (point)
                                      : place.cache == Cache::onView ? static_cast<juce::Component&> (view)
                                                                     : canvas.editorComponent;
            auto* noted = new RepaintNoted;
            cached.setCachedComponentImage (noted);   // the component owns it
            auto l = looseLink();
            EXPECT_TRUE ((point.*list.add) (l.get()));
            // Reset after the add, because showing, hiding and adding may ask for a repaint too;
            // only the removal is to be counted.
            noted->asked = false;
            EXPECT_TRUE ((point.*list.remove) (l.get()));
            EXPECT_EQ (noted->asked, place.repainted);
            EXPECT_FALSE (point.XhasLinks());
            // Takes the noting object away while the component still exists, as the view is
            // deleted two lines further on.
            cached.setCachedComponentImage (nullptr);
            canvas.editorComponent.setVisible (false);
            dropView (view);
        }
}
