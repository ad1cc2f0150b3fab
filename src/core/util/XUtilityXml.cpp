#include "core/util/XUtilityXml.h"
#include "core/app/XLog.h"
#include "core/util/XUtf8Append.h"
#include "core/util/XUtilityText.h"
#include "core/util/XXmlParseWalk.h"
#include "core/util/XXmlPlainReader.h"
#include <cstring>
#include <string>

namespace
{
    // UTF-16 after its byte-order mark to UTF-8; false for an odd byte count or
    // a surrogate without its partner.
    bool utf16ToUtf8 (const unsigned char* s, size_t size, bool bigEndian, std::string& out)
    {
        if (size % 2 != 0)
            return false;

        out.reserve (size / 2 * 3 / 2 + 16);
        auto unit = [&] (size_t i) -> juce::uint32
        {
            return bigEndian ? (juce::uint32) ((s[i] << 8) | s[i + 1]) : (juce::uint32) ((s[i + 1] << 8) | s[i]);
        };

        for (size_t i = 0; i < size; i += 2)
        {
            auto cp = unit (i);
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                return false;
            if (cp >= 0xD800 && cp <= 0xDBFF)
            {
                if (i + 4 > size)
                    return false;
                const auto low = unit (i + 2);
                if (low < 0xDC00 || low > 0xDFFF)
                    return false;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
            XappendUTF8 (out, cp);
        }
        return true;
    }

    // The checked text, ready for the framework: valid UTF-8 up to its first
    // NUL, without a byte-order mark.
    struct Checked
    {
        juce::String text;
        juce::String cause;
        int deepest = 0;
    };

    // Documents up to this nesting are parsed on the caller's stack; deeper
    // ones on a thread of our own with a stack that the deepest accepted
    // document fits in many times over, so a reader on a thread with a small
    // stack (or under the sanitizers) cannot overflow it.
    constexpr int kLevelsOnCallerStack = 48;
    constexpr size_t kParserStackBytes = 64 * 1024 * 1024;

    // The framework's parse of checked text, with its last error.
    std::unique_ptr<juce::XmlElement> parseText (const juce::String& text, juce::String& error)
    {
        juce::XmlDocument document (text);
        auto root = document.getDocumentElement();
        if (root == nullptr)
            error = document.getLastParseError();
        return root;
    }

    std::unique_ptr<juce::XmlElement> parseOnOwnStack (const juce::String& text, bool& started, juce::String& error)
    {
        struct Parser : juce::Thread
        {
            explicit Parser (const juce::String& t) : juce::Thread ("XML reader", kParserStackBytes), source (t) {}
            void run() override { result = parseText (source, error); }
            const juce::String& source;
            std::unique_ptr<juce::XmlElement> result;
            juce::String error;
        };

        Parser parser (text);
        started = parser.startThread();
        if (! started)
            return nullptr;
        parser.waitForThreadToExit (-1);
        error = parser.error;
        return std::move (parser.result);
    }

    // The bytes as the framework will see them: valid UTF-8 up to the first
    // NUL, without a byte-order mark (UTF-16 converted into `converted`); or
    // the cause of a refusal.
    struct Prepared
    {
        const char* text = nullptr;
        size_t size = 0;
        std::string converted;
        juce::String cause;
    };

    void prepare (const void* data, size_t size, Prepared& result)
    {
        if (data == nullptr || size == 0)
            return;

        if ((juce::int64) size > XUtilityXml::kMaxXmlBytes)
        {
            result.cause = "more than " + juce::String (XUtilityXml::kMaxXmlBytes) + " bytes";
            return;
        }

        auto* bytes = static_cast<const unsigned char*> (data);

        if (size >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE)))
        {
            if (! utf16ToUtf8 (bytes + 2, size - 2, bytes[0] == 0xFE, result.converted))
            {
                result.cause = "bytes that are not valid UTF-16 after its byte-order mark";
                return;
            }
            bytes = reinterpret_cast<const unsigned char*> (result.converted.data());
            size = result.converted.size();
            if ((juce::int64) size > XUtilityXml::kMaxXmlBytes)
            {
                result.cause = "more than " + juce::String (XUtilityXml::kMaxXmlBytes) + " bytes as UTF-8";
                return;
            }
        }
        else
        {
            const auto bad = XUtilityText::XfindInvalidUTF8 (bytes, size);
            if (bad != size)
            {
                result.cause = "bytes that are not valid UTF-8 (at byte " + juce::String ((juce::int64) bad) + ")";
                return;
            }
        }

        if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        {
            bytes += 3;
            size -= 3;
        }

        // The framework's text ends at the first NUL.
        if (const auto* nul = std::memchr (bytes, 0, size))
            size = (size_t) (static_cast<const unsigned char*> (nul) - bytes);

        result.text = reinterpret_cast<const char*> (bytes);
        result.size = size;
    }

    // The prepared text, walked: ready for the framework's parser, or the
    // cause of a refusal.
    Checked check (const Prepared& prepared)
    {
        Checked result;
        result.cause = prepared.cause;
        if (result.cause.isNotEmpty() || prepared.size == 0)
            return result;

        const auto* start = prepared.text;
        result.text = juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (start + prepared.size));

        // Valid UTF-8 without NUL keeps its bytes in the string.
        const auto* own = result.text.toRawUTF8();
        if (const auto* why = XwalkXmlText (own, prepared.size, XUtilityXml::kMaxXmlDepth, result.deepest))
        {
            result.cause = juce::String (why) + (why == XXML_CAUSE_TOO_DEEP
                                                     ? " of " + juce::String (XUtilityXml::kMaxXmlDepth) + " levels"
                                                     : juce::String());
            result.text = {};
        }
        return result;
    }

    Checked check (const void* data, size_t size)
    {
        Prepared prepared;
        prepare (data, size, prepared);
        return check (prepared);
    }

    // One element of a prepared text that the quick way leaves to the checked
    // path (walked, then parsed by the framework); null when refused or
    // deeper than the caller's stack takes, which gives the whole document to
    // the checked path.
    std::unique_ptr<juce::XmlElement> readCheckedElement (const char* text, size_t length)
    {
        Prepared prepared;
        prepared.text = text;
        prepared.size = length;
        const auto checked = check (prepared);
        if (checked.cause.isNotEmpty() || checked.text.isEmpty() || checked.deepest > kLevelsOnCallerStack)
            return nullptr;
        juce::String error;
        return parseText (checked.text, error);
    }

    void logRefusal (const juce::String& source, const juce::String& cause)
    {
        XUtilityLog::XwriteLogString (XUtilityLog::XLOG_ERROR,
                                      "XUtility::XreadXml: refused \"" + source + "\": " + cause);
    }
}

std::unique_ptr<juce::XmlElement> XUtilityXml::XreadXmlFile (const juce::File& file)
{
    juce::String errorText;
    return XreadXmlFile (file, errorText);
}

std::unique_ptr<juce::XmlElement> XUtilityXml::XreadXmlText (const juce::String& text,
                                                             const juce::String& sourceName)
{
    const auto utf8 = text.toRawUTF8();
    return XreadXmlData (utf8, std::strlen (utf8), sourceName);
}

std::unique_ptr<juce::XmlElement> XUtilityXml::XreadXmlData (const void* data, size_t size,
                                                             const juce::String& sourceName)
{
    juce::String errorText;
    return XreadXmlData (data, size, sourceName, errorText);
}

juce::String XUtilityXml::XcheckXmlData (const void* data, size_t size)
{
    return check (data, size).cause;
}

std::unique_ptr<juce::XmlElement> XUtilityXml::XreadXmlFile (const juce::File& file, juce::String& errorText)
{
    errorText.clear();
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
    {
        errorText = "cannot read the file";
        return nullptr;
    }

    // Refused before it is loaded.
    if (file.getSize() > kMaxXmlBytes)
    {
        errorText = "more than " + juce::String (kMaxXmlBytes) + " bytes";
        logRefusal (file.getFullPathName(), errorText);
        return nullptr;
    }

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
    {
        errorText = "cannot read the file";
        return nullptr;
    }
    return XreadXmlData (bytes.getData(), bytes.getSize(), file.getFullPathName(), errorText);
}

// Refused bytes never reach the framework's parser: the error text of a
// refusal is its cause; otherwise it is the parser's own last error.
std::unique_ptr<juce::XmlElement> XUtilityXml::XreadXmlData (const void* data, size_t size,
                                                             const juce::String& sourceName,
                                                             juce::String& errorText)
{
    errorText.clear();
    Prepared prepared;
    prepare (data, size, prepared);
    // The plain documents this system writes take the quick way to the same
    // tree; anything else is walked and handed to the framework's parser.
    if (prepared.cause.isEmpty() && prepared.size > 0)
        if (auto root = XXmlPlainReader::Xread (prepared.text, prepared.size, readCheckedElement))
            return root;

    auto checked = check (prepared);
    if (checked.cause.isNotEmpty())
    {
        errorText = checked.cause;
        logRefusal (sourceName, checked.cause);
        return nullptr;
    }
    if (checked.text.isEmpty())
    {
        errorText = "not enough input";
        return nullptr;
    }
    if (checked.deepest > kLevelsOnCallerStack)
    {
        bool started = false;
        auto root = parseOnOwnStack (checked.text, started, errorText);
        if (! started)
        {
            errorText = "no thread to parse its " + juce::String (checked.deepest) + " levels on";
            logRefusal (sourceName, errorText);
        }
        return root;
    }
    return parseText (checked.text, errorText);
}
