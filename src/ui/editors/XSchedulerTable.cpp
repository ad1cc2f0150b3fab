/*
 * Shows the schedules of a project as table rows and writes cell edits straight back to them.
 * Collecting fills the row array from the list in the chosen order, and the painting, cell and
 * edit methods find their schedule by row number in that array. An edit handler changes the
 * schedule or the list, then either rereads the row's combos or collects again and has the cells
 * renewed later. The array holds pointers the table does not own, so it must be collected again
 * after a schedule is removed or the order changes.
 */
#include "ui/editors/XSchedulerTable.h"
#include "core/constants/XOptionLists.h"
#include "core/util/XUtility.h"
#include "core/util/XUtilityText.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "project/XProjectScheduleContainer.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XEditorListener.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    struct Column
    {
        int id;
        int text;             // UI text, or 0 for the fixed caption
        const char* caption;
        int width, minimumWidth;
    };

    // The widths add up to 1020 of the table's 1050 pixels. The ids are fixed by the code below,
    // which subtracts 5 or 11 to find a date field, so a renumbered column needs those places
    // changed too.
    constexpr Column columns[] = {
        { 1, 506, "", 40, 20 },          { 2, 708, "", 100, 50 },          { 3, 707, "", 40, 20 },
        { 4, 304, "", 100, 40 },         { 5, 0, "Year", 60, 40 },         { 6, 0, "Month", 60, 40 },
        { 7, 0, "Day", 60, 40 },         { 8, 0, "Hr", 60, 40 },           { 9, 0, "Min", 60, 40 },
        { 10, 154, "", 100, 40 },        { 11, 0, "End Year", 60, 40 },    { 12, 0, "End Month", 60, 40 },
        { 13, 0, "End Day", 60, 40 },    { 14, 0, "End Hr", 60, 40 },      { 15, 0, "End Min", 60, 40 },
        { 16, 89, "", 40, 40 },
    };

    constexpr int sortByNameText = 709, sortByDateText = 710, deleteText = 89;
    // These are message texts, a separate numbering from the UI texts above: 154 is the
    // invalid-name message here but the recurrence caption in the column list.
    constexpr int instructions = 276, emptyName = 90, invalidName = 154, removeQuestion = 277, notFound = 278,
                  proceedQuestion = 36;
    constexpr float fontHeight = 15.0f;

    void logErrorSchedulerTable (const char* text)
    {
        XUtility::XwriteLog (1, text);
    }

    // Both ranges include their ends and leave out column 10, the recurrence, which lies between
    // them.
    bool isStartColumn (int column) { return column >= 5 && column <= 9; }
    bool isEndColumn (int column) { return column >= 11 && column <= 15; }

    const XOptionList& itemsOf (int column)
    {
        // Start and end columns of the same field share one list. Any other column gets the
        // recurrences, so callers should pass only combo columns.
        switch (column)
        {
            case 5: case 11: return XSCHEDULE_YEARS;
            case 6: case 12: return XSCHEDULE_MONTHS;
            case 7: case 13: return XSCHEDULE_DAYS;
            case 8: case 14: return XSCHEDULE_HOURS;
            case 9: case 15: return XSCHEDULE_MINUTES;
            default: return XSCHEDULE_RECURRENCES;
        }
    }

    // The item id of one field (year, month, day, hour, minute by the
    // column's place in its group) of a time, read in local time.
    int fieldItemId (juce::int64 ms, int field)
    {
        // juce::Time counts months from 0, hence the + 1: January is passed on as 1.
        const juce::Time t (ms);
        switch (field)
        {
            case 0: return XgetScheduleYearItemId (t.getYear());
            case 1: return XgetScheduleMonthItemId (t.getMonth() + 1);
            case 2: return XgetScheduleDayItemId (t.getDayOfMonth());
            case 3: return XgetScheduleHourItemId (t.getHours());
            default: return XgetScheduleMinuteItemId (t.getMinutes());
        }
    }

    // The time with one field replaced by the chosen item, in local time;
    // seconds and milliseconds become 0.
    juce::int64 withField (juce::int64 ms, int field, int id)
    {
        const juce::Time t (ms);
        int year = t.getYear(), month = t.getMonth(), day = t.getDayOfMonth(), hour = t.getHours(), minute = t.getMinutes();
        // Undoes the item numbering: hour and minute ids are one higher than the value, because a
        // JUCE combo box keeps id 0 for no selection. Midnight is id 1 and 14 hours is id 15. Year
        // and day ids are the values themselves.
        switch (field)
        {
            case 0: year = id; break;
            case 1: month = id - 1; break;
            case 2: day = id; break;
            case 3: hour = id - 1; break;
            default: minute = id - 1; break;
        }
        // A day the new month lacks carries over: 31 January with the month set to February
        // becomes 3 March in a year that is not a leap year. The final true selects local time,
        // matching how the fields were read.
        return juce::Time (year, month, day, hour, minute, 0, 0, true).toMilliseconds();
    }
}

XSchedulerTable::XSchedulerTable()
    : XSiteManagerListTable (XWIDTH, XLABEL_HEIGHT, XgetMessageText (instructions), XgetUIText (sortByNameText),
                             XgetUIText (sortByDateText))
{
    // The instructions are only for reading, so clicks pass through the label.
    XgetLabel().setInterceptsMouseClicks (false, false);
    auto& header = XgetTable().getHeader();
    for (const auto& c : columns)
    {
        int flags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::appearsOnColumnMenu
                    | juce::TableHeaderComponent::draggable;
        // The delete column cannot be resized: it lacks the flag and its maximum equals its width.
        // The others pass -1, which JUCE takes as no maximum.
        const bool fixed = c.id == XDELETE_COLUMN;
        if (! fixed)
            flags |= juce::TableHeaderComponent::resizable;
        header.addColumn (c.text != 0 ? XgetUIText (c.text) : juce::String (c.caption), c.id, c.width, c.minimumWidth,
                          fixed ? c.width : -1, flags);
    }
    // Runs after the columns exist, so the layout sees the complete header.
    xlayOut();
}

XSchedulerTable::~XSchedulerTable()
{
    // The list box is reached through the base class, which is destroyed after this body, so the
    // model is detached while the overrides it would call still exist.
    XgetTable().setModel (nullptr);
    rows.clear();
}

// --- binding and refresh -----------------------------------------------------------------------------

void XSchedulerTable::xcollect()
{
    // Empties the array first, so with no list bound the table simply has no rows.
    rows.clearQuick();
    if (schedules != nullptr)
        schedules->XgetSortedSchedules (rows, XisSortedByName());
}

void XSchedulerTable::XsetScheduleContainer (XProjectContainer* newProject, XProjectScheduleContainer* newSchedules)
{
    project = newProject;
    schedules = newSchedules;
    // The pointers must be set before collecting, and the rows collected before the layout, since
    // each step reads the result of the one before.
    xcollect();
    xlayOut();
}

void XSchedulerTable::XrefreshTable()
{
    xrefresh();
}

// --- cells ---------------------------------------------------------------------------------------------

XProjectScheduleComponent* XSchedulerTable::xschedule (int row) const
{
    // The range test makes the unchecked access valid and gives null for a row that no longer
    // exists, which callers treat as nothing to show or edit.
    return juce::isPositiveAndBelow (row, rows.size()) ? rows.getUnchecked (row) : nullptr;
}

juce::String XSchedulerTable::XgetCellText (int row, int columnId) const
{
    auto* schedule = xschedule (row);
    if (schedule == nullptr)
        return {};
    switch (columnId)
    {
        case 1: return juce::String (row + 1);
        case 2: return schedule->XgetName();
        // Preset ids count from 0 but are shown from 1, so id 0 reads as 1.
        case 3: return juce::String ((int) schedule->XgetPresetID() + 1);
        case 4:
        {
            // Without a project or its preset container the name is blank, while the other columns
            // still have their text.
            auto* presets = project != nullptr ? project->XgetPresetContainer() : nullptr;
            return presets != nullptr ? presets->XgetPresetName (schedule->XgetPresetID()) : juce::String();
        }
        default: return {};
    }
}

int XSchedulerTable::getNumRows()
{
    return rows.size();
}

void XSchedulerTable::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    // The bottom and right edges, one whole pixel inside the cell.
    g.setColour (juce::Colour (XGRID_COLOUR));
    // The grid lines come before the checks below, so a cell keeps its borders even when there is
    // no text to draw.
    g.fillRect (0, height - 1, width, 1);
    g.fillRect (width - 1, 0, 1, height);
    if (project == nullptr || project->XgetPresetContainer() == nullptr)
        return;
    if (xschedule (row) == nullptr)
    {
        logErrorSchedulerTable ("XSchedulerTable::paintCell: Invalid row number");
        return;
    }
    // Only columns 1 to 4 have text; the remaining ones are filled by the components made in
    // refreshComponentForCell.
    if (columnId < 1 || columnId > 4)
    {
        logErrorSchedulerTable ("XSchedulerTable::paintCell: Invalid Column ID");
        return;
    }
    g.setColour (juce::Colours::black);
    g.setFont (fontHeight);
    const auto justification = columnId == 1 ? juce::Justification::centred : juce::Justification::centredLeft;
    g.drawText (XgetCellText (row, columnId), 2, 0, width - 4, height, justification, true);
}

void XSchedulerTable::xshowCombo (XComboBoxTableComponent& cell, int columnId, const XProjectScheduleComponent& schedule) const
{
    const bool oneTime = schedule.XgetScheduleType() == XProjectScheduleComponent::typeOneTime;
    if (columnId == XTYPE_COLUMN)
        cell.XsetSelectedId (XgetScheduleRecurrenceItemId (schedule.XgetScheduleType()));
    else if (isStartColumn (columnId))
        cell.XsetSelectedId (fieldItemId (schedule.XgetStartTime(), columnId - 5));
    else if (isEndColumn (columnId))
    {
        // Set on each refresh and not just at creation, because a change of recurrence can switch
        // an existing cell either way.
        cell.setEnabled (! oneTime);
        cell.XgetCombo().setEnabled (! oneTime);
        // Subtracting 11 gives the field's place in its group: column 13 is field 2, the day. A
        // one-time schedule has its stored end date left unread here.
        cell.XsetSelectedId (oneTime ? XSCHEDULE_NOT_AVAILABLE_ID : fieldItemId (schedule.XgetEndDate(), columnId - 11));
    }
}

juce::Component* XSchedulerTable::refreshComponentForCell (int row, int columnId, bool, juce::Component* existing)
{
    auto* schedule = xschedule (row);
    if (schedule == nullptr)
    {
        logErrorSchedulerTable ("XSchedulerTable::refreshComponentForCell: Invalid row number");
        // JUCE hands over the existing component with the call, so each path must either return it
        // or delete it.
        delete existing;
        return nullptr;
    }
    // The table hands a row's components to other rows as it scrolls; a
    // cell keeps the row it was made for, so only a cell of this row is kept.
    if (columnId == XNAME_COLUMN)
    {
        auto* cell = dynamic_cast<XTextEditorTableComponent*> (existing);
        if (cell == nullptr || cell->XgetRow() != row)
        {
            delete existing;
            cell = new XTextEditorTableComponent (row, columnId, this);
        }
        // Done for a kept cell too, since after sorting the same row number may stand for another
        // schedule.
        cell->XsetText (schedule->XgetName());
        return cell;
    }
    if (isStartColumn (columnId) || isEndColumn (columnId) || columnId == XTYPE_COLUMN)
    {
        auto* cell = dynamic_cast<XComboBoxTableComponent*> (existing);
        if (cell == nullptr || cell->XgetRow() != row)
        {
            delete existing;
            cell = new XComboBoxTableComponent (row, columnId, this);
            const auto& items = itemsOf (columnId);
            // The choices depend only on the column, so they are filled once; the selection below
            // is read again on each refresh.
            cell->XsetItems (items.texts, items.itemIds, items.texts.size());
        }
        xshowCombo (*cell, columnId, *schedule);
        return cell;
    }
    if (columnId == XDELETE_COLUMN)
    {
        // A kept button needs no update, as it shows nothing that belongs to a particular
        // schedule.
        if (auto* button = dynamic_cast<XButtonTableComponent*> (existing); button != nullptr && button->XgetRow() == row)
            return button;
        delete existing;
        return new XButtonTableComponent (row, columnId, this, XgetUIText (deleteText), 0);
    }
    // Columns 1, 3 and 4 are painted and have no component, so one left over is removed.
    delete existing;
    return nullptr;
}

void XSchedulerTable::XrefreshRow (int row, XProjectScheduleComponent* schedule)
{
    if (schedule == nullptr)
        return;
    if (! XisSortedByName())
    {
        // The order may have changed: the rows now, the cells once the cell that asked has returned.
        xcollect();
        xrefreshLater();
        return;
    }
    // Runs through column 10 as well, because changing the recurrence also switches the end fields
    // between a date and N/A.
    for (int column = 5; column <= 15; ++column)
        if (auto* cell = dynamic_cast<XComboBoxTableComponent*> (XgetTable().getCellComponent (column, row)))
            xshowCombo (*cell, column, *schedule);
    XgetTable().repaintRow (row);
}

// --- edits -----------------------------------------------------------------------------------------------

bool XSchedulerTable::XcomboCellModifiedHandler (int row, int column, int id)
{
    auto* schedule = xschedule (row);
    if (schedules == nullptr || schedule == nullptr)
        return false;
    // Column 7 gives field 2 and column 12 gives field 1, the numbering withField expects.
    if (isStartColumn (column))
        schedule->XsetStartTime (withField (schedule->XgetStartTime(), column - 5, id));
    else if (isEndColumn (column))
        schedule->XsetEndDate (withField (schedule->XgetEndDate(), column - 11, id));
    else if (column == XTYPE_COLUMN)
        schedule->XsetScheduleType (id - 1);
    else
        return false;
    // Reading back shows what was really stored: picking day 31 while the month is April leaves
    // the cells at 1 May.
    XrefreshRow (row, schedule);
    return true;
}

bool XSchedulerTable::XtextCellModifiedHandler (int row, int, juce::String& text)
{
    auto* schedule = xschedule (row);
    if (schedules == nullptr || schedule == nullptr)
        return false;
    if (text.isEmpty())
    {
        XshowWarningOkCancelBox (XgetMessageText (emptyName));
        return false;
    }
    // An unchanged name counts as accepted and returns before the list is asked to rename
    // anything.
    if (text == schedule->XgetName())
        return true;
    juce::String found;
    // A false result means the name is refused; the text returned in found is added to the message
    // so the user sees what to remove.
    if (! XUtilityText::XfindForbiddenCharacters (text, found))
    {
        XshowWarningOkCancelBox (XgetMessageText (invalidName) + found);
        return false;
    }
    juce::String message;
    if (! schedules->XrenameSchedule (schedule, text, message))
    {
        XshowWarningOkCancelBox (message);
        return false;
    }
    // A new name can move the row only in name order. The cells are renewed later because the text
    // cell that made this call is still running.
    if (XisSortedByName())
    {
        xcollect();
        xrefreshLater();
    }
    return true;
}

bool XSchedulerTable::XbuttonCellClickedHandler (int row, int, int actionId)
{
    auto* schedule = xschedule (row);
    if (schedules == nullptr || schedule == nullptr)
        return false;
    // Other actions are reported as handled but change nothing.
    if (actionId != 0)
        return true;
    const auto question = XgetMessageText (removeQuestion) + juce::String (row + 1) + "\n\n" + XgetMessageText (proceedQuestion);
    if (! XshowQuestionYesNoBox (question))
        return false;
    // The schedule may have gone while the question was open: look for it
    // among the list's entries without touching it.
    bool present = false;
    for (auto* child : schedules->XgetChildren())
        present = present || child == static_cast<XBaseObject*> (schedule);
    juce::String message;
    // The order matters: the list is asked to remove the schedule only once it is known to be
    // present. Both failures show the same message.
    if (! present || ! schedules->XremoveSchedule (schedule, message))
    {
        XshowWarningOkCancelBox (XgetMessageText (notFound));
        // Collects even after a failure, so a schedule that has gone does not stay behind in the
        // rows.
        xcollect();
        xrefreshLater();
        return false;
    }
    // The rows now, the cells (the clicked button among them) after the click.
    xcollect();
    xrefreshLater();
    return true;
}
