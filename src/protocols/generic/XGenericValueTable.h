#pragma once
#include "core/Juce.h"

// A lookup table between a device's value index (DSP) and a control's raw
// value (UI), with the text shown for each (DS), for values that are not a
// linear scale of the control's value (element VALUE_TABLE).
//
// VALUE_TABLE: TABLE_ID (absent -1), NUM_DECIMAL (absent 0; above 4 counts as
// 4; the greatest number of decimals a number is looked up with); ENTRY
// children with DSP, UI (decimal, absent 0) and DS (text; absent or empty: the
// UI value in decimal). For example a limiter's attack time: DSP 0 to 42, UI 3
// to 360, DS "0.3" to "36.0" with NUM_DECIMAL 1.
//
// Nine integer-keyed maps of the framework (101 slots at first): UI by DSP
// and DS text by DSP (one entry per distinct DSP), DSP by UI, the DS number by
// UI, and UI by the DS number times 10^k cut toward zero, for k = 0 to 4 (k
// only up to NUM_DECIMAL). In every map the first entry read for a key is
// kept. Filled once, then only read; no lock.
class XGenericValueTable
{
public:
    static constexpr int XMAX_DECIMALS = 4;

    XGenericValueTable() = default;

    // Reads the table id, the decimals and every ENTRY; a second entry of a
    // DSP value writes "XGenericValueTable::XloadXML: Duplicate table
    // entry:" and the value at level 1 and fills only the UI-keyed maps.
    // Always true.
    bool XloadXML (const juce::XmlElement& element);

    // VALUE_TABLE with TABLE_ID and, when above 0, NUM_DECIMAL; one ENTRY
    // (DSP, UI, DS escaped) per DSP value in table order; a line feed and the
    // end tag. False at the first write the stream refuses.
    bool XwriteXML (juce::OutputStream& stream) const;

    // The target becomes an equal copy, in the same table order; nothing when
    // it is null.
    void XcopyTo (XGenericValueTable* target) const;

    int XgetTableID() const { return tableId; }
    int XgetDecimals() const { return decimals; }
    // The number of distinct DSP values.
    int XgetEntryCount() const { return uiByDsp.size(); }
    // The DSP values, and the UI values, in the order of their maps.
    juce::Array<int> XgetDSPValues() const;
    juce::Array<int> XgetUIValues() const;

    // False when the value has no entry.
    bool XgetUIValue (int dspValue, int& uiValue) const;
    bool XgetDSPValue (int uiValue, int& dspValue) const;
    bool XgetTextOfDSPValue (int dspValue, juce::String& text) const;
    // The DS text of the DSP value the UI value maps to.
    bool XgetTextOfUIValue (int uiValue, juce::String& text) const;
    // The DS number stored for a UI value.
    bool XgetNumberOfUIValue (int uiValue, double& number) const;
    // The maps of NUM_DECIMAL decimals down to 0 are tried in turn with the
    // number times 10^k cut toward zero; the first that holds its key gives
    // the UI value. Never found with a negative NUM_DECIMAL; the number is
    // not rounded to any other value.
    bool XgetUIValueOfNumber (double number, int& uiValue) const;

    // A number times 10^k cut toward zero, as the keys of the number maps;
    // past the 32-bit range it stops at its ends, and not-a-number gives 0.
    static int XnumberKey (double number, int decimals);

private:
    int tableId = -1;
    int decimals = 0;
    juce::HashMap<int, int> uiByDsp;
    juce::HashMap<int, juce::String> textByDsp;
    juce::HashMap<int, int> dspByUi;
    juce::HashMap<int, double> numberByUi;
    juce::HashMap<int, int> uiByNumber[XMAX_DECIMALS + 1];

    JUCE_DECLARE_NON_COPYABLE (XGenericValueTable)
};
