// The link paths of the containers: re-attachment after load and copy, tag
// names across a document, link searches, undo of link changes.
#include "ProjectTestSupport.h"
#include "model/ConnectivityTestSupport.h"
#include <gtest/gtest.h>

namespace
{
    using namespace projecttest;
    using conntest::AudioLink;
    using conntest::Conn;

    // Works on a document of connectable components whose links are shared objects: the same link
    // pointer is held by the point it leaves and the point it enters, and most checks compare
    // these two.
    class LinkTest : public testing::Test
    {
    protected:
        // These settings are static and outlast a test, so they are set anew before any component
        // is built. The tests then use in (0) as a plain input, in (1) as an in-out point, and two
        // outputs.
        void SetUp() override
        {
            Conn::layout = "IX";
            Conn::outputs = 2;
            document = make<TestDocument> (130022);
            ASSERT_NE (document, nullptr);
        }

        // The component is named and added first and gets its points last, so in() and out() are
        // ready for use on return. The target owns it. A container type is not itself an object
        // type, hence the dynamic_cast for the parent.
        Conn* add (const juce::String& name, XBaseContainer* into = nullptr)
        {
            auto* target = into != nullptr ? into : document.get();
            auto* c = dynamic_cast<Conn*> (XBaseObject::XcreateObject (70001, dynamic_cast<XBaseObject*> (target)));
            c->XsetName (name);
            target->XaddChild (c);
            c->XreConstructIOPointsFromDefinition();
            return c;
        }

        // Undo entries by action code, in index order. In the tests below 4 opens a group, 1 is an
        // added link, 2 a modified one and 3 a removed one.
        std::vector<int> actions() const
        {
            std::vector<int> r;
            for (int i = 0; i < document->XgetUndoEntryCount(); ++i)
                r.push_back (document->XgetUndoEntry (i)->action);
            return r;
        }

        // Declared before the document, so that the classes are registered before it is built and
        // remain so until it is destroyed.
        conntest::Registrations registrations;
        morixtest::fakes::ScopedClassRegistration documents
            = morixtest::fakes::ScopedClassRegistration::of<TestDocument> (XClassKey::XControlSchematicContainer);
        std::unique_ptr<TestDocument> document;
    };
}

TEST_F (LinkTest, LoadReattachesLinksAndTheSearchesFindThem)
{
    auto* a = add ("A");
    auto* b = add ("B");
    auto* link = a->out (1)->XcreateNewOutputLink (a->XgetComponentID(), 1, b->XgetComponentID(), 0);
    ASSERT_NE (link, nullptr);
    // The tag is set before saving, so that the name checks at the end work on a tag that came
    // through the file.
    link->XsetLinkTag (true, "MAIN");
    const auto text = written ([&] (auto& out) { return document->XsaveXML (out, true, 0, false); });

    auto loaded = make<TestDocument> (130022);
    ASSERT_TRUE (loaded->XloadXML (*element (text)));
    // Loading must leave nothing to undo, or the first undo would start taking the loaded content
    // apart.
    EXPECT_EQ (loaded->XgetUndoEntryCount(), 0);
    auto* la = dynamic_cast<Conn*> (loaded->XgetChildByCompID (a->XgetComponentID()));
    auto* lb = dynamic_cast<Conn*> (loaded->XgetChildByCompID (b->XgetComponentID()));
    ASSERT_TRUE (la != nullptr && lb != nullptr);
    auto* copy = la->out (1)->XgetOutputLinks()[0];
    // Both ends must hold the same object. Two equal links would look right but come apart at the
    // first change.
    EXPECT_EQ (lb->in (0)->XgetInputLink(), copy);
    EXPECT_EQ (copy->XgetDestinationComponent(), lb);
    EXPECT_EQ (loaded->XfindOutputPointLink (la->XgetComponentID(), 1, lb->XgetComponentID(), 0), copy);
    // The point index counts as well as the component: the link leaves output 1, so a search from
    // output 0 finds nothing.
    EXPECT_EQ (loaded->XfindOutputPointLink (la->XgetComponentID(), 0, lb->XgetComponentID(), 0), nullptr);
    // Searching from the input side returns the same object as the search from the output side.
    EXPECT_EQ (loaded->XfindInputPointLink (lb->XgetComponentID(), 0, lb->XgetComponentID(), 0), copy);
    // Saving the loaded document gives the same text again, so nothing was lost or renumbered on
    // the way.
    EXPECT_EQ (written ([&] (auto& out) { return loaded->XsaveXML (out, true, 0, false); }), text);

    // Tag names across the document: taken by another output point.
    EXPECT_FALSE (loaded->XcheckLinkTagName ("MAIN", la->out (0)));
    // The output point that already carries the tag may keep it, and a name not in use is free for
    // any point.
    EXPECT_TRUE (loaded->XcheckLinkTagName ("MAIN", la->out (1)));
    EXPECT_TRUE (loaded->XcheckLinkTagName ("OTHER", la->out (0)));
    EXPECT_TRUE (copy->XlookupInContainer ("OTHER"));
}

TEST_F (LinkTest, FailedReattachmentNamesTheComponent)
{
    LogCapture log (1);
    auto* a = add ("A");
    auto* b = add ("B");
    juce::ignoreUnused (b);
    // Puts a link to input 7 into the saved text, while the components have just two inputs, so it
    // cannot be attached. Ids 1 and 2 are the first two children. The search text must match the
    // saved form exactly, or nothing is replaced and the load succeeds.
    const auto text = written ([&] (auto& out) { return document->XsaveXML (out, true, 0, false); })
                          .replace ("<LA_OUT DEF_ID=\"280000\" IO=\"1\"></LA_OUT>",
                                    "<LA_OUT DEF_ID=\"280000\" IO=\"1\"><LA_LNK DEF_ID=\"290000\" SRCID=\"1\" DSTID=\"2\" DSTIDX=\"7\"/></LA_OUT>", false);
    auto loaded = make<TestDocument> (130022);
    EXPECT_FALSE (loaded->XloadXML (*element (text)));
    const auto lines = log.lines();
    // The replacement applies to each matching empty output, so other errors may be logged as
    // well. The log is searched for A's line and not compared whole.
    EXPECT_NE (std::find (lines.begin(), lines.end(), error ("XBaseContainer::XreConnectChildComponentLinks: Error connecting component ID:"
                                                            + juce::String (a->XgetComponentID()) + " Component Name:A")), lines.end());
}

TEST_F (LinkTest, CloneOfTheChildrenReLinksTheCopies)
{
    auto* a = add ("A");
    auto* b = add ("B");
    ASSERT_NE (a->out (0)->XcreateNewOutputLink (a->XgetComponentID(), 0, b->XgetComponentID(), 0), nullptr);
    auto target = make<TestDocument> (130022);
    ASSERT_TRUE (document->XcloneChildren (target.get()));
    // Cloning keeps the ids, so the copies are found in the target under the ids of the originals.
    auto* ca = dynamic_cast<Conn*> (target->XgetChildByCompID (a->XgetComponentID()));
    auto* cb = dynamic_cast<Conn*> (target->XgetChildByCompID (b->XgetComponentID()));
    ASSERT_TRUE (ca != nullptr && cb != nullptr);
    ASSERT_EQ (ca->out (0)->XgetOutputLinks().size(), 1);
    auto* copy = ca->out (0)->XgetOutputLinks()[0];
    // The copied link must belong to the target and end at the copied B, not at the B of the
    // source document.
    EXPECT_EQ (copy->XgetOwner(), dynamic_cast<XComponent*> (target.get()));
    EXPECT_EQ (cb->in (0)->XgetInputLink(), copy);
}

TEST_F (LinkTest, UndoOfLinkAddRemoveAndModify)
{
    auto* a = add ("A");
    auto* b = add ("B");
    // Adding the components may have left entries; clearing them makes actions() show the link
    // changes alone. The same is done between the three parts below.
    document->XclearUndoBuffer();
    const auto aId = a->XgetComponentID(), bId = b->XgetComponentID();

    // Added, then undone: the link leaves both points and is deleted.
    const int before = AudioLink::alive;
    auto* link = a->out (0)->XcreateNewOutputLink (aId, 0, bId, 0);
    ASSERT_NE (link, nullptr);
    // No group was opened here, yet an opening entry precedes the added link: the change starts a
    // group by itself.
    EXPECT_EQ (actions(), (std::vector<int> { 4, 1 }));
    document->XperformUndoAction();
    EXPECT_EQ (AudioLink::alive, before);
    EXPECT_FALSE (a->out (0)->XisConnected());
    EXPECT_FALSE (b->in (0)->XisConnected());
    document->XclearUndoBuffer();

    // Removed, then undone: the same object comes back at both ends.
    link = a->out (0)->XcreateNewOutputLink (aId, 0, bId, 0);
    document->XclearUndoBuffer();
    a->out (0)->XdetachLink (link);
    EXPECT_EQ (actions(), (std::vector<int> { 4, 3 }));
    // The detached link is still alive because the undo entry holds it, which is what lets undo
    // bring back the same object.
    EXPECT_EQ (AudioLink::alive, before + 1);
    document->XperformUndoAction();
    EXPECT_EQ (a->out (0)->XgetOutputLinks(), juce::Array<XLink*> { link });
    EXPECT_EQ (b->in (0)->XgetInputLink(), link);
    // The mark must be cleared on return, since a link marked as removed is one that the undo
    // buffer holds.
    EXPECT_FALSE (link->XisRemoved());
    document->XclearUndoBuffer();

    // Modified: the copy taken before the change is put back.
    link->XsetStart (5, 6);
    document->XstartUndoGroup();
    // Must be pushed before the change, because the entry stores the state at the time of the
    // push: (5, 6), not (50, 60).
    document->XpushUndoBuffer (2, link);
    document->XpushUndoBuffer (2, link);   // same ends: one copy
    EXPECT_EQ (actions(), (std::vector<int> { 4, 2 }));
    link->XsetStart (50, 60);
    document->XperformUndoAction();
    EXPECT_EQ (link->XgetStartX(), 5);
    EXPECT_EQ (link->XgetStartY(), 6);
    // Only the link itself is left; the copy held by the entry is gone once it has been put back.
    EXPECT_EQ (AudioLink::alive, before + 1);
}

// A move records the routes of the links whose ends moved, not copies of
// them; mixed with copies in one locked group, undo still brings back the
// links as they were before the group's first change.
TEST_F (LinkTest, RouteRecordsMergeWithCopiesAndUndoToTheLinksBeforeTheRun)
{
    using U = XUndoableContainer;
    using Act = std::function<void (TestDocument&, XLink&, XLink&, Conn&)>;
    struct Case
    {
        const char* label;
        Act act;                   // inside one locked group
        std::vector<bool> copies;  // the group's entries: whole copy (true) or route / bounds only
    };
    // What a move does to a link: new ends, corners and routing.
    const auto reroute = [] (XLink& l, int by)
    {
        l.XsetStart (l.XgetStartX() + by, l.XgetStartY() + by);
        l.XsetEnd (l.XgetEndX() + by, l.XgetEndY());
        l.XsetRoutingKind (3);
        l.XsetHasBends (false);
        for (int i = 0; i < 6; ++i)
            l.XsetBendPoint (i, by * i, by);
    };
    const Case cases[] = {
        { "route, then a move", [=] (auto& d, auto& l, auto&, auto&) { d.XpushRouteUndo (&l); reroute (l, 10); }, { false } },
        { "three moves in a run",
          [=] (auto& d, auto& l, auto&, auto&)
          {
              // The later pushes add no entry and must not overwrite the first. The start goes
              // from (5, 6) to (65, 66), and undo has to return to (5, 6), not to a stop on the
              // way.
              for (int by : { 10, 20, 30 })
              {
                  d.XpushRouteUndo (&l);
                  reroute (l, by);
              }
          },
          { false } },
        { "a copy, a tag, then the route and a move",
          [=] (auto& d, auto& l, auto&, auto&)
          {
              // The whole copy already contains the route, so the route push after it adds
              // nothing.
              d.XpushUndoBuffer (U::XUNDO_MODIFIED, &l);
              l.XsetLinkTag (true, "OTHER");
              d.XpushRouteUndo (&l);
              reroute (l, 10);
          },
          { true } },
        { "the route and a move, then a copy and a tag: widened",
          [=] (auto& d, auto& l, auto&, auto&)
          {
              // The copy is taken when the start is already at (15, 16). The widened entry must
              // keep the route recorded first, (5, 6), and take the tag "MAIN" from the copy;
              // using the copy's own route would undo only the second move.
              d.XpushRouteUndo (&l);
              reroute (l, 10);
              d.XpushUndoBuffer (U::XUNDO_MODIFIED, &l);
              l.XsetLinkTag (false, {});
              reroute (l, 20);
          },
          { true } },
        { "two links",
          [=] (auto& d, auto& l, auto& m, auto&)
          {
              // Merging goes by link: two different links keep an entry each, even within one
              // group.
              d.XpushRouteUndo (&l);
              d.XpushRouteUndo (&m);
              reroute (l, 10);
              reroute (m, 40);
          },
          { false, false } },
        { "the links and the component they start at, as a move records them",
          [=] (auto& d, auto& l, auto& m, auto& a)
          {
              // The bounds of the component get an entry of their own beside the two routes, and
              // one undo restores them all.
              d.XpushRouteUndo (&l);
              d.XpushRouteUndo (&m);
              d.XpushBoundsUndo (&a);
              reroute (l, 10);
              reroute (m, 10);
              a.XsetBounds (90, 90, 50, 50);
          },
          { false, false, false } },
    };
    // Puts the route into one vector, so that a single comparison covers it. The six corners are
    // read whatever the bend count says, which also catches changes to corners not in use.
    const auto routeOf = [] (const XLink& l)
    {
        std::vector<int> r { l.XgetInOut(), l.XgetStartX(), l.XgetStartY(), l.XgetEndX(), l.XgetEndY(),
                             l.XgetRoutingKind(), l.XgetBendCount(), l.XhasBends() ? 1 : 0 };
        for (int i = 0; i < 6; ++i)
            r.insert (r.end(), { l.XgetBendX()[i], l.XgetBendY()[i] });
        return r;
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.label);
        // Each case gets a fresh document, because links and undo entries from the last one would
        // spoil the counts. The old document is deleted by the assignment, before alive is read.
        document = make<TestDocument> (130022);
        auto* a = add ("A");
        auto* b = add ("B");
        a->XsetBounds (10, 20, 30, 40);
        auto* l = a->out (0)->XcreateNewOutputLink (a->XgetComponentID(), 0, b->XgetComponentID(), 0);
        auto* m = a->out (1)->XcreateNewOutputLink (a->XgetComponentID(), 1, b->XgetComponentID(), 1);
        ASSERT_TRUE (l != nullptr && m != nullptr);
        // The start values differ from one another, so a swapped or forgotten field shows up after
        // undo.
        l->XsetStart (5, 6);
        l->XsetEnd (70, 80);
        l->XsetRoutingKind (2);
        l->XsetBendPoint (0, 30, 6);
        l->XsetBendPoint (1, 30, 80);
        l->XsetHasBends (true);
        l->XsetLinkTag (true, "MAIN");
        m->XsetStart (1, 2);
        m->XsetEnd (3, 4);
        const auto routeL = routeOf (*l), routeM = routeOf (*m);
        // Building the scene must not count: the group opened below has to begin at entry 0.
        document->XclearUndoBuffer();
        const int alive = AudioLink::alive;

        document->XbeginUndoGroup();
        k.act (*document, *l, *m, *a);
        document->XendUndoGroup();

        // Entry 0 opens the group, so the recorded changes start at index 1.
        ASSERT_EQ (document->XgetUndoEntryCount(), 1 + (int) k.copies.size());
        for (size_t i = 0; i < k.copies.size(); ++i)
        {
            const auto* entry = document->XgetUndoEntry (1 + (int) i);
            EXPECT_EQ (entry->action, U::XUNDO_MODIFIED) << i;
            // A whole copy carries an object; an entry for a route or for bounds leaves it null.
            EXPECT_EQ (entry->object != nullptr, k.copies[i]) << i;
        }

        document->XperformUndoAction();
        EXPECT_EQ (routeOf (*l), routeL);
        EXPECT_EQ (routeOf (*m), routeM);
        EXPECT_TRUE (l->XisTagged());
        EXPECT_EQ (l->XgetTagName(), "MAIN");
        int x, y, w, h;
        // Checked in each case, although only the last one moves the component: undoing a route
        // must leave the bounds alone.
        a->XgetBounds (x, y, w, h);
        EXPECT_EQ (juce::Rectangle<int> (x, y, w, h), juce::Rectangle<int> (10, 20, 30, 40));
        EXPECT_EQ (a->out (0)->XgetOutputLinks(), juce::Array<XLink*> { l });
        EXPECT_EQ (AudioLink::alive, alive);   // no copy left behind
    }
}

TEST_F (LinkTest, ARouteRecordWhoseSourceIsGoneIsLoggedAsACopyWouldBe)
{
    // Both kinds of record must fail alike, so the same steps run once with a route and once with
    // a copy.
    for (const bool route : { true, false })
    {
        SCOPED_TRACE (route ? "route" : "copy");
        document = make<TestDocument> (130022);
        auto* a = add ("A");
        auto* b = add ("B");
        // Read now, because the component is deleted before the expected message is built.
        const auto aId = a->XgetComponentID();
        auto* link = a->out (0)->XcreateNewOutputLink (aId, 0, b->XgetComponentID(), 0);
        ASSERT_NE (link, nullptr);
        document->XclearUndoBuffer();
        document->XbeginUndoGroup();
        if (route)
            document->XpushRouteUndo (link);
        else
            document->XpushUndoBuffer (XUndoableContainer::XUNDO_MODIFIED, link);
        document->XendUndoGroup();
        // The source component leaves unrecorded, with its links.
        document->XsetLoading (true);
        document->XremoveChild (a);
        document->XsetLoading (false);

        // Created just before the undo, so that it holds only what the undo reports: first the
        // failed search for the source, then the abort.
        LogCapture log { 1 };
        document->XperformUndoAction();
        EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                    error ("XLink::XreObtainSourceDestintaionIOObject: Source Component Not found for ID :" + juce::String (aId)),
                                    error ("XUndoableContainer::XperformUndoAction: Error modify link object. Abort undo") }));
    }
}

// B sits in the middle of a chain, with one link coming in from A and one going out to C. Removing
// it has to detach both, at the far ends as well.
TEST_F (LinkTest, DeletingAComponentWithLinksAndUndoingRestoresThem)
{
    auto* a = add ("A");
    auto* b = add ("B");
    auto* c = add ("C");
    const auto aId = a->XgetComponentID(), bId = b->XgetComponentID(), cId = c->XgetComponentID();
    auto* in = a->out (0)->XcreateNewOutputLink (aId, 0, bId, 0);
    auto* out = b->out (1)->XcreateNewOutputLink (bId, 1, cId, 0);
    ASSERT_TRUE (in != nullptr && out != nullptr);
    document->XclearUndoBuffer();

    // One user action: the editor holds the group open.
    document->XbeginUndoGroup();
    document->XremoveChild (b);
    document->XendUndoGroup();
    EXPECT_FALSE (a->out (0)->XisConnected());
    EXPECT_FALSE (c->in (0)->XisConnected());
    document->XperformUndoAction();
    auto* back = dynamic_cast<Conn*> (document->XgetChildByCompID (bId));
    // The same object must return, not a copy, so the pointers taken before the removal stay
    // usable. The links are compared by pointer for the same reason.
    ASSERT_EQ (back, b);
    EXPECT_EQ (b->in (0)->XgetInputLink(), in);
    EXPECT_EQ (a->out (0)->XgetOutputLinks(), juce::Array<XLink*> { in });
    EXPECT_EQ (c->in (0)->XgetInputLink(), out);
    EXPECT_EQ (b->out (1)->XgetOutputLinks(), juce::Array<XLink*> { out });
}

TEST_F (LinkTest, LinksDeletedWhileLoadingOrOutsideAnUndoableContainerGoAtOnce)
{
    auto* a = add ("A");
    auto* b = add ("B");
    const int before = AudioLink::alive;
    auto* link = a->out (0)->XcreateNewOutputLink (a->XgetComponentID(), 0, b->XgetComponentID(), 0);
    // With recording off no undo entry takes over the detached link, so it is deleted at once and
    // the pointer must not be used again.
    document->XsetLoading (true);
    a->out (0)->XdetachLink (link);
    document->XsetLoading (false);
    EXPECT_EQ (AudioLink::alive, before);

    // The class has to be registered before make() can build it here. Being declared first, the
    // registration also outlives the container.
    auto named = morixtest::fakes::ScopedClassRegistration::of<TestNamedContainer> (XClassKey::XControlPanelPCContainer);
    auto plain = make<TestNamedContainer> (130003);
    ASSERT_NE (plain, nullptr);
    auto* pa = add ("A", plain.get());
    auto* pb = add ("B", plain.get());
    link = pa->out (0)->XcreateNewOutputLink (pa->XgetComponentID(), 0, pb->XgetComponentID(), 0);
    ASSERT_NE (link, nullptr);
    // This container keeps no undo buffer, so nothing can hold the link and detaching deletes it
    // straight away.
    pa->out (0)->XdetachLink (link);
    EXPECT_EQ (AudioLink::alive, before);
}

TEST_F (LinkTest, PasteRecreatesLinksBetweenTheCopies)
{
    auto* a = add ("A");
    auto* b = add ("B");
    auto* link = a->out (0)->XcreateNewOutputLink (a->XgetComponentID(), 0, b->XgetComponentID(), 1);
    ASSERT_NE (link, nullptr);
    link->XsetStart (1, 2);
    link->XsetEnd (3, 4);
    // The in-out form: from A's in-out point into B's plain input.
    auto* inOutLink = a->in (1)->XcreateNewInputAndOutputSourceLink (a->XgetComponentID(), 1, b->XgetComponentID(), 0);
    ASSERT_NE (inOutLink, nullptr);
    inOutLink->XsetStart (5, 6);

    // Does the steps of a paste by hand: add new components, clone the originals into them,
    // restore their ids, then rebuild the links from a table of old and new ids. Without the
    // destination it pastes A alone.
    const auto paste = [&] (bool withDestination)
    {
        auto* pa = add ("A2");
        auto* pb = withDestination ? add ("B2") : nullptr;
        // A paste gives the copies ids of their own.
        const auto paId = pa->XgetComponentID();
        a->XobjectClone (pa, false);
        pa->XsetComponentID (paId);
        // The two arrays run in parallel: the new id at an index replaces the old id at the same
        // index. Both must be complete before the links are rebuilt, since a link needs the ids of
        // both its ends.
        juce::Array<juce::uint16> oldIds { a->XgetComponentID() }, newIds { pa->XgetComponentID() };
        if (pb != nullptr)
        {
            const auto pbId = pb->XgetComponentID();
            b->XobjectClone (pb, false);
            pb->XsetComponentID (pbId);
            oldIds.add (b->XgetComponentID());
            newIds.add (pb->XgetComponentID());
        }
        // Called on each copy with its own original. The last two values move the pasted links by
        // 10 across and 20 down.
        EXPECT_TRUE (pa->XreConnectComponentLinksFromPastedObjects (a, oldIds, newIds, 10, 20));
        if (pb != nullptr)
            EXPECT_TRUE (pb->XreConnectComponentLinksFromPastedObjects (b, oldIds, newIds, 10, 20));
        return std::make_pair (pa, pb);
    };

    auto [pa, pb] = paste (true);
    ASSERT_EQ (pa->out (0)->XgetOutputLinks().size(), 1);
    auto* copy = pa->out (0)->XgetOutputLinks()[0];
    EXPECT_EQ (copy->XgetSourceID(), pa->XgetComponentID());
    EXPECT_EQ (copy->XgetDestinationID(), pb->XgetComponentID());
    EXPECT_EQ (copy->XgetDestinationIndex(), 1);
    // An in-out point can hold an arriving link in either of two places, so both are counted. The
    // sum of 1 also shows that the second call did not create the link again.
    EXPECT_EQ (pb->in (1)->XgetInOutDestLinks().size() + (pb->in (1)->XgetInputLink() != nullptr ? 1 : 0), 1);
    // The offset applies to both ends: the start x is 1 + 10, the end y is 4 + 20.
    EXPECT_EQ (copy->XgetStartX(), 11);
    EXPECT_EQ (copy->XgetEndY(), 24);
    EXPECT_TRUE (b->in (1)->XgetInOutDestLinks().contains (link));   // the original is untouched
    ASSERT_EQ (pa->in (1)->XgetInOutSourceLinks().size(), 1);
    auto* inOutCopy = pa->in (1)->XgetInOutSourceLinks()[0];
    EXPECT_NE (inOutCopy, inOutLink);
    EXPECT_EQ (inOutCopy->XgetSourceID(), pa->XgetComponentID());
    EXPECT_EQ (inOutCopy->XgetSourceIndex(), 1);
    EXPECT_EQ (inOutCopy->XgetDestinationID(), pb->XgetComponentID());
    EXPECT_EQ (inOutCopy->XgetDestinationIndex(), 0);
    // The in-out link also ends at the copied B, and its start x moves from 5 to 15.
    EXPECT_EQ (pb->in (0)->XgetInputLink(), inOutCopy);
    EXPECT_EQ (inOutCopy->XgetStartX(), 15);
    EXPECT_EQ (b->in (0)->XgetInputLink(), inOutLink);

    // B's id is not in the table this time, so neither link is rebuilt. The copy stays unconnected
    // and is not tied to the original B, and the call still reports success.
    auto [onlySource, none] = paste (false);
    EXPECT_EQ (none, nullptr);
    EXPECT_TRUE (onlySource->out (0)->XgetOutputLinks().isEmpty());
    EXPECT_TRUE (onlySource->in (1)->XgetInOutSourceLinks().isEmpty());
}

// The loop walk: an output point asks the destination of each of its links
// and stops at the first refusal; an input point and a link ask one component.
// Label lists take the label or, when empty, the default, from a first index.
TEST_F (LinkTest, LoopChecksFollowPointsAndLinksAndLabelListsTakeEachPoint)
{
    using Visits = std::vector<juce::String>;
    auto* a = add ("A");
    auto* b = add ("B");
    auto* c = add ("C");
    // Two links leave the same output. The order in which they are created is the order in which
    // the walk visits their destinations.
    auto* ab = a->out (0)->XcreateNewOutputLink (a->XgetComponentID(), 0, b->XgetComponentID(), 0);
    auto* ac = a->out (0)->XcreateNewOutputLink (a->XgetComponentID(), 0, c->XgetComponentID(), 0);
    ASSERT_TRUE (ab != nullptr && ac != nullptr);

    Conn::refuseLoop = {};
    Conn::loopVisits.clear();
    EXPECT_TRUE (a->out (0)->XcheckLoop (a, 7, 1));
    EXPECT_EQ (Conn::loopVisits, (Visits { "B", "C" }));

    // With B refusing, C must not be visited at all; the recorded visits show that the walk
    // stopped early.
    Conn::refuseLoop = "B";
    Conn::loopVisits.clear();
    EXPECT_FALSE (a->out (0)->XcheckLoop (a, 7, 1));
    EXPECT_EQ (Conn::loopVisits, (Visits { "B" }));

    // The visits are cleared once for the five checks that follow. The two inputs and the two
    // links add one visit each, giving B, C, B, C. Output 1 has no links, so it agrees without
    // asking anyone.
    Conn::loopVisits.clear();
    EXPECT_FALSE (b->in (0)->XcheckLoop (a, 7, 1));
    EXPECT_TRUE (c->in (0)->XcheckLoop (a, 7, 1));
    ASSERT_EQ (a->out (0)->XgetOutputLinks().size(), 2);
    EXPECT_FALSE (a->out (0)->XgetOutputLinks()[0]->XcheckLoop (a, 7, 1));
    EXPECT_TRUE (a->out (0)->XgetOutputLinks()[1]->XcheckLoop (a, 7, 1));
    EXPECT_TRUE (a->out (1)->XcheckLoop (a, 7, 1));
    EXPECT_EQ (Conn::loopVisits, (Visits { "B", "C", "B", "C" }));
    // The setting is static and would otherwise make loop checks in later tests fail.
    Conn::refuseLoop = {};

    a->in (0)->XsetDefaultLabel ("In 1");
    a->in (1)->XsetDefaultLabel ("In 2");
    // An own label wins over the default, so input 1 is listed as "Mic" and not as "In 2".
    a->in (1)->XsetLabel ("Mic");
    a->out (1)->XsetDefaultLabel ("Out 2");
    juce::Array<const juce::String*> labels;
    a->XgetInputLabels (0, labels);
    // The call appends to the list and does not clear it. Starting at index 1 skips the first
    // output, which gives two inputs and one output, three labels in all.
    a->XgetOutputLabels (1, labels);
    ASSERT_EQ (labels.size(), 3);
    EXPECT_EQ (*labels[0], "In 1");
    EXPECT_EQ (*labels[1], "Mic");
    EXPECT_EQ (*labels[2], "Out 2");
    labels.clear();
    // A first index beyond the last input adds nothing and is not an error.
    a->XgetInputLabels (5, labels);
    EXPECT_TRUE (labels.isEmpty());
}
