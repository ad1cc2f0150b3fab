/*
 * Converts between one GRAPH_CONTROL element and the module and parameter numbers behind a graph,
 * driven by a table with one row per graph type. Loading looks at the element's type first: 0 to 9
 * replaces the held type and its row picks the attributes to read, while another value leaves the
 * held type in place to pick them, so that type has to be set before the load. Saving does not
 * consult the table: it writes the numbers that are set under the plain keys, so a saved high-pass
 * or low-pass record loads again by its own type.
 */
#include "records/XGraphControlID.h"
#include "core/constants/XCharacterConstants.h"
#include "core/util/XUtility.h"
#include "records/XRecordAttributes.h"
#include <algorithm>
#include <iterator>

namespace
{
    const char* const elementName = "GRAPH_CONTROL";
    const char* const keyType = "GRAPH_TYPE";
    const char* const keyModuleID = "GRAPH_MODULE_ID";
    const char* const keyModuleName = "GRAPH_MODULE_DEF_NAME";
    const char* const keyBands = "GRAPH_NUM_BAND";
    // By role: gain, frequency, band, slope, angle, bypass, type.
    const char* const parameterKeys[] = { "GRAPH_GAIN_PARAM_ID", "GRAPH_FREQ_PARAM_ID", "GRAPH_BAND_PARAM_ID",
                                          "GRAPH_SLOPE_PARAM_ID", "GRAPH_ANGLE_PARAM_ID", "GRAPH_BYPASS_PARAM_ID",
                                          "GRAPH_TYPE_PARAM_ID" };
    // Indexed by role like parameterKeys, with null where this set has no key for the role. The
    // positions must stay aligned, because loading uses one index for the table column, the key
    // and the stored number.
    const char* const highPassKeys[] = { nullptr, "GRAPH_HP_FREQ_PARAM_ID", nullptr, "GRAPH_HP_SLOPE_PARAM_ID", nullptr,
                                         "GRAPH_HP_BYPASS_PARAM_ID", "GRAPH_HP_TYPE_PARAM_ID" };
    const char* const lowPassKeys[] = { nullptr, "GRAPH_LP_FREQ_PARAM_ID", nullptr, "GRAPH_LP_SLOPE_PARAM_ID", nullptr,
                                        "GRAPH_LP_BYPASS_PARAM_ID", "GRAPH_LP_TYPE_PARAM_ID" };

    // Per graph type: the parameter roles it reads (gain, frequency, band,
    // slope, angle, bypass, type) and the fixed numbers it sets (-1: none).
    struct TypeRow
    {
        bool reads[XGraphControlID::XGRAPH_PARAMETER_COUNT];
        juce::int16 fixed[XGraphControlID::XFIXED_NUMBER_COUNT];
    };
    // The row index is the graph type, so the order of the rows matters. Row 8 reads no parameters
    // and sets fixed numbers 1 to 4 to 0, 1, 3 and 4; row 9 sets only fixed number 5, to 6.
    constexpr TypeRow typeTable[XGraphControlID::XGRAPH_TYPE_COUNT] = {
        { { 1, 1, 1, 0, 0, 1, 0 }, { -1, -1, -1, -1, -1 } },
        { { 1, 1, 1, 0, 0, 1, 0 }, { -1, -1, -1, -1, -1 } },
        { { 1, 1, 1, 0, 0, 1, 0 }, { -1, -1, -1, -1, -1 } },
        { { 0, 1, 0, 0, 1, 1, 0 }, { -1, -1, -1, -1, -1 } },
        { { 0, 1, 1, 0, 0, 1, 0 }, { -1, -1, -1, -1, -1 } },
        { { 0, 1, 0, 1, 0, 1, 1 }, { -1, -1, -1, -1, -1 } },   // high-pass
        { { 0, 1, 0, 1, 0, 1, 1 }, { -1, -1, -1, -1, -1 } },   // low-pass
        { { 1, 0, 0, 0, 0, 1, 0 }, { -1, -1, -1, -1, -1 } },
        { { 0, 0, 0, 0, 0, 0, 0 }, { 0, 1, 3, 4, -1 } },
        { { 0, 0, 0, 0, 0, 0, 0 }, { -1, -1, -1, -1, 6 } },
    };
    constexpr int highPassType = 5;
    constexpr int lowPassType = 6;
    constexpr juce::uint8 heldGainBands = 8;

    juce::int16 readParameter (const juce::XmlElement& element, const char* key)
    {
        // A missing attribute has to give -1, because 0 counts as a real parameter number and is
        // written again on saving. In the line below, 65535 is kept as 0xFFFF and so also becomes
        // -1, while 65536 is cut to 0.
        if (! element.hasAttribute (key))
            return XGraphControlID::XPARAMETER_UNSET;
        return (juce::int16) (juce::uint16) (XRecordAttributes::XreadDecimal (element, key) & 0xFFFFu);
    }

    bool writeAttribute (juce::OutputStream& out, const char* key, const juce::String& value)
    {
        return XRecordAttributes::XwriteAttribute (out, key, value);
    }
}

void XGraphControlID::XcopyFrom (const XGraphControlID* other)
{
    if (other == nullptr || other == this)
        return;
    xgraphType = other->xgraphType;
    xmoduleID = other->xmoduleID;
    xmoduleDefinitionName = other->xmoduleDefinitionName;
    std::copy (std::begin (other->xparameters), std::end (other->xparameters), std::begin (xparameters));
    std::copy (std::begin (other->xfixedNumbers), std::end (other->xfixedNumbers), std::begin (xfixedNumbers));
    xnumberOfBands = other->xnumberOfBands;
}

bool XGraphControlID::XloadXML (const juce::XmlElement& element)
{
    return XloadXMLAttributes (element);
}

// Numbers that the chosen type does not read keep their former values: a record that holds a gain
// number still holds it after loading type 3, whose row reads only frequency, angle and bypass.
bool XGraphControlID::XloadXMLAttributes (const juce::XmlElement& element)
{
    const int typeRead = (int) XRecordAttributes::XreadDecimal (element, keyType);
    xmoduleID = (juce::uint16) (XRecordAttributes::XreadDecimal (element, keyModuleID) & 0xFFFFu);
    xmoduleDefinitionName = element.getStringAttribute (keyModuleName);

    if (typeRead >= 0 && typeRead < XGRAPH_TYPE_COUNT)
    {
        xgraphType = (int) typeRead;
        const auto& row = typeTable[xgraphType];
        for (int role = 0; role < XGRAPH_PARAMETER_COUNT; ++role)
            if (row.reads[role])
                xparameters[role] = readParameter (element, parameterKeys[role]);
        // Entries of -1 are skipped, not stored, so fixed numbers set by an earlier load stay when
        // the new type has none.
        for (int i = 0; i < XFIXED_NUMBER_COUNT; ++i)
            if (row.fixed[i] >= 0)
                xfixedNumbers[i] = row.fixed[i];
        // The two filter types get one band whatever GRAPH_NUM_BAND says. Other types keep the low
        // eight bits of the attribute, so 260 would be held as 4.
        if (xgraphType == highPassType || xgraphType == lowPassType)
            xnumberOfBands = 1;
        else
            xnumberOfBands = (juce::uint8) (XRecordAttributes::XreadDecimal (element, keyBands) & 0xFFu);
        return true;
    }

    // Another type: the held type picks the second attribute set.
    if (xgraphType < 0 || xgraphType >= XGRAPH_TYPE_COUNT)
        return true;
    // The index is in range here: XsetGraphType stores any int, and the test above has already
    // returned for values without a row. The module id and name have been replaced by then, even
    // for those.
    const auto& row = typeTable[xgraphType];
    if (xgraphType == 0)
    {
        for (int role = 0; role < XGRAPH_PARAMETER_COUNT; ++role)
            if (row.reads[role])
                xparameters[role] = readParameter (element, parameterKeys[role]);
        xnumberOfBands = heldGainBands;
    }
    else if (xgraphType == highPassType || xgraphType == lowPassType)
    {
        // With type 5 held, role 1 is read from GRAPH_HP_FREQ_PARAM_ID into xparameters[1]; with
        // type 6 the same slot is filled from GRAPH_LP_FREQ_PARAM_ID.
        const auto* keys = xgraphType == highPassType ? highPassKeys : lowPassKeys;
        for (int role = 0; role < XGRAPH_PARAMETER_COUNT; ++role)
            if (row.reads[role] && keys[role] != nullptr)
                xparameters[role] = readParameter (element, keys[role]);
        xnumberOfBands = 1;
    }
    // Held types 1 to 4 and 7 to 9 match neither branch and get here with only the module id and
    // name changed.
    return true;
}

bool XGraphControlID::XsaveXML (juce::OutputStream& out) const
{
    return XUtility::XwriteStringToStream (out, XXML_NEW_LINE + XXML_OPEN + elementName)
        && XsaveXMLAttributes (out)
        && XUtility::XwriteStringToStream (out, XXML_CLOSE + XXML_NEW_LINE + XXML_OPEN_END + elementName + XXML_CLOSE);
}

bool XGraphControlID::XsaveXMLAttributes (juce::OutputStream& out) const
{
    if (! writeAttribute (out, keyType, juce::String (xgraphType))
        || ! writeAttribute (out, keyModuleID, juce::String ((int) xmoduleID))
        || ! XRecordAttributes::XwriteEscapedAttribute (out, keyModuleName, xmoduleDefinitionName))
        return false;
    // Goes through all roles, not only those of the type's row, so a number set through
    // XsetParameter is written even if loading that type would not read it.
    for (int role = 0; role < XGRAPH_PARAMETER_COUNT; ++role)
        if (xparameters[role] >= 0 && ! writeAttribute (out, parameterKeys[role], juce::String ((int) xparameters[role])))
            return false;
    if (xnumberOfBands != 0 && ! writeAttribute (out, keyBands, juce::String ((int) xnumberOfBands)))
        return false;
    return true;
}

// The role is checked because XGRAPH_PARAMETER_COUNT is itself a value of the enum and would index
// one past the array.
juce::int16 XGraphControlID::XgetParameter (XGraphParameter role) const
{
    return role >= 0 && role < XGRAPH_PARAMETER_COUNT ? xparameters[role] : XPARAMETER_UNSET;
}

void XGraphControlID::XsetParameter (XGraphParameter role, juce::int16 number)
{
    if (role >= 0 && role < XGRAPH_PARAMETER_COUNT)
        xparameters[role] = number;
}

// Counts from 1 while the array counts from 0: after loading type 8, number 3 returns
// xfixedNumbers[2], which is 3.
juce::int16 XGraphControlID::XgetFixedNumber (int number) const
{
    return number >= 1 && number <= XFIXED_NUMBER_COUNT ? xfixedNumbers[number - 1] : XPARAMETER_UNSET;
}
