#pragma once
#include "panels/fixed/data/XParameterBase.h"
#include <array>
#include <memory>
#include <vector>

// One side (inputs or outputs) of a fixed processor's control-config data:
// the parameter groups of an "INPUTS" or "OUTPUTS" element, kept in seventeen
// lists, one per kind number, each list in document order.
//
// The kind number is the group's place here, the "MARK" of its element in
// preset and speaker-parameter files and the kind a control component
// carries:
//
//     0 GAIN  1 MUTE  2 POLARITY  3 DELAY  4 LOW_SHELF  5 HIGH_SHELF  6 EQ
//     7 HPF  8 LPF  9 COMPRESSOR  10 METER  11 MIXER  12 FIR  13 DYMEQ
//     14 LIMITER  15 ALLPASS  16 SPEAKER_CH_NAME
//
// LOW_SHELF and HIGH_SHELF share one class, as do HPF and LPF; the list a
// group lands in tells them apart. INDEX need not be unique: a lookup takes
// the first group of the kind with that INDEX. The set owns its groups;
// pointers handed out stay valid until the next load or clear. Built and read
// on the message thread, without a lock.
class XControlParameterSet
{
public:
    static constexpr int XKIND_COUNT = 17;

    using XGroupList = std::vector<std::unique_ptr<XParameterBase>>;

    XControlParameterSet() = default;

    XControlParameterSet (const XControlParameterSet&) = delete;
    XControlParameterSet& operator= (const XControlParameterSet&) = delete;

    // Rebuilds the set from an "INPUTS" or "OUTPUTS" element: every group is
    // deleted, then each child named by a kind keyword becomes a new group of
    // the kind's class that reads the child and is appended to its kind's
    // list; other children are skipped. A group's own reading result is not
    // looked at. True.
    bool XloadXML (const juce::XmlElement& element);

    // The first group of the kind (0 to 16) whose INDEX equals the index's
    // low 8 bits; null for a kind outside 0 to 16 or when none has it.
    XParameterBase* XfindParameterGroup (int kind, int index) const;

    // Deletes every group of every kind and empties the lists.
    void XclearParameterGroups();

    // The groups of a kind in document order; an empty list for a kind
    // outside 0 to 16.
    const XGroupList& XgetParameterGroups (int kind) const;

    // The element keyword of a kind number ("GAIN" ...), or null outside 0 to
    // 16; the kind number of a keyword, or -1.
    static const char* XgetKindKeyword (int kind);
    static int XgetKindNumber (const juce::String& keyword);

    // A new empty group of the kind's class; null outside 0 to 16.
    static std::unique_ptr<XParameterBase> XcreateParameterGroup (int kind);

    // --- preset and speaker-parameter files (XControlParameterSetFiles.cpp) ----------------------
    // Appends one "FUNCTION" element per group to a preset file's "IO"
    // element: kinds 0 to 9 and 11 to 16 ascending (never the meters), groups
    // in document order, each with "MARK" (the kind), "INDEX", "FACTORY" "1"
    // on factory groups and the group's "DSP_CONTROL" elements for every
    // channel with the device's current values. True.
    bool XsavePresetXML (juce::int64 deviceId, juce::XmlElement& io) const;
    // The same onto the writer's open "IO" element (left open).
    bool XwritePreset (juce::int64 deviceId, XXmlElementWriter& io) const;

    // Applies the "FUNCTION" children of a preset file's "IO" element to the
    // device, each "DSP_CONTROL" to the channel its own "CH" names. False
    // without an element, else true.
    bool XloadPresetXML (juce::int64 deviceId, const juce::XmlElement* io) const;

    // Appends the factory groups of one channel to a speaker-parameter file's
    // "CHANNEL" element: kinds 0 to 9 and 12 to 16 ascending (never meters
    // or mixers), groups in document order, each "FUNCTION" with "MARK",
    // "INDEX", "FACTORY" "1" and the channel's "DSP_CONTROL" elements.
    void XsaveSpeakParameter (juce::int64 deviceId, juce::uint8 channel, juce::XmlElement& channelElement) const;
    // The same onto the writer's open "CHANNEL" element (left open).
    void XwriteSpeakParameter (juce::int64 deviceId, juce::uint8 channel, XXmlElementWriter& channelElement) const;

    // Applies the "FUNCTION" children of a "CHANNEL" element to the target
    // channel, whatever channel the file names. False without an element,
    // else true.
    bool XloadSpeakParameter (juce::int64 deviceId, const juce::XmlElement* channelElement, int targetChannel) const;

private:
    // Applies "FUNCTION" children to the device: a "MARK" outside 0 to 16 is
    // skipped; the n-th element of one kind and INDEX goes to the n-th group
    // of that kind and INDEX (none: skipped), so that two groups sharing an
    // INDEX each get their own values back. channel below 0: each stored
    // element's own "CH".
    void xapplyFunctions (juce::int64 deviceId, const juce::XmlElement& parent, int channel) const;

    std::array<XGroupList, XKIND_COUNT> groups;
};
