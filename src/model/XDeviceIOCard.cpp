/*
 * Keeps, for one IO board, how many input, output and in-out points it has of each card type, and
 * loads, saves, clones and edits those counts. Initialisation takes the counts from the board
 * definition; loading the attributes or a custom configuration replaces them. Two running totals,
 * one for inputs plus in-outs and one for outputs, must always agree with the counts, so code that
 * writes counts also updates or copies the totals. Names, ids and point limits are answered
 * straight from the definition, with a neutral value when there is none.
 */
#include "model/XDeviceIOCard.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XIOBoardDefinition.h"
#include "model/XModelXml.h"

namespace
{
    // Runs during static initialisation; the constant exists only so that the registration call is
    // made.
    const bool registeredDeviceIOCard = XObjectFactory::XregisterClassWithCreator<XDeviceIOCard, XIOBoardDefinition> (XClassKey::XDeviceIOCard);

    // Indexed by card type, holding the point type. The index also goes into the saved attribute
    // names through countKey, so reordering entries would change the meaning of stored cards. An
    // entry left out when the number of types grows would read as 0.
    constexpr int pointTypes[XDeviceIOCard::XNUM_CARD_TYPES] = { 4, 2, 5, 3, 8, 7, 9, 10, 11, 12, 13, 20 };
    // The group of a card definition's IO dimensions that describes the card's points.
    constexpr int cardGroup = 3;
    // Indexed by direction: 0 input, 1 output, 2 in-out, the same codes XgetCount and xsetCount
    // use.
    const char* const directionSuffixes[] = { "_IN", "_OUT", "_INOUT" };

    void logErrorDeviceIOCard (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Type 3 with direction 2 gives TYPE_3_INOUT. Neither argument is checked here; direction must
    // be 0 to 2.
    juce::String countKey (int typeIndex, int direction)
    {
        return "TYPE_" + juce::String (typeIndex) + directionSuffixes[direction];
    }

    bool isTypeIndex (int typeIndex)
    {
        return juce::isPositiveAndBelow (typeIndex, XDeviceIOCard::XNUM_CARD_TYPES);
    }
}

int XDeviceIOCard::XgetPointTypeOfCardType (int typeIndex)
{
    return isTypeIndex (typeIndex) ? pointTypes[typeIndex] : -1;
}

// Inverse of XgetPointTypeOfCardType: point type 5 gives index 2, and 6, which is not in the
// table, gives -1. The table's values must stay distinct for this to work.
int XDeviceIOCard::XgetCardTypeOfPointType (int pointType)
{
    for (int b = 0; b < XNUM_CARD_TYPES; ++b)
        if (pointTypes[b] == pointType)
            return b;
    return -1;
}

XDeviceIOCard::XDeviceIOCard (XIOBoardDefinition* definition)
    : xcardDefinition (definition)
{
}

void XDeviceIOCard::XobjectInitialize()
{
    for (int b = 0; b < XNUM_CARD_TYPES; ++b)
    {
        // The definition is asked by point type, not by table index: slot 0 holds the counts of
        // point type 4.
        const int t = pointTypes[b];
        xinputs[(size_t) b] = xcardDefinition != nullptr ? xcardDefinition->XgetIOCount (cardGroup, t, 0) : 0;
        xoutputs[(size_t) b] = xcardDefinition != nullptr ? xcardDefinition->XgetIOCount (cardGroup, t, 1) : 0;
        xinOuts[(size_t) b] = xcardDefinition != nullptr ? xcardDefinition->XgetIOCount (cardGroup, t, 2) : 0;
    }
    // The totals follow the counts from the start: at 0 the card's own 256
    // check would let a card pass its limit (or refuse wrongly).
    xrecomputeTotals();
    XBaseObject::XobjectInitialize();
}

// In-out points count on the input side only. With 4 inputs, 2 in-outs and 3 outputs the totals
// become 6 and 3.
void XDeviceIOCard::xrecomputeTotals()
{
    xinputTotal = xoutputTotal = 0;
    for (int b = 0; b < XNUM_CARD_TYPES; ++b)
    {
        xinputTotal += xinputs[(size_t) b] + xinOuts[(size_t) b];
        xoutputTotal += xoutputs[(size_t) b];
    }
}

// The base part is copied before the type check, so a target of another class still receives that
// much. Both cards then point to the same definition, and the totals are copied along with the
// counts they belong to.
void XDeviceIOCard::XobjectClone (XBaseObject* target, bool deep)
{
    XBaseObject::XobjectClone (target, deep);
    auto* other = dynamic_cast<XDeviceIOCard*> (target);
    if (other == nullptr)
    {
        logErrorDeviceIOCard ("XDeviceIOCard::XobjectClone: Invalid object type!");
        return;
    }
    other->xcardDefinition = xcardDefinition;
    other->xinputTotal = xinputTotal;
    other->xoutputTotal = xoutputTotal;
    other->xinputs = xinputs;
    other->xinOuts = xinOuts;
    other->xoutputs = xoutputs;
}

bool XDeviceIOCard::XloadXML (const juce::XmlElement& element)
{
    return XloadXMLAttribute (element);
}

// An absent attribute reads as 0 and does not fall back to the definition's count, so a successful
// load replaces the whole configuration.
bool XDeviceIOCard::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XBaseObject::XloadXMLAttribute (element))
        return false;

    // Read whole first: a count that asks for more points than any device can
    // hold refuses the element and leaves the card as it was.
    XCounts inputs {}, inOuts {}, outputs {};
    // 64-bit sums, since a single count from the element may already be near the int limit.
    juce::int64 inputSide = 0, outputSide = 0;
    for (int b = 0; b < XNUM_CARD_TYPES; ++b)
        for (int d : { 0, 2, 1 })
        {
            const auto key = countKey (b, d);
            // Negative counts add nothing to the sums, so they cannot offset a large count
            // elsewhere and let it through the check.
            const int count = XModelXml::XreadInt (element, key.toRawUTF8(), 0);
            (d == 0 ? inputs : d == 1 ? outputs : inOuts)[(size_t) b] = count;
            (d == 1 ? outputSide : inputSide) += juce::jmax (0, count);
            if (inputSide > XMAX_LOADED_POINTS || outputSide > XMAX_LOADED_POINTS)
            {
                logErrorDeviceIOCard ("XDeviceIOCard::XreadXMLAttributes: " + key + "=" + juce::String (count) + " asks for more than "
                          + juce::String (XMAX_LOADED_POINTS) + " points, load refused");
                return false;
            }
        }

    xinputs = inputs;
    xinOuts = inOuts;
    xoutputs = outputs;
    xrecomputeTotals();
    return true;
}

// The chain stops at the first failed write, so a false result can leave a partial element in the
// stream.
bool XDeviceIOCard::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    return XUtility::XwriteStringToStream (out, "\n<DEVICE_IO_CARD")
        && XBaseObject::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</DEVICE_IO_CARD>");
}

bool XDeviceIOCard::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XBaseObject::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    for (int b = 0; b < XNUM_CARD_TYPES; ++b)
        for (int d : { 0, 2, 1 })
        {
            const int count = XgetCount (b, d);
            // Zero counts are left out because the loader reads a missing attribute as 0.
            if (count >= 1 && ! XModelXml::XwriteAttribute (out, countKey (b, d).toRawUTF8(), count))
                return false;
        }
    return true;
}

// Shared by the three single-type setters. Needs a definition whose IO is not fixed; on any
// refusal the counts and totals stay unchanged.
bool XDeviceIOCard::xsetCount (const char* operation, const char* exceedText, int direction, int typeIndex, int count)
{
    if (xcardDefinition == nullptr || xcardDefinition->XisIOFixed())
    {
        logErrorDeviceIOCard (juce::String ("XDeviceIOCard::") + operation + ": Card NON-Configurable");
        return false;
    }
    if (! isTypeIndex (typeIndex))
        return false;
    auto& counts = direction == 0 ? xinputs : direction == 1 ? xoutputs : xinOuts;
    int& total = direction == 1 ? xoutputTotal : xinputTotal;
    // Swaps the type's old count for the new one within its side's total. At a total of 250,
    // raising a type from 10 to 20 gives 260, which a limit of 256 refuses; raising it to 16 gives
    // exactly 256 and passes. The 64-bit type keeps a huge count from overflowing before the
    // comparison.
    const juce::int64 newTotal = (juce::int64) total - counts[(size_t) typeIndex] + count;
    if (newTotal > XMAX_CARD_POINTS)
    {
        logErrorDeviceIOCard (juce::String ("XDeviceIOCard::") + operation + ": " + exceedText);
        return false;
    }
    counts[(size_t) typeIndex] = count;
    total = (int) newTotal;
    return true;
}

bool XDeviceIOCard::XsetCustomInputPointsForType (int typeIndex, int count)
{
    return xsetCount ("XsetCustomInputPointsForType", "Exceed max number of Input points", 0, typeIndex, count);
}

bool XDeviceIOCard::XsetCustomOutputPointsForType (int typeIndex, int count)
{
    return xsetCount ("XsetCustomOutputPointsForType", "Exceed max number of Output points", 1, typeIndex, count);
}

bool XDeviceIOCard::XsetCustomInputOutputPointsForType (int typeIndex, int count)
{
    // In-outs draw on the same total as inputs, hence the input wording of the message.
    return xsetCount ("XsetCustomInputOutputPointsForType", "Exceed max number of Input points", 2, typeIndex, count);
}

// Replaces all counts at once and rebuilds the totals. Only a definition with fixed IO refuses;
// unlike the single-type setters, a card without a definition is accepted.
bool XDeviceIOCard::XsetCustomCardConfig (const XCounts& inputs, const XCounts& inOuts, const XCounts& outputs)
{
    if (xcardDefinition != nullptr && xcardDefinition->XisIOFixed())
    {
        logErrorDeviceIOCard ("XDeviceIOCard->XsetCustomCardConfig: Trying to set custom config to fixed architecture card.");
        return false;
    }
    xinputs = inputs;
    xinOuts = inOuts;
    xoutputs = outputs;
    xrecomputeTotals();
    return true;
}

int XDeviceIOCard::XgetCount (int typeIndex, int direction) const
{
    if (! isTypeIndex (typeIndex))
        return 0;
    switch (direction)
    {
        case 0: return xinputs[(size_t) typeIndex];
        case 1: return xoutputs[(size_t) typeIndex];
        case 2: return xinOuts[(size_t) typeIndex];
        default: return 0;
    }
}

juce::String XDeviceIOCard::XgetDisplayName() const
{
    if (xcardDefinition == nullptr)
        return {};
    return xcardDefinition->XgetSKU().isNotEmpty() ? xcardDefinition->XgetSKU() : xcardDefinition->XgetName();
}

juce::String XDeviceIOCard::XgetDefinitionName() const
{
    return xcardDefinition != nullptr ? xcardDefinition->XgetName() : juce::String();
}

// Comes from the definition, as does XgetNumOfPoints; custom counts do not alter either.
int XDeviceIOCard::XgetMinNumOfPoints() const
{
    return xcardDefinition != nullptr ? xcardDefinition->XgetMinNumOfPoints() : 0;
}

int XDeviceIOCard::XgetNumOfPoints() const
{
    return xcardDefinition != nullptr ? xcardDefinition->XgetNumOfPoints() : 0;
}

bool XDeviceIOCard::XisConfigurable() const
{
    return xcardDefinition != nullptr && ! xcardDefinition->XisIOFixed();
}

int XDeviceIOCard::XgetCardModuleID() const
{
    return xcardDefinition != nullptr ? xcardDefinition->XgetCardModuleID() : XOBJECT_ID_NONE;
}

int XDeviceIOCard::XgetSupportRate() const
{
    return xcardDefinition != nullptr ? xcardDefinition->XgetSupportRate() : 0;
}

// Expects a point type, not a card type index; convert an index with XgetPointTypeOfCardType
// first.
juce::String XDeviceIOCard::XgetPortName (int pointType, int direction, int index) const
{
    return xcardDefinition != nullptr ? xcardDefinition->XgetIOName (cardGroup, pointType, direction, index) : juce::String();
}
