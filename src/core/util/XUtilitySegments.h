#pragma once
#include "core/Juce.h"

// Device message segment helpers. Reached as XUtility::...
struct XUtilitySegments
{
};
