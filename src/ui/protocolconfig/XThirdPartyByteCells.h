#pragma once
#include "core/Juce.h"

// Positions first to end (exclusive), counted from 1; empty when end <= first.
struct XByteRange
{
    int first = 0;
    int end = 0;
    bool XcontainsPosition (int position) const { return position >= first && position < end; }
};

// The roles that colour the cells of a drawn 3rd-party message.
struct XByteCellRoles
{
    bool startSet = false;    // the first byte is the start byte
    bool endSet = false;      // the last byte is an end byte
    bool checkSumSet = false;
    XByteRange checkSum;      // used when checkSumSet
    bool valueSet = false;
    XByteRange value;         // used when valueSet

    // The background of the cell at the position of an n-byte message: the
    // frame-byte colour, then the checksum colour, then the value colour, a
    // later role winning; transparent for a plain byte.
    juce::Colour XgetCellColour (int position, int numBytes) const;
};

// The drawing of messages as byte cells, shared by the 3rd-party control
// screen and its test screen: 30 x 14 cells, fifteen to a row, rows 30 apart;
// above each cell's "%02x" (black) the byte's text in red.
namespace XThirdPartyByteCells
{
    constexpr int XCELL_WIDTH = 30;
    constexpr int XCELL_HEIGHT = 14;
    constexpr int XCELLS_PER_ROW = 15;
    constexpr int XROW_STEP = 30;
    const juce::Colour XFRAME_BYTE_COLOUR { 0xff90ee90 };   // light green
    const juce::Colour XCHECKSUM_COLOUR { 0xffffd700 };     // gold
    const juce::Colour XVALUE_COLOUR { 0xff87cefa };        // light sky blue

    // "%02x".
    juce::String XhexText (juce::uint8 byte);
    // The character of a printable byte (33 to 126), else empty.
    juce::String XcharacterText (juce::uint8 byte);

    // The text row's cell of byte i when the cells start at (x, y) and no
    // cell is shifted; the hex row lies XCELL_HEIGHT below it.
    juce::Rectangle<int> XcellBounds (int index, int x, int y);

    // Draws the cells; texts gives the red text of each byte (one entry a
    // byte, missing entries draw none).
    void XpaintCells (juce::Graphics& g, const juce::uint8* bytes, int numBytes, const juce::StringArray& texts,
                      const std::function<juce::Rectangle<int> (int)>& textCellOf, const XByteCellRoles& roles);
}
