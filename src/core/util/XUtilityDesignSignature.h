#pragma once
#include "core/Juce.h"

// The check a design file passes before a fixed-architecture device imports
// it. Kept apart from the XUtility groups so that a change here rebuilds only
// its callers.
struct XUtilityDesignSignature
{
    XUtilityDesignSignature() = delete;

    // True when the file exists and carries the design signature that lets a
    // fixed-architecture device import it. No signature is known to this
    // system, so every file fails the check (such devices import no file).
    static bool XcheckDesignSignature (const juce::String& path);
};
