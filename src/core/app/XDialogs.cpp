/*
 * Shows blocking message boxes and file choosers, or lets an installed responder answer instead.
 * Every box helper goes through XshowMessageBox, which picks the responder or showNative;
 * showNative moves the call to the message thread when needed, and runAlertWindow builds the
 * window. XgetIcon and XgetButtons fill in what the request leaves empty, and XgetButtonResult
 * numbers the buttons. Both responders share one lock, held only while they are copied or
 * replaced.
 */
#include "core/app/XDialogs.h"
#include <mutex>

namespace
{
    // Guards both the message and the file responder. The mutex is not recursive, so no function
    // here may call another that locks it while holding it.
    std::mutex& responderLock()
    {
        static std::mutex m;
        return m;
    }

    XDialogs::Responder& responder()
    {
        static XDialogs::Responder r;
        return r;
    }

    // Builds the alert window of a request and runs it on the message thread.
    int runAlertWindow (const XDialogs::Request& r)
    {
       #if JUCE_MODAL_LOOPS_PERMITTED
        juce::AlertWindow window (r.title, r.message, XDialogs::XgetIcon (r));
        if (r.kind == XDialogs::Kind::userInput)
        {
            window.addTextEditor (XDialogs::userInputEditorName, r.text, {}, r.password);
            if (auto* editor = window.getTextEditor (XDialogs::userInputEditorName))
            {
                // Character 0 makes the editor show the text as typed.
                editor->setPasswordCharacter (r.password ? (juce::juce_wchar) 0x2022 : 0);
                // The framework puts the box's buttons first in the keyboard
                // focus order, so the first button, not the field, took the
                // focus when the box showed and what a user typed at once went
                // nowhere. In the same place in the order as the buttons, the
                // field comes first, being above them.
                editor->setExplicitFocusOrder (1);
            }
        }

        const auto captions = XDialogs::XgetButtons (r);
        // At least 1, since XgetButtons falls back to the captions of the kind when the request
        // has none.
        const int count = captions.size();
        for (int i = 0; i < count; ++i)
        {
            const juce::KeyPress returnKey (juce::KeyPress::returnKey);
            const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);
            // With a single button, i is both 0 and count - 1, so Return and Escape both press it
            // and the result is 1.
            window.addButton (captions[i], XDialogs::XgetButtonResult (i, count),
                              i == 0 ? returnKey : juce::KeyPress(),
                              i == count - 1 ? escapeKey : juce::KeyPress());
        }
        // Escape is the last button's own key (closing the window gives 0 too).
        window.setEscapeKeyCancels (count == 0);

        const int result = window.runModalLoop();
        // On any other result the caller's string keeps its old content, so the result has to be
        // looked at before the text is used.
        if (r.kind == XDialogs::Kind::userInput && result == 1 && r.editedText != nullptr)
            *r.editedText = window.getTextEditorContents (XDialogs::userInputEditorName);
        return result;
       #else
        // Without modal loops no box can block, so the request ends at once with 0, which the
        // yes/no and OK/Cancel helpers turn into false.
        juce::ignoreUnused (r);
        return 0;
       #endif
    }

    int showNative (const XDialogs::Request& r)
    {
        // Handing over is only for other threads. They must not hold a lock that the message
        // thread needs, or the two would wait for each other.
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            return runAlertWindow (r);

        // Another thread waits while the message thread shows the box.
        struct Call
        {
            // Lives on the waiting thread's stack, which works because callFunctionOnMessageThread
            // returns only after the function has run. The result starts as 0, the cancelling
            // answer.
            const XDialogs::Request* request;
            int result = 0;
        } call { &r };
        juce::MessageManager::getInstance()->callFunctionOnMessageThread (
            [] (void* data) -> void*
            {
                auto* c = static_cast<Call*> (data);
                c->result = runAlertWindow (*c->request);
                return nullptr;
            },
            &call);
        return call.result;
    }
}

juce::MessageBoxIconType XDialogs::XgetIcon (const Request& r)
{
    // An icon set by the caller wins over the kind, even one that means no icon.
    if (r.icon.has_value())
        return *r.icon;
    switch (r.kind)
    {
        case Kind::warning:   return juce::MessageBoxIconType::WarningIcon;
        case Kind::info:
        case Kind::userInput: return juce::MessageBoxIconType::InfoIcon;
        case Kind::question:
        case Kind::okCancel:
        // The asking kinds leave the switch for the question icon below; listing them lets a
        // compiler warn when a new Kind is not handled.
        case Kind::yesNoCancel: break;
    }
    return juce::MessageBoxIconType::QuestionIcon;
}

juce::StringArray XDialogs::XgetButtons (const Request& r)
{
    if (! r.buttons.isEmpty())
        return r.buttons;
    switch (r.kind)
    {
        case Kind::info:
        case Kind::warning:     return { "OK" };
        case Kind::question:    return { "Yes", "No" };
        case Kind::yesNoCancel: return { "Yes", "No", "Cancel" };
        case Kind::okCancel:
        case Kind::userInput:   break;
    }
    return { "OK", "Cancel" };
}

int XDialogs::XgetButtonResult (int index, int count)
{
    // A lone button is also the last one, and without this case it would give 0 and read as a
    // cancel. For three buttons the results are 1, 2, 0; for two they are 1, 0.
    if (count <= 1)
        return 1;
    return index == count - 1 ? 0 : index + 1;
}

int XDialogs::XshowMessageBox (const Request& request)
{
    Responder r;
    {
        std::lock_guard<std::mutex> l (responderLock());
        r = responder();
    }
    // The responder gets the request as it was passed, so an empty button list stays empty;
    // XgetButtons tells it the captions a person would see.
    return r ? r (request) : showNative (request);
}

void XDialogs::XshowInfo (const juce::String& title, const juce::String& message)
{
    XshowMessageBox ({ Kind::info, title, message });
}

void XDialogs::XshowWarning (const juce::String& title, const juce::String& message)
{
    XshowMessageBox ({ Kind::warning, title, message });
}

bool XDialogs::XaskOkCancel (const juce::String& title, const juce::String& message)
{
    // Compared with 1 rather than converted to bool, as a box with more buttons has other results
    // that are not 0.
    return XshowMessageBox ({ Kind::okCancel, title, message }) == 1;
}

bool XDialogs::XaskYesNo (const juce::String& title, const juce::String& message)
{
    return XshowMessageBox ({ Kind::question, title, message }) == 1;
}

int XDialogs::XaskYesNoCancel (const juce::String& title, const juce::String& message)
{
    return XshowMessageBox ({ Kind::yesNoCancel, title, message });
}

void XDialogs::XsetResponder (Responder r)
{
    std::lock_guard<std::mutex> l (responderLock());
    responder() = std::move (r);
}

void XDialogs::XresetResponder()
{
    // Each setter takes the lock itself, so it must not be held here.
    XsetResponder ({});
    XsetFileResponder ({});
}

namespace
{
    XDialogs::FileResponder& fileResponder()
    {
        static XDialogs::FileResponder r;
        return r;
    }

    // Runs on the calling thread, without the hand-over showNative makes, so a call that reaches
    // it belongs on the message thread.
    std::optional<juce::File> runFileChooser (const XDialogs::FileRequest& r)
    {
       #if JUCE_MODAL_LOOPS_PERMITTED
        juce::FileChooser chooser (r.title, r.startFolder, r.pattern);
        // The argument true makes the chooser ask before an existing file is picked for saving.
        const bool chosen = r.save ? chooser.browseForFileToSave (true) : chooser.browseForFileToOpen();
        if (chosen)
            return chooser.getResult();
       #else
        juce::ignoreUnused (r);
       #endif
        // Reached when the user cancels, and in builds without modal loops.
        return std::nullopt;
    }
}

void XDialogs::XsetFileResponder (FileResponder r)
{
    std::lock_guard<std::mutex> l (responderLock());
    fileResponder() = std::move (r);
}

std::optional<juce::File> XDialogs::XchooseFile (const FileRequest& request)
{
    FileResponder r;
    {
        std::lock_guard<std::mutex> l (responderLock());
        r = fileResponder();
    }
    return r ? r (request) : runFileChooser (request);
}
