// The controls' linked-channel relay on the embedded Ostra data: a value
// sent through the control of one output is repeated on the other outputs of
// its link group, for every kind that links.
#include "panels/fixed/data/OstraDeviceSupport.h"
#include "panels/fixed/data/XDeviceLinks.h"
#include "support/FakeClock.h"
#include "support/fakes/FakeControlComponents.h"
#include <gtest/gtest.h>

namespace controllinkedchannelstest
{

using namespace controldata;
using morixtest::fakes::FakeControl;

namespace
{
    constexpr juce::int64 kDevice = 0x0E50;

    class LinkedChannels : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            XDeviceLinks::deleteInstance();
            auto& links = XDeviceLinks::getInstance();
            links.XsetLink (kDevice, 1, 0, 1);
            links.XsetLink (kDevice, 1, 0, 4);
            links.XsetLink (kDevice, 1, 2, 6);   // another group
            links.XsetLink (kDevice, 0, 0, 4);   // inputs: another direction
        }
        void TearDown() override { XDeviceLinks::deleteInstance(); }

        ostra::DataScope scope;
        FakeClock clock;
    };
}

TEST_F (LinkedChannels, AChangeOnOutputOneReachesOutputFoursEntryOnce)
{
    ostra::Device device (kDevice, 1);
    auto* group = scope.data().XgetParameterGroup (1, EQ, 0);
    auto* ownEntry = lookUp (group, EQ, 1, 0, 2, 0);
    auto* linkedEntry = lookUp (group, EQ, 4, 0, 2, 0);
    ASSERT_NE (ownEntry, nullptr);
    ASSERT_NE (linkedEntry, nullptr);

    FakeControl control;
    EXPECT_TRUE (control.XisLinkedChannelSkipped());
    control.XupdateLinkedChannels (juce::var (-35), false, 500);   // no address yet
    EXPECT_EQ (device->handedCount(), 0);

    control.XsetParameterAddressFields (kDevice, 77, 1, EQ, 0, 0, 1, 2);
    EXPECT_FALSE (control.XisLinkedChannelSkipped());
    control.XupdateLinkedChannels (juce::var (-35), true, 500);

    EXPECT_EQ (device->handedCount(), 1);
    const auto handed = device->proxyOf (*linkedEntry)->handedValues();
    ASSERT_EQ (handed.size(), 1u);
    EXPECT_EQ ((int) handed[0].value, -35);
    EXPECT_TRUE (handed[0].force);
    EXPECT_EQ (device->proxyOf (*linkedEntry)->XgetNetworkDelay(), 500);
    EXPECT_TRUE (device->proxyOf (*ownEntry)->handedValues().empty());
    EXPECT_EQ (clock.totalSleptMs(), 0);

    // A channel without a link group relays nothing.
    device->clearRecords();
    control.XsetParameterAddressFields (kDevice, 0, 1, EQ, 0, 0, 3, 2);
    control.XupdateLinkedChannels (juce::var (-20), false, 0);
    EXPECT_EQ (device->handedCount(), 0);
}

TEST_F (LinkedChannels, EveryLinkingKindRelaysAndMetersMixersAndNamesNever)
{
    ostra::Device device (kDevice, 1);
    auto* outputs = scope.data().XgetParameterSet (1);
    for (int kind = 0; kind < KIND_COUNT; ++kind)
    {
        SCOPED_TRACE (keyword (kind));
        const bool relayed = kind != METER && kind != MIXER && kind != SPEAKER_CH_NAME;
        for (auto& group : outputs->XgetParameterGroups (kind))
        {
            // The last of output 4's entries in the group: its P and band
            // address the same parameter on output 1.
            juce::Array<XDSPControlEntry*> entries;
            group->XgetChannelEntries (4, entries);
            auto* target = entries.isEmpty() ? nullptr : entries.getLast();
            const int p = target != nullptr ? target->XgetP() : 0;
            const int band = target != nullptr ? target->XgetA() : 0;
            if (relayed)
                ASSERT_NE (target, nullptr);

            device->clearRecords();
            FakeControl control;
            control.XsetParameterAddressFields (kDevice, 0, 1, kind, group->XgetIndex(), (juce::uint8) p, 1, (juce::uint8) band);
            control.XupdateLinkedChannels (juce::var (1), false, 0);

            if (! relayed)
            {
                EXPECT_EQ (device->handedCount(), 0);
                continue;
            }
            // Groups sharing an INDEX: the relay uses the first of them.
            if (group.get() != scope.data().XgetParameterGroup (1, kind, group->XgetIndex()))
                continue;
            EXPECT_EQ (device->handedCount(), 1) << "INDEX " << (int) group->XgetIndex();
            EXPECT_EQ (device->proxyOf (*target)->handedValues().size(), 1u) << "INDEX " << (int) group->XgetIndex();
        }
    }
}

// The value path repeats integer sends on the linked channels, with the
// control's force flag and network delay; other value types stay on the
// control's own parameters.
TEST_F (LinkedChannels, IntegerSendsReachTheLinkedChannels)
{
    ostra::Device device (kDevice, 1);
    auto* group = scope.data().XgetParameterGroup (1, EQ, 0);
    auto* linkedEntry = lookUp (group, EQ, 4, 0, 2, 0);
    ASSERT_NE (linkedEntry, nullptr);

    FakeControl control;
    control.XsetParameterAddressFields (kDevice, 0, 1, EQ, 0, 0, 1, 2);
    control.putNetworkDelay (150);
    control.XsetAlwaysSend (true);
    EXPECT_TRUE (control.XupdateNetworkDSPValue (-35));
    const auto handed = device->proxyOf (*linkedEntry)->handedValues();
    ASSERT_EQ (handed.size(), 1u);
    EXPECT_EQ (handed[0].value, juce::var (-35));
    EXPECT_TRUE (handed[0].force);
    EXPECT_EQ (handed[0].delay, 150);

    // Offline, nothing goes to the devices.
    device->clearRecords();
    control.XsetDataValueMode (0);
    control.XupdateNetworkDSPValue (-20);
    EXPECT_EQ (device->handedCount(), 0);
}

} // namespace controllinkedchannelstest
