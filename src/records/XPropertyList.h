#pragma once
#include "core/object/XPropertyListInterface.h"
#include "records/XPropertyRow.h"
#include <array>

// The property panel's table: 211 rows, one per property id 0 to 210. The
// panel resets it, has every selected object fill it through
// XBaseObject::XgetPropertyList, and builds one editor per present row.
//
//     XPropertyList list;
//     object.XgetPropertyList (list, true, true);
//     if (list.XisPresent (0)) ... list.XgetRow (0)->XgetValue() ...
//
// Every operation taking an id or row index refuses one outside 0 to 210: it
// changes nothing and writes a level-1 log line naming the id.
class XPropertyList : public XPropertyListInterface
{
public:
    static constexpr int XNUM_PROPERTY_ROWS = 211;

    // Builds the rows, row i with property id i, each reset.
    XPropertyList();

    // Clears the table's several flag and resets every row.
    void XresetAll();

    // Merges a value into the row of the id (XPropertyRow::XsetValue) and sets
    // the table's several flag when the row has had more than one value.
    void XaddProperty (int propertyId, bool readOnly, const juce::var& value) override;

    // Merges a choice list into the row (XPropertyRow::XsetChoices).
    void XsetChoices (int rowIndex, const juce::StringArray& texts, const juce::Array<int>& values);
    // Resets one row, so that an object can withdraw a property its base gave.
    void XresetRow (int rowIndex);

    // The row of an id; null for an id outside the table.
    XPropertyRow* XgetRow (int propertyId);
    const XPropertyRow* XgetRow (int propertyId) const;
    // The row's present flag; false for an id outside the table.
    bool XisPresent (int propertyId) const;

    // True once any row got a second value (several objects selected).
    bool XisSeveral() const { return xseveral; }

private:
    bool xcheckID (int propertyId, const char* operation) const;

    bool xseveral = false;
    std::array<XPropertyRow, XNUM_PROPERTY_ROWS> xrows;
};
