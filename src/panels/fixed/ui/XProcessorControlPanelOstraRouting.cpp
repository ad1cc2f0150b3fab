// The routing pages: input select (kinds 0 and 15), mixer (kind 1) and
// output select (kind 2). Each is a grid of toggle buttons, one per
// crosspoint of a matrix mixer of the device (rows are its "C", columns its
// "A"), bound to the crosspoint's "Connect/Mute" parameter (P 5), with
// captions and numbers for blocks of rows and columns, and level meters for
// the rows of the input select and the columns of the output select.
#include "panels/XControlBaseComponent.h"
#include "panels/fixed/ui/XProcessorControlPanelOstra.h"

namespace
{
    enum KindProcessorControlPanelOstraRouting { METER = 10, MIXER = 11 };
    constexpr juce::uint8 CONNECT = 5;   // P of a crosspoint's "Connect/Mute"

    // Grid geometry: a row is 41 pixels, a column 61, and each block of rows
    // or columns after the first stands 19 pixels further on.
    constexpr int FIRST_ROW_Y = 77, ROW_PITCH = 41, FIRST_COLUMN_X = 131, COLUMN_PITCH = 61, BLOCK_GAP = 19;

    // A block of rows or columns: its caption, how many it holds and the
    // number its first row or column shows.
    struct Block
    {
        const char* caption;
        int count;
        int firstNumber;
    };

    using Axis = std::vector<Block>;

    int countOf (const Axis& axis)
    {
        int n = 0;
        for (const auto& b : axis)
            n += b.count;
        return n;
    }

    // Where row or column i stands from the first one's position.
    int positionOf (const Axis& axis, int i, int first, int pitch)
    {
        int gaps = 0;
        for (int rest = i; gaps < (int) axis.size() && rest >= axis[(size_t) gaps].count; ++gaps)
            rest -= axis[(size_t) gaps].count;
        return first + pitch * i + BLOCK_GAP * gaps;
    }
}

struct XProcessorControlPanelOstra::XRoutingGrid
{
    int direction;
    juce::uint8 mixerIndex;
    Axis rows, columns;
    juce::Rectangle<int> content;
};

namespace
{
    using Grid = XProcessorControlPanelOstra::XRoutingGrid;

    const Grid inputSelectFirst { 0, 0,
                                  { { "Analog Input", 4, 1 }, { "AES Input", 4, 1 }, { "Dante Input", 16, 1 } },
                                  { { "Send To Input", 4, 1 }, { "Direct To Mixer", 4, 5 } },
                                  { 0, 0, 777, 1118 } };

    // Sources 5 and 6 are AES 1 and 2, sources 7 and 8 USB 1 and 2.
    const Grid inputSelectSecond { 0, 0,
                                   { { "Analog Input", 4, 1 }, { "AES Input", 2, 1 }, { "USB Input", 2, 1 },
                                     { "Dante Input", 16, 1 } },
                                   { { "Send To Input", 4, 1 }, { "Direct To Mixer", 4, 5 } },
                                   { 0, 0, 777, 1118 } };

    const Grid mixer { 1, 0,
                       { { "Input", 4, 1 }, { "Direct Channel", 4, 5 } },
                       { { "Routing To Output Channel", 8, 1 }, { "Direct To Output Routing", 4, 9 } },
                       { 0, 0, 903, 444 } };

    const Grid outputSelect { 1, 1,
                              { { "Output Channel", 8, 1 }, { "Direct Channel", 4, 9 } },
                              { { "Routing To Physical Output", 8, 1 }, { "Dante Output", 16, 1 } },
                              { 0, 0, 1635, 732 } };

    const juce::String darkGreyProcessorControlPanelOstraRouting ("DarkGrey"), whiteSmoke ("WhiteSmoke");
}

void XProcessorControlPanelOstra::xaddCaption (const juce::String& text, juce::Rectangle<int> bounds)
{
    auto caption = std::make_unique<juce::Label>();
    caption->setText (text, juce::dontSendNotification);
    caption->setColour (juce::Label::backgroundColourId, juce::Colour (0xff8a8a8a));
    caption->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    caption->setFont (juce::Font (16.0f, juce::Font::plain));
    caption->setJustificationType (juce::Justification::centred);
    caption->setBounds (bounds);
    caption->setVisible (true);
    getViewedComponent()->addChildComponent (caption.get());
    views.push_back (std::move (caption));
}

void XProcessorControlPanelOstra::xbuildRoutingGrid (const XRoutingGrid& grid, std::vector<int>& rowYs,
                                                     std::vector<int>& columnXs)
{
    for (int r = 0; r < countOf (grid.rows); ++r)
        rowYs.push_back (positionOf (grid.rows, r, FIRST_ROW_Y, ROW_PITCH));
    for (int c = 0; c < countOf (grid.columns); ++c)
        columnXs.push_back (positionOf (grid.columns, c, FIRST_COLUMN_X, COLUMN_PITCH));

    size_t first = 0;
    for (const auto& block : grid.rows)
    {
        xaddCaption (block.caption, { 5, rowYs[first], 84, block.count * ROW_PITCH - 1 });
        for (int i = 0; i < block.count; ++i)
            xaddCaption (juce::String (block.firstNumber + i), { 90, rowYs[first + (size_t) i], 40, 40 });
        first += (size_t) block.count;
    }
    first = 0;
    for (const auto& block : grid.columns)
    {
        xaddCaption (block.caption, { columnXs[first], 0, block.count * COLUMN_PITCH - 1, 35 });
        for (int i = 0; i < block.count; ++i)
            xaddCaption (juce::String (block.firstNumber + i), { columnXs[first + (size_t) i], 36, 60, 40 });
        first += (size_t) block.count;
    }

    // One button per crosspoint that the mixer holds, row by row.
    const XProperties button { { XBUTTON_OFF_COLOR, darkGreyProcessorControlPanelOstraRouting }, { XCOMP_COLOR, "Green" },
                               { XBORDER_COLOR, whiteSmoke }, { XREVERSE, true } };
    for (size_t r = 0; r < rowYs.size(); ++r)
        for (size_t c = 0; c < columnXs.size(); ++c)
            xaddControl ({ grid.direction, MIXER, grid.mixerIndex, CONNECT, (juce::uint8) r, (juce::uint8) c },
                         { XTOGGLE_BUTTON, { columnXs[c], rowYs[r], 60, 40 }, 10, button });
}

void XProcessorControlPanelOstra::XbuildInputSelectPage (int kind)
{
    if (data == nullptr)
        return;
    const Grid& grid = kind == 15 ? inputSelectSecond : inputSelectFirst;
    std::vector<int> rowYs, columnXs;
    xbuildRoutingGrid (grid, rowYs, columnXs);

    // A level meter beside each source, while the inputs' meter group has one.
    for (size_t r = 0; r < rowYs.size(); ++r)
        xaddControl ({ 0, METER, 0, 0, (juce::uint8) r, 0 },
                     { XHORIZONTAL_PEAK_METER, { 647, rowYs[r], 120, 40 }, 0,
                       { { XCOMP_COLOR, darkGreyProcessorControlPanelOstraRouting }, { XBORDER_COLOR, whiteSmoke }, { XMETER_TYPE, 4 } }, false, true });

    getViewedComponent()->setBounds (grid.content);
}

void XProcessorControlPanelOstra::XbuildMixerPage()
{
    if (data == nullptr)
        return;
    std::vector<int> rowYs, columnXs;
    xbuildRoutingGrid (mixer, rowYs, columnXs);
    getViewedComponent()->setBounds (mixer.content);
}

void XProcessorControlPanelOstra::XbuildOutputSelectPage()
{
    if (data == nullptr)
        return;
    std::vector<int> rowYs, columnXs;
    xbuildRoutingGrid (outputSelect, rowYs, columnXs);

    // A level meter under each output, while the outputs' meter group has one.
    for (size_t c = 0; c < columnXs.size(); ++c)
        xaddControl ({ 1, METER, 0, 0, (juce::uint8) c, 0 },
                     { XVERTICAL_PEAK_METER, { columnXs[c], 592, 60, 120 }, 0,
                       { { XCOMP_COLOR, darkGreyProcessorControlPanelOstraRouting }, { XBORDER_COLOR, whiteSmoke } }, false, true });

    getViewedComponent()->setBounds (outputSelect.content);
}
