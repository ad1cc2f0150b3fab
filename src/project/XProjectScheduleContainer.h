#pragma once
#include "project/XNamedContainer.h"
#include "project/XProjectScheduleComponent.h"

// The schedule entries of a project or device (SCHEDULER, types 78102 and
// 130017) and the device file compiled from them, "systemScheduler.conf" in
// the application data folder. Rename and remove report through a message
// text of the current language and a false result, never through the log.
class XProjectScheduleContainer : public XNamedContainer
{
public:
    static constexpr const char* kFileName = "systemScheduler.conf";

    XProjectScheduleContainer();

    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // Makes the schedule editor (type 220015) for this list: first = the
    // parent view (XBaseObject*), second = the kind (int*, set to 3), third =
    // the editor list (juce::Array<XBaseObject*>*). False when the factory makes none.
    bool XcreateObjectEditor (void* first, void* second, void* third) override;

    // Every entry inserted at its place, by name or by start; an entry goes
    // after those equal to it.
    void XgetSortedSchedules (juce::Array<XProjectScheduleComponent*>& list, bool byName) const;
    bool XrenameSchedule (XProjectScheduleComponent* entry, const juce::String& newName, juce::String& message);
    bool XremoveSchedule (XProjectScheduleComponent* entry, juce::String& message);

    // Writes the device file (through a temporary file that then replaces
    // it) and gives back its MD5 text. An entry that cannot be written sets
    // the error code to 2, appends "\nError generating config file." to the
    // messages and leaves the old file in place.
    bool XcompileScheduler (juce::String& hash, int& errorCode, juce::String& messages);

    // The file XcompileScheduler writes.
    static juce::File XgetSchedulerFile();

private:
    bool xisChild (const XProjectScheduleComponent* entry) const;
};
