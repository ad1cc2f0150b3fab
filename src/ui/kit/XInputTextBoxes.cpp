#include "ui/kit/XInputTextBoxes.h"
#include "ui/kit/XFontSizes.h"

XBaseInputTextBox::XBaseInputTextBox()
{
    editor.addListener (this);
    // What is typed is committed as the focus leaves, while the panel still
    // shows the objects it was typed for (not at the framework's focus-lost
    // listener call, which comes later from the message queue).
    editor.XsetFocusLostHandler ([this] { XcommitText (editor); });
    lastValidText = juce::String();
    editor.setText (lastValidText, false);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (enabledColour));
    editor.setFont (juce::Font (XFontSizes::XgetFontSizes().height12, juce::Font::plain));
}

XBaseInputTextBox::~XBaseInputTextBox()
{
    editor.removeListener (this);
}

void XBaseInputTextBox::XsetEnabled (bool b)
{
    editor.setEnabled (b);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (b ? enabledColour : disabledColour));
}

void XBaseInputTextBox::XshowMixedValues()
{
    resetText = mixedText;
    lastValidText = mixedText;
    editor.setText (mixedText);
}

void XBaseInputTextBox::XsetText (const juce::String& text)
{
    if (XisMixed())
    {
        XshowMixedValues();
        return;
    }
    if (text == lastValidText && resetText != mixedText)
        return;
    lastValidText = text;
    resetText = text;
    editor.setText (text);
    // The framework leaves the caret at the end of a new text and scrolls to
    // it, so a long value set from outside (a type name, a path) would show
    // only its end; it shows its start unless the user is in the box.
    if (! editor.hasKeyboardFocus (true))
        editor.setCaretPosition (0);
}

void XBaseInputTextBox::textEditorTextChanged (juce::TextEditor&)
{
    const auto t = editor.getText();
    if (t == mixedText)
        return;
    const auto n = t.contains (mixedText) ? t.replace (mixedText, {}) : t;
    if (n == lastValidText)
        return;
    if (XisValidText (n))
    {
        lastValidText = n;
        if (n != t)
            editor.setText (n);
    }
    else
    {
        editor.setText (lastValidText);
    }
}

void XBaseInputTextBox::textEditorReturnKeyPressed (juce::TextEditor&)
{
    XcommitText (editor);
}

void XBaseInputTextBox::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    editor.setText (resetText);
}

void XStringInputTextBox::XcommitText (juce::TextEditor& source)
{
    const auto t = source.getText();
    if (t == mixedText)
        return;
    if (t != value || XisMixed())
    {
        value = t;
        XreportValue (t);
    }
}

void XStringInputTextBox::XsetPropertyValue (juce::String text)
{
    if (XisMixed())
    {
        XshowMixedValues();
        value = mixedText;
        return;
    }
    if (text == value && value != mixedText)
        return;
    value = text;
    XsetText (text);
}

XMultilineInputTextBox::XMultilineInputTextBox()
{
    editor.setMultiLine (true, true);
    editor.setReturnKeyStartsNewLine (true);
}
