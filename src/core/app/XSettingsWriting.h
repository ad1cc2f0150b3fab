#pragma once
#include "core/Juce.h"

// Writing and address helpers used by the settings and system device files.
// They stand in for the shared XUtility text, header and address helpers and
// follow the same rules; internal to core/app.
namespace XSettingsWriting
{
    // Writes the text's UTF-8 bytes with one write call; that call's result.
    bool writeText (juce::OutputStream& out, const juce::String& text);

    // "&", double quote, "'", "<", ">" replaced by their entities, ampersand first.
    juce::String escapeXMLText (const juce::String& text);

    // The common prologue: declaration, "<BERNOW>" and the header element with
    // the file kind, application "DorvanConsole", version "4.6.3 Beta2" and the
    // edition index 8. True when every piece was written.
    bool writeFileHeader (juce::OutputStream& out, int fileKind);
    // "</BERNOW>".
    bool writeFileFooter (juce::OutputStream& out);

    // Dotted IPv4 text into four bytes; false (and four zero bytes) when it is not one.
    bool parseIPAddress (const juce::String& text, juce::uint8* bytes);
    // Six hex pairs separated by ':' or '-' into six bytes; false (and zeros) otherwise.
    bool parseMACAddress (const juce::String& text, juce::uint8* bytes);
    // Six bytes packed first byte highest.
    juce::uint64 macAddressToUInt64 (const juce::uint8* bytes);
}
