// The module's own calls of the current-value generation: rebuilding the
// points from the definition, and reading an element without current values.
#include "model/CompileTestSupport.h"
#include "model/CompilableDefinitions.h"
#include <gtest/gtest.h>

using namespace compiletest;

namespace
{
    // Returns the module's current values as sorted "key=value" strings. The key is padded to
    // eight hex digits so that text order equals key order, and the tests can compare whole lists
    // without depending on map order. A module with no current values gives an empty list, just
    // like one whose set is empty.
    std::vector<std::string> currentValues (const XCompilableComponent& m)
    {
        std::vector<std::string> result;
        if (auto* values = m.XgetCurrentValues())
            for (auto* v : values->XgetValuesInMapOrder())
                result.push_back (juce::String::toHexString (v->XgetKey()).paddedLeft ('0', 8).toStdString() + "="
                                  + v->XgetValue().toString().toStdString());
        std::sort (result.begin(), result.end());
        return result;
    }
}

TEST (XCompilableComponentGeneration, RebuildGeneratesAndReadsTheDefinitionsResource)
{
    deftest::FixtureResources resources;
    // The single value here, MT 3, C 1, A 0, P 1, becomes key 03010001: the type in the top byte,
    // then the channel, with the parameter at the low end.
    resources.set ("Gain_Param_xml", "<?xml version=\"1.0\"?><BERNOW><DSP_PARAMETER DSP_DEF_NAME=\"Gain\" NUM_IN_GROUP=\"2\""
                                     " NUM_OUT_GROUP=\"0\" NUM_AUX=\"0\"><PRESET ID=\"1000\"><DSP_V MT=\"3\" C=\"1\" A=\"0\" P=\"1\""
                                     " V=\"-250\"/></PRESET></DSP_PARAMETER></BERNOW>");
    struct Row { const char* what; const char* attributes; std::vector<std::string> values; bool resourceRead; };
    // Both rows run with this resource registered, so only the DEFINED_PARAM attribute decides
    // whether it is read. With two inputs the first row yields parameters 1 and 2 for channels 0
    // and 1, plus 03ff0003. In the second row the resource's one value is the whole result.
    const Row rows[] = {
        { "defaults from the definition", "", { "03000001=0", "03000002=0", "03010001=0", "03010002=0", "03ff0003=2" }, false },
        { "then the definition's resource", "DEFINED_PARAM=\"TRUE\"", { "03010001=-250" }, true },
    };
    for (const auto& row : rows)
    {
        // Requests are recorded across rows, so they are emptied here; otherwise an earlier row's
        // read could satisfy a later check.
        resources.requests.clear();
        auto definition = gainDefinition ("Gain", row.attributes);
        Schematic schematic;
        auto& m = schematic.add ("M", "", "");
        m.setDefinition (definition.get());
        m.setCounts (2, 0);
        ASSERT_TRUE (m.XreConstructIOPointsFromDefinition()) << row.what;
        EXPECT_EQ (currentValues (m), row.values) << row.what;
        const bool requested = std::find (resources.requests.begin(), resources.requests.end(), "Gain_Param_xml") != resources.requests.end();
        EXPECT_EQ (requested, row.resourceRead) << row.what;
    }
}

TEST (XCompilableComponentGeneration, ReadingWithoutCurrentValuesGeneratesThem)
{
    auto definition = gainDefinition();
    Schematic schematic;
    auto& m = schematic.add ("M", "", "");
    m.setDefinition (definition.get());
    ASSERT_TRUE (m.XloadXML (*element ("<M NUM_IN=\"1\" CH_OFFSET_DONE=\"TRUE\"><PRESET DEF_ID=\"230000\" ID=\"3\">"
                                       "<DSP_V MT=\"3\" C=\"0\" A=\"0\" P=\"1\" V=\"7\"/><DSP_V MT=\"3\" C=\"5\" A=\"0\" P=\"1\" V=\"8\"/>"
                                       "</PRESET></M>")));
    // No current values were put in by hand, yet the list is filled. One input gives channel 0
    // only, and the level is 0 rather than the 7 stored in preset 3, so loading a preset doesn't
    // recall it.
    EXPECT_EQ (currentValues (m), (std::vector<std::string> { "03000001=0", "03000002=0", "03ff0003=2" }));
    int in = 0, out = 0, parameters = 0;
    m.XgetCurrentValueDimensions (in, out, parameters);
    EXPECT_EQ (std::vector<int> ({ in, out, parameters }), std::vector<int> ({ 1, 1, 3 }));
    // The preset keeps only the addresses the module has.
    EXPECT_TRUE (m.XpresetHasValue (3, key (3, 0, 0, 1)));
    // With NUM_IN 1 there is no channel 5, so the loaded value 8 has no matching address and is
    // dropped.
    EXPECT_FALSE (m.XpresetHasValue (3, key (3, 5, 0, 1)));
}
