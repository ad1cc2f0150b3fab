#pragma once
#include "ui/kit/XTableCells.h"

class XEditorListResizedListener;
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
// Size: 1050 wide, 22 pixels a row plus 110 (80 for the instructions and
// buttons, 30 for the list box beyond its rows); a refresh tells the resize
// listeners that size. A change that may reorder or drop rows collects the
// rows at once and renews the cells once the message loop comes back (the
// cell that asked is still inside its call). Message thread only.
class XSchedulerTable : public XBaseTableScreen,
                        public juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 1050;
    static constexpr int XROW_HEIGHT = 22;
    static constexpr int XLABEL_HEIGHT = 60;
    static constexpr int XHEADER_HEIGHT = 80;
    static constexpr int XLIST_EXTRA = 30;
    static constexpr int XNAME_COLUMN = 2;
    static constexpr int XTYPE_COLUMN = 10;
    static constexpr int XDELETE_COLUMN = 16;
    static constexpr int XNUM_COLUMNS = 16;
    static constexpr juce::uint32 XLABEL_COLOUR = 0xffeaeaea;
    static constexpr juce::uint32 XCHOSEN_FACE = 0xff808080;
    static constexpr juce::uint32 XOTHER_FACE = 0xffd3d3d3;
    static constexpr juce::uint32 XSELECTED_ROW_COLOUR = 0xffadd8e6;
    static constexpr juce::uint32 XODD_ROW_COLOUR = 0xffeeeeee;
    static constexpr juce::uint32 XGRID_COLOUR = 0xff808080;

    XSchedulerTable();
    ~XSchedulerTable() override;

    // Binds the project and its schedule list (either may be null) and builds the rows.
    void XsetScheduleContainer (XProjectContainer* project, XProjectScheduleContainer* schedules);
    // Builds the rows again, sizes, repaints and tells the resize listeners.
    void XrefreshTable();
    // The row's combos read back from the schedule; by date the whole table
    // is built again instead (the order may have changed).
    void XrefreshRow (int row, XProjectScheduleComponent* schedule);

    void XaddListResizedListener (XEditorListResizedListener* listener);
    void XremoveListResizedListener (XEditorListResizedListener* listener);
    int XgetNumListResizedListeners() const { return listeners.size(); }

    // True by name (the first button), false by start date and time.
    void XsetSortByName (bool byName);
    bool XisSortedByName() const { return sortByName; }

    XProjectScheduleContainer* XgetScheduleContainer() const { return schedules; }
    const juce::Array<XProjectScheduleComponent*>& XgetRows() const { return rows; }
    juce::TableListBox& XgetTable() { return table; }
    juce::Label& XgetLabel() { return label; }
    juce::TextButton& XgetSortByNameButton() { return sortByNameButton; }
    juce::TextButton& XgetSortByDateButton() { return sortByDateButton; }
    // The text a painted cell shows (columns 1 to 4; empty otherwise and past the rows).
    juce::String XgetCellText (int row, int columnId) const;

    // --- table model -----------------------------------------------------------------------------
    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;

    // A name cell: the name rules, then the list's rename.
    bool XtextCellModifiedHandler (int row, int column, juce::String& text) override;
    // A date, time or recurrence combo.
    bool XcomboCellModifiedHandler (int row, int column, int id) override;
    // "Delete" (action 0): asks, then removes the schedule.
    bool XbuttonCellClickedHandler (int row, int column, int actionId) override;

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics&) override {}
    void resized() override {}

private:
    void xcollect();
    void xlayOut();
    void xrefreshLater();
    // Sets one row's combo cell from the schedule (9999 for an end field of a one-time schedule).
    void xshowCombo (XComboBoxTableComponent& cell, int columnId, const XProjectScheduleComponent& schedule) const;
    XProjectScheduleComponent* xschedule (int row) const;

    XProjectContainer* project = nullptr;                 // not owned
    XProjectScheduleContainer* schedules = nullptr;       // not owned
    juce::Array<XProjectScheduleComponent*> rows;         // owned by the list
    bool sortByName = true;
    juce::Label label;
    juce::TextButton sortByNameButton;
    juce::TextButton sortByDateButton;
    juce::TableListBox table;
    juce::Array<XEditorListResizedListener*> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (XSchedulerTable)
    JUCE_DECLARE_NON_COPYABLE (XSchedulerTable)
};
