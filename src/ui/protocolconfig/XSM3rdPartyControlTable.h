#pragma once
#include "ui/editors/XSiteManagerListTable.h"

class XProjectContainer;
class XProjectThirdPartyControlComponent;
class XProjectThirdPartyControlContainer;

// The site manager's 3rd-party control list as a table: an information label
// with the two sort buttons over a 10-column table list box, one row per
// entry of the bound list in the chosen order (by name, character by
// character, or by device number). The name cell renames the entry, the
// "Delete" cell removes it after a question; both go through the list, which
// marks itself and the project modified.
//
// Size: 950 wide, 22 pixels a row plus 110 (80 for the label and buttons,
// 30 for the list box beyond its rows). A refresh tells the list-resized
// listeners that size, in the order added.
//
// The rows are the list's entries (not owned). A removal collects the rows
// at once and updates the table once the message loop comes back, as does a
// rename that reorders the rows: the cell that asked is still inside its
// call. Message thread only.
class XSM3rdPartyControlTable : public XSiteManagerListTable
{
public:
    static constexpr int XWIDTH = 950;
    static constexpr int XLABEL_HEIGHT = 80;
    static constexpr int XNAME_COLUMN = 2;
    static constexpr int XDELETE_COLUMN = 10;
    static constexpr int XNUM_COLUMNS = 10;

    XSM3rdPartyControlTable();
    ~XSM3rdPartyControlTable() override;

    // Binds the list and the project (either may be null) and collects the
    // rows, without telling the listeners.
    void XsetContainer (XProjectThirdPartyControlContainer* list, XProjectContainer* project);
    // Collects the rows again, sizes the table and the list box, and tells the listeners.
    void XrefreshList();

    XProjectThirdPartyControlContainer* XgetList() const { return list; }
    const juce::Array<XProjectThirdPartyControlComponent*>& XgetRows() const { return rows; }
    // Sort buttons: by name (the first), by device.
    juce::TextButton& XgetSortByNameButton() { return byNameButton; }
    juce::TextButton& XgetSortByDeviceButton() { return otherButton; }
    // The text a painted cell shows (empty for the name and Delete cells and past the rows).
    juce::String XgetCellText (int row, int columnId) const;

    // --- table model -----------------------------------------------------------------------------
    int getNumRows() override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;

    // A name cell commits its text: the name rule, then the list's rename.
    bool XtextCellModifiedHandler (int row, int column, juce::String& text) override;
    // A "Delete" cell (value 0): asks, then removes the entry.
    bool XbuttonCellClickedHandler (int row, int column, int actionId) override;

private:
    void xcollect() override;
    XProjectThirdPartyControlComponent* xentry (int row) const;

    XProjectThirdPartyControlContainer* list = nullptr;   // not owned
    XProjectContainer* project = nullptr;                 // not owned
    juce::Array<XProjectThirdPartyControlComponent*> rows; // owned by the list
    JUCE_DECLARE_NON_COPYABLE (XSM3rdPartyControlTable)
};
