#pragma once
#include "core/Juce.h"
#include <memory>

// The one reader of outside XML. Every file, resource or peer text that is
// parsed as XML (projects, settings, the system device file, definition
// libraries, protocol and driver files, device lists) goes through here, never
// through juce::XmlDocument directly.
//
// The result is what the framework's lenient XmlDocument gives for the same
// bytes (duplicate attributes, mismatched closing tags, "<" in a quoted value
// and attributes without a blank between them read as they always did).
// Before parsing, one linear pass without recursion walks the bytes exactly as
// the framework's parser will and refuses them (null, one level-1 log line
// naming the source and the cause) for:
//   - more than kMaxXmlBytes bytes;
//   - bytes that are not valid UTF-8 (a text with a UTF-16 byte-order mark is
//     converted to UTF-8 first and refused when it is not valid UTF-16);
//   - element nesting deeper than kMaxXmlDepth levels;
//   - a DOCTYPE or ENTITY declaration;
//   - a processing instruction other than the leading XML declaration;
//   - a numeric character reference cut off by the end of the text, or one
//     whose value is a surrogate or lies past U+10FFFF (the framework would
//     put bytes that are not UTF-8 into its strings);
//   - unterminated markup that the parser would scan again at every level of
//     nesting (far more work than the size of the text).
// A UTF-8 byte-order mark is skipped; the text ends at its first NUL byte, as
// it does for the framework. Missing files and empty texts give null without a
// log line. Reentrant; callable from any thread.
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
    // last error for those bytes ("not enough input" for none), or the cause
    // of the refusal (refused bytes never reach the parser). Emptied on success.
    static std::unique_ptr<juce::XmlElement> XreadXmlFile (const juce::File& file, juce::String& errorText);
    static std::unique_ptr<juce::XmlElement> XreadXmlData (const void* data, size_t size,
                                                           const juce::String& sourceName,
                                                           juce::String& errorText);

    // The check alone: the empty text when the bytes would be parsed, otherwise
    // the cause of the refusal (as the log line gives it). Writes no log line.
    static juce::String XcheckXmlData (const void* data, size_t size);
};
