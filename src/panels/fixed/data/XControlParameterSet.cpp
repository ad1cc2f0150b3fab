/*
 * Keeps one side's parameter groups in one list per kind number and converts between kind numbers,
 * element keywords and group classes. A load empties the lists, turns each child's tag into a kind
 * through the keyword table, has the switch make a group of the matching class, lets that group
 * read the child and files it under its kind. Lookups then scan only that kind's list, so the
 * table, the switch and the list positions must all keep the same numbering.
 */
#include "panels/fixed/data/XControlParameterSet.h"
#include "panels/fixed/data/XParameterAllPassSecond.h"
#include "panels/fixed/data/XParameterComperssor.h"
#include "panels/fixed/data/XParameterCtlChName.h"
#include "panels/fixed/data/XParameterDelay.h"
#include "panels/fixed/data/XParameterDymeq.h"
#include "panels/fixed/data/XParameterFIR.h"
#include "panels/fixed/data/XParameterGain.h"
#include "panels/fixed/data/XParameterHLPF.h"
#include "panels/fixed/data/XParameterHLShelf.h"
#include "panels/fixed/data/XParameterLimiter.h"
#include "panels/fixed/data/XParameterMeter.h"
#include "panels/fixed/data/XParameterMixer.h"
#include "panels/fixed/data/XParameterMute.h"
#include "panels/fixed/data/XParameterPEQ.h"
#include "panels/fixed/data/XParameterPolarity.h"

namespace
{
    // The position of a keyword is its kind number. Swapping two entries here alone would make a
    // load read an element with the other kind's class and file it in the other kind's list.
    constexpr const char* kKeywords[XControlParameterSet::XKIND_COUNT] = {
        "GAIN", "MUTE", "POLARITY", "DELAY", "LOW_SHELF", "HIGH_SHELF", "EQ", "HPF", "LPF",
        "COMPRESSOR", "METER", "MIXER", "FIR", "DYMEQ", "LIMITER", "ALLPASS", "SPEAKER_CH_NAME",
    };

    bool isKind (int kind)
    {
        return kind >= 0 && kind < XControlParameterSet::XKIND_COUNT;
    }
}

const char* XControlParameterSet::XgetKindKeyword (int kind)
{
    return isKind (kind) ? kKeywords[kind] : nullptr;
}

int XControlParameterSet::XgetKindNumber (const juce::String& keyword)
{
    // The comparison is exact and case-sensitive: "EQ" gives 6, "eq" gives -1, which XloadXML
    // takes as a child to skip.
    for (int kind = 0; kind < XKIND_COUNT; ++kind)
        if (keyword == kKeywords[kind])
            return kind;
    return -1;
}

std::unique_ptr<XParameterBase> XControlParameterSet::XcreateParameterGroup (int kind)
{
    switch (kind)
    {
        case 0:  return std::make_unique<XParameterGain>();
        case 1:  return std::make_unique<XParameterMute>();
        case 2:  return std::make_unique<XParameterPolarity>();
        case 3:  return std::make_unique<XParameterDelay>();
        case 4:
        case 5:  return std::make_unique<XParameterHLShelf>();
        case 6:  return std::make_unique<XParameterPEQ>();
        case 7:
        case 8:  return std::make_unique<XParameterHLPF>();
        case 9:  return std::make_unique<XParameterComperssor>();
        case 10: return std::make_unique<XParameterMeter>();
        case 11: return std::make_unique<XParameterMixer>();
        case 12: return std::make_unique<XParameterFIR>();
        case 13: return std::make_unique<XParameterDymeq>();
        case 14: return std::make_unique<XParameterLimiter>();
        case 15: return std::make_unique<XParameterAllPassSecond>();
        case 16: return std::make_unique<XParameterCtlChName>();
        default: return nullptr;
    }
}

bool XControlParameterSet::XloadXML (const juce::XmlElement& element)
{
    // Without the clear, a second load would append to the old groups, and lookups, which take the
    // first match, would keep finding those.
    XclearParameterGroups();
    for (auto* child : element.getChildIterator())
    {
        const int kind = XgetKindNumber (child->getTagName());
        if (kind < 0)
            continue;
        // Not checked for null: each kind the keyword table can yield has a case in the switch,
        // and a kind added to the table needs one too.
        auto group = XcreateParameterGroup (kind);
        group->XloadControlXML (*child);
        groups[(size_t) kind].push_back (std::move (group));
    }
    return true;
}

XParameterBase* XControlParameterSet::XfindParameterGroup (int kind, int index) const
{
    if (! isKind (kind))
        return nullptr;
    // Cut to the width of a stored INDEX, so 259 finds INDEX 3 and -1 finds 255.
    const auto wanted = (juce::uint8) (index & 0xFF);
    for (auto& group : groups[(size_t) kind])
        if (group->XgetIndex() == wanted)
            return group.get();
    return nullptr;
}

void XControlParameterSet::XclearParameterGroups()
{
    for (auto& list : groups)
        list.clear();
}

const XControlParameterSet::XGroupList& XControlParameterSet::XgetParameterGroups (int kind) const
{
    // Static because the caller gets a reference, which must outlive this call.
    static const XGroupList none;
    return isKind (kind) ? groups[(size_t) kind] : none;
}
