#include "core/app/XDialogs.h"
#include <mutex>

namespace
{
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

    int showNative (const XDialogs::Request& r)
    {
       #if JUCE_MODAL_LOOPS_PERMITTED
        using juce::AlertWindow;
        using juce::MessageBoxIconType;
        switch (r.kind)
        {
            case XDialogs::Kind::info:
                AlertWindow::showMessageBox (MessageBoxIconType::InfoIcon, r.title, r.message);
                return 1;
            case XDialogs::Kind::warning:
                AlertWindow::showMessageBox (MessageBoxIconType::WarningIcon, r.title, r.message);
                return 1;
            case XDialogs::Kind::okCancel:
                return AlertWindow::showOkCancelBox (MessageBoxIconType::QuestionIcon, r.title, r.message) ? 1 : 0;
            case XDialogs::Kind::question:
                return AlertWindow::showOkCancelBox (MessageBoxIconType::QuestionIcon, r.title, r.message, "Yes", "No") ? 1 : 0;
            case XDialogs::Kind::yesNoCancel:
                return AlertWindow::showYesNoCancelBox (MessageBoxIconType::QuestionIcon, r.title, r.message);
        }
       #endif
        return 0;
    }
}

int XDialogs::XshowMessageBox (const Request& request)
{
    Responder r;
    {
        std::lock_guard<std::mutex> l (responderLock());
        r = responder();
    }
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
    XsetResponder ({});
}
