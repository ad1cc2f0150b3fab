// The DSP schematic document: the SCHEMATIC element byte for byte, reading
// it back, the system components, children and the file Schematic.xml.
#include "SchematicTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "dsp/XDSPIOModuleComponent.h"
#include "records/XPropertyList.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <locale>

namespace schematiccontainertest
{

using namespace schematictest;

namespace
{
    // GoogleTest builds a new fixture for each test, so the constructor runs again before each
    // body and no test depends on the settings another one left.
    struct SchematicFixture : ::testing::Test
    {
        // No test names this member, but as a member it outlives the schematics that a test body
        // creates, which are destroyed first.
        Library definitions { schematicLibrary() };
        juce::File home = morixtest::testHome();

        SchematicFixture()
        {
            // The settings object is shared by the whole process, and one test below empties this
            // folder name, so it has to be set anew for each test. Saving puts its temporary file
            // in this folder.
            XSystemSettings::XgetSystemSettings().dataFolder = home.getChildFile ("data").getFullPathName();
        }
    };

    // The element's opening up to NAME, with the sizes and colours of a new schematic. The text is
    // compared byte for byte, so the order of the attributes matters as much as their values.
    const juce::String kHead = "\n<SCHEMATIC DEF_ID=\"130005\" WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\" "
                               "BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" CONTAINER_WIDTH=\"3000\" "
                               "CONTAINER_HEIGHT=\"2000\" NAME=\"Name\"";
    // What follows the usage lists when nothing else was set: both buffer counts are 0, there is
    // no phantom attribute, and the hash is 32 spaces. The closing tag comes directly after, so it
    // fits only a schematic without children and system components.
    const juce::String kTail = " AUDIO_IO_BUFFER=\"0\" LOGIC_IO_BUFFER=\"0\" MODEL=\"Generic\" FILE_HASH=\"" +
                               juce::String::repeatedString (" ", 32) + "\">\n</SCHEMATIC>";

    // A decimal point that is a comma, for the process-wide locale.
    struct CommaPoint : std::numpunct<char>
    {
        // With this facet in the global locale, a stream that follows it would write 69,8207
        // instead of 69.8207.
        char do_decimal_point() const override { return ','; }
    };
}

// NUM_DSP_CORE is written as it was set, while the lists hold at most two values: 5 cores still
// give two per list, and 0 cores give empty lists.
TEST_F (SchematicFixture, the_element_lists_one_value_per_core_up_to_two)
{
    struct Case
    {
        int cores;
        juce::String lists;
    };
    // Memory index 6 is written as Memory7, so the 100 set for the second core appears there as "0
    // 100". With one core the second value is left out, and the same list is just "0".
    const Case cases[] = {
        { 2, " MIPS=\"69.8207 69.1492\" Memory1=\"0.862885 0\" Memory2=\"0 0\" Memory3=\"0 0\" Memory4=\"0 0\" "
             "Memory5=\"0 0\" Memory6=\"0 0\" Memory7=\"0 100\"" },
        { 1, " MIPS=\"69.8207\" Memory1=\"0.862885\" Memory2=\"0\" Memory3=\"0\" Memory4=\"0\" Memory5=\"0\" "
             "Memory6=\"0\" Memory7=\"0\"" },
        { 0, " MIPS=\"\" Memory1=\"\" Memory2=\"\" Memory3=\"\" Memory4=\"\" Memory5=\"\" Memory6=\"\" Memory7=\"\"" },
        { 5, " MIPS=\"69.8207 69.1492\" Memory1=\"0.862885 0\" Memory2=\"0 0\" Memory3=\"0 0\" Memory4=\"0 0\" "
             "Memory5=\"0 0\" Memory6=\"0 0\" Memory7=\"0 100\"" },
    };
    // Doubles in the C locale whatever the process's locale says.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaPoint));
    for (const auto& c : cases)
    {
        auto schematic = makeSchematic (1, c.cores);
        schematic->XsetModelText ("DSP-88");
        // The figures have more digits than are written, which shows the rounding to six
        // significant ones: 69.82071 becomes 69.8207 and 0.8628851 becomes 0.862885.
        schematic->XsetMIPSUse (0, 69.82071);
        // The second core's figures are set even where the case has one core or none; they must
        // then not show up in the lists.
        schematic->XsetMIPSUse (1, 69.14921);
        schematic->XsetMemoryUse (0, 0, 0.8628851);
        schematic->XsetMemoryUse (1, 6, 100.0);
        const auto expected = kHead + " DSP_TYPE=\"1\" NUM_DSP_CORE=\"" + juce::String (c.cores) + "\" SAMPLING_RATE=\"0\""
                            + c.lists + kTail;
        EXPECT_EQ (saved (*schematic), expected) << c.cores;
    }
    // The checks in the loop do not leave the test on failure, so this line is reached and later
    // tests get their usual decimal point back. The replaced locale owns the CommaPoint facet and
    // frees it when its last copy goes.
    std::locale::global (previous);
}

// A figure of zero counts as computed: the attribute is missing before the first set and appears
// as "0" after it. A schematic that never had a figure reports -1, as the reading test below
// shows.
TEST_F (SchematicFixture, phantom_use_is_written_only_when_computed)
{
    auto schematic = makeSchematic (0, 1);
    EXPECT_FALSE (saved (*schematic).contains ("Phatom"));
    schematic->XsetPhantomUse (0.0);
    EXPECT_TRUE (saved (*schematic).contains (" LOGIC_IO_BUFFER=\"0\" Phatom=\"0\" MODEL=\"Generic\""));
    schematic->XsetPhantomUse (12.3456789);
    // Both buffer counts stand before the phantom figure, so this one check also fixes the order
    // of the three attributes.
    schematic->XsetIOBufferCounts (40, 7);
    EXPECT_TRUE (saved (*schematic).contains (" AUDIO_IO_BUFFER=\"40\" LOGIC_IO_BUFFER=\"7\" Phatom=\"12.3457\""));
}

TEST_F (SchematicFixture, children_then_the_system_component_wrappers_in_their_order)
{
    auto schematic = makeSchematic (1, 2);
    addSystemComponents (*schematic);
    // Set after the system components exist, so that the change has components to reach.
    schematic->XsetDSPType (1, 2);
    auto* module = addModule (*schematic, 20, 1, 10, 20);
    ASSERT_NE (module, nullptr);
    const auto text = saved (*schematic);
    // indexOf gives -1 for a missing text. Because the first position must be above 0 and each
    // later one greater than the one before, the chain of comparisons below also proves that all
    // five texts are present.
    const int child = text.indexOf ("<COMPONENT DEF_ID=\"20\"");
    const int cpu = text.indexOf ("\n<CPU_COMP>\n<COMPONENT DEF_ID=\"65517\"");
    const int hardware = text.indexOf ("\n<HW_COMP>\n<COMPONENT DEF_ID=\"65518\"");
    const int system = text.indexOf ("\n<SYS_COMP>\n<COMPONENT DEF_ID=\"65519\"");
    const int system2 = text.indexOf ("\n<SYS_COMP_CORE2>\n<COMPONENT DEF_ID=\"65528\"");
    EXPECT_TRUE (child > 0 && child < cpu && cpu < hardware && hardware < system && system < system2) << text;
    EXPECT_TRUE (text.contains ("</COMPONENT>\n</CPU_COMP>"));
    EXPECT_TRUE (text.endsWith ("\n</SYS_COMP_CORE2>\n</SCHEMATIC>"));
    // The DSP type reached the system components.
    EXPECT_EQ (schematic->XgetCPUComponent()->XgetDSPType(), 1);

    // Read back into a new schematic: same bytes, same system components.
    auto read = makeSchematic (0, 1);
    // The new schematic starts with type 0 and one core, so the type 1 and two cores checked at
    // the end can only have come from the text.
    ASSERT_TRUE (read->XloadXML (*element (text)));
    EXPECT_EQ (saved (*read), text);
    ASSERT_NE (read->XgetHardwareComponent(), nullptr);
    EXPECT_EQ (read->XgetHardwareComponent()->XgetObjectID(), 65518);
    EXPECT_EQ (read->XgetCoreCount(), 2);
    EXPECT_EQ (read->XgetDSPType(), 1);
}

// List values may be parted by spaces, tabs or line breaks, with spaces around them. At most two
// are taken, one per core, and a core without a value reads as 0.
TEST_F (SchematicFixture, reading_keeps_two_list_values_and_takes_old_files)
{
    auto schematic = makeSchematic (0, 1);
    ASSERT_TRUE (schematic->XloadXML (*element ("<SCHEMATIC DSP_TYPE=\"1\" NUM_DSP_CORE=\"2\" SAMPLING_RATE=\"2\" "
                                                "MIPS=\"1.5\t2.5\n3.5\" Memory2=\"  7  \" AUDIO_IO_BUFFER=\"12\" "
                                                "LOGIC_IO_BUFFER=\"3\" Phatom=\"4.25\"/>")));
    EXPECT_EQ (schematic->XgetMIPSUse (0), 1.5);
    EXPECT_EQ (schematic->XgetMIPSUse (1), 2.5);
    // The arguments are core and memory index, both from zero, so Memory2 is index 1. Its single
    // padded value 7 goes to the first core.
    EXPECT_EQ (schematic->XgetMemoryUse (0, 1), 7.0);
    EXPECT_EQ (schematic->XgetMemoryUse (1, 1), 0.0);
    EXPECT_EQ (schematic->XgetSamplingRateIndex(), 2);
    EXPECT_EQ (schematic->XgetAudioIOBufferCount(), 12);
    EXPECT_EQ (schematic->XgetLogicIOBufferCount(), 3);
    EXPECT_EQ (schematic->XgetPhantomUse(), 4.25);

    // An older version's file: IO_BUFFER and three memories; the rest takes defaults.
    auto old = makeSchematic (0, 1);
    ASSERT_TRUE (old->XloadXML (*element ("<SCHEMATIC MIPS=\"10\" Memory1=\"1\" Memory2=\"2\" Memory3=\"3\" "
                                          "IO_BUFFER=\"99\"/>")));
    EXPECT_EQ (old->XgetDSPType(), 0);
    EXPECT_EQ (old->XgetCoreCount(), 1);
    EXPECT_EQ (old->XgetMemoryUse (0, 2), 3.0);
    EXPECT_EQ (old->XgetMemoryUse (0, 6), 0.0);
    // The 99 in IO_BUFFER is not carried over to the audio count, which keeps its default of 0.
    EXPECT_EQ (old->XgetAudioIOBufferCount(), 0);
    // -1 means not computed, which is also what keeps the attribute out of a later save.
    EXPECT_EQ (old->XgetPhantomUse(), -1.0);
}

// The component inside each wrapper has only a COMP_ID and no DEF_ID, so no definition can be
// found for it. The whole load then returns false and logs a line that tells which wrapper failed.
TEST_F (SchematicFixture, a_system_component_without_definition_fails_with_its_line)
{
    struct Case
    {
        const char* wrapper;
        // The texts must be spelled as the loader logs them, since they are looked up in the
        // captured log.
        const char* line;
    };
    const Case cases[] = {
        { "CPU_COMP", "XSchematicContainer::XloadXML: Error loading in cpu module." },
        { "HW_COMP", "XSchematicContainer::XloadXML: Error loading in hardward module." },
        { "SYS_COMP", "XSchematicContainer::XloadXML: Error loading in system module." },
        { "SYS_COMP_CORE2", "XSchematicContainer::XloadXML: Error loading in system module core2." },
    };
    LogCapture log;
    for (const auto& c : cases)
    {
        // Without this, a line left by the previous case could satisfy the check for the current
        // one.
        log.clear();
        auto schematic = makeSchematic (1, 1);
        const juce::String text = juce::String ("<SCHEMATIC><") + c.wrapper + "><COMPONENT COMP_ID=\"2\"/></" + c.wrapper
                                + "></SCHEMATIC>";
        EXPECT_FALSE (schematic->XloadXML (*element (text))) << c.wrapper;
        EXPECT_TRUE (hasError (log, c.line)) << c.wrapper;
    }
    // A definition of another class (here a schematic) cannot be a system component.
    log.clear();
    auto schematic = makeSchematic (1, 1);
    EXPECT_FALSE (schematic->XloadXML (*element ("<SCHEMATIC><HW_COMP><COMPONENT DEF_ID=\"130005\"/></HW_COMP></SCHEMATIC>")));
    EXPECT_TRUE (hasError (log, "XSchematicContainer::XloadXML: Error loading in hardward module."));
    // The rejected component must not stay behind as the hardware component after the failed load.
    EXPECT_EQ (schematic->XgetHardwareComponent(), nullptr);
}

// Ids 1 to 4 are reserved for the CPU, hardware, system and second-core system components, in that
// order. The lookup answers for them although they are not in the list of children.
TEST_F (SchematicFixture, system_components_are_found_by_ids_one_to_four)
{
    auto schematic = makeSchematic (1, 2);
    addSystemComponents (*schematic);
    EXPECT_EQ (schematic->XgetChildByCompID (1), schematic->XgetCPUComponent());
    EXPECT_EQ (schematic->XgetChildByCompID (2), schematic->XgetHardwareComponent());
    EXPECT_EQ (schematic->XgetChildByCompID (3), schematic->XgetSystemComponent());
    EXPECT_EQ (schematic->XgetChildByCompID (4), schematic->XgetSystemComponentCore2());
    // No module was added, so the first id after the reserved ones finds nothing: a null child,
    // and an empty name further down.
    EXPECT_EQ (schematic->XgetChildByCompID (5), nullptr);
    schematic->XgetHardwareComponent()->XsetName ("HW");
    EXPECT_EQ (schematic->XgetChildNameByCompID (2), "HW");
    EXPECT_EQ (schematic->XgetChildNameByCompID (5), "");

    EXPECT_TRUE (schematic->XacceptsObjectKind (2));
    EXPECT_TRUE (schematic->XacceptsObjectKind (3));
    EXPECT_FALSE (schematic->XacceptsObjectKind (1));
    EXPECT_FALSE (schematic->XacceptsObjectKind (4));
}

// The canvas keeps a margin of 300 to the right of a module and 200 below it. It starts at 3000 by
// 2000, and the module at 2900, 1950 needs at least 3200 by 2150 even before its own size is
// added, so both sides must grow.
TEST_F (SchematicFixture, adding_a_module_grows_the_canvas_and_computes_its_figures)
{
    auto schematic = makeSchematic (1, 1);
    // The limits must be set before the module is added, because its share is worked out against
    // them on adding. The list holds one limit for each of the seven memories.
    schematic->XsetLimits (1000, { 100, 100, 100, 100, 100, 100, 100 });
    // Cleared so that the stale flag checked below can only come from adding the module.
    schematic->XsetEstimateStale (false);
    auto* module = addModule<XDSPCompilableComponent> (*schematic, 21, 1, 2900, 1950);
    ASSERT_NE (module, nullptr);
    EXPECT_EQ (module->XgetDSPType(), 1);                 // the schematic's type
    EXPECT_EQ (module->XgetNumModuleListeners(), 1);       // the schematic, once
    EXPECT_GT (module->XgetMIPSShare(), 0.0);              // figures against the limits
    EXPECT_TRUE (schematic->XisEstimateStale());
    int x = 0, y = 0, w = 0, h = 0;
    module->XgetBounds (x, y, w, h);
    EXPECT_EQ (schematic->XgetContainerWidth(), 2900 + w + 300);
    EXPECT_EQ (schematic->XgetContainerHeight(), 1950 + h + 200);

    // A module's resource change reaches the schematic.
    schematic->XsetEstimateStale (false);
    module->XnotifyModuleListeners();
    EXPECT_TRUE (schematic->XisEstimateStale());

    // Removing never shrinks the canvas and leaves the listeners.
    const int width = schematic->XgetContainerWidth();
    // The module is still read after this call, so removing has to detach it without destroying
    // it.
    schematic->XremoveChild (module);
    EXPECT_EQ (schematic->XgetContainerWidth(), width);
    EXPECT_EQ (module->XgetNumModuleListeners(), 0);
}

// The growth has to take in all modules of the file, not just the last one read. The far module is
// therefore saved first and the one near the origin second.
TEST_F (SchematicFixture, a_loaded_schematic_grows_its_canvas_around_every_module_once_loaded)
{
    auto schematic = makeSchematic (1, 1);
    auto* far = addModule<XDSPCompilableComponent> (*schematic, 21, 1, 2900, 1950);
    addModule<XDSPCompilableComponent> (*schematic, 21, 1, 100, 100);
    ASSERT_NE (far, nullptr);
    int x = 0, y = 0, w = 0, h = 0;
    far->XgetBounds (x, y, w, h);

    // The file claims a small canvas; the modules still fit once loaded.
    juce::MemoryOutputStream out;
    ASSERT_TRUE (schematic->XsaveXML (out, true, 0, false));
    auto text = out.toString();
    const auto width = "CONTAINER_WIDTH=\"" + juce::String (schematic->XgetContainerWidth()) + "\"";
    const auto height = "CONTAINER_HEIGHT=\"" + juce::String (schematic->XgetContainerHeight()) + "\"";
    // A replace that finds nothing changes nothing and reports nothing, so this makes sure both
    // sizes are in the text before they are swapped for smaller ones.
    ASSERT_TRUE (text.contains (width) && text.contains (height));
    text = text.replace (width, "CONTAINER_WIDTH=\"700\"").replace (height, "CONTAINER_HEIGHT=\"600\"");
    // This local name hides the helper function element for the rest of the test.
    const auto element = juce::parseXML (text);
    ASSERT_NE (element, nullptr);

    auto read = makeSchematic (1, 1);
    ASSERT_TRUE (read->XloadXML (*element));
    // With a module 120 wide, for example, the result is 2900 + 120 + 300 = 3320, whatever the 700
    // in the file says.
    EXPECT_EQ (read->XgetContainerWidth(), 2900 + w + 300);
    EXPECT_EQ (read->XgetContainerHeight(), 1950 + h + 200);
    // Adding after the load grows it again as usual.
    addModule<XDSPCompilableComponent> (*read, 21, 1, 5000, 100);
    // The module's own width is left out here, so 5300 is a lower bound rather than the exact
    // size.
    EXPECT_GE (read->XgetContainerWidth(), 5000 + 300);
}

// Two cores have sixteen usage rows, 44 to 59: one MIPS figure and seven memories for each core.
// With a single core the second core's rows are absent, as rows 45 and 59 show.
TEST_F (SchematicFixture, property_rows_show_usage_and_the_sampling_rate_choice)
{
    auto schematic = makeSchematic (0, 2);
    schematic->XsetMIPSUse (1, 55.5);
    schematic->XsetMemoryUse (1, 6, 9.0);
    XPropertyList list;
    ASSERT_TRUE (schematic->XgetPropertyList (list, true, true));
    for (int row = 44; row <= 59; ++row)
        EXPECT_TRUE (list.XisPresent (row)) << row;
    // Row 45 is the second core's MIPS figure and row 59 its seventh memory, matching the two
    // values set above.
    EXPECT_EQ ((double) list.XgetRow (45)->XgetValue(), 55.5);
    EXPECT_EQ ((double) list.XgetRow (59)->XgetValue(), 9.0);
    EXPECT_FALSE (list.XisPresent (210));   // phantom use not computed
    EXPECT_FALSE (list.XisPresent (43));    // no allowed rates

    auto single = makeSchematic (0, 1);
    single->XsetPhantomUse (3.0);
    // These are rate indices, while the row's choice values are one higher: indices 0 and 2 become
    // 1 and 3, and the current index 2 shows as 3.
    single->XsetAllowedSamplingRates ({ 0, 2 });
    single->XsetSamplingRateIndex (2);
    XPropertyList one;
    ASSERT_TRUE (single->XgetPropertyList (one, true, true));
    EXPECT_FALSE (one.XisPresent (45));
    EXPECT_FALSE (one.XisPresent (59));
    EXPECT_TRUE (one.XisPresent (210));
    ASSERT_TRUE (one.XisPresent (43));
    EXPECT_EQ (one.XgetRow (43)->XgetChoiceTexts(), juce::StringArray ({ "48KHz", "192KHz" }));
    EXPECT_EQ (one.XgetRow (43)->XgetChoiceValues(), juce::Array<int> ({ 1, 3 }));
    EXPECT_EQ ((int) one.XgetRow (43)->XgetValue(), 3);

    // 3 is the value already chosen. Setting it again returns false, which tells the caller that
    // nothing changed.
    EXPECT_FALSE (single->XsetPropertyValue (43, 3));   // unchanged
    // Cleared first, so the modified flag seen below must come from the new rate. Value 1 stands
    // for index 0.
    single->XsetModifiedAll (false);
    EXPECT_TRUE (single->XsetPropertyValue (43, 1));
    EXPECT_EQ (single->XgetSamplingRateIndex(), 0);
    EXPECT_TRUE (single->XisModified());
    EXPECT_FALSE (single->XisEstimateStale());   // marked stale, then estimated again
}

// The module with id 4 comes first and must be passed over. Of the two with id 3, the one added
// earlier is returned.
TEST_F (SchematicFixture, the_info_names_the_first_audio_input_module_of_id_3)
{
    auto schematic = makeSchematic (0, 1);
    addModule (*schematic, 4, 1);
    auto* input = addModule<XDSPIOModuleComponent> (*schematic, 3, 1);
    addModule (*schematic, 3, 1);
    schematic->XsetModelText ("H-8");
    schematic->XsetSamplingRateIndex (1);
    // The outputs start with values the schematic cannot give here, so each one checked below must
    // have been filled in by the call.
    XDSPIOModuleComponent* found = nullptr;
    int type = -1, rate = -1, cores = -1;
    juce::String model;
    schematic->XgetSchematicInfo (found, type, rate, cores, model);
    EXPECT_EQ (found, input);
    EXPECT_EQ (type, 0);
    EXPECT_EQ (rate, 1);
    EXPECT_EQ (cores, 1);
    EXPECT_EQ (model, "H-8");
}

// A clone gets system components of its own, and its card modules must point to those. A link
// copied as it stands would still lead into the source schematic and dangle once that is gone.
TEST_F (SchematicFixture, clones_carry_the_system_components_and_relink_the_cards)
{
    auto schematic = makeSchematic (1, 2);
    addSystemComponents (*schematic);
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65527, 1, 4));
    // The target differs from the source in type, so the 1 found after cloning shows that the type
    // is carried over too.
    auto target = makeSchematic (0, 1);
    ASSERT_TRUE (schematic->XcloneChildren (target.get()));
    EXPECT_EQ (target->XgetDSPType(), 1);
    ASSERT_NE (target->XgetCPUComponent(), nullptr);
    EXPECT_NE (target->XgetCPUComponent(), schematic->XgetCPUComponent());
    EXPECT_EQ (target->XgetCPUComponent()->XgetObjectID(), 65517);
    const auto cards = target->XgetCardModules();
    ASSERT_EQ (cards.size(), 1);
    EXPECT_EQ (cards[0]->XgetLinkedHardware(), target->XgetHardwareComponent());
    EXPECT_EQ (cards[0]->XgetLinkedCPU(), target->XgetCPUComponent());
}

// --- Schematic.xml --------------------------------------------------------------------------------

TEST_F (SchematicFixture, the_file_is_written_through_its_temporary_file_and_reads_back_the_same)
{
    // Saving writes the temporary file in the data folder, brings it to the target and then clears
    // the modified flag. The test follows that path and then loads the result and saves it again.
    auto schematic = makeSchematic (1, 2);
    addSystemComponents (*schematic);
    schematic->XsetDSPType (1, 2);
    // The ampersand has to be escaped in the file. Written raw it would make the XML malformed,
    // and both xmllint and the reading back would fail.
    addModule (*schematic, 20, 2, 100, 100)->XsetName ("A & B");
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65527, 2, 4));
    schematic->XsetMIPSUse (0, 12.5);
    schematic->XsetModified (true);

    const auto target = home.getChildFile ("export").getChildFile ("Schematic.xml");
    target.getParentDirectory().createDirectory();
    // The second argument ends up in the file as XML_TYPE, here 1. The later save must pass the
    // same number for the files to be equal.
    ASSERT_TRUE (schematic->XsaveSchematicXML (target, 1));
    EXPECT_FALSE (schematic->XisModified());
    EXPECT_FALSE (home.getChildFile ("data").getChildFile ("temp_Schematic.xml").exists());
    const auto first = target.loadFileAsString();
    EXPECT_TRUE (first.startsWith ("<?xml"));
    EXPECT_TRUE (first.contains ("XML_TYPE=\"1\""));
    EXPECT_TRUE (first.contains ("\n<SCHEMATIC DEF_ID=\"130005\""));

    // xmllint takes the file as well-formed XML.
    juce::ChildProcess lint;
    // The xmllint program must be installed where the process can find it; otherwise the test
    // stops here.
    ASSERT_TRUE (lint.start (juce::StringArray { "xmllint", "--noout", target.getFullPathName() }));
    // The output is read to its end before the exit code is asked for, so the program has finished
    // by then and its messages can go into the failure text.
    const auto lintOutput = lint.readAllProcessOutput();
    EXPECT_EQ (lint.getExitCode(), 0u) << lintOutput;

    auto read = makeSchematic (0, 1);
    ASSERT_TRUE (read->XloadSchematicXML (target));
    EXPECT_EQ (read->XgetCardModules().size(), 1);
    EXPECT_EQ (read->XgetCardModules()[0]->XgetLinkedHardware(), read->XgetHardwareComponent());
    const auto again = home.getChildFile ("again.xml");
    // The comparison takes in the whole file, so anything that differs between two saves, such as
    // a time or the target's path, would break it.
    ASSERT_TRUE (read->XsaveSchematicXML (again, 1));
    EXPECT_EQ (again.loadFileAsString(), first);
}

// A save can fail at two stages, and each has its own log line: the temporary file cannot be
// created, or it cannot be brought to the target.
TEST_F (SchematicFixture, saving_fails_with_its_lines)
{
    auto schematic = makeSchematic (1, 1);
    {
        LogCapture log;
        // With no data folder there is no place for the temporary file, so the save stops before
        // the target is touched.
        XSystemSettings::XgetSystemSettings().dataFolder = juce::String();
        EXPECT_FALSE (schematic->XsaveSchematicXML (home.getChildFile ("x.xml"), 0));
        EXPECT_TRUE (hasError (log, "XSchematicContainer::XsaveSchematicXML: Error creating temp file"));
    }
    {
        // The target cannot be replaced: a folder stands there.
        LogCapture log;
        // The first block left the folder name empty. It must be valid again here, or the save
        // would fail at the earlier stage.
        XSystemSettings::XgetSystemSettings().dataFolder = home.getChildFile ("data").getFullPathName();
        const auto folder = home.getChildFile ("taken");
        // The folder inside keeps the target from being empty, so it cannot simply be removed to
        // make room for the file.
        folder.getChildFile ("inside").createDirectory();
        EXPECT_FALSE (schematic->XsaveSchematicXML (folder, 0));
        EXPECT_TRUE (hasError (log, "XSchematicContainer::XsaveSchematicXML: Error copying temp file"));
        EXPECT_TRUE (folder.isDirectory());
        // The whole file was written to the temporary file, which stays.
        const auto temp = home.getChildFile ("data").getChildFile ("temp_Schematic.xml");
        ASSERT_TRUE (temp.existsAsFile());
        EXPECT_TRUE (temp.loadFileAsString().contains ("</SCHEMATIC>"));
    }
}

// Clearing flags while writing would lose the record of unsaved changes when the last step fails.
// The test therefore runs a failing save first and a successful one after it, over objects at each
// level of the document.
TEST_F (SchematicFixture, a_save_clears_every_modified_flag_only_once_the_file_is_in_place)
{
    auto schematic = makeSchematic (1, 2);
    addSystemComponents (*schematic);
    auto* a = addModule (*schematic, 20, 2, 0, 0);
    auto* b = addModule (*schematic, 20, 2, 200, 0);
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    // Connects output 1 of the first module to input 0 of the second.
    auto* link = a->XgetOutputPoint (1)->XcreateNewOutputLink (a->XgetComponentID(), 1, b->XgetComponentID(), 0);
    ASSERT_NE (link, nullptr);

    // Every object the save clears: the schematic, the modules, their points,
    // the link (held by the source point) and a system component.
    std::vector<XComponent*> objects { schematic.get(), a, b, link, schematic->XgetCPUComponent() };
    // The two counts may differ, so the loop runs to the larger one and the null check leaves out
    // points that one side does not have.
    for (auto* module : { a, b })
        for (int i = 0; i < juce::jmax (module->XgetNumberOfInputs(), module->XgetNumberOfOutputs()); ++i)
            for (auto* point : { module->XgetInputPoint (i), module->XgetOutputPoint (i) })
                if (point != nullptr)
                    objects.push_back (point);
    // Five objects are listed by hand, so nine means at least four points were found. Without this
    // the checks could pass with no point covered.
    ASSERT_GE (objects.size(), 9u);
    const auto markAll = [&] {
        for (auto* object : objects)
            object->XsetModified (true);
    };
    // Gives each object that is still modified as its position in the list and its object id, such
    // as "3:" and the id for the link. An empty text means that no flag is left.
    const auto stillModified = [&] {
        juce::StringArray names;
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->XisModified())
                names.add (juce::String ((int) i) + ":" + juce::String (objects[i]->XgetObjectID()));
        return names.joinIntoString (" ");
    };

    // The target cannot be replaced: every flag stays, though every object was written.
    markAll();
    const auto taken = home.getChildFile ("taken");
    taken.getChildFile ("inside").createDirectory();
    {
        // The failing save logs an error that is expected here, so it is captured.
        LogCapture log;
        EXPECT_FALSE (schematic->XsaveSchematicXML (taken, 0));
    }
    for (auto* object : objects)
        EXPECT_TRUE (object->XisModified()) << object->XgetObjectID();

    // Saved: none stays, and a second save of the clean schematic keeps them clear.
    const auto target = home.getChildFile ("flags").getChildFile ("Schematic.xml");
    target.getParentDirectory().createDirectory();
    ASSERT_TRUE (schematic->XsaveSchematicXML (target, 0));
    EXPECT_EQ (stillModified(), "");
    ASSERT_TRUE (schematic->XsaveSchematicXML (target, 0));
    EXPECT_EQ (stillModified(), "");

    // Only some set: those are cleared too.
    link->XsetModified (true);
    // The test marks only the link and this point, not the modules that hold them. Clearing must
    // reach such inner objects by itself and may not stop at a parent that looks unmodified.
    b->XgetInputPoint (0)->XsetModified (true);
    ASSERT_TRUE (schematic->XsaveSchematicXML (target, 0));
    EXPECT_EQ (stillModified(), "");
}

// A folder, a missing file and an empty file object all give the same line, since none is an
// existing file. Well-formed XML without the element and XML that cannot be parsed share the other
// line.
TEST_F (SchematicFixture, loading_fails_for_folders_missing_files_and_files_without_the_element)
{
    auto schematic = makeSchematic (1, 1);
    const auto noElement = home.getChildFile ("other.xml");
    noElement.replaceWithText ("<?xml version=\"1.0\"?><BERNOW><OTHER/></BERNOW>");
    const auto broken = home.getChildFile ("broken.xml");
    broken.replaceWithText ("<BERNOW><SCHEMATIC");
    struct Case
    {
        juce::File file;
        const char* line;
    };
    const Case cases[] = {
        { home, "XSchematicContainer::XloadSchematicXML: Schematic file does not exists!" },
        { home.getChildFile ("missing.xml"), "XSchematicContainer::XloadSchematicXML: Schematic file does not exists!" },
        { juce::File(), "XSchematicContainer::XloadSchematicXML: Schematic file does not exists!" },
        { noElement, "XSchematicContainer::XloadSchematicXML: Schematic Node not found, Invalid XML file!" },
        { broken, "XSchematicContainer::XloadSchematicXML: Schematic Node not found, Invalid XML file!" },
    };
    LogCapture log;
    for (const auto& c : cases)
    {
        // The last three lines of a group can be identical, so each case needs an empty log to
        // prove that it logged its own.
        log.clear();
        EXPECT_FALSE (schematic->XloadSchematicXML (c.file)) << c.file.getFullPathName();
        EXPECT_TRUE (hasError (log, c.line)) << c.file.getFullPathName();
    }
}

// The element is looked for below the root, so a SCHEMATIC inside another element loads. Each kind
// of failure returns false with its own line.
TEST_F (SchematicFixture, memory_buffers_and_resources_load_with_their_lines)
{
    auto schematic = makeSchematic (1, 1);
    struct Case
    {
        std::string bytes;
        bool loaded;
        std::string line;
    };
    // The size in the second line is the number of bytes handed over: "<A><B>" has 6.
    const Case cases[] = {
        { "", false, "XSchematicContainer->XloadContainerXMLFromDataBuffer: No data." },
        { "<A><B>", false, "XSchematicContainer->XloadContainerXMLFromDataBuffer: Cannot Parse XML from buffer. Buffer size:6 *** Error : " },
        { "<A><B/></A>", false, "XSchematicContainer->XloadContainerXMLFromDataBuffer: Node NOT found:" },
        { "<A><SCHEMATIC SAMPLING_RATE=\"1\"/></A>", true, "" },
    };
    LogCapture log;
    for (const auto& c : cases)
    {
        log.clear();
        // The length is passed along with the bytes, so no terminating zero is part of the buffer.
        EXPECT_EQ (schematic->XloadContainerXMLFromDataBuffer (juce::MemoryBlock (c.bytes.data(), c.bytes.size())), c.loaded)
            << c.bytes;
        const auto errors = errorsOf (log);
        if (c.line.empty())
            EXPECT_TRUE (errors.empty()) << c.bytes << (errors.empty() ? "" : errors.front());
        else
        {
            // Stops before front() is called on an empty list, which would be undefined.
            ASSERT_FALSE (errors.empty()) << c.bytes;
            // Finding the text at position 0 means that the logged line starts with it. Only the
            // start is compared because the parser's own message may follow.
            EXPECT_EQ (errors.front().rfind (error (c.line), 0), 0u) << errors.front();
        }
    }
    // Only the last case loaded, and this is the rate from its text.
    EXPECT_EQ (schematic->XgetSamplingRateIndex(), 1);

    log.clear();
    // No resource has this name, so the failure is reported as a parse error that includes the
    // name. Again only the start of the line is compared.
    EXPECT_FALSE (schematic->XloadContainerXMLFromResource ("NoSuchSchematic_xml"));
    ASSERT_FALSE (errorsOf (log).empty());
    EXPECT_EQ (errorsOf (log).front().rfind (
                   error ("XSchematicContainer->XloadContainerXMLFromResource: Cannot Parse XML from resource:NoSuchSchematic_xml *** Error : "),
                   0),
               0u);
}

} // namespace schematiccontainertest
