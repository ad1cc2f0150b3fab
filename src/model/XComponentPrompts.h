#pragma once
#include "core/Juce.h"

// The prompts the model shows, through the dialog seam (XDialogs) so that a
// script answers them in tests. Titles and buttons are user-interface texts of
// the current language:
//   XshowWarningOkCancelBox    warning   "Warning Detected." (341)  Ok (79), Cancel (80)
//   XshowQuestionYesNoBox      question  "Please Select" (85)       Yes (81), No (82)
//   XshowQuestionOkCancelBox   question  "Please Select" (85)       Ok (79), Cancel (80)
// Each answers whether the first button was chosen.
struct XComponentPrompts
{
    XComponentPrompts() = delete;

    static bool XshowWarningOkCancelBox (const juce::String& message);
    static bool XshowQuestionYesNoBox (const juce::String& message);
    static bool XshowQuestionOkCancelBox (const juce::String& message);
};
