#pragma once
#include "core/Juce.h"

// IPv4 and MAC address helpers. Reached as XUtility::...
struct XUtilityAddress
{
};
