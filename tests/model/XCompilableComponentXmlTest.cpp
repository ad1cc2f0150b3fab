// The module's XML form (DSP_TYPE, current values, presets, editing
// attributes) and its clone.
#include "model/CompileTestSupport.h"
#include "model/CompilableDefinitions.h"
#include "model/XComponentEditingAttributes.h"
#include "model/XCompilableTypedIO.h"
#include <gtest/gtest.h>

namespace compilablecomponentxmltest
{

using namespace compiletest;
// Named here: the other files of the folder's batch see helpers of the same name.
using compiletest::moduleDefinition;
using morixtest::fakes::RecordingModuleListener;

namespace
{
    // Returns what XsaveXML writes, full deciding whether the sub-records follow. The text starts
    // at the attributes and has no element name or end tag, so it must be wrapped before it can be
    // read back.
    juce::String saved (XCompilableComponent& m, bool full)
    {
        return written ([&] (auto& out) { return m.XsaveXML (out, full, 0, false); });
    }

    // The tag is left open: each use appends further attributes or just the closing bracket, then
    // children and the end tag.
    const char* const head = "<M NUM_IN_IO=\"0\" NUM_OUT_IO=\"0\" CH_OFFSET_DONE=\"TRUE\"";
}

TEST (XCompilableComponentXml, DspTypeAlwaysAndSubRecordsOnlyWhenFull)
{
    Schematic schematic;
    auto& m = schematic.add ("M", "", "");
    EXPECT_TRUE (saved (m, true).endsWith (" DSP_TYPE=\"0\">")) << saved (m, true);
    m.XsetDSPType (1);
    m.makeCurrentValues().XsetValue (key (3, 0, 0, 1), 5);
    // Slot 70 is filled before slot 2, so the ascending order expected below cannot come from
    // insertion order.
    m.XsetPresetValue (70, 3, 0, 0, 1, 6);
    m.XsetPresetValue (2, 3, 0, 0, 1, 7);
    // The editing attributes come in through a read. Its element holds no PRESET, and the values
    // and slots set above must survive it, since the full text still shows them.
    EXPECT_TRUE (m.XloadXML (*element (juce::String (head) + " DSP_TYPE=\"1\"><EDIT_ATTR DEF_ID=\"231000\" X=\"4\"/></M>")));
    const auto brief = saved (m, false);
    EXPECT_TRUE (brief.endsWith (" DSP_TYPE=\"1\">")) << brief;
    EXPECT_FALSE (brief.contains ("PRESET"));
    EXPECT_FALSE (brief.contains ("EDIT_ATTR"));
    const auto full = saved (m, true);
    // Current values, then the slots in index order, then the editing attributes.
    const int current = full.indexOf ("<PRESET DEF_ID=\"230000\" ID=\"1000\">");
    const int two = full.indexOf ("<PRESET DEF_ID=\"230000\" ID=\"2\">");
    const int seventy = full.indexOf ("<PRESET DEF_ID=\"230000\" ID=\"70\">");
    const int attributes = full.indexOf ("\n<EDIT_ATTR DEF_ID=\"231000\" X=\"4\">");
    // The chain also catches a missing record: indexOf gives -1 and brief.length() is never
    // negative, so an absent record fails the comparison with whatever precedes it.
    EXPECT_TRUE (brief.length() < current && current < two && two < seventy && seventy < attributes) << full;
}

TEST (XCompilableComponentXml, PresetIdsOnReading)
{
    struct Row { int dspType; int id; bool read; bool current; int slot; const char* line; };
    // The DSP type changes what an id means: 70 goes to the current values under type 0 but to
    // slot 70 under type 1, where 1000 names the current values. Slot 199 can be read under type 0
    // as well, while 250 and 200 are refused.
    const Row rows[] = {
        { 0, 70, true, true, -1, nullptr },
        { 1, 70, true, false, 70, nullptr },
        { 1, 1000, true, true, -1, nullptr },
        { 0, 199, true, false, 199, nullptr },
        { 0, 250, false, false, -1, "XCompilableComponent->XloadXML: Invalid Preset id:250" },
        { 1, 200, false, false, -1, "XCompilableComponent->XloadXML: Invalid Preset id:200" },
    };
    LogCapture log (1);
    for (const auto& row : rows)
    {
        log.clear();
        Schematic schematic;
        auto& m = schematic.add ("M", "", "");
        // MT, C, A and P are the four parts of the key in that order, so this value is found again
        // under key (3, 1, 0, 1).
        const auto text = juce::String (head) + " DSP_TYPE=\"" + juce::String (row.dspType) + "\"><PRESET DEF_ID=\"230000\" ID=\""
                          + juce::String (row.id) + "\"><DSP_V MT=\"3\" C=\"1\" A=\"0\" P=\"1\" V=\"-40\"/></PRESET></M>";
        EXPECT_EQ (m.XloadXML (*element (text)), row.read) << row.id;
        juce::var value;
        // A refused id must leave no current value behind, and an id that names a slot must not
        // reach the current values either.
        EXPECT_EQ (m.XgetCurrentValueByKey (key (3, 1, 0, 1), value), row.current) << row.id;
        if (row.current)
        {
            EXPECT_EQ ((int) value, -40);
            // The id is normalised: a preset read as 70 under type 0 still reports 1000, the id
            // that the saved form gives to current values.
            EXPECT_EQ (m.XgetCurrentValues()->XgetPresetID(), 1000);
        }
        // One comparison covers presence and absence. With slot 70 expected, 199 must be empty;
        // with -1, both must be.
        for (int slot : { 70, 199 })
            EXPECT_EQ (m.XhasPreset (slot), slot == row.slot) << row.id << " slot " << slot;
        const auto errors = errorsOf (log);
        if (row.line != nullptr)
            EXPECT_NE (std::find (errors.begin(), errors.end(), error (row.line)), errors.end()) << row.id;
    }
}

TEST (XCompilableComponentXml, ReadingReplacesSlotsAndKeepsWhatCameBeforeAFailure)
{
    LogCapture log (1);
    auto definition = gainDefinition();
    Schematic schematic;
    auto& m = schematic.add ("M", "a", "a");
    m.setDefinition (definition.get());
    m.setCounts (2, 0);
    // Slot 5 starts with the value 1, so finding 9 there later proves that the read replaced it.
    m.XsetPresetValue (5, 3, 0, 0, 1, 1);
    const auto text = juce::String (head) + " NUM_IN=\"2\"><PRESET DEF_ID=\"230000\" ID=\"1000\"><DSP_V MT=\"3\" P=\"1\" V=\"3\"/></PRESET>"
                      "<PRESET DEF_ID=\"230000\" ID=\"5\"><DSP_V MT=\"3\" P=\"1\" V=\"9\"/></PRESET>"
                      "<EDIT_ATTR DEF_ID=\"231000\" X=\"12\"/></M>";
    ASSERT_TRUE (m.XloadXML (*element (text)));
    juce::var value;
    ASSERT_TRUE (m.XgetPreset (5)->XgetValueByKey (key (3, 0, 0, 1), value));
    EXPECT_EQ ((int) value, 9);
    int in = 0, out = 0, parameters = 0;
    m.XgetCurrentValueDimensions (in, out, parameters);
    EXPECT_EQ (std::vector<int> ({ in, out, parameters }), std::vector<int> ({ 2, 1, 3 }));
    auto* attributes = dynamic_cast<XComponentEditingAttributes*> (m.XgetEditingAttributes());
    ASSERT_NE (attributes, nullptr);
    EXPECT_EQ (attributes->XgetX(), 12);

    // The round trip gives the same bytes.
    Schematic other;
    auto& copy = other.add ("M", "a", "a");
    copy.setDefinition (definition.get());
    const auto first = saved (m, true);
    ASSERT_TRUE (copy.XloadXML (*element ("<M" + first + "</M>")));
    EXPECT_EQ (saved (copy, true), first);

    // An editing-attributes element naming no class fails; the module keeps none.
    log.clear();
    // Children before the failing one are not rolled back: slot 6 stays filled although the read
    // returns false. The attributes from the first read, with X at 12, are dropped.
    EXPECT_FALSE (m.XloadXML (*element (juce::String (head) + "><PRESET DEF_ID=\"230000\" ID=\"6\"/><EDIT_ATTR X=\"1\"/></M>")));
    EXPECT_EQ (m.XgetEditingAttributes(), nullptr);
    EXPECT_TRUE (m.XhasPreset (6));
    const auto errors = errorsOf (log);
    EXPECT_NE (std::find (errors.begin(), errors.end(), error ("XCompilableComponent->XloadXML: Error loading Editing Attriubte!")),
               errors.end());
}

TEST (XCompilableComponentClone, CopiesValuesPresetsAndCountsOnly)
{
    auto definition = gainDefinition();
    Schematic schematic;
    auto& source = schematic.add ("Source", "a", "a");
    source.setDefinition (definition.get());
    source.XsetAuxCount (3);
    source.XsetDSPType (1);
    source.makeCurrentValues().XsetValue (key (3, 0, 0, 1), -600);
    source.XsetPresetValue (3, 3, 0, 0, 1, 10);
    source.XsetPresetValue (199, 3, 0, 0, 2, true);
    // The source is given editing attributes so that their absence in the target means they were
    // not copied, not that there were none.
    ASSERT_TRUE (source.XloadXML (*element (juce::String (head) + " DSP_TYPE=\"1\"><EDIT_ATTR DEF_ID=\"231000\" X=\"4\"/></M>")));
    RecordingModuleListener listener;
    source.XaddModuleComponentListener (&listener);
    source.XresetCompileState();
    // Compiling gives the source a hop count of 1; the target's -1 then shows that compile state
    // stays behind.
    source.XcompileObject();

    auto& target = schematic.add ("Target", "", "");
    // The target starts with a slot and a key that the source lacks. Both must disappear, because
    // the clone replaces the target's data and does not merge into it.
    target.XsetPresetValue (5, 3, 0, 0, 1, 1);
    target.makeCurrentValues().XsetValue (key (3, 5, 0, 1), 1);
    source.XobjectClone (&target, true);
    EXPECT_EQ (target.XgetAuxCount(), 3);
    EXPECT_EQ (target.XgetDSPType(), 1);
    juce::var value;
    EXPECT_TRUE (target.XgetCurrentValueByKey (key (3, 0, 0, 1), value));
    EXPECT_EQ ((int) value, -600);
    EXPECT_FALSE (target.XgetCurrentValueByKey (key (3, 5, 0, 1), value));
    // The target needs an object of its own, or an edit to one module's values would show up in
    // the other.
    EXPECT_NE (target.XgetCurrentValues(), source.XgetCurrentValues());
    EXPECT_TRUE (target.XhasPreset (3));
    EXPECT_TRUE (target.XhasPreset (199));
    EXPECT_FALSE (target.XhasPreset (5));
    EXPECT_EQ (target.XgetPreset (199)->XgetPresetID(), 199);
    EXPECT_EQ (target.XgetEditingAttributes(), nullptr);
    EXPECT_EQ (target.XgetNumModuleComponentListeners(), 0);
    EXPECT_EQ (target.XgetModuleHopCount(), -1);
    EXPECT_EQ (source.XgetModuleHopCount(), 1);

    // A source that never kept a preset empties every slot of the target.
    auto& bare = schematic.add ("Bare", "", "");
    bare.setDefinition (definition.get());
    bare.XobjectClone (&target, true);
    EXPECT_FALSE (target.XhasPreset (3));
    EXPECT_FALSE (target.XhasPreset (199));
    EXPECT_EQ (target.XgetPreset (3), nullptr);
    target.XsetPresetValue (7, 3, 0, 0, 1, 1);
    EXPECT_TRUE (target.XhasPreset (7)) << "slots made again after the clone";

    // A source without current values leaves the target without.
    source.dropCurrentValues();
    source.XobjectClone (&target, true);
    EXPECT_EQ (target.XgetCurrentValues(), nullptr);

    // Capturing starts only here, so the list covers just the clone onto an object that is not a
    // module.
    LogCapture log (1);
    XComponentEditingAttributes notAModule;
    source.XobjectClone (&notAModule, true);
    const auto errors = errorsOf (log);
    EXPECT_NE (std::find (errors.begin(), errors.end(), error ("XCompilableComponent::XobjectClone: Invalid object type!")), errors.end());
    // The listener is declared after the schematic and so destroyed before it; without this call
    // the source would still hold a pointer to it at that time.
    source.XremoveModuleComponentListener (&listener);
}

TEST (XCompilableComponentRebuild, PointsFromTheDefinitionOrFalseWithout)
{
    LogCapture log (1);
    auto definition = moduleDefinition ("Mixer", "",
                                        "<IO G_1_T_0_IN=\"1\" G_1_T_0_IN_0=\"In\" G_2_T_0_OUT=\"1\" G_2_T_0_OUT_0=\"Out\"/>"
                                        "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"3\" DUPLICATE_POLICY=\"CHANNEL\"/>");
    Schematic schematic;
    auto& m = schematic.add ("M", "", "");
    EXPECT_FALSE (m.XreConstructIOPointsFromDefinition());
    const auto errors = errorsOf (log);
    EXPECT_NE (std::find (errors.begin(), errors.end(),
                          error ("XModuleConnectivityComponent::XreConstructIOPointsFromDefinition: no defintion found!")),
               errors.end());
    m.setDefinition (definition.get());
    // The definition labels one input and one output, but the counts decide how many points are
    // built, so they are set before the rebuild.
    m.setCounts (3, 2);
    ASSERT_TRUE (m.XreConstructIOPointsFromDefinition());
    EXPECT_EQ (m.XgetNumberOfInputs(), 3);
    EXPECT_EQ (m.XgetNumberOfOutputs(), 2);
    EXPECT_NE (dynamic_cast<XLocalAudioIO*> (m.XgetInputPoint (2)), nullptr);
    // Label numbers start at one: the output at index 1 becomes the definition's Out followed by
    // 2.
    EXPECT_EQ (m.XgetOutputPoint (1)->XgetDefaultLabel(), "Out 2");
}

} // namespace compilablecomponentxmltest
