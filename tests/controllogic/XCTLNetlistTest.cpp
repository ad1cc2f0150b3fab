// The control-logic parameters in a real main-family netlist.
#include "CTLFrameFixture.h"
#include "records/XDSPDorvanNetlist.h"
#include "text/XLocalisedText.h"

using namespace ctltest;

namespace
{
    // Turns the parameter section into a list of "key:value" texts in written order. NUL and
    // carriage return both become a semicolon before the split, and empty pieces are dropped, so a
    // value used with this helper must not contain a semicolon itself.
    std::vector<std::string> segmentsOf (const XDSPDorvanNetlist& netlist)
    {
        const auto* start = reinterpret_cast<const char*> (netlist.XgetBuffer() + netlist.XgetParameterSection());
        // Built with an explicit length because the section contains NUL characters, which would
        // end a plain C string at the first one.
        std::string text (start, netlist.XgetParameterBytesUsed());
        for (auto& ch : text)
            if (ch == '\0' || ch == '\r')
                ch = ';';
        std::vector<std::string> segments;
        juce::StringArray parts;
        parts.addTokens (juce::String (text), ";", {});
        for (auto& part : parts)
            if (part.isNotEmpty())
                segments.push_back (part.toStdString());
        return segments;
    }

    std::unique_ptr<XDSPDorvanNetlist> netlist()
    {
        auto n = std::make_unique<XDSPDorvanNetlist>();
        n->XinitializeNetlistHeader (0x1234, 1);
        return n;
    }
}

TEST_F (CTLFixture, ParametersAreWrittenPerChannelAuxAndPolicyWithStoredValues)
{
    morixtest::LogFileCapture log;
    auto* m = add (800101, "T", 0, 0, 4);
    m->XsetNumberOfOutputs (2);
    ASSERT_EQ (m->XgetNumIn(), 4);
    ASSERT_EQ (m->XgetNumOut(), 2);
    // The key packs the type, channel, aux and parameter number into one byte each, from the top
    // down. Here that is type 0, channel 255, aux 0 and parameter 0; the next line is type 9,
    // channel 2, aux 0 and parameter 1.
    ASSERT_TRUE (m->XsetCurrentValueByKey ((0 << 24) | (255 << 16) | (0 << 8) | 0, 42));
    ASSERT_TRUE (m->XsetCurrentValueByKey ((9 << 24) | (2 << 16) | (0 << 8) | 1, 2.25));
    const auto id = juce::String (m->XgetComponentID());
    const auto key = [&] (int mt, int ch, int aux, int p)
    { return ("/CTL/CTLTEST_/" + id + "/" + juce::String (mt) + "/" + juce::String (ch) + "/" + juce::String (aux) + "/"
              + juce::String (p)).toStdString() + ":"; };

    std::vector<std::string> expected;
    // The per-channel parameters come first, channel by channel, and the others follow once,
    // grouped by aux. That makes 4 times 3 plus 5, or 17 entries. Only channel 2 shows 2.25, since
    // the other channels keep the default of 1.5.
    for (int c = 0; c < 4; ++c)
    {
        expected.push_back (key (9, c, 0, 1) + (c == 2 ? "2.25" : "1.5"));
        // The stored text is empty, so the value after the colon is a single blank.
        expected.push_back (key (0, c, 0, 4) + " ");
        expected.push_back (key (0, c, 1, 4) + " ");
    }
    expected.push_back (key (0, 255, 0, 0) + "42");
    expected.push_back (key (0, 255, 0, 2) + "1");
    expected.push_back (key (0, 0, 0, 3) + "3");
    expected.push_back (key (0, 255, 1, 2) + "1");
    expected.push_back (key (0, 0, 1, 3) + "3");

    auto n = netlist();
    juce::uint32 parameters = 0, meters = 0;
    int code = 0;
    juce::String errors;
    ASSERT_TRUE (doc().XgenerateNetlistParam (parameters, meters, n.get(), code, errors)) << errors;
    EXPECT_EQ (segmentsOf (*n), expected);
    EXPECT_EQ (parameters, expected.size());
    EXPECT_EQ (meters, 4u);
    EXPECT_EQ (code, 0);
    // The DSP row is no control-logic parameter: logged at every pass and skipped.
    const auto lines = log.levelAndTextLines (true);
    // The ten lines match the layout above: 4 channels with 2 aux values each give 8, and the
    // closing pass over the 2 aux values gives 2 more.
    EXPECT_EQ (std::count (lines.begin(), lines.end(),
                           "ERROR|XCTLCompilableComponent::XwriteNetlistParam: Not able to locate parameter Definition for ID:7"),
               10);
}

TEST_F (CTLFixture, EmptyTextValuesAreWrittenAsOneBlank)
{
    auto* out = add (800005, "Out");
    auto n = netlist();
    juce::uint32 parameters = 0, meters = 0;
    // Calls the block directly instead of the document, so both counters cover this one block.
    ASSERT_TRUE (out->XwriteNetlistParam (parameters, meters, n.get()));
    const auto id = juce::String (out->XgetComponentID()).toStdString();
    const auto segments = segmentsOf (*n);
    ASSERT_EQ (segments.size(), 4u);
    EXPECT_EQ (segments[1], "/CTL/BUDPOUTC/" + id + "/0/255/0/1: ");
    EXPECT_EQ (meters, 1u);
}

// The counters go in with a starting value and are counted on from there, so a limit can be
// reached with two small blocks. From 16385 the next parameter makes 16386, and from 2049 the next
// meter makes 2050; these are the counts that appear in the message and in the log.
TEST_F (CTLFixture, NetlistFailuresReportTheirCountsOrTheInternalError)
{
    struct Case
    {
        const char* name;
        juce::uint32 parameters, meters;
        bool noNetlist;
        juce::String expected;
        const char* line;
    };
    const Case cases[] = {
        { "parameter limit", 16385, 0, false,
          XgetMessageText (65) + "16386\n" + XgetMessageText (164) + "100\n",
          "ERROR|XControlSchematicContainer::XgenerateNetlistParam: Parameter count exceed system limit. Count is:16386" },
        { "meter limit", 0, 2049, false,
          XgetMessageText (66) + "2050\n" + XgetMessageText (164) + "100\n",
          "ERROR|XControlSchematicContainer::XgenerateNetlistParam: Meter count exceed system limit. Count is:2050" },
        { "no netlist", 0, 0, true, "Internal Error. Code=SCH0006\n",
          "ERROR|XControlSchematicContainer::XgenerateNetlistParam: Unknown compile error!" },
    };
    add (800100, "A");
    add (800100, "B");
    for (const auto& c : cases)
    {
        morixtest::LogFileCapture log;
        auto n = netlist();
        juce::uint32 parameters = c.parameters, meters = c.meters;
        int code = 0;
        juce::String errors;
        // Without a netlist there is no count to blame, so the caller gets the internal error,
        // with the same code 2 as for the limits.
        EXPECT_FALSE (doc().XgenerateNetlistParam (parameters, meters, c.noNetlist ? nullptr : n.get(), code, errors)) << c.name;
        EXPECT_EQ (errors, c.expected) << c.name;
        EXPECT_EQ (code, 2) << c.name;
        const auto lines = log.levelAndTextLines (true);
        ASSERT_FALSE (lines.empty()) << c.name;
        // Only the last line is compared, which leaves room for lines logged earlier in the same
        // run.
        EXPECT_EQ (lines.back(), c.line) << c.name;
    }
}

// Fills the netlist's text area long before the parameter limit is reached. 149 values of 6980
// characters, 1,040,020 without their keys, still fit, and the next one does not.
TEST_F (CTLFixture, AStringAreaFullAtTheHundredFiftiethParameterReportsThatCount)
{
    const juce::String big = juce::String::repeatedString ("x", 6980);
    for (int i = 0; i < 160; ++i)
    {
        auto* m = add (800103, "S" + juce::String (i));
        // This key is type 0, channel 255, aux 0 and parameter 0, the one text parameter of the
        // row.
        ASSERT_TRUE (m->XsetCurrentValueByKey ((0 << 24) | (255 << 16), big));
    }
    auto n = netlist();
    juce::uint32 parameters = 0, meters = 0;
    int code = 0;
    juce::String errors;
    EXPECT_FALSE (doc().XgenerateNetlistParam (parameters, meters, n.get(), code, errors));
    // The parameter that failed is included in the count, while the netlist holds only the 149
    // written before it.
    EXPECT_EQ (parameters, 150u);
    EXPECT_EQ (errors, XgetMessageText (65) + "150\n" + XgetMessageText (164) + "100\n");
    EXPECT_EQ (segmentsOf (*n).size(), 149u);
}
