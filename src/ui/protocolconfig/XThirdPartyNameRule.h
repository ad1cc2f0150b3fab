#pragma once
#include "core/Juce.h"

// The rule every 3rd-party control name follows, wherever it is typed (the
// naming dialog, the project's control manager, the site manager's list): at
// most 32 characters, none of '=', '"' and ' ', and, where the caller refuses
// it, not empty.
//
//     juce::String message;
//     if (! XcheckThirdPartyControlName (text, true, message))
//         XshowWarningOkCancelBox (message);
struct XThirdPartyNameRule
{
    static constexpr int XMAX_LENGTH = 32;
    static constexpr int XEMPTY_MESSAGE = 90;       // "Component name cannot be empty. Please Retry."
    static constexpr int XCHARACTER_MESSAGE = 154;  // "Name not valid. Cannot contain invalid char : " + the characters
    static constexpr int XLENGTH_MESSAGE = 280;     // "... max 32 characters long. ..."
};

// True when the name passes; otherwise false with the message to show: 90 for
// an empty name (only when emptyRefused), 154 followed by the forbidden
// characters found (in the order '=', '"', ' '), 280 for a name that is too long.
bool XcheckThirdPartyControlName (const juce::String& name, bool emptyRefused, juce::String& message);
