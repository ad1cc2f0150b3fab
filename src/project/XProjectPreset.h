#pragma once
#include "model/XComponent.h"

// One project preset: a name for preset slot n (0 to 199) of every DSP module
// of every DSP device, with the no-mute flag handed to the devices' preset
// records. Ids 200 and 1000 mean none. Made by the object factory (78101)
// with the preset list as parent.
class XProjectPreset : public XComponent
{
public:
    static constexpr juce::uint16 kNoneID = 1000;
    static constexpr juce::uint16 kNoneIDInFile = 200;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The component attributes, NAME (default empty), ID (default 200) and
    // NOMUTE (set exactly when "TRUE").
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // "\n<PROJECT_PRESET", the attributes, ">", "\n</PROJECT_PRESET>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The component attributes, then ID, NAME and NOMUTE unless the id is 200.
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;

    const juce::String& XgetName() const { return name; }
    void XsetName (const juce::String& newName) { name = newName; }
    juce::uint16 XgetPresetID() const { return presetID; }
    void XsetPresetID (juce::uint16 id) { presetID = id; }
    bool XisNoMute() const { return noMute; }
    void XsetNoMute (bool flag) { noMute = flag; }

private:
    juce::String name;
    juce::uint16 presetID = kNoneID;
    bool noMute = true;
};
