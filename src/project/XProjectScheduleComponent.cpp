/*
 * Holds one timed recall of a preset and writes it in two forms: attributes of the project file,
 * with times as raw milliseconds, and a line of the device's schedule file, with times split into
 * local date and clock fields. Loading takes the type number as it stands, so an unnamed type is
 * only noticed when the device line is written. The start and end setters just store and mark,
 * while changing the type can also move the end date.
 */
#include "project/XProjectScheduleComponent.h"
#include "core/app/XClock.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"

namespace
{
    const bool registeredProjectScheduleComponent = XObjectFactory::XregisterClass<XProjectScheduleComponent> (
        XClassKey::XProjectScheduleComponent);

    const char* const typeNames[] = { "OneTime", "Daily", "Weekly", "Monthly", "Yearly" };

    juce::int64 readInt64 (const juce::XmlElement& element, const char* name)
    {
        // Millisecond times do not fit in 32 bits, hence the 64-bit read. A missing attribute
        // reads as an empty string and gives 0, the start of 1970.
        return element.getStringAttribute (name).getLargeIntValue();
    }

    juce::String dateText (const juce::Time& t)
    {
        // JUCE counts months from 0, so 1 is added. Padding keeps the text at a fixed width, as in
        // "-03-05" for 5 March.
        return juce::String (t.getYear()).paddedLeft ('0', 4) + "-" + juce::String (t.getMonth() + 1).paddedLeft ('0', 2)
             + "-" + juce::String (t.getDayOfMonth()).paddedLeft ('0', 2);
    }
}

juce::String XProjectScheduleComponent::XgetTypeName (int value)
{
    // The range check protects the array index, since the type may come unchecked from a file.
    return value >= 0 && value < numTypes ? juce::String (typeNames[value]) : juce::String();
}

void XProjectScheduleComponent::XobjectInitialize()
{
    juce::ignoreUnused (registeredProjectScheduleComponent);
    presetID = 1000;
    start = XClock::XgetCurrentTime().toMilliseconds();
    // Copied from the start instead of reading the clock again, so the two are exactly equal.
    endDate = start;
    type = typeOneTime;
    XNamedComponent::XobjectInitialize();
}

void XProjectScheduleComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XNamedComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XProjectScheduleComponent*> (target);
    if (other == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XProjectScheduleComponent::XobjectClone: Invalid object type!");
        return;
    }
    // The fields are assigned directly and not through the setters, so XsetScheduleType cannot
    // replace the copied end date.
    other->presetID = presetID;
    other->start = start;
    other->endDate = endDate;
    other->type = type;
}

bool XProjectScheduleComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XNamedComponent::XloadXMLAttribute (element))
        return false;
    presetID = (juce::uint16) XModelXml::XreadInt (element, "PRESET_ID", kNoPresetID);
    start = readInt64 (element, "DATETIME");
    type = XModelXml::XreadInt (element, "TYPE", typeOneTime);
    endDate = readInt64 (element, "END_DATE");
    return true;
}

bool XProjectScheduleComponent::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    return XUtility::XwriteStringToStream (out, "\n<SCHEDULE_OBJECT")
        && XNamedComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</SCHEDULE_OBJECT>");
}

bool XProjectScheduleComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XNamedComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    // Only 200 leaves the four attributes out. The 1000 of a newly initialised entry is written
    // like any other id. An entry saved without them loads as preset 200, type 0 and both times 0.
    if (presetID == kNoPresetID)
        return true;
    return XModelXml::XwriteAttribute (out, "PRESET_ID", (int) presetID)
        && XModelXml::XwriteAttribute (out, "DATETIME", juce::String (start))
        && XModelXml::XwriteAttribute (out, "END_DATE", juce::String (endDate))
        && XModelXml::XwriteAttribute (out, "TYPE", type);
}

void XProjectScheduleComponent::XsetStartTime (juce::int64 ms)
{
    start = ms;
    XmarkModified (true);
}

void XProjectScheduleComponent::XsetEndDate (juce::int64 ms)
{
    endDate = ms;
    XmarkModified (true);
}

void XProjectScheduleComponent::XsetScheduleType (int newType)
{
    // This must run before the type is overwritten, because it depends on the old one. A one-time
    // entry starting at 1000000 that becomes weekly gets the end date 87400000. Going from daily
    // to weekly, or back to one-time, keeps the end date.
    if (newType != type && type == typeOneTime)
        endDate = start + kOneDayMs;
    type = newType;
    XmarkModified (true);
}

// The whole line is put together before anything goes to the stream.
bool XProjectScheduleComponent::XwriteScheduleEntry (juce::OutputStream& out) const
{
    // A type read from a file may have no name: its line cannot be written.
    const auto typeName = XgetTypeName (type);
    if (typeName.isEmpty())
        return false;

    const juce::Time startTime (start);
    const auto startDate = dateText (startTime);
    // Values are not escaped, which suffices because they are digits, dates, times and names from
    // the fixed table.
    auto attribute = [] (const char* name, const juce::String& value)
    {
        return juce::String (" ") + name + "=\"" + value + "\"";
    };
    juce::String line ("<SCHEDULE");
    // A start on Tuesday 5 March at 09:07 local time gives TIME="09:07", MONTH="3", DAY="5" and
    // DAY_OF_WEEK="2", as JUCE counts weekdays from Sunday as 0. MONTH and DAY are not padded. A
    // one-time entry repeats its start date as END_DATE, whatever end date is stored.
    line << attribute ("TYPE", typeName)
         << attribute ("PRESET", juce::String ((int) presetID))
         << attribute ("START_DATE", startDate)
         << attribute ("END_DATE", type == typeOneTime ? startDate : dateText (juce::Time (endDate)))
         << attribute ("TIME", juce::String (startTime.getHours()).paddedLeft ('0', 2) + ":"
                                   + juce::String (startTime.getMinutes()).paddedLeft ('0', 2))
         << attribute ("MONTH", juce::String (startTime.getMonth() + 1))
         << attribute ("DAY", juce::String (startTime.getDayOfMonth()))
         << attribute ("DAY_OF_WEEK", juce::String (startTime.getDayOfWeek()))
         << "></SCHEDULE>\n";
    return XUtility::XwriteStringToStream (out, line);
}
