// Audio Weaver modules and the import of a processor's module layout.
#include "SchematicTestSupport.h"
#include "dsp/XAWDSPModuleComponent.h"
#include <gtest/gtest.h>

using namespace schematictest;

namespace
{
    // An empty channelParameter leaves the CHANNEL_PARAM attribute out altogether instead of
    // writing it empty. The description is the name plus " desc", which a later test reads back as
    // "AW_SCALER desc".
    std::string awDefinition (int id, const std::string& name, const std::string& channelParameter)
    {
        return "<DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"" + name + "\" DESC=\"" + name + " desc\""
             + (channelParameter.empty() ? std::string() : " CHANNEL_PARAM=\"" + channelParameter + "\"") + "/>\n";
    }

    // Members are built in the order declared and destroyed in reverse, so the definitions are in
    // place before the schematic is made and are still there when it goes with its modules. Keep
    // definitions first.
    struct LayoutFixture : ::testing::Test
    {
        ScopedDefinitions definitions { std::map<std::string, std::string> {
            { "BernowDSPComponentConf_xml", joined (schematicLibrary()) },
            { "BernowAWDSPComponentConf_xml",
              awDefinition (2057, "AW_TONE", "") + awDefinition (2068, "AW_SCALER", "trimGain")
                  + awDefinition (2155, "AW_METER", "value") } } };
        std::unique_ptr<XSchematicContainer> schematic = makeSchematic (1);

        // The pointers belong to the schematic and follow its child order. They dangle once the
        // schematic is replaced, so fetch them again after that.
        std::vector<XAWDSPModuleComponent*> modules() const
        {
            std::vector<XAWDSPModuleComponent*> result;
            for (auto* child : schematic->XgetChildren())
                if (auto* m = dynamic_cast<XAWDSPModuleComponent*> (child))
                    result.push_back (m);
            return result;
        }

        bool import (const std::string& text)
        {
            return schematic->XimportModuleLayout (text.data(), text.size());
        }
    };

    // The class ids are hexadecimal with or without the 0x prefix: 80814 keeps 0x0814 = 2068, and
    // 86B is 2155. The sizes are hexadecimal too, so "1a" means 26 channels.
    const std::string threeModules =
        R"([{"mod_name":"Tone1","classID":"0xBEEF0809"},)"
        R"({"classID":"0x80C"},)"
        R"({"mod_name":"Trim","classID":"80814","ctrlList":[{"ctrl_name":"trimGain","size":"4"},{"ctrl_name":"other","size":"9"},{"ctrl_name":"trimGain","size":"1a"}]},)"
        R"({"mod_name":"Meter","classID":"86B","ctrlList":[{"ctrl_name":"x","size":"2"},{"size":"3"}]}])";
}

TEST_F (LayoutFixture, modules_are_placed_named_and_counted_from_the_layout)
{
    ASSERT_TRUE (import (threeModules));
    const auto made = modules();
    // Must be an ASSERT, because the loop below indexes made up to 2.
    ASSERT_EQ (made.size(), 3u);
    struct Row
    {
        int id;
        const char* name;
        int y;
        int channels;
    };
    // 0xBEEF0809 keeps its low 16 bits (0x0809 = 2057); the element without
    // mod_name takes no place; the last matching ctrlList entry wins (0x1a);
    // no entry named like CHANNEL_PARAM leaves 0.
    const Row rows[] = { { 2057, "Tone1", 10, 0 }, { 2068, "Trim", 80, 26 }, { 2155, "Meter", 150, 0 } };
    for (size_t i = 0; i < 3; ++i)
    {
        int x = 0, y = 0, w = 0, h = 0;
        made[i]->XgetBounds (x, y, w, h);
        EXPECT_EQ (made[i]->XgetObjectID(), rows[i].id);
        EXPECT_EQ (made[i]->XgetName(), rows[i].name);
        EXPECT_EQ (x, 10);
        // Modules are stacked in one column: each step of 70 is the height of 60 plus a gap of 10,
        // giving 10, 80 and 150. The element without mod_name leaves no gap.
        EXPECT_EQ (y, rows[i].y);
        EXPECT_EQ (w, 100);
        EXPECT_EQ (h, 60);
        EXPECT_EQ (made[i]->XgetChannelCount(), rows[i].channels) << rows[i].name;
    }
    // A channel count other than 1 is written, 0 included.
    EXPECT_TRUE (saved (*made[0]).contains (" NUM_CH=\"0\""));
}

TEST_F (LayoutFixture, a_quoted_layout_imports_like_the_plain_one)
{
    // Turns the layout into a JSON string whose content is itself JSON: the inner quotes are
    // escaped first, then the whole text is wrapped, so the wrapping quotes stay bare.
    juce::String quoted = "\"" + juce::String (threeModules).replace ("\"", "\\\"") + "\"";
    ASSERT_TRUE (import (quoted.toStdString()));
    ASSERT_EQ (modules().size(), 3u);
    EXPECT_EQ (modules()[1]->XgetChannelCount(), 26);
}

TEST_F (LayoutFixture, roots_and_refusals)
{
    struct Case
    {
        std::string text;
        bool result;
        size_t modules;
    };
    // A root that is no array and elements lacking a name or class id count as success with
    // nothing placed. An id that cannot be made stops the import with false, yet the modules
    // placed before it stay, hence the count of 1. Hexadecimal 14 is 20, the "Proc" row of
    // schematicLibrary(): it is defined, but is not an Audio Weaver module.
    const Case cases[] = {
        { R"({"mod_name":"A","classID":"809"})", true, 0 },                                     // not an array
        { "[1, \"x\", {\"mod_name\":\"A\"}]", true, 0 },                                        // all skipped
        { "[{", false, 0 },                                                                      // parse failure
        { R"([{"mod_name":"A","classID":"809"},{"mod_name":"B","classID":"FFFF"}])", false, 1 }, // unknown id
        { R"([{"mod_name":"A","classID":"809"},{"mod_name":"B","classID":"14"}])", false, 1 },   // another class
    };
    for (const auto& c : cases)
    {
        // A new schematic for each case, as modules left by the previous one would add to the
        // count.
        schematic = makeSchematic (1);
        EXPECT_EQ (import (c.text), c.result) << c.text;
        EXPECT_EQ (modules().size(), c.modules) << c.text;
    }
}

TEST_F (LayoutFixture, size_and_nesting_are_bounded_before_parsing)
{
    LogCapture log;
    // The brackets are balanced, so the depth of 100000 is the reason for the refusal, not broken
    // syntax.
    const std::string deep = std::string (100000, '[') + std::string (100000, ']');
    EXPECT_FALSE (import (deep));
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> { error (
                                   "XSchematicContainer::XimportModuleLayout: Module layout refused: nesting 100000 levels, "
                                   "more than 64") }));

    // Brackets inside strings do not count.
    log.clear();
    // 200 brackets are well over the limit of 64 and would be refused if the check did not skip
    // string contents. This import places the first module.
    EXPECT_TRUE (import (R"([{"mod_name":")" + std::string (200, '[') + R"(","classID":"809"}])"));
    EXPECT_TRUE (errorsOf (log).empty());

    // The parser reads a run of digits into a 64-bit number: at most 18.
    log.clear();
    EXPECT_FALSE (import ("[1234567890123456789]"));
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> { error (
                                   "XSchematicContainer::XimportModuleLayout: Module layout refused: a number of 19 digits, "
                                   "more than 18") }));
    // 18 digits are the most a number may have, while the 20 digits in the name are in a string
    // and are not counted. The number element is skipped and the object places the second module.
    EXPECT_TRUE (import ("[123456789012345678, {\"mod_name\":\"12345678901234567890\",\"classID\":\"809\"}]"));

    // A text ending in the lead byte of a sequence is not UTF-8.
    log.clear();
    // The JSON before the stray byte is valid and would place a module. The count of 2 further
    // down shows that the text is refused before anything is placed.
    EXPECT_FALSE (import ("[{\"mod_name\":\"A\",\"classID\":\"809\"}]\xE2"));
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XSchematicContainer::XimportModuleLayout: Module layout refused: not UTF-8 text") }));
    EXPECT_EQ (modules().size(), 2u);   // the module of the bracket test and the one above

    log.clear();
    // One byte over the limit.
    std::vector<char> huge (XSchematicContainer::XMAX_LAYOUT_BYTES + 1, ' ');
    EXPECT_FALSE (schematic->XimportModuleLayout (huge.data(), huge.size()));
    EXPECT_EQ (errorsOf (log).size(), 1u);
}

TEST_F (LayoutFixture, the_module_keeps_no_buffers_and_clones_its_count)
{
    ASSERT_TRUE (import (threeModules));
    auto* trim = modules()[1];
    juce::uint16 audio = 5, logic = 6;
    EXPECT_EQ (trim->XgetNextIOBuffer (0, audio, logic), 0);
    EXPECT_EQ (trim->XgetEmptyInputIOBuffer (0, audio, logic), 0);
    EXPECT_EQ (trim->XgetEmptyOutputIOBuffer (1, audio, logic), 0);
    EXPECT_EQ (trim->XgetProcessorType (4), 0);
    EXPECT_EQ (trim->XgetChannelParameterName(), "trimGain");
    EXPECT_EQ (trim->XgetDefinitionDescription(), "AW_SCALER desc");
    ASSERT_NE (trim->XgetEditingAttributes(), nullptr);
    EXPECT_EQ (trim->XgetEditingAttributes()->XgetObjectID(), 231002);

    std::unique_ptr<XAWDSPModuleComponent> copy (dynamic_cast<XAWDSPModuleComponent*> (XBaseObject::XcreateObject (2068, nullptr)));
    // A newly made module starts at 1, so the 26 after the clone can only have come from trim.
    EXPECT_EQ (copy->XgetChannelCount(), 1);
    trim->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetChannelCount(), 26);

    // NUM_CH read back; 1 is not written and reads back as 1.
    const auto text = saved (*trim);
    EXPECT_TRUE (text.startsWith ("\n<COMPONENT "));
    EXPECT_TRUE (text.endsWith ("\n</COMPONENT>"));
    std::unique_ptr<XAWDSPModuleComponent> read (dynamic_cast<XAWDSPModuleComponent*> (XBaseObject::XcreateObject (2068, nullptr)));
    ASSERT_TRUE (read->XloadXML (*element (text)));
    EXPECT_EQ (read->XgetChannelCount(), 26);
    // Because a missing NUM_CH reads back as 1, leaving out 1 loses nothing, whereas a count of 0
    // has to be written.
    copy->XsetChannelCount (1);
    EXPECT_FALSE (saved (*copy).contains ("NUM_CH"));

    LogCapture log;
    OtherComponent other;
    trim->XobjectClone (&other, true);
    EXPECT_TRUE (hasError (log, "XAWDSPModuleComponent::XobjectClone: Invalid object type!"));
}
