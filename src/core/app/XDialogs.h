#pragma once
#include "core/Juce.h"
#include <functional>

// The blocking message boxes of the application go through here, so that tests
// can answer them from a script instead of a person.
class XDialogs
{
public:
    enum class Kind { info, warning, question, okCancel, yesNoCancel };

    struct Request
    {
        Kind kind = Kind::info;
        juce::String title;
        juce::String message;
    };

    // Shows a blocking box. For info and warning boxes the result is 1;
    // okCancel: 1 OK, 0 Cancel; question/yesNo: 1 yes, 0 no;
    // yesNoCancel: 1 yes, 2 no, 0 cancel.
    static int XshowMessageBox (const Request& request);

    static void XshowInfo (const juce::String& title, const juce::String& message);
    static void XshowWarning (const juce::String& title, const juce::String& message);
    static bool XaskOkCancel (const juce::String& title, const juce::String& message);
    static bool XaskYesNo (const juce::String& title, const juce::String& message);
    static int XaskYesNoCancel (const juce::String& title, const juce::String& message);

    // --- seam for tests -----------------------------------------------------
    using Responder = std::function<int (const Request&)>;
    static void XsetResponder (Responder responder);
    static void XresetResponder();
};
