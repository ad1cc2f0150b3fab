#pragma once
#include "core/Juce.h"

// The checks the protocol editing screens run on a value text before they
// store it, and the type mapping they store hard-coded key values with.
// A check returns true for an acceptable text; on false it puts the text to
// show the user into the message. No check changes anything or logs.
//
//     juce::String message;
//     if (! XvalidateHexString (text, message))
//         showError (message);

// A byte list such as "0A 0B" or "0x0A 0x0B": after every "0x" (either case)
// is replaced by a blank, only hex digits and blanks, not empty, and at most
// ten bytes (what a START_BYTES or STOP_BYTES attribute can hold and be read
// again).
bool XvalidateHexString (const juce::String& text, juce::String& message);

// The FIELD_D_TYPE a hard-coded key value of a parameter of the given value
// type (PARAM_ID_D_TYPE) is stored with: binary and bool 0, the integers 10 to
// 17, double 18, string 30, float 19, anything else 1000.
int XgenericValueTypeToFieldType (int valueType);

// The HARDCODED_VALUE text a checked value text of a key parameter of the
// given value type is stored under, with the field type above: the integer,
// double and float types as the bytes the message reader takes the key from
// (the number in this machine's byte order, the type's width) in hex pairs;
// binary, bool and text values as typed (already hex bytes, or characters).
juce::String XgenericHardcodedKeyText (int valueType, const juce::String& checkedText);

// The rules behind the checks of parameter definitions and message fields.
struct XGenericValueChecks
{
    XGenericValueChecks() = delete;

    // Not empty; digits and '-' only, '-' only first ("-" alone reads as 0).
    static bool XisDecimalText (const juce::String& text);
    // Not empty; digits, '.' and '-' only, '-' only first, at most one '.'.
    static bool XisDoubleText (const juce::String& text);
    // The bytes a byte-list text gives: the text is cut at blanks, carriage
    // returns, line feeds and tabs, and each "0x" (either case) also ends a
    // piece; a piece becomes one byte (its hex digits, other characters
    // skipped, low 8 bits kept). The empty piece a "0x" leaves before it
    // gives no byte; an empty piece between two separators gives a byte 0.
    static juce::MemoryBlock XhexListToBytes (const juce::String& text);

    // The check of a parameter definition's value text by PARAM_ID_D_TYPE.
    static bool XcheckParameterValue (int valueType, const juce::String& text, juce::String& message);
    // The check of a message field's value text by FIELD_D_TYPE.
    static bool XcheckFieldValue (int fieldDataType, const juce::String& text, juce::String& message);
};
