/*
 * Tests a whole protocol description as an XML round trip. The tests parse a DEFINITION, load it,
 * check fields and links, and mostly write it out again to read it back with reread. Loading has
 * to end with pointers resolved inside the description itself: process messages, out messages and
 * string tables refer to its own records, also after XcopyTo. Where log lines matter, a LogCapture
 * is created before the load. XfirstDescriptionDifference returns an empty text when two
 * descriptions agree, and the last test makes sure it notices single changes.
 */
#include "protocols/generic/XGenericProtocolDescription.h"
#include "GenericProtocolFixture.h"
#include "GenericRecordTestSupport.h"
#include "support/GenericProtocolCompare.h"
#include <cstring>
#include <functional>

namespace genericprotocoldescriptiontest
{

namespace
{
    // A failed parse is recorded with the parser's message, but null is still returned. The
    // callers dereference the result at once, so they must pass well-formed text.
    std::unique_ptr<juce::XmlElement> parse (const std::string& text)
    {
        juce::String error;
        auto element = XUtility::XreadXmlData (text.data(), text.size(), "test", error);
        EXPECT_NE (element, nullptr) << error;
        return element;
    }

    // The result starts in the middle of a tag: the description writes its attributes, the closing
    // > and its children, while the element name, the ID and the end tag belong to the caller.
    std::string written (const XGenericProtocolDescription& d)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (d.XwriteXML (out));
        return out.toString().toStdString();
    }

    // The description read back from what it writes, inside a DEFINITION.
    void reread (const XGenericProtocolDescription& d, XGenericProtocolDescription& into)
    {
        // Supplies the part of the element that the writer leaves to its caller. The written text
        // starts with a space, so it can follow the ID directly.
        auto element = parse ("<DEFINITION ID=\"1\"" + written (d) + "\n</DEFINITION>");
        into.XloadXML (*element);
    }

    std::vector<int> bytesOf (const juce::MemoryBlock& block)
    {
        std::vector<int> result;
        // The cast to uint8 matters where char is signed: byte 0xff would otherwise arrive as -1
        // instead of 255.
        for (size_t i = 0; i < block.getSize(); ++i)
            result.push_back ((int) (juce::uint8) block[i]);
        return result;
    }

    // A protocol with every kind of child, out of file order on purpose.
    const std::string fullProtocol =
        "<DEFINITION ID=\"2000100\" NAME=\"P\" TRANSPORT=\"1\" REMOTE_PORT=\"3100\" LOCAL_UDP_PORT=\"3101\""
        " NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"3102\" FRAME_TYPE=\"1\" START_BYTES=\"02\" STOP_BYTES=\"0d 0A\""
        " PROCESS_MESSAGE_ID_LIST=\"5 99 5\" YV_SPECIAL_HANDLE=\"TRUE\">"
        "<msg ID=\"5\" NAME=\"Gain\" DESC=\"Set &amp; read gain\" IN_OUT=\"1\" LOOKUP_TABLE=\"3\">"
        "<FIELD FIELD_D_TYPE=\"2\" STRING_LOOKUP_TABLE=\"7\"/></msg>"
        "<MSG ID=\"6\" DESC=\"Poll\" IN_OUT=\"0\"/>"
        "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"6\" PERIODIC_TIME=\"1000\"/></TCP_PERIODIC_MESSAGE>"
        "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"5\" MSG_SEND_GAP=\"50\"/><ANY MESSAGE_ID=\"42\"/></TCP_START_MESSAGE>"
        "<VALUE_TABLE TABLE_ID=\"3\" NUM_DECIMAL=\"1\"><ENTRY DSP=\"0\" UI=\"0\" DS=\"-inf\"/></VALUE_TABLE>"
        "<STRING_TO_INT_TABLE TABLE_ID=\"7\"><ENTRY DSP_STR=\"ON\" DSP_INT=\"1\"/></STRING_TO_INT_TABLE>"
        "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"1\" NAME=\"Command\" DEFAULT=\"20 20 20 20\"/>"
        "<KEY_PARAM_ID NAME=\"no id\"/>"
        "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Device ID (1-16)\" DEFAULT=\"1\"/>"
        "</DEFINITION>";
}

TEST (XGenericProtocolDescription, an_element_without_protocol_attributes_reads_as_tcp_without_framing)
{
    XGenericProtocolDescription d;
    EXPECT_TRUE (d.XgetTCPKeep()) << "construction default";
    EXPECT_EQ (d.XgetFrameType(), 4);
    EXPECT_EQ (d.XgetLengthStart(), -1);

    // The constructed values and those of an empty element differ. Reading replaces TCP keep true
    // with false, frame type 4 with 0 and length start -1 with 0, so these do not keep what the
    // constructor set.
    d.XloadXML (*parse ("<DEFINITION ID=\"1\"/>"));
    EXPECT_EQ (d.XgetTransport(), 0);
    EXPECT_EQ (d.XgetRemotePort(), 0);
    EXPECT_FALSE (d.XgetTCPKeep());
    EXPECT_EQ (d.XgetFrameType(), 0);
    EXPECT_EQ (d.XgetLengthStart(), 0);
    EXPECT_EQ (d.XgetStartBytes().getSize(), 0u);
    EXPECT_TRUE (d.XgetMessageIDs().isEmpty());
    EXPECT_TRUE (d.XgetValueTableIDs().isEmpty());
}

TEST (XGenericProtocolDescription, reads_every_attribute_and_child)
{
    deftest::LogCapture log;
    XGenericProtocolDescription d;
    // The parsed element is a temporary that is destroyed at the end of this statement, so
    // whatever is checked below must be held by the description itself.
    d.XloadXML (*parse (fullProtocol));

    EXPECT_EQ (d.XgetTransport(), 1);
    EXPECT_EQ (d.XgetRemotePort(), 3100);
    EXPECT_EQ (d.XgetLocalUDPPort(), 3101);
    EXPECT_TRUE (d.XgetNeedUDPServer());
    EXPECT_EQ (d.XgetUDPServerPort(), 3102);
    EXPECT_EQ (bytesOf (d.XgetStartBytes()), std::vector<int> { 0x02 });
    EXPECT_EQ (bytesOf (d.XgetStopBytes()), (std::vector<int> { 0x0d, 0x0a }));
    EXPECT_TRUE (d.XisYVSpecialHandle());

    // What the transports read of it.
    const XGenericFraming& framing = d;
    EXPECT_EQ (framing.frameType, XGenericFraming::XFRAME_START_STOP);
    ASSERT_EQ (framing.stopLength, 2);
    EXPECT_EQ (framing.stopBytes[1], 0x0a);
    EXPECT_EQ (framing.startLength, 1);

    ASSERT_EQ (d.XgetKeyParamDefinitions().size(), 1) << "the one without ID is dropped";
    EXPECT_EQ (d.XgetKeyParamDefinitions()[0]->XgetDefault(), "20 20 20 20");
    ASSERT_EQ (d.XgetDeviceParamDefinitions().size(), 1);
    EXPECT_EQ (d.XgetDeviceParamDefinitions()[0]->XgetName(), "Device ID (1-16)");

    auto* gain = d.XgetMessage (5);
    ASSERT_NE (gain, nullptr) << "child tags match in any letter case";
    EXPECT_EQ (gain->XgetDescription(), "Set & read gain");
    EXPECT_EQ (gain->XgetLookupTable(), 3);
    EXPECT_EQ (gain->XgetInOut(), 1);
    EXPECT_EQ (d.XgetMessage (6)->XgetLookupTable(), -1);
    EXPECT_NE (d.XgetValueTable (3), nullptr);
    EXPECT_NE (d.XgetStringTable (7), nullptr);

    // The list is 5 99 5. The unknown 99 is left out, the repeated 5 stays twice, and the entries
    // are the same pointers that XgetMessage gives.
    EXPECT_EQ (d.XgetProcessMessages(), (juce::Array<const XGenericMessageDescription*> { gain, gain })) << "99 names no message";
    // In the text the field with STRING_LOOKUP_TABLE 7 comes before table 7, so the link can only
    // be set once the tables are known.
    EXPECT_EQ (gain->XgetField (0)->XgetStringTable(), d.XgetStringTable (7)) << "a message before its string table";

    ASSERT_EQ (d.XgetTCPStartMessages().size(), 2) << "any child of the holder is an out message";
    EXPECT_EQ (d.XgetTCPStartMessages()[0]->XgetMessage(), gain);
    EXPECT_EQ (d.XgetTCPStartMessages()[0]->XgetSendGap(), 50);
    EXPECT_EQ (d.XgetTCPStartMessages()[0]->XgetPeriodicTime(), -1);
    // An out message whose target 42 does not exist is kept with a null message, so users of this
    // list must expect null. The process list, in contrast, drops unknown ids.
    EXPECT_EQ (d.XgetTCPStartMessages()[1]->XgetMessage(), nullptr);
    ASSERT_EQ (d.XgetTCPPeriodicMessages().size(), 1);
    EXPECT_EQ (d.XgetTCPPeriodicMessages()[0]->XgetMessage(), d.XgetMessage (6));
    // Neither the unknown ids 99 and 42 nor the KEY_PARAM_ID without an ID leaves a log line.
    EXPECT_TRUE (log.lines().empty());
}

TEST (XGenericProtocolDescription, byte_lists)
{
    // readOn tells whether the loader gets past the byte lists to the fixed length and the
    // children.
    struct Case { const char* attributes; std::vector<int> start, stop; bool readOn; };
    // Two kinds of bad list behave differently. A text that is too long is ignored and reading
    // goes on: ten pairs with nine blanks make 29 characters and are accepted, a further blank and
    // digit make 31 and are not. A value above 255 ends the reading: 1FF is 511 and 100 is 256. In
    // the last row START_BYTES was already stored, so its 2 remains while STOP_BYTES stays empty.
    const Case cases[] = {
        { "START_BYTES=\"02 03\" STOP_BYTES=\"0D\"", { 2, 3 }, { 0x0d }, true },
        { "START_BYTES=\"0x02\"", { 2 }, {}, true },
        { "START_BYTES=\"  7e   0a \"", { 0x7e, 0x0a }, {}, true },
        { "STOP_BYTES=\"01 02 03 04 05 06 07 08 09 0a 0\"", {}, {}, true },   // 31 characters: ignored
        { "START_BYTES=\"01 02 03 04 05 06 07 08 09 0a\"", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, {}, true }, // 29
        { "START_BYTES=\"1FF\" STOP_BYTES=\"0D\"", {}, {}, false },
        { "START_BYTES=\"02\" STOP_BYTES=\"0D 100\"", { 2 }, {}, false },
    };
    for (const auto& c : cases)
    {
        deftest::LogCapture log;
        XGenericProtocolDescription d;
        d.XloadXML (*parse (std::string ("<DEFINITION ID=\"1\" REMOTE_PORT=\"77\" FRAME_TYPE=\"1\" FIXED_LENGTH=\"9\" ")
                            + c.attributes + "><KEY_PARAM_ID ID=\"0\"/><MSG ID=\"1\"/><VALUE_TABLE TABLE_ID=\"0\"/>"
                            "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\"/></TCP_START_MESSAGE></DEFINITION>"));
        EXPECT_EQ (bytesOf (d.XgetStartBytes()), c.start) << c.attributes;
        EXPECT_EQ (bytesOf (d.XgetStopBytes()), c.stop) << c.attributes;
        // Port and frame type are read before the byte lists and so hold in each row, also where
        // reading ends early.
        EXPECT_EQ (d.XgetRemotePort(), 77) << c.attributes;
        EXPECT_EQ (d.XgetFrameType(), 1) << c.attributes;
        const int after = c.readOn ? 1 : 0;
        EXPECT_EQ (d.XgetFixedLength(), c.readOn ? 9 : 0) << c.attributes;
        EXPECT_EQ (d.XgetKeyParamDefinitions().size(), after) << c.attributes;
        EXPECT_EQ (d.XgetMessageIDs().size(), after) << c.attributes;
        EXPECT_EQ (d.XgetValueTableIDs().size(), after) << c.attributes;
        EXPECT_EQ (d.XgetTCPStartMessages().size(), after) << c.attributes;
        EXPECT_TRUE (log.lines().empty()) << c.attributes;
    }
}

TEST (XGenericProtocolDescription, duplicate_and_unusable_ids_are_dropped_with_their_log_lines)
{
    deftest::LogCapture log;
    XGenericProtocolDescription d;
    // A missing TABLE_ID reads as -1 and a missing message ID as 0. Neither is usable, and they
    // are reported with the same Duplicate wording as real repeats. For tables 0 is a valid id,
    // for messages it is not.
    d.XloadXML (*parse ("<DEFINITION ID=\"1\">"
                        "<VALUE_TABLE TABLE_ID=\"0\" NUM_DECIMAL=\"1\"/><VALUE_TABLE TABLE_ID=\"0\" NUM_DECIMAL=\"2\"/><VALUE_TABLE/>"
                        "<STRING_TO_INT_TABLE TABLE_ID=\"4\"/><STRING_TO_INT_TABLE TABLE_ID=\"4\"/>"
                        "<MSG ID=\"3\" DESC=\"first\"/><MSG ID=\"3\" DESC=\"second\"/><MSG ID=\"0\"/><MSG DESC=\"no id\"/><MSG ID=\"-2\"/>"
                        "</DEFINITION>"));
    EXPECT_EQ (d.XgetValueTableIDs(), juce::Array<int> { 0 });
    EXPECT_EQ (d.XgetValueTable (0)->XgetDecimals(), 1) << "the first is kept";
    EXPECT_EQ (d.XgetStringTableIDs(), juce::Array<int> { 4 });
    EXPECT_EQ (d.XgetMessageIDs(), juce::Array<int> { 3 });
    EXPECT_EQ (d.XgetMessage (3)->XgetDescription(), "first");

    const std::string prefix = "XGenericProtocolDescription->XloadXML: Duplicate ";
    // Message ID 0 appears twice, once for the explicit 0 and once for the message without an ID.
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        deftest::error (prefix + "value lookup table ID :0"),
        deftest::error (prefix + "value lookup table ID :-1"),
        deftest::error (prefix + "string lookup table ID :4"),
        deftest::error (prefix + "message ID :3"),
        deftest::error (prefix + "message ID :0"),
        deftest::error (prefix + "message ID :0"),
        deftest::error (prefix + "message ID :-2") }));
}

TEST (XGenericProtocolDescription, writes_the_protocol_attributes_by_transport_and_frame_type)
{
    struct Case { std::string attributes; std::string expectedStart; };
    // The frame type decides which framing attributes are written: types 1 and 6 give start bytes,
    // 1, 2 and 6 stop bytes, 3 the fixed length, 5 and 6 the length size and start, 0 and 4 none.
    // Type 6 writes its four even when empty or 0. Transport 1 leaves out TCP_KEEP and writes both
    // UDP ports even as 0; transport 0 writes such a port only when it is set.
    const Case cases[] = {
        // Written as they always were: no UDP ports on TCP, no framing numbers.
        { "TRANSPORT=\"0\" REMOTE_PORT=\"10001\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"1\" START_BYTES=\"01\" STOP_BYTES=\"0D\" YV_SPECIAL_HANDLE=\"TRUE\"",
          " REMOTE_PORT=\"10001\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"1\" START_BYTES=\"01\" STOP_BYTES=\"0d\" YV_SPECIAL_HANDLE=\"TRUE\">" },
        { "TRANSPORT=\"1\" REMOTE_PORT=\"45\" TCP_KEEP=\"TRUE\" LOCAL_UDP_PORT=\"46\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"47\""
          " FRAME_TYPE=\"2\" START_BYTES=\"02\" STOP_BYTES=\"0A FF\" FIXED_LENGTH=\"3\"",
          " REMOTE_PORT=\"45\" TRANSPORT=\"1\" LOCAL_UDP_PORT=\"46\" UDP_SERVER_PORT=\"47\" NEED_UDP_SERVER=\"TRUE\" FRAME_TYPE=\"2\" STOP_BYTES=\"0a ff\">" },
        { "", " REMOTE_PORT=\"0\" TRANSPORT=\"0\" FRAME_TYPE=\"0\">" },
        { "TRANSPORT=\"0\" FRAME_TYPE=\"4\" START_BYTES=\"02\" STOP_BYTES=\"03\" LENGTH_SIZE=\"2\"", " REMOTE_PORT=\"0\" TRANSPORT=\"0\" FRAME_TYPE=\"4\">" },
        // A TCP protocol that listens for UDP keeps its ports.
        { "TRANSPORT=\"0\" REMOTE_PORT=\"10007\" TCP_KEEP=\"TRUE\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"10008\" FRAME_TYPE=\"2\" STOP_BYTES=\"0D\"",
          " REMOTE_PORT=\"10007\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" UDP_SERVER_PORT=\"10008\" NEED_UDP_SERVER=\"TRUE\" FRAME_TYPE=\"2\" STOP_BYTES=\"0d\">" },
        { "TRANSPORT=\"0\" LOCAL_UDP_PORT=\"5\"", " REMOTE_PORT=\"0\" TRANSPORT=\"0\" LOCAL_UDP_PORT=\"5\" FRAME_TYPE=\"0\">" },
        // Framing numbers with the frame types that use them.
        { "TRANSPORT=\"1\" REMOTE_PORT=\"3\" FRAME_TYPE=\"3\" FIXED_LENGTH=\"8\" LENGTH_SIZE=\"2\"",
          " REMOTE_PORT=\"3\" TRANSPORT=\"1\" LOCAL_UDP_PORT=\"0\" UDP_SERVER_PORT=\"0\" FRAME_TYPE=\"3\" FIXED_LENGTH=\"8\">" },
        { "FRAME_TYPE=\"5\" FIXED_LENGTH=\"8\" LENGTH_SIZE=\"2\" LENGTH_START=\"1\" START_BYTES=\"02\"",
          " REMOTE_PORT=\"0\" TRANSPORT=\"0\" FRAME_TYPE=\"5\" LENGTH_SIZE=\"2\" LENGTH_START=\"1\">" },
        { "TRANSPORT=\"1\" REMOTE_PORT=\"3\" FRAME_TYPE=\"6\" START_BYTES=\"02\" STOP_BYTES=\"03\" FIXED_LENGTH=\"8\" LENGTH_SIZE=\"2\" LENGTH_START=\"1\"",
          " REMOTE_PORT=\"3\" TRANSPORT=\"1\" LOCAL_UDP_PORT=\"0\" UDP_SERVER_PORT=\"0\" FRAME_TYPE=\"6\" START_BYTES=\"02\" STOP_BYTES=\"03\""
          " LENGTH_SIZE=\"2\" LENGTH_START=\"1\">" },
        { "FRAME_TYPE=\"6\"", " REMOTE_PORT=\"0\" TRANSPORT=\"0\" FRAME_TYPE=\"6\" START_BYTES=\"\" STOP_BYTES=\"\" LENGTH_SIZE=\"0\" LENGTH_START=\"0\">" },
    };
    for (const auto& c : cases)
    {
        XGenericProtocolDescription d, back;
        d.XloadXML (*parse ("<DEFINITION ID=\"1\" " + c.attributes + "/>"));
        EXPECT_EQ (written (d), c.expectedStart) << c.attributes;

        // What is written comes back; UDP descriptions have no TCP keep.
        reread (d, back);
        // This mode must pass over values that the writer leaves out. The second row reads
        // START_BYTES 02 with frame type 2, which is not written, and still no difference is
        // expected.
        EXPECT_EQ (morixtest::XfirstDescriptionDifference (d, back, morixtest::XDescriptionCompare::XWrittenAndRead), "") << c.attributes;
        EXPECT_EQ (written (back), c.expectedStart) << c.attributes;
    }

    // A description that was never read writes its construction framing as it has it.
    XGenericProtocolDescription fresh;
    // An element without attributes, once read, gives FRAME_TYPE 0 and no TCP_KEEP instead, as the
    // row with empty attributes shows.
    EXPECT_EQ (written (fresh), " REMOTE_PORT=\"0\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"4\">");
}

TEST (XGenericProtocolDescription, writes_children_in_their_order_and_reads_back_the_same)
{
    XGenericProtocolDescription d;
    d.XloadXML (*parse (fullProtocol));
    const auto text = written (d);

    // Out messages, then parameters, then tables, then messages.
    const auto at = [&text] (const char* what) { return text.find (what); };
    // The positions are those of the first occurrence of each tag. fullProtocol lists messages
    // first and parameters last, and the periodic holder before the start holder, so the order
    // seen here comes from the writer and not from the input.
    EXPECT_LT (at ("<TCP_START_MESSAGE>"), at ("<TCP_PERIODIC_MESSAGE>"));
    EXPECT_LT (at ("<TCP_PERIODIC_MESSAGE>"), at ("<KEY_PARAM_ID"));
    EXPECT_LT (at ("<KEY_PARAM_ID"), at ("<DEVICE_PARAM_ID"));
    EXPECT_LT (at ("<DEVICE_PARAM_ID"), at ("<VALUE_TABLE"));
    EXPECT_LT (at ("<VALUE_TABLE"), at ("<STRING_TO_INT_TABLE"));
    EXPECT_LT (at ("<STRING_TO_INT_TABLE"), at ("<MSG"));
    // The ANY child comes out as OUT_MESSAGE, and id 42 is still written although its message
    // pointer is null. Attributes that were absent stay absent.
    EXPECT_NE (at ("\n<TCP_START_MESSAGE>\n<OUT_MESSAGE MESSAGE_ID=\"5\" MSG_SEND_GAP=\"50\"></OUT_MESSAGE>\n<OUT_MESSAGE MESSAGE_ID=\"42\"></OUT_MESSAGE>\n</TCP_START_MESSAGE>"), std::string::npos) << text;
    EXPECT_NE (at ("\n<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"1\" NAME=\"Command\" DEFAULT=\"20 20 20 20\"></KEY_PARAM_ID>"), std::string::npos);
    EXPECT_NE (at ("DESC=\"Set &amp; read gain\""), std::string::npos) << "texts escaped";
    EXPECT_NE (at ("\n<VALUE_TABLE TABLE_ID=\"3\" NUM_DECIMAL=\"1\">\n<ENTRY DSP=\"0\" UI=\"0\" DS=\"-inf\"></ENTRY>\n</VALUE_TABLE>"), std::string::npos) << text;
    // The list was read as 5 99 5. Message 5 has IN_OUT 1 and is listed once; message 6 has IN_OUT
    // 0 and is not listed.
    EXPECT_NE (at (" PROCESS_MESSAGE_ID_LIST=\"5\""), std::string::npos) << "the incoming messages, not the read list";

    XGenericProtocolDescription back;
    reread (d, back);
    EXPECT_EQ (written (back), text);
    EXPECT_EQ (back.XgetMessageIDs(), d.XgetMessageIDs());
    EXPECT_EQ (back.XgetMessage (5)->XgetLookupTable(), 3);
    // d itself holds message 5 twice and the reread description once, although both write the same
    // text.
    EXPECT_EQ (back.XgetProcessMessages().size(), 1);
}

TEST (XGenericProtocolDescription, a_copy_is_equal_and_independent)
{
    XGenericProtocolDescription target;
    // The target starts with records of its own, so anything the copy failed to remove would show.
    target.XloadXML (*parse ("<DEFINITION><MSG ID=\"77\"/><KEY_PARAM_ID ID=\"0\"/></DEFINITION>"));
    std::string expected;
    {
        XGenericProtocolDescription source;
        source.XloadXML (*parse (fullProtocol));
        expected = written (source);
        source.XcopyTo (&target);
        source.XcopyTo (nullptr);
    }
    // The source is gone: everything the copy points at is its own.
    EXPECT_EQ (written (target), expected);
    EXPECT_EQ (target.XgetMessage (77), nullptr);
    // The pointers must be the target's own messages. The doubled 5 survives a copy, while writing
    // and reading back reduces it to one.
    EXPECT_EQ (target.XgetProcessMessages(), (juce::Array<const XGenericMessageDescription*> { target.XgetMessage (5), target.XgetMessage (5) }));
    EXPECT_EQ (target.XgetTCPStartMessages()[0]->XgetMessage(), target.XgetMessage (5));
    EXPECT_EQ (target.XgetValueTable (3)->XgetEntryCount(), 1);
    EXPECT_EQ (target.XgetMessage (5)->XgetField (0)->XgetStringTable(), target.XgetStringTable (7));
    EXPECT_EQ (target.XgetMessage (5)->XgetField (0)->XgetStringTable()->XgetTextByValue (1), "ON");
    EXPECT_EQ (bytesOf (target.XgetStopBytes()), (std::vector<int> { 0x0d, 0x0a }));

    // A description without bytes copies over one with bytes.
    XGenericProtocolDescription empty;
    // Frame type 1 is used because it writes the byte lists, so bytes left over in the target
    // would also appear in the text compared at the end.
    empty.XloadXML (*parse ("<DEFINITION FRAME_TYPE=\"1\"/>"));
    empty.XcopyTo (&target);
    EXPECT_EQ (target.XgetStopBytes().getSize(), 0u);
    EXPECT_EQ (written (target), written (empty));
}

TEST (XGenericProtocolDescription, a_refused_write_ends_the_writer_with_false)
{
    XGenericProtocolDescription d;
    d.XloadXML (*parse (fullProtocol));
    juce::MemoryOutputStream whole;
    ASSERT_TRUE (d.XwriteXML (whole));

    // A stream that takes n bytes: every cut before the end is reported.
    class ShortStream : public juce::OutputStream
    {
    public:
        explicit ShortStream (size_t capacity) : room (capacity) {}
        // Takes a block whole or not at all. A refusal does not use up room, so a later, smaller
        // block can still succeed: with 5 bytes left, a block of 8 is refused and one of 3
        // accepted after it. The writer therefore has to remember the first refusal; the result of
        // the last write is not enough.
        bool write (const void*, size_t size) override
        {
            if (size > room)
                return false;
            room -= size;
            used += size;
            return true;
        }
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return (juce::int64) used; }
        size_t room, used = 0;
    };
    // The capacities 0, 7, 14 and so on are a sample, each at least one byte short of the whole
    // text, so some write must fail.
    for (size_t n = 0; n < whole.getDataSize(); n += 7)
    {
        ShortStream cut (n);
        EXPECT_FALSE (d.XwriteXML (cut)) << n;
    }
}

TEST (XGenericProtocolDescription, the_edge_cases_of_its_records)
{
    using Check = std::function<void (const XGenericProtocolDescription&)>;
    // what names the row in failures, check looks at the loaded description, and log lists the
    // exact lines expected, an empty list meaning silence. An ASSERT inside a check leaves only
    // that lambda; the loop below goes on with the log and the round trip.
    struct Case { const char* what; std::string definition; Check check; std::vector<std::string> log; };
    const std::string prefix = "XGenericProtocolDescription->XloadXML: Duplicate ";
    // Nine children put the proxy that follows them at position 9, counted from 0.
    const std::string nineFields = "<FIELD/><FIELD/><FIELD/><FIELD/><FIELD/><FIELD/><FIELD/><FIELD/><FIELD/>";
    const Case cases[] = {
        { "no protocol attributes",
          "<DEFINITION ID=\"1\"/>",
          [] (const auto& d)
          {
              EXPECT_EQ (d.XgetTransport(), 0);
              EXPECT_FALSE (d.XgetTCPKeep());
              EXPECT_EQ (d.XgetFrameType(), 0);
              EXPECT_EQ (d.XgetLengthStart(), 0);
              EXPECT_EQ (d.XgetStopBytes().getSize(), 0u);
          }, {} },
        { "START_BYTES 0x02",
          "<DEFINITION START_BYTES=\"0x02\"/>",
          [] (const auto& d) { EXPECT_EQ (bytesOf (d.XgetStartBytes()), std::vector<int> { 2 }); }, {} },
        { "START_BYTES 1FF ends the reading",
          "<DEFINITION REMOTE_PORT=\"9\" FRAME_TYPE=\"1\" START_BYTES=\"1FF\" STOP_BYTES=\"0D\" FIXED_LENGTH=\"4\">"
          "<KEY_PARAM_ID ID=\"0\"/><VALUE_TABLE TABLE_ID=\"0\"/><MSG ID=\"1\"/><TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\"/>"
          "</TCP_START_MESSAGE></DEFINITION>",
          [] (const auto& d)
          {
              // Reading ends at START_BYTES because 1FF is above 255. What was read before it
              // stays, and what would follow keeps its empty or 0 value.
              EXPECT_EQ (d.XgetRemotePort(), 9);
              EXPECT_EQ (d.XgetFrameType(), 1);
              EXPECT_EQ (d.XgetStopBytes().getSize(), 0u);
              EXPECT_EQ (d.XgetFixedLength(), 0);
              EXPECT_TRUE (d.XgetKeyParamDefinitions().isEmpty());
              EXPECT_TRUE (d.XgetValueTableIDs().isEmpty());
              EXPECT_TRUE (d.XgetMessageIDs().isEmpty());
              EXPECT_TRUE (d.XgetTCPStartMessages().isEmpty());
          }, {} },
        { "a 31-character STOP_BYTES",
          "<DEFINITION STOP_BYTES=\"01 02 03 04 05 06 07 08 09 0a 0\" FIXED_LENGTH=\"4\"><MSG ID=\"1\"/></DEFINITION>",
          [] (const auto& d)
          {
              // Too long is milder than too large: only this list is lost, and the fixed length
              // and the message after it are still read.
              EXPECT_EQ (d.XgetStopBytes().getSize(), 0u);
              EXPECT_EQ (d.XgetFixedLength(), 4);
              EXPECT_NE (d.XgetMessage (1), nullptr);
          }, {} },
        { "two VALUE_TABLEs of TABLE_ID 0 and one without TABLE_ID",
          "<DEFINITION><VALUE_TABLE TABLE_ID=\"0\" NUM_DECIMAL=\"2\"/><VALUE_TABLE TABLE_ID=\"0\"/><VALUE_TABLE/></DEFINITION>",
          [] (const auto& d) { EXPECT_EQ (d.XgetValueTable (0)->XgetDecimals(), 2); },
          { deftest::error (prefix + "value lookup table ID :0"), deftest::error (prefix + "value lookup table ID :-1") } },
        { "a MSG without ID or with ID 0",
          "<DEFINITION><MSG/><MSG ID=\"0\"/></DEFINITION>",
          [] (const auto& d) { EXPECT_TRUE (d.XgetMessageIDs().isEmpty()); },
          { deftest::error (prefix + "message ID :0"), deftest::error (prefix + "message ID :0") } },
        { "a MSG before its string table",
          "<DEFINITION><MSG ID=\"2\"><FIELD FIELD_D_TYPE=\"30\" STRING_LOOKUP_TABLE=\"4\"/><FIELD STRING_LOOKUP_TABLE=\"5\"/></MSG>"
          "<STRING_TO_INT_TABLE TABLE_ID=\"4\"><ENTRY DSP_STR=\"A+B\" DSP_INT=\"2\"/></STRING_TO_INT_TABLE></DEFINITION>",
          [] (const auto& d)
          {
              // This compares pointers, so the field has to share the description's own table
              // rather than hold a second one.
              ASSERT_EQ (d.XgetMessage (2)->XgetField (0)->XgetStringTable(), d.XgetStringTable (4));
              EXPECT_EQ (d.XgetMessage (2)->XgetField (0)->XgetStringTable()->XgetTextByValue (2), "A+B");
              EXPECT_EQ (d.XgetMessage (2)->XgetField (1)->XgetStringTable(), nullptr) << "no table 5";
          }, {} },
        { "PROCESS_MESSAGE_ID_LIST 5 99 5",
          "<DEFINITION PROCESS_MESSAGE_ID_LIST=\"5 99 5\"><MSG ID=\"5\" IN_OUT=\"1\"/></DEFINITION>",
          [] (const auto& d)
          {
              EXPECT_EQ (d.XgetProcessMessages(), (juce::Array<const XGenericMessageDescription*> { d.XgetMessage (5), d.XgetMessage (5) }));
          }, {} },
        { "PROCESS_MESSAGE_ID_LIST with empty pieces and 0",
          "<DEFINITION PROCESS_MESSAGE_ID_LIST=\" 5\t\t0 6\"><MSG ID=\"5\"/><MSG ID=\"6\"/></DEFINITION>",
          [] (const auto& d)
          {
              // The pieces are nothing, 5, nothing, 0 and 6. Empty ones and 0 add no entry here,
              // whereas in the KEY_FIELDS of a process proxy they count as 0.
              EXPECT_EQ (d.XgetProcessMessages(), (juce::Array<const XGenericMessageDescription*> { d.XgetMessage (5), d.XgetMessage (6) }));
          }, {} },
        { "the tenth child of a MSG is a process proxy with id 9",
          "<DEFINITION><MSG ID=\"3\">" + nineFields + "<PROCESS_PROXY KEY_FIELDS=\"1 -1 7 3 5\" VALUE_FIELD=\"8\"/></MSG></DEFINITION>",
          [] (const auto& d)
          {
              const auto* proxy = d.XgetMessage (3)->XgetProcessProxy (0);
              ASSERT_NE (proxy, nullptr);
              // The proxy has no ID attribute; its low byte is its position among the message's
              // children. The upper bits are masked off because setting the id byte leaves them as
              // they were read.
              EXPECT_EQ (proxy->XgetID() & 0xff, 9);
              EXPECT_EQ (proxy->XgetKeyFieldCount(), 5);
              EXPECT_EQ (proxy->XgetValueField(), 8);
          }, {} },
        { "mask FF00 means none, 0x04 with shift 2",
          "<DEFINITION><MSG ID=\"3\"><PROCESS_PROXY VALUE_BIT_MASK=\"FF00\"/><PROCESS_PROXY VALUE_BIT_MASK=\"0x04\" VALUE_BIT_SHIFT=\"2\"/>"
          "</MSG></DEFINITION>",
          [] (const auto& d)
          {
              EXPECT_EQ (d.XgetMessage (3)->XgetProcessProxy (0)->XgetValueBitMask(), 0);
              EXPECT_EQ (d.XgetMessage (3)->XgetProcessProxy (1)->XgetValueBitMask(), 4);
              EXPECT_EQ (d.XgetMessage (3)->XgetProcessProxy (1)->XgetValueBitShift(), 2);
          }, {} },
        { "PlayRead with VALUE_WIDTH 3",
          "<DEFINITION><MSG ID=\"3\"><FIELD IS_PROXY=\"TRUE\"><FIELD_PROXY>"
          "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"PlayRead\" VALUE_WIDTH=\"3\"/></FIELD_PROXY></FIELD>"
          "<PROCESS_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"PlayRead\" VALUE_WIDTH=\"3\"/>"
          "</PROCESS_PROXY></MSG></DEFINITION>",
          [] (const auto& d)
          {
              const auto* m = d.XgetMessage (3);
              // The two kinds of proxy treat VALUE_WIDTH differently: a process proxy ignores it
              // and keeps 8 bytes, a field proxy cuts the text to 3.
              EXPECT_EQ (gentest::entryText (*m->XgetProcessProxy (0), 0), "PlayRead");
              EXPECT_EQ (gentest::entryText (*m->XgetField (0)->XgetFieldProxy(), 0), "Pla");
          }, {} },
        { "an out message without its message",
          "<DEFINITION><UDP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"5\" MSG_SEND_GAP=\"50\"/></UDP_PERIODIC_MESSAGE></DEFINITION>",
          [] (const auto& d)
          {
              ASSERT_EQ (d.XgetUDPPeriodicMessages().size(), 1);
              EXPECT_EQ (d.XgetUDPPeriodicMessages()[0]->XgetMessage(), nullptr);
              // Absent times read as -1 and are left out again when written, while the id of the
              // missing message is kept.
              EXPECT_EQ (d.XgetUDPPeriodicMessages()[0]->XgetPeriodicTime(), -1);
              EXPECT_EQ (d.XgetUDPPeriodicMessages()[0]->XgetStartOffset(), -1);
              EXPECT_EQ (gentest::written (*d.XgetUDPPeriodicMessages()[0]), "\n<OUT_MESSAGE MESSAGE_ID=\"5\" MSG_SEND_GAP=\"50\"></OUT_MESSAGE>");
          }, {} },
    };
    deftest::LogCapture log;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clearing comes before the load, since the capture is shared by the rows and also sees
        // the rereading at the end of the previous one.
        log.clear();
        XGenericProtocolDescription d;
        d.XloadXML (*parse (c.definition));
        c.check (d);
        EXPECT_EQ (log.lines(), c.log);

        // Whatever was read is written and comes back.
        XGenericProtocolDescription back;
        reread (d, back);
        EXPECT_EQ (morixtest::XfirstDescriptionDifference (d, back, morixtest::XDescriptionCompare::XWrittenAndRead), "");
    }
}

TEST (XGenericProtocolDescription, a_protocol_with_every_element_reads_writes_and_reads_back_equal)
{
    deftest::LogCapture log;
    XGenericProtocolDescription d;
    d.XloadXML (*parse (gentest::everyElementProtocol()));
    EXPECT_TRUE (log.lines().empty());

    // A few of what it holds, the rest by comparison.
    ASSERT_EQ (d.XgetMessageIDs().size(), 3);
    EXPECT_EQ (d.XgetLengthStart(), 1);
    EXPECT_EQ (d.XgetUDPServerPort(), 3102);
    EXPECT_EQ (d.XgetMessage (5)->XgetProcessProxyCount(), 2);
    EXPECT_EQ (d.XgetMessage (5)->XgetField (1)->XgetStringTable(), d.XgetStringTable (101));
    EXPECT_EQ (d.XgetMessage (6)->XgetField (1)->XgetFieldProxy()->XgetHardcodedCount(), 2);
    EXPECT_EQ (d.XgetTCPPeriodicMessages()[1]->XgetMessage(), nullptr);

    XGenericProtocolDescription back;
    reread (d, back);
    // This comparison must not depend on order, because the texts of d and back are expected to
    // differ below.
    EXPECT_EQ (morixtest::XfirstDescriptionDifference (d, back, morixtest::XDescriptionCompare::XWrittenAndRead), "");
    EXPECT_TRUE (log.lines().empty());

    // Ids sharing a slot swap places at every reading of the written text:
    // twice written, the text is the first one again.
    XGenericProtocolDescription again;
    reread (back, again);
    EXPECT_EQ (written (again), written (d));
    // Without this check the equality above would also hold for a protocol with no ids that share
    // a slot, and the swap would go untested.
    EXPECT_NE (written (back), written (d));
}

TEST (XGenericProtocolDescription, a_copy_keeps_working_after_its_source_is_gone)
{
    XGenericProtocolDescription reference, target;
    // The reference is read separately from the same text, because the source is destroyed before
    // anything is compared.
    reference.XloadXML (*parse (gentest::everyElementProtocol()));
    target.XloadXML (*parse (fullProtocol));
    {
        auto source = std::make_unique<XGenericProtocolDescription>();
        source->XloadXML (*parse (gentest::everyElementProtocol()));
        source->XcopyTo (&target);
    }
    EXPECT_EQ (morixtest::XfirstDescriptionDifference (reference, target, morixtest::XDescriptionCompare::XCopy), "");
    // Both texts come from a single reading, so this also shows that a copy keeps the order of ids
    // that share a slot instead of swapping them.
    EXPECT_EQ (written (target), written (reference));

    // Every link of the copy is used: the address sanitizer sees any that
    // still pointed into the source.
    for (auto* m : target.XgetProcessMessages())
        EXPECT_FALSE (m->XgetName().isEmpty());
    for (auto* out : target.XgetTCPStartMessages())
        EXPECT_EQ (out->XgetMessage()->XgetID(), 6);
    const auto* field = target.XgetMessage (5)->XgetField (1);
    EXPECT_EQ (field->XgetStringTable()->XgetTextByValue (2), "A+B");
    // Compared in full here, since the written text shows only the low byte of a proxy's ID.
    EXPECT_EQ (target.XgetMessage (5)->XgetProcessProxy (0)->XgetID(), reference.XgetMessage (5)->XgetProcessProxy (0)->XgetID());
}

TEST (XGenericProtocolDescription, the_record_comparison_finds_a_difference_anywhere)
{
    // One change deep in each kind of record is reported.
    struct Case { const char* from; const char* to; const char* difference; };
    // from and to change one attribute in the XML text; difference is the path the comparison must
    // report for it, down to the index of the record. The rows reach into both kinds of table,
    // both kinds of proxy, a field and an out message.
    const Case cases[] = {
        { "DS=\"0.5\"", "DS=\"0.6\"", "VALUE_TABLE 0 DS of DSP 101" },
        { "DSP_STR=\"B\"", "DSP_STR=\"C\"", "STRING_TO_INT_TABLE 101 text of 1" },
        { "HARDCODED_VALUE=\"53 45 54 20\"", "HARDCODED_VALUE=\"53 45 54 21\"", "MSG 5 PROCESS_PROXY 0 HARDCODE_PARAM_ID 0 bytes" },
        { "HARDCODED_VALUE=\"07\"", "HARDCODED_VALUE=\"08\"", "MSG 6 FIELD 1 FIELD_PROXY HARDCODE_PARAM_ID 1 bytes" },
        { "TERM_BYTE=\"20\"", "TERM_BYTE=\"21\"", "MSG 5 FIELD 1 TERM_BYTE" },
        { "MSG_SEND_GAP=\"50\"", "MSG_SEND_GAP=\"51\"", "TCP_START_MESSAGE 0 MSG_SEND_GAP" },
    };
    XGenericProtocolDescription d;
    d.XloadXML (*parse (gentest::everyElementProtocol()));
    for (const auto& c : cases)
    {
        auto text = gentest::everyElementProtocol();
        // Finds the first occurrence, so from must be specific enough to hit the intended record
        // first.
        const auto at = text.find (c.from);
        // If the fixture text changes and from is gone, stopping here keeps replace from being
        // called with npos, which would throw.
        ASSERT_NE (at, std::string::npos) << c.from;
        text.replace (at, std::strlen (c.from), c.to);
        XGenericProtocolDescription other;
        other.XloadXML (*parse (text));
        EXPECT_EQ (morixtest::XfirstDescriptionDifference (d, other, morixtest::XDescriptionCompare::XCopy), c.difference);
        XGenericProtocolDescription back;
        reread (other, back);
        // d is compared with a description that went through writing and reading, so the change
        // must also survive the writer and be reported under the same path.
        EXPECT_EQ (morixtest::XfirstDescriptionDifference (d, back, morixtest::XDescriptionCompare::XWrittenAndRead), c.difference);
    }
}

} // namespace genericprotocoldescriptiontest
