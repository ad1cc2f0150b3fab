/*
 * Holds one preset's values as records that the map owns through raw pointers. New records enter
 * through XaddValue, whether they come from a file, a clone or a set; they leave through
 * XremoveValue, XtakeValue or the destructor's clean-up. Saving keeps a sorted list of the same
 * pointers, so whatever adds or removes a key must also clear savedOrderKnown, or the next save
 * would follow deleted records. Changing a value in place leaves both the key and that list valid.
 */
#include "model/XModulePreset.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include "model/XModelXml.h"
#include <algorithm>
#include <vector>

namespace
{
    const bool registeredModulePreset = XObjectFactory::XregisterClass<XModulePreset> (XClassKey::XModulePreset);

    // The key as eight hex digits for the log. The unsigned cast keeps negative keys at that
    // width: 42 gives 0000002a and -1 gives ffffffff.
    juce::String keyText (int key)
    {
        return juce::String::toHexString ((juce::uint32) key).paddedLeft ('0', 8);
    }

    void logErrorModulePreset (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

XModulePreset::XModulePreset()
{
    juce::ignoreUnused (registeredModulePreset);
}

XModulePreset::~XModulePreset()
{
    // The map stores plain pointers and would not delete the records itself.
    xdeleteAllValues();
}

void XModulePreset::xdeleteAllValues()
{
    for (juce::HashMap<int, XModulePresetValue*>::Iterator i (values); i.next();)
        delete i.getValue();
    values.clear();
    // savedOrder still holds the deleted pointers here; clearing the flag makes the next save
    // rebuild it before reading it.
    savedOrderKnown = false;
}

// --- virtual operations ---------------------------------------------------------------------

void XModulePreset::XobjectInitialize()
{
    XBaseObject::XobjectInitialize();
    presetID = 0;
}

void XModulePreset::XobjectClone (XBaseObject* target, bool deep)
{
    XBaseObject::XobjectClone (target, deep);
    auto* other = dynamic_cast<XModulePreset*> (target);
    // The base fields have been copied by now, so a target of another class keeps those and gets
    // no values.
    if (other == nullptr)
    {
        logErrorModulePreset ("XModulePreset::XobjectClone: Invalid object type!");
        return;
    }
    // Cloning onto itself would only offer keys that are already present, and each would be
    // refused with a log line.
    if (other == this)
        return;

    other->presetID = presetID;
    for (juce::HashMap<int, XModulePresetValue*>::Iterator i (values); i.next();)
    {
        if (i.getValue() == nullptr)
        {
            logErrorModulePreset ("XModulePreset::XobjectClone: Error cloning key: " + keyText (i.getKey()));
            continue;
        }
        // The answer is ignored, so one refused key does not stop the rest. If the target holds
        // key 5 with value 1 and this preset has 2 there, the target keeps 1.
        other->XaddValueCopy (*i.getValue());
    }
}

bool XModulePreset::XloadXML (const juce::XmlElement& element)
{
    XloadXMLAttribute (element);
    for (auto* child : element.getChildWithTagNameIterator ("DSP_V"))
    {
        auto record = std::make_unique<XModulePresetValue>();
        record->XreadXMLAttributes (*child);
        // A refused record stays in the local pointer and is deleted at the end of this pass,
        // which is how a repeated address keeps its first value. Values held before loading are
        // not cleared.
        XaddValue (record);
    }
    return true;
}

bool XModulePreset::XloadXMLAttribute (const juce::XmlElement& element)
{
    presetID = (juce::uint16) XModelXml::XreadInt (element, "ID", 0);
    return true;
}

bool XModulePreset::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The base call has to write everything between the tag name and the first value, including
    // the closing bracket of the start tag, because nothing here does.
    if (! XwriteXmlBytes (out, "\n<PRESET")
        || ! XBaseObject::XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;

    // Ascending unsigned key order: the map's own order changes when keys
    // that share a slot are read back in the order they were written.
    if (! savedOrderKnown)
    {
        savedOrder.clear();
        savedOrder.reserve ((size_t) values.size());
        // Null entries are left out because both the sort and the writing loop dereference the
        // pointers.
        for (juce::HashMap<int, XModulePresetValue*>::Iterator i (values); i.next();)
            if (i.getValue() != nullptr)
                savedOrder.push_back (i.getValue());
        // Compared as signed numbers, a key with its top bit set would be negative and come first.
        // Unsigned, 0x80000000 follows 0x01000000.
        std::sort (savedOrder.begin(), savedOrder.end(), [] (const XModulePresetValue* a, const XModulePresetValue* b)
                   { return (juce::uint32) a->XgetKey() < (juce::uint32) b->XgetKey(); });
        savedOrderKnown = true;
    }

    for (auto* record : savedOrder)
        if (! record->XsaveXML (out))
            return false;

    return XwriteXmlBytes (out, "\n</PRESET>");
}

bool XModulePreset::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    return XBaseObject::XwriteXMLAttributes (out, optionValue, optionFlag)
        && XModelXml::XwriteAttribute (out, "ID", (int) presetID);
}

// --- preset id ------------------------------------------------------------------------------

void XModulePreset::XsetPresetID (int id)
{
    // 0 to 199 and 1000 pass; -1 and 200 are refused.
    if ((id >= 0 && id < kNumPresets) || id == kCurrentValuesID)
        presetID = (juce::uint16) id;
    else
        logErrorModulePreset ("XModulePreset::XsetPresetID: Error Setting preset ID:" + juce::String (id));
}

// --- values ---------------------------------------------------------------------------------

bool XModulePreset::XaddValue (std::unique_ptr<XModulePresetValue>& record)
{
    // The null test must come first, since the key test reads the record. On refusal the caller's
    // pointer is untouched.
    if (record == nullptr || values.contains (record->XgetKey()))
    {
        logErrorModulePreset ("XModulePreset::XaddValue: Error adding DSP value to preset");
        return false;
    }
    // The key is read in its own statement because release() empties the pointer, and the order in
    // which call arguments are evaluated is not fixed.
    const int key = record->XgetKey();
    values.set (key, record.release());
    savedOrderKnown = false;
    return true;
}

bool XModulePreset::XaddValueCopy (const XModulePresetValue& record)
{
    // The copy belongs to this function until XaddValue accepts it, so a refused copy is deleted
    // on return.
    auto copy = std::make_unique<XModulePresetValue>();
    copy->XcopyFrom (record);
    return XaddValue (copy);
}

bool XModulePreset::XremoveValue (int key)
{
    if (! values.contains (key))
    {
        logErrorModulePreset ("XModulePreset::XremoveValue: Error removing DSP value from preset");
        return false;
    }
    // The record is deleted while the key still leads to it; removing the key first would lose the
    // pointer. Pointers handed out earlier by XfindValue or XgetValuesInMapOrder are dead after
    // this.
    delete values[key];
    values.remove (key);
    savedOrderKnown = false;
    return true;
}

std::unique_ptr<XModulePresetValue> XModulePreset::XtakeValue (juce::uint8 moduleType, juce::uint8 channel,
                                                               juce::uint8 aux, juce::uint8 parameter)
{
    const int key = XDSPParameterAddress::XpackBytes (moduleType, channel, aux, parameter);
    if (! values.contains (key))
        return nullptr;
    // Ownership moves to the caller before the key goes, and removing the key does not delete the
    // record. Unlike XremoveValue, an absent key is not logged.
    std::unique_ptr<XModulePresetValue> record (values[key]);
    values.remove (key);
    savedOrderKnown = false;
    return record;
}

bool XModulePreset::XsetValue (int key, const juce::var& value)
{
    if (auto* existing = XfindValue (key))
    {
        // The record object survives, so pointers to it and the saved order stay valid. Its value
        // type follows the new value: an integer replaced by 0.5 becomes type 2.
        existing->XsetValue (value);
        return true;
    }
    auto record = std::make_unique<XModulePresetValue> (key, value);
    return XaddValue (record);
}

bool XModulePreset::XsetValueByAddress (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux,
                                        juce::uint8 parameter, const juce::var& value)
{
    return XsetValue (XDSPParameterAddress::XpackBytes (moduleType, channel, aux, parameter), value);
}

bool XModulePreset::XgetValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                               juce::var& value) const
{
    return XgetValueByKey (XDSPParameterAddress::XpackBytes (moduleType, channel, aux, parameter), value);
}

bool XModulePreset::XgetValueByKey (int key, juce::var& value) const
{
    // On a miss the caller's variable keeps what it had, so a default can be put there beforehand.
    if (auto* record = XfindValue (key))
    {
        value = record->XgetValue();
        return true;
    }
    return false;
}

bool XModulePreset::XhasValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux,
                               juce::uint8 parameter) const
{
    return XhasKey (XDSPParameterAddress::XpackBytes (moduleType, channel, aux, parameter));
}

bool XModulePreset::XhasKey (int key) const
{
    return values.contains (key);
}

XModulePresetValue* XModulePreset::XfindValue (int key) const
{
    return values.contains (key) ? values[key] : nullptr;
}

juce::Array<XModulePresetValue*> XModulePreset::XgetValuesInMapOrder() const
{
    juce::Array<XModulePresetValue*> result;
    for (juce::HashMap<int, XModulePresetValue*>::Iterator i (values); i.next();)
        if (i.getValue() != nullptr)
            result.add (i.getValue());
    return result;
}

int XModulePreset::XcountParameterValuesOn (int parameterNumber) const
{
    int count = 0;
    // The value is converted to int before the comparison, so a boolean true or the text "1"
    // counts as well as the integer 1.
    for (juce::HashMap<int, XModulePresetValue*>::Iterator i (values); i.next();)
        if (auto* record = i.getValue())
            if ((int) record->XgetAddress().XgetParameterNumber() == parameterNumber && (int) record->XgetValue() == 1)
                ++count;
    return count;
}

void XModulePreset::XremoveValuesNotIn (const XModulePreset& other)
{
    if (&other == this)
        return;
    // The keys are gathered first because removing entries during the walk would disturb the map
    // under its iterator.
    juce::Array<int> gone;
    for (juce::HashMap<int, XModulePresetValue*>::Iterator i (values); i.next();)
        if (! other.XhasKey (i.getKey()))
            gone.add (i.getKey());
    for (auto key : gone)
        XremoveValue (key);
}

void XModulePreset::XcopyPreset (const XModulePreset& source)
{
    if (&source == this)
        return;
    // Removing first and setting afterwards leaves exactly the source's keys. With keys 1 and 2
    // here and 2 and 3 in the source, 1 is deleted, 2 is overwritten in its existing record and 3
    // is added.
    XremoveValuesNotIn (source);
    for (juce::HashMap<int, XModulePresetValue*>::Iterator i (source.values); i.next();)
        if (auto* record = i.getValue())
            XsetValue (i.getKey(), record->XgetValue());
}

void XModulePreset::XapplyPreset (XModulePreset& target) const
{
    if (&target == this)
        return;
    for (juce::HashMap<int, XModulePresetValue*>::Iterator i (values); i.next();)
    {
        auto* record = i.getValue();
        // The key test keeps XsetValue from adding records to the target. With keys 1 and 2 here
        // and 2 and 3 in the target, 2 is set, 1 is logged and 3 keeps its value.
        if (record != nullptr && target.XhasKey (i.getKey()))
            target.XsetValue (i.getKey(), record->XgetValue());
        else
            logErrorModulePreset ("XModulePreset::XapplyPreset: Error applying preset value key:" + keyText (i.getKey()));
    }
}
