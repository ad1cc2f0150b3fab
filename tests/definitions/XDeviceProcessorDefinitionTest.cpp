/*
 * Checks how processor resource definitions are read from XML, first on small hand-made elements
 * and then on the embedded library resource. The early tests fix the reader's rules for lists,
 * defaults, sixteen-bit sizes and missing ids. The last test loads the embedded resource and
 * compares it, row by row, with a table of expected values and with module ids chosen by processor
 * name. The helpers turn definition data into standard containers, so that one comparison covers a
 * whole list.
 */
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>

namespace deviceprocessordefinitiontest
{

// Processor resource definitions: the reader's rules and the embedded rows.
using Member = XDefinitionLibraryManager::Member;

namespace
{
    // Returns a definition that has outlived its XML element, so what the tests read was stored
    // during XloadXML. The id check reports a refused element together with the attributes that
    // caused it.
    std::unique_ptr<XDeviceProcessorDefinition> load (const juce::String& attributes)
    {
        auto element = XUtility::XreadXmlText ("<DEFINITION ID=\"610100\" NAME=\"P\" " + attributes + "/>", "test");
        auto d = std::make_unique<XDeviceProcessorDefinition>();
        EXPECT_EQ (d->XloadXML (element.get()), 610100) << attributes;
        return d;
    }

    using Words = XDeviceProcessorDefinition::MemoryWords;

    // The fourteen rows the processors are given with.
    struct Row { int id; const char* name; int cores; int mips; Words mem; std::vector<int> rates; int audio, network, logic, control, trigger; };
    // Memory words shared by several rows, in the order in which MAX_MEM lists them.
    // HALVORIN_469AEC and HALVORIN_369 differ in some words and so spell out their own.
    const Words wide { 41536, 32762, 14174, 16384, 0, 14662, 16777216 };
    const Words h469 { 43520, 0, 28000, 0, 0, 0, 8388608 };
    // For the rates, { 0 } means a list holding the single code 0, not an empty list. The empty
    // braces of NO_PROCESSOR's memory, on the other hand, mean seven zero words.
    const Row rows[] = {
        { 610000, "NO_PROCESSOR", 1, 0, {}, { 0 }, 0, 0, 0, 0, 0 },
        { 610001, "HALVORIN_469", 1, 586000, h469, { 0 }, 16, 16, 16, 0, 0 },
        { 610002, "HALVORIN_469AEC", 1, 586000, { 43520, 0, 7500, 0, 0, 0, 8388608 }, { 0 }, 16, 16, 16, 0, 0 },
        { 610003, "HALVORIN_369", 1, 354000, { 20480, 0, 1100, 0, 0, 0, 2097152 }, { 0 }, 16, 0, 0, 0, 0 },
        { 610004, "HALVORIN_469DOLBY", 1, 586000, h469, { 0 }, 16, 0, 16, 0, 0 },
        { 610008, "DORVAN_569_WIDE", 2, 600000, wide, { 0, 1, 2 }, 32, 64, 96, 96, 64 },
        { 610009, "NAX_469", 1, 586000, h469, { 0 }, 16, 16, 16, 0, 0 },
        { 610010, "DORVAN_569_SLIM", 2, 600000, wide, { 0, 1 }, 16, 4, 32, 32, 64 },
        { 610011, "DORVAN_569_WIDE_TEST", 1, 600000, wide, { 0, 1, 2 }, 32, 64, 96, 96, 64 },
        { 610012, "DORVAN_569_SLIM_TEST", 1, 600000, wide, { 0, 1 }, 16, 4, 32, 32, 64 },
        { 610013, "DORVAN_569_WIDE1", 2, 600000, wide, { 0, 1 }, 32, 64, 64, 64, 64 },
        { 610014, "DORVAN_569_WIDE2", 2, 600000, wide, { 0, 1 }, 48, 64, 96, 96, 64 },
        { 610015, "DORVAN_569_U7", 2, 600000, wide, { 0, 1 }, 16, 64, 0, 0, 0 },
        { 610017, "DORVAN_BRELT", 0, 600000, wide, { 0 }, 4, 4, 0, 0, 0 },
    };

    // HW_MOD_ID, HW_MOD_DEF, SYS_MOD_ID, SYS_MOD_DEF, CPU_MOD_ID, CPU_MOD_DEF
    using Modules = std::array<int, 6>;
    // The order here must match the Modules comment above, because the last test changes single
    // entries by index: 3 is SYS_MOD_DEF and 5 is CPU_MOD_DEF.
    Modules modulesOf (const XDeviceProcessorDefinition& d)
    {
        return { d.XgetHWModuleID(), d.XgetHWModuleDefinitionID(), d.XgetSysModuleID(), d.XgetSysModuleDefinitionID(),
                 d.XgetCPUModuleID(), d.XgetCPUModuleDefinitionID() };
    }

    // The braces pick the vector's iterator-range constructor, as pointers cannot become int
    // elements. An empty array gives an empty vector.
    std::vector<int> listOf (const juce::Array<int>& a) { return { a.begin(), a.end() }; }
}

TEST (XDeviceProcessorDefinition, memory_words_from_the_list_as_the_tokens_fall)
{
    // Separators are not merged: the two spaces in "1  2" enclose an empty token that takes a
    // place and reads as 0, giving 1, 0, 2. Tab, line feed and carriage return split as a space
    // does. Tokens after the seventh are dropped, missing ones leave 0, and x5 gives 0 because it
    // does not start with a digit.
    const std::pair<const char*, Words> cases[] = {
        { "MAX_MEM=\"1 2 3\"", { 1, 2, 3, 0, 0, 0, 0 } },
        { "MAX_MEM=\"1  2\"", { 1, 0, 2, 0, 0, 0, 0 } },
        { "MAX_MEM=\"1 2 3 4 5 6 7 8 9\"", { 1, 2, 3, 4, 5, 6, 7 } },
        { "MAX_MEM=\"1&#9;2&#10;3&#13;4 x5\"", { 1, 2, 3, 4, 0, 0, 0 } },
        { "MAX_MEM=\"\"", {} },
        { "", {} },
    };
    for (const auto& [attributes, words] : cases)
        EXPECT_EQ (load (attributes)->XgetMaxMem(), words) << attributes;
}

TEST (XDeviceProcessorDefinition, rates_cores_and_sixteen_bit_sizes)
{
    EXPECT_EQ (listOf (load ("SAMPLE_RATES=\"0 1 2\"")->XgetSampleRates()), (std::vector<int> { 0, 1, 2 }));
    EXPECT_TRUE (load ("")->XgetSampleRates().isEmpty());
    // An absent core count means 1, but a written 0 is kept as 0. DORVAN_BRELT in the embedded
    // rows relies on this difference.
    EXPECT_EQ (load ("")->XgetNumCores(), 1);
    EXPECT_EQ (load ("NUM_OF_DSP_CORE=\"0\"")->XgetNumCores(), 0);
    EXPECT_EQ (load ("MAX_MIPS=\"\"")->XgetMaxMIPS(), 0);

    // MAX_AUDIO_IO appears twice and the first value wins, so the closing 1 has no effect.
    auto d = load ("MAX_AUDIO_IO=\"70000\" MAX_NETWORK_IO=\"65536\" MAX_RESERVED_IO=\"3\" MAX_LOGIC_IO=\"4\" MAX_CONTROL_IO=\"5\" "
                   "MAX_TRIGGER_IO=\"6\" HW_MOD_ID=\"7\" HW_MOD_DEF=\"65535\" SYS_MOD_ID=\"9\" SYS_MOD_DEF=\"10\" CPU_MOD_ID=\"11\" "
                   "CPU_MOD_DEF=\"12\" MAX_AUDIO_IO=\"1\"");
    // Sizes keep their low sixteen bits: 70000 - 65536 = 4464, and 65536 itself becomes 0. The
    // 65535 in HW_MOD_DEF comes back unchanged, so the value is not read as signed.
    EXPECT_EQ (d->XgetMaxAudioIO(), 4464);
    EXPECT_EQ (d->XgetMaxNetworkIO(), 0);
    EXPECT_EQ (d->XgetMaxReservedIO(), 3);
    EXPECT_EQ (d->XgetMaxLogicIO(), 4);
    EXPECT_EQ (d->XgetMaxControlIO(), 5);
    EXPECT_EQ (d->XgetMaxTriggerIO(), 6);
    EXPECT_EQ (modulesOf (*d), (Modules { 7, 65535, 9, 10, 11, 12 }));
}

TEST (XDeviceProcessorDefinition, a_refused_element_reads_nothing_and_the_library_logs_it)
{
    deftest::LogCapture log;
    XDeviceProcessorDefinition d;
    auto element = XUtility::XreadXmlText ("<DEFINITION NAME=\"P\" MAX_MIPS=\"5\"/>", "test");
    // Without an ID the load returns 0 before reading the other attributes, which is why MAX_MIPS
    // stays 0 although the element says 5.
    EXPECT_EQ (d.XloadXML (element.get()), 0);
    EXPECT_EQ (d.XgetMaxMIPS(), 0);

    deftest::FixtureResources resources;
    resources.set ("Proc_xml", deftest::libraryText ("    <DEFINITION NAME=\"P\"/>\n"));
    XDeviceProcessorDefinitionLibrary library;
    // Drops the lines written by the direct load above, so that the last line checked below can
    // come only from the library.
    log.clear();
    EXPECT_FALSE (library.XloadLibraryXML ("Proc_xml"));
    EXPECT_EQ (log.lines().back(),
               deftest::error ("XDeviceProcessorDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));
}

TEST (XDeviceProcessorDefinition, the_embedded_rows_as_given)
{
    deftest::LogCapture log;
    XDeviceProcessorDefinitionLibrary library;
    ASSERT_TRUE (library.XloadLibraryXML ("BernowDeviceProcessorConf_xml"));
    EXPECT_TRUE (log.lines().empty());
    // A size of 18 plus a hit for each of the 18 ids from 610000 to 610017 proves that the library
    // holds exactly these. Fourteen are compared through the table, and the other four are checked
    // at the end.
    EXPECT_EQ (library.XgetDefinitionIDList().size(), 18);
    for (int id = 610000; id <= 610017; ++id)
        EXPECT_NE (library.XgetDefinition (id), nullptr) << id;

    // Module ids and definition ids in the order of Modules, one set per processor family.
    const Modules older { 513, 65531, 511, 65530, 514, 65529 };
    const Modules current { 1025, 65520, 1023, 65519, 1026, 65518 };
    for (const auto& row : rows)
    {
        auto* d = dynamic_cast<XDeviceProcessorDefinition*> (library.XgetDefinition (row.id));
        // The library returns the base type, so the cast also checks the kind of definition.
        // ASSERT stops the test before a null pointer is used, and it also covers the later direct
        // uses of 610000 and 610001, which are both in the table.
        ASSERT_NE (d, nullptr) << row.id;
        EXPECT_EQ (d->XgetName(), row.name);
        EXPECT_EQ (d->XgetNumCores(), row.cores) << row.name;
        EXPECT_EQ (d->XgetMaxMIPS(), row.mips) << row.name;
        EXPECT_EQ (d->XgetMaxMem(), row.mem) << row.name;
        EXPECT_EQ (listOf (d->XgetSampleRates()), row.rates) << row.name;
        EXPECT_EQ (d->XgetMaxAudioIO(), row.audio) << row.name;
        EXPECT_EQ (d->XgetMaxNetworkIO(), row.network) << row.name;
        EXPECT_EQ (d->XgetMaxLogicIO(), row.logic) << row.name;
        EXPECT_EQ (d->XgetMaxControlIO(), row.control) << row.name;
        EXPECT_EQ (d->XgetMaxTriggerIO(), row.trigger) << row.name;

        const juce::String name (row.name);
        // Starts with six zeros, which is what NO_PROCESSOR must report, as it matches neither
        // family prefix.
        Modules expected {};
        if (name.startsWith ("HALVORIN_") || name == "NAX_469")
            expected = older;
        else if (name.startsWith ("DORVAN_"))
            expected = current;
        // Two rows differ from their family in a single entry. This one has CPU_MOD_DEF 65528 in
        // place of 65529, the same value the OEM rows 610005 to 610007 are checked for below.
        if (name == "HALVORIN_469DOLBY")
            expected[5] = 65528;
        // Here it is SYS_MOD_DEF that differs, 65504 in place of 65519; the other five entries
        // stay those of the DORVAN family.
        if (name == "DORVAN_BRELT")
            expected[3] = 65504;
        EXPECT_EQ (modulesOf (*d), expected) << row.name;
    }
    EXPECT_EQ (dynamic_cast<XDeviceProcessorDefinition*> (library.XgetDefinition (610000))->XgetDescription(), "None");

    // The OEM rows: three older-family ones on HALVORIN_469's numbers, one on DORVAN_569_WIDE2's at 48 kHz only.
    auto* h469def = dynamic_cast<XDeviceProcessorDefinition*> (library.XgetDefinition (610001));
    // Counts how many of the three rows have 601500 MIPS instead of 586000 as in HALVORIN_469.
    // Exactly one must, but the test does not fix which.
    int fastOnes = 0;
    for (int id : { 610005, 610006, 610007 })
    {
        auto* d = dynamic_cast<XDeviceProcessorDefinition*> (library.XgetDefinition (id));
        EXPECT_EQ (d->XgetMaxMem(), h469def->XgetMaxMem()) << id;
        EXPECT_EQ (d->XgetCPUModuleDefinitionID(), 65528) << id;
        EXPECT_EQ (d->XgetMaxAudioIO(), 16) << id;
        fastOnes += d->XgetMaxMIPS() == 601500 ? 1 : 0;
    }
    EXPECT_EQ (fastOnes, 1);
    // Has the 48 audio channels of DORVAN_569_WIDE2, but its rate list holds just code 0 where
    // that row has 0 and 1.
    auto* oem = dynamic_cast<XDeviceProcessorDefinition*> (library.XgetDefinition (610016));
    EXPECT_EQ (listOf (oem->XgetSampleRates()), std::vector<int> { 0 });
    EXPECT_EQ (oem->XgetMaxAudioIO(), 48);
}

} // namespace deviceprocessordefinitiontest
