/*
 * Holds one row per property id in a fixed array, where the id is the index, and forwards each
 * operation to its row after a common range check. Objects merge their values in one after
 * another, so call XresetAll before a new selection is gathered.
 */
#include "records/XPropertyList.h"
#include "core/app/XLog.h"

XPropertyList::XPropertyList()
{
    for (int i = 0; i < XNUM_PROPERTY_ROWS; ++i)
    {
        xrows[(size_t) i].XsetPropertyID (i);
        xrows[(size_t) i].Xreset();
    }
}

void XPropertyList::XresetAll()
{
    xseveral = false;
    for (auto& row : xrows)
        row.Xreset();
}

void XPropertyList::XaddProperty (int propertyId, bool readOnly, const juce::var& value)
{
    if (! xcheckID (propertyId, "XaddProperty"))
        return;

    // The flag is only ever set here, not cleared, so one differing row is enough to mark the
    // whole table.
    if (xrows[(size_t) propertyId].XsetValue (readOnly, value))
        xseveral = true;
}

void XPropertyList::XsetChoices (int rowIndex, const juce::StringArray& texts, const juce::Array<int>& values)
{
    if (xcheckID (rowIndex, "XsetChoices"))
        xrows[(size_t) rowIndex].XsetChoices (texts, values);
}

void XPropertyList::XresetRow (int rowIndex)
{
    // Leaves the table's several flag as it was, even if this row had set it.
    if (xcheckID (rowIndex, "XresetRow"))
        xrows[(size_t) rowIndex].Xreset();
}

XPropertyRow* XPropertyList::XgetRow (int propertyId)
{
    // The pointer leads into the list's own array, stays valid as long as the list does, and is
    // not the caller's to delete.
    return xcheckID (propertyId, "XgetRow") ? &xrows[(size_t) propertyId] : nullptr;
}

const XPropertyRow* XPropertyList::XgetRow (int propertyId) const
{
    return xcheckID (propertyId, "XgetRow") ? &xrows[(size_t) propertyId] : nullptr;
}

bool XPropertyList::XisPresent (int propertyId) const
{
    // The check has to come first, as it keeps a bad id from indexing the array.
    return xcheckID (propertyId, "XisPresent") && xrows[(size_t) propertyId].XisPresent();
}

bool XPropertyList::xcheckID (int propertyId, const char* operation) const
{
    // Accepts 0 to 210; 211 and -1 are logged with the operation's name and refused.
    if (propertyId >= 0 && propertyId < XNUM_PROPERTY_ROWS)
        return true;

    XUtilityLog::XwriteLogString (XUtilityLog::XLOG_ERROR,
                                  juce::String ("XPropertyList::") + operation + ": Invalid property ID="
                                      + juce::String (propertyId));
    return false;
}
