/*
 * Checks the module definitions from two sides: the real library is loaded and compared with a
 * table, and short hand-written texts provoke the refusals. Loaded reads the library while it is
 * being constructed and then hands out modules by ID. Tests that look at messages create their log
 * capture before anything is loaded, since the messages come during the load.
 */
#include "definitions/XAWDSPModuleDefinition.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>
#include <map>

// Audio Weaver module definitions: the embedded library's three modules and
// their 34 parameters, lookup by handle, and the loader's refusals.
namespace
{
    // The rows come from an included data file and are filled in by position, so the order of
    // these fields must match the order of the columns there.
    struct ParameterRow
    {
        int moduleId, parameterId;
        const char* name;
        const char* handle;
        int minimum, maximum, defaultValue, step;
        const char* unit;
        int precision;
        bool perChannel;
    };
    const ParameterRow parameterRows[] = {
#include "data/AWDSPModuleParameters.inc"
    };

    constexpr const char* kResource = "BernowAWDSPComponentConf_xml";

    struct Loaded
    {
        XAWDSPDefinitionLibrary library;
        // Members are initialised in the order they are declared, so library must stay above ok,
        // whose initialiser already uses it.
        bool ok = library.XloadLibraryXML (kResource);

        const XAWDSPModuleDefinition& module (int id) const
        {
            // The cast gives null both for an unknown ID and for a definition of another type, so
            // one check covers the two. It throws because a fatal assertion cannot be used in a
            // function that returns a value.
            auto* m = dynamic_cast<XAWDSPModuleDefinition*> (library.XgetDefinition (id));
            if (m == nullptr)
                throw std::runtime_error ("no module " + std::to_string (id));
            return *m;
        }
    };

    // The module is returned whatever the load made of the text, so a test can inspect what
    // refused parameters left behind.
    std::unique_ptr<XAWDSPModuleDefinition> loadModule (const std::string& xml)
    {
        auto element = XUtility::XreadXmlText (juce::String (xml), "test");
        auto module = std::make_unique<XAWDSPModuleDefinition>();
        module->XloadXML (element.get());
        return module;
    }
}

TEST (XAWDSPModuleLibrary, loads_the_three_modules_silently)
{
    deftest::LogCapture log (4);
    Loaded loaded;
    EXPECT_TRUE (loaded.ok);
    EXPECT_TRUE (log.lines().empty());
    const struct { int id; const char* name; const char* description; const char* channel; } modules[] = {
        { 2057, "AW_TONE", "Tone", "" }, { 2068, "AW_SCALER", "Scaler", "trimGain" }, { 2155, "AW_METER", "Meter", "value" }
    };
    // Together with the lookups below, the count rules out a fourth module.
    EXPECT_EQ (loaded.library.XgetDefinitionIDList().size(), 3);
    for (const auto& m : modules)
    {
        const auto& d = loaded.module (m.id);
        EXPECT_EQ (d.XgetName(), m.name);
        EXPECT_EQ (d.XgetDescription(), m.description);
        EXPECT_EQ (d.XgetCategory1(), "");
        EXPECT_EQ (d.XgetChannelParameter(), m.channel);
    }
}

TEST (XAWDSPModuleLibrary, every_parameter_has_the_value_model_of_the_table)
{
    Loaded loaded;
    // IDs are gathered in table order and later compared as sequences, so the rows of a module
    // must stand in the order in which the library lists its parameters.
    std::map<int, std::vector<int>> idsByModule;
    int rows = 0;
    for (const auto& row : parameterRows)
    {
        SCOPED_TRACE (std::to_string (row.moduleId) + "/" + row.name);
        ++rows;
        idsByModule[row.moduleId].push_back (row.parameterId);
        const auto& m = loaded.module (row.moduleId);
        auto* p = m.XgetParameterDefinition (row.parameterId);
        ASSERT_NE (p, nullptr);
        // Compares addresses: both lookups must reach the same object, not merely equal ones.
        EXPECT_EQ (m.XgetParameterDefinitionByHandle (row.handle), p);
        EXPECT_EQ (p->XgetName(), row.name);
        EXPECT_EQ (p->XgetHandle(), row.handle);
        EXPECT_EQ (p->XgetMin(), row.minimum);
        EXPECT_EQ (p->XgetMax(), row.maximum);
        EXPECT_EQ ((int) p->XgetDefaultValue(), row.defaultValue);
        EXPECT_EQ (p->XgetStep(), row.step);
        EXPECT_EQ (p->XgetUnit(), row.unit);
        EXPECT_EQ (p->XgetPrecision(), row.precision);
        EXPECT_EQ (p->XgetValueType(), XParameterDefinition::valueInt);
        EXPECT_EQ (p->XgetDuplicatePolicy(), row.perChannel ? XParameterDefinition::policyChannel : XParameterDefinition::policyModule);
        // Times (precision 3, step 100) show one decimal, the rest none.
        EXPECT_EQ (p->XgetNumberFormat(), row.precision == 3 ? "%.1f" : "%.0f");
    }
    // Notices rows lost from or added to the included table, which the loop alone would accept.
    EXPECT_EQ (rows, 34);
    for (const auto& [id, ids] : idsByModule)
    {
        const auto& list = loaded.module (id).XgetParameterIDList();
        EXPECT_EQ (std::vector<int> (list.begin(), list.end()), ids);
    }
}

TEST (XAWDSPModuleLibrary, handles_match_exactly_and_per_module)
{
    Loaded loaded;
    const auto& scaler = loaded.module (2068);
    EXPECT_EQ (scaler.XgetParameterDefinitionByHandle ("trimGain"), scaler.XgetParameterDefinition (5));
    // Differs from the handle above only in the case of its first letter, and must not be found.
    EXPECT_EQ (scaler.XgetParameterDefinitionByHandle ("TrimGain"), nullptr);
    // All three modules use this handle for their parameter 0, and each must answer with its own.
    for (int id : { 2057, 2068, 2155 })
        EXPECT_EQ (loaded.module (id).XgetParameterDefinitionByHandle ("profileTime"), loaded.module (id).XgetParameterDefinition (0));
    EXPECT_EQ (loaded.module (2155).XgetParameterDefinition (6)->XgetPrecision(), 0);
}

TEST (XAWDSPModuleLibrary, a_class_id_reaches_its_module_through_its_low_16_bits)
{
    Loaded loaded;
    // 0x0809 is 8 * 256 + 9 = 2057. The three values differ only in their upper half, which must
    // not affect the lookup, even with the top bit set.
    for (juce::uint32 classId : { 0x00000809u, 0x12340809u, 0xffff0809u })
        EXPECT_EQ (loaded.library.XgetDefinition (XAWDSPModuleDefinition::XgetDefinitionID (classId)), &loaded.module (2057));
}

TEST (XAWDSPModuleDefinition, refuses_duplicate_and_negative_ids_and_keeps_the_first_of_a_handle)
{
    deftest::LogCapture log;
    // The third parameter repeats ID 1. The ID 200 is taken as 200 - 256 = -56 and refused as
    // negative, with the same message as a duplicate.
    auto m = loadModule ("<DEFINITION ID=\"7\" NAME=\"AW_X\" CHANNEL_PARAM=\"g\">"
                         "<AW_DSP_PARAMETER ID=\"1\" NAME=\"A\" HANDLE=\"g\"/>"
                         "<AW_DSP_PARAMETER ID=\"2\" NAME=\"B\" HANDLE=\"g\"/>"
                         "<AW_DSP_PARAMETER ID=\"1\" NAME=\"C\" HANDLE=\"c\"/>"
                         "<AW_DSP_PARAMETER ID=\"200\" NAME=\"D\" HANDLE=\"d\"/>"
                         "</DEFINITION>");
    // A repeated handle does not cost a parameter its place: 2 stays reachable by ID, while g
    // keeps leading to 1. Refused parameters leave no handle behind, so c and d find nothing.
    EXPECT_EQ (m->XgetParameterIDList(), juce::Array<int> ({ 1, 2 }));
    EXPECT_EQ (m->XgetParameterDefinitionByHandle ("g"), m->XgetParameterDefinition (1));
    ASSERT_NE (m->XgetParameterDefinition (2), nullptr);
    EXPECT_EQ (m->XgetParameterDefinition (2)->XgetName(), "B");
    EXPECT_EQ (m->XgetParameterDefinitionByHandle ("c"), nullptr);
    EXPECT_EQ (m->XgetParameterDefinitionByHandle ("d"), nullptr);
    // The whole log is compared, so the repeated handle must pass without a message.
    EXPECT_EQ (log.lines(), (std::vector<std::string> { deftest::error ("XAWDSPModuleDefinition->XloadXML: Duplicate parameter ID :1"),
                                                        deftest::error ("XAWDSPModuleDefinition->XloadXML: Duplicate parameter ID :-56") }));
}

TEST (XAWDSPModuleDefinition, copies_and_writes_only_the_common_definition)
{
    auto m = loadModule ("<DEFINITION ID=\"7\" NAME=\"AW_X\" DESC=\"x\" CHANNEL_PARAM=\"g\"><AW_DSP_PARAMETER ID=\"1\" HANDLE=\"g\"/></DEFINITION>");
    XAWDSPModuleDefinition copy;
    m->XcopyDefinition (&copy);
    EXPECT_EQ (copy.XgetName(), "AW_X");
    EXPECT_EQ (copy.XgetChannelParameter(), "");
    EXPECT_TRUE (copy.XgetParameterIDList().isEmpty());
    juce::MemoryOutputStream ours, base;
    EXPECT_TRUE (m->XwriteXMLAttributes (ours));
    XObjectDefinition plain;
    // The qualified call bypasses the module's own override, so plain holds just what the base
    // class copies. Equal output from both then shows that the module writes no attribute of its
    // own, such as the channel parameter.
    m->XObjectDefinition::XcopyDefinition (&plain);
    EXPECT_TRUE (plain.XwriteXMLAttributes (base));
    EXPECT_EQ (ours.toString(), base.toString());
}

TEST (XAWDSPModuleLibrary, an_invalid_definition_stops_the_load_with_the_librarys_line)
{
    deftest::LogCapture log;
    deftest::FixtureResources resources;
    // The definition without an ID stands first and a good one follows. The list must still be
    // empty, which shows that the load ends at the bad definition and does not go on to 9.
    resources.set ("Bad_xml", deftest::libraryText ("    <DEFINITION NAME=\"AW_X\"><AW_DSP_PARAMETER ID=\"1\" HANDLE=\"g\"/></DEFINITION>\n"
                                                    + deftest::definition (9, "AW_Y")));
    XAWDSPDefinitionLibrary library;
    EXPECT_FALSE (library.XloadLibraryXML ("Bad_xml"));
    EXPECT_TRUE (library.XgetDefinitionIDList().isEmpty());
    const auto lines = log.lines();
    ASSERT_FALSE (lines.empty());
    // Only the last line is fixed, as other messages may come before it.
    EXPECT_EQ (lines.back(), deftest::error ("XAWDSPDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));
}
