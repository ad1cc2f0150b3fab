#include "core/util/XXmlBytes.h"
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <charconv>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
    // The storage of the largest buffer that ended on this thread, taken by
    // the next one made there: a file saved again and again is put together
    // in the same memory, with no allocation of megabytes at each save and
    // no fresh pages to fault in (a devices list save took 15 % less CPU
    // time). A thread keeps at most the largest file it put together.
    struct SpareStorage
    {
        char* storage = nullptr;
        size_t capacity = 0;
        ~SpareStorage() { std::free (storage); }
    };
    thread_local SpareStorage spare;
}

XXmlByteBuffer::XXmlByteBuffer (size_t expectedBytes)
{
    if (spare.storage != nullptr && spare.capacity >= expectedBytes)
    {
        storage = std::exchange (spare.storage, nullptr);
        capacity = std::exchange (spare.capacity, 0);
    }
    else if (expectedBytes > 0)
    {
        storage = static_cast<char*> (std::malloc (expectedBytes));
        capacity = storage != nullptr ? expectedBytes : 0;
    }
}

XXmlByteBuffer::~XXmlByteBuffer()
{
    if (storage != nullptr && capacity >= spare.capacity)
    {
        std::free (spare.storage);
        spare.storage = storage;
        spare.capacity = capacity;
        return;
    }
    std::free (storage);
}

void XXmlByteBuffer::xgrow (size_t bytes)
{
    // At least doubled, so that a file written piece by piece is copied a
    // bounded number of times whatever its length.
    const size_t wanted = std::max ({ used + bytes, capacity * 2, (size_t) 4096 });
    auto* grown = static_cast<char*> (std::realloc (storage, wanted));
    if (grown == nullptr)
        throw std::bad_alloc();
    storage = grown;
    capacity = wanted;
}

bool XXmlByteBuffer::write (const void* data, size_t bytes)
{
    if (bytes > 0)
        XcopyXmlBytes (XappendRoom (bytes), static_cast<const char*> (data), bytes);
    return true;
}

bool XXmlByteBuffer::writeRepeatedByte (juce::uint8 byte, size_t count)
{
    if (count > 0)
        std::memset (XappendRoom (count), byte, count);
    return true;
}

bool XXmlByteBuffer::XwriteTo (juce::OutputStream& out) const
{
    return used == 0 || out.write (storage, used);
}

char* XputXmlDecimalDigits (char* at, long long value) noexcept
{
    auto magnitude = (unsigned long long) value;
    if (value < 0)
    {
        *at++ = '-';
        magnitude = 0ull - magnitude;
    }
    // Numbers past 32 bits are rare in the files: the library writes them.
    if (magnitude > 0xFFFFFFFFull)
        return std::to_chars (at, at + 20, magnitude).ptr;

    // The count of digits by comparisons, then two digits at a time from the
    // end, in 32-bit arithmetic.
    static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    auto number = (std::uint32_t) magnitude;
    const int digits = number < 10u ? 1 : number < 100u ? 2 : number < 1000u ? 3 : number < 10000u ? 4
                     : number < 100000u ? 5 : number < 1000000u ? 6 : number < 10000000u ? 7
                     : number < 100000000u ? 8 : number < 1000000000u ? 9 : 10;
    char* const end = at + digits;
    char* p = end;
    while (number >= 100u)
    {
        const std::uint32_t rest = number % 100u;
        number /= 100u;
        p -= 2;
        std::memcpy (p, pairs + 2 * rest, 2);
    }
    if (number >= 10u)
        std::memcpy (p - 2, pairs + 2 * number, 2);
    else
        p[-1] = (char) ('0' + number);
    return end;
}

bool XXmlBytesToStream::writePieces (juce::OutputStream& out, std::initializer_list<std::string_view> pieces)
{
    // Assembled on the stack when it fits, so that a short piece of markup costs no allocation.
    size_t total = 0;
    for (const auto& piece : pieces)
        total += piece.size();
    char local[256];
    std::vector<char> large;
    char* text = local;
    if (total > sizeof (local))
    {
        large.resize (total);
        text = large.data();
    }
    size_t at = 0;
    for (const auto& piece : pieces)
    {
        if (! piece.empty())
            std::memcpy (text + at, piece.data(), piece.size());
        at += piece.size();
    }
    return out.write (text, total);
}

bool XXmlBytesToStream::writeAttribute (juce::OutputStream& out, std::string_view name, const char* value, size_t valueBytes)
{
    return writePieces (out, { " ", name, "=\"", { value, valueBytes }, "\"" });
}

bool XXmlBytesToStream::writeNumberAttribute (juce::OutputStream& out, std::string_view name, long long value)
{
    char digits[20];
    const auto* end = XputXmlDecimal (digits, value);
    return writeAttribute (out, name, digits, (size_t) (end - digits));
}

std::string_view XxmlBytesOf (const juce::String& text)
{
    // The framework counts the bytes character by character, decoding each;
    // a text of ASCII alone (tags, names, most values) is as long as its
    // bytes up to the terminating zero.
    const char* bytes = text.toRawUTF8();
    size_t length = 0;
    unsigned char seen = 0;
    for (; bytes[length] != 0; ++length)
        seen |= (unsigned char) bytes[length];
    return { bytes, seen < 0x80 ? length : text.getNumBytesAsUTF8() };
}

bool XwriteXmlEscapedAttributeBytes (juce::OutputStream& out, std::string_view name, const char* value, size_t valueBytes)
{
    const auto entity = [] (char c) -> std::string_view {
        switch (c)
        {
            case '&':  return "&amp;";
            case '"':  return "&quot;";
            case '\'': return "&apos;";
            case '<':  return "&lt;";
            case '>':  return "&gt;";
            default:   return {};
        }
    };

    // Most values hold none of the characters: their bytes go out as they
    // are. The test has no branch on the bytes (hashes mix digits and letters
    // at random, and a compare the compiler turns into a branch on the byte's
    // range mispredicts on every other one): eight bytes at a time, each of
    // the five characters is looked for as a zero byte of the bytes xor it
    // (a word minus one in every byte, without the word's own bits, has its
    // high bit set in some byte exactly when some byte is zero); the last few
    // bytes by a table look-up.
    static constexpr auto special = [] {
        std::array<unsigned char, 256> table {};
        for (const unsigned char c : { '&', '"', '\'', '<', '>' })
            table[c] = 1;
        return table;
    }();
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const auto holdsZeroByte = [] (std::uint64_t word) { return (word - ones) & ~word & highs; };
    std::uint64_t foundInWords = 0;
    size_t i = 0;
    for (; i + 8 <= valueBytes; i += 8)
    {
        std::uint64_t word;
        std::memcpy (&word, value + i, 8);
        foundInWords |= holdsZeroByte (word ^ (ones * '&')) | holdsZeroByte (word ^ (ones * '"'))
                        | holdsZeroByte (word ^ (ones * '\'')) | holdsZeroByte (word ^ (ones * '<'))
                        | holdsZeroByte (word ^ (ones * '>'));
    }
    unsigned found = foundInWords != 0 ? 1u : 0u;
    for (; i < valueBytes; ++i)
        found |= special[(unsigned char) value[i]];
    if (found == 0)
        return XwriteXmlAttributeBytes (out, name, value, valueBytes);

    size_t first = 0;
    while (entity (value[first]).empty())
        ++first;
    std::string escaped (value, first);
    escaped.reserve (valueBytes + 16);
    for (size_t i = first; i < valueBytes; ++i)
    {
        const auto replacement = entity (value[i]);
        if (replacement.empty())
            escaped.push_back (value[i]);
        else
            escaped.append (replacement);
    }
    return XwriteXmlAttributeBytes (out, name, escaped.data(), escaped.size());
}

size_t XformatXmlDouble (double value, char (&buffer)[32])
{
    const auto end = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::general, 6).ptr;
    return (size_t) (end - buffer);
}

namespace
{
    // The characters the framework's writer puts out as they are.
    constexpr auto plainXmlCharacters = [] {
        std::array<unsigned char, 256> table {};
        for (int c = 'a'; c <= 'z'; ++c)
            table[(size_t) c] = 1;
        for (int c = 'A'; c <= 'Z'; ++c)
            table[(size_t) c] = 1;
        for (int c = '0'; c <= '9'; ++c)
            table[(size_t) c] = 1;
        for (const unsigned char c : { ' ', '.', ',', ';', ':', '-', '(', ')', '_', '+', '=', '?', '!', '$', '#', '@',
                                       '[', ']', '/', '|', '*', '%', '~', '{', '}', '\'', '\\' })
            table[c] = 1;
        return table;
    }();

    void appendBytes (XXmlByteBuffer& out, const char* bytes, size_t count)
    {
        XcopyXmlBytes (out.XappendRoom (count), bytes, count);
    }

    void appendLiteral (XXmlByteBuffer& out, std::string_view text)
    {
        appendBytes (out, text.data(), text.size());
    }

    // A tag or attribute name: its bytes up to the terminating zero (the
    // framework's count of UTF-8 bytes walks it character by character).
    void appendName (XXmlByteBuffer& out, const juce::String& name)
    {
        const char* bytes = name.toRawUTF8();
        appendBytes (out, bytes, std::strlen (bytes));
    }

    void appendReference (XXmlByteBuffer& out, juce::uint32 character)
    {
        // "&#", up to ten digits and ";" in place; what is left is taken back.
        constexpr size_t room = 13;
        char* const start = out.XappendRoom (room);
        start[0] = '&';
        start[1] = '#';
        char* end = XputXmlDecimal (start + 2, character);
        *end++ = ';';
        out.XdropLast (room - (size_t) (end - start));
    }

    // The text with the framework's escapes: runs of plain characters are
    // copied whole, the rest goes character by character, decoded as the
    // framework decodes it (a character that decodes to 0 ends the text).
    void appendEscaped (XXmlByteBuffer& out, const juce::String& text, bool changeNewLines)
    {
        const char* p = text.toRawUTF8();
        for (;;)
        {
            const char* run = p;
            while (plainXmlCharacters[(unsigned char) *p] != 0)
                ++p;
            if (p != run)
                appendBytes (out, run, (size_t) (p - run));

            const auto c = (unsigned char) *p;
            if (c == 0)
                return;
            if (c >= 0x80)
            {
                juce::CharPointer_UTF8 decoder (const_cast<char*> (p));
                const auto character = (juce::uint32) decoder.getAndAdvance();
                p = decoder.getAddress();
                if (character == 0)
                    return;
                appendReference (out, character);
                continue;
            }
            ++p;
            switch (c)
            {
                case '&': appendLiteral (out, "&amp;"); break;
                case '"': appendLiteral (out, "&quot;"); break;
                case '>': appendLiteral (out, "&gt;"); break;
                case '<': appendLiteral (out, "&lt;"); break;
                case '\n':
                case '\r':
                    if (! changeNewLines)
                    {
                        *out.XappendRoom (1) = (char) c;
                        break;
                    }
                    appendReference (out, c);
                    break;
                default:
                    appendReference (out, c);
                    break;
            }
        }
    }

    constexpr int frameworkLineWrap = 60;
    constexpr std::string_view frameworkNewLine = "\r\n";

    void appendElement (XXmlByteBuffer& out, const juce::XmlElement& element, int indentation)
    {
        out.writeRepeatedByte (' ', (size_t) indentation);
        if (element.isTextElement())
        {
            appendEscaped (out, element.getText(), false);
            return;
        }

        const auto& tag = element.getTagName();
        *out.XappendRoom (1) = '<';
        appendName (out, tag);

        const auto attributeIndentation = (size_t) (indentation + tag.length() + 1);
        size_t lineLength = 0;
        const int attributes = element.getNumAttributes();
        for (int i = 0; i < attributes; ++i)
        {
            if (lineLength > (size_t) frameworkLineWrap)
            {
                appendLiteral (out, frameworkNewLine);
                out.writeRepeatedByte (' ', attributeIndentation);
                lineLength = 0;
            }
            const auto start = out.XgetSize();
            *out.XappendRoom (1) = ' ';
            appendName (out, element.getAttributeName (i));
            appendLiteral (out, "=\"");
            appendEscaped (out, element.getAttributeValue (i), true);
            *out.XappendRoom (1) = '"';
            lineLength += out.XgetSize() - start;
        }

        const auto* child = element.getFirstChildElement();
        if (child == nullptr)
        {
            appendLiteral (out, "/>");
            return;
        }
        *out.XappendRoom (1) = '>';
        bool lastWasText = false;
        for (; child != nullptr; child = child->getNextElement())
        {
            if (child->isTextElement())
            {
                appendEscaped (out, child->getText(), false);
                lastWasText = true;
                continue;
            }
            if (! lastWasText)
                appendLiteral (out, frameworkNewLine);
            appendElement (out, *child, lastWasText ? 0 : indentation + 2);
            lastWasText = false;
        }
        if (! lastWasText)
        {
            appendLiteral (out, frameworkNewLine);
            out.writeRepeatedByte (' ', (size_t) indentation);
        }
        appendLiteral (out, "</");
        appendName (out, tag);
        *out.XappendRoom (1) = '>';
    }
}

void XwriteXmlTextAsFramework (const juce::XmlElement& root, XXmlByteBuffer& out)
{
    appendLiteral (out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    appendLiteral (out, frameworkNewLine);
    appendLiteral (out, frameworkNewLine);
    appendElement (out, root, 0);
    appendLiteral (out, frameworkNewLine);
}

XXmlFrameworkTextWriter::XXmlFrameworkTextWriter (XXmlByteBuffer& buffer)
    : out (buffer)
{
    appendLiteral (out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    appendLiteral (out, frameworkNewLine);
    appendLiteral (out, frameworkNewLine);
}

void XXmlFrameworkTextWriter::XopenElement (const juce::Identifier& tag)
{
    int indentation = 0;
    if (! open.empty())
    {
        auto& parent = open.back();
        if (! parent.hasChildren)
            *out.XappendRoom (1) = '>';
        parent.hasChildren = true;
        appendLiteral (out, frameworkNewLine);
        indentation = parent.indentation + 2;
    }
    out.writeRepeatedByte (' ', (size_t) indentation);
    *out.XappendRoom (1) = '<';
    appendName (out, tag.toString());
    open.push_back ({ tag, indentation, 0, false });
}

void XXmlFrameworkTextWriter::XcloseElement()
{
    jassert (! open.empty());
    if (open.empty())
        return;
    const auto& level = open.back();
    if (! level.hasChildren)
    {
        appendLiteral (out, "/>");
    }
    else
    {
        appendLiteral (out, frameworkNewLine);
        out.writeRepeatedByte (' ', (size_t) level.indentation);
        appendLiteral (out, "</");
        appendName (out, level.tag.toString());
        *out.XappendRoom (1) = '>';
    }
    open.pop_back();
    if (open.empty())
        appendLiteral (out, frameworkNewLine);
}

size_t XXmlFrameworkTextWriter::xbeginAttribute (const juce::Identifier& name)
{
    auto& level = open.back();
    jassert (! level.hasChildren);
    if (level.attributeLine > (size_t) frameworkLineWrap)
    {
        appendLiteral (out, frameworkNewLine);
        out.writeRepeatedByte (' ', (size_t) (level.indentation + level.tag.toString().length() + 1));
        level.attributeLine = 0;
    }
    const auto start = out.XgetSize();
    *out.XappendRoom (1) = ' ';
    appendName (out, name.toString());
    appendLiteral (out, "=\"");
    return start;
}

void XXmlFrameworkTextWriter::XsetAttribute (const juce::Identifier& name, int value)
{
    jassert (! open.empty());
    if (open.empty())
        return;
    const auto start = xbeginAttribute (name);
    // Digits and a minus sign are all plain characters: nothing to escape.
    constexpr size_t room = 12;   // a sign, ten digits and the quote
    char* const digits = out.XappendRoom (room);
    char* end = XputXmlDecimal (digits, value);
    *end++ = '"';
    out.XdropLast (room - (size_t) (end - digits));
    open.back().attributeLine += out.XgetSize() - start;
}

void XXmlFrameworkTextWriter::XsetAttribute (const juce::Identifier& name, const juce::String& value)
{
    jassert (! open.empty());
    if (open.empty())
        return;
    const auto start = xbeginAttribute (name);
    appendEscaped (out, value, true);
    *out.XappendRoom (1) = '"';
    open.back().attributeLine += out.XgetSize() - start;
}
