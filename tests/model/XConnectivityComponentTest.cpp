/*
 * Exercises a component that owns connection points: saving and loading them, connecting links by
 * index, cloning, spreading owner and modified state, and reporting a failed write. The points are
 * laid out by static settings on Conn, which the fixture resets before each test. Components from
 * newConn come with their points in place, while those made by the factory here get theirs from
 * the XML they load or from a clone. Tests that expect failures compare the exact error lines.
 */
#include "model/ConnectivityTestSupport.h"
#include <gtest/gtest.h>

using namespace conntest;

namespace
{
    // Keeps only lines starting with ERROR, since rfind at position 0 is a prefix test; other log
    // levels then cannot upset an exact comparison.
    std::vector<std::string> errors (const LogCapture& log)
    {
        std::vector<std::string> result;
        for (auto& line : log.lines())
            if (line.rfind ("ERROR", 0) == 0)
                result.push_back (line);
        return result;
    }

    struct ConnFixture : ::testing::Test
    {
        Registrations registrations;
        TestContainer document;
        void SetUp() override
        {
            Conn::layout = "IX";
            Conn::outputs = 1;
        }
    };
}

TEST_F (ConnFixture, AttributesAndPointsRoundTrip)
{
    std::unique_ptr<Conn> c (newConn (&document, 4, "Mixer"));
    c->XsetOwner (&document);
    c->in (0)->XsetLabel ("Left");
    const auto text = written ([&] (auto& out) { return c->XsaveXML (out, true, 0, false); });
    EXPECT_TRUE (text.contains (" NUM_IN_IO=\"2\" NUM_OUT_IO=\"1\" CH_OFFSET_DONE=\"TRUE\">"));
    EXPECT_TRUE (text.contains ("\n<LA_IN DEF_ID=\"280000\" LBL=\"Left\"></LA_IN>\n<LA_INOUT DEF_ID=\"280000\" IO=\"2\" NU=\"1\"></LA_INOUT>"
                                "\n<LA_OUT DEF_ID=\"280000\" IO=\"1\"></LA_OUT></FAKE_COMP>"));

    // Current form: points by their tags; unknown tags and points without DEF_ID skipped.
    auto xml = element (text.replace ("</FAKE_COMP>", "<PRESET DEF_ID=\"280000\"/><LA_OUT IO=\"1\"/></FAKE_COMP>"));
    std::unique_ptr<Conn> loaded (dynamic_cast<Conn*> (XBaseObject::XcreateObject (70001, &document)));
    ASSERT_TRUE (loaded->XloadXML (*xml));
    EXPECT_EQ (loaded->XgetNumberOfInputs(), 2);
    EXPECT_EQ (loaded->XgetNumberOfOutputs(), 1);
    EXPECT_EQ (loaded->in (0)->XgetDisplayLabel(), "Left");
    EXPECT_EQ (loaded->in (1)->XgetDirection(), XIO::XINOUT);
    // Saving the loaded component gives the original text again, which shows that the unknown tag
    // and the point without DEF_ID left no trace.
    EXPECT_EQ (written ([&] (auto& out) { return loaded->XsaveXML (out, true, 0, false); }), text);
}

TEST_F (ConnFixture, OldFormCountsMustMatchTheDefinition)
{
    LogCapture log (1);
    std::unique_ptr<Conn> c (dynamic_cast<Conn*> (XBaseObject::XcreateObject (70001, &document)));
    // The old form uses plain IN and OUT tags and has to fit the definition: the layout calls for
    // two inputs and the element has one, hence "2 vs 1".
    EXPECT_FALSE (c->XloadXML (*element ("<FAKE_COMP><IN/><OUT IO=\"1\"/></FAKE_COMP>")));
    EXPECT_EQ (errors (log), std::vector<std::string> { error ("XConnectivityComponent::XloadXML: Number of IO IN points not match with definition 2 vs 1") });
    log.clear();
    EXPECT_TRUE (c->XloadXML (*element ("<FAKE_COMP><IN LBL=\"x\"/><IN IO=\"2\"/><OUT IO=\"1\"/></FAKE_COMP>")));
    EXPECT_EQ (c->in (0)->XgetLabel(), "x");
}

// A DEF_ID naming a class of another kind fails the load instead of being stored as a point.
TEST_F (ConnFixture, PointOfAnotherClassFailsTheLoad)
{
    LogCapture log (1);
    std::unique_ptr<Conn> c (dynamic_cast<Conn*> (XBaseObject::XcreateObject (70001, &document)));
    // The factory does know 90000, but it makes a link rather than a point, so the load has to
    // check the class of what it got.
    EXPECT_FALSE (c->XloadXML (*element ("<FAKE_COMP><LA_IN DEF_ID=\"90000\"/></FAKE_COMP>")));
    EXPECT_EQ (errors (log), std::vector<std::string> { error ("XConnectivityComponent::XloadXML: Cannot create IO point of DEF_ID 90000") });
    EXPECT_EQ (c->XgetNumberOfInputs(), 0);
}

TEST_F (ConnFixture, ConnectAndDisconnectByIndex)
{
    LogCapture log (1);
    Conn::layout = "IX";
    std::unique_ptr<Conn> c (newConn (&document, 4));
    std::unique_ptr<XLink> link (dynamic_cast<XLink*> (XBaseObject::XcreateObject (90000, nullptr)));
    struct Row { std::function<bool()> call; bool ok; const char* line; };
    // The rows share one component and one link and run in order, each disconnect undoing the
    // connect before it. Index 0 is a plain input, so in/out calls on it fail; index 1 is the
    // in/out point and accepts both kinds of connection.
    const Row rows[] = {
        { [&] { return c->XconnectInOutDestPoint (0, link.get()); }, false, "XConnectivityComponent::XconnectInOutDestPoint: Error conencting Output Point index:0" },
        { [&] { return c->XconnectInputPoint (1, link.get()); }, true, nullptr },
        { [&] { return c->XdisconnectInputPoint (1, link.get()); }, true, nullptr },
        { [&] { return c->XconnectInputPoint (5, link.get()); }, false, "XConnectivityComponent::XconnectInputPoint: Error conencting Input Point index:5 Available Points:2" },
        { [&] { return c->XdisconnectOutputPoint (3, link.get()); }, false, "XConnectivityComponent::XdisconnectOutputPoint: Error disconnecting Output Point index:3" },
        { [&] { return c->XdisconnectInOutSourcePoint (0, link.get()); }, false, "XConnectivityComponent::XdisconnectInOutSourcePoint: Error disconnecting InOut Source Point index:0" },
        { [&] { return c->XconnectInOutDestPoint (1, link.get()); }, true, nullptr },
        { [&] { return c->XdisconnectInOutDestPoint (1, link.get()); }, true, nullptr },
    };
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        SCOPED_TRACE (i);
        // Cleared for each row so that an error from an earlier row is not counted again.
        log.clear();
        EXPECT_EQ (rows[i].call(), rows[i].ok);
        if (rows[i].line != nullptr)
            EXPECT_EQ (errors (log), std::vector<std::string> { error (rows[i].line) });
        else
            EXPECT_TRUE (errors (log).empty());
    }
    EXPECT_FALSE (c->in (1)->XisConnected());
}

TEST_F (ConnFixture, CloneCopiesCountsButNotOffsets)
{
    std::unique_ptr<Conn> c (dynamic_cast<Conn*> (XBaseObject::XcreateObject (70001, &document)));
    ASSERT_TRUE (c->XloadXML (*element ("<FAKE_COMP NUM_IN_IO=\"2\" NUM_OUT_IO=\"1\" CH_OFFSET_DONE=\"TRUE\" IN_OFFSET=\"3\" OUT_OFFSET=\"4\">"
                                        "<LA_IN DEF_ID=\"280000\" LBL=\"a\"/><LA_IN DEF_ID=\"280000\"/><LA_OUT DEF_ID=\"280000\" IO=\"1\"/></FAKE_COMP>")));
    EXPECT_EQ (c->XgetInputOffset(), 3);
    std::unique_ptr<Conn> copy (dynamic_cast<Conn*> (XBaseObject::XcreateObject (70001, &document)));
    c->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetNumberOfInputs(), 2);
    EXPECT_EQ (copy->XgetNumberOfOutputs(), 1);
    // The source was loaded with offsets 3 and 4, but the copy starts from 0, although the flag
    // saying the offsets are done is carried over.
    EXPECT_EQ (copy->XgetInputOffset(), 0);
    EXPECT_EQ (copy->XgetOutputOffset(), 0);
    EXPECT_EQ (copy->in (0)->XgetLabel(), "a");
    EXPECT_TRUE (copy->XareOffsetsDone());
}

TEST_F (ConnFixture, OwnerAndModifiedReachEveryPoint)
{
    // More than 256 points, so an index kept in 8 bits would wrap: 299 would become 43 and the
    // last points would be missed.
    Conn::layout = juce::String::repeatedString ("I", 300);
    std::unique_ptr<Conn> c (newConn (&document, 4));
    c->XsetOwner (&document);
    EXPECT_EQ (c->in (299)->XgetOwner(), &document);
    // Cleared first so that the marks checked below come from the recursive call and not from
    // building the component.
    c->XsetModifiedRecursive (false);
    EXPECT_TRUE (c->XsetModifiedRecursive (true));
    EXPECT_TRUE (c->in (299)->XisModified());
    EXPECT_TRUE (c->out (0)->XisModified());
    // Every point is saved: the 257th and later ones too.
    const auto text = written ([&] (auto& out) { return c->XsaveXML (out, true, 0, false); });
    EXPECT_TRUE (text.contains ("NU=\"299\""));
}

// A point that cannot be written fails the save of its component.
TEST_F (ConnFixture, FailedPointWriteFailsTheSave)
{
    // A stream that refuses the first write of an output point's element.
    struct RefusingStream : juce::MemoryOutputStream
    {
        bool write (const void* data, size_t size) override
        {
            // In/out points pass, since "<LA_INOUT" does not contain "<LA_OUT". The inputs are
            // therefore written before the refusal happens.
            if (juce::String::fromUTF8 ((const char*) data, (int) size).contains ("<LA_OUT"))
                return false;
            return juce::MemoryOutputStream::write (data, size);
        }
    };
    std::unique_ptr<Conn> c (newConn (&document, 4));
    RefusingStream out;
    EXPECT_FALSE (c->XsaveXML (out, true, 0, false));
    // What was written before the failure stays in the stream, so a caller has to go by the return
    // value and not by whether there is output.
    EXPECT_TRUE (out.toString().contains ("<LA_IN"));
}
