#pragma once
#include "ui/kit/XTextEditor.h"
#include "ui/protocolconfig/builder/XGUIBuilderBaseComponent.h"
#include <map>

class XGenericMessageField;
class XGenericParamDefinition;

// The one-row editor of one field of a generic-protocol message: where its
// bytes come from, its data type and width, terminator, byte order, string
// lookup table, format string and checksum part. Every change is written to
// the field record at once; changes of the source, type and width selectors
// reload the row, apply the editing rules and lay it out again. A parameter
// or table that is no longer listed shows "Unknown" on pink and leaves the
// record as it is. Becoming or leaving the checksum field tells the listeners
// `XchecksumFieldChanged`. The row is 25 high; its width follows what it
// shows. Nothing given at construction is owned.
class XGUIBuilderMessageField : public XGUIBuilderBaseComponent,
                                public juce::Button::Listener,
                                public juce::TextEditor::Listener,
                                public juce::ComboBox::Listener
{
public:
    enum Direction { outgoing = 0, incoming = 1 };

    // Item ids of the selectors.
    enum SourceItem
    {
        sourceKey = 1, sourceDeviceKey = 2, sourceValue = 3, sourceHardcoded = 4, sourceProxy = 5,
        sourceUDPPort = 6, sourceSequence = 7, sourceChecksum = 8, sourceGeneralData = 9, sourceUnknown = 100
    };
    static constexpr int variableId = 1000;
    static constexpr int noneId = 1001;      // "None" and "Unknown"
    static constexpr int checksumTypeId = 101;

    static constexpr juce::uint32 enabledColour = 0xffededed;
    static constexpr juce::uint32 disabledColour = 0xffaaaaaa;
    static constexpr juce::uint32 pinkColour = 0xffffc0cb;

    using Numbers = juce::Array<int>;
    using Definitions = juce::Array<XGenericParamDefinition*>;

    XGUIBuilderMessageField (XGenericMessageField* field, int direction,
                             const Numbers* keyNumbers, const Definitions* keyDefinitions,
                             const Numbers* deviceNumbers, const Definitions* deviceDefinitions,
                             const Numbers* stringTableIds, bool editable);
    ~XGUIBuilderMessageField() override;

    // Refill one selector from the lists given at construction and show the
    // record's choice in it.
    void XfillKeyParameterList();
    void XfillDeviceParameterList();
    void XfillStringLookupTableList();

    // Every widget from the record; tells nobody.
    void XloadFromField();
    void XupdateEditable();
    void XsetMessageDirection (int direction);
    // Without a checksum field in the message CS_REQ is cleared.
    void XsetMessageHasChecksum (bool hasChecksum);
    // The CS_TYPE of the message's checksum field (the last one). A field
    // taken into the checksum with the toggle takes it too: its bytes feed
    // the checksum by its own CS_TYPE, which this row offers no choice of,
    // and a field left at the normal sum would be missing from a CRC-16 or
    // XOR checksum.
    void XsetMessageChecksumType (int type) { messageChecksumType = type; }
    void XsetFieldTitle (const juce::String& title);
    const juce::String& XgetFieldTitle() const { return titleText; }
    XGenericMessageField* XgetField() const { return field; }
    // Forgets the record, both parameter number lists and the editable flag.
    void XclearModel();
    // PARAM_NUM of a key (device) parameter field that the map names becomes
    // its new number.
    void XremapKeyParameterNumber (const std::map<int, int>& oldToNew);
    void XremapDeviceParameterNumber (const std::map<int, int>& oldToNew);

    void XlayoutComponents() override;

    // Item texts and ids of the data type selector (id = type + 1).
    static const juce::StringArray& XgetDataTypeNames();
    static const juce::Array<int>& XgetDataTypes();

    // --- the widgets, for the holder's tests and look ---------------------------------------------
    juce::Label titleLabel;
    juce::ComboBox dataSourceSelector, incomingSourceSelector;
    juce::ComboBox dataTypeSelector, checksumTypeSelector, hardcodedTypeSelector, widthSelector;
    juce::Label hardcodedLabel { {}, "Hardcoded Value :" };
    XTextEditor hardcodedEditor;
    juce::Label byteOrderLabel { {}, "Little Endian Byte Order :" };
    juce::ToggleButton byteOrderToggle;
    juce::Label checksumLabel { {}, "Include in ChcekSum :" };
    juce::ToggleButton checksumToggle;
    juce::Label formatLabel { {}, "Format String :" };
    XTextEditor formatEditor;
    juce::Label stringTableLabel { {}, "String look up table :" };
    juce::ComboBox stringTableSelector;
    juce::Label terminationLabel { {}, "Termination Byte :" };
    juce::ComboBox terminationSelector;
    juce::Label readTermLabel { {}, "Read Term Byte :" };
    juce::ToggleButton readTermToggle;
    juce::Label writeTermLabel { {}, "Write Term Byte :" };
    juce::ToggleButton writeTermToggle;
    juce::Label parameterLabel { {}, "Parameter :" };
    juce::ComboBox keyParameterSelector, deviceParameterSelector;

    void buttonClicked (juce::Button*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void comboBoxChanged (juce::ComboBox*) override;

private:
    // The field's source, as the editing and layout rules read it.
    bool hasFlagSource() const;
    bool onlyDefinedValue() const;
    bool isAsciiKind() const;
    bool isVariableWidth() const;

    void refresh();
    void sourceChosen (int item);
    void incomingSourceChosen (int item);
    void parameterChosen (juce::ComboBox& selector, const Numbers* numbers, bool& pink);
    void terminationChosen();
    void commitHardcoded();
    void commitFormat();
    void showParameterChoice (juce::ComboBox& selector, const Numbers* numbers, bool takes, bool& pink);
    void showStringTableChoice();
    void fillParameterSelector (juce::ComboBox& selector, const Definitions* definitions);
    void colourFor (juce::Component& widget, bool enabled, bool pink = false);
    void place (juce::Component& widget, int x, int width);

    XGenericMessageField* field;
    int direction;
    const Numbers* keyNumbers;
    const Definitions* keyDefinitions;
    const Numbers* deviceNumbers;
    const Definitions* deviceDefinitions;
    const Numbers* stringTableIds;
    bool editable;
    bool messageHasChecksum = false;
    int messageChecksumType = 0;
    juce::String titleText;

    bool loading = false;
    bool sourcePink = false;
    bool keyPink = false;
    bool devicePink = false;

    JUCE_DECLARE_NON_COPYABLE (XGUIBuilderMessageField)
};
