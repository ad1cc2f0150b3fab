// The library rows of the convertor and numeric kinds, as the run time sees
// them: each parameter row attribute by attribute, the points by group, type,
// label and legal count, and the point order of a block with two channels.
#include "CTLModulesFixture.h"
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "model/XCompilableIO.h"
#include "core/object/XObjectFactory.h"
#include <map>

using namespace ctlmodulestest;

namespace
{
    // Attribute lists: "NAME=VALUE" joined by "|"; NO_PRESET="TRUE" is on every row.
    const std::string boolean = "VT=1|DEFAULT=0|D_MIN=0|D_MAX=1|D_STEP=1";
    // Every value is compared as text, so a library row holding DEFAULT="0" would not match the
    // "0.0" here.
    const std::string number = "VT=2|DEFAULT=0.0";
    // For rows that must carry no DEFAULT attribute. The attribute maps are compared whole, so
    // even an empty DEFAULT in the library would fail the row.
    const std::string numberNone = "VT=2";
    // The trailing "=" matters: it expects a DEFAULT attribute that is present and empty, which is
    // not the same as the missing one in numberNone.
    const std::string stream = "VT=4|DEFAULT=";
    // D_MAX=5 goes with the six texts STR_0 to STR_5. The texts are matched character by character
    // against the library, so their wording must stay as it is there.
    const std::string operators = "VT=0|DEFAULT=0|D_MIN=0|D_MAX=5|D_STEP=1|MAP_STR=TRUE|STR_0=Equal|STR_1=Not Equal"
                                  "|STR_2=Great Than|STR_3=Great Than or Equal|STR_4=Less Than|STR_5=Less Than or Equal";
    const std::string swap = "VT=0|D_MIN=0|D_MAX=1|D_STEP=1|PRECISION=0|MAP_STR=TRUE|STR_0=Do Not Swap|STR_1=Swap byte Order";
    // Not interchangeable with the list written out at 800504/2: the spelling differs ("8bit
    // Integer" against "8bit integer", "32 bitInteger" against "32 bit integer"), and the
    // comparison sees case and spaces.
    const std::string inputTypes = "VT=0|D_MIN=0|D_MAX=4|D_STEP=1|PRECISION=0|MAP_STR=TRUE|STR_0=8bit Integer"
                                   "|STR_1=16bit Integer|STR_2=32 bitInteger|STR_3=32 bit float|STR_4=64bit double";
    // Builds the 21 choices of "Output # of Bytes": STR_0 is the variable width, then each number
    // stands for itself, from STR_1=1 to STR_20=20. The loop's upper bound must stay equal to
    // D_MAX.
    std::string widths()
    {
        std::string texts = "VT=0|D_MIN=0|D_MAX=20|D_STEP=1|PRECISION=0|MAP_STR=TRUE|STR_0=Variable (value width)";
        for (int n = 1; n <= 20; ++n)
            texts += "|STR_" + std::to_string (n) + "=" + std::to_string (n);
        return texts;
    }

    // One expected CTL_PARAMETER element. The kind selects the DEFINITION by its ID and the id
    // selects the parameter inside it, so the pair must be unique in the table.
    struct ParameterRow
    {
        int kind, id;
        const char* name;
        // Only what differs between rows goes here; expectedAttributes() adds ID, NAME, MODTYPE,
        // DUPLICATE_POLICY and NO_PRESET. A name repeated here would replace the one added there,
        // because the list is applied last.
        std::string attributes;
        int modType;
        // True expects DUPLICATE_POLICY="CHANNEL", false expects "MODULE".
        bool perChannel;
    };

    // The table has to be complete for each kind, not just correct: the number of rows per kind is
    // also checked against the number of child elements. A parameter added to the library
    // therefore needs a row here, and a row entered twice makes the count fail.
    std::vector<ParameterRow> parameterRows()
    {
        return {
            { 800501, 0, "In State", boolean, 9, true },
            { 800501, 1, "Out Value", number, 9, true },
            { 800501, 2, "On Numeric Value", numberNone, 0, false },
            { 800501, 3, "Off Numeric Value", numberNone, 0, false },
            { 800502, 0, "In State", boolean, 9, true },
            { 800502, 1, "Output Byte Stream", stream, 9, true },
            { 800502, 2, "On Byte Data", stream, 0, false },
            { 800502, 3, "Off Byte Data", stream, 0, false },
            { 800503, 0, "In Value", number, 9, true },
            { 800503, 1, "Out State", boolean, 9, true },
            { 800503, 2, "Operator", operators, 0, false },
            { 800503, 3, "Constant Value", number, 0, false },
            { 800504, 0, "In Value", number, 9, true },
            { 800504, 1, "Output Byte Stream", stream, 9, true },
            { 800504, 2, "Input Data Type", "VT=0|D_MIN=0|D_MAX=4|D_STEP=1|PRECISION=0|MAP_STR=TRUE|STR_0=8bit integer"
                                            "|STR_1=16bit integer|STR_2=32 bit integer|STR_3=32 bit float|STR_4=64bit double", 0, false },
            { 800504, 3, "Output Swap Byte Order", swap, 0, false },
            { 800505, 0, "In Value", number, 9, true },
            { 800505, 1, "Output Byte Stream", stream, 9, true },
            { 800505, 2, "# of Decimal Points", "VT=0|D_MIN=0|D_MAX=10|D_STEP=1|PRECISION=0", 0, false },
            { 800505, 3, "Output # of Bytes", widths(), 0, false },
            { 800505, 4, "Left Justification", boolean + "|MAP_STR=TRUE|STR_0=Right Justify|STR_1=Left Justify", 0, false },
            { 800506, 0, "Input Byte Stream", stream, 9, true },
            { 800506, 1, "Out State", boolean, 9, true },
            { 800506, 2, "Byte Constant Value", stream, 0, false },
            { 800507, 0, "Input Byte Stream", stream, 9, true },
            { 800507, 1, "Out Value", number, 9, true },
            { 800507, 2, "Input Swap Byte Order", swap, 0, false },
            { 800507, 3, "Input Data Type", inputTypes, 0, false },
            { 800508, 0, "Input Byte Stream", stream, 9, true },
            { 800508, 1, "Out Value", number, 9, true },
            { 800508, 2, "Input Data Type", inputTypes, 0, false },

            { 800300, 0, "Numeric Constant Value", number, 9, true },
            { 800301, 0, "In Value", number, 9, true },
            { 800301, 1, "Out Value", number, 9, true },
            { 800301, 2, "Input Range High Value", numberNone, 0, false },
            { 800301, 3, "Input Range Low Value", numberNone, 0, false },
            { 800301, 4, "Output Range High Value", numberNone, 0, false },
            { 800301, 5, "Output Range Low Value", numberNone, 0, false },
            { 800302, 0, "In Value", number, 9, false },
            { 800302, 1, "Matched Condition #", number, 9, false },
            { 800302, 2, "Out State", boolean, 9, true },
            { 800302, 3, "Operator", operators, 0, true },
            { 800302, 4, "Constant Value", number, 0, true },
            { 800303, 0, "In Value", number, 9, true },
            { 800303, 1, "Out Value", number, 9, true },
            { 800303, 2, "Delay", "VT=0|DEFAULT=200|D_MIN=200|D_MAX=600000|D_STEP=200|UNIT=s|PRECISION=3", 0, false },
            { 800304, 0, "Value", number, 9, true },
            { 800304, 1, "Result", number, 9, false },
            { 800305, 0, "Value", number, 9, false },
            { 800305, 1, "Subtract", number, 9, true },
            { 800305, 2, "Result", number, 9, false },
            { 800306, 0, "Value", number, 9, true },
            { 800306, 1, "Result", number, 9, false },
            { 800307, 0, "Dividend", number, 9, false },
            { 800307, 1, "Divisor", number, 9, true },
            { 800307, 2, "Result", number, 9, false },
            { 800307, 3, "Remainder", number, 9, false },
            { 800309, 0, "Reset Value State", boolean, 9, false },
            { 800309, 1, "Increment State", boolean, 9, false },
            { 800309, 2, "Decrement State", boolean, 9, false },
            { 800309, 3, "Result", number, 9, false },
            { 800309, 4, "Inc Step", number, 0, false },
            { 800309, 5, "Lower Limit", number, 0, false },
            { 800309, 6, "Upper Limit", number, 0, false },
            { 800309, 7, "Init Value", number, 0, false },
            { 800311, 0, "Enable State", boolean, 9, false },
            { 800311, 1, "In Value", number, 9, true },
            { 800311, 2, "Out Value", number, 9, true },
            { 800311, 3, "Trigger Mode", boolean + "|MAP_STR=TRUE|STR_0=Rising Edge Trigger|STR_1=Level Trigger", 0, false },
            { 800312, 0, "Select Input", number, 9, false },
            { 800312, 1, "In Value", number, 9, true },
            { 800312, 2, "Out Value", number, 9, false },
            { 800313, 0, "Select Input", number, 9, false },
            { 800313, 1, "In Value", number, 9, false },
            { 800313, 2, "Out Value", number, 9, true },
            { 800314, 0, "In Value", number, 9, true },
            { 800314, 1, "Out Value", number, 9, false },
        };
    }

    // Copies the attributes into a sorted map, so the order in which the library writes them does
    // not affect the comparison.
    std::map<std::string, std::string> attributesOf (const juce::XmlElement& element)
    {
        std::map<std::string, std::string> attributes;
        for (int i = 0; i < element.getNumAttributes(); ++i)
            attributes[element.getAttributeName (i).toStdString()] = element.getAttributeValue (i).toStdString();
        return attributes;
    }

    // Joins the fixed attributes with the row's own list. For 800303/2 the result is ID=2,
    // NAME=Delay, MODTYPE=0, DUPLICATE_POLICY=MODULE and NO_PRESET=TRUE, then the seven listed
    // ones from VT=0 to PRECISION=3: twelve entries, and the library element must have exactly
    // these.
    std::map<std::string, std::string> expectedAttributes (const ParameterRow& row)
    {
        std::map<std::string, std::string> attributes { { "ID", std::to_string (row.id) }, { "NAME", row.name },
                                                        { "MODTYPE", std::to_string (row.modType) },
                                                        { "DUPLICATE_POLICY", row.perChannel ? "CHANNEL" : "MODULE" },
                                                        { "NO_PRESET", "TRUE" } };
        juce::StringArray parts;
        // Only "|" separates, and the empty last argument means that no quote character protects
        // it. Spaces within a text such as "Not Equal" survive, but a text containing "|" could
        // not be written in these lists.
        parts.addTokens (juce::String (row.attributes), "|", "");
        // Both halves are cut at the first "=", so a value may itself contain one. "DEFAULT="
        // gives the name DEFAULT with an empty value.
        for (const auto& part : parts)
            attributes[part.upToFirstOccurrenceOf ("=", false, false).toStdString()] =
                part.fromFirstOccurrenceOf ("=", false, false).toStdString();
        return attributes;
    }

    // All points of one kind that share group, type and direction. The test stores rows under that
    // triple, so a second row with the same triple would replace the first; several points belong
    // in one row, like Reset, Inc and Dec of 800309.
    struct PointRow
    {
        int kind;
        int group, type, direction;
        // In library order, which is compared too. An empty label still stands for one point: { ""
        // } expects a single unnamed entry, while leaving out the row expects none.
        std::vector<const char*> labels;
    };

    // Every point entry of each kind's IO row (direction 0 in, 1 out).
    const std::vector<PointRow> pointRows = {
        { 800501, 1, 17, 0, { "" } }, { 800501, 1, 18, 1, { "" } },
        { 800502, 1, 17, 0, { "" } }, { 800502, 1, 19, 1, { "" } },
        { 800503, 1, 18, 0, { "" } }, { 800503, 1, 17, 1, { "" } },
        { 800504, 1, 18, 0, { "" } }, { 800504, 1, 19, 1, { "" } },
        { 800505, 1, 18, 0, { "" } }, { 800505, 1, 19, 1, { "" } },
        { 800506, 1, 19, 0, { "" } }, { 800506, 1, 17, 1, { "" } },
        { 800507, 1, 19, 0, { "" } }, { 800507, 1, 18, 1, { "" } },
        { 800508, 1, 19, 0, { "" } }, { 800508, 1, 18, 1, { "" } },
        { 800300, 1, 18, 1, { "" } },
        { 800301, 1, 18, 0, { "" } }, { 800301, 1, 18, 1, { "" } },
        { 800302, 0, 18, 0, { "In Value" } }, { 800302, 0, 18, 1, { "Condition #" } }, { 800302, 1, 17, 1, { "" } },
        { 800303, 1, 18, 0, { "" } }, { 800303, 1, 18, 1, { "" } },
        { 800304, 1, 18, 0, { "Value" } }, { 800304, 0, 18, 1, { "Result" } },
        { 800305, 0, 18, 0, { "Value" } }, { 800305, 1, 18, 0, { "Subtract" } }, { 800305, 0, 18, 1, { "Result" } },
        { 800306, 1, 18, 0, { "Value" } }, { 800306, 0, 18, 1, { "Result" } },
        { 800307, 0, 18, 0, { "Dividend" } }, { 800307, 1, 18, 0, { "Divisor" } }, { 800307, 0, 18, 1, { "Result", "Remainder" } },
        { 800309, 0, 17, 0, { "Reset", "Inc", "Dec" } }, { 800309, 0, 18, 1, { "Output" } },
        { 800311, 0, 17, 0, { "Enable Output" } }, { 800311, 1, 18, 0, { "" } }, { 800311, 1, 18, 1, { "" } },
        { 800312, 0, 18, 0, { "Select Input" } }, { 800312, 1, 18, 0, { "" } }, { 800312, 0, 18, 1, { "Output" } },
        { 800313, 0, 18, 0, { "Select Output", "Input" } }, { 800313, 1, 18, 1, { "" } },
        { 800314, 1, 18, 0, { "Input" } }, { 800314, 0, 18, 1, { "Output" } },
    };

    struct OrderRow
    {
        int kind;
        // Points of group 0 appear once and points of group 1 once per channel. For 800302 the
        // outputs are the single "Condition #" (18) followed by the state of each of the two
        // channels (17, 17).
        std::vector<int> inputs, outputs;   // point types with two channels
    };

    // Only types are compared, so the order shows where types differ, as in the inputs of 800311
    // (17, 18, 18); elsewhere a row fixes the number of points. A kind is checked here only if it
    // has a row.
    const std::vector<OrderRow> orderRows = {
        { 800501, { 17, 17 }, { 18, 18 } }, { 800502, { 17, 17 }, { 19, 19 } }, { 800503, { 18, 18 }, { 17, 17 } },
        { 800504, { 18, 18 }, { 19, 19 } }, { 800505, { 18, 18 }, { 19, 19 } }, { 800506, { 19, 19 }, { 17, 17 } },
        { 800507, { 19, 19 }, { 18, 18 } }, { 800508, { 19, 19 }, { 18, 18 } },
        { 800300, {}, { 18, 18 } },          { 800301, { 18, 18 }, { 18, 18 } }, { 800302, { 18 }, { 18, 17, 17 } },
        { 800303, { 18, 18 }, { 18, 18 } }, { 800304, { 18, 18 }, { 18 } },      { 800305, { 18, 18, 18 }, { 18 } },
        { 800306, { 18, 18 }, { 18 } },      { 800307, { 18, 18, 18 }, { 18, 18 } }, { 800309, { 17, 17, 17 }, { 18 } },
        { 800311, { 17, 18, 18 }, { 18, 18 } }, { 800312, { 18, 18, 18 }, { 18 } }, { 800313, { 18, 18 }, { 18, 18 } },
        { 800314, { 18, 18 }, { 18 } },
    };
}

using CTLModuleRows = CTLModulesFixture;

TEST_F (CTLModuleRows, parameter_rows_match_attribute_by_attribute)
{
    const auto rows = morixtest::ctl::realLibraryRows (morixtest::ctl::kConvertorAndNumericIds);
    // The rows are sibling DEFINITION elements, and XML allows a single root, hence the LIBRARY
    // wrapper.
    auto library = XUtility::XreadXmlText ("<LIBRARY>" + juce::String (rows) + "</LIBRARY>", "control-logic rows");
    ASSERT_NE (library, nullptr);
    // The pointers refer to elements inside the tree held by library, which must stay alive as
    // long as this map is used.
    std::map<int, const juce::XmlElement*> definitions;
    for (auto* definition : library->getChildWithTagNameIterator ("DEFINITION"))
        definitions[definition->getIntAttribute ("ID")] = definition;
    // A missing definition or a repeated ID makes the map smaller than the ID list. This has to
    // stop the test, because the lookup by kind below would insert a null pointer for an absent
    // kind and then dereference it.
    ASSERT_EQ (definitions.size(), std::size (morixtest::ctl::kConvertorAndNumericIds));

    // Rows seen per kind, used at the end to find library parameters that have no row in the
    // table.
    std::map<int, int> counts;
    for (const auto& row : parameterRows())
    {
        SCOPED_TRACE (std::to_string (row.kind) + "/" + std::to_string (row.id) + " " + row.name);
        ++counts[row.kind];
        const juce::XmlElement* found = nullptr;
        // The default of -1 keeps a parameter without an ID from passing as parameter 0. The loop
        // does not stop at a match, so with a repeated ID the last element is compared, and the
        // child count below reveals the other.
        for (auto* parameter : definitions[row.kind]->getChildWithTagNameIterator ("CTL_PARAMETER"))
            if (parameter->getIntAttribute ("ID", -1) == row.id)
                found = parameter;
        ASSERT_NE (found, nullptr);
        // Equality of the whole maps, so an attribute too many in the library fails just like a
        // missing or different one.
        EXPECT_EQ (attributesOf (*found), expectedAttributes (row));
    }
    // For example, 800505 has five parameter rows and so must have six children.
    for (const auto& [kind, definition] : definitions)
        EXPECT_EQ (definition->getNumChildElements(), counts[kind] + 1) << kind;   // the parameters and the IO row
}

TEST_F (CTLModuleRows, points_by_group_type_label_and_legal_count)
{
    auto* manager = XDefinitionLibraryManager::getInstance();
    ASSERT_NE (manager, nullptr);
    for (int kind : morixtest::ctl::kConvertorAndNumericIds)
    {
        SCOPED_TRACE (kind);
        // The cast gives null both for an unknown kind and for a definition of another class, so
        // the one assertion below covers both.
        auto* definition = dynamic_cast<XDSPModuleDefinition*> (manager->XgetDefinition (kind));
        ASSERT_NE (definition, nullptr);
        std::map<std::tuple<int, int, int>, std::vector<std::string>> expected, actual;
        for (const auto& row : pointRows)
            if (row.kind == kind)
                expected[{ row.group, row.type, row.direction }] = { row.labels.begin(), row.labels.end() };
        // Scans every combination instead of only the expected ones, so a point in an unexpected
        // place shows up as an extra key. Direction runs to 2 although the table uses only 0 and
        // 1: an entry under 2 would fail the comparison. A combination without points creates no
        // key, which keeps the maps comparable.
        for (int g = 0; g < XConnectivityObjectDefinition::kNumGroups; ++g)
            for (int t = 0; t < XConnectivityObjectDefinition::kNumTypes; ++t)
                for (int d = 0; d <= 2; ++d)
                    for (int k = 0; k < definition->XgetIOCount (g, t, d); ++k)
                        actual[{ g, t, d }].push_back (definition->XgetIOName (g, t, d, k).toStdString());
        EXPECT_EQ (actual, expected);

        // 800309 allows exactly one count, 1; each other kind allows 1 to 64. The arrays are
        // compared element by element, so the definition must list the counts in ascending order.
        juce::Array<int> legal;
        if (kind == 800309)
            legal.add (1);
        else
            for (int n = 1; n <= 64; ++n)
                legal.add (n);
        EXPECT_EQ (definition->XgetAllowedInputCounts(), legal);
    }

    for (const auto& row : orderRows)
    {
        SCOPED_TRACE (row.kind);
        morixtest::ctl::XCTLKindBench bench;
        // Two channels for each kind except 800309, whose only legal count is 1; it is built with
        // -1, and its three inputs are all group 0 points.
        ASSERT_TRUE (bench.build (row.kind, row.kind == 800309 ? -1 : 2, -1));
        std::vector<int> inputs, outputs;
        for (int i = 0; i < bench.module->XgetNumberOfInputs(); ++i)
            inputs.push_back (xasPoint (bench.module->XgetInputPoint (i))->XgetPointType());
        for (int i = 0; i < bench.module->XgetNumberOfOutputs(); ++i)
            outputs.push_back (xasPoint (bench.module->XgetOutputPoint (i))->XgetPointType());
        EXPECT_EQ (inputs, row.inputs);
        EXPECT_EQ (outputs, row.outputs);
    }
}

TEST_F (CTLModuleRows, every_kind_is_made_with_its_class_and_view)
{
    const std::pair<int, XClassKey> classes[] = {
        { 800501, XClassKey::XCTLLTON___CComponent }, { 800502, XClassKey::XCTLLTOB___CComponent },
        { 800503, XClassKey::XCTLNTOL___CComponent }, { 800504, XClassKey::XCTLNTOB___CComponent },
        { 800505, XClassKey::XCTLNTOBS__CComponent }, { 800506, XClassKey::XCTLBTOL___CComponent },
        { 800507, XClassKey::XCTLBTON___CComponent }, { 800508, XClassKey::XCTLBSTON__CComponent },
        { 800300, XClassKey::XCTLNCONST_CComponent }, { 800301, XClassKey::XCTLNRCONV_CComponent },
        { 800302, XClassKey::XCTLNIF____CComponent }, { 800303, XClassKey::XCTLNDELAY_CComponent },
        { 800304, XClassKey::XCTLNADD___CComponent }, { 800305, XClassKey::XCTLNSUB___CComponent },
        { 800306, XClassKey::XCTLNMULT__CComponent }, { 800307, XClassKey::XCTLNDIV___CComponent },
        { 800309, XClassKey::XCTLNINC___CComponent }, { 800311, XClassKey::XCTLNBUFFERCComponent },
        { 800312, XClassKey::XCTLNINSEL_CComponent }, { 800313, XClassKey::XCTLNOUTSELCComponent },
        { 800314, XClassKey::XCTLNQUEUE_CComponent },
    };
    for (const auto& [id, classKey] : classes)
    {
        // The test owns the created object, and it is destroyed at the end of each round, after
        // the calls below.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr));
        ASSERT_NE (made, nullptr) << id;
        EXPECT_TRUE (XObjectFactory::XisOfClass (*made, classKey)) << id;
        EXPECT_EQ (made->XgetViewTypeID(), 500004) << id;
        // The same object seen through its run-time interface; ownership stays with made.
        auto* module = dynamic_cast<XCTLCompilableComponent*> (made.get());
        ASSERT_NE (module, nullptr) << id;
        // A block never initialised steps, takes writes and releases without harm.
        XCTLModuleComponent::ValueTable values;
        // The tables stay empty, with no entry for any point, so the step below must cope with
        // tables shorter than the block's number of points.
        XCTLModuleComponent::FlagTable valid, updated;
        XCTLModuleComponent::KeyList keys;
        juce::StringArray texts;
        module->XprocessControlModule (values, valid, updated, nullptr, keys, texts);
        module->XsetControlParameterValue (0, 0, 0, "1");
        module->XreleaseProcessControl();
        // Keys and texts are parallel lists, one text per reported key. Whether the step reports
        // anything is left open here; only the pairing must hold.
        EXPECT_EQ (keys.size(), texts.size()) << id;
    }
}
