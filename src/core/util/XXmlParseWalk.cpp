#include "core/util/XXmlParseWalk.h"
#include "core/Juce.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

// How the parser behaves, and what the walk refuses because of it:
// - it recurses once per element level (readNextElement, readChildElements):
//   the walk counts the levels and refuses past the limit;
// - inside an element, a processing instruction followed by text makes it
//   loop for ever, and a DOCTYPE's entities can expand without end: the walk
//   refuses both kinds of declaration wherever the parser would read them;
// - "&#x" with hex digits running into the end of the text makes it step past
//   the terminating NUL;
// - a search for the end of some markup ("-->", "?>", ">" of a closing tag,
//   ";" of an entity in text) that fails is repeated from the same place by
//   every enclosing level, or for every "&" of a text: the walk totals the
//   length of those failed searches and refuses when it passes a small
//   multiple of the text's size.
// An entity in character data whose name starts with "<" is parsed by the
// framework as elements (its name runs to the next ";"); the walk follows it
// over the same bytes. Such an entity text holds no ";", so it cannot contain
// another one.
const char* const XXML_CAUSE_TOO_DEEP = "element nesting deeper than the limit";

namespace
{
    constexpr const char* causeDoctype = "a DOCTYPE declaration";
    constexpr const char* causeEntity = "an ENTITY declaration";
    constexpr const char* causeInstruction = "a processing instruction other than the leading XML declaration";
    constexpr const char* causeBadReference = "a character reference to a value that is no character";
    constexpr const char* causeCutReference = "a character reference cut off by the end of the text";
    constexpr const char* causeRescans = "unterminated markup that the parser would search again and again";
    constexpr const char* causeInternal = "an entity nested in an entity";
    constexpr const char* causeNoProgress = "markup the parser would read for ever";

    // The needles of the parser's searches.
    enum Needle { needleCommentEnd, needleInstructionEnd, needleGreater, needleSemicolon, needleCdataEnd, numNeedles };
    constexpr std::array<const char*, numNeedles> needleTexts { "-->", "?>", ">", ";", "]]>" };

    // Bytes of the UTF-8 sequence a lead byte starts (the text is valid UTF-8).
    inline size_t sequenceLength (unsigned char lead) noexcept
    {
        return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }

    class Walk
    {
    public:
        Walk (const char* text, size_t length, int maxDepthIn)
            : whole (text), wholeEnd (text + length), maxDepth (maxDepthIn),
              workLimit (2 * (long long) length + (1LL << 20))
        {
            enterRange (text, text + length);
        }

        const char* run()
        {
            if (p == end)
                return nullptr;     // "not enough input": the parser gives null

            // parseHeader: the leading declaration may be skipped here.
            declarationAllowed = true;
            skipNextWhiteSpace();
            declarationAllowed = false;
            if (cause != nullptr)
                return cause;

            // parseDTD
            if (startsWith ("<!DOCTYPE", false))
                return causeDoctype;

            walkElement (0);
            return cause;
        }

        int deepestLevel() const noexcept { return deepest; }

    private:
        // --- the text being read: the document, or an entity's text -------------------
        const char* whole;
        const char* wholeEnd;
        const char* begin = nullptr;
        const char* end = nullptr;
        const char* p = nullptr;
        bool outOfData = false;
        // For each needle: no occurrence at or after this position of the range.
        std::array<const char*, numNeedles> noneFrom {};

        const int maxDepth;
        const long long workLimit;
        long long work = 0;
        const char* cause = nullptr;
        bool declarationAllowed = false;
        bool inEntity = false;
        int deepest = 0;

        void reached (int level) noexcept { deepest = std::max (deepest, level); }

        void enterRange (const char* b, const char* e)
        {
            begin = b;
            end = e;
            p = b;
            noneFrom.fill (e + 1);
        }

        void refuse (const char* why)
        {
            if (cause == nullptr)
                cause = why;
        }

        // --- characters -----------------------------------------------------------
        juce::juce_wchar charAt (const char* q) const noexcept
        {
            if (q >= end)
                return 0;
            const auto lead = (unsigned char) *q;
            if (lead < 0x80)
                return lead;
            return juce::CharPointer_UTF8 (q)[0];
        }

        juce::juce_wchar current() const noexcept { return charAt (p); }

        const char* nextCharPosition (const char* q) const noexcept
        {
            return q >= end ? q : q + sequenceLength ((unsigned char) *q);
        }

        void advance() noexcept { p = nextCharPosition (p); }

        // The character k characters after the current one (0 past the end).
        juce::juce_wchar peek (int k) const noexcept
        {
            auto q = p;
            for (int i = 0; i < k && q < end; ++i)
                q = nextCharPosition (q);
            return charAt (q);
        }

        void advanceChars (int n) noexcept
        {
            for (int i = 0; i < n && p < end; ++i)
                advance();
        }

        // One character back, as the parser's pointer steps back.
        void stepBack() noexcept
        {
            if (p <= begin)
                return;
            int count = 0;
            while (p > begin && (((unsigned char) *--p) & 0xc0) == 0x80 && ++count < 4)
            {}
        }

        static bool isWhitespace (juce::juce_wchar c) noexcept
        {
            if (c == ' ' || c == '\n' || c == '\t' || c == '\r')
                return true;
            if (c > ' ' && c < 0x7f)
                return false;
            return c != 0 && juce::CharacterFunctions::isWhitespace (c);
        }

        static bool isIdentifierChar (juce::juce_wchar c) noexcept
        {
            if (c < 160)
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                       || c == '_' || c == '-' || c == ':' || c == '.';
            return juce::CharacterFunctions::isLetterOrDigit (c);
        }

        const char* endOfToken (const char* q) const noexcept
        {
            while (q < end)
            {
                const auto b = (unsigned char) *q;
                if (b < 0x80)
                {
                    if (! isIdentifierChar (b))
                        break;
                    ++q;
                }
                else
                {
                    if (! isIdentifierChar (charAt (q)))
                        break;
                    q = nextCharPosition (q);
                }
            }
            return q;
        }

        // Whether the text at the current position starts with the ASCII word,
        // compared as the parser compares (with or without case).
        bool startsWith (const char* word, bool ignoreCase) const noexcept
        {
            auto q = p;
            for (; *word != 0; ++word)
            {
                const auto c = charAt (q);
                const auto w = (juce::juce_wchar) (unsigned char) *word;
                bool same = c == w;
                if (! same && ignoreCase)
                {
                    if (c < 0x80)
                        same = (c >= 'a' && c <= 'z' ? c - 32 : c) == (w >= 'a' && w <= 'z' ? w - 32 : w);
                    else
                        same = juce::CharacterFunctions::compareIgnoreCase (c, w) == 0;
                }
                if (! same)
                    return false;
                q = nextCharPosition (q);
            }
            return true;
        }

        // The parser's indexOf: the position of the needle at or after the current
        // one, or null. A failed search is charged as the parser pays for it.
        const char* find (Needle needle)
        {
            const auto* text = needleTexts[(size_t) needle];
            const auto none = noneFrom[(size_t) needle];
            // An occurrence starting just before `none` may still end after it.
            const auto stop = none >= end ? end : std::min (end, none + (std::strlen (text) - 1));
            if (p < stop)
            {
                const std::string_view hay (p, (size_t) (stop - p));
                const auto at = hay.find (text);
                if (at != std::string_view::npos)
                    return p + at;
            }

            noneFrom[(size_t) needle] = std::min (noneFrom[(size_t) needle], p);
            work += (long long) (end - p);
            if (work > workLimit)
                refuse (causeRescans);
            return nullptr;
        }

        // Returns the character and steps over it; at the end sets outOfData and
        // stays there.
        juce::juce_wchar readNextChar() noexcept
        {
            const auto c = current();
            if (c == 0)
                outOfData = true;
            else
                advance();
            return c;
        }

        // The parser's incrementToEndOfWhitespace, with the common bytes decided
        // without a library call.
        void skipWhitespaceCharacters() noexcept
        {
            // (a local pointer: the compiler need not store the member per byte)
            auto q = p;
            const auto e = end;
            while (q < e)
            {
                const auto b = (unsigned char) *q;
                if (b == ' ' || b == '\n' || b == '\t' || b == '\r')
                    ++q;
                else if (b > ' ' && b < 0x80)
                    break;
                else if (isWhitespace (charAt (q)))
                    q = nextCharPosition (q);
                else
                    break;
            }
            p = q;
        }

        // --- the parser's steps -------------------------------------------------------
        void skipNextWhiteSpace()
        {
            // Most calls stand on a name or a value already.
            if (p < end)
            {
                const auto b = (unsigned char) *p;
                if (b > ' ' && b < 0x80 && b != '<')
                    return;
            }

            for (;;)
            {
                skipWhitespaceCharacters();

                if (p >= end)
                {
                    outOfData = true;
                    return;
                }

                if (*p != '<')
                    return;

                if (peek (1) == '!' && peek (2) == '-' && peek (3) == '-')
                {
                    p += 4;
                    const auto close = find (needleCommentEnd);
                    if (close == nullptr)
                    {
                        outOfData = true;
                        return;
                    }
                    p = close + 3;
                    continue;
                }

                if (peek (1) == '?')
                {
                    if (! isLeadingDeclaration())
                    {
                        refuse (causeInstruction);
                        return;
                    }
                    declarationAllowed = false;
                    p += 2;
                    const auto close = find (needleInstructionEnd);
                    if (close == nullptr)
                    {
                        outOfData = true;
                        return;
                    }
                    p = close + 2;
                    continue;
                }

                return;
            }
        }

        // "<?xml" followed by white space or "?", before the root element and as
        // the first processing instruction of the document.
        bool isLeadingDeclaration() const noexcept
        {
            if (! declarationAllowed || inEntity)
                return false;
            if (! startsWith ("<?xml", true))
                return false;
            const auto after = p + 5 < end ? (unsigned char) p[5] : 0;
            return after == '?' || after == ' ' || (after >= 9 && after <= 13);
        }

        // A "<!" declaration the walk refuses; true when refused.
        bool refusedDeclaration()
        {
            if (p + 1 >= end || p[1] != '!')
                return false;
            if (startsWith ("<!DOCTYPE", true))
                refuse (causeDoctype);
            else if (startsWith ("<!ENTITY", true))
                refuse (causeEntity);
            return cause != nullptr;
        }

        // readEntity. Returns true when the entity's text starts with "<" and has
        // more than one character (the parser then reads it as elements); its text
        // is [entityBegin, entityEnd).
        bool readEntity (const char*& entityBegin, const char*& entityEnd)
        {
            advance();  // the ampersand

            if (startsWith ("amp;", true))   { advanceChars (4); return false; }
            if (startsWith ("quot;", true))  { advanceChars (5); return false; }
            if (startsWith ("apos;", true))  { advanceChars (5); return false; }
            if (startsWith ("lt;", true))    { advanceChars (3); return false; }
            if (startsWith ("gt;", true))    { advanceChars (3); return false; }

            if (current() == '#')
            {
                advance();
                const auto c = current();
                juce::int64 charCode = 0;
                if (c == 'x' || c == 'X')
                {
                    advance();
                    int numChars = 0;
                    while (current() != ';')
                    {
                        const auto hexValue = juce::CharacterFunctions::getHexDigitValue (current());
                        if (hexValue < 0 || ++numChars > 8)
                            break;
                        charCode = (charCode << 4) | hexValue;
                        advance();
                    }
                    if (current() == 0)
                    {
                        refuse (causeCutReference);
                        return false;
                    }
                    advance();
                }
                else if (c >= '0' && c <= '9')
                {
                    int numChars = 0;
                    for (;;)
                    {
                        const auto d = current();
                        if (d == 0)
                            return false;
                        if (d == ';' || ++numChars > 12)
                            break;
                        charCode = charCode * 10 + ((int) d - '0');
                        advance();
                    }
                    advance();
                }
                else
                {
                    return false;
                }

                // The parser puts the code into its string as it stands: a
                // surrogate or a value past U+10FFFF would leave the string
                // holding bytes that are not UTF-8.
                // The framework's character type is signed on some systems: a
                // value whose top bit is set is past U+10FFFF all the same.
                const auto code = (juce::uint32) (juce::juce_wchar) charCode;
                if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
                    refuse (causeBadReference);
                return false;
            }

            const auto close = find (needleSemicolon);
            if (close == nullptr)
            {
                outOfData = true;
                return false;
            }

            entityBegin = p;
            entityEnd = close;
            p = close + 1;
            // No DOCTYPE: every other entity gives its own name.
            return entityEnd > entityBegin && *entityBegin == '<' && entityEnd - entityBegin > 1;
        }

        // readQuotedString, from the opening quote. (Where the parser steps back
        // over a character it has just read, the loop below reads it in place.)
        void readQuotedString()
        {
            const auto qc = (char) readNextChar();   // a quote: ASCII, compared as a byte

            for (;;)
            {
                if (outOfData || cause != nullptr)
                    return;
                if (p >= end)
                {
                    outOfData = true;
                    return;
                }
                if (*p == '&')
                {
                    const char* b = nullptr;
                    const char* e = nullptr;
                    readEntity (b, e);   // in a value an entity's text is never parsed
                    continue;
                }

                auto q = p;
                const auto last = end;
                while (q < last && *q != qc && *q != '&')
                    ++q;
                p = q;

                if (p >= end)
                {
                    outOfData = true;
                    return;
                }
                if (*p == qc)
                {
                    ++p;
                    return;
                }
            }
        }

        enum class Head { none, element, elementWithChildren };

        // readNextElement up to the end of the start tag.
        Head readElementHead()
        {
            skipNextWhiteSpace();
            if (outOfData || cause != nullptr)
                return Head::none;

            if (*p != '<')
                return Head::none;

            if (refusedDeclaration())
                return Head::none;

            advance();
            auto tokenEnd = endOfToken (p);
            if (tokenEnd == p)
            {
                skipNextWhiteSpace();
                if (cause != nullptr)
                    return Head::none;
                tokenEnd = endOfToken (p);
                if (tokenEnd == p)
                    return Head::none;
            }
            p = tokenEnd;

            for (;;)
            {
                skipNextWhiteSpace();
                if (cause != nullptr)
                    return Head::element;

                const auto c = current();
                if (c == '/' && peek (1) == '>')
                {
                    p += 2;
                    return Head::element;
                }

                if (c == '>')
                {
                    advance();
                    return Head::elementWithChildren;
                }

                if (isIdentifierChar (c))
                {
                    p = endOfToken (p);
                    skipNextWhiteSpace();
                    if (cause != nullptr)
                        return Head::element;

                    if (readNextChar() == '=')
                    {
                        skipNextWhiteSpace();
                        if (cause != nullptr)
                            return Head::element;
                        const auto next = current();
                        if (next == '"' || next == '\'')
                        {
                            readQuotedString();
                            continue;
                        }
                    }
                    return Head::element;
                }

                return Head::element;
            }
        }

        enum class Step { next, child, endOfChildren };

        // One round of readChildElements' loop at the given depth.
        Step readChildStep (int depth)
        {
            const auto preWhitespace = p;
            skipNextWhiteSpace();
            if (cause != nullptr)
                return Step::endOfChildren;
            if (outOfData)
                return Step::endOfChildren;

            if (*p == '<')
            {
                const auto c1 = peek (1);
                if (c1 == '/')
                {
                    if (const auto close = find (needleGreater))
                        p = close + 1;
                    return Step::endOfChildren;
                }

                if (c1 == '!' && startsWithAt (p + 2, "[CDATA["))
                {
                    p += 9;
                    if (const auto close = find (needleCdataEnd))
                        p = close + 3;
                    else
                    {
                        outOfData = true;
                        p = end;
                    }
                    return Step::next;
                }

                return Step::child;
            }

            // Character data, read again from before the white space.
            p = preWhitespace;
            for (;;)
            {
                if (cause != nullptr)
                    return Step::endOfChildren;

                if (p >= end)
                {
                    outOfData = true;
                    return Step::endOfChildren;
                }

                const auto c = (unsigned char) *p;
                if (c == '<')
                {
                    if (peek (1) == '!' && peek (2) == '-' && peek (3) == '-')
                    {
                        p += 4;
                        const auto close = find (needleCommentEnd);
                        if (close == nullptr)
                        {
                            outOfData = true;
                            return Step::endOfChildren;
                        }
                        p = close + 3;
                        continue;
                    }
                    return Step::next;
                }

                if (c == '&')
                {
                    const char* b = nullptr;
                    const char* e = nullptr;
                    if (readEntity (b, e))
                        walkEntityElements (b, e, depth);
                    continue;
                }

                // Plain text up to the next "<" or "&".
                {
                    auto q = p;
                    const auto e = end;
                    while (q < e && *q != '<' && *q != '&')
                        ++q;
                    p = q;
                }
                if (p >= end)
                {
                    outOfData = true;
                    return Step::endOfChildren;
                }
            }
        }

        bool startsWithAt (const char* q, const char* word) const noexcept
        {
            for (; *word != 0; ++word, ++q)
                if (q >= end || *q != *word)
                    return false;
            return true;
        }

        // readNextElement (true) with `depth` levels already open: the element,
        // its children and theirs, without recursion. False when the parser's
        // call gives no element.
        bool walkElement (int depth)
        {
            if (depth + 1 > maxDepth)
            {
                refuse (XXML_CAUSE_TOO_DEEP);
                return false;
            }

            const auto head = readElementHead();
            if (head == Head::none)
                return false;
            reached (depth + 1);
            if (head == Head::element)
                return true;

            const int base = depth;
            ++depth;
            while (depth > base && cause == nullptr)
            {
                const auto before = p;
                switch (readChildStep (depth))
                {
                    case Step::next:
                        if (p == before)
                            refuse (causeNoProgress);
                        break;

                    case Step::endOfChildren:
                        --depth;
                        break;

                    case Step::child:
                    {
                        if (depth + 1 > maxDepth)
                        {
                            refuse (XXML_CAUSE_TOO_DEEP);
                            break;
                        }
                        const auto childHead = readElementHead();
                        if (childHead != Head::none)
                            reached (depth + 1);
                        if (childHead == Head::none)
                            --depth;   // no element: this level's loop ends
                        else if (childHead == Head::elementWithChildren)
                            ++depth;
                        break;
                    }
                }
            }
            return true;
        }

        // The parser reads an entity's text "<...>" as elements at the current
        // level, with its own end of input, then goes on after the entity.
        void walkEntityElements (const char* b, const char* e, int depth)
        {
            if (inEntity)
            {
                refuse (causeInternal);
                return;
            }

            const auto savedBegin = begin, savedEnd = end, savedP = p;
            const auto savedNoneFrom = noneFrom;
            const auto savedOutOfData = outOfData;

            inEntity = true;
            enterRange (b, e);
            outOfData = false;

            while (cause == nullptr && walkElement (depth))
            {}

            inEntity = false;
            begin = savedBegin;
            end = savedEnd;
            p = savedP;
            noneFrom = savedNoneFrom;
            outOfData = savedOutOfData;
        }
    };
}

const char* XwalkXmlText (const char* text, size_t length, int maxDepth, int& deepest)
{
    Walk walk (text, length, maxDepth);
    const auto* cause = walk.run();
    deepest = walk.deepestLevel();
    return cause;
}
