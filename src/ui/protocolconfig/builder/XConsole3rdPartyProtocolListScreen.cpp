/*
 * Shows the generic protocols of the definition library in a table and turns button clicks into
 * events for the registered screen listeners. A reload takes the sorted ids from the library and
 * looks each one up in the definition manager; painting, cell buttons and clicks then all index
 * that protocol list by row. A click stores the protocol in the selection before the event goes
 * out, so a listener can read it during the callback. Deletion is handled here: it asks the user,
 * changes the library, writes the custom file and rebuilds the rows.
 */
#include "ui/protocolconfig/builder/XConsole3rdPartyProtocolListScreen.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    // Null when there is no manager instance, so callers test the result before using it.
    XGenericProtocolDefinitionLibrary* library()
    {
        auto* manager = XDefinitionLibraryManager::getInstance();
        return manager != nullptr ? &manager->XgetGenericProtocolLibrary() : nullptr;
    }
}

XConsole3rdPartyProtocolListScreen::XConsole3rdPartyProtocolListScreen()
{
    infoLabel.setText ("The following is a list of available protocol.\nSome are system defined protocol and some are user defined local protocol.",
                       juce::dontSendNotification);
    addAndMakeVisible (infoLabel);
    addAndMakeVisible (newButton);
    newButton.addListener (this);

    const char* headings[] = { "ID", "Name", "Description", "Manufacturer", "Type", "Edit", "Create Local Copy", "Delete" };
    const int widths[] = { 70, 180, 260, 130, 110, 80, 110, 70 };
    // Column ids run from 1 to 8 because JUCE does not accept 0 as a column id.
    for (int i = 0; i < 8; ++i)
        table.getHeader().addColumn (headings[i], i + 1, widths[i]);
    table.setModel (this);
    table.setColour (juce::ListBox::outlineColourId, juce::Colour (lineColour));
    table.setOutlineThickness (1);
    addAndMakeVisible (table);
}

XConsole3rdPartyProtocolListScreen::~XConsole3rdPartyProtocolListScreen()
{
    newButton.removeListener (this);
    // The table holds a plain pointer to its model, so it is cut loose before this object goes
    // away.
    table.setModel (nullptr);
}

void XConsole3rdPartyProtocolListScreen::XreloadProtocols()
{
    ids.clear();
    protocols.clear();
    if (auto* lib = library())
    {
        ids = lib->XgetDefinitionIDList();
        ids.sort();
        // A non-null library was reached through this manager, so the pointer needs no test of its
        // own.
        auto* manager = XDefinitionLibraryManager::getInstance();
        // An id whose definition is missing or of another type adds no protocol, so the two lists
        // can differ in length and an index into one need not match the other.
        for (int id : ids)
            if (auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (manager->XgetDefinition (id)))
                protocols.add (protocol);
    }
    table.updateContent();
    table.repaint();
}

void XConsole3rdPartyProtocolListScreen::XclearProtocols()
{
    ids.clear();
    protocols.clear();
    table.updateContent();
    table.repaint();
}

void XConsole3rdPartyProtocolListScreen::XaddScreenListener (XDialogScreenListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XConsole3rdPartyProtocolListScreen::XremoveScreenListener (XDialogScreenListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void XConsole3rdPartyProtocolListScreen::notify (int event)
{
    // Runs backwards and checks the size again, so a listener may remove itself or others during
    // the call. With three listeners, if the one at index 2 removes two, index 1 is skipped and
    // index 0 is still called.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->XdialogScreenResult (event);
}

int XConsole3rdPartyProtocolListScreen::getNumRows()
{
    // The shorter list sets the row count: 5 ids with 4 protocols give 4 rows, so each row has a
    // protocol.
    return juce::jmin (ids.size(), protocols.size());
}

void XConsole3rdPartyProtocolListScreen::paintRowBackground (juce::Graphics& g, int row, int, int, bool isSelected)
{
    if (isSelected)
        g.fillAll (juce::Colour (selectedColour));
    else if (row % 2 == 1)
        g.fillAll (juce::Colour (oddRowColour));
}

void XConsole3rdPartyProtocolListScreen::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    // The JUCE array returns null for an index out of range, which covers a repaint for a row that
    // no longer exists.
    auto* protocol = protocols[row];
    if (protocol == nullptr)
        return;
    // Painted after the row background, so a custom protocol's type cell stays pink even in a
    // selected row.
    if (column == typeColumn && protocol->XisCustom())
        g.fillAll (juce::Colour (pinkColour));

    g.setColour (juce::Colour (lineColour));
    // The half-pixel offset centres the line on the last pixel column, which keeps it one sharp
    // pixel wide.
    g.drawLine ((float) width - 0.5f, 0.0f, (float) width - 0.5f, (float) height);
    g.drawLine (0.0f, (float) height - 0.5f, (float) width, (float) height - 0.5f);

    juce::String text;
    auto justification = juce::Justification::centredLeft;
    switch (column)
    {
        case idColumn: text = juce::String (protocol->XgetID()); break;
        case nameColumn: text = protocol->XgetName(); break;
        case descriptionColumn: text = protocol->XgetDescription(); break;
        case manufacturerColumn: text = protocol->XgetManufacturer(); break;
        case typeColumn: text = protocol->XisCustom() ? "Custom Defined" : "System Defined"; break;
        // Reached for columns without a text of their own, such as Delete on a system protocol,
        // where no button is created.
        default: text = "N/A"; justification = juce::Justification::centred; break;
    }
    g.drawText (text, 2, 0, width - 4, height, justification, true);
}

// JUCE hands over ownership of the existing component, so each path either returns it or deletes
// it.
juce::Component* XConsole3rdPartyProtocolListScreen::refreshComponentForCell (int row, int column, bool,
                                                                              juce::Component* existing)
{
    auto* protocol = protocols[row];
    if (protocol == nullptr || row >= getNumRows() || column < detailsColumn || column > deleteColumn)
    {
        delete existing;
        return nullptr;
    }

    if (column == detailsColumn)
    {
        auto* cell = dynamic_cast<XButtonTableComponent*> (existing);
        // The row is fixed when a cell is built and comes back with the click, so a cell made for
        // another row cannot be reused.
        if (cell == nullptr || cell->XgetRow() != row)
        {
            delete existing;
            cell = new XButtonTableComponent (row, column, this, "Details", detailsButtonId);
        }
        // Set on reused cells too, since after a reload the same row may show a different
        // protocol.
        cell->XgetButton().setEnabled (! protocol->XisCustom());
        return cell;
    }

    // These captions depend on the protocol, so the cell is built anew each time.
    delete existing;
    if (column == copyColumn)
        return new XButtonTableComponent (row, column, this, protocol->XisCustom() ? "Edit" : "Create Copy", editButtonId);

    if (! protocol->XisCustom())
        return nullptr;
    auto* cell = new XButtonTableComponent (row, column, this, "Delete", deleteButtonId);
    cell->XsetButtonColour (juce::Colour (pinkColour));
    return cell;
}

bool XConsole3rdPartyProtocolListScreen::XbuttonCellClickedHandler (int row, int, int actionId)
{
    // "Edit" and "Create Copy" share one action id and raise the same event; only the selected
    // protocol tells a listener which case it is.
    if (actionId == detailsButtonId || actionId == editButtonId)
    {
        selected = protocols[row];
        notify (actionId == detailsButtonId ? detailsEvent : editEvent);
    }
    else if (actionId == deleteButtonId)
        deleteProtocol (row);
    return true;
}

void XConsole3rdPartyProtocolListScreen::deleteProtocol (int row)
{
    auto* protocol = protocols[row];
    if (protocol == nullptr)
        return;
    selected = protocol;
    // Copied now, because the removal and the saving below work without touching the protocol
    // pointer again.
    const int id = protocol->XgetID();
    if (! XshowQuestionOkCancelBox ("Are you sure you want to delete custom protocol \"" + protocol->XgetName() + " ("
                                    + juce::String (id) + ")\""))
        return;

    auto* lib = library();
    if (lib == nullptr)
        return;
    // Cleared before the removal so the selection does not keep pointing at a protocol the library
    // has dropped.
    selected = nullptr;
    lib->XremoveDefinitionByID (id);
    // The library keeps the removal even when the file cannot be written.
    if (! lib->XupdateCustomGenericProtocolXML())
        XshowWarningOkCancelBox ("Error saving custom XML file");
    // Runs after a failed write as well, since the rows must match the library in memory.
    XclearProtocols();
    XreloadProtocols();
}

void XConsole3rdPartyProtocolListScreen::buttonClicked (juce::Button* button)
{
    if (button != &newButton)
        return;
    // No selection goes with the new event, so a listener cannot pick up the protocol of an
    // earlier click.
    selected = nullptr;
    notify (newEvent);
}

void XConsole3rdPartyProtocolListScreen::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The label ends at w - 110, where the button begins, and at y = 60, where the table starts.
    infoLabel.setBounds (10, 10, w - 120, 50);
    newButton.setBounds (w - 110, 20, 100, 30);
    table.setBounds (10, 60, w - 20, h - 70);
}
