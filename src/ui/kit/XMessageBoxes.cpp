/*
 * Builds message box requests and reduces the answers to what callers need. The fixed boxes go
 * through show, which looks up title and captions by text id at each call, so a changed language
 * takes effect with the next box. The input box fills its own request because it also carries text
 * in and out. XwithPatternExtension uses the yes/no box to confirm a file name that it has
 * completed itself.
 */
#include "ui/kit/XMessageBoxes.h"
#include "core/app/XDialogs.h"
#include "text/XLocalisedText.h"

namespace
{
    // User-interface text ids of the captions and titles.
    enum TextId
    {
        okText = 79,
        cancelText = 80,
        yesText = 81,
        noText = 82,
        informationTitle = 83,
        selectTitle = 85,
        warningTitle = 341,
        saveText = 937,
        discardText = 938
    };

    // Keeps the order of the ids. That order matters, as the callers read answer 1 as the first
    // caption.
    juce::StringArray captions (std::initializer_list<int> ids)
    {
        juce::StringArray result;
        for (int id : ids)
            result.add (XgetUIText (id));
        return result;
    }

    int show (XDialogs::Kind kind, juce::MessageBoxIconType icon, int titleId,
              const juce::String& message, std::initializer_list<int> buttonIds)
    {
        XDialogs::Request request;
        request.kind = kind;
        request.icon = icon;
        request.title = XgetUIText (titleId);
        request.message = message;
        request.buttons = captions (buttonIds);
        return XDialogs::XshowMessageBox (request);
    }

    constexpr auto question = juce::MessageBoxIconType::QuestionIcon;
}

bool XshowWarningOkCancelBox (const juce::String& message)
{
    // Any answer other than 1 counts as a refusal, so a box closed without choosing the first
    // button never reads as consent.
    return show (XDialogs::Kind::okCancel, juce::MessageBoxIconType::WarningIcon, warningTitle, message,
                 { okText, cancelText }) == 1;
}

bool XshowQuestionOkCancelBox (const juce::String& message)
{
    return show (XDialogs::Kind::okCancel, question, selectTitle, message, { okText, cancelText }) == 1;
}

bool XshowQuestionYesNoBox (const juce::String& message)
{
    return show (XDialogs::Kind::question, question, selectTitle, message, { yesText, noText }) == 1;
}

bool XshowQuestionYesCancelBox (const juce::String& message)
{
    // The kind stays okCancel although the first caption is "Yes": captions are passed separately
    // from the kind.
    return show (XDialogs::Kind::okCancel, question, selectTitle, message, { yesText, cancelText }) == 1;
}

int XshowQuestionYesNoCancelBox (const juce::String& message)
{
    // Passed on as a number, since a bool could not tell "No" from "Cancel".
    return show (XDialogs::Kind::yesNoCancel, question, selectTitle, message, { yesText, noText, cancelText });
}

int XshowSaveDiscardCancelBox (const juce::String& message)
{
    return show (XDialogs::Kind::yesNoCancel, question, selectTitle, message, { saveText, discardText, cancelText });
}

void XshowInformationBox (const juce::String& message)
{
    show (XDialogs::Kind::info, juce::MessageBoxIconType::InfoIcon, informationTitle, message, { okText });
}

bool XshowUserInputBox (const juce::String& title, const juce::String& message, juce::String& text, bool password)
{
    XDialogs::Request request;
    request.kind = XDialogs::Kind::userInput;
    request.icon = juce::MessageBoxIconType::QuestionIcon;
    request.title = title;
    request.message = message;
    request.buttons = captions ({ okText, cancelText });
    request.text = text;
    request.password = password;

    // The box edits this copy, which starts with the caller's text. The caller's string is
    // assigned after answer 1 alone, so a cancelled edit leaves no trace in it. The request holds
    // a pointer to the copy, which must therefore outlive the call.
    juce::String edited = text;
    request.editedText = &edited;
    if (XDialogs::XshowMessageBox (request) != 1)
        return false;
    text = edited;
    return true;
}

std::optional<juce::File> XwithPatternExtension (const juce::File& chosen, const juce::String& pattern)
{
    // Dropping the asterisk turns "*.sxml" into ".sxml". Patterns such as "*.*", "*.a;*.b" or a
    // bare "*." fail the tests below and leave the chosen file alone, as does a name that already
    // has the extension, in whatever case.
    const auto extension = pattern.substring (1);
    if (! pattern.startsWith ("*.") || extension.length() < 2 || extension.containsAnyOf ("*?;, ")
        || chosen.hasFileExtension (extension))
        return chosen;
    // Appends to the whole name and does not replace an ending: "Hall.v2" becomes "Hall.v2.sxml".
    const auto file = chosen.getSiblingFile (chosen.getFileName() + extension);
    if (file.exists()
        && ! XshowQuestionYesNoBox ("There's already a file called: " + file.getFullPathName()
                                    + "\n\nAre you sure you want to overwrite it?"))
        return std::nullopt;
    return file;
}
