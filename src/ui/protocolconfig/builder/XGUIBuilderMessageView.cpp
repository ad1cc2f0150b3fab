/*
 * Places the widgets of the message editor, runs a test message through a temporary engine and
 * draws the resulting bytes field by field. A test fills testBuffer and fieldByteLengths, then
 * lays out again, since the width depends on the number of bytes, and repaints. Painting also
 * relies on the two section positions that the layout stores. For an incoming message, bytes
 * without any field lengths mean that the test did not match.
 */
#include "core/util/XUtilityText.h"
#include "protocols/generic/XGenericMessage.h"
#include "protocols/generic/XGenericMessageDescription.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessage.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageField.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageProcessing.h"

// The layout, the test messages and the drawing of the message editor.

int XGUIBuilderMessage::XgetHeaderHeight() const
{
    // Incoming messages need 20 pixels more for the input line above the byte view. With the 55
    // added in XlayoutComponents, the three byte lines end exactly at the rule above the fields:
    // at 130 for incoming, at 110 for outgoing.
    return isIncoming() ? 100 : 80;
}

int XGUIBuilderMessage::XgetByteViewWidth() const
{
    // Each byte takes 20 pixels, and the 11 extra cells cover the captions on the left and a
    // margin. Up to 39 bytes fit the minimum of 1000; 40 bytes give 1020.
    return juce::jmax (1000, ((int) testBuffer.getSize() + 11) * 20);
}

void XGUIBuilderMessage::XlayoutComponents()
{
    if (layingOut || message == nullptr)
        return;
    // A layout request that arrives while this one is running returns at once, which stops endless
    // recursion. The flag is reset however the method is left.
    const juce::ScopedValueSetter<bool> busy (layingOut, true);
    const bool incoming = isIncoming();

    // The selector and the label share one place; only one is visible, depending on whether the
    // message can be edited.
    directionSelector.setBounds (5, 7, 115, 17);
    directionLabel.setBounds (5, 7, 115, 17);
    directionSelector.setVisible (editable);
    directionLabel.setVisible (! editable);
    idCaption.setBounds (0, 25, 90, 20);
    idLabel.setBounds (90, 25, 50, 20);
    nameCaption.setBounds (140, 5, 300, 20);
    nameEditor.setBounds (140, 25, 300, 20);
    descriptionCaption.setBounds (460, 5, 300, 20);
    descriptionEditor.setBounds (460, 25, 300, 20);
    testButton.setBounds (5, 50, 120, 20);
    testInputEditor.setBounds (190, 50, 810, 20);
    testInputEditor.setVisible (incoming);

    // Field section.
    fieldSectionY = XgetHeaderHeight() + 55;
    addFieldButton.setBounds (30, fieldSectionY, 80, 20);
    addFieldButton.setEnabled (editable);
    typeHeading.setBounds (130, fieldSectionY, 120, 20);
    sourceHeading.setBounds (270, fieldSectionY, 150, 20);
    widthHeading.setBounds (440, fieldSectionY, 70, 20);

    int y = fieldSectionY + 25;
    int widestField = 0;
    for (auto* row : fieldRows)
    {
        // The row is laid out before its size is read, so the sums use its current height and
        // width.
        row->setTopLeftPosition (30, y);
        row->XupdateLayout();
        widestField = juce::jmax (widestField, row->getWidth());
        y += row->getHeight();
    }
    int bottom = y;
    // Needs a second pass because the widest row is known only now. All buttons line up in one
    // column to the right of it; button i belongs to row i.
    for (int i = 0; i < fieldRows.size(); ++i)
    {
        fieldDeleteButtons[i]->setBounds (widestField + 30, fieldRows[i]->getY(), 60, 20);
        fieldDeleteButtons[i]->setEnabled (editable);
    }

    // Processing section, incoming messages only.
    int widestRule = 0;
    addProcessingButton.setVisible (incoming);
    if (incoming)
    {
        processingSectionY = bottom + 25;
        addProcessingButton.setBounds (30, processingSectionY + 5, 140, 20);
        addProcessingButton.setEnabled (editable);
        y = processingSectionY + 5 + 25;
        for (auto* row : processingRows)
        {
            row->setTopLeftPosition (30, y);
            row->XupdateLayout();
            widestRule = juce::jmax (widestRule, row->getWidth());
            y += row->getHeight();
        }
        bottom = y;
    }
    else
    {
        // Tells paint that there is no processing section.
        processingSectionY = -1;
    }
    // An outgoing message keeps its processing rows and only hides them, so they show again if the
    // direction changes back.
    for (int i = 0; i < processingRows.size(); ++i)
    {
        processingRows[i]->setVisible (incoming);
        processingDeleteButtons[i]->setVisible (incoming);
        processingDeleteButtons[i]->setBounds (widestRule + 40, processingRows[i]->getY() + 10, 60, 20);
        processingDeleteButtons[i]->setEnabled (editable);
    }

    // The extra 110 leaves room for the row's left offset and its delete button. A rule row 760
    // wide asks for 870, which the minimum of 1000 already covers.
    int width = juce::jmax (XgetByteViewWidth(), widestField + 110);
    if (incoming)
        width = juce::jmax (width, widestRule + 110);
    XsetLayoutSize (width, bottom + 15);
}

// --- test messages -------------------------------------------------------------------------------

void XGUIBuilderMessage::runTest()
{
    if (isIncoming())
        interpretTest();
    else
        generateTest();
}

void XGUIBuilderMessage::generateTest()
{
    XGenericMessage engine (message);
    testBuffer.reset();
    int sequence = 0;
    engine.XloadMessageParamID (testParameterID, nullptr, juce::var (0), juce::var (0), sequence);
    int length = 0;
    const auto* bytes = engine.XgenerateMessageBuffer (length);
    // The lengths are copied out, because the engine lives only as long as this call and paint
    // needs them later.
    fieldByteLengths.clear();
    for (int i = 0; i < engine.XgetFieldCount(); ++i)
        fieldByteLengths.add (engine.XgetFieldLength (i));
    if (bytes != nullptr && length > 0)
    {
        // testBuffer takes its own copy of the bytes, so drawing does not depend on the engine.
        testBuffer.replaceAll (bytes, (size_t) length);
        XupdateLayout();
        repaint();
    }
}

// Text that is refused leaves the previous test result in place, as the buffer is reset only after
// the check.
void XGUIBuilderMessage::interpretTest()
{
    const auto text = testInputEditor.getText();
    if (! XUtilityText::XisHexByteText (text))
    {
        XshowWarningOkCancelBox ("Value contains non hex data. Proper format shoudl be space separated Hex value \"FF FF FF\"");
        return;
    }
    testBuffer.reset();
    // Each piece between blanks becomes one byte, so "0A ff" gives the two bytes 10 and 255.
    // Doubled blanks produce empty pieces, which are skipped. Only the low eight bits of a piece
    // are kept.
    for (auto& piece : juce::StringArray::fromTokens (text, " \t\r\n", {}))
        if (piece.isNotEmpty())
        {
            const auto byte = (juce::uint8) (piece.getHexValue32() & 0xff);
            testBuffer.append (&byte, 1);
        }

    XGenericMessage engine (message);
    fieldByteLengths.clear();
    // The lengths were cleared just before and are filled only on success. paint takes an empty
    // list as "no match", while the bytes themselves are still drawn.
    if (engine.XinterpretMessageBuffer (testBuffer.getData(), (int) testBuffer.getSize()))
        for (int i = 0; i < engine.XgetFieldCount(); ++i)
            fieldByteLengths.add (engine.XgetFieldLength (i));
    XupdateLayout();
    repaint();
}

// --- drawing -------------------------------------------------------------------------------------

void XGUIBuilderMessage::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (juce::Colour (backgroundColour));
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (juce::Colour (outlineColour));
    g.drawRoundedRectangle (area, 5.0f, 1.0f);

    const bool incoming = isIncoming();
    g.setFont (14.0f);
    g.setColour (juce::Colour (ruleColour));
    // Relies on fieldSectionY from the last layout.
    g.fillRect (10, fieldSectionY - 25, getWidth() - 20, 1);
    g.setColour (juce::Colours::black);
    g.drawText ("Field Definition", 10, fieldSectionY - 24, 300, 20, juce::Justification::centredLeft);
    if (incoming && processingSectionY >= 0)
    {
        g.setColour (juce::Colour (ruleColour));
        g.fillRect (10, processingSectionY - 5, getWidth() - 20, 1);
        g.setColour (juce::Colours::black);
        g.drawText ("UI Processing Actions", 10, processingSectionY - 4, 300, 20, juce::Justification::centredLeft);
    }
    if (incoming)
        g.drawText ("In Buffer :", 130, 50, 60, 20, juce::Justification::centredLeft);

    const int length = (int) testBuffer.getSize();
    if (length == 0)
        return;
    const auto* bytes = static_cast<const juce::uint8*> (testBuffer.getData());
    // Incoming messages start the byte view below the input line, 20 pixels lower.
    const int top = incoming ? 70 : 50;

    g.setColour (juce::Colours::black);
    g.drawText ("Total: " + juce::String (length) + " bytes", 10, 70, 120, 20, juce::Justification::centredLeft);
    g.drawText ("Field # :", 130, top, 60, 20, juce::Justification::centredLeft);
    g.drawText ("ASCII :", 130, top + 20, 60, 20, juce::Justification::centredLeft);
    g.drawText ("Hex :", 130, top + 40, 60, 20, juce::Justification::centredLeft);
    if (incoming)
    {
        const bool matched = ! fieldByteLengths.isEmpty();
        g.setColour (juce::Colour (matched ? matchColour : noMatchColour));
        g.drawText (matched ? "Matching Message Data :" : "Not Match Message Data :", 10, 90, 170, 20,
                    juce::Justification::centredLeft);
    }

    // Adds up the field widths. Lengths of 2 and 3 give blocks from 190 to 230 and from 230 to
    // 290.
    int x = 190;
    for (int i = 0; i < fieldByteLengths.size(); ++i)
    {
        const int fieldWidth = fieldByteLengths[i] * 20;
        g.setColour (i % 2 == 0 ? juce::Colour (evenFieldColour) : juce::Colours::white);
        g.fillRect (x, top + 20, fieldWidth, 40);
        // A field gets a numbered frame only if it has bytes and does not fill the whole message;
        // a single field covering everything shows just its background.
        if (fieldByteLengths[i] > 0 && fieldByteLengths[i] < length)
        {
            g.setColour (juce::Colour (ruleColour));
            g.drawRect (x, top, fieldWidth, 20);
            g.setColour (juce::Colours::black);
            g.drawText (juce::String (i), x, top, fieldWidth, 20, juce::Justification::centred);
        }
        x += fieldWidth;
    }

    // Drawn after the field backgrounds so that the text lies on top. Byte i starts at 195 + 20 *
    // i, 5 pixels inside its cell.
    for (int i = 0; i < length; ++i)
    {
        const int bx = 195 + i * 20;
        // Values from 0x80 up are not ASCII and get a small square instead of a character; the hex
        // line below shows each byte.
        if (bytes[i] < 0x80)
        {
            g.setColour (juce::Colours::black);
            g.drawText (juce::String::charToString ((juce::juce_wchar) bytes[i]), bx, top + 20, 20, 20,
                        juce::Justification::centredLeft);
        }
        else
        {
            g.setColour (juce::Colour (markColour));
            g.fillRect (bx + 2, top + 26, 8, 8);
        }
        g.setColour (juce::Colours::black);
        g.drawText (juce::String::formatted ("%02x", bytes[i]), bx, top + 40, 20, 20, juce::Justification::centredLeft);
    }
}
