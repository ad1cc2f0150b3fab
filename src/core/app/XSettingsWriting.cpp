/*
 * Stateless helpers that write and escape text and turn address text into bytes. Both address
 * parsers fill a local buffer first, so a half-parsed address never reaches the caller's array; a
 * null array gives false.
 */
#include "core/app/XSettingsWriting.h"
#include "core/constants/XCharacterConstants.h"

namespace XSettingsWriting
{
bool writeText (juce::OutputStream& out, const juce::String& text)
{
    return out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::String escapeXMLText (const juce::String& text)
{
    juce::String result (text);
    // The two tables are paired by index. The ampersand has to come first: if "<" became "&lt;"
    // earlier, a later ampersand pass would turn it into "&amp;lt;".
    for (int i = 0; i < XXML_ESCAPE_CHARACTERS.size(); ++i)
        result = result.replace (XXML_ESCAPE_CHARACTERS[i], XXML_ESCAPE_ENTITIES[i]);
    return result;
}

namespace
{
    // One part of a dotted address: digits with at most a leading minus sign,
    // value 0 to 255 ("-0" reads as 0; any other minus fails).
    bool readAddressPart (const juce::String& part, int& value)
    {
        if (part.isEmpty() || ! part.containsOnly (XCHARS_INTEGER))
            return false;
        const int lastMinus = part.lastIndexOf ("-");
        // Refuses a minus behind the first character, as in "1-2" or "--1"; the next test refuses
        // a minus standing alone.
        if (lastMinus > 0)
            return false;
        if (lastMinus == 0 && part.length() == 1)
            return false;
        value = part.getIntValue();
        return value >= 0 && value <= 255 && ! (lastMinus == 0 && value != 0);
    }
}

bool parseIPAddress (const juce::String& text, juce::uint8* bytes)
{
    if (bytes == nullptr)
        return false;
    std::fill (bytes, bytes + 4, (juce::uint8) 0);
    juce::uint8 parsed[4] {};
    int start = 0;
    for (int i = 0; i < 4; ++i)
    {
        juce::String part;
        if (i < 3)
        {
            const int dot = text.indexOf (start, ".");
            // Covers both a missing dot (-1) and an empty part, where the dot stands at the start
            // position, as in "1..2.3".
            if (dot <= start)
                return false;
            part = text.substring (start, dot);
            start = dot + 1;
        }
        else
        {
            // The last part takes all the remaining text, so "1.2.3.4.5" leaves "4.5", which fails
            // on its dot.
            part = text.substring (start);
        }
        int value = 0;
        if (! readAddressPart (part, value))
            return false;
        parsed[i] = (juce::uint8) value;
    }
    std::copy (parsed, parsed + 4, bytes);
    return true;
}

bool parseMACAddress (const juce::String& text, juce::uint8* bytes)
{
    if (bytes == nullptr)
        return false;
    juce::uint8 parsed[6] {};
    bool ok = true;
    for (int i = 0; i < 6 && ok; ++i)
    {
        // Pairs sit at fixed positions: in "00:1A:2B:3C:4D:5E" pair 2 starts at 6, reads "2B" as
        // 43 and needs a separator at 8. The sixth pair needs none.
        const int start = 3 * i;
        const juce::String pair = text.substring (start, start + 2);
        if (start >= text.length() || pair.isEmpty() || ! pair.containsOnly (XCHARS_HEX))
            ok = false;
        else if (i < 5 && (start + 2 >= text.length() || ! XCHARS_MAC_SEPARATORS.containsChar (text[start + 2])))
            ok = false;
        else
            parsed[i] = (juce::uint8) pair.getHexValue32();
    }
    if (! ok)
        std::fill (parsed, parsed + 6, (juce::uint8) 0);
    std::copy (parsed, parsed + 6, bytes);
    return ok;
}

juce::uint64 macAddressToUInt64 (const juce::uint8* bytes)
{
    if (bytes == nullptr)
        return 0;
    juce::uint64 v = 0;
    // Shifting before adding keeps the first byte highest: 0, 0, 0, 0, 1, 2 gives 258. The upper
    // 16 bits stay zero.
    for (int i = 0; i < 6; ++i)
        v = (v << 8) | bytes[i];
    return v;
}
}
