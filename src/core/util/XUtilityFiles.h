#pragma once
#include "core/Juce.h"

// File helpers: whole-file reads, MD5 of files, backups, hashed files, coefficient files. Reached as XUtility::...
struct XUtilityFiles
{
};
