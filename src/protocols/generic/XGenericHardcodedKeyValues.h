#pragma once
#include "core/Juce.h"
#include <map>

// The fixed key values of a process proxy or a field proxy (HARDCODE_PARAM_ID
// children): four parallel lists with one position per entry, in document
// order: the key number the entry sets (0 for the first key value), the value
// bytes (owned), their count (the width) and the field data type (1000 when
// the description gives none). Every stored entry has a key number of 0 or
// more and at least one byte, and its width equals its byte count; only the
// editing screens can store one without bytes (an empty value text), which
// is written with an empty value and not read back.
//
// HARDCODE_PARAM_ID: PARAM_KEY_NUM (absent -1), FIELD_D_TYPE (absent 1000),
// HARDCODED_VALUE (the text itself for the text types 30 to 32, else hex bytes
// separated by blanks, carriage returns, line feeds or tabs) and VALUE_WIDTH
// (absent -1); no children.
class XGenericHardcodedKeyValues
{
public:
    // The data type of an entry whose description gives none.
    static constexpr int XFIELD_UNKNOWN_TYPE = 1000;

    // How VALUE_WIDTH is read.
    enum class XWidthRule
    {
        // The width is the byte count of the value text (process proxies):
        // VALUE_WIDTH is not used.
        XfromValue,
        // A text-type value takes its first VALUE_WIDTH bytes (field
        // proxies): 0 or a negative width gives no entry, a width past the
        // text keeps the whole text, a width inside a character ends before
        // it. Other types as XfromValue.
        XtextCutAtWidth
    };

    int XgetHardcodedCount() const;
    // The key number of an entry, or -1 for an entry out of range.
    int XgetHardcodedKeyNumber (int entry) const;
    // The entry's bytes (null for an entry out of range); XgetHardcodedWidth
    // gives their count (0 out of range).
    const juce::uint8* XgetHardcodedBytes (int entry) const;
    int XgetHardcodedWidth (int entry) const;
    int XgetHardcodedDataType (int entry) const;

    // Appends an entry; one with a negative key number or without bytes is
    // not kept (false).
    bool XappendHardcodedValue (int keyNumber, const void* bytes, int numBytes, int dataType);
    // The key number of every entry that the map names becomes its new one.
    void XremapHardcodedKeyNumbers (const std::map<int, int>& oldToNew);

protected:
    XGenericHardcodedKeyValues() = default;
    ~XGenericHardcodedKeyValues() = default;

    // Appends an entry for every HARDCODE_PARAM_ID child of the element, in
    // document order; entries the rule does not keep are dropped silently.
    void xreadHardcodedValues (const juce::XmlElement& element, XWidthRule rule);
    // One HARDCODE_PARAM_ID element per entry, in list order.
    bool xwriteHardcodedValues (juce::OutputStream& stream) const;
    // The target's lists become copies of these (fresh byte arrays).
    void xcopyHardcodedValuesTo (XGenericHardcodedKeyValues& target) const;
    // Frees the value bytes; no entry is left.
    void xclearHardcodedValues();
    // Drops every entry of a key number; the others keep their order.
    void xremoveHardcodedKey (int keyNumber);
    // Drops every entry whose key number is the given one or above.
    void xremoveHardcodedKeysFrom (int firstKeyNumber);
    // Replaces the bytes, width and type of the first entry of the key
    // number, or appends an entry; the bytes may be empty (width 0).
    void xsetHardcodedValue (int keyNumber, const juce::MemoryBlock& bytes, int dataType);
    // The first entry of a key number, or -1.
    int xfindHardcodedKey (int keyNumber) const;

private:
    juce::Array<int> xhardcodedKeyNumbers;
    juce::Array<juce::MemoryBlock> xhardcodedValues;
    juce::Array<int> xhardcodedWidths;
    juce::Array<int> xhardcodedDataTypes;
};
