#pragma once
#include "core/Juce.h"
#include <optional>

// The application's message boxes: a fixed icon and title, localised button
// captions (user-interface texts of the current language), blocking until the
// user answers. Return chooses the first button, Escape the last one. They go
// through XDialogs, so a test script can answer them.
//
//   box                           icon         title                buttons
//   XshowWarningOkCancelBox       warning      "Warning Detected."  Ok, Cancel
//   XshowQuestionOkCancelBox      question     "Please Select"      Ok, Cancel
//   XshowQuestionYesNoBox         question     "Please Select"      Yes, No
//   XshowQuestionYesCancelBox     question     "Please Select"      Yes, Cancel
//   XshowQuestionYesNoCancelBox   question     "Please Select"      Yes, No, Cancel
//   XshowSaveDiscardCancelBox     question     "Please Select"      Save, Discard, Cancel
//   XshowInformationBox           information  "Application Information"  Ok

// True for "Ok". Also the general error report: callers may ignore the result.
bool XshowWarningOkCancelBox (const juce::String& message);
// True for "Ok".
bool XshowQuestionOkCancelBox (const juce::String& message);
// True for "Yes".
bool XshowQuestionYesNoBox (const juce::String& message);
// True for "Yes".
bool XshowQuestionYesCancelBox (const juce::String& message);
// 1 "Yes", 2 "No", 0 "Cancel".
int XshowQuestionYesNoCancelBox (const juce::String& message);
// 1 "Save", 2 "Discard", 0 "Cancel".
int XshowSaveDiscardCancelBox (const juce::String& message);
void XshowInformationBox (const juce::String& message);

// A question box with the given title and message, one text editor named
// "UserInput" (no caption) showing the text, every character drawn as U+2022
// when password is set, and the buttons "Ok" and "Cancel". On "Ok" the text
// receives the editor's contents and the result is true; otherwise the text is
// unchanged and the result false.
bool XshowUserInputBox (const juce::String& title, const juce::String& message, juce::String& text, bool password);

// The file a save chooser's answer stands for. The chooser takes a name as
// typed, so a file saved as "Hall" would miss the extension that the matching
// open chooser lists: a name without the extension of a one-extension pattern
// ("*.sxml") gets it, and when a file of that name is there already the user
// is asked first (the chooser asked only about the name typed). Nothing when
// the user declines; any other pattern leaves the answer as it is.
std::optional<juce::File> XwithPatternExtension (const juce::File& chosen, const juce::String& pattern);
