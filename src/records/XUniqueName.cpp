#include "records/XUniqueName.h"
#include "core/app/XLog.h"

namespace
{
    bool isDigit (juce::juce_wchar c)
    {
        return c >= '0' && c <= '9';
    }

    // The trailing number of a text: the digits at its end, negative when a
    // "-" stands just before them; 0 when there are none or when they make a
    // value beyond the signed 32-bit range.
    juce::int64 trailingNumber (const juce::String& text)
    {
        int start = text.length();
        while (start > 0 && isDigit (text[start - 1]))
            --start;

        if (start == text.length())
            return 0;

        juce::int64 value = 0;
        for (int i = start; i < text.length(); ++i)
        {
            value = value * 10 + (text[i] - '0');
            if (value > 0x7fffffff)
                return 0;
        }

        return (start > 0 && text[start - 1] == '-') ? -value : value;
    }

    bool isSeparator (juce::juce_wchar c)
    {
        return c == '_' || c == '-' || c == ' ';
    }

    // The text hash of the registry key goes on one character at a time
    // (101 h + c, as the framework's 64-bit hash); digits have no case.
    juce::int64 keyWithDigits (juce::int64 key, juce::int64 number)
    {
        char digits[20];
        int count = 0;
        do
        {
            digits[count++] = (char) ('0' + number % 10);
            number /= 10;
        } while (number > 0);
        auto hash = (juce::uint64) key;
        while (count > 0)
            hash = 101 * hash + (juce::uint64) digits[--count];
        return (juce::int64) hash;
    }
}

juce::int64 XUniqueName::XgetNameKey (const juce::String& name)
{
    return name.toUpperCase().hashCode64();
}

void XUniqueName::XaddName (const juce::String& name)
{
    const auto key = XgetNameKey (name);
    if (xnames.contains (key))
    {
        XUtilityLog::XwriteLogString (XUtilityLog::XLOG_ERROR,
                                      "XUniqueName::XaddName: Duplicate name already exists Name=\"" + name + "\"");
        return;
    }

    xnames.set (key, true);
}

void XUniqueName::XremoveName (const juce::String& name)
{
    xnames.remove (XgetNameKey (name));
    xcountedRuns.clear();
}

bool XUniqueName::XhasName (const juce::String& name) const
{
    return xnames.contains (XgetNameKey (name));
}

juce::String XUniqueName::XmakeUniqueName (const juce::String& name) const
{
    if (! XhasName (name))
        return name;

    auto number = trailingNumber (name);
    if (number == 0 && ! name.endsWithChar ('0'))
        return name + "-1";

    int digits = juce::String (number).length();
    if (number < 0)
    {
        number = -number;
        --digits;
    }

    const auto stem = name.dropLastCharacters (digits);
    if (stem.endsWithChar ('_') || stem.endsWithChar ('-') || stem.endsWithChar (' '))
        return stem + juce::String (number + 1);

    return name + "-1";
}

void XUniqueName::XclearAll()
{
    xnames.clear();
    xcountedRuns.clear();
}

juce::String XUniqueName::XmakeFreeName (const juce::String& name) const
{
    auto result = name;
    while (XhasName (result))
    {
        // A taken "<stem><separator><number>" (the number as written, within
        // the 32-bit range) steps to the same stem with the number plus one,
        // again and again until a free one or the end of that range.
        int start = result.length();
        while (start > 0 && isDigit (result[start - 1]))
            --start;
        const auto digits = result.substring (start);
        const bool counted = start > 0 && isSeparator (result[start - 1]) && digits.isNotEmpty() && digits.length() <= 10
                             && digits.getLargeIntValue() <= 0x7fffffff
                             && juce::String (digits.getLargeIntValue()) == digits;
        const auto stem = result.substring (0, start);
        const auto stemKey = XgetNameKey (stem);
        const auto number = counted ? digits.getLargeIntValue() : 0;
        if (! counted || keyWithDigits (stemKey, number) != XgetNameKey (result))
        {
            result = XmakeUniqueName (result);
            continue;
        }
        // The numbers this stem was last counted through are all still
        // taken (a removal forgets them): the walk jumps over them, so that
        // children coming in one after the other under one name each cost a
        // probe or two, not the whole run before them.
        const auto first = number + 1;
        auto known = xcountedRuns.find (stemKey);
        const bool inKnown = known != xcountedRuns.end() && first >= known->second.from && first <= known->second.upto;
        auto next = first;
        while (true)
        {
            if (known != xcountedRuns.end() && next >= known->second.from && next < known->second.upto)
                next = known->second.upto;
            if (! (xnames.contains (keyWithDigits (stemKey, next)) && next <= 0x7fffffff))
                break;
            ++next;
        }
        if (inKnown)
            known->second.upto = juce::jmax (known->second.upto, next);
        else
            xcountedRuns[stemKey] = { first, next };
        result = stem + juce::String (next);
    }
    return result;
}
