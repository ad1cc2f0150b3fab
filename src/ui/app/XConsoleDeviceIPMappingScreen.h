#pragma once
#include "ui/kit/XTextEditor.h"
#include <memory>

class XDeviceGenericParameterID;
class XGenericParamDefinition;

// The content of the device control IP dialog: the address of one project
// device's control network interface and, when the device's driver lists
// device-specific parameters, one row per parameter (name, type name, value
// editor) that edits a private copy of the device's value store.
//
//     IP group          frame (50, 10, w - 100, 55), caption (55, 12, 500, 15)
//                       "Device IP" (70, 30, 100, 20), editor (175, 30, w - 245, 20)
//     parameter group   frame (50, 75, w - 100, n x 25 + 30), caption (55, 77, 400, 15)
//     row i             y = 95 + 25 i: name (70, y, 100, 20), type (175, y, 150, 20),
//                       value (345, y, w - 415, 20)
//
// The screen is n x 25 + 105 high with n rows, 65 without. An editor commits
// on Return or when it loses the focus, and every editor then shows the
// stored values again (a refused entry reverts); Escape reverts them too.
//
// Values by type code (the type of the definition):
//     1 binary      hex bytes split at blanks, tabs, CR, LF; shown "0a 1b ff"
//     2, 3, 6, 7    8- and 16-bit integers; a number outside the type's range
//                   is refused like an unconvertible entry
//     4, 5          unsigned 32- and 64-bit, read unsigned over their full
//                   range; a negative or larger number is refused
//     8, 9          signed 32- and 64-bit, clamped to their range
//     10, 13        double and float, shown in the framework's number text
//     11            boolean: any number but 0 is true; shown "1" or "0"
//     12            text, stored as typed (empty too)
// Integers are decimal: leading blanks, a sign, the digits up to the first
// other character; no digits reads 0. Types 2 to 11 and 13 are written only
// over a value of the same type at the row's index; binary (a non-empty
// text) and text go through the store's replace operations.
// Message thread only.
class XConsoleDeviceIPMappingScreen : public juce::Component,
                                      private juce::TextEditor::Listener
{
public:
    static constexpr int XIP_GROUP_TOP = 10;
    static constexpr int XPARAMETER_GROUP_TOP = 75;
    static constexpr int XROW_STEP = 25;
    static constexpr int XINVALID_ADDRESS_MESSAGE = 53;

    using XDefinitionList = juce::Array<XGenericParamDefinition*>;

    XConsoleDeviceIPMappingScreen();
    ~XConsoleDeviceIPMappingScreen() override;

    // Binds the screen to one device: the address text, the device's store
    // (copied into the edited store; may be null) and its driver's parameter
    // definitions (may be null). Rows are reused, created or deleted to match.
    void XbindDevice (const juce::String& controlIP, XDeviceGenericParameterID* store, XDefinitionList* definitions);
    // Copies the edited store over the bound one (nothing when none is bound).
    void XcopyEditedValuesToDevice();
    // Forgets the bound store and the definitions.
    void XclearBinding();

    const juce::String& XgetControlIP() const { return controlIP; }
    int XgetRowCount() const { return rowCount; }
    bool XhasParameters() const { return hasParameters; }
    XDeviceGenericParameterID& XgetEditedValues() { return *editedValues; }
    XDeviceGenericParameterID* XgetBoundValues() const { return boundValues; }

    XTextEditor& XgetIPEditor() { return ipEditor; }
    juce::Label& XgetIPLabel() { return ipLabel; }
    // The widgets of row i (null beyond the rows).
    juce::Label* XgetNameLabel (int row) const { return nameLabels[row]; }
    juce::Label* XgetTypeLabel (int row) const { return typeLabels[row]; }
    XTextEditor* XgetValueEditor (int row) const { return valueEditors[row]; }
    int XgetNumRowWidgets() const { return valueEditors.size(); }

    // Accepts the address text (see the class comment); false with the
    // warning box of message 53 for one that is refused. Then refreshes.
    bool XcommitIPText (const juce::String& text);
    // Converts the text by the row's type and writes it; false when nothing
    // was written. Then refreshes.
    bool XcommitValueText (int row, const juce::String& text);
    // Every editor shows the stored texts again.
    void XrefreshEditors();

    // The name shown for a type code ("Unknown" for 0 and unknown codes).
    static juce::String XgetTypeName (int typeCode);
    // The value at the index as the row shows it; empty when the store holds
    // no value of that type there.
    static juce::String XformatValue (const XDeviceGenericParameterID& store, int index, int typeCode);
    // Writes the text by the type code to the value at the index; false when
    // nothing was written.
    static bool XwriteValueText (XDeviceGenericParameterID& store, int index, int typeCode, const juce::String& text);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void xcommit (juce::TextEditor& editor);
    void xrebuildRows();
    int xdefinitionType (int row) const;

    juce::String controlIP;
    XDeviceGenericParameterID* boundValues = nullptr;   // not owned
    std::unique_ptr<XDeviceGenericParameterID> editedValues;
    XDefinitionList* definitions = nullptr;             // not owned
    int rowCount = 0;
    bool hasParameters = false;

    juce::Label ipLabel;
    XTextEditor ipEditor;
    juce::OwnedArray<juce::Label> nameLabels;
    juce::OwnedArray<juce::Label> typeLabels;
    juce::OwnedArray<XTextEditor> valueEditors;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDeviceIPMappingScreen)
};
