#pragma once
#include "core/object/XBaseObject.h"
#include "model/XModulePresetValue.h"
#include <memory>
#include <vector>

// A module's typed parameter values keyed by packed parameter address: one
// holds a module's current values (preset id 1000), up to 200 more hold its
// presets 0 to 199. Made by the object factory under type id 230000.
//
// The values live in the framework's hash map (101 slots to start with);
// operations that walk all values (copy, apply, clone, the display list) go
// in the map's order. The file form writes them in ascending key order
// (unsigned), so that saving what was loaded gives the same bytes; that order
// is kept from one save to the next until a value is added or removed.
//
// A missing key is never an error that stops anything: the answers say what
// happened and refusals are logged at level 1. Used on the message thread.
//
//     XModulePreset current;  current.XsetPresetID (1000);
//     current.XsetValueByAddress (3, 0, 0, 1, 42);
class XModulePreset : public XBaseObject
{
public:
    static constexpr juce::uint16 kCurrentValuesID = 1000;
    static constexpr int kNumPresets = 200;

    XModulePreset();
    ~XModulePreset() override;

    // --- virtual operations ----------------------------------------------------------------
    void XobjectInitialize() override;
    // Base fields, then (for a preset target) the preset id and a copy of every
    // value; the target's own values stay, and keys it already holds are refused.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // ID, then every "DSP_V" child; a duplicate address keeps the first value.
    bool XloadXML (const juce::XmlElement& element) override;
    // Reads ID (default 0) into the preset id; always true.
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // "\n<PRESET", DEF_ID, ID, ">", the values, "\n</PRESET>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;

    // --- preset id -------------------------------------------------------------------------
    // Below 200 or 1000; any other id is logged and the old one kept.
    void XsetPresetID (int id);
    juce::uint16 XgetPresetID() const { return presetID; }

    // --- values ----------------------------------------------------------------------------
    // Takes the record when its key is new (the record is then null); a null
    // record or a present key is logged and refused, the record left with the caller.
    bool XaddValue (std::unique_ptr<XModulePresetValue>& record);
    // A new record with the given one's value type, value and address, then XaddValue.
    bool XaddValueCopy (const XModulePresetValue& record);
    // Removes and deletes the record; an absent key is logged.
    bool XremoveValue (int key);
    // Hands the record out of the map; null when absent.
    std::unique_ptr<XModulePresetValue> XtakeValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux,
                                                    juce::uint8 parameter);
    // A present key's record takes the value (its address stays); otherwise
    // a new record is added under the key.
    bool XsetValue (int key, const juce::var& value);
    bool XsetValueByAddress (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                             const juce::var& value);
    bool XgetValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                    juce::var& value) const;
    bool XgetValueByKey (int key, juce::var& value) const;
    bool XhasValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter) const;
    bool XhasKey (int key) const;
    bool XisEmpty() const { return values.size() == 0; }
    int XgetNumValues() const { return values.size(); }
    // The record of a key, still owned by this preset; null when absent.
    XModulePresetValue* XfindValue (int key) const;
    // The records in the map's order, still owned by this preset.
    juce::Array<XModulePresetValue*> XgetValuesInMapOrder() const;

    // Values whose parameter byte is the number and whose value is the integer 1.
    int XcountParameterValuesOn (int parameterNumber) const;
    // Removes and deletes every value whose key the other preset lacks.
    void XremoveValuesNotIn (const XModulePreset& other);
    // Ends with exactly the source's keys and values; the preset id stays.
    void XcopyPreset (const XModulePreset& source);
    // Sets every value of this preset that the target holds; keys the
    // target lacks are logged, never added.
    void XapplyPreset (XModulePreset& target) const;

protected:
    // Deletes every value and empties the map.
    void xdeleteAllValues();

private:
    juce::uint16 presetID = 0;
    juce::HashMap<int, XModulePresetValue*> values { 101 };   // owned records
    // The records in the file form's order, known from the last save until
    // the keys change (a new value in place keeps its key): saving again
    // walks neither the map's slots nor a sort.
    std::vector<XModulePresetValue*> savedOrder;
    bool savedOrderKnown = false;
};
