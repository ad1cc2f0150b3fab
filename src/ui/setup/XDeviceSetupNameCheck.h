#pragma once
#include "core/Juce.h"

// What the wall-panel tabs (amplifier, Bluetooth, USB) share in editing.

// The rule of the names they send: 1 to 32 characters. Otherwise the warning
// box shows the prefix followed by message 490 (empty) or 491 (too long),
// the stored name goes back into the editor without a change notification,
// and the answer is false.
//
//     if (! XcheckDeviceSettingName (nameEditor, "USB ", storedName))
//         return;   // refused, nothing sent
bool XcheckDeviceSettingName (juce::TextEditor& editor, const juce::String& prefix, const juce::String& storedName);

// Selects the item with the id without a notification; an id no item has
// leaves no selection.
void XselectComboItemOrNothing (juce::ComboBox& box, int itemId);
