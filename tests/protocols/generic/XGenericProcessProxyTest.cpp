/*
 * Exercises one process-proxy record on its own: a list of key fields plus hardcoded values, each
 * tied to a key number. The first tests fill a proxy through the append calls and watch what
 * clearing a key does to both lists. The later ones load it from XML with proxyOf, check the
 * parsed values and compare the text written back. A new proxy holds zeros, while a loaded one
 * shows -1 for an absent ID or VALUE_FIELD.
 */
#include "protocols/generic/XGenericProcessProxy.h"
#include "GenericRecordTestSupport.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
    // The length is passed explicitly, so a zero byte inside an entry stays in the string. The
    // entry must exist, because an index without one gives a null pointer.
    std::string entryBytes (const XGenericProcessProxy& p, int entry)
    {
        return std::string (reinterpret_cast<const char*> (p.XgetHardcodedBytes (entry)), (size_t) p.XgetHardcodedWidth (entry));
    }

    // Three key fields; hardcoded values for key 2, key 0 and key 2 again.
    void build (XGenericProcessProxy& p)
    {
        // Keys are numbered by append order, so key 0 holds field 4, key 1 field 5 and key 2 field
        // 6.
        p.XappendKeyField (4);
        p.XappendKeyField (5);
        p.XappendKeyField (6);
        ASSERT_TRUE (p.XappendHardcodedValue (2, "\x01\x02", 2, 0));
        ASSERT_TRUE (p.XappendHardcodedValue (0, "PlayRead", 8, 30));
        ASSERT_TRUE (p.XappendHardcodedValue (2, "\x09", 1, 1000));
    }
}

TEST (XGenericProcessProxy, ClearKeyDropsItsFieldAndItsHardcodedEntries)
{
    XGenericProcessProxy p;
    build (p);
    // Key 2 owns entries 0 and 2, so both go and the entry for key 0 moves from index 1 to index
    // 0. The field slot stays with -1 in it, which keeps the count at 3 and the other key numbers
    // valid.
    EXPECT_TRUE (p.XclearKey (2));
    EXPECT_EQ (p.XgetKeyFieldCount(), 3);
    EXPECT_EQ (p.XgetKeyField (0), 4);
    EXPECT_EQ (p.XgetKeyField (1), 5);
    EXPECT_EQ (p.XgetKeyField (2), -1);
    // One entry left, for key 0, its bytes, width and data type together.
    ASSERT_EQ (p.XgetHardcodedCount(), 1);
    EXPECT_EQ (p.XgetHardcodedKeyNumber (0), 0);
    EXPECT_EQ (entryBytes (p, 0), "PlayRead");
    EXPECT_EQ (p.XgetHardcodedWidth (0), 8);
    EXPECT_EQ (p.XgetHardcodedDataType (0), 30);

    // A key with no hardcoded entry: only the field changes.
    EXPECT_TRUE (p.XclearKey (1));
    EXPECT_EQ (p.XgetKeyField (1), -1);
    EXPECT_EQ (p.XgetHardcodedCount(), 1);
}

TEST (XGenericProcessProxy, ClearKeyOutOfRangeChangesNothing)
{
    // With three fields the valid keys are 0 to 2, so 3 is the first one past the end.
    for (int key : { 3, 4, -1 })
    {
        XGenericProcessProxy p;
        build (p);
        EXPECT_FALSE (p.XclearKey (key)) << key;
        EXPECT_EQ (p.XgetKeyFields(), juce::Array<int> ({ 4, 5, 6 })) << key;
        ASSERT_EQ (p.XgetHardcodedCount(), 3) << key;
        EXPECT_EQ (entryBytes (p, 0), std::string ("\x01\x02", 2));
        EXPECT_EQ (entryBytes (p, 1), "PlayRead");
        EXPECT_EQ (entryBytes (p, 2), "\x09");
        EXPECT_EQ (p.XgetHardcodedDataType (2), 1000);
    }
}

TEST (XGenericProcessProxy, HardcodedEntriesNeedAKeyNumberAndBytes)
{
    XGenericProcessProxy p;
    EXPECT_FALSE (p.XappendHardcodedValue (-1, "x", 1, 0));
    EXPECT_FALSE (p.XappendHardcodedValue (0, nullptr, 1, 0));
    EXPECT_FALSE (p.XappendHardcodedValue (0, "x", 0, 0));
    EXPECT_EQ (p.XgetHardcodedCount(), 0);
    // With nothing stored, index 0 is already out of range, and there is no key to clear.
    EXPECT_EQ (p.XgetHardcodedBytes (0), nullptr);
    EXPECT_EQ (p.XgetHardcodedKeyNumber (0), -1);
    EXPECT_EQ (p.XgetKeyField (0), -1);
    EXPECT_FALSE (p.XclearKey (0));
}

namespace
{
    std::unique_ptr<XGenericProcessProxy> proxyOf (const std::string& element)
    {
        auto p = std::make_unique<XGenericProcessProxy>();
        // This must be EXPECT: the ASSERT macros return without a value and compile only in void
        // functions. A failed load is recorded and the proxy is still returned.
        EXPECT_TRUE (p->XloadXML (*gentest::parse (element)));
        return p;
    }
}

TEST (XGenericProcessProxy, ANewOneHasEveryValueZero)
{
    XGenericProcessProxy p;
    EXPECT_EQ (p.XgetID(), 0);
    EXPECT_EQ (p.XgetValueField(), 0);
    EXPECT_FALSE (p.XgetCreateProxyIfNeeded());
    EXPECT_EQ (p.XgetValueBitMask(), 0);
    EXPECT_EQ (p.XgetValueBitShift(), 0);
    EXPECT_EQ (p.XgetKeyFieldCount(), 0);
}

TEST (XGenericProcessProxy, ReadsItsAttributes)
{
    struct Case { const char* attributes; std::vector<int> keys; int valueField, mask, shift; bool create; };
    // A blank, tab or newline separates key fields, and an empty or non-numeric piece counts as 0:
    // the third row splits into nothing, 2, nothing, x, nothing and gives 0 2 0 0 0. The shift
    // keeps its low byte, so 258 becomes 2. A mask may come without 0x, but FF00 reads as 0. The
    // flag needs the exact text TRUE; True leaves it false.
    const Case cases[] = {
        { "KEY_FIELDS=\"1 -1 7 3 5\" VALUE_FIELD=\"8\"", { 1, -1, 7, 3, 5 }, 8, 0, 0, false },
        { "", {}, -1, 0, 0, false },
        { "KEY_FIELDS=\" 2\t\tx\n\" VALUE_BIT_MASK=\"0x04\" VALUE_BIT_SHIFT=\"2\"", { 0, 2, 0, 0, 0 }, -1, 4, 2, false },
        { "VALUE_BIT_MASK=\"FF00\" VALUE_BIT_SHIFT=\"258\" CREATE_PROXY_IF_NEEDED=\"TRUE\"", {}, -1, 0, 2, true },
        { "VALUE_BIT_MASK=\"f0\" CREATE_PROXY_IF_NEEDED=\"True\"", {}, -1, 0xf0, 0, false },
    };
    for (const auto& c : cases)
    {
        auto p = proxyOf (std::string ("<PROCESS_PROXY ") + c.attributes + "/>");
        EXPECT_EQ (p->XgetKeyFields(), juce::Array<int> (c.keys.data(), (int) c.keys.size())) << c.attributes;
        EXPECT_EQ (p->XgetValueField(), c.valueField) << c.attributes;
        EXPECT_EQ (p->XgetValueBitMask(), c.mask) << c.attributes;
        EXPECT_EQ (p->XgetValueBitShift(), c.shift) << c.attributes;
        EXPECT_EQ (p->XgetCreateProxyIfNeeded(), c.create) << c.attributes;
        EXPECT_EQ (p->XgetID(), -1) << "absent ID";
    }
}

TEST (XGenericProcessProxy, HardcodedEntriesTakeTheBytesOfTheirText)
{
    // Seven entries go in and four survive. The fifth has no key number, the sixth has no bytes
    // and the seventh has key number -1. The third is kept although its tag is in lower case. With
    // data type 30 the text itself is the value; the others hold hex pairs, so 01 fF becomes two
    // bytes.
    auto p = proxyOf ("<PROCESS_PROXY>"
                      "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"PlayRead\" VALUE_WIDTH=\"8\"/>"
                      "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"PlayRead\" VALUE_WIDTH=\"3\"/>"
                      "<hardcode_param_id PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"00\"/>"
                      "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"2\" HARDCODED_VALUE=\"01 fF\"/>"
                      "<HARDCODE_PARAM_ID FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"01\"/>"
                      "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"3\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"\"/>"
                      "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"-1\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"01\"/>"
                      "</PROCESS_PROXY>");
    ASSERT_EQ (p->XgetHardcodedCount(), 4) << "without key number or bytes an entry is dropped";
    EXPECT_EQ (gentest::entryText (*p, 0), "PlayRead");
    EXPECT_EQ (gentest::entryText (*p, 1), "PlayRead") << "VALUE_WIDTH is not used";
    EXPECT_EQ (p->XgetHardcodedWidth (1), 8);
    // A plain "" would be an empty string, but the entry is one byte of value 0.
    EXPECT_EQ (gentest::entryText (*p, 2), std::string (1, '\0'));
    EXPECT_EQ (p->XgetHardcodedKeyNumber (2), 1);
    EXPECT_EQ (gentest::entryText (*p, 3), "\x01\xff");
    EXPECT_EQ (p->XgetHardcodedDataType (3), 1000);

    // The absent ID was read as -1 and only its low byte is written, hence 255. VALUE_WIDTH is the
    // real byte count, so the second entry comes out with 8 where the input said 3.
    EXPECT_EQ (gentest::written (*p),
               "\n<PROCESS_PROXY ID=\"255\" KEY_FIELDS=\"\" VALUE_FIELD=\"-1\">"
               "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"PlayRead\" VALUE_WIDTH=\"8\"></HARDCODE_PARAM_ID>"
               "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"PlayRead\" VALUE_WIDTH=\"8\"></HARDCODE_PARAM_ID>"
               "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"00\" VALUE_WIDTH=\"1\"></HARDCODE_PARAM_ID>"
               "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"2\" FIELD_D_TYPE=\"1000\" HARDCODED_VALUE=\"01 ff\" VALUE_WIDTH=\"2\"></HARDCODE_PARAM_ID>"
               "\n</PROCESS_PROXY>");
}

TEST (XGenericProcessProxy, WritesEachOptionalAttributeOnlyWhenSet)
{
    struct Case { const char* attributes; const char* expected; };
    // ID is cut to its low byte: 265 is 256 + 9 and is written as 9. A mask or shift of 0 is left
    // out, and FF00 counts as mask 0.
    const Case cases[] = {
        { "ID=\"9\" KEY_FIELDS=\"1 -1 7\" VALUE_FIELD=\"8\"", " ID=\"9\" KEY_FIELDS=\"1 -1 7\" VALUE_FIELD=\"8\">" },
        { "ID=\"265\" VALUE_BIT_MASK=\"0x04\" VALUE_BIT_SHIFT=\"2\" CREATE_PROXY_IF_NEEDED=\"TRUE\"",
          " ID=\"9\" KEY_FIELDS=\"\" VALUE_FIELD=\"-1\" VALUE_BIT_MASK=\"0x04\" VALUE_BIT_SHIFT=\"2\" CREATE_PROXY_IF_NEEDED=\"TRUE\">" },
        { "VALUE_BIT_MASK=\"FF00\" VALUE_BIT_SHIFT=\"0\"", " ID=\"255\" KEY_FIELDS=\"\" VALUE_FIELD=\"-1\">" },
        { "VALUE_BIT_MASK=\"0xAB\"", " ID=\"255\" KEY_FIELDS=\"\" VALUE_FIELD=\"-1\" VALUE_BIT_MASK=\"0xab\">" },
    };
    for (const auto& c : cases)
    {
        auto p = proxyOf (std::string ("<PROCESS_PROXY ") + c.attributes + "/>");
        EXPECT_EQ (gentest::written (*p), std::string ("\n<PROCESS_PROXY") + c.expected + "</PROCESS_PROXY>") << c.attributes;
        auto back = proxyOf (gentest::written (*p));
        EXPECT_EQ (gentest::written (*back), gentest::written (*p)) << c.attributes;
    }
}

TEST (XGenericProcessProxy, TheIdByteIsReplacedAndTheCopyTakesAll32Bits)
{
    auto p = proxyOf ("<PROCESS_PROXY ID=\"4660\" KEY_FIELDS=\"2\" VALUE_FIELD=\"3\" VALUE_BIT_MASK=\"0x0f\" VALUE_BIT_SHIFT=\"1\""
                      " CREATE_PROXY_IF_NEEDED=\"TRUE\"><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"07\"/>"
                      "</PROCESS_PROXY>");
    // 4660 is 0x1234 and the low byte of 265 is 0x09. The upper bits stay, giving 0x1209.
    p->XsetIDByte (265);
    EXPECT_EQ (p->XgetID(), 0x1209);

    XGenericProcessProxy copy;
    copy.XappendHardcodedValue (5, "zz", 2, 30);
    p->XcopyTo (&copy);
    p->XcopyTo (nullptr);
    // The text has to be taken before the source is destroyed. It shows only the low ID byte, so
    // the full ID is checked separately.
    const auto expected = gentest::written (*p);
    p.reset();
    EXPECT_EQ (copy.XgetID(), 0x1209);
    EXPECT_EQ (copy.XgetHardcodedCount(), 1) << "the target's entries are replaced";
    EXPECT_EQ (gentest::entryText (copy, 0), "\x07");
    EXPECT_EQ (gentest::written (copy), expected);
    gentest::expectEveryCutRefused (copy);
}
