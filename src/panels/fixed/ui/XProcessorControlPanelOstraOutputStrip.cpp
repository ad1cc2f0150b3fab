// The output strip pages (kinds 8 and 9): the factory chain of one output on
// one page, gain, delay and polarity, the low- and high-pass crossovers, the
// all-pass filters, the eight-band equaliser and the two shelves. Kind 8
// shows the first chain of the outputs with one all-pass filter; kind 9 the
// second, with two, and the buttons that name the FIR, dynamic-equaliser,
// compressor and limiter pages. Labels and headings keep their places
// whatever the data holds; only a missing last all-pass filter moves the
// equaliser, the shelves and the module buttons up.
#include "panels/XControlBaseComponent.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "panels/fixed/data/XParameterAllPassSecond.h"
#include "panels/fixed/ui/XProcessorControlPanelOstra.h"

namespace
{
    enum KindProcessorControlPanelOstraOutputStrip { GAIN = 0, POLARITY = 2, DELAY = 3, LOW_SHELF = 4, HIGH_SHELF = 5, EQ = 6, HPF = 7, LPF = 8, ALLPASS = 15 };

    constexpr int OUTPUTSProcessorControlPanelOstraOutputStrip = 1;
    constexpr int EQ_BANDS = 8;
    constexpr juce::uint8 BYPASSProcessorControlPanelOstraOutputStrip = 61;
    constexpr juce::uint8 ALLPASS_BYPASS = 2;
    constexpr juce::uint8 BAND_BYPASS = 3;

    constexpr int DIALProcessorControlPanelOstraOutputStrip = 1, OPTION_DIALProcessorControlPanelOstraOutputStrip = 7, VERTICAL_SIMPLE_SLIDER = 9, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputStrip = 10, TOGGLE = 10;

    // How far the rows from the equaliser down move up when the page's last
    // all-pass filter is missing.
    constexpr int WITHOUT_LAST_ALLPASS = 70;

    // The groups' INDEX of a strip; kind 8 shows the first chain, kind 9 the second.
    struct Chain
    {
        juce::uint8 gain, delay, polarity, filters, eq, lowShelf, highShelf;
        std::vector<std::pair<juce::uint8, int>> allPasses;   // INDEX and column x
    };

    Chain chainOf (int kind)
    {
        if (kind == 8)
            return { 1, 1, 0, 0, 1, 2, 4, { { 2, 570 } } };
        return { 2, 2, 1, 1, 2, 3, 5, { { 3, 570 }, { 4, 670 } } };
    }
}

void XProcessorControlPanelOstra::xbuildOutputStripPage (int kind)
{
    if (data == nullptr)
        return;
    const auto chain = chainOf (kind);
    const auto ch = channel;
    auto at = [ch] (int groupKind, juce::uint8 index, juce::uint8 parameter, juce::uint8 band = 0)
    {
        return XAddress { OUTPUTSProcessorControlPanelOstraOutputStrip, groupKind, index, parameter, ch, band };
    };

    xaddChannelButtons (xgetOutputCount(), OUTPUTSProcessorControlPanelOstraOutputStrip);

    // Gain, delay, polarity.
    xaddPlainLabel ("Gain", { 10, 280, 60, 50 });
    xaddStyledControl (at (GAIN, chain.gain, 0), XHORIZONTAL_SLIDER, { 70, 280, 140, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputStrip);
    xaddPlainLabel ("Delay", { 10, 330, 60, 50 });
    xaddStyledControl (at (DELAY, chain.delay, 0), XDIAL, { 70, 330, 140, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputStrip);
    xaddPlainLabel ("Polarity", { 10, 380, 60, 30 });
    xaddControl (at (POLARITY, chain.polarity, 0),
                 { XTOGGLE_BUTTON, { 70, 380, 140, 30 }, TOGGLE,
                   { { XBUTTON_OFF_COLOR, "DarkGoldenRod" }, { XCOMP_COLOR, "Yellow" }, { XBORDER_COLOR, "White" } } });

    // Low-pass, then high-pass 140 pixels to the right.
    const struct { int kind; const char* caption; int x; } passes[] = { { LPF, "LowPass", 220 }, { HPF, "HighPass", 360 } };
    for (const auto& pass : passes)
    {
        const int x = pass.x;
        xaddToggle (at (pass.kind, chain.filters, BYPASSProcessorControlPanelOstraOutputStrip), { x, 280, 60, 20 }, "Bypass");
        xaddPlainLabel ("Type", { x, 300, 60, 30 });
        xaddPlainLabel ("Freq", { x, 330, 60, 90 });
        xaddPlainLabel ("Slope", { x, 420, 60, 30 });
        xaddPlainLabel (pass.caption, { x + 60, 280, 80, 20 });
        xaddStyledControl (at (pass.kind, chain.filters, 0), XDIAL, { x + 60, 300, 80, 30 }, OPTION_DIALProcessorControlPanelOstraOutputStrip);
        xaddStyledControl (at (pass.kind, chain.filters, 1), XDIAL, { x + 60, 330, 80, 90 }, DIALProcessorControlPanelOstraOutputStrip);
        xaddStyledControl (at (pass.kind, chain.filters, 2), XDIAL, { x + 60, 420, 80, 30 }, OPTION_DIALProcessorControlPanelOstraOutputStrip);
    }

    // The all-pass filters: their headings, the row labels, then a column
    // for each group the data holds.
    if (kind == 8)
        xaddPlainLabel ("All Pass", { 510, 280, 160, 20 });
    else
    {
        xaddPlainLabel ("All Pass-A", { 570, 280, 100, 20 });
        xaddPlainLabel ("All Pass-B", { 670, 280, 100, 20 });
    }
    xaddPlainLabel ("Freq", { 510, 300, 60, 50 });
    xaddPlainLabel ("BW(Oct)", { 510, 350, 60, 50 });
    xaddPlainLabel ("Bypass", { 510, 400, 60, 20 });
    bool lastAllPass = false;
    for (const auto& [index, x] : chain.allPasses)
    {
        lastAllPass = dynamic_cast<XParameterAllPassSecond*> (data->XgetParameterGroup (OUTPUTSProcessorControlPanelOstraOutputStrip, ALLPASS, index)) != nullptr;
        if (! lastAllPass)
            continue;
        xaddStyledControl (at (ALLPASS, index, 0), XDIAL, { x, 300, 100, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputStrip);
        xaddStyledControl (at (ALLPASS, index, 1), XDIAL, { x, 350, 100, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputStrip);
        xaddToggle (at (ALLPASS, index, ALLPASS_BYPASS), { x, 400, 100, 20 }, {});
    }
    const int dy = lastAllPass ? 0 : -WITHOUT_LAST_ALLPASS;

    // The equaliser: module bypass, row labels, caption, then band by band
    // its number and its four controls.
    xaddToggle (at (EQ, chain.eq, BYPASSProcessorControlPanelOstraOutputStrip), { 10, 460 + dy, 60, 20 }, "Bypass");
    xaddPlainLabel ("Band", { 10, 480 + dy, 60, 20 });
    xaddPlainLabel ("Level", { 10, 500 + dy, 60, 110 });
    xaddPlainLabel ("Freq", { 10, 610 + dy, 60, 80 });
    xaddPlainLabel ("BW(Oct)", { 10, 690 + dy, 60, 80 });
    xaddPlainLabel ("Bypass", { 10, 770 + dy, 60, 20 });
    xaddPlainLabel ("PEQ", { 70, 460 + dy, 480, 20 });
    for (int b = 0; b < EQ_BANDS; ++b)
    {
        const int x = 70 + 60 * b;
        const auto band = (juce::uint8) b;
        xaddPlainLabel (juce::String (b + 1), { x, 480 + dy, 60, 20 });
        xaddStyledControl (at (EQ, chain.eq, 0, band), XVERTICAL_SLIDER, { x, 500 + dy, 60, 110 }, VERTICAL_SIMPLE_SLIDER);
        xaddStyledControl (at (EQ, chain.eq, 1, band), XDIAL, { x, 610 + dy, 60, 80 }, DIALProcessorControlPanelOstraOutputStrip);
        xaddStyledControl (at (EQ, chain.eq, 2, band), XDIAL, { x, 690 + dy, 60, 80 }, DIALProcessorControlPanelOstraOutputStrip);
        xaddToggle (at (EQ, chain.eq, BAND_BYPASS, band), { x, 770 + dy, 60, 20 }, {});
    }

    // The shelves stand on the equaliser's rows.
    xaddPlainLabel ("LowShelf", { 550, 470 + dy, 60, 30 });
    xaddPlainLabel ("HighShelf", { 610, 470 + dy, 60, 30 });
    const struct { int kind; juce::uint8 index; int x; } shelves[] = {
        { LOW_SHELF, chain.lowShelf, 550 }, { HIGH_SHELF, chain.highShelf, 610 },
    };
    for (const auto& shelf : shelves)
    {
        xaddStyledControl (at (shelf.kind, shelf.index, 0), XVERTICAL_SLIDER, { shelf.x, 500 + dy, 60, 110 },
                           VERTICAL_SIMPLE_SLIDER);
        xaddStyledControl (at (shelf.kind, shelf.index, 1), XDIAL, { shelf.x, 610 + dy, 60, 80 }, DIALProcessorControlPanelOstraOutputStrip);
        xaddStyledControl (at (shelf.kind, shelf.index, 2), XDIAL, { shelf.x, 690 + dy, 60, 80 }, DIALProcessorControlPanelOstraOutputStrip);
        xaddToggle (at (shelf.kind, shelf.index, BYPASSProcessorControlPanelOstraOutputStrip), { shelf.x, 770 + dy, 60, 20 }, {});
    }

    // The pages of the modules of the second chain.
    if (kind == 9)
    {
        xsetFileButton (firFilterButton, "FIR Filter", { 690, 500 + dy, 130, 30 });
        xsetFileButton (dynamicEqualizerButton, "Dynamic Equalizer", { 690, 540 + dy, 130, 30 });
        xsetFileButton (compressorButton, "Compressor", { 690, 580 + dy, 130, 30 });
        xsetFileButton (limiterButton, "Limiter", { 690, 620 + dy, 130, 30 });
    }

    getViewedComponent()->setSize (850, 790 + dy);
}
