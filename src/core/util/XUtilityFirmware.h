#pragma once
#include "core/Juce.h"

// Firmware version and file helpers. Reached as XUtility::...
struct XUtilityFirmware
{
};
