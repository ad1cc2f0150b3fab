/*
 * Adds press and release callbacks to a label, and an optional multi-line editor.
 */
#include "ui/kit/XClickableLabel.h"

XClickableLabel::XClickableLabel() : XClickableLabel (false) {}

XClickableLabel::XClickableLabel (bool multiLineEditing)
    : juce::Label ({}, {}), multiLine (multiLineEditing)
{
}

XClickableLabel::~XClickableLabel() = default;

void XClickableLabel::XaddListener (XClickableLabelListener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void XClickableLabel::XremoveListener (XClickableLabelListener* listener)
{
    listeners.remove (listener);
}

void XClickableLabel::mouseDown (const juce::MouseEvent& e)
{
    juce::Label::mouseDown (e);
    listeners.call ([&e] (XClickableLabelListener& l) { l.XlabelPressedCallback (e); });
}

void XClickableLabel::mouseUp (const juce::MouseEvent& e)
{
    // The label goes first: where a single click starts editing, the editor is already open when
    // the listeners are called.
    juce::Label::mouseUp (e);
    listeners.call ([&e] (XClickableLabelListener& l) { l.XlabelClickedCallback (e); });
}

juce::TextEditor* XClickableLabel::createEditorComponent()
{
    // The framework calls this when editing starts and owns the editor returned; the base sets up
    // its font and colours, and only the line handling is changed here.
    auto* editor = juce::Label::createEditorComponent();
    if (multiLine && editor != nullptr)
    {
        editor->setMultiLine (true, true);
        editor->setReturnKeyStartsNewLine (true);
    }
    return editor;
}
