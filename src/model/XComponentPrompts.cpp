/*
 * Builds two-button message boxes for the model and turns the answer into a bool. The public
 * functions differ only in kind, icon, title and button texts, and all of them go through ask,
 * which looks the texts up by id when the box is shown.
 */
#include "model/XComponentPrompts.h"
#include "core/app/XDialogs.h"
#include "text/XLocalisedText.h"

namespace
{
    enum TextId { okText = 79, cancelText = 80, yesText = 81, noText = 82, selectTitle = 85, warningTitle = 341 };

    bool ask (XDialogs::Kind kind, juce::MessageBoxIconType icon, int titleId, const juce::String& message,
              int firstButton, int secondButton)
    {
        XDialogs::Request request;
        request.kind = kind;
        request.icon = icon;
        request.title = XgetUIText (titleId);
        request.message = message;
        request.buttons.add (XgetUIText (firstButton));
        request.buttons.add (XgetUIText (secondButton));
        // The result 1 stands for the button added first, so the order of the two add calls
        // decides which choice answers true.
        return XDialogs::XshowMessageBox (request) == 1;
    }
}

bool XComponentPrompts::XshowWarningOkCancelBox (const juce::String& message)
{
    return ask (XDialogs::Kind::okCancel, juce::MessageBoxIconType::WarningIcon, warningTitle, message, okText, cancelText);
}

bool XComponentPrompts::XshowQuestionYesNoBox (const juce::String& message)
{
    return ask (XDialogs::Kind::question, juce::MessageBoxIconType::QuestionIcon, selectTitle, message, yesText, noText);
}

bool XComponentPrompts::XshowQuestionOkCancelBox (const juce::String& message)
{
    return ask (XDialogs::Kind::okCancel, juce::MessageBoxIconType::QuestionIcon, selectTitle, message, okText, cancelText);
}
