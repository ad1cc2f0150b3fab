// The control-config data on small documents served in place of the embedded
// one: how groups are found, which elements count, and a document that does
// not parse.
#include "ControlDataTestSupport.h"
#include "core/app/XResources.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "support/LogFileCapture.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
    // Serves one text as the control-config resource and counts how often it
    // was asked for; the data is forgotten afterwards.
    class ControlDSPData : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            XControlDSPData::deleteInstance();
            XResources::XsetOverride ([this] (const juce::String& name, int& size) -> const char*
            {
                if (name != XControlDSPData::XRESOURCE_NAME)
                    return nullptr;
                ++requests;
                size = (int) text.size();
                return text.data();
            });
        }

        void TearDown() override
        {
            XControlDSPData::deleteInstance();
            XResources::XresetOverride();
        }

        // A one-entry "DSP_CONTROL" whose module id marks the group.
        static std::string control (int moduleId)
        {
            return "<DSP_CONTROL CH=\"0\" MN=\"Level__0\" MID=\"" + std::to_string (moduleId) + "\" C=\"255\" P=\"0\"/>";
        }

        // The module id of the first channel's entry of a single-list group.
        static int markOf (XParameterBase* group)
        {
            auto* list = dynamic_cast<XParameterSingleList*> (group);
            if (list == nullptr || list->XgetEntry (0) == nullptr)
                return -1;
            return list->XgetEntry (0)->XgetModuleID();
        }

        std::string text;
        int requests = 0;
    };
}

TEST_F (ControlDSPData, FindsGroupsByDirectionKindAndIndex)
{
    text = "<!-- fixture -->\n<ANY_ROOT IN_NUM=\"4\" OUT_NUM=\"264\" PHYSICAL_IN=\"2\">"
           "<INPUTS>"
           "<GAIN>" + control (1) + "</GAIN>"                           // no INDEX: INDEX 0
           "<MUTE INDEX=\"3\">" + control (2) + "</MUTE>"
           "<BOGUS INDEX=\"3\">" + control (3) + "</BOGUS>"            // no kind: skipped
           "<MUTE INDEX=\"3\">" + control (4) + "</MUTE>"              // same INDEX: never found
           "<MUTE INDEX=\"5\">" + control (5) + "</MUTE>"
           "</INPUTS>"
           "<EXTRA><GAIN>" + control (6) + "</GAIN></EXTRA>"            // other children skipped
           "</ANY_ROOT>";

    auto* data = XControlDSPData::getInstance();
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (data->XgetInputNumber(), 4);
    EXPECT_EQ (data->XgetOutputNumber(), 8);   // 264 in 8 bits
    EXPECT_EQ (data->XgetPhysicalInputNumber(), 2);
    EXPECT_EQ (data->XgetPhysicalOutputNumber(), 0);

    struct Case { int direction; int kind; int index; int mark; };
    const Case cases[] = {
        { 0, 0, 0, 1 },       // GAIN without INDEX
        { 0, 0, 256, 1 },     // INDEX taken in 8 bits
        { 0, 1, 3, 2 },       // the first of two with INDEX 3
        { 0, 1, 5, 5 },
        { 0, 1, 0, -1 },
        { 0, 0, 1, -1 },
        { 1, 0, 0, -1 },      // no OUTPUTS
        { 2, 0, 0, -1 },      // no such direction
        { 0, 17, 0, -1 },     // no such kind
        { 0, -1, 0, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.direction << "/" << c.kind << "/" << c.index);
        auto* group = data->XgetParameterGroup (c.direction, c.kind, c.index);
        if (c.mark < 0)
            EXPECT_EQ (group, nullptr);
        else
            EXPECT_EQ (markOf (group), c.mark);
    }

    const auto* inputs = data->XgetParameterSet (0);
    ASSERT_NE (inputs, nullptr);
    EXPECT_EQ (inputs->XgetParameterGroups (1).size(), 3u);
    EXPECT_EQ (inputs->XgetParameterGroups (0).size(), 1u);
    EXPECT_EQ (data->XgetParameterSet (1), nullptr);
    EXPECT_EQ (data->XgetParameterSet (2), nullptr);
}

TEST_F (ControlDSPData, ALaterSideReplacesAnEarlierOne)
{
    text = "<DORVAN_CONTROL>"
           "<INPUTS><MUTE>" + control (1) + "</MUTE></INPUTS>"
           "<OUTPUTS><GAIN>" + control (2) + "</GAIN></OUTPUTS>"
           "<INPUTS><GAIN>" + control (3) + "</GAIN></INPUTS>"
           "</DORVAN_CONTROL>";

    auto* data = XControlDSPData::getInstance();
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (data->XgetParameterGroup (0, 1, 0), nullptr);
    EXPECT_EQ (markOf (data->XgetParameterGroup (0, 0, 0)), 3);
    EXPECT_EQ (markOf (data->XgetParameterGroup (1, 0, 0)), 2);
    EXPECT_EQ (data->XgetInputNumber(), 0);
    EXPECT_EQ (data->XgetOutputNumber(), 0);
}

// Each keyword makes a group of its class, filed under its own kind number:
// the shelves share a class, as do the two filters.
TEST_F (ControlDSPData, EveryKeywordMakesItsClassInItsOwnList)
{
    // Every kind once on the outputs, in reverse order, with INDEX 7.
    text = "<DORVAN_CONTROL><OUTPUTS>";
    for (int kind = XControlParameterSet::XKIND_COUNT - 1; kind >= 0; --kind)
        text += std::string ("<") + controldata::keyword (kind) + " INDEX=\"7\"/>";
    text += "<gain INDEX=\"7\"/></OUTPUTS></DORVAN_CONTROL>";   // names are matched exactly

    auto* data = XControlDSPData::getInstance();
    ASSERT_NE (data, nullptr);
    const auto* outputs = data->XgetParameterSet (1);
    ASSERT_NE (outputs, nullptr);
    for (int kind = 0; kind < XControlParameterSet::XKIND_COUNT; ++kind)
    {
        SCOPED_TRACE (controldata::keyword (kind));
        EXPECT_STREQ (XControlParameterSet::XgetKindKeyword (kind), controldata::keyword (kind));
        EXPECT_EQ (XControlParameterSet::XgetKindNumber (controldata::keyword (kind)), kind);
        ASSERT_EQ (outputs->XgetParameterGroups (kind).size(), 1u);
        auto* group = data->XgetParameterGroup (1, kind, 7);
        EXPECT_EQ (group, outputs->XgetParameterGroups (kind).front().get());
        EXPECT_TRUE (controldata::isClassOf (kind, group));
    }
    EXPECT_EQ (XControlParameterSet::XgetKindKeyword (17), nullptr);
    EXPECT_TRUE (outputs->XgetParameterGroups (17).empty());
    EXPECT_EQ (XControlParameterSet::XgetKindNumber ("gain"), -1);
}

TEST_F (ControlDSPData, ClearingASetEmptiesEveryKind)
{
    text = "<R><INPUTS><GAIN/><MUTE/><EQ/><EQ INDEX=\"1\"/></INPUTS></R>";
    auto* data = XControlDSPData::getInstance();
    ASSERT_NE (data, nullptr);
    auto* inputs = data->XgetParameterSet (0);
    ASSERT_NE (inputs, nullptr);
    EXPECT_EQ (inputs->XgetParameterGroups (6).size(), 2u);
    inputs->XclearParameterGroups();
    for (int kind = 0; kind < XControlParameterSet::XKIND_COUNT; ++kind)
        EXPECT_TRUE (inputs->XgetParameterGroups (kind).empty());
    EXPECT_EQ (data->XgetParameterGroup (0, 0, 0), nullptr);
}

// A resource that gives no document: one error line with the parser's (or
// the guard's) text, which may be empty (text without markup), no data, and
// no second try in the run.
TEST_F (ControlDSPData, AnUnreadableDocumentIsLoggedOnceAndNeverRetried)
{
    struct Case { const char* label; std::string text; };
    const Case cases[] = {
        { "unclosed", "<DORVAN_CONTROL IN_NUM=\"4\"><INPUTS>" },
        { "empty", "" },
        { "not xml", "control config" },
        { "declaration", "<!DOCTYPE x [<!ENTITY e \"e\">]><DORVAN_CONTROL/>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        XControlDSPData::deleteInstance();
        morixtest::LogFileCapture log (1);
        text = c.text;
        requests = 0;

        juce::String expectedError;
        EXPECT_EQ (XUtility::XreadXmlData (text.data(), text.size(), "expected", expectedError), nullptr);
        log.clear();

        EXPECT_EQ (XControlDSPData::getInstance(), nullptr);
        EXPECT_EQ (requests, 1);
        const auto lines = log.levelAndTextLines (true);
        const std::string wanted = ("ERROR|XControlDSPData->XloadControlDspXML: Cannot Parse XML from "
                                    "resource:ControlConfig_Ostra_xml *** Error : " + expectedError).toStdString();
        ASSERT_FALSE (lines.empty());
        EXPECT_EQ (lines.back(), wanted);

        // A good document now changes nothing: the failed load stands.
        text = "<DORVAN_CONTROL IN_NUM=\"4\"/>";
        EXPECT_EQ (XControlDSPData::getInstance(), nullptr);
        EXPECT_EQ (XControlDSPData::getInstance(), nullptr);
        EXPECT_EQ (requests, 1);
        EXPECT_EQ (log.levelAndTextLines (true).size(), lines.size());
    }

    // Forgotten at deletion: the next use loads again.
    XControlDSPData::deleteInstance();
    auto* data = XControlDSPData::getInstance();
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (data->XgetInputNumber(), 4);
    EXPECT_EQ (data->XgetParameterSet (0), nullptr);
    EXPECT_EQ (XControlDSPData::getInstance(), data);
    EXPECT_EQ (requests, 2);
}
