#pragma once
#include "core/Juce.h"
#include "ui/kit/XTextEditor.h"
#include <array>

class XControlBaseComponent;
class XDialogScreenListener;

// The screen of the 3rd-party control naming dialog: the name under which
// other makers' controllers reach the single own-DSP parameter of one control
// (stored in the parameter's DSP module, unique within the module's device),
// and eight read-only properties of that parameter.
//
// The name editor checks each change (XcheckThirdPartyControlName) and puts
// the stored name back after a refusal; Return asks the dialog to act as Ok
// (code 0) when the name is free on the device; Escape restores the stored
// name. XapplyName creates, renames or (an empty editor) removes the name.
//
// 580 x 330 when made; a binding sets the height to 325. Message thread only.
class XConsole3rdPartyControlConfigScreen : public juce::Component,
                                            public juce::TextEditor::Listener
{
public:
    static constexpr juce::uint32 XBACKGROUND_COLOUR = 0xffbfc6cd;
    static constexpr juce::uint32 XSECTION_COLOUR = 0xffdddddd;
    static constexpr juce::uint32 XHEADING_COLOUR = 0xff5d5d5d;
    static constexpr int XNAME_SECTION_TOP = 10;
    static constexpr int XPROPERTY_SECTION_TOP = 75;
    static constexpr int XNUM_FIELDS = 8;
    // The code that asks the dialog to act as its Ok button.
    static constexpr int XCODE_OK = 0;

    // The fields in their order: data type, capability, control max and min
    // (value texts), max and min (raw), toggle and increment support.
    enum XField { XDATA_TYPE, XCAPABILITY, XCONTROL_MAX, XCONTROL_MIN, XRAW_MAX, XRAW_MIN, XTOGGLE, XINCREMENT };

    XConsole3rdPartyControlConfigScreen();
    ~XConsole3rdPartyControlConfigScreen() override;

    // Binds the control (or none): its stored name into the editor, the
    // fields filled, the height 325.
    void XsetControlObject (XControlBaseComponent* control);
    // Applies the editor's text; true only when a name was created, changed
    // or removed (each refusal shows its message and restores the stored name).
    bool XapplyName();
    // Forgets the control and empties both names.
    void XclearControlObject();

    // The dialog that is told the screen's codes (each once; not owned).
    void XaddListener (XDialogScreenListener* listener);
    void XremoveListener (XDialogScreenListener* listener);

    XControlBaseComponent* XgetControlObject() const { return control; }
    const juce::String& XgetStoredName() const { return storedName; }
    const juce::String& XgetTypedName() const { return typedName; }
    XTextEditor& XgetNameEditor() { return nameEditor; }
    juce::TextEditor& XgetField (int field) { return fields[(size_t) field]; }
    juce::Label& XgetLabel (int index) { return labels[(size_t) index]; }
    // The device's limit of names for the bound control: 100 for processor type 0, else 1000.
    int XgetNameLimit() const;

    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor&) override {}

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void xfillFields();
    void xrestoreStoredName();
    // Warning box with the message, then the stored name back into the editor.
    void xrefuse (const juce::String& message);
    void xtellListeners (int code);

    XControlBaseComponent* control = nullptr;   // not owned
    juce::String storedName;
    juce::String typedName;
    std::array<juce::Label, XNUM_FIELDS + 1> labels;
    XTextEditor nameEditor;
    std::array<juce::TextEditor, XNUM_FIELDS> fields;
    juce::Array<XDialogScreenListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyControlConfigScreen)
};
