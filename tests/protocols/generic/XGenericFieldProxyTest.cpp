/*
 * Loads hardcoded key values from FIELD_PROXY elements and checks which entries survive, how many
 * bytes they hold and how they are written again. The proxies come mostly from XML put together by
 * the two helpers, are read through getters that take a position, and are compared as exact text
 * after writing. An entry that cannot give any bytes is dropped while the load as a whole still
 * succeeds. The last test covers who owns the bytes after a copy, and what is left after a clear.
 */
#include "protocols/generic/XGenericFieldProxy.h"
#include "GenericRecordTestSupport.h"

namespace
{
    // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
    // form. A failed load is therefore reported and the test goes on with the proxy as it is.
    std::unique_ptr<XGenericFieldProxy> proxyOf (const std::string& entries)
    {
        auto p = std::make_unique<XGenericFieldProxy>();
        EXPECT_TRUE (p->XloadXML (*gentest::parse ("<FIELD_PROXY>" + entries + "</FIELD_PROXY>")));
        return p;
    }

    std::string entry (const std::string& attributes) { return "<HARDCODE_PARAM_ID " + attributes + "/>"; }
}

TEST (XGenericFieldProxy, a_text_value_takes_VALUE_WIDTH_bytes_of_its_text)
{
    // Null bytes mean that the entry is dropped. The width is the expected byte count, which can
    // be smaller than the VALUE_WIDTH in the attributes.
    struct Case { const char* attributes; const char* bytes; int width; };
    // For text, VALUE_WIDTH is an upper bound: 3 cuts "PlayRead" to "Pla", 20 still gives 8, and
    // zero, negative or missing gives no entry. The accented letter takes two bytes, so a width of
    // 2 on "a" plus that letter would split it and yields just "a". Under type 0 the bytes are
    // counted instead, and the stated 7 becomes 2. Without PARAM_KEY_NUM there is no entry.
    const Case cases[] = {
        { "PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"PlayRead\" VALUE_WIDTH=\"8\"", "PlayRead", 8 },
        { "PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"PlayRead\" VALUE_WIDTH=\"3\"", "Pla", 3 },
        { "PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"32\" HARDCODED_VALUE=\"PlayRead\" VALUE_WIDTH=\"20\"", "PlayRead", 8 },
        { "PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"31\" HARDCODED_VALUE=\"PlayRead\" VALUE_WIDTH=\"0\"", nullptr, 0 },
        { "PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"PlayRead\" VALUE_WIDTH=\"-2\"", nullptr, 0 },
        { "PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"PlayRead\"", nullptr, 0 },
        { "PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"\" VALUE_WIDTH=\"3\"", nullptr, 0 },
        // A cut inside a character ends before it.
        { "PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"a\xc3\xa9\" VALUE_WIDTH=\"2\"", "a", 1 },
        { "PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"\xc3\xa9\" VALUE_WIDTH=\"1\"", nullptr, 0 },
        // Other types as in a process proxy: the width is the byte count.
        { "PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"01 02\" VALUE_WIDTH=\"7\"", "\x01\x02", 2 },
        { "PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"00\"", "\0", 1 },
        { "FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"01\" VALUE_WIDTH=\"1\"", nullptr, 0 },
    };
    for (const auto& c : cases)
    {
        auto p = proxyOf (entry (c.attributes));
        if (c.bytes == nullptr)
        {
            EXPECT_EQ (p->XgetHardcodedCount(), 0) << c.attributes;
            continue;
        }
        ASSERT_EQ (p->XgetHardcodedCount(), 1) << c.attributes;
        EXPECT_EQ (p->XgetHardcodedWidth (0), c.width) << c.attributes;
        // The string is built with an explicit length because one row expects a single zero byte,
        // which would otherwise end the text at once.
        EXPECT_EQ (gentest::entryText (*p, 0), std::string (c.bytes, (size_t) c.width)) << c.attributes;
    }
}

TEST (XGenericFieldProxy, writes_every_entry_also_when_it_has_none)
{
    XGenericFieldProxy empty;
    EXPECT_EQ (gentest::written (empty), "\n<FIELD_PROXY>\n</FIELD_PROXY>");

    // VALUE_WIDTH counts the characters after unescaping: 3 keeps A, & and <, and drops the quote
    // and B. The byte value "A 0" comes back normalised as "0a 00", with a width that its XML did
    // not state.
    auto p = proxyOf (entry ("PARAM_KEY_NUM=\"2\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"A&amp;&lt;&quot;B\" VALUE_WIDTH=\"3\"")
                      + entry ("PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"A 0\"")
                      + entry ("PARAM_KEY_NUM=\"3\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"x\" VALUE_WIDTH=\"1\""));
    const auto text = gentest::written (*p);
    EXPECT_EQ (text, "\n<FIELD_PROXY>"
                     "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"2\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"A&amp;&lt;\" VALUE_WIDTH=\"3\"></HARDCODE_PARAM_ID>"
                     "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"0a 00\" VALUE_WIDTH=\"2\"></HARDCODE_PARAM_ID>"
                     "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"3\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"x\" VALUE_WIDTH=\"1\"></HARDCODE_PARAM_ID>"
                     "\n</FIELD_PROXY>");
    XGenericFieldProxy back;
    // The first writing normalised the values, so a second pass through load and write must give
    // the same text again.
    back.XloadXML (*gentest::parse (text));
    EXPECT_EQ (gentest::written (back), text);
    gentest::expectEveryCutRefused (*p);
}

TEST (XGenericFieldProxy, copy_and_clear)
{
    auto source = proxyOf (entry ("PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"Mix\" VALUE_WIDTH=\"3\""));
    XGenericFieldProxy target;
    // Two old entries against one in the source: a copy that overwrote by position or appended
    // would leave a wrong count.
    target.XappendHardcodedValue (4, "old", 3, 30);
    target.XappendHardcodedValue (5, "older", 5, 30);
    source->XcopyTo (&target);
    source->XcopyTo (nullptr);
    // The source is destroyed before the target is read, so the copied entry must not refer to the
    // source's bytes.
    source.reset();
    ASSERT_EQ (target.XgetHardcodedCount(), 1);
    EXPECT_EQ (target.XgetHardcodedKeyNumber (0), 1);
    EXPECT_EQ (gentest::entryText (target, 0), "Mix");

    target.XclearAll();
    EXPECT_EQ (target.XgetHardcodedCount(), 0);
    // Position 0 no longer exists after the clear; asking for it gives null.
    EXPECT_EQ (target.XgetHardcodedBytes (0), nullptr);
    // An entry after a clear stands alone.
    ASSERT_TRUE (target.XappendHardcodedValue (2, "n", 1, 30));
    EXPECT_EQ (target.XgetHardcodedKeyNumber (0), 2);
    EXPECT_EQ (target.XgetHardcodedCount(), 1);
}
