#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XModalDialogResults.h"

void XlaunchDialogWindow (juce::Component* content, const juce::String& title,
                                         bool resizable, bool escapeCloses, int dialogId)
{
    if (content == nullptr)
        return;

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour = juce::Colours::lightgrey;
    options.content.setNonOwned (content);
    options.componentToCentreAround = nullptr;
    options.useNativeTitleBar = true;
    options.resizable = resizable;
    options.useBottomRightCornerResizer = false;
    options.escapeKeyTriggersCloseButton = escapeCloses;

    auto* window = options.launchAsync();
    if (dialogId > 0)
        juce::ModalComponentManager::getInstance()->attachCallback (
            window, juce::ModalCallbackFunction::create ([dialogId] (int result)
                                                         { XbroadcastModalDialogResult (dialogId, result); }));
    content->grabKeyboardFocus();
}
