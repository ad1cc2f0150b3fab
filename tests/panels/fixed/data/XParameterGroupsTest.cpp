/*
 * Puts the remaining parameter groups, among them the delay, the filters, the mixer and the
 * channel names, through loading, lookup, writing and applying. Where kinds differ only in their
 * lists and order, a table gives a maker function, the controls and the expected result, and one
 * loop runs it. The loop builds the definition, a fake device where values are needed and a new
 * group, and loads the group before calling the method under test. Outside the mixer, entries are
 * found by position in a list and not by their own channel, so several cases use lists that are
 * short or out of order.
 */
#include "GroupTestSupport.h"
#include "panels/fixed/data/XParameterAllPassSecond.h"
#include "panels/fixed/data/XParameterCtlChName.h"
#include "panels/fixed/data/XParameterDelay.h"
#include "panels/fixed/data/XParameterFIR.h"
#include "panels/fixed/data/XParameterGain.h"
#include "panels/fixed/data/XParameterHLPF.h"
#include "panels/fixed/data/XParameterHLShelf.h"
#include "panels/fixed/data/XParameterMeter.h"
#include "panels/fixed/data/XParameterMixer.h"
#include "panels/fixed/data/XParameterMute.h"
#include "panels/fixed/data/XParameterPolarity.h"
#include <gtest/gtest.h>
#include <functional>

namespace parametergroupstest
{

using namespace groups;
using morixtest::fakes::FakeFixedPanelDevice;

namespace
{
    constexpr juce::int64 kDevice = 0x0000110000000001;

    // Fills the fields P, CH, A and C, leaving CH at 0 and putting the channel in C. The order is
    // P, then C, then A: 2 channels and 1 output give C 0 and C 1 for P 4, then the same two for P
    // 5.
    std::vector<Control> mixerCrosspoints (int channels, int outputs)
    {
        std::vector<Control> controls;
        for (int p : { 4, 5 })
            for (int c = 0; c < channels; ++c)
                for (int a = 0; a < outputs; ++a)
                    controls.push_back ({ p, 0, a, c });
        return controls;
    }

    // Returns a function and not a group, so a table can stay const and each run of the loop still
    // gets a new group that nothing has been loaded into.
    template <class Kind>
    std::function<std::unique_ptr<XParameterBase>()> maker()
    {
        return [] { return std::unique_ptr<XParameterBase> (std::make_unique<Kind>()); };
    }

    template <class Kind>
    std::unique_ptr<Kind> loaded (const juce::XmlElement& definition)
    {
        auto group = std::make_unique<Kind>();
        EXPECT_TRUE (group->XloadControlXML (definition));
        return group;
    }

    // Hands back the count the group reports apart from the array.
    juce::Array<XDSPControlEntry*> channelEntries (XParameterBase& group, int channel, int& count)
    {
        juce::Array<XDSPControlEntry*> entries;
        count = group.XgetChannelEntries ((juce::uint8) channel, entries);
        return entries;
    }
}

// --- loading -------------------------------------------------------------------------------------

TEST (XParameterGroups, IndexIsCutAndFactoryIsReadAsAFlag)
{
    struct Case { const char* index; const char* factory; int expectedIndex; bool expectedFactory; };
    // INDEX keeps its low 8 bits, so 300 becomes 300 - 256 = 44, and a null index is expected as
    // 0. FACTORY is true for "TRUE", "y" and " 1" with its leading blank, and false for "false",
    // "0" and null.
    const Case cases[] = {
        { "300", "TRUE", 44, true }, { "5", "y", 5, true }, { nullptr, " 1", 0, true },
        { "2", "false", 2, false }, { "2", "0", 2, false }, { "2", nullptr, 2, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.index) + "/" + juce::String (c.factory));
        auto definition = group ("GAIN", lists ({ 0 }, 1), c.index, c.factory);
        auto gain = loaded<XParameterGain> (*definition);
        EXPECT_EQ (gain->XgetIndex(), c.expectedIndex);
        EXPECT_EQ (gain->XisFactory(), c.expectedFactory);

        // Written back: INDEX always, FACTORY only as "1", and read back alike.
        FakeFixedPanelDevice device (kDevice, *definition, [] (const XDSPControlEntry&) { return juce::var (1); });
        juce::XmlElement written ("FUNCTION");
        EXPECT_TRUE (gain->XwritePresetXML (kDevice, written, -1));
        EXPECT_EQ (written.getStringAttribute ("INDEX"), juce::String (c.expectedIndex));
        // The default "absent" tells a missing attribute from one that is there but empty or "0".
        EXPECT_EQ (written.getStringAttribute ("FACTORY", "absent"), c.expectedFactory ? "1" : "absent");
        XParameterGain again;
        again.XloadControlXML (written);
        EXPECT_EQ (again.XisFactory(), c.expectedFactory);
    }
}

TEST (XParameterGroups, EntriesNoListTakesAreNotKept)
{
    // P 3 stands between the two controls the delay does take, so dropping it must not keep P 61
    // behind it from being loaded.
    auto delayDefinition = group ("DELAY", { { 0, 0 }, { 3, 0 }, { 61, 0 } });
    auto delay = loaded<XParameterDelay> (*delayDefinition);
    EXPECT_EQ (delay->XgetEntry (0, 3), nullptr);
    int count = 0;
    EXPECT_EQ (signature (channelEntries (*delay, 0, count)), "61/0 0/0");

    auto shelfDefinition = group ("LOW_SHELF", lists ({ 0, 1, 2, 3, 61 }, 1));
    auto shelf = loaded<XParameterHLShelf> (*shelfDefinition);
    EXPECT_EQ (shelf->XgetEntry (0, 3), nullptr);
    EXPECT_EQ (signature (channelEntries (*shelf, 0, count)), "61/0 2/0 1/0 0/0");

    auto allPassDefinition = group ("ALLPASS", lists ({ 0, 1, 2, 61 }, 1));
    auto allPass = loaded<XParameterAllPassSecond> (*allPassDefinition);
    // The all-pass has no P 61 list, unlike the shelf above, and a P 61 control in its definition
    // is dropped without making the load fail.
    EXPECT_EQ (allPass->XgetEntry (0, 61), nullptr);
    EXPECT_EQ (signature (channelEntries (*allPass, 0, count)), "2/0 1/0 0/0");

    auto firDefinition = group ("FIR", lists ({ 0, 6, 62 }, 1));
    auto fir = loaded<XParameterFIR> (*firDefinition);
    // The FIR takes P 6 and P 62, so even P 0, which the delay and the shelf use, finds no list
    // here.
    EXPECT_EQ (fir->XgetEntry (0, 0), nullptr);
    EXPECT_EQ (signature (channelEntries (*fir, 0, count)), "62/0 6/0");

    // Both controls have C 0 and A 0, so only P decides that one is found and the other is not.
    auto mixerDefinition = group ("MIXER", { { 3, 0, 0, 0 }, { 4, 0, 0, 0 } });
    auto mixer = loaded<XParameterMixer> (*mixerDefinition);
    EXPECT_EQ (mixer->XgetEntry (0, 0, 3), nullptr);
    EXPECT_NE (mixer->XgetEntry (0, 0, 4), nullptr);

    // The one-list kinds keep every entry, whatever its P.
    auto gainDefinition = group ("GAIN", { { 0, 0 }, { 7, 1 }, { 61, 2 } });
    auto gain = loaded<XParameterGain> (*gainDefinition);
    // Lookup in the gain takes a position and no P: position 2 is the third control, whose P is
    // 61.
    ASSERT_NE (gain->XgetEntry (2), nullptr);
    EXPECT_EQ (gain->XgetEntry (2)->XgetP(), 61);
}

TEST (XParameterGroups, ASecondLoadKeepsOnlyItsOwnEntries)
{
    auto first = group ("DELAY", lists ({ 0, 61 }, 4));
    auto second = group ("DELAY", lists ({ 0 }, 2), "1");
    XParameterDelay delay;
    delay.XloadControlXML (*first);
    ASSERT_NE (delay.XgetEntry (3, 61), nullptr);
    // The lists must be emptied before they are filled again. If the second load only appended, P
    // 0 would hold 4 + 2 = 6 entries, position 2 would still be found, and the P 61 entries of the
    // first definition would remain.
    delay.XloadControlXML (*second);
    EXPECT_EQ (delay.XgetIndex(), 1);
    EXPECT_EQ (delay.XgetEntry (2, 0), nullptr);
    EXPECT_EQ (delay.XgetEntry (0, 61), nullptr);
    ASSERT_NE (delay.XgetEntry (1, 0), nullptr);
    // Both definitions have a P 0 entry at position 1, so finding one proves little; its module ID
    // must be that of the second definition's control.
    EXPECT_EQ (delay.XgetEntry (1, 0)->XgetModuleID(), second->getChildElement (1)->getIntAttribute ("MID"));
}

// A crosspoint named twice is the first entry of its list; a second load
// finds only its own entries, whatever the first held.
TEST (XParameterGroups, TheMixerFindsTheFirstEntryOfACrosspointAndOnlyOfTheLastLoad)
{
    // P, C, A in the order of the document (CH 0 throughout).
    auto first = group ("MIXER", { { 5, 0, 0, 1 }, { 4, 0, 2, 3 }, { 5, 0, 0, 1 }, { 4, 0, 2, 3 }, { 5, 0, 7, 9 } });
    auto second = group ("MIXER", { { 4, 0, 1, 1 }, { 5, 0, 0, 1 } });
    // c, a and p follow the arguments of XgetEntry, while a Control gives A before C: { 5, 0, 7, 9
    // } is asked for as c 9, a 7, p 5.
    struct Case
    {
        const char* what;
        int c, a, p;
        int child;   // of the loaded definition, -1 for none
    };
    XParameterMixer mixer;
    // The ASSERT inside leaves only this lambda: the remaining cases of that call are dropped, but
    // the test itself goes on.
    auto expectEntries = [&mixer] (const juce::XmlElement& loaded, std::initializer_list<Case> cases)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            auto* entry = mixer.XgetEntry (c.c, c.a, c.p);
            if (c.child < 0)
            {
                EXPECT_EQ (entry, nullptr);
                continue;
            }
            ASSERT_NE (entry, nullptr);
            EXPECT_EQ (entry->XgetModuleID(), loaded.getChildElement (c.child)->getIntAttribute ("MID"));
        }
    };

    ASSERT_TRUE (mixer.XloadControlXML (*first));
    // Children 0 and 2 name the same crosspoint, and so do children 1 and 3. The lower child is
    // expected each time.
    expectEntries (*first, {
        { "named twice in P 5", 1, 0, 5, 0 },
        { "named twice in P 4", 3, 2, 4, 1 },
        { "named once", 9, 7, 5, 4 },
        { "in the other list only", 1, 0, 4, -1 },
        { "not named", 3, 3, 4, -1 },
    });

    ASSERT_TRUE (mixer.XloadControlXML (*second));
    // The P 5 crosspoint with C 1 and A 0 was child 0 of the first load and is child 1 of this
    // one, so a lookup still using the earlier load would be noticed by its module ID.
    expectEntries (*second, {
        { "in both loads", 1, 0, 5, 1 },
        { "new in the second", 1, 1, 4, 0 },
        { "only in the first", 3, 2, 4, -1 },
        { "only in the first, P 5", 9, 7, 5, -1 },
    });
}

// --- one channel's entries -------------------------------------------------------------------------

TEST (XParameterGroups, ChannelEntriesOfEachKindInTheirOrder)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<XParameterBase>()> make;
        std::vector<Control> controls;
        int channel;
        const char* expected;
    };
    // Delay, shelf and all-pass walk their lists in a fixed order and stop at the first one too
    // short for the channel: the shelf goes 61, 2, 1, 0, so a P 1 list with one entry leaves
    // channel 1 with "61/0 2/0". The FIR tests its two lists separately. The mixer takes the first
    // crosspoint with the channel as C from P 4 and from P 5, so of two outputs only A 0 appears.
    // Channel names start with the entry that is not writable, so writable ones alone give
    // nothing.
    const Case cases[] = {
        { "gain", maker<XParameterGain>(), lists ({ 0 }, 8), 7, "0/0" },
        { "gain beyond its list", maker<XParameterGain>(), lists ({ 0 }, 8), 8, "" },
        { "mute", maker<XParameterMute>(), lists ({ 0 }, 2), 1, "0/0" },
        { "polarity", maker<XParameterPolarity>(), lists ({ 0 }, 2), 0, "0/0" },
        { "delay", maker<XParameterDelay>(), lists ({ 0, 61 }, 2), 1, "61/0 0/0" },
        { "delay stops at a short P 61 list", maker<XParameterDelay>(), lists ({ 0 }, 2) + lists ({ 61 }, 1), 1, "" },
        { "shelf", maker<XParameterHLShelf>(), lists ({ 0, 1, 2, 61 }, 2), 1, "61/0 2/0 1/0 0/0" },
        { "shelf stops at a short P 1 list", maker<XParameterHLShelf>(), lists ({ 0, 2, 61 }, 2) + lists ({ 1 }, 1), 1, "61/0 2/0" },
        { "pass filter", maker<XParameterHLPF>(), lists ({ 61, 2, 1, 0 }, 2), 0, "61/0 2/0 1/0 0/0" },
        { "all-pass", maker<XParameterAllPassSecond>(), lists ({ 0, 1, 2 }, 2), 1, "2/0 1/0 0/0" },
        { "all-pass stops at a short P 2 list", maker<XParameterAllPassSecond>(), lists ({ 0, 1 }, 2), 1, "" },
        { "FIR", maker<XParameterFIR>(), lists ({ 6, 62 }, 2), 1, "62/0 6/0" },
        { "FIR tests each list: P 62 short", maker<XParameterFIR>(), lists ({ 6 }, 2) + lists ({ 62 }, 1), 1, "6/0" },
        { "FIR tests each list: P 6 short", maker<XParameterFIR>(), lists ({ 62 }, 2) + lists ({ 6 }, 1), 1, "62/0" },
        { "mixer, first crosspoint of the channel", maker<XParameterMixer>(), mixerCrosspoints (3, 2), 2, "4/0 5/0" },
        { "mixer, P 4 only", maker<XParameterMixer>(), { { 4, 0, 1, 1 }, { 5, 0, 0, 2 } }, 1, "4/1" },
        { "meter", maker<XParameterMeter>(), lists ({ 0 }, 4), 0, "" },
        { "channel names", maker<XParameterCtlChName>(), { { 0, 0, 0, -1, false }, { 1, 0, 0, -1, true } }, 0, "0/0 1/0" },
        { "channel names, writable only", maker<XParameterCtlChName>(), { { 1, 0, 0, -1, true }, { 1, 1, 0, -1, true } }, 0, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto definition = group ("G", c.controls);
        auto kind = c.make();
        kind->XloadControlXML (*definition);
        juce::Array<XDSPControlEntry*> entries;
        entries.add (nullptr);   // appended behind what the caller holds
        const int count = kind->XgetChannelEntries ((juce::uint8) c.channel, entries);
        // The count covers only what the call added, so the null must go before the sizes are
        // compared. Had the call cleared the array, this would remove a real entry and the
        // signature would come out short.
        entries.remove (0);
        EXPECT_EQ (signature (entries), c.expected);
        EXPECT_EQ (count, entries.size());
        const bool mixer = juce::String (c.name).startsWith ("mixer");
        // The mixer controls all have CH 0, so their channel has to be read from C.
        for (auto* e : entries)
            EXPECT_EQ (mixer ? e->XgetC() : e->XgetChannel(), c.channel);
    }
}

TEST (XParameterGroups, EntryAccessorsOfEachKind)
{
    auto gainDefinition = group ("GAIN", lists ({ 0 }, 3));
    auto meterDefinition = group ("METER", lists ({ 0 }, 3));
    auto delayDefinition = group ("DELAY", lists ({ 0, 61 }, 2));
    auto pfDefinition = group ("HPF", lists ({ 0, 1, 2, 61 }, 2));
    auto allPassDefinition = group ("ALLPASS", lists ({ 0, 1, 2 }, 2));
    auto firDefinition = group ("FIR", lists ({ 6, 62 }, 2));
    // The last field marks an entry as writable: two that are not come first, then two that are,
    // one of each for either channel.
    auto namesDefinition = group ("SPEAKER_CH_NAME", { { 0, 0 }, { 0, 1 }, { 1, 0, 0, -1, true }, { 1, 1, 0, -1, true } });
    auto mixerDefinition = group ("MIXER", mixerCrosspoints (2, 2));

    auto gain = loaded<XParameterGain> (*gainDefinition);
    auto meter = loaded<XParameterMeter> (*meterDefinition);
    auto delay = loaded<XParameterDelay> (*delayDefinition);
    auto pf = loaded<XParameterHLPF> (*pfDefinition);
    auto allPass = loaded<XParameterAllPassSecond> (*allPassDefinition);
    auto fir = loaded<XParameterFIR> (*firDefinition);
    auto names = loaded<XParameterCtlChName> (*namesDefinition);
    auto mixer = loaded<XParameterMixer> (*mixerDefinition);

    auto is = [] (XDSPControlEntry* e, int p, int ch) { return e != nullptr && e->XgetP() == p && e->XgetChannel() == ch; };
    EXPECT_TRUE (is (gain->XgetEntry (2), 0, 2));
    EXPECT_EQ (gain->XgetEntry (3), nullptr);
    EXPECT_TRUE (is (meter->XgetEntry (1), 0, 1));
    EXPECT_TRUE (is (delay->XgetEntry (1, 61), 61, 1));
    EXPECT_TRUE (is (delay->XgetEntry (0, 0), 0, 0));
    // P 1 has no list in the delay, so a valid channel does not help. Channel 2 fails for the
    // other reason, being past the two entries of the P 0 list.
    EXPECT_EQ (delay->XgetEntry (0, 1), nullptr);
    EXPECT_EQ (delay->XgetEntry (2, 0), nullptr);
    for (int p : { 0, 1, 2, 61 })
        EXPECT_TRUE (is (pf->XgetEntry (1, p), p, 1));
    EXPECT_EQ (pf->XgetEntry (1, 3), nullptr);
    EXPECT_TRUE (is (allPass->XgetEntry (1, 2), 2, 1));
    EXPECT_EQ (allPass->XgetEntry (1, 61), nullptr);
    EXPECT_TRUE (is (fir->XgetEntry (1, 6), 6, 1));
    EXPECT_TRUE (is (fir->XgetEntry (0, 62), 62, 0));
    EXPECT_EQ (fir->XgetEntry (0, 61), nullptr);
    ASSERT_NE (names->XgetEntry (1), nullptr);
    // Lookup works on the writable entries alone: position 1 is the fourth control of the
    // definition, and position 2 is already past the end although four controls were loaded.
    EXPECT_TRUE (names->XgetEntry (1)->XgetRW());
    EXPECT_EQ (names->XgetEntry (2), nullptr);

    // The mixer by crosspoint, its "C" and "A" matched by their low 8 bits.
    auto* crosspoint = mixer->XgetEntry (1, 0, 5);
    ASSERT_NE (crosspoint, nullptr);
    EXPECT_EQ (crosspoint->XgetP(), 5);
    EXPECT_EQ (crosspoint->XgetC(), 1);
    EXPECT_EQ (crosspoint->XgetA(), 0);
    // 257 - 256 = 1 and 256 - 256 = 0, so these arguments lead to the crosspoint found above,
    // compared here by pointer.
    EXPECT_EQ (mixer->XgetEntry (257, 256, 5), crosspoint);
    EXPECT_EQ (mixer->XgetEntry (1, 2, 4), nullptr);
    EXPECT_EQ (mixer->XgetEntry (1, 0, 6), nullptr);
}

// --- writing -------------------------------------------------------------------------------------------

TEST (XParameterGroups, WritingOrderOfEachKind)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<XParameterBase>()> make;
        std::vector<Control> controls;
        // -1 writes every channel. The mixer disregards this value: its case passes 5, which no
        // crosspoint has, and still expects all four.
        int channel;
        // False when one channel is asked for and a list has no such position. The cases with -1
        // expect true, even the meter, which writes no elements.
        bool result;
        const char* types;   // "PARAMETER_TYPE" of the written elements, "-" when absent
    };
    // Writing has an order of its own: the delay writes 0 61 although its channel entries come as
    // 61 0. The order decides what a failed write leaves behind. With six P 61 entries and channel
    // 7, the low shelf writes 0 1 2 before it reaches the short list, while the high pass starts
    // with 61 and writes nothing.
    const Case cases[] = {
        { "gain, every channel", maker<XParameterGain>(), lists ({ 0 }, 3), -1, true, "- - -" },
        { "gain, one channel", maker<XParameterGain>(), lists ({ 0 }, 3), 2, true, "-" },
        { "gain channel 9 of 8", maker<XParameterGain>(), lists ({ 0 }, 8), 9, false, "" },
        { "mute, one channel", maker<XParameterMute>(), lists ({ 0 }, 2), 0, true, "-" },
        { "polarity, every channel", maker<XParameterPolarity>(), lists ({ 0 }, 2), -1, true, "- -" },
        { "delay", maker<XParameterDelay>(), lists ({ 61, 0 }, 2), 1, true, "0 61" },
        { "delay, every channel", maker<XParameterDelay>(), lists ({ 61, 0 }, 2), -1, true, "0 0 61 61" },
        { "low shelf", maker<XParameterHLShelf>(), lists ({ 0, 1, 2, 61 }, 3), 2, true, "0 1 2 61" },
        { "high pass", maker<XParameterHLPF>(), lists ({ 0, 1, 2, 61 }, 3), 2, true, "61 2 1 0" },
        { "low shelf short of P 61", maker<XParameterHLShelf>(), lists ({ 0, 1, 2 }, 8) + lists ({ 61 }, 6), 7, false, "0 1 2" },
        { "high pass short of P 61", maker<XParameterHLPF>(), lists ({ 0, 1, 2 }, 8) + lists ({ 61 }, 6), 7, false, "" },
        { "all-pass", maker<XParameterAllPassSecond>(), lists ({ 2, 1, 0 }, 2), 0, true, "0 1 2" },
        { "FIR", maker<XParameterFIR>(), lists ({ 62, 6 }, 2), 1, true, "6 62" },
        { "FIR, every channel", maker<XParameterFIR>(), lists ({ 62, 6 }, 2), -1, true, "6 6 62 62" },
        { "FIR short of P 6", maker<XParameterFIR>(), lists ({ 62 }, 2) + lists ({ 6 }, 1), 1, false, "" },
        { "mixer writes every crosspoint", maker<XParameterMixer>(), mixerCrosspoints (2, 1), 5, true, "4 4 5 5" },
        { "channel names, writable only", maker<XParameterCtlChName>(), { { 0, 0 }, { 0, 0, 0, -1, true }, { 0, 1, 0, -1, true } }, -1, true, "1 1" },
        { "channel names, one channel", maker<XParameterCtlChName>(), { { 0, 0 }, { 0, 0, 0, -1, true }, { 0, 1, 0, -1, true } }, 1, true, "1" },
        { "channel names beyond", maker<XParameterCtlChName>(), { { 0, 0 }, { 0, 1 }, { 0, 0, 0, -1, true } }, 1, false, "" },
        { "meter", maker<XParameterMeter>(), lists ({ 0 }, 4), -1, true, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto definition = group ("G", c.controls, "3", "TRUE");
        FakeFixedPanelDevice device (kDevice, *definition, [] (const XDSPControlEntry& e) { return juce::var ((int) e.XgetModuleID()); });
        auto kind = c.make();
        kind->XloadControlXML (*definition);
        juce::XmlElement written ("FUNCTION");
        EXPECT_EQ (kind->XwritePresetXML (kDevice, written, c.channel), c.result);
        // For channel names the type written is not P: the writable controls have P 0 and are
        // expected as 1. Entries that are not writable do not count, so channel 1 fails in the
        // last of these cases although one such entry exists for it.
        EXPECT_EQ (writtenTypes (written), c.types);
        // INDEX and FACTORY are expected in the failing cases as well, and "TRUE" from the
        // definition is written as "1".
        EXPECT_EQ (written.getStringAttribute ("INDEX"), "3");
        EXPECT_EQ (written.getStringAttribute ("FACTORY"), "1");
        for (auto* control : written.getChildIterator())
            EXPECT_TRUE (control->hasAttribute ("V"));
    }
}

TEST (XParameterGroups, WrittenElementsCarryTheEntrysOwnChannelAndValue)
{
    // A definition whose P 0 list is not in channel order: writing records
    // each entry's own "CH".
    auto definition = group ("DELAY", { { 0, 1 }, { 0, 0 }, { 61, 1 }, { 61, 0 } });
    FakeFixedPanelDevice device (kDevice, *definition, [] (const XDSPControlEntry& e) { return juce::var (e.XgetChannel() * 10 + e.XgetP()); });
    XParameterDelay delay;
    delay.XloadControlXML (*definition);
    juce::XmlElement written ("FUNCTION");
    // The channel argument 0 is a position in each list, and the entry at that position belongs to
    // channel 1.
    EXPECT_TRUE (delay.XwritePresetXML (kDevice, written, 0));
    EXPECT_EQ (writtenControls (written).joinIntoString (" | "), "CH=1,PARAMETER_TYPE=0 | CH=1,PARAMETER_TYPE=61");
    // The value is channel * 10 + P, so the two elements hold 1 * 10 + 0 = 10 and 1 * 10 + 61 =
    // 71. This shows that the value comes from the same entry as the "CH" beside it.
    EXPECT_EQ (written.getChildElement (0)->getStringAttribute ("V"), "10");
    EXPECT_EQ (written.getChildElement (1)->getStringAttribute ("V"), "71");
    // With no "A" in the element, V is the third attribute, after CH and PARAMETER_TYPE.
    EXPECT_EQ (written.getChildElement (1)->getAttributeName (2), "V");

    auto mixerDefinition = group ("MIXER", { { 4, 0, 3, 2 }, { 5, 0, 1, 7 } });
    FakeFixedPanelDevice mixerDevice (kDevice, *mixerDefinition, [] (const XDSPControlEntry& e) { return juce::var (e.XgetP()); });
    XParameterMixer mixer;
    mixer.XloadControlXML (*mixerDefinition);
    juce::XmlElement mixed ("FUNCTION");
    EXPECT_TRUE (mixer.XwritePresetXML (kDevice, mixed, -1));
    // The mixer records C under the name "CH" and leaves out the entry's own channel: { 5, 0, 1, 7
    // } becomes CH=7 and A=1.
    EXPECT_EQ (writtenControls (mixed).joinIntoString (" | "), "CH=2,A=3,PARAMETER_TYPE=4 | CH=7,A=1,PARAMETER_TYPE=5");

    // A name block is written as hex bytes; a gain with no proxy stays without "V".
    auto namesDefinition = group ("SPEAKER_CH_NAME", { { 2, 0, 0, -1, true } });
    // Declared before the device because the value callback holds it by reference and must not
    // outlive it.
    juce::MemoryBlock name ("Sub", 3);
    FakeFixedPanelDevice namesDevice (kDevice, *namesDefinition, [&] (const XDSPControlEntry&) { return juce::var (name); },
                                      [] (const XDSPControlEntry&) { return 4; });
    XParameterCtlChName names;
    names.XloadControlXML (*namesDefinition);
    juce::XmlElement named ("FUNCTION");
    EXPECT_TRUE (names.XwritePresetXML (kDevice, named, 0));
    // The letters S, u and b are 53, 75 and 62 in hex. The control has P 2, which does not keep it
    // from being written, as this group goes by the writable mark.
    EXPECT_EQ (named.getChildElement (0)->getStringAttribute ("V"), "53 75 62");

    auto gainDefinition = group ("GAIN", lists ({ 0 }, 2));
    XParameterGain gain;
    gain.XloadControlXML (*gainDefinition);
    juce::XmlElement unreachable ("FUNCTION");
    // No device with ID 0 is set up here, yet the call returns true and still adds one element for
    // each of the two entries.
    EXPECT_TRUE (gain.XwritePresetXML (0, unreachable, -1));
    EXPECT_EQ (writtenControls (unreachable).joinIntoString (" | "), "CH=0 | CH=1");
}

// --- applying -------------------------------------------------------------------------------------------

TEST (XParameterGroups, ApplyingChoosesTheListOfEachKind)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<XParameterBase>()> make;
        std::vector<Control> controls;
        // V is kept as text and read according to the kind of entry: the gain takes " -7x" as -7,
        // and the FIR takes "0a ff:1" as the two bytes 0a ff, since the single digit at the end
        // makes no byte.
        std::unique_ptr<juce::XmlElement> stored;
        // With -1 the position comes from each element's CH, cut to 8 bits: 257 - 256 = 1, while a
        // missing CH or -1 becomes 255 and lies past the four gain entries. A channel given here
        // replaces CH, as in the second gain case, where CH 2 lands on 3. The mixer goes by CH and
        // A regardless.
        int channel;
        // True even when no element found an entry; of these cases only the meter expects false.
        bool result;
        const char* changed;   // "P/A@channel=value" of every value handed over
    };
    // A type with no list is skipped, such as 3 for the shelf or 61 for the all-pass. A missing
    // type counts as 0, which the delay and the shelf have but the FIR and the mixer do not. The
    // gain has one list and pays no attention to the type. Channel names read it as a flag: "yes"
    // and "true" choose the writable entry, "61" and a missing type the other. For the mixer a
    // missing A is 0, so CH 0 with type 4 sets 4/0.
    Case cases[] = {
        { "gain by CH", maker<XParameterGain>(), lists ({ 0 }, 4),
          stored ({ { { "CH", "2" }, { "V", "5" } }, { { "CH", "0" }, { "PARAMETER_TYPE", "61" }, { "V", " -7x" } } }),
          -1, true, "0/0@0=-7 0/0@2=5" },
        { "gain, channel argument wins over CH", maker<XParameterGain>(), lists ({ 0 }, 4),
          stored ({ { { "CH", "2" }, { "V", "5" } } }), 3, true, "0/0@3=5" },
        { "gain, no CH reaches position 255", maker<XParameterGain>(), lists ({ 0 }, 4),
          stored ({ { { "V", "5" } }, { { "CH", "-1" }, { "V", "6" } } }), -1, true, "" },
        { "gain, CH 257 is position 1", maker<XParameterGain>(), lists ({ 0 }, 4),
          stored ({ { { "CH", "257" }, { "V", "5" } } }), -1, true, "0/0@1=5" },
        { "mute, other children skipped", maker<XParameterMute>(), lists ({ 0 }, 2),
          stored ({ { { "CH", "1" }, { "V", "1" } } }), -1, true, "0/0@1=1" },
        { "polarity", maker<XParameterPolarity>(), lists ({ 0 }, 2),
          stored ({ { { "CH", "0" }, { "V", "1" } } }), -1, true, "0/0@0=1" },
        { "delay: absent type is P 0", maker<XParameterDelay>(), lists ({ 0, 61 }, 2),
          stored ({ { { "CH", "1" }, { "V", "40" } }, { { "CH", "1" }, { "PARAMETER_TYPE", "61" }, { "V", "1" } },
                    { { "CH", "1" }, { "PARAMETER_TYPE", "1" }, { "V", "9" } } }),
          -1, true, "0/0@1=40 61/0@1=1" },
        { "shelf: 3 is skipped", maker<XParameterHLShelf>(), lists ({ 0, 1, 2, 61 }, 1),
          stored ({ { { "CH", "0" }, { "PARAMETER_TYPE", "3" }, { "V", "9" } },
                    { { "CH", "0" }, { "PARAMETER_TYPE", "2" }, { "V", "8" } },
                    { { "CH", "0" }, { "V", "7" } } }),
          -1, true, "0/0@0=7 2/0@0=8" },
        { "pass filter", maker<XParameterHLPF>(), lists ({ 0, 1, 2, 61 }, 1),
          stored ({ { { "CH", "0" }, { "PARAMETER_TYPE", "1" }, { "V", "100" } },
                    { { "CH", "0" }, { "PARAMETER_TYPE", "61" }, { "V", "1" } } }),
          -1, true, "1/0@0=100 61/0@0=1" },
        { "all-pass: 61 is skipped", maker<XParameterAllPassSecond>(), lists ({ 0, 1, 2 }, 1),
          stored ({ { { "CH", "0" }, { "PARAMETER_TYPE", "61" }, { "V", "1" } },
                    { { "CH", "0" }, { "PARAMETER_TYPE", "2" }, { "V", "3" } } }),
          -1, true, "2/0@0=3" },
        { "FIR: coefficients as hex blocks, absent type skipped", maker<XParameterFIR>(), lists ({ 6, 62 }, 2),
          stored ({ { { "CH", "1" }, { "PARAMETER_TYPE", "6" }, { "V", "0a ff:1" } },
                    { { "CH", "1" }, { "PARAMETER_TYPE", "62" }, { "V", "1" } },
                    { { "CH", "0" }, { "V", "1" } } }),
          -1, true, "6/0@1=[0a ff] 62/0@1=1" },
        { "mixer matches CH and A whatever the channel", maker<XParameterMixer>(), mixerCrosspoints (2, 2),
          stored ({ { { "CH", "1" }, { "A", "1" }, { "PARAMETER_TYPE", "5" }, { "V", "3" } },
                    { { "CH", "0" }, { "PARAMETER_TYPE", "4" }, { "V", "4" } },
                    { { "CH", "1" }, { "A", "0" }, { "V", "5" } },
                    { { "CH", "2" }, { "A", "0" }, { "PARAMETER_TYPE", "4" }, { "V", "6" } } }),
          0, true, "4/0@0=4 5/1@0=3" },
        { "channel names: the type as a flag, the value as a block", maker<XParameterCtlChName>(),
          { { 0, 0 }, { 0, 1 }, { 1, 0, 0, -1, true }, { 1, 1, 0, -1, true } },
          stored ({ { { "CH", "0" }, { "PARAMETER_TYPE", "yes" }, { "V", "41 42" } },
                    { { "CH", "1" }, { "PARAMETER_TYPE", "true" }, { "V", "43" } },
                    { { "CH", "1" }, { "PARAMETER_TYPE", "61" }, { "V", "44" } },
                    { { "CH", "0" }, { "V", "" } } }),
          -1, true, "0/0@0=[] 0/0@1=[44] 1/0@0=[41 42] 1/0@1=[43]" },
        { "meter applies nothing", maker<XParameterMeter>(), lists ({ 0 }, 2),
          stored ({ { { "CH", "0" }, { "V", "5" } } }), -1, false, "" },
        { "no children", maker<XParameterDelay>(), lists ({ 0, 61 }, 1), stored ({}), -1, true, "" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto definition = group ("G", c.controls);
        // Entries of P 6 or MT 5 start with a two-byte block and the others with -1. No case
        // stores either of these, so a stored value always differs from the starting one.
        FakeFixedPanelDevice device (kDevice, *definition, [] (const XDSPControlEntry& e) { return e.XgetP() == 6 || e.XgetMT() == 5 ? juce::var (juce::MemoryBlock ("zz", 2)) : juce::var (-1); });
        auto kind = c.make();
        kind->XloadControlXML (*definition);
        // Adds a child with another tag to each stored preset. Its value 99 appears in no expected
        // string, so applying must pass over it, also in the case that has no other children.
        c.stored->createNewChildElement ("OTHER")->setAttribute ("V", "99");
        FakeClock clock;
        EXPECT_EQ (kind->XapplyPresetXML (kDevice, *c.stored, c.channel), c.result);
        const auto handed = changed (device, *definition);
        EXPECT_EQ (handed, c.changed);
        // One pause of 20 ms goes with each value handed over: the four values of the channel
        // names case make 80 ms, while skipped elements and the extra child add nothing.
        EXPECT_EQ (clock.totalSleptMs(), 20 * device.handedCount());
        for (auto* proxy : device.proxies())
            for (auto& h : proxy->handedValues())
                EXPECT_FALSE (h.force);
    }
}

TEST (XParameterGroups, AStoredElementWithoutAValueIsNotApplied)
{
    auto definition = group ("GAIN", lists ({ 0 }, 2));
    auto namesDefinition = group ("SPEAKER_CH_NAME", { { 0, 0, 0, -1, true } });
    FakeFixedPanelDevice device (kDevice, *definition, [] (const XDSPControlEntry&) { return juce::var (5); });
    FakeFixedPanelDevice names (kDevice, *namesDefinition, [] (const XDSPControlEntry&) { return juce::var (juce::MemoryBlock ("A", 1)); },
                                [] (const XDSPControlEntry&) { return 4; });
    XParameterGain gain;
    gain.XloadControlXML (*definition);
    XParameterCtlChName name;
    name.XloadControlXML (*namesDefinition);

    FakeClock clock;
    // The first element has no V and is passed over, while "0" in the second is a value like any
    // other. Only a missing V has this effect: in the channel names case above, an empty V was
    // applied as an empty block.
    EXPECT_TRUE (gain.XapplyPresetXML (kDevice, *stored ({ { { "CH", "0" } }, { { "CH", "1" }, { "V", "0" } } }), -1));
    EXPECT_TRUE (name.XapplyPresetXML (kDevice, *stored ({ { { "CH", "0" }, { "PARAMETER_TYPE", "1" } } }), -1));
    EXPECT_EQ (changed (device, *definition), "0/0@1=0");
    EXPECT_EQ (names.handedCount(), 0);
    // Only the gain value was handed over, so a single pause is expected; the elements without V
    // in both presets cost no time.
    EXPECT_EQ (clock.totalSleptMs(), 20);
}

} // namespace parametergroupstest
