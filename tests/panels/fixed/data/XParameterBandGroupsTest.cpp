/*
 * Checks four parameter groups, the equaliser, the dynamic equaliser, the compressor and the
 * limiter, from definition to written preset and back to applied values. A definition is built
 * from Control lists and loaded into a group, which is then asked for its entries, told to write a
 * preset element or told to apply one. Loading has to come first, since lookup, writing and
 * applying work on the lists it fills. The fake device is built from the same definition, so its
 * entries match the group's. Results are compared as short strings in order, so a wrong order
 * fails just as a missing entry does.
 */
#include "GroupTestSupport.h"
#include "panels/fixed/data/XParameterComperssor.h"
#include "panels/fixed/data/XParameterDymeq.h"
#include "panels/fixed/data/XParameterLimiter.h"
#include "panels/fixed/data/XParameterPEQ.h"
#include <gtest/gtest.h>

namespace parameterbandgroupstest
{

using namespace groups;
using morixtest::fakes::FakeFixedPanelDevice;

namespace
{
    constexpr juce::int64 kDevice = 0x0000220000000002;
    const std::vector<int> kAllBands { 0, 1, 2, 3, 4, 5, 6, 7 };
    // P 11 belongs to the definition and can be looked up, yet the tests expect it to be left out
    // of channel entries, writing and applying. The others are expected in this order within a
    // band, with 6 last.
    const std::vector<int> kDymeqBandLists { 2, 15, 3, 4, 5, 7, 8, 9, 10, 11, 6 };

    // P 61 gets no band list and so exists once for each channel: with 8 bands a channel holds 4 *
    // 8 + 1 = 33 entries. Passing fewer bands shortens P 0 to 3 but keeps P 61.
    std::vector<Control> equaliser (int channels, const std::vector<int>& bands = kAllBands)
    {
        return lists ({ 0, 1, 2, 3 }, channels, bands) + lists ({ 61 }, channels);
    }

    // Eleven P over 8 bands and two P without bands give 11 * 8 + 2 = 90 entries for a channel.
    // XgetChannelEntries returns 82 of them, because it passes over the 8 of P 11.
    std::vector<Control> dynamicEqualiser (int channels)
    {
        return lists (kDymeqBandLists, channels, kAllBands) + lists ({ 62, 1 }, channels);
    }

    template <class Kind>
    std::unique_ptr<Kind> loaded (const juce::XmlElement& definition)
    {
        auto group = std::make_unique<Kind>();
        // EXPECT_TRUE only records a failed load, so the caller still gets the group, which it
        // then owns.
        EXPECT_TRUE (group->XloadControlXML (definition));
        return group;
    }

    // Gives the entries in the group's own order and hands its count back separately, so the two
    // can be checked against each other. The channel is cut to 8 bits for the call, so it must lie
    // in 0 to 255 to match the entries.
    juce::String channelSignature (XParameterBase& group, int channel, int& count)
    {
        juce::Array<XDSPControlEntry*> entries;
        count = group.XgetChannelEntries ((juce::uint8) channel, entries);
        EXPECT_EQ (count, entries.size());
        for (auto* e : entries)
            EXPECT_EQ (e->XgetChannel(), channel);
        return signature (entries);
    }

    // "P/A" for each band of each P, band by band.
    juce::String perBand (const std::vector<int>& order, int bands = 8)
    {
        juce::StringArray parts;
        // With the band loop outside, { 3, 2 } over two bands gives "3/0 2/0 3/1 2/1".
        // perParameter turns the loops round for the order used in writing.
        for (int band = 0; band < bands; ++band)
            for (int p : order)
                parts.add (juce::String (p) + "/" + juce::String (band));
        return parts.joinIntoString (" ");
    }

    juce::String joined (std::initializer_list<juce::String> parts)
    {
        juce::StringArray a;
        // An empty part would leave a stray blank in the joined string and spoil the comparison.
        for (auto& p : parts)
            if (p.isNotEmpty())
                a.add (p);
        return a.joinIntoString (" ");
    }

    // "PARAMETER_TYPE/A" of each written element.
    juce::String writtenTypesAndBands (const juce::XmlElement& group)
    {
        juce::StringArray parts;
        // A missing "A" becomes "-", which tells a P without bands from band 0.
        for (auto* control : group.getChildIterator())
            parts.add (control->getStringAttribute ("PARAMETER_TYPE") + "/" + control->getStringAttribute ("A", "-"));
        return parts.joinIntoString (" ");
    }

    // "P/A" of each P over bands 0..bands-1, P by P.
    juce::String perParameter (const std::vector<int>& order, int bands, int repeat = 1)
    {
        juce::StringArray parts;
        // { 3, 2 } over two bands gives "3/0 3/1 2/0 2/1". A repeat of 2 doubles each part in
        // place, "3/0 3/0 3/1 3/1" and so on, as when two channels are written.
        for (int p : order)
            for (int band = 0; band < bands; ++band)
                for (int r = 0; r < repeat; ++r)
                    parts.add (juce::String (p) + "/" + juce::String (band));
        return parts.joinIntoString (" ");
    }
}

// --- loading ---------------------------------------------------------------------------------------

TEST (XParameterBandGroups, EntriesNoListTakesAreNotKept)
{
    // The extra controls are P 61 and P 0 with A 8, one past the last band, and P 4, which has no
    // list here. The signature must stay that of the plain equaliser.
    auto eqDefinition = group ("EQ", equaliser (1) + std::vector<Control> { { 61, 0, 8 }, { 0, 0, 8 }, { 4, 0, 0 } });
    auto eq = loaded<XParameterPEQ> (*eqDefinition);
    int count = 0;
    EXPECT_EQ (channelSignature (*eq, 0, count), joined ({ perBand ({ 3, 2, 1, 0 }), "61/0" }));
    EXPECT_EQ (eq->XgetEntry (0, 8, 61), nullptr);
    EXPECT_EQ (eq->XgetEntry (0, 8, 0), nullptr);
    EXPECT_EQ (eq->XgetEntry (0, 0, 4), nullptr);
    // P 61 has no bands, but the band asked for must still lie in 0 to 7: band 7 finds the entry
    // and band 8 does not. ASSERT ends the test before the next line could follow a null pointer.
    ASSERT_NE (eq->XgetEntry (0, 7, 61), nullptr);
    EXPECT_EQ (eq->XgetEntry (0, 7, 61)->XgetA(), 0);   // the group's one P 61 list

    auto dyDefinition = group ("DYMEQ", dynamicEqualiser (1) + std::vector<Control> { { 0, 0 }, { 12, 0 }, { 2, 0, 8 }, { 61, 0 } });
    auto dy = loaded<XParameterDymeq> (*dyDefinition);
    EXPECT_EQ (channelSignature (*dy, 0, count), joined ({ perBand ({ 2, 15, 3, 4, 5, 7, 8, 9, 10, 6 }), "62/0 1/0" }));
    EXPECT_EQ (dy->XgetEntry (0, 0, 0), nullptr);
    EXPECT_EQ (dy->XgetEntry (0, 0, 12), nullptr);
    EXPECT_EQ (dy->XgetEntry (0, 0, 61), nullptr);

    // P 4 is kept but left out of the channel's entries, while P 5 is not kept at all. The
    // signature cannot tell these apart, so P 5 is looked up as well.
    auto compressorDefinition = group ("COMPRESSOR", lists ({ 0, 1, 2, 3, 4, 5, 61 }, 1));
    auto compressor = loaded<XParameterComperssor> (*compressorDefinition);
    EXPECT_EQ (compressor->XgetEntry (0, 5), nullptr);
    EXPECT_EQ (channelSignature (*compressor, 0, count), "61/0 3/0 2/0 1/0 0/0");

    auto limiterDefinition = group ("LIMITER", lists ({ 0, 1, 2, 3, 61 }, 1));
    auto limiter = loaded<XParameterLimiter> (*limiterDefinition);
    EXPECT_EQ (limiter->XgetEntry (0, 3), nullptr);
    EXPECT_EQ (channelSignature (*limiter, 0, count), "61/0 1/0 0/0");
}

// --- one channel's entries -------------------------------------------------------------------------------

TEST (XParameterBandGroups, FullChannelsAndTheStopAndSkipRules)
{
    int count = 0;
    auto eqDefinition = group ("EQ", equaliser (3), "1");
    auto eq = loaded<XParameterPEQ> (*eqDefinition);
    EXPECT_EQ (channelSignature (*eq, 2, count), joined ({ perBand ({ 3, 2, 1, 0 }), "61/0" }));
    EXPECT_EQ (count, 33);
    // Three channels take positions 0 to 2, so the first list already has no position 3 and
    // nothing is returned.
    EXPECT_EQ (channelSignature (*eq, 3, count), "");

    // Bands 0 to 3 only: the empty band-4 P 3 list stops before the bypass.
    auto shortDefinition = group ("EQ", equaliser (2, { 0, 1, 2, 3 }));
    auto shortEq = loaded<XParameterPEQ> (*shortDefinition);
    EXPECT_EQ (channelSignature (*shortEq, 1, count), perBand ({ 3, 2, 1, 0 }, 4));
    EXPECT_EQ (count, 16);

    auto compressorDefinition = group ("COMPRESSOR", lists ({ 0, 1, 2, 3, 4, 61 }, 2));
    auto compressor = loaded<XParameterComperssor> (*compressorDefinition);
    EXPECT_EQ (channelSignature (*compressor, 1, count), "61/0 3/0 2/0 1/0 0/0");
    EXPECT_EQ (count, 5);
    // P 61 is given for channel 0 only and comes first in the order. Channel 1 therefore stops at
    // once, although the other lists do hold an entry for it.
    auto gapDefinition = group ("COMPRESSOR", lists ({ 0, 1, 2, 3, 4 }, 2) + lists ({ 61 }, 1));
    auto gap = loaded<XParameterComperssor> (*gapDefinition);
    EXPECT_EQ (channelSignature (*gap, 1, count), "");
    EXPECT_EQ (count, 0);

    auto limiterDefinition = group ("LIMITER", lists ({ 0, 1, 2, 61 }, 2));
    auto limiter = loaded<XParameterLimiter> (*limiterDefinition);
    EXPECT_EQ (channelSignature (*limiter, 0, count), "61/0 1/0 0/0");
    EXPECT_EQ (count, 3);

    auto dyDefinition = group ("DYMEQ", dynamicEqualiser (2));
    auto dy = loaded<XParameterDymeq> (*dyDefinition);
    EXPECT_EQ (channelSignature (*dy, 1, count), joined ({ perBand ({ 2, 15, 3, 4, 5, 7, 8, 9, 10, 6 }), "62/0 1/0" }));
    EXPECT_EQ (count, 82);

    // A gap in one band list leaves out only that entry.
    auto dyGapDefinition = group ("DYMEQ", lists ({ 2, 15, 3, 4, 5, 7, 8, 9, 10, 11, 6 }, 2, { 0, 1, 2, 3, 4, 6, 7 })
                                               + lists ({ 2, 15, 3, 4, 7, 8, 9, 10, 11, 6 }, 2, { 5 })
                                               + lists ({ 5 }, 1, { 5 }) + lists ({ 62, 1 }, 2));
    // P 5 of band 5 was given for channel 0 only, so channel 1 finds just that list too short.
    // Unlike the equaliser, this group goes on with the next list, so P 7 of band 5 and the later
    // bands are still expected.
    auto dyGap = loaded<XParameterDymeq> (*dyGapDefinition);
    const auto full = joined ({ perBand ({ 2, 15, 3, 4, 5, 7, 8, 9, 10, 6 }), "62/0 1/0" });
    // "15/5 " ends in "5/5 ", so replacing that alone would also damage the P 15 part; the
    // neighbours 4/5 and 7/5 make the match unique. One entry fewer gives 82 - 1 = 81.
    EXPECT_EQ (channelSignature (*dyGap, 1, count), full.replace ("4/5 5/5 7/5", "4/5 7/5"));
    EXPECT_EQ (count, 81);
}

TEST (XParameterBandGroups, EntryAccessors)
{
    auto eqDefinition = group ("EQ", equaliser (2));
    auto eq = loaded<XParameterPEQ> (*eqDefinition);
    auto dyDefinition = group ("DYMEQ", dynamicEqualiser (2));
    auto dy = loaded<XParameterDymeq> (*dyDefinition);
    auto compressorDefinition = group ("COMPRESSOR", lists ({ 0, 1, 2, 3, 4, 61 }, 2));
    auto compressor = loaded<XParameterComperssor> (*compressorDefinition);
    auto limiterDefinition = group ("LIMITER", lists ({ 0, 1, 2, 61 }, 2));
    auto limiter = loaded<XParameterLimiter> (*limiterDefinition);

    // The null test comes first, so a missing entry fails the expectation instead of being
    // followed.
    auto is = [] (XDSPControlEntry* e, int p, int a, int ch)
    {
        return e != nullptr && e->XgetP() == p && e->XgetA() == a && e->XgetChannel() == ch;
    };
    for (int p : { 0, 1, 2, 3 })
        EXPECT_TRUE (is (eq->XgetEntry (1, 5, p), p, 5, 1)) << p;
    // Band 5 is asked for but A 0 is expected: for P 61 the band is checked for its range and then
    // plays no part.
    EXPECT_TRUE (is (eq->XgetEntry (1, 5, 61), 61, 0, 1));
    EXPECT_EQ (eq->XgetEntry (1, 8, 0), nullptr);
    EXPECT_EQ (eq->XgetEntry (1, 8, 61), nullptr);
    EXPECT_EQ (eq->XgetEntry (1, 0, 4), nullptr);
    EXPECT_EQ (eq->XgetEntry (2, 0, 0), nullptr);

    // P 11 is included, since the reading can be looked up even though it is not among the
    // channel's entries.
    for (int p : { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15 })
        EXPECT_TRUE (is (dy->XgetEntry (0, 7, p), p, 7, 0)) << p;
    EXPECT_TRUE (is (dy->XgetEntry (0, 7, 1), 1, 0, 0));
    EXPECT_TRUE (is (dy->XgetEntry (1, 3, 62), 62, 0, 1));
    EXPECT_EQ (dy->XgetEntry (0, 8, 62), nullptr);
    EXPECT_EQ (dy->XgetEntry (0, 0, 0), nullptr);
    EXPECT_EQ (dy->XgetEntry (0, 0, 12), nullptr);

    for (int p : { 0, 1, 2, 3, 4, 61 })
        EXPECT_TRUE (is (compressor->XgetEntry (1, p), p, 0, 1)) << p;   // the reading P 4 too
    EXPECT_EQ (compressor->XgetEntry (1, 5), nullptr);
    EXPECT_EQ (compressor->XgetEntry (2, 0), nullptr);
    for (int p : { 0, 1, 2, 61 })
        EXPECT_TRUE (is (limiter->XgetEntry (0, p), p, 0, 0)) << p;
    EXPECT_EQ (limiter->XgetEntry (0, 3), nullptr);
}

// --- writing ----------------------------------------------------------------------------------------------

TEST (XParameterBandGroups, WritingOrderAndAttributes)
{
    auto value = [] (const XDSPControlEntry& e) { return juce::var ((int) e.XgetModuleID()); };

    auto eqDefinition = group ("EQ", equaliser (2), "4");
    // The device carries the same kDevice that is passed to XwritePresetXML below, which is how
    // the group reaches the values to write.
    FakeFixedPanelDevice eqDevice (kDevice, *eqDefinition, value);
    auto eq = loaded<XParameterPEQ> (*eqDefinition);
    juce::XmlElement one ("FUNCTION");
    EXPECT_TRUE (eq->XwritePresetXML (kDevice, one, 1));
    // Writing goes list by list, P 3 over its 8 bands before P 2, whereas XgetChannelEntries goes
    // band by band over the same entries.
    EXPECT_EQ (writtenTypesAndBands (one), joined ({ perParameter ({ 3, 2, 1, 0 }, 8), "61/-" }));
    EXPECT_EQ (one.getNumChildElements(), 33);
    EXPECT_EQ (writtenControls (one)[0], "A=0,CH=1,PARAMETER_TYPE=3");
    EXPECT_EQ (writtenControls (one)[32], "CH=1,PARAMETER_TYPE=61");
    // V comes fourth, after A, CH and PARAMETER_TYPE. The strings of writtenControls leave V out,
    // so its place is checked on the element itself.
    EXPECT_EQ (one.getChildElement (0)->getAttributeName (3), "V");
    EXPECT_EQ (one.getStringAttribute ("INDEX"), "4");
    EXPECT_FALSE (one.hasAttribute ("FACTORY"));

    juce::XmlElement all ("FUNCTION");
    // With -1 each list writes both of its channels side by side, hence the repeat of 2.
    EXPECT_TRUE (eq->XwritePresetXML (kDevice, all, -1));
    EXPECT_EQ (writtenTypesAndBands (all), joined ({ perParameter ({ 3, 2, 1, 0 }, 8, 2), "61/- 61/-" }));

    // Bands 0 to 3 only.
    auto shortDefinition = group ("EQ", equaliser (2, { 0, 1, 2, 3 }));
    FakeFixedPanelDevice shortDevice (kDevice, *shortDefinition, value);
    auto shortEq = loaded<XParameterPEQ> (*shortDefinition);
    juce::XmlElement shortOne ("FUNCTION");
    // The P 3 list of band 4 has no channel 0, so writing one channel stops there with false, and
    // the four elements already added stay. With -1 an empty list just adds nothing, so the call
    // below succeeds and reaches P 61.
    EXPECT_FALSE (shortEq->XwritePresetXML (kDevice, shortOne, 0));
    EXPECT_EQ (writtenTypesAndBands (shortOne), "3/0 3/1 3/2 3/3");
    juce::XmlElement shortAll ("FUNCTION");
    EXPECT_TRUE (shortEq->XwritePresetXML (kDevice, shortAll, -1));
    EXPECT_EQ (writtenTypesAndBands (shortAll), joined ({ perParameter ({ 3, 2, 1, 0 }, 4, 2), "61/- 61/-" }));

    // types holds the expected PARAMETER_TYPE values in written order. For the limiter this is 61
    // 0 1, although its channel entries come as 61 1 0.
    struct Case { const char* name; std::unique_ptr<XParameterBase> kind; std::vector<Control> controls; int channel; bool result; const char* types; };
    Case cases[] = {
        { "compressor", std::make_unique<XParameterComperssor>(), lists ({ 0, 1, 2, 3, 4, 61 }, 2), 1, true, "61 3 2 1 0" },
        { "compressor, every channel", std::make_unique<XParameterComperssor>(), lists ({ 0, 1, 2, 3, 4, 61 }, 2), -1, true, "61 61 3 3 2 2 1 1 0 0" },
        { "compressor short of P 61", std::make_unique<XParameterComperssor>(), lists ({ 0, 1, 2, 3, 4 }, 2) + lists ({ 61 }, 1), 1, false, "" },
        { "limiter", std::make_unique<XParameterLimiter>(), lists ({ 0, 1, 2, 61 }, 2), 0, true, "61 0 1" },
        { "limiter, every channel", std::make_unique<XParameterLimiter>(), lists ({ 0, 1, 2, 61 }, 2), -1, true, "61 61 0 0 1 1" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto definition = group ("G", c.controls, "0", "1");
        FakeFixedPanelDevice device (kDevice, *definition, value);
        c.kind->XloadControlXML (*definition);
        juce::XmlElement written ("FUNCTION");
        EXPECT_EQ (c.kind->XwritePresetXML (kDevice, written, c.channel), c.result);
        EXPECT_EQ (writtenTypes (written), c.types);
        // Expected in the failing case too, so the group's attributes are written whether or not
        // the channel is found.
        EXPECT_EQ (written.getStringAttribute ("FACTORY"), "1");
        // These groups have no bands and write no "A", so "CH" is the first attribute; in the
        // equaliser's elements "A" stood before it.
        for (auto& attributes : writtenControls (written))
            EXPECT_TRUE (attributes.startsWith ("CH="));
    }

    auto dyDefinition = group ("DYMEQ", dynamicEqualiser (2));
    FakeFixedPanelDevice dyDevice (kDevice, *dyDefinition, value);
    auto dy = loaded<XParameterDymeq> (*dyDefinition);
    juce::XmlElement dyOne ("FUNCTION");
    EXPECT_TRUE (dy->XwritePresetXML (kDevice, dyOne, 0));
    EXPECT_EQ (writtenTypesAndBands (dyOne), joined ({ perParameter ({ 2, 15, 3, 4, 5, 7, 8, 9, 10, 6 }, 8), "62/- 1/-" }));
    for (auto* control : dyOne.getChildIterator())
        EXPECT_TRUE (control->hasAttribute ("V"));
}

// --- applying ---------------------------------------------------------------------------------------------

TEST (XParameterBandGroups, ApplyingChoosesTheListByTypeAndBand)
{
    // The case owns both the group and the stored element, so no state passes from one case to the
    // next. changed reads "P/A@channel=value".
    struct Case
    {
        const char* name;
        std::unique_ptr<XParameterBase> kind;
        std::vector<Control> controls;
        std::unique_ptr<juce::XmlElement> stored;
        int channel;
        const char* changed;
    };
    // In the equaliser case a missing A is band 0, a missing type is P 0, and A 256 keeps its low
    // 8 bits, 256 - 256 = 0, which gives 3/0. P 0 with A 8 and P 4 match no list and leave
    // nothing. In the dynamic equaliser case a missing type also means P 0, but that group has no
    // such list. P 62 with A 9 is skipped because the band is tested even for a P without bands.
    Case cases[] = {
        { "equaliser", std::make_unique<XParameterPEQ>(), equaliser (1),
          stored ({ { { "A", "8" }, { "CH", "0" }, { "PARAMETER_TYPE", "61" }, { "V", "1" } },
                    { { "A", "8" }, { "CH", "0" }, { "PARAMETER_TYPE", "0" }, { "V", "1" } },
                    { { "CH", "0" }, { "PARAMETER_TYPE", "2" }, { "V", "30" } },
                    { { "A", "4" }, { "CH", "0" }, { "V", "-6" } },
                    { { "A", "5" }, { "CH", "0" }, { "PARAMETER_TYPE", "61" }, { "V", "1" } },
                    { { "A", "5" }, { "CH", "0" }, { "PARAMETER_TYPE", "4" }, { "V", "1" } },
                    { { "A", "256" }, { "CH", "0" }, { "PARAMETER_TYPE", "3" }, { "V", "1" } } }),
          -1, "0/4@0=-6 2/0@0=30 3/0@0=1 61/0@0=1" },
        { "compressor ignores A and never applies its reading", std::make_unique<XParameterComperssor>(), lists ({ 0, 1, 2, 3, 4, 61 }, 1),
          stored ({ { { "A", "5" }, { "CH", "0" }, { "PARAMETER_TYPE", "1" }, { "V", "20" } },
                    { { "CH", "0" }, { "PARAMETER_TYPE", "4" }, { "V", "3" } },
                    { { "CH", "0" }, { "V", "-10" } },
                    { { "CH", "0" }, { "PARAMETER_TYPE", "5" }, { "V", "3" } } }),
          -1, "0/0@0=-10 1/0@0=20" },
        { "limiter never applies its reading", std::make_unique<XParameterLimiter>(), lists ({ 0, 1, 2, 61 }, 1),
          stored ({ { { "CH", "0" }, { "PARAMETER_TYPE", "2" }, { "V", "3" } },
                    { { "CH", "0" }, { "PARAMETER_TYPE", "61" }, { "V", "1" } },
                    { { "CH", "0" }, { "V", "-3" } } }),
          -1, "0/0@0=-3 61/0@0=1" },
        { "dynamic equaliser skips its reading, 0 and no type", std::make_unique<XParameterDymeq>(), dynamicEqualiser (1),
          stored ({ { { "A", "1" }, { "CH", "0" }, { "PARAMETER_TYPE", "11" }, { "V", "3" } },
                    { { "A", "1" }, { "CH", "0" }, { "PARAMETER_TYPE", "0" }, { "V", "3" } },
                    { { "A", "1" }, { "CH", "0" }, { "V", "3" } },
                    { { "A", "1" }, { "CH", "0" }, { "PARAMETER_TYPE", "15" }, { "V", "2" } },
                    { { "A", "9" }, { "CH", "0" }, { "PARAMETER_TYPE", "62" }, { "V", "1" } },
                    { { "A", "3" }, { "CH", "0" }, { "PARAMETER_TYPE", "1" }, { "V", "1" } } }),
          -1, "15/1@0=2 1/0@0=1" },
        { "the channel argument places every element", std::make_unique<XParameterComperssor>(), lists ({ 0, 1, 2, 3, 4, 61 }, 8),
          stored ({ { { "CH", "2" }, { "PARAMETER_TYPE", "3" }, { "V", "4" } },
                    { { "CH", "7" }, { "PARAMETER_TYPE", "61" }, { "V", "1" } } }),
          6, "3/0@6=4 61/0@6=1" },
        { "equaliser element without CH", std::make_unique<XParameterPEQ>(), equaliser (2),
          stored ({ { { "A", "0" }, { "PARAMETER_TYPE", "0" }, { "V", "4" } } }), -1, "" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto definition = group ("G", c.controls);
        FakeFixedPanelDevice device (kDevice, *definition, [] (const XDSPControlEntry&) { return juce::var (-1); });
        c.kind->XloadControlXML (*definition);
        FakeClock clock;
        // Skipped elements do not make the call fail: the last case hands nothing over and still
        // expects true.
        EXPECT_TRUE (c.kind->XapplyPresetXML (kDevice, *c.stored, c.channel));
        EXPECT_EQ (changed (device, *definition), c.changed);
        // Each value handed over is followed by 20 ms of sleep and a skipped element by none, so
        // the compressor case with two values sleeps 40 ms.
        EXPECT_EQ (clock.totalSleptMs(), 20 * device.handedCount());
    }
}

} // namespace parameterbandgroupstest
