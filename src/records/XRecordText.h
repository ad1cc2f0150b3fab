#pragma once
#include "core/Juce.h"
#include <cstddef>

// Number and text readers shared by the records of this folder. Record
// attributes and device-side texts come from outside (project files, device
// messages), so these readers accept any input: they never assert, never
// overflow and never fail; what they cannot read gives 0 or an empty text.
struct XRecordText
{
    XRecordText() = delete;

    // The decimal number at the start of the text, read like the framework's
    // integer readers: blanks skipped, an optional '-', then the leading
    // digits; no digits give 0. Digits beyond the 64-bit range wrap (the low
    // bits stay those of the exact number), so callers that keep 8, 16 or 32
    // bits get the low bits of the written value.
    static juce::int64 XreadDecimal (const juce::String& text);

    // The attribute read with XreadDecimal; a missing attribute gives 0.
    static juce::int64 XreadDecimalAttribute (const juce::XmlElement& element, const juce::String& name);

    // The text of raw 8-bit bytes: UTF-8 sequences are decoded; any byte that
    // does not belong to a well-formed sequence stands for itself (as Latin-1).
    // A zero byte ends the text.
    static juce::String XtextFromBytes (const void* bytes, size_t numBytes);
};
