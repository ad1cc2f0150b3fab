/*
 * Checks how a parameter definition turns its XML attributes into values, choices, number formats
 * and texts. Each test builds one or more attribute strings, passes them through load, which wraps
 * them in an element and calls XloadXML, and then reads the getters of the loaded object. Most
 * cases sit in small tables, and the attributes or inputs are streamed into the failure message so
 * that a failing row can be found. The tests share no parameter objects. The one process-wide
 * state touched is the C locale, which the last test changes and puts back.
 */
#include "core/util/XUtility.h"
#include "definitions/XModuleParameterDefinitions.h"
#include "DefinitionTestSupport.h"
#include <clocale>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace parameterdefinitiontest
{

// The value model: loading, choices, number formats, conversions, texts,
// snapping and the web range text.
namespace
{
    // Attributes are pasted into the tag as they stand, so callers write the quotes themselves and
    // must escape any XML special characters. A text that does not parse is reported together with
    // the attributes that caused it.
    std::unique_ptr<juce::XmlElement> element (const std::string& attributes, const char* tag = "DSP_PARAMETER")
    {
        auto xml = XUtility::XreadXmlText ("<" + juce::String (tag) + " " + juce::String (attributes) + "/>", "test");
        EXPECT_NE (xml, nullptr) << attributes;
        return xml;
    }

    // The element is destroyed when this returns, so whatever the tests read later has to come
    // from what XloadXML stored in the parameter. The template argument picks the definition
    // class; idOut receives the return value of XloadXML for tests that check the id.
    template <class Parameter = XDSPParameterDefinition>
    std::unique_ptr<Parameter> load (const std::string& attributes, int* idOut = nullptr)
    {
        auto parameter = std::make_unique<Parameter>();
        auto xml = element (attributes);
        const int id = parameter->XloadXML (xml.get());
        if (idOut != nullptr)
            *idOut = id;
        return parameter;
    }

    // Standard vectors let one EXPECT_EQ compare a whole list, and googletest prints both lists
    // when they differ.
    std::vector<std::string> texts (const juce::StringArray& a)
    {
        std::vector<std::string> out;
        for (auto& s : a)
            out.push_back (s.toStdString());
        return out;
    }

    std::vector<int> ints (const juce::Array<int>& a)
    {
        return { a.begin(), a.end() };
    }

    // Raw values are thousandths here: PRECISION 3 makes -60000 read as -60 and 20000 as 20. The
    // step of 100 raw units is 0.1, which is why the texts show one decimal and not three.
    const std::string threshold = "ID=\"0\" NAME=\"Threshold\" PRECISION=\"3\" D_MIN=\"-60000\" D_MAX=\"20000\" D_STEP=\"100\" UNIT=\"dBu\"";
}

TEST (XParameterDefinition, LoadDefaultsAndPlainAttributes)
{
    int id = -1;
    // Only NAME is given, so the getters below show the defaults: a range of 0 to 1 in steps of 1,
    // no decimals and value type 0.
    auto p = load ("NAME=\"Gain\"", &id);
    EXPECT_EQ (id, 0); // an absent id is parameter 0, and valid
    EXPECT_EQ (p->XgetName(), "Gain");
    EXPECT_EQ (p->XgetMax(), 1);
    EXPECT_EQ (p->XgetMin(), 0);
    EXPECT_EQ (p->XgetStep(), 1);
    EXPECT_EQ (p->XgetPrecision(), 0);
    EXPECT_EQ (p->XgetValueType(), 0);
    EXPECT_EQ ((int) p->XgetDefaultValue(), 0);
    EXPECT_EQ (p->XgetDuplicatePolicy(), 0);
    EXPECT_TRUE (p->XisCurrentValue());
    EXPECT_FALSE (p->XisNotInPreset());
    EXPECT_EQ (p->XgetMiniControlType(), 0);

    // Odd input is taken without an error: a PRECISION without digits reads as 0, MODTYPE 261
    // keeps 261 - 256 = 5, and a wholly negative range and a zero step are stored unchanged.
    auto q = load ("ID=\"0\" PRECISION=\"o\" MODTYPE=\"261\" UNIT=\"dB\" NOREAD=\"TRUE\" NO_PRESET=\"TRUE\" "
                   "NON_CURRENT_VALUE_PARAM=\"TRUE\" D_MAX=\"-5\" D_MIN=\"-9\" D_STEP=\"0\"", &id);
    EXPECT_EQ (id, 0);
    EXPECT_EQ (q->XgetPrecision(), 0);
    EXPECT_EQ (q->XgetModuleType(), 5); // kept in 8 bits
    EXPECT_EQ (q->XgetUnit(), "dB");
    EXPECT_TRUE (q->XisNotReadable());
    EXPECT_TRUE (q->XisNotInPreset());
    EXPECT_FALSE (q->XisCurrentValue());
    EXPECT_EQ (q->XgetMax(), -5);
    EXPECT_EQ (q->XgetMin(), -9);
    EXPECT_EQ (q->XgetStep(), 0);

    // 65539 is 65536 + 3, so 3 is left. The flag needs the upper-case text TRUE; lower-case true
    // leaves the parameter readable.
    auto r = load ("PRECISION=\"65539\" NOREAD=\"true\"");
    EXPECT_EQ (r->XgetPrecision(), 3); // kept in 16 bits
    EXPECT_EQ (r->XgetPrecision8(), 3);
    EXPECT_FALSE (r->XisNotReadable());
}

TEST (XParameterDefinition, DefaultValueByValueType)
{
    // The kind selects the check in the switch below. It equals VT except in the last row, where 9
    // leads to the default branch because value type 7 is expected to give a void default.
    struct Case { const char* attributes; int kind; juce::var expected; };
    juce::MemoryBlock ab;
    // Expected bytes for the text a-b0:1f. The separators are skipped, the digits pair up as ab
    // and 01, and the last f has no partner and is dropped. A lone 0 gives an empty block for the
    // same reason.
    ab.append ("\xab\x01", 2);
    const Case cases[] = {
        { "VT=\"0\" DEFAULT=\"  -42x\"", 0, -42 },
        { "VT=\"0\" DEFAULT=\"abc\"", 0, 0 },
        { "VT=\"1\" DEFAULT=\"1\"", 1, true },
        { "VT=\"1\" DEFAULT=\"0\"", 1, false },
        { "VT=\"1\" DEFAULT=\"TRUE\"", 1, false },
        { "VT=\"2\" DEFAULT=\"\"", 2, 0.0 },
        { "VT=\"2\" DEFAULT=\"-2.5\"", 2, -2.5 },
        { "VT=\"3\" DEFAULT=\"some text\"", 3, "some text" },
        { "VT=\"4\" DEFAULT=\"0\"", 4, juce::MemoryBlock() },
        { "VT=\"4\" DEFAULT=\"\"", 4, juce::MemoryBlock() },
        { "VT=\"4\" DEFAULT=\"a-b0:1f\"", 4, ab },
        { "VT=\"7\" DEFAULT=\"12\"", 9, juce::var() },
    };
    for (const auto& c : cases)
    {
        auto p = load (c.attributes);
        const auto& v = p->XgetDefaultValue();
        switch (c.kind)
        {
            // The type is checked before the value because a var converts silently: a bool or a
            // double could pass the integer comparison alone.
            case 0: EXPECT_TRUE (v.isInt()); EXPECT_EQ ((int) v, (int) c.expected) << c.attributes; break;
            case 1: EXPECT_TRUE (v.isBool()); EXPECT_EQ ((bool) v, (bool) c.expected) << c.attributes; break;
            case 2: EXPECT_TRUE (v.isDouble()); EXPECT_EQ ((double) v, (double) c.expected) << c.attributes; break;
            case 3: EXPECT_EQ (v.toString(), c.expected.toString()) << c.attributes; break;
            // ASSERT ends the test here, since the next line dereferences the pointer. Comparing
            // the Base64 texts covers both the length and the content of the blocks.
            case 4: ASSERT_NE (v.getBinaryData(), nullptr) << c.attributes;
                    EXPECT_EQ (v.getBinaryData()->toBase64Encoding(), c.expected.getBinaryData()->toBase64Encoding()) << c.attributes; break;
            default: EXPECT_TRUE (v.isVoid()) << c.attributes; break;
        }
    }
}

TEST (XParameterDefinition, DuplicatePolicyAndMiniControlTexts)
{
    // The match is exact: lower case, a trailing space or an empty text all fall back to 0, the
    // same code as NONE.
    const std::pair<const char*, int> policies[] = {
        { "NONE", 0 }, { "MODULE", 1 }, { "CHANNEL", 2 }, { "AUX", 3 }, { "AUX_CHNL0", 4 },
        { "CHANNEL_AUX", 5 }, { "module", 0 }, { "CHANNEL ", 0 }, { "", 0 },
    };
    for (auto [text, code] : policies)
        EXPECT_EQ (load (std::string ("DUPLICATE_POLICY=\"") + text + "\"")->XgetDuplicatePolicy(), code) << text;

    const std::pair<const char*, int> minis[] = {
        { "MINI_CONTROL_DIAL", 1 }, { "MINI_CONTROL_BUTTON", 2 }, { "MINI_CONTROL_DIAL_BUTTON", 3 },
        { "mini_control_dial", 0 }, { "DIAL", 0 },
    };
    for (auto [text, code] : minis)
        EXPECT_EQ (load (std::string ("MINI_CONTROL_TYPE=\"") + text + "\"")->XgetMiniControlType(), code) << text;
}

TEST (XParameterDefinition, DSPFlagsThirdPartyTypesAndAudioWeaverHandle)
{
    // THIRD_TYPE 258 is 256 + 2, so 2 remains, while the string type 3 fits and is unchanged.
    auto p = load ("MIC_PRE_PARAM=\"TRUE\" HW_LOGIC_OUT_PARAM=\"TRUE\" USB_CTL_PARAM=\"TRUE\" LIMIT=\"TRUE\" "
                   "THIRD_TOGGLE=\"TRUE\" THIRD_INC=\"TRUE\" THIRD_TYPE=\"258\" THIRD_STRING_TYPE=\"3\"");
    EXPECT_TRUE (p->XisMicPreParameter());
    EXPECT_TRUE (p->XisHWLogicOutParameter());
    EXPECT_TRUE (p->XisUSBControlParameter());
    EXPECT_TRUE (p->XisLimitParameter());
    EXPECT_TRUE (p->XisThirdPartyToggle());
    EXPECT_TRUE (p->XisThirdPartyIncrement());
    EXPECT_EQ (p->XgetThirdPartyType(), 2); // 8 bits
    EXPECT_EQ (p->XgetThirdPartyStringType(), 3);

    // Only the exact text TRUE sets a flag; True, 1 and true all leave it off.
    auto q = load ("MIC_PRE_PARAM=\"True\" LIMIT=\"1\" THIRD_TOGGLE=\"true\"");
    EXPECT_FALSE (q->XisMicPreParameter());
    EXPECT_FALSE (q->XisLimitParameter());
    EXPECT_FALSE (q->XisThirdPartyToggle());

    // The derived classes must still read the common attributes next to their own, hence D_MAX
    // beside HANDLE here and the typed DEFAULT in the next case.
    auto aw = load<XAWDSPParameterDefinition> ("ID=\"4\" HANDLE=\"gain.value\" OFFSET=\"12\" D_MAX=\"10\"");
    EXPECT_EQ (aw->XgetHandle(), "gain.value");
    EXPECT_EQ (aw->XgetMax(), 10);
    auto ctl = load<XCTLParameterDefinition> ("ID=\"2\" VT=\"3\" DEFAULT=\"x\"");
    EXPECT_EQ (ctl->XgetDefaultValue().toString(), "x");
}

TEST (XParameterDefinition, ChoicesFromValueTexts)
{
    // A value without a text keeps its place as an empty choice, so position and value stay in
    // step. Choice ids are the position plus one. XgetValueText differs from the list: for the
    // same gap it returns the number, "1".
    auto gap = load ("D_MIN=\"0\" D_MAX=\"3\" MAP_STR=\"TRUE\" STR_0=\"first\" STR_2=\"second\"");
    EXPECT_EQ (texts (gap->XgetChoiceTexts()), (std::vector<std::string> { "first", "", "second", "" }));
    EXPECT_EQ (ints (gap->XgetChoiceIDs()), (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ (gap->XgetValueText (0), "first");
    EXPECT_EQ (gap->XgetValueText (1), "1");
    EXPECT_EQ (gap->XgetValueText (2), "second");

    // Choices start at value 0 even though the minimum is -1, so there are two entries and not
    // three, and the text of -1 is its number.
    auto negative = load ("D_MIN=\"-1\" D_MAX=\"1\" MAP_STR=\"TRUE\" STR_0=\"a\" STR_1=\"b\"");
    EXPECT_EQ (texts (negative->XgetChoiceTexts()), (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ (ints (negative->XgetChoiceIDs()), (std::vector<int> { 1, 2 }));
    EXPECT_EQ (negative->XgetValueText (-1), "-1");

    // The highest key read is 256. STR_257 is ignored although 257 lies inside the range, and the
    // zero-padded STR_0256 does not replace the text of STR_256.
    auto far = load ("D_MIN=\"250\" D_MAX=\"300\" MAP_STR=\"TRUE\" STR_256=\"last\" STR_257=\"beyond\" STR_0256=\"padded\"");
    EXPECT_EQ (texts (far->XgetChoiceTexts()).back(), "last");
    EXPECT_EQ (far->XgetChoiceTexts().size(), 7); // 250..256
    EXPECT_EQ (far->XgetValueText (257), "257");

    // Lower-case true does not switch the value texts on, so STR_0 is ignored and the four whole
    // values 0 to 3 become the choices.
    auto lower = load ("D_MAX=\"3\" MAP_STR=\"true\" STR_0=\"x\"");
    EXPECT_FALSE (lower->XhasValueTexts());
    EXPECT_EQ (lower->XgetValueText (0), "0");
    EXPECT_EQ (lower->XgetChoiceTexts().size(), 4); // generated instead

    // There are more texts than the range allows: D_MAX 7 limits the choice list to eight entries,
    // yet the texts of 8, 9 and 10 can still be looked up by value. Only 11, which has no text,
    // falls back to its number.
    std::string micGain = "NAME=\"Mic Gain\" D_MIN=\"0\" D_MAX=\"7\" MAP_STR=\"TRUE\"";
    const char* gains[] = { "Line", "6dB", "12dB", "18dB", "24dB", "30dB", "36dB", "42dB", "Line", "30dB", "42dB" };
    for (int i = 0; i < 11; ++i)
        micGain += " STR_" + std::to_string (i) + "=\"" + gains[i] + "\"";
    auto mic = load (micGain);
    EXPECT_EQ (mic->XgetChoiceTexts().size(), 8);
    EXPECT_EQ (ints (mic->XgetChoiceIDs()).back(), 8);
    EXPECT_EQ (mic->XgetValueText (8), "Line");
    EXPECT_EQ (mic->XgetValueText (9), "30dB");
    EXPECT_EQ (mic->XgetValueText (10), "42dB");
    EXPECT_EQ (mic->XgetValueText (11), "11");
}

TEST (XParameterDefinition, GeneratedChoices)
{
    struct Case { const char* attributes; int count; };
    // A list is generated only for whole numbers with a minimum of 0 or more, a positive step and
    // at most 20 entries. 0 to 19 gives 20 entries, 0 to 20 would give 21 and so gives none, and 0
    // to 100 in tens gives 11. An empty attribute text uses the default range 0 to 1, hence 2.
    const Case cases[] = {
        { "D_MIN=\"0\" D_MAX=\"19\"", 20 },
        { "D_MIN=\"0\" D_MAX=\"20\"", 0 },
        { "D_MIN=\"1\" D_MAX=\"100\"", 0 },
        { "D_MIN=\"0\" D_MAX=\"19\" PRECISION=\"1\"", 0 },
        { "D_MIN=\"0\" D_MAX=\"19\" D_STEP=\"-1\"", 0 },
        { "D_MIN=\"0\" D_MAX=\"19\" D_STEP=\"0\"", 0 },
        { "D_MIN=\"-1\" D_MAX=\"5\"", 0 },
        { "D_MIN=\"5\" D_MAX=\"4\"", 0 },
        { "D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"10\"", 11 },
        { "", 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (load (c.attributes)->XgetChoiceTexts().size(), c.count) << c.attributes;

    auto p = load ("D_MIN=\"0\" D_MAX=\"19\"");
    EXPECT_EQ (p->XgetChoiceTexts()[0], "0");
    EXPECT_EQ (p->XgetChoiceTexts()[19], "19");
    EXPECT_EQ (ints (p->XgetChoiceIDs()).front(), 1);
    EXPECT_EQ (ints (p->XgetChoiceIDs()).back(), 20);
}

TEST (XParameterDefinition, NumberFormatFromPrecisionAndStep)
{
    struct Case { int precision; int step; const char* format; int decimals; };
    // Each trailing zero of the step removes one decimal from the precision: precision 3 with step
    // 100 leaves 3 - 2 = 1. A result above 3 falls back to no decimals, so precision 4 gives three
    // decimals with step 10 but none with step 1. A step of 0 removes nothing.
    const Case cases[] = {
        { 3, 1, "%.3f", 3 }, { 3, 100, "%.1f", 1 }, { 3, 1000, "%.0f", 0 }, { 4, 10, "%.3f", 3 },
        { 4, 1, "%.0f", 0 }, { 1, 5, "%.1f", 1 }, { 0, 1, "%.0f", 0 }, { 0, 0, "%.0f", 0 },
        { 2, 1, "%.2f", 2 }, { 3, 0, "%.3f", 3 }, { 65535, 1, "%.0f", 0 },
    };
    for (const auto& c : cases)
    {
        auto p = load ("PRECISION=\"" + std::to_string (c.precision) + "\" D_STEP=\"" + std::to_string (c.step) + "\"");
        EXPECT_EQ (p->XgetNumberFormat(), c.format) << c.precision << " " << c.step;
        EXPECT_EQ (p->XgetDecimals(), c.decimals) << c.precision << " " << c.step;
    }
    EXPECT_EQ (load (threshold)->XgetValueText (-60000), "-60.0");
}

TEST (XParameterDefinition, Conversions)
{
    auto p3 = load ("PRECISION=\"3\" D_STEP=\"1\"");
    auto p0 = load ("PRECISION=\"0\"");
    auto t = load (threshold); // decimals 1

    // Display to raw multiplies by ten to the precision and rounds halves upwards: 12.3456 becomes
    // 12345.6 and then 12346, 2.5 becomes 3, but -2.5 becomes -2 and not -3.
    EXPECT_EQ (p3->XgetRawValue (12.3456), 12346);
    EXPECT_EQ (p0->XgetRawValue (-2.5), -2);
    EXPECT_EQ (p0->XgetRawValue (2.5), 3);
    EXPECT_EQ (t->XgetRawValue (-60.0), -60000);

    struct Case { int raw; double display; };
    // Raw to display rounds to the shown decimals with halves away from zero, so -1250 is -1.25
    // and gives -1.3. That is a different rule from the raw conversion above, and also from the
    // value text, which shows -1.2 for the same raw value.
    const Case thresholdCases[] = { { -1234, -1.2 }, { -1250, -1.3 }, { 1250, 1.3 }, { 1249, 1.2 }, { 0, 0.0 } };
    for (const auto& c : thresholdCases)
        EXPECT_DOUBLE_EQ (t->XgetDisplayValue (c.raw), c.display) << c.raw;
    const Case wholeCases[] = { { -5, -5.0 }, { 7, 7.0 } };
    for (const auto& c : wholeCases)
        EXPECT_DOUBLE_EQ (p0->XgetDisplayValue (c.raw), c.display);
    auto p1 = load ("PRECISION=\"1\" D_STEP=\"10\""); // decimals 0: halves away from zero
    EXPECT_DOUBLE_EQ (p1->XgetDisplayValue (25), 3.0);
    EXPECT_DOUBLE_EQ (p1->XgetDisplayValue (-25), -3.0);
    EXPECT_DOUBLE_EQ (p1->XgetDisplayValue (-24), -2.0);

    // The scaled value only divides by the scale factor and is not rounded to the shown decimals:
    // -1234 stays -1.234.
    EXPECT_DOUBLE_EQ (p3->XgetScaledValue (-1234), -1.234);
    EXPECT_DOUBLE_EQ (p0->XgetScaledValue (17), 17.0);
    EXPECT_EQ (p3->XgetScaleFactor(), 1000);
    EXPECT_EQ (p0->XgetScaleFactor(), 1);
}

TEST (XParameterDefinition, RawValueSaturatesAndHugePrecisionIsSafe)
{
    constexpr int intMax = std::numeric_limits<int>::max();
    constexpr int intMin = std::numeric_limits<int>::min();
    auto p3 = load ("PRECISION=\"3\"");
    // The product is clamped before it becomes an int, because converting an out-of-range double
    // to int is undefined in C++. NaN has no nearest end of the range and gives 0.
    EXPECT_EQ (p3->XgetRawValue (1.0e12), intMax);
    EXPECT_EQ (p3->XgetRawValue (-1.0e12), intMin);
    EXPECT_EQ (p3->XgetRawValue (std::numeric_limits<double>::infinity()), intMax);
    EXPECT_EQ (p3->XgetRawValue (std::nan ("")), 0);

    // Ten to the 65535 exceeds even a double, so the factor is reported as the largest int. The
    // raw value of 0.5 is the full maximum and not half of it, so it does not come from the
    // clamped factor. Zero must still give 0.
    auto huge = load ("PRECISION=\"65535\" D_STEP=\"1\"");
    EXPECT_EQ (huge->XgetScaleFactor(), intMax);
    EXPECT_EQ (huge->XgetRawValue (0.5), intMax);
    EXPECT_EQ (huge->XgetRawValue (0.0), 0);
    EXPECT_EQ (huge->XgetValueText (5), "0");
    // Ten to the 12 fits a double but not an int, so the factor is clamped here as well.
    auto twelve = load ("PRECISION=\"12\"");
    EXPECT_EQ (twelve->XgetScaleFactor(), intMax);
}

TEST (XParameterDefinition, TextsAndEffectiveRange)
{
    auto t = load (threshold);
    EXPECT_EQ (t->XgetMinValueText(), "-60.0");
    EXPECT_EQ (t->XgetMaxValueText(), "20.0");
    EXPECT_EQ (t->XgetValueText (-1250), "-1.2"); // printf rounding of -1.25
    // The value is first limited to the parameter's own range and then formatted: -70000 becomes
    // -60000 and reads "-60.0". A value already inside, such as -1000 two lines down, is formatted
    // as it is.
    EXPECT_EQ (t->XgetValueTextAtLeastMin (-70000), "-60.0");
    EXPECT_EQ (t->XgetValueTextAtMostMax (30000), "20.0");
    EXPECT_EQ (t->XgetValueTextAtMostMax (-1000), "-1.0");

    // With value texts, the plain lookups return the text alone. The two limiting variants still
    // print numbers: -3 is raised to 0 and reads "0", not "LED".
    auto texts = load ("D_MIN=\"0\" D_MAX=\"1\" MAP_STR=\"TRUE\" STR_0=\"LED\" STR_1=\"Sink\" UNIT=\"x\"");
    EXPECT_EQ (texts->XgetValueText (1), "Sink"); // no unit
    EXPECT_EQ (texts->XgetMinValueText(), "LED");
    EXPECT_EQ (texts->XgetValueTextAtLeastMin (-3), "0"); // never a value text
    EXPECT_EQ (texts->XgetValueTextAtMostMax (5), "1");

    // A caller can narrow the range but not widen it: the larger minimum, the smaller maximum and
    // the larger step win. The largest int as step counts as no request, so the parameter's own
    // 100 is used.
    EXPECT_EQ (t->XgetEffectiveMin (-70000), -60000);
    EXPECT_EQ (t->XgetEffectiveMin (-1000), -1000);
    EXPECT_EQ (t->XgetEffectiveMax (30000), 20000);
    EXPECT_EQ (t->XgetEffectiveMax (0), 0);
    EXPECT_EQ (t->XgetEffectiveStep (50), 100);
    EXPECT_EQ (t->XgetEffectiveStep (500), 500);
    EXPECT_EQ (t->XgetEffectiveStep (std::numeric_limits<int>::max()), 100);
}

TEST (XParameterDefinition, SnapToStep)
{
    // Snapping works on the effective range and step, so the caller's limits count as well. A
    // value strictly inside goes down to the nearest grid point, counted from the effective
    // minimum, and is not rounded to the closer one.
    auto p = load ("D_MIN=\"0\" D_MAX=\"15000\" D_STEP=\"100\"");
    constexpr int intMax = std::numeric_limits<int>::max();
    struct Case { int value, callerMax, callerMin, callerStep, expected; };
    const Case cases[] = {
        { 1050, 20000, -100, 1, 1000 },
        { 0, 20000, -100, 1, 0 },
        { 15000, 20000, -100, 1, 15000 },
        { -20, 20000, -100, 1, -20 },     // below lo: unchanged
        { 1050, 20000, -100, 500, 1000 },
        { 1250, 20000, -100, 500, 1000 },
        { 1250, 20000, 50, 1, 1250 },     // grid anchored at lo = 50
        { 1249, 20000, 50, 1, 1150 },
        { 1050, 20000, -100, intMax, 1000 },
        { 1050, 1000, -100, 1, 1050 },    // at or above the caller's hi: unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ (p->XsnapValueToStep (c.value, c.callerMax, c.callerMin, c.callerStep), c.expected) << c.value << " " << c.callerStep;

    // Neither step is positive, so there is no grid to divide by and the value passes through
    // unchanged.
    auto zero = load ("D_MIN=\"-100\" D_MAX=\"100\" D_STEP=\"0\"");
    EXPECT_EQ (zero->XsnapValueToStep (33, 100, -100, -5), 33);
    // The distance from the minimum is 4294966647, which does not fit an int, so the calculation
    // needs a wider type. Whole steps cover 4294966000 of it, and adding the minimum gives
    // 2147482353.
    auto wide = load ("D_MIN=\"-2147483647\" D_MAX=\"2147483647\" D_STEP=\"1000\"");
    EXPECT_EQ (wide->XsnapValueToStep (2147483000, intMax, -intMax, 1), 2147482353);
}

TEST (XParameterDefinition, WebRangeDescription)
{
    // Two loaded parameters serve all rows. The table holds raw pointers to them, so both must
    // outlive the loop.
    auto logic = load ("NAME=\"Logic Output Mode\" D_MIN=\"0\" D_MAX=\"1\" D_STEP=\"1\" MAP_STR=\"TRUE\" STR_0=\"LED\" STR_1=\"Sink\"");
    auto plain = load (threshold);
    struct Case { XParameterDefinition* p; int count; juce::StringArray labels; const char* expected; };
    // Caller labels replace the parameter's own texts only when the count is positive, and the
    // shorter of count and list decides: 2 of three labels, or the single one when 5 are asked
    // for. Without value texts the labels are ignored.
    const Case cases[] = {
        { logic.get(), 0, {}, "max:1, min:0, step:1,\nmapStr:true, str:[\"LED\", \"Sink\"],\n" },
        { logic.get(), 2, { "On", "Off", "Other" }, "max:1, min:0, step:1,\nmapStr:true, str:[\"On\", \"Off\"],\n" },
        { logic.get(), 5, { "On" }, "max:1, min:0, step:1,\nmapStr:true, str:[\"On\"],\n" },
        { logic.get(), -1, { "On" }, "max:1, min:0, step:1,\nmapStr:true, str:[\"LED\", \"Sink\"],\n" },
        { plain.get(), 0, {}, "max:20000, min:-60000, step:100,\n" },
        { plain.get(), 2, { "a", "b" }, "max:20000, min:-60000, step:100,\n" },
        // User texts stay inside their script strings.
        { logic.get(), 2, { "say \"hi\"\\", juce::String::fromUTF8 ("a\nb\xe2\x80\xa8") },
          "max:1, min:0, step:1,\nmapStr:true, str:[\"say \\\"hi\\\"\\\\\", \"a\\nb\\u2028\"],\n" },
    };
    for (const auto& c : cases)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (c.p->XwriteWebRangeDescription (out, c.count, c.labels));
        EXPECT_EQ (out.toString().toStdString(), c.expected);
    }

    // A gap is written as the value's number, "1", unlike the choice list, which leaves such an
    // entry empty.
    auto gap = load ("D_MIN=\"0\" D_MAX=\"2\" MAP_STR=\"TRUE\" STR_0=\"a\" STR_2=\"c\"");
    juce::MemoryOutputStream out;
    EXPECT_TRUE (gap->XwriteWebRangeDescription (out, 0, {}));
    EXPECT_EQ (out.toString().toStdString(), "max:2, min:0, step:1,\nmapStr:true, str:[\"a\", \"1\", \"c\"],\n");
}

TEST (XParameterDefinition, TextsUnderAGermanLocale)
{
    // Copied into a string at once, because a later setlocale call may overwrite the buffer behind
    // the returned pointer.
    const std::string before = std::setlocale (LC_ALL, nullptr);
    if (std::setlocale (LC_ALL, "de_DE.utf8") == nullptr)
        GTEST_SKIP() << "no German locale installed";
    // Without this probe the test could pass simply because the locale change had no effect on
    // printf formatting.
    char probe[16];
    std::snprintf (probe, sizeof (probe), "%.1f", 1.5);
    EXPECT_STREQ (probe, "1,5"); // the locale is in force

    auto t = load (threshold);
    auto p3 = load ("PRECISION=\"3\" D_STEP=\"1\"");
    auto p2 = load ("PRECISION=\"2\" D_STEP=\"1\"");
    // Texts keep the decimal point although printf now writes a comma, and the DEFAULT text 2.5
    // further down is still read as a whole and not cut at the point.
    EXPECT_EQ (t->XgetValueText (-60000), "-60.0");
    EXPECT_EQ (p3->XgetValueText (12345), "12.345");
    EXPECT_EQ (p2->XgetValueText (-5), "-0.05");
    EXPECT_EQ (t->XgetValueTextAtLeastMin (-70000), "-60.0");
    auto fromDouble = load ("VT=\"2\" DEFAULT=\"2.5\"");
    EXPECT_EQ ((double) fromDouble->XgetDefaultValue(), 2.5);
    // The locale belongs to the process and would leak into later tests. The checks above are
    // EXPECT and not ASSERT, so a failure still reaches this line.
    std::setlocale (LC_ALL, before.c_str());
}

} // namespace parameterdefinitiontest
