#pragma once
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "ui/kit/XTextEditor.h"

class XControlBaseComponent;
class XGenericProtocolDefinition;

// The screen of the generic-protocol control dialog: the device's IP, the
// device value's range and decimals, the protocol and its four messages
// (write, write reply, read, read reply) and one row per key parameter of
// the protocol (name, value type, value). Every edit goes to a working copy
// of the control's parameter id; XapplyWorkingCopy (the dialog's "Ok")
// copies it back and completes the control's range.
//
// The rows follow the screen's own copy of the protocol's key parameter
// definitions, so that the protocol builder may save or delete protocols
// while the screen lives. The protocol list is filled when the screen is made
// and again at every binding, so that a protocol the builder saved, renamed
// or deleted since shows as it is now. Four sections at the tops 10, 75, 165 and 330; 765 x 370 when
// made, 360 + 25 x rows high once bound. Message thread only.
class XConsoleGenericControlScreen : public juce::Component,
                                     public juce::Button::Listener,
                                     public juce::TextEditor::Listener,
                                     public juce::ComboBox::Listener
{
public:
    static constexpr int XSECTION_TOPS[4] = { 10, 75, 165, 330 };
    static constexpr int XROW_PITCH = 25;
    static constexpr int XBASE_HEIGHT = 360;
    static constexpr int XNONE_PROTOCOL_ITEM = 1;   // "None" in the protocol list
    static constexpr int XNO_MESSAGE_ITEM = -1;     // "None" / "Unknown" in the message lists
    static constexpr juce::uint32 XBACKGROUND = 0xffbfc6cd;
    static constexpr juce::uint32 XFRAME_COLOUR = 0xffdddddd;
    static constexpr juce::uint32 XFIELD_COLOUR = 0xffeeeeee;
    static constexpr juce::uint32 XLABEL_COLOUR = 0xff323232;
    static constexpr juce::uint32 XHEADING_COLOUR = 0xff5d5d5d;

    // One key-parameter row: its three widgets, owned by the screen.
    struct Row
    {
        juce::Label name, type;
        XTextEditor value;
    };

    XConsoleGenericControlScreen();
    ~XConsoleGenericControlScreen() override;

    // The binding (XConsoleGenericControlDialog::XsetControlObject): the two
    // pointers, the working copy from the id (when given), the protocol's
    // messages and rows, the selections and editors, the height.
    void XsetControlObject (XControlBaseComponent* control, XDSPGenericParameterID* parameterId);

    // Copies the working copy into the bound id and completes the control's
    // range (MAX, MIN, STEP when unset), marking it modified when it did.
    // Nothing without a bound id.
    void XapplyWorkingCopy();

    // Makes, reuses or deletes the rows for the key parameters held, then lays out.
    void XbuildParameterRows();
    // Selects the working copy's decimals, protocol and messages in the lists.
    void XupdateSelections();
    // Shows the working copy's IP, range and key values in the editors.
    void XupdateValueTexts();

    XDSPGenericParameterID& XgetWorkingCopy() { return working; }
    XControlBaseComponent* XgetControlObject() const { return control; }
    XDSPGenericParameterID* XgetParameterID() const { return parameterId; }
    int XgetNumRows() const { return rows.size(); }
    Row& XgetRow (int index) { return *rows[index]; }
    // The screen's copy of the chosen protocol's key parameters.
    const juce::OwnedArray<XGenericParamDefinition>& XgetKeyParameters() const { return keyParams; }

    // The label of a value type code ("Unknown" outside 0 to 13).
    static juce::String XgetValueTypeName (int valueType);
    // The text a stored key value shows in an editor of that type: empty when
    // the store holds no value of that type at that index.
    static juce::String XformatKeyValue (const XDSPGenericParameterID& id, int index, int valueType);
    // Reads a text into key value 'index' as the type says. Returns false with
    // a message for the user when the text is refused (a number outside a
    // sized integer's range); true otherwise, also when the text changes
    // nothing (an empty binary text, a type not read).
    static bool XreadKeyValue (XDSPGenericParameterID& id, int index, int valueType, const juce::String& text,
                               juce::String& message);

    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

    // --- widgets (public for the dialog's tests, as the user sees them) ---------------------------
    juce::Label ipLabel, maxLabel, minLabel, decimalsLabel, protocolLabel;
    juce::Label writeLabel, writeReplyLabel, readLabel, readReplyLabel;
    XTextEditor ipEditor, maxEditor, minEditor;
    juce::ComboBox decimalsBox, protocolBox, writeBox, writeReplyBox, readBox, readReplyBox;

private:
    // The protocol of that id in the definition library, null when none.
    static const XGenericProtocolDefinition* xfindProtocol (int protocolId);
    // Takes a copy of the protocol's key parameters (none for null).
    void xtakeKeyParameters (const XGenericProtocolDefinition* protocol);
    // "None" (1), then every protocol of the library with a description.
    void xfillProtocolList();
    // Each message list: "None" (-1), then the protocol's messages.
    void xfillMessageLists (const XGenericProtocolDefinition& protocol);
    // Each message list: only this entry, with id -1.
    void xsetSingleMessageEntry (const juce::String& text);
    void xsizeToRows();
    void xcommitEditor (juce::TextEditor& editor);
    void xcommitRange (juce::TextEditor& editor);
    void xcommitRow (int index, const juce::String& text);
    juce::Array<juce::ComboBox*> xmessageBoxes() { return { &writeBox, &writeReplyBox, &readBox, &readReplyBox }; }

    XControlBaseComponent* control = nullptr;          // not owned
    XDSPGenericParameterID* parameterId = nullptr;     // not owned
    XDSPGenericParameterID working;
    juce::OwnedArray<XGenericParamDefinition> keyParams;
    juce::OwnedArray<Row> rows;

    JUCE_DECLARE_NON_COPYABLE (XConsoleGenericControlScreen)
};
