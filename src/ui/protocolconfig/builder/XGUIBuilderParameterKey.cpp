/*
 * Edits one key parameter definition in a row of number, name, type and default value. Return or a
 * lost focus commits a text, and a new type is written as soon as it is chosen. The definition
 * holds the state and XloadFromParameter brings it back into the widgets. The holder hears of name
 * and default changes through the listeners. The type names also serve the rows of the
 * message-processing editor.
 */
#include "ui/protocolconfig/builder/XGUIBuilderParameterKey.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "ui/kit/XMessageBoxes.h"

const juce::StringArray& XGUIBuilderParameterKey::XgetTypeNames()
{
    // The position is the value type minus 1, so type 2 is names[1]. New names belong at the end;
    // changing the order would give existing types a wrong label.
    static const juce::StringArray names {
        "Binary Data (Hex)", "Unsigned 8 bit Integer", "Unsigend 16 bit Integer", "Unsigned 32 bit Integer",
        "Unsigned 64 bit Integer", "Signed 8 bit Integer", "Signed 16 bit Integer", "Signed 32 bit Integer",
        "Signed 64 bit Integer", "Double", "Boolean (0/1)", "String", "Float 32 bit"
    };
    return names;
}

XGUIBuilderParameterKey::XGUIBuilderParameterKey (XGenericParamDefinition* definitionToEdit, bool isEditable)
    : definition (definitionToEdit), editable (isEditable)
{
    numberLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (numberLabel);
    addAndMakeVisible (nameEditor);
    addAndMakeVisible (typeSelector);
    addAndMakeVisible (defaultEditor);

    const auto& names = XgetTypeNames();
    for (int i = 0; i < names.size(); ++i)
        typeSelector.addItem (names[i], i + 2);   // type i + 1, id type + 1

    nameEditor.addListener (this);
    defaultEditor.addListener (this);
    typeSelector.addListener (this);

    XloadFromParameter();
    XupdateEditable();
    XupdateLayout();
}

XGUIBuilderParameterKey::~XGUIBuilderParameterKey()
{
    nameEditor.removeListener (this);
    defaultEditor.removeListener (this);
    typeSelector.removeListener (this);
    definition = nullptr;
}

void XGUIBuilderParameterKey::XloadFromParameter()
{
    if (definition == nullptr)
        return;
    // While this is set, comboBoxChanged ignores the selector, so loading cannot write back into
    // the definition.
    const juce::ScopedValueSetter<bool> quiet (loading, true);
    // The number shown starts at 1: id 0 appears as "1".
    numberLabel.setText (juce::String (definition->XgetID() + 1), juce::dontSendNotification);
    nameEditor.setText (definition->XgetName(), false);
    // Type 0 asks for item 1, which is not in the list, so a parameter without a type shows an
    // empty selector.
    typeSelector.setSelectedId (definition->XgetValueType() + 1, juce::dontSendNotification);
    defaultEditor.setText (definition->XgetDefault(), false);
}

void XGUIBuilderParameterKey::colourFor (juce::Component& widget, bool enabled)
{
    widget.setEnabled (enabled);
    const auto colour = juce::Colour (enabled ? enabledColour : disabledColour);
    // JUCE uses separate colour ids for the backgrounds of text editors and combo boxes, so the
    // kind of widget decides which is set.
    if (auto* editor = dynamic_cast<juce::TextEditor*> (&widget))
        editor->setColour (juce::TextEditor::backgroundColourId, colour);
    else
        widget.setColour (juce::ComboBox::backgroundColourId, colour);
}

// The widgets open step by step: the type needs a name, and the default value needs a type as
// well. The state is read from the definition, not from text still being typed.
void XGUIBuilderParameterKey::XupdateEditable()
{
    const bool hasName = definition != nullptr && definition->XgetName().isNotEmpty();
    const bool hasType = definition != nullptr && definition->XgetValueType() != 0;
    colourFor (nameEditor, editable);
    colourFor (typeSelector, editable && hasName);
    colourFor (defaultEditor, editable && hasName && hasType);
}

// Lets go of the definition so that this row can outlive it; loading, commits and type changes
// then return early.
void XGUIBuilderParameterKey::XclearModel()
{
    definition = nullptr;
    editable = false;
}

void XGUIBuilderParameterKey::XlayoutComponents()
{
    numberLabel.setBounds (0, 0, 40, 20);
    nameEditor.setBounds (60, 0, 200, 20);
    typeSelector.setBounds (280, 0, 140, 20);
    defaultEditor.setBounds (440, 0, 200, 20);
    XsetLayoutSize (660, 25);
}

void XGUIBuilderParameterKey::textEditorReturnKeyPressed (juce::TextEditor& editor) { commit (editor); }
void XGUIBuilderParameterKey::textEditorFocusLost (juce::TextEditor& editor) { commit (editor); }

void XGUIBuilderParameterKey::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    XloadFromParameter();
}

// The null test here also covers commitName and commitDefault, which use the definition directly.
void XGUIBuilderParameterKey::commit (juce::TextEditor& editor)
{
    if (definition == nullptr)
        return;
    if (&editor == &nameEditor)
        commitName();
    else if (&editor == &defaultEditor)
        commitDefault();
}

void XGUIBuilderParameterKey::commitName()
{
    // Also an unchanged name is taken and reported: the holder refreshes the
    // parameter lists of the field rows on every commit.
    definition->XsetName (nameEditor.getText());
    listeners.XnotifyParameterNameChanged();
}

void XGUIBuilderParameterKey::commitDefault()
{
    const auto text = defaultEditor.getText();
    // An unchanged text is neither checked nor reported, so merely leaving the editor does not
    // disturb the holder.
    if (text != definition->XgetDefault())
    {
        // An emptied editor asks for the type's own default, which needs no check.
        juce::String message;
        if (text.isEmpty() || definition->XvalidateValue (text, message))
        {
            definition->XsetDefaultValue (text);
            listeners.XnotifyParameterDefaultValueChanged();
        }
        else
        {
            XshowWarningOkCancelBox (message);
        }
    }
    // Tested again because a listener called above may have cleared the model. The load replaces a
    // refused text with the default still held.
    if (definition != nullptr)
        XloadFromParameter();
}

void XGUIBuilderParameterKey::comboBoxChanged (juce::ComboBox* box)
{
    if (loading || box != &typeSelector || definition == nullptr)
        return;
    const int id = typeSelector.getSelectedId();
    if (id <= 0)
        return;
    // Takes off the 1 added for the item id: item 5 is type 4, "Unsigned 32 bit Integer". The type
    // is set first so that the old default is checked against the new type.
    definition->XsetValueType (id - 1);

    // A default that no longer fits the type is dropped, after telling the user.
    juce::String message;
    if (! definition->XvalidateValue (definition->XgetDefault(), message))
    {
        XshowWarningOkCancelBox (message + "\n\nClearing old default value.");
        definition->XsetDefaultValue ({});
    }
    XloadFromParameter();
}
