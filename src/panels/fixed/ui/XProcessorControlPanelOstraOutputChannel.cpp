// The output channel page (kind 7): the user settings of one output, bound
// to the outputs' user groups only (the factory groups holding the installed
// speaker tuning have no control here): level, delay and mute; "Magic
// Settings" with two high shelves and two all-pass filters; "System
// Settings" with a four-band equaliser, two low and two more high shelves.
// Missing groups leave their places empty; the rest keeps its position.
#include "panels/XControlBaseComponent.h"
#include "panels/fixed/ui/XProcessorControlPanelOstra.h"

namespace
{
    // These numbers go into XAddress as the kind and select the parameter group, hence the gaps;
    // renumbering them would bind the controls to other groups.
    enum KindProcessorControlPanelOstraOutputChannel { GAIN = 0, MUTE = 1, DELAY = 3, LOW_SHELF = 4, HIGH_SHELF = 5, EQ = 6, ALLPASS = 15 };

    constexpr int OUTPUTS = 1;
    constexpr int OUTPUT_CHANNELS = 8;
    constexpr int EQ_BANDSProcessorControlPanelOstraOutputChannel = 4;
    constexpr juce::uint8 BYPASSProcessorControlPanelOstraOutputChannel = 61;
    // The all-pass has two dials, parameters 0 and 1, and its bypass follows as 2, while the
    // shelves and the equaliser module use 61.
    constexpr juce::uint8 ALLPASS_BYPASS = 2;

    // These are values for the type argument, not object ids: the horizontal type is given to
    // XDIAL objects as well as to sliders.
    constexpr int DIALProcessorControlPanelOstraOutputChannel = 1, VERTICAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputChannel = 9, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputChannel = 10;
}

void XProcessorControlPanelOstra::xbuildOutputChannelPage()
{
    // A lambda cannot capture a member by its name, so the channel is copied into a local first.
    const auto ch = channel;
    // The order here is kind, index, parameter, whereas the input page's helper takes the
    // parameter before the index. Both are juce::uint8, so a call copied from there compiles and
    // binds to the wrong entry.
    auto at = [ch] (int kind, juce::uint8 index, juce::uint8 parameter, juce::uint8 band = 0)
    {
        return XAddress { OUTPUTS, kind, index, parameter, ch, band };
    };

    // The count is fixed at eight here and does not come from xgetOutputCount.
    xaddChannelButtons (OUTPUT_CHANNELS, OUTPUTS);

    // Left column.
    xaddPlainLabel ("Gain", { 10, 280, 60, 50 });
    xaddStyledControl (at (GAIN, 0, 0), XHORIZONTAL_SLIDER, { 70, 280, 120, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputChannel);
    xaddPlainLabel ("Delay", { 10, 330, 60, 50 });
    xaddStyledControl (at (DELAY, 0, 0), XDIAL, { 70, 330, 120, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputChannel);
    xaddPlainLabel ("Mute", { 10, 380, 60, 30 });
    // The output's mute is in group index 0; the input page addresses its mute with index 1.
    xaddToggle (at (MUTE, 0, 0), { 70, 380, 120, 30 }, {});

    // "Magic Settings": two high shelves, then two all-pass filters.
    xaddPlainLabel ("Magic Settings", { 200, 280, 530, 20 });
    // This label column serves both high shelves: its rows at 320, 370, 420 and 470 must match the
    // y values in the loop below.
    xaddPlainLabel ("Level", { 200, 320, 60, 50 });
    xaddPlainLabel ("Freq", { 200, 370, 60, 50 });
    xaddPlainLabel ("BW(Oct)", { 200, 420, 60, 50 });
    xaddPlainLabel ("Bypass", { 200, 470, 60, 20 });
    xaddPlainLabel ("HighHelf-A", { 260, 300, 100, 20 });
    xaddPlainLabel ("HighHelf-B", { 360, 300, 100, 20 });
    // Index 0 is shelf A at x = 260, index 1 is shelf B at x = 360. The same kind continues with
    // indexes 2 and 3 under "System Settings".
    for (juce::uint8 index = 0; index < 2; ++index)
    {
        const int x = 260 + 100 * index;
        xaddStyledControl (at (HIGH_SHELF, index, 0), XVERTICAL_SLIDER, { x, 320, 100, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputChannel);
        xaddStyledControl (at (HIGH_SHELF, index, 1), XDIAL, { x, 370, 100, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputChannel);
        xaddStyledControl (at (HIGH_SHELF, index, 2), XDIAL, { x, 420, 100, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputChannel);
        xaddToggle (at (HIGH_SHELF, index, BYPASSProcessorControlPanelOstraOutputChannel), { x, 470, 100, 20 }, {});
    }
    // An all-pass has no level, so its frequency stands at 320, the height of the shelves' level,
    // and its bypass is one row higher than theirs.
    xaddPlainLabel ("Freq", { 470, 320, 60, 50 });
    xaddPlainLabel ("BW(Oct)", { 470, 370, 60, 50 });
    xaddPlainLabel ("Bypass", { 470, 420, 60, 20 });
    xaddPlainLabel ("All Pass-A", { 530, 300, 100, 20 });
    xaddPlainLabel ("All Pass-B", { 630, 300, 100, 20 });
    for (juce::uint8 index = 0; index < 2; ++index)
    {
        const int x = 530 + 100 * index;
        // Parameter 0 is the frequency here and 1 the bandwidth; for a shelf 0 is the level and
        // the other two follow.
        xaddStyledControl (at (ALLPASS, index, 0), XDIAL, { x, 320, 100, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputChannel);
        xaddStyledControl (at (ALLPASS, index, 1), XDIAL, { x, 370, 100, 50 }, HORIZONTAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputChannel);
        xaddToggle (at (ALLPASS, index, ALLPASS_BYPASS), { x, 420, 100, 20 }, {});
    }

    // "System Settings": the equaliser's bands 0 to 3, then the shelves.
    xaddPlainLabel ("System Settings", { 10, 500, 660, 20 });
    // This bypasses the equaliser module and is addressed with band 0; the bypass of a single band
    // is parameter 3, added in the loop below.
    xaddToggle (at (EQ, 0, BYPASSProcessorControlPanelOstraOutputChannel), { 10, 520, 60, 20 }, "Bypass");
    xaddPlainLabel ("Band", { 10, 540, 60, 20 });
    xaddPlainLabel ("Level", { 10, 560, 60, 110 });
    xaddPlainLabel ("Freq", { 10, 670, 60, 80 });
    xaddPlainLabel ("BW(Oct)", { 10, 750, 60, 80 });
    xaddPlainLabel ("Bypass", { 10, 830, 60, 20 });
    xaddPlainLabel ("PEQ", { 70, 520, 240, 20 });
    // Four columns of 60 pixels fill x = 70 to 310, exactly where the shelves' label column
    // begins. A fifth band would cover it.
    for (int b = 0; b < EQ_BANDSProcessorControlPanelOstraOutputChannel; ++b)
    {
        const int x = 70 + 60 * b;
        const auto band = (juce::uint8) b;
        // Bands are counted from 1 on the page and from 0 in the address, so the column headed "4"
        // is bound to band 3.
        xaddPlainLabel (juce::String (b + 1), { x, 540, 60, 20 });
        xaddStyledControl (at (EQ, 0, 0, band), XVERTICAL_SLIDER, { x, 560, 60, 110 }, VERTICAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputChannel);
        xaddStyledControl (at (EQ, 0, 1, band), XDIAL, { x, 670, 60, 80 }, DIALProcessorControlPanelOstraOutputChannel);
        xaddStyledControl (at (EQ, 0, 2, band), XDIAL, { x, 750, 60, 80 }, DIALProcessorControlPanelOstraOutputChannel);
        xaddToggle (at (EQ, 0, 3, band), { x, 830, 60, 20 }, {});
    }

    // The rows repeat those of the equaliser, so that levels, dials and bypasses of both line up
    // across the section.
    xaddPlainLabel ("Level", { 310, 560, 60, 110 });
    xaddPlainLabel ("Freq", { 310, 670, 60, 80 });
    xaddPlainLabel ("BW(Oct)", { 310, 750, 60, 80 });
    xaddPlainLabel ("Bypass", { 310, 830, 60, 20 });
    // The high shelves start at index 2 because 0 and 1 are already bound under "Magic Settings";
    // reusing those would give one filter two sets of controls. The low shelves appear only here
    // and start at 0.
    const struct { const char* caption; int kind; juce::uint8 index; } shelves[] = {
        { "LowShelf-A", LOW_SHELF, 0 }, { "LowShelf-B", LOW_SHELF, 1 },
        { "HighShelf-A", HIGH_SHELF, 2 }, { "HighShelf-B", HIGH_SHELF, 3 },
    };
    // Shelves have no band number, so a caption is 40 high and takes the place of both the "PEQ"
    // and the band row.
    for (int s = 0; s < 4; ++s)
        xaddPlainLabel (shelves[s].caption, { 370 + 60 * s, 520, 60, 40 });
    for (int s = 0; s < 4; ++s)
    {
        const int x = 370 + 60 * s;
        const auto& shelf = shelves[s];
        // Kind and index both come from the table: s = 2 gives high shelf index 2 at x = 490.
        xaddStyledControl (at (shelf.kind, shelf.index, 0), XVERTICAL_SLIDER, { x, 560, 60, 110 }, VERTICAL_SIMPLE_SLIDERProcessorControlPanelOstraOutputChannel);
        xaddStyledControl (at (shelf.kind, shelf.index, 1), XDIAL, { x, 670, 60, 80 }, DIALProcessorControlPanelOstraOutputChannel);
        xaddStyledControl (at (shelf.kind, shelf.index, 2), XDIAL, { x, 750, 60, 80 }, DIALProcessorControlPanelOstraOutputChannel);
        xaddToggle (at (shelf.kind, shelf.index, BYPASSProcessorControlPanelOstraOutputChannel), { x, 830, 60, 20 }, {});
    }

    // 10 pixels below the equaliser's "Bypass" row.
    getViewedComponent()->setSize (830, 830 + 20 + 10);
}
