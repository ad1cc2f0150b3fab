/*
 * Tests the library of generic protocol definitions on two kinds of input: the embedded
 * configuration, whose contents are compared with tables written out here, and small XML fixtures
 * that bring out single rules. XML text becomes a named resource, XloadLibraryXML turns it into
 * definitions, and the tests then look these up by id and read them through their getters. Other
 * tests parse one element straight into a definition, write it out and compare the text. The
 * highest custom id is static state shared by all definitions, so the fixture class resets it
 * around each test and also captures the log lines.
 */
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "GenericProtocolTestSupport.h"
#include <gtest/gtest.h>
#include <set>

namespace genericprotocoldefinitiontest
{

namespace
{
    // The embedded protocols: ID, NAME, DESC, MANUFACTURER, TRANSPORT, REMOTE_PORT, FRAME_TYPE.
    struct Row { int id; const char* name; const char* description; const char* maker; int transport, port, frame; };
    // Holds 37 of the 38 embedded protocols. Id 2000011 is left out and checked by hand in the
    // test that walks this table, and there is no 2000002. A protocol added to the embedded
    // configuration needs a row here and a new count in the tests, or the id comparison fails.
    const Row embedded[] = {
        { 2000000, "GENERIC_PROTOCOL_YV_YW", "Bernow YV/YW Protocol", "Bernow", 0, 10001, 1 },
        { 2000001, "GENERIC_HALVORIN_3RD_PARTY_PROTOCOL", "Halvorin 3rd Party Protocol", "Bernow", 0, 10007, 2 },
        { 2000003, "GENERIC_TASCAM_CD_500B", "Tascam CD-500B", "Tascam", 0, 20108, 1 },
        { 2000004, "GENERIC_PROTOCOL_YAMAHA_XMV", "Yamaha XMV Protocol", "Yamaha", 0, 49280, 2 },
        { 2000005, "GENERIC_PROTOCOL_NEC_PROJECTOR", "NEC Projector Protocol", "NEC", 0, 7142, 2 },
        { 2000006, "GENERIC_PROTOCOL_YAMAHA_MTX3", "Yamaha MTX3 Protocol", "Yamaha", 0, 49280, 2 },
        { 2000007, "GENERIC_PROTOCOL_ASHLY", "Ashly Ethernet Protocol", "Ashly", 1, 3100, 4 },
        { 2000008, "GENERIC_PROTOCOL_POWERSOFT_X8", "Powersoft Protocol X8", "Powersoft", 1, 1234, 4 },
        { 2000009, "GENERIC_PROTOCOL_BOSE_ESP_4", "BOSE ESP Protocol 4 Channel Card", "Bose", 0, 10055, 2 },
        { 2000010, "GENERIC_PROTOCOL_ATTEROTECH", "Atterotech UDP Protocol", "Atterotech", 1, 49494, 2 },
        { 2000012, "GENERIC_PROTOCOL_KARRAY", "Karray Protocol", "Karray", 1, 39030, 1 },
        { 2000013, "GENERIC_PROTOCOL_YAMAHA_SCP", "Yamaha SCP Protocol", "Yamaha", 0, 49280, 2 },
        { 2000014, "GENERIC_PROTOCOL_OPTOMA_PROJECTOR", "OPTOMA Projector Protocol", "Optoma", 0, 1023, 2 },
        { 2000015, "GENERIC_PROTOCOL_YAMAHA_SCP_CL_QL", "Yamaha SCP Protocol CL_QL", "Yamaha", 0, 49280, 2 },
        { 2000016, "GENERIC_PROTOCOL_YAMAHA_SCP_TF", "Yamaha SCP Protocol TF", "Yamaha", 0, 49280, 2 },
        { 2000017, "GENERIC_PROTOCOL_PJLINK", "PJLink Projector Protocol", "PJLink", 0, 4352, 1 },
        { 2000018, "GENERIC_PROTOCOL_CHRISTIE_GS", "Christie GS Series Projector Protocol", "Christie", 0, 3002, 1 },
        { 2000019, "CUETY_PROCOTOL", "Cuety Protocol", "Visual Production", 0, 7000, 4 },
        { 2000020, "SHARP_PN_LE_PROTOCOL", "Sharp PN LE Series Protocol", "Sharp", 0, 7000, 2 },
        { 2000021, "KRAMER_3000_PROTOCOL_VP440H2 (TCP)", "Kramer 3000 Protocol -VP440H2 (TCP)", "Kramer", 0, 5000, 1 },
        { 2000022, "KRAMER_3000_PROTOCOL_VP444_UDP", "Kramer 3000 Protocol VP444 (UDP)", "Kramer", 1, 50000, 1 },
        { 2000023, "KRAMER_3000_PROTOCOL_VP_VP553_UDP", "Kramer 3000 Protocol VP553 (UDP)", "Kramer", 1, 50000, 1 },
        { 2000024, "KRAMER_3000_PROTOCOL_VP_VP558_UDP", "Kramer 3000 Protocol VP558 (UDP)", "Kramer", 1, 50000, 1 },
        { 2000025, "KRAMER_3000_Y_PROTOCOL_VP7 Series (TCP)", "Kramer 3000 Y Protocol -VP7 Series (TCP)", "Kramer", 0, 5000, 1 },
        { 2000026, "VISCA_PTZ_CAMERA", "Camera Control Protocol - VISCA", "Generic", 0, 20108, 2 },
        { 2000027, "AVER_PTZ_CAMERA", "AVER_PTZ_CAMERA", "Aver", 1, 52381, 2 },
        { 2000028, "PELCO-D", "Camera Control Protocol - PELCO-D", "Generic", 0, 20108, 0 },
        { 2000029, "GENERIC_PROTOCOL_ATTEROTECH_UN6IO", "GENERIC_PROTOCOL_ATTEROTECH_UN6IO", "Atterotech", 1, 49494, 2 },
        { 2000030, "GENERIC_TASCAM_TELNET", "GENERIC_TASCAM_TELNET", "Tascam", 0, 23, 2 },
        { 2000031, "NETIO_4C_PROTOCOL", "Netio-4C Protocol", "NETIO", 0, 1234, 2 },
        { 2000032, "AIMLINE_ALX_GENERIC_PROTOCOL", "Aimline ALX Generic Protocol", "AIMLINE", 1, 3022, 4 },
        { 2000033, "KMT_UDP_PROTOCOL", "KMTronic 8 channel UDP Relay Board Protocol", "KMTRONIC", 1, 12345, 4 },
        { 2000034, "PTZOptics_VISCA", "PTZ Optics Protocol - VISCA", "PTZ Optics", 0, 5678, 2 },
        { 2000035, "AUSTMONITOR_AMP", "Australia Monitor", "Australian Monitor", 0, 5678, 2 },
        { 2000036, "WILLIAMS_AV_BLUEPOD_SOLO", "Williams AV Blue Pod Solo", "Williams AV", 0, 5678, 2 },
        { 2000037, "WYRESTORM", "WyreStorm 4x4 Video Matrix", "WyreStorm", 0, 23, 2 },
        { 2000038, "GENERIC_PROTOCOL_SENNHEISER_CEILING_MIC", "Sennheiser Ceiling 2", "Sennheiser", 1, 45, 2 },
    };

    // The using-declarations make both members public in this subclass, whatever access they have
    // in the base class. Behaviour is unchanged, since nothing is overridden.
    class TestProtocolLibrary : public XGenericProtocolDefinitionLibrary
    {
    public:
        using XGenericProtocolDefinitionLibrary::xaddDefinition;
        using XGenericProtocolDefinitionLibrary::xremoveDefinition;
    };

    // The cast gives null both when the lookup finds nothing and when the object found is of
    // another type. Tests that dereference the result directly rely on the id having been loaded
    // just before.
    XGenericProtocolDefinition* protocol (const XObjectDefinitionLibrary& library, int id)
    {
        return dynamic_cast<XGenericProtocolDefinition*> (library.XgetDefinition (id));
    }

    // Loads definitions given as DEFINITION elements through a fixture resource.
    void loadInto (XObjectDefinitionLibrary& library, const std::string& definitions)
    {
        // The resource exists only until this function returns, so each call can use the same name
        // for different text. The result of the load is dropped, because some callers pass
        // definitions that are meant to be refused and judge by the library contents and the log
        // instead.
        deftest::FixtureResources resources;
        resources.set ("Fixture_xml", deftest::libraryText (definitions));
        library.XloadLibraryXML ("Fixture_xml");
    }

    // A protocol with messages and value tables.
    const std::string richProtocol =
        "<DEFINITION ID=\"2500004\" NAME=\"Rich &amp; &quot;full&quot;\" DESC=\"a &lt; b\" CAT1=\"C1\" CAT2=\"C2\""
        " MANUFACTURER=\"Maker\" OEM=\"OEM_ALL\" REGION=\"Europe\" CUSTOM=\"TRUE\" TRANSPORT=\"1\" REMOTE_PORT=\"49494\""
        " NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"0\" FRAME_TYPE=\"1\" START_BYTES=\"02\" STOP_BYTES=\"03\">"
        "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Channel\" DEFAULT=\"0\"/>"
        "<VALUE_TABLE TABLE_ID=\"3\" NUM_DECIMAL=\"0\"><ENTRY DSP=\"1\" UI=\"10\" DS=\"1\"/></VALUE_TABLE>"
        "<VALUE_TABLE TABLE_ID=\"4\"/>"
        "<MSG ID=\"1\" NAME=\"SET\" DESC=\"Set gain\" IN_OUT=\"0\"/>"
        "<MSG ID=\"2\" NAME=\"SET_REPLY\" DESC=\"Gain set\" IN_OUT=\"1\" LOOKUP_TABLE=\"4\"/>"
        "<MSG ID=\"3\" NAME=\"GET\" DESC=\"Read gain\" IN_OUT=\"0\" LOOKUP_TABLE=\"3\"><FIELD FIELD_D_TYPE=\"2\"/></MSG>"
        "<MSG ID=\"4\" NAME=\"GET_REPLY\" DESC=\"\" IN_OUT=\"1\" LOOKUP_TABLE=\"-1\"/>"
        "<MSG ID=\"5\" NAME=\"MISSING\" DESC=\"Table missing\" LOOKUP_TABLE=\"9\"/>"
        "</DEFINITION>";

    // Returns the whole element as text, with its children and closing tag, not the attributes
    // alone. The check is an EXPECT because gtest's ASSERT macros work only in functions returning
    // void, so a failed write is reported and the text so far is still returned.
    std::string writtenAttributes (const XObjectDefinition& d)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (d.XwriteXMLAttributes (out));
        return out.toString().toStdString();
    }

    // Resetting before a test gives it the start value 2500000 whatever ran earlier in the
    // process. Resetting afterwards keeps a raised id from reaching tests that use another
    // fixture.
    class XGenericProtocolDefinitionTest : public testing::Test
    {
    protected:
        void SetUp() override { XGenericProtocolDefinition::XresetHighestCustomID(); }
        void TearDown() override { XGenericProtocolDefinition::XresetHighestCustomID(); }

        // gtest builds a new fixture object for each test, so each test gets its own capture.
        // Tests that compare the lines exactly depend on that, or on calling clear first.
        deftest::LogCapture log;
    };
}

// Compares each table row with its loaded definition, then compares the ids both ways, so that
// neither a lost protocol nor an extra one goes unnoticed.
TEST_F (XGenericProtocolDefinitionTest, the_embedded_library_holds_the_38_protocols)
{
    XGenericProtocolDefinitionLibrary library;
    ASSERT_TRUE (library.XloadLibraryXML ("BernowGenericProtocolConf_xml"));

    // Starts with the one id that has no row in the table. The loop adds the other 37, which makes
    // 38.
    std::set<int> expected { 2000011 };
    for (const auto& row : embedded)
    {
        expected.insert (row.id);
        auto* d = protocol (library, row.id);
        // This has to be an ASSERT, as the following lines dereference the pointer.
        ASSERT_NE (d, nullptr) << row.id;
        EXPECT_EQ (d->XgetName(), row.name) << row.id;
        EXPECT_EQ (d->XgetDescription(), row.description) << row.id;
        EXPECT_EQ (d->XgetManufacturer(), row.maker) << row.id;
        EXPECT_EQ (d->XgetProtocolDescription().XgetTransport(), row.transport) << row.id;
        EXPECT_EQ (d->XgetProtocolDescription().XgetRemotePort(), row.port) << row.id;
        EXPECT_EQ (d->XgetProtocolDescription().XgetFrameType(), row.frame) << row.id;
        EXPECT_TRUE (library.XhasName (row.name)) << row.id;
    }
    EXPECT_EQ (std::size (embedded), 37u);

    const auto ids = library.XgetDefinitionIDList();
    // Comparing as sets leaves the order of the library's list open, but it would also hide an id
    // listed twice. The count of 38 in the reference test below covers that case.
    EXPECT_EQ (std::set<int> (ids.begin(), ids.end()), expected);
    for (int id : ids)
    {
        auto* d = protocol (library, id);
        ASSERT_NE (d, nullptr);
        EXPECT_FALSE (d->XisCustom()) << id;
        EXPECT_FALSE (d->XisHidden()) << id;
        // The expected value is itself a comparison: true for id 2000000 and false for the other
        // 37.
        EXPECT_EQ (d->XgetProtocolDescription().XisYVSpecialHandle(), id == 2000000) << id;
        EXPECT_FALSE (d->XgetName().isEmpty()) << id;
    }

    // The partner's protocol and the extra attributes of two rows.
    const auto& partner = protocol (library, 2000011)->XgetProtocolDescription();
    EXPECT_EQ (partner.XgetTransport(), 1);
    EXPECT_EQ (partner.XgetRemotePort(), 49494);
    EXPECT_EQ (partner.XgetFrameType(), 2);
    const auto& halvorin = protocol (library, 2000001)->XgetProtocolDescription();
    EXPECT_TRUE (halvorin.XgetTCPKeep());
    EXPECT_TRUE (halvorin.XgetNeedUDPServer());
    EXPECT_EQ (halvorin.XgetUDPServerPort(), 10008);
    const auto& yv = protocol (library, 2000000)->XgetProtocolDescription();
    // The length of 1 is given explicitly so that the literal's terminating zero does not become
    // part of the block.
    EXPECT_EQ (yv.XgetStartBytes(), juce::MemoryBlock ("\x01", 1));
    EXPECT_EQ (yv.XgetStopBytes(), juce::MemoryBlock ("\x02", 1));

    // None of the embedded definitions is custom, so loading them leaves the start value as it
    // was.
    EXPECT_EQ (XGenericProtocolDefinition::XgetHighestCustomID(), 2500000u);
    EXPECT_TRUE (log.lines().empty());
}

// Goes through one protocol in depth: key and device parameters, the messages it sends, and the
// fields of those messages one by one.
TEST_F (XGenericProtocolDefinitionTest, the_yv_protocol_has_its_parameters_and_messages)
{
    XGenericProtocolDefinitionLibrary library;
    ASSERT_TRUE (library.XloadLibraryXML ("BernowGenericProtocolConf_xml"));
    // This refers to data inside the library's definition, so the library has to outlive it.
    const auto& yv = protocol (library, 2000000)->XgetProtocolDescription();

    // ID, type, name, default.
    struct Param { int id, type; const char* name; const char* value; };
    const Param keys[] = {
        { 0, 1, "Command", "20 20 20 20" }, { 1, 2, "Aux", "0" }, { 2, 2, "Column", "0" },
        { 3, 2, "Input/Output", "0" }, { 4, 2, "Channel", "0" },
    };
    // The sizes must agree before the loop, which uses one index for both lists and dereferences
    // each element.
    ASSERT_EQ (yv.XgetKeyParamDefinitions().size(), (int) std::size (keys));
    for (int i = 0; i < (int) std::size (keys); ++i)
    {
        const auto* p = yv.XgetKeyParamDefinitions()[i];
        EXPECT_EQ (p->XgetID(), keys[i].id);
        EXPECT_EQ (p->XgetValueType(), keys[i].type);
        EXPECT_EQ (p->XgetName(), keys[i].name);
        EXPECT_EQ (p->XgetDefault(), keys[i].value);
    }
    ASSERT_EQ (yv.XgetDeviceParamDefinitions().size(), 1);
    EXPECT_EQ (yv.XgetDeviceParamDefinitions()[0]->XgetID(), 0);
    EXPECT_EQ (yv.XgetDeviceParamDefinitions()[0]->XgetValueType(), 2);
    EXPECT_EQ (yv.XgetDeviceParamDefinitions()[0]->XgetName(), "Device ID (1-16)");
    EXPECT_EQ (yv.XgetDeviceParamDefinitions()[0]->XgetDefault(), "1");

    ASSERT_EQ (yv.XgetTCPStartMessages().size(), 1);
    const auto* start = yv.XgetTCPStartMessages()[0];
    EXPECT_EQ (start->XgetMessageID(), 5);
    EXPECT_EQ (start->XgetSendGap(), 50);
    EXPECT_EQ (start->XgetPeriodicTime(), -1);
    EXPECT_EQ (start->XgetStartOffset(), -1);
    ASSERT_EQ (yv.XgetTCPPeriodicMessages().size(), 1);
    const auto* periodic = yv.XgetTCPPeriodicMessages()[0];
    EXPECT_EQ (periodic->XgetMessageID(), 6);
    EXPECT_EQ (periodic->XgetPeriodicTime(), 1000);
    EXPECT_TRUE (yv.XgetUDPPeriodicMessages().isEmpty());

    // Both are YV frames: start byte 01, the 0-based device id, a command
    // byte, the YV checksum of the two, stop byte 02 (the frame's end tag).
    for (const auto* out : { start, periodic })
    {
        const auto* m = out->XgetMessage();
        ASSERT_NE (m, nullptr);
        EXPECT_EQ (m->XgetInOut(), 0);
        ASSERT_EQ (m->XgetFieldCount(), 5);
        struct Field { int type; const char* defined; bool deviceKey, inChecksum; };
        // A null pointer in the defined column means that the loop does not compare the bytes. It
        // stands at field 2, the command byte, which is \"C\" in the start message and \"S\" in
        // the periodic one.
        const Field fields[] = { { 0, "\x01", false, false }, { 42, "", true, true }, { 0, nullptr, false, true },
                                 { 100, "", false, false }, { 0, "\x02", false, false } };
        for (int i = 0; i < 5; ++i)
        {
            const auto* f = m->XgetField (i);
            EXPECT_EQ (f->XgetID(), i);
            EXPECT_EQ (f->XgetWidth(), 1);
            EXPECT_EQ (f->XgetDataType(), fields[i].type) << i;
            EXPECT_EQ (f->XisDeviceKey(), fields[i].deviceKey) << i;
            EXPECT_EQ (f->XisInChecksum(), fields[i].inChecksum) << i;
            if (fields[i].defined != nullptr)
            {
                EXPECT_EQ (f->XgetDefinedBytes().toString().toStdString(), fields[i].defined) << i;
            }
        }
        // Field 1 is marked as a device key, and its parameter number 0 equals the id of the
        // single device parameter checked above.
        EXPECT_EQ (m->XgetField (1)->XgetParamNum(), 0);
        EXPECT_TRUE (m->XgetField (2)->XhasDefinedValue());
        EXPECT_EQ (m->XgetField (3)->XgetChecksumType(), 1);
    }
    EXPECT_EQ (start->XgetMessage()->XgetField (2)->XgetDefinedBytes().toString(), "C");
    EXPECT_EQ (periodic->XgetMessage()->XgetField (2)->XgetDefinedBytes().toString(), "S");
    EXPECT_TRUE (yv.XgetProcessMessages().isEmpty()) << "its replies are read by the YV frame reader";
}

// Follows each id stored in a protocol to the object it names. A wrong id in the configuration
// would otherwise show up only when a message or table is used.
TEST_F (XGenericProtocolDefinitionTest, every_reference_of_the_embedded_library_resolves_in_its_own_protocol)
{
    XGenericProtocolDefinitionLibrary library;
    ASSERT_TRUE (library.XloadLibraryXML ("BernowGenericProtocolConf_xml"));
    EXPECT_EQ (library.XgetDefinitionIDList().size(), 38);
    for (int id : library.XgetDefinitionIDList())
    {
        const auto& d = protocol (library, id)->XgetProtocolDescription();
        // Compares pointers, not contents: the process list and the lookup by id must lead to the
        // same message object.
        for (auto* m : d.XgetProcessMessages())
            EXPECT_EQ (d.XgetMessage (m->XgetID()), m) << id;
        // Takes the addresses of the three lists so that one loop can walk them without copying.
        for (const auto* list : { &d.XgetTCPStartMessages(), &d.XgetTCPPeriodicMessages(), &d.XgetUDPPeriodicMessages() })
            for (auto* out : *list)
            {
                // The null check must come first. If the id were unknown, both sides of the next
                // comparison could be null and would count as equal.
                ASSERT_NE (out->XgetMessage(), nullptr) << id << " names message " << out->XgetMessageID();
                EXPECT_EQ (out->XgetMessage(), d.XgetMessage (out->XgetMessageID())) << id;
            }
        for (int messageId : d.XgetMessageIDs())
        {
            const auto* m = d.XgetMessage (messageId);
            // A negative number means that the message names no table, so only numbers from 0 up
            // must resolve. The string table ids of the fields below follow the same rule.
            if (m->XgetLookupTable() >= 0)
            {
                EXPECT_NE (d.XgetValueTable (m->XgetLookupTable()), nullptr) << id;
            }
            for (int i = 0; i < m->XgetFieldCount(); ++i)
            {
                if (m->XgetField (i)->XgetStringTableID() >= 0)
                {
                    EXPECT_NE (m->XgetField (i)->XgetStringTable(), nullptr) << id;
                }
            }
        }
    }
    EXPECT_TRUE (log.lines().empty());
}

// The loads build on one another, so their order matters: 2500007 raises the mark, 2500003 is
// lower and leaves it, and 2600000 would raise it but does not count as custom.
TEST_F (XGenericProtocolDefinitionTest, custom_definitions_raise_the_highest_custom_id)
{
    XGenericProtocolDefinitionLibrary library;
    EXPECT_EQ (XGenericProtocolDefinition::XgetHighestCustomID(), 2500000u);

    loadInto (library, gptest::customDefinition (2500007, "A"));
    EXPECT_EQ (XGenericProtocolDefinition::XgetHighestCustomID(), 2500007u);
    loadInto (library, gptest::customDefinition (2500003, "B"));
    EXPECT_EQ (XGenericProtocolDefinition::XgetHighestCustomID(), 2500007u);
    // The id is deliberately above the current mark. With a lower one the mark would stay put even
    // if the flag were read as set, and the check would prove nothing.
    loadInto (library, "<DEFINITION ID=\"2600000\" NAME=\"C\" CUSTOM=\"true\"/>");
    EXPECT_EQ (XGenericProtocolDefinition::XgetHighestCustomID(), 2500007u) << "CUSTOM is set by exactly TRUE";
    EXPECT_FALSE (protocol (library, 2600000)->XisCustom());

    // Compared without sign: a negative id is above every positive one.
    loadInto (library, gptest::customDefinition (-2, "D"));
    // As an unsigned 32-bit number, -2 is 4294967294. No positive int can exceed that, so a
    // further step with an ordinary id would not move the mark, and this case has to stay last.
    EXPECT_EQ (XGenericProtocolDefinition::XgetHighestCustomID(), 0xfffffffeu);
}

// The written text is not compared with the source, because the writer has its own attribute
// order: REMOTE_PORT comes before TRANSPORT here, the reverse of the input. What must hold is that
// writing, reading and writing again gives identical text.
TEST_F (XGenericProtocolDefinitionTest, written_and_read_back_it_is_the_same_definition)
{
    XGenericProtocolDefinition d;
    ASSERT_EQ (d.XloadXML (gptest::parse (richProtocol).get()), 2500004);
    const auto text = writtenAttributes (d);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with this prefix.
    EXPECT_EQ (text.rfind ("\n<DEFINITION ID=\"2500004\" NAME=\"Rich &amp; &quot;full&quot;\" DESC=\"a &lt; b\" CAT1=\"C1\" CAT2=\"C2\""
                           " MANUFACTURER=\"Maker\" OEM=\"OEM_ALL\" REGION=\"Europe\" CUSTOM=\"TRUE\" REMOTE_PORT=\"49494\" TRANSPORT=\"1\"", 0),
               0u) << text;
    // The newline and the 13 characters of the closing tag make 14.
    EXPECT_EQ (text.substr (text.size() - 14), "\n</DEFINITION>");

    XGenericProtocolDefinition back;
    ASSERT_EQ (back.XloadXML (gptest::parse (text).get()), 2500004);
    EXPECT_EQ (writtenAttributes (back), text);
    EXPECT_TRUE (back.XisCustom());
    EXPECT_EQ (back.XgetName(), "Rich & \"full\"");
    EXPECT_EQ (back.XgetDescription(), "a < b");
    EXPECT_EQ (back.XgetRegion(), "Europe");
    EXPECT_EQ (back.XgetProtocolDescription().XgetMessageIDs(), d.XgetProtocolDescription().XgetMessageIDs());
    EXPECT_EQ (back.XgetProtocolDescription().XgetValueTable (3)->XgetEntryCount(), 1);

    // Not custom: no CUSTOM attribute at all.
    back.XsetCustom (false);
    // Searches the whole text, case-sensitively, so the sample protocol must not contain this word
    // in a name or description.
    EXPECT_EQ (writtenAttributes (back).find ("CUSTOM"), std::string::npos);
}

// Copies into a definition of the same type and into a plain base object, then checks that the
// setters take effect.
TEST_F (XGenericProtocolDefinitionTest, a_copy_takes_the_custom_flag_and_an_independent_description)
{
    XGenericProtocolDefinition copy;
    std::string expected;
    {
        // The source lives only in this block, and its text is saved before it ends. The copy is
        // written after the source is destroyed, so it can match only if it holds its own data.
        XGenericProtocolDefinition d;
        d.XloadXML (gptest::parse (richProtocol).get());
        d.XcopyDefinition (&copy);
        expected = writtenAttributes (d);
    }
    EXPECT_EQ (writtenAttributes (copy), expected);
    EXPECT_TRUE (copy.XisCustom());

    // Into a plain definition only the common part goes.
    XGenericProtocolDefinition d;
    d.XloadXML (gptest::parse (richProtocol).get());
    // The target is the base type and has no protocol description, so the copy has to cope with a
    // target that can take only part of the data.
    XObjectDefinition plain;
    d.XcopyDefinition (&plain);
    EXPECT_EQ (plain.XgetName(), d.XgetName());

    d.XsetName ("N");
    d.XsetDescription ("D");
    d.XsetManufacturer ("M");
    EXPECT_EQ (d.XgetName(), "N");
    EXPECT_EQ (d.XgetDescription(), "D");
    EXPECT_EQ (d.XgetManufacturer(), "M");
}

TEST_F (XGenericProtocolDefinitionTest, the_message_list_gives_id_and_desc_in_the_index_order)
{
    XGenericProtocolDefinition d;
    d.XloadXML (gptest::parse (richProtocol).get());
    // Both lists start with an entry that belongs to no message. The comparison at the end
    // therefore also shows that the call replaces old contents instead of appending to them.
    juce::Array<int> ids { 99 };
    juce::StringArray descriptions { "stale" };
    d.XgetMessageList (ids, descriptions);

    // The framework's integer hash map of 101 slots gives the order.
    juce::HashMap<int, juce::String> index (101);
    const std::pair<int, const char*> messages[] = {
        { 1, "Set gain" }, { 2, "Gain set" }, { 3, "Read gain" }, { 4, "" }, { 5, "Table missing" } };
    for (const auto& [id, text] : messages)
        index.set (id, text);
    juce::Array<int> expectedIds;
    juce::StringArray expectedDescriptions;
    for (juce::HashMap<int, juce::String>::Iterator i (index); i.next();)
    {
        expectedIds.add (i.getKey());
        expectedDescriptions.add (i.getValue());
    }
    EXPECT_EQ (ids, expectedIds);
    EXPECT_EQ (descriptions, expectedDescriptions);
}

// Compares table pointers, so the call must return the protocol's own table and not an equal copy.
TEST_F (XGenericProtocolDefinitionTest, the_lookup_table_of_a_control)
{
    XGenericProtocolDefinition d;
    d.XloadXML (gptest::parse (richProtocol).get());
    const auto& description = d.XgetProtocolDescription();
    const XGenericValueTable* none = nullptr;

    // write, write reply, read, read reply -> table
    struct Case { int write, writeReply, read, readReply; const XGenericValueTable* expected; const char* what; };
    // In the sample protocol message 2 names table 4, message 3 names table 3, and message 5 names
    // table 9, which does not exist. Message 1 has no table attribute and message 4 has -1. The
    // first case offers tables 4 and 3 and expects 3, which fixes the precedence. In the fourth,
    // message 5 leads nowhere and the search goes on to message 3. Id 0 matches no message and
    // serves as an unused position.
    const Case cases[] = {
        { 1, 2, 3, 4, description.XgetValueTable (3), "the read message wins over the write reply" },
        { 0, 2, 0, 0, description.XgetValueTable (4), "the write reply alone" },
        { 0, 2, 4, 0, description.XgetValueTable (4), "a read message without table is passed over" },
        { 5, 0, 0, 3, description.XgetValueTable (3), "a missing table is passed over" },
        { 1, 0, 4, 0, none, "no message with a table" },
        { 0, 0, 0, 0, none, "no message" },
        { 42, 0, 0, 0, none, "an unknown message" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (d.XgetLookupTable (c.write, c.writeReply, c.read, c.readReply), c.expected) << c.what;
}

// The steps share one library and build on its state: register two names, add a duplicate name,
// refuse a duplicate id, remove one definition, then clear the rest.
TEST_F (XGenericProtocolDefinitionTest, the_name_register_follows_the_library)
{
    TestProtocolLibrary library;
    loadInto (library, gptest::customDefinition (2500001, "Proto_1") + gptest::customDefinition (2500002, "Other"));
    EXPECT_TRUE (library.XhasName ("Proto_1"));
    EXPECT_TRUE (library.XhasName ("OTHER")) << "letter case ignored";
    // Proto_1 is taken, so its trailing number goes up to the next free name. A name that is not
    // registered comes back unchanged.
    EXPECT_EQ (library.XmakeUniqueName ("Proto_1"), "Proto_2");
    EXPECT_EQ (library.XmakeUniqueName ("Free"), "Free");

    // A second protocol of a registered NAME: the register stays, with its line.
    log.clear();
    // Ids must be unique but names need not be: the definition is stored although its name is
    // already registered. The log was cleared just before, so the comparison sees the two lines of
    // this load alone, in this order.
    loadInto (library, gptest::customDefinition (2500003, "Proto_1"));
    EXPECT_NE (library.XgetDefinition (2500003), nullptr);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        deftest::error ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name=Proto_1"),
        deftest::error ("XUniqueName::XaddName: Duplicate name already exists Name=\"Proto_1\"") }));

    // A definition refused for its id does not register its name.
    loadInto (library, gptest::customDefinition (2500002, "Refused"));
    // Id 2500002 is already held by Other. If the name were registered before the id was checked,
    // Refused would stay in the register without a definition behind it.
    EXPECT_FALSE (library.XhasName ("Refused"));

    EXPECT_TRUE (library.XremoveDefinitionByID (2500002));
    EXPECT_FALSE (library.XhasName ("Other"));

    library.XclearDefinitions();
    // Two definitions carry this name at this point, 2500001 and 2500003. Clearing must leave no
    // entry behind for either of them.
    EXPECT_FALSE (library.XhasName ("Proto_1"));
    EXPECT_TRUE (library.XgetDefinitionIDList().isEmpty());
}

// The element without an id stands between two good ones, which shows what becomes of the
// definitions before and after it.
TEST_F (XGenericProtocolDefinitionTest, an_element_without_id_is_skipped_with_the_library_line)
{
    XGenericProtocolDefinitionLibrary library;
    deftest::FixtureResources resources;
    resources.set ("Fixture_xml", deftest::libraryText (gptest::customDefinition (2500001, "First") + "<DEFINITION NAME=\"NO_ID\"/>"
                                                        + gptest::customDefinition (2500002, "Third")));
    // The load stops at the bad element and returns false. First stays in the library, since
    // nothing is rolled back, and Third is never added.
    EXPECT_FALSE (library.XloadLibraryXML ("Fixture_xml"));
    EXPECT_EQ (library.XgetDefinitionIDList(), juce::Array<int> { 2500001 });
    // The messages are compared letter by letter, including their spelling, so a change to the
    // wording in the library has to be made here too.
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        deftest::error ("XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!"),
        deftest::error ("XGenericProtocolDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!") }));
}

} // namespace genericprotocoldefinitiontest
