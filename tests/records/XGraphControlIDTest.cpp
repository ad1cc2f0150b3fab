/*
 * Checks how a graph descriptor chooses which attributes of a GRAPH_CONTROL element to read, and
 * what it writes back. The tests load one element that carries a distinct value in each parameter
 * attribute, so a value in the result tells which attribute it came from. The graph type decides
 * the choice, and a type already held before loading changes it. Further tests cover narrowing of
 * large numbers, omission of unset values, XML escaping, a stream that fails part way, and
 * copying.
 */
#include "records/XGraphControlID.h"
#include "ParameterIDTestSupport.h"
#include <array>
#include <functional>

namespace graphcontrolidtest
{

using paramtest::parse;
using paramtest::written;

namespace
{
    using G = XGraphControlID;

    // Every attribute a type may read, each with a value of its own.
    const char* const allAttributes =
        R"( GRAPH_MODULE_ID="7" GRAPH_MODULE_DEF_NAME="EQ" GRAPH_GAIN_PARAM_ID="10" GRAPH_FREQ_PARAM_ID="11")"
        R"( GRAPH_BAND_PARAM_ID="12" GRAPH_SLOPE_PARAM_ID="13" GRAPH_ANGLE_PARAM_ID="14" GRAPH_BYPASS_PARAM_ID="15")"
        R"( GRAPH_TYPE_PARAM_ID="16" GRAPH_NUM_BAND="4")"
        R"( GRAPH_HP_FREQ_PARAM_ID="31" GRAPH_HP_SLOPE_PARAM_ID="33" GRAPH_HP_BYPASS_PARAM_ID="35" GRAPH_HP_TYPE_PARAM_ID="36")"
        R"( GRAPH_LP_FREQ_PARAM_ID="41" GRAPH_LP_SLOPE_PARAM_ID="43" GRAPH_LP_BYPASS_PARAM_ID="45" GRAPH_LP_TYPE_PARAM_ID="46")";

    // Only the type differs between the elements built here, so a difference in what is loaded
    // comes from the type alone. The type is passed as text, which lets a test give values outside
    // the table, such as "-1" or "100".
    std::unique_ptr<juce::XmlElement> element (const juce::String& type)
    {
        return parse ("<GRAPH_CONTROL GRAPH_TYPE=\"" + type + "\"" + allAttributes + "/>");
    }

    // The expected values stand in the order of XGraphParameter: gain, frequency, band, slope,
    // angle, bypass, type. An added role changes the array's size as well as the loop's end.
    void expectParameters (const G& g, std::array<int, G::XGRAPH_PARAMETER_COUNT> expected, const std::string& context)
    {
        for (int role = 0; role < G::XGRAPH_PARAMETER_COUNT; ++role)
            EXPECT_EQ (g.XgetParameter ((G::XGraphParameter) role), expected[(size_t) role]) << context << " role " << role;
    }

    // Gives the attributes alone, without tags, which is why the expected texts begin with a
    // space. Callers wrap the text in a GRAPH_CONTROL element when they want to parse it again.
    std::string saved (const G& g)
    {
        bool ok = false;
        auto text = written ([&] (auto& out) { return g.XsaveXMLAttributes (out); }, &ok);
        EXPECT_TRUE (ok);
        return text;
    }
}

TEST (XGraphControlID, NewDescriptor)
{
    G g;
    EXPECT_EQ (g.XgetGraphType(), 0);
    EXPECT_EQ (g.XgetModuleID(), 0);
    EXPECT_EQ (g.XgetModuleDefinitionName(), "");
    // Unset is -1, not 0, because 0 can be a real parameter number and is written as one.
    expectParameters (g, { -1, -1, -1, -1, -1, -1, -1 }, "new");
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ (g.XgetFixedNumber (n), -1);
    EXPECT_EQ (g.XgetNumberOfBands(), 0);
    EXPECT_EQ (written ([&] (auto& out) { return g.XsaveXML (out); }),
               "\n<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"0\" GRAPH_MODULE_DEF_NAME=\"\">\n</GRAPH_CONTROL>");
}

// In a row, -1 means that the type ignores an attribute although the element has it. Type 5, for
// example, takes 11, 13, 15 and 16 but not the gain 10, the band 12 or the angle 14. Types 5 and 6
// also end with one band although GRAPH_NUM_BAND is 4. Types 8 and 9 take no parameters and set
// fixed numbers instead.
TEST (XGraphControlID, TypeTable)
{
    // gain, frequency, band, slope, angle, bypass, type; fixed numbers 1 to 5; bands
    const struct { int type; std::array<int, 7> parameters; std::array<int, 5> fixed; int bands; } rows[] = {
        { 0, { 10, 11, 12, -1, -1, 15, -1 }, { -1, -1, -1, -1, -1 }, 4 },
        { 1, { 10, 11, 12, -1, -1, 15, -1 }, { -1, -1, -1, -1, -1 }, 4 },
        { 2, { 10, 11, 12, -1, -1, 15, -1 }, { -1, -1, -1, -1, -1 }, 4 },
        { 3, { -1, 11, -1, -1, 14, 15, -1 }, { -1, -1, -1, -1, -1 }, 4 },
        { 4, { -1, 11, 12, -1, -1, 15, -1 }, { -1, -1, -1, -1, -1 }, 4 },
        { 5, { -1, 11, -1, 13, -1, 15, 16 }, { -1, -1, -1, -1, -1 }, 1 },
        { 6, { -1, 11, -1, 13, -1, 15, 16 }, { -1, -1, -1, -1, -1 }, 1 },
        { 7, { 10, -1, -1, -1, -1, 15, -1 }, { -1, -1, -1, -1, -1 }, 4 },
        { 8, { -1, -1, -1, -1, -1, -1, -1 }, { 0, 1, 3, 4, -1 }, 4 },
        { 9, { -1, -1, -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, 6 }, 4 },
    };
    for (const auto& row : rows)
    {
        G g;
        auto e = element (juce::String (row.type));
        ASSERT_NE (e, nullptr);
        EXPECT_TRUE (g.XloadXML (*e));
        const auto context = "type " + std::to_string (row.type);
        EXPECT_EQ (g.XgetGraphType(), row.type) << context;
        EXPECT_EQ (g.XgetModuleID(), 7) << context;
        EXPECT_EQ (g.XgetModuleDefinitionName(), "EQ") << context;
        expectParameters (g, row.parameters, context);
        // Fixed numbers count from 1 but the array from 0, so number 5 is compared with element 4.
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ (g.XgetFixedNumber (n), row.fixed[(size_t) n - 1]) << context << " fixed " << n;
        EXPECT_EQ (g.XgetNumberOfBands(), row.bands) << context;
    }
}

// Here the type read lies outside 0 to 9 and the descriptor keeps its preset one. With 100 read, a
// held 6 takes the LP attributes (41, 43, 45, 46) and a held 5 the HP ones (31, 33, 35, 36). With
// -1 read, a held 0 takes the plain attributes but ends with 8 bands, not the 4 in the element.
// The last two rows take neither parameters nor bands, yet the module is still read.
TEST (XGraphControlID, HeldTypeReadsTheSecondAttributeSet)
{
    const struct { int preset; const char* typeRead; std::array<int, 7> parameters; int bands; } rows[] = {
        { 6, "100", { -1, 41, -1, 43, -1, 45, 46 }, 1 },
        { 5, "100", { -1, 31, -1, 33, -1, 35, 36 }, 1 },
        { 0, "-1", { 10, 11, 12, -1, -1, 15, -1 }, 8 },
        { 3, "10", { -1, -1, -1, -1, -1, -1, -1 }, 0 },
        { 9, "42", { -1, -1, -1, -1, -1, -1, -1 }, 0 },
    };
    for (const auto& row : rows)
    {
        G g;
        g.XsetGraphType (row.preset);
        auto e = element (row.typeRead);
        ASSERT_NE (e, nullptr);
        EXPECT_TRUE (g.XloadXML (*e));
        const auto context = "preset " + std::to_string (row.preset);
        EXPECT_EQ (g.XgetGraphType(), row.preset) << context;
        EXPECT_EQ (g.XgetModuleID(), 7) << context;
        EXPECT_EQ (g.XgetModuleDefinitionName(), "EQ") << context;
        expectParameters (g, row.parameters, context);
        EXPECT_EQ (g.XgetNumberOfBands(), row.bands) << context;
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ (g.XgetFixedNumber (n), -1) << context;
    }
}

TEST (XGraphControlID, ReadingNumbers)
{
    G g;
    auto e = parse (R"(<GRAPH_CONTROL GRAPH_MODULE_ID="65537" GRAPH_GAIN_PARAM_ID="65536" GRAPH_FREQ_PARAM_ID="x" GRAPH_NUM_BAND="257"/>)");
    ASSERT_NE (e, nullptr);
    g.XloadXML (*e);
    EXPECT_EQ (g.XgetGraphType(), 0);
    // 65537 is 0x10001, so its low 16 bits are 1; the gain's 65536 leaves 0 in the same way. The
    // band count keeps 8 bits, which turns 257 into 1.
    EXPECT_EQ (g.XgetModuleID(), 1);
    // Low 16 bits; an attribute that is there but not a number reads 0; an absent one stays unset.
    expectParameters (g, { 0, 0, -1, -1, -1, -1, -1 }, "numbers");
    EXPECT_EQ (g.XgetNumberOfBands(), 1);
}

TEST (XGraphControlID, Writing)
{
    // Each row starts from a new descriptor, so the first three attributes are present even when
    // nothing sets them. In the second row 32768 becomes -32768 as a signed 16-bit number, and a
    // negative parameter counts as unset. A band count of 0 is left out as well.
    const struct { const char* what; std::function<void (G&)> set; const char* expected; } rows[] = {
        { "gain 0 written, unset not", [] (G& g) { g.XsetParameter (G::XGAIN, 0); },
          R"( GRAPH_TYPE="0" GRAPH_MODULE_ID="0" GRAPH_MODULE_DEF_NAME="" GRAPH_GAIN_PARAM_ID="0")" },
        { "32767 written, 32768 not", [] (G& g) { g.XsetParameter (G::XFREQUENCY, 32767); g.XsetParameter (G::XBAND, (juce::int16) (juce::uint16) 32768); },
          R"( GRAPH_TYPE="0" GRAPH_MODULE_ID="0" GRAPH_MODULE_DEF_NAME="" GRAPH_FREQ_PARAM_ID="32767")" },
        { "every role in order", [] (G& g) { for (int r = 0; r < G::XGRAPH_PARAMETER_COUNT; ++r) g.XsetParameter ((G::XGraphParameter) r, (juce::int16) (r + 1)); },
          R"( GRAPH_TYPE="0" GRAPH_MODULE_ID="0" GRAPH_MODULE_DEF_NAME="" GRAPH_GAIN_PARAM_ID="1" GRAPH_FREQ_PARAM_ID="2")"
          R"( GRAPH_BAND_PARAM_ID="3" GRAPH_SLOPE_PARAM_ID="4" GRAPH_ANGLE_PARAM_ID="5" GRAPH_BYPASS_PARAM_ID="6" GRAPH_TYPE_PARAM_ID="7")" },
        { "bands, module, escaped name", [] (G& g) { g.XsetGraphType (-3); g.XsetModuleID (65535); g.XsetModuleDefinitionName ("A&B \"x\" <y>"); g.XsetNumberOfBands (255); },
          R"( GRAPH_TYPE="-3" GRAPH_MODULE_ID="65535" GRAPH_MODULE_DEF_NAME="A&amp;B &quot;x&quot; &lt;y&gt;" GRAPH_NUM_BAND="255")" },
    };
    for (const auto& row : rows)
    {
        G g;
        row.set (g);
        EXPECT_EQ (saved (g), row.expected) << row.what;
    }

    // Type 8 writes back without parameters or fixed numbers; HP and LP names never appear.
    for (const char* type : { "8", "5" })
    {
        G g;
        auto e = element (type);
        ASSERT_NE (e, nullptr);
        g.XloadXML (*e);
        // Type 8 did load fixed numbers 0, 1, 3 and 4, but they have no attribute in the output.
        // Reading the type back sets them again, so leaving them out loses nothing for this type.
        const auto text = saved (g);
        EXPECT_EQ (text.find ("_HP_"), std::string::npos);
        EXPECT_EQ (text.find ("_LP_"), std::string::npos);
        if (std::string (type) == "8")
            EXPECT_EQ (text, R"( GRAPH_TYPE="8" GRAPH_MODULE_ID="7" GRAPH_MODULE_DEF_NAME="EQ" GRAPH_NUM_BAND="4")");
        else
            EXPECT_EQ (text, R"( GRAPH_TYPE="5" GRAPH_MODULE_ID="7" GRAPH_MODULE_DEF_NAME="EQ" GRAPH_FREQ_PARAM_ID="11")"
                             R"( GRAPH_SLOPE_PARAM_ID="13" GRAPH_BYPASS_PARAM_ID="15" GRAPH_TYPE_PARAM_ID="16" GRAPH_NUM_BAND="1")");

        // It reads back to the same text.
        auto back = parse (juce::String ("<GRAPH_CONTROL") + juce::String::fromUTF8 (text.c_str()) + "/>");
        ASSERT_NE (back, nullptr);
        G again;
        again.XloadXML (*back);
        EXPECT_EQ (saved (again), text);
    }

    G named;
    named.XsetModuleDefinitionName ("A&B \"x\" <y>");
    auto back = parse ("<GRAPH_CONTROL" + juce::String::fromUTF8 (saved (named).c_str()) + "/>");
    ASSERT_NE (back, nullptr);
    G again;
    again.XloadXML (*back);
    EXPECT_EQ (again.XgetModuleDefinitionName(), "A&B \"x\" <y>");

    G g;
    g.XsetParameter (G::XGAIN, 3);
    // The limit of 4 lets through the opening text and the three attributes that are written
    // first. The gain would come next and is refused, so neither it nor the closing text reaches
    // the stream.
    paramtest::LimitedStream out (4);
    EXPECT_FALSE (g.XsaveXML (out));
    EXPECT_EQ (out.taken, R"(
<GRAPH_CONTROL GRAPH_TYPE="0" GRAPH_MODULE_ID="0" GRAPH_MODULE_DEF_NAME="")");
}

TEST (XGraphControlID, CopyTakesEveryField)
{
    G source;
    auto e = element ("8");
    ASSERT_NE (e, nullptr);
    source.XloadXML (*e);
    // Type 8 never reads an angle, so this value shows that the copy takes the fields themselves
    // and not just those the type uses.
    source.XsetParameter (G::XANGLE, 9);
    G target;
    // The source has no gain, so the copy must replace this 1 with -1; a copy that skipped unset
    // values would leave it standing.
    target.XsetParameter (G::XGAIN, 1);
    target.XcopyFrom (&source);
    EXPECT_EQ (target.XgetGraphType(), 8);
    EXPECT_EQ (target.XgetModuleID(), 7);
    EXPECT_EQ (target.XgetModuleDefinitionName(), "EQ");
    expectParameters (target, { -1, -1, -1, -1, 9, -1, -1 }, "copy");
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ (target.XgetFixedNumber (n), source.XgetFixedNumber (n));
    EXPECT_EQ (target.XgetNumberOfBands(), 4);
    // Copying from null leaves the target as it was.
    target.XcopyFrom (nullptr);
    EXPECT_EQ (target.XgetGraphType(), 8);
}

} // namespace graphcontrolidtest
