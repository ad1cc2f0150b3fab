#pragma once
#include "core/Juce.h"
#include <unordered_map>

// The names in use within one container, without regard to letter case, and
// the rule for deriving a free name from a taken one. Not shared between
// threads.
//
//     auto name = names.XmakeUniqueName (wanted);
//     while (names.XhasName (name)) name = names.XmakeUniqueName (name);
//     names.XaddName (name);
class XUniqueName
{
public:
    // Registers a name; a name already registered (in any letter case) is
    // refused with a level-1 log line.
    void XaddName (const juce::String& name);
    // Unregisters a name; nothing happens when it is not registered.
    void XremoveName (const juce::String& name);
    bool XhasName (const juce::String& name) const;

    // One step towards a free name: an unregistered name unchanged; a name
    // whose trailing number follows "_", "-" or " " with that number plus one
    // ("Gain_3" -> "Gain_4", "Gain-3" -> "Gain-4"); any other name with "-1"
    // appended ("Gain" -> "Gain-1", "Gain3" -> "Gain3-1"). A digit run too long
    // for a 32-bit value counts as no number, so repeating the step always ends.
    juce::String XmakeUniqueName (const juce::String& name) const;
    // The first free name those steps reach from the name (the name itself
    // when free). A run of names that differ only in the number after the
    // separator is counted through without building each taken name, and
    // the numbers counted through are remembered until a name is removed, so
    // that the next name asked for the same stem starts after them.
    juce::String XmakeFreeName (const juce::String& name) const;

    void XclearAll();

    // The registry key of a name: the 64-bit text hash of its upper-case form.
    static juce::int64 XgetNameKey (const juce::String& name);

private:
    juce::HashMap<juce::int64, bool> xnames { 101 };
    // Per stem key, numbers from "from" up to (not including) "upto" that
    // XmakeFreeName found taken; forgotten at every removal.
    struct CountedRun
    {
        juce::int64 from = 0, upto = 0;
    };
    mutable std::unordered_map<juce::int64, CountedRun> xcountedRuns;
};
