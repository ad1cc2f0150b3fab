#pragma once
#include "core/Juce.h"

// XML file header: the prologue every persistent file of the system begins
// with (declaration, BERNOW root, BERNOW_HEADER element), its closing tag, and
// the checks that read a file's header before the file is loaded.
// Reached as XUtility::...
struct XUtilityHeader
{
    // The checker's result for a header written by another console application.
    static constexpr int kForeignConsoleApp = 99;

    // Writes the declaration, the root opening and the header element with the
    // file kind as XML_TYPE. The first write the stream refuses ends it with
    // false; what was written before stays in the stream.
    static bool XwriteXMLFileHeader (juce::OutputStream& stream, int fileKind);

    // Writes the root's closing tag.
    static bool XwriteXMLFileFooter (juce::OutputStream& stream);

    // Both readers read the file through the guarded XML reader (XUtilityXml):
    // a refused file counts as one without a header, with the reader's log line.
    //
    // Reads the header of a file: 0 when there is no usable header, 99 for a
    // foreign console application, otherwise the file's XML_TYPE. The outputs
    // keep the caller's values when the file has no header element.
    static int XcheckXMLFileHeader (const juce::File& file,
                                    juce::String& consoleApp,
                                    juce::String& appVersion,
                                    int& editionId);

    // Reads the header of a Lua driver file: its XML_TYPE (0 on the same
    // failures as the checker) and its XML_LUA_VERSION.
    static int XreadLuaDriverFileHeader (const juce::File& file, juce::String& luaVersion);

    // A decimal integer as the header fields are read: leading white space and
    // one sign, digits up to the first other character; no digits give 0.
    // Values beyond the int range saturate.
    static int XparseHeaderInteger (const juce::String& text);
};
