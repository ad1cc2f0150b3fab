/*
 * Gives dialogs a common way to end and shared font heights. A finishing dialog reports by one of
 * two routes: through the enclosing dialog window, or else directly to its own listeners.
 */
#include "ui/app/XBaseDialog.h"
#include "ui/kit/XFontSizes.h"
#include "ui/kit/XModalDialogResults.h"

void XBaseDialog::XaddResultListener (XModalDialogResultListener* listener)
{
    if (listener != nullptr)
        resultListeners.addIfNotAlreadyThere (listener);
}

void XBaseDialog::XremoveResultListener (XModalDialogResultListener* listener)
{
    resultListeners.removeFirstMatchingValue (listener);
}

// If the last of three listeners removes itself, the next step calls the second. The list is read
// again after each call, so a listener must not delete the dialog.
void XBaseDialog::XnotifyResult (int result)
{
    // The index is checked against the current size at each step, so a
    // listener may remove itself or others during its call.
    for (int i = resultListeners.size(); --i >= 0;)
        if (i < resultListeners.size())
            resultListeners.getUnchecked (i)->XmodalDialogResultCallback (dialogId, result);
}

void XBaseDialog::XfinishDialog (int result)
{
    if (auto* content = XgetContent())
        if (auto* window = content->findParentComponentOfClass<juce::DialogWindow>())
        {
            window->exitModalState (result);
            return;
        }
    XnotifyResult (result);
}

float XBaseDialog::XgetStandardFontHeight()
{
    return XFontSizes::XgetFontSizes().height18;
}

float XBaseDialog::XgetSmallestFontHeight()
{
    return XFontSizes::XgetFontSizes().height11;
}
