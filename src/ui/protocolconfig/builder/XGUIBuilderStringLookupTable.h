#pragma once
#include "ui/kit/XTableCells.h"
#include "ui/protocolconfig/builder/XGUIBuilderBaseComponent.h"

class XGenericStringToValueTable;

// Edits one string lookup table of a generic protocol: one row per entry
// (message string, internal integer, a pink "Delete" button), and
// "New Table Entry", which adds the highest integer seen so far + 1 with its
// decimal text. The editor is 560 wide and 25 pixels per row + 60 high; a
// change of rows tells its listeners `XcomponentSizeChanged`. Refused edits
// name their reason in the warning box and change nothing. The table record
// is not owned; every change goes through its editing operations.
class XGUIBuilderStringLookupTable : public XBaseTableScreen,
                                     public juce::Button::Listener
{
public:
    enum Columns { messageStringColumn = 1, internalValueColumn = 2, deleteColumn = 3 };
    static constexpr juce::uint32 deleteColour = 0xffffc0cb;

    explicit XGUIBuilderStringLookupTable (XGenericStringToValueTable* table);
    ~XGUIBuilderStringLookupTable() override;

    void XaddComponentListener (XGUIBuilderComponentListener* listener) { listeners.XaddComponentListener (listener); }
    // 560 x (rows x 25 + 60) at the current position.
    void XupdateSize();
    XGenericStringToValueTable* XgetTable() const { return table; }

    // The rows as shown: integers and texts.
    const juce::Array<int>& XgetRowKeys() const { return rowKeys; }
    const juce::StringArray& XgetRowTexts() const { return rowTexts; }

    juce::Label& XgetTitleLabel() { return titleLabel; }
    juce::TextButton& XgetNewEntryButton() { return newEntryButton; }
    juce::TableListBox& XgetTableBox() { return tableBox; }

    int getNumRows() override { return rowKeys.size(); }
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;

    bool XtextCellModifiedHandler (int row, int column, juce::String& text) override;
    bool XbuttonCellClickedHandler (int row, int column, int actionId) override;

    void buttonClicked (juce::Button*) override;
    void resized() override;

private:
    void addEntry();
    bool editText (int row, const juce::String& text);
    bool editValue (int row, const juce::String& text);
    void deleteRow (int row);
    void rowsChanged();
    static bool refuse (const juce::String& message);

    XGenericStringToValueTable* table;
    juce::Array<int> rowKeys;
    juce::StringArray rowTexts;
    int highestKey = 0;

    XGUIBuilderListenerList listeners;
    juce::Label titleLabel;
    juce::TextButton newEntryButton { "New Table Entry" };
    juce::TableListBox tableBox;

    JUCE_DECLARE_NON_COPYABLE (XGUIBuilderStringLookupTable)
};
