#pragma once
#include "core/Juce.h"
#include <cstddef>

// Texts of the records made from raw device bytes. Such bytes come from
// outside, so the reader accepts any input: it never asserts and never fails.
struct XRecordText
{
    XRecordText() = delete;

    // The text of raw 8-bit bytes: UTF-8 sequences are decoded; any byte that
    // does not belong to a well-formed sequence stands for itself (as Latin-1).
    // A zero byte ends the text.
    static juce::String XtextFromBytes (const void* bytes, size_t numBytes);
};
