#pragma once
#include "core/Juce.h"

class XClickableLabelListener
{
public:
    virtual ~XClickableLabelListener() = default;
    // A mouse button (any) was released over the label.
    virtual void XlabelClickedCallback (const juce::MouseEvent& event) {}
    // A mouse button (any) was pressed on the label.
    virtual void XlabelPressedCallback (const juce::MouseEvent& event) {}
};

// A framework label that tells its listeners when it is pressed and released,
// e.g. a heading that shows or hides a section. The label's own handling
// (editing on a click, when enabled) runs first.
//
// Listeners are not owned, each is added once, null is refused; they are
// called newest first and one may remove itself during its call.
// Message thread only.
class XClickableLabel : public juce::Label
{
public:
    XClickableLabel();
    // With multiLineEditing, the label's editor is multi-line with word wrap
    // and Return starts a new line.
    explicit XClickableLabel (bool multiLineEditing);
    ~XClickableLabel() override;

    void XaddListener (XClickableLabelListener* listener);
    void XremoveListener (XClickableLabelListener* listener);

    bool XisMultiLineEditing() const { return multiLine; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    juce::ListenerList<XClickableLabelListener> listeners;
    const bool multiLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XClickableLabel)
};
