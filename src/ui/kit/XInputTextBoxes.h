#pragma once
#include "ui/kit/XPropertyInputBox.h"
#include "ui/kit/XTextEditor.h"

// The text property boxes: an XTextEditor that validates every change as it is
// typed (an invalid change is undone at once), commits on Return and on focus
// loss, and goes back to the text last set from outside on Escape.
//
// Made with background 0xffededed (0xff9a9a9a while disabled) and a plain
// font of the look-and-feel's standard text height at that moment (12 points
// times the font scale of XFontSizes).
class XBaseInputTextBox : public XPropertyInputBox,
                          public juce::TextEditor::Listener
{
public:
    static constexpr juce::uint32 enabledColour = 0xffededed;
    static constexpr juce::uint32 disabledColour = 0xff9a9a9a;

    XBaseInputTextBox();
    ~XBaseInputTextBox() override;

    XPROPERTY_BOX_PLACING (editor)
    void XsetEnabled (bool shouldBeEnabled) override;
    juce::Component* XgetComponent() override { return &editor; }
    // Reset text and last valid text become "<-->", which the editor shows.
    void XshowMixedValues() override;

    virtual bool XisValidText (const juce::String& text) = 0;
    virtual void XcommitText (juce::TextEditor& source) = 0;

    // Shows a text set from outside (reports nothing). In the mixed state it
    // shows "<-->" instead; an unchanged text is not set again unless the
    // editor was reset to "<-->". Unless the editor has the focus, the text is
    // shown from its start.
    void XsetText (const juce::String& text);

    XTextEditor& XgetEditor() { return editor; }
    const juce::String& XgetResetText() const { return resetText; }
    const juce::String& XgetLastValidText() const { return lastValidText; }

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

protected:
    XTextEditor editor;
    juce::String resetText;
    juce::String lastValidText;
};

// Edits a text; reports a String.
class XStringInputTextBox : public XBaseInputTextBox
{
public:
    bool XisValidText (const juce::String&) override { return true; }
    // Reports the editor's text when it differs from the value or the box is
    // mixed; "<-->" is never reported.
    void XcommitText (juce::TextEditor& source) override;

    // Shows the text without reporting it.
    void XsetPropertyValue (juce::String text);
    const juce::String& XgetValue() const { return value; }

protected:
    juce::String value;
};

// A string box over several lines with word wrap: Return starts a new line,
// so the value is committed only when the box loses the focus.
class XMultilineInputTextBox : public XStringInputTextBox
{
public:
    XMultilineInputTextBox();
};

// String boxes that only show the date or time they are given: every text is
// valid and nothing is ever committed.
class XDateSelectorBox : public XStringInputTextBox
{
public:
    void XcommitText (juce::TextEditor&) override {}
};

class XTimeSelectorBox : public XStringInputTextBox
{
public:
    void XcommitText (juce::TextEditor&) override {}
};
