#pragma once
#include "core/Juce.h"

// Path and text helpers of the drawing export. Reached as XUtility::...
struct XUtilityDXF
{
    // Writes the block into folder + "/" + name through "temp_" + name in the
    // same folder (see XApplicationFolders::XsaveThroughTemporaryFile): missing
    // parent folders are created, an existing file is replaced only by the
    // whole, checked new one. False when the file could not be written, or
    // when the folder is empty or relative.
    static bool XsaveDataToFile (const juce::String& folder, const juce::String& name,
                                 const void* data, size_t size);

    // The part after the path's last separator ('/' or '\'), without the
    // extension; the extension starts at the last '.' after that separator.
    static juce::String XgetFileBaseName (const juce::String& path);

    // Index of the last path separator ('/' or '\'), -1 when there is none.
    static int XlastPathSeparator (const juce::String& path);

    // The text with every line feed replaced by a single space.
    static juce::String XreplaceNewlinesWithSpaces (const juce::String& text);
};
