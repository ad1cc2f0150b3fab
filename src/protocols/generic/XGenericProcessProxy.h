#pragma once
#include "core/Juce.h"

// The message-processing rule of a generic protocol description (element
// PROCESS_PROXY of an incoming message): how the key values of a parameter
// id are taken from a received message.
//
// Key fields: one entry per key value of the parameter id, naming the message
// field that carries it, or -1 when the key is not taken from a field (it
// then keeps the parameter id's own value, unless a hardcoded value is given).
//
// Hardcoded key values: four parallel lists with one position per entry: the
// key number it sets, the value bytes (owned by the rule), their count, and
// the field data type (1000 when the description gives none). Every stored
// entry has a key number of 0 or more and at least one byte.
//
// This holds the key part of the rule; the value field, bit mask, shift and
// the PROCESS_PROXY reader and writer belong beside it.
class XGenericProcessProxy
{
public:
    // The data type of an entry whose description gives none.
    static constexpr int XFIELD_UNKNOWN_TYPE = 1000;

    XGenericProcessProxy() = default;

    // --- key fields ----------------------------------------------------------------------------
    int XgetKeyFieldCount() const { return xkeyFields.size(); }
    // The field of a key, or -1 for a key number out of range.
    int XgetKeyField (int keyNumber) const;
    const juce::Array<int>& XgetKeyFields() const { return xkeyFields; }
    // Appends the field of the next key, as the reader does for KEY_FIELDS.
    void XappendKeyField (int field);

    // --- hardcoded key values ----------------------------------------------------------------------
    int XgetHardcodedCount() const { return xhardcodedKeyNumbers.size(); }
    int XgetHardcodedKeyNumber (int entry) const;
    // The entry's bytes (null for an entry out of range) and their count.
    const juce::uint8* XgetHardcodedBytes (int entry) const;
    int XgetHardcodedWidth (int entry) const;
    int XgetHardcodedDataType (int entry) const;
    // Appends an entry, as the reader does for HARDCODE_PARAM_ID; an entry
    // with a negative key number or without bytes is not kept (false).
    bool XappendHardcodedValue (int keyNumber, const void* bytes, int numBytes, int dataType);

    // Key k is afterwards taken neither from a field nor from a hardcoded
    // value: its key field becomes -1 and every hardcoded entry for k goes,
    // with its bytes; the other entries keep their order. False, changing
    // nothing, when k is not below the number of key fields.
    bool XclearKey (int keyNumber);

private:
    juce::Array<int> xkeyFields;
    // Four parallel lists, one position per hardcoded entry.
    juce::Array<int> xhardcodedKeyNumbers;
    juce::Array<juce::MemoryBlock> xhardcodedValues;
    juce::Array<int> xhardcodedWidths;
    juce::Array<int> xhardcodedDataTypes;
};
