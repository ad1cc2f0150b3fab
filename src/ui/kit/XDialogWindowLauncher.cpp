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

    // The framework sizes the window around the content with its own frame
    // before it switches to the native title bar, which leaves the content
    // that frame larger than it was made. Give it back its size before the
    // window is shown: resized once mapped, the window manager may still
    // report the first size after the second and leave the content taller.
    const auto contentWidth = content->getWidth();
    const auto contentHeight = content->getHeight();
    auto* window = options.create();
    if (window == nullptr)
        return;
    if (content->getWidth() != contentWidth || content->getHeight() != contentHeight)
    {
        window->setContentComponentSize (contentWidth, contentHeight);
        window->centreWithSize (window->getWidth(), window->getHeight());
    }
    window->enterModalState (true, nullptr, true);
    if (dialogId > 0)
        juce::ModalComponentManager::getInstance()->attachCallback (
            window, juce::ModalCallbackFunction::create ([dialogId] (int result)
                                                         { XbroadcastModalDialogResult (dialogId, result); }));
    content->grabKeyboardFocus();
}
