#pragma once
#include "model/XNamedComponent.h"

// One schedule entry (SCHEDULE_OBJECT, type 78103): recall a project preset
// at a date and time, once or repeatedly. Times are milliseconds since 1970
// (UTC); the device file gives them in the computer's local time.
class XProjectScheduleComponent : public XNamedComponent
{
public:
    enum Type { typeOneTime = 0, typeDaily, typeWeekly, typeMonthly, typeYearly, numTypes };
    static constexpr juce::uint16 kNoPresetID = 200;
    static constexpr juce::int64 kOneDayMs = 86400000;

    // The name of a repetition type in the device file; empty outside 0..4.
    static juce::String XgetTypeName (int type);

    // Preset 1000, start and end date "now" (the clock), type 0, then the
    // named component's own initialisation.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The named component's attributes, PRESET_ID (default 200), DATETIME,
    // TYPE (default 0) and END_DATE (default 0).
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The named component's attributes, then (unless the preset id is 200)
    // PRESET_ID, DATETIME, END_DATE and TYPE.
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;

    // Each marks the entry modified.
    void XsetStartTime (juce::int64 ms);
    void XsetEndDate (juce::int64 ms);
    // Leaving "OneTime" for another type sets the end date one day after the start.
    void XsetScheduleType (int type);
    void XsetPresetID (juce::uint16 id) { presetID = id; }

    juce::uint16 XgetPresetID() const { return presetID; }
    juce::int64 XgetStartTime() const { return start; }
    juce::int64 XgetEndDate() const { return endDate; }
    int XgetScheduleType() const { return type; }

    // One line of the device's schedule file:
    // <SCHEDULE TYPE=".." PRESET=".." START_DATE=".." END_DATE=".." TIME=".." MONTH=".." DAY=".." DAY_OF_WEEK=".."></SCHEDULE>
    // False, with nothing written, for a type without a name.
    bool XwriteScheduleEntry (juce::OutputStream& out) const;

private:
    juce::uint16 presetID = 1000;
    juce::int64 start = 0;
    juce::int64 endDate = 0;
    int type = typeOneTime;
};
