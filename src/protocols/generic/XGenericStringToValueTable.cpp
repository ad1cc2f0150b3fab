/*
 * Translates between device texts and integers through two maps that must be changed together:
 * text by value, which holds the entries, and value by text hash, which is an index into them.
 * Loading keeps values and hashes unique. Editing may give two entries the same text, and the
 * index then names one of them. The editing methods therefore check which entry the index names
 * before they change it, and xunindex hands the index over to another entry of that text.
 */
#include "protocols/generic/XGenericStringToValueTable.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericTableOrder.h"
#include "protocols/generic/XGenericXml.h"

int XGenericStringToValueTable::XtextHash (const juce::String& text)
{
    // Unsigned, because the wrap-around of a long text would be undefined in signed arithmetic.
    // "AB" gives 65 * 31 + 66 = 2081.
    juce::uint32 hash = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        hash = hash * 31u + (juce::uint32) p.getAndAdvance();
    return (int) hash;
}

bool XGenericStringToValueTable::XloadXML (const juce::XmlElement& element)
{
    // The maps are not emptied here, so a second load would add to the entries already held.
    tableId = XGenericXml::XreadInteger (element, "TABLE_ID", -1);
    for (auto* entry : element.getChildIterator())
    {
        if (! XGenericXml::XisTag (*entry, "ENTRY"))
            continue;
        const auto text = entry->getStringAttribute ("DSP_STR");
        const int value = XGenericXml::XreadInteger (*entry, "DSP_INT", 0);
        if (text.isEmpty())
            continue;
        const int hash = XtextHash (text);
        // Both maps are checked before either is set, so a refused entry leaves no half behind.
        // After "A" 0, an entry "B" 0 is dropped for its value and "A" 1 for its text.
        if (valueByHash.contains (hash) || textByValue.contains (value))
        {
            XUtility::XwriteLogString (1, "XGenericStringToValueTable::XloadXML: Duplicate table entry:" + text + " : " + juce::String (value));
            continue;
        }
        valueByHash.set (hash, value);
        textByValue.set (value, text);
    }
    return true;
}

bool XGenericStringToValueTable::XwriteXML (juce::OutputStream& stream) const
{
    if (! XGenericXml::XwriteText (stream, "\n<STRING_TO_INT_TABLE")
        || ! XGenericXml::XwriteAttribute (stream, "TABLE_ID", juce::String (tableId))
        || ! XGenericXml::XwriteText (stream, ">"))
        return false;
    for (juce::HashMap<int, juce::String>::Iterator i (textByValue); i.next();)
        if (! XGenericXml::XwriteText (stream, "\n<ENTRY")
            || ! XGenericXml::XwriteAttribute (stream, "DSP_STR", XUtility::XescapeXMLText (i.getValue()))
            || ! XGenericXml::XwriteAttribute (stream, "DSP_INT", juce::String (i.getKey()))
            || ! XGenericXml::XwriteText (stream, "></ENTRY>"))
            return false;
    return XGenericXml::XwriteText (stream, "\n</STRING_TO_INT_TABLE>");
}

void XGenericStringToValueTable::XcopyTo (XGenericStringToValueTable* target) const
{
    if (target == nullptr || target == this)
        return;
    target->tableId = tableId;
    XGenericTableOrder::XcopyMap (valueByHash, target->valueByHash);
    XGenericTableOrder::XcopyMap (textByValue, target->textByValue);
}

juce::Array<int> XGenericStringToValueTable::XgetValues() const
{
    juce::Array<int> values;
    for (juce::HashMap<int, juce::String>::Iterator i (textByValue); i.next();)
        values.add (i.getKey());
    return values;
}

juce::String XGenericStringToValueTable::XgetTextByValue (int value) const
{
    return textByValue[value];
}

bool XGenericStringToValueTable::XgetValueByText (const juce::String& text, int& value) const
{
    const int hash = XtextHash (text);
    // The check is needed because the map returns 0 for a missing key, and 0 is also a valid
    // value.
    if (! valueByHash.contains (hash))
        return false;
    value = valueByHash[hash];
    return true;
}

bool XGenericStringToValueTable::XaddValue (int value)
{
    const juce::String text (value);
    const int hash = XtextHash (text);
    // Also refused when the decimal text is taken: adding 7 fails if entry 3 has the text "7".
    if (textByValue.contains (value) || valueByHash.contains (hash))
        return false;
    textByValue.set (value, text);
    valueByHash.set (hash, value);
    return true;
}

bool XGenericStringToValueTable::XchangeValue (int oldValue, int newValue)
{
    // Equal old and new values are refused too, since the new one is then already held.
    if (! textByValue.contains (oldValue) || textByValue.contains (newValue))
        return false;
    const auto text = textByValue[oldValue];
    textByValue.remove (oldValue);
    textByValue.set (newValue, text);
    const int hash = XtextHash (text);
    // The index moves only if it names this entry; when another entry of the same text holds it,
    // it stays there.
    if (valueByHash.contains (hash) && valueByHash[hash] == oldValue)
        valueByHash.set (hash, newValue);
    return true;
}

bool XGenericStringToValueTable::XsetValueText (int value, const juce::String& text)
{
    if (! textByValue.contains (value))
        return false;
    const auto oldText = textByValue[value];
    // The new text must be stored before xunindex runs, because its search would otherwise find
    // this entry under the old text. With 3 "A" and 5 "A" indexed as 3, setting 3 to "B" passes
    // "A" on to 5 and then indexes "B" as 3.
    textByValue.set (value, text);
    xunindex (oldText, value);
    // A text another entry already has stays found as that entry's.
    const int hash = XtextHash (text);
    if (! valueByHash.contains (hash))
        valueByHash.set (hash, value);
    return true;
}

bool XGenericStringToValueTable::XremoveValue (int value)
{
    if (! textByValue.contains (value))
        return false;
    const auto text = textByValue[value];
    // Removed before xunindex, so that the search there cannot pick the entry that is going.
    textByValue.remove (value);
    xunindex (text, value);
    return true;
}

void XGenericStringToValueTable::xunindex (const juce::String& text, int value)
{
    const int hash = XtextHash (text);
    // When the index names another entry, that entry keeps it and there is nothing to pass on.
    if (! valueByHash.contains (hash) || valueByHash[hash] != value)
        return;
    valueByHash.remove (hash);
    // Another entry of the same text is found by it from now on.
    for (juce::HashMap<int, juce::String>::Iterator i (textByValue); i.next();)
        if (XtextHash (i.getValue()) == hash)
        {
            // The first match in table order takes the text. Returning at once also ends the
            // iteration right after the change to the index.
            valueByHash.set (hash, i.getKey());
            return;
        }
}
