#pragma once
#include "core/Juce.h"

// The conversions of the control-logic text box between what the user types
// or sees and the value the control stores, by the value kind (TEXT_VT) and
// the hexadecimal switch (HEX_CONV):
//
//   TEXT_VT  value         shown as                        typed
//   0        text          the text, or its bytes in hex   any text; hex bytes while hex is shown
//   1        integer       decimal                         the leading integer
//   2        decimal       the value's text                the leading decimal number
//   3        percentage    the value's text                0.0 to 100.0, cut to one decimal
//   4        bytes         hex, or text when printable     hex bytes, or text
//   5        IPv4 address  the text                        a dotted address (four parts 0..255)
//
//   HEX_CONV 0 no switch; 1 switch, hex first; 2 switch, text first;
//            3 no switch, bytes always shown as text ("." for the others).
//
// Hex text is two-digit bytes separated by blanks. Bytes count as text when
// none has its top bit set and none is a line feed or carriage return.
// Stateless; any thread.
namespace XTextBoxConversions
{
    enum XValueKind { XTEXT = 0, XINTEGER = 1, XDECIMAL = 2, XPERCENTAGE = 3, XBYTES = 4, XIP_ADDRESS = 5 };

    // Message texts of refused input.
    enum XRefusal
    {
        XNOT_ASCII_MESSAGE = 392,      // "Hex data contains non ASCII data, cannot switch to ASCII display mode."
        XPERCENTAGE_MESSAGE = 393,     // "Percentage value need to be within 0.0 and 100.0"
        XIP_ADDRESS_MESSAGE = 394,     // "Invalid IP address."
        XTOO_LONG_MESSAGE = 492        // "Text cannot be longer than " <limit> " Characters"
    };

    // Whether the kind offers the hex/ASCII switch.
    bool XhasSwitch (int hexConversion);

    // What a typed text becomes: accepted with the value to send (a string,
    // an int, a double or a byte block), or refused with its message id
    // (0 for a value kind outside 0..5). A length limit of 0 or less is none.
    struct XEntry
    {
        bool accepted = false;
        int messageId = 0;
        juce::var value;
    };
    XEntry XconvertTypedText (const juce::String& text, int valueKind, int hexConversion, bool hexDisplay, int maxLength);

    // The text shown for a stored value (the variant, and the integer value
    // for kind 1). For byte data that is not text under switches 1 and 2 the
    // hex display is switched on; under switch 3 it is always off.
    juce::String XgetShownText (const juce::var& stored, int integerValue, int valueKind, int hexConversion, bool& hexDisplay);

    // Whether the switch may go from hex to text: for kind 0 the shown text
    // must be hex bytes that count as text, for kind 4 the stored bytes must.
    // Other kinds always may.
    bool XcanSwitchToText (const juce::String& shownText, const juce::var& stored, int valueKind);

    // The bytes of hex text (pairs of digits, other characters skipped).
    juce::MemoryBlock XparseHexBytes (const juce::String& text);
    // The stored byte block, empty when the variant holds none.
    juce::MemoryBlock XgetStoredBytes (const juce::var& stored);
}
