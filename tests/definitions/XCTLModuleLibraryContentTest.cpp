/*
 * Loads the control-logic library once for the whole suite and compares its kinds, parameters,
 * texts and IO pins with two tables included as array rows. The loaded library is static state
 * which the tests read but do not change; the check for a silent load uses a second, local
 * library. Definitions are reached through helpers that throw when an id is missing, so a lost row
 * fails the test with its ids in the message. Two further checks write text to the test home and
 * let a command-line tool judge it, and they skip when that tool is not installed.
 */
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "definitions/XCTLDefinitionLibrary.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <set>

namespace ctlmodulelibrarycontenttest
{

// The embedded control-logic module library: every kind, every parameter
// with its value model and texts, the two long text lists, the Lua template
// and the IO points of each kind.
namespace
{
    // The included rows fill the fields by position, so reordering the fields here means
    // reordering the columns of the table too.
    struct KindRow
    {
        int id;
        const char* name;
        const char* description;
        const char* category1;
        int displayOrder;
        // Letters tested one by one with contains: H for hidden, S for signal source, O for signal
        // output. Their order is free, and an empty text means that none of the three applies.
        const char* flags;
    };
    const KindRow kindRows[] = {
#include "data/CTLModuleKinds.inc"
    };

    struct ParameterRow
    {
        int moduleId, parameterId;
        const char* name;
        // Minimum, maximum and step are compared for int rows only. Bool rows must have 0, 1 and 1
        // whatever stands here, and the range is not looked at for other types. Precision is
        // compared for each row.
        int valueType, minimum, maximum, step, precision;
        const char* unit;
        // Read as a number for int rows and as true for a bool row when it is exactly "1". It is
        // not consulted for double and string rows.
        const char* defaultText;
        int moduleType;
        bool perChannel;
        // Above 0 it takes the place of the texts: the parameter must then offer this many
        // choices, and their wording is left to the tests of the long lists.
        int longTextCount;
        // The text at index i belongs to value i, counted from 0. Without texts, and with a
        // longTextCount of 0, the parameter must report that it has no value texts.
        std::vector<const char*> texts;
    };
    const std::vector<ParameterRow> parameterRows = {
#include "data/CTLModuleParameters.inc"
    };

    constexpr const char* kResource = "BernowCTLComponentConf_xml";

    class CTLLibraryContent : public ::testing::Test
    {
    protected:
        // The result of the load is kept instead of being asserted here; the first test checks it.
        static void SetUpTestSuite()
        {
            library = new XCTLDefinitionLibrary();
            loaded = library->XloadLibraryXML (kResource);
        }

        static void TearDownTestSuite()
        {
            delete library;
            library = nullptr;
        }

        // The cast gives null both for an unknown id and for a definition of another type, so
        // either case ends in the exception. GoogleTest reports that as a failure of the running
        // test, and callers can use the reference without a null check.
        static const XDSPModuleDefinition& module (int id)
        {
            auto* m = dynamic_cast<XDSPModuleDefinition*> (library->XgetDefinition (id));
            if (m == nullptr)
                throw std::runtime_error ("no module " + std::to_string (id));
            return *m;
        }

        // Looks the module up first, so an unknown module is reported as such and not as a missing
        // parameter.
        static const XParameterDefinition& parameter (int moduleId, int parameterId)
        {
            auto* p = module (moduleId).XgetParameterDefinition (parameterId);
            if (p == nullptr)
                throw std::runtime_error ("no parameter " + std::to_string (moduleId) + "/" + std::to_string (parameterId));
            return *p;
        }

        // Takes the bytes up to the first zero, or the whole size when there is none, so a
        // terminator counted in the size does not end up in the text. A missing resource gives an
        // empty string, which the caller must check.
        static std::string resourceText()
        {
            int size = 0;
            const char* data = XResources::XgetNamedResource (kResource, size);
            return data == nullptr ? std::string() : std::string (data, strnlen (data, (size_t) size));
        }

        // Static because GoogleTest makes a new fixture object for each test, while the library
        // has to outlive them until the suite is torn down.
        static inline XCTLDefinitionLibrary* library = nullptr;
        static inline bool loaded = false;
    };

    juce::File writeTemp (const juce::String& name, const juce::String& text)
    {
        auto file = morixtest::testHome().getChildFile (name);
        // Replaces a file of the same name, written as UTF-8 without a byte order mark and with
        // plain LF line ends.
        file.replaceWithText (text, false, false, "\n");
        return file;
    }

    // Runs a command, giving its exit status and its combined output.
    int run (const std::string& command, std::string& output)
    {
        // Emptied first, so that one string can serve several runs and holds the output of the
        // last one.
        output.clear();
        if (auto* pipe = popen ((command + " 2>&1").c_str(), "r"))
        {
            char buffer[512];
            // Reads at most 511 characters a turn; a longer line arrives in pieces that the append
            // joins again.
            while (fgets (buffer, sizeof (buffer), pipe) != nullptr)
                output += buffer;
            // This is the wait status and not the bare exit code: a command that exits with 1
            // gives 256 on Linux. Compare it with 0 and nothing else.
            return pclose (pipe);
        }
        // Differs from 0, so a tool lookup whose pipe cannot be opened counts as not installed.
        return -1;
    }
}

TEST_F (CTLLibraryContent, loads_every_kind_silently_and_holds_exactly_the_kinds_of_the_table)
{
    EXPECT_TRUE (loaded);
    {
        // The suite's own load ran before this capture existed, so a fresh library is loaded while
        // it listens.
        deftest::LogCapture log (4);
        XCTLDefinitionLibrary again;
        EXPECT_TRUE (again.XloadLibraryXML (kResource));
        const auto lines = log.lines();
        // The streamed part runs only when the expectation fails, so front is not called on an
        // empty list.
        EXPECT_TRUE (lines.empty()) << lines.front();
    }
    std::set<int> expected, actual;
    for (const auto& row : kindRows)
        expected.insert (row.id);
    for (int id : library->XgetDefinitionIDList())
        actual.insert (id);
    // A set drops repeated ids, so a kind entered twice in a table of 60 rows would leave 59 here
    // and fail.
    EXPECT_EQ (expected.size(), 60u);
    EXPECT_EQ (actual, expected);

    for (const auto& row : kindRows)
    {
        SCOPED_TRACE (row.id);
        const auto& m = module (row.id);
        const juce::String flags (row.flags);
        EXPECT_EQ (m.XgetName(), row.name);
        // Compares addresses: the lookup by name must lead to the very object found by id, which
        // two kinds of the same name could not both satisfy.
        EXPECT_EQ (library->XgetDefinition (juce::String (row.name)), &m);
        EXPECT_EQ (m.XgetDescription(), row.description);
        EXPECT_EQ (m.XgetCategory1(), row.category1);
        EXPECT_EQ (m.XgetDisplayOrder(), row.displayOrder);
        EXPECT_EQ (m.XisHidden(), flags.contains ("H"));
        EXPECT_EQ (m.XisSignalSource(), flags.contains ("S"));
        EXPECT_EQ (m.XisSignalOutput(), flags.contains ("O"));
        EXPECT_EQ (m.XgetImage(), "comp_bernow.png");
        EXPECT_EQ (m.XgetDragCursor(), "cursor_dsp.cur");
        EXPECT_EQ (m.XgetDragType(), "BernowDSPTreeItem");
        // Nothing of the DSP side: no costs, filters, bands or delays.
        for (int family = 0; family < XDSPModuleDefinition::kNumFamilies; ++family)
            EXPECT_EQ (m.XgetMIPSBase (family) + m.XgetMemoryBase (family, 0) + m.XgetPerCoreLimit (family), 0);
        EXPECT_TRUE (m.XgetSupportedProcessors().isEmpty() && m.XgetExcludedProcessors().isEmpty()
                     && m.XgetExcludedSamplingRates().isEmpty());
        EXPECT_TRUE (m.XgetFrequencyBands().isEmpty() && m.XgetDelays().isEmpty());
    }
    EXPECT_TRUE (module (850000).XisHidden());
}

TEST_F (CTLLibraryContent, every_parameter_has_the_value_model_of_the_table)
{
    // Guards the loop below, which would pass just as well over a table that had lost rows.
    EXPECT_EQ (parameterRows.size(), 197u);
    // Collects the ids in row order, for the comparison with each module's own list at the end.
    std::map<int, std::vector<int>> idsByModule;
    for (const auto& row : parameterRows)
    {
        SCOPED_TRACE (std::to_string (row.moduleId) + "/" + std::to_string (row.parameterId) + " " + row.name);
        idsByModule[row.moduleId].push_back (row.parameterId);
        const auto& p = parameter (row.moduleId, row.parameterId);
        EXPECT_NE (dynamic_cast<const XCTLParameterDefinition*> (&p), nullptr);
        EXPECT_EQ (p.XgetName(), row.name);
        EXPECT_EQ (p.XgetValueType(), row.valueType);
        EXPECT_EQ (p.XgetModuleType(), row.moduleType);
        EXPECT_EQ (p.XgetDuplicatePolicy(),
                   row.perChannel ? XParameterDefinition::policyChannel : XParameterDefinition::policyModule);
        EXPECT_TRUE (p.XisNotInPreset());
        EXPECT_EQ (p.XgetUnit(), row.unit);
        EXPECT_EQ (p.XgetPrecision(), row.precision);

        const auto& value = p.XgetDefaultValue();
        const juce::String defaultText (row.defaultText);
        switch (row.valueType)
        {
            case XParameterDefinition::valueInt:
                EXPECT_EQ (p.XgetMin(), row.minimum);
                EXPECT_EQ (p.XgetMax(), row.maximum);
                EXPECT_EQ (p.XgetStep(), row.step);
                // Asks for the stored type. A default kept as the string "5" would still convert
                // to 5 on the next line, but fails here.
                EXPECT_TRUE (value.isInt());
                EXPECT_EQ ((int) value, defaultText.getIntValue());
                break;
            case XParameterDefinition::valueBool:
                EXPECT_EQ (p.XgetMin(), 0);
                EXPECT_EQ (p.XgetMax(), 1);
                EXPECT_EQ (p.XgetStep(), 1);
                EXPECT_TRUE (value.isBool());
                EXPECT_EQ ((bool) value, defaultText == "1");
                break;
            case XParameterDefinition::valueDouble:
                EXPECT_TRUE (value.isDouble());
                EXPECT_EQ ((double) value, 0.0);
                break;
            case XParameterDefinition::valueString:
                // A script may have a default that is not empty; the Lua template test reads such
                // a default from parameter 0 of 800800.
                if (juce::String (row.name) != "Script Body")
                    EXPECT_EQ (value.toString(), "");
                break;
            default:
                break;
        }

        if (row.longTextCount > 0)
        {
            EXPECT_TRUE (p.XhasValueTexts());
            EXPECT_EQ (p.XgetChoiceTexts().size(), row.longTextCount);
        }
        else
        {
            EXPECT_EQ (p.XhasValueTexts(), ! row.texts.empty());
            juce::StringArray expected;
            for (auto* t : row.texts)
                expected.add (t);
            // Checks the lookup by value, while the comparison after it checks the whole list, so
            // a surplus choice is found too.
            for (int i = 0; i < expected.size(); ++i)
                EXPECT_EQ (p.XgetValueText (i), expected[i]);
            if (! expected.isEmpty())
                EXPECT_EQ (p.XgetChoiceTexts(), expected);
        }
    }
    for (const auto& [moduleId, ids] : idsByModule)
    {
        const auto& list = module (moduleId).XgetParameterIDList();
        // The comparison is ordered: ids 0, 1, 2 in the table against 0, 2, 1 in the library fail,
        // as does an extra parameter on either side.
        EXPECT_EQ (std::vector<int> (list.begin(), list.end()), ids) << moduleId;
    }
    // Kinds without parameters in the table have none in the library.
    for (const auto& row : kindRows)
        if (idsByModule.count (row.id) == 0)
            EXPECT_TRUE (module (row.id).XgetParameterIDList().isEmpty()) << row.id;
}

TEST_F (CTLLibraryContent, the_terminate_byte_texts_name_each_byte)
{
    const auto& p = parameter (800408, 4);
    // The value is the byte itself, shown as two lower-case hex digits: 235 is 14 * 16 + 11, hence
    // 0xeb. Many printable bytes add their character in brackets, as 0x41 does with A, but quotes,
    // the ampersand and the round brackets stay bare, as do 0x7f and the higher bytes tried here.
    const std::vector<std::pair<int, const char*>> cases {
        { 0, "0x00 (null)" }, { 10, "0x0a (<LF>)" }, { 13, "0x0d (<CR>)" }, { 0x20, "0x20 ( )" }, { 0x21, "0x21 (!)" },
        { 0x22, "0x22" }, { 0x26, "0x26" }, { 0x27, "0x27" }, { 0x28, "0x28" }, { 0x29, "0x29" }, { 0x2a, "0x2a (*)" },
        { 0x3c, "0x3c (<)" }, { 0x41, "0x41 (A)" }, { 0x7e, "0x7e (~)" }, { 0x7f, "0x7f" }, { 1, "0x01" },
        { 235, "0xeb" }, { 255, "0xff" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ (p.XgetValueText (value), text) << value;
    EXPECT_EQ (p.XgetChoiceTexts().size(), 256);
}

TEST_F (CTLLibraryContent, output_number_of_bytes_offers_21_choices)
{
    const auto& p = parameter (800505, 3);
    // Fatal on purpose, because the loops below index the list up to 20.
    ASSERT_EQ (p.XgetChoiceTexts().size(), 21);
    EXPECT_EQ (p.XgetChoiceTexts()[0], "Variable (value width)");
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ (p.XgetChoiceTexts()[n], juce::String (n));
    // Ids run from 1 to 21, one above the index: "4" is at index 4 and has id 5. Id 0 stays
    // unused, which a JUCE combo box would take as no selection.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ (p.XgetChoiceIDs()[i], i + 1);
}

TEST_F (CTLLibraryContent, the_lua_template_is_a_script_the_lua_compiler_accepts)
{
    const auto script = parameter (800800, 0).XgetDefaultValue().toString();
    // Needs its own check, since addLines splits at CR LF as well and the line count would not
    // show the difference.
    EXPECT_FALSE (script.containsChar ('\r'));
    juce::StringArray lines;
    lines.addLines (script);
    EXPECT_EQ (lines.size(), 33);
    for (const char* needle : { "local InTable = ...", "local OutTable = {}", "local DebugMessage = ''", "InTable['1_Logic']",
                                "InTable['2_Numeric']", "InTable['3_Binary']", "OutTable['1_Logic']", "OutTable['2_Numeric']",
                                "OutTable['3_Binary']" })
        EXPECT_TRUE (script.contains (needle)) << needle;
    EXPECT_EQ (lines[lines.size() - 1], "return OutTable, DebugMessage;");

    std::string output;
    // The shell answers with a status other than 0 when the tool is not on its path. The text
    // checks above have run by then, so their failures count even when the rest is skipped.
    if (run ("command -v luac5.4", output) != 0)
        GTEST_SKIP() << "luac5.4 is not installed (scripts/install-deps.sh installs it)";
    const auto file = writeTemp ("template.lua", script);
    // With -p the compiler only parses and writes no output file.
    EXPECT_EQ (run ("luac5.4 -p '" + file.getFullPathName().toStdString() + "'", output), 0) << output;
    // The check itself catches a broken script.
    const auto broken = writeTemp ("broken.lua", script.replace ("return OutTable", "return (OutTable"));
    // The replacement opens a bracket that nothing closes, "return (OutTable, DebugMessage;", so
    // the parser has to refuse it.
    EXPECT_NE (run ("luac5.4 -p '" + broken.getFullPathName().toStdString() + "'", output), 0);
}

TEST_F (CTLLibraryContent, every_kind_but_the_hardware_and_the_script_has_control_logic_pins)
{
    for (const auto& row : kindRows)
    {
        SCOPED_TRACE (row.id);
        const auto& m = module (row.id);
        int inputs = 0, outputs = 0;
        for (int g = 0; g < XConnectivityObjectDefinition::kNumGroups; ++g)
            for (int t = 0; t < XConnectivityObjectDefinition::kNumTypes; ++t)
            {
                const int in = m.XgetIOCount (g, t, 0), out = m.XgetIOCount (g, t, 1);
                // Index 0 counts inputs and 1 outputs; the third direction must stay empty for
                // control-logic kinds.
                EXPECT_EQ (m.XgetIOCount (g, t, 2), 0);
                if (in + out > 0)
                {
                    EXPECT_TRUE (t >= 17 && t <= 19) << "type " << t;
                    EXPECT_TRUE (g <= 2) << "group " << g;
                }
                inputs += in;
                outputs += out;
            }
        // The hardware pseudo-module has no IO; the Lua script's points are all user-defined.
        if (row.id == 850000 || row.id == 800800)
        {
            // Checked before the continue, so a pin added to one of these two kinds fails here
            // instead of passing unseen.
            EXPECT_EQ (inputs + outputs, 0);
            continue;
        }
        EXPECT_GT (inputs + outputs, 0);
        EXPECT_FALSE (m.XgetAllowedInputCounts().isEmpty());
        const juce::String flags (row.flags);
        // The flags narrow the sum check above: a source needs at least one output and an output
        // kind at least one input. A kind without either flag may have its pins on one side only.
        if (flags.contains ("S"))
            EXPECT_GT (outputs, 0);
        if (flags.contains ("O"))
            EXPECT_GT (inputs, 0);
    }
}

TEST_F (CTLLibraryContent, pins_follow_the_kinds_value_kinds_and_channel_counts)
{
    struct Case { int id; int group, type, direction, count; const char* label0; };
    // Direction 0 is an input and 1 an output. The row for 800108 thus asks for three logic inputs
    // of which the first is labelled "Set"; labels after the first are not compared.
    const Case cases[] = {
        { 800100, 1, 17, 0, 1, "" },           // AND: per-channel logic input
        { 800100, 2, 17, 1, 1, "" },           //      one logic output
        { 800302, 0, 18, 1, 1, "Condition #" }, // NIF: fixed numeric output, then per-channel logic
        { 800302, 1, 17, 1, 1, "" },
        { 800004, 0, 19, 0, 1, "Tx" },
        { 800004, 1, 17, 1, 2, "Connecting" },
        { 800108, 1, 17, 0, 3, "Set" },
        { 800307, 0, 18, 1, 2, "Result" },
        { 800505, 1, 18, 0, 1, "" },
        { 800505, 1, 19, 1, 1, "" },
    };
    for (const auto& c : cases)
    {
        const auto& m = module (c.id);
        EXPECT_EQ (m.XgetIOCount (c.group, c.type, c.direction), c.count) << c.id;
        EXPECT_EQ (m.XgetIOName (c.group, c.type, c.direction, 0), c.label0) << c.id;
    }
    // Only the two ends, 2 and 64, are compared for this kind, not the steps between them.
    EXPECT_EQ (module (800100).XgetAllowedInputCounts().getFirst(), 2);
    EXPECT_EQ (module (800100).XgetAllowedInputCounts().getLast(), 64);
    EXPECT_EQ (module (800309).XgetAllowedInputCounts(), juce::Array<int> ({ 1 }));
    EXPECT_EQ (module (800104).XgetAllowedInputCounts().size(), 64);
}

TEST_F (CTLLibraryContent, the_file_keeps_the_raw_less_than_sign_that_only_the_lenient_reader_accepts)
{
    const auto text = resourceText();
    ASSERT_FALSE (text.empty());
    // XML wants this sign escaped inside an attribute value, so a strict parser stops at it.
    EXPECT_NE (text.find ("STR_10=\"0x0a (<LF>)\""), std::string::npos);
    std::string output;
    if (run ("command -v xmllint", output) != 0)
        GTEST_SKIP() << "xmllint is not installed";
    const auto file = writeTemp ("ctl.xml", juce::String::fromUTF8 (text.data(), (int) text.size()));
    EXPECT_NE (run ("xmllint --noout '" + file.getFullPathName().toStdString() + "'", output), 0);
    // The status alone could stem from another error; the message shows that this sign is what the
    // tool objects to.
    EXPECT_NE (output.find ("Unescaped '<' not allowed in attributes values"), std::string::npos) << output;
}

// Stands outside the fixture and reads its resource directly, so it does not depend on the
// control-logic library.
TEST (XAWDSPModuleLibraryFile, is_well_formed_xml)
{
    int size = 0;
    const char* data = XResources::XgetNamedResource ("BernowAWDSPComponentConf_xml", size);
    ASSERT_NE (data, nullptr);
    std::string output;
    if (run ("command -v xmllint", output) != 0)
        GTEST_SKIP() << "xmllint is not installed";
    const auto file = writeTemp ("aw.xml", juce::String::fromUTF8 (data, (int) strnlen (data, (size_t) size)));
    EXPECT_EQ (run ("xmllint --noout '" + file.getFullPathName().toStdString() + "'", output), 0) << output;
}

} // namespace ctlmodulelibrarycontenttest
