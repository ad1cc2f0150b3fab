#include "protocols/dorvan/XDorvanValueText.h"
#include "core/util/XUtilityText.h"
#include <climits>

juce::String XDorvanValueText::XtoText (const char* value, int length)
{
    if (value == nullptr || length <= 0)
        return {};
    // Texts go to the device as UTF-8 and come back as the same bytes: they
    // are read as UTF-8, so that a name with a letter past ASCII reads back as
    // it was written (taken a byte at a time it came back mangled, and each
    // write of what was read mangled it further). A byte outside a well-formed
    // sequence still stands for itself.
    return XUtilityText::XtextFromDeviceBytes (value, (size_t) length);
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
