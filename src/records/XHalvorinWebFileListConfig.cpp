/*
 * Appends source and destination pairs to two parallel lists per kind, duplicates included, and
 * clears all four together so that equal indexes keep belonging together.
 */
#include "records/XHalvorinWebFileListConfig.h"

void XHalvorinWebFileListConfig::XaddWebFile (const juce::String& source, const juce::String& destination)
{
    xfileSources.add (source);
    xfileDestinations.add (destination);
}

void XHalvorinWebFileListConfig::XaddWebFolder (const juce::String& source, const juce::String& destination)
{
    xfolderSources.add (source);
    xfolderDestinations.add (destination);
}

void XHalvorinWebFileListConfig::XclearFileList()
{
    xfileSources.clear();
    xfileDestinations.clear();
    xfolderSources.clear();
    xfolderDestinations.clear();
}
