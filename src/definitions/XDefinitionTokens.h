#pragma once
#include "core/Juce.h"

// How the device, card and processor definitions split the lists inside one
// attribute: at every blank, tab, carriage return and line feed. Two
// separators in a row, and one at either end, make an empty token, which
// keeps its position (readers count positions or read it as 0); an empty
// text makes no token.
struct XDefinitionTokens
{
    XDefinitionTokens() = delete;

    // Plain lists of numbers ("MAX_MEM", "SAMPLE_RATES", "AFFELIATES").
    static juce::StringArray XsplitList (const juce::String& text)
    {
        juce::StringArray tokens;
        tokens.addTokens (text, " \t\r\n", {});
        return tokens;
    }

    // Lists of names: a double-quoted part stays one token, quotes included.
    static juce::StringArray XsplitNames (const juce::String& text)
    {
        juce::StringArray tokens;
        tokens.addTokens (text, " \t\r\n", "\"");
        return tokens;
    }
};
