#include "core/util/XXmlPlainReader.h"
#include "core/util/XUtf8Append.h"
#include <cstring>
#include <string>
#include <vector>

// What the framework's parser does, and how this reader matches it:
// - white space is ' ' and 9..13; comments are skipped wherever white space
//   is (between attributes too) and dropped from text;
// - a name runs over [A-Za-z0-9_.:-]; a name that would run on into a
//   character past ASCII is left to the framework;
// - attribute values keep their bytes ('<' and line ends included), with the
//   five entities (any letter case) and character references expanded;
// - closing tags are not matched against their element: "</" skips to the
//   next ">";
// - character data between elements becomes a text element with "\r\n" and
//   "\r" read as "\n", unless it holds nothing but white space (comments
//   removed); CDATA always becomes a text element, unchanged;
// - after the root element nothing more is read.
// Every other path of the parser (its errors and the places where it carries
// on after one) is left to it: the reader gives up.
namespace
{
    // The classes of the bytes, looked up rather than tested range by range.
    enum : juce::uint8 { plainSpaceByte = 1, plainNameByte = 2 };

    struct PlainByteClasses
    {
        constexpr PlainByteClasses()
        {
            for (int c = 0; c < 256; ++c)
            {
                if (c == ' ' || (c >= 9 && c <= 13))
                    of[c] = plainSpaceByte;
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
                    || c == ':' || c == '.')
                    of[c] = plainNameByte;
            }
        }

        juce::uint8 of[256] {};
    };

    constexpr PlainByteClasses plainByteClasses;

    inline bool isSpace (unsigned char c) noexcept { return plainByteClasses.of[c] == plainSpaceByte; }
    inline bool isNameChar (unsigned char c) noexcept { return plainByteClasses.of[c] == plainNameByte; }

    // Printable ASCII other than the blank: a text holding one is kept.
    inline bool isVisible (unsigned char c) noexcept { return c > 0x20 && c < 0x7F; }

    inline juce::String makeString (const char* from, const char* to)
    {
        return from == to ? juce::String() : juce::String (juce::CharPointer_UTF8 (from), juce::CharPointer_UTF8 (to));
    }

    // Eight bytes at a time; the table compares the bytes of a match anyway.
    inline juce::uint64 plainTextHash (const char* from, const char* to) noexcept
    {
        auto length = (size_t) (to - from);
        juce::uint64 hash = 14695981039346656037ull ^ length;
        const auto mix = [&hash] (juce::uint64 word)
        {
            hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
            hash ^= hash >> 29;
        };
        for (; length >= 8; length -= 8, from += 8)
        {
            juce::uint64 word;
            std::memcpy (&word, from, 8);
            mix (word);
        }
        if (length > 0)
        {
            juce::uint64 word = 0;
            std::memcpy (&word, from, length);
            mix (word);
        }
        return hash ^ (hash >> 32);
    }

    // One object per distinct text of a document: an open-addressed table
    // keyed by the text's bytes in the document (which outlives the reader),
    // so that a repeated text costs one hash and compare rather than a new
    // object: a name costs the framework's pool one lookup per document
    // rather than one per use, and a repeated value ("TRUE", "0", ...) shares
    // one string instead of allocating and later freeing its own.
    template <class Value>
    class PlainTextTable
    {
    public:
        struct Entry
        {
            Value value;
            int stamp = 0; // free for the caller
        };

        PlainTextTable() : slots (64) {}

        // The entry of the text, made by make (from, to) when new.
        template <class Make>
        Entry& find (const char* from, const char* to, Make&& make)
        {
            const auto length = (size_t) (to - from);
            const auto hash = plainTextHash (from, to);
            for (auto i = (size_t) hash & (slots.size() - 1);; i = (i + 1) & (slots.size() - 1))
            {
                auto& slot = slots[i];
                if (slot.text == nullptr)
                {
                    if ((used + 1) * 2 > slots.size())
                    {
                        grow();
                        return find (from, to, make);
                    }
                    slot.text = from;
                    slot.length = length;
                    slot.hash = hash;
                    slot.entry.value = make (from, to);
                    ++used;
                    return slot.entry;
                }
                if (slot.hash == hash && slot.length == length && std::memcmp (slot.text, from, length) == 0)
                    return slot.entry;
            }
        }

    private:
        struct Slot
        {
            const char* text = nullptr;
            size_t length = 0;
            juce::uint64 hash = 0;
            Entry entry;
        };

        void grow()
        {
            std::vector<Slot> old (slots.size() * 2);
            old.swap (slots);
            for (auto& slot : old)
                if (slot.text != nullptr)
                    for (auto i = (size_t) slot.hash & (slots.size() - 1);; i = (i + 1) & (slots.size() - 1))
                        if (slots[i].text == nullptr)
                        {
                            slots[i] = std::move (slot);
                            break;
                        }
        }

        std::vector<Slot> slots;
        size_t used = 0;
    };

    class Reader
    {
    public:
        Reader (const char* text, size_t length, XXmlPlainReader::ElementReader elementReader)
            : p (text), end (text + length), repeatedAttributes (elementReader)
        {
        }

        std::unique_ptr<juce::XmlElement> run()
        {
            // The header: white space, comments and the leading declaration.
            bool declarationAllowed = true;
            if (! skipSpace (&declarationAllowed) || *p != '<')
                return nullptr;
            // A DOCTYPE or anything else that is not an element.
            if (p + 1 < end && p[1] == '!')
                return nullptr;
            return readElement (1);
        }

    private:
        const char* p;
        const char* const end;
        const XXmlPlainReader::ElementReader repeatedAttributes;
        // The names: an attribute's stamp is the number of the element that
        // last used it, which tells a repeated name within one element.
        PlainTextTable<juce::Identifier> names;
        PlainTextTable<juce::String> values;
        int elementNumber = 0;
        std::string scratch;
        // The children of the elements being read, innermost last: one
        // array for the whole document instead of one per element.
        std::vector<std::unique_ptr<juce::XmlElement>> pending;

        // Values up to this length are shared; longer ones are mostly unique.
        static constexpr size_t kMaxSharedValue = 32;

        bool startsWith (const char* word) const noexcept
        {
            const auto n = std::strlen (word);
            return (size_t) (end - p) >= n && std::memcmp (p, word, n) == 0;
        }

        const char* find (const char* from, const char* needle) const noexcept
        {
            const auto n = std::strlen (needle);
            for (auto* q = from; (size_t) (end - q) >= n; ++q)
            {
                q = static_cast<const char*> (std::memchr (q, needle[0], (size_t) (end - q)));
                if (q == nullptr || (size_t) (end - q) < n)
                    return nullptr;
                if (std::memcmp (q, needle, n) == 0)
                    return q;
            }
            return nullptr;
        }

        PlainTextTable<juce::Identifier>::Entry& nameOf (const char* from, const char* to)
        {
            return names.find (from, to, [] (const char* f, const char* t)
                               { return juce::Identifier (juce::CharPointer_UTF8 (f), juce::CharPointer_UTF8 (t)); });
        }

        // Past white space and comments to the next character; false at the
        // end of the text, at an unterminated comment or at a processing
        // instruction (only the leading declaration is read, when allowed).
        bool skipSpace (bool* declarationAllowed = nullptr)
        {
            for (;;)
            {
                while (p < end && isSpace ((unsigned char) *p))
                    ++p;
                if (p == end)
                    return false;
                if (*p != '<')
                    return true;
                if (startsWith ("<!--"))
                {
                    const auto close = find (p + 4, "-->");
                    if (close == nullptr)
                        return false;
                    p = close + 3;
                    continue;
                }
                if (p + 1 < end && p[1] == '?')
                {
                    if (declarationAllowed == nullptr || ! *declarationAllowed || ! startsWith ("<?xml") || p + 5 >= end
                        || ! (p[5] == '?' || isSpace ((unsigned char) p[5])))
                        return false;
                    *declarationAllowed = false;
                    const auto close = find (p + 2, "?>");
                    if (close == nullptr)
                        return false;
                    p = close + 2;
                    continue;
                }
                return true;
            }
        }

        // A name at p, left behind; false when there is none or it would run
        // on past ASCII.
        bool readName (const char*& from, const char*& to)
        {
            from = p;
            while (p < end && isNameChar ((unsigned char) *p))
                ++p;
            to = p;
            return to != from && (p == end || (unsigned char) *p < 0x80);
        }

        // An entity at p ('&'), appended to out; false for anything but the
        // five named ones and references to characters.
        bool readEntity (std::string& out)
        {
            ++p;
            const auto isWord = [this] (const char* word)
            {
                const auto n = std::strlen (word);
                if ((size_t) (end - p) < n)
                    return false;
                for (size_t i = 0; i < n; ++i)
                {
                    auto c = (unsigned char) p[i];
                    if (c >= 'A' && c <= 'Z')
                        c = (unsigned char) (c + 32);
                    if (c != (unsigned char) word[i])
                        return false;
                }
                return true;
            };

            static constexpr struct { const char* word; char value; } named[] = {
                { "amp;", '&' }, { "quot;", '"' }, { "apos;", '\'' }, { "lt;", '<' }, { "gt;", '>' }
            };
            for (const auto& e : named)
                if (isWord (e.word))
                {
                    p += std::strlen (e.word);
                    out.push_back (e.value);
                    return true;
                }

            if (p == end || *p != '#')
                return false;
            ++p;
            juce::uint32 code = 0;
            int digits = 0;
            if (p < end && (*p == 'x' || *p == 'X'))
            {
                ++p;
                for (; p < end && *p != ';'; ++p)
                {
                    const auto v = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *p);
                    if (v < 0 || ++digits > 8)
                        return false;
                    code = (code << 4) | (juce::uint32) v;
                }
            }
            else
            {
                for (; p < end && *p != ';'; ++p)
                {
                    if (*p < '0' || *p > '9' || ++digits > 7)
                        return false;
                    code = code * 10 + (juce::uint32) (*p - '0');
                }
            }
            if (p == end || digits == 0 || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            ++p;
            XappendUTF8 (out, code);
            return true;
        }

        // A quoted value at p (its quote), left in value: a shared string or
        // own; false when it runs to the end or holds an entity this reader
        // leaves alone.
        bool readQuoted (juce::String& own, const juce::String*& value)
        {
            value = &own;
            const char quote = *p++;
            const char* run = p;
            while (p < end && *p != quote && *p != '&')
                ++p;
            if (p == end)
                return false;
            if (*p == quote)
            {
                if ((size_t) (p - run) <= kMaxSharedValue)
                    value = &values.find (run, p, makeString).value;
                else
                    own = makeString (run, p);
                ++p;
                return true;
            }

            scratch.assign (run, p);
            for (;;)
            {
                if (p == end)
                    return false;
                if (*p == quote)
                    break;
                if (*p == '&')
                {
                    if (! readEntity (scratch))
                        return false;
                    continue;
                }
                run = p;
                while (p < end && *p != quote && *p != '&')
                    ++p;
                scratch.append (run, p);
            }
            ++p;
            own = makeString (scratch.data(), scratch.data() + scratch.size());
            return true;
        }

        // The element at p ('<') at the given level, with its attributes and
        // everything inside it.
        std::unique_ptr<juce::XmlElement> readElement (int level)
        {
            if (level > XXmlPlainReader::kMaxPlainDepth)
                return nullptr;
            const char* const start = p;
            ++p;
            const char* nameFrom = nullptr;
            const char* nameTo = nullptr;
            if (! readName (nameFrom, nameTo))
                return nullptr;
            auto element = std::make_unique<juce::XmlElement> (nameOf (nameFrom, nameTo).value);
            const int number = ++elementNumber;

            bool repeated = false;
            for (;;)
            {
                if (! skipSpace())
                    return nullptr;
                const auto c = (unsigned char) *p;
                if (c == '/' && p + 1 < end && p[1] == '>')
                {
                    p += 2;
                    break;
                }
                if (c == '>')
                {
                    ++p;
                    if (! readChildren (*element, level))
                        return nullptr;
                    break;
                }
                if (! readName (nameFrom, nameTo) || ! skipSpace() || *p != '=')
                    return nullptr;
                ++p;
                if (! skipSpace() || (*p != '"' && *p != '\''))
                    return nullptr;
                juce::String own;
                const juce::String* value = nullptr;
                if (! readQuoted (own, value))
                    return nullptr;
                auto& name = nameOf (nameFrom, nameTo);
                repeated = repeated || name.stamp == number;
                name.stamp = number;
                element->setAttribute (name.value, *value);
            }
            // A repeated name replaced its first value above; the framework
            // keeps both: the element (or else the document) takes the
            // checked path.
            if (repeated)
                return repeatedAttributes != nullptr ? repeatedAttributes (start, (size_t) (p - start)) : nullptr;
            return element;
        }

        // Character data from p up to the next element or closing tag.
        bool readText()
        {
            scratch.clear();
            bool kept = false;
            bool unsure = false;
            for (;;)
            {
                if (p == end)
                    return false;
                const auto c = (unsigned char) *p;
                if (c == '<')
                {
                    if (! startsWith ("<!--"))
                        break;
                    const auto close = find (p + 4, "-->");
                    if (close == nullptr)
                        return false;
                    p = close + 3;
                    continue;
                }
                if (c == '&')
                {
                    const auto before = scratch.size();
                    if (! readEntity (scratch))
                        return false;
                    for (auto i = before; i < scratch.size(); ++i)
                    {
                        const auto b = (unsigned char) scratch[i];
                        kept = kept || isVisible (b);
                        unsure = unsure || (! isVisible (b) && ! isSpace (b));
                    }
                    continue;
                }
                if (c == '\r')
                {
                    if (p + 1 == end || p[1] != '\n')
                        scratch.push_back ('\n');
                    ++p;
                    continue;
                }
                scratch.push_back ((char) c);
                if (isVisible (c))
                    kept = true;
                else if (! isSpace (c))
                    unsure = true; // a control character or one past ASCII: white space or not is the framework's call
                ++p;
            }
            if (kept)
                pending.emplace_back (juce::XmlElement::createTextElement (makeString (scratch.data(), scratch.data() + scratch.size())));
            else if (unsure)
                return false;
            return true;
        }

        bool readChildren (juce::XmlElement& parent, int level)
        {
            // On a failure the pending children go with the reader.
            const auto first = pending.size();
            for (;;)
            {
                const auto* before = p;
                if (! skipSpace())
                    return false;
                if (*p != '<')
                {
                    p = before;
                    if (! readText())
                        return false;
                    continue;
                }
                if (p + 1 < end && p[1] == '/')
                {
                    const auto close = static_cast<const char*> (std::memchr (p, '>', (size_t) (end - p)));
                    if (close == nullptr)
                        return false;
                    p = close + 1;
                    break;
                }
                if (startsWith ("<![CDATA["))
                {
                    const auto close = find (p + 9, "]]>");
                    if (close == nullptr)
                        return false;
                    pending.emplace_back (juce::XmlElement::createTextElement (makeString (p + 9, close)));
                    p = close + 3;
                    continue;
                }
                if (p + 1 < end && p[1] == '!')
                    return false;
                auto child = readElement (level + 1);
                if (child == nullptr)
                    return false;
                pending.push_back (std::move (child));
            }
            // Put in front one by one from the last: each in constant time.
            for (auto i = pending.size(); i > first; --i)
                parent.prependChildElement (pending[i - 1].release());
            pending.resize (first);
            return true;
        }
    };
}

std::unique_ptr<juce::XmlElement> XXmlPlainReader::Xread (const char* text, size_t length,
                                                          ElementReader repeatedAttributes)
{
    if (text == nullptr || length == 0)
        return nullptr;
    return Reader (text, length, repeatedAttributes).run();
}
