/*
 * Keeps a control group's entries in lists chosen by tables of parameter numbers, so that one kind
 * differs from another by its layout alone. Loading sorts each entry by P, and in a banded layout
 * also by band, into lists that the constructor has created. Listing, writing and applying then
 * walk the layout's orders and address an entry by its position in such a list. The lists own the
 * entries; what callers receive are plain pointers into them.
 */
#include "panels/fixed/data/XParameterListGroup.h"
#include <algorithm>

namespace
{
    bool contains (const std::vector<int>& numbers, int number)
    {
        return std::find (numbers.begin(), numbers.end(), number) != numbers.end();
    }
}

XParameterListGroup::XParameterListGroup (XLayout groupLayout)
    : layout (std::move (groupLayout))
{
    // Naming the key is enough to create an empty list for it. The keys decide later which entries
    // are kept, because xadopt looks lists up and does not create them.
    for (int parameter : layout.bandLists)
        bandLists[parameter];
    for (int parameter : layout.groupLists)
        groupLists[parameter];
}

const XControlEntryList* XParameterListGroup::xfindList (int parameter, int band) const
{
    // A negative band asks for a group list. With the layout of XParameterPEQ, P 61 and band -1
    // find the group's bypass list, while P 61 and band 3 give null, since 61 is no key of the
    // band lists.
    if (band >= 0)
    {
        const auto found = bandLists.find (parameter);
        if (found == bandLists.end() || band >= XBAND_COUNT)
            return nullptr;
        return &found->second[(size_t) band];
    }
    const auto found = groupLists.find (parameter);
    return found == groupLists.end() ? nullptr : &found->second;
}

XDSPControlEntry* XParameterListGroup::xgroupEntry (int parameter, juce::uint8 channel) const
{
    const auto* list = xfindList (parameter, -1);
    return list == nullptr ? nullptr : xentryAt (*list, channel);
}

XDSPControlEntry* XParameterListGroup::xbandEntry (int parameter, juce::uint8 band, juce::uint8 channel) const
{
    const auto* list = xfindList (parameter, band);
    return list == nullptr ? nullptr : xentryAt (*list, channel);
}

// --- loading ----------------------------------------------------------------------------------

void XParameterListGroup::xadopt (std::unique_ptr<XDSPControlEntry> entry)
{
    const int parameter = entry->XgetP();
    const int band = entry->XgetA();
    // The band is tested before P, so in a banded layout an entry with band 9 is dropped even when
    // its P names a group list.
    if (layout.banded && band >= XBAND_COUNT)
        return;

    if (layout.banded)
    {
        const auto found = bandLists.find (parameter);
        if (found != bandLists.end())
        {
            found->second[(size_t) band].push_back (std::move (entry));
            return;
        }
    }
    // Reached by unbanded layouts and by a P without band lists; the band plays no part here. An
    // entry whose P has no list either is deleted on return.
    const auto found = groupLists.find (parameter);
    if (found != groupLists.end())
        found->second.push_back (std::move (entry));
}

bool XParameterListGroup::XloadControlXML (const juce::XmlElement& element)
{
    // Only the contents go; the keys must stay for xadopt to find. The former entries are deleted,
    // so pointers handed out earlier must not be used after a reload.
    for (auto& [parameter, lists] : bandLists)
        for (auto& list : lists)
            list.clear();
    for (auto& [parameter, list] : groupLists)
        list.clear();

    xloadEntries (element, [this] (std::unique_ptr<XDSPControlEntry> entry) { xadopt (std::move (entry)); });
    return true;
}

// --- one channel ------------------------------------------------------------------------------

int XParameterListGroup::XgetChannelEntries (juce::uint8 channel, juce::Array<XDSPControlEntry*>& entries)
{
    int appended = 0;
    // False when the walk stops here.
    auto take = [&] (XDSPControlEntry* entry)
    {
        // For the FIR layout a short P 62 list is passed over and P 6 is still given; for the
        // shelving layout a short P 61 list ends the walk before P 2, 1 and 0.
        if (entry == nullptr)
            return layout.channelSkipsGaps;
        entries.add (entry);
        ++appended;
        return true;
    };

    // The band is the outer loop, so a channel's entries stay together by band. A channel that
    // every equaliser list reaches gets 8 x 4 + 1 = 33 entries.
    if (layout.banded)
        for (int band = 0; band < XBAND_COUNT; ++band)
            for (int parameter : layout.channelBandOrder)
                if (! take (xbandEntry (parameter, (juce::uint8) band, channel)))
                    return appended;

    for (int parameter : layout.channelGroupOrder)
        if (! take (xgroupEntry (parameter, channel)))
            return appended;
    return appended;
}

// --- writing ----------------------------------------------------------------------------------

bool XParameterListGroup::xwriteEntry (juce::int64 deviceId, XXmlElementWriter& group, XDSPControlEntry& entry,
                                       int parameter, int band)
{
    xopenControl (group);
    if (band >= 0)
        group.XsetAttribute (xcontrolNames().a, band);
    group.XsetAttribute (xcontrolNames().ch, (int) entry.XgetChannel());
    group.XsetAttribute (xcontrolNames().parameterType, parameter);
    xwriteValue (deviceId, entry, group);
    group.XcloseElement();
    return true;
}

bool XParameterListGroup::XwritePreset (juce::int64 deviceId, XXmlElementWriter& group, int channel)
{
    // The base writes its part first; it stays in the group, as do elements already written, when
    // a short list ends the method with false.
    XParameterBase::XwritePreset (deviceId, group, channel);

    // Writes the list whole, or its entry at the channel; false when the
    // channel lies beyond it.
    auto writeList = [&] (const XControlEntryList& list, int parameter, int band)
    {
        if (channel < 0)
        {
            for (auto& entry : list)
                xwriteEntry (deviceId, group, *entry, parameter, band);
            return true;
        }
        // The low 8 bits give the position, so channel 257 takes the entry at position 1.
        auto* entry = xentryAt (list, channel & 0xFF);
        if (entry == nullptr)
            return false;
        return xwriteEntry (deviceId, group, *entry, parameter, band);
    };

    // Here P is the outer loop, unlike in XgetChannelEntries: the equaliser writes P 3 for bands 0
    // to 7, then P 2 for bands 0 to 7, and so on.
    for (int parameter : layout.writeBandOrder)
        for (int band = 0; band < XBAND_COUNT; ++band)
            if (! writeList (bandLists[parameter][(size_t) band], parameter, band))
                return false;

    for (int parameter : layout.writeGroupOrder)
        if (! writeList (groupLists[parameter], parameter, -1))
            return false;
    return true;
}

// --- applying ---------------------------------------------------------------------------------

bool XParameterListGroup::XapplyPresetXML (juce::int64 deviceId, const juce::XmlElement& group, int channel)
{
    for (auto* control : group.getChildWithTagNameIterator (XCONTROL_ELEMENT))
    {
        const int position = xposition (*control, channel);

        int band = -1;
        if (layout.banded)
        {
            // An element without "A" counts as band 0. The mask turns -1 into 255, which the range
            // test then refuses, so the band cannot pass on as a negative number and select a
            // group list.
            band = xreadNumber (*control, "A", 0) & 0xFF;
            if (band >= XBAND_COUNT)
                continue;
        }

        const int parameter = xreadNumber (*control, "PARAMETER_TYPE", layout.missingParameterType);
        const XControlEntryList* list = nullptr;
        // Only lists named in a write order can be applied. The limiter's P 2 has a list but
        // stands in no order, so an element for it is skipped.
        if (contains (layout.writeBandOrder, parameter))
            list = xfindList (parameter, band);
        else if (contains (layout.writeGroupOrder, parameter))
            list = xfindList (parameter, -1);
        if (list == nullptr)
            continue;

        auto* entry = xentryAt (*list, position);
        juce::var value;
        // An element without a matching entry or a readable value is skipped and the rest are
        // still applied; the method returns true either way.
        if (entry == nullptr || ! xreadValue (*control, contains (layout.byteBlockLists, parameter), value))
            continue;
        entry->XupdateDeviceValue (deviceId, value);
    }
    return true;
}
