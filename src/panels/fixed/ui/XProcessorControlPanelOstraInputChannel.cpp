// The input pages that go into one input's processing: the input channel
// page (kind 5: level, delay, mute, low- and high-pass, compressor with its
// reading, eight-band equaliser and two shelves of the page's input) and the
// input compressors page (kind 6: the compressors of the four inputs in a
// two-by-two grid). Every control is bound to the page's device through the
// inputs set of the control-config data.
#include "panels/XControlBaseComponent.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "panels/fixed/ui/XProcessorControlPanelOstra.h"

namespace
{
    enum Kind { GAIN = 0, MUTE = 1, DELAY = 3, LOW_SHELF = 4, HIGH_SHELF = 5, EQ = 6, HPF = 7, LPF = 8, COMPRESSOR = 9 };

    constexpr int INPUTS = 0;
    constexpr int INPUT_CHANNELS = 4;
    constexpr int EQ_BANDSProcessorControlPanelOstraInputChannel = 8;
    constexpr juce::uint8 BYPASSProcessorControlPanelOstraInputChannel = 61;
    constexpr juce::uint8 READING = 4;   // the compressor's gain-reduction reading

    // Type fields the pages set.
    constexpr int DIALProcessorControlPanelOstraInputChannel = 1, OPTION_DIAL = 7, VERTICAL_SIMPLE_SLIDERProcessorControlPanelOstraInputChannel = 9, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraInputChannel = 10;

    // Where the equaliser section starts: 10 pixels above the bottom of the
    // last compressor row (ratio and LED end at 480), or of the threshold row
    // (350) when the input has no compressor.
    constexpr int EQ_TOP = 470, EQ_TOP_WITHOUT_COMPRESSOR = 340;

    juce::String letterOf (int channel)
    {
        return juce::String::charToString ((juce::juce_wchar) ('A' + channel));
    }
}

void XProcessorControlPanelOstra::xbuildInputChannelPage()
{
    const auto ch = channel;
    auto at = [ch] (int kind, juce::uint8 parameter, juce::uint8 index = 0, juce::uint8 band = 0)
    {
        return XAddress { INPUTS, kind, index, parameter, ch, band };
    };

    xaddChannelButtons (INPUT_CHANNELS, INPUTS);

    // Level, delay and mute.
    xaddPlainLabel ("Gain", { 10, 280, 60, 50 });
    xaddStyledControl (at (GAIN, 0), XHORIZONTAL_SLIDER, { 70, 280, 150, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraInputChannel);
    xaddPlainLabel ("Delay", { 10, 330, 60, 50 });
    xaddStyledControl (at (DELAY, 0), XDIAL, { 70, 330, 150, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraInputChannel);
    xaddPlainLabel ("Mute", { 10, 380, 60, 30 });
    xaddToggle (at (MUTE, 0, 1), { 70, 380, 150, 30 }, {});

    // Low-pass, then high-pass 150 pixels to the right.
    const struct { int kind; const char* caption; int x; } passes[] = { { LPF, "LowPass", 300 }, { HPF, "HighPass", 450 } };
    for (const auto& pass : passes)
    {
        const int x = pass.x;
        xaddToggle (at (pass.kind, BYPASSProcessorControlPanelOstraInputChannel), { x, 280, 60, 20 }, "Bypass");
        xaddPlainLabel ("Type", { x, 300, 60, 30 });
        xaddPlainLabel ("Freq", { x, 330, 60, 90 });
        xaddPlainLabel ("Slope", { x, 420, 60, 30 });
        xaddPlainLabel (pass.caption, { x + 60, 280, 80, 20 });
        xaddStyledControl (at (pass.kind, 0), XDIAL, { x + 60, 300, 80, 30 }, OPTION_DIAL);
        xaddStyledControl (at (pass.kind, 1), XDIAL, { x + 60, 330, 80, 90 }, DIALProcessorControlPanelOstraInputChannel);
        xaddStyledControl (at (pass.kind, 2), XDIAL, { x + 60, 420, 80, 30 }, OPTION_DIAL);
    }

    // The compressor with its reading (meter and LED, without address: they
    // never take part in linking).
    xaddToggle (at (COMPRESSOR, BYPASSProcessorControlPanelOstraInputChannel), { 600, 280, 60, 20 }, "Bypass");
    xaddPlainLabel ("Threshold", { 600, 300, 60, 50 });
    xaddPlainLabel ("Attack", { 600, 350, 60, 50 });
    xaddPlainLabel ("Release", { 600, 400, 60, 50 });
    xaddPlainLabel ("Ratio", { 600, 450, 60, 30 });
    xaddPlainLabel ("Comprossor", { 660, 280, 180, 20 });
    for (juce::uint8 p = 0; p < 3; ++p)
        xaddStyledControl (at (COMPRESSOR, p), XDIAL, { 660, 300 + 50 * p, 120, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraInputChannel);
    xaddStyledControl (at (COMPRESSOR, 3), XDIAL, { 660, 450, 120, 30 }, OPTION_DIAL);
    xaddStyledControl (at (COMPRESSOR, READING), XVERTICAL_METER, { 780, 300, 60, 150 }, 0, {}, false, true);
    xaddStyledControl (at (COMPRESSOR, READING), XLED, { 780, 450, 60, 30 }, 0,
                       { { XF_SIZE, 10 }, { XREVERSE, true } }, false);

    const bool hasCompressor = data != nullptr && data->XgetParameterGroup (INPUTS, COMPRESSOR, 0) != nullptr;
    const bool hasReading = hasCompressor && xfindEntry (at (COMPRESSOR, READING)) != nullptr;
    const int top = hasCompressor ? EQ_TOP : EQ_TOP_WITHOUT_COMPRESSOR;

    // The equaliser: module bypass, row labels, caption, then band by band
    // its label and its four controls.
    xaddToggle (at (EQ, BYPASSProcessorControlPanelOstraInputChannel), { 10, top, 60, 20 }, "Bypass");
    xaddPlainLabel ("Band", { 10, top + 20, 60, 20 });
    xaddPlainLabel ("Level", { 10, top + 40, 60, 110 });
    xaddPlainLabel ("Freq", { 10, top + 150, 60, 80 });
    xaddPlainLabel ("BW(Oct)", { 10, top + 230, 60, 80 });
    xaddPlainLabel ("Bypass", { 10, top + 310, 60, 20 });
    xaddPlainLabel ("PEQ", { 70, top, 480, 20 });
    for (int b = 0; b < EQ_BANDSProcessorControlPanelOstraInputChannel; ++b)
    {
        const int x = 70 + 60 * b;
        const auto band = (juce::uint8) b;
        xaddPlainLabel (juce::String (b + 1), { x, top + 20, 60, 20 });
        xaddStyledControl (at (EQ, 0, 0, band), XVERTICAL_SLIDER, { x, top + 40, 60, 110 }, VERTICAL_SIMPLE_SLIDERProcessorControlPanelOstraInputChannel);
        xaddStyledControl (at (EQ, 1, 0, band), XDIAL, { x, top + 150, 60, 80 }, DIALProcessorControlPanelOstraInputChannel);
        xaddStyledControl (at (EQ, 2, 0, band), XDIAL, { x, top + 230, 60, 80 }, DIALProcessorControlPanelOstraInputChannel);
        xaddToggle (at (EQ, 3, 0, band), { x, top + 310, 60, 20 }, {});
    }

    // The shelves stand on the equaliser's rows.
    xaddPlainLabel ("LowShelf", { 550, top + 10, 60, 30 });
    xaddPlainLabel ("HighShelf", { 610, top + 10, 60, 30 });
    const struct { int kind; int x; } shelves[] = { { LOW_SHELF, 550 }, { HIGH_SHELF, 610 } };
    for (const auto& shelf : shelves)
    {
        xaddStyledControl (at (shelf.kind, 0), XVERTICAL_SLIDER, { shelf.x, top + 40, 60, 110 }, VERTICAL_SIMPLE_SLIDERProcessorControlPanelOstraInputChannel);
        xaddStyledControl (at (shelf.kind, 1), XDIAL, { shelf.x, top + 150, 60, 80 }, DIALProcessorControlPanelOstraInputChannel);
        xaddStyledControl (at (shelf.kind, 2), XDIAL, { shelf.x, top + 230, 60, 80 }, DIALProcessorControlPanelOstraInputChannel);
        xaddToggle (at (shelf.kind, BYPASSProcessorControlPanelOstraInputChannel), { shelf.x, top + 310, 60, 20 }, {});
    }

    // The reading column's right edge and 10 more; wider without a reading.
    getViewedComponent()->setSize (hasReading ? 780 + 60 + 10 : 900, top + 330);
}

void XProcessorControlPanelOstra::xbuildCompressorsPage()
{
    for (int h = 0; h < INPUT_CHANNELS; ++h)
    {
        const int x = 20 + 260 * (h % 2);
        const int y = 50 + 240 * (h / 2);
        auto at = [h] (juce::uint8 parameter)
        {
            return XAddress { INPUTS, COMPRESSOR, 0, parameter, (juce::uint8) h, 0 };
        };

        xaddPlainLabel ("CH " + letterOf (h), { x, y, 240, 20 });
        xaddToggle (at (BYPASSProcessorControlPanelOstraInputChannel), { x, y + 20, 60, 20 }, "Bypass");
        xaddPlainLabel ("Threshold", { x, y + 40, 60, 50 });
        xaddPlainLabel ("Attack", { x, y + 90, 60, 50 });
        xaddPlainLabel ("Release", { x, y + 140, 60, 50 });
        xaddPlainLabel ("Ratio", { x, y + 190, 60, 30 });
        xaddPlainLabel ("Comprossor", { x + 60, y + 20, 180, 20 });
        for (juce::uint8 p = 0; p < 3; ++p)
            xaddStyledControl (at (p), XDIAL, { x + 60, y + 40 + 50 * p, 120, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraInputChannel);
        xaddStyledControl (at (3), XDIAL, { x + 60, y + 190, 120, 30 }, OPTION_DIAL);
        xaddStyledControl (at (READING), XVERTICAL_METER, { x + 180, y + 40, 60, 150 }, 0, {}, false, true);
        xaddStyledControl (at (READING), XLED, { x + 180, y + 190, 60, 30 }, 0, { { XF_SIZE, 10 }, { XREVERSE, true } },
                           false);
    }

    // 10 pixels beyond the right edge of block 1 and below block 3's LED.
    getViewedComponent()->setSize (280 + 240 + 10, 290 + 190 + 30 + 10);
}
