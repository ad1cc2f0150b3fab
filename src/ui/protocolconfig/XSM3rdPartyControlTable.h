#pragma once
#include "ui/kit/XTableCells.h"

class XEditorListResizedListener;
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
class XSM3rdPartyControlTable : public XBaseTableScreen,
                                public juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 950;
    static constexpr int XROW_HEIGHT = 22;
    static constexpr int XLABEL_HEIGHT = 80;
    static constexpr int XLIST_EXTRA = 30;
    static constexpr int XNAME_COLUMN = 2;
    static constexpr int XDELETE_COLUMN = 10;
    static constexpr int XNUM_COLUMNS = 10;
    static constexpr juce::uint32 XLABEL_COLOUR = 0xffeaeaea;
    static constexpr juce::uint32 XCHOSEN_FACE = 0xff808080;
    static constexpr juce::uint32 XOTHER_FACE = 0xffd3d3d3;
    static constexpr juce::uint32 XSELECTED_ROW_COLOUR = 0xffadd8e6;
    static constexpr juce::uint32 XODD_ROW_COLOUR = 0xffeeeeee;
    static constexpr juce::uint32 XGRID_COLOUR = 0xff808080;

    XSM3rdPartyControlTable();
    ~XSM3rdPartyControlTable() override;

    // Binds the list and the project (either may be null) and collects the
    // rows, without telling the listeners.
    void XsetContainer (XProjectThirdPartyControlContainer* list, XProjectContainer* project);
    // Collects the rows again, sizes the table and the list box, and tells the listeners.
    void XrefreshList();

    // Null and a listener already added are ignored.
    void XaddListResizedListener (XEditorListResizedListener* listener);
    void XremoveListResizedListener (XEditorListResizedListener* listener);
    int XgetNumListResizedListeners() const { return listeners.size(); }

    // Sort buttons' order: true by name (the first), false by device.
    void XsetSortByName (bool byName);
    bool XisSortedByName() const { return sortByName; }

    XProjectThirdPartyControlContainer* XgetList() const { return list; }
    const juce::Array<XProjectThirdPartyControlComponent*>& XgetRows() const { return rows; }
    juce::TableListBox& XgetTable() { return table; }
    juce::Label& XgetLabel() { return label; }
    juce::TextButton& XgetSortByNameButton() { return sortByNameButton; }
    juce::TextButton& XgetSortByDeviceButton() { return sortByDeviceButton; }
    // The text a painted cell shows (empty for the name and Delete cells and past the rows).
    juce::String XgetCellText (int row, int columnId) const;

    // --- table model -----------------------------------------------------------------------------
    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;

    // A name cell commits its text: the name rule, then the list's rename.
    bool XtextCellModifiedHandler (int row, int column, juce::String& text) override;
    // A "Delete" cell (value 0): asks, then removes the entry.
    bool XbuttonCellClickedHandler (int row, int column, int actionId) override;

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics&) override {}
    void resized() override {}

private:
    void xcollect();
    // Table (0, 0, 950, n x 22 + 110) and list box (0, 80, 950, n x 22 + 30), then the list box updated.
    void xlayOut();
    void xrefreshLater();
    XProjectThirdPartyControlComponent* xentry (int row) const;

    XProjectThirdPartyControlContainer* list = nullptr;   // not owned
    XProjectContainer* project = nullptr;                 // not owned
    juce::Array<XProjectThirdPartyControlComponent*> rows; // owned by the list
    bool sortByName = true;
    juce::Label label;
    juce::TextButton sortByNameButton;
    juce::TextButton sortByDeviceButton;
    juce::TableListBox table;
    juce::Array<XEditorListResizedListener*> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (XSM3rdPartyControlTable)
    JUCE_DECLARE_NON_COPYABLE (XSM3rdPartyControlTable)
};
