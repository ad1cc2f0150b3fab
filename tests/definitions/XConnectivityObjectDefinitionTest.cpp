/*
 * Checks how a connectivity definition reads its IO elements: points per dimension, point names,
 * allowed channel counts, and the propagation and offset settings. load wraps child elements in a
 * DEFINITION text, parses it and hands back the loaded object, whose getters the tests compare
 * with expected values. The anonymous helpers flatten those getters into vectors, so that one
 * table row can describe a definition and a single comparison also catches entries that were not
 * expected. Logged lines are part of the expected result in the table test.
 */
#include "definitions/XConnectivityObjectDefinition.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>

namespace
{
    using Definition = XConnectivityObjectDefinition;

    // The children text is pasted in as raw XML, so a caller may give several sibling elements or
    // none and must escape its own quotes.
    std::unique_ptr<Definition> load (const juce::String& children, const char* extra = "")
    {
        auto d = std::make_unique<Definition>();
        auto e = XUtility::XreadXmlText (juce::String ("<DEFINITION ID=\"70000\" NAME=\"N\" ") + extra + ">" + children
                                             + "</DEFINITION>", "test");
        EXPECT_NE (e, nullptr);
        // A refused definition returns 0, so the returned ID doubles as the sign of success. 70000
        // does not fit in 16 bits, which makes this fail if the ID is ever cut to that width.
        EXPECT_EQ (d->XloadXML (e.get()), 70000);
        return d;
    }

    std::vector<int> list (const juce::Array<int>& a) { return { a.begin(), a.end() }; }

    std::vector<int> range (int first, int last)
    {
        std::vector<int> r;
        for (int n = first; n <= last; ++n)
            r.push_back (n);
        return r;
    }

    juce::StringArray texts (const std::vector<int>& counts)
    {
        juce::StringArray r;
        for (int n : counts)
            r.add (juce::String (n));
        return r;
    }

    // Every dimension with points, as (index, count).
    std::vector<std::pair<int, int>> dimensions (const Definition& d)
    {
        std::vector<std::pair<int, int>> r;
        // Visits all 4 * 21 * 3 = 252 combinations with the direction running fastest. The index
        // works out as g * 63 + t * 3 + dir, so the result is in ascending index order and
        // expected lists must be written that way: (0, 4, 1) gives 13 and (3, 20, 2) gives 251.
        for (int g = 0; g < 4; ++g)
            for (int t = 0; t < 21; ++t)
                for (int dir = 0; dir < 3; ++dir)
                    if (const int n = d.XgetIOCount (g, t, dir))
                        r.push_back ({ Definition::XgetDimensionIndex (g, t, dir), n });
        return r;
    }

    // Folds three kinds of flag into one list by offset. The ranges 0-3, 100-120 and 200-202
    // cannot overlap, so each number names one flag.
    std::vector<int> flags (const Definition& d)
    {
        std::vector<int> r;
        for (int g = 0; g < 4; ++g)
            if (d.XhasIOGroup (g)) r.push_back (g);
        for (int t = 0; t < 21; ++t)
            if (d.XhasIOType (t)) r.push_back (100 + t);
        for (int dir = 0; dir < 3; ++dir)
            if (d.XhasIODirection (dir)) r.push_back (200 + dir);
        return r;
    }
}

TEST (XConnectivityObjectDefinition, io_dimensions_names_counts_and_flags)
{
    struct Case
    {
        const char* what;
        const char* children;
        std::vector<std::pair<int, int>> dimensions;         // (index, count)
        std::vector<std::tuple<int, int, int, int, const char*>> names; // g, t, d, i, name
        std::vector<int> inputs, outputs;
        std::vector<int> flags;                              // groups, 100 + types, 200 + directions
        bool propagation;
        std::vector<std::string> log;
    };
    // A lower-case io tag is accepted, but a flag value must be exactly TRUE, so IN_1="True" adds
    // nothing; IN_129 lies past the last number read, 128. In the last row OTHER is skipped, and
    // the second IO repeats G_1_T_4_IN, so its count 3 and its name are dropped with one logged
    // error while its other data still counts. The inputs are { 2, 1 } because numbers ascend
    // within a child, but each child appends after the one before.
    const Case cases[] = {
        { "no IO child", "<PORT G_0_T_4_OUT=\"2\"/>", {}, { { 0, 4, 1, 0, "" } }, {}, {}, {}, true, {} },
        { "two named outputs", "<IO G_0_T_4_OUT=\"2\" G_0_T_4_OUT_0=\"Left\" G_0_T_4_OUT_1=\"Right\"/>",
          { { 13, 2 } }, { { 0, 4, 1, 0, "Left" }, { 0, 4, 1, 1, "Right" }, { 0, 4, 1, 2, "" } }, {}, {}, { 0, 104, 201 }, true, {} },
        { "a name without its count", "<io G_1_T_5_IN=\"1\" G_1_T_5_OUT_0=\"Lost\"/>",
          { { 78, 1 } }, { { 1, 5, 0, 0, "" }, { 1, 5, 1, 0, "" } }, {}, {}, { 1, 105, 200 }, true, {} },
        { "counts that are no points", "<IO G_0_T_0_IN=\"0\" G_0_T_0_OUT=\"-3\" G_0_T_0_INOUT=\"abc\" G_3_T_20_INOUT=\"1\"/>",
          { { 251, 1 } }, {}, {}, {}, { 3, 120, 202 }, true, {} },
        { "the range beats single counts", "<IO IN_1_TO_64=\"TRUE\" IN_3=\"TRUE\" OUT_2=\"TRUE\"/>",
          {}, {}, range (1, 64), { 2 }, {}, true, {} },
        { "the range from 2", "<IO IN_2_TO_64=\"TRUE\" OUT_1_TO_64=\"TRUE\" OUT_5=\"TRUE\"/>",
          {}, {}, range (2, 64), range (1, 64), {}, true, {} },
        { "no range from 2 for outputs", "<IO OUT_2_TO_64=\"TRUE\" OUT_7=\"TRUE\"/>", {}, {}, {}, { 7 }, {}, true, {} },
        { "ascending numbers, not attribute order", "<IO IN_24=\"TRUE\" IN_4=\"TRUE\" IN_129=\"TRUE\" IN_128=\"TRUE\" IN_1=\"True\"/>",
          {}, {}, { 4, 24, 128 }, {}, {}, true, {} },
        { "only FALSE clears propagation", "<IO SUPPORT_PROPAGATE=\"false\"/>", {}, {}, {}, {}, {}, true, {} },
        { "FALSE clears propagation", "<IO SUPPORT_PROPAGATE=\"FALSE\"/>", {}, {}, {}, {}, {}, false, {} },
        { "the last child's propagation stands", "<IO SUPPORT_PROPAGATE=\"FALSE\"/><IO/>", {}, {}, {}, {}, {}, true, {} },
        { "several children add up", "<IO G_1_T_4_IN=\"1\" G_1_T_4_IN_0=\"Input\" IN_2=\"TRUE\"/><OTHER G_2_T_4_OUT=\"1\"/>"
                                     "<IO G_1_T_4_IN=\"3\" G_1_T_4_IN_0=\"Other\" G_2_T_9_INOUT=\"1\" G_2_T_9_INOUT_0=\"Ethernet\" IN_1=\"TRUE\"/>",
          { { 75, 1 }, { 155, 1 } }, { { 1, 4, 0, 0, "Input" }, { 2, 9, 2, 0, "Ethernet" } }, { 2, 1 }, {},
          { 1, 2, 104, 109, 200, 202 }, true,
          { deftest::error ("XConnectivityObjectDefinition->XloadXML: Duplicate IO dimension data for :G_1_T_4_IN. Skipping!") } },
    };

    for (const auto& c : cases)
    {
        // Must exist before load runs, because the duplicate message is written while the XML is
        // being read.
        deftest::LogCapture log;
        auto d = load (c.children);
        EXPECT_EQ (dimensions (*d), c.dimensions) << c.what;
        // Only the listed points are asked for. An expected empty string stands for a point
        // without a name as well as for an index beyond the count, such as index 2 of two outputs.
        for (const auto& [g, t, dir, i, name] : c.names)
            EXPECT_EQ (d->XgetIOName (g, t, dir, i), name) << c.what << " " << g << t << dir << i;
        EXPECT_EQ (list (d->XgetAllowedInputCounts()), c.inputs) << c.what;
        EXPECT_EQ (list (d->XgetAllowedOutputCounts()), c.outputs) << c.what;
        EXPECT_EQ (d->XgetInputCountTexts(), texts (c.inputs)) << c.what;
        EXPECT_EQ (d->XgetOutputCountTexts(), texts (c.outputs)) << c.what;
        EXPECT_EQ (flags (*d), c.flags) << c.what;
        EXPECT_EQ (d->XisPropagationSupported(), c.propagation) << c.what;
        EXPECT_EQ (log.lines(), c.log) << c.what;
    }
}

TEST (XConnectivityObjectDefinition, name_keys_and_their_limits)
{
    // 300 points: names of index 0-255 are kept, higher ones not (and they do
    // not spill into the next dimension, G_0_T_4_INOUT).
    juce::String children ("<IO G_0_T_4_OUT=\"300\" G_0_T_4_OUT_0=\"first\" G_0_T_4_OUT_255=\"last\" G_0_T_4_OUT_256=\"beyond\""
                           " G_0_T_4_INOUT=\"1\"/>");
    auto d = load (children);
    EXPECT_EQ (d->XgetIOCount (0, 4, 1), 300);
    EXPECT_EQ (d->XgetIOName (0, 4, 1, 0), "first");
    EXPECT_EQ (d->XgetIOName (0, 4, 1, 255), "last");
    EXPECT_EQ (d->XgetIOName (0, 4, 1, 256), "");
    // Dimension 14 follows 13. With keys of the form dimension * 256 + index and no limit on the
    // index, point 256 of dimension 13 would get 14 * 256 + 0 = 3584, and "beyond" would turn up
    // here.
    EXPECT_EQ (d->XgetIOName (0, 4, 2, 0), "") << "the next dimension's first key";
    EXPECT_EQ (d->XgetIOName (0, 4, 1, 65536), "first") << "the index is taken as 16 bits";
    EXPECT_EQ (d->XgetInputOutputOffset(), 0);
    // Only canonical indices below the count name a point; of a repeated
    // name the first value counts, even when it is empty.
    auto e = load ("<IO G_0_T_4_OUT=\"3\" G_0_T_4_OUT_01=\"padded\" G_0_T_4_OUT_1=\"one\" G_0_T_4_OUT_2=\"\""
                   " G_0_T_4_OUT_2=\"repeated\" G_0_T_4_OUT_3=\"past the count\" G_0_T_4_OUT_0=\"zero\" G_0_T_4_OUT_0=\"again\"/>");
    EXPECT_EQ (e->XgetIOName (0, 4, 1, 0), "zero");
    EXPECT_EQ (e->XgetIOName (0, 4, 1, 1), "one");
    EXPECT_EQ (e->XgetIOName (0, 4, 1, 2), "");
    EXPECT_EQ (e->XgetIOName (0, 4, 1, 3), "");
}

TEST (XConnectivityObjectDefinition, an_invalid_definition_reads_no_io)
{
    deftest::LogCapture log;
    Definition d;
    auto e = XUtility::XreadXmlText ("<DEFINITION><IO G_0_T_0_IN=\"1\" IN_1=\"TRUE\"/></DEFINITION>", "test");
    // Without an ID the load returns 0 and takes nothing from the IO child, although its
    // attributes are well formed.
    EXPECT_EQ (d.XloadXML (e.get()), 0);
    EXPECT_EQ (d.XgetIOCount (0, 0, 0), 0);
    EXPECT_TRUE (d.XgetAllowedInputCounts().isEmpty());
    EXPECT_FALSE (d.XhasIOGroup (0));
}

TEST (XConnectivityObjectDefinition, the_offset_of_the_last_io_child)
{
    // Every IO child sets the offset anew, so 7 replaces 4. Point counts work the other way round:
    // there the first child wins.
    auto d = load ("<IO INPUTOUTPUT_OFFSET=\"4\"/><IO INPUTOUTPUT_OFFSET=\"7\"/>");
    EXPECT_EQ (d->XgetInputOutputOffset(), 7);
}
