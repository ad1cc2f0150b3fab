// The parameter set's part of the preset files (".dpr") and the
// speaker-parameter files (".spa"): one side's groups written into and
// applied from their "FUNCTION" elements.
#include "panels/fixed/data/XControlParameterSet.h"
#include "core/util/XUtility.h"
#include <map>
#include <utility>

namespace
{
    constexpr int kMeterKind = 10;
    constexpr int kMixerKind = 11;
    const char* const kFunctionElement = "FUNCTION";

    // The names a written function element takes, made once.
    const juce::Identifier& functionTag()
    {
        static const juce::Identifier tag (kFunctionElement);
        return tag;
    }

    const juce::Identifier& markName()
    {
        static const juce::Identifier name ("MARK");
        return name;
    }

    // An attribute of a file element read as a decimal integer, or the
    // fallback when it is absent; values past the int range saturate.
    int readNumberControlParameterSetFiles (const juce::XmlElement& element, const char* name, int fallback)
    {
        // The fallback covers only a missing attribute; one that is present but empty still goes
        // to the integer reader.
        if (! element.hasAttribute (name))
            return fallback;
        return XUtility::XreadLeadingInteger (element.getStringAttribute (name));
    }
}

bool XControlParameterSet::XsavePresetXML (juce::int64 deviceId, juce::XmlElement& io) const
{
    // The tree form runs through the same XwritePreset as the text form, so a change to what is
    // written reaches both.
    XXmlTreeWriter out (io);
    return XwritePreset (deviceId, out);
}

bool XControlParameterSet::XwritePreset (juce::int64 deviceId, XXmlElementWriter& io) const
{
    for (int kind = 0; kind < XKIND_COUNT; ++kind)
    {
        // Only the output is skipped, not the number: mixers are still written with "MARK" 11.
        if (kind == kMeterKind)
            continue;
        for (auto& group : groups[(size_t) kind])
        {
            io.XopenElement (functionTag());
            // The kind is all that is set here; "INDEX" and the content come from the group's own
            // XwritePreset. Loading needs both to find the group again.
            io.XsetAttribute (markName(), kind);
            group->XwritePreset (deviceId, io, -1);
            io.XcloseElement();
        }
    }
    return true;
}

bool XControlParameterSet::XloadPresetXML (juce::int64 deviceId, const juce::XmlElement* io) const
{
    if (io == nullptr)
        return false;
    xapplyFunctions (deviceId, *io, -1);
    return true;
}

void XControlParameterSet::XsaveSpeakParameter (juce::int64 deviceId, juce::uint8 channel,
                                                juce::XmlElement& channelElement) const
{
    XXmlTreeWriter out (channelElement);
    XwriteSpeakParameter (deviceId, channel, out);
}

void XControlParameterSet::XwriteSpeakParameter (juce::int64 deviceId, juce::uint8 channel,
                                                 XXmlElementWriter& channelElement) const
{
    for (int kind = 0; kind < XKIND_COUNT; ++kind)
    {
        if (kind == kMeterKind || kind == kMixerKind)
            continue;
        for (auto& group : groups[(size_t) kind])
        {
            // Tested before the element is opened, so a group that is left out leaves no empty
            // "FUNCTION" behind.
            if (! group->XisFactory())
                continue;
            channelElement.XopenElement (functionTag());
            channelElement.XsetAttribute (markName(), kind);
            group->XwritePreset (deviceId, channelElement, channel);
            channelElement.XcloseElement();
        }
    }
}

bool XControlParameterSet::XloadSpeakParameter (juce::int64 deviceId, const juce::XmlElement* channelElement,
                                                int targetChannel) const
{
    if (channelElement == nullptr)
        return false;
    // A target of 0 or more overrides each stored "CH"; a negative one would fall back to the
    // stored channels, as in a preset load.
    xapplyFunctions (deviceId, *channelElement, targetChannel);
    return true;
}

// Matching relies on order: XwritePreset emits each list from front to back, and the counting here
// replays that, so sorting the lists or the file's elements would swap values between groups that
// share an INDEX.
void XControlParameterSet::xapplyFunctions (juce::int64 deviceId, const juce::XmlElement& parent, int channel) const
{
    // How many elements of each kind and INDEX came before.
    std::map<std::pair<int, int>, int> seen;

    for (auto* function : parent.getChildWithTagNameIterator (kFunctionElement))
    {
        const int kind = readNumberControlParameterSetFiles (*function, "MARK", -1);
        // This has to come before the kind is used as a list position; a missing "MARK" reads as
        // -1 and ends here too, without being counted.
        if (kind < 0 || kind >= XKIND_COUNT)
            continue;
        // Cut to 8 bits like the group's own index, since the comparison below would otherwise
        // miss: 258 becomes 2, and a missing "INDEX" counts as 0.
        const auto index = (juce::uint8) (readNumberControlParameterSetFiles (*function, "INDEX", 0) & 0xFF);
        // A new key starts at 0. The element is counted even if no group takes it, and the local
        // copy can be used up below without touching the map.
        int occurrence = seen[{ kind, index }]++;

        for (auto& group : groups[(size_t) kind])
        {
            if (group->XgetIndex() != index)
                continue;
            // Counts down over the matching groups only. With two groups of INDEX 5, the second
            // such element starts at 1: the first group fails the test and lowers it to 0, the
            // second passes. A third element starts at 2, finds no group left and is dropped.
            if (occurrence-- == 0)
            {
                group->XapplyPresetXML (deviceId, *function, channel);
                break;
            }
        }
    }
}
