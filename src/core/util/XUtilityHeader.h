#pragma once
#include "core/Juce.h"

// XML file header. Reached as XUtility::...
struct XUtilityHeader
{
};
