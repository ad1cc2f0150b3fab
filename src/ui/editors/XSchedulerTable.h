#pragma once
#include "ui/editors/XSiteManagerListTable.h"

class XProjectContainer;
class XProjectScheduleComponent;
class XProjectScheduleContainer;

// The project's schedule list as a table: the instructions (1050 x 60), the
// sort buttons "Sort by Name" and "Sort by Date" under them, and a 16-column
// table list box, one row per schedule in the chosen order. Every cell edit
// goes to the schedule at once (which marks itself and the project modified)
// and the row is read back from it:
//
//     1 row number   2 name (text)   3 preset id + 1   4 preset name
//     5-9 start year, month, day, hour, minute (combos, local time)
//     10 recurrence   11-15 the end's fields ("N/A" and disabled for "One Time")
//     16 "Delete"
//
// Combo item ids: the year, the month 1..12, the day, hour + 1, minute + 1,
// type + 1; "N/A" is 9999 and cannot be chosen. A new start or end keeps the
// other fields, with seconds and milliseconds 0; a day past the month's end
// runs on into the next month.
//
// Size: 1050 wide, 22 pixels a row plus 110; the shared list-table
// behaviour (sort buttons, stripes, resize listeners, renewing the cells
// after a cell's own call) is XSiteManagerListTable's. Message thread only.
class XSchedulerTable : public XSiteManagerListTable
{
public:
    static constexpr int XWIDTH = 1050;
    static constexpr int XLABEL_HEIGHT = 60;
    static constexpr int XNAME_COLUMN = 2;
    static constexpr int XTYPE_COLUMN = 10;
    static constexpr int XDELETE_COLUMN = 16;
    static constexpr int XNUM_COLUMNS = 16;

    XSchedulerTable();
    ~XSchedulerTable() override;

    // Binds the project and its schedule list (either may be null) and builds the rows.
    void XsetScheduleContainer (XProjectContainer* project, XProjectScheduleContainer* schedules);
    // Builds the rows again, sizes, repaints and tells the resize listeners.
    void XrefreshTable();
    // The row's combos read back from the schedule; by date the whole table
    // is built again instead (the order may have changed).
    void XrefreshRow (int row, XProjectScheduleComponent* schedule);

    XProjectScheduleContainer* XgetScheduleContainer() const { return schedules; }
    const juce::Array<XProjectScheduleComponent*>& XgetRows() const { return rows; }
    // "Sort by Name" and "Sort by Date" (by start date and time).
    juce::TextButton& XgetSortByNameButton() { return byNameButton; }
    juce::TextButton& XgetSortByDateButton() { return otherButton; }
    // The text a painted cell shows (columns 1 to 4; empty otherwise and past the rows).
    juce::String XgetCellText (int row, int columnId) const;

    // --- table model -----------------------------------------------------------------------------
    int getNumRows() override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;

    // A name cell: the name rules, then the list's rename.
    bool XtextCellModifiedHandler (int row, int column, juce::String& text) override;
    // A date, time or recurrence combo.
    bool XcomboCellModifiedHandler (int row, int column, int id) override;
    // "Delete" (action 0): asks, then removes the schedule.
    bool XbuttonCellClickedHandler (int row, int column, int actionId) override;

private:
    void xcollect() override;
    // Sets one row's combo cell from the schedule (9999 for an end field of a one-time schedule).
    void xshowCombo (XComboBoxTableComponent& cell, int columnId, const XProjectScheduleComponent& schedule) const;
    XProjectScheduleComponent* xschedule (int row) const;

    XProjectContainer* project = nullptr;                 // not owned
    XProjectScheduleContainer* schedules = nullptr;       // not owned
    juce::Array<XProjectScheduleComponent*> rows;         // owned by the list

    JUCE_DECLARE_NON_COPYABLE (XSchedulerTable)
};
