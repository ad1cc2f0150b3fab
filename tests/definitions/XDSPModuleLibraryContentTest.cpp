#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace dspmodulelibrarycontenttest
{

// The embedded DSP module library, kind by kind: the table of kinds, every
// parameter in order, every value-text list, the band and delay choices, the
// cost records given for the telling kinds, and the consistency of the
// authored parameter data.
namespace
{
    // An aggregate filled by position from the included rows, so reordering or inserting a field
    // shifts the meaning of each value in the data file.
    struct KindRow
    {
        int id;
        const char* name;
        const char* description;
        const char* category1;
        // A letter that is present means the matching getter must return true, and an absent
        // letter means it must return false. Spaces may be used for alignment.
        const char* flags;   // H S O P N Z A F R E L D
        // Codes separated by spaces and looked up in filterCodes, except "excl", which takes the
        // next token as a module id and may be repeated. Two codes for the same attribute do not
        // add up: the later one replaces the earlier.
        const char* filters; // sup1 sup2 sup3 ex0-ex5 rate "excl n"
        int parameterCount;
    };

    // The row order is itself under test: LoadsEveryKindSilently compares it with the order of the
    // DEFINITION elements in the XML.
    const KindRow kindRows[] = {
#include "data/DSPModuleKinds.inc"
    };

    // Rows of one module must stand in document order, since they are compared as a sequence. Rows
    // of different modules may be mixed freely because they are grouped by moduleId first.
    struct ParameterRow { int moduleId; int parameterId; const char* name; };
    const ParameterRow parameterRows[] = {
#include "data/DSPModuleParameters.inc"
    };

    // The position in texts is the parameter value, so a gap needs an empty entry to keep the
    // later texts on their values. An empty entry means that nothing is stored and the number is
    // shown instead.
    struct TextRow { int moduleId; int parameterId; std::vector<const char*> texts; };
    const std::vector<TextRow> textRows = {
#include "data/DSPModuleValueTexts.inc"
    };

    // Must stay above filterCodes: objects at namespace scope in one source file are initialized
    // in order of definition, and the map copies this string while it is being built.
    const juce::String sup1 = "(DORVAN_569_SLIM)(DORVAN_569_WIDE)(DORVAN_569_WIDE1)(DORVAN_569_WIDE2)(DORVAN_569_SLIM_TEST)"
                              "(DORVAN_569_WIDE_TEST)(DORVAN_569_U7)";
    // The processor lists of the filter codes (the OEM names are the older
    // family's OEM processor rows).
    const std::map<std::string, std::pair<const char*, juce::String>> filterCodes {
        { "sup1", { "SUPPORTED_PROCESSOR", sup1 } },
        { "sup2", { "SUPPORTED_PROCESSOR", "(HALVORIN_469OEM)" } },
        { "sup3", { "SUPPORTED_PROCESSOR", "(HALVORIN_469AEC)" + sup1 } },
        { "ex0", { "EXCLUDED_PROCESSOR", "" } },
        { "ex1", { "EXCLUDED_PROCESSOR", "(HALVORIN_369)(NAX_469)(DORVAN_569_U7)" } },
        { "ex2", { "EXCLUDED_PROCESSOR", "(HALVORIN_369)(NAX_469)" } },
        { "ex3", { "EXCLUDED_PROCESSOR", "(HALVORIN_369)" } },
        { "ex4", { "EXCLUDED_PROCESSOR", "(HALVORIN_469)(HALVORIN_469AEC)(HALVORIN_469DOLBY)(HALVORIN_369)(HALVORIN_469OEMHP)(NAX_469)" } },
        { "ex5", { "EXCLUDED_PROCESSOR", "(HALVORIN_469AEC)(HALVORIN_469DOLBY)(HALVORIN_369)" } },
        { "rate", { "EXCLUDED_SAMPLING_RATE", "1 2" } },
    };

    // Used for the load and for the raw text, so both views describe the same document.
    constexpr const char* kResource = "BernowDSPComponentConf_xml";

    // The library, loaded once for the whole file.
    class DSPLibraryContent : public ::testing::Test
    {
    protected:
        // Runs once before the first test of the suite. The result of the load is kept rather than
        // asserted here, and LoadsEveryKindSilently reports it.
        static void SetUpTestSuite()
        {
            library = new XDSPDefinitionLibrary();
            loaded = library->XloadLibraryXML (kResource);
        }

        static void TearDownTestSuite()
        {
            // Deleted only after the last test of the suite, so references handed out by module()
            // and parameter() stay usable throughout each test.
            delete library;
            library = nullptr;
        }

        static const XDSPModuleDefinition& module (int id)
        {
            // A null pointer stays null through dynamic_cast, so an unknown id and a definition of
            // another class both end in the exception below. The test then fails with the id in
            // its message instead of dereferencing null.
            auto* m = dynamic_cast<XDSPModuleDefinition*> (library->XgetDefinition (id));
            if (m == nullptr)
                throw std::runtime_error ("no module " + std::to_string (id));
            return *m;
        }

        // Goes through module() first, so a missing module is reported as such and not as a
        // missing parameter.
        static const XParameterDefinition& parameter (int moduleId, int parameterId)
        {
            auto* p = module (moduleId).XgetParameterDefinition (parameterId);
            if (p == nullptr)
                throw std::runtime_error ("no parameter " + std::to_string (moduleId) + "/" + std::to_string (parameterId));
            return *p;
        }

        static std::string resourceText()
        {
            int size = 0;
            const char* data = XResources::XgetNamedResource (kResource, size);
            // The length stops at the first zero byte but never passes size, so a terminator
            // counted in the resource does not become part of the text. A missing resource gives
            // an empty string.
            return data == nullptr ? std::string() : std::string (data, strnlen (data, (size_t) size));
        }

        // Shared by the tests of the suite, which may run in any order or alone, so a test must
        // leave the library unchanged.
        static inline XDSPDefinitionLibrary* library = nullptr;
        static inline bool loaded = false;
    };

    // Vectors let the expectations compare whole lists and print their elements on a mismatch.
    std::vector<int> ints (const juce::Array<int>& a) { return { a.begin(), a.end() }; }

    // The ids of the DEFINITION elements of a library resource, in document order.
    std::vector<int> definitionIdsInOrder (const std::string& text)
    {
        std::vector<int> ids;
        auto root = XUtility::XreadXmlData (text.data(), text.size(), "test");
        // Text that cannot be parsed gives an empty list, which then fails the comparison with the
        // table.
        if (root == nullptr)
            return ids;
        // Only DEFINITION elements directly under a LIBRARY directly under the root are taken,
        // with the case of the tags ignored. XML comments are not elements with these tags, so
        // definitions inside them drop out.
        for (auto* library : root->getChildIterator())
            if (library->getTagName().equalsIgnoreCase ("LIBRARY"))
                for (auto* d : library->getChildIterator())
                    if (d->getTagName().equalsIgnoreCase ("DEFINITION"))
                        ids.push_back (d->getIntAttribute ("ID"));
        return ids;
    }
}

// The count, the order and the silence of the load are checked together, since the row-by-row
// tests walk the tables and would not notice a definition that has no row.
TEST_F (DSPLibraryContent, LoadsEveryKindSilently)
{
    EXPECT_TRUE (loaded);
    {
        // A second library of the same resource, with every line captured.
        deftest::LogCapture log (4);
        XDSPDefinitionLibrary again;
        EXPECT_TRUE (again.XloadLibraryXML (kResource));
        const auto lines = log.lines();
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty vector.
        EXPECT_TRUE (lines.empty()) << lines.front();
    }
    // The loaded count and the table sizes are pinned separately, so a kind dropped from both the
    // XML and the table still fails.
    EXPECT_EQ (library->XgetDefinitionIDList().size(), 154);
    EXPECT_EQ (std::size (kindRows), 154u);
    EXPECT_EQ (std::size (parameterRows), 619u);

    // Document order is the table's; definitions inside comments stay out.
    std::vector<int> expected;
    for (const auto& row : kindRows)
        expected.push_back (row.id);
    EXPECT_EQ (definitionIdsInOrder (resourceText()), expected);
    const auto text = resourceText();
    int elements = 0;
    // This search sees the raw text and so also counts definitions inside comments. Moving on by
    // one character is enough, because a match cannot begin inside the previous one.
    for (size_t at = text.find ("<DEFINITION "); at != std::string::npos; at = text.find ("<DEFINITION ", at + 1))
        ++elements;
    // More opening tags than loaded kinds proves that commented definitions really exist, so the
    // order check above did test that they stay out.
    EXPECT_GT (elements, 154);
}

// Turns each compact table row back into the getter values it stands for, then compares them one
// by one.
TEST_F (DSPLibraryContent, EveryKindRowFieldByField)
{
    const std::string flagLetters = "HSOPNZAFRELD";
    for (const auto& row : kindRows)
    {
        // Adds the module id to any failure inside this pass, since the expectations below do not
        // name it.
        SCOPED_TRACE (row.id);
        const auto& m = module (row.id);
        EXPECT_EQ (m.XgetName(), row.name);
        EXPECT_EQ (m.XgetDescription(), row.description);
        EXPECT_EQ (m.XgetCategory1(), row.category1);
        EXPECT_EQ (m.XgetImage(), "comp_bernow.png");
        // 65532 is the single kind expected to have a cursor of its own.
        EXPECT_EQ (m.XgetDragCursor(), juce::String (row.id == 65532 ? "cursor_userdsp.cur" : "cursor_dsp.cur"));
        EXPECT_EQ (m.XgetDragType(), "BernowDSPTreeItem");

        const std::string flags = juce::String (row.flags).removeCharacters (" ").toStdString();
        auto has = [&] (char c) { return flags.find (c) != std::string::npos; };
        // Without this check a mistyped letter in the table would match no getter and go
        // unnoticed.
        for (char c : flags)
            EXPECT_NE (flagLetters.find (c), std::string::npos) << c;
        EXPECT_EQ (m.XisHidden(), has ('H'));
        EXPECT_EQ (m.XisSignalSource(), has ('S'));
        EXPECT_EQ (m.XisSignalOutput(), has ('O'));
        EXPECT_EQ (m.XisPhysicalIO(), has ('P'));
        EXPECT_EQ (m.XisNetworkIO(), has ('N'));
        EXPECT_EQ (m.XisZUVNetworkIO(), has ('Z'));
        EXPECT_EQ (m.XisUseAux(), has ('A'));
        EXPECT_EQ (m.XisMultiFrequency(), has ('F'));
        EXPECT_EQ (m.XisNoPreset(), has ('R'));
        EXPECT_EQ (m.XsupportsExportConfig(), has ('E'));
        EXPECT_EQ (m.XisLimitedObject(), has ('L'));
        // The conditional binds last: a kind with L expects a total limit of 1, but 53 and 55
        // carry L and expect 0. Those two have per-core limits, checked with the cost records.
        EXPECT_EQ (m.XgetTotalLimit(), has ('L') && row.id != 53 && row.id != 55 ? 1 : 0);
        EXPECT_EQ (m.XisDefinedParam(), has ('D'));
        EXPECT_FALSE (m.XisObsolete());

        // These start empty, so a row that names no filter for an attribute expects that attribute
        // to be empty.
        juce::String supported, excluded, rates;
        juce::Array<int> exclusive;
        juce::StringArray tokens;
        tokens.addTokens (row.filters, " ", "");
        tokens.removeEmptyStrings();
        for (int i = 0; i < tokens.size(); ++i)
        {
            if (tokens[i] == "excl")
            {
                // The increment consumes the id, so the loop does not look it up as a filter code.
                // With "sup1 excl 55", token 1 is "excl", token 2 is read as 55, and the loop then
                // ends.
                exclusive.add (tokens[++i].getIntValue());
                continue;
            }
            // at() throws on a code missing from the map, so a typing mistake in the table fails
            // the test. The conditional below yields one of the three strings as an assignable
            // target, chosen by the attribute name.
            const auto& [attribute, list] = filterCodes.at (tokens[i].toStdString());
            (juce::String (attribute) == "SUPPORTED_PROCESSOR" ? supported
                 : juce::String (attribute) == "EXCLUDED_PROCESSOR" ? excluded : rates) = list;
        }
        EXPECT_EQ (m.XgetSupportedProcessors(), supported);
        EXPECT_EQ (m.XgetExcludedProcessors(), excluded);
        EXPECT_EQ (m.XgetExcludedSamplingRates(), rates);
        // Compared as a sequence, so several "excl" entries must stand in the order the library
        // gives them.
        EXPECT_EQ (ints (m.XgetExclusiveModuleIDs()), ints (exclusive));
        EXPECT_EQ (m.XgetParameterIDList().size(), row.parameterCount);
    }
}

// Compares ids and names as ordered pairs, so a swapped pair of parameters fails even when both
// exist.
TEST_F (DSPLibraryContent, EveryParameterInDocumentOrder)
{
    std::map<int, std::vector<std::pair<int, std::string>>> expected;
    for (const auto& row : parameterRows)
        expected[row.moduleId].emplace_back (row.parameterId, row.name);
    for (const auto& kind : kindRows)
    {
        SCOPED_TRACE (kind.id);
        const auto& m = module (kind.id);
        std::vector<std::pair<int, std::string>> actual;
        for (int id : m.XgetParameterIDList())
            actual.emplace_back (id, m.XgetParameterDefinition (id)->XgetName().toStdString());
        // For a kind without parameter rows, the map creates an empty list here, so such a kind
        // must have no parameters at all.
        EXPECT_EQ (actual, expected[kind.id]);
        // The module hands out its parameters as the base type; the cast proves that the
        // DSP-specific class was created.
        for (int id : m.XgetParameterIDList())
            EXPECT_NE (dynamic_cast<const XDSPParameterDefinition*> (m.XgetParameterDefinition (id)), nullptr);
    }
    // Both "BT Volume Up" of 65504 stand as given.
    EXPECT_EQ (parameter (65504, 38).XgetName(), "BT Volume Up");
    EXPECT_EQ (parameter (65504, 39).XgetName(), "BT Volume Up");
    // Here 4 comes after 17, which shows that the list keeps document order and is not sorted by
    // id.
    EXPECT_EQ (ints (module (68).XgetParameterIDList()), (std::vector<int> { 0, 1, 2, 3, 6, 7, 11, 15, 16, 17, 4, 23, 24, 29 }));
}

// Works in both directions: listed texts must be present, and parameters without a row here must
// have none.
TEST_F (DSPLibraryContent, EveryValueTextList)
{
    std::set<std::pair<int, int>> withTexts;
    for (const auto& row : textRows)
    {
        SCOPED_TRACE (std::to_string (row.moduleId) + "/" + std::to_string (row.parameterId));
        withTexts.insert ({ row.moduleId, row.parameterId });
        const auto& p = parameter (row.moduleId, row.parameterId);
        EXPECT_TRUE (p.XhasValueTexts());
        for (int v = 0; v < (int) row.texts.size(); ++v)
        {
            const juce::String text (row.texts[(size_t) v]);
            EXPECT_EQ (p.XgetStoredValueText (v), text) << v;
            // The stored text is the raw entry, while the shown text falls back to the formatted
            // number when that entry is empty.
            EXPECT_EQ (p.XgetValueText (v), text.isEmpty() ? p.XgetNumberText (v) : text) << v;
        }
        // The value just past the list must have nothing stored, so an extra text in the XML is
        // noticed.
        EXPECT_EQ (p.XgetStoredValueText ((int) row.texts.size()), "");
    }
    // No other parameter has value texts.
    for (const auto& row : parameterRows)
        EXPECT_EQ (parameter (row.moduleId, row.parameterId).XhasValueTexts(),
                   withTexts.count ({ row.moduleId, row.parameterId }) == 1) << row.moduleId << "/" << row.parameterId;
}

// Spells out single values by hand, so the rules can be followed without the data files and a
// shared mistake in a long list has a second check.
TEST_F (DSPLibraryContent, ValueTextExamples)
{
    struct Case { int module, parameter, value; const char* text; };
    const Case cases[] = {
        { 9, 3, 0, "1:1" }, { 9, 3, 39, "40:1" },
        { 65519, 8, 255, "0xff" }, { 65519, 8, 256, "None" }, { 65519, 9, 256, "256" }, { 65519, 9, 10, "0x0a" },
        { 65529, 0, 70, "None" }, { 65528, 0, 70, "Current" }, { 65528, 6, 0, "Preset 1" },
        { 65517, 0, 200, "None" }, { 65517, 8, 199, "Preset 200" },
        { 60, 4, 33, "33" }, { 60, 4, 32, "Channel 32" },
        { 41, 4, 2, "Ch 1" }, { 41, 4, 33, "Ch 32" },
        { 68, 6, 0, "0" }, { 68, 29, 1, "C" }, { 68, 15, 2, "Music" },
        { 65519, 1, 10, "42dB" },
    };
    // The texts need not start at the value they name: 9/3 begins with "1:1" at value 0, so value
    // 39 reads "40:1", and 41/4 is shifted so that value 2 reads "Ch 1" and value 33 "Ch 32".
    for (const auto& c : cases)
        EXPECT_EQ (parameter (c.module, c.parameter).XgetValueText (c.value), c.text) << c.module << "/" << c.parameter << " " << c.value;

    // The range goes beyond the texts: value 32 still reads "Channel 32", but 33 has no text and
    // appears as the plain number.
    EXPECT_EQ (parameter (60, 4).XgetMax(), 64);
    EXPECT_EQ (parameter (65517, 8).XgetMin(), -1);
    // The number of choices follows the maximum of 7, giving 8 texts, although 65519/1 also has a
    // text at value 10, as the case above shows.
    for (int id : { 65519, 65504, 65501 })
    {
        EXPECT_EQ (parameter (id, 1).XgetMax(), 7);
        EXPECT_EQ (parameter (id, 1).XgetChoiceTexts().size(), 8);
    }
    // Values are whole numbers with three implied decimals: -60000 stands for -60 dBu, 20000 for
    // 20 dBu, and a step of 100 is 0.1 dBu, which is why the text shows one decimal.
    const auto& threshold = parameter (9, 0);
    EXPECT_EQ (threshold.XgetPrecision(), 3);
    EXPECT_EQ (threshold.XgetMin(), -60000);
    EXPECT_EQ (threshold.XgetMax(), 20000);
    EXPECT_EQ (threshold.XgetStep(), 100);
    EXPECT_EQ (threshold.XgetUnit(), "dBu");
    EXPECT_EQ (threshold.XgetValueText (-60000), "-60.0");
}

// Kinds not named in the tables below must offer no bands or delays, so a choice added to another
// kind by mistake fails as well.
TEST_F (DSPLibraryContent, BandAndDelayChoices)
{
    // Both ends are included: range (1, 8) gives eight values.
    auto range = [] (int from, int to) { std::vector<int> v; for (int i = from; i <= to; ++i) v.push_back (i); return v; };
    const std::map<int, std::vector<int>> bands {
        { 12, { 10, 15, 31 } }, { 13, range (1, 8) }, { 32, { 8 } }, { 35, { 8 } }, { 111, { 8 } }, { 144, { 8 } },
        { 65, range (1, 10) }, { 66, range (1, 10) }, { 75, { 31 } }, { 76, { 31 } }, { 125, range (2, 16) },
    };
    const std::set<int> delayKinds { 1001, 1002, 1003, 1004, 1005, 1006 };
    for (const auto& row : kindRows)
    {
        SCOPED_TRACE (row.id);
        const auto& m = module (row.id);
        const auto b = bands.count (row.id) ? bands.at (row.id) : std::vector<int>();
        EXPECT_EQ (ints (m.XgetFrequencyBands()), b);
        // There is one label for each band, so the two lists can be read by the same index.
        EXPECT_EQ (m.XgetFrequencyBandLabels().size(), (int) b.size());
        EXPECT_EQ (ints (m.XgetDelays()), delayKinds.count (row.id) ? range (1, 8) : std::vector<int>());
    }
    EXPECT_EQ (module (12).XgetFrequencyBandLabels(), (juce::StringArray { "10", "15", "31" }));
}

// Pins the cost figures of chosen kinds for both processor families, then the rules that tie 53
// and 55 together, and last the kinds that must cost nothing.
TEST_F (DSPLibraryContent, CostRecordsOfTheTellingKinds)
{
    using M = std::vector<int>;
    // Collects the seven memory figures of one record into a list. The last argument picks the
    // record: 0 base, 1 first channel, 2 added channel, and any other value the single memory.
    auto memories = [] (const XDSPModuleDefinition& m, int family, int which)
    {
        M v;
        for (int i = 0; i < 7; ++i)
            v.push_back (which == 0 ? m.XgetMemoryBase (family, i) : which == 1 ? m.XgetMemoryFirstChannel (family, i)
                         : which == 2 ? m.XgetMemoryAddChannel (family, i) : m.XgetSingleMemoryBase (family, i));
        return v;
    };
    // Shorthand for a record that uses only the first of the seven memories.
    auto dataA = [] (int n) { return M { n, 0, 0, 0, 0, 0, 0 }; };
    // The mips list holds base, first channel and added channel, in that order. Family 1 is the
    // Dorvan side, as the check of the misspelt Dorvan element further down also relies on.
    struct Case { int id; int family; M mips; M base; M firstChannel; M addChannel; };
    const Case cases[] = {
        { 5, 0, { 161, 0, 120 }, dataA (6), dataA (5), dataA (5) },
        { 5, 1, { 104, 0, 104 }, dataA (8), dataA (5), dataA (5) },
        { 9, 0, { 2771, 0, 2771 }, dataA (6), dataA (13), dataA (13) },
        { 9, 1, { 2311, 0, 2311 }, dataA (8), dataA (13), dataA (13) },
        { 11, 0, { 160, 132, 132 }, dataA (390), dataA (7), dataA (7) },
        { 11, 1, { 400, 58, 58 }, dataA (470), dataA (7), dataA (7) },
        { 41, 0, { 2400, 1700, 1700 }, dataA (30), { 80, 0, 8, 0, 0, 0, 0 }, { 80, 0, 8, 0, 0, 0, 0 } },
        { 41, 1, { 2184, 870, 870 }, dataA (40), { 86, 0, 8, 0, 0, 0, 0 }, { 86, 0, 8, 0, 0, 0, 0 } },
        { 12, 0, { 50, 525, 525 }, dataA (6), dataA (20), dataA (20) },
        { 12, 1, { 0, 666, 666 }, dataA (4), dataA (20), dataA (20) },
        { 512, 0, { 45, 3, 3 }, dataA (2), dataA (0), dataA (0) },
        { 512, 1, { 52, 8, 8 }, dataA (4), dataA (0), dataA (0) },
        { 1001, 0, { 590, 0, 505 }, dataA (4), { 11, 0, 0, 0, 0, 0, 608 }, { 11, 0, 0, 0, 0, 0, 608 } },
        { 1001, 1, { 2040, 0, 2040 }, dataA (6), { 12, 0, 0, 0, 0, 0, 608 }, { 12, 0, 0, 0, 0, 0, 608 } },
        { 1006, 0, { 590, 0, 505 }, dataA (4), { 11, 0, 0, 0, 0, 0, 96128 }, { 11, 0, 0, 0, 0, 0, 96128 } },
        { 1006, 1, { 2040, 0, 2040 }, dataA (6), { 12, 0, 0, 0, 0, 0, 96128 }, { 12, 0, 0, 0, 0, 0, 96128 } },
        { 53, 0, { 261556, 0, 0 }, { 6186, 0, 1022, 0, 0, 0, 12200 }, dataA (0), dataA (0) },
        { 53, 1, { 420000, 0, 0 }, { 26176, 24252, 12126, 13004, 0, 4848, 128 }, dataA (0), dataA (0) },
        { 55, 0, { 261556, 0, 0 }, { 6186, 0, 1022, 0, 0, 0, 12200 }, dataA (0), dataA (0) },
        { 55, 1, { 396000, 0, 0 }, { 26176, 24252, 12126, 13004, 0, 4848, 128 }, dataA (0), dataA (0) },
        { 65, 0, { 0, 0, 0 }, dataA (0), dataA (0), dataA (0) },
        { 65, 1, { 0, 4578, 0 }, dataA (0), { 147, 0, 134, 0, 0, 0, 0 }, { 147, 0, 134, 0, 0, 0, 0 } },
        { 66, 1, { 0, 4578, 0 }, dataA (0), { 147, 0, 134, 0, 0, 0, 0 }, { 147, 0, 134, 0, 0, 0, 0 } },
        { 125, 0, { 0, 0, 0 }, dataA (0), dataA (265), dataA (265) },
        { 125, 1, { 0, 0, 0 }, dataA (0), dataA (265), dataA (265) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.id) + " family " + std::to_string (c.family));
        const auto& m = module (c.id);
        // The extra parentheses are needed: the preprocessor would otherwise split the braced list
        // at its commas into several macro arguments.
        EXPECT_EQ ((M { m.XgetMIPSBase (c.family), m.XgetMIPSFirstChannel (c.family), m.XgetMIPSAddChannel (c.family) }), c.mips);
        EXPECT_EQ (memories (m, c.family, 0), c.base);
        EXPECT_EQ (memories (m, c.family, 1), c.firstChannel);
        EXPECT_EQ (memories (m, c.family, 2), c.addChannel);
    }

    // The echo cancellers: per-core limits, single groups, exclusive of each other.
    EXPECT_EQ (module (53).XgetPerCoreLimit (0), 4);
    EXPECT_EQ (module (53).XgetPerCoreLimit (1), 2);
    EXPECT_EQ (module (55).XgetPerCoreLimit (1), 4);
    for (int family : { 0, 1 })
    {
        EXPECT_TRUE (module (53).XisSingleMIPS (family));
        EXPECT_TRUE (module (55).XisSingleMIPS (family));
        // Module 55 is in group 55 for both families. Module 53 joins that group only in family 0
        // and has its own group 53 in family 1, as checked below.
        EXPECT_EQ (module (55).XgetSingleMIPSGroup (family), 55);
        EXPECT_EQ (module (55).XgetSingleMemoryGroup (family), 55);
        // The single memory must be the same for both modules in each family, even though 55 has a
        // lower MIPS base than 53 in family 1.
        EXPECT_EQ (memories (module (53), family, 3), memories (module (55), family, 3));
        for (int id : { 65, 66, 125 })
        {
            EXPECT_TRUE (module (id).XisChannelOnly (family));
            EXPECT_TRUE (module (id).XisMIPSHardCoded (family));
            EXPECT_TRUE (module (id).XisMemoryHardCoded (family));
        }
    }
    EXPECT_EQ (module (53).XgetSingleMIPSGroup (0), 55);
    EXPECT_EQ (module (53).XgetSingleMIPSGroup (1), 53);
    // The single memory is not simply the base record. In family 0 only the 6186 of the first
    // memory is single and the 1022 and 12200 are not; in family 1 the last figure is 0 where the
    // base has 128.
    EXPECT_EQ (memories (module (53), 0, 3), dataA (6186));
    EXPECT_EQ (memories (module (53), 1, 3), (M { 26176, 24252, 12126, 13004, 0, 4848, 0 }));
    // The exclusion is given on both sides: each of the two modules names the other.
    EXPECT_EQ (ints (module (53).XgetExclusiveModuleIDs()), (std::vector<int> { 55 }));
    EXPECT_EQ (ints (module (55).XgetExclusiveModuleIDs()), (std::vector<int> { 53 }));

    // Pseudo-modules of hardware, system and CPU cost nothing; every kind but
    // the generic one carries both records.
    for (const auto& row : kindRows)
    {
        // Pseudo-modules have ids from 65499 up. 66000 is left out because it has no cost elements
        // to read.
        if (row.id < 65499 || row.id == 66000)
            continue;
        for (int family : { 0, 1 })
        {
            const auto& m = module (row.id);
            EXPECT_EQ (m.XgetMIPSBase (family) + m.XgetMIPSFirstChannel (family) + m.XgetMIPSAddChannel (family), 0) << row.id;
            EXPECT_EQ (memories (m, family, 0), dataA (0)) << row.id;
        }
    }
    // The getters cannot tell a record of zeros from one that is absent, so the presence of the
    // records is counted in the raw text.
    const auto text = resourceText();
    size_t halvorin = 0, dorvan = 0;
    for (size_t at = text.find ("<DSP_HALVORIN_MIPS"); at != std::string::npos; at = text.find ("<DSP_HALVORIN_MIPS", at + 1))
        ++halvorin;
    for (size_t at = text.find ("<DSP_DORVAN_MIPS"); at != std::string::npos; at = text.find ("<DSP_DORVAN_MIPS", at + 1))
        ++dorvan;
    // Of the 154 kinds all but 66000 have the element, which leaves 153. Commented definitions add
    // to the count, so only a lower bound can be given.
    EXPECT_GE (halvorin, 153u); // 153 loaded kinds and the commented ones
    // Equal counts mean that the two families' records come in pairs, inside comments too.
    EXPECT_EQ (halvorin, dorvan);
}

// Tests the answers derived from the filter strings, where EveryKindRowFieldByField compares only
// the strings themselves.
TEST_F (DSPLibraryContent, ProcessorAndRateFilters)
{
    for (const auto& row : kindRows)
        if (std::string (row.filters).find ("ex1") != std::string::npos)
        {
            // ex1 lists the U7 but not the SLIM, so one is refused and the other, which no
            // exclusion names, is accepted.
            EXPECT_FALSE (module (row.id).XisProcessorSupported ("DORVAN_569_U7")) << row.id;
            EXPECT_TRUE (module (row.id).XisProcessorSupported ("DORVAN_569_SLIM")) << row.id;
        }
    // 53 and 55 differ in one processor here: the AEC one is refused for 53 and accepted for 55.
    // Both refuse the plain HALVORIN_469, whose name is only the beginning of the AEC one, so
    // names must match as a whole.
    EXPECT_TRUE (module (53).XisProcessorSupported ("DORVAN_569_WIDE"));
    EXPECT_FALSE (module (53).XisProcessorSupported ("HALVORIN_469"));
    EXPECT_FALSE (module (53).XisProcessorSupported ("HALVORIN_469AEC"));
    EXPECT_TRUE (module (55).XisProcessorSupported ("HALVORIN_469AEC"));
    EXPECT_FALSE (module (55).XisProcessorSupported ("HALVORIN_469"));
    for (int id : { 53, 55 })
    {
        // The excluded list "1 2" leaves index 0 as the only one of the three rates that is
        // accepted.
        EXPECT_TRUE (module (id).XisSamplingRateSupported (0));
        EXPECT_FALSE (module (id).XisSamplingRateSupported (1));
        EXPECT_FALSE (module (id).XisSamplingRateSupported (2));
    }
    EXPECT_TRUE (module (5).XisSamplingRateSupported (2));
}

// Needs no expected values: it checks that the numbers of each parameter agree with one another,
// so it also covers parameters that have no example above.
TEST_F (DSPLibraryContent, AuthoredParameterDataHoldTogether)
{
    // The value-text ranges the table sets apart from "the texts' own range".
    const std::set<std::pair<int, int>> shortRanges { { 65519, 1 }, { 65504, 1 }, { 65501, 1 } };
    for (const auto& row : parameterRows)
    {
        SCOPED_TRACE (std::to_string (row.moduleId) + "/" + std::to_string (row.parameterId) + " " + row.name);
        const auto& p = parameter (row.moduleId, row.parameterId);
        EXPECT_LE (p.XgetMin(), p.XgetMax());
        EXPECT_GE (p.XgetStep(), 1);
        EXPECT_LE (p.XgetModuleType(), 9);
        EXPECT_GE (p.XgetDuplicatePolicy(), 0);
        EXPECT_LE (p.XgetDuplicatePolicy(), 5);
        EXPECT_TRUE (p.XgetValueType() >= 0 && p.XgetValueType() <= 4);
        if (p.XgetValueType() == 0)
        {
            const auto& d = p.XgetDefaultValue();
            // An assertion rather than an expectation, since the casts below mean little for a
            // default that is not an integer. It ends the whole test at the first such parameter.
            ASSERT_TRUE (d.isInt());
            EXPECT_GE ((int) d, p.XgetMin());
            EXPECT_LE ((int) d, p.XgetMax());
        }
        // A text above the maximum could not be reached by a legal value, so none may be stored
        // there. The three exceptions keep longer lists than their maximum of 7 allows.
        if (p.XhasValueTexts() && ! shortRanges.count ({ row.moduleId, row.parameterId }))
            for (int v = p.XgetMax() + 1; v <= XParameterDefinition::kMaxTextValue; ++v)
                EXPECT_EQ (p.XgetStoredValueText (v), "") << v;
    }
    // Every module's parameters are found again by their ids, and ids are 0..127.
    for (const auto& row : kindRows)
        for (int id : module (row.id).XgetParameterIDList())
            EXPECT_TRUE (id >= 0 && id < 128);
}

// Looks for known irregularities in the raw XML and then checks how the loader dealt with them. If
// the document is tidied up, these searches fail and the test has to change with it.
TEST_F (DSPLibraryContent, DataMarksOfTheShippedDocument)
{
    const auto text = resourceText();
    // A Dorvan cost element closed by a misspelt tag still closes it.
    const auto misspelt = text.find ("></DSP_DORVAN_MISP>");
    // Has to stop here when nothing is found, because the offsets computed below would otherwise
    // point to an unrelated definition.
    ASSERT_NE (misspelt, std::string::npos);
    const auto open = text.rfind ("<DEFINITION ", misspelt);
    // The opening text up to the first quote is 16 characters long, so the id starts at open + 16.
    // Twelve characters are more than enough, since the number ends at the closing quote. This
    // relies on ID being the first attribute.
    const int id = juce::String (text.substr (open + 16, 12)).getIntValue();
    // A base above zero shows that the attributes of the element were read, and the parameter
    // count below shows that the definition kept its parameter.
    EXPECT_GT (module (id).XgetMIPSBase (1), 0);
    EXPECT_EQ (module (id).XgetParameterIDList().size(), 1);
    // One IO element carries a misspelt "IIN_" attribute that nothing reads.
    EXPECT_NE (text.find (" IIN_"), std::string::npos);
    // One cost element still carries the old memory names, which are not read.
    const auto old = text.find (" DM_BASE=\"");
    ASSERT_NE (old, std::string::npos);
    // Searches backwards for the nearest opening tag, which is the definition that contains the
    // old names.
    const auto oldOpen = text.rfind ("<DEFINITION ", old);
    const int oldId = juce::String (text.substr (oldOpen + 16, 12)).getIntValue();
    EXPECT_NE (text.find (" PM_BASE=\""), std::string::npos);
    EXPECT_NE (text.find (" EM_BASE=\""), std::string::npos);
    EXPECT_NE (module (oldId).XgetMemoryBase (0, 0), 99);
    EXPECT_NE (module (oldId).XgetMemoryFirstChannel (0, 0), 98);
    EXPECT_NE (module (oldId).XgetMemoryAddChannel (0, 0), 97);
    // The generic component is the only kind without cost elements.
    const auto generic = text.find ("<DEFINITION ID=\"66000\"");
    ASSERT_NE (generic, std::string::npos);
    const auto genericEnd = text.find ("</DEFINITION>", generic);
    // The text is cut at the closing tag so that the cost elements of a following kind are not
    // seen. "_MIPS" occurs in the element names of both families.
    EXPECT_EQ (text.substr (generic, genericEnd - generic).find ("_MIPS"), std::string::npos);
}

// Walks each combination of group, type and direction and decides from the kind of module whether
// a point may exist there.
TEST_F (DSPLibraryContent, IOPointsOfTheKinds)
{
    for (const auto& row : kindRows)
    {
        SCOPED_TRACE (row.id);
        const auto& m = module (row.id);
        const std::string flags = row.flags;
        // Both conditions matter: other pseudo-modules share the high ids but not the category,
        // and schematic kinds in the "I/O" category have lower ids.
        const bool cardModule = row.id >= 65499 && std::string (row.category1) == "I/O";
        // The current family's IO modules: the card side physical, the schematic side local.
        const bool ioModule = row.id == 116 || row.id == 117 || row.id == 118 || row.id == 119 || row.id == 122
                           || row.id == 123;
        const bool sourceIO = ioModule && flags.find ('S') != std::string::npos;
        // Remembers whether any physical point was met, because the checks inside the loops also
        // pass for a module with no points at all.
        bool physicalSeen = false;
        for (int g = 0; g < 4; ++g)
            for (int t = 0; t < 21; ++t)
                for (int d = 0; d < 3; ++d)
                    if (m.XgetIOCount (g, t, d) > 0)
                    {
                        // The loop goes one group further than allowed, so a point in group 3 is
                        // caught here.
                        EXPECT_LE (g, 2);
                        const bool local = t == 0 || t == 1 || t == 6;
                        const bool physical = t >= 14 && t <= 16;
                        physicalSeen = physicalSeen || physical;
                        // A type that is neither local nor physical fails for any module. Physical
                        // types are accepted only for cards, IO modules and 65499.
                        EXPECT_TRUE (local || (physical && (cardModule || ioModule || row.id == 65499))) << t;
                        // A card module has physical points only: audio reaches the DSP through an IO module.
                        if (cardModule)
                            EXPECT_TRUE (physical) << "card point of type " << t;
                        // An equality, so it works both ways. A source IO module must have its
                        // physical points in direction 0 and only local ones elsewhere; for the
                        // others the physical side is direction 1.
                        if (ioModule)
                            EXPECT_EQ (physical, sourceIO ? d == 0 : d == 1) << "IO module point of type " << t << " direction " << d;
                    }
        if (cardModule || ioModule)
            EXPECT_TRUE (physicalSeen);
        // A module with points of group 1 offers input counts.
        if (m.XhasIOGroup (1))
            EXPECT_FALSE (m.XgetAllowedInputCounts().isEmpty());
        if (m.XhasIOGroup (2))
            EXPECT_FALSE (m.XgetAllowedOutputCounts().isEmpty());
        // Signal sources have outputs; IO modules of the schematic have points.
        if (flags.find ('S') != std::string::npos && row.id < 65499)
            EXPECT_TRUE (m.XhasIODirection (1));
    }
}

// Checks references between separate libraries, where a renamed processor or a removed module
// would break the link without any load error.
TEST_F (DSPLibraryContent, NamesOfProcessorsAndCardsMatchThisLibrary)
{
    // Needs the processor and IO card libraries; checked when they are embedded.
    if (! XResources::XhasResource ("BernowDeviceProcessorConf_xml"))
        GTEST_SKIP() << "no processor library embedded";

    int size = 0;
    const char* data = XResources::XgetNamedResource ("BernowDeviceProcessorConf_xml", size);
    // The length is bounded by the first zero byte, as in resourceText(), so a terminator is not
    // given to the parser.
    auto root = XUtility::XreadXmlData (data, strnlen (data, (size_t) size), "test");
    ASSERT_NE (root, nullptr);
    std::set<std::string> processorNames;
    for (auto* libraryElement : root->getChildIterator())
        for (auto* d : libraryElement->getChildIterator())
            if (d->getTagName().equalsIgnoreCase ("DEFINITION"))
            {
                processorNames.insert (d->getStringAttribute ("NAME").toStdString());
                // These attributes are optional, but one that is present must lead to a module in
                // this library.
                for (auto* key : { "HW_MOD_DEF", "SYS_MOD_DEF", "CPU_MOD_DEF" })
                    if (d->hasAttribute (key))
                        EXPECT_NE (library->XgetDefinition (d->getIntAttribute (key)), nullptr) << key;
            }
    for (const auto& [code, filter] : filterCodes)
    {
        juce::StringArray names;
        // Splitting at either parenthesis leaves empty pieces between the names: "(A)(B)" yields A
        // and B only after the empty ones are removed.
        names.addTokens (filter.second, "()", "");
        names.removeEmptyStrings();
        // The "rate" entry holds sampling-rate numbers, which are not processor names.
        if (code != "rate")
            for (auto& name : names)
                EXPECT_EQ (processorNames.count (name.toStdString()), 1u) << name;
    }

    if (XResources::XhasResource ("BernowIOBoardConf_xml"))
    {
        data = XResources::XgetNamedResource ("BernowIOBoardConf_xml", size);
        auto cards = XUtility::XreadXmlData (data, strnlen (data, (size_t) size), "test");
        ASSERT_NE (cards, nullptr);
        // Cards without the attribute are passed over, and so are those carrying 9999999, which is
        // not looked up as a module id.
        for (auto* libraryElement : cards->getChildIterator())
            for (auto* d : libraryElement->getChildIterator())
                if (d->hasAttribute ("CARD_MODULE_ID") && d->getIntAttribute ("CARD_MODULE_ID") != 9999999)
                    EXPECT_NE (library->XgetDefinition (d->getIntAttribute ("CARD_MODULE_ID")), nullptr)
                        << d->getStringAttribute ("NAME");
    }
}

} // namespace dspmodulelibrarycontenttest
