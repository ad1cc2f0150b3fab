// The library rows of the byte-stream and network block kinds as the run time
// sees them: each definition's head, each parameter row attribute by
// attribute, the IO row, and the class and view each id is made with.
#include "CTLLogicModulesFixture.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "support/ctl/XCTLLibraryRows.h"
#include <map>

using namespace ctlmodules;

namespace
{
    using Attributes = std::map<std::string, std::string>;

    // Turns an element into a sorted map, so two sets compare equal whatever order their
    // attributes were written in, and a missing or extra attribute shows up as a difference. Names
    // in skip are removed afterwards; erasing one that the element lacks does nothing.
    Attributes attributesOf (const juce::XmlElement& element, std::initializer_list<const char*> skip = {})
    {
        Attributes attributes;
        for (int i = 0; i < element.getNumAttributes(); ++i)
            attributes[element.getAttributeName (i).toStdString()] = element.getAttributeValue (i).toStdString();
        for (auto* name : skip)
            attributes.erase (name);
        return attributes;
    }

    // "NAME=VALUE" joined by "|".
    Attributes parse (const std::string& list)
    {
        // The result has the same type as that of attributesOf, so the tables can be compared
        // directly with the library. "VT=4|DEFAULT=" gives VT with 4 and DEFAULT with an empty
        // text, which means the attribute must be present and empty, not absent.
        Attributes attributes;
        juce::StringArray parts;
        parts.addTokens (juce::String (list), "|", "");
        // Each part is cut at its first equals sign, so a later one would stay in the value. A bar
        // cannot appear in a value, because the split above would break it in two.
        for (const auto& part : parts)
            attributes[part.upToFirstOccurrenceOf ("=", false, false).toStdString()] =
                part.fromFirstOccurrenceOf ("=", false, false).toStdString();
        return attributes;
    }

    // One expected definition. The first test compares head and io with the library row; the
    // second uses id and classKey to check what the factory makes.
    struct KindRow
    {
        int id;
        XClassKey classKey;
        std::string head;   // the definition's attributes but IMAGE, DRAG_CUR, DRAG_TYPE
        // The complete attribute set of the IO element, port labels included; nothing is skipped
        // when it is compared.
        std::string io;
    };

    // Attribute sets that many parameter rows share, in the form parse() reads. They are
    // dynamically initialised globals, so use them from functions that run inside a test, as
    // parameterRows() does, and not from another file's static initialiser.
    const std::string stream = "VT=4|DEFAULT=";
    const std::string boolean = "VT=1|DEFAULT=0|D_MIN=0|D_MAX=1|D_STEP=1";
    const std::string text = "VT=3|DEFAULT=";
    const std::string port = "VT=2|DEFAULT=";

    // Built anew on each call. The tests loop straight over the returned vector, which the
    // range-for keeps alive until the loop ends.
    std::vector<KindRow> kindRows()
    {
        // Joins the five attributes every head has. Anything in extra must bring its own leading
        // bar: for 800400 the text ends in "|CAT1=CTL_BINARYS|IS_SIGNAL_SOURCE=TRUE", while most
        // kinds pass nothing and end at CAT1.
        const auto head = [] (int id, const char* name, const char* desc, int order, const char* cat, const char* extra = "")
        {
            return "ID=" + std::to_string (id) + "|NAME=" + name + "|DESC=" + desc + "|DISPLAY_ORDER=" + std::to_string (order)
                   + "|CAT1=" + cat + extra;
        };
        // The order of the rows does not matter, since definitions are looked up by id; 800408,
        // for example, stands next to 800401 because its display order is 1402. A new kind also
        // needs its rows in parameterRows(), or the child count at the end of the first test
        // fails. Port labels carry one more index than the port count: 800004 has G_1_T_17_OUT=2,
        // followed by the labels _0 Connecting and _1 Connected.
        return {
            { 800400, XClassKey::XCTLBCONST_CComponent, head (800400, "BCONST_C", "Binary Data Constant", 1400, "CTL_BINARYS", "|IS_SIGNAL_SOURCE=TRUE"),
              "G_1_T_19_OUT=1|IN_1_TO_64=TRUE" },
            { 800401, XClassKey::XCTLBEXTRA_CComponent, head (800401, "BEXTRA_C", "Binary Data Extractor (Fixed Length)", 1401, "CTL_BINARYS"),
              "G_0_T_19_IN=1|G_1_T_19_OUT=1|IN_1_TO_64=TRUE" },
            { 800408, XClassKey::XCTLBEXVAR_CComponent, head (800408, "BEXVAR_C", "Binary Data Extractor (Variable Length)", 1402, "CTL_BINARYS"),
              "G_0_T_19_IN=1|G_1_T_19_OUT=1|IN_1_TO_64=TRUE" },
            { 800402, XClassKey::XCTLBCOMB__CComponent, head (800402, "BCOMB__C", "Binary Data Combiner", 1403, "CTL_BINARYS"),
              "G_1_T_19_IN=1|G_0_T_19_OUT=1|IN_1_TO_64=TRUE" },
            { 800403, XClassKey::XCTLBIF____CComponent, head (800403, "BIF____C", "Binary Data If Statement", 1404, "CTL_BINARYS"),
              "G_0_T_19_IN=1|G_0_T_19_IN_0=In Data|G_0_T_18_OUT=1|G_0_T_18_OUT_0=Condition #|G_1_T_17_OUT=1|IN_1_TO_64=TRUE" },
            { 800404, XClassKey::XCTLBDELAY_CComponent, head (800404, "BDELAY_C", "Binary Data Delay", 1405, "CTL_BINARYS"),
              "G_1_T_19_IN=1|G_1_T_19_OUT=1|IN_1_TO_64=TRUE" },
            { 800405, XClassKey::XCTLBBUFFERCComponent, head (800405, "BBUFFERC", "Binary Data Holder", 1406, "CTL_BINARYS"),
              "G_0_T_17_IN=1|G_0_T_17_IN_0=Enable Output|G_1_T_19_IN=1|G_1_T_19_OUT=1|IN_1_TO_64=TRUE" },
            { 800409, XClassKey::XCTLBQUEUE_CComponent, head (800409, "BQUEUE_C", "Binary Data Queue", 1407, "CTL_BINARYS"),
              "G_1_T_19_IN=1|G_1_T_19_IN_0=Input|G_0_T_19_OUT=1|G_0_T_19_OUT_0=Output|IN_1_TO_64=TRUE" },
            { 800406, XClassKey::XCTLBINSEL_CComponent, head (800406, "BINSEL_C", "Binary Data Input Selector", 1408, "CTL_BINARYS"),
              "G_0_T_18_IN=1|G_0_T_18_IN_0=Select Input|G_1_T_19_IN=1|G_0_T_19_OUT=1|G_0_T_19_OUT_0=Output|IN_1_TO_64=TRUE" },
            { 800407, XClassKey::XCTLBOUTSELCComponent, head (800407, "BOUTSELC", "Binary Data Output Selector", 1409, "CTL_BINARYS"),
              "G_0_T_18_IN=1|G_0_T_18_IN_0=Select Output|G_0_T_19_IN=1|G_0_T_19_IN_0=Input|G_1_T_19_OUT=1|IN_1_TO_64=TRUE" },
            { 800003, XClassKey::XCTLBUDPIN_CComponent, head (800003, "BUDPIN_C", "UDP Server (Binary Input)", 124, "CTL_NETWORKIO", "|IS_SIGNAL_SOURCE=TRUE"),
              "G_1_T_19_OUT=1|IN_1=TRUE" },
            { 800005, XClassKey::XCTLBUDPOUTCComponent, head (800005, "BUDPOUTC", "UDP Client (Binary Output)", 126, "CTL_NETWORKIO", "|IS_SIGNAL_OUTPUT=TRUE"),
              "G_1_T_19_IN=1|IN_1=TRUE" },
            { 800007, XClassKey::XCTLBUDPIO_CComponent, head (800007, "BUDPIO_C", "UDP Server + Client (Input/Output)", 125, "CTL_NETWORKIO"),
              "G_1_T_19_IN=1|G_1_T_19_IN_0=Tx|G_1_T_19_OUT=1|G_1_T_19_OUT_0=Rx|IN_1=TRUE" },
            { 800002, XClassKey::XCTLBTCPIN_CComponent, head (800002, "BTCPIN_C", "TCP Server (Binary Input)", 104, "CTL_NETWORKIO"),
              "G_1_T_19_IN=1|G_1_T_19_IN_0=Tx|G_1_T_19_OUT=1|G_1_T_19_OUT_0=Rx|IN_1=TRUE" },
            { 800004, XClassKey::XCTLBTCPOUTCComponent, head (800004, "BTCPOUTC", "TCP Client Connection (Input/Output)", 105, "CTL_NETWORKIO"),
              "G_0_T_19_IN=1|G_0_T_19_IN_0=Tx|G_0_T_19_OUT=1|G_0_T_19_OUT_0=Rx|G_1_T_17_OUT=2|G_1_T_17_OUT_0=Connecting"
              "|G_1_T_17_OUT_1=Connected|IN_1=TRUE" },
        };
    }

    // One expected CTL_PARAMETER. The attributes text holds just what varies freely between
    // parameters; the test adds ID, NAME, MODTYPE, DUPLICATE_POLICY and NO_PRESET from the other
    // fields.
    struct ParameterRow
    {
        // kind is the id of the owning definition. Parameter ids start again at 0 in each
        // definition, so it takes both numbers to name a row.
        int kind, id;
        const char* name;
        std::string attributes;
        int modType;
        // Selects the expected DUPLICATE_POLICY: CHANNEL when true, MODULE when false.
        bool perChannel;
    };

    // The attributes of the terminate byte parameter without its STR_ labels. The test takes those
    // labels out of the library's set before comparing, so adding one here would make the
    // comparison fail.
    std::string terminateBytes()
    {
        // A sample of the 256 texts; the library test checks them all.
        return "VT=0|DEFAULT=0|D_MIN=0|D_MAX=255|D_STEP=1|UNIT=|PRECISION=0|MAP_STR=TRUE";
    }

    std::vector<ParameterRow> parameterRows()
    {
        // A tail for the whole-number rows that carry an empty UNIT and a PRECISION of 0. The TCP
        // Port row of 800002 is written without it, because its library row has neither attribute
        // and the comparison is exact.
        const std::string integer = "|UNIT=|PRECISION=0";
        // Parameters with a similar name can differ between kinds, so copy rows with care: "Byte
        // Constant Value" has MODTYPE 9 in 800400 but 0 in 800403.
        return {
            { 800400, 0, "Byte Constant Value", stream, 9, true },
            { 800401, 0, "Input Byte Stream", stream, 9, false },
            { 800401, 1, "Output Byte Stream", stream, 9, true },
            { 800401, 2, "From Byte", "VT=0|DEFAULT=0|D_MIN=0|D_MAX=1024|D_STEP=1" + integer, 0, true },
            { 800401, 3, "To Byte", "VT=0|DEFAULT=0|D_MIN=0|D_MAX=1024|D_STEP=1" + integer, 0, true },
            { 800408, 0, "Input Byte Stream", stream, 9, false },
            { 800408, 1, "Output Byte Stream", stream, 9, true },
            { 800408, 2, "Fixed/Variable", boolean + "|MAP_STR=TRUE|STR_0=Fixed Width|STR_1=Variable Length", 0, true },
            { 800408, 3, "Data Width", "VT=0|DEFAULT=1|D_MIN=1|D_MAX=100|D_STEP=1" + integer, 0, true },
            { 800408, 4, "Terminate Byte", terminateBytes(), 0, true },
            { 800402, 0, "Input Byte Stream", stream, 9, true },
            { 800402, 1, "Output Byte Stream", stream, 9, false },
            { 800403, 0, "Input Byte Stream", stream, 9, false },
            { 800403, 1, "Matched Condition #", "VT=2|DEFAULT=0.0", 9, false },
            { 800403, 2, "Out State", boolean, 9, true },
            { 800403, 3, "Byte Constant Value", stream, 0, true },
            { 800404, 0, "Input Byte Stream", stream, 9, true },
            { 800404, 1, "Output Byte Stream", stream, 9, true },
            { 800404, 2, "Delay", "VT=0|DEFAULT=200|D_MIN=200|D_MAX=600000|D_STEP=200|UNIT=s|PRECISION=3", 0, false },
            { 800405, 0, "Enable State", boolean, 9, false },
            { 800405, 1, "Input Byte Stream", stream, 9, true },
            { 800405, 2, "Output Byte Stream", stream, 9, true },
            { 800405, 3, "Trigger Mode", boolean + "|MAP_STR=TRUE|STR_0=Rising Edge Trigger|STR_1=Level Trigger", 0, false },
            { 800409, 0, "Input Byte Stream", stream, 9, true },
            { 800409, 1, "Output Byte Stream", stream, 9, false },
            { 800406, 0, "Select Input", "VT=2|DEFAULT=0.0", 9, false },
            { 800406, 1, "Input Byte Stream", stream, 9, true },
            { 800406, 2, "Output Byte Stream", stream, 9, false },
            { 800407, 0, "Select Input", "VT=2|DEFAULT=0.0", 9, false },
            { 800407, 1, "Input Byte Stream", stream, 9, false },
            { 800407, 2, "Output Byte Stream", stream, 9, true },
            { 800003, 0, "Byte Stream Value", stream, 9, false },
            { 800003, 1, "UDP Port", port, 0, false },
            { 800005, 0, "Byte Stream Value", stream, 9, false },
            { 800005, 1, "IP Address", text, 0, false },
            { 800005, 2, "UDP Remote Port", port, 0, false },
            { 800005, 3, "UDP Local Port", port, 0, false },
            { 800007, 0, "Tx Byte Stream Value", stream, 9, false },
            { 800007, 1, "Rx Byte Stream Value", stream, 9, false },
            { 800007, 2, "Remote IP Address", text, 0, false },
            { 800007, 3, "UDP Remote Port", port, 0, false },
            { 800007, 4, "UDP Local/Server Port", port, 0, false },
            { 800002, 0, "Tx Byte Stream Value", stream, 9, false },
            { 800002, 1, "Rx Byte Stream Value", stream, 9, false },
            { 800002, 2, "TCP Port", "VT=0|DEFAULT=0|D_MIN=1024|D_MAX=49151|D_STEP=1", 0, false },
            { 800002, 3, "Tx Dest.", "VT=0|DEFAULT=0|D_MIN=0|D_MAX=1|D_STEP=1|MAP_STR=TRUE|STR_0=To all connected client"
                                     "|STR_1=To last received client", 0, false },
            { 800002, 4, "Connection Timeout", "VT=0|DEFAULT=0|D_MIN=0|D_MAX=3|D_STEP=1|MAP_STR=TRUE|STR_0=10 sec|STR_1=1 min"
                                               "|STR_2=5 min|STR_3=Never", 0, false },
            { 800004, 0, "Tx Stream Value", stream, 9, false },
            { 800004, 1, "Rx Stream Value", stream, 9, false },
            { 800004, 2, "Connecting", boolean, 9, false },
            { 800004, 3, "Connected", boolean, 9, false },
            { 800004, 4, "IP Address", text, 0, false },
            { 800004, 5, "TCP Port", port, 0, false },
            { 800004, 6, "Keep Connected", "VT=1|DEFAULT=1|D_MIN=0|D_MAX=1|D_STEP=1|MAP_STR=TRUE|STR_0=Disconnect when idle"
                                           "|STR_1=Keep Connected", 0, false },
        };
    }
}

TEST_F (CTLModules, ByteStreamAndNetworkRowsMatchAttributeByAttribute)
{
    std::vector<int> ids;
    for (const auto& row : kindRows())
        ids.push_back (row.id);
    // The rows come as a run of sibling elements, and XML text needs a single root, hence the
    // LIBRARY wrapper.
    auto library = XUtility::XreadXmlText ("<LIBRARY>" + juce::String (realLibraryRows (ids)) + "</LIBRARY>", "rows");
    ASSERT_NE (library, nullptr);
    // These pointers refer to elements inside library, which owns them and has to outlive the map.
    std::map<int, const juce::XmlElement*> definitions;
    for (auto* definition : library->getChildWithTagNameIterator ("DEFINITION"))
        definitions[definition->getIntAttribute ("ID")] = definition;
    // Fifteen kinds must give fifteen distinct ids. Stopping here matters: the lookups below use
    // operator[], which would add a null pointer for a missing id and then dereference it.
    ASSERT_EQ (definitions.size(), ids.size());

    // Counts the table's parameter rows for each kind, for the check in the other direction at the
    // end.
    std::map<int, int> counts;
    for (const auto& kind : kindRows())
    {
        SCOPED_TRACE (kind.id);
        const auto& definition = *definitions[kind.id];
        EXPECT_EQ (attributesOf (definition, { "IMAGE", "DRAG_CUR", "DRAG_TYPE" }), parse (kind.head));
        auto* io = definition.getChildByName ("IO");
        ASSERT_NE (io, nullptr);
        EXPECT_EQ (attributesOf (*io), parse (kind.io));
    }
    for (const auto& row : parameterRows())
    {
        // Puts kind, parameter id and name into each failure message below, for example "800401/2
        // From Byte"; the comparisons themselves would not tell which row they belong to.
        SCOPED_TRACE (std::to_string (row.kind) + "/" + std::to_string (row.id) + " " + row.name);
        ++counts[row.kind];
        const juce::XmlElement* found = nullptr;
        // The default of -1 keeps a parameter without an ID from being taken for parameter 0,
        // which is a real id in every kind.
        for (auto* parameter : definitions[row.kind]->getChildWithTagNameIterator ("CTL_PARAMETER"))
            if (parameter->getIntAttribute ("ID", -1) == row.id)
                found = parameter;
        ASSERT_NE (found, nullptr);
        auto expected = parse (row.attributes);
        // Completes the row to the full attribute set. Parameter 2 of 800401 gains ID=2, NAME=From
        // Byte, MODTYPE=0, DUPLICATE_POLICY=CHANNEL and NO_PRESET=TRUE. insert() does not
        // overwrite, so a row that listed one of these itself would keep its own value.
        expected.insert ({ { "ID", std::to_string (row.id) }, { "NAME", row.name }, { "MODTYPE", std::to_string (row.modType) },
                           { "DUPLICATE_POLICY", row.perChannel ? "CHANNEL" : "MODULE" }, { "NO_PRESET", "TRUE" } });
        auto actual = attributesOf (*found);
        // The label index is the byte value, shown in hex with its character where there is one:
        // 13 is 0x0d, 65 is 0x41, and 255 is plain 0xff. If a sampled label is missing, operator[]
        // yields an empty text and the check fails.
        if (row.kind == 800408 && row.id == 4)
        {
            // The 256 labels: a sample here, every one in the library's own test.
            EXPECT_EQ (actual["STR_0"], "0x00 (null)");
            EXPECT_EQ (actual["STR_13"], "0x0d (<CR>)");
            EXPECT_EQ (actual["STR_65"], "0x41 (A)");
            EXPECT_EQ (actual["STR_255"], "0xff");
            // Removes labels 0 to 255 so that the rest can be compared with terminateBytes(). A
            // label beyond that range, such as STR_256, would stay and fail the comparison.
            for (int n = 0; n < 256; ++n)
                actual.erase ("STR_" + std::to_string (n));
        }
        EXPECT_EQ (actual, expected);
    }
    // The loop above finds parameters the library lacks; this finds ones the table lacks. The
    // extra one is the IO element: 800408 has five parameters and so six children, 800400 one
    // parameter and two children.
    for (const auto& [kind, definition] : definitions)
        EXPECT_EQ (definition->getNumChildElements(), counts[kind] + 1) << kind;
}

TEST_F (CTLModules, ByteStreamAndNetworkKindsAreMadeWithTheirClassAndView)
{
    for (const auto& row : kindRows())
    {
        // The block is made without a parent, so the unique_ptr is its owner and deletes it at the
        // end of each round.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (row.id, nullptr));
        ASSERT_NE (made, nullptr) << row.id;
        EXPECT_TRUE (XObjectFactory::XisOfClass (*made, row.classKey)) << row.id;
        EXPECT_EQ (made->XgetViewTypeID(), 500004) << row.id;
        auto* module = dynamic_cast<XCTLCompilableComponent*> (made.get());
        // The stepping calls below need the compilable type. The cast pointer is a plain view of
        // the object that made still owns.
        ASSERT_NE (module, nullptr) << row.id;
        // Never initialised, a block steps, takes writes and releases without harm.
        XCTLModuleComponent::ValueTable values;
        XCTLModuleComponent::FlagTable valid, updated;
        XCTLModuleComponent::KeyList keys;
        juce::StringArray texts;
        // The calls run on empty tables with a null fourth argument. Their results are not checked
        // in between: getting through step, write and release for each kind is the test.
        module->XprocessControlModule (values, valid, updated, nullptr, keys, texts);
        module->XsetControlParameterValue (0, 0, 0, "1");
        module->XreleaseProcessControl();
        // Keys and texts are parallel lists, one text for each key, so their lengths must agree
        // even when a block had nothing to report.
        EXPECT_EQ (keys.size(), texts.size()) << row.id;
    }
}
