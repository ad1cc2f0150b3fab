/*
 * Drives the schedule editor from the user's side and checks the project data, the cells and the
 * saved file behind it. The fixture builds a project with two presets, answers dialogs from a
 * responder that records the message, and opens the editor from the project's own schedule
 * container. Tests then drop presets, pick combo entries, enter names or click buttons, let
 * pending messages settle, and read schedules and cells back. Tests that depend on local time pin
 * the zone first, and schedules that should be there from the start are added before made() opens
 * the editor.
 */
#include "core/app/XDialogs.h"
#include "core/object/XObjectFactory.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "project/XProjectScheduleContainer.h"
#include "support/FakeClock.h"
#include "support/LogFileCapture.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/editors/XSchedulerEditor.h"
#include "ui/kit/PeerMouse.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/XTreeBranchItem.h"
#include "ui/kit/XTreeLeafItem.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

// The schedule editor over a project's schedule list, in a window on the test
// display, with a fixed clock and the time zone pinned per test.
namespace
{
    using Table = XSchedulerTable;

    // Sets TZ for the life of the object.
    class ScopedTimeZone
    {
    public:
        explicit ScopedTimeZone (const char* zone)
        {
            // getenv's pointer may go stale once setenv runs, so the old value is copied first.
            // tzset then makes the C library take up the new zone.
            if (const char* old = std::getenv ("TZ"))
                saved = old;
            ::setenv ("TZ", zone, 1);
            ::tzset();
        }
        ~ScopedTimeZone()
        {
            // Nothing saved means there is no zone to go back to, and the variable is removed
            // rather than set to an empty string, which the C library reads differently.
            if (saved.empty())
                ::unsetenv ("TZ");
            else
                ::setenv ("TZ", saved.c_str(), 1);
            ::tzset();
        }

    private:
        std::string saved;
    };

    // Local time to milliseconds as python's time.mktime computes it under the same zone.
    juce::int64 pythonMktime (const char* zone, int year, int month, int day, int hour, int minute)
    {
        juce::ChildProcess python;
        // The month counts from 1 here, unlike in juce::Time. After the seconds, two zeros fill
        // weekday and day of the year, which mktime ignores, and -1 leaves it to the zone's rules
        // whether summer time applies.
        const auto code = juce::String ("import time; print(int(time.mktime((") + juce::String (year) + ","
                          + juce::String (month) + "," + juce::String (day) + "," + juce::String (hour) + ","
                          + juce::String (minute) + ",0,0,0,-1))))";
        // env sets TZ for the child process alone, so the answer does not come from this process's
        // own time code.
        const auto command = juce::StringArray { "env", juce::String ("TZ=") + zone, "python3", "-c", code };
        EXPECT_TRUE (python.start (command));
        // mktime gives seconds, hence the factor 1000. Output that is not a number reads as 0.
        return python.readAllProcessOutput().trim().getLargeIntValue() * 1000;
    }

    // The library's preset row: a tree with one leaf that drags a preset (kind 14).
    struct PresetSource : juce::Component, juce::DragAndDropContainer
    {
        explicit PresetSource (XProjectPreset* preset)
        {
            // The root item owns the leaf once it has been added; the leaf only carries a plain
            // pointer to the preset, which belongs to the project.
            auto* leaf = new XTreeLeafItem (14, 33);
            leaf->XsetName (preset->XgetName());
            leaf->XsetObject (static_cast<void*> (preset));
            root.addSubItem (leaf);
            tree.setRootItem (&root);
            tree.setRootItemVisible (false);
            root.setOpen (true);
            addAndMakeVisible (tree);
        }
        // A juce::TreeView does not own its root item and has to let go of it before the item is
        // destroyed.
        ~PresetSource() override { tree.setRootItem (nullptr); }
        void resized() override { tree.setBounds (getLocalBounds()); }
        XTreeBranchItem root;
        juce::TreeView tree;
    };

    struct SizeListener : XEditorListResizedListener
    {
        std::vector<std::pair<int, int>> sizes;
        void XeditorListResized (int width, int height) override { sizes.push_back ({ width, height }); }
    };

    class SchedulerEditorTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            ASSERT_NE (project, nullptr);
            schedules = project->XgetScheduleContainer();
            ASSERT_NE (schedules, nullptr);
            auto* presets = project->XgetPresetContainer();
            ASSERT_TRUE (presets->XaddProjectPresetData (4, "Morning", false));
            ASSERT_TRUE (presets->XaddProjectPresetData (9, "Evening", false));
            // Clears whatever flag the set-up left, so that a later XisModified() comes from the
            // tested edit.
            project->XsetModifiedRecursive (false);
            // The message is recorded first, then the hook runs, then the answer goes back. A hook
            // can thus change the schedules while, for the editor, the question is still open.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back (r.message.toStdString());
                if (duringQuestion)
                    duringQuestion();
                return answer;
            });
        }

        void TearDown() override
        {
            // The editor and window go before the project, since they show its schedules. The
            // responder captures this and must not outlive the fixture, and the two panels are
            // single instances that would carry over into the next test.
            editor.reset();
            window.reset();
            XDialogs::XresetResponder();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            project.reset();
        }

        XSchedulerEditor& made()
        {
            int kind = -1;
            juce::Array<XBaseObject*> editors;
            EXPECT_TRUE (schedules->XcreateObjectEditor (nullptr, &kind, &editors));
            EXPECT_EQ (editors.size(), 1);
            // The container hands back a new editor through the array, and the fixture takes
            // ownership of it.
            editor.reset (dynamic_cast<XSchedulerEditor*> (editors.getFirst()));
            EXPECT_NE (editor, nullptr);
            EXPECT_EQ (editor->XgetObjectID(), 220015);
            // Drops are refused while this flag is off.
            editor->XsetEditingFlag (true);
            window = std::make_unique<morixtest::TestWindow> (1100, 800);
            window->add (*editor);
            morixtest::settle();
            return *editor;
        }

        // A schedule of the list with a name, a start (local time) and a type.
        XProjectScheduleComponent* schedule (const juce::String& name, juce::Time start, int type = 0)
        {
            // The schedule gets preset 4, which SetUp creates, and an end equal to its start.
            // Tests call this before made(), so the editor finds the rows when it opens.
            auto* s = dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (78103, schedules));
            EXPECT_NE (s, nullptr);
            s->XsetName (name);
            s->XsetPresetID (4);
            s->XsetStartTime (start.toMilliseconds());
            s->XsetEndDate (start.toMilliseconds());
            s->XsetScheduleType (type);
            schedules->XaddChild (s);
            return s;
        }

        void drop (void* object, int kind)
        {
            // The juce::var shares ownership of the data and keeps it alive through the drop, so
            // no delete is needed.
            auto* data = new XDragAndDropData (kind);
            data->XsetObject (object);
            juce::var description (data);
            juce::Component source;
            const juce::DragAndDropTarget::SourceDetails details (description, &source, { 10, 10 });
            EXPECT_EQ (editor->isInterestedInDragSource (details), kind == 14);
            // Called even when the editor has shown no interest, so a wrong kind must also be
            // ignored by itemDropped itself.
            editor->itemDropped (details);
            morixtest::settle();
        }

        XComboBoxTableComponent* combo (int row, int column)
        {
            // getCellComponent takes the column before the row. It gives null for a row out of
            // view, and the cast gives null for a cell without a combo.
            return dynamic_cast<XComboBoxTableComponent*> (editor->XgetTable().XgetTable().getCellComponent (column, row));
        }

        juce::StringArray rowNames()
        {
            // Follows the rows as shown, in the current sort order, not the order of the children
            // in the container.
            juce::StringArray names;
            for (auto* s : editor->XgetTable().XgetRows())
                names.add (s->XgetName());
            return names;
        }

        std::vector<std::string> errors() const
        {
            std::vector<std::string> result;
            for (auto& line : log.levelAndTextLines (true))
                if (line.rfind ("ERROR|", 0) == 0)
                    result.push_back (line.substr (6));
            return result;
        }

        std::unique_ptr<XProjectContainer> project;
        XProjectScheduleContainer* schedules = nullptr;
        std::unique_ptr<XSchedulerEditor> editor;
        std::unique_ptr<morixtest::TestWindow> window;
        std::vector<std::string> boxes;
        std::function<void()> duringQuestion;
        // 1 stands for Yes and 0 for a refusal.
        int answer = 1;
        morixtest::LogFileCapture log { 1 };
    };
}

TEST_F (SchedulerEditorTest, a_new_projects_list_shows_the_instructions_buttons_and_headers)
{
    auto& e = made();
    auto& table = e.XgetTable();
    EXPECT_TRUE (table.isVisible());
    // 110 is the height without rows: label 60, buttons 20 and 30 for the list with its header and
    // outline. Each row adds 22.
    EXPECT_EQ (table.getBounds(), juce::Rectangle<int> (0, 0, 1050, 110));
    EXPECT_EQ (schedules->XgetContainerWidth(), 1050);
    EXPECT_EQ (schedules->XgetContainerHeight(), 400);
    EXPECT_EQ (e.getHeight(), 400);

    auto& label = table.XgetLabel();
    EXPECT_EQ (label.getText(), XgetMessageText (276));
    EXPECT_EQ (juce::StringArray::fromLines (label.getText()).size(), 3);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 1050, 60));
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colour (0xffeaeaea));
    EXPECT_EQ (table.XgetSortByNameButton().getButtonText(), "Sort by Name");
    EXPECT_EQ (table.XgetSortByDateButton().getButtonText(), "Sort by Date");
    EXPECT_EQ (table.XgetSortByNameButton().getBounds(), juce::Rectangle<int> (0, 60, 100, 20));
    EXPECT_EQ (table.XgetSortByDateButton().getBounds(), juce::Rectangle<int> (100, 60, 100, 20));
    // Dark grey marks the sort in force, light grey the other; a new editor sorts by name.
    EXPECT_EQ (table.XgetSortByNameButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xff808080));
    EXPECT_EQ (table.XgetSortByDateButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xffd3d3d3));
    EXPECT_EQ (table.XgetTable().getBounds(), juce::Rectangle<int> (0, 80, 1050, 30));
    EXPECT_EQ (table.XgetTable().findColour (juce::ListBox::outlineColourId), juce::Colour (0xff808080));

    const std::vector<std::pair<juce::String, int>> headers {
        { "Items", 40 }, { "Schedule Name", 100 }, { "Preset ID", 40 }, { "Preset Name", 100 }, { "Year", 60 },
        { "Month", 60 }, { "Day", 60 }, { "Hr", 60 }, { "Min", 60 }, { "Recurring Type", 100 }, { "End Year", 60 },
        { "End Month", 60 }, { "End Day", 60 }, { "End Hr", 60 }, { "End Min", 60 }, { "Delete", 40 } };
    auto& header = table.XgetTable().getHeader();
    // The ids run from 1 in this order, and other tests use them bare: 5 to 9 for the start, 10
    // for the type, 11 to 15 for the end and 16 for Delete.
    ASSERT_EQ (header.getNumColumns (true), 16);
    for (int id = 1; id <= 16; ++id)
    {
        EXPECT_EQ (header.getColumnName (id), headers[(size_t) id - 1].first) << id;
        EXPECT_EQ (header.getColumnWidth (id), headers[(size_t) id - 1].second) << id;
    }
    EXPECT_EQ (table.getNumRows(), 0);
    EXPECT_TRUE (errors().empty());
}

TEST_F (SchedulerEditorTest, a_dropped_preset_becomes_a_one_time_schedule_now)
{
    const ScopedTimeZone zone ("UTC");
    // juce::Time counts months from 0, so 3 is April. The 12.250 seconds show further down that a
    // drop keeps the exact time.
    FakeClock clock (juce::Time (2026, 3, 2, 9, 41, 12, 250, true));
    auto& e = made();
    auto* preset = project->XgetPresetContainer()->XgetPresetByID (9);
    ASSERT_NE (preset, nullptr);
    drop (preset, 3);
    EXPECT_EQ (schedules->XgetNumChildren(), 0);

    drop (preset, 14);
    ASSERT_EQ (schedules->XgetNumChildren(), 1);
    auto* s = e.XgetTable().XgetRows().getFirst();
    EXPECT_EQ (s->XgetName(), "Schedule_1");
    EXPECT_EQ (s->XgetPresetID(), 9);
    EXPECT_EQ (s->XgetStartTime(), clock.now().toMilliseconds());
    EXPECT_EQ (s->XgetScheduleType(), 0);
    EXPECT_TRUE (project->XisModified());
    EXPECT_EQ (e.XgetTable().XgetCellText (0, 1), "1");
    // The cell shows the preset id plus one: id 9 reads "10".
    EXPECT_EQ (e.XgetTable().XgetCellText (0, 3), "10");
    EXPECT_EQ (e.XgetTable().XgetCellText (0, 4), "Evening");
    EXPECT_EQ (schedules->XgetContainerHeight(), 400);
    EXPECT_EQ (e.XgetTable().getHeight(), 22 + 110);

    // Start cells show the clock's time, the end cells "N/A" and are disabled.
    const int start[] = { 2026, 4, 2, 10, 42 };
    for (int column = 5; column <= 9; ++column)
    {
        auto* cell = combo (0, column);
        ASSERT_NE (cell, nullptr) << column;
        // Hour and minute ids are one above the value: 09:41 selects ids 10 and 42. The year,
        // month and day ids equal the numbers shown.
        EXPECT_EQ (cell->XgetCombo().getSelectedId(), start[column - 5]) << column;
        EXPECT_TRUE (cell->XgetCombo().isEnabled());
    }
    EXPECT_EQ (combo (0, 10)->XgetCombo().getText(), "One Time");
    for (int column = 11; column <= 15; ++column)
    {
        auto* cell = combo (0, column);
        ASSERT_NE (cell, nullptr) << column;
        // 9999 is the id of the "N/A" entry, which the end cells select for a one-time schedule.
        EXPECT_EQ (cell->XgetCombo().getSelectedId(), 9999) << column;
        EXPECT_EQ (cell->XgetCombo().getText(), "N/A") << column;
        EXPECT_FALSE (cell->XgetCombo().isEnabled()) << column;
    }

    // A second drop: the list makes the name unique.
    drop (preset, 14);
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Schedule_1", "Schedule_2" }));

    // Not while the editing flag is off.
    e.XsetEditingFlag (false);
    drop (preset, 3);
    // The drop() helper expects interest in kind 14, so the refusal of that kind is checked with
    // data built by hand.
    auto* data = new XDragAndDropData (14);
    data->XsetObject (preset);
    juce::var description (data);
    EXPECT_FALSE (e.isInterestedInDragSource ({ description, nullptr, {} }));
}

TEST_F (SchedulerEditorTest, a_preset_dragged_through_the_window_adds_a_schedule)
{
    const ScopedTimeZone zone ("Europe/Berlin");
    FakeClock clock (juce::Time (2026, 6, 1, 12, 30, 0, 0, true));
    auto& e = made();
    PresetSource source (project->XgetPresetContainer()->XgetPresetByID (4));
    source.setBounds (0, 0, 140, 300);
    e.setTopLeftPosition (150, 0);
    window->add (source);
    morixtest::settle();

    const auto from = window->getLocalPoint (&source.tree, source.root.getSubItem (0)->getItemPosition (true).getCentre());
    // A point below the empty table, which ends at 110, so the pointer is over the editor's own
    // area.
    const auto to = window->getLocalPoint (&e, juce::Point<int> (500, 300));
    peermouse::dragAndDrop (*window, source, from, to);

    ASSERT_EQ (schedules->XgetNumChildren(), 1);
    auto* s = e.XgetTable().XgetRows().getFirst();
    EXPECT_EQ (s->XgetName(), "Schedule_1");
    EXPECT_EQ (s->XgetPresetID(), 4);
    EXPECT_EQ (s->XgetStartTime(), clock.now().toMilliseconds());
    EXPECT_EQ (combo (0, 8)->XgetCombo().getText(), "12");
    EXPECT_EQ (combo (0, 11)->XgetCombo().getText(), "N/A");
    window->removeChildComponent (&source);
}

TEST_F (SchedulerEditorTest, combos_build_the_new_start_in_local_time)
{
    struct Case
    {
        const char* zone;
        int column;
        int id;
        int year, month, day, hour, minute;   // the start before
        int eYear, eMonth, eDay, eHour, eMinute; // as python's mktime gives the new local time
    };
    // The id is one above the hour or minute: 8 gives 07:20 and 46 gives 10:45. Two rows leave the
    // calendar: 31 February runs on into March, and 02:30 on 30 March 2025 does not exist in
    // Berlin, where clocks jump from 02:00 to 03:00. In both the stored time must equal python's.
    // The last row edits the end date instead of the start.
    const Case cases[] = {
        { "UTC", 5, 2031, 2025, 1, 15, 10, 20, 2031, 1, 15, 10, 20 },
        { "Europe/Berlin", 6, 2, 2025, 1, 15, 10, 20, 2025, 2, 15, 10, 20 },
        { "Europe/Berlin", 8, 8, 2025, 1, 15, 10, 20, 2025, 1, 15, 7, 20 },
        { "UTC", 9, 46, 2025, 1, 15, 10, 20, 2025, 1, 15, 10, 45 },
        { "Europe/Berlin", 7, 31, 2025, 2, 10, 10, 20, 2025, 2, 31, 10, 20 },
        { "Europe/Berlin", 8, 3, 2025, 3, 30, 10, 30, 2025, 3, 30, 2, 30 },
        { "UTC", 13, 20, 2025, 1, 15, 10, 20, 2025, 1, 20, 10, 20 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.zone) + " column " + juce::String (c.column) + " id " + juce::String (c.id));
        const ScopedTimeZone zone (c.zone);
        // Loops over a copy, because removing a child changes the container's own list.
        for (auto* child : juce::Array<XBaseObject*> (schedules->XgetChildren()))
            schedules->XremoveChild (child);
        // The 30 seconds and 500 milliseconds must be gone after the edit, as the check on whole
        // minutes shows.
        const juce::Time before (c.year, c.month - 1, c.day, c.hour, c.minute, 30, 500, true);
        // End cells are disabled for type 0, hence type 1 from column 11 on.
        auto* s = schedule ("Only", before, c.column >= 11 ? 1 : 0);
        made();
        auto* cell = combo (0, c.column);
        ASSERT_NE (cell, nullptr);
        project->XsetModifiedRecursive (false);
        // Synchronous notification runs the editor's handler before the call returns, so the
        // stored time can be read at once.
        cell->XgetCombo().setSelectedId (c.id, juce::sendNotificationSync);
        const auto stored = c.column >= 11 ? s->XgetEndDate() : s->XgetStartTime();
        EXPECT_EQ (stored, pythonMktime (c.zone, c.eYear, c.eMonth, c.eDay, c.eHour, c.eMinute));
        EXPECT_EQ (stored % 60000, 0);
        EXPECT_TRUE (project->XisModified());
        // The cell shows what was stored.
        const juce::Time now (stored);
        if (c.column == 6)
            EXPECT_EQ (now.getMonth() + 1, 2);
        if (c.column == 8 && c.id == 8)
            EXPECT_EQ (now.getHours(), 7);
        EXPECT_EQ (cell->XgetCombo().getSelectedId(), cell->XgetLastId());

        // "N/A" changes nothing.
        const auto kept = c.column >= 11 ? s->XgetEndDate() : s->XgetStartTime();
        cell->XgetCombo().setSelectedId (9999, juce::sendNotificationSync);
        EXPECT_EQ (c.column >= 11 ? s->XgetEndDate() : s->XgetStartTime(), kept);
        EXPECT_NE (cell->XgetCombo().getSelectedId(), 9999);
        // The next pass removes this schedule, so the editor and window showing it go first, while
        // the zone of this pass is still set.
        editor.reset();
        window.reset();
    }
    // 31 February 2025 ran on into 3 March.
    const ScopedTimeZone zone ("Europe/Berlin");
    EXPECT_EQ (pythonMktime ("Europe/Berlin", 2025, 2, 31, 10, 20), juce::Time (2025, 2, 3, 10, 20, 0, 0, true).toMilliseconds());
}

TEST_F (SchedulerEditorTest, one_time_to_daily_sets_the_end_one_day_on)
{
    const ScopedTimeZone zone ("Europe/Berlin");
    auto* s = schedule ("Daily", juce::Time (2025, 5, 4, 8, 15, 0, 0, true));
    // With the end at 0, an end one day after the start can only come from the type change.
    s->XsetEndDate (0);
    auto& e = made();
    // Combo ids are one above the stored type: id 2 is type 1, daily, and id 3 is type 2, weekly.
    combo (0, 10)->XgetCombo().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (s->XgetScheduleType(), 1);
    // 86400000 is 24 hours in milliseconds. The start is 4 June, as month 5 counts from 0, so the
    // end day is 5.
    EXPECT_EQ (s->XgetEndDate() - s->XgetStartTime(), 86400000);
    for (int column = 11; column <= 15; ++column)
    {
        EXPECT_TRUE (combo (0, column)->XgetCombo().isEnabled()) << column;
        EXPECT_NE (combo (0, column)->XgetCombo().getSelectedId(), 9999) << column;
    }
    EXPECT_EQ (combo (0, 13)->XgetCombo().getSelectedId(), 5);
    // Daily to weekly keeps the end.
    const auto end = s->XgetEndDate();
    combo (0, 10)->XgetCombo().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (s->XgetEndDate(), end);
    juce::ignoreUnused (e);
}

TEST_F (SchedulerEditorTest, renaming_follows_the_name_rules)
{
    schedule ("Alpha", juce::Time (2025, 0, 1, 1, 0, 0, 0, true));
    auto* beta = schedule ("Beta", juce::Time (2025, 0, 2, 1, 0, 0, 0, true));
    auto& e = made();
    auto& table = e.XgetTable();
    struct Case
    {
        const char* typed;
        bool accepted;
        std::vector<std::string> boxes;
        const char* name;
    };
    // The cases run in order on the same schedule, so "Gamma" comes last. A schedule may keep its
    // own name, but not take another's. The box for bad characters lists them after message 154 in
    // the order typed: x="y gives =".
    const Case cases[] = {
        { "", false, { XgetMessageText (90).toStdString() }, "Beta" },
        { "a b", false, { (XgetMessageText (154) + " ").toStdString() }, "Beta" },
        { "x=\"y", false, { (XgetMessageText (154) + "=\"").toStdString() }, "Beta" },
        { "Alpha", false, { XgetMessageText (279).toStdString() }, "Beta" },
        { "Beta", true, {}, "Beta" },
        { "Gamma", true, {}, "Gamma" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        boxes.clear();
        juce::String text (c.typed);
        EXPECT_EQ (table.XtextCellModifiedHandler (1, 2, text), c.accepted);
        EXPECT_EQ (boxes, c.boxes);
        EXPECT_EQ (beta->XgetName(), c.name);
        morixtest::settle();
    }
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Alpha", "Gamma" }));

    // The name cell's own commit (Return): a refusal puts the old name back.
    auto* cell = dynamic_cast<XTextEditorTableComponent*> (table.XgetTable().getCellComponent (2, 0));
    ASSERT_NE (cell, nullptr);
    ASSERT_EQ (cell->XgetRow(), 0);
    boxes.clear();
    // "Gamma" is now taken by the second row. false sets the text without a change message, and
    // the Return handler is then called directly.
    cell->XgetEditor().setText ("Gamma", false);
    cell->textEditorReturnKeyPressed (cell->XgetEditor());
    morixtest::settle();
    EXPECT_EQ (boxes, (std::vector<std::string> { XgetMessageText (279).toStdString() }));
    EXPECT_EQ (cell->XgetEditor().getText(), "Alpha");
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Alpha", "Gamma" }));
}

TEST_F (SchedulerEditorTest, deleting_asks_first_and_reports_a_schedule_gone_meanwhile)
{
    for (const char* name : { "A", "B", "C", "D" })
        schedule (name, juce::Time (2025, 0, 1, 1, 0, 0, 0, true));
    auto& e = made();
    auto& table = e.XgetTable();
    // The question counts rows from 1, so row 2 reads "3".
    const auto question = (XgetMessageText (277) + "3" + "\n\n" + XgetMessageText (36)).toStdString();
    EXPECT_EQ (XgetMessageText (36), "\nDo you want to proceed?");

    answer = 0;
    EXPECT_FALSE (table.XbuttonCellClickedHandler (2, 16, 0));
    EXPECT_EQ (boxes, std::vector<std::string> { question });
    EXPECT_EQ (schedules->XgetNumChildren(), 4);
    // Another action id does nothing.
    boxes.clear();
    EXPECT_TRUE (table.XbuttonCellClickedHandler (2, 16, 1));
    EXPECT_TRUE (boxes.empty());

    // Clicked through the window, answered "Yes".
    answer = 1;
    auto* button = dynamic_cast<XButtonTableComponent*> (table.XgetTable().getCellComponent (16, 2));
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->XgetButton().getButtonText(), "Delete");
    window->click (button->XgetButton());
    morixtest::settle();
    EXPECT_EQ (boxes, std::vector<std::string> { question });
    EXPECT_EQ (rowNames(), juce::StringArray ({ "A", "B", "D" }));
    EXPECT_EQ (table.getHeight(), 3 * 22 + 110);

    // The schedule goes while the question is open.
    boxes.clear();
    duringQuestion = [this] {
        duringQuestion = nullptr;
        schedules->XremoveChild (schedules->XgetChildren().getLast());
    };
    // The hook takes out D, the last child and the row being deleted, before Yes is returned. Row
    // 2 is then gone, so the handler returns false and a second box, message 278, follows the
    // question.
    EXPECT_FALSE (table.XbuttonCellClickedHandler (2, 16, 0));
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[1], XgetMessageText (278).toStdString());
    morixtest::settle();
    EXPECT_EQ (rowNames(), juce::StringArray ({ "A", "B" }));
}

TEST_F (SchedulerEditorTest, sorting_by_date_moves_a_changed_row_and_by_name_keeps_it)
{
    const ScopedTimeZone zone ("UTC");
    schedule ("Early", juce::Time (2025, 0, 1, 8, 0, 0, 0, true));
    schedule ("Late", juce::Time (2025, 0, 3, 8, 0, 0, 0, true));
    auto& e = made();
    auto& table = e.XgetTable();
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Early", "Late" }));

    // By name: a later start keeps the row.
    combo (0, 7)->XgetCombo().setSelectedId (5, juce::sendNotificationSync);
    morixtest::settle();
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Early", "Late" }));

    window->click (table.XgetSortByDateButton());
    morixtest::settle();
    EXPECT_FALSE (table.XisSortedByName());
    EXPECT_EQ (table.XgetSortByDateButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xff808080));
    EXPECT_EQ (table.XgetSortByNameButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xffd3d3d3));
    // Early now starts on 5 January and Late on 3 January, so Late comes first.
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Late", "Early" }));

    // By date: an earlier start moves the row up, and its cells follow.
    combo (1, 7)->XgetCombo().setSelectedId (2, juce::sendNotificationSync);
    morixtest::settle();
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Early", "Late" }));
    EXPECT_EQ (combo (0, 7)->XgetCombo().getSelectedId(), 2);
    EXPECT_EQ (combo (1, 7)->XgetCombo().getSelectedId(), 3);

    window->click (table.XgetSortByNameButton());
    morixtest::settle();
    EXPECT_TRUE (table.XisSortedByName());
}

TEST_F (SchedulerEditorTest, sizes_stripes_selection_and_cell_lines)
{
    // Two digits keep S02 ahead of S10, so sorting by name gives the rows in creation order.
    for (int i = 0; i < 20; ++i)
        schedule ("S" + juce::String (i).paddedLeft ('0', 2), juce::Time (2025, 0, 1, 1, i, 0, 0, true));
    SizeListener sizes;
    auto& e = made();
    auto& table = e.XgetTable();
    table.XaddListResizedListener (&sizes);
    table.XrefreshTable();
    // A single call is expected, with 20 rows of 22 plus 110, which makes 550.
    EXPECT_EQ (sizes.sizes, (std::vector<std::pair<int, int>> { { 1050, 20 * 22 + 110 } }));
    EXPECT_EQ (table.getBounds(), juce::Rectangle<int> (0, 0, 1050, 550));
    EXPECT_EQ (table.XgetTable().getBounds(), juce::Rectangle<int> (0, 80, 1050, 470));
    EXPECT_EQ (schedules->XgetContainerHeight(), 550);
    EXPECT_EQ (e.getHeight(), 550);
    // The listener is a local, and the table outlives it.
    table.XremoveListResizedListener (&sizes);

    table.XgetTable().selectRow (2);
    morixtest::settle();
    auto image = table.createComponentSnapshot (table.getLocalBounds(), true, 1.0f);
    const auto header = table.XgetTable().getHeader().getHeight();
    // Middle of a row: 80 for label and buttons, 1 for the outline, the header, the rows above,
    // and half of 22.
    auto rowY = [&] (int row) { return 80 + 1 + header + row * 22 + 11; };
    // Column 3 (preset id, "5") spans 141..181 with the outline: its right part has no text.
    const int x = 1 + 40 + 100 + 32;
    EXPECT_EQ (image.getPixelAt (x, rowY (1)), juce::Colour (0xffeeeeee));
    // An even row keeps the list box's own background.
    EXPECT_EQ (image.getPixelAt (x, rowY (0)), table.XgetTable().findColour (juce::ListBox::backgroundColourId));
    // The selected row shows the selection colour; without it, an even row like this would have
    // the plain background.
    EXPECT_EQ (image.getPixelAt (x, rowY (2)), juce::Colour (0xffadd8e6));
    EXPECT_EQ (image.getPixelAt (x, rowY (3)), juce::Colour (0xffeeeeee));
    // The cell's right and bottom lines.
    EXPECT_EQ (image.getPixelAt (1 + 40 + 100 + 40 - 1, rowY (0)), juce::Colour (0xff808080));
    EXPECT_EQ (image.getPixelAt (x, 80 + 1 + header + 22 - 1), juce::Colour (0xff808080));

    // Painting past the rows or a column without text is logged.
    juce::Image scratch (juce::Image::ARGB, 50, 22, true);
    juce::Graphics g (scratch);
    log.clear();
    // Row 25 is past the 20 rows; column 7 exists but holds a combo, so it has no text to paint.
    table.paintCell (g, 25, 1, 50, 22, false);
    table.paintCell (g, 0, 7, 50, 22, false);
    EXPECT_EQ (errors(), (std::vector<std::string> { "XSchedulerTable::paintCell: Invalid row number",
                                                     "XSchedulerTable::paintCell: Invalid Column ID" }));
    EXPECT_EQ (table.XcomboCellModifiedHandler (25, 5, 2030), false);
    EXPECT_EQ (table.XbuttonCellClickedHandler (25, 16, 0), false);
}

TEST_F (SchedulerEditorTest, the_saved_project_reads_back_with_xmllint)
{
    const ScopedTimeZone zone ("UTC");
    FakeClock clock (juce::Time (2026, 0, 10, 6, 0, 0, 0, false));
    auto& e = made();
    drop (project->XgetPresetContainer()->XgetPresetByID (4), 14);
    // Hour id 8 makes the start 07:00. Going from one-time straight to weekly also sets the end
    // one day after the start, which the END_DATE check below confirms.
    combo (0, 8)->XgetCombo().setSelectedId (8, juce::sendNotificationSync);
    combo (0, 10)->XgetCombo().setSelectedId (3, juce::sendNotificationSync);
    auto* s = e.XgetTable().XgetRows().getFirst();
    const auto start = juce::Time (2026, 0, 10, 7, 0, 0, 0, false).toMilliseconds();
    EXPECT_EQ (s->XgetStartTime(), start);

    const auto file = morixtest::testHome().getChildFile ("SchedulerEditorTest.xml");
    ASSERT_TRUE (project->XsaveProjectXML (file));
    // Reads the file with a separate program, so a mistake shared by the project's own writer and
    // reader cannot hide. string() gives an empty text for a missing attribute, which fails the
    // comparison.
    auto lint = [&] (const juce::String& xpath) {
        juce::ChildProcess process;
        EXPECT_TRUE (process.start (juce::StringArray { "xmllint", "--xpath", xpath, file.getFullPathName() }));
        return process.readAllProcessOutput().trim();
    };
    EXPECT_EQ (lint ("string(//SCHEDULE_OBJECT/@PRESET_ID)"), "4");
    EXPECT_EQ (lint ("string(//SCHEDULE_OBJECT/@DATETIME)"), juce::String (start));
    EXPECT_EQ (lint ("string(//SCHEDULE_OBJECT/@END_DATE)"), juce::String (start + 86400000));
    EXPECT_EQ (lint ("string(//SCHEDULE_OBJECT/@TYPE)"), "2");
    file.deleteFile();
}

TEST_F (SchedulerEditorTest, a_list_outside_a_project_takes_no_drop)
{
    auto* loose = dynamic_cast<XProjectScheduleContainer*> (XBaseObject::XcreateObject (130017, nullptr));
    ASSERT_NE (loose, nullptr);
    // Declared before the editor, so that the container is destroyed after it.
    std::unique_ptr<XProjectScheduleContainer> owned (loose);
    XSchedulerEditor e (loose);
    e.XsetEditingFlag (true);
    // Without a project the editor has no schedule list, hides its table and ignores even a valid
    // preset drop.
    EXPECT_FALSE (e.XgetTable().isVisible());
    EXPECT_EQ (e.XgetScheduleList(), nullptr);
    auto* preset = project->XgetPresetContainer()->XgetPresetByID (4);
    auto* data = new XDragAndDropData (14);
    data->XsetObject (preset);
    juce::var description (data);
    e.itemDropped ({ description, nullptr, {} });
    EXPECT_EQ (loose->XgetNumChildren(), 0);

    // Cleared so that only the error of the next call is compared.
    log.clear();
    EXPECT_FALSE (e.XdropOrPasteComponentToContainer (nullptr));
    EXPECT_EQ (errors(), std::vector<std::string> { "XSchedulerEditor::XdropOrPasteComponentToContainer: Null object or container" });
}
