#pragma once
#include "ui/kit/XTextEditor.h"
#include "ui/protocolconfig/builder/XGUIBuilderBaseComponent.h"

class XGenericParamDefinition;

// The one-row editor of a key or device parameter definition of a generic
// protocol: number (shown from 1), name, value type and default value text.
// A committed name always tells the listeners `XparameterNameChanged`; a
// stored default tells `XparameterDefaultValueChanged`; a type change tells
// nobody. The row is 660 x 25. The definition is not owned.
class XGUIBuilderParameterKey : public XGUIBuilderBaseComponent,
                                public juce::TextEditor::Listener,
                                public juce::ComboBox::Listener
{
public:
    static constexpr juce::uint32 enabledColour = 0xffededed;
    static constexpr juce::uint32 disabledColour = 0xffaaaaaa;

    XGUIBuilderParameterKey (XGenericParamDefinition* definition, bool editable);
    ~XGUIBuilderParameterKey() override;

    // Shows the definition; tells nobody.
    void XloadFromParameter();
    // Name editor enabled when editable; type selector also needs a name;
    // default editor also needs a type. Runs once, at construction.
    void XupdateEditable();
    void XclearModel();
    XGenericParamDefinition* XgetParameter() const { return definition; }

    void XlayoutComponents() override;

    // The type names, item id = type + 1 (the unknown type 0 has none).
    static const juce::StringArray& XgetTypeNames();

    juce::Label& XgetNumberLabel() { return numberLabel; }
    XTextEditor& XgetNameEditor() { return nameEditor; }
    juce::ComboBox& XgetTypeSelector() { return typeSelector; }
    XTextEditor& XgetDefaultEditor() { return defaultEditor; }

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void comboBoxChanged (juce::ComboBox*) override;

private:
    void commit (juce::TextEditor& editor);
    void commitName();
    void commitDefault();
    static void colourFor (juce::Component& widget, bool enabled);

    XGenericParamDefinition* definition;
    bool editable;
    bool loading = false;

    juce::Label numberLabel;
    XTextEditor nameEditor;
    juce::ComboBox typeSelector;
    XTextEditor defaultEditor;
};
