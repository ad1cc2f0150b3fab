/*
 * Pins how a message description is read from XML, written back, copied and cleared. Elements go
 * in through messageOf, which also checks the id returned by the load, and results come out
 * through the getters or as text from gentest::written. The written text is compared whole, so
 * attribute order, line breaks and escaping belong to the tested behaviour. Much of the checking
 * concerns the id of a process proxy, which depends on where the proxy stands among its siblings.
 */
#include "protocols/generic/XGenericMessageDescription.h"
#include "GenericRecordTestSupport.h"

namespace
{
    // Uses EXPECT_EQ because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one. A wrong id fails the test, but the caller still gets its
    // description.
    std::unique_ptr<XGenericMessageDescription> messageOf (const std::string& element, int expectedId)
    {
        auto m = std::make_unique<XGenericMessageDescription>();
        EXPECT_EQ (m->XloadXML (*gentest::parse (element)), expectedId);
        return m;
    }

    // Keeps the low byte of each id, the part that carries the position. A check on the higher
    // bits has to ask XgetID directly.
    std::vector<int> proxyIdBytes (const XGenericMessageDescription& m)
    {
        std::vector<int> ids;
        for (int i = 0; i < m.XgetProcessProxyCount(); ++i)
            ids.push_back (m.XgetProcessProxy (i)->XgetID() & 0xff);
        return ids;
    }
}

TEST (XGenericMessageDescription, a_new_message_and_an_absent_one)
{
    XGenericMessageDescription fresh;
    EXPECT_EQ (fresh.XgetID(), 0);
    // -1 stands for no lookup table, which is why the written form below has no LOOKUP_TABLE
    // attribute.
    EXPECT_EQ (fresh.XgetLookupTable(), -1);
    EXPECT_EQ (fresh.XgetInOut(), 0);
    EXPECT_EQ (fresh.XgetFieldCount(), 0);
    EXPECT_EQ (fresh.XgetField (0), nullptr);
    EXPECT_EQ (fresh.XgetProcessProxy (0), nullptr);

    auto m = messageOf ("<MSG/>", 0);
    EXPECT_EQ (gentest::written (*m), "\n<MSG ID=\"0\" NAME=\"\" DESC=\"\" IN_OUT=\"0\">\n</MSG>");
}

TEST (XGenericMessageDescription, a_process_proxy_takes_its_position_among_all_children)
{
    struct Case { std::string children; std::vector<int> ids; };
    const std::string field = "<FIELD/>";
    const std::string proxy = "<PROCESS_PROXY ID=\"77\"/>";
    // Fields and unknown elements advance the position, text does not: FIELD, NOTE, proxy, text,
    // proxy gives 2 and 3. The ID 77 given in the element does not survive in the low byte.
    const Case cases[] = {
        { field + field + proxy + proxy, { 2, 3 } },
        { proxy + field + proxy + field, { 0, 2 } },
        { field + "<NOTE/>" + proxy + "text" + proxy, { 2, 3 } },
        { field + field + field + field + field + field + field + field + field
              + "<process_proxy KEY_FIELDS=\"1 -1 7 3 5\" VALUE_FIELD=\"8\"/>", { 9 } },
    };
    for (const auto& c : cases)
    {
        auto m = messageOf ("<MSG ID=\"4\">" + c.children + "</MSG>", 4);
        EXPECT_EQ (proxyIdBytes (*m), c.ids) << c.children;
    }

    // The tenth child, written with its position.
    auto tenth = messageOf ("<MSG ID=\"4\">" + field + field + field + field + field + field + field + field + field
                            + "<PROCESS_PROXY KEY_FIELDS=\"1 -1 7 3 5\" VALUE_FIELD=\"8\"/></MSG>", 4);
    ASSERT_EQ (tenth->XgetProcessProxyCount(), 1);
    EXPECT_EQ (tenth->XgetProcessProxy (0)->XgetKeyFieldCount(), 5);
    EXPECT_NE (gentest::written (*tenth).find ("\n<PROCESS_PROXY ID=\"9\" KEY_FIELDS=\"1 -1 7 3 5\" VALUE_FIELD=\"8\"></PROCESS_PROXY>\n</MSG>"),
               std::string::npos);

    // Written, fields come first: the ids read back are the written positions.
    auto mixed = messageOf ("<MSG ID=\"4\">" + proxy + field + proxy + "</MSG>", 4);
    // Read first, the proxies stand at 0 and 2; written after the field they stand at 1 and 2.
    auto back = messageOf (gentest::written (*mixed), 4);
    EXPECT_EQ (proxyIdBytes (*back), (std::vector<int> { 1, 2 }));
}

TEST (XGenericMessageDescription, reads_and_writes_its_attributes_fields_and_proxies)
{
    auto m = messageOf ("<MSG ID=\"12\" NAME=\"Set &lt;gain&gt;\" DESC=\"A &amp; B &quot;x&quot;\" LOOKUP_TABLE=\"3\" IN_OUT=\"1\">"
                        "<FIELD ID=\"0\" FIELD_D_TYPE=\"0\" WIDTH=\"1\" DEFINED_V=\"02\"/>"
                        "<field ID=\"1\" IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"10\"/>"
                        "<PROCESS_PROXY KEY_FIELDS=\"1\" VALUE_FIELD=\"2\"/>"
                        "<FIELD ID=\"2\" IS_PROXY=\"TRUE\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"11\"/>"
                        "</MSG>", 12);
    EXPECT_EQ (m->XgetName(), "Set <gain>");
    EXPECT_EQ (m->XgetDescription(), "A & B \"x\"");
    EXPECT_EQ (m->XgetLookupTable(), 3);
    EXPECT_EQ (m->XgetInOut(), XGenericMessageDescription::X_MESSAGE_IN);
    ASSERT_EQ (m->XgetFieldCount(), 3);
    EXPECT_EQ (m->XgetProxyFields(), (juce::Array<const XGenericMessageField*> { m->XgetField (1), m->XgetField (2) }));

    // The proxy was read between the second and the third field, so it keeps position 2 as its ID
    // although it is written behind three fields.
    const std::string expected =
        "\n<MSG ID=\"12\" NAME=\"Set &lt;gain&gt;\" DESC=\"A &amp; B &quot;x&quot;\" LOOKUP_TABLE=\"3\" IN_OUT=\"1\">"
        "\n<FIELD ID=\"0\" WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"02\"></FIELD>"
        "\n<FIELD ID=\"1\" IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"10\"></FIELD>"
        "\n<FIELD ID=\"2\" IS_VALUE=\"TRUE\" IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"11\"></FIELD>"
        "\n<PROCESS_PROXY ID=\"2\" KEY_FIELDS=\"1\" VALUE_FIELD=\"2\"></PROCESS_PROXY>"
        "\n</MSG>";
    EXPECT_EQ (gentest::written (*m), expected);

    // Read back, the proxy stands after the three fields.
    auto back = messageOf (expected, 12);
    auto expectedBack = expected;
    // The ID attribute is six characters long; the KEY behind it in the search text picks the
    // proxy and not the field with the same ID.
    expectedBack.replace (expectedBack.find ("ID=\"2\" KEY"), 6, "ID=\"3\"");
    EXPECT_EQ (gentest::written (*back), expectedBack);
    EXPECT_EQ (back->XgetName(), m->XgetName());

    // A negative LOOKUP_TABLE is not written.
    EXPECT_EQ (gentest::written (*messageOf ("<MSG ID=\"1\" LOOKUP_TABLE=\"-4\" IN_OUT=\"7\"/>", 1)),
               "\n<MSG ID=\"1\" NAME=\"\" DESC=\"\" IN_OUT=\"7\">\n</MSG>");
    gentest::expectEveryCutRefused (*m);
}

TEST (XGenericMessageDescription, a_copy_owns_its_fields_and_proxies)
{
    auto source = messageOf ("<MSG ID=\"3\" NAME=\"n\" DESC=\"d\" LOOKUP_TABLE=\"1\" IN_OUT=\"1\">"
                             "<FIELD IS_PROXY=\"TRUE\"><FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"5\"/></FIELD_PROXY></FIELD>"
                             "<FIELD/><PROCESS_PROXY ID=\"258\" KEY_FIELDS=\"0\"/></MSG>", 3);
    // The target starts with more fields and proxies than the source, so a copy that appended or
    // left old entries would show in the written text.
    auto target = messageOf ("<MSG ID=\"9\"><FIELD/><FIELD/><FIELD/><PROCESS_PROXY/><PROCESS_PROXY/></MSG>", 9);
    source->XcopyTo (target.get());
    source->XcopyTo (nullptr);
    // Taken before the source is released; a field or proxy still shared with it would be dangling
    // in the checks below.
    const auto expected = gentest::written (*source);
    source.reset();

    EXPECT_EQ (gentest::written (*target), expected);
    EXPECT_EQ (target->XgetID(), 3);
    EXPECT_EQ (target->XgetProcessProxyCount(), 1);
    // 258 is 0x102: the position 2 fills the low byte and the rest comes from the ID attribute.
    EXPECT_EQ (target->XgetProcessProxy (0)->XgetID(), 0x102) << "all 32 bits of the id";
    EXPECT_EQ (target->XgetProxyFields(), juce::Array<const XGenericMessageField*> { target->XgetField (0) });
    ASSERT_NE (target->XgetField (0)->XgetFieldProxy(), nullptr);
    EXPECT_EQ (target->XgetField (0)->XgetFieldProxy()->XgetHardcodedCount(), 1);

    // Clearing has to drop the list of proxy fields together with the fields it points to.
    target->XclearAll();
    EXPECT_EQ (target->XgetFieldCount(), 0);
    EXPECT_EQ (target->XgetProcessProxyCount(), 0);
    EXPECT_TRUE (target->XgetProxyFields().isEmpty());
    EXPECT_EQ (target->XgetID(), 3) << "id, texts, table and direction stay";
    EXPECT_EQ (target->XgetLookupTable(), 1);
    EXPECT_EQ (target->XgetName(), "n");
}
