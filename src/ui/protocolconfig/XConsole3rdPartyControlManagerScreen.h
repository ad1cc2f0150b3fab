#pragma once
#include "ui/kit/XTableCells.h"

class XDSP3rdPartyEntry;
class XProjectContainer;

// The project-wide list of 3rd-party control names: one row per name of every
// DSP module of the project's DSP devices, sorted by device, module, channel,
// band and parameter, in a 16-column table (columns 10 to 16 hidden until the
// user shows them from the header's menu). A name is renamed in its cell and
// removed with the row's "Delete"; "Export to MS Excel" writes the list to a
// workbook.
//
// The rows are the modules' own entries (not owned), collected when the
// project is bound and again after each removal. 920 x 530 when made.
// Message thread only.
class XConsole3rdPartyControlManagerScreen : public XBaseTableScreen,
                                             public juce::Button::Listener
{
public:
    static constexpr juce::uint32 XBACKGROUND_COLOUR = 0xffbfc6cd;
    static constexpr juce::uint32 XSELECTED_ROW_COLOUR = 0xffadd8e6;
    static constexpr juce::uint32 XODD_ROW_COLOUR = 0xffeeeeee;
    static constexpr juce::uint32 XGRID_COLOUR = 0xff808080;
    static constexpr juce::uint32 XDELETE_COLOUR = 0xffffc0cb;
    static constexpr juce::uint32 XNOTE_COLOUR = 0xff555555;
    static constexpr int XNAME_COLUMN = 7;
    static constexpr int XDELETE_COLUMN = 8;
    static constexpr int XNUM_COLUMNS = 16;

    XConsole3rdPartyControlManagerScreen();
    ~XConsole3rdPartyControlManagerScreen() override;

    // Keeps the project (or none), collects its entries, enables the export
    // button when there is one and refreshes the table.
    void XsetProject (XProjectContainer* project);

    XProjectContainer* XgetProject() const { return project; }
    const juce::Array<XDSP3rdPartyEntry*>& XgetRows() const { return rows; }
    juce::TableListBox& XgetTable() { return table; }
    juce::TextButton& XgetExportButton() { return exportButton; }
    // The text a cell shows (empty for the two cells made of components and
    // for a row past the list).
    juce::String XgetCellText (int row, int columnId) const;
    // The note above the table: message 183 with rows, else 184.
    juce::String XgetNoteText() const;

    // Writes the list as a workbook where the user chooses (Algorithms of the
    // export button); false when cancelled or not written.
    bool XexportToExcel();

    // --- table model -----------------------------------------------------------------------------
    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;

    // A name cell commits its text: the rename, refused with its message.
    bool XtextCellModifiedHandler (int row, int column, juce::String& text) override;
    // A "Delete" cell (value 0): asks, then removes the name.
    bool XbuttonCellClickedHandler (int row, int column, int actionId) override;

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void xcollect();
    XDSP3rdPartyEntry* xentry (int row) const;
    // The device (module) name is shown only when it differs from the row above.
    bool xisNewDevice (int row) const;
    bool xisNewModule (int row) const;

    XProjectContainer* project = nullptr;   // not owned
    juce::Array<XDSP3rdPartyEntry*> rows;   // owned by the modules' lists
    juce::TableListBox table;
    juce::TextButton exportButton;

    JUCE_DECLARE_WEAK_REFERENCEABLE (XConsole3rdPartyControlManagerScreen)
    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyControlManagerScreen)
};
