#pragma once
#include "core/Juce.h"

// Writing and address helpers used by the settings and system device files.
// They stand in for the shared XUtility text and address helpers and follow
// the same rules; internal to core/app.
namespace XSettingsWriting
{
    // Writes the text's UTF-8 bytes with one write call; that call's result.
    bool writeText (juce::OutputStream& out, const juce::String& text);

    // "&", double quote, "'", "<", ">" replaced by their entities, ampersand first.
    juce::String escapeXMLText (const juce::String& text);

    // Dotted IPv4 text into four bytes; false (and four zero bytes) when it is not one.
    bool parseIPAddress (const juce::String& text, juce::uint8* bytes);
    // Six hex pairs separated by ':' or '-' into six bytes; false (and zeros) otherwise.
    bool parseMACAddress (const juce::String& text, juce::uint8* bytes);
    // Six bytes packed first byte highest.
    juce::uint64 macAddressToUInt64 (const juce::uint8* bytes);
}
