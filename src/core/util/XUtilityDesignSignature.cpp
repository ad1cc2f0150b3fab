/*
 * Refuses every path without looking at the file it names.
 */
#include "core/util/XUtilityDesignSignature.h"

bool XUtilityDesignSignature::XcheckDesignSignature (const juce::String&)
{
    return false;
}
