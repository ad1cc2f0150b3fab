#pragma once
#include "panels/fixed/data/XParameterBase.h"
#include <unordered_map>

// The matrix mixer ("MIXER"): the lists P 4 and P 5, one entry per
// crosspoint and parameter, the crosspoint given by the entry's "C" (the
// channel) and "A" (the output). It is found by these values, not by
// position: a preset writes every crosspoint, first every P 4 entry, then
// every P 5 entry, with "CH" holding "C" and "A" holding "A", whatever
// channel is asked for; applying matches each element's "CH" and "A".
class XParameterMixer : public XParameterBase
{
public:
    int XgetChannelEntries (juce::uint8 channel, juce::Array<XDSPControlEntry*>& entries) override;
    bool XloadControlXML (const juce::XmlElement& element) override;
    bool XwritePreset (juce::int64 deviceId, XXmlElementWriter& group, int channel) override;
    bool XapplyPresetXML (juce::int64 deviceId, const juce::XmlElement& group, int channel) override;

    // The first entry of P's list (4 or 5) whose "C" and "A" equal the low
    // 8 bits of the given ones; null when none or for another P.
    XDSPControlEntry* XgetEntry (int c, int a, int parameter) const;

private:
    const XControlEntryList* xlist (int parameter) const;
    static XDSPControlEntry* xfirstOfChannel (const XControlEntryList& list, int c);

    XControlEntryList gains;    // P 4
    XControlEntryList others;   // P 5
    // The first entry of each P, C and A, made as the lists are loaded: a
    // routing page asks for every crosspoint of a mixer of hundreds, and a
    // walk through the list for each made the page's build grow as the
    // square of its size.
    std::unordered_map<juce::uint32, XDSPControlEntry*> byCrosspoint;
};
