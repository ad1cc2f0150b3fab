/*
 * Checks schedule entries, the list that holds them and the device file compiled from that list.
 * Entries are made by the factory with the list as parent, given their values and then added as
 * children; from there the tests rename, sort, save, reload or compile them. Results depend on the
 * clock and on the process time zone, so the tests that compare such values fix them first. The
 * compile test runs as one sequence on a single list, in which each stage relies on the entries
 * and the file left by the stage before.
 */
#include "ProjectTestSupport.h"
#include "project/XProjectScheduleContainer.h"
#include "support/FakeClock.h"
#include "support/fakes/FakeControlPanels.h"
#include "support/TestEnvironment.h"
#include "text/XLocalisedText.h"
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace projectscheduletest
{

using namespace projecttest;

// Schedule entries, their list and the device file "systemScheduler.conf".
namespace
{
    std::unique_ptr<XProjectScheduleContainer> newList()
    {
        return std::unique_ptr<XProjectScheduleContainer> (
            dynamic_cast<XProjectScheduleContainer*> (XBaseObject::XcreateObject (130017, nullptr)));
    }

    // Naming the list as parent does not make the entry its child; XaddChild does that, once the
    // values are set.
    XProjectScheduleComponent* addEntry (XProjectScheduleContainer& list, const juce::String& name, juce::int64 start)
    {
        auto* entry = dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (78103, &list));
        EXPECT_NE (entry, nullptr);
        entry->XsetName (name);
        entry->XsetPresetID (1);
        entry->XsetStartTime (start);
        list.XaddChild (entry);
        return entry;
    }

    juce::String save (XBaseObject& object)
    {
        return written ([&] (juce::OutputStream& out) { return object.XsaveXML (out, true, 0, false); });
    }

    std::vector<juce::String> names (const juce::Array<XProjectScheduleComponent*>& list)
    {
        std::vector<juce::String> result;
        for (auto* c : list)
            result.push_back (c->XgetName());
        return result;
    }

    // The process time zone for one test.
    class ScopedTimeZone
    {
    public:
        // tzset makes the C library read the changed TZ variable. The destructor sets UTC instead
        // of the earlier value, so tests that follow run in UTC whatever was set before.
        explicit ScopedTimeZone (const char* zone) { setenv ("TZ", zone, 1); tzset(); }
        ~ScopedTimeZone() { setenv ("TZ", "UTC", 1); tzset(); }
    };

    // Together these two are the complete file for an empty list; entries go between them, one
    // line each.
    const juce::String header ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n<SCHEDULE_LIST>\n");
    const juce::String footer ("</SCHEDULE_LIST>\n</BERNOW>");
}

TEST (XProjectSchedule, EntryXmlAndTypes)
{
    // A new entry takes its start and end from the clock when it is created, so the clock must be
    // fixed before that.
    FakeClock clock (juce::Time (1715344200123));
    auto list = newList();
    ASSERT_NE (list, nullptr);
    auto* fresh = dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (78103, list.get()));
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (fresh->XgetStartTime(), 1715344200123) << "now, from the clock";
    EXPECT_EQ (fresh->XgetEndDate(), 1715344200123);
    EXPECT_EQ (fresh->XgetPresetID(), 1000);
    EXPECT_EQ (fresh->XgetScheduleType(), 0);
    fresh->XsetName ("Big");
    list->XaddChild (fresh);

    // Leaving OneTime sets the end one day after the start; Weekly to Daily leaves it.
    fresh->XsetStartTime (1715344200000);
    fresh->XsetScheduleType (XProjectScheduleComponent::typeWeekly);
    EXPECT_EQ (fresh->XgetEndDate(), 1715344200000 + 86400000);
    // An end far from start plus one day, so that a change from Weekly to Daily that reset it
    // would show.
    fresh->XsetEndDate (1800000000000);
    fresh->XsetScheduleType (XProjectScheduleComponent::typeDaily);
    EXPECT_EQ (fresh->XgetEndDate(), 1800000000000);
    fresh->XsetPresetID (7);

    auto* none = addEntry (*list, "None", 5);
    // With preset 200 an entry is saved with its name but without preset, dates or type. The start
    // of 5 is therefore lost, and reading back gives 0.
    none->XsetPresetID (200);

    const auto text = save (*list);
    EXPECT_TRUE (text.contains (" NAME=\"Big\" PRESET_ID=\"7\" DATETIME=\"1715344200000\" END_DATE=\"1800000000000\" TYPE=\"1\">\n</SCHEDULE_OBJECT>"))
        << text;
    EXPECT_TRUE (text.contains (" NAME=\"None\">\n</SCHEDULE_OBJECT>")) << text;
    EXPECT_TRUE (text.startsWith ("\n<SCHEDULER DEF_ID=\"130017\"")) << text;
    EXPECT_TRUE (text.endsWith ("\n</SCHEDULER>")) << text;

    auto back = newList();
    ASSERT_TRUE (back->XloadXML (*XUtility::XreadXmlText (text, "test")));
    EXPECT_EQ (save (*back), text);
    auto* read = dynamic_cast<XProjectScheduleComponent*> (back->XgetChildren()[1]);
    EXPECT_EQ (read->XgetPresetID(), 200);
    EXPECT_EQ (read->XgetStartTime(), 0);
}

TEST (XProjectSchedule, RenameRemoveAndSorting)
{
    auto list = newList();
    auto* a = addEntry (*list, "Morning", 3000);
    auto* b = addEntry (*list, "Evening", 1000);
    auto* c = addEntry (*list, "Alarm", 3000);
    // Never added to the list, so both renaming and removing it must be refused, each with its own
    // message.
    XProjectScheduleComponent stranger;
    juce::String message;

    struct Case { XProjectScheduleComponent* entry; const char* name; bool ok; int messageId; const char* first; };
    // The rows run in order on the same list, and first is the name a must have after the call. An
    // entry may keep its own name, since the duplicate check does not count the entry itself. The
    // row that really renames comes last, because the others expect "Morning".
    const Case cases[] = {
        { &stranger, "X", false, 273, "Morning" },
        { a, "", false, 274, "Morning" },
        { a, "Evening", false, 279, "Morning" },
        { a, "Morning", true, 0, "Morning" },
        { a, "Noon", true, 0, "Noon" },
    };
    for (const auto& k : cases)
    {
        // Cleared for each row, so that text from a refused row cannot pass for the result of an
        // accepted one.
        message = {};
        EXPECT_EQ (list->XrenameSchedule (k.entry, k.name, message), k.ok) << k.name;
        EXPECT_EQ (message, k.messageId != 0 ? XgetMessageText (k.messageId) : juce::String()) << k.name;
        EXPECT_EQ (a->XgetName(), k.first) << k.name;
        EXPECT_EQ (b->XgetName(), "Evening");
    }

    juce::Array<XProjectScheduleComponent*> byName, byStart;
    list->XgetSortedSchedules (byName, true);
    list->XgetSortedSchedules (byStart, false);
    EXPECT_EQ (names (byName), (std::vector<juce::String> { "Alarm", "Evening", "Noon" }));
    // Noon and Alarm both start at 3000; the tie keeps the order in which they were added.
    EXPECT_EQ (names (byStart), (std::vector<juce::String> { "Evening", "Noon", "Alarm" }));

    EXPECT_TRUE (list->XremoveSchedule (c, message));
    message = {};
    EXPECT_FALSE (list->XremoveSchedule (&stranger, message));
    EXPECT_EQ (message, XgetMessageText (278));
    EXPECT_EQ (list->XgetNumChildren(), 2);
}

// Europe/Berlin moved to summer time at 02:00 on 2024-03-31: the two starts
// lie one hour apart in UTC and two hours apart on the local clock.
TEST (XProjectSchedule, DeviceFileByteForByte)
{
    ScopedTimeZone zone ("Europe/Berlin");
    LogCapture log (1);   // points the application data folder at the test home
    const auto file = XProjectScheduleContainer::XgetSchedulerFile();
    ASSERT_EQ (file.getParentDirectory(), morixtest::testHome());
    // The end of this test puts a folder at this path, so a run that stopped early may have left
    // one; this call removes a file or a folder.
    file.deleteRecursively();
    auto list = newList();

    juce::String hash, messages;
    int errorCode = 0;
    ASSERT_TRUE (list->XcompileScheduler (hash, errorCode, messages));
    EXPECT_EQ (file.loadFileAsString(), header + footer);
    EXPECT_EQ (hash, "05ad42e05d2387c12d32c27417346d87");

    auto* once = addEntry (*list, "Once", 1711845000000);
    once->XsetPresetID (3);
    auto* weekly = addEntry (*list, "Weekly", 1711848600000);
    weekly->XsetPresetID (0);
    // The type has to be set before the end date, because leaving OneTime overwrites the end with
    // the start plus one day.
    weekly->XsetScheduleType (XProjectScheduleComponent::typeWeekly);
    weekly->XsetEndDate (1711845000000 + 30 * 86400000LL);
    ASSERT_TRUE (list->XcompileScheduler (hash, errorCode, messages));
    // The first start is 00:30 UTC, 01:30 local time; the second is 01:30 UTC, already 03:30 in
    // summer time. Thirty days after the first start is 2024-04-30. The OneTime entry shows its
    // start day as END_DATE although no end was set here, and Sunday is day 0.
    EXPECT_EQ (file.loadFileAsString(),
               header
                   + "<SCHEDULE TYPE=\"OneTime\" PRESET=\"3\" START_DATE=\"2024-03-31\" END_DATE=\"2024-03-31\" TIME=\"01:30\" MONTH=\"3\" DAY=\"31\" DAY_OF_WEEK=\"0\"></SCHEDULE>\n"
                     "<SCHEDULE TYPE=\"Weekly\" PRESET=\"0\" START_DATE=\"2024-03-31\" END_DATE=\"2024-04-30\" TIME=\"03:30\" MONTH=\"3\" DAY=\"31\" DAY_OF_WEEK=\"0\"></SCHEDULE>\n"
                   + footer);
    EXPECT_EQ (hash, "558188b146d2ff7def8fa8c2b06bd9ca");
    EXPECT_EQ (errorCode, 0);

    // A type without a name fails the compile and keeps the old file.
    auto bad = XUtility::XreadXmlText ("<SCHEDULE_OBJECT DEF_ID=\"78103\" NAME=\"Bad\" PRESET_ID=\"1\" TYPE=\"9\"/>", "test");
    auto* odd = dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (78103, list.get()));
    ASSERT_TRUE (odd->XloadXML (*bad));
    list->XaddChild (odd);
    const auto before = file.loadFileAsString();
    // The starting text shows that the error is appended on a new line and does not replace what
    // the caller already had.
    messages = "compile:";
    EXPECT_FALSE (list->XcompileScheduler (hash, errorCode, messages));
    EXPECT_EQ (errorCode, 2);
    EXPECT_EQ (messages, "compile:\nError generating config file.");
    // The hash of the earlier successful compile must not survive a failed one.
    EXPECT_EQ (hash, "");
    EXPECT_EQ (file.loadFileAsString(), before);

    // A folder where the file should be.
    list->XremoveSchedule (odd, messages);
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (file.createDirectory());
    ASSERT_TRUE (file.isDirectory()) << file.getFullPathName();
    ASSERT_EQ (list->XgetNumChildren(), 2);
    EXPECT_FALSE (list->XcompileScheduler (hash, errorCode, messages));
    // This is the whole log of the test, so the failure over the bad type reported itself through
    // the error code and message without a captured line.
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                error ("XProjectScheduleContainer::XcompileScheduler: Cannot create config files. Scheduler NOT saved!") }));
    // Frees the path again, since a folder left there would make later compiles fail.
    file.deleteRecursively();
}

TEST (XProjectSchedule, EditorComesFromTheFactory)
{
    using morixtest::fakes::FakeEditor;
    auto standIn = morixtest::fakes::ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XSchedulerEditor);
    auto list = newList();
    XBaseObject parentView;
    int kind = 0;
    juce::Array<XBaseObject*> editors;
    EXPECT_TRUE (list->XcreateObjectEditor (&parentView, &kind, &editors));
    EXPECT_EQ (kind, 3);
    ASSERT_EQ (editors.size(), 1);
    // The array holds bare pointers, so the editor is taken over here, before the checks that
    // could end the test early.
    std::unique_ptr<XBaseObject> made (editors.getFirst());
    auto* editor = dynamic_cast<FakeEditor*> (made.get());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->XgetObjectID(), 220015);
    EXPECT_EQ (editor->edited, static_cast<XBaseObject*> (list.get()));

    // Without an editor class the list says so.
    XObjectFactory::XregisterConstructor (XClassKey::XSchedulerEditor, {});
    editors.clear();
    EXPECT_FALSE (list->XcreateObjectEditor (nullptr, &kind, &editors));
    EXPECT_TRUE (editors.isEmpty());
}

} // namespace projectscheduletest
