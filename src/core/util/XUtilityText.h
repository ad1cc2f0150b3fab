#pragma once
#include "core/Juce.h"

// Text, number and variant helpers. Reached as XUtility::...
struct XUtilityText
{
};
