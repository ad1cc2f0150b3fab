#pragma once
#include "ui/kit/XTextEditor.h"
#include "ui/protocolconfig/builder/XGUIBuilderBaseComponent.h"
#include <map>

class XDSPGenericParameterID;
class XGenericMessageDescription;
class XGenericParamDefinition;
class XGUIBuilderMessageField;
class XGUIBuilderMessageProcessing;

// The editor of one message of a generic protocol: its header (id, name,
// description, direction), one field row per field and, for an incoming
// message, one processing row per rule, each with a pink "Delete" button;
// and a test area that generates an outgoing message from the test parameter
// id (its key and device values, value 0) or interprets typed hex bytes
// against an incoming one, drawing the bytes under the header. It listens to
// its own rows: a row's size change lays it out again, a checksum change
// tells every field whether the message still has a checksum field. Nothing
// given at construction is owned; the rows and their buttons are.
class XGUIBuilderMessage : public XGUIBuilderBaseComponent,
                           public juce::ComboBox::Listener,
                           public juce::Button::Listener,
                           public juce::TextEditor::Listener
{
public:
    using Numbers = juce::Array<int>;
    using Definitions = juce::Array<XGenericParamDefinition*>;

    static constexpr juce::uint32 enabledColour = 0xffededed;
    static constexpr juce::uint32 disabledColour = 0xffaaaaaa;
    static constexpr juce::uint32 deleteColour = 0xffffc0cb;
    static constexpr juce::uint32 backgroundColour = 0xffd3d3d3;
    static constexpr juce::uint32 outlineColour = 0xff555555;
    static constexpr juce::uint32 ruleColour = 0xff808080;
    static constexpr juce::uint32 evenFieldColour = 0xffadd8e6;
    static constexpr juce::uint32 matchColour = 0xff008000;
    static constexpr juce::uint32 noMatchColour = 0xffff0000;
    static constexpr juce::uint32 markColour = 0xffffc0cb;

    XGUIBuilderMessage (XGenericMessageDescription* message, XDSPGenericParameterID* testParameterID,
                        const Numbers* keyNumbers, const Definitions* keyDefinitions,
                        const Numbers* deviceNumbers, const Definitions* deviceDefinitions,
                        const Numbers* stringTableIds, bool editable);
    ~XGUIBuilderMessage() override;

    void XloadFromMessage();
    void XupdateEditable();
    // "Field 0", "Field 1", ... in row order.
    void XnumberFieldTitles();
    void XsetFieldsDirection();
    void XupdateChecksumPresence();
    void XcheckProcessingReferences();
    // Field i gets the id i; the rules follow the new ids.
    void XrenumberFields();
    void XremapKeyParameterNumbers (const std::map<int, int>& oldToNew);
    void XremapDeviceParameterNumbers (const std::map<int, int>& oldToNew);
    void XremapLookupTable (const std::map<int, int>& oldToNew);
    void XfillKeyParameterLists();
    void XfillDeviceParameterLists();
    void XfillStringLookupTableLists();
    XGenericMessageDescription* XgetMessage() const { return message; }
    // Forgets the record and the lists, drops the test buffer, deletes every row.
    void XclearRows();

    // The rows and their state.
    const juce::Array<XGUIBuilderMessageField*>& XgetFieldRows() const { return fieldRowList; }
    const juce::OwnedArray<XGUIBuilderMessageProcessing>& XgetProcessingRows() const { return processingRows; }
    const juce::OwnedArray<juce::TextButton>& XgetFieldDeleteButtons() const { return fieldDeleteButtons; }
    const juce::OwnedArray<juce::TextButton>& XgetProcessingDeleteButtons() const { return processingDeleteButtons; }
    const Numbers& XgetFieldIDs() const { return fieldIds; }
    const Numbers& XgetRuleIDs() const { return ruleIds; }
    bool XmessageHasChecksum() const { return messageHasChecksum; }
    const juce::MemoryBlock& XgetTestBuffer() const { return testBuffer; }
    const Numbers& XgetFieldByteLengths() const { return fieldByteLengths; }
    int XgetHeaderHeight() const;
    int XgetByteViewWidth() const;

    void XcomponentSizeChanged() override;
    void XchecksumFieldChanged() override;
    void XlayoutComponents() override;
    void paint (juce::Graphics&) override;

    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void textEditorReturnKeyPressed (juce::TextEditor& e) override { commitHeader (e); }
    void textEditorFocusLost (juce::TextEditor& e) override { commitHeader (e); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { XloadFromMessage(); }

    // The widgets of the header and the test area.
    juce::Label idCaption { {}, "Message ID :" }, idLabel { {}, "ID" };
    juce::Label nameCaption { {}, "Name" }, descriptionCaption { {}, "Description" };
    XTextEditor nameEditor, descriptionEditor;
    juce::ComboBox directionSelector;
    juce::Label directionLabel { {}, "Type" };
    juce::Label sourceHeading { {}, "Data Source" }, typeHeading { {}, "Field Data Type" },
        widthHeading { {}, "Field Width" };
    juce::TextButton testButton, addFieldButton { "Add Field" }, addProcessingButton { "Add Processing Proxy" };
    XTextEditor testInputEditor;

private:
    bool isIncoming() const;
    XGUIBuilderMessageField* makeFieldRow (class XGenericMessageField* field);
    void makeProcessingRow (class XGenericProcessProxy* rule);
    juce::TextButton* makeDeleteButton (juce::OwnedArray<juce::TextButton>& list);
    void addField();
    void deleteField (int row);
    void addProcessingRule();
    void deleteProcessingRule (int row);
    void runTest();
    void generateTest();
    void interpretTest();
    void commitHeader (juce::TextEditor& editor);
    void sizeChanged();

    XGenericMessageDescription* message;
    XDSPGenericParameterID* testParameterID;
    const Numbers* keyNumbers;
    const Definitions* keyDefinitions;
    const Numbers* deviceNumbers;
    const Definitions* deviceDefinitions;
    const Numbers* stringTableIds;
    bool editable;

    juce::OwnedArray<XGUIBuilderMessageField> fieldRows;
    juce::Array<XGUIBuilderMessageField*> fieldRowList;   // the same rows, handed to the processing rows
    juce::OwnedArray<juce::TextButton> fieldDeleteButtons;
    juce::OwnedArray<XGUIBuilderMessageProcessing> processingRows;
    juce::OwnedArray<juce::TextButton> processingDeleteButtons;
    Numbers fieldIds, ruleIds;
    bool messageHasChecksum = false;
    int messageChecksumType = 0;
    int lastFieldId = -1;
    int lastRuleId = -1;
    bool layingOut = false;

    juce::MemoryBlock testBuffer;
    Numbers fieldByteLengths;
    int fieldSectionY = 0;
    int processingSectionY = -1;

    JUCE_DECLARE_NON_COPYABLE (XGUIBuilderMessage)
};
