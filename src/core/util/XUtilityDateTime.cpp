/*
 * Writes the clock's local time as text and tests whether a date-time text lies near it. The texts
 * are compared as strings, without parsing: their fields have fixed widths and run from year to
 * second, so string order is time order. A change to the format must keep that property.
 */
#include "core/util/XUtilityDateTime.h"
#include "core/app/XClock.h"
#include "core/constants/XCharacterConstants.h"

namespace
{
    constexpr int kTimeWindowSeconds = 30;

    juce::String xtimeText (juce::Time time)
    {
        return time.formatted (XSTR_DATE_TIME_FORMAT);
    }
}

juce::String XUtilityDateTime::XgetCurrentDateTimeString()
{
    const auto now = XClock::XgetCurrentTime();
    // getMonth counts from 0.
    return juce::String::formatted ("%4d-%02d-%02d %02d:%02d:%02d",
                                    now.getYear(), now.getMonth() + 1, now.getDayOfMonth(),
                                    now.getHours(), now.getMinutes(), now.getSeconds());
}

juce::String XUtilityDateTime::XgetCurrentTimeText()
{
    return xtimeText (XClock::XgetCurrentTime());
}

bool XUtilityDateTime::XisTimeWithinThirtySeconds (const juce::String& dateTimeText, bool& ahead)
{
    const auto now = XClock::XgetCurrentTime();
    const auto window = juce::RelativeTime::seconds (kTimeWindowSeconds);
    const auto early = xtimeText (now - window);
    const auto late = xtimeText (now + window);

    // At 12:00:00 the upper limit is 12:00:30. A text of exactly that time is neither within the
    // window nor ahead; 12:00:31 is ahead.
    ahead = late.compare (dateTimeText) < 0;
    return early.compare (dateTimeText) < 0 && dateTimeText.compare (late) < 0;
}

bool XUtilityDateTime::XisTimeWithinThirtyDays (const juce::String& dateTimeText)
{
    const auto now = XClock::XgetCurrentTime();
    const auto window = juce::RelativeTime::days (30);
    return xtimeText (now - window).compare (dateTimeText) < 0 && dateTimeText.compare (xtimeText (now + window)) < 0;
}
