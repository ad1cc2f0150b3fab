#pragma once
#include "core/Juce.h"
#include <functional>
#include <optional>

// The blocking message boxes of the application go through here, so that tests
// can answer them from a script instead of a person.
//
// Without a responder a box is a framework alert window run modally on the
// message thread (a call from another thread waits for it there): the title,
// the message, the icon, an optional text editor and the buttons left to
// right. Return chooses the first button and Escape the last one.
class XDialogs
{
public:
    enum class Kind { info, warning, question, okCancel, yesNoCancel, userInput };

    struct Request
    {
        Kind kind = Kind::info;
        juce::String title;
        juce::String message;

        // The icon; by default question for the asking kinds, warning for
        // warning, information for info and userInput.
        std::optional<juce::MessageBoxIconType> icon;
        // The captions left to right; empty gives the English captions of the
        // kind ("OK"; "OK", "Cancel"; "Yes", "No"; "Yes", "No", "Cancel").
        juce::StringArray buttons;

        // userInput only: the editor "UserInput" shows this text (every
        // character as U+2022 when password is set). When the box ends with
        // result 1, the editor's text is written to *editedText.
        juce::String text;
        bool password = false;
        juce::String* editedText = nullptr;
    };

    // The editor's name in a userInput box.
    static constexpr const char* userInputEditorName = "UserInput";

    // Shows a blocking box. The result is that of the button chosen: the last
    // button gives 0, the others 1, 2 from the left, and a single button 1.
    // So info and warning boxes give 1; okCancel: 1 OK, 0 Cancel;
    // question/yesNo: 1 yes, 0 no; yesNoCancel: 1 yes, 2 no, 0 cancel;
    // userInput: 1 OK, 0 Cancel.
    static int XshowMessageBox (const Request& request);

    static void XshowInfo (const juce::String& title, const juce::String& message);
    static void XshowWarning (const juce::String& title, const juce::String& message);
    static bool XaskOkCancel (const juce::String& title, const juce::String& message);
    static bool XaskYesNo (const juce::String& title, const juce::String& message);
    static int XaskYesNoCancel (const juce::String& title, const juce::String& message);

    // What a request shows when its optional parts are left empty.
    static juce::MessageBoxIconType XgetIcon (const Request& request);
    static juce::StringArray XgetButtons (const Request& request);
    // The result of the button at the index among count buttons.
    static int XgetButtonResult (int index, int count);

    // --- seam for tests -----------------------------------------------------
    // The responder answers in place of a person, on the calling thread; for a
    // userInput box it writes the answer to *editedText itself.
    using Responder = std::function<int (const Request&)>;
    static void XsetResponder (Responder responder);
    static void XresetResponder();
};
