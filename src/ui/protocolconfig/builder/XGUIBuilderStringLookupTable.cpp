/*
 * Keeps a copy of a string table in two parallel arrays, rowKeys and rowTexts, where one index
 * means one row, and shows it through a JUCE table box that uses this object as its model. A cell
 * edit or button press arrives in a handler, is checked, goes to the table record first, and
 * changes the arrays only once the record has accepted it. Adding or deleting a row then ends in
 * rowsChanged(), which refreshes the box, resizes the editor and tells the listeners.
 */
#include "ui/protocolconfig/builder/XGUIBuilderStringLookupTable.h"
#include "core/util/XUtilityText.h"
#include "protocols/generic/XGenericStringToValueTable.h"
#include "ui/kit/XMessageBoxes.h"

XGUIBuilderStringLookupTable::XGUIBuilderStringLookupTable (XGenericStringToValueTable* tableToEdit)
    : table (tableToEdit)
{
    // A null table is accepted: the title shows -1 and the row list stays empty.
    titleLabel.setText ("Table ID : " + juce::String (table != nullptr ? table->XgetTableID() : -1),
                        juce::dontSendNotification);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (newEntryButton);
    newEntryButton.addListener (this);

    auto& header = tableBox.getHeader();
    header.addColumn ("Message String", messageStringColumn, 180, 40);
    header.addColumn ("Internal INT Value", internalValueColumn, 280, 40);
    header.addColumn ("Delete", deleteColumn, 60, 60);
    tableBox.setModel (this);
    tableBox.setColour (juce::ListBox::outlineColourId, juce::Colour (XBaseTableComponent::lineColour));
    tableBox.setOutlineThickness (1);
    addAndMakeVisible (tableBox);

    if (table != nullptr)
    {
        for (auto value : table->XgetValues())
        {
            rowKeys.add (value);
            rowTexts.add (table->XgetTextByValue (value));
            // highestKey starts at 0, so an empty table, or one with only negative integers, gets
            // 1 as its first new key; with 3 and 7 loaded the next one is 8.
            highestKey = juce::jmax (highestKey, value);
        }
    }
    tableBox.updateContent();
    XupdateSize();
}

XGUIBuilderStringLookupTable::~XGUIBuilderStringLookupTable()
{
    newEntryButton.removeListener (this);
    // The box is a member and outlives this body; detaching it here keeps its own destruction from
    // calling back into a half-destroyed model.
    tableBox.setModel (nullptr);
    table = nullptr;
}

void XGUIBuilderStringLookupTable::XupdateSize()
{
    // Three rows give 560 x 135, of which resized() leaves the box 540 x 110.
    setBounds (getX(), getY(), 560, rowKeys.size() * 25 + 60);
}

void XGUIBuilderStringLookupTable::resized()
{
    titleLabel.setBounds (10, 5, 200, 20);
    newEntryButton.setBounds (getWidth() - 110, 5, 100, 20);
    tableBox.setBounds (10, 25, getWidth() - 20, getHeight() - 25);
}

void XGUIBuilderStringLookupTable::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    if (selected)
        g.fillAll (juce::Colour (0xffadd8e6));
    else if (row % 2 == 1)
        g.fillAll (juce::Colour (0xffeeeeee));
}

void XGUIBuilderStringLookupTable::paintCell (juce::Graphics& g, int, int, int width, int height, bool)
{
    g.setColour (juce::Colour (XBaseTableComponent::lineColour));
    g.fillRect (width - 1, 0, 1, height);
    g.fillRect (0, height - 1, width, 1);
}

// JUCE hands over ownership of the existing cell: each path must either return it or delete it,
// and a null result means the cell has no component.
juce::Component* XGUIBuilderStringLookupTable::refreshComponentForCell (int row, int column, bool,
                                                                        juce::Component* existing)
{
    if (row < 0 || row >= rowKeys.size())
    {
        delete existing;
        return nullptr;
    }
    // A cell made for another row or column is made again: it carries both.
    if (auto* cell = dynamic_cast<XBaseTableComponent*> (existing))
        if (cell->XgetRow() != row || cell->XgetColumn() != column)
        {
            delete existing;
            // Cleared so that the branches below do not delete the same cell a second time.
            existing = nullptr;
        }

    switch (column)
    {
        case messageStringColumn:
        case internalValueColumn:
        {
            auto* cell = dynamic_cast<XTextEditorTableComponent*> (existing);
            if (cell == nullptr)
            {
                delete existing;
                cell = new XTextEditorTableComponent (row, column, this);
            }
            // Set on a reused cell too: after a deletion or an edit, the same row number may stand
            // for other contents.
            cell->XsetText (column == messageStringColumn ? rowTexts[row] : juce::String (rowKeys[row]));
            return cell;
        }
        case deleteColumn:
        {
            if (auto* cell = dynamic_cast<XButtonTableComponent*> (existing))
                return cell;
            delete existing;
            auto* cell = new XButtonTableComponent (row, column, this, "Delete", 0);
            cell->XsetButtonColour (juce::Colour (deleteColour));
            return cell;
        }
        default:
            delete existing;
            return nullptr;
    }
}

// Always returns false, so a caller can show the reason and reject the edit in one statement.
bool XGUIBuilderStringLookupTable::refuse (const juce::String& message)
{
    XshowWarningOkCancelBox (message);
    return false;
}

// The box reads the new row count first and the listeners are told last, so they find the new size
// already in place.
void XGUIBuilderStringLookupTable::rowsChanged()
{
    tableBox.updateContent();
    XupdateSize();
    listeners.XnotifyComponentSizeChanged();
}

void XGUIBuilderStringLookupTable::buttonClicked (juce::Button* button)
{
    if (button == &newEntryButton)
        addEntry();
}

void XGUIBuilderStringLookupTable::addEntry()
{
    // A key some row was moved to is not taken again: the next press tries
    // the same integer.
    const int key = highestKey + 1;
    if (table != nullptr && table->XaddValue (key))
    {
        rowKeys.add (key);
        rowTexts.add (juce::String (key));
        highestKey = key;
    }
    rowsChanged();
}

bool XGUIBuilderStringLookupTable::XtextCellModifiedHandler (int row, int column, juce::String& text)
{
    if (row < 0 || row >= rowKeys.size() || table == nullptr)
        return false;
    if (column == messageStringColumn)
        return editText (row, text);
    if (column == internalValueColumn)
        return editValue (row, text);
    return false;
}

bool XGUIBuilderStringLookupTable::editText (int row, const juce::String& text)
{
    if (text == rowTexts[row])
        return true;
    if (! table->XsetValueText (rowKeys[row], text))
        return refuse ("Error updating the string table");
    // Read back instead of copied from the input, so the row shows the text the record really
    // holds.
    rowTexts.set (row, table->XgetTextByValue (rowKeys[row]));
    return true;
}

bool XGUIBuilderStringLookupTable::editValue (int row, const juce::String& text)
{
    if (! XUtilityText::XisIntegerNumber (text))
        return refuse ("Value contain non-decimal characters.");
    // Read wide, so the limits are compared before anything is cut; more
    // than ten digits are beyond either limit whatever they say.
    const bool negative = text.startsWithChar ('-');
    // "-0005" leaves one digit and is read as -5; "12345678901" leaves eleven and becomes
    // 9999999999, which the upper limit below refuses.
    const auto digits = text.substring (negative ? 1 : 0).trimCharactersAtStart ("0");
    const auto number = digits.length() > 10 ? (negative ? -9999999999LL : 9999999999LL) : text.getLargeIntValue();
    // Compared as numbers, so "007" typed in the row of 7 is accepted without a change. This has
    // to come before the in-use test, which would otherwise find the row's own key.
    if (number == rowKeys[row])
        return true;
    if (number < -2147483647LL)
        return refuse ("Value cannot be less than -2147483647.");
    if (number >= 2147483648LL)
        return refuse ("Value cannot be greater than 2147483648.");
    // The two limits leave -2147483647 to 2147483647, so the cast loses nothing.
    const int value = (int) number;
    if (table->XgetValues().contains (value))
        return refuse ("Integer key already in use");
    if (! table->XchangeValue (rowKeys[row], value))
        return refuse ("Error updating the string table");
    rowKeys.set (row, value);
    return true;
}

bool XGUIBuilderStringLookupTable::XbuttonCellClickedHandler (int row, int, int actionId)
{
    // 0 is the last argument refreshComponentForCell() gives to its "Delete" buttons.
    if (actionId == 0)
        deleteRow (row);
    return true;
}

void XGUIBuilderStringLookupTable::deleteRow (int row)
{
    if (row < 0 || row >= rowKeys.size() || table == nullptr)
        return;
    if (! table->XremoveValue (rowKeys[row]))
        return;
    // Both arrays lose the same index to stay in step. highestKey is not lowered: after 7 is
    // deleted from 3 and 7, the next new entry is still 8.
    rowKeys.remove (row);
    rowTexts.remove (row);
    rowsChanged();
}
