#pragma once
#include "core/Juce.h"

// Texts written inside the double quotes of a generated script (the web
// pages' object lists). Kept out of XUtility so that the few writers of
// scripts include it alone.
struct XUtilityScript
{
    // Backslash and quote escaped; line feed, carriage return and tab as \n,
    // \r, \t; other control characters, DEL and the line separators
    // U+2028/U+2029 (which end a script line inside a string) as \uXXXX.
    // Texts without any of these come back unchanged.
    static juce::String XescapeScriptText (const juce::String& text);

    XUtilityScript() = delete;
};
