#pragma once
#include "core/Juce.h"

// Process-wide text constants shared by the helpers and many subsystems:
// character sets of the input checks, common texts, XML punctuation and escapes,
// the date-time format, device message targets and address texts.

// --- character sets ---------------------------------------------------------------
extern const juce::String XCHARS_INTEGER;          // "0123456789-"
extern const juce::String XCHARS_DECIMAL;          // "0123456789.-"
extern const juce::String XCHARS_HEX;              // "0123456789AaBbCcDdEeFf"
extern const juce::String XCHARS_HEX_BYTES;        // hex digits and a blank
extern const juce::String XCHARS_MAC_SEPARATORS;   // ":-"
extern const juce::String XCHARS_DIGITS;           // "0123456789"
extern const juce::String XCHARS_MINUS;            // "-"
extern const juce::String XCHARS_DECIMAL_POINT;    // "."
extern const juce::String XCHARS_HOST_NAME;        // letters (O before N), "-", digits
extern const juce::String XCHARS_FORBIDDEN_IN_NAME;// '=', '"', ' '
extern const juce::String XCHARS_VERSION_SEPARATORS; // " .-_"
extern const juce::String XCHARS_NUMBER_INPUT;     // "+-0123456789"

// --- common texts -------------------------------------------------------------------
extern const juce::String XSTR_EMPTY;
extern const juce::String XSTR_ZERO;               // "0"
extern const juce::String XSTR_ONE;                // "1"
extern const juce::String XSTR_TRUE;               // "TRUE"
extern const juce::String XSTR_FILE_HASH;          // "FILE_HASH"
extern const juce::String XSTR_HASH_PLACEHOLDER;   // 32 blanks
extern const juce::String XSTR_DATE_TIME_FORMAT;   // "%Y-%m-%d %H:%M:%S"

// --- device message targets whose values are byte data --------------------------------
extern const juce::String XSTR_TARGET_DATA_BLOCK;  // "/D_B"
extern const juce::String XSTR_TARGET_CONTROL;     // "/CTL"

// --- line-break escapes -------------------------------------------------------------
extern const juce::String XSTR_CARRIAGE_RETURN;    // one CR (0x0D)
extern const juce::String XSTR_ESCAPED_CR;         // backslash and 'r'

// --- XML punctuation ------------------------------------------------------------------
extern const juce::String XXML_BLANK;              // " "
extern const juce::String XXML_EQUALS;             // "="
extern const juce::String XXML_QUOTE;              // "\""
extern const juce::String XXML_NEW_LINE;           // one LF
extern const juce::String XXML_OPEN;               // "<"
extern const juce::String XXML_CLOSE;              // ">"
extern const juce::String XXML_OPEN_END;           // "</"

// --- XML escapes: characters and entities, paired by index ----------------------------
extern const juce::StringArray XXML_ESCAPE_CHARACTERS; // & " ' < >
extern const juce::StringArray XXML_ESCAPE_ENTITIES;   // &amp; &quot; &apos; &lt; &gt;

// --- network address texts ------------------------------------------------------------
// Addresses the list of the computer's own IPv4 addresses leaves out.
extern const juce::StringArray XEXCLUDED_LOCAL_ADDRESSES; // "127.0.0.1", "0.0.0.0"

// --- process-wide lists that start empty and are filled by their users ------------------
juce::StringArray& XgetBooleanComboTexts();
juce::Array<int>& XgetBooleanComboIds();
juce::StringArray& XgetColourComboTexts();
juce::Array<int>& XgetColourComboIds();
// The registered modal-dialog result receivers (not owned by the list); the UI
// kit's modal-dialog registry fills and empties it.
class XModalDialogResultListener;
juce::Array<XModalDialogResultListener*>& XgetModalDialogResultListeners();
