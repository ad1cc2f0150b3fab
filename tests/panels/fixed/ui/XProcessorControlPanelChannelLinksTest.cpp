// Linked channels through the controls of the channel pages: a value set
// on one channel's control reaches the same parameter of the other members
// of its link group, and no other parameter; the compressor reading never
// takes part.
#include "ChannelPageSupport.h"

using namespace channelpage;

namespace
{
    // The tests set a value on a page's control and then read back, channel by channel, what the
    // fake device's proxies were handed. Link groups are filled through link(), on top of the
    // empty list the base fixture leaves. Each test clears the device's records just before it
    // acts, because handedCount() covers the whole device: a total of 2 means the control's own
    // entry and one partner, and leaves no room for a write to another parameter.
    class ChannelLinks : public Fixture
    {
    protected:
        // Direction 0 is the inputs and 1 the outputs; channels count from zero, so { 2, 3 } on
        // direction 0 links inputs 3 and 4.
        void link (int direction, int group, std::initializer_list<int> channels)
        {
            for (int c : channels)
                XDeviceLinks::getInstance().XsetLink ((juce::int64) kDevice, direction, group, c);
        }

        // The values handed to the proxy of an entry.
        std::vector<juce::var> handedTo (int direction, int kind, int index, int channel, int parameter, int band = 0)
        {
            auto* entry = entryOf (scope.data(), direction, kind, index, channel, parameter, band);
            std::vector<juce::var> values;
            // An entry that isn't found gives an empty list, just like one that was handed
            // nothing. A check for emptiness therefore needs the device's total beside it.
            if (entry == nullptr)
                return values;
            if (auto* proxy = device->proxyOf (*entry))
                for (const auto& handed : proxy->handedValues())
                    values.push_back (handed.value);
            return values;
        }
    };
}

// Two link groups exist side by side, so the test shows both that the value reaches channel 3 and
// that it stays out of channels 0 and 1.
TEST_F (ChannelLinks, AThresholdChangeInBlockCHCReachesInputDOnly)
{
    link (0, 0, { 2, 3 });
    link (0, 1, { 0, 1 });
    auto compressors = makePage (6);
    // Block "CH C": threshold and ratio; input 3's entries get the same value.
    const struct { juce::Rectangle<int> at; int parameter; int value; } probes[] = {
        { { 80, 330, 120, 50 }, 0, -20000 },
        { { 80, 480, 120, 30 }, 3, 5 },
    };
    for (const auto& p : probes)
    {
        SCOPED_TRACE (p.parameter);
        auto* control = dynamic_cast<XControlBaseComponent*> (madeAt (*compressors, P::XDIAL, p.at));
        ASSERT_NE (control, nullptr);
        // Cleared for each probe; otherwise the ratio's total would include the two values from
        // the threshold.
        device->clearRecords();

        control->XupdateNetworkDSPValue (p.value);

        const auto own = handedTo (0, COMPRESSOR, 0, 2, p.parameter);
        const auto partner = handedTo (0, COMPRESSOR, 0, 3, p.parameter);
        ASSERT_EQ (own.size(), 1u);
        ASSERT_EQ (partner.size(), 1u);
        // Compared with each other and not with p.value, so the test doesn't depend on the form in
        // which a value is handed over.
        EXPECT_EQ (partner[0], own[0]);
        EXPECT_EQ (device->handedCount(), 2);
    }
}

// Channel 2 is linked only on the output side here. The compressor block belongs to input channel
// 2, so a link lookup that ignored the direction would hand a second value to channel 3.
TEST_F (ChannelLinks, InputsLinkedElsewhereGetNothingFromBlockCHC)
{
    link (0, 0, { 0, 1 });
    link (1, 0, { 2, 3 });   // the outputs' channels of the same numbers
    auto compressors = makePage (6);
    auto* threshold = dynamic_cast<XControlBaseComponent*> (madeAt (*compressors, P::XDIAL, { 80, 330, 120, 50 }));
    ASSERT_NE (threshold, nullptr);
    device->clearRecords();
    threshold->XupdateNetworkDSPValue (-30000);
    EXPECT_EQ (handedTo (0, COMPRESSOR, 0, 2, 0).size(), 1u);
    EXPECT_EQ (device->handedCount(), 1);
}

// The page is built directly because makePage() fixes the channel at 0, and this one has to show
// channel 1, which is output 2.
TEST_F (ChannelLinks, ABandLevelOnOutput2ReachesTheSameBandOfOutput5)
{
    link (1, 2, { 1, 4 });
    XProcessorControlPanelOstra page (&scope.data(), 7, kDevice, 1);
    // Band 2's level.
    auto* level = dynamic_cast<XControlBaseComponent*> (madeAt (page, P::XVERTICAL_SLIDER, { 190, 560, 60, 110 }));
    ASSERT_NE (level, nullptr);
    device->clearRecords();
    level->XupdateNetworkDSPValue (-3000);
    const auto own = handedTo (1, EQ, 0, 1, 0, 2);
    const auto partner = handedTo (1, EQ, 0, 4, 0, 2);
    ASSERT_EQ (own.size(), 1u);
    ASSERT_EQ (partner.size(), 1u);
    EXPECT_EQ (partner[0], own[0]);
    // The neighbouring band of the partner has the same parameter number, 0, and differs only in
    // its band, so this catches a repeat that loses the band.
    EXPECT_TRUE (handedTo (1, EQ, 0, 4, 0, 1).empty());
    EXPECT_EQ (device->handedCount(), 2);
}

// The change starts at channel 2 and must arrive at channel 0, so a link also works from a higher
// channel to a lower one.
TEST_F (ChannelLinks, ABandLevelOnALinkedInputPageReachesTheSameBand)
{
    link (0, 3, { 0, 2 });
    XProcessorControlPanelOstra page (&scope.data(), 5, kDevice, 2);
    // Band 5's level of input 2.
    auto* level = dynamic_cast<XControlBaseComponent*> (madeAt (page, P::XVERTICAL_SLIDER, { 370, 510, 60, 110 }));
    ASSERT_NE (level, nullptr);
    device->clearRecords();
    level->XupdateNetworkDSPValue (1500);
    ASSERT_EQ (handedTo (0, EQ, 0, 0, 0, 5).size(), 1u);
    EXPECT_EQ (device->handedCount(), 2);
}

// All four inputs are linked, so every reading has partners it could write to.
TEST_F (ChannelLinks, TheCompressorReadingNeverTakesPart)
{
    link (0, 0, { 0, 1, 2, 3 });
    auto compressors = makePage (6);
    XProcessorControlPanelOstra channelPage (&scope.data(), 5, kDevice, 2);
    std::vector<XControlBaseComponent*> readings;
    for (auto* page : { compressors.get(), &channelPage })
    {
        for (auto* meter : objectsOf<XControlMeterComponent> (*page))
            readings.push_back (meter);
        for (auto* led : objectsOf<XControlLedComponent> (*page))
            readings.push_back (led);
    }
    // Without this count, a page that made no meters or LEDs would pass, as the loop below would
    // have nothing to check.
    ASSERT_EQ (readings.size(), 10u);
    device->clearRecords();
    for (auto* reading : readings)
    {
        EXPECT_TRUE (reading->XisLinkedChannelSkipped());
        // Called directly to show that the skip flag stops the repeat itself, even when an update
        // of the linked channels is asked for.
        reading->XupdateLinkedChannels (7, false, 0);
    }
    EXPECT_EQ (device->handedCount(), 0);
}

TEST_F (ChannelLinks, TheOutputModulePagesRepeatAValueOnTheLinkedOutput)
{
    // Kind numbers of the groups these pages bind.
    constexpr int LIMITER = 14, FIR = 12, DYMEQ = 13;
    // Page and pageChannel choose the page, objectId and at find the control on it. Channel is the
    // output the control is bound to, which can differ from pageChannel: the compressor row uses a
    // page of channel 0 but a control of channel 5.
    const struct
    {
        const char* name;
        int page, pageChannel, objectId;
        juce::Rectangle<int> at;
        int kind, index, parameter, band, channel, partner, value;
    } cases[] = {
        { "strip: equaliser band 8 bypass", 8, 0, P::XTOGGLE_BUTTON, { 490, 770, 60, 20 }, EQ, 1, 3, 7, 0, 3, 1 },
        { "strip: all-pass B frequency", 9, 0, P::XDIAL, { 670, 300, 100, 50 }, ALLPASS, 4, 0, 0, 0, 3, 2000000 },
        { "dynamic EQ: band 2 ratio of B", 10, 2, P::XDIAL, { 580, 820, 90, 100 }, DYMEQ, 1, 10, 1, 2, 5, 5000 },
        { "compressor: output 6 ratio", 11, 0, P::XDIAL, { 1330, 510, 120, 30 }, COMPRESSOR, 1, 3, 0, 5, 7, 5 },
        { "limiter: output 5 threshold", 12, 0, P::XDIAL, { 80, 230, 120, 50 }, LIMITER, 0, 0, 0, 4, 6, -20000 },
        { "FIR: module bypass", 13, 2, P::XTOGGLE_BUTTON, { 170, 430, 150, 30 }, FIR, 0, 62, 0, 2, 7, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case links into group 0 again. Without a fresh list, the third case would find
        // channels 0, 3, 2 and 5 linked together and hand over four values instead of two.
        XDeviceLinks::deleteInstance();
        link (1, 0, { c.channel, c.partner });
        XProcessorControlPanelOstra page (&scope.data(), c.page, kDevice, (juce::uint8) c.pageChannel);
        auto* control = dynamic_cast<XControlBaseComponent*> (madeAt (page, c.objectId, c.at));
        ASSERT_NE (control, nullptr);
        device->clearRecords();

        control->XupdateNetworkDSPValue (c.value);

        const auto own = handedTo (1, c.kind, c.index, c.channel, c.parameter, c.band);
        const auto partner = handedTo (1, c.kind, c.index, c.partner, c.parameter, c.band);
        ASSERT_EQ (own.size(), 1u);
        ASSERT_EQ (partner.size(), 1u);
        EXPECT_EQ (partner[0], own[0]);
        EXPECT_EQ (device->handedCount(), 2);
    }
}
