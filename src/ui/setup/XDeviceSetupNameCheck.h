#pragma once
#include "core/Juce.h"

// What the setup tabs share in checking names.

// The checks of a device's new name (the editor's text) before the rename
// question, each refusal with its warning box: the current name (message
// 101), empty or only white space (51), the name of another physical device
// on the network (52). After 51 and 52 the editor shows the current name
// again (without a change notification). True when the name passed.
bool XcheckNewDeviceName (juce::TextEditor& editor, const juce::String& currentName);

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
