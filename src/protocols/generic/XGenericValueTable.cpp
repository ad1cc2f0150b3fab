/*
 * Loads table entries into hash maps once, so that a lookup in either direction probes a few keys
 * instead of searching the entries. The loader keeps the first value seen for a key, and the
 * getters share one helper that leaves the caller's output untouched when the key is missing.
 * Lookup by displayed number builds its keys with the same function as the loader, so both sides
 * cut decimals alike. Writing walks only the DSP-keyed maps, so a repeated DSP entry does not come
 * back in the written XML.
 */
#include "protocols/generic/XGenericValueTable.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericTableOrder.h"
#include "protocols/generic/XGenericXml.h"
#include <cmath>
#include <limits>

namespace
{
    // Powers of ten indexed by the number of decimals; the size must stay in step with
    // XMAX_DECIMALS, which bounds the index.
    constexpr double kScale[XGenericValueTable::XMAX_DECIMALS + 1] = { 1.0, 10.0, 100.0, 1000.0, 10000.0 };

    // The check is needed because HashMap::set replaces the value of an existing key.
    template <class Value>
    void setFirst (juce::HashMap<int, Value>& map, int key, const Value& value)
    {
        if (! map.contains (key))
            map.set (key, value);
    }

    template <class Value>
    bool find (const juce::HashMap<int, Value>& map, int key, Value& value)
    {
        // Reading an absent key from the map gives a default value, which could not be told from a
        // stored 0 or empty text.
        if (! map.contains (key))
            return false;
        value = map[key];
        return true;
    }
}

int XGenericValueTable::XnumberKey (double number, int decimals)
{
    // With one decimal 12.37 becomes 123.7 and then 123; -0.37 becomes -3, as the cut goes toward
    // zero and not downward.
    const double scaled = std::trunc (number * kScale[juce::jlimit (0, XMAX_DECIMALS, decimals)]);
    // Not-a-number fails both range comparisons below and would reach the cast, whose result is
    // then undefined.
    if (std::isnan (scaled))
        return 0;
    if (scaled >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (scaled <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return (int) scaled;
}

bool XGenericValueTable::XloadXML (const juce::XmlElement& element)
{
    tableId = XGenericXml::XreadInteger (element, "TABLE_ID", -1);
    // Only the upper end is limited: a negative value is kept and turns off the lookup by number.
    decimals = juce::jmin (XMAX_DECIMALS, XGenericXml::XreadInteger (element, "NUM_DECIMAL", 0));

    for (auto* entry : element.getChildIterator())
    {
        if (! XGenericXml::XisTag (*entry, "ENTRY"))
            continue;
        const int dsp = XGenericXml::XreadInteger (*entry, "DSP", 0);
        const int ui = XGenericXml::XreadInteger (*entry, "UI", 0);
        auto text = entry->getStringAttribute ("DS");
        if (text.isEmpty())
            text = juce::String (ui);

        // Both DSP-keyed maps are filled or skipped together, so they hold the same keys;
        // XwriteXML relies on this when it fetches the text.
        if (uiByDsp.contains (dsp))
        {
            XUtility::XwriteLogString (1, "XGenericValueTable::XloadXML: Duplicate table entry:" + juce::String (dsp));
        }
        else
        {
            uiByDsp.set (dsp, ui);
            textByDsp.set (dsp, text);
        }
        // Also runs for a repeated DSP: entries 5/10 and 5/20 (DSP/UI) make UI 20 lead to DSP 5,
        // while DSP 5 still leads to UI 10.
        setFirst (dspByUi, ui, dsp);

        const double number = text.getDoubleValue();
        setFirst (numberByUi, ui, number);
        // The map without decimals is filled whatever NUM_DECIMAL says. Coarser maps merge
        // entries: "3.1" and "3.2" share key 3 there, and the first one read keeps it.
        for (int k = 0; k <= XMAX_DECIMALS; ++k)
            if (k == 0 || k <= decimals)
                setFirst (uiByNumber[k], XnumberKey (number, k), ui);
    }
    return true;
}

bool XGenericValueTable::XwriteXML (juce::OutputStream& stream) const
{
    if (! XGenericXml::XwriteText (stream, "\n<VALUE_TABLE")
        || ! XGenericXml::XwriteAttribute (stream, "TABLE_ID", juce::String (tableId))
        || (decimals > 0 && ! XGenericXml::XwriteAttribute (stream, "NUM_DECIMAL", juce::String (decimals)))
        || ! XGenericXml::XwriteText (stream, ">"))
        return false;
    for (juce::HashMap<int, int>::Iterator i (uiByDsp); i.next();)
        if (! XGenericXml::XwriteText (stream, "\n<ENTRY")
            || ! XGenericXml::XwriteAttribute (stream, "DSP", juce::String (i.getKey()))
            || ! XGenericXml::XwriteAttribute (stream, "UI", juce::String (i.getValue()))
            || ! XGenericXml::XwriteAttribute (stream, "DS", XUtility::XescapeXMLText (textByDsp[i.getKey()]))
            || ! XGenericXml::XwriteText (stream, "></ENTRY>"))
            return false;
    return XGenericXml::XwriteText (stream, "\n</VALUE_TABLE>");
}

void XGenericValueTable::XcopyTo (XGenericValueTable* target) const
{
    if (target == nullptr || target == this)
        return;
    target->tableId = tableId;
    target->decimals = decimals;
    XGenericTableOrder::XcopyMap (uiByDsp, target->uiByDsp);
    XGenericTableOrder::XcopyMap (textByDsp, target->textByDsp);
    XGenericTableOrder::XcopyMap (dspByUi, target->dspByUi);
    XGenericTableOrder::XcopyMap (numberByUi, target->numberByUi);
    for (int k = 0; k <= XMAX_DECIMALS; ++k)
        XGenericTableOrder::XcopyMap (uiByNumber[k], target->uiByNumber[k]);
}

juce::Array<int> XGenericValueTable::XgetDSPValues() const
{
    juce::Array<int> values;
    for (juce::HashMap<int, int>::Iterator i (uiByDsp); i.next();)
        values.add (i.getKey());
    return values;
}

juce::Array<int> XGenericValueTable::XgetUIValues() const
{
    juce::Array<int> values;
    for (juce::HashMap<int, int>::Iterator i (dspByUi); i.next();)
        values.add (i.getKey());
    return values;
}

bool XGenericValueTable::XgetUIValue (int dspValue, int& uiValue) const { return find (uiByDsp, dspValue, uiValue); }
bool XGenericValueTable::XgetDSPValue (int uiValue, int& dspValue) const { return find (dspByUi, uiValue, dspValue); }
bool XGenericValueTable::XgetTextOfDSPValue (int dspValue, juce::String& text) const { return find (textByDsp, dspValue, text); }
bool XGenericValueTable::XgetNumberOfUIValue (int uiValue, double& number) const { return find (numberByUi, uiValue, number); }

bool XGenericValueTable::XgetTextOfUIValue (int uiValue, juce::String& text) const
{
    // Going through the DSP value means that a UI value from a repeated DSP entry gets the text of
    // the first entry with that DSP, although its stored number is its own.
    int dsp = 0;
    return XgetDSPValue (uiValue, dsp) && XgetTextOfDSPValue (dsp, text);
}

bool XGenericValueTable::XgetUIValueOfNumber (double number, int& uiValue) const
{
    if (decimals < 0)
        return false;
    // Finest map first, so the closest cut wins. With NUM_DECIMAL 1 and entries "0.3" and "0.5",
    // 0.37 finds "0.3" by key 3; 0.9 misses key 9, then key 0 of the coarser map gives the entry
    // read first.
    for (int k = juce::jmin (decimals, XMAX_DECIMALS); k >= 0; --k)
        if (find (uiByNumber[k], XnumberKey (number, k), uiValue))
            return true;
    return false;
}
