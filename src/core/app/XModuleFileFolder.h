#pragma once
#include "core/app/XGuarded.h"
#include "core/Juce.h"

// The folder the DSP module views' file choosers (parameter files,
// coefficient files) start in: one process-wide text, empty at start and not
// saved. A chooser that ends with a choice stores the chosen file's folder.
inline XGuarded<juce::String>& XlastModuleFileFolder()
{
    static XGuarded<juce::String> folder;
    return folder;
}
