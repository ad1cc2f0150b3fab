#pragma once
#include "ui/app/XBaseDialog.h"
#include "ui/kit/XTableCells.h"

class XGenericProtocolDefinition;

// The first page of the generic-protocol builder: every generic protocol of
// the library, ids ascending, one row each (id, name, description, maker,
// system or custom, and the buttons "Details", "Edit" or "Create Copy", and
// "Delete" for a custom protocol), and "Create New Protocol". The buttons
// tell the screen's listeners, newest first, an event code: 5 details, 6 edit
// or copy, 7 new. "Delete" asks, then removes the protocol from the library
// and rewrites the user's custom protocol file. The definitions are not
// owned. Message thread only.
class XConsole3rdPartyProtocolListScreen : public XBaseTableScreen,
                                           public juce::Button::Listener
{
public:
    enum Columns { idColumn = 1, nameColumn, descriptionColumn, manufacturerColumn, typeColumn, detailsColumn,
                   copyColumn, deleteColumn };
    enum ButtonIds { deleteButtonId = 0, detailsButtonId = 1, editButtonId = 2 };
    enum Events { detailsEvent = 5, editEvent = 6, newEvent = 7 };

    static constexpr juce::uint32 selectedColour = 0xffadd8e6;
    static constexpr juce::uint32 oddRowColour = 0xffeeeeee;
    static constexpr juce::uint32 lineColour = 0xff808080;
    static constexpr juce::uint32 pinkColour = 0xffffc0cb;

    XConsole3rdPartyProtocolListScreen();
    ~XConsole3rdPartyProtocolListScreen() override;

    // Fills the lists from the generic-protocol library.
    void XreloadProtocols();
    void XclearProtocols();
    XGenericProtocolDefinition* XgetSelectedProtocol() const { return selected; }

    // Not owned; each once.
    void XaddScreenListener (XDialogScreenListener* listener);
    void XremoveScreenListener (XDialogScreenListener* listener);

    const juce::Array<int>& XgetProtocolIds() const { return ids; }
    const juce::Array<XGenericProtocolDefinition*>& XgetProtocols() const { return protocols; }

    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;
    bool XbuttonCellClickedHandler (int row, int column, int actionId) override;

    void buttonClicked (juce::Button*) override;
    void resized() override;

    juce::Label infoLabel;
    juce::TextButton newButton { "Create New Protocol" };
    juce::TableListBox table;

private:
    void notify (int event);
    void deleteProtocol (int row);

    juce::Array<int> ids;
    juce::Array<XGenericProtocolDefinition*> protocols;
    XGenericProtocolDefinition* selected = nullptr;
    juce::Array<XDialogScreenListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyProtocolListScreen)
};

// The builder's device list page: empty; nothing selects it.
class XConsole3rdPartyDeviceListScreen : public juce::Component,
                                         public juce::Button::Listener
{
public:
    void buttonClicked (juce::Button*) override {}
};
