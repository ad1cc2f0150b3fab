/*
 * Draws everything on the screen that is not a child widget: section frames, command blocks,
 * coloured marks and the messages as byte cells. Painting reads the copies taken at the last
 * refresh rather than the working copy, so an edit shows here only after a refresh. The order
 * matters, as the block shading and row tints go down before the cells. Child widgets are painted
 * later by JUCE and lie on top.
 */
#include "ui/protocolconfig/XConsole3rdPartyScreen.h"

namespace
{
    const juce::Colour shade { 0x60808080 };              // a block that is not allowed
    const juce::Colour markColour { 0xffff8c00 };         // the marks around the framing widgets

    void frame (juce::Graphics& g, int x, int y, int width, int height)
    {
        g.setColour (juce::Colour (XConsole3rdPartyScreen::XFRAME_COLOUR));
        g.drawRoundedRectangle (juce::Rectangle<int> (x, y, width, height).toFloat(), 5.0f, 1.0f);
    }

    void heading (juce::Graphics& g, const juce::String& text, int x, int y, int width)
    {
        g.setColour (juce::Colour (0xff5d5d5d));
        g.setFont (juce::Font (12.0f));
        g.drawText (text, x, y, width, 15, juce::Justification::centredLeft, true);
    }
}

juce::Rectangle<int> XConsole3rdPartyScreen::XgetCellBounds (int index, bool hasStartByte, int rowY)
{
    // The start byte sits outside the fifteen-column grid, at x 265 - 30 = 235. Later bytes move
    // down by one index, so with a start byte, index 1 takes the first grid cell at 265 and index
    // 16 opens the second row.
    if (hasStartByte && index == 0)
        return { XCELLS_X - XThirdPartyByteCells::XCELL_WIDTH, rowY, XThirdPartyByteCells::XCELL_WIDTH,
                 XThirdPartyByteCells::XCELL_HEIGHT };
    return XThirdPartyByteCells::XcellBounds (hasStartByte ? index - 1 : index, XCELLS_X, rowY);
}

void XConsole3rdPartyScreen::xpaintCommand (juce::Graphics& g, const juce::MemoryBlock& bytes,
                                            const juce::StringArray& tokens, int rowY, const XByteRange& value) const
{
    const int n = (int) bytes.getSize();
    if (n == 0)
        return;
    XByteCellRoles roles;
    roles.startSet = copies.startSet;
    roles.endSet = copies.endSet;
    roles.checkSumSet = copies.checkSumSet;
    // Type 3 takes its place from the message length instead of the stored range, moving one lower
    // when an end byte follows it. For 10 bytes the range is 9 to 10 with an end byte and 10 to 11
    // without.
    if (copies.checkSumType == 3)
    {
        const int at = copies.endSet ? n - 1 : n;
        roles.checkSum = { at, at + 1 };
    }
    else
        roles.checkSum = copies.checkSum;
    // An empty range switches the value marking off, even when a value format is set.
    roles.valueSet = copies.valueFormatSet && value.end > value.first;
    roles.value = value;

    // The token of each body byte above it; the framing bytes have none.
    juce::StringArray texts;
    // The blank entry keeps texts in step with the bytes: with a start byte, the first token
    // belongs to byte index 1.
    if (copies.startSet)
        texts.add ({});
    texts.addArray (tokens);
    const bool start = copies.startSet;
    XThirdPartyByteCells::XpaintCells (g, static_cast<const juce::uint8*> (bytes.getData()), n, texts,
                                       [start, rowY] (int i) { return XgetCellBounds (i, start, rowY); }, roles);
}

void XConsole3rdPartyScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colour (XBACKGROUND));
    const char* const titles[] = { "3rd Party Control Device Config", "3rd Party Control Data Value Format",
                                   "3rd Party Control Commands" };
    for (int i = 0; i < 3; ++i)
    {
        frame (g, 50, XSECTION_TOPS[i], w - 100, XSECTION_HEIGHTS[i]);
        heading (g, titles[i], 55, XSECTION_TOPS[i] + 2, w - 110);
    }

    // The two command blocks: outlined when allowed, shaded when not.
    const int s3 = XSECTION_TOPS[2];
    // With the third section at 265, the write block covers y 375 to 570 and the read block 580 to
    // 925, both inside the section's lower edge at 945.
    const juce::Rectangle<int> writeBlock (60, s3 + XWRITE_BLOCK_TOP, w - 120, XWRITE_BLOCK_HEIGHT);
    const juce::Rectangle<int> readBlock (60, s3 + XREAD_BLOCK_TOP, w - 120, XREAD_BLOCK_HEIGHT);
    for (const auto& [block, allowed] : { std::pair { writeBlock, writeAllowed }, std::pair { readBlock, readAllowed } })
    {
        if (allowed)
            frame (g, block.getX(), block.getY(), block.getWidth(), block.getHeight());
        else
        {
            g.setColour (shade);
            g.fillRoundedRectangle (block.toFloat(), 5.0f);
        }
    }

    // Framing headings and marks.
    g.setColour (juce::Colour (0xff323232));
    g.setFont (juce::Font (15.0f));
    g.drawText ("Message Start Byte", 70, s3 + XBYTE_HEADINGS, 130, 20, juce::Justification::centredLeft, true);
    g.drawText ("Message End Byte", 365, s3 + XBYTE_HEADINGS, 120, 20, juce::Justification::centredLeft, true);
    g.setColour (markColour);
    if (copies.startSet)
        g.drawRect (startByteBox.getBounds().expanded (2), 2);
    if (copies.endSet)
        g.drawRect (endByteBox.getBounds().expanded (2), 2);
    if (copies.checkSumSet)
    {
        g.setColour (XThirdPartyByteCells::XCHECKSUM_COLOUR.withAlpha (0.35f));
        // The tint starts 2 above the row and is 24 high, here y 313 to 337, and is translucent so
        // the background shows through.
        g.fillRect (55, s3 + XROW_2 - 2, w - 110, 24);
    }
    g.setColour (XThirdPartyByteCells::XVALUE_COLOUR.withAlpha (0.35f));
    if (copies.valueFormatSet && copies.writeShown)
        g.fillRect (65, s3 + XWRITE_BLOCK_TOP + XBLOCK_POSITION - 2, w - 130, 24);
    if (copies.valueFormatSet && copies.replyShown)
        g.fillRect (65, s3 + XREAD_BLOCK_TOP + XREAD_POSITION - 2, w - 130, 24);

    // The messages, byte by byte.
    if (writeCheckBox.getToggleState() && copies.writeShown)
        xpaintCommand (g, copies.write, copies.writeTokens, XgetWriteCellsY(), copies.writeValue);
    // One check box governs both the read command and its reply, yet each also needs its own shown
    // flag. The read command gets a default range because its value place is not tracked in the
    // copies.
    if (readCheckBox.getToggleState())
    {
        if (copies.readShown)
            xpaintCommand (g, copies.read, copies.readTokens, XgetReadCellsY(), {});
        if (copies.replyShown)
            xpaintCommand (g, copies.reply, copies.replyTokens, XgetReplyCellsY(), copies.replyValue);
    }
}
