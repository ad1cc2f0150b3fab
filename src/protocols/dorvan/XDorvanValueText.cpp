#include "protocols/dorvan/XDorvanValueText.h"
#include <climits>

juce::String XDorvanValueText::XtoText (const char* value, int length)
{
    juce::String text;
    if (value == nullptr || length <= 0)
        return text;
    juce::HeapBlock<juce::juce_wchar> chars ((size_t) length + 1);
    int n = 0;
    for (; n < length && value[n] != 0; ++n)
        chars[n] = (juce::juce_wchar) (juce::uint8) value[n];
    chars[n] = 0;
    return juce::String (juce::CharPointer_UTF32 (chars.get()));
}

juce::int32 XDorvanValueText::XtoNumber (const char* value, int length)
{
    if (value == nullptr || length <= 0)
        return 0;
    int i = 0;
    while (i < length && (value[i] == ' ' || value[i] == '\t' || value[i] == '\n' || value[i] == '\r'
                          || value[i] == '\v' || value[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < length && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    juce::int64 magnitude = 0;
    for (; i < length && value[i] >= '0' && value[i] <= '9'; ++i)
        magnitude = juce::jmin ((juce::int64) INT_MAX + 1, magnitude * 10 + (value[i] - '0'));
    const juce::int64 n = negative ? -magnitude : magnitude;
    return (juce::int32) juce::jlimit ((juce::int64) INT_MIN, (juce::int64) INT_MAX, n);
}

bool XDorvanValueText::XtoFlag (const char* value, int length)
{
    return value != nullptr && length == 1 && value[0] == '1';
}
