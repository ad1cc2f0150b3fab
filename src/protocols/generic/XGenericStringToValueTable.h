#pragma once
#include "core/Juce.h"

// A lookup table between the texts a device sends or expects (DSP_STR) and
// the integers the system uses (DSP_INT) (element STRING_TO_INT_TABLE), for
// example "A" 0, "B" 1, "A+B" 2.
//
// STRING_TO_INT_TABLE: TABLE_ID (absent -1); ENTRY children with DSP_STR
// (absent empty: the entry is skipped) and DSP_INT (decimal, absent 0).
//
// Two integer-keyed maps of the framework (101 slots at first): DSP_INT by
// the text's hash (XtextHash; two texts of one hash count as the same text)
// and DSP_STR by DSP_INT. Filled once, then only read; no lock.
class XGenericStringToValueTable
{
public:
    XGenericStringToValueTable() = default;

    // Reads the table id and every ENTRY; an entry whose text hash or value
    // is already held writes "XGenericStringToValueTable::XloadXML: Duplicate
    // table entry:" DSP_STR " : " DSP_INT at level 1 and is skipped. Always
    // true.
    bool XloadXML (const juce::XmlElement& element);

    // STRING_TO_INT_TABLE with TABLE_ID; one ENTRY (DSP_STR escaped, DSP_INT)
    // per value in table order; a line feed and the end tag. False at the
    // first write the stream refuses.
    bool XwriteXML (juce::OutputStream& stream) const;

    // The target's maps are emptied and become copies of these (same table
    // order); nothing when it is null.
    void XcopyTo (XGenericStringToValueTable* target) const;

    int XgetTableID() const { return tableId; }
    // TABLE_ID as given; a table held by a description is keyed again by XrebuildIndexes.
    void XsetTableID (int newId) { tableId = newId; }
    int XgetEntryCount() const { return textByValue.size(); }
    // The DSP_INT values in table order.
    juce::Array<int> XgetValues() const;

    // The text stored for a value, or the empty text; never missing.
    juce::String XgetTextByValue (int value) const;
    // The value stored under the text's hash; false when there is none.
    bool XgetValueByText (const juce::String& text, int& value) const;

    // --- editing (the protocol screen) -----------------------------------------------------------
    // The value-by-text index stays keyed by the text's hash, so an edited
    // text is found at once. Each returns false and changes nothing when the
    // value it needs is missing or already used.
    // A new entry whose text is the value in decimal (7 gets "7").
    bool XaddValue (int value);
    // The entry of oldValue moves to newValue with its text.
    bool XchangeValue (int oldValue, int newValue);
    // The entry's text becomes the given one.
    bool XsetValueText (int value, const juce::String& text);
    // The entry goes from both indexes (false when the value has none).
    bool XremoveValue (int value);

    // The framework's text hash: from 0, for each code point multiply by 31
    // and add it, in 32-bit arithmetic that wraps.
    static int XtextHash (const juce::String& text);

private:
    // Drops the text's index entry when it names the value; another entry of
    // the same text then takes it.
    void xunindex (const juce::String& text, int value);

    int tableId = -1;
    juce::HashMap<int, int> valueByHash;
    juce::HashMap<int, juce::String> textByValue;

    JUCE_DECLARE_NON_COPYABLE (XGenericStringToValueTable)
};
