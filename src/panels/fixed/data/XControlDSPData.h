#pragma once
#include "panels/fixed/data/XControlParameterSet.h"
#include <memory>

// The control-config data of the fixed-panel processor: the embedded
// document "ControlConfig_Ostra_xml" held in memory as two parameter sets,
// inputs (direction 0) and outputs (direction 1), with the processor's
// channel counts. The front-panel pages find their groups and entries here,
// the preset and speaker-parameter files walk the groups, and the control
// components repeat a value on linked channels through it.
//
//     if (auto* data = XControlDSPData::getInstance())
//         if (auto* gain = data->XgetParameterGroup (1, 0, 0))   // outputs, GAIN, INDEX 0
//             ...
//
// One process-wide instance, loaded at its first use and never changed
// afterwards: values live in the device's DSP proxies, never here. A load
// that fails is not tried again in the run (getInstance gives null from then
// on) until deleteInstance. Built and read on the message thread only, no
// lock.
class XControlDSPData
{
public:
    static constexpr const char* XRESOURCE_NAME = "ControlConfig_Ostra_xml";

    // The data, loaded from the resource at the first call; null when that
    // load failed (then and at every later call, without loading again).
    static XControlDSPData* getInstance();

    // Deletes the data (inputs set first, then outputs) and forgets it and a
    // failed load: the next getInstance loads again. Called at shutdown.
    static void deleteInstance();

    XControlDSPData() = default;
    ~XControlDSPData();

    XControlDSPData (const XControlDSPData&) = delete;
    XControlDSPData& operator= (const XControlDSPData&) = delete;

    // Builds the data from the resource: the four counts of the root element
    // (whatever its name), then a new set for each "INPUTS" or "OUTPUTS"
    // child in order (a later one replaces an earlier one; other children are
    // skipped). False, with a level-1 log line naming the resource and the
    // parser's error, when the resource gives no document element.
    bool XloadControlDspXML();

    // The group of a direction (0 inputs, 1 outputs), kind number and INDEX,
    // as XControlParameterSet::XfindParameterGroup; null for another
    // direction or a side the document did not give.
    XParameterBase* XgetParameterGroup (int direction, int kind, int index) const;

    // The set of a direction, or null (another direction, or absent).
    XControlParameterSet* XgetParameterSet (int direction) const;

    // --- preset and speaker-parameter files (XControlDSPDataFiles.cpp) ---------------------------
    // Every save puts the bytes of its document in memory, straight from the
    // values (no tree is made), in the framework's default text format
    // (declaration, CR LF, attributes wrapped after 60 characters), writes
    // them to its temporary file in the data folder, checks it and
    // replaces the target with it in one step; the temporary file stays. A
    // save that fails writes its level-1 line, answers false and leaves the
    // target as it was. Loads read files through the guarded XML reader and
    // hand every value to its entry, which sends only what differs from the
    // device's current value and pauses 20 ms after each send.

    // A preset file (".dpr") of the device's current values: root
    // "DORVAN_PRESET" with the four counts, one "IO" per side ("MARK" 0
    // inputs, 1 outputs) filled by the side's set.
    bool XsavePresetXML (juce::int64 deviceId, const juce::String& path) const;
    // The same document handed to a writer, root and all.
    void XwritePresetDocument (juce::int64 deviceId, XXmlElementWriter& out) const;

    // Applies a preset file to the device: each "IO" child with "MARK" 0 or 1
    // goes to its side's set (another "MARK" is skipped); the root's name and
    // counts are not compared. False for an empty path, a missing file or one
    // that does not parse (with the reader's error logged).
    bool XloadPresetXML (juce::int64 deviceId, const juce::String& path) const;

    // A speaker-parameter file (".spa") of the listed output channels, in list
    // order: root "DORVAN_CHANNEL_PRESET", one "IO" with "MARK" 1, per channel
    // a "CHANNEL" with "MARK" and "NAME" (both the number) holding the factory
    // groups of that channel.
    bool XsaveSpeakParameter (juce::int64 deviceId, const juce::Array<int>& channels, const juce::String& path) const;
    // The same document handed to a writer, root and all.
    void XwriteSpeakParameterDocument (juce::int64 deviceId, const juce::Array<int>& channels,
                                       XXmlElementWriter& out) const;

    // The channels of a speaker-parameter file: the channels of the first
    // "IO" with "MARK" 1 (none when an "IO" with "MARK" 0 comes first), their
    // numbers in file order and beside each its speaker name (the hex bytes
    // of its first name function read as UTF-8 up to the first zero byte;
    // empty when the channel has none). Answers how many; 0 for a missing file or
    // one that does not parse.
    int XreadSpeakParameterChannels (const juce::String& path, juce::Array<int>& channels,
                                     juce::StringArray& names) const;

    // Imports file channels into the device: the mapping has one entry per
    // "CHANNEL" of the file (all "IO" elements, file order); n > 0 imports
    // that channel into channel n - 1 of its "IO"'s side, 0 or less leaves it
    // out. False for an empty path, a missing file, one that does not parse
    // (logged), or a file with more channels than the mapping has entries
    // (what was applied before stays).
    bool XloadSpeakParameter (juce::int64 deviceId, const juce::String& path, const juce::Array<int>& mapping) const;

    static constexpr const char* XPRESET_TEMP_NAME = "temp_Preset.xml";
    static constexpr const char* XSPEAKER_TEMP_NAME = "temp_ChannelPreset.xml";

    juce::uint8 XgetInputNumber() const { return inputNumber; }
    juce::uint8 XgetOutputNumber() const { return outputNumber; }
    juce::uint8 XgetPhysicalInputNumber() const { return physicalInputNumber; }
    juce::uint8 XgetPhysicalOutputNumber() const { return physicalOutputNumber; }

private:
    juce::uint8 inputNumber = 0;           // IN_NUM
    juce::uint8 outputNumber = 0;          // OUT_NUM
    juce::uint8 physicalInputNumber = 0;   // PHYSICAL_IN
    juce::uint8 physicalOutputNumber = 0;  // PHYSICAL_OUT
    std::unique_ptr<XControlParameterSet> inputs;
    std::unique_ptr<XControlParameterSet> outputs;
};
