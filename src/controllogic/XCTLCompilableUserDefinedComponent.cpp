/*
 * Turns property rows 193 to 198 into per-kind point counts and back. Listing and setting decode a
 * row number with the same two helpers, so a row is written to the count it showed. The base class
 * handles its own rows first in both directions, and an accepted change ends in a rebuild of the
 * points.
 */
#include "controllogic/XCTLCompilableUserDefinedComponent.h"

namespace
{
    // Rows come in pairs per value kind (17, 18, 19): inputs first, then outputs.
    int pointTypeOf (int row)
    {
        // Integer division folds a pair onto one kind: rows 195 and 196 give 17 + 2 / 2 and 17 + 3
        // / 2, both 18.
        return XCTLModuleComponent::XLOGIC_POINT + (row - XCTLCompilableUserDefinedComponent::XFIRST_COUNT_ROW) / 2;
    }

    bool isInputRow (int row)
    {
        return (row - XCTLCompilableUserDefinedComponent::XFIRST_COUNT_ROW) % 2 == 0;
    }
}

void XCTLCompilableUserDefinedComponent::XobjectInitialize()
{
    XCTLCompilableComponent::XobjectInitialize();
    XsetUserDefinedCounts (true);
}

bool XCTLCompilableUserDefinedComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XCTLCompilableComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    const bool readOnly = xnonEditable || ! flagA || ! flagB;
    for (int row = XFIRST_COUNT_ROW; row <= XLAST_COUNT_ROW; ++row)
    {
        const int type = pointTypeOf (row);
        const int count = isInputRow (row) ? XgetUserInputCount (type) : XgetUserOutputCount (type);
        list.XaddProperty (row, readOnly, count + 1);
    }
    return true;
}

bool XCTLCompilableUserDefinedComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (XCTLCompilableComponent::XsetPropertyValue (propertyId, value))
        return true;
    if (propertyId < XFIRST_COUNT_ROW || propertyId > XLAST_COUNT_ROW)
        return false;
    const int type = pointTypeOf (propertyId);
    const bool input = isInputRow (propertyId);
    // A count below none would leave the block without a sane point layout.
    const int count = juce::jmax (0, (int) value - 1);
    // Compared after the clamp, so entering 0 or 1 on a row without points ends here and skips the
    // rebuild.
    if (count == (input ? XgetUserInputCount (type) : XgetUserOutputCount (type)))
        return false;
    if (input)
        XsetUserInputCount (type, count);
    else
        XsetUserOutputCount (type, count);
    // Must follow the setter, since the points are rebuilt from the stored counts.
    XreConstructIOPointsFromDefinition();
    XmarkModified (true);
    return true;
}
