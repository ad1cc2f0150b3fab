/*
 * Checks hardware panel controls from loading to compiled output: a control is made from an id and
 * a piece of XML, changed through its property rows or cloned, and then saved as attributes or
 * written into a mini panel buffer. The fixture installs the definitions before a test body runs
 * and captures the log, which shows refusals or has to stay empty. Record tests bind addresses,
 * clear the buffer and write controls in turn, and successive writes append at the buffer's record
 * position. The results are compared as raw bytes or through a Python script, so python3 must be
 * startable.
 */
#include "ControlKindsSupport.h"
#include "panels/controls/XControlHardwarePanelComponents.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XHalvorinMiniPanelConfig.h"
#include "support/TestEnvironment.h"
#include "text/XLocalisedText.h"

using namespace controlkinds;

// The controls of CAN pages and mini panels: their attributes, clone, rows
// and edits, and the 64-byte records a mini panel compiles them into.
namespace
{
    enum Id { miniButton = 113000, miniDial = 113001, canButton = 113004, canDial = 113005 };

    // Appends to a copy of the shared libraries, so the definitions already in the entry stay
    // available. The ID values must match the Id enum above.
    std::map<std::string, std::string> hardwareLibraries()
    {
        auto libs = libraries();
        libs["BernowControlComponentConf_xml"] +=
            "<DEFINITION ID=\"113000\" NAME=\"MiniButton\" DESC=\"Wall Panel Control Button\"/>\n"
            "<DEFINITION ID=\"113001\" NAME=\"MiniDial\" DESC=\"Wall Panel Control Dial\"/>\n"
            "<DEFINITION ID=\"113004\" NAME=\"CANButton\" DESC=\"CAN Panel Control Button\"/>\n"
            "<DEFINITION ID=\"113005\" NAME=\"CANDial\" DESC=\"CAN Panel Control Dial\"/>\n";
        return libs;
    }

    class HardwareControlTest : public testing::Test
    {
    protected:
        // Runs after both members are built, so lines logged while the definitions were installed
        // do not count against tests that expect an empty log.
        HardwareControlTest() { log.clear(); }
        LogCapture log { 1 };
        morixtest::fakes::ScopedDefinitions definitions { hardwareLibraries() };
    };

    struct Address
    {
        juce::int64 device;
        int module, type;
        const char* name;
        int channel, aux, parameter;
    };

    // Adds one address to the control; a second call adds a further one. It returns void because
    // ASSERT_TRUE needs that, and a failure there leaves this helper but not the test that called
    // it.
    void bind (XControlBaseComponent& control, const Address& a)
    {
        std::unique_ptr<XDSPParameterID> id = std::make_unique<XDSPBernowParameterID>();
        id->XsetDevicePhysicalID (a.device);
        // The casts keep the low 16 or 8 bits, so a module must stay within 65535 and the byte
        // fields within 255; a channel of 256 would be bound as 0.
        id->XsetModuleID ((juce::uint16) a.module);
        id->XsetModuleType ((juce::uint8) a.type);
        id->XsetModuleName (a.name);
        id->XsetChannelID ((juce::uint8) a.channel);
        id->XsetAuxID ((juce::uint8) a.aux);
        id->XsetParameterNumber ((juce::uint8) a.parameter);
        ASSERT_TRUE (control.XaddDSPParameterID (id));
    }

    // Copies the whole buffer, written or not. The length is passed because records contain zero
    // bytes, at which a string built from a bare pointer would end.
    std::string bufferBytes (const XHalvorinMiniPanelConfig& buffer)
    {
        return std::string (reinterpret_cast<const char*> (buffer.XgetData()), XHalvorinMiniPanelConfig::kDataSize);
    }

    // The records read back by Python's struct module, one line each:
    // device, module, type, name, channel, aux, parameter, max, min, step,
    // value, controller id, reverse byte, and whether 40..63 are all 0xFF.
    std::vector<std::string> decodedByPython (const XHalvorinMiniPanelConfig& buffer, int records)
    {
        const auto file = morixtest::testHome().getChildFile ("records.bin");
        EXPECT_TRUE (file.replaceWithData (buffer.XgetData(), XHalvorinMiniPanelConfig::kDataSize));
        const auto script = morixtest::testHome().getChildFile ("decode.py");
        // The '>' in the format means big-endian without padding: 8 + 2 + 1 + 8 + 1 + 1 + 1 bytes
        // put max at offset 22, four 32-bit numbers lead to the controller id at 38 and the
        // reverse byte at 39, and the last 24 bytes complete 64.
        EXPECT_TRUE (script.replaceWithText (
            "import struct, sys\n"
            "data = open(sys.argv[1], 'rb').read()\n"
            "for i in range(int(sys.argv[2])):\n"
            "    r = data[i * 64:(i + 1) * 64]\n"
            "    f = struct.unpack('>QHB8sBBBiiiiBB24s', r)\n"
            "    name = f[3].rstrip(b'\\0').decode()\n"
            "    pad = 'pad0' if f[3][len(name):] == b'\\0' * (8 - len(name)) else 'badpad'\n"
            "    tail = 'tailFF' if f[13] == b'\\xff' * 24 else 'tail?'\n"
            "    print(f[0], f[1], f[2], name, pad, f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], tail)\n"));
        juce::ChildProcess python;
        // EXPECT is used because ASSERT does not compile in a function that returns a value.
        EXPECT_TRUE (python.start (juce::StringArray { "python3", script.getFullPathName(), file.getFullPathName(), juce::String (records) }));
        // Reads until the process ends. ChildProcess captures stderr too by default, so a Python
        // error arrives as unexpected lines and fails the comparison.
        const auto out = python.readAllProcessOutput();
        std::vector<std::string> lines;
        for (const auto& line : juce::StringArray::fromLines (out.trim()))
            lines.push_back (line.toStdString());
        return lines;
    }
}

// --- attributes and clone ----------------------------------------------------------------------------

TEST_F (HardwareControlTest, own_attributes_are_written_only_when_set_and_read_back)
{
    // The written text leaves out what a kind does not save and what equals its default: a CAN
    // dial drops CONTROLLER_ID and MINI_LABEL, a mini dial drops REVERSE, and controller id 0 is
    // not written. REVERSE keeps a 2 as it is, while AS_ACTION counts only in capitals, so "true"
    // is lost.
    const struct
    {
        int id;
        const char* element;   // own attributes of the element
        const char* written;
    } cases[] = {
        { canButton, "", "" },
        { canDial, " CONTROL_ID=\"7\" CONTROLLER_ID=\"3\" MINI_LABEL=\"ignored\"", " CONTROL_ID=\"7\"" },
        { miniDial, " CONTROLLER_ID=\"4\" MINI_LABEL=\"Vol &amp; &quot;Bass&quot;\" REVERSE=\"1\"",
          " CONTROLLER_ID=\"4\" MINI_LABEL=\"Vol &amp; &quot;Bass&quot;\"" },
        { miniButton, " CONTROLLER_ID=\"0\" REVERSE=\"1\" AS_ACTION=\"TRUE\"", " REVERSE=\"1\" AS_ACTION=\"TRUE\"" },
        { miniButton, " REVERSE=\"2\" AS_ACTION=\"true\"", " REVERSE=\"2\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto control = made<XControlBaseComponent> (c.id, juce::String ("<COMPONENT") + c.element + "/>");
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (ownAttributes (*control), c.written);
        // A second round from the written text must give the same text, which shows that escaped
        // characters in a label survive loading and saving.
        auto again = made<XControlBaseComponent> (c.id, "<COMPONENT" + ownAttributes (*control) + "/>");
        EXPECT_EQ (ownAttributes (*again), c.written);
    }
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (HardwareControlTest, clone_copies_the_kind_fields_and_refuses_other_kinds)
{
    auto mini = made<XControlMiniButtonComponent> (miniButton, "<COMPONENT CONTROLLER_ID=\"5\" MINI_LABEL=\"Up\" REVERSE=\"1\" AS_ACTION=\"TRUE\"/>");
    auto copy = made<XControlMiniButtonComponent> (miniButton);
    mini->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetControllerID(), 5);
    EXPECT_EQ (copy->XgetLabel(), "Up");
    EXPECT_EQ (copy->XgetReverse(), 1);
    EXPECT_FALSE (copy->XisAsAction());   // not copied

    auto can = made<XControlCANDialComponent> (canDial, "<COMPONENT CONTROL_ID=\"9\"/>");
    // Source and target are different kinds, a dial and a button, yet the control id is copied
    // between them.
    auto canCopy = made<XControlCANButtonComponent> (canButton);
    can->XobjectClone (canCopy.get(), true);
    EXPECT_EQ (canCopy->XgetControlID(), 9);
    EXPECT_TRUE (log.lines().empty());

    const struct
    {
        XControlBaseComponent* source;
        const char* line;
    } refusals[] = {
        { mini.get(), "XControlMiniControlComponent::XobjectClone: Invalid object type!" },
        { can.get(), "XControlCANControlComponent::XobjectClone: Invalid object type!" },
    };
    for (const auto& r : refusals)
    {
        // Cleared per case, so that the comparison sees just the line of this refusal.
        log.clear();
        auto other = made<XControlDialComponent> (112001);
        r.source->XobjectClone (other.get(), true);
        EXPECT_EQ (log.lines(), std::vector<std::string> { error (r.line) });
    }
}

// --- rows and edits -----------------------------------------------------------------------------------

TEST_F (HardwareControlTest, rows_of_each_kind_ignore_non_editable)
{
    // Rows 27 and 95 are looked for as well but expected in none of the cases, so one turning up
    // by mistake fails. Row 26 needs AS_ACTION, and the mini button lacks rows 23, 24 and 25,
    // which both dials have.
    const struct
    {
        int id;
        const char* element;
        std::vector<int> present;
    } cases[] = {
        { canDial, "<COMPONENT NON_EDITABLE=\"TRUE\"/>", { 23, 24, 25 } },
        { miniDial, "<COMPONENT NON_EDITABLE=\"TRUE\" MINI_LABEL=\"Dial\"/>", { 23, 24, 25, 33 } },
        { miniButton, "<COMPONENT NON_EDITABLE=\"TRUE\"/>", { 28, 32, 33 } },
        { miniButton, "<COMPONENT NON_EDITABLE=\"TRUE\" AS_ACTION=\"TRUE\"/>", { 26, 28, 32, 33 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto control = made<XControlBaseComponent> (c.id, c.element);
        XPropertyList list;
        ASSERT_TRUE (control->XgetPropertyList (list, true, true));
        EXPECT_EQ (presentRows (list, { 23, 24, 25, 26, 27, 28, 32, 33, 95 }), c.present);
        // NON_EDITABLE is TRUE in every case, yet these rows stay editable. A row the kind lacks
        // is skipped, so the CAN dial checks nothing here.
        for (int row : { 26, 28, 32, 33 })
            if (list.XisPresent (row))
                EXPECT_FALSE (list.XgetRow (row)->XisReadOnly()) << row;

        XPropertyList locked;
        ASSERT_TRUE (control->XgetPropertyList (locked, true, false));
        for (int row : { 26, 28, 32, 33 })
            if (locked.XisPresent (row))
                EXPECT_TRUE (locked.XgetRow (row)->XisReadOnly()) << row;
    }
}

TEST_F (HardwareControlTest, the_action_switch_shows_its_ui_text_and_resets_the_action_value)
{
    // Bound to a parameter of 0..200: the effective minimum is the larger of MIN and 0.
    auto button = made<XControlMiniButtonComponent> (miniButton, "<COMPONENT MIN=\"5\">" + parameterElement (SPAN) + "</COMPONENT>");
    XPropertyList list;
    ASSERT_TRUE (button->XgetPropertyList (list, true, true));
    EXPECT_EQ (list.XgetRow (28)->XgetValue().toString(), XgetUIText (781));

    // Turning the switch on also sets the action value to the effective minimum: the larger of 5
    // and 0 is 5.
    EXPECT_TRUE (button->XsetPropertyValue (28, XgetUIText (780)));
    EXPECT_TRUE (button->XisAsAction());
    EXPECT_EQ (button->XgetActionValue(), 5);
    list.XresetAll();
    ASSERT_TRUE (button->XgetPropertyList (list, true, true));
    EXPECT_EQ (list.XgetRow (28)->XgetValue().toString(), XgetUIText (780));
    EXPECT_EQ (list.XgetRow (26)->XgetValue().toString(), button->XgetRawValueText (5));

    EXPECT_TRUE (button->XsetPropertyValue (26, "7"));
    EXPECT_EQ (button->XgetActionValue(), 7);
    // The first value is refused for being the current one, the others for not being plain whole
    // numbers; "1e3" is not read as 1000.
    for (const char* refused : { "7", "seven", "1e3", "" })
        EXPECT_FALSE (button->XsetPropertyValue (26, refused)) << refused;
    EXPECT_EQ (button->XgetActionValue(), 7);

    EXPECT_TRUE (button->XsetPropertyValue (28, XgetUIText (781)));
    EXPECT_FALSE (button->XisAsAction());
    EXPECT_EQ (button->XgetActionValue(), -1);
}

TEST_F (HardwareControlTest, label_and_invert_edits_mark_the_control_even_unchanged)
{
    auto button = made<XControlMiniButtonComponent> (miniButton);
    // Each edit comes twice. The flag is cleared before every edit, so the repeat proves that an
    // unchanged value still returns true and marks the control, unlike row 26, which refuses its
    // current value.
    for (const auto& [row, value] : std::vector<std::pair<int, juce::var>> { { 33, "Mute" }, { 33, "Mute" }, { 32, true }, { 32, true } })
    {
        button->XsetModified (false);
        EXPECT_TRUE (button->XsetPropertyValue (row, value)) << row;
        EXPECT_TRUE (button->XisModified()) << row;
    }
    EXPECT_EQ (button->XgetLabel(), "Mute");
    EXPECT_EQ (button->XgetReverse(), 1);

    auto dial = made<XControlMiniDialComponent> (miniDial);
    EXPECT_TRUE (dial->XsetPropertyValue (33, "Gain"));
    EXPECT_EQ (dial->XgetLabel(), "Gain");
    EXPECT_FALSE (dial->XsetPropertyValue (32, true));   // a dial has no invert
    EXPECT_EQ (dial->XgetReverse(), 0);
}

// --- records ----------------------------------------------------------------------------------------

TEST_F (HardwareControlTest, records_hold_every_field_at_its_offset_as_python_reads_them)
{
    auto button = made<XControlMiniButtonComponent> (miniButton, "<COMPONENT CONTROLLER_ID=\"12\" REVERSE=\"1\" MIN=\"-3\" MAX=\"300\" STEP=\"2\"/>");
    button->XsetActionValue (17);
    // 513 is 0x0201, so swapped module bytes would read back as 258. The eleven-character name is
    // cut to the eight bytes of its field, GAIN___A.
    bind (*button, { 0x0102030405060708LL, 513, 6, "GAIN___ABCD", 2, 1, 9 });
    // Bit 31 of this device is set, so passing it through a signed 32-bit number would fill the
    // upper half with ones and change the decoded value.
    bind (*button, { 0x00000000A0B0C0D0LL, 7, 3, "EQ", 255, 0, 1 });
    auto dial = made<XControlMiniDialComponent> (miniDial, "<COMPONENT CONTROLLER_ID=\"3\"/>");
    bind (*dial, { 42, 1, 1, "MIXER123", 0, 0, 0 });

    XHalvorinMiniPanelConfig::Ptr buffer = new XHalvorinMiniPanelConfig();
    buffer->XclearPanelData();
    ASSERT_TRUE (button->XwritePanelControlRecords (*buffer, {}));
    ASSERT_TRUE (dial->XwritePanelControlRecords (*buffer, {}));
    EXPECT_EQ (buffer->XgetRecordPosition(), 3u * 64u);
    EXPECT_EQ (buffer->XgetLength(), 3u * 64u);

    // The button's two lines differ in their address but share limits, action value and controller
    // id. The dial is given no limits, so its record holds 2147483647 for max and step,
    // -2147483647 for min and -1 for the value.
    const std::vector<std::string> expected {
        "72623859790382856 513 6 GAIN___A pad0 2 1 9 300 -3 2 17 12 1 tailFF",
        "2695938256 7 3 EQ pad0 255 0 1 300 -3 2 17 12 1 tailFF",
        "42 1 1 MIXER123 pad0 0 0 0 2147483647 -2147483647 2147483647 -1 3 0 tailFF",
    };
    EXPECT_EQ (decodedByPython (*buffer, 3), expected);
    EXPECT_EQ (bufferBytes (*buffer).substr (3 * 64), std::string (XHalvorinMiniPanelConfig::kDataSize - 3 * 64, '\xff'));
}

TEST_F (HardwareControlTest, to_all_devices_writes_one_pass_per_device_and_no_ids_an_empty_record)
{
    auto button = made<XControlMiniButtonComponent> (miniButton, "<COMPONENT CONTROLLER_ID=\"1\"/>");
    bind (*button, { 99, 1, 1, "A", 0, 0, 1 });
    bind (*button, { 99, 1, 1, "A", 0, 0, 2 });
    button->XsetToAllDevices (true);

    XHalvorinMiniPanelConfig::Ptr buffer = new XHalvorinMiniPanelConfig();
    buffer->XclearPanelData();
    ASSERT_TRUE (button->XwritePanelControlRecords (*buffer, {}));   // no device: nothing
    EXPECT_EQ (buffer->XgetRecordPosition(), 0u);

    // Three devices times two ids make six records, with the device as the outer loop: 10 with
    // parameters 1 and 2, then 20, then 30. The bound device 99 does not appear.
    ASSERT_TRUE (button->XwritePanelControlRecords (*buffer, { 10, 20, 30 }));
    const auto lines = decodedByPython (*buffer, 6);
    ASSERT_EQ (lines.size(), 6u);
    const char* devices[] = { "10", "10", "20", "20", "30", "30" };
    const char* parameters[] = { "1", "2", "1", "2", "1", "2" };
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // The padding word takes field 4, which moves the parameter to field 7.
        const auto fields = juce::StringArray::fromTokens (lines[i], " ", "");
        EXPECT_EQ (fields[0], devices[i]) << i;
        EXPECT_EQ (fields[7], parameters[i]) << i;
    }

    auto unbound = made<XControlMiniDialComponent> (miniDial);
    const auto before = buffer->XgetRecordPosition();
    ASSERT_TRUE (unbound->XwritePanelControlRecords (*buffer, { 10 }));
    EXPECT_EQ (buffer->XgetRecordPosition(), before + 64);
    // An unwritten slot of a cleared buffer looks the same, so the position check above is what
    // proves that a record was used.
    EXPECT_EQ (bufferBytes (*buffer).substr (before, 64), std::string (64, '\xff'));
}

TEST_F (HardwareControlTest, a_full_buffer_refuses_the_next_record)
{
    // 240 single-record controls fill the 15,360 bytes exactly; the next
    // record would be lost, so the write fails (bound or not).
    XHalvorinMiniPanelConfig::Ptr buffer = new XHalvorinMiniPanelConfig();
    buffer->XclearPanelData();
    auto dial = made<XControlMiniDialComponent> (miniDial);
    bind (*dial, { 1, 1, 1, "M", 0, 0, 0 });
    for (int i = 0; i < 240; ++i)
        ASSERT_TRUE (dial->XwritePanelControlRecords (*buffer, {})) << i;
    EXPECT_EQ (buffer->XgetRecordPosition(), XHalvorinMiniPanelConfig::kDataSize);
    EXPECT_EQ (buffer->XgetLength(), XHalvorinMiniPanelConfig::kDataSize);

    auto unbound = made<XControlMiniDialComponent> (miniDial);
    EXPECT_FALSE (dial->XwritePanelControlRecords (*buffer, {}));
    EXPECT_FALSE (unbound->XwritePanelControlRecords (*buffer, {}));
    // A refused write must leave the position where it was.
    EXPECT_EQ (buffer->XgetRecordPosition(), XHalvorinMiniPanelConfig::kDataSize);
}

TEST_F (HardwareControlTest, a_mini_dial_writes_reverse_byte_0_whatever_it_was_cloned_from)
{
    // Clone copies the reverse byte between mini controls; only a button
    // writes it into its records.
    auto button = made<XControlMiniButtonComponent> (miniButton, "<COMPONENT CONTROLLER_ID=\"6\" REVERSE=\"1\"/>");
    auto dial = made<XControlMiniDialComponent> (miniDial);
    button->XobjectClone (dial.get(), true);
    // Fatal, because unless the dial holds a 1 the zero checked at the end would prove nothing.
    ASSERT_EQ (dial->XgetReverse(), 1);
    bind (*button, { 5, 1, 1, "M", 0, 0, 0 });
    bind (*dial, { 5, 1, 1, "M", 0, 0, 0 });

    XHalvorinMiniPanelConfig::Ptr buffer = new XHalvorinMiniPanelConfig();
    buffer->XclearPanelData();
    ASSERT_TRUE (button->XwritePanelControlRecords (*buffer, {}));
    ASSERT_TRUE (dial->XwritePanelControlRecords (*buffer, {}));
    const auto bytes = bufferBytes (*buffer);
    // Offsets count from the start of a record, so the dial's bytes are at 64 + 38 = 102 and at
    // 103. The cast through uint8 stops a signed char from turning values above 127 negative.
    EXPECT_EQ ((int) (juce::uint8) bytes[38], 6);
    EXPECT_EQ ((int) (juce::uint8) bytes[39], 1);
    EXPECT_EQ ((int) (juce::uint8) bytes[64 + 38], 6);
    EXPECT_EQ ((int) (juce::uint8) bytes[64 + 39], 0);
}
