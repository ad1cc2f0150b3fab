/*
 * Keeps the mixer's entries in two lists by parameter number and finds a crosspoint through an
 * index over P, C and A. Loading fills the lists first and the index after them; the index holds
 * plain pointers to entries that the lists own, so both must change together. Writing walks the
 * lists in loaded order, while applying looks each element up in the index.
 */
#include "panels/fixed/data/XParameterMixer.h"

namespace
{
    constexpr int kGainList = 4;
    constexpr int kSecondList = 5;

    // Packs three bytes into one number: P 4, C 2 and A 3 give 0x040203. The masks keep the parts
    // from running into each other.
    juce::uint32 crosspointKey (int parameter, int c, int a)
    {
        return ((juce::uint32) (parameter & 0xFF) << 16) | ((juce::uint32) (c & 0xFF) << 8) | (juce::uint32) (a & 0xFF);
    }
}

const XControlEntryList* XParameterMixer::xlist (int parameter) const
{
    if (parameter == kGainList)
        return &gains;
    if (parameter == kSecondList)
        return &others;
    return nullptr;
}

XDSPControlEntry* XParameterMixer::xfirstOfChannel (const XControlEntryList& list, int c)
{
    for (auto& entry : list)
        if (entry->XgetC() == (c & 0xFF))
            return entry.get();
    return nullptr;
}

// Gives at most two entries, the first of the channel in each list, not one for every output.
int XParameterMixer::XgetChannelEntries (juce::uint8 channel, juce::Array<XDSPControlEntry*>& entries)
{
    int appended = 0;
    for (const auto* list : { &gains, &others })
        if (auto* entry = xfirstOfChannel (*list, channel))
        {
            entries.add (entry);
            ++appended;
        }
    return appended;
}

bool XParameterMixer::XloadControlXML (const juce::XmlElement& element)
{
    // The index must be emptied with the lists, because its pointers refer to entries that are
    // deleted here.
    byCrosspoint.clear();
    gains.clear();
    others.clear();
    xloadEntries (element, [this] (std::unique_ptr<XDSPControlEntry> entry)
    {
        // An entry with another P is not kept and is deleted when the callback returns.
        if (entry->XgetP() == kGainList)
            gains.push_back (std::move (entry));
        else if (entry->XgetP() == kSecondList)
            others.push_back (std::move (entry));
    });
    for (int parameter : { kGainList, kSecondList })
        for (auto& entry : *xlist (parameter))
            byCrosspoint.emplace (crosspointKey (parameter, entry->XgetC(), entry->XgetA()), entry.get());   // the first stays
    return true;
}

XDSPControlEntry* XParameterMixer::XgetEntry (int c, int a, int parameter) const
{
    // The key holds only the low 8 bits of P, so without this test P 260 would find the entries of
    // P 4.
    if (xlist (parameter) == nullptr)
        return nullptr;
    const auto found = byCrosspoint.find (crosspointKey (parameter, c, a));
    return found == byCrosspoint.end() ? nullptr : found->second;
}

bool XParameterMixer::XwritePreset (juce::int64 deviceId, XXmlElementWriter& group, int channel)
{
    XParameterBase::XwritePreset (deviceId, group, channel);
    for (int parameter : { kGainList, kSecondList })
        for (auto& entry : *xlist (parameter))
        {
            xopenControl (group);
            group.XsetAttribute (xcontrolNames().ch, (int) entry->XgetC());
            group.XsetAttribute (xcontrolNames().a, (int) entry->XgetA());
            group.XsetAttribute (xcontrolNames().parameterType, parameter);
            xwriteValue (deviceId, *entry, group);
            group.XcloseElement();
        }
    return true;
}

bool XParameterMixer::XapplyPresetXML (juce::int64 deviceId, const juce::XmlElement& group, int)
{
    for (auto* control : group.getChildWithTagNameIterator (XCONTROL_ELEMENT))
    {
        // An element without "PARAMETER_TYPE" gets -1, which has no list, and is skipped; one
        // without "A" counts as output 0.
        auto* entry = XgetEntry (xreadNumber (*control, "CH", -1), xreadNumber (*control, "A", 0),
                                 xreadNumber (*control, "PARAMETER_TYPE", -1));
        juce::var value;
        if (entry != nullptr && xreadValue (*control, false, value))
            entry->XupdateDeviceValue (deviceId, value);
    }
    return true;
}
