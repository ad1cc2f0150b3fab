// The output pages of dynamics and filters: the compressors (kind 11) and
// limiters (kind 12) of all eight outputs, the dynamic equaliser of one
// output (kind 10) and its FIR filter with the coefficient load (kind 13),
// item by item, with missing groups and channels, and clicked through a
// window.
#include "ChannelPageSupport.h"
#include "OnlineDeviceSupport.h"
#include "panels/controls/XControlGraphComponent.h"
#include "records/XGraphControlID.h"
#include "support/WidgetDriver.h"

namespace processorcontrolpaneloutputdynamicstest
{

using namespace channelpage;

namespace
{
    constexpr int OUT = 1;
    constexpr int FIR = 12, DYMEQ = 13, LIMITER = 14;

    // Takes the probe by value and gives back the changed copy, so a helper's result can be
    // wrapped inside an initialiser list.
    Probe onChannel (Probe probe, int ch)
    {
        probe.channel = ch;
        return probe;
    }

    // A gain-reduction reading: the meter (subscribed) or its LED, neither with an address.
    Probe reading (int objectId, juce::Rectangle<int> bounds, int kind, int index, int parameter, int ch)
    {
        Probe probe { objectId, bounds, 0, {}, kind, index, parameter, 0, false, ch };
        // Meter and LED show the same parameter, but just the meter is expected among the page's
        // subscribed controls.
        probe.subscribed = objectId == P::XVERTICAL_METER ? 1 : 0;
        return probe;
    }

    // The compressor page: eight blocks a row, "RMS Compressor" (INDEX 0) on
    // top, "Compressor" (INDEX 1) below; a row without its group keeps its labels.
    std::vector<Probe> compressorLayout (bool top = true, bool bottom = true)
    {
        std::vector<Probe> probes;
        // Each row pairs a group index with its top, its title and whether the group exists. The
        // tops are 270 apart and a block is 220 high, which leaves 50 between the rows.
        const struct { int index; int y0; const char* title; bool present; } rows[] = {
            { 0, 50, "RMS Compressor", top }, { 1, 320, "Compressor", bottom },
        };
        for (const auto& row : rows)
            for (int ch = 0; ch < 8; ++ch)
            {
                // Output 7 starts at 20 + 1750 = 1770 and ends at 2010; the lower row ends at 320
                // + 220 = 540. The content tested below, 2020 by 550, is 10 more on both sides.
                const int x = 20 + 250 * ch, y = row.y0;
                probes.insert (probes.end(), {
                    label ("Ch " + juce::String (ch + 1), { x, y, 240, 20 }),
                    label ("Threshold", { x, y + 40, 60, 50 }), label ("Attack", { x, y + 90, 60, 50 }),
                    label ("Release", { x, y + 140, 60, 50 }), label ("Ratio", { x, y + 190, 60, 30 }),
                    label (row.title, { x + 60, y + 20, 180, 20 }),
                });
                // The labels are already in the list at this point, so a missing group costs the
                // row its controls and nothing else.
                if (! row.present)
                    continue;
                // Parameters 0 to 3 are threshold, attack, release and ratio, 4 is the reading and
                // 61 the bypass. Each control carries its output's channel, because one page shows
                // all eight.
                probes.insert (probes.end(), {
                    onChannel (toggle ({ x, y + 20, 60, 20 }, COMPRESSOR, row.index, 61, 0, "Bypass"), ch),
                    onChannel (dial (P::XDIAL, { x + 60, y + 40, 120, 50 }, 10, COMPRESSOR, row.index, 0), ch),
                    onChannel (dial (P::XDIAL, { x + 60, y + 90, 120, 50 }, 10, COMPRESSOR, row.index, 1), ch),
                    onChannel (dial (P::XDIAL, { x + 60, y + 140, 120, 50 }, 10, COMPRESSOR, row.index, 2), ch),
                    onChannel (dial (P::XDIAL, { x + 60, y + 190, 120, 30 }, 7, COMPRESSOR, row.index, 3), ch),
                    reading (P::XVERTICAL_METER, { x + 180, y + 40, 60, 150 }, COMPRESSOR, row.index, 4, ch),
                    reading (P::XLED, { x + 180, y + 190, 60, 30 }, COMPRESSOR, row.index, 4, ch),
                });
            }
        // Sixteen blocks of 6 labels and 7 controls make 208 probes; with one row's group missing
        // 56 of them drop out and 152 remain.
        return probes;
    }

    // The limiter page: four blocks a row, two rows.
    std::vector<Probe> limiterLayout (bool present = true)
    {
        std::vector<Probe> probes;
        for (int ch = 0; ch < 8; ++ch)
        {
            // Four blocks a row: output index 4 wraps to x = 20 and y = 50 + 160 = 210, and index
            // 5 follows at x = 270.
            const int x = 20 + 250 * (ch % 4), y = 50 + 160 * (ch / 4);
            probes.insert (probes.end(), {
                label ("Ch " + juce::String (ch + 1), { x, y, 240, 20 }),
                label ("Threshold", { x, y + 20, 60, 50 }), label ("Release", { x, y + 70, 60, 50 }),
                label ("Bypass", { x, y + 120, 60, 20 }),
            });
            if (! present)
                continue;
            // The limiter's reading is parameter 2, not 4 as in the compressor, and its bypass
            // stands in the last row beside a label instead of on top.
            probes.insert (probes.end(), {
                onChannel (dial (P::XDIAL, { x + 60, y + 20, 120, 50 }, 10, LIMITER, 0, 0), ch),
                onChannel (dial (P::XDIAL, { x + 60, y + 70, 120, 50 }, 10, LIMITER, 0, 1), ch),
                onChannel (toggle ({ x + 60, y + 120, 120, 20 }, LIMITER, 0, 61), ch),
                reading (P::XVERTICAL_METER, { x + 180, y + 20, 60, 100 }, LIMITER, 0, 2, ch),
                reading (P::XLED, { x + 180, y + 120, 60, 20 }, LIMITER, 0, 2, ch),
            });
        }
        // Eight blocks of 4 labels and 5 controls make 72 probes, or 32 when the group is missing.
        return probes;
    }

    // One block of the dynamic-equaliser page: its labels at x0 with rows
    // from d, and with the group bands 1 and 2 of every row.
    std::vector<Probe> dymeqBlock (int index, int x0, bool present, bool controls)
    {
        // The rows hang from d. A block without its group starts them 40 higher, so the "Band" row
        // is at 100 instead of 140. The two bypass labels at 60 and 100 do not move.
        const int d = present ? 100 : 60;
        std::vector<Probe> probes {
            label ("Module Bypass", { x0, 60, 150, 30 }), label ("Channel ByPass", { x0, 100, 150, 30 }),
            label ("Band", { x0, d + 40, 80, 20 }), label ("Type", { x0, d + 60, 80, 30 }),
            label ("User Mode", { x0, d + 90, 80, 30 }), label ("Level", { x0, d + 120, 80, 100 }),
            label ("Frequency", { x0, d + 220, 80, 100 }), label ("Bandwidth", { x0, d + 320, 80, 100 }),
            label ("Threshold", { x0, d + 420, 80, 100 }), label ("Attack Time", { x0, d + 520, 80, 100 }),
            label ("Release Time", { x0, d + 620, 80, 100 }), label ("Ratio", { x0, d + 720, 80, 100 }),
            label ("Active Ratio", { x0, d + 820, 80, 100 }), label ("Filter Bypass", { x0, d + 920, 80, 30 }),
            label ("1", { x0 + 80, d + 40, 90, 20 }), label ("2", { x0 + 170, d + 40, 90, 20 }),
        };
        // Two cases end here with labels alone, and they differ in d: a missing group has moved
        // the rows up, while a group that lacks the channel keeps them at their usual height.
        if (! present || ! controls)
            return probes;
        // Parameter 62 bypasses the module and parameter 1 the channel. Both stand once a block,
        // outside the bands.
        probes.insert (probes.end(), { toggle ({ x0 + 160, 60, 150, 30 }, DYMEQ, index, 62),
                                       toggle ({ x0 + 160, 100, 150, 30 }, DYMEQ, index, 1) });
        for (int b = 0; b < 2; ++b)
        {
            const int x = x0 + 80 + 90 * b;
            // This meter differs from the compressor's: it is expected not to be subscribed, and
            // its text colour is left out of the comparison. Like the other readings it has no
            // address.
            Probe meter { P::XVERTICAL_METER, { x, d + 820, 90, 100 }, 0, {}, DYMEQ, index, 11, b, false };
            meter.textColour = false;
            meter.subscribed = 0;
            // The toggle works in reverse and carries a text for both states, so all three
            // properties have to be set for the probe to match.
            Probe filter = toggle ({ x, d + 920, 90, 30 }, DYMEQ, index, 6, b, "Filter In");
            filter.offText = "Filter Out";
            filter.reverse = true;
            probes.insert (probes.end(), {
                dial (P::XDIAL, { x, d + 60, 90, 30 }, 7, DYMEQ, index, 2, b),
                dial (P::XDIAL, { x, d + 90, 90, 30 }, 7, DYMEQ, index, 15, b),
                meter, filter,
            });
            // Pairs each parameter with its row's offset from d. The numbers skip 6, which is the
            // filter toggle above; parameter 7, for example, lands at d + 420 beside "Threshold".
            const struct { int parameter; int y; } dials[] = { { 3, 120 }, { 4, 220 }, { 5, 320 }, { 7, 420 }, { 8, 520 }, { 9, 620 }, { 10, 720 } };
            for (const auto& row : dials)
                probes.push_back (dial (P::XDIAL, { x, d + row.y, 90, 100 }, 1, DYMEQ, index, row.parameter, b));
        }
        // A complete block has 40 probes: 16 labels, 2 toggles and 11 controls for each of the two
        // bands.
        return probes;
    }

    // Puts module 0 at x = 10 and module 1 at x = 410. The flags a and b tell whether each group
    // exists; controls is false when the groups exist but lack the page's channel. The full page
    // has 80 probes.
    std::vector<Probe> dymeqLayout (bool a = true, bool b = true, bool controls = true)
    {
        auto probes = dymeqBlock (0, 10, a, controls);
        auto second = dymeqBlock (1, 410, b, controls);
        probes.insert (probes.end(), second.begin(), second.end());
        return probes;
    }

    // The positions of a page's model objects, in creation order.
    std::vector<juce::Rectangle<int>> positionsOf (const XProcessorControlPanelOstra& page)
    {
        // Two pages are compared through this list, so both the places and the order of creation
        // must agree. Objects that are not sizable are passed over.
        std::vector<juce::Rectangle<int>> found;
        for (auto& object : page.XgetModelObjects())
            if (auto* item = dynamic_cast<XSizableComponent*> (object.get()))
            {
                int x = 0, y = 0, w = 0, h = 0;
                item->XgetBounds (x, y, w, h);
                found.emplace_back (x, y, w, h);
            }
        return found;
    }

    // Clicks the channel button through a window and gives what the page reported.
    std::vector<std::vector<int>> clickChannel (XProcessorControlPanelOstra& page, size_t button)
    {
        // The page belongs to the caller and the window lives just for this call, so the page is
        // added here and taken out again before the window goes.
        morixtest::TestWindow window (854, 900);
        page.setBounds (0, 0, 854, 900);
        window.add (page);
        ActionRecorder recorder;
        page.XaddActionListener (&recorder);
        morixtest::settle();
        // A real click in the window needs the button laid out and shown, hence the settle before
        // it; the one after it lets the page's report arrive.
        window.click (*page.XgetChannelButtons()[button]);
        morixtest::settle();
        // The recorder is a local object, so it must be off the page's list before the function
        // returns, or the page would keep a dangling listener.
        page.XremoveActionListener (&recorder);
        window.removeChildComponent (&page);
        return recorder.seen;
    }

    class OutputDynamics : public Fixture
    {
    };

    // The FIR tests stand on the online fixture, as one of them follows the coefficients all the
    // way to the frame sent to the device.
    class FirPage : public OnlineFixture
    {
    };
}

// --- compressors and limiters ----------------------------------------------------------------------

TEST_F (OutputDynamics, TheCompressorPageShowsEveryOutputInBothRowsWhateverItsChannel)
{
    XProcessorControlPanelOstra page (&scope.data(), 11, kDevice, 3);
    const auto probes = compressorLayout();
    expectProbes (page, scope.data(), OUT, probes);
    EXPECT_EQ (page.XgetModelObjects().size(), probes.size());
    EXPECT_EQ (countProbed (page, probes), probes.size());
    EXPECT_EQ (page.XgetViews().size(), probes.size());
    EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 2020, 550));
    EXPECT_TRUE (page.XgetChannelButtons().empty());
    // One meter for each of the sixteen blocks; the LEDs show the same reading but are not counted
    // here.
    EXPECT_EQ (page.XgetSubscribedControls().size(), 16u);

    // Output 6's block of the bottom row, and its ratio.
    EXPECT_NE (madeAt (page, P::XLABEL, { 1270, 320, 240, 20 }), nullptr);
    // Channel index 5 puts the block at 20 + 1250 = 1270, so its ratio dial is at 1330 across and
    // 320 + 190 = 510 down.
    auto* ratio = dynamic_cast<XControlDialComponent*> (madeAt (page, P::XDIAL, { 1330, 510, 120, 30 }));
    ASSERT_NE (ratio, nullptr);
    EXPECT_EQ (ratio->XgetDialType(), 7);
    // Group index 1 is the lower row, 5 the channel and 3 the ratio. Binding index 0 by mistake
    // would give the same picture with the upper row's values.
    EXPECT_TRUE (bindsEntry (*ratio, *entryOf (scope.data(), OUT, COMPRESSOR, 1, 5, 3, 0), kDevice));

    // Another channel makes the same page.
    XProcessorControlPanelOstra other (&scope.data(), 11, kDevice, 7);
    // The pages were made for channels 3 and 7, so equal positions show that the channel does not
    // shape the layout.
    EXPECT_EQ (positionsOf (other), positionsOf (page));

    // The meters follow the page's visibility.
    page.XsetPageVisible (true);
    // Here the page is told directly that it is shown, without an editor, so the test covers the
    // page's own part in subscribing its meters.
    for (auto* meter : page.XgetSubscribedControls())
        EXPECT_TRUE (meter->XisSubscribed());
    page.XsetPageVisible (false);
    for (auto* meter : page.XgetSubscribedControls())
        EXPECT_FALSE (meter->XisSubscribed());
}

TEST_F (OutputDynamics, ACompressorRowWithoutItsGroupKeepsItsLabelsOnly)
{
    RewrittenData rewritten ([] (juce::XmlElement& document) { renumberGroup (document, "OUTPUTS", "COMPRESSOR", 1, 9); });
    XProcessorControlPanelOstra page (rewritten.data(), 11, kDevice, 0);
    const auto probes = compressorLayout (true, false);
    expectProbes (page, *rewritten.data(), OUT, probes);
    EXPECT_EQ (page.XgetModelObjects().size(), probes.size());
    // The eight meters of the upper row are left, while the content below keeps its full height.
    EXPECT_EQ (page.XgetSubscribedControls().size(), 8u);
    EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 2020, 550));
}

TEST_F (OutputDynamics, TheLimiterPageShowsEveryOutputFourToARow)
{
    XProcessorControlPanelOstra page (&scope.data(), 12, kDevice, 6);
    const auto probes = limiterLayout();
    expectProbes (page, scope.data(), OUT, probes);
    EXPECT_EQ (page.XgetModelObjects().size(), probes.size());
    EXPECT_EQ (countProbed (page, probes), probes.size());
    EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 1020, 360));
    EXPECT_EQ (page.XgetSubscribedControls().size(), 8u);
    EXPECT_TRUE (page.XgetChannelButtons().empty());
    // Output 5 starts the second row.
    EXPECT_NE (madeAt (page, P::XLABEL, { 20, 210, 240, 20 }), nullptr);
    // Output 5 has its block at 20, 210, and the bypass is 60 right and 120 down from there: 80,
    // 330.
    auto* bypass = dynamic_cast<XControlButtonComponent*> (madeAt (page, P::XTOGGLE_BUTTON, { 80, 330, 120, 20 }));
    ASSERT_NE (bypass, nullptr);
    EXPECT_TRUE (bindsEntry (*bypass, *entryOf (scope.data(), OUT, LIMITER, 0, 4, 61, 0), kDevice));

    XProcessorControlPanelOstra other (&scope.data(), 12, kDevice, 0);
    EXPECT_EQ (positionsOf (other), positionsOf (page));
}

TEST_F (OutputDynamics, WithoutTheLimiterGroupOnlyTheLabelsStand)
{
    RewrittenData rewritten ([] (juce::XmlElement& document) { renumberGroup (document, "OUTPUTS", "LIMITER", 0, 9); });
    XProcessorControlPanelOstra page (rewritten.data(), 12, kDevice, 0);
    // Four labels for each of the eight outputs, 32 probes, all at their usual places.
    const auto probes = limiterLayout (false);
    expectProbes (page, *rewritten.data(), OUT, probes);
    EXPECT_EQ (page.XgetModelObjects().size(), probes.size());
    EXPECT_TRUE (page.XgetSubscribedControls().empty());
}

// --- dynamic equaliser -------------------------------------------------------------------------------

TEST_F (OutputDynamics, TheDynamicEqualiserShowsBandsOneAndTwoOfBothModules)
{
    XProcessorControlPanelOstra page (&scope.data(), 10, kDevice, 2);
    const auto probes = dymeqLayout();
    expectProbes (page, scope.data(), OUT, probes);
    EXPECT_EQ (page.XgetModelObjects().size(), probes.size());
    EXPECT_EQ (countProbed (page, probes), probes.size());
    EXPECT_EQ (page.XgetViews().size(), probes.size());
    EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 760, 1060));
    // The page does have meters, one for each band of each module, but none of them is subscribed
    // by the page.
    EXPECT_TRUE (page.XgetSubscribedControls().empty());
    expectOutputChannelButtons (page, 2);

    // No band beyond the second.
    for (auto* control : objectsOf<XControlBaseComponent> (page))
    {
        int d = -1, k = -1;
        juce::uint8 i = 0, p = 0, c = 0, b = 0;
        control->XgetParameterAddressFields (d, k, i, p, c, b);
        // The band in an address counts from 0, so the bands labelled 1 and 2 are 0 and 1.
        EXPECT_LT (b, 2);
    }

    // The last number is the channel clicked, here button 5. The equaliser page reports 4 in the
    // first place where the FIR page, further down, reports 7.
    EXPECT_EQ (clickChannel (page, 5), (std::vector<std::vector<int>> { { 4, 1, 5 } }));
}

TEST_F (OutputDynamics, AMissingDynamicEqualiserGroupLeavesItsBlockLabelsOnly)
{
    // The height goes with the second module's block: its rows end at d + 950, and the content
    // adds 10. That gives 1060 with the group, where d is 100, and 1020 without it, where d is 60.
    const struct { int index; bool a, b; int height; } cases[] = { { 0, false, true, 1060 }, { 1, true, false, 1020 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        // Each case rewrites the data anew, so exactly one of the two groups is missing at a time.
        // The page is declared after the data and so is gone before it.
        RewrittenData rewritten ([&] (juce::XmlElement& document) { renumberGroup (document, "OUTPUTS", "DYMEQ", c.index, 9); });
        XProcessorControlPanelOstra page (rewritten.data(), 10, kDevice, 1);
        const auto probes = dymeqLayout (c.a, c.b);
        expectProbes (page, *rewritten.data(), OUT, probes);
        EXPECT_EQ (page.XgetModelObjects().size(), probes.size());
        EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 760, c.height));
    }
}

TEST_F (OutputDynamics, AChannelTheGroupsLackShowsTheLabelsOnly)
{
    // The outputs run from 0 to 7, so 8 is the first channel for which the groups hold no entries.
    XProcessorControlPanelOstra page (&scope.data(), 10, kDevice, 8);
    // Both groups exist, so the rows stay at d = 100 and the height is that of the full page, but
    // the 32 labels are all that is expected.
    const auto probes = dymeqLayout (true, true, false);
    expectProbes (page, scope.data(), OUT, probes);
    EXPECT_EQ (page.XgetModelObjects().size(), probes.size());
    EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 760, 1060));
}

// --- FIR ---------------------------------------------------------------------------------------------

TEST_F (FirPage, TheFirPageOfOutput3BindsItsGraphBypassAndLoadButton)
{
    XProcessorControlPanelOstra page (&scope.data(), 13, kDevice, 2);
    expectOutputChannelButtons (page, 2);

    // The entry for channel 2 and parameter 6 is the reference for the whole test: the graph must
    // bind the same id, and its module number 624 turns up again in the path.
    auto* coefficients = entryOf (scope.data(), OUT, FIR, 0, 2, 6, 0);
    ASSERT_NE (coefficients, nullptr);
    ASSERT_EQ (coefficients->XgetModuleID(), 624);

    auto* graph = dynamic_cast<XControlGraphComponent*> (madeAt (page, P::XGRAPH, { 10, 60, 830, 350 }));
    ASSERT_NE (graph, nullptr);
    ASSERT_EQ (graph->XgetNumParameterIDs(), 1);
    auto* id = dynamic_cast<XDSPBernowParameterID*> (graph->XgetParameterID (0));
    ASSERT_NE (id, nullptr);
    // The expected id is created from the entry and owned here; the graph's id is a separate
    // object, so the two are compared by value.
    std::unique_ptr<XDSPParameterID> expected (coefficients->XcreateParameterIDForDevice ((juce::int64) kDevice));
    EXPECT_TRUE (id->XisEqual (expected.get()));
    EXPECT_EQ (id->XgetProcessorType(), 2);
    // The path is brought up to date before it is read, so the check does not depend on whether
    // the page has already done so.
    id->XupdateTargetPath();
    EXPECT_EQ (id->XgetTargetPath(), "/D_B/CUSTFIR0/624/0/255/0/6");
    auto* custom = graph->XgetGraphType (9);
    ASSERT_NE (custom, nullptr);
    EXPECT_EQ (custom->XgetModuleID(), 624);
    EXPECT_EQ (graph->XgetBandCount (9), 6);
    EXPECT_TRUE (graph->XisOnlineMode());
    // The graph is checked by hand in this test and is not among the probes below, which cover the
    // label and the module bypass.
    EXPECT_TRUE (graph->XisLinkedChannelSkipped()) << "no address";
    EXPECT_TRUE (page.XgetSubscribedControls().empty());
    auto* view = viewOf (page, graph);
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->getParentComponent(), &page.XgetContent());

    const std::vector<Probe> probes {
        label ("Module Bypass", { 10, 430, 150, 30 }),
        toggle ({ 170, 430, 150, 30 }, FIR, 0, 62),
    };
    expectProbes (page, scope.data(), OUT, probes);
    // The graph, the label and the toggle. The load button and the channel buttons are not model
    // objects and do not count.
    EXPECT_EQ (page.XgetModelObjects().size(), 3u);

    auto* load = page.XgetFirLoadButton();
    ASSERT_NE (load, nullptr);
    EXPECT_EQ (load->getButtonText(), "Load FIR Coeffcients");
    EXPECT_EQ (load->getBounds(), juce::Rectangle<int> (330, 430, 130, 30));
    EXPECT_EQ (load->getParentComponent(), &page.XgetContent());
    EXPECT_EQ (load->findColour (juce::TextButton::buttonColourId).getARGB(), 0xff708090u);
    EXPECT_EQ (load->findColour (juce::TextButton::textColourOffId).getARGB(), 0xffffffffu);
    // The button carries the coefficients' path as its description, the same string as the graph's
    // target path. That ties the load to the entry the graph shows.
    EXPECT_EQ (load->getDescription(), "/D_B/CUSTFIR0/624/0/255/0/6");
    EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 850, 470));

    // Every page of the channel draws its own graph.
    XProcessorControlPanelOstra second (&scope.data(), 13, kDevice, 2);
    // Built for the same channel while the first page still exists, to show that a second page
    // gets a graph with its own custom type.
    auto* secondGraph = dynamic_cast<XControlGraphComponent*> (madeAt (second, P::XGRAPH, { 10, 60, 830, 350 }));
    ASSERT_NE (secondGraph, nullptr);
    ASSERT_NE (secondGraph->XgetGraphType (9), nullptr);
    EXPECT_EQ (secondGraph->XgetGraphType (9)->XgetModuleID(), 624);
}

TEST_F (FirPage, ChosenCoefficientsReachTheDeviceWhenTheButtonIsClickedInTheWindow)
{
    fileDevice();
    morixtest::TestWindow window (854, 900);
    XProcessorControlPanelOstra page (&scope.data(), 13, kDevice, 2);
    // The page gets its size and its place in the window before the click, since a mouse click has
    // to land on a button that is laid out and showing.
    page.setBounds (0, 0, 854, 900);
    window.add (page);
    page.XsetPageVisible (true);
    morixtest::settle();

    auto file = fileIn ("fir", "c.txt");
    ASSERT_TRUE (file.replaceWithText ("1.0, -0.5\n"));
    // The choice must be set before the click, because the chooser opened by the button is
    // answered with this file.
    nextChoice = file;
    window.click (*page.XgetFirLoadButton());
    morixtest::settle();
    ASSERT_EQ (choosers.size(), 1u);
    EXPECT_EQ (choosers[0].title, "Select the coefficient file");
    // The two numbers leave as big-endian 32-bit floats: 1.0 is 3f 80 00 00 and -0.5 is bf 00 00
    // 00. Comparing the whole list also proves that a single frame was sent.
    EXPECT_EQ (commands(), std::vector<std::string> { setStrFrame ("/D_B/CUSTFIR0/624/0/255/0/6", "3f 80 00 00 bf 00 00 00") });

    // The recorder is attached after the load, so what it has seen comes from the channel button
    // alone.
    ActionRecorder recorder;
    page.XaddActionListener (&recorder);
    window.click (*page.XgetChannelButtons()[0]);
    morixtest::settle();
    EXPECT_EQ (recorder.seen, (std::vector<std::vector<int>> { { 7, 1, 0 } }));
    // The page is hidden and taken out of the window while both still exist, so neither is torn
    // down while holding on to the other.
    page.XsetPageVisible (false);
    window.removeChildComponent (&page);
}

TEST_F (FirPage, WithoutCoefficientEntriesThereIsNoGraphAndNoPath)
{
    {
        RewrittenData rewritten ([] (juce::XmlElement& document)
        {
            auto* group = groupElement (document, "OUTPUTS", "FIR", 0);
            ASSERT_NE (group, nullptr);
            // Moves the coefficients of all channels from parameter 6 to 7, so the lookup for them
            // finds nothing while the group and its module bypass stay in place.
            for (auto* control : group->getChildIterator())
                if (control->getIntAttribute ("P") == 6)
                    control->setAttribute ("P", 7);
        });
        XProcessorControlPanelOstra page (rewritten.data(), 13, kDevice, 2);
        EXPECT_TRUE (objectsOf<XControlGraphComponent> (page).empty());
        expectProbes (page, *rewritten.data(), OUT,
                      { label ("Module Bypass", { 10, 430, 150, 30 }), toggle ({ 170, 430, 150, 30 }, FIR, 0, 62) });
        // Just the label and the toggle are left. The load button is still made, but its
        // description is empty as there is no entry to take a path from.
        EXPECT_EQ (page.XgetModelObjects().size(), 2u);
        ASSERT_NE (page.XgetFirLoadButton(), nullptr);
        EXPECT_EQ (page.XgetFirLoadButton()->getDescription(), "");
        EXPECT_EQ (page.XgetChannelButtons().size(), 8u);
    }

    // Without the group: the label, the buttons and nothing bound.
    RewrittenData without ([] (juce::XmlElement& document) { renumberGroup (document, "OUTPUTS", "FIR", 0, 9); });
    XProcessorControlPanelOstra bare (without.data(), 13, kDevice, 2);
    EXPECT_TRUE (objectsOf<XControlBaseComponent> (bare).empty());
    // The single object is the "Module Bypass" label; the toggle beside it needs the group. The
    // content keeps its size of 850 by 470.
    EXPECT_EQ (bare.XgetModelObjects().size(), 1u);
    ASSERT_NE (bare.XgetFirLoadButton(), nullptr);
    EXPECT_EQ (bare.XgetChannelButtons().size(), 8u);
    EXPECT_EQ (bare.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 850, 470));
}

} // namespace processorcontrolpaneloutputdynamicstest
