#pragma once
#include "core/Juce.h"
#include <memory>

// The one reader of outside XML. Every file, resource or peer text that is
// parsed as XML (projects, settings, the system device file, definition
// libraries, protocol and driver files, device lists) goes through here, never
// through juce::XmlDocument directly.
//
// The result is what the framework's lenient XmlDocument gives for the same
// bytes; before parsing, the bytes are checked against the limits below and
// refused (null, one level-1 log line naming the source and the cause).
// Reached as XUtility::...
struct XUtilityXml
{
    // Deepest element nesting accepted; far above anything this system writes.
    static constexpr int kMaxXmlDepth = 512;
    // Largest document accepted, in bytes.
    static constexpr juce::int64 kMaxXmlBytes = 64 * 1024 * 1024;

    // Reads and parses a file; null when it is missing, refused or unparsable.
    static std::unique_ptr<juce::XmlElement> XreadXmlFile (const juce::File& file);

    // Parses a text; sourceName names it in the log line of a refusal.
    static std::unique_ptr<juce::XmlElement> XreadXmlText (const juce::String& text,
                                                           const juce::String& sourceName);

    // Parses raw bytes (UTF-8, or UTF-16 with its byte-order mark), such as an
    // embedded resource or a received buffer.
    static std::unique_ptr<juce::XmlElement> XreadXmlData (const void* data, size_t size,
                                                           const juce::String& sourceName);

    // As the two above; when the result is null, errorText gets the parser's
    // last error for those bytes ("not enough input" for none), or a note that
    // the limits refused them. Emptied on success.
    static std::unique_ptr<juce::XmlElement> XreadXmlFile (const juce::File& file, juce::String& errorText);
    static std::unique_ptr<juce::XmlElement> XreadXmlData (const void* data, size_t size,
                                                           const juce::String& sourceName,
                                                           juce::String& errorText);
};
