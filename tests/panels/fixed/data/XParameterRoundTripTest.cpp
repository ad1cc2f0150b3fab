/*
 * Runs parameter groups of many kinds through a preset round trip between two fake devices. Values
 * held by a source device are written into a preset element, which a second parameter object then
 * applies to a target device. A table drives the test: a row names the controls, a factory for the
 * parameter class, and which entries are byte blocks or travel in a preset. Both devices and both
 * parameter objects are built from one definition, so the same entry finds its counterpart on
 * either side. A value may be handed over only where the preset carries it and the target differs,
 * and a repeated apply must send nothing.
 */
#include "GroupTestSupport.h"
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
#include <gtest/gtest.h>
#include <functional>

namespace parameterroundtriptest
{

using namespace groups;
using morixtest::fakes::FakeFixedPanelDevice;

namespace
{
    constexpr juce::int64 kSource = 0x0000330000000003;
    constexpr juce::int64 kTarget = 0x0000330000000004;
    const std::vector<int> kAllBands { 0, 1, 2, 3, 4, 5, 6, 7 };

    std::vector<Control> mixerCrosspoints (int channels, int outputs)
    {
        std::vector<Control> controls;
        // Both parameters cover the full grid with the output index running fastest: 3 channels
        // and 2 outputs give 2 * 3 * 2 = 12 controls.
        for (int p : { 4, 5 })
            for (int c = 0; c < channels; ++c)
                for (int a = 0; a < outputs; ++a)
                    controls.push_back ({ p, 0, a, c });
        return controls;
    }

    std::vector<Control> names (int channels)
    {
        std::vector<Control> controls;
        // Each channel gets two controls, one per flag value, so 4 channels give 8. The
        // SPEAKER_CH_NAME row expects a preset to carry just those with the flag set.
        for (bool rw : { false, true })
            for (int ch = 0; ch < channels; ++ch)
                controls.push_back ({ rw ? 2 : 1, ch, 0, -1, rw, 5 });
        return controls;
    }

    struct Kind
    {
        const char* name;
        std::function<std::unique_ptr<XParameterBase>()> make;
        std::vector<Control> controls;
        std::function<bool (const XDSPControlEntry&)> isBlock;     // the device holds it as a byte block
        std::function<bool (const XDSPControlEntry&)> isCarried;   // a preset carries it
    };

    template <class K>
    std::function<std::unique_ptr<XParameterBase>()> maker()
    {
        // Returning the base pointer gives the lambdas one signature, so rows for different
        // classes fit the same field.
        return [] { return std::unique_ptr<XParameterBase> (std::make_unique<K>()); };
    }

    bool never (const XDSPControlEntry&) { return false; }
    bool always (const XDSPControlEntry&) { return true; }
}

TEST (XParameterGroupRoundTrip, WrittenValuesAppliedToAnotherDeviceAreSentOnceAndThenNoMore)
{
    // Entries marked as not carried matter as much as the others: they prove that an apply leaves
    // the target's own value alone. METER consists of nothing else.
    const Kind kinds[] = {
        { "GAIN", maker<XParameterGain>(), lists ({ 0 }, 4), never, always },
        { "MUTE", maker<XParameterMute>(), lists ({ 0 }, 4), never, always },
        { "POLARITY", maker<XParameterPolarity>(), lists ({ 0 }, 4), never, always },
        { "DELAY", maker<XParameterDelay>(), lists ({ 0, 61 }, 4), never, always },
        { "LOW_SHELF", maker<XParameterHLShelf>(), lists ({ 0, 1, 2, 61 }, 4), never, always },
        { "HPF", maker<XParameterHLPF>(), lists ({ 0, 1, 2, 61 }, 4), never, always },
        { "ALLPASS", maker<XParameterAllPassSecond>(), lists ({ 0, 1, 2 }, 4), never, always },
        { "FIR", maker<XParameterFIR>(), lists ({ 62, 6 }, 2), [] (const XDSPControlEntry& e) { return e.XgetP() == 6; }, always },
        { "MIXER", maker<XParameterMixer>(), mixerCrosspoints (3, 2), never, always },
        { "METER", maker<XParameterMeter>(), lists ({ 0 }, 4), never, never },
        { "SPEAKER_CH_NAME", maker<XParameterCtlChName>(), names (4), always,
          [] (const XDSPControlEntry& e) { return e.XgetRW(); } },
        { "EQ", maker<XParameterPEQ>(), lists ({ 0, 1, 2, 3 }, 2, kAllBands) + lists ({ 61 }, 2), never, always },
        { "COMPRESSOR", maker<XParameterComperssor>(), lists ({ 0, 1, 2, 3, 4, 61 }, 2), never,
          [] (const XDSPControlEntry& e) { return e.XgetP() != 4; } },
        { "LIMITER", maker<XParameterLimiter>(), lists ({ 0, 1, 2, 61 }, 2), never,
          [] (const XDSPControlEntry& e) { return e.XgetP() != 2; } },
        { "DYMEQ", maker<XParameterDymeq>(), lists ({ 2, 15, 3, 4, 5, 7, 8, 9, 10, 11, 6 }, 2, kAllBands) + lists ({ 62, 1 }, 2),
          never, [] (const XDSPControlEntry& e) { return e.XgetP() != 11; } },
    };

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        auto definition = group (kind.name, kind.controls, "2", "TRUE");
        // The type code must agree with the kind of value the two lambdas below return: 4 goes
        // with a memory block, 0 with an integer.
        auto dataType = [&] (const XDSPControlEntry& e) { return kind.isBlock (e) ? 4 : 0; };
        auto sourceValue = [&] (const XDSPControlEntry& e)
        {
            const auto text = "v" + juce::String (e.XgetModuleID());
            // Even IDs keep their sign and odd ones are negated, so ID 4 holds 4 and ID 5 holds
            // -5. Block entries hold the text's bytes without a terminator, such as "v12".
            return kind.isBlock (e) ? juce::var (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()))
                                    : juce::var ((int) e.XgetModuleID() * (e.XgetModuleID() % 2 == 0 ? 1 : -1));
        };
        // The target already holds the source's value for every third parameter.
        auto targetValue = [&] (const XDSPControlEntry& e)
        {
            if (e.XgetModuleID() % 3 == 0)
                return sourceValue (e);
            // These must differ from the source for the counts below to hold. 7 does, since ID 7
            // itself gives -7, and "old" never matches a text starting with "v".
            return kind.isBlock (e) ? juce::var (juce::MemoryBlock ("old", 3)) : juce::var (7);
        };
        FakeFixedPanelDevice source (kSource, *definition, sourceValue, dataType);
        FakeFixedPanelDevice target (kTarget, *definition, targetValue, dataType);

        auto written = kind.make();
        written->XloadControlXML (*definition);
        juce::XmlElement preset ("FUNCTION");
        // Success is expected for METER too, although none of its entries is carried.
        EXPECT_TRUE (written->XwritePresetXML (kSource, preset, -1));

        // A fresh object, so that the values can reach the target only through the preset element.
        auto applied = kind.make();
        applied->XloadControlXML (*definition);
        // Must exist before the first apply, whose waits are checked below.
        FakeClock clock;
        applied->XapplyPresetXML (kTarget, preset, -1);

        int differing = 0;
        for (auto* control : definition->getChildIterator())
        {
            XDSPControlEntry entry;
            entry.XloadXML (control);
            auto* from = source.proxyOf (entry);
            auto* to = target.proxyOf (entry);
            ASSERT_TRUE (from != nullptr && to != nullptr);
            // Compares the starting values from the lambdas, because the target's own copy has
            // already been changed by the apply.
            const bool differs = ! (targetValue (entry) == sourceValue (entry));
            const bool carried = kind.isCarried (entry);
            SCOPED_TRACE (juce::String (entry.XgetP()) + "/" + juce::String (entry.XgetA()) + "@" + juce::String (entry.XgetChannel()));
            EXPECT_TRUE (to->XcopyValue() == (carried ? sourceValue (entry) : targetValue (entry)));
            const auto handed = to->handedValues();
            // A carried entry that already matched must not be sent again, and one that differed
            // must be sent exactly once.
            EXPECT_EQ (handed.size(), carried && differs ? 1u : 0u);
            for (auto& h : handed)
                EXPECT_FALSE (h.force);
            EXPECT_TRUE (from->handedValues().empty());
            if (carried && differs)
                ++differing;
        }
        EXPECT_EQ (target.handedCount(), differing);
        // Each value sent costs one 20 ms wait, so 5 differing entries take 100 ms and matching
        // ones add nothing.
        EXPECT_EQ (clock.totalSleptMs(), 20 * differing);
        // Keeps a row from passing without having sent anything.
        if (juce::String (kind.name) != "METER")
            EXPECT_GT (differing, 0);

        // Only the hand-over records start afresh. The clock keeps its total, so an unchanged sum
        // below means the second apply did not wait at all.
        target.clearRecords();
        applied->XapplyPresetXML (kTarget, preset, -1);
        EXPECT_EQ (target.handedCount(), 0);
        EXPECT_EQ (clock.totalSleptMs(), 20 * differing);
    }
}

} // namespace parameterroundtriptest
