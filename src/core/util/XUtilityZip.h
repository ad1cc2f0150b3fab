#pragma once
#include "core/Juce.h"

// CRC-32, hash and zip helpers. Reached as XUtility::...
struct XUtilityZip
{
};
