// The output pages of dynamics and filters beyond the strip: the dynamic
// equaliser of one output (kind 10: both modules side by side, bands 1 and
// 2), the compressors (kind 11) and limiters (kind 12) of all eight outputs,
// and the FIR filter of one output with its coefficient load (kind 13).
// Labels stand whatever the data holds; a control whose group or entry is
// missing is left out and the rest keeps its place.
#include "panels/XControlBaseComponent.h"
#include "panels/controls/XControlGraphComponent.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "panels/fixed/data/XParameterDymeq.h"
#include "panels/fixed/ui/XProcessorControlPanelOstra.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPTargetPath.h"

namespace
{
    // As on the other channel pages, these are the kind numbers of XAddress and must agree with
    // the groups in the data.
    enum Kind { COMPRESSOR = 9, FIR = 12, DYMEQ = 13, LIMITER = 14 };

    constexpr int OUTPUTSProcessorControlPanelOstraOutputDynamics = 1;
    constexpr int BLOCK_CHANNELS = 8;   // the compressor and limiter pages show outputs 1 to 8
    constexpr juce::uint8 BYPASSProcessorControlPanelOstraOutputDynamics = 61;
    // The dynamic equaliser and the FIR filter have their module bypass at 62; the compressors and
    // limiters below use 61.
    constexpr juce::uint8 MODULE_BYPASS = 62;
    // This number holds for the dynamic equaliser alone: parameter 1 is the attack of a compressor
    // and the release of a limiter.
    constexpr juce::uint8 CHANNEL_BYPASS = 1;
    constexpr juce::uint8 COEFFICIENTS = 6;
    constexpr juce::uint8 COMPRESSOR_READING = 4;
    // Each reading follows the dials of its module: a compressor has dials 0 to 3 and reads at 4,
    // a limiter has 0 and 1 and reads at 2.
    constexpr juce::uint8 LIMITER_READING = 2;

    constexpr int DIALProcessorControlPanelOstraOutputDynamics = 1, OPTION_DIALProcessorControlPanelOstraOutputDynamics = 7, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputDynamics = 10;
    constexpr int FIR_BANDS = 6;

    const juce::String whiteProcessorControlPanelOstraOutputDynamics ("White");

    juce::String captionOf (int channel)
    {
        return "Ch " + juce::String (channel + 1);
    }
}

// --- dynamic equaliser (kind 10) ------------------------------------------------------------------

void XProcessorControlPanelOstra::xbuildDynamicEqualiserPage()
{
    // The check has to come first, since xbuildDynamicEqualiserBlock uses data without testing it.
    // Without data the page gets neither buttons nor labels.
    if (data == nullptr)
        return;
    xaddChannelButtons (xgetOutputCount(), OUTPUTSProcessorControlPanelOstraOutputDynamics);
    xbuildDynamicEqualiserBlock (0, 10);
    // The returned offset gives the page its height: the last row ends at d + 950, and 10 pixels
    // are added. With d = 100 that makes 1060.
    const int d = xbuildDynamicEqualiserBlock (1, 410);
    getViewedComponent()->setSize (760, d + 960);
}

// Builds the labels and controls of one module from the left edge x0 and returns the offset at
// which its rows were placed. The caller must have made sure that data is not null.
int XProcessorControlPanelOstra::xbuildDynamicEqualiserBlock (juce::uint8 index, int x0)
{
    const auto ch = channel;
    auto at = [ch, index] (juce::uint8 parameter, juce::uint8 band = 0)
    {
        return XAddress { OUTPUTSProcessorControlPanelOstraOutputDynamics, DYMEQ, index, parameter, ch, band };
    };
    // The cast yields null for a missing group and for a group of another type alike. The pointer
    // only chooses the offset; the controls are bound by address.
    auto* group = dynamic_cast<XParameterDymeq*> (data->XgetParameterGroup (OUTPUTSProcessorControlPanelOstraOutputDynamics, DYMEQ, index));
    // With a group the first row is at 100 + 40 = 140, below the channel bypass that ends at 130.
    const int d = group != nullptr ? 100 : 60;

    // The module's and the channel's bypass.
    xaddPlainLabel ("Module Bypass", { x0, 60, 150, 30 });
    xaddPlainLabel ("Channel ByPass", { x0, 100, 150, 30 });
    xaddToggle (at (MODULE_BYPASS), { x0 + 160, 60, 150, 30 }, {});
    xaddToggle (at (CHANNEL_BYPASS), { x0 + 160, 100, 150, 30 }, {});

    // The y values are relative to d, and each row begins where the one before it ends, as Level
    // at 120 with height 100 leads to Frequency at 220. A changed row must also be changed in the
    // controls table below.
    const struct { const char* text; int y; int height; } rows[] = {
        { "Band", 40, 20 }, { "Type", 60, 30 }, { "User Mode", 90, 30 }, { "Level", 120, 100 },
        { "Frequency", 220, 100 }, { "Bandwidth", 320, 100 }, { "Threshold", 420, 100 }, { "Attack Time", 520, 100 },
        { "Release Time", 620, 100 }, { "Ratio", 720, 100 }, { "Active Ratio", 820, 100 }, { "Filter Bypass", 920, 30 },
    };
    for (const auto& row : rows)
        xaddPlainLabel (row.text, { x0, d + row.y, 80, row.height });
    for (int b = 0; b < 2; ++b)
        xaddPlainLabel (juce::String (b + 1), { x0 + 80 + 90 * b, d + 40, 90, 20 });

    // Bands 1 and 2 of the module, row by row.
    const struct { juce::uint8 parameter; int y; int height; } controls[] = {
        { 2, 60, 30 }, { 15, 90, 30 }, { 3, 120, 100 }, { 4, 220, 100 }, { 5, 320, 100 }, { 7, 420, 100 },
        { 8, 520, 100 }, { 9, 620, 100 }, { 10, 720, 100 }, { 11, 820, 100 }, { 6, 920, 30 },
    };
    // The table follows the rows on the page, not the parameter numbers: 15 is the user mode in
    // the second row and 6 the filter bypass in the last.
    for (const auto& row : controls)
        for (int b = 0; b < 2; ++b)
        {
            // For the level of band 2 in the right block, with d = 100, this gives x = 410 + 80 +
            // 90 = 580 and y = 100 + 120 = 220.
            const juce::Rectangle<int> bounds (x0 + 80 + 90 * b, d + row.y, 90, row.height);
            const auto address = at (row.parameter, (juce::uint8) b);
            switch (row.parameter)
            {
                // Type and user mode share the option dial, the type the compressors' ratio also
                // has.
                case 2:
                case 15:
                    xaddStyledControl (address, XDIAL, bounds, OPTION_DIALProcessorControlPanelOstraOutputDynamics);
                    break;
                case 11:
                    // The active ratio is only read; it takes no part in
                    // linking and keeps its subscription whatever the page does.
                    xaddControl (address, { XVERTICAL_METER, bounds, 0, { { XCOMP_COLOR, "DarkGrey" }, { XBORDER_COLOR, whiteProcessorControlPanelOstraOutputDynamics } },
                                            false, false });
                    break;
                case 6:
                    // The parameter is a bypass while the texts tell whether the filter is in, so
                    // the toggle is reversed.
                    xaddToggle (address, bounds, "Filter In", "Filter Out", true);
                    break;
                default:
                    xaddStyledControl (address, XDIAL, bounds, DIALProcessorControlPanelOstraOutputDynamics);
                    break;
            }
        }
    return d;
}

// --- compressors (kind 11) and limiters (kind 12) ---------------------------------------------------

void XProcessorControlPanelOstra::XbuildCompressorPage()
{
    if (data == nullptr)
        return;
    // Each output has two compressors, told apart by the group index. A block is 220 high, so the
    // first row ends at 270 and the second starts 50 pixels below it.
    const struct { juce::uint8 index; int y0; const char* title; } rows[] = {
        { 0, 50, "RMS Compressor" }, { 1, 320, "Compressor" },
    };
    for (const auto& row : rows)
        for (int ch = 0; ch < BLOCK_CHANNELS; ++ch)
        {
            // Blocks are 240 wide at a step of 250. The eighth starts at 1770 and ends at 2010,
            // which with 10 more gives the page width of 2020.
            const int x0 = 20 + 250 * ch, y0 = row.y0;
            const auto index = row.index;
            auto at = [ch, index] (juce::uint8 parameter)
            {
                return XAddress { OUTPUTSProcessorControlPanelOstraOutputDynamics, COMPRESSOR, index, parameter, (juce::uint8) ch, 0 };
            };

            xaddPlainLabel (captionOf (ch), { x0, y0, 240, 20 });
            xaddToggle (at (BYPASSProcessorControlPanelOstraOutputDynamics), { x0, y0 + 20, 60, 20 }, "Bypass");
            xaddPlainLabel ("Threshold", { x0, y0 + 40, 60, 50 });
            xaddPlainLabel ("Attack", { x0, y0 + 90, 60, 50 });
            xaddPlainLabel ("Release", { x0, y0 + 140, 60, 50 });
            xaddPlainLabel ("Ratio", { x0, y0 + 190, 60, 30 });
            xaddPlainLabel (row.title, { x0 + 60, y0 + 20, 180, 20 });
            // Parameters 0, 1 and 2 are threshold, attack and release, at 40, 90 and 140 below y0
            // beside their labels.
            for (juce::uint8 p = 0; p < 3; ++p)
                xaddStyledControl (at (p), XDIAL, { x0 + 60, y0 + 40 + 50 * p, 120, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputDynamics);
            xaddStyledControl (at (3), XDIAL, { x0 + 60, y0 + 190, 120, 30 }, OPTION_DIALProcessorControlPanelOstraOutputDynamics);
            // The meter stands beside the three dials, 40 to 190, and the LED beside the ratio,
            // 190 to 220.
            xaddReading (at (COMPRESSOR_READING), { x0 + 180, y0 + 40, 60, 150 }, { x0 + 180, y0 + 190, 60, 30 });
        }
    // The lower row ends at 320 + 220 = 540, and 10 pixels are added.
    getViewedComponent()->setSize (2020, 550);
}

void XProcessorControlPanelOstra::XbuildLimiterPage()
{
    if (data == nullptr)
        return;
    for (int ch = 0; ch < BLOCK_CHANNELS; ++ch)
    {
        // Four blocks to a row: ch = 5 is the second block of the second row, at x = 270 and y =
        // 210.
        const int x0 = 20 + 250 * (ch % 4), y0 = 50 + 160 * (ch / 4);
        auto at = [ch] (juce::uint8 parameter)
        {
            return XAddress { OUTPUTSProcessorControlPanelOstraOutputDynamics, LIMITER, 0, parameter, (juce::uint8) ch, 0 };
        };

        xaddPlainLabel (captionOf (ch), { x0, y0, 240, 20 });
        xaddPlainLabel ("Threshold", { x0, y0 + 20, 60, 50 });
        xaddPlainLabel ("Release", { x0, y0 + 70, 60, 50 });
        xaddPlainLabel ("Bypass", { x0, y0 + 120, 60, 20 });
        xaddStyledControl (at (0), XDIAL, { x0 + 60, y0 + 20, 120, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputDynamics);
        xaddStyledControl (at (1), XDIAL, { x0 + 60, y0 + 70, 120, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputDynamics);
        xaddToggle (at (BYPASSProcessorControlPanelOstraOutputDynamics), { x0 + 60, y0 + 120, 120, 20 }, {});
        // A limiter has two dials, so the meter is 100 high and the LED shares the row of the
        // bypass.
        xaddReading (at (LIMITER_READING), { x0 + 180, y0 + 20, 60, 100 }, { x0 + 180, y0 + 120, 60, 20 });
    }
    // The last block ends at x = 770 + 240 = 1010 and y = 210 + 140 = 350; both sides get 10 more.
    getViewedComponent()->setSize (1020, 360);
}

// --- FIR (kind 13) ----------------------------------------------------------------------------------

void XProcessorControlPanelOstra::XbuildFIRPage()
{
    if (data == nullptr)
        return;
    xaddChannelButtons (xgetOutputCount(), OUTPUTSProcessorControlPanelOstraOutputDynamics);

    // The response graph of the coefficients: a block parameter ("/D_B/"),
    // drawn as the custom FIR of its module; the coefficient load sends to
    // the same path.
    juce::String path;
    // The spec is filled field by field because the graph needs a processor type and a step after
    // binding, which xaddStyledControl does not offer.
    XControlSpec graph;
    graph.objectId = XGRAPH;
    graph.bounds = { 10, 60, 830, 350 };
    graph.withAddress = false;
    graph.processorType = XDSP_DATA_BLOCK;
    // The callback writes to the local path by reference, so it must not be kept and run after
    // this method has returned.
    graph.afterBinding = [&path] (XControlBaseComponent& control)
    {
        // Both casts are tested before anything is set: with another kind of id or control the
        // graph stays as it is and the path stays empty.
        auto* id = dynamic_cast<XDSPBernowParameterID*> (control.XgetParameterID (0));
        auto* firGraph = dynamic_cast<XControlGraphComponent*> (&control);
        if (id == nullptr || firGraph == nullptr)
            return;
        firGraph->XsetFirInfo (id->XgetModuleID());
        firGraph->XsetBandCount ((juce::uint8) FIR_BANDS);
        // The path is put together from the id the graph was bound to, so module and channel are
        // those of the data and not repeated here by hand.
        path = XcreateDSPParameterID (XDSP_DATA_BLOCK, id->XgetModuleName(), id->XgetModuleID(), id->XgetModuleType(),
                                      id->XgetChannelID(), id->XgetAuxID(), id->XgetParameterNumber());
    };
    // This call must come before the path is read for the load button, because the path is filled
    // in during binding.
    xaddControl ({ OUTPUTSProcessorControlPanelOstraOutputDynamics, FIR, 0, COEFFICIENTS, channel, 0 }, graph);

    xaddPlainLabel ("Module Bypass", { 10, 430, 150, 30 });
    xaddToggle ({ OUTPUTSProcessorControlPanelOstraOutputDynamics, FIR, 0, MODULE_BYPASS, channel, 0 }, { 170, 430, 150, 30 }, {});

    xsetFileButton (firLoadButton, "Load FIR Coeffcients", { 330, 430, 130, 30 });
    // The button carries the target path as its description; XloadFirCoefficients takes such a
    // path and sends the chosen file's coefficients there. If the graph was not bound, the
    // description is empty.
    firLoadButton->setDescription (path);

    // The graph ends at x = 840 and the bottom row at y = 460, each with 10 pixels added.
    getViewedComponent()->setSize (850, 470);
}
