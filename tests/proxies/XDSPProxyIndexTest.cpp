// The manager's flat look-up of filed proxies: it must answer exactly as a
// plain map of (device, key) would through every filing, replacing and
// removal, also once entries crowd into long probe runs and the table grows.
#include "proxies/XDSPProxyIndex.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <map>
#include <random>
#include <utility>

namespace dspproxyindextest
{

namespace
{
    // Distinct non-null stand-ins; the index never dereferences a proxy.
    XDSPProxy* fake (std::uintptr_t n) { return reinterpret_cast<XDSPProxy*> ((n + 1) * 16); }

    using Model = std::map<std::pair<juce::int64, juce::int64>, XDSPProxy*>;

    void expectSame (const XDSPProxyIndex& index, const Model& model, juce::int64 devices, juce::int64 keys)
    {
        ASSERT_EQ (index.XgetNumProxies(), (int) model.size());
        for (juce::int64 d = 0; d < devices; ++d)
            for (juce::int64 k = 0; k < keys; ++k)
            {
                const auto found = model.find ({ d, k });
                ASSERT_EQ (index.XfindProxy (d, k), found == model.end() ? nullptr : found->second) << d << " " << k;
            }
    }
}

TEST (DSPProxyIndex, AnswersAsAPlainMapThroughFilingReplacingAndRemoving)
{
    // Few devices and keys, so that most operations hit a filed pair and
    // removals take entries out of the middle of runs; many operations, so
    // that the table grows several times and shrinks back to nothing.
    constexpr juce::int64 devices = 3;
    constexpr juce::int64 keys = 400;
    XDSPProxyIndex index;
    Model model;
    std::mt19937 random (20261220);
    for (int step = 0; step < 20000; ++step)
    {
        const juce::int64 d = (juce::int64) (random() % devices);
        const juce::int64 k = (juce::int64) (random() % keys);
        const auto n = (std::uintptr_t) step;
        switch (random() % 3)
        {
            case 0:
            case 1:
                index.XsetProxy (d, k, fake (n));
                model[{ d, k }] = fake (n);
                break;
            default:
                EXPECT_EQ (index.XremoveProxy (d, k), model.erase ({ d, k }) == 1);
                break;
        }
        if (step % 997 == 0)
            expectSame (index, model, devices, keys);
    }
    expectSame (index, model, devices, keys);

    // Emptied pair by pair, checked after each: no search may stop at a hole.
    while (! model.empty())
    {
        const auto [pair, proxy] = *model.begin();
        EXPECT_TRUE (index.XremoveProxy (pair.first, pair.second));
        model.erase (model.begin());
        if (model.size() % 50 == 0)
            expectSame (index, model, devices, keys);
    }
    expectSame (index, model, devices, keys);
}

TEST (DSPProxyIndex, PairsDifferOnBothHalvesAndNullFilesNothing)
{
    XDSPProxyIndex index;
    EXPECT_EQ (index.XfindProxy (1, 2), nullptr);
    EXPECT_FALSE (index.XremoveProxy (1, 2));

    // The same key under two devices, and the two halves swapped, are four pairs.
    index.XsetProxy (1, 2, fake (1));
    index.XsetProxy (2, 2, fake (2));
    index.XsetProxy (2, 1, fake (3));
    index.XsetProxy (-1, (juce::int64) 0x8000000000000000ll, fake (4));
    EXPECT_EQ (index.XfindProxy (1, 2), fake (1));
    EXPECT_EQ (index.XfindProxy (2, 2), fake (2));
    EXPECT_EQ (index.XfindProxy (2, 1), fake (3));
    EXPECT_EQ (index.XfindProxy (1, 1), nullptr);
    EXPECT_EQ (index.XfindProxy (-1, (juce::int64) 0x8000000000000000ll), fake (4));

    // Filing null lets the pair go; the others stay.
    index.XsetProxy (2, 2, nullptr);
    EXPECT_EQ (index.XfindProxy (2, 2), nullptr);
    EXPECT_EQ (index.XgetNumProxies(), 3);

    index.XclearAll();
    EXPECT_EQ (index.XfindProxy (1, 2), nullptr);
    EXPECT_EQ (index.XgetNumProxies(), 0);
    index.XsetProxy (1, 2, fake (5));   // usable again after a clear
    EXPECT_EQ (index.XfindProxy (1, 2), fake (5));
}

} // namespace dspproxyindextest
