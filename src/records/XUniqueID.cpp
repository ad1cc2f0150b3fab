/*
 * Registers ids chosen elsewhere in the same tables XgetNextID works from, so that numbering
 * continues past them.
 */
#include "records/XUniqueID.h"
#include "core/app/XLog.h"

void XUnique16BitID::XaddID (juce::uint16 id, const void* object)
{
    if (xused.contains (id))
    {
        // Registering the same pair again is silently accepted.
        if (xused.find (id) != object)
            XUtilityLog::XwriteLogString (XUtilityLog::XLOG_ERROR,
                                          "XUnique16BitID::XaddID: Duplicate ID already exists ID=\""
                                              + juce::String (id) + "\"");
        return;
    }

    xused.set (id, object);
    // Otherwise XgetNextID could hand this id out again as a released one.
    xreleased.remove (id);
    // After adding 500, the search for a new id starts there and gives 501.
    if (id > xhighest)
        xhighest = id;
}

bool XUnique16BitID::XisIDTaken (juce::uint16 id, const void* object) const
{
    if (id == 0)
        return true;
    return xused.contains (id) && xused.find (id) != object;
}
