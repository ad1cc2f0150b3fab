#pragma once
#include "core/Juce.h"
#include "core/util/XXmlElementWriter.h"
#include <charconv>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <typeinfo>
#include <vector>

// Pieces of hand-written XML put on a stream as bytes, without making a
// string of them first: the writers of large files call these for every
// element and attribute. Each call is one write on the stream; on a byte
// buffer (below) the pieces are put straight at its end.

// The bytes of a whole file put together in memory, to go to the file in one
// write: the writers of the large files fill it through the functions below
// (and through any other use of the stream), without a copy of each piece in
// between. A first size can be given, so that a buffer of a file's usual
// length need not grow.
class XXmlByteBuffer final : public juce::OutputStream
{
public:
    explicit XXmlByteBuffer (size_t expectedBytes = 0);
    ~XXmlByteBuffer() override;

    XXmlByteBuffer (const XXmlByteBuffer&) = delete;
    XXmlByteBuffer& operator= (const XXmlByteBuffer&) = delete;

    // Room for the number of bytes at the end, counted as written: the caller
    // fills all of it.
    char* XappendRoom (size_t bytes)
    {
        if (capacity - used < bytes)
            xgrow (bytes);
        char* at = storage + used;
        used += bytes;
        return at;
    }

    // Takes back the last bytes of room the caller did not fill.
    void XdropLast (size_t bytes) noexcept { used -= bytes; }

    const char* XgetData() const noexcept { return storage; }
    size_t XgetSize() const noexcept { return used; }
    // The bytes so far as one write on the stream.
    bool XwriteTo (juce::OutputStream& out) const;

    // The stream as a byte buffer, or null for any other stream.
    static XXmlByteBuffer* XbufferOf (juce::OutputStream& out) noexcept
    {
        return typeid (out) == typeid (XXmlByteBuffer) ? static_cast<XXmlByteBuffer*> (&out) : nullptr;
    }

    bool write (const void* data, size_t bytes) override;
    bool writeRepeatedByte (juce::uint8 byte, size_t count) override;
    juce::int64 getPosition() override { return (juce::int64) used; }
    bool setPosition (juce::int64) override { return false; }
    void flush() override {}

private:
    void xgrow (size_t bytes);

    char* storage = nullptr;
    size_t used = 0;
    size_t capacity = 0;
};

// Copies a piece of a few bytes without a call for it: fixed-size copies of
// overlapping halves, which the compiler makes moves of. Longer pieces are
// copied by the library.
inline void XcopyXmlBytes (char* to, const char* from, size_t bytes) noexcept
{
    if (bytes >= 8)
    {
        if (bytes > 16)
        {
            std::memcpy (to, from, bytes);
            return;
        }
        std::memcpy (to, from, 8);
        std::memcpy (to + bytes - 8, from + bytes - 8, 8);
    }
    else if (bytes >= 4)
    {
        std::memcpy (to, from, 4);
        std::memcpy (to + bytes - 4, from + bytes - 4, 4);
    }
    else if (bytes > 0)
    {
        to[0] = from[0];
        to[bytes / 2] = from[bytes / 2];
        to[bytes - 1] = from[bytes - 1];
    }
}

// The writers below put their bytes straight at the end of a byte buffer,
// in the caller (names and markup are mostly literals, whose lengths the
// compiler then knows); any other stream gets them through the functions of
// this namespace, each as one write.
namespace XXmlBytesToStream
{
    bool writePieces (juce::OutputStream& out, std::initializer_list<std::string_view> pieces);
    bool writeAttribute (juce::OutputStream& out, std::string_view name, const char* value, size_t valueBytes);
    bool writeNumberAttribute (juce::OutputStream& out, std::string_view name, long long value);
}

// The decimal text of a number (an optional minus sign and up to 19 digits),
// put at the given place; answers the end of it.
char* XputXmlDecimalDigits (char* at, long long value) noexcept;

// The same, with single digits (the most frequent values of the files) put
// in the caller.
[[gnu::always_inline]] inline char* XputXmlDecimal (char* at, long long value) noexcept
{
    if ((unsigned long long) value < 10)
    {
        *at = (char) ('0' + value);
        return at + 1;
    }
    return XputXmlDecimalDigits (at, value);
}

// The pieces one after the other, as one write.
[[gnu::always_inline]] inline bool XwriteXmlPieces (juce::OutputStream& out, std::initializer_list<std::string_view> pieces)
{
    if (auto* buffer = XXmlByteBuffer::XbufferOf (out))
    {
        size_t total = 0;
        for (const auto& piece : pieces)
            total += piece.size();
        char* at = buffer->XappendRoom (total);
        for (const auto& piece : pieces)
        {
            XcopyXmlBytes (at, piece.data(), piece.size());
            at += piece.size();
        }
        return true;
    }
    return XXmlBytesToStream::writePieces (out, pieces);
}

// The UTF-8 bytes of a text, as a piece.
std::string_view XxmlBytesOf (const juce::String& text);

// An attribute: a blank, the name, "=" and the value's bytes between double
// quotes, all as given (no escaping).
[[gnu::always_inline]] inline bool XwriteXmlAttributeBytes (juce::OutputStream& out, std::string_view name, const char* value, size_t valueBytes)
{
    if (auto* buffer = XXmlByteBuffer::XbufferOf (out))
    {
        char* at = buffer->XappendRoom (name.size() + valueBytes + 4);
        *at++ = ' ';
        XcopyXmlBytes (at, name.data(), name.size());
        at += name.size();
        *at++ = '=';
        *at++ = '"';
        XcopyXmlBytes (at, value, valueBytes);
        at[valueBytes] = '"';
        return true;
    }
    return XXmlBytesToStream::writeAttribute (out, name, value, valueBytes);
}

// The same with a decimal number as the value.
[[gnu::always_inline]] inline bool XwriteXmlNumberAttribute (juce::OutputStream& out, std::string_view name, long long value)
{
    if (auto* buffer = XXmlByteBuffer::XbufferOf (out))
    {
        // Room for the longest number; what the digits leave is taken back.
        constexpr size_t room = 20 + 4;
        char* const start = buffer->XappendRoom (name.size() + room);
        char* at = start;
        *at++ = ' ';
        XcopyXmlBytes (at, name.data(), name.size());
        at += name.size();
        *at++ = '=';
        *at++ = '"';
        at = XputXmlDecimal (at, value);
        *at++ = '"';
        buffer->XdropLast (name.size() + room - (size_t) (at - start));
        return true;
    }
    return XXmlBytesToStream::writeNumberAttribute (out, name, value);
}

// The same with the value XML-escaped: "&", double and single quotes, "<" and
// ">" become their entities, every other byte is written as given.
bool XwriteXmlEscapedAttributeBytes (juce::OutputStream& out, std::string_view name, const char* value, size_t valueBytes);

// A number as the framework's text of a double gives it (six significant
// digits, trailing zeros dropped, an exponent for very large or small
// values, the C locale), put at the buffer's start without making a string;
// answers the number of characters.
size_t XformatXmlDouble (double value, char (&buffer)[32]);

// The bytes of a text up to its terminating zero (a literal, mostly).
[[gnu::always_inline]] inline bool XwriteXmlBytes (juce::OutputStream& out, const char* text)
{
    const size_t bytes = text != nullptr ? std::strlen (text) : 0;
    if (auto* buffer = XXmlByteBuffer::XbufferOf (out))
    {
        XcopyXmlBytes (buffer->XappendRoom (bytes), text, bytes);
        return true;
    }
    return out.write (text != nullptr ? text : "", bytes);
}

// The document as the framework's XmlElement::writeTo writes it with its
// default text format: the declaration and an empty line, the element with
// two blanks of indentation per level, CR LF line ends, a tag's attributes
// wrapped once its line passes 60 bytes, the framework's entities and
// character references (every character outside its plain set, non-ASCII
// ones included), and a closing line end. Put at the buffer's end in one
// pass over the tree, with no write per byte.
void XwriteXmlTextAsFramework (const juce::XmlElement& root, XXmlByteBuffer& out);

// The elements handed over put at the buffer's end as the bytes
// XwriteXmlTextAsFramework writes for the tree they describe, byte for
// byte: the declaration and an empty line first, the closing line end when
// the root closes. No tree is made: a large file is written straight from the
// values it holds.
class XXmlFrameworkTextWriter final : public XXmlElementWriter
{
public:
    explicit XXmlFrameworkTextWriter (XXmlByteBuffer& out);

    void XopenElement (const juce::Identifier& tag) override;
    void XcloseElement() override;
    void XsetAttribute (const juce::Identifier& name, int value) override;
    void XsetAttribute (const juce::Identifier& name, const juce::String& value) override;

private:
    struct Level
    {
        juce::Identifier tag;
        int indentation;
        size_t attributeLine;   // bytes of attributes on the tag's current line
        bool hasChildren;
    };

    // Starts an attribute, after a line break when the tag's line is full;
    // answers where the attribute's own bytes begin.
    size_t xbeginAttribute (const juce::Identifier& name);

    XXmlByteBuffer& out;
    std::vector<Level> open;
};
