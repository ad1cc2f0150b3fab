#pragma once
#include "core/Juce.h"

// Reading and writing the attributes of the identity and parameter records.
// Each attribute is written as one text: a blank, the name, "=" and the value
// between double quotes. Readers take a missing or malformed attribute as its
// default and never fail.
struct XRecordAttributes
{
    XRecordAttributes() = delete;

    // " NAME=\"value\"" as one write; the value is written as given.
    static bool XwriteAttribute (juce::OutputStream& out, const char* name, const juce::String& value);
    // The same with the value XML-escaped.
    static bool XwriteEscapedAttribute (juce::OutputStream& out, const char* name, const juce::String& value);

    // A decimal number as the framework reads it (leading blanks, an optional
    // minus sign, the digits up to the first other character), its low 64 bits
    // in two's complement; 0 when the attribute is missing. Callers keep the
    // low bits of their field's width. Never overflows into undefined behaviour.
    static juce::uint64 XreadDecimal (const juce::XmlElement& element, const char* name);
    // The same reading of a text.
    static juce::uint64 XreadDecimalText (const juce::String& text);
    // True exactly when the attribute's text is "TRUE".
    static bool XreadTrueFlag (const juce::XmlElement& element, const char* name);
    // Dotted IPv4 into 4 bytes; all 0 when missing or unparsable.
    static void XreadIPv4 (const juce::XmlElement& element, const char* name, juce::uint8* address);
    // Six hexadecimal pairs into 6 bytes; all 0 when missing or unparsable.
    static void XreadMAC (const juce::XmlElement& element, const char* name, juce::uint8* mac);

    // Six two-digit upper-case hexadecimal numbers joined by "-".
    static juce::String XmacText (const juce::uint8* mac);
    // Dotted text of 4 address bytes.
    static juce::String XipText (const juce::uint8* address);
    // The name of a numbered attribute: the prefix and the decimal number ("DANTE_IP_" 2: "DANTE_IP_2").
    static juce::String XnumberedName (const char* prefix, int n);
    // "TRUE" or "FALSE".
    static juce::String XflagText (bool flag);
};
