#pragma once
#include "core/Juce.h"

// The fixed list of time zones a device can be given: 99 named zones and, in
// row 0, the row for a TZ string of the user's own. Each row holds the text shown
// in the list, the daylight-saving marker ("true", "none" or "custom") and the
// POSIX-style TZ string, exactly as they are sent and compared.

struct XTimeZone
{
    const char* displayName;
    const char* dstMarker;
    const char* tzString;
};

constexpr int XNUM_TIME_ZONES = 100;
constexpr int XTIME_ZONE_CUSTOM_ROW = 0;

extern const XTimeZone XTIME_ZONES[XNUM_TIME_ZONES];

// Reached as XUtility::...
struct XUtilityTimeZones
{
    // Display name of a row; empty for an index outside 0..99.
    static juce::String XgetTimeZoneDisplayName (int index);
    // TZ string of a row; empty for an index outside 0..99.
    static juce::String XgetTimeZoneString (int index);
    // True only when the row's marker is exactly "true".
    static bool XisTimeZoneDaylightSaving (int index);
    // First row from 1 to 99 whose TZ string equals the text exactly; 0 when the
    // text is empty or no row matches.
    static int XfindTimeZoneIndex (const juce::String& tzString);
};
