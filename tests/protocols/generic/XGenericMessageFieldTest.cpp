/*
 * Pins the XML form of a message field, the conversion of DEFINED_V text to bytes, and copying.
 * fieldOf reads an element, the getters show what was understood, and gentest::written gives the
 * text that is compared whole. The data type steers much of this: it selects how DEFINED_V is
 * converted and whether terminator settings or a checksum type are written. Defined bytes are held
 * in host order, so hostBytes builds the expected numbers. A string table is linked in a separate
 * step after reading and is not carried over by a copy.
 */
#include "protocols/generic/XGenericMessageField.h"
#include "protocols/generic/XGenericXml.h"
#include "protocols/generic/XGenericStringToValueTable.h"
#include "GenericRecordTestSupport.h"
#include <cstring>

namespace
{
    std::unique_ptr<XGenericMessageField> fieldOf (const std::string& element)
    {
        auto field = std::make_unique<XGenericMessageField>();
        EXPECT_TRUE (field->XloadXML (*gentest::parse (element)));
        return field;
    }

    // Gives the memory image of the number, so the expectations hold on a little-endian and a
    // big-endian host alike. The order on the wire is settled later, when a message is generated.
    template <typename Number>
    std::vector<int> hostBytes (Number value)
    {
        return gentest::bytesOf (&value, sizeof (value));
    }
}

TEST (XGenericMessageField, a_new_field_has_the_construction_defaults)
{
    XGenericMessageField f;
    EXPECT_EQ (f.XgetID(), 0);
    EXPECT_EQ (f.XgetParamNum(), -1);
    EXPECT_TRUE (f.XisFixedWidth());
    EXPECT_EQ (f.XgetWidth(), 1);
    EXPECT_EQ (f.XgetDataType(), XGenericMessageField::X_FIELD_UNKNOW_TYPE);
    EXPECT_EQ (f.XgetStringTableID(), -1);
    EXPECT_EQ (f.XgetFieldProxy(), nullptr);
    EXPECT_FALSE (f.XhasDefinedValue());

    // Absent attributes read differently from the construction values.
    auto read = fieldOf ("<FIELD/>");
    // A constructed field is fixed and one byte wide, while one read without WIDTH has -1, which
    // counts as variable width and is left out on writing.
    EXPECT_EQ (read->XgetWidth(), -1);
    EXPECT_FALSE (read->XisFixedWidth());
}

TEST (XGenericMessageField, the_writer_writes_each_attribute_under_its_condition)
{
    struct Case { const char* attributes; const char* expected; };
    // Each expected text starts right after the tag name. Numbers are reduced while reading, so ID
    // 300 is written as 300 - 256 = 44, and PARAM_NUM 200 becomes -56, which is below 0 and left
    // out. A flag counts when it is the exact word TRUE; true and 1 read as not set. TERM_BYTE is
    // hexadecimal and comes back as two lower-case digits, 0D as 0d and 0x20 as 20, and a
    // variable-width text field writes it even when it was absent, as 00. The order of attributes
    // is the writer's, not that of the input.
    const Case cases[] = {
        { "", " ID=\"0\" FIELD_D_TYPE=\"1000\">" },
        { "ID=\"300\" FIELD_D_TYPE=\"10\"", " ID=\"44\" FIELD_D_TYPE=\"10\">" },
        { "IS_SEQUENCE_NUMBER=\"TRUE\" IS_DYNAMIC_UDP_PORT=\"TRUE\" IS_PROXY=\"TRUE\" IS_VALUE=\"TRUE\" IS_DEVICE_KEY=\"TRUE\" IS_KEY=\"TRUE\"",
          " ID=\"0\" IS_KEY=\"TRUE\" IS_DEVICE_KEY=\"TRUE\" IS_VALUE=\"TRUE\" IS_PROXY=\"TRUE\" IS_DYNAMIC_UDP_PORT=\"TRUE\" IS_SEQUENCE_NUMBER=\"TRUE\" FIELD_D_TYPE=\"1000\">" },
        { "IS_KEY=\"true\" IS_VALUE=\"1\"", " ID=\"0\" FIELD_D_TYPE=\"1000\">" },
        // PARAM_NUM only with a key flag and when 0 or more (a signed byte).
        { "IS_KEY=\"TRUE\" PARAM_NUM=\"2\"", " ID=\"0\" IS_KEY=\"TRUE\" PARAM_NUM=\"2\" FIELD_D_TYPE=\"1000\">" },
        { "IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"0\"", " ID=\"0\" IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"0\" FIELD_D_TYPE=\"1000\">" },
        { "PARAM_NUM=\"3\"", " ID=\"0\" FIELD_D_TYPE=\"1000\">" },
        { "IS_KEY=\"TRUE\"", " ID=\"0\" IS_KEY=\"TRUE\" FIELD_D_TYPE=\"1000\">" },
        { "IS_KEY=\"TRUE\" PARAM_NUM=\"200\"", " ID=\"0\" IS_KEY=\"TRUE\" FIELD_D_TYPE=\"1000\">" },
        // WIDTH when not -1; 0 is variable width and written.
        { "WIDTH=\"0\"", " ID=\"0\" WIDTH=\"0\" FIELD_D_TYPE=\"1000\">" },
        { "WIDTH=\"-1\"", " ID=\"0\" FIELD_D_TYPE=\"1000\">" },
        { "WIDTH=\"-5\" BYTE_ORDER_LE=\"TRUE\"", " ID=\"0\" WIDTH=\"-5\" BYTE_ORDER_LE=\"TRUE\" FIELD_D_TYPE=\"1000\">" },
        // Terminator settings only on a variable-width text-like field.
        { "FIELD_D_TYPE=\"30\" TERM_BYTE=\"0D\"", " ID=\"0\" TERM_BYTE=\"0d\" FIELD_D_TYPE=\"30\">" },
        { "FIELD_D_TYPE=\"30\" WIDTH=\"4\" TERM_BYTE=\"0D\" WRITE_TERM=\"TRUE\"", " ID=\"0\" WIDTH=\"4\" FIELD_D_TYPE=\"30\">" },
        { "FIELD_D_TYPE=\"35\" WIDTH=\"0\" WRITE_TERM=\"TRUE\" READ_TERM=\"TRUE\" TERM_BYTE=\"0x20\"",
          " ID=\"0\" WIDTH=\"0\" WRITE_TERM=\"TRUE\" READ_TERM=\"TRUE\" TERM_BYTE=\"20\" FIELD_D_TYPE=\"35\">" },
        { "FIELD_D_TYPE=\"31\"", " ID=\"0\" TERM_BYTE=\"00\" FIELD_D_TYPE=\"31\">" },
        { "FIELD_D_TYPE=\"0\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0D\"", " ID=\"0\" FIELD_D_TYPE=\"0\">" },
        { "FIELD_D_TYPE=\"40\" READ_TERM=\"TRUE\" TERM_BYTE=\"0D\"", " ID=\"0\" FIELD_D_TYPE=\"40\">" },
        { "STR_FORMAT=\"%03d &lt;&amp;&quot;\" FIELD_D_TYPE=\"35\" WIDTH=\"3\"",
          " ID=\"0\" WIDTH=\"3\" STR_FORMAT=\"%03d &lt;&amp;&quot;\" FIELD_D_TYPE=\"35\">" },
        // CS_TYPE on the checksum type, and on every field in the checksum
        // (a field's own type decides what its bytes feed; one written
        // without it is read as a file of before, which takes the checksum
        // field's type).
        { "CS_REQ=\"TRUE\" CS_TYPE=\"2\" FIELD_D_TYPE=\"10\"", " ID=\"0\" FIELD_D_TYPE=\"10\" CS_REQ=\"TRUE\" CS_TYPE=\"2\">" },
        { "CS_TYPE=\"3\" CS_REQ=\"TRUE\" VALUE_NUM_DEC=\"1\" FIELD_D_TYPE=\"0\"",
          " ID=\"0\" FIELD_D_TYPE=\"0\" CS_REQ=\"TRUE\" CS_TYPE=\"3\" VALUE_NUM_DEC=\"1\">" },
        { "CS_REQ=\"TRUE\" CS_TYPE=\"0\" FIELD_D_TYPE=\"10\"", " ID=\"0\" FIELD_D_TYPE=\"10\" CS_REQ=\"TRUE\" CS_TYPE=\"0\">" },
        { "CS_TYPE=\"2\" FIELD_D_TYPE=\"10\"", " ID=\"0\" FIELD_D_TYPE=\"10\">" },
        { "CS_TYPE=\"2\" FIELD_D_TYPE=\"100\" WIDTH=\"2\"", " ID=\"0\" WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\">" },
        { "FIELD_D_TYPE=\"100\"", " ID=\"0\" FIELD_D_TYPE=\"100\" CS_TYPE=\"0\">" },
        { "VALUE_NUM_DEC=\"2\" VALIDATE=\"TRUE\" STRING_LOOKUP_TABLE=\"3\"",
          " ID=\"0\" FIELD_D_TYPE=\"1000\" VALUE_NUM_DEC=\"2\" VALIDATE=\"TRUE\" STRING_LOOKUP_TABLE=\"3\">" },
        { "VALUE_NUM_DEC=\"0\" STRING_LOOKUP_TABLE=\"-1\"", " ID=\"0\" FIELD_D_TYPE=\"1000\">" },
        // DEFINED_V when it gave bytes, escaped.
        { "FIELD_D_TYPE=\"30\" WIDTH=\"4\" DEFINED_V=\"a&amp;&lt;&quot;\"", " ID=\"0\" WIDTH=\"4\" FIELD_D_TYPE=\"30\" DEFINED_V=\"a&amp;&lt;&quot;\">" },
        { "FIELD_D_TYPE=\"100\" DEFINED_V=\"5\"", " ID=\"0\" FIELD_D_TYPE=\"100\" CS_TYPE=\"0\">" },
        { "FIELD_D_TYPE=\"0\" DEFINED_V=\"\"", " ID=\"0\" FIELD_D_TYPE=\"0\">" },
    };
    for (const auto& c : cases)
    {
        auto f = fieldOf (std::string ("<FIELD ") + c.attributes + "/>");
        EXPECT_EQ (gentest::written (*f), std::string ("\n<FIELD") + c.expected + "</FIELD>") << c.attributes;

        // What is written reads back to the same text.
        auto back = fieldOf (gentest::written (*f));
        // Compares two written texts and not the input, because the first read already drops or
        // reduces values: 300 has become 44 and must then stay 44.
        EXPECT_EQ (gentest::written (*back), gentest::written (*f)) << c.attributes;
    }
}

TEST (XGenericMessageField, a_field_proxy_is_read_and_written_only_with_IS_PROXY)
{
    const std::string entry = "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"05\" VALUE_WIDTH=\"1\"/>";
    // The first FIELD_PROXY is in lower case to show that the tag is matched without regard to
    // case; the second one holds key 2 and must leave no trace.
    auto proxied = fieldOf ("<FIELD IS_PROXY=\"TRUE\"><field_proxy>" + entry + "</field_proxy>"
                            "<FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"2\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"06\"/></FIELD_PROXY></FIELD>");
    ASSERT_NE (proxied->XgetFieldProxy(), nullptr);
    ASSERT_EQ (proxied->XgetFieldProxy()->XgetHardcodedCount(), 1) << "only the first FIELD_PROXY";
    EXPECT_EQ (proxied->XgetFieldProxy()->XgetHardcodedKeyNumber (0), 1);
    EXPECT_EQ (gentest::written (*proxied),
               "\n<FIELD ID=\"0\" IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"1000\">\n<FIELD_PROXY>"
               "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"05\" VALUE_WIDTH=\"1\"></HARDCODE_PARAM_ID>"
               "\n</FIELD_PROXY></FIELD>");

    // The same child without IS_PROXY is passed over, so on reading the flag is needed for a proxy
    // object to exist.
    auto plain = fieldOf ("<FIELD><FIELD_PROXY>" + entry + "</FIELD_PROXY></FIELD>");
    EXPECT_EQ (plain->XgetFieldProxy(), nullptr);

    // A proxy field without FIELD_PROXY writes none.
    auto bare = fieldOf ("<FIELD IS_PROXY=\"TRUE\"/>");
    EXPECT_EQ (bare->XgetFieldProxy(), nullptr);
    EXPECT_EQ (gentest::written (*bare), "\n<FIELD ID=\"0\" IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"1000\"></FIELD>");

    // A new field proxy replaces the old one.
    auto* fresh = proxied->XcreateFieldProxy();
    // The returned pointer is the one the field now holds, and the new proxy starts empty instead
    // of taking over the entry for key 1.
    EXPECT_EQ (proxied->XgetFieldProxy(), fresh);
    EXPECT_EQ (fresh->XgetHardcodedCount(), 0);
}

TEST (XGenericMessageField, reads_bytes_and_signed_bytes_by_their_low_8_bits)
{
    // 258 is 0x102 and keeps 0x02; 200 as a signed byte is 200 - 256 = -56; 0x10D keeps 0x0D.
    auto f = fieldOf ("<FIELD ID=\"258\" PARAM_NUM=\"200\" TERM_BYTE=\"0x10D\" FIELD_D_TYPE=\"30\"/>");
    EXPECT_EQ (f->XgetID(), 2);
    EXPECT_EQ (f->XgetParamNum(), -56) << "128 to 255 read as negative: no parameter number";
    EXPECT_EQ (f->XgetTermByte(), 0x0d);
    // 383 is 0x17F, whose low byte 0x7F is the largest positive signed byte, so a number above 255
    // can come back as a usable parameter number.
    EXPECT_EQ (fieldOf ("<FIELD PARAM_NUM=\"383\"/>")->XgetParamNum(), 127);
    // A CS_TYPE outside the checksum type is read (it drives that field's part of the checksum).
    EXPECT_EQ (fieldOf ("<FIELD CS_TYPE=\"3\" FIELD_D_TYPE=\"10\"/>")->XgetChecksumType(), 3);
}

TEST (XGenericMessageField, defined_values_by_data_type)
{
    struct Case { int type; const char* text; std::vector<int> bytes; };
    // Type 0 splits the text at blanks and tabs and reads hexadecimal: in 1, tab, tab, 0x1FF the
    // empty piece between the tabs gives a 0 byte and 0x1FF keeps 0xFF. Integers skip leading
    // blanks, stop at the first character that does not fit and keep the low bytes, so 300 = 0x12C
    // gives 0x2C. Types 20, 21 and 22 give 1 for one word each, true, yes and on; 1 for type 20
    // and TRUE for type 21 give 0. The quote in the type 31 row is part of the text; no quotes are
    // added here.
    const Case cases[] = {
        { 0, "01 ff", { 0x01, 0xff } },
        { 0, "1\t\t0x1FF", { 0x01, 0x00, 0xff } },
        { 0, "", {} },
        { 10, "300", { 0x2c } },
        { 10, " 12abc", { 12 } },
        { 14, "-1", { 0xff } },
        { 33, "65", { 0x41 } },
        { 11, "4660", hostBytes<juce::uint16> (0x1234) },
        { 15, "-2", hostBytes<juce::int16> (-2) },
        { 12, "4294967295", hostBytes<juce::uint32> (0xffffffffu) },
        { 16, "-2", hostBytes<juce::int32> (-2) },
        { 35, "+7", hostBytes<juce::int32> (7) },
        { 13, "1", hostBytes<juce::uint64> (1) },
        { 17, "-9223372036854775808", hostBytes<juce::int64> (std::numeric_limits<juce::int64>::min()) },
        { 18, "0.5", hostBytes<double> (0.5) },
        { 34, "-2.25x", hostBytes<double> (-2.25) },
        { 19, "1.5", hostBytes<float> (1.5f) },
        { 20, "true", hostBytes<juce::int32> (1) },
        { 20, "TRUE", hostBytes<juce::int32> (1) },
        { 20, "1", hostBytes<juce::int32> (0) },
        { 21, "yes", hostBytes<juce::int32> (1) },
        { 21, "TRUE", hostBytes<juce::int32> (0) },
        { 22, "On", hostBytes<juce::int32> (1) },
        { 22, "OFF", hostBytes<juce::int32> (0) },
        { 30, "AB", { 0x41, 0x42 } },
        { 31, "x'", { 0x78, 0x27 } },
        { 32, "\xc3\xa9", { 0xc3, 0xa9 } },
        { 40, "5", {} },
        { 41, "5", {} },
        { 42, "5", {} },
        { 100, "5", {} },
        { 1000, "5", {} },
        { 7, "5", {} },
    };
    for (const auto& c : cases)
    {
        XGenericMessageField f;
        auto element = gentest::parse ("<FIELD FIELD_D_TYPE=\"" + std::to_string (c.type) + "\"/>");
        // The type has to be in place first, because XparseDefinedValue chooses the conversion by
        // it.
        f.XloadXML (*element);
        const auto text = juce::String::fromUTF8 (c.text);
        f.XparseDefinedValue (text);
        const auto what = std::to_string (c.type) + " " + c.text;
        EXPECT_EQ (gentest::bytesOf (f.XgetDefinedBytes()), c.bytes) << what;
        EXPECT_EQ (f.XhasDefinedValue(), ! c.bytes.empty()) << what;
        // The text is kept only together with bytes, so a text that the type cannot use is dropped
        // and does not come out as DEFINED_V later.
        EXPECT_EQ (f.XgetDefinedText(), c.bytes.empty() ? juce::String() : text) << what;

        // The reader makes the same bytes from DEFINED_V.
        auto read = fieldOf ("<FIELD FIELD_D_TYPE=\"" + std::to_string (c.type) + "\" DEFINED_V=\""
                             + XUtility::XescapeXMLText (text).toStdString() + "\"/>");
        EXPECT_EQ (gentest::bytesOf (read->XgetDefinedBytes()), c.bytes) << what;
    }

    // A new text replaces the old bytes.
    auto f = fieldOf ("<FIELD FIELD_D_TYPE=\"0\" DEFINED_V=\"01 02\"/>");
    f->XparseDefinedValue ("");
    EXPECT_FALSE (f->XhasDefinedValue());
    EXPECT_TRUE (f->XgetDefinedText().isEmpty());
    EXPECT_EQ (f->XgetDefinedBytes().getSize(), 0u);
}

TEST (XGenericMessageField, a_copy_has_every_attribute_its_own_proxy_and_no_string_table)
{
    // The attributes given here differ from what an empty FIELD reads, so one that the copy forgot
    // would change the written text compared below.
    auto source = fieldOf ("<FIELD ID=\"7\" IS_KEY=\"TRUE\" IS_PROXY=\"TRUE\" PARAM_NUM=\"3\" WIDTH=\"0\" BYTE_ORDER_LE=\"TRUE\""
                           " WRITE_TERM=\"TRUE\" READ_TERM=\"TRUE\" TERM_BYTE=\"0a\" STR_FORMAT=\"%d\" FIELD_D_TYPE=\"30\""
                           " VALUE_NUM_DEC=\"1\" CS_REQ=\"TRUE\" CS_TYPE=\"2\" VALIDATE=\"TRUE\" STRING_LOOKUP_TABLE=\"4\" DEFINED_V=\"GAIN\">"
                           "<FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"Mix\" VALUE_WIDTH=\"3\"/></FIELD_PROXY>"
                           "</FIELD>");
    // The map holds plain pointers and the field keeps the one it finds, so the table has to
    // outlive the fields linked to it.
    juce::HashMap<int, XGenericStringToValueTable*> tables;
    XGenericStringToValueTable table;
    table.XloadXML (*gentest::parse ("<STRING_TO_INT_TABLE TABLE_ID=\"4\"/>"));
    tables.set (4, &table);
    source->XresolveStringLookupTable (tables);
    ASSERT_EQ (source->XgetStringTable(), &table);

    XGenericMessageField target;
    // Gives the target a proxy beforehand, so the copy has to replace one and not merely fill an
    // empty place.
    target.XcreateFieldProxy();
    source->XcopyTo (&target);
    source->XcopyTo (nullptr);
    EXPECT_EQ (target.XgetStringTable(), nullptr) << "the copying description links it again";
    EXPECT_EQ (target.XgetStringTableID(), 4);
    EXPECT_EQ (target.XgetChecksumType(), 2) << "kept though not written";
    EXPECT_EQ (gentest::bytesOf (target.XgetDefinedBytes()), (std::vector<int> { 'G', 'A', 'I', 'N' }));
    ASSERT_NE (target.XgetFieldProxy(), nullptr);
    EXPECT_NE (target.XgetFieldProxy(), source->XgetFieldProxy());
    const auto expected = gentest::written (*source);
    // With the source gone, a proxy shared between the two fields would be read after its release.
    source.reset();
    EXPECT_EQ (gentest::written (target), expected);

    // Resolving against tables without that id unlinks.
    target.XresolveStringLookupTable (tables);
    EXPECT_EQ (target.XgetStringTable(), &table);
    tables.clear();
    // The map no longer has table 4, so the earlier pointer must go; kept, it could outlive its
    // table.
    target.XresolveStringLookupTable (tables);
    EXPECT_EQ (target.XgetStringTable(), nullptr);
}

TEST (XGenericMessageField, a_refused_write_ends_the_writer_with_false)
{
    // IS_KEY keeps PARAM_NUM in the text, and WIDTH 0 with type 30 keeps the terminator
    // attributes, so the writer passes through those conditional steps too and a refusal there has
    // to be reported.
    auto f = fieldOf ("<FIELD ID=\"1\" IS_KEY=\"TRUE\" IS_PROXY=\"TRUE\" PARAM_NUM=\"1\" WIDTH=\"0\" FIELD_D_TYPE=\"30\" TERM_BYTE=\"0d\""
                      " WRITE_TERM=\"TRUE\" STR_FORMAT=\"x\" CS_REQ=\"TRUE\" VALUE_NUM_DEC=\"1\" VALIDATE=\"TRUE\" STRING_LOOKUP_TABLE=\"0\""
                      " DEFINED_V=\"v\"><FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"1\"/></FIELD_PROXY></FIELD>");
    gentest::expectEveryCutRefused (*f);
}

TEST (XGenericMessageField, received_text_bytes_that_are_not_utf8_read_as_single_characters)
{
    struct Row { std::vector<unsigned char> bytes; juce::String text; };
    // 0xE2 0x82 is the start of a three-byte sequence with its last byte missing, and 0xF0 is a
    // lead byte alone; each of these bytes becomes the character of the same number. 0xC3 0xA9 is
    // complete and gives one character. A 0 byte ends the text. The literal before b is split
    // because b is a hexadecimal digit and would be taken into the escape in front of it.
    const Row rows[] = {
        { { 'O', 'K' }, "OK" },
        { { 'O', 'K', 0xe2, 0x82 }, juce::String ("OK") + juce::String::charToString (0xe2) + juce::String::charToString (0x82) },
        { { 0xf0 }, juce::String::charToString (0xf0) },
        { { 'a', 0xc3, 0xa9, 'b' }, juce::String::fromUTF8 ("a\xc3\xa9" "b") },
        { { 'a', 0, 'b' }, "a" },
    };
    for (const auto& row : rows)
        for (int type = 30; type <= 32; ++type)
            EXPECT_EQ (XGenericXml::XbytesToTypedText (row.bytes.data(), (int) row.bytes.size(), type), row.text)
                << "type " << type << ", " << row.bytes.size() << " bytes";
}
