/*
 * Checks how points and links connect: list operations, creation, renumbering, undo entries, XML,
 * geometry, tags and labels. A link is owned by the list at its source point, while the
 * destination merely points to it. The fixture puts two components, ids 1 and 2, in a document
 * that records what is pushed to it. In normal state a link taken off its source is pushed and
 * stays alive, so the test deletes it; while the document loads, disconnecting a component deletes
 * its links. Creation calls take source component, source index, destination component and
 * destination index.
 */
#include "model/ConnectivityTestSupport.h"
#include "definitions/XConnectivityObjectDefinition.h"
#include "records/XPropertyList.h"
#include <gtest/gtest.h>
#include <functional>
#include <map>

using namespace conntest;

namespace
{
    // The log without the lookups of definitions the test objects do not have.
    std::vector<std::string> relevant (const LogCapture& log)
    {
        // Order and repeats are kept, because the tests compare whole vectors of lines.
        std::vector<std::string> result;
        for (auto& line : log.lines())
            if (line.find ("XDefinitionLibraryManager") == std::string::npos)
                result.push_back (line);
        return result;
    }

    // A document as the points see it: it resolves ids among its children and
    // records the link changes pushed to it.
    class RecordingDocument : public TestContainer
    {
    public:
        bool XisUndoable() const override { return true; }
        // While this returns true the points push nothing, which the tests use to switch recording
        // off.
        bool XisLoading() const override { return loadingFlag; }
        bool XisUndoing() const override { return undoingFlag; }
        void XstartUndoGroup() override { ++groups; }
        // Action 1 is an added link and 3 a removed one. The document keeps the bare pointer and
        // never deletes the object, so a test that removes a link while recording has to delete
        // it.
        void XpushUndoBuffer (int action, XBaseObject* object) override
        {
            if (action == 3)
                object->XsetRemoved (true);
            pushes.push_back ({ action, object });
        }
        // Fills up from the first link on; a test clears it just before the step it wants to
        // check.
        std::vector<std::pair<int, XBaseObject*>> pushes;
        int groups = 0;
        bool loadingFlag = false, undoingFlag = false;
    };

    // Two connected-ready components in a recording document. The registrations are declared
    // first, so they exist before the document and any object made by the factory, and outlast the
    // document.
    struct Fixture : ::testing::Test
    {
        Registrations registrations;
        RecordingDocument document;
        Conn* a = nullptr;
        Conn* b = nullptr;
        void SetUp() override
        {
            // Layout and output count are static and have to be set before the components are
            // made. In "IX" in (0) is an input and in (1) an in-out point.
            Conn::layout = "IX";
            Conn::outputs = 2;
            a = add (1, "A");
            b = add (2, "B");
        }
        void TearDown() override
        {
            document.loadingFlag = true;   // nothing recorded: the links removed now are deleted
            for (auto* c : document.children)
            {
                // Disconnecting comes before the delete so that links are taken off the other
                // component's points too, and none is left pointing at a deleted one. The cast is
                // not checked, so the children have to be Conn objects.
                dynamic_cast<Conn*> (c)->XdisconnectAll();
                delete c;
            }
        }
        // The document's child list is what TearDown walks to delete components, so one added here
        // must not be deleted by the test.
        Conn* add (int id, const juce::String& name)
        {
            auto* c = newConn (&document, id, name);
            c->XsetOwner (&document);
            document.children.push_back (c);
            return c;
        }
        // Makes a link with no ends. The caller owns it until an output or in-out source list
        // accepts it.
        static XLink* bareLink() { return dynamic_cast<XLink*> (XBaseObject::XcreateObject (90000, nullptr)); }
    };
}

// Every list operation on every direction: accepted or refused, the log line
// at its level, the undo entry, and the connected flag afterwards.
TEST_F (Fixture, LinkListOperationsOverTheThreeDirections)
{
    // Direction is 0 for input, 1 for output and 2 for in-out; level is 1 for an error and 2 for a
    // warning. The undo field is the expected action, with 0 for none: adding to a destination
    // list records nothing, since that list does not own the link.
    struct Row { const char* op; int direction; bool accepted; const char* line; int level; int undo; };
    const Row rows[] = {
        { "addOutput", 1, true, nullptr, 0, 1 },
        { "addOutput", 0, false, "XIO::XaddOutputLink: Wrong point type cannot add output to input point: 7", 1, 0 },
        { "addOutput", 2, false, "XIO::XaddOutputLink: Wrong point type cannot add output to input point: 7", 1, 0 },
        { "addInOutSource", 2, true, nullptr, 0, 1 },
        { "addInOutSource", 1, false, "XIO::XaddInOutSourceLink: Wrong point type cannot add INOUT link to point: 7", 1, 0 },
        { "addInput", 0, true, nullptr, 0, 0 },
        { "addInput", 2, true, nullptr, 0, 0 },
        { "addInput", 1, false, "XIO::XaddInputLink: Wrong point type cannot add input link pointer to point: 7", 1, 0 },
        { "addInOutDest", 2, true, nullptr, 0, 0 },
        { "addInOutDest", 0, false, "XIO::XaddInOutDestLink: Wrong point type cannot add INOUT link to point: 7", 1, 0 },
        { "removeOutput", 1, false, "XIO::XremoveOutputLink: Cannot remove output link for point: 7", 1, 0 },
        { "removeOutput", 0, false, "XIO::XremoveOutputLink: Wrong point type cannot remote output to input point: 7", 1, 0 },
        { "removeInOutSource", 2, false, "XIO::XremoveInOutSourceLink: Cannot remove output link for point: 7", 1, 0 },
        { "removeInOutSource", 0, false, "XIO::XremoveInOutSourceLink: Wrong point type cannot remote output to input point: 7", 1, 0 },
        { "removeInput", 0, false, "XIO::XremoveInputLink: Cannot remove input link for point : 7", 2, 0 },
        { "removeInput", 1, false, "XIO::XremoveInputLink: Wrong point type cannot remove input to output point: 7", 1, 0 },
        { "removeInOutDest", 2, false, "XIO::XremoveInOutDestLink: Cannot remove output link for point: 7", 1, 0 },
        { "removeInOutDest", 1, false, "XIO::XremoveInOutDestLink: Wrong point type cannot remote output to input point: 7", 1, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.op) + " on direction " + juce::String (row.direction));
        LogCapture log (2);
        auto* point = a->make (row.direction);
        // The number serves to identify the point in the log lines, which end in 7.
        point->XsetNumber (7);
        // Holds the link for the rows in which no list takes it over.
        std::unique_ptr<XLink> link (bareLink());
        document.pushes.clear();
        // A std::string, because == on the const char pointers would compare addresses, not text.
        const std::string op = row.op;
        bool result = false;
        if (op == "addOutput") result = point->XaddOutputLink (link.get());
        if (op == "addInOutSource") result = point->XaddInOutSourceLink (link.get());
        if (op == "addInput") result = point->XaddInputLink (link.get());
        if (op == "addInOutDest") result = point->XaddInOutDestLink (link.get());
        if (op == "removeOutput") result = point->XremoveOutputLink (link.get());
        if (op == "removeInOutSource") result = point->XremoveInOutSourceLink (link.get());
        if (op == "removeInput") result = point->XremoveInputLink (link.get());
        if (op == "removeInOutDest") result = point->XremoveInOutDestLink (link.get());

        EXPECT_EQ (result, row.accepted);
        // The rfind call with position 0 tests whether the name begins with "add". A point is
        // connected after an accepted add and in no other row.
        EXPECT_EQ (point->XisConnected(), row.accepted && op.rfind ("add", 0) == 0);
        if (row.line != nullptr)
            EXPECT_EQ (relevant (log), std::vector<std::string> { ((row.level == 1 ? "ERROR  |" : "WARNING|") + juce::String (row.line)).toStdString() });
        else
            EXPECT_TRUE (relevant (log).empty()) ;
        // ASSERT, because the entry at index 0 is read next and must exist.
        ASSERT_EQ ((int) document.pushes.size(), row.undo != 0 ? 1 : 0);
        if (row.undo != 0)
        {
            EXPECT_EQ (document.pushes[0].first, row.undo);
            EXPECT_EQ (document.pushes[0].second, link.get());
        }
        // The owning lists delete their links with the point.
        if (row.accepted && (op == "addOutput" || op == "addInOutSource"))
            link.release();
        // The point goes before the unique_ptr does, so a link that an input list merely points to
        // is still alive when the point is destroyed.
        delete point;
    }
}

TEST_F (Fixture, RemovalsRecordOwningEntriesAndSetTheHeldMark)
{
    auto* out = a->out (0);
    auto* link = bareLink();
    ASSERT_TRUE (out->XaddOutputLink (link));
    auto* second = bareLink();
    ASSERT_TRUE (out->XaddOutputLink (second));
    // Drops the two add entries, so that the removal is the single entry left to check.
    document.pushes.clear();

    EXPECT_TRUE (out->XremoveOutputLink (link));
    ASSERT_EQ (document.pushes.size(), 1u);
    // The cast gives the pair the same type as the recorded entries, which hold base pointers.
    EXPECT_EQ (document.pushes[0], std::make_pair (3, (XBaseObject*) link));
    EXPECT_TRUE (link->XisRemoved());
    EXPECT_TRUE (out->XisConnected());   // one of two removed
    EXPECT_TRUE (out->XremoveOutputLink (second));
    EXPECT_FALSE (out->XisConnected());
    // Both links have left the owning list and the document only recorded them, so they are
    // deleted here.
    delete link;
    delete second;

    // Nothing is recorded while the document loads or undoes.
    document.loadingFlag = true;
    document.pushes.clear();
    std::unique_ptr<XLink> third (bareLink());
    EXPECT_TRUE (out->XaddOutputLink (third.get()));
    // Removal takes the link off the list without deleting it, even when nothing is recorded. It
    // has to happen before the test ends, or both the unique_ptr and the point would own the link.
    EXPECT_TRUE (out->XremoveOutputLink (third.get()));
    EXPECT_TRUE (document.pushes.empty());
}

TEST_F (Fixture, AddingTwiceKeepsOneEntryAndTheSameInputLinkIsSilent)
{
    LogCapture log (2);
    auto* out = a->out (1);
    out->XsetNumber (1);
    auto* link = bareLink();
    ASSERT_TRUE (out->XaddOutputLink (link));
    document.pushes.clear();
    log.clear();
    // A second add of the same link counts as success but gives a warning and no undo entry. A
    // second list entry would have the link deleted twice.
    EXPECT_TRUE (out->XaddOutputLink (link));
    EXPECT_EQ (out->XgetOutputLinks().size(), 1);
    EXPECT_TRUE (document.pushes.empty());
    EXPECT_EQ (relevant (log), std::vector<std::string> { "WARNING|XIO::XaddOutputLink: IO point already has the link added to point: 1" });

    log.clear();
    std::unique_ptr<XLink> other (bareLink());
    EXPECT_TRUE (a->in (0)->XaddInputLink (link));
    // An input holds one link. Offering that same link again is accepted without a log line, while
    // a different one is refused with an error.
    EXPECT_TRUE (a->in (0)->XaddInputLink (link));
    EXPECT_TRUE (relevant (log).empty());
    EXPECT_FALSE (a->in (0)->XaddInputLink (other.get()));
    EXPECT_EQ (relevant (log), std::vector<std::string> { "ERROR  |XIO::XaddInputLink: Input alrady connected, cannot add link: 0" });
    // Clears the pointer at the input; the link itself stays owned by the output's list until
    // TearDown.
    EXPECT_TRUE (a->in (0)->XremoveInputLink (link));
    EXPECT_FALSE (a->in (0)->XisConnected());
}

namespace
{
    // Writes its id for a created link and the negative id for a deleted one, so one shared vector
    // shows both the event and the calling order. It keeps a reference, so the vector has to
    // outlive it.
    struct OrderListener : XIOListener
    {
        OrderListener (std::vector<int>& o, int i) : order (o), id (i) {}
        void XIONewInputAndOutputSourceLinkCreatedHandler (XLink*, juce::uint16, int, juce::uint16, int) override { order.push_back (id); }
        void XIONewOutputSourceLinkCreatedHandler (XLink*, juce::uint16, int, juce::uint16, int) override { order.push_back (id); }
        void XIOInputAndOutputSourceLinkDeletedHandler (XLink*) override { order.push_back (-id); }
        void XIOOutputSourceLinkDeletedHandler (XLink*) override { order.push_back (-id); }
        void XIOClearDetailTextHandler() override {}
        void XIOAppendDetailTextHandler (const juce::String&) override {}
        std::vector<int>& order;
        int id;
    };
}

TEST_F (Fixture, CreationRenumberingAndListenersLastToFirst)
{
    std::vector<int> order;
    OrderListener first (order, 1), second (order, 2);
    auto* out = a->out (1);
    out->XaddListener (&first);
    out->XaddListener (&second);
    out->XaddListener (&first);   // held once

    auto* link = out->XcreateNewOutputLink (1, 1, 2, 0);
    ASSERT_NE (link, nullptr);
    // The listener added last is called first. Had the repeated add been stored, there would be
    // three entries, not two.
    EXPECT_EQ (order, (std::vector<int> { 2, 1 }));
    EXPECT_EQ (b->in (0)->XgetInputLink(), link);
    EXPECT_EQ (link->XgetDestinationComponent(), b);
    EXPECT_TRUE (link->XisOutputToInput());

    // Renumbering a point must carry over to the links at it, since a link names its ends by
    // component id and point index.
    out->XsetNumber (5);
    b->in (0)->XsetNumber (4);
    EXPECT_EQ (link->XgetSourceIndex(), 5);
    EXPECT_EQ (link->XgetDestinationIndex(), 4);
    out->XsetNumber (1);
    b->in (0)->XsetNumber (0);

    out->XdetachLink (link);   // recorded: the document holds it now
    EXPECT_EQ (order, (std::vector<int> { 2, 1, -2, -1 }));
    EXPECT_FALSE (b->in (0)->XisConnected());
    EXPECT_TRUE (link->XisRemoved());
    // The listeners are local to this test while the point lives until TearDown, so they have to
    // be taken off here.
    out->XremoveListener (&first);
    out->XremoveListener (&second);
    delete link;
}

TEST_F (Fixture, CreationFailuresCreateNothing)
{
    LogCapture log (2);
    // The counter covers links made by other code as well, so the checks compare with this
    // starting value, not with zero.
    const int before = AudioLink::alive;
    // The source id has to be that of the component that holds the point; this one is 1, so 9 is
    // refused.
    EXPECT_EQ (a->out (0)->XcreateNewOutputLink (9, 0, 2, 0), nullptr);
    EXPECT_EQ (AudioLink::alive, before);
    EXPECT_EQ (relevant (log), std::vector<std::string> { error ("XIO::XcreateNewOutputLink: Cannot Add link. Expected Comp ID : 9") });

    // An input that already holds a link refuses the new one: it is dropped
    // rather than left unregistered in the source list.
    ASSERT_NE (a->out (0)->XcreateNewOutputLink (1, 0, 2, 0), nullptr);
    log.clear();
    EXPECT_EQ (a->out (1)->XcreateNewOutputLink (1, 1, 2, 0), nullptr);
    // One more than before is the first link, which stays; the refused second one must already be
    // deleted.
    EXPECT_EQ (AudioLink::alive, before + 1);
    EXPECT_TRUE (a->out (1)->XgetOutputLinks().isEmpty());
    const auto lines = relevant (log);
    // Looked up one by one, as this test sets neither the order of the two lines nor the absence
    // of others.
    EXPECT_NE (std::find (lines.begin(), lines.end(), error ("XIO::XaddInputLink: Input alrady connected, cannot add link: 0")), lines.end());
    EXPECT_NE (std::find (lines.begin(), lines.end(), error ("XLink::XreConnectLinks: Error connecting inputs for destination object :2")), lines.end());
}

TEST_F (Fixture, InOutLinksRegisterAtBothEnds)
{
    // Point 1 of both components is the in-out one. The link goes into the source list here and
    // the destination list at the far end.
    auto* link = a->in (1)->XcreateNewInputAndOutputSourceLink (1, 1, 2, 1);
    ASSERT_NE (link, nullptr);
    EXPECT_EQ (link->XgetInOut(), 1);
    EXPECT_TRUE (b->in (1)->XgetInOutDestLinks().contains (link));
    EXPECT_EQ (link->XgetSourcePoint(), a->in (1));
    EXPECT_EQ (a->XfindInOutSourceLink (1, 1, 2, 1), link);
    // All four numbers have to match; here just the source component differs.
    EXPECT_EQ (a->XfindInOutSourceLink (2, 1, 2, 1), nullptr);
    a->in (1)->XreleaseLink (link);
    EXPECT_FALSE (b->in (1)->XisConnected());
    EXPECT_FALSE (a->in (1)->XisConnected());
    // The release was recorded, so the link is still alive and left to the test.
    delete link;

    // An output link ending at an in-out point leaves its destination list when detached.
    auto* output = a->out (0)->XcreateNewOutputLink (1, 0, 2, 1);
    ASSERT_NE (output, nullptr);
    EXPECT_TRUE (b->in (1)->XgetInOutDestLinks().contains (output));
    a->out (0)->XdetachLink (output);
    EXPECT_TRUE (b->in (1)->XgetInOutDestLinks().isEmpty());
    delete output;
}

// Releasing a point deletes the links that end at it as well.
TEST_F (Fixture, DisconnectAllReleasesIncomingLinks)
{
    // Loading switches the recording off, so links released below are deleted and the alive
    // counter can fall back to its start.
    document.loadingFlag = true;
    const int before = AudioLink::alive;
    ASSERT_NE (a->out (0)->XcreateNewOutputLink (1, 0, 2, 0), nullptr);
    ASSERT_NE (a->in (1)->XcreateNewInputAndOutputSourceLink (1, 1, 2, 1), nullptr);
    // Both links are owned by points of the first component, yet disconnecting the second one has
    // to delete them and clear their source lists.
    b->XdisconnectAll();
    EXPECT_EQ (AudioLink::alive, before);
    EXPECT_FALSE (a->out (0)->XisConnected());
    EXPECT_FALSE (a->in (1)->XisConnected());
}

TEST (XIOXml, PointAttributesByteForByte)
{
    Registrations registrations;
    std::unique_ptr<XIO> point (dynamic_cast<XIO*> (XBaseObject::XcreateObject (80000, nullptr)));
    // A new point writes nothing but its definition id. The text begins with a space and has no
    // element name, so it is the attribute part of a tag.
    EXPECT_EQ (written ([&] (auto& out) { return point->XsaveXML (out, true, 0, false); }), " DEF_ID=\"80000\">");
    point->XsetLabel ("a<b\"");
    point->XsetDefaultLabel ("Audio 3");
    point->XsetGroupType (2);
    point->XsetGroupIndex (3);
    point->XsetPointType (4);
    point->XsetDirection (1);
    point->XsetNumber (5);
    EXPECT_EQ (written ([&] (auto& out) { return point->XsaveXML (out, true, 0, false); }),
               " DEF_ID=\"80000\" LBL=\"a&lt;b&quot;\" BLBL=\"Audio 3\" GT=\"2\" GI=\"3\" PT=\"4\" IO=\"1\" NU=\"5\">");
    // The label is shown as set, without the escapes used in the file. Once it is empty, the
    // default label takes its place.
    EXPECT_EQ (point->XgetDisplayLabel(), "a<b\"");
    point->XsetLabel ({});
    EXPECT_EQ (point->XgetDisplayLabel(), "Audio 3");

    // Old files: LNK children become owned links of output and in-out points.
    for (auto [direction, count] : { std::pair { 1, 2 }, std::pair { 2, 1 } })
    {
        std::unique_ptr<XIO> old (dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, nullptr)));
        // Has to come before the load: the text carries no direction, and the direction decides
        // which list receives the links.
        old->XsetDirection (direction);
        juce::String text = "<LA_OUT>";
        for (int i = 0; i < count; ++i)
            text << "<LNK SRCID=\"1\" DSTID=\"2\" DSTIDX=\"" << i << "\"/>";
        text << "</LA_OUT>";
        ASSERT_TRUE (old->XloadXML (*element (text)));
        EXPECT_EQ ((direction == 1 ? old->XgetOutputLinks() : old->XgetInOutSourceLinks()).size(), count);
    }
}

TEST (XLinkXml, AttributesBendsAndTags)
{
    Registrations registrations;
    std::unique_ptr<XLink> link (dynamic_cast<XLink*> (XBaseObject::XcreateObject (90000, nullptr)));
    ASSERT_TRUE (link->XloadXML (*element ("<L B=\"1\" SRCID=\"3\" DSTID=\"4\" SRCIDX=\"5\" DSTIDX=\"6\" SX=\"7\" SY=\"8\" EX=\"9\" EY=\"10\""
                                           " T=\"3\" TAG=\"TRUE\" TAG_N=\"x&amp;y\" P0X=\"1\" P4X=\"5\" P5Y=\"-2\"/>")));
    // Kind 3 uses four bends, yet the fifth and sixth are kept and written again below, so a load
    // and save loses no stored value.
    EXPECT_EQ (link->XgetBendCount(), 4);
    EXPECT_TRUE (link->XhasBends());
    EXPECT_EQ (written ([&] (auto& out) { return link->XsaveXML (out, true, 0, false); }),
               " DEF_ID=\"90000\" B=\"1\" SRCID=\"3\" DSTID=\"4\" SRCIDX=\"5\" DSTIDX=\"6\" SX=\"7\" SY=\"8\" EX=\"9\" EY=\"10\" T=\"3\""
               " TAG=\"TRUE\" TAG_N=\"x&amp;y\" P0X=\"1\" P4X=\"5\" P5Y=\"-2\">");

    std::unique_ptr<XLink> plain (dynamic_cast<XLink*> (XBaseObject::XcreateObject (90000, nullptr)));
    ASSERT_TRUE (plain->XloadXML (*element ("<L TAG=\"true\" P0X=\"0\"/>")));
    // The tag flag is read by exact case: "TRUE" sets it, "true" does not. A bend coordinate of 0
    // counts as no bend.
    EXPECT_FALSE (plain->XisTagged());
    EXPECT_FALSE (plain->XhasBends());
    // A tag may have an empty name; then TAG is written without TAG_N.
    plain->XsetLinkTag (true, {});
    EXPECT_EQ (written ([&] (auto& out) { return plain->XsaveXML (out, true, 0, false); }), " DEF_ID=\"90000\" TAG=\"TRUE\">");
}

TEST (XLinkGeometry, CopyWithOffsetShiftsOnlyTheBendsInUse)
{
    Registrations registrations;
    std::unique_ptr<XLink> from (dynamic_cast<XLink*> (XBaseObject::XcreateObject (90000, nullptr)));
    std::unique_ptr<XLink> to (dynamic_cast<XLink*> (XBaseObject::XcreateObject (90000, nullptr)));
    from->XsetStart (1, 2);
    from->XsetEnd (3, 4);
    // Kind 2 uses two of the six bend slots.
    from->XsetRoutingKind (2);
    for (int i = 0; i < 6; ++i)
        from->XsetBendPoint (i, 100 + i, 200 + i);
    // Slots run from 0 to 5, so index 6 has to be ignored and leave slot 5 at 105.
    from->XsetBendPoint (6, 999, 999);
    EXPECT_EQ (from->XgetBendX()[5], 105);
    from->XcopyPositionWithOffset (to.get(), 10, 20);
    EXPECT_EQ (to->XgetStartX(), 11);
    EXPECT_EQ (to->XgetStartY(), 22);
    EXPECT_EQ (to->XgetEndX(), 13);
    EXPECT_EQ (to->XgetEndY(), 24);
    for (int i = 0; i < 6; ++i)
    {
        // Bends 0 and 1 are shifted, so x goes from 101 to 111 for bend 1. The unused ones are
        // copied as they are: bend 2 stays at 102.
        EXPECT_EQ (to->XgetBendX()[i], 100 + i + (i < 2 ? 10 : 0));
        EXPECT_EQ (to->XgetBendY()[i], 200 + i + (i < 2 ? 20 : 0));
    }
    EXPECT_EQ (to->XgetBendCount(), 2);
}

TEST_F (Fixture, ReconnectionCases)
{
    LogCapture log (2);
    std::unique_ptr<XLink> open (bareLink());
    // The link finds component ids through its owner, so this comes before it is initialised.
    open->XsetOwner (&document);
    // Destination component 0 means no destination; the link stays open at that end and this
    // counts as success.
    EXPECT_TRUE (open->XinitializeNewLink (0, 1, 0, 0, 0));
    EXPECT_EQ (open->XgetDestinationComponent(), nullptr);

    auto* held = a->out (0)->XcreateNewOutputLink (1, 0, 2, 0);
    ASSERT_NE (held, nullptr);
    log.clear();
    auto* second = bareLink();
    second->XsetOwner (&document);
    EXPECT_FALSE (second->XinitializeNewLink (0, 1, 1, 2, 0));
    // The errors run from the inside out: the input refuses, the reconnection fails, and the
    // initialisation gives up.
    EXPECT_EQ (relevant (log), (std::vector<std::string> {
        error ("XIO::XaddInputLink: Input alrady connected, cannot add link: 0"),
        error ("XLink::XreConnectLinks: Error connecting inputs for destination object :2"),
        error ("XLink::XinitializeNewLink: Error connecting link! Abourt link add") }));
    // A failed initialisation leaves the link with its caller.
    delete second;

    // The same ids now naming other components: both changes are warned about.
    auto* a2 = newConn (&document, 1, "A2");
    auto* b2 = newConn (&document, 2, "B2");
    // Swapping the children makes ids 1 and 2 resolve to the new pair, so reconnecting moves the
    // link to other objects while its stored ids stay the same.
    document.children = { a2, b2 };
    log.clear();
    EXPECT_TRUE (held->XreConnectLinks());
    EXPECT_EQ (relevant (log), (std::vector<std::string> {
        "WARNING|XLink::XreConnectLinks: Reconnecting with a different source object",
        "WARNING|XLink::XreConnectLinks: Reconnecting with a different destination object" }));
    EXPECT_EQ (b2->in (0)->XgetInputLink(), held);
    // Takes the link off the new input before that component is deleted.
    b2->in (0)->XremoveInputLink (held);
    document.children = { a, b };
    // The link still points at the new pair. Reconnecting it to the first one has to come before
    // the deletes, or it would keep pointers to deleted components.
    EXPECT_TRUE (held->XreConnectLinks());
    delete a2;
    delete b2;
}

TEST_F (Fixture, DuplicatesKeepTheFirstLink)
{
    LogCapture log (2);
    auto* out = a->out (0);
    for (int i = 0; i < 3; ++i)
    {
        auto* link = bareLink();
        // The three links get the same ends, which makes them duplicates.
        link->XinitializeNewLink (0, 1, 0, 0, 0);
        out->XaddOutputLink (link);
    }
    auto* first = out->XgetOutputLinks()[0];
    log.clear();
    // False means that duplicates were found and removed, true that there were none. Three equal
    // links leave one and log two errors, one per link removed.
    EXPECT_FALSE (out->XremoveDuplicateOutputLinks());
    EXPECT_EQ (out->XgetOutputLinks(), juce::Array<XLink*> { first });
    EXPECT_EQ (relevant (log), std::vector<std::string> (2, error ("XIO::XremoveDuplicateOutputLinks: Detected duplicate links! Removing duplicates")));
    EXPECT_TRUE (out->XremoveDuplicateOutputLinks());
}

TEST_F (Fixture, TagNames)
{
    LogCapture log (2);
    auto* tagged = a->out (0)->XcreateNewOutputLink (1, 0, 2, 0);
    auto* untagged = a->out (0)->XcreateNewOutputLink (1, 0, 2, 1);
    ASSERT_NE (tagged, nullptr);
    ASSERT_NE (untagged, nullptr);
    tagged->XsetLinkTag (true, "MAIN");
    // False means the name is taken on this point; the other output has no such tag, so it is free
    // there.
    EXPECT_FALSE (a->out (0)->XcheckLinkTagName ("MAIN"));
    EXPECT_TRUE (a->out (1)->XcheckLinkTagName ("MAIN"));
    // The component checks its points except the one passed in. Leaving out the second output
    // still finds the name on the first, while leaving out the first finds nothing.
    EXPECT_FALSE (a->XcheckLinkTagName ("MAIN", a->out (1)));
    EXPECT_TRUE (a->XcheckLinkTagName ("MAIN", a->out (0)));
    // Renames the tagged link of the point; the untagged one must not become tagged by it.
    EXPECT_TRUE (a->out (0)->XapplyLinkTagName ("BUS"));
    EXPECT_EQ (tagged->XgetTagName(), "BUS");
    EXPECT_FALSE (untagged->XisTagged());
    juce::String name;
    EXPECT_TRUE (tagged->XhasLinkTag (name));
    EXPECT_EQ (name, "BUS");
    log.clear();
    EXPECT_FALSE (a->in (0)->XcheckLinkTagName ("BUS"));
    EXPECT_EQ (relevant (log), std::vector<std::string> { error ("XIO::XcheckLinkTagName: Trying to check name tag for an input point") });
}

namespace
{
    // A module that passes labels through (a connectivity definition allows
    // it), or one that refuses every label with a reason.
    class PassThrough : public Conn
    {
    public:
        void XobjectInitialize() override
        {
            Conn::XobjectInitialize();
            // Set after the base call, so that it stands whatever that call leaves in the field.
            // The definition is a member and lives as long as the module.
            xdefinition = &definition;
        }
        XConnectivityObjectDefinition definition;
    };

    class Refusing : public Conn
    {
    public:
        // The reason goes out through the message argument, which is the text the test expects in
        // the warning box.
        bool XpropagateConnection (bool, XComponent*, XComponent*, const juce::String&, juce::String& message) override
        {
            message = "Labels are fixed here";
            return false;
        }
    };
}

TEST_F (Fixture, LabelsTravelThroughPassThroughModulesOnly)
{
    // a.out0 -> mid.in0 (pass-through) ; mid.out0 -> stop.in0 (no definition) ; stop.out0 -> last.in0
    auto* mid = new PassThrough();
    mid->XsetParent (&document);
    mid->XobjectInitialize();
    mid->XsetComponentID (3);
    // The points are built from the definition, so initialisation, which sets it, has to come
    // first. The module is put together by hand because newConn makes a plain Conn.
    mid->XreConstructIOPointsFromDefinition();
    mid->XsetOwner (&document);
    document.children.push_back (mid);
    auto* last = add (4, "Last");
    ASSERT_NE (a->out (0)->XcreateNewOutputLink (1, 0, 3, 0), nullptr);
    ASSERT_NE (mid->out (0)->XcreateNewOutputLink (3, 0, 2, 0), nullptr);
    ASSERT_NE (b->out (0)->XcreateNewOutputLink (2, 0, 4, 0), nullptr);

    // Row 74 labels the point and sends the text along its links. It enters the pass-through
    // module, leaves by its output, and ends at the input of the next component, which has no
    // definition to let it through.
    EXPECT_TRUE (a->out (0)->XsetPropertyValue (74, "Vocal"));
    EXPECT_EQ (a->out (0)->XgetLabel(), "Vocal");
    EXPECT_EQ (mid->in (0)->XgetLabel(), "Vocal");
    EXPECT_EQ (mid->out (0)->XgetLabel(), "Vocal");
    EXPECT_EQ (b->in (0)->XgetLabel(), "Vocal");
    EXPECT_EQ (b->out (0)->XgetLabel(), "");
    EXPECT_EQ (last->in (0)->XgetLabel(), "");

    // Row 73 stays on the point.
    EXPECT_TRUE (a->out (0)->XsetPropertyValue (73, "Solo"));
    EXPECT_EQ (mid->in (0)->XgetLabel(), "Vocal");

    // The link's rows: 37 labels both ends and the points downstream.
    auto* link = a->out (0)->XgetOutputLinks()[0];
    EXPECT_TRUE (link->XsetPropertyValue (37, "Both"));
    EXPECT_EQ (a->out (0)->XgetLabel(), "Both");
    EXPECT_EQ (mid->in (0)->XgetLabel(), "Both");
    EXPECT_EQ (b->in (0)->XgetLabel(), "Both");
    EXPECT_TRUE (link->XsetPropertyValue (36, "Dest"));
    // Row 36 labels the destination point alone, so the module's output keeps the text from row
    // 37.
    EXPECT_EQ (mid->in (0)->XgetLabel(), "Dest");
    EXPECT_EQ (mid->out (0)->XgetLabel(), "Both");

    // A component that refuses: the warning box, nothing changed.
    auto* refusing = new Refusing();
    refusing->XsetParent (&document);
    refusing->XobjectInitialize();
    refusing->XsetComponentID (5);
    refusing->XreConstructIOPointsFromDefinition();
    document.children.push_back (refusing);
    // Has to exist before the refused change, as it collects the request for the warning box.
    DialogScript dialogs;
    EXPECT_FALSE (refusing->in (0)->XsetPropertyValue (73, "New"));
    EXPECT_EQ (refusing->in (0)->XgetLabel(), "");
    ASSERT_EQ (dialogs.requests.size(), 1u);
    EXPECT_EQ (dialogs.requests[0].message, "Labels are fixed here");
}

// The link's rows name the ends it can find; 199 only on a tagged link.
TEST_F (Fixture, LinkRowsListOnlyTheEndsFound)
{
    a->out (0)->XsetLabel ("Src");
    // The destination has a default label and no label of its own, so row 36 is expected to show
    // the default one.
    b->in (0)->XsetDefaultLabel ("Dst");
    auto* link = a->out (0)->XcreateNewOutputLink (1, 0, 2, 0);
    ASSERT_NE (link, nullptr);

    struct Row
    {
        const char* name;
        std::function<void()> change, undo;
        // A row id that is absent from this map must be absent from the list too. 35 holds the
        // source label, 36 the destination label, 37 the shared one and 199 the tag name.
        std::map<int, juce::String> rows;   // expected rows and values
    };
    // Index 9 names no point, so that end can't be found. Row 37 goes away with the destination
    // but stays when just the source is missing.
    const Row rows[] = {
        { "both ends", [] {}, [] {}, { { 35, "Src" }, { 36, "Dst" }, { 37, "" } } },
        { "tagged", [&] { link->XsetLinkTag (true, "Bus"); }, [&] { link->XsetLinkTag (false, {}); },
          { { 35, "Src" }, { 36, "Dst" }, { 37, "" }, { 199, "Bus" } } },
        { "destination not found", [&] { link->XsetDestinationIndex (9); }, [&] { link->XsetDestinationIndex (0); },
          { { 35, "Src" } } },
        { "source not found", [&] { link->XsetSourceIndex (9); }, [&] { link->XsetSourceIndex (0); },
          { { 36, "Dst" }, { 37, "" } } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.change();
        // The same rows are expected both times; the editable flag changes nothing but their
        // read-only state.
        for (const bool editable : { true, false })
        {
            XPropertyList list;
            ASSERT_TRUE (link->XgetPropertyList (list, true, editable));
            for (const int id : { 35, 36, 37, 199 })
            {
                const auto expected = row.rows.find (id);
                // ASSERT, because the row is dereferenced below and has to be there.
                ASSERT_EQ (list.XisPresent (id), expected != row.rows.end()) << "row " << id;
                if (expected == row.rows.end())
                    continue;
                EXPECT_EQ (list.XgetRow (id)->XgetValue().toString(), expected->second) << "row " << id;
                EXPECT_EQ (list.XgetRow (id)->XisReadOnly(), ! editable) << "row " << id;
            }
        }
        // The link is shared by the cases, so each change is taken back before the next one
        // starts.
        row.undo();
    }
}
