#pragma once
#include "project/XNamedContainer.h"
#include "project/XProjectPreset.h"
#include "project/XProjectPresetContainerListener.h"
#include <array>

// The project's list of presets (PROJECT_PRESET_LIST, type 78100): one
// XProjectPreset per preset id, a table from id (0 to 199) to preset through
// which the device compile reads the presets, the presets last picked in the
// title bar online and offline, and the name and choice-id lists of the
// preset choice boxes ("Last Power Off Value" with 201 first, then every
// preset's name with its id + 1, in child order).
//
// Listeners are not owned and are told from the last to the first; one may
// remove itself while it is told. Message thread only.
class XProjectPresetContainer : public XNamedContainer
{
public:
    static constexpr int kNumPresets = 200;
    static constexpr int kNoneChoiceID = 201;

    XProjectPresetContainer();
    ~XProjectPresetContainer() override;

    void XobjectInitialize() override;
    // The named container's load, then the lists rebuilt.
    bool XloadXML (const juce::XmlElement& element) override;
    // The named container's attributes, LAST_ONLINE and LAST_OFFLINE (default 200).
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // Bit 2 of the kind bit set.
    bool XacceptsObjectKind (int kindBits) override;

    // A preset with an id below 200 and a name enters the table; any other is
    // kept in the list without a table entry (logged).
    void XaddChild (XBaseObject* child) override;
    // A preset with an id above 199 is not removed (logged).
    void XremoveChild (XBaseObject* child) override;

    bool XaddProjectPresetData (int id, const juce::String& name, bool noMute);
    bool XremoveProjectPresetData (int id);
    // Renames the first preset of that id (no check of the name) and marks
    // the list modified.
    bool XmodifyProjectPresetName (int id, const juce::String& name);
    juce::String XgetPresetName (int id) const;
    XProjectPreset* XgetPresetByID (int id) const;
    juce::uint16 XgetPresetIDByName (const juce::String& text) const;
    // The preset of a table entry (null when the entry is empty or id is outside 0..199).
    XProjectPreset* XgetTablePreset (int id) const;

    void XrebuildPresetLists();
    const juce::StringArray& XgetPresetNameList() const { return nameList; }
    const juce::Array<int>& XgetPresetChoiceIDs() const { return choiceIds; }

    void XaddPresetListener (XProjectPresetContainerListener* listener);
    void XremovePresetListener (XProjectPresetContainerListener* listener);
    void XnotifyPresetListeners();

    juce::uint16 XgetLastOnlinePreset() const { return lastOnline; }
    // Stores the id without marking anything modified.
    void XsetLastOnlinePreset (juce::uint16 id) { lastOnline = id; }
    juce::uint16 XgetLastOfflinePreset() const { return lastOffline; }
    // Stores a different id and marks the list modified.
    void XsetLastOfflinePreset (juce::uint16 id);

private:
    std::array<XProjectPreset*, kNumPresets> table {};   // not owned: children of this list
    juce::uint16 lastOnline = XProjectPreset::kNoneID;
    juce::uint16 lastOffline = XProjectPreset::kNoneID;
    juce::StringArray nameList;
    juce::Array<int> choiceIds;
    juce::Array<XProjectPresetContainerListener*> listeners;
};
