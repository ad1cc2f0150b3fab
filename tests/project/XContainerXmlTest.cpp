/*
 * Checks how a container loads its child elements from XML and writes them back. The load helper
 * wraps a fragment in a root element, loads it into a fresh document and returns that document
 * even after a failed load, so that what was kept can be inspected. The tests compare child ids
 * and log lines, or save the document and compare or reload the text. The fixture keeps the log
 * capture and the registrations alive for the length of a test.
 */
#include "ProjectTestSupport.h"
#include "project/XContainerEditingAttributes.h"
#include <gtest/gtest.h>

using namespace projecttest;

namespace
{
    class ContainerXmlTest : public testing::Test
    {
    protected:
        // EXPECT is used because a gtest ASSERT returns without a value and cannot stand in a
        // function with a result. The body is printed on a mismatch, which tells several loads in
        // one test apart.
        std::unique_ptr<TestDocument> load (const juce::String& body, bool expected = true)
        {
            auto document = make<TestDocument> (130022);
            auto e = element ("<DOCUMENT DEF_ID=\"130022\">" + body + "</DOCUMENT>");
            EXPECT_EQ (document->XloadXML (*e), expected) << body;
            return document;
        }

        std::vector<int> objectIds (const XBaseContainer& c) const
        {
            std::vector<int> r;
            for (auto* child : c.XgetChildren())
                r.push_back (child->XgetObjectID());
            return r;
        }

        LogCapture log { 1 };
        Registrations registrations;
    };
}

TEST_F (ContainerXmlTest, only_accepted_elements_with_an_object_id_become_children)
{
    auto d = load ("<FAKE_COMP DEF_ID=\"70001\" NAME=\"A\"/>"
                   "<OTHER DEF_ID=\"70002\"/>"
                   "<FAKE_COMP NAME=\"no id\"/>"
                   "<FAKE_COMP DEF_ID=\"9999999\"/>"
                   "<FAKE_COMP DEF_ID=\"70016\" DEF_NAME=\"SYSTEM_DANTE_IO_RECEIVER\"/>"
                   "<FAKE_COMP DEF_ID=\"70015\" DEF_NAME=\"SYSTEM_DANTE_IO_TRANSMITTER\"/>"
                   "<fake_comp DEF_ID=\"70003\"/>"
                   "<DSP_MODULE DEF_ID=\"5\" INVALID=\"TRUE\"/>");
    // A skipped element does not fail the load. OTHER, the element without an id, id 9999999 and
    // the lower-case tag all drop out. With its DEF_NAME, 70016 becomes 70020 and 70015 becomes
    // 70019, so the order of the file is kept while the ids change.
    EXPECT_EQ (objectIds (*d), (std::vector<int> { 70001, 70020, 70019, 5 }));
    EXPECT_FALSE (dynamic_cast<FakeDSPModule*> (d->XgetChildren()[3])->valid);
    EXPECT_EQ (d->XgetUndoEntryCount(), 0);   // loading records nothing
    EXPECT_FALSE (d->XisLoading());
}

TEST_F (ContainerXmlTest, an_unknown_or_foreign_object_id_fails_the_load_and_keeps_earlier_children)
{
    auto d = load ("<FAKE_COMP DEF_ID=\"70001\"/><FAKE_COMP DEF_ID=\"123456789\"/><FAKE_COMP DEF_ID=\"70002\"/>", false);
    // Loading stops at the bad element: 70001 before it stays, and the valid 70002 after it is
    // never reached. The loading flag must be cleared on this path too.
    EXPECT_EQ (objectIds (*d), (std::vector<int> { 70001 }));
    EXPECT_FALSE (d->XisLoading());

    log.clear();
    auto foreign = load ("<FAKE_COMP DEF_ID=\"70001\"/><FAKE_COMP DEF_ID=\"231000\"/>", false);
    EXPECT_EQ (objectIds (*foreign), (std::vector<int> { 70001 }));
    EXPECT_EQ (log.lines(), std::vector<std::string> {
                                error ("XBaseContainer->XloadContainerXML: Object is not a component. Object ID:231000") });
}

TEST_F (ContainerXmlTest, the_second_edit_attributes_element_wins)
{
    // The second element replaces the first, and neither counts as a child, so the document ends
    // with one child.
    auto d = load ("<EDIT_ATTR DEF_ID=\"231001\" X=\"1\"/><FAKE_COMP DEF_ID=\"70001\"/><EDIT_ATTR DEF_ID=\"231001\" X=\"2\" SCALE=\"0.5\"/>");
    ASSERT_NE (d->XgetEditingAttributesIfAny(), nullptr);
    EXPECT_EQ (d->XgetEditingAttributesIfAny()->XgetX(), 2);
    EXPECT_EQ (d->XgetEditingAttributesIfAny()->XgetScale(), 0.5);
    EXPECT_EQ (d->XgetNumChildren(), 1);
}

TEST_F (ContainerXmlTest, nested_containers_round_trip_byte_for_byte)
{
    // Attributes missing here, such as Y on the root, must stay missing after the save. The
    // component ids 2 and 1 are out of order on purpose: the saved order follows the children, not
    // their ids.
    const juce::String text =
        "\n<DOCUMENT DEF_ID=\"130022\" X=\"10\" WIDTH=\"50\" HEIGHT=\"40\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\""
        " TEXT_COLOR=\"white\" CONTAINER_WIDTH=\"1300\" CONTAINER_HEIGHT=\"1100\" NAME=\"Sheet &amp; 1\" DOC_TITLE=\"T&lt;1&gt;\""
        " DOC_DATE=\"2026-12-13\">"
        "\n<FAKE_COMP DEF_ID=\"70001\" COMP_ID=\"2\" DISPLAY_ORDER=\"0\" X=\"500\" Y=\"600\" WIDTH=\"500\" HEIGHT=\"300\""
        " COMP_COLOR=\"red\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" NAME=\"Amp\"></FAKE_COMP>"
        "\n<CONTAINER DEF_ID=\"130003\" COMP_ID=\"1\" DISPLAY_ORDER=\"1\" WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\""
        " BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" CONTAINER_WIDTH=\"640\" CONTAINER_HEIGHT=\"480\" NAME=\"Inner\">"
        "\n<FAKE_COMP DEF_ID=\"70002\" COMP_ID=\"5\" DISPLAY_ORDER=\"0\" WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\""
        " BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" NAME=\"Deep\"></FAKE_COMP>"
        "\n<EDIT_ATTR DEF_ID=\"231001\" X=\"3\" SCALE=\"0.75\">\n</EDIT_ATTR>"
        "\n</CONTAINER>"
        "\n<EDIT_ATTR DEF_ID=\"231001\" WIDTH=\"800\">\n</EDIT_ATTR>"
        "\n</DOCUMENT>";

    auto d = make<TestDocument> (130022);
    auto e = element (text);
    ASSERT_TRUE (d->XloadXML (*e));
    EXPECT_EQ (d->XgetContainerWidth(), 1300);
    EXPECT_EQ (d->XgetDocumentTitle(), "T<1>");
    EXPECT_EQ (written ([&] (auto& o) { return d->XsaveXML (o, true, 0, false); }), text);
}

TEST_F (ContainerXmlTest, a_failed_write_stops_the_save)
{
    auto d = load ("<FAKE_COMP DEF_ID=\"70001\"/>");
    juce::MemoryBlock block;
    struct Refusing : juce::MemoryOutputStream
    {
        using MemoryOutputStream::MemoryOutputStream;
        // The counter goes up before the test, so writes 1 and 2 pass and the third and later ones
        // are refused. The failure thus falls after output has begun, and the save has to report
        // it.
        bool write (const void* data, size_t n) override { return ++writes < 3 && MemoryOutputStream::write (data, n); }
        int writes = 0;
    } out (block, false);
    EXPECT_FALSE (d->XsaveXML (out, true, 0, false));
}

TEST_F (ContainerXmlTest, names_with_control_characters_and_huge_geometry_survive_a_save)
{
    auto d = make<TestDocument> (130022);
    auto* c = newChild (d.get(), juce::String ("two\nlines\tand ") + juce::String::charToString (1));
    // The right edge, x plus width, does not fit in an int. The canvas width must stop at the
    // largest int instead of wrapping to a negative number.
    c->XsetBounds (std::numeric_limits<int>::max(), 5, std::numeric_limits<int>::max(), 10);
    d->XaddChild (c);
    EXPECT_EQ (d->XgetContainerWidth(), std::numeric_limits<int>::max());

    const auto text = written ([&] (auto& o) { return d->XsaveXML (o, true, 0, false); });
    // Newline and tab must be written as character references, because an XML parser turns raw
    // ones inside an attribute into spaces and the name would not read back unchanged.
    EXPECT_TRUE (text.contains ("NAME=\"two&#10;lines&#9;and &#1;\"")) << text;
    auto e = XUtility::XreadXmlText (text, "test");
    ASSERT_NE (e, nullptr);
    auto back = make<TestDocument> (130022);
    ASSERT_TRUE (back->XloadXML (*e));
    ASSERT_EQ (back->XgetNumChildren(), 1);
    EXPECT_EQ (dynamic_cast<XNamedComponent*> (back->XgetChildren()[0])->XgetName(), c->XgetName());
}

// A child without an id is not given one that a later child of the file
// holds: the ids stay distinct and the saved file reads back the same.
TEST_F (ContainerXmlTest, a_child_without_an_id_takes_none_of_the_file_s_ids)
{
    auto d = load ("<FAKE_COMP DEF_ID=\"70001\" NAME=\"no id\"/>"
                   "<FAKE_COMP DEF_ID=\"70001\" COMP_ID=\"1\" NAME=\"one\"/>"
                   "<FAKE_COMP DEF_ID=\"70001\" NAME=\"no id either\"/>"
                   "<FAKE_COMP DEF_ID=\"70001\" COMP_ID=\"3\" NAME=\"three\"/>");
    std::vector<int> ids;
    for (auto* child : d->XgetChildren())
        ids.push_back (child->XgetComponentID());
    // The first child finds 1 held by the second and takes 2. The third finds 1, 2 and 3 in use,
    // the last of them by a child that comes later in the file, and takes 4.
    EXPECT_EQ (ids, (std::vector<int> { 2, 1, 4, 3 }));
    EXPECT_EQ (log.lines(), std::vector<std::string>());

    const auto text = written ([&] (auto& o) { return d->XsaveXML (o, true, 0, false); });
    auto e = XUtility::XreadXmlText (text, "test");
    ASSERT_NE (e, nullptr);
    auto back = make<TestDocument> (130022);
    ASSERT_TRUE (back->XloadXML (*e));
    EXPECT_EQ (written ([&] (auto& o) { return back->XsaveXML (o, true, 0, false); }), text);
}
