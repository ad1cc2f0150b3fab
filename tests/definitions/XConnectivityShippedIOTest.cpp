/*
 * Loads the shipped definition libraries through the manager and compares each connectivity
 * definition with a second, independent reading of the same XML element. readPlain asks the
 * element for every possible attribute name, readLoaded asks the loaded object through its
 * getters, and both fill a PlainIO so that the results can be compared field by field. The manager
 * is a shared instance, so the test clears it before loading and again at the end.
 */
#include "definitions/XConnectivityObjectDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDefinitionXml.h"
#include "core/constants/XIOConstants.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>
#include <map>
#include <cstring>
#include <set>

// The IO points of every connectivity definition of the shipped libraries
// against a plain reading of the same elements: each possible attribute name
// asked for by name, in the framework's own way (the first of a repeated name
// counts).
namespace shippedio
{
    using Definition = XConnectivityObjectDefinition;

    // Names are stored only when not empty and counts only when positive, on both sides, so a
    // missing map entry means the same thing in either reading.
    struct PlainIO
    {
        std::map<int, int> counts;                     // dimension -> count
        std::map<std::pair<int, int>, juce::String> names; // (dimension, index) -> name
        std::vector<int> inputs, outputs;
        juce::StringArray inputTexts, outputTexts;
    };

    bool flag (const juce::XmlElement& e, const juce::String& name) { return e.getStringAttribute (name) == "TRUE"; }

    // Appends to what earlier IO children left, without removing repeats, so the order and any
    // duplicates must match the loaded lists too.
    void appendRange (std::vector<int>& counts, juce::StringArray& texts, const juce::XmlElement& io,
                      const juce::StringArray& singles, bool fromOne, bool fromTwo)
    {
        // 0 means that no range is given and the single flags decide. A range makes the single
        // flags irrelevant, and the one from 1 wins if both are set: with only fromTwo the numbers
        // are 2 to 64, whatever IN_1 or IN_100 say.
        const int first = fromOne ? 1 : fromTwo ? 2 : 0;
        for (int n = 1; n <= singles.size(); ++n)
            if (first != 0 ? (n >= first && n <= 64) : flag (io, singles[n - 1]))
            {
                counts.push_back (n);
                texts.add (juce::String (n));
            }
    }

    PlainIO readPlain (const juce::XmlElement& definition)
    {
        PlainIO r;
        for (auto* io : definition.getChildIterator())
        {
            if (! io->getTagName().equalsIgnoreCase ("IO"))
                continue;
            for (int k = 0; k < XNUM_PORT_COUNT_NAMES; ++k)
            {
                const int count = XDefinitionXml::XparseInteger (io->getStringAttribute (XPORT_COUNT_NAMES[k]));
                // The first child with a positive count owns the dimension; a later one loses its
                // names as well, since this skips the name loop. A count of 0 is not recorded, so
                // a later child can still supply the dimension.
                if (count <= 0 || r.counts.count (k) != 0)
                    continue;
                r.counts[k] = count;
                // Points past the named limit can exist but carry no name, so a count of 300 is
                // still recorded in full while the name search stops at the limit.
                for (int i = 0; i < std::min (count, Definition::kNamedPointsPerDimension); ++i)
                {
                    const auto name = io->getStringAttribute (XPORT_COUNT_NAMES[k] + "_" + juce::String (i));
                    if (name.isNotEmpty())
                        r.names.emplace (std::make_pair (k, i), name);
                }
            }
            appendRange (r.inputs, r.inputTexts, *io, XPORT_IN_NAMES, flag (*io, "IN_1_TO_64"), flag (*io, "IN_2_TO_64"));
            // Outputs have no range starting at 2, hence the fixed false.
            appendRange (r.outputs, r.outputTexts, *io, XPORT_OUT_NAMES, flag (*io, "OUT_1_TO_64"), false);
        }
        return r;
    }

    PlainIO readLoaded (const Definition& d)
    {
        PlainIO r;
        for (int k = 0; k < XNUM_PORT_COUNT_NAMES; ++k)
        {
            // Takes the flat index apart again, direction fastest, then type, then group. With 21
            // types and 3 directions, 155 gives 155 / 63 = 2, 51 % 21 = 9 and 155 % 3 = 2.
            const int g = k / (Definition::kNumTypes * Definition::kNumDirections);
            const int t = (k / Definition::kNumDirections) % Definition::kNumTypes;
            const int dir = k % Definition::kNumDirections;
            if (const int count = d.XgetIOCount (g, t, dir))
            {
                r.counts[k] = count;
                for (int i = 0; i < std::min (count, Definition::kNamedPointsPerDimension); ++i)
                    if (const auto name = d.XgetIOName (g, t, dir, i); name.isNotEmpty())
                        r.names.emplace (std::make_pair (k, i), name);
            }
        }
        const auto in = d.XgetAllowedInputCounts(), out = d.XgetAllowedOutputCounts();
        r.inputs.assign (in.begin(), in.end());
        r.outputs.assign (out.begin(), out.end());
        r.inputTexts = d.XgetInputCountTexts();
        r.outputTexts = d.XgetOutputCountTexts();
        return r;
    }
}

TEST (XConnectivityShippedIO, every_definition_reads_as_a_plain_lookup_of_each_name)
{
    auto& manager = *XDefinitionLibraryManager::getInstance();
    manager.XclearDefinitionLibraries();
    ASSERT_TRUE (manager.XloadDefinitionLibraries());

    int compared = 0, named = 0, listed = 0;
    std::set<std::pair<int, int>> seen; // (member, id): the first element of an id is the one kept
    for (const auto& step : XDefinitionLibraryManager::XgetLoadSteps())
    {
        int size = 0;
        const char* data = XResources::XgetNamedResource (step.resourceName, size);
        if (data == nullptr)
            continue;
        // The length ends at the first zero byte or at size, whichever comes first, so padding
        // after the text does not reach the parser and data without a terminator is not overrun.
        auto root = XUtility::XreadXmlData (data, strnlen (data, (size_t) size), step.resourceName);
        ASSERT_NE (root, nullptr) << step.resourceName;
        for (auto* library : root->getChildIterator())
            for (auto* element : library->getChildIterator())
            {
                // The tag is tested before the insert, so an element that is no DEFINITION cannot
                // claim an ID and hide a real definition that follows.
                const int id = XDefinitionXml::XreadInteger (*element, "ID");
                if (! element->getTagName().equalsIgnoreCase ("DEFINITION")
                    || ! seen.insert ({ (int) step.member, id }).second)
                    continue;
                // Libraries hold other kinds of definition as well. The cast gives null for those
                // and for an ID the library does not have, and both are passed over.
                auto* d = dynamic_cast<XConnectivityObjectDefinition*> (manager.XgetLibrary (step.member).XgetDefinition (id));
                if (d == nullptr)
                    continue;
                const auto plain = shippedio::readPlain (*element);
                const auto loaded = shippedio::readLoaded (*d);
                EXPECT_EQ (loaded.counts, plain.counts) << step.resourceName << " " << id;
                EXPECT_EQ (loaded.names, plain.names) << step.resourceName << " " << id;
                EXPECT_EQ (loaded.inputs, plain.inputs) << step.resourceName << " " << id;
                EXPECT_EQ (loaded.outputs, plain.outputs) << step.resourceName << " " << id;
                EXPECT_EQ (loaded.inputTexts, plain.inputTexts) << step.resourceName << " " << id;
                EXPECT_EQ (loaded.outputTexts, plain.outputTexts) << step.resourceName << " " << id;
                ++compared;
                named += (int) plain.names.size();
                listed += (int) (plain.inputs.size() + plain.outputs.size());
            }
    }
    // The comparison saw definitions with point names and count lists.
    EXPECT_GT (compared, 0);
    // Without these totals the test would also pass if every element had been skipped and nothing
    // compared.
    EXPECT_GT (named, 0);
    EXPECT_GT (listed, 0);
    manager.XclearDefinitionLibraries();
}
