/*
 * Shows one message field through a row of selectors, toggles and text editors and writes the
 * user's choices back to the field record. The record holds the truth: a choice that affects other
 * widgets is stored first, and refresh then reloads, enables and lays out the row from it. While
 * the row sets its own widgets the loading flag is up, and the change handlers ignore what they
 * hear. Selector item ids are mostly the stored number plus one, since a combo box keeps id 0 for
 * "nothing selected". After XclearModel the handlers do nothing.
 */
#include "ui/protocolconfig/builder/XGUIBuilderMessageField.h"
#include "protocols/generic/XGenericMessageField.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "ui/kit/XMessageBoxes.h"

using Field = XGenericMessageField;

// Runs parallel to XgetDataTypes: name i belongs to type i, so both lists must be changed
// together. Index 1, for example, is "uint8" and type 10.
const juce::StringArray& XGUIBuilderMessageField::XgetDataTypeNames()
{
    static const juce::StringArray names {
        "Binary Data", "uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32", "int64", "double", "float",
        "boolean (True/False)", "boolean (Yes/No)", "boolean (On/off)", "ASCII", "Quoted ASCII",
        "Double Quoted ASCII", "ASCII (Hex Byte)", "ASCII (Double)", "ASCII (int32)"
    };
    return names;
}

const juce::Array<int>& XGUIBuilderMessageField::XgetDataTypes()
{
    static const juce::Array<int> types { 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 30, 31, 32, 33, 34, 35 };
    return types;
}

// Keeps the pointers without owning what they point to. The message's direction is a copy, so a
// later change must come in through XsetMessageDirection.
XGUIBuilderMessageField::XGUIBuilderMessageField (XGenericMessageField* fieldToEdit, int messageDirection,
                                                  const Numbers* keyNumberList, const Definitions* keyDefinitionList,
                                                  const Numbers* deviceNumberList,
                                                  const Definitions* deviceDefinitionList,
                                                  const Numbers* tableIdList, bool isEditable)
    : field (fieldToEdit), direction (messageDirection), keyNumbers (keyNumberList),
      keyDefinitions (keyDefinitionList), deviceNumbers (deviceNumberList),
      deviceDefinitions (deviceDefinitionList), stringTableIds (tableIdList), editable (isEditable)
{
    titleLabel.setJustificationType (juce::Justification::centred);
    for (auto* label : { &hardcodedLabel, &byteOrderLabel, &checksumLabel, &formatLabel, &stringTableLabel,
                         &terminationLabel, &readTermLabel, &writeTermLabel, &parameterLabel })
        label->setJustificationType (juce::Justification::centredRight);

    dataSourceSelector.addItem ("Hardcode Value", sourceHardcoded);
    dataSourceSelector.addItem ("Control Objet Value", sourceValue);
    dataSourceSelector.addItem ("Control Object Parameter", sourceKey);
    dataSourceSelector.addItem ("Device Parameter", sourceDeviceKey);
    dataSourceSelector.addItem ("Message Sequence Number", sourceSequence);
    dataSourceSelector.addItem ("Message Check Sum", sourceChecksum);
    dataSourceSelector.addItem ("Unknown", sourceUnknown);

    incomingSourceSelector.addItem ("Validate Incoming Value", sourceHardcoded);
    incomingSourceSelector.addItem ("General Data", sourceGeneralData);

    const auto& typeNames = XgetDataTypeNames();
    // The shift by one is needed because "Binary Data" is type 0; "uint8", type 10, becomes item
    // 11, and comboBoxChanged subtracts the one again.
    for (int i = 0; i < typeNames.size(); ++i)
        dataTypeSelector.addItem (typeNames[i], XgetDataTypes()[i] + 1);
    checksumTypeSelector.addItem ("CheckSum", checksumTypeId);
    // A hardcoded value offers just these two types, with the same shift by one.
    hardcodedTypeSelector.addItem ("Binary Data", Field::X_FIELD_BINARY + 1);
    hardcodedTypeSelector.addItem ("ASCII", Field::X_FIELD_ASCII + 1);

    widthSelector.addItem ("Variable", variableId);
    // Widths are their own item ids, without a shift, as a width of 0 is not offered.
    for (int w = 1; w <= 60; ++w)
        widthSelector.addItem (juce::String (w), w);
    // Byte 13 is shown as "0x0d" and has item id 14, so the ids run from 1 to 256.
    for (int b = 0; b < 256; ++b)
        terminationSelector.addItem (juce::String::formatted ("0x%02x", b), b + 1);

    // All children start hidden.
    for (auto* c : std::initializer_list<juce::Component*> {
             &titleLabel, &dataSourceSelector, &incomingSourceSelector, &dataTypeSelector, &checksumTypeSelector,
             &hardcodedTypeSelector, &widthSelector, &hardcodedLabel, &hardcodedEditor, &byteOrderLabel,
             &byteOrderToggle, &checksumLabel, &checksumToggle, &formatLabel, &formatEditor, &stringTableLabel,
             &stringTableSelector, &terminationLabel, &terminationSelector, &readTermLabel, &readTermToggle,
             &writeTermLabel, &writeTermToggle, &parameterLabel, &keyParameterSelector, &deviceParameterSelector })
        addChildComponent (c);

    for (auto* box : { &dataSourceSelector, &incomingSourceSelector, &dataTypeSelector, &checksumTypeSelector,
                       &hardcodedTypeSelector, &widthSelector, &stringTableSelector, &terminationSelector,
                       &keyParameterSelector, &deviceParameterSelector })
        box->addListener (this);
    hardcodedEditor.addListener (this);
    formatEditor.addListener (this);
    for (auto* toggle : { &byteOrderToggle, &checksumToggle, &readTermToggle, &writeTermToggle })
        toggle->addListener (this);

    // The selectors are filled before the field is loaded, so that its values find their items;
    // the layout comes last, when contents and enabled state are settled.
    XfillKeyParameterList();
    XfillDeviceParameterList();
    XfillStringLookupTableList();
    XloadFromField();
    XupdateEditable();
    XupdateLayout();
}

XGUIBuilderMessageField::~XGUIBuilderMessageField()
{
    for (auto* box : { &dataSourceSelector, &incomingSourceSelector, &dataTypeSelector, &checksumTypeSelector,
                       &hardcodedTypeSelector, &widthSelector, &stringTableSelector, &terminationSelector,
                       &keyParameterSelector, &deviceParameterSelector })
        box->removeListener (this);
    hardcodedEditor.removeListener (this);
    formatEditor.removeListener (this);
    for (auto* toggle : { &byteOrderToggle, &checksumToggle, &readTermToggle, &writeTermToggle })
        toggle->removeListener (this);
    XclearModel();
}

// --- lists ---------------------------------------------------------------------------------------

void XGUIBuilderMessageField::fillParameterSelector (juce::ComboBox& selector, const Definitions* definitions)
{
    selector.clear (juce::dontSendNotification);
    if (definitions != nullptr)
        for (auto* definition : *definitions)
            if (definition != nullptr && definition->XgetName().isNotEmpty() && definition->XgetID() != -1)
                selector.addItem (definition->XgetName(), definition->XgetID() + 1);
    selector.addItem ("Unknown", noneId);
}

// Selects the field's parameter, or "Unknown" in pink if the field is not of this selector's kind
// or its number is not listed. With the numbers 1, 3 and 7, parameter 3 selects item 4, while
// parameter 5 shows "Unknown". The field itself is not changed.
void XGUIBuilderMessageField::showParameterChoice (juce::ComboBox& selector, const Numbers* numbers, bool takes,
                                                   bool& pink)
{
    // Raises the loading flag for this scope and puts the former value back at the end, so it also
    // works when called during a load.
    const juce::ScopedValueSetter<bool> quiet (loading, true);
    const int number = field != nullptr ? field->XgetParamNum() : -1;
    const bool listed = numbers != nullptr && numbers->contains (number);
    pink = ! (takes && listed);
    selector.setSelectedId (pink ? noneId : number + 1, juce::dontSendNotification);
    colourFor (selector, selector.isEnabled(), pink);
}

void XGUIBuilderMessageField::XfillKeyParameterList()
{
    fillParameterSelector (keyParameterSelector, keyDefinitions);
    showParameterChoice (keyParameterSelector, keyNumbers, field != nullptr && field->XisKey(), keyPink);
}

void XGUIBuilderMessageField::XfillDeviceParameterList()
{
    fillParameterSelector (deviceParameterSelector, deviceDefinitions);
    showParameterChoice (deviceParameterSelector, deviceNumbers, field != nullptr && field->XisDeviceKey(),
                         devicePink);
}

// An id that is no longer listed shows as "None", but the field keeps it until the user chooses
// another.
void XGUIBuilderMessageField::showStringTableChoice()
{
    const juce::ScopedValueSetter<bool> quiet (loading, true);
    const int id = field != nullptr ? field->XgetStringTableID() : -1;
    const bool listed = id != -1 && stringTableIds != nullptr && stringTableIds->contains (id);
    stringTableSelector.setSelectedId (listed ? id + 1 : noneId, juce::dontSendNotification);
}

void XGUIBuilderMessageField::XfillStringLookupTableList()
{
    stringTableSelector.clear (juce::dontSendNotification);
    stringTableSelector.addItem ("None", noneId);
    if (stringTableIds != nullptr)
        for (auto id : *stringTableIds)
            if (id != -1)
                stringTableSelector.addItem (juce::String (id), id + 1);
    showStringTableChoice();
}

// --- model ---------------------------------------------------------------------------------------

void XGUIBuilderMessageField::XsetMessageDirection (int newDirection)
{
    direction = newDirection;
    XupdateEditable();
    XupdateLayout();
}

// Losing the message's checksum field changes the record too: this field stops being counted into
// a checksum. Gaining one does not set the flag again.
void XGUIBuilderMessageField::XsetMessageHasChecksum (bool hasChecksum)
{
    messageHasChecksum = hasChecksum;
    if (! hasChecksum && field != nullptr)
        field->XsetInChecksum (false);
    XupdateLayout();
}

void XGUIBuilderMessageField::XsetFieldTitle (const juce::String& title)
{
    titleText = title;
    titleLabel.setText (title, juce::dontSendNotification);
}

// Lets go of the field without deleting it. The owner calls this before the field is removed from
// the message, and later calls that check for a null field then do nothing.
void XGUIBuilderMessageField::XclearModel()
{
    field = nullptr;
    keyNumbers = nullptr;
    deviceNumbers = nullptr;
    editable = false;
}

// Key and device parameters share the field's one parameter number, so the kind is checked first:
// a device number 2 must not follow the key map. Numbers missing from the map stay unchanged.
void XGUIBuilderMessageField::XremapKeyParameterNumber (const std::map<int, int>& oldToNew)
{
    if (field == nullptr || ! field->XisKey())
        return;
    const auto it = oldToNew.find (field->XgetParamNum());
    if (it != oldToNew.end())
        field->XsetParamNum (it->second);
}

void XGUIBuilderMessageField::XremapDeviceParameterNumber (const std::map<int, int>& oldToNew)
{
    if (field == nullptr || ! field->XisDeviceKey())
        return;
    const auto it = oldToNew.find (field->XgetParamNum());
    if (it != oldToNew.end())
        field->XsetParamNum (it->second);
}

// --- user changes --------------------------------------------------------------------------------

void XGUIBuilderMessageField::refresh()
{
    XloadFromField();
    XupdateEditable();
    XupdateLayout();
}

void XGUIBuilderMessageField::sourceChosen (int item)
{
    // Read before the switch, since the setters below change the data type.
    const bool wasChecksum = field->XgetDataType() == Field::X_FIELD_CHECKSUM;
    switch (item)
    {
        case sourceKey: field->XsetAsKey(); break;
        case sourceDeviceKey: field->XsetAsDeviceKey(); break;
        case sourceValue: field->XsetAsValue(); break;
        case sourceHardcoded: field->XsetAsDefinedValue(); break;
        case sourceProxy: field->XsetAsProxy(); break;
        case sourceUDPPort: field->XsetAsDynamicUDPPort(); break;
        case sourceSequence: field->XsetAsSequenceNumber(); break;
        case sourceChecksum: field->XsetAsChecksum(); break;
        default: break;   // "Unknown": the reload shows the actual source again
    }
    // Sent when the field becomes or stops being a checksum, but not for "Unknown", which changes
    // nothing. It comes before the refresh because the listening message may in turn change this
    // field's checksum flag, which the reload should show.
    if (item != sourceUnknown && (wasChecksum || item == sourceChecksum))
        listeners.XnotifyChecksumFieldChanged();
    refresh();
}

// "General Data" is stored through the setter for a received sequence number; any other item
// leaves the field alone and the refresh shows its present state.
void XGUIBuilderMessageField::incomingSourceChosen (int item)
{
    if (item == sourceHardcoded)
        field->XsetAsValidatedDefinedValue();
    else if (item == sourceGeneralData)
        field->XsetAsReceivedSequenceNumber();
    refresh();
}

// Takes a choice only if its number is in the list. With the numbers 1 and 3, item 4 stores
// parameter 3, while item 6 means 5, so the selector falls back to "Unknown" in pink and the field
// keeps its old number.
void XGUIBuilderMessageField::parameterChosen (juce::ComboBox& selector, const Numbers* numbers, bool& pink)
{
    const int number = selector.getSelectedId() - 1;
    if (numbers == nullptr || ! numbers->contains (number))
    {
        pink = true;
        colourFor (selector, selector.isEnabled(), true);
        const juce::ScopedValueSetter<bool> quiet (loading, true);
        selector.setSelectedId (noneId, juce::dontSendNotification);
        return;
    }
    // A valid choice leaves a pink selector pink until the next load.
    if (field->XisKey() || field->XisDeviceKey())
        field->XsetParamNum (number);
}

void XGUIBuilderMessageField::terminationChosen()
{
    const int id = terminationSelector.getSelectedId();
    if (id < 1 || id > 256)
        return;
    // A toggle counts only in its own direction: an incoming message never stores the write flag
    // here, nor an outgoing one the read flag. With the toggle off, the byte is stored with both
    // flags false.
    const bool read = direction == incoming && readTermToggle.getToggleState();
    const bool write = direction == outgoing && writeTermToggle.getToggleState();
    field->XsetTerminator ((juce::uint8) (id - 1), read, write);
}

void XGUIBuilderMessageField::comboBoxChanged (juce::ComboBox* box)
{
    if (loading || field == nullptr)
        return;
    // Id 0 means that nothing is selected, for instance after the list was cleared; there is no
    // value to store.
    const int id = box->getSelectedId();
    if (id == 0)
        return;

    if (box == &dataSourceSelector)
        sourceChosen (id);
    else if (box == &incomingSourceSelector)
        incomingSourceChosen (id);
    else if (box == &dataTypeSelector || box == &checksumTypeSelector || box == &hardcodedTypeSelector)
    {
        // All three type selectors use the type plus one as item id, so one line serves them: item
        // 11 stores type 10.
        field->XsetDataType (id - 1);
        refresh();
    }
    else if (box == &widthSelector)
    {
        // "Variable" is stored as width -1 with the flag false; item 8 stores width 8 with the
        // flag true.
        if (id == variableId)
            field->XsetWidth (-1, false);
        else
            field->XsetWidth (id, true);
        refresh();
    }
    else if (box == &keyParameterSelector)
        parameterChosen (keyParameterSelector, keyNumbers, keyPink);
    else if (box == &deviceParameterSelector)
        parameterChosen (deviceParameterSelector, deviceNumbers, devicePink);
    else if (box == &stringTableSelector)
        field->XsetStringTableID (id == noneId ? -1 : id - 1);
    else if (box == &terminationSelector)
        terminationChosen();
}

// Toggles are written straight to the field without a reload of the row.
void XGUIBuilderMessageField::buttonClicked (juce::Button* button)
{
    if (loading || field == nullptr)
        return;
    const bool on = button->getToggleState();
    if (button == &readTermToggle)
    {
        // Using either termination toggle clears the other flag, even when it is switched off, so
        // the two are never both set from here.
        field->XsetReadTerm (on);
        field->XsetWriteTerm (false);
    }
    else if (button == &writeTermToggle)
    {
        field->XsetWriteTerm (on);
        field->XsetReadTerm (false);
    }
    else if (button == &byteOrderToggle)
        field->XsetByteOrderLE (on);
    else if (button == &checksumToggle)
    {
        // Ticking also copies the message's checksum type to this field; unticking leaves the type
        // as it was.
        field->XsetInChecksum (on);
        if (on)
            field->XsetChecksumType (messageChecksumType);
    }
}

void XGUIBuilderMessageField::commitHardcoded()
{
    const auto text = hardcodedEditor.getText();
    // Losing focus without a change must not parse the value again or overwrite the field's width.
    if (text == field->XgetDefinedText())
        return;
    juce::String message;
    if (! field->XvalidateValue (text, message))
    {
        // The typed text stays until the next load or Escape.
        XshowWarningOkCancelBox (message);
        return;
    }
    field->XparseDefinedValue (text);
    // The width follows the parsed bytes, so the value must be parsed first. A text that gives 3
    // bytes sets the width to 3, whatever was chosen before.
    field->XsetWidth ((int) field->XgetDefinedBytes().getSize(), true);
    refresh();
}

void XGUIBuilderMessageField::commitFormat()
{
    if (formatEditor.getText() != field->XgetStringFormat())
        field->XsetStringFormat (formatEditor.getText());
}

void XGUIBuilderMessageField::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return commits by the same path as losing focus, including its checks for loading and a null
    // field.
    textEditorFocusLost (editor);
}

void XGUIBuilderMessageField::textEditorFocusLost (juce::TextEditor& editor)
{
    if (loading || field == nullptr)
        return;
    if (&editor == &hardcodedEditor)
        commitHardcoded();
    else if (&editor == &formatEditor)
        commitFormat();
}

void XGUIBuilderMessageField::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Puts the stored values back in place of the typed text; nothing is written to the field.
    XloadFromField();
}
