/*
 * Asks for one line of text and keeps the answer in textValue. XsetTextInput seeds both the value
 * and the editor; typing changes the editor alone, and the value follows when Ok or Return copies
 * it or Cancel or Escape empties it. Every ending sets the value before XfinishDialog, since
 * listeners may be called inside that call.
 */
#include "ui/app/XAsyncUserInputDialog.h"
#include "text/XLocalisedText.h"
#include "ui/app/XSmallDialogLayout.h"

namespace
{
    XAsyncUserInputDialog* instanceAsyncUserInputDialog = nullptr;
}

XAsyncUserInputDialog* XAsyncUserInputDialog::XgetInstance()
{
    if (instanceAsyncUserInputDialog == nullptr)
        instanceAsyncUserInputDialog = new XAsyncUserInputDialog();
    return instanceAsyncUserInputDialog;
}

XAsyncUserInputDialog* XAsyncUserInputDialog::XgetInstanceIfExists()
{
    return instanceAsyncUserInputDialog;
}

void XAsyncUserInputDialog::XdeleteInstance()
{
    delete instanceAsyncUserInputDialog;
    instanceAsyncUserInputDialog = nullptr;
}

XAsyncUserInputDialog::XAsyncUserInputDialog()
    : editor ("UserInput"), okButton (XgetUIText (79)), cancelButton (XgetUIText (80))
{
    setName ("UserInputDialog");
    promptLabel.setJustificationType (juce::Justification::centredLeft);
    promptLabel.setFont (juce::Font (XgetStandardFontHeight()));
    promptLabel.setColour (juce::Label::textColourId, juce::Colour (XTEXT_COLOUR));
    addAndMakeVisible (promptLabel);

    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (XEDITABLE_FIELD_COLOUR));
    editor.setFont (juce::Font (XgetStandardFontHeight()));
    editor.addListener (this);
    addAndMakeVisible (editor);

    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);

    setSize (XWIDTH, XHEIGHT);
}

XAsyncUserInputDialog::~XAsyncUserInputDialog()
{
    editor.removeListener (this);
}

void XAsyncUserInputDialog::XsetTextInput (const juce::String& prompt, const juce::String& initialText)
{
    textValue = initialText;
    promptLabel.setText (prompt, juce::dontSendNotification);
    editor.setText (initialText, false);
}

void XAsyncUserInputDialog::XsetNumericInput (float fontHeight)
{
    // Must precede setSize, whose resized call lays the rows out with this height.
    rowHeight = XCOMPACT_ROW_HEIGHT;
    promptLabel.setFont (juce::Font (fontHeight));
    // JUCE applies an editor's font to text inserted later, so call this method before
    // XsetTextInput if the initial text is to have this height.
    editor.setFont (juce::Font (fontHeight));
    setSize (XCOMPACT_WIDTH, XCOMPACT_HEIGHT);
    // setSize calls resized only when the size changes; this call applies the new row height even
    // if the size was already 350 x 150.
    resized();
}

void XAsyncUserInputDialog::xdropKeyboardFocus()
{
    // The focus holder is looked up application-wide, so it need not be a child of this dialog; it
    // is null when nothing has the focus.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
}

void XAsyncUserInputDialog::textEditorReturnKeyPressed (juce::TextEditor&)
{
    textValue = editor.getText();
    xdropKeyboardFocus();
    XfinishDialog (0);
}

void XAsyncUserInputDialog::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    textValue = {};
    XfinishDialog (1);
}

void XAsyncUserInputDialog::buttonClicked (juce::Button* button)
{
    xdropKeyboardFocus();
    if (button == &okButton)
    {
        textValue = editor.getText();
        XfinishDialog (0);
        return;
    }
    // Any button other than Ok counts as Cancel.
    textValue = {};
    XfinishDialog (1);
}

void XAsyncUserInputDialog::mouseDown (const juce::MouseEvent&)
{
    xdropKeyboardFocus();
}

void XAsyncUserInputDialog::resized()
{
    const auto layout = XSmallDialogLayout::XcomputeLayout (getWidth(), getHeight(), rowHeight);
    promptLabel.setBounds (layout.prompt);
    editor.setBounds (layout.field);
    okButton.setBounds (layout.ok);
    cancelButton.setBounds (layout.cancel);
}

void XAsyncUserInputDialog::paint (juce::Graphics& g)
{
    XSmallDialogLayout::XpaintBackground (g, getWidth(), getHeight());
}
