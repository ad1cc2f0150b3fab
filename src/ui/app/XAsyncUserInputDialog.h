#pragma once
#include "ui/app/XBaseDialog.h"
#include "ui/kit/XTextEditor.h"

// A line of text: a prompt, an editor, Ok or Return (result 0, the editor's
// text becomes the value) and Cancel or Escape (result 1, the value empty).
// Content 400 x 200 with rows of 25, or 350 x 150 with rows of 20 in the
// compact form for numbers. The caller fills it, launches it with its own
// dialog id and reads the text value when its result arrives.
// Message thread only.
class XAsyncUserInputDialog : public juce::Component,
                              public XBaseDialog,
                              private juce::Button::Listener,
                              private juce::TextEditor::Listener
{
public:
    static constexpr int XWIDTH = 400;
    static constexpr int XHEIGHT = 200;
    static constexpr int XROW_HEIGHT = 25;
    static constexpr int XCOMPACT_WIDTH = 350;
    static constexpr int XCOMPACT_HEIGHT = 150;
    static constexpr int XCOMPACT_ROW_HEIGHT = 20;

    static XAsyncUserInputDialog* XgetInstance();
    static XAsyncUserInputDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XAsyncUserInputDialog();
    ~XAsyncUserInputDialog() override;

    // The initial text becomes the value and the editor's text; the prompt is set.
    void XsetTextInput (const juce::String& prompt, const juce::String& initialText);
    // The compact form: 350 x 150, rows of 20, prompt and editor fonts of the height.
    void XsetNumericInput (float fontHeight);

    const juce::String& XgetTextValue() const { return textValue; }
    int XgetRowHeight() const { return rowHeight; }

    juce::Component* XgetContent() override { return this; }

    juce::Label& XgetPromptLabel() { return promptLabel; }
    XTextEditor& XgetEditor() { return editor; }
    juce::TextButton& XgetOkButton() { return okButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    // A press on the background takes the keyboard focus from its holder.
    void mouseDown (const juce::MouseEvent& e) override;

private:
    void buttonClicked (juce::Button* button) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override {}

    static void xdropKeyboardFocus();

    juce::Label promptLabel;
    XTextEditor editor;
    juce::TextButton okButton;
    juce::TextButton cancelButton;
    juce::String textValue;
    int rowHeight = XROW_HEIGHT;

    JUCE_DECLARE_NON_COPYABLE (XAsyncUserInputDialog)
};
