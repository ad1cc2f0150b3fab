/*
 * Tests what a DSP module definition takes from its XML: parameters, cost records per processor
 * family, band and delay choices, exclusive module IDs, and which processors and sampling rates it
 * accepts. Most tests build a one-element text with load and query the resulting object. The last
 * one goes through a library with a fixture resource, to show what a refused definition does to
 * the loading of those around it. Where a refusal is reported, the captured log is compared too.
 */
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>

namespace dspmoduledefinitiontest
{

// DSP module definitions: parameter ids, cost records, band and delay
// choices, the processor and sampling-rate tests, the library's refusal.
namespace
{
    // Attributes and children are raw XML fragments. The returned ID goes out through idOut only
    // when a caller asks for it, since most tests look at the module alone.
    std::unique_ptr<XDSPModuleDefinition> load (const std::string& attributes, const std::string& children = {},
                                                 int* idOut = nullptr)
    {
        auto xml = XUtility::XreadXmlText ("<DEFINITION ID=\"9\" NAME=\"Comp___0\" " + juce::String (attributes) + ">"
                                               + juce::String (children) + "</DEFINITION>", "test");
        EXPECT_NE (xml, nullptr);
        auto module = std::make_unique<XDSPModuleDefinition>();
        const int id = module->XloadXML (xml.get());
        if (idOut != nullptr)
            *idOut = id;
        return module;
    }

    std::vector<int> ints (const juce::Array<int>& a) { return { a.begin(), a.end() }; }

    // The number is the ID after it was cut to a signed byte, not the one written in the XML.
    std::string duplicateLine (int id)
    {
        return deftest::error ("XDSPModuleDefinition->XloadXML: Duplicate parameter ID :" + juce::String (id));
    }
}

TEST (XDSPModuleDefinition, ParameterIdsAreTheirLowEightBitsSigned)
{
    deftest::LogCapture log (2);
    auto m = load ("", "<DSP_PARAMETER ID=\"3\" NAME=\"first\"/>"
                       "<DSP_PARAMETER ID=\"200\" NAME=\"high\"/>"
                       "<DSP_PARAMETER ID=\"3\" NAME=\"again\"/>"
                       "<DSP_PARAMETER ID=\"258\" NAME=\"wraps to 2\"/>"
                       "<CTL_PARAMETER ID=\"2\" NAME=\"control\"/>"
                       "<CTL_PARAMETER ID=\"5\" NAME=\"control five\"/>"
                       "<DSP_PARAMETER NAME=\"no id\"/>");
    // DSP parameters are listed before control ones, so 0 stands ahead of 5 although its element
    // comes last in the text. 258 becomes 258 - 256 = 2, and a missing ID counts as 0.
    EXPECT_EQ (ints (m->XgetParameterIDList()), (std::vector<int> { 3, 2, 0, 5 }));
    EXPECT_EQ (m->XgetParameterDefinition (3)->XgetName(), "first");
    EXPECT_EQ (m->XgetParameterDefinition (2)->XgetName(), "wraps to 2");
    // The lookup cuts its argument in the same way as the load, so 258 and 2 find the same
    // parameter.
    EXPECT_EQ (m->XgetParameterDefinition (258)->XgetName(), "wraps to 2");
    EXPECT_EQ (m->XgetParameterDefinition (0)->XgetName(), "no id");
    EXPECT_NE (dynamic_cast<XCTLParameterDefinition*> (m->XgetParameterDefinition (5)), nullptr);
    EXPECT_NE (dynamic_cast<XDSPParameterDefinition*> (m->XgetParameterDefinition (2)), nullptr);
    // 200 becomes 200 - 256 = -56. A negative ID is not stored, so neither spelling finds
    // anything.
    EXPECT_EQ (m->XgetParameterDefinition (200), nullptr);
    EXPECT_EQ (m->XgetParameterDefinition (-56), nullptr);
    EXPECT_EQ (m->XgetParameterDefinition (7), nullptr);
    // The refused negative ID is reported with the same text as a real duplicate. The last line
    // comes from the control parameter 2: both kinds share one set of IDs, and the DSP parameter
    // that wrapped to 2 was there first.
    EXPECT_EQ (log.lines(), (std::vector<std::string> { duplicateLine (-56), duplicateLine (3), duplicateLine (2) }));
}

TEST (XDSPModuleDefinition, CostRecords)
{
    auto m = load ("", "<DSP_HALVORIN_MIPS PER_CORE_LIMIT=\"4\" MIPS_BASE=\"261556\" SINGLE_MIPS=\"TRUE\" SINGLE_MIPS_GROUP=\"55\""
                       " SINGLE_DM_GROUP=\"55\" SINGLE_DM_BASE=\"6186 0 0 0 0 0 0\" MEM_BASE=\"6186 0 1022 0 0 0 12200\""
                       " MEM_1_CH=\"5 6 7\" MEM_ADD_CH=\"1  3\tx 4\r\n5 6 7 8 9\"/>"
                       "<DSP_DORVAN_MIPS MIPS_BASE=\"1\" CH_ONLY=\"TRUE\"/>"
                       "<DSP_DORVAN_MIPS MIPS_BASE=\"2311\" MIPS_1_CH=\"7\" MIPS_ADD_CH=\"2311\" MIPS_HARDCODE=\"TRUE\" DM_HARDCODE=\"TRUE\""
                       " MEM_BASE=\"8\" DM_BASE=\"99\" PM_BASE=\"98\" EM_BASE=\"97\"/>");
    using Memories = std::vector<int>;
    // Reads all seven memory slots through one getter, so each expectation also pins the slots
    // that the XML leaves out.
    auto memories = [] (auto getter) { Memories v; for (int i = 0; i < 7; ++i) v.push_back (getter (i)); return v; };
    const auto& h = *m;
    EXPECT_EQ (h.XgetPerCoreLimit (0), 4);
    EXPECT_EQ (h.XgetMIPSBase (0), 261556);
    EXPECT_TRUE (h.XisSingleMIPS (0));
    EXPECT_EQ (h.XgetSingleMIPSGroup (0), 55);
    EXPECT_EQ (h.XgetSingleMemoryGroup (0), 55);
    EXPECT_EQ (memories ([&] (int i) { return h.XgetMemoryBase (0, i); }), (Memories { 6186, 0, 1022, 0, 0, 0, 12200 }));
    EXPECT_EQ (memories ([&] (int i) { return h.XgetSingleMemoryBase (0, i); }), (Memories { 6186, 0, 0, 0, 0, 0, 0 }));
    // Three values fill the first three slots and the others stay 0.
    EXPECT_EQ (memories ([&] (int i) { return h.XgetMemoryFirstChannel (0, i); }), (Memories { 5, 6, 7, 0, 0, 0, 0 }));
    // Each single space, tab, CR or LF ends a value, and an empty or non-numeric piece still uses
    // up a slot as 0. The text splits into 1, empty, 3, x, 4, empty (between CR and LF) and 5; the
    // values after the seventh are dropped.
    EXPECT_EQ (memories ([&] (int i) { return h.XgetMemoryAddChannel (0, i); }), (Memories { 1, 0, 3, 0, 4, 0, 5 }));

    // The second Dorvan record overwrites the first; old names are not read.
    EXPECT_EQ (h.XgetMIPSBase (1), 2311);
    EXPECT_EQ (h.XgetMIPSFirstChannel (1), 7);
    EXPECT_EQ (h.XgetMIPSAddChannel (1), 2311);
    // The first record set CH_ONLY and the second does not mention it. False here shows that a
    // later record replaces the whole earlier one and is not merged into it.
    EXPECT_FALSE (h.XisChannelOnly (1));
    EXPECT_TRUE (h.XisMIPSHardCoded (1));
    EXPECT_TRUE (h.XisMemoryHardCoded (1));
    EXPECT_EQ (memories ([&] (int i) { return h.XgetMemoryBase (1, i); }), (Memories { 8, 0, 0, 0, 0, 0, 0 }));
    // A slot past the last one, and a family past the last one in the next check, read as 0.
    EXPECT_EQ (h.XgetMemoryBase (1, 7), 0);
    EXPECT_EQ (h.XgetMIPSBase (2), 0);

    // With no cost elements at all, both families still answer, with zeros.
    auto bare = load ("");
    for (int family = 0; family < 2; ++family)
    {
        EXPECT_EQ (bare->XgetMIPSBase (family), 0);
        EXPECT_EQ (bare->XgetPerCoreLimit (family), 0);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (bare->XgetMemoryBase (family, i) + bare->XgetMemoryFirstChannel (family, i)
                           + bare->XgetMemoryAddChannel (family, i) + bare->XgetSingleMemoryBase (family, i), 0);
    }
}

TEST (XDSPModuleDefinition, BandsDelaysFlagsAndExclusiveIds)
{
    auto m = load ("EXCLUSIVE_MOD_ID=\"55\t53\r\n7\" IS_USE_AUX=\"TRUE\" IS_MULTI_FREQUENCY=\"TRUE\" NO_PRESET=\"TRUE\""
                   " OBSOLETE=\"true\" IS_SIGNAL_SOURCE=\"TRUE\" SUPPORT_EXPORT_CONFIG=\"TRUE\"",
                   "<DSP_FREQUENCY FRQ_31=\"TRUE\" FRQ_10=\"TRUE\" FRQ_15=\"TRUE\" FRQ_33=\"TRUE\" FRQ_2=\"True\"/>"
                   "<DSP_DELAY DELAY_1=\"TRUE\" DELAY_8=\"TRUE\" DELAY_9=\"TRUE\"/>");
    // Ascending by band number, not in attribute order. FRQ_33 is outside the bands read, and
    // FRQ_2 fails because its value is not exactly TRUE.
    EXPECT_EQ (ints (m->XgetFrequencyBands()), (std::vector<int> { 10, 15, 31 }));
    EXPECT_EQ (m->XgetFrequencyBandLabels(), (juce::StringArray { "10", "15", "31" }));
    // 8 is the highest delay read, so DELAY_9 has no effect.
    EXPECT_EQ (ints (m->XgetDelays()), (std::vector<int> { 1, 8 }));
    EXPECT_EQ (m->XgetDelayLabels(), (juce::StringArray { "1", "8" }));
    // The 0 is the empty piece between CR and LF, as in the memory lists.
    EXPECT_EQ (ints (m->XgetExclusiveModuleIDs()), (std::vector<int> { 55, 53, 0, 7 }));
    EXPECT_TRUE (m->XisUseAux());
    EXPECT_TRUE (m->XisMultiFrequency());
    EXPECT_TRUE (m->XisNoPreset());
    EXPECT_FALSE (m->XsupportsPreset());
    // The attribute is present, but lower-case true does not set the flag.
    EXPECT_FALSE (m->XisObsolete());
    EXPECT_TRUE (m->XisSignalSource());
    EXPECT_FALSE (m->XisSignalOutput());
    EXPECT_TRUE (m->XsupportsExportConfig());
}

TEST (XDSPModuleDefinition, TooManyExclusiveIdsAreRefusedWithOneLine)
{
    deftest::LogCapture log (2);
    std::string ids;
    for (int i = 1; i <= 260; ++i)
        ids += std::to_string (i) + " ";
    int id = 0;
    auto m = load ("EXCLUSIVE_MOD_ID=\"" + ids + "\"", {}, &id);
    EXPECT_EQ (id, 9);
    // The list stops at 255 entries and keeps the first ones, so of 1 to 260 the last kept is 255.
    // The module itself still loads and returns its ID.
    EXPECT_EQ (m->XgetExclusiveModuleIDs().size(), 255);
    EXPECT_EQ (m->XgetExclusiveModuleIDs().getLast(), 255);
    const auto lines = log.lines();
    // Fatal on purpose: the next line indexes the first entry.
    ASSERT_EQ (lines.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this checks the prefix
    // and leaves the rest of the wording free.
    EXPECT_EQ (lines[0].rfind ("WARNING|XDSPModuleDefinition->XloadXML: ", 0), 0u);
}

TEST (XDSPModuleDefinition, ProcessorTest)
{
    struct Case { const char* supported; const char* excluded; const char* name; bool expected; };
    // A supported list decides alone: a name in both lists passes. The excluded list matters only
    // when the supported one is empty, and an empty name is always refused. Names are compared
    // together with their parentheses, which keeps HALVORIN_469 from matching (HALVORIN_469AEC),
    // and case counts, so (halvorin_369) does not exclude HALVORIN_369.
    const Case cases[] = {
        { "", "", "DORVAN_569_SLIM", true },
        { "", "", "", false },
        { "(DORVAN_569_SLIM)", "", "", false },
        { "(DORVAN_569_SLIM)(DORVAN_569_WIDE)", "", "DORVAN_569_WIDE", true },
        { "(DORVAN_569_SLIM)(DORVAN_569_WIDE)", "", "DORVAN_569_WIDE1", false },
        { "(DORVAN_569_SLIM)", "(DORVAN_569_SLIM)", "DORVAN_569_SLIM", true },
        { "", "(HALVORIN_369)(NAX_469)", "NAX_469", false },
        { "", "(HALVORIN_369)(NAX_469)", "HALVORIN_469", true },
        { "(HALVORIN_469AEC)", "", "HALVORIN_469", false },
        { "(HALVORIN_469AEC)", "", "HALVORIN_469AEC", true },
        { "", "(halvorin_369)", "HALVORIN_369", true },
    };
    for (const auto& c : cases)
    {
        auto m = load (std::string ("SUPPORTED_PROCESSOR=\"") + c.supported + "\" EXCLUDED_PROCESSOR=\"" + c.excluded + "\"");
        EXPECT_EQ (m->XisProcessorSupported (c.name), c.expected) << c.supported << " / " << c.excluded << " / " << c.name;
    }
}

TEST (XDSPModuleDefinition, SamplingRateTestIsASubstringSearch)
{
    struct Case { const char* excluded; int rate; bool expected; };
    // The rate is searched for as decimal text anywhere in the attribute. An excluded "12"
    // therefore also rules out 1 and 2, while 21 passes because its digits never occur in that
    // order.
    const Case cases[] = {
        { "1 2", 0, true }, { "1 2", 1, false }, { "1 2", 2, false }, { "1 2", 3, true },
        { "1 2", 12, true }, { "1 2", 21, true }, // "12" and "21" do not occur in "1 2"
        { "12", 1, false }, { "12", 2, false }, { "12", 12, false }, { "12", 21, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (load (std::string ("EXCLUDED_SAMPLING_RATE=\"") + c.excluded + "\"")->XisSamplingRateSupported (c.rate),
                   c.expected) << c.excluded << " / " << c.rate;
    EXPECT_TRUE (load ("")->XisSamplingRateSupported (1));
}

TEST (XDSPModuleDefinition, LibraryRefusesAnInvalidDefinition)
{
    deftest::LogCapture log (2);
    deftest::FixtureResources resources;
    // Holds a good definition, one without an ID and another good one, so that the result shows
    // what happens on both sides of the refusal.
    resources.set ("Modules_xml", deftest::libraryText (
        "<DEFINITION ID=\"5\" NAME=\"Level__0\"><DSP_PARAMETER ID=\"0\" NAME=\"Gain\"/></DEFINITION>\n"
        "<DEFINITION NAME=\"no id\"/>\n<DEFINITION ID=\"6\" NAME=\"Mute___0\"/>\n"));
    XDSPDefinitionLibrary library;
    EXPECT_FALSE (library.XloadLibraryXML ("Modules_xml"));
    auto* level = dynamic_cast<XDSPModuleDefinition*> (library.XgetDefinition (5));
    ASSERT_NE (level, nullptr);
    EXPECT_EQ (level->XgetParameterDefinition (0)->XgetName(), "Gain");
    // ID 6 is valid but comes after the refused element. Loading ends at the refusal, while ID 5,
    // read before it, stays available even though the load returned false.
    EXPECT_EQ (library.XgetDefinition (6), nullptr);
    EXPECT_EQ (log.lines().back(),
               deftest::error ("XDSPDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));
}

} // namespace dspmoduledefinitiontest
