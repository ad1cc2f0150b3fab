/*
 * Turns the state of a generic-protocol field record into what its editor row shows, in three
 * separate passes over the same widgets. Loading copies the record into the selectors, editors and
 * toggles; the editing pass then sets enabled state and background colour; the layout pass decides
 * which widgets are visible and where they stand. The passes share the source predicates and the
 * pink flags, so loading has to come before colouring. None of them writes to the record.
 */
#include "protocols/generic/XGenericMessageField.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageField.h"

// Loading, the editing rules and the row layout of the field editor.

using Field = XGenericMessageField;

// The caller must have a field. A defined value and the checksum type are left out on purpose:
// they count as sources only when none of these flags is set.
bool XGUIBuilderMessageField::hasFlagSource() const
{
    return field->XisKey() || field->XisDeviceKey() || field->XisValue() || field->XisProxy()
        || field->XisDynamicUDPPort() || field->XisSequenceNumber();
}

// A source flag outranks a defined value: a key field that also carries one is still edited as a
// key.
bool XGUIBuilderMessageField::onlyDefinedValue() const
{
    return field->XhasDefinedValue() && ! hasFlagSource();
}

// Tests a range of type codes, so it relies on the ASCII types standing together in the enum; any
// type inserted between these two ends would count as ASCII.
bool XGUIBuilderMessageField::isAsciiKind() const
{
    return field->XgetDataType() >= Field::X_FIELD_ASCII && field->XgetDataType() <= Field::X_FIELD_ASCII_INT32;
}

// A width below 1 counts as variable even when the record says fixed, so a fixed width of 0
// selects the variable item and brings up the terminator widgets of an ASCII field.
bool XGUIBuilderMessageField::isVariableWidth() const
{
    return ! field->XisFixedWidth() || field->XgetWidth() < 1;
}

// Grey wins over pink, so a warning shows only while the widget takes edits. Toggles match neither
// cast and change only their enabled state.
void XGUIBuilderMessageField::colourFor (juce::Component& widget, bool enabled, bool pink)
{
    widget.setEnabled (enabled);
    const auto colour = juce::Colour (! enabled ? disabledColour : (pink ? pinkColour : enabledColour));
    if (auto* editor = dynamic_cast<juce::TextEditor*> (&widget))
        editor->setColour (juce::TextEditor::backgroundColourId, colour);
    else if (dynamic_cast<juce::ComboBox*> (&widget) != nullptr)
        widget.setColour (juce::ComboBox::backgroundColourId, colour);
}

void XGUIBuilderMessageField::XloadFromField()
{
    if (field == nullptr)
        return;
    // Stays true until this method returns and then goes back to its earlier value, whichever way
    // the method is left.
    const juce::ScopedValueSetter<bool> quiet (loading, true);
    const auto none = juce::dontSendNotification;
    const int type = field->XgetDataType();

    const auto showDefinedValue = [&]
    {
        hardcodedEditor.setText (field->XgetDefinedText(), false);
        hardcodedTypeSelector.setSelectedId (type + 1, none);
    };

    if (direction == outgoing)
    {
        sourcePink = false;
        int item = sourceUnknown;
        // The first match wins, so the flags must be tested before the defined value and the
        // checksum type, in line with hasFlagSource(). A proxy field with a defined value loads as
        // sourceProxy, not sourceHardcoded.
        if (field->XisKey()) item = sourceKey;
        else if (field->XisDeviceKey()) item = sourceDeviceKey;
        else if (field->XisValue()) item = sourceValue;
        else if (field->XisDynamicUDPPort()) item = sourceUDPPort;
        else if (field->XisProxy()) item = sourceProxy;
        else if (field->XisSequenceNumber()) item = sourceSequence;
        else if (field->XhasDefinedValue()) item = sourceHardcoded;
        else if (type == Field::X_FIELD_CHECKSUM) item = sourceChecksum;

        if (item == sourceHardcoded)
            showDefinedValue();
        else if (item == sourceChecksum)
            checksumTypeSelector.setSelectedId (checksumTypeId, none);
        else if (item == sourceUnknown)
            sourcePink = true;
        else
            dataTypeSelector.setSelectedId (type + 1, none);
        dataSourceSelector.setSelectedId (item, none);
    }
    else
    {
        // An incoming field has two choices only: the validate flag makes it a value to compare
        // with, otherwise it is general data. The source flags are not consulted here.
        if (field->XgetValidate())
        {
            incomingSourceSelector.setSelectedId (sourceHardcoded, none);
            showDefinedValue();
        }
        else
        {
            incomingSourceSelector.setSelectedId (sourceGeneralData, none);
            dataTypeSelector.setSelectedId (type + 1, none);
        }
    }

    widthSelector.setSelectedId (isVariableWidth() ? variableId : field->XgetWidth(), none);
    showParameterChoice (keyParameterSelector, keyNumbers, field->XisKey(), keyPink);
    showParameterChoice (deviceParameterSelector, deviceNumbers, field->XisDeviceKey(), devicePink);
    // Same condition as in the layout pass, so these widgets are filled whenever they are shown.
    // The item id is the byte plus 1 because a combo box reserves id 0 for no selection: byte 0
    // selects id 1, byte 13 selects id 14.
    if (isAsciiKind() && isVariableWidth())
    {
        terminationSelector.setSelectedId (field->XgetTermByte() + 1, none);
        readTermToggle.setToggleState (field->XgetReadTerm(), none);
        writeTermToggle.setToggleState (field->XgetWriteTerm(), none);
    }
    byteOrderToggle.setToggleState (field->XisByteOrderLE(), none);
    checksumToggle.setToggleState (field->XisInChecksum(), none);
    formatEditor.setText (field->XgetStringFormat(), false);
    showStringTableChoice();
    // Repaints with the new pink flag but keeps the current enabled state, which belongs to
    // XupdateEditable().
    colourFor (dataSourceSelector, dataSourceSelector.isEnabled(), sourcePink);
}

void XGUIBuilderMessageField::XupdateEditable()
{
    // The null test comes first in noSource too, because the predicates dereference the field.
    const bool e = editable && field != nullptr;
    const bool noSource = field != nullptr && ! hasFlagSource() && ! field->XhasDefinedValue()
                       && field->XgetDataType() != Field::X_FIELD_CHECKSUM;

    colourFor (dataSourceSelector, e, noSource);
    colourFor (incomingSourceSelector, e);

    // One type selector at most takes edits.
    juce::ComboBox* typeSelector = nullptr;
    if (e)
    {
        if (direction == incoming)
            typeSelector = ! field->XgetValidate() ? &dataTypeSelector
                         : field->XhasDefinedValue() ? &hardcodedTypeSelector : nullptr;
        else if (hasFlagSource())
            typeSelector = &dataTypeSelector;
        else if (field->XhasDefinedValue())
            typeSelector = &hardcodedTypeSelector;
        else if (field->XgetDataType() == Field::X_FIELD_CHECKSUM)
            typeSelector = &checksumTypeSelector;
    }
    // With no selector chosen the comparison fails for all three, which disables them together.
    for (auto* box : { &dataTypeSelector, &hardcodedTypeSelector, &checksumTypeSelector })
        colourFor (*box, box == typeSelector);

    const int type = field != nullptr ? field->XgetDataType() : -1;
    const bool widthType = type == Field::X_FIELD_BINARY || isAsciiKind();
    // Only binary and ASCII types have a width to choose. A validated incoming field keeps it
    // locked.
    colourFor (widthSelector, e && widthType && (direction == outgoing || ! field->XgetValidate()));

    // The validated value of an incoming message is its defined value too.
    const bool definedSource = field != nullptr
        && (direction == incoming ? field->XgetValidate() : onlyDefinedValue());
    colourFor (hardcodedEditor, e && definedSource);

    // These flags were handed to showParameterChoice() during loading, so colouring before a load
    // would use old ones.
    colourFor (keyParameterSelector, e, keyPink);
    colourFor (deviceParameterSelector, e, devicePink);
    for (auto* widget : std::initializer_list<juce::Component*> {
             &byteOrderToggle, &checksumToggle, &formatEditor, &stringTableSelector, &terminationSelector,
             &readTermToggle, &writeTermToggle })
        colourFor (*widget, e);
}

void XGUIBuilderMessageField::place (juce::Component& widget, int x, int width)
{
    widget.setBounds (x, 0, width, 20);
    widget.setVisible (true);
}

void XGUIBuilderMessageField::XlayoutComponents()
{
    // Everything is hidden first, so a widget left over from another source or type disappears
    // unless this pass places it again.
    for (auto* child : getChildren())
        child->setVisible (false);
    if (field == nullptr)
        return;

    place (titleLabel, 0, 80);

    const bool validate = field->XgetValidate();
    // x is the left edge of the next free slot. Each group adds its own width plus a gap, so
    // hidden groups leave no hole. An outgoing fixed-width key of a non-ASCII type has its width
    // box at 410, the parameter label at 500 and its selector at 600; with the checksum toggle the
    // row ends at 900.
    int x = 100;
    if (direction == outgoing)
    {
        juce::ComboBox* typeSelector = &dataTypeSelector;   // also a field without any source, disabled
        if (! hasFlagSource() && field->XhasDefinedValue())
            typeSelector = &hardcodedTypeSelector;
        else if (! hasFlagSource() && field->XgetDataType() == Field::X_FIELD_CHECKSUM)
            typeSelector = &checksumTypeSelector;
        // The type selectors share this slot, so exactly one of them may be placed.
        place (*typeSelector, 100, 120);
        place (dataSourceSelector, 240, 150);
        x = 410;
    }
    else if (direction == incoming)
    {
        place (validate ? hardcodedTypeSelector : dataTypeSelector, 100, 120);
        place (incomingSourceSelector, 240, 150);
        x = 410;
    }

    place (widthSelector, x, 70);
    x += 90;

    if ((direction == outgoing && onlyDefinedValue()) || (direction == incoming && validate))
    {
        place (hardcodedLabel, x, 100);
        place (hardcodedEditor, x + 100, 200);
        x += 320;
    }

    // Only one parameter selector fits the slot; the key one wins if both flags are set.
    if (direction == outgoing && (field->XisKey() || field->XisDeviceKey()))
    {
        place (parameterLabel, x, 100);
        place (field->XisKey() ? keyParameterSelector : deviceParameterSelector, x + 100, 120);
        x += 240;
    }

    const bool ascii = isAsciiKind();
    if (ascii && isVariableWidth())
    {
        place (terminationLabel, x, 120);
        place (terminationSelector, x + 120, 70);
        x += 210;
        if (direction == incoming)
        {
            place (readTermLabel, x, 120);
            place (readTermToggle, x + 120, 20);
        }
        else if (direction == outgoing)
        {
            place (writeTermLabel, x, 120);
            place (writeTermToggle, x + 120, 20);
        }
        // Both directions advance equally, since the read and write toggles take the same space.
        x += 160;
    }

    if (field->XisValue())
    {
        place (byteOrderLabel, x, 140);
        place (byteOrderToggle, x + 140, 20);
        x += 180;
        if (ascii)
        {
            place (stringTableLabel, x, 100);
            place (stringTableSelector, x + 100, 100);
            x += 220;
            // The format string is offered only while no lookup table is chosen, which the record
            // marks with table id -1.
            if (direction == outgoing && field->XgetStringTableID() == -1)
            {
                place (formatLabel, x, 80);
                place (formatEditor, x + 80, 100);
                x += 200;
            }
        }
    }

    // The checksum field itself gets no toggle, as it cannot be part of its own sum.
    if (direction == outgoing && messageHasChecksum && field->XgetDataType() != Field::X_FIELD_CHECKSUM)
    {
        place (checksumLabel, x, 120);
        place (checksumToggle, x + 120, 20);
        x += 160;
    }

    XsetLayoutSize (x, 25);
}
