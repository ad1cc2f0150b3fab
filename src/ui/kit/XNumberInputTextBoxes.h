#pragma once
#include "ui/kit/XInputTextBoxes.h"

// Whole-number property boxes. While typing, a text is valid when it holds only
// "+-0123456789", a sign only as its first character, and its number lies
// between minimum and maximum (an empty text or a lone sign counts as 0, so
// they can be typed on the way to a number). Numbers beyond the integer range
// saturate instead of overflowing.
class XNumberInputTextBox : public XBaseInputTextBox
{
public:
    static constexpr juce::int64 defaultMaximum = 1152921504606846975LL; // 0x0FFFFFFFFFFFFFFF
    static constexpr juce::int64 defaultMinimum = -1152921504606846975LL;

    bool XisValidText (const juce::String& text) override;

    // A signed decimal number: an optional leading sign, then digits; "" and a
    // lone sign give 0; beyond the 64-bit range the nearest limit.
    static juce::int64 XparseInt64 (const juce::String& text);
    // The same, saturating at the 32-bit limits.
    static int XparseInt32 (const juce::String& text);

protected:
    juce::int64 maximum = defaultMaximum;
    juce::int64 minimum = defaultMinimum;
};

// Reports an int; XsetValue takes XPropertyInputBox::noValue as "nothing
// shown yet".
class XInt32InputTextBox : public XNumberInputTextBox
{
public:
    void XcommitText (juce::TextEditor& source) override;
    void XsetValue (int v);
    int XgetValue() const { return value; }

private:
    int value = noValue;
};

// Reports an int64.
class XInt64InputTextBox : public XNumberInputTextBox
{
public:
    void XcommitText (juce::TextEditor& source) override;
    void XsetValue (juce::int64 v);
    juce::int64 XgetValue() const { return value; }

private:
    juce::int64 value = noValue;
};
