#pragma once
#include "core/Juce.h"

class XControlBaseComponent;

// The screen of the native control string dialog: for a control bound to a
// parameter of the maker's own DSP, the message its device understands for
// writing the control's current value and the message that reads the
// parameter, as the control's first DSP proxy builds them (the older family's
// bytes as hex pairs, the current family's text message). The two editors are
// read-only but selectable, so the user can copy a string out as the help
// text says.
//
// 580 x 290 when made; a binding sizes it to 90 plus 90 for each shown section
// (the read section always with a control, the write section unless the
// parameter belongs to module type 1). Message thread only.
class XConsoleNativeControlStringScreen : public juce::Component
{
public:
    static constexpr juce::uint32 XEDITOR_BACKGROUND = 0xff9a9a9a;
    static constexpr int XHELP_TEXT = 663;
    static constexpr int XWRITE_HEADING = 661;
    static constexpr int XREAD_HEADING = 662;

    XConsoleNativeControlStringScreen();
    ~XConsoleNativeControlStringScreen() override = default;

    // Binds the control (or none) and fills the strings from its first proxy.
    void XsetControlObject (XControlBaseComponent* control);

    XControlBaseComponent* XgetControlObject() const { return control; }
    const juce::String& XgetWriteString() const { return writeString; }
    const juce::String& XgetReadString() const { return readString; }
    bool XisWriteShown() const { return writeShown; }
    bool XisReadShown() const { return readShown; }
    int XgetWriteTop() const { return writeTop; }
    int XgetReadTop() const { return readTop; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::TextEditor writeEditor, readEditor;

private:
    void xplaceSection (juce::TextEditor& editor, bool shown, int top);

    XControlBaseComponent* control = nullptr;   // not owned
    juce::String writeString, readString;
    bool writeShown = true, readShown = true;
    int writeTop = 10, readTop = 100;

    JUCE_DECLARE_NON_COPYABLE (XConsoleNativeControlStringScreen)
};
