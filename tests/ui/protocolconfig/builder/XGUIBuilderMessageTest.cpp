/*
 * Checks the message editor against messages described in XML: each test builds a message, opens
 * an editor on it, works its buttons, selectors and text boxes, and then compares the message, the
 * rows, the test bytes or the pixels of a snapshot. The editor is handed the message by pointer,
 * so a change made in the widgets is looked for in the message itself, and the message has to
 * outlive the editor. Text commits are made by calling the editor's key handlers directly, without
 * typing into a focused window. One test takes its expected CRC-16 from a Python process, so it
 * needs python3 with crcmod on the machine.
 */
#include "BuilderProtocolFixture.h"
#include "protocols/generic/XGenericProcessProxy.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessage.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageField.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageProcessing.h"

namespace guibuildermessagetest
{

using morixtest::settle;
using Editor = XGUIBuilderMessage;

namespace
{
    // The synchronous notification runs the change handler before this returns, so the result can
    // be checked on the next line without settling.
    void choose (juce::ComboBox& box, int id) { box.setSelectedId (id, juce::sendNotificationSync); }
    // triggerClick only posts the click to the message queue. Without settle() the checks after a
    // press would run before the button's handler has.
    void press (juce::Button& b) { b.triggerClick(); settle(); }

    // Whether a pixel of about the colour is anywhere in the area.
    bool seesColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        // Alpha is not compared, and a pixel outside the image reads as transparent black, so a
        // search for black is meaningful only when the area lies inside the image.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // Each channel may differ by up to 39, which lets antialiased text count. For
                // black that means any pixel with red, green and blue all below 40.
                if (std::abs (p.getRed() - colour.getRed()) < 40 && std::abs (p.getGreen() - colour.getGreen()) < 40
                    && std::abs (p.getBlue() - colour.getBlue()) < 40)
                    return true;
            }
        return false;
    }

    // The CRC-16 that python3-crcmod computes over the bytes with the
    // engine's parameters: reflected polynomial 0x8005, start 0, no final XOR.
    int crcmodCRC16 (const juce::String& hexBytes)
    {
        // The hex digits are pasted into the script as they are, so they must be plain pairs such
        // as 010203fe. The result is the CRC as a number from 0 to 65535, which leaves -1 free to
        // mean that Python could not be started or that the script failed, for example because
        // crcmod is not installed.
        juce::ChildProcess p;
        // crcmod wants the polynomial with its top bit written out, so 0x8005 becomes 0x18005.
        const juce::String script = "import crcmod; f = crcmod.mkCrcFun(0x18005, initCrc=0, rev=True, xorOut=0); "
                                    "print(f(bytes.fromhex('" + hexBytes + "')))";
        if (! p.start (juce::StringArray { "/usr/bin/python3", "-c", script }))
            return -1;
        // Reading to the end of the output waits for the process to finish, so the exit code asked
        // for next is the final one.
        const auto out = p.readAllProcessOutput().trim();
        return p.getExitCode() == 0 ? out.getIntValue() : -1;
    }
}

class BuilderMessage : public BuilderProtocolFixture
{
protected:
    // Opens an editor on the message with the fixture's key and device tables and hooks up the
    // recorder. The editor gets raw pointers throughout, so keep the message alive in the test for
    // as long as the editor is used.
    std::unique_ptr<Editor> editor (XGenericMessageDescription& m, bool editable = true)
    {
        auto e = std::make_unique<Editor> (&m, &testId, &keyNumbers, &keys, &deviceNumbers, &devices, &tables, editable);
        e->XaddComponentListener (&recorder);
        return e;
    }

    static juce::String hex (const juce::MemoryBlock& block)
    {
        // Group size 0 leaves out the spaces, giving a run of lower-case digits such as
        // 48690780ff. Expected strings have to be written the same way.
        return juce::String::toHexString (block.getData(), (int) block.getSize(), 0);
    }

    BuilderRecorder recorder;
};

TEST_F (BuilderMessage, HeaderAndRowsFollowTheMessage)
{
    auto m = message ("<MSG ID=\"6\" NAME=\"Level\" DESC=\"Sets it\" IN_OUT=\"0\">"
                      "<FIELD ID=\"0\" DEFINED_V=\"01\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"/>"
                      "<FIELD ID=\"4\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"/></MSG>");
    auto e = editor (*m);
    EXPECT_EQ (e->idLabel.getText(), "6");
    EXPECT_EQ (e->nameEditor.getText(), "Level");
    EXPECT_EQ (e->descriptionEditor.getText(), "Sets it");
    // Selector ids are the stored direction plus one, because a combo box uses id 0 for no
    // selection: IN_OUT 0 is id 1 and IN_OUT 1 is id 2.
    EXPECT_EQ (e->directionSelector.getSelectedId(), 1);
    EXPECT_EQ (e->testButton.getButtonText(), "Generate Test Message");
    EXPECT_FALSE (e->testInputEditor.isVisible());
    EXPECT_FALSE (e->addProcessingButton.isVisible());
    ASSERT_EQ (e->XgetFieldRows().size(), 2);
    // The title counts rows from 0 and does not use the field's id: the second row is Field 1
    // although its id is 4.
    EXPECT_EQ (e->XgetFieldRows()[1]->XgetFieldTitle(), "Field 1");
    EXPECT_EQ (e->XgetFieldIDs(), juce::Array<int> ({ 0, 4 }));
    EXPECT_EQ (e->XgetFieldDeleteButtons()[0]->findColour (juce::TextButton::buttonColourId), juce::Colour (Editor::deleteColour));

    // Layout: rows at x 30 from 55 + 25 below the 80-pixel header.
    EXPECT_EQ (e->XgetHeaderHeight(), 80);
    EXPECT_EQ (e->addFieldButton.getBounds(), juce::Rectangle<int> (30, 135, 80, 20));
    EXPECT_EQ (e->XgetFieldRows()[0]->getPosition(), juce::Point<int> (30, 160));
    EXPECT_EQ (e->XgetFieldRows()[1]->getY(), 185);
    // The delete buttons stand in one column to the right of the widest row. With a 60-pixel
    // button at widest + 30 its right edge is widest + 90, and a margin of 20 gives the widest +
    // 110 expected for the editor, unless the 1000-pixel minimum is larger.
    const int widest = juce::jmax (e->XgetFieldRows()[0]->getWidth(), e->XgetFieldRows()[1]->getWidth());
    EXPECT_EQ (e->XgetFieldDeleteButtons()[1]->getBounds(), juce::Rectangle<int> (widest + 30, 185, 60, 20));
    EXPECT_EQ (e->getWidth(), juce::jmax (1000, widest + 110));
    // The last row starts at 185 and is 25 high, so the rows end at 210, followed by a margin of
    // 15.
    EXPECT_EQ (e->getHeight(), 210 + 15);

    // Name and description are committed; Escape brings the stored text back.
    e->nameEditor.setText ("Gain");
    e->textEditorReturnKeyPressed (e->nameEditor);
    EXPECT_EQ (m->XgetName(), "Gain");
    e->descriptionEditor.setText ("typed");
    e->textEditorEscapeKeyPressed (e->descriptionEditor);
    EXPECT_EQ (e->descriptionEditor.getText(), "Sets it");

    // Not editable: the direction shows as a label.
    auto ro = editor (*m, false);
    EXPECT_FALSE (ro->directionSelector.isVisible());
    EXPECT_TRUE (ro->directionLabel.isVisible());
    EXPECT_EQ (ro->directionLabel.getText(), "Outgoing Message");
    EXPECT_FALSE (ro->nameEditor.isEnabled());
    EXPECT_FALSE (ro->addFieldButton.isEnabled());
}

TEST_F (BuilderMessage, AddingAndDeletingFields)
{
    // Field type 100 is the checksum itself. CS_REQ on the other field marks it as part of the
    // bytes the checksum covers, which is why its row shows a ticking box.
    auto m = message ("<MSG ID=\"1\" IN_OUT=\"0\"><FIELD ID=\"0\" FIELD_D_TYPE=\"100\" WIDTH=\"1\"/>"
                      "<FIELD ID=\"4\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"10\" WIDTH=\"1\" CS_REQ=\"TRUE\"/></MSG>");
    auto e = editor (*m);
    EXPECT_TRUE (e->XmessageHasChecksum());
    EXPECT_TRUE (e->XgetFieldRows()[1]->checksumToggle.isVisible());

    press (e->addFieldButton);
    ASSERT_EQ (m->XgetFieldCount(), 3);
    // The new id is the last field's id plus one, 4 + 1 = 5, and not the field count, so gaps in
    // the numbering stay and ids remain unique.
    EXPECT_EQ (m->XgetField (2)->XgetID(), 5);
    EXPECT_EQ (e->XgetFieldIDs(), juce::Array<int> ({ 0, 4, 5 }));
    EXPECT_EQ (m->XgetField (2)->XgetDataType(), 1000);
    EXPECT_TRUE (e->XgetFieldRows()[2]->XgetFieldTitle().isEmpty());
    EXPECT_TRUE (recorder.calls.contains ("size"));

    // Deleting the only checksum field: CS_REQ cleared everywhere, toggles hidden.
    press (*e->XgetFieldDeleteButtons()[0]);
    ASSERT_EQ (m->XgetFieldCount(), 2);
    EXPECT_FALSE (e->XmessageHasChecksum());
    EXPECT_FALSE (m->XgetField (0)->XisInChecksum());
    for (auto* row : e->XgetFieldRows())
        EXPECT_FALSE (row->checksumToggle.isVisible());
    EXPECT_EQ (e->XgetFieldIDs(), juce::Array<int> ({ 4, 5 }));
    EXPECT_EQ (e->XgetFieldRows()[0]->XgetFieldTitle(), "Field 1");   // the others keep their titles

    // A new row takes the checksum flag of the message.
    choose (e->XgetFieldRows()[1]->dataSourceSelector, XGUIBuilderMessageField::sourceChecksum);
    EXPECT_TRUE (e->XmessageHasChecksum());
    EXPECT_TRUE (e->XgetFieldRows()[0]->checksumToggle.isVisible());
}

TEST_F (BuilderMessage, DirectionRulesAndRenumbering)
{
    // The ids 3 and 7 have gaps on purpose, and the rule names them in the order 7 3, so that
    // renumbering can be seen to map ids and keep the order of the keys.
    auto m = message ("<MSG ID=\"2\" IN_OUT=\"0\"><FIELD ID=\"3\" IS_SEQUENCE_NUMBER=\"TRUE\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"/>"
                      "<FIELD ID=\"7\" IS_SEQUENCE_NUMBER=\"TRUE\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"/>"
                      "<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"7 3\" VALUE_FIELD=\"7\"/></MSG>");
    auto e = editor (*m);
    // Switching to incoming comes before the rule steps because the button that adds rules is
    // hidden for outgoing messages. The header grows from 80 to 100 pixels to hold the input box,
    // which moves the first row from 160 to 180.
    choose (e->directionSelector, 2);
    EXPECT_EQ (m->XgetInOut(), 1);
    EXPECT_EQ (e->testButton.getButtonText(), "Interpret Test Message");
    EXPECT_EQ (e->XgetHeaderHeight(), 100);
    EXPECT_TRUE (e->testInputEditor.isVisible());
    EXPECT_TRUE (e->addProcessingButton.isVisible());
    for (auto* row : e->XgetFieldRows())
    {
        EXPECT_TRUE (row->incomingSourceSelector.isVisible());
        EXPECT_FALSE (row->dataSourceSelector.isVisible());
    }
    EXPECT_EQ (e->XgetFieldRows()[0]->getY(), 180);

    // Rules: one loaded, one added (the last id + 1), the first deleted.
    ASSERT_EQ (e->XgetProcessingRows().size(), 1);
    // Read from the message instead of being assumed, so the checks below hold whatever id the
    // loaded rule has.
    const int loadedId = m->XgetProcessProxy (0)->XgetID();
    press (e->addProcessingButton);
    ASSERT_EQ (m->XgetProcessProxyCount(), 2);
    EXPECT_EQ (m->XgetProcessProxy (1)->XgetID(), loadedId + 1);
    EXPECT_EQ (e->XgetRuleIDs(), juce::Array<int> ({ loadedId, loadedId + 1 }));
    // Points at the editor's own array, so it must not be used after the editor is gone.
    const auto* rows = &e->XgetProcessingRows();
    EXPECT_EQ ((*rows)[1]->getY(), (*rows)[0]->getBottom());
    EXPECT_EQ (e->XgetProcessingDeleteButtons()[0]->getY(), (*rows)[0]->getY() + 10);

    // Renumbering gives ids 0 and 1 and the rule follows.
    e->XrenumberFields();
    EXPECT_EQ (m->XgetField (0)->XgetID(), 0);
    EXPECT_EQ (m->XgetField (1)->XgetID(), 1);
    EXPECT_EQ (e->XgetFieldIDs(), juce::Array<int> ({ 0, 1 }));
    EXPECT_EQ (m->XgetProcessProxy (0)->XgetKeyFields(), juce::Array<int> ({ 1, 0 }));
    EXPECT_EQ (m->XgetProcessProxy (0)->XgetValueField(), 1);

    // Deleting the first rule leaves the second with its id, loadedId + 1. Rules are not
    // renumbered to close the gap.
    press (*e->XgetProcessingDeleteButtons()[0]);
    ASSERT_EQ (m->XgetProcessProxyCount(), 1);
    EXPECT_EQ (m->XgetProcessProxy (0)->XgetID(), loadedId + 1);
    EXPECT_EQ (e->XgetRuleIDs(), juce::Array<int> ({ loadedId + 1 }));
}

TEST_F (BuilderMessage, AGeneratedMessageShowsItsBytesAndFields)
{
    auto m = message ("<MSG ID=\"0\" IN_OUT=\"0\"><FIELD ID=\"0\" DEFINED_V=\"48 69\" FIELD_D_TYPE=\"0\" WIDTH=\"2\"/>"
                      "<FIELD ID=\"1\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"/>"
                      "<FIELD ID=\"2\" DEFINED_V=\"80 FF\" FIELD_D_TYPE=\"0\" WIDTH=\"2\"/></MSG>");
    auto e = editor (*m);
    EXPECT_EQ (e->XgetByteViewWidth(), 1000);
    press (e->testButton);
    EXPECT_EQ (hex (e->XgetTestBuffer()), "48690780ff");   // the key's default 7
    // The lengths split the five bytes back into fields: 48 69, then 07, then 80 ff. The drawing
    // checks below depend on this split.
    EXPECT_EQ (e->XgetFieldByteLengths(), juce::Array<int> ({ 2, 1, 2 }));
    EXPECT_EQ (e->XgetByteViewWidth(), 1000);

    const auto image = snapshot (*e);
    saveScreenshot (image, "builder_message_generated");
    // Field bands: light blue for field 0, white for field 1, light blue for field 2.
    EXPECT_EQ (image.getPixelAt (191, 108), juce::Colour (Editor::evenFieldColour));
    EXPECT_EQ (image.getPixelAt (231, 108), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (251, 108), juce::Colour (Editor::evenFieldColour));
    // Field number boxes in the field row, a pink mark for 0x80 in the ASCII row.
    EXPECT_EQ (image.getPixelAt (190, 50), juce::Colour (Editor::ruleColour));
    // x 260 is the middle of the fourth byte's column, 250 to 270, which holds 0x80.
    EXPECT_EQ (image.getPixelAt (260, 80), juce::Colour (Editor::markColour));
    EXPECT_TRUE (seesColour (image, { 10, 70, 120, 20 }, juce::Colours::black));   // "Total: 5 bytes"
}

TEST_F (BuilderMessage, ChecksumFieldsMatchTheReferenceComputations)
{
    // The covered field and the checksum field carry the same CS_TYPE. That matters, because a
    // field set to another kind does not feed this checksum.
    auto crc = message ("<MSG ID=\"0\" IN_OUT=\"0\"><FIELD ID=\"0\" DEFINED_V=\"01 02 03 FE\" FIELD_D_TYPE=\"0\" WIDTH=\"4\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
                        "<FIELD ID=\"1\" FIELD_D_TYPE=\"100\" WIDTH=\"2\" CS_TYPE=\"2\"/></MSG>");
    auto e = editor (*crc);
    press (e->testButton);
    const int expected = crcmodCRC16 ("010203fe");
    // Stops here if the reference is unavailable, as comparing against -1 would report a wrong
    // checksum instead of the real cause.
    ASSERT_GE (expected, 0) << "python3-crcmod did not answer";
    // The CRC is expected high byte first, padded to four digits so that a small value still fills
    // both bytes.
    EXPECT_EQ (hex (e->XgetTestBuffer()), "010203fe" + juce::String::toHexString (expected).paddedLeft ('0', 4));

    auto x = message ("<MSG ID=\"0\" IN_OUT=\"0\"><FIELD ID=\"0\" DEFINED_V=\"0A 0B 0C\" FIELD_D_TYPE=\"0\" WIDTH=\"3\" CS_REQ=\"TRUE\" CS_TYPE=\"3\"/>"
                      "<FIELD ID=\"1\" FIELD_D_TYPE=\"100\" WIDTH=\"1\" CS_TYPE=\"3\"/></MSG>");
    auto ex = editor (*x);
    press (ex->testButton);
    // 0a ^ 0b is 01, and 01 ^ 0c is 0d, so the whole frame is 0a0b0c0d.
    EXPECT_EQ (hex (ex->XgetTestBuffer()), "0a0b0c" + juce::String::toHexString (0x0a ^ 0x0b ^ 0x0c).paddedLeft ('0', 2));
}

// A field ticked into the checksum feeds the message's kind of checksum: the
// row offers no choice of a field's own CS_TYPE, and a field left at the
// normal sum would be missing from a CRC-16 or XOR checksum. The frames are
// worked by hand over the bytes 61 62 63 (sum 0x126, XOR 0x60, CRC-16 0x9738).
TEST_F (BuilderMessage, AFieldTickedIntoTheChecksumFeedsTheMessagesChecksumType)
{
    struct Case { int type, width; const char* frame; };
    // The plain sum 0x126 is cut to its low byte 0x26 for a width of one. Type 1 starts from that
    // byte too: 38 mod 96 + 32 = 70 = 0x46, whereas the uncut sum 294 would give 6 + 32 = 0x26.
    const Case cases[] = {
        { 0, 1, "61626326" },
        { 1, 1, "61626346" },   // 0x26 mod 96 + 32
        { 2, 2, "6162639738" },
        { 3, 1, "61626360" },
    };
    for (const auto& c : cases)
    {
        const juce::String type (c.type);
        auto m = message ("<MSG ID=\"0\" IN_OUT=\"0\"><FIELD ID=\"0\" DEFINED_V=\"61 62 63\" FIELD_D_TYPE=\"0\" WIDTH=\"3\"/>"
                          "<FIELD ID=\"1\" FIELD_D_TYPE=\"100\" WIDTH=\"" + juce::String (c.width) + "\" CS_TYPE=\"" + type + "\"/></MSG>");
        auto e = editor (*m);
        auto* row = e->XgetFieldRows()[0];
        ASSERT_TRUE (row->checksumToggle.isVisible()) << c.type;
        press (row->checksumToggle);
        EXPECT_TRUE (m->XgetField (0)->XisInChecksum()) << c.type;
        // The field's XML has no CS_TYPE, so the value seen here was set by ticking the box.
        EXPECT_EQ (m->XgetField (0)->XgetChecksumType(), c.type);
        press (e->testButton);
        EXPECT_EQ (hex (e->XgetTestBuffer()), c.frame) << c.type;

        // Ticked off, the field is out of the checksum again.
        press (row->checksumToggle);
        press (e->testButton);
        EXPECT_EQ (hex (e->XgetTestBuffer()).substring (0, 6), "616263") << c.type;
        // With nothing covered, the sum, CRC and XOR are all zero. Type 1 still adds its offset, 0
        // mod 96 + 32 = 0x20, so its byte is never zero.
        EXPECT_EQ (hex (e->XgetTestBuffer()).substring (6), c.type == 1 ? "20" : juce::String::repeatedString ("00", c.width))
            << c.type;
    }
}

TEST_F (BuilderMessage, InterpretingTypedBytes)
{
    auto m = message ("<MSG ID=\"9\" IN_OUT=\"1\"><FIELD ID=\"0\" VALIDATE=\"TRUE\" IS_SEQUENCE_NUMBER=\"TRUE\" DEFINED_V=\"AA\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"/>"
                      "<FIELD ID=\"1\" IS_SEQUENCE_NUMBER=\"TRUE\" FIELD_D_TYPE=\"11\" WIDTH=\"2\"/></MSG>");
    auto e = editor (*m);

    e->testInputEditor.setText ("GG 01");
    press (e->testButton);
    // Input that is not hex is refused as a whole: one box appears and the buffer stays empty,
    // even though 01 alone would parse.
    EXPECT_EQ (boxes, juce::StringArray ({ "Value contains non hex data. Proper format shoudl be space separated Hex value \"FF FF FF\"" }));
    EXPECT_EQ (e->XgetTestBuffer().getSize(), 0u);

    e->testInputEditor.setText ("FF 0A");
    press (e->testButton);
    EXPECT_EQ (hex (e->XgetTestBuffer()), "ff0a");
    // FF fails the validated value AA of field 0. The typed bytes are kept for display, but no
    // field lengths are given, so no field numbers are drawn either.
    EXPECT_TRUE (e->XgetFieldByteLengths().isEmpty());
    auto image = snapshot (*e);
    saveScreenshot (image, "builder_message_not_matched");
    EXPECT_TRUE (seesColour (image, { 10, 90, 170, 20 }, juce::Colour (Editor::noMatchColour)));
    // The field number row is at y 70 here and at 50 for an outgoing message, because the incoming
    // header is 20 pixels taller.
    EXPECT_NE (image.getPixelAt (190, 70), juce::Colour (Editor::ruleColour));   // no field numbers

    e->testInputEditor.setText ("AA 01 02");
    press (e->testButton);
    EXPECT_EQ (e->XgetFieldByteLengths(), juce::Array<int> ({ 1, 2 }));
    image = snapshot (*e);
    saveScreenshot (image, "builder_message_interpreted");
    EXPECT_TRUE (seesColour (image, { 10, 90, 170, 20 }, juce::Colour (Editor::matchColour)));
    // Also makes sure that the mismatch text of the previous attempt has been cleared.
    EXPECT_FALSE (seesColour (image, { 10, 90, 170, 20 }, juce::Colour (Editor::noMatchColour)));
    EXPECT_EQ (image.getPixelAt (190, 70), juce::Colour (Editor::ruleColour));
}

TEST_F (BuilderMessage, TheByteViewWidensWithALongBuffer)
{
    juce::String defined;
    for (int i = 0; i < 50; ++i)
        defined << "41 ";
    auto m = message ("<MSG ID=\"0\" IN_OUT=\"0\"><FIELD ID=\"0\" DEFINED_V=\"" + defined.trim()
                      + "\" FIELD_D_TYPE=\"0\" WIDTH=\"50\"/></MSG>");
    auto e = editor (*m);
    press (e->testButton);
    ASSERT_EQ (e->XgetTestBuffer().getSize(), 50u);
    // The view needs 20 pixels for each byte plus 11 columns: 61 * 20 = 1220. The five-byte
    // message above would need only 320 and stays at 1000.
    EXPECT_EQ (e->XgetByteViewWidth(), (50 + 11) * 20);
    EXPECT_EQ (e->getWidth(), (50 + 11) * 20);
}

} // namespace guibuildermessagetest
