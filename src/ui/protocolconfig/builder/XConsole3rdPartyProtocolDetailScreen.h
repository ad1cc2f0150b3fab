#pragma once
#include "protocols/generic/XDSPGenericParameterID.h"
#include "ui/kit/XTextEditor.h"
#include "ui/protocolconfig/builder/XGUIBuilderBaseComponent.h"
#include <array>
#include <memory>

class XGenericOutMessage;
class XGenericParamDefinition;
class XGenericProtocolDefinition;
class XGenericProtocolDefinitionLibrary;
class XGenericProtocolDescription;
class XGUIBuilderMessage;
class XGUIBuilderMessagePolling;
class XGUIBuilderParameterKey;
class XGUIBuilderStringLookupTable;

// The protocol page of the generic-protocol builder: one tall form showing a
// working copy of a generic protocol definition (header, transport, framing,
// key and device parameters, string tables, messages, start-up and periodic
// messages), editing it in place when editable, and saving it into the
// generic-protocol library and the user's custom protocol file.
//
//     screen.XsetProtocol (definition, editable, copy, uniqueName);
//     ... the user edits ...
//     if (screen.XsaveProtocol()) ...
//
// New parameters, tables and messages take the highest id in use + 1; the
// save makes the ids dense (parameters and tables from 0, messages from 1,
// in screen order), moves every reference along and sets a reference whose
// target is gone to none. The screen sizes itself. Message thread only.
class XConsole3rdPartyProtocolDetailScreen : public XGUIBuilderComponentListener,
                                             public juce::Component,
                                             public juce::ComboBox::Listener,
                                             public juce::Button::Listener,
                                             public juce::TextEditor::Listener
{
public:
    static constexpr juce::uint32 backgroundColour = 0xffbfc6cd;
    static constexpr juce::uint32 enabledColour = 0xffededed;
    static constexpr juce::uint32 disabledColour = 0xffaaaaaa;
    static constexpr juce::uint32 deleteColour = 0xffffc0cb;
    static constexpr juce::uint32 captionColour = 0xff808080;
    static constexpr juce::uint32 sectionColour = 0xffdddddd;
    static constexpr int minimumWidth = 1020;

    enum Section { header, transport, framing, keys, devices, tables, messages, tcpStart, tcpPeriodic, udpPeriodic, numSections };
    struct SectionArea { int top = 0; int height = 0; bool shown = false; };

    // The rows of one start-up or periodic list.
    struct PollingRows
    {
        juce::OwnedArray<XGUIBuilderMessagePolling> rows;
        juce::OwnedArray<juce::TextButton> deleteButtons;
    };

    XConsole3rdPartyProtocolDetailScreen();
    ~XConsole3rdPartyProtocolDetailScreen() override;

    // Sets the screen up for a definition: with copy a copy of it (a copy
    // of a system protocol becomes custom with a new id), without the
    // definition itself, which the screen then owns; with uniqueName the
    // NAME (or "NewProtocol") made free in the library becomes NAME and DESC.
    void XsetProtocol (XGenericProtocolDefinition* definition, bool editable, bool copy, bool uniqueName);
    // Renumbers and saves; true on success. Every outcome is told in a box.
    bool XsaveProtocol();
    // Deletes the working definition and every row; the screen is empty.
    void XclearScreen();

    void XloadValues();
    void XupdateEditable();
    void XupdateTestParameterID();
    void XrefreshKeyParameterLists();
    void XrefreshDeviceParameterLists();
    void XrefreshStringLookupTableLists();
    void XrefreshPollingMessageLists();
    // The ID of the first outgoing message in screen order; 0 when none.
    int XgetFirstOutgoingMessageID() const;
    void XlayoutScreen();
    void XcommitTextEditor (juce::TextEditor& editor);

    XGenericProtocolDefinition* XgetWorkingDefinition() const { return working.get(); }
    XGenericProtocolDefinition* XgetSourceDefinition() const { return source; }
    bool XisEditable() const { return editable; }
    const XDSPGenericParameterID& XgetTestParameterID() const { return testParameterID; }
    const SectionArea& XgetSectionArea (Section s) const { return areas[(size_t) s]; }

    // The rows and their bookkeeping, in screen order.
    const juce::OwnedArray<XGUIBuilderParameterKey>& XgetKeyRows() const { return keyRows; }
    const juce::OwnedArray<juce::TextButton>& XgetKeyDeleteButtons() const { return keyDeleteButtons; }
    const juce::Array<int>& XgetKeyNumbers() const { return keyNumbers; }
    const juce::OwnedArray<XGUIBuilderParameterKey>& XgetDeviceRows() const { return deviceRows; }
    const juce::OwnedArray<juce::TextButton>& XgetDeviceDeleteButtons() const { return deviceDeleteButtons; }
    const juce::Array<int>& XgetDeviceNumbers() const { return deviceNumbers; }
    const juce::OwnedArray<XGUIBuilderStringLookupTable>& XgetTableEditors() const { return tableEditors; }
    const juce::OwnedArray<juce::TextButton>& XgetTableDeleteButtons() const { return tableDeleteButtons; }
    const juce::Array<int>& XgetTableIds() const { return tableIds; }
    const juce::Array<XGUIBuilderMessage*>& XgetMessageEditors() const { return messageEditorList; }
    const juce::OwnedArray<juce::TextButton>& XgetCopyMessageButtons() const { return copyMessageButtons; }
    const juce::OwnedArray<juce::TextButton>& XgetDeleteMessageButtons() const { return deleteMessageButtons; }
    const juce::Array<int>& XgetMessageIds() const { return messageIds; }
    const PollingRows& XgetPollingRows (int list) const { return polling[(size_t) list]; }
    enum PollingList { startUpList = 0, tcpPeriodicList = 1, udpPeriodicList = 2 };

    // XGUIBuilderComponentListener
    void XcomponentSizeChanged() override { XlayoutScreen(); }
    void XparameterNameChanged() override;
    void XparameterDefaultValueChanged() override { XupdateTestParameterID(); }
    void XchecksumFieldChanged() override {}

    void textEditorReturnKeyPressed (juce::TextEditor& e) override { XcommitTextEditor (e); }
    void textEditorFocusLost (juce::TextEditor& e) override { XcommitTextEditor (e); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { XloadValues(); }
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;

    // The fixed widgets.
    juce::Label titleLabel { {}, "Universal Protocol Builder - Protocol Editor" };
    juce::Label nameLabel { {}, "Protocol Name" }, descriptionLabel { {}, "Protocol Description" },
        manufacturerLabel { {}, "Manufacturer" }, idLabel { {}, "Protocol ID" };
    XTextEditor nameEditor, descriptionEditor, manufacturerEditor, idEditor;
    juce::Label transportLabel { {}, "Transport Type" }, remotePortLabel { {}, "Remote Port #" },
        localPortLabel { {}, "Local UDP Port #" }, serverPortLabel { {}, "Server Port #" };
    juce::ComboBox transportSelector;
    XTextEditor remotePortEditor, localPortEditor, serverPortEditor;
    juce::ToggleButton needUDPServerToggle { "Need UDP Server" }, tcpKeepToggle { "TCP Keep Connected" };
    juce::Label frameLabel { {}, "Message Frame Format" }, startByteLabel { {}, "Start Byte" },
        stopByteLabel { {}, "Stop Byte" }, lengthLabel { {}, "Length" };
    juce::ComboBox frameSelector;
    XTextEditor startByteEditor, stopByteEditor, lengthEditor;

    juce::TextButton addKeyButton { "Add" }, addDeviceButton { "Add" };
    juce::Label keyNameCaption { {}, "Control Object Parameter Name" }, keyTypeCaption { {}, "Data Type" },
        keyDefaultCaption { {}, "Default Value" };
    juce::Label deviceNameCaption { {}, "Device Parameter Name" }, deviceTypeCaption { {}, "Data Type" },
        deviceDefaultCaption { {}, "Default Value" };
    juce::TextButton addTableButton { "Add String Conversion Table" }, addMessageButton { "Add Message" };
    juce::TextButton addStartUpButton { "Add TCP Startup Message" }, addTCPPeriodicButton { "Add TCP Periodic Message" },
        addUDPPeriodicButton { "Add UDP Periodic Message" };
    // Column captions of the three lists: message, offset or period, gap.
    std::array<std::array<juce::Label, 3>, 3> pollingCaptions;

    // The section descriptions painted above the sections.
    static const juce::StringArray& XgetSectionTexts();

private:
    static XGenericProtocolDefinitionLibrary* library();
    XGenericProtocolDescription* description() const;

    void loadRows();
    XGUIBuilderParameterKey* addParameterRow (bool key, XGenericParamDefinition* definition);
    XGUIBuilderStringLookupTable* addTableRow (class XGenericStringToValueTable* table);
    XGUIBuilderMessage* addMessageRow (class XGenericMessageDescription* message);
    void addPollingRow (int list, XGenericOutMessage* entry);
    juce::TextButton* makeRowButton (juce::OwnedArray<juce::TextButton>& list, const juce::String& caption, bool pink);

    void addParameter (bool key);
    void deleteParameter (bool key, int row);
    void addTable();
    void deleteTable (int row);
    void addMessage (const class XGenericMessageDescription* from);
    void deleteMessage (int row);
    void addPollingEntry (int list);
    void deletePollingEntry (int list, int row);

    void commitPort (juce::TextEditor& editor);
    void transportChosen();
    void frameChosen();
    void clearDanglingReferences();
    void renumber();

    int layoutParameters (bool key, int top);
    int layoutPolling (int list, int top);

    juce::OwnedArray<juce::TextButton>& deleteButtonsFor (bool key) { return key ? keyDeleteButtons : deviceDeleteButtons; }

    std::unique_ptr<XGenericProtocolDefinition> working;
    XGenericProtocolDefinition* source = nullptr;
    XDSPGenericParameterID testParameterID;
    bool editable = false;
    bool layingOut = false;
    std::array<SectionArea, numSections> areas {};

    juce::OwnedArray<XGUIBuilderParameterKey> keyRows, deviceRows;
    juce::OwnedArray<juce::TextButton> keyDeleteButtons, deviceDeleteButtons;
    juce::Array<XGenericParamDefinition*> keyDefinitions, deviceDefinitions;
    juce::Array<int> keyNumbers, deviceNumbers;
    int highestKey = -1, highestDevice = -1;

    juce::OwnedArray<XGUIBuilderStringLookupTable> tableEditors;
    juce::OwnedArray<juce::TextButton> tableDeleteButtons;
    juce::Array<int> tableIds;
    int highestTable = 0;

    juce::OwnedArray<XGUIBuilderMessage> messageEditors;
    juce::Array<XGUIBuilderMessage*> messageEditorList;   // the same editors, handed to the polling rows
    juce::OwnedArray<juce::TextButton> copyMessageButtons, deleteMessageButtons;
    juce::Array<int> messageIds;
    int highestMessage = 0;

    std::array<PollingRows, 3> polling;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyProtocolDetailScreen)
};
