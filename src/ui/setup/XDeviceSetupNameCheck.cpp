/*
 * Checks typed names for the setup tabs and sets combo box selections silently; a refused name
 * brings a warning box and a false answer, on which the caller can stop before sending.
 */
#include "ui/setup/XDeviceSetupNameCheck.h"
#include "devices/XPhysicalDeviceManager.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    constexpr int kMaxNameLength = 32;
    constexpr int kEmptyName = 490;
    constexpr int kLongName = 491;
}

bool XcheckNewDeviceName (juce::TextEditor& editor, const juce::String& currentName)
{
    const auto newName = editor.getText();
    if (newName == currentName)
    {
        XshowWarningOkCancelBox (XgetMessageText (101));
        return false;
    }
    auto* manager = XPhysicalDeviceManager::XgetInstanceIfExists();
    // Emptiness is judged on the trimmed text, uniqueness on the text as typed; without a manager
    // instance the uniqueness test is skipped.
    const int refusal = newName.trim().isEmpty() ? 51 : manager != nullptr && ! manager->XisDeviceNameUnique (newName) ? 52 : 0;
    if (refusal == 0)
        return true;
    XshowWarningOkCancelBox (XgetMessageText (refusal));
    editor.setText (currentName, false);
    return false;
}

bool XcheckDeviceSettingName (juce::TextEditor& editor, const juce::String& prefix, const juce::String& storedName)
{
    const int length = editor.getText().length();
    // 32 characters pass, 33 get message 491.
    if (length >= 1 && length <= kMaxNameLength)
        return true;
    // The answer is not asked for.
    XshowWarningOkCancelBox (prefix + XgetMessageText (length == 0 ? kEmptyName : kLongName));
    editor.setText (storedName, false);
    return false;
}

void XselectComboItemOrNothing (juce::ComboBox& box, int itemId)
{
    // Id 0 is JUCE's "nothing selected", so an unknown id clears the box.
    box.setSelectedId (box.indexOfItemId (itemId) >= 0 ? itemId : 0, juce::dontSendNotification);
}
