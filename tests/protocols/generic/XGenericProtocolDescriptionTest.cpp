#include "protocols/generic/XGenericProtocolDescription.h"
#include "../../definitions/DefinitionTestSupport.h"
#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<juce::XmlElement> parse (const std::string& text)
    {
        juce::String error;
        auto element = XUtility::XreadXmlData (text.data(), text.size(), "test", error);
        EXPECT_NE (element, nullptr) << error;
        return element;
    }

    std::string written (const XGenericProtocolDescription& d)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (d.XwriteXML (out));
        return out.toString().toStdString();
    }

    // The description read back from what it writes, inside a DEFINITION.
    void reread (const XGenericProtocolDescription& d, XGenericProtocolDescription& into)
    {
        auto element = parse ("<DEFINITION ID=\"1\"" + written (d) + "\n</DEFINITION>");
        into.XloadXML (*element);
    }

    std::vector<int> bytesOf (const juce::MemoryBlock& block)
    {
        std::vector<int> result;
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

    EXPECT_EQ (d.XgetProcessMessages(), (juce::Array<const XGenericMessageDescription*> { gain, gain })) << "99 names no message";

    ASSERT_EQ (d.XgetTCPStartMessages().size(), 2) << "any child of the holder is an out message";
    EXPECT_EQ (d.XgetTCPStartMessages()[0]->XgetMessage(), gain);
    EXPECT_EQ (d.XgetTCPStartMessages()[0]->XgetSendGap(), 50);
    EXPECT_EQ (d.XgetTCPStartMessages()[0]->XgetPeriodicTime(), -1);
    EXPECT_EQ (d.XgetTCPStartMessages()[1]->XgetMessage(), nullptr);
    ASSERT_EQ (d.XgetTCPPeriodicMessages().size(), 1);
    EXPECT_EQ (d.XgetTCPPeriodicMessages()[0]->XgetMessage(), d.XgetMessage (6));
    EXPECT_TRUE (log.lines().empty());
}

TEST (XGenericProtocolDescription, byte_lists)
{
    struct Case { const char* attributes; std::vector<int> start, stop; bool readOn; };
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
    d.XloadXML (*parse ("<DEFINITION ID=\"1\">"
                        "<VALUE_TABLE TABLE_ID=\"0\" NUM_DECIMAL=\"1\"/><VALUE_TABLE TABLE_ID=\"0\" NUM_DECIMAL=\"2\"/><VALUE_TABLE/>"
                        "<STRING_TO_INT_TABLE TABLE_ID=\"4\"/><STRING_TO_INT_TABLE TABLE_ID=\"4\"/>"
                        "<MSG ID=\"3\" DESC=\"first\"/><MSG ID=\"3\" DESC=\"second\"/><MSG ID=\"0\"/><MSG DESC=\"no id\"/><MSG ID=\"-2\"/>"
                        "</DEFINITION>"));
    EXPECT_EQ (d.XgetValueTableIDs(), juce::Array<int> { 0 });
    EXPECT_EQ (d.XgetValueTable (0)->XgetElement()->getStringAttribute ("NUM_DECIMAL"), "1") << "the first is kept";
    EXPECT_EQ (d.XgetStringTableIDs(), juce::Array<int> { 4 });
    EXPECT_EQ (d.XgetMessageIDs(), juce::Array<int> { 3 });
    EXPECT_EQ (d.XgetMessage (3)->XgetDescription(), "first");

    const std::string prefix = "XGenericProtocolDescription->XloadXML: Duplicate ";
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
    const Case cases[] = {
        { "TRANSPORT=\"0\" REMOTE_PORT=\"10001\" TCP_KEEP=\"TRUE\" LOCAL_UDP_PORT=\"5\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"10008\""
          " FRAME_TYPE=\"1\" START_BYTES=\"01\" STOP_BYTES=\"0D\" YV_SPECIAL_HANDLE=\"TRUE\"",
          " REMOTE_PORT=\"10001\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"1\" START_BYTES=\"01\" STOP_BYTES=\"0d\" YV_SPECIAL_HANDLE=\"TRUE\">" },
        { "TRANSPORT=\"1\" REMOTE_PORT=\"45\" TCP_KEEP=\"TRUE\" LOCAL_UDP_PORT=\"46\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"47\""
          " FRAME_TYPE=\"2\" START_BYTES=\"02\" STOP_BYTES=\"0A FF\"",
          " REMOTE_PORT=\"45\" TRANSPORT=\"1\" LOCAL_UDP_PORT=\"46\" UDP_SERVER_PORT=\"47\" NEED_UDP_SERVER=\"TRUE\" FRAME_TYPE=\"2\" STOP_BYTES=\"0a ff\">" },
        { "TRANSPORT=\"1\" REMOTE_PORT=\"3\" FRAME_TYPE=\"6\" START_BYTES=\"02\" STOP_BYTES=\"03\" FIXED_LENGTH=\"8\" LENGTH_SIZE=\"2\" LENGTH_START=\"1\"",
          " REMOTE_PORT=\"3\" TRANSPORT=\"1\" LOCAL_UDP_PORT=\"0\" UDP_SERVER_PORT=\"0\" FRAME_TYPE=\"6\">" },
        { "", " REMOTE_PORT=\"0\" TRANSPORT=\"0\" FRAME_TYPE=\"0\">" },
    };
    for (const auto& c : cases)
    {
        XGenericProtocolDescription d;
        d.XloadXML (*parse ("<DEFINITION ID=\"1\" " + c.attributes + "/>"));
        EXPECT_EQ (written (d), c.expectedStart) << c.attributes;
    }

    // What is not written is lost on the way back.
    XGenericProtocolDescription tcp, back;
    tcp.XloadXML (*parse ("<DEFINITION TRANSPORT=\"0\" LOCAL_UDP_PORT=\"5\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"10008\" FRAME_TYPE=\"3\" FIXED_LENGTH=\"8\"/>"));
    reread (tcp, back);
    EXPECT_EQ (back.XgetLocalUDPPort(), 0);
    EXPECT_FALSE (back.XgetNeedUDPServer());
    EXPECT_EQ (back.XgetUDPServerPort(), 0);
    EXPECT_EQ (back.XgetFixedLength(), 0);
}

TEST (XGenericProtocolDescription, writes_children_in_their_order_and_reads_back_the_same)
{
    XGenericProtocolDescription d;
    d.XloadXML (*parse (fullProtocol));
    const auto text = written (d);

    // Out messages, then parameters, then tables, then messages.
    const auto at = [&text] (const char* what) { return text.find (what); };
    EXPECT_LT (at ("<TCP_START_MESSAGE>"), at ("<TCP_PERIODIC_MESSAGE>"));
    EXPECT_LT (at ("<TCP_PERIODIC_MESSAGE>"), at ("<KEY_PARAM_ID"));
    EXPECT_LT (at ("<KEY_PARAM_ID"), at ("<DEVICE_PARAM_ID"));
    EXPECT_LT (at ("<DEVICE_PARAM_ID"), at ("<VALUE_TABLE"));
    EXPECT_LT (at ("<VALUE_TABLE"), at ("<STRING_TO_INT_TABLE"));
    EXPECT_LT (at ("<STRING_TO_INT_TABLE"), at ("<msg"));
    EXPECT_NE (at ("\n<TCP_START_MESSAGE>\n<OUT_MESSAGE MESSAGE_ID=\"5\" MSG_SEND_GAP=\"50\"></OUT_MESSAGE>\n<OUT_MESSAGE MESSAGE_ID=\"42\"></OUT_MESSAGE>\n</TCP_START_MESSAGE>"), std::string::npos) << text;
    EXPECT_NE (at ("\n<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"1\" NAME=\"Command\" DEFAULT=\"20 20 20 20\"></KEY_PARAM_ID>"), std::string::npos);
    EXPECT_NE (at ("DESC=\"Set &amp; read gain\""), std::string::npos) << "texts escaped";
    EXPECT_NE (at ("\n<VALUE_TABLE TABLE_ID=\"3\" NUM_DECIMAL=\"1\">\n<ENTRY DSP=\"0\" UI=\"0\" DS=\"-inf\"></ENTRY>\n</VALUE_TABLE>"), std::string::npos) << text;
    EXPECT_NE (at (" PROCESS_MESSAGE_ID_LIST=\"5\""), std::string::npos) << "the incoming messages, not the read list";

    XGenericProtocolDescription back;
    reread (d, back);
    EXPECT_EQ (written (back), text);
    EXPECT_EQ (back.XgetMessageIDs(), d.XgetMessageIDs());
    EXPECT_EQ (back.XgetMessage (5)->XgetLookupTable(), 3);
    EXPECT_EQ (back.XgetProcessMessages().size(), 1);
}

TEST (XGenericProtocolDescription, a_copy_is_equal_and_independent)
{
    XGenericProtocolDescription target;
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
    EXPECT_EQ (target.XgetProcessMessages(), (juce::Array<const XGenericMessageDescription*> { target.XgetMessage (5), target.XgetMessage (5) }));
    EXPECT_EQ (target.XgetTCPStartMessages()[0]->XgetMessage(), target.XgetMessage (5));
    EXPECT_EQ (target.XgetValueTable (3)->XgetElement()->getNumChildElements(), 1);
    EXPECT_EQ (bytesOf (target.XgetStopBytes()), (std::vector<int> { 0x0d, 0x0a }));

    // A description without bytes copies over one with bytes.
    XGenericProtocolDescription empty;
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
    for (size_t n = 0; n < whole.getDataSize(); n += 7)
    {
        ShortStream cut (n);
        EXPECT_FALSE (d.XwriteXML (cut)) << n;
    }
}
