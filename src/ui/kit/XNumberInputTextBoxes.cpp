/*
 * Turns the text of whole-number boxes into integers and back, and reports a commit only when it
 * changes something. XisValidText and both XcommitText methods rest on XparseInt64, so typing and
 * committing read a text alike. The stored value decides whether a commit reports and whether
 * XsetValue rewrites the text.
 */
#include "ui/kit/XNumberInputTextBoxes.h"
#include <limits>

juce::int64 XNumberInputTextBox::XparseInt64 (const juce::String& text)
{
    auto p = text.getCharPointer();
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (p.getAndAdvance() == '-');

    // Accumulated as a negative number, whose range reaches one further.
    constexpr auto lowest = std::numeric_limits<juce::int64>::min();
    juce::int64 n = 0;
    bool saturated = false;
    for (; juce::CharacterFunctions::isDigit (*p); ++p)
    {
        const int digit = (int) (*p - '0');
        if (saturated)
            continue;
        // The division truncates towards zero, which makes the test exact: with n at
        // -922337203685477580, digit 8 passes and lands on the lowest value, while digit 9 gives
        // the bound -922337203685477579 and saturates.
        if (n < (lowest + digit) / 10)
        {
            saturated = true;
            n = lowest;
            continue;
        }
        n = n * 10 - digit;
    }

    if (negative)
        return n;
    // The lowest value has no positive counterpart, so 9223372036854775808 and larger numbers give
    // the maximum instead of an overflowing negation.
    return n == lowest ? std::numeric_limits<juce::int64>::max() : -n;
}

int XNumberInputTextBox::XparseInt32 (const juce::String& text)
{
    const auto n = XparseInt64 (text);
    return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n);
}

bool XNumberInputTextBox::XisValidText (const juce::String& text)
{
    if (! text.containsOnly ("+-0123456789"))
        return false;
    if (text.substring (1).containsAnyOf ("+-"))
        return false;
    const auto n = XparseInt64 (text);
    return minimum <= n && n <= maximum;
}

void XInt32InputTextBox::XcommitText (juce::TextEditor& source)
{
    const auto t = source.getText();
    if (t == mixedText)
        return;
    const int n = XparseInt32 (t);
    if (n != value || XisMixed())
    {
        value = n;
        XreportValue (n);
    }
}

void XInt32InputTextBox::XsetValue (int v)
{
    if (XisMixed())
    {
        XshowMixedValues();
        // Forgetting the number makes the next unmixed XsetValue rewrite the text even if it
        // brings the number held before; otherwise "<-->" would stay.
        value = noValue;
        return;
    }
    if (v == value && value != noValue)
        return;
    value = v;
    XsetText (juce::String (v));
}

void XInt64InputTextBox::XcommitText (juce::TextEditor& source)
{
    const auto t = source.getText();
    if (t == mixedText)
        return;
    const auto n = XparseInt64 (t);
    if (n != value || XisMixed())
    {
        value = n;
        XreportValue (n);
    }
}

void XInt64InputTextBox::XsetValue (juce::int64 v)
{
    if (XisMixed())
    {
        XshowMixedValues();
        value = noValue;
        return;
    }
    if (v == value && value != noValue)
        return;
    value = v;
    XsetText (juce::String (v));
}
