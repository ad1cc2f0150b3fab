/*
 * Exercises two lookup tables loaded from XML: one links DSP numbers with UI numbers and display
 * texts, the other links texts with numbers. Both are queried in each direction, written back and
 * copied. When entries clash, the first one read wins, and the log tells which later ones were
 * reported. Several expectations depend on how JUCE's hash map orders keys and on the string hash,
 * so a change of container or hash shows up here.
 */
#include "protocols/generic/XGenericStringToValueTable.h"
#include "protocols/generic/XGenericValueTable.h"
#include "GenericRecordTestSupport.h"
#include <cmath>
#include <limits>

namespace
{
    // The load is checked with EXPECT because the helper returns a value, so a test continues
    // after a failed load.
    std::unique_ptr<XGenericValueTable> valueTableOf (const std::string& element)
    {
        auto t = std::make_unique<XGenericValueTable>();
        EXPECT_TRUE (t->XloadXML (*gentest::parse (element)));
        return t;
    }

    std::unique_ptr<XGenericStringToValueTable> stringTableOf (const std::string& element)
    {
        auto t = std::make_unique<XGenericStringToValueTable>();
        EXPECT_TRUE (t->XloadXML (*gentest::parse (element)));
        return t;
    }

    // The UI value a number finds, or -1000 when it finds none.
    int uiOfNumber (const XGenericValueTable& t, double number)
    {
        // -1000 occurs as a UI value in none of these tables, so it cannot be mistaken for a hit.
        int ui = -1000;
        return t.XgetUIValueOfNumber (number, ui) ? ui : -1000;
    }

    // The attack-time table of a limiter: the first entry below 1 holds key 0
    // of the whole-number map.
    std::string attackTable (int decimals)
    {
        return "<VALUE_TABLE TABLE_ID=\"0\" NUM_DECIMAL=\"" + std::to_string (decimals) + "\">"
               "<ENTRY DSP=\"0\" UI=\"0\" DS=\"0\"/><ENTRY DSP=\"1\" UI=\"3\" DS=\"0.3\"/><ENTRY DSP=\"2\" UI=\"5\" DS=\"0.5\"/>"
               "<ENTRY DSP=\"3\" UI=\"360\" DS=\"36.0\"/></VALUE_TABLE>";
    }
}

TEST (XGenericValueTable, a_number_finds_its_UI_value_with_up_to_NUM_DECIMAL_decimals)
{
    struct Case { int decimals; double number; int ui; };
    // A number becomes a key by multiplying with ten per decimal and cutting the rest: 36.04 with
    // one decimal is 360.4, key 360. If that key is missing, the whole-number map is tried: 0.2
    // gives key 2, which is absent, then whole number 0, the first entry. 1.7 fails both as 17 and
    // as 1. A negative NUM_DECIMAL finds nothing, and 6 is limited to 4.
    const Case cases[] = {
        { 1, 0.3, 3 },
        { 1, 0.35, 3 },        // 3.5 cut toward zero
        { 1, 0.5, 5 },
        { 1, 36.0, 360 },
        { 1, 36.04, 360 },
        { 1, 0.0, 0 },
        { 1, 0.2, 0 },         // no key 2 with one decimal: key 0 of the whole numbers
        { 1, 1.7, -1000 },
        { 0, 0.3, 0 },         // key 0 of the whole numbers: the first entry below 1, not UI 3
        { 0, 36.9, 360 },
        { 0, 35.0, -1000 },
        { 6, 0.3, 3 },         // read as 4
        { -1, 0.3, -1000 },
        { -1, 36.0, -1000 },
    };
    for (const auto& c : cases)
    {
        auto t = valueTableOf (attackTable (c.decimals));
        EXPECT_EQ (uiOfNumber (*t, c.number), c.ui) << c.decimals << " " << c.number;
    }

    // An entry without DS shows its UI value, and the number finds it at every NUM_DECIMAL.
    for (int decimals : { 0, 1, 2, 3, 4 })
    {
        auto t = valueTableOf ("<VALUE_TABLE NUM_DECIMAL=\"" + std::to_string (decimals) + "\"><ENTRY DSP=\"2\" UI=\"7\"/></VALUE_TABLE>");
        juce::String text;
        ASSERT_TRUE (t->XgetTextOfDSPValue (2, text));
        EXPECT_EQ (text, "7");
        EXPECT_EQ (uiOfNumber (*t, 7.0), 7) << decimals;
        // A table without TABLE_ID reports -1.
        EXPECT_EQ (t->XgetTableID(), -1);
    }

    // Numbers past the keys' range stop at its ends; not-a-number is key 0.
    auto t = valueTableOf ("<VALUE_TABLE NUM_DECIMAL=\"4\"><ENTRY DSP=\"1\" UI=\"9\" DS=\"1e30\"/><ENTRY DSP=\"2\" UI=\"8\" DS=\"-1e30\"/></VALUE_TABLE>");
    EXPECT_EQ (uiOfNumber (*t, 5e29), 9);
    EXPECT_EQ (uiOfNumber (*t, -std::numeric_limits<double>::infinity()), 8);
    EXPECT_EQ (uiOfNumber (*t, std::nan ("")), -1000);
    // -2.75 with one decimal is -27.5, and cutting goes toward zero, so -27 and not -28.
    EXPECT_EQ (XGenericValueTable::XnumberKey (-2.75, 1), -27);
}

TEST (XGenericValueTable, the_first_entry_of_each_key_counts)
{
    // Has to exist before the load, since the duplicate is reported while the XML is read.
    deftest::LogCapture log;
    auto t = valueTableOf ("<VALUE_TABLE TABLE_ID=\"2\">"
                           "<ENTRY DSP=\"7\" UI=\"1\" DS=\"one\"/><ENTRY DSP=\"7\" UI=\"2\" DS=\"two\"/>"
                           "<ENTRY DSP=\"8\" UI=\"1\" DS=\"uno\"/><OTHER DSP=\"9\"/></VALUE_TABLE>");
    // One line is expected: a repeated DSP is reported, while UI 1 appearing again under DSP 8 is
    // not. The element named OTHER is passed over silently.
    EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::error ("XGenericValueTable::XloadXML: Duplicate table entry:7") });

    int ui = 0, dsp = 0;
    juce::String text;
    ASSERT_TRUE (t->XgetUIValue (7, ui));
    EXPECT_EQ (ui, 1) << "the second DSP 7 changes nothing of DSP 7";
    ASSERT_TRUE (t->XgetDSPValue (2, dsp));
    EXPECT_EQ (dsp, 7) << "but its new UI maps back to it";
    ASSERT_TRUE (t->XgetUIValue (8, ui));
    EXPECT_EQ (ui, 1);
    ASSERT_TRUE (t->XgetDSPValue (1, dsp));
    EXPECT_EQ (dsp, 7) << "a UI maps back to its first DSP";
    ASSERT_TRUE (t->XgetTextOfUIValue (1, text));
    EXPECT_EQ (text, "one");
    // The search goes from UI to DSP and then to the text, so the text "two" cannot be reached.
    EXPECT_TRUE (t->XgetTextOfUIValue (2, text));
    EXPECT_EQ (text, "one") << "UI 2 goes to DSP 7, whose text is the first";
    EXPECT_FALSE (t->XgetUIValue (9, ui));
    EXPECT_FALSE (t->XgetDSPValue (5, dsp));
    EXPECT_EQ (t->XgetEntryCount(), 2);
}

TEST (XGenericValueTable, writes_its_DSP_entries_with_escaped_texts)
{
    // The second DSP 1 entry with UI 11 is a duplicate and does not appear in the output, which
    // has one element per DSP.
    auto t = valueTableOf ("<VALUE_TABLE TABLE_ID=\"4\" NUM_DECIMAL=\"6\">"
                           "<ENTRY DSP=\"1\" UI=\"10\" DS=\"-3 &lt;dB&gt; &amp; &quot;x&quot;\"/><ENTRY DSP=\"1\" UI=\"11\"/>"
                           "<ENTRY DSP=\"102\" UI=\"12\"/></VALUE_TABLE>");
    EXPECT_EQ (t->XgetDecimals(), 4);
    // DSP 1 and 102 share a slot of the 101-slot map: the later key comes first.
    const std::string text = gentest::written (*t);
    // NUM_DECIMAL is written as the limited 4, not the 6 that was read. DSP 102 had no DS and gets
    // its UI value, 12, as text.
    EXPECT_EQ (text, "\n<VALUE_TABLE TABLE_ID=\"4\" NUM_DECIMAL=\"4\">"
                     "\n<ENTRY DSP=\"102\" UI=\"12\" DS=\"12\"></ENTRY>"
                     "\n<ENTRY DSP=\"1\" UI=\"10\" DS=\"-3 &lt;dB&gt; &amp; &quot;x&quot;\"></ENTRY>"
                     "\n</VALUE_TABLE>");
    auto back = valueTableOf (text);
    juce::String ds;
    ASSERT_TRUE (back->XgetTextOfDSPValue (1, ds));
    EXPECT_EQ (ds, "-3 <dB> & \"x\"");

    // Neither 0 nor -2 is written: the NUM_DECIMAL attribute is left out for both.
    for (const char* decimals : { "0", "-2" })
        EXPECT_EQ (gentest::written (*valueTableOf (std::string ("<VALUE_TABLE TABLE_ID=\"0\" NUM_DECIMAL=\"") + decimals + "\"/>")),
                   "\n<VALUE_TABLE TABLE_ID=\"0\">\n</VALUE_TABLE>") << decimals;
    gentest::expectEveryCutRefused (*t);
}

TEST (XGenericValueTable, a_copy_is_equal_and_independent)
{
    auto source = valueTableOf (attackTable (2));
    // Keys 101 and 0 both fall into slot 0 of a 101-slot map, which the order check at the end
    // needs.
    auto extra = valueTableOf ("<VALUE_TABLE TABLE_ID=\"5\"><ENTRY DSP=\"101\" UI=\"1\"/><ENTRY DSP=\"0\" UI=\"2\"/></VALUE_TABLE>");
    XGenericValueTable target;
    // Fills the target first, so the next copy must replace these two entries; the count of 4
    // below confirms it.
    extra->XcopyTo (&target);
    source->XcopyTo (&target);
    source->XcopyTo (nullptr);
    // Taken before the source is destroyed. What follows then shows that the copy stands by
    // itself, number lookup included.
    const auto expected = gentest::written (*source);
    source.reset();
    EXPECT_EQ (gentest::written (target), expected);
    EXPECT_EQ (uiOfNumber (target, 0.3), 3);
    EXPECT_EQ (target.XgetEntryCount(), 4);

    // Keys sharing a slot keep their order in the copy.
    XGenericValueTable second;
    // A later key goes in front within its slot, so a copy that walked the source and added the
    // keys again would turn their order round.
    extra->XcopyTo (&second);
    EXPECT_EQ (second.XgetDSPValues(), extra->XgetDSPValues());
    EXPECT_EQ (gentest::written (second), gentest::written (*extra));
}

TEST (XGenericStringToValueTable, reads_each_text_and_value_once)
{
    deftest::LogCapture log;
    // B clashes on value 1 and the second A on its text; both are logged. An empty or missing text
    // is skipped without a log line. "Aa" and "BB" hash alike, so BB is refused as if it were the
    // same text. The lower-case element name is accepted. Values 1, 5 and 7 remain.
    auto t = stringTableOf ("<STRING_TO_INT_TABLE TABLE_ID=\"3\">"
                            "<ENTRY DSP_STR=\"A\" DSP_INT=\"1\"/><ENTRY DSP_STR=\"B\" DSP_INT=\"1\"/>"
                            "<ENTRY DSP_STR=\"A\" DSP_INT=\"2\"/><ENTRY DSP_STR=\"\" DSP_INT=\"3\"/><ENTRY DSP_INT=\"4\"/>"
                            "<ENTRY DSP_STR=\"Aa\" DSP_INT=\"5\"/><ENTRY DSP_STR=\"BB\" DSP_INT=\"6\"/>"
                            "<entry DSP_STR=\"A+B\" DSP_INT=\"7\"/></STRING_TO_INT_TABLE>");
    const std::string prefix = "XGenericStringToValueTable::XloadXML: Duplicate table entry:";
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        deftest::error (prefix + "B : 1"),
        deftest::error (prefix + "A : 2"),
        deftest::error (prefix + "BB : 6") }))
        << "\"Aa\" and \"BB\" have one hash";

    EXPECT_EQ (t->XgetTableID(), 3);
    EXPECT_EQ (t->XgetEntryCount(), 3);
    EXPECT_EQ (t->XgetTextByValue (1), "A");
    EXPECT_EQ (t->XgetTextByValue (7), "A+B");
    EXPECT_EQ (t->XgetTextByValue (2), "") << "a value the table does not map";
    EXPECT_EQ (t->XgetTextByValue (3), "");
    int value = 0;
    // The search compares hashes, not texts, so a text that was refused still finds the value of
    // the one it collides with.
    ASSERT_TRUE (t->XgetValueByText ("BB", value));
    EXPECT_EQ (value, 5) << "the same hash is the same text";
    EXPECT_FALSE (t->XgetValueByText ("C", value));
}

TEST (XGenericStringToValueTable, the_text_hash_is_the_frameworks)
{
    for (const char* text : { "", "A", "A+B", "Power On", "\xc3\xa9t\xc3\xa9", "\xe6\xbc\xa2\xe5\xad\x97", "\xf0\x9f\x8e\x9b long text past the wrap" })
    {
        // fromUTF8 is needed because a plain char pointer is taken as ASCII by juce::String. The
        // texts range from empty to characters of four bytes, plus one long enough to overflow the
        // hash.
        const auto s = juce::String::fromUTF8 (text);
        EXPECT_EQ (XGenericStringToValueTable::XtextHash (s), s.hashCode()) << text;
    }
    // The sum is 2112, and "BB" gives the same: 66 * 31 + 66.
    EXPECT_EQ (XGenericStringToValueTable::XtextHash ("Aa"), 65 * 31 + 97);
}

TEST (XGenericStringToValueTable, writes_escaped_texts_and_copies)
{
    auto t = stringTableOf ("<STRING_TO_INT_TABLE TABLE_ID=\"0\"><ENTRY DSP_STR=\"A+B\" DSP_INT=\"2\"/>"
                            "<ENTRY DSP_STR=\"say &quot;hi&quot; &amp; &lt;go&gt;\" DSP_INT=\"-1\"/></STRING_TO_INT_TABLE>");
    const auto text = gentest::written (*t);
    // The place of key -1 depends on the map's hashing, so the expected order is taken from a JUCE
    // map filled with the same keys in the same sequence, 2 and then -1, as in the XML.
    juce::HashMap<int, int> order;
    order.set (2, 0);
    order.set (-1, 0);
    std::string entries;
    for (juce::HashMap<int, int>::Iterator i (order); i.next();)
        entries += i.getKey() == 2 ? "\n<ENTRY DSP_STR=\"A+B\" DSP_INT=\"2\"></ENTRY>"
                                   : "\n<ENTRY DSP_STR=\"say &quot;hi&quot; &amp; &lt;go&gt;\" DSP_INT=\"-1\"></ENTRY>";
    EXPECT_EQ (text, "\n<STRING_TO_INT_TABLE TABLE_ID=\"0\">" + entries + "\n</STRING_TO_INT_TABLE>");

    auto back = stringTableOf (text);
    EXPECT_EQ (back->XgetTextByValue (2), "A+B");
    EXPECT_EQ (back->XgetTextByValue (-1), "say \"hi\" & <go>");
    gentest::expectEveryCutRefused (*t);

    XGenericStringToValueTable copy;
    // The old entry shares value 2 with the new table but has another text. Copying just the
    // values would leave "old" searchable.
    stringTableOf ("<STRING_TO_INT_TABLE TABLE_ID=\"9\"><ENTRY DSP_STR=\"old\" DSP_INT=\"2\"/></STRING_TO_INT_TABLE>")->XcopyTo (&copy);
    t->XcopyTo (&copy);
    t->XcopyTo (nullptr);
    // The source is gone before the copy is written and searched, so both directions must have
    // been copied in full.
    t.reset();
    EXPECT_EQ (gentest::written (copy), text);
    int value = 0;
    EXPECT_FALSE (copy.XgetValueByText ("old", value)) << "the target's entries are replaced";
    ASSERT_TRUE (copy.XgetValueByText ("A+B", value));
    EXPECT_EQ (value, 2);
}
