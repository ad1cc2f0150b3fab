// The conversions between DSP values, UI values, control values and shown
// texts, on both parameter ids of other makers' controls.
#include "core/util/XUtility.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericValueTable.h"
#include <gtest/gtest.h>
#include <charconv>
#include <functional>
#include <limits>
#include <string>

namespace
{
    // An id of either kind read from its element (the range attributes are shared).
    template <class Id>
    std::unique_ptr<Id> withRange (const char* attributes)
    {
        // The element name follows the id type, so one attribute string can be loaded into either
        // kind.
        const juce::String tag = std::is_same_v<Id, XDSPGenericParameterID> ? "GENERIC_CONTROL" : "THIRD_PARTY_CONTROL";
        auto element = XUtility::XreadXmlText ("<" + tag + " " + attributes + "/>", "test");
        auto id = std::make_unique<Id>();
        // If the text does not parse, the id keeps its initial state and the test fails on a value
        // instead of on a null pointer.
        if (element != nullptr)
            id->XloadXML (*element);
        return id;
    }

    // Wraps one generic lambda twice, once for each id type, so a row states its conversion once
    // and both classes are held to the same result.
    template <class F>
    auto both (F f)
    {
        return std::make_pair (std::function<juce::String (const XDSPGenericParameterID&)> (f),
                               std::function<juce::String (const XDSP3rdPartyParameterID&)> (f));
    }

    // An int converts equally well to juce::int64 and to double, so rows that have an int cast it
    // first; without the cast the call would be ambiguous.
    juce::String text (juce::int64 v) { return juce::String (v); }
    // The shortest text that reads back to the number.
    juce::String text (double v)
    {
        char buffer[64];
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), v);
        // std::to_chars writes no terminating zero, so the length comes from the end pointer it
        // returns.
        return juce::String (buffer, (size_t) (result.ptr - buffer));
    }
}

TEST (ValueScaling, conversions_of_both_ids)
{
    const char* const r100 = "DSP_MAX=\"100\"";
    const char* const sym = "DSP_MAX=\"10\" DSP_MIN=\"-10\"";
    const char* const d2 = "DSP_MAX=\"100\" DSP_DECIMAL=\"2\"";
    const char* const d4 = "DSP_MAX=\"100\" DSP_DECIMAL=\"4\"";
    const char* const d5 = "DSP_MAX=\"100\" DSP_DECIMAL=\"5\"";
    // A range of zero width, where a plain proportion would divide by zero.
    const char* const flat = "DSP_MAX=\"7\" DSP_MIN=\"7\"";

    struct Case { const char* attributes; const char* name; std::pair<std::function<juce::String (const XDSPGenericParameterID&)>,
                                                                       std::function<juce::String (const XDSP3rdPartyParameterID&)>> f;
                  const char* expected; };
    // The mapping calls take the control's high end, its low end and then the value. On the range
    // -10 to 10, control 33 of 100 lies 6.6 above -10, which is -3.4, and the result goes down to
    // -4, not toward zero. With two decimals, 1.005 is stored slightly below its written value, so
    // times 100 it stays under 100.5 and rounds to 100. Five decimals count as none, so 2.5 just
    // rounds to 3.
    const Case cases[] = {
        { r100, "DSP 25 to control", both ([] (const auto& id) { return text ((juce::int64) id.XmapDSPToControlValue (1000, 0, 25)); }), "250" },
        { r100, "control 999 to DSP (cut)", both ([] (const auto& id) { return text ((juce::int64) id.XmapControlToDSPValue (1000, 0, 999)); }), "99" },
        { sym, "DSP -10 to control", both ([] (const auto& id) { return text ((juce::int64) id.XmapDSPToControlValue (100, 0, -10)); }), "0" },
        { sym, "DSP 0 to control", both ([] (const auto& id) { return text ((juce::int64) id.XmapDSPToControlValue (100, 0, 0)); }), "50" },
        { sym, "control 33 to DSP", both ([] (const auto& id) { return text ((juce::int64) id.XmapControlToDSPValue (100, 0, 33)); }), "-4" },
        { sym, "control text", both ([] (const auto& id) { return id.XgetControlValueText (100, 0, 5); }), "75" },
        { flat, "empty DSP range gives control low", both ([] (const auto& id) { return text ((juce::int64) id.XmapDSPToControlValue (100, 20, 7)); }), "20" },
        { sym, "empty control range gives DSP minimum", both ([] (const auto& id) { return text ((juce::int64) id.XmapControlToDSPValue (5, 5, 5)); }), "-10" },
        { d2, "1.005 rounds to 100", both ([] (const auto& id) { return text (id.XconvertFromDouble (1.005)); }), "100" },
        { d2, "2.5 is 250", both ([] (const auto& id) { return text (id.XconvertFromDouble (2.5)); }), "250" },
        { d2, "1234 is 12.34", both ([] (const auto& id) { return text (id.XconvertToDouble (1234)); }), "12.34" },
        { d2, "control as a number", both ([] (const auto& id) { return text (id.XgetControlValueAsDouble (1000, 0, 25)); }), "2.5" },
        { d5, "5 decimals do not scale", both ([] (const auto& id) { return text (id.XconvertFromDouble (2.5)); }), "3" },
        { "", "0 decimals do not scale", both ([] (const auto& id) { return text (id.XconvertToDouble (7)); }), "7" },
    };
    for (const auto& row : cases)
    {
        // Both ids are built anew for each row, so no row depends on an earlier one.
        auto generic = withRange<XDSPGenericParameterID> (row.attributes);
        auto third = withRange<XDSP3rdPartyParameterID> (row.attributes);
        EXPECT_EQ (row.f.first (*generic), row.expected) << "generic: " << row.name;
        EXPECT_EQ (row.f.second (*third), row.expected) << "3rd-party: " << row.name;
    }
}

TEST (ValueScaling, display_texts)
{
    struct Row { int decimals; juce::int64 value; const char* text; };
    // One to four decimals place the point; 5 behaves like 0. Trailing zeros stay, as in 12.30,
    // and -5 with two decimals keeps its sign although its whole part is 0.
    const Row rows[] = {
        { 0, 7, "7" },       { 1, 1234, "123.4" }, { 2, 1234, "12.34" }, { 2, 1230, "12.30" },
        { 3, -1234, "-1.234" }, { 4, 1234, "0.1234" }, { 5, 7, "7" },   { 2, -5, "-0.05" },
    };
    for (const auto& row : rows)
    {
        const auto attributes = "DSP_MAX=\"100\" DSP_DECIMAL=\"" + std::to_string (row.decimals) + "\"";
        auto generic = withRange<XDSPGenericParameterID> (attributes.c_str());
        // The joined string is a temporary that lasts until the end of this statement, by which
        // time withRange has parsed it.
        auto third = withRange<XDSP3rdPartyParameterID> ((attributes + " VALUE_FORMAT=\"2\"").c_str());
        EXPECT_EQ (generic->XgetDisplayString (row.value), row.text) << row.decimals;
        EXPECT_EQ (third->XformatValue (row.value), row.text) << row.decimals;   // whatever the value format
    }
}

// Format 1 applies the two decimals, so 1234 shows as 12.34; format 2 ignores them and uses the
// raw number.
TEST (ValueScaling, third_party_value_format_decides_the_display)
{
    auto text = withRange<XDSP3rdPartyParameterID> ("DSP_MAX=\"100\" DSP_DECIMAL=\"2\" VALUE_FORMAT=\"1\"");
    auto binary = withRange<XDSP3rdPartyParameterID> ("DSP_MAX=\"100\" DSP_DECIMAL=\"2\" VALUE_FORMAT=\"2\"");

    EXPECT_EQ (text->XconvertDisplayToRaw (1.005), 100);
    EXPECT_EQ (binary->XconvertDisplayToRaw (1.5), 2);
    EXPECT_EQ (binary->XconvertDisplayToRaw (-1.5), -1);   // floor (x + 0.5)
    EXPECT_EQ (text->XgetDisplayValueString (1234), "12.34");
    EXPECT_EQ (binary->XgetDisplayValueString (1234), "1234");
    // DSP 25 on 0 to 100 is 250 on a control of 0 to 1000. The first format shows that as 2.50,
    // the second as 250.
    EXPECT_EQ (text->XgetControlValueText (1000, 0, 25), "2.50");
    EXPECT_EQ (binary->XgetControlValueText (1000, 0, 25), "250");
    EXPECT_EQ (text->XgetControlValueFromDouble (1000, 0, 2.5), 25);   // 250 on the control

    // Products past 64 bits at the ends of the 32-bit ranges.
    const int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    // Both ranges span 2^32 - 1 steps, and the square of that does not fit a signed 64-bit
    // integer.
    auto full = withRange<XDSP3rdPartyParameterID> ("DSP_MAX=\"2147483647\" DSP_MIN=\"-2147483648\"");
    EXPECT_EQ (full->XmapDSPToControlValue (top, bottom, top), top);
    // 0 lies 2^31 above the low end, a distance that already overflows int. As both ranges are
    // equal, it must map to itself.
    EXPECT_EQ (full->XmapDSPToControlValue (top, bottom, 0), 0);
    EXPECT_EQ (full->XmapControlToDSPValue (top, bottom, bottom), bottom);
}

// An entry in the table wins over the linear range. Where there is none, number conversions fall
// back to the range and its decimals, but texts come back empty.
TEST (ValueScaling, generic_id_looks_its_value_table_up_first)
{
    auto element = XUtility::XreadXmlText ("<VALUE_TABLE TABLE_ID=\"1\" NUM_DECIMAL=\"1\">"
                                           "<ENTRY DSP=\"0\" UI=\"3\" DS=\"0.3\"/><ENTRY DSP=\"1\" UI=\"5\" DS=\"0.5\"/>"
                                           "</VALUE_TABLE>", "test");
    ASSERT_NE (element, nullptr);
    XGenericValueTable table;
    // Ties DSP 0 to UI 3 and DSP 1 to UI 5, pairs the linear range would never give, so a result
    // shows which path was taken.
    table.XloadXML (*element);
    auto id = withRange<XDSPGenericParameterID> ("DSP_MAX=\"100\" DSP_DECIMAL=\"2\"");
    // The table is declared before the id and so outlives it.
    id->XsetValueTable (&table);

    struct Row { const char* name; std::function<juce::String()> f; const char* expected; };
    // Here XgetControlValueFromDouble takes the number first, while the 3rd-party id takes it
    // last. 0.05 with two decimals is UI 5, which the table turns into DSP 1; 0.4 is 40, has no
    // entry and stays 40 on the equal ranges. The number 0.5 finds the entry shown as 0.5 and
    // gives UI 5, where scaling alone would give 50.
    const Row rows[] = {
        { "display of UI 3", [&] { return id->XgetDisplayString (3); }, "0.3" },
        { "display of UI 4 (no entry)", [&] { return id->XgetDisplayString (4); }, "" },
        { "display past the table's keys", [&] { return id->XgetDisplayString ((juce::int64) 1 << 40); }, "" },
        { "DSP 1 to control", [&] { return juce::String (id->XmapDSPToControlValue (100, 0, 1)); }, "5" },
        { "DSP 50 to control (no entry)", [&] { return juce::String (id->XmapDSPToControlValue (100, 0, 50)); }, "50" },
        { "control 3 to DSP", [&] { return juce::String (id->XmapControlToDSPValue (100, 0, 3)); }, "0" },
        { "control 40 to DSP (no entry)", [&] { return juce::String (id->XmapControlToDSPValue (100, 0, 40)); }, "40" },
        { "0.05 to DSP", [&] { return juce::String (id->XgetControlValueFromDouble (0.05, 100, 0)); }, "1" },
        { "0.4 to DSP (no entry)", [&] { return juce::String (id->XgetControlValueFromDouble (0.4, 100, 0)); }, "40" },
        { "control text of DSP 1", [&] { return id->XgetControlValueText (100, 0, 1); }, "0.5" },
        { "control text of DSP 2 (no entry)", [&] { return id->XgetControlValueText (100, 0, 2); }, "" },
        { "control number of DSP 1", [&] { return juce::String (id->XgetControlValueAsDouble (100, 0, 1), 2); }, "0.05" },
        { "number 0.5 to UI", [&] { return juce::String (id->XconvertFromDouble (0.5)); }, "5" },
        { "number 1.7 to UI (no entry)", [&] { return juce::String (id->XconvertFromDouble (1.7)); }, "170" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.f(), row.expected) << row.name;
}

// Values go down to the nearest step counted from the low end, not from zero: 99 with low 10 and
// step 7 is 12 whole steps up, so 94, and -7 with low -20 and step 5 gives -10.
TEST (ValueScaling, snap_to_step)
{
    struct Row { int value, high, low, step, snapped; };
    // The largest int means no stepping. It needs its own case, since the plain calculation would
    // count zero whole steps and pull 17 down to the low end 10. A step of 0 also returns the
    // value unchanged, where dividing by it would fail.
    const int noStep = std::numeric_limits<int>::max();
    const Row rows[] = {
        { 17, 100, 10, 5, 15 }, { 10, 100, 10, 5, 10 }, { 100, 100, 10, 5, 100 }, { 99, 100, 10, 7, 94 },
        { 17, 100, 10, noStep, 17 }, { -7, 0, -20, 5, -10 }, { 17, 100, 10, 0, 17 },
    };
    for (const auto& row : rows)
        EXPECT_EQ (XsnapToStep (row.value, row.high, row.low, row.step), row.snapped) << row.value << " " << row.step;
}
