/*
 * Draws a message as pairs of cells, the byte's text above and its hex value below. XpaintCells
 * asks the caller's function for each text cell, derives the hex cell from it and takes the
 * background from the roles; XcellBounds supplies the plain grid position for callers that shift
 * nothing.
 */
#include "ui/protocolconfig/XThirdPartyByteCells.h"

juce::Colour XByteCellRoles::XgetCellColour (int position, int numBytes) const
{
    juce::Colour colour = juce::Colours::transparentBlack;
    // Each later test overwrites the colour, which gives the roles their rank. In a 5-byte message
    // with a value range of 3 to 5, positions 3 and 4 are value cells and 5 keeps the end colour.
    if ((startSet && position == 1) || (endSet && position == numBytes))
        colour = XThirdPartyByteCells::XFRAME_BYTE_COLOUR;
    if (checkSumSet && checkSum.XcontainsPosition (position))
        colour = XThirdPartyByteCells::XCHECKSUM_COLOUR;
    if (valueSet && value.XcontainsPosition (position))
        colour = XThirdPartyByteCells::XVALUE_COLOUR;
    return colour;
}

namespace XThirdPartyByteCells
{
    juce::String XhexText (juce::uint8 byte)
    {
        // Two digits and the terminator fit, as a byte is at most ff.
        char text[4];
        std::snprintf (text, sizeof (text), "%02x", (unsigned) byte);
        return text;
    }

    juce::String XcharacterText (juce::uint8 byte)
    {
        // The blank, 32, is left out because it would draw nothing visible.
        return byte >= 33 && byte <= 126 ? juce::String::charToString ((juce::juce_wchar) byte) : juce::String();
    }

    juce::Rectangle<int> XcellBounds (int index, int x, int y)
    {
        // Index 17 lands in column 2 of row 1, at x + 60 and y + 30.
        return { x + (index % XCELLS_PER_ROW) * XCELL_WIDTH, y + (index / XCELLS_PER_ROW) * XROW_STEP, XCELL_WIDTH,
                 XCELL_HEIGHT };
    }

    void XpaintCells (juce::Graphics& g, const juce::uint8* bytes, int numBytes, const juce::StringArray& texts,
                      const std::function<juce::Rectangle<int> (int)>& textCellOf, const XByteCellRoles& roles)
    {
        if (bytes == nullptr)
            return;
        g.setFont (juce::Font (12.0f));
        for (int i = 0; i < numBytes; ++i)
        {
            const auto textCell = textCellOf (i);
            const auto hexCell = textCell.translated (0, XCELL_HEIGHT);
            // The loop counts from 0, the roles from 1.
            const auto colour = roles.XgetCellColour (i + 1, numBytes);
            if (! colour.isTransparent())
            {
                g.setColour (colour);
                g.fillRect (hexCell);
            }
            g.setColour (juce::Colours::black);
            g.drawText (XhexText (bytes[i]), hexCell, juce::Justification::centred, false);
            if (i < texts.size() && texts[i].isNotEmpty())
            {
                g.setColour (juce::Colours::red);
                g.drawText (texts[i], textCell, juce::Justification::centred, true);
            }
        }
    }
}
