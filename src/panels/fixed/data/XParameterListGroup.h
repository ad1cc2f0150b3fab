#pragma once
#include "panels/fixed/data/XParameterBase.h"
#include <array>
#include <map>

// The common frame of the kinds whose lists are chosen by parameter number
// P, and for the equaliser kinds also by band (the entry's "A", 0 to 7). A
// kind describes itself by its layout; this class loads, lists, writes and
// applies by it. P numbers of a list that no order names (readings the
// device measures) are kept for the pages but never handed out in a
// channel's entries, written or applied.
class XParameterListGroup : public XParameterBase
{
public:
    static constexpr int XBAND_COUNT = 8;

    struct XLayout
    {
        bool banded = false;                 // band lists exist; "A" 8 or more is refused
        std::vector<int> bandLists;          // P of the lists kept per band
        std::vector<int> groupLists;         // P of the lists of the whole group
        std::vector<int> channelBandOrder;   // a channel's entries, per band 0..7
        std::vector<int> channelGroupOrder;  // then these
        bool channelSkipsGaps = false;       // a list short of the position: skip it (else stop)
        std::vector<int> writeBandOrder;     // written (and applicable) band lists
        std::vector<int> writeGroupOrder;    // then these group lists
        int missingParameterType = 0;        // P taken without "PARAMETER_TYPE"; -1 skips the element
        std::vector<int> byteBlockLists;     // P whose stored value is a hex byte block
    };

    explicit XParameterListGroup (XLayout layout);

    int XgetChannelEntries (juce::uint8 channel, juce::Array<XDSPControlEntry*>& entries) override;
    bool XloadControlXML (const juce::XmlElement& element) override;
    bool XwritePreset (juce::int64 deviceId, XXmlElementWriter& group, int channel) override;
    bool XapplyPresetXML (juce::int64 deviceId, const juce::XmlElement& group, int channel) override;

protected:
    // The entry at the position of a group list, or null (also for a P with
    // no group list).
    XDSPControlEntry* xgroupEntry (int parameter, juce::uint8 channel) const;
    // The same for the band list; null for band 8 or more.
    XDSPControlEntry* xbandEntry (int parameter, juce::uint8 band, juce::uint8 channel) const;

private:
    using BandLists = std::array<XControlEntryList, XBAND_COUNT>;

    const XControlEntryList* xfindList (int parameter, int band) const;
    void xadopt (std::unique_ptr<XDSPControlEntry> entry);
    bool xwriteEntry (juce::int64 deviceId, XXmlElementWriter& group, XDSPControlEntry& entry, int parameter, int band);

    XLayout layout;
    std::map<int, BandLists> bandLists;
    std::map<int, XControlEntryList> groupLists;
};
