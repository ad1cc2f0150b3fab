#pragma once
#include "core/Juce.h"

// The current date and time as texts, from the application's clock
// (XClock, which tests replace). Reached as XUtility::...
struct XUtilityDateTime
{
    // "YYYY-MM-DD hh:mm:ss" of the local time.
    static juce::String XgetCurrentDateTimeString();
    // The local time in the system's date-time format ("%Y-%m-%d %H:%M:%S").
    static juce::String XgetCurrentTimeText();
    // Whether a "%Y-%m-%d %H:%M:%S" text lies strictly within 30 s of the current
    // local time; 'ahead' tells whether it lies more than 30 s in the future.
    static bool XisTimeWithinThirtySeconds (const juce::String& dateTimeText, bool& ahead);
    // Whether a "%Y-%m-%d %H:%M:%S" text lies strictly within 30 days of the
    // current local time (a text that is no such date is not).
    static bool XisTimeWithinThirtyDays (const juce::String& dateTimeText);
};
