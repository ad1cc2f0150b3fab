/*
 * Exercises how XGenericMessage turns received bytes into stored field values, and those values
 * into parameter keys and a parameter value. Most tests follow one path: an XML description is
 * built through MessageProtocol, a message object is created on it, XinterpretMessageBuffer fills
 * the field store, and then the getters or XreadMessageProxyParam read that store. Interpretation
 * therefore has to come before a proxy read. The proxy tests put recognisable start values in the
 * id and the var, so that a key or value left alone can be told from one that was written. The
 * last test needs no message, as it calls the static scaling function directly.
 */
#include "GenericMessageTestSupport.h"
#include <gtest/gtest.h>

using namespace gentest;

namespace
{
    // One row of the interpretation table: a description, the bytes fed to it, and what must be
    // found afterwards.
    struct ReadCase
    {
        const char* what;
        std::string fields;
        // A std::string, so it can carry zero bytes. Rows that contain them pass an explicit
        // length, because construction from a bare literal would stop at the first zero.
        std::string received;
        // The expected return of XinterpretMessageBuffer. Data ending exactly between two fields
        // still matches: "abc" without its CRC is true. Data ending inside a field does not: "abc"
        // plus one of two CRC bytes is false.
        bool matches;
        // Per field: the stored value's bytes (empty: none) and the bytes the
        // field took; fields not listed are not read.
        std::vector<std::vector<int>> values;
        // The bytes consumed can outnumber the bytes stored. The text OK padded with two zeros to
        // a width of 4 stores 2 and takes 4, and a quoted OK with its consumed term byte stores 2
        // and takes 5. The size of this list also tells the loop how many fields were read, so
        // values needs at least as many entries.
        std::vector<int> taken;
    };

    // Expected bytes of a number as it lies in this machine's memory, which is how the store is
    // compared. Rows that spell the bytes out, such as { 0x34, 0x12 } for 0x1234, assume a
    // little-endian host.
    std::vector<int> hostInt (juce::int32 v) { return bytesOf (&v, 4); }
    std::vector<int> hostDouble (double v) { return bytesOf (&v, 8); }

    // The first field must equal OK. The second has a term byte but no READ_TERM, so for "OK12\r"
    // it takes the 2 bytes of "12" and leaves the carriage return unread.
    const std::string okAndText = "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"30\" DEFINED_V=\"OK\" VALIDATE=\"TRUE\"/>"
                                  "<FIELD FIELD_D_TYPE=\"30\" TERM_BYTE=\"0D\"/>";
    // CS_REQ marks the field the checksum covers, and the type 100 field holds the checksum
    // itself. The CRC-16 of "abc" is 0x9738, so with BYTE_ORDER_LE the matching bytes are 38 then
    // 97.
    const std::string abcCrc = "<FIELD WIDTH=\"3\" FIELD_D_TYPE=\"30\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
                               "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\" BYTE_ORDER_LE=\"TRUE\"/>";
}

TEST (XGenericMessageInterpretation, FieldsAreReadValidatedAndStored)
{
    // Stands for an empty stored value in several situations: an empty text, a checksum field, an
    // unknown type, or a field that was not reached. The taken count separates some of them, for
    // example 2 for a CRC that was read and 0 for one that was cut short.
    const std::vector<int> none;
    // Some results worth tracing: the last three YV integer bytes are base-96 digits offset by
    // 0x20, so 21 21 25 gives 1*9216 + 1*96 + 5 = 9317. CS_TYPE 0 adds bytes, and a consumed term
    // byte counts: 0x41 + 0x0D = 0x4E. CS_TYPE 3 is an XOR: 0F ^ F0 ^ 11 = EE, so EF fails. A
    // defined value is stored even when validation fails, which is why "NO" leaves OK and "off"
    // leaves 1. The literal before "abc" is split because a hex escape would swallow the letters
    // a, b and c as further digits.
    const ReadCase cases[] = {
        { "a validated text, then a text up to its term byte", okAndText, "OK12\r", true,
          { textBytes ("OK"), textBytes ("12") }, { 2, 2 } },
        { "a validated text that differs", okAndText, "NO12\r", false, { textBytes ("OK") }, { 2 } },
        { "without READ_TERM the term byte starts the next field",
          "<FIELD FIELD_D_TYPE=\"30\" TERM_BYTE=\"2C\"/><FIELD FIELD_D_TYPE=\"10\"/>", "ab,c", true,
          { textBytes ("ab"), { ',' } }, { 2, 1 } },
        { "with READ_TERM it is consumed",
          "<FIELD FIELD_D_TYPE=\"30\" TERM_BYTE=\"2C\" READ_TERM=\"TRUE\"/><FIELD FIELD_D_TYPE=\"10\"/>", "ab,c", true,
          { textBytes ("ab"), { 'c' } }, { 3, 1 } },
        { "a text at the end without term takes the rest", "<FIELD FIELD_D_TYPE=\"10\"/><FIELD FIELD_D_TYPE=\"31\" TERM_BYTE=\"0D\"/>",
          "x'abc'", true, { { 'x' }, textBytes ("'abc'") }, { 1, 5 } },
        { "a WIDTH of 0 reads an empty text", "<FIELD WIDTH=\"0\" FIELD_D_TYPE=\"30\" TERM_BYTE=\"2C\"/><FIELD FIELD_D_TYPE=\"10\"/>",
          "a,", true, { none, { 'a' } }, { 0, 1 } },
        { "BOOL_ON_OFF 'on'", "<FIELD FIELD_D_TYPE=\"22\" TERM_BYTE=\"20\" READ_TERM=\"TRUE\"/><FIELD FIELD_D_TYPE=\"22\"/>",
          "on OFFLINE", true, { hostInt (1), hostInt (0) }, { 3, 7 } },
        { "BOOL_TRUE_FALSE and YES_NO of fixed width", "<FIELD WIDTH=\"4\" FIELD_D_TYPE=\"20\"/><FIELD WIDTH=\"3\" FIELD_D_TYPE=\"21\"/>",
          "TrueYES", true, { hostInt (1), hostInt (1) }, { 4, 3 } },
        { "YV integer", "<FIELD FIELD_D_TYPE=\"40\"/>", "\x12\x20\x20\x21", true, { hostInt (1) }, { 4 } },
        { "YV integer 9216 + 96 + 5", "<FIELD FIELD_D_TYPE=\"40\"/>", "\x12\x21\x21\x25", true, { hostInt (9317) }, { 4 } },
        { "YV byte and device id", "<FIELD FIELD_D_TYPE=\"41\"/><FIELD FIELD_D_TYPE=\"42\"/>", "\x25\x2F", true, { { 5 }, { 15 } }, { 1, 1 } },
        { "numbers from the field byte order",
          "<FIELD FIELD_D_TYPE=\"11\"/><FIELD FIELD_D_TYPE=\"15\" BYTE_ORDER_LE=\"TRUE\"/><FIELD FIELD_D_TYPE=\"12\"/>",
          std::string ("\x12\x34\xFE\xFF\x01\x02\x03\x04", 8), true, { { 0x34, 0x12 }, { 0xFE, 0xFF }, { 4, 3, 2, 1 } }, { 2, 2, 4 } },
        { "INT32 little-endian and UINT64", "<FIELD FIELD_D_TYPE=\"16\" BYTE_ORDER_LE=\"TRUE\"/><FIELD FIELD_D_TYPE=\"13\"/>",
          std::string ("\xFE\xFF\xFF\xFF\x01\0\0\0\0\0\0\x02", 12), true, { hostInt (-2), { 2, 0, 0, 0, 0, 0, 0, 1 } }, { 4, 8 } },
        { "a double", "<FIELD FIELD_D_TYPE=\"18\"/>", std::string ("\x40\x04\0\0\0\0\0\0", 8), true, { hostDouble (2.5) }, { 8 } },
        { "hex byte text", "<FIELD WIDTH=\"3\" FIELD_D_TYPE=\"33\"/>", "x1F", true, { { 0x1F } }, { 3 } },
        { "decimal integer text", "<FIELD FIELD_D_TYPE=\"35\" TERM_BYTE=\"3B\"/>", " -42x;", true, { hostInt (-42) }, { 5 } },
        { "decimal double text", "<FIELD FIELD_D_TYPE=\"34\" TERM_BYTE=\"3B\"/>", " 2.5e1;", true, { hostDouble (25.0) }, { 6 } },
        { "no number gives 0", "<FIELD FIELD_D_TYPE=\"34\"/>", "dB", true, { hostDouble (0.0) }, { 2 } },
        { "a defined value is stored, not the bytes", "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"30\" DEFINED_V=\"OK\"/><FIELD FIELD_D_TYPE=\"10\"/>",
          "NO!", true, { textBytes ("OK"), { '!' } }, { 2, 1 } },
        { "a validated number", "<FIELD FIELD_D_TYPE=\"11\" DEFINED_V=\"300\" VALIDATE=\"TRUE\"/><FIELD FIELD_D_TYPE=\"10\"/>",
          std::string ("\x01\x2C\x07", 3), true, { { 0x2C, 0x01 }, { 7 } }, { 2, 1 } },
        { "a validated number that differs", "<FIELD FIELD_D_TYPE=\"11\" DEFINED_V=\"300\" VALIDATE=\"TRUE\"/><FIELD FIELD_D_TYPE=\"10\"/>",
          std::string ("\x2C\x01\x07", 3), false, { { 0x2C, 0x01 } }, { 2 } },
        { "a validated text padded to its width", "<FIELD WIDTH=\"4\" FIELD_D_TYPE=\"30\" DEFINED_V=\"OK\" VALIDATE=\"TRUE\"/>",
          std::string ("OK\0\0", 4), true, { textBytes ("OK") }, { 4 } },
        { "a validated quoted text", "<FIELD FIELD_D_TYPE=\"32\" DEFINED_V=\"OK\" VALIDATE=\"TRUE\" TERM_BYTE=\"0D\" READ_TERM=\"TRUE\"/>",
          "\"OK\"\r", true, { textBytes ("OK") }, { 5 } },
        { "a validated ON", "<FIELD FIELD_D_TYPE=\"22\" DEFINED_V=\"ON\" VALIDATE=\"TRUE\"/>", "off", false, { hostInt (1) }, { 3 } },
        { "a validated integer text", "<FIELD FIELD_D_TYPE=\"35\" DEFINED_V=\"12\" VALIDATE=\"TRUE\"/>", "+012", true, { hostInt (12) }, { 4 } },
        { "a short buffer matches as far as it goes", abcCrc, "abc", true, { textBytes ("abc") }, { 3 } },
        { "CRC-16 little-endian", abcCrc, "abc\x38\x97", true, { textBytes ("abc"), none }, { 3, 2 } },
        { "CRC-16 in the other order", abcCrc, "abc\x97\x38", false, { textBytes ("abc"), none }, { 3, 2 } },
        { "CRC-16 before the bytes it covers",
          "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\"/><FIELD WIDTH=\"3\" FIELD_D_TYPE=\"30\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>",
          "\x97\x38" "abc", true, { none, textBytes ("abc") }, { 2, 3 } },
        { "CS_TYPE 1", "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"0\" CS_REQ=\"TRUE\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"2\" CS_TYPE=\"1\"/>",
          "\xFF\xA6\x65\x99", true, { { 0xFF, 0xA6 }, none }, { 2, 2 } },
        { "CS_TYPE 0 with a consumed term byte",
          "<FIELD FIELD_D_TYPE=\"30\" TERM_BYTE=\"0D\" READ_TERM=\"TRUE\" CS_REQ=\"TRUE\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"2\"/>",
          std::string ("A\r\0\x4E", 4), true, { { 'A' }, none }, { 2, 2 } },
        { "CS_TYPE 3", "<FIELD WIDTH=\"3\" FIELD_D_TYPE=\"0\" CS_REQ=\"TRUE\" CS_TYPE=\"3\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"1\" CS_TYPE=\"3\"/>",
          "\x0F\xF0\x11\xEF", false, { { 0x0F, 0xF0, 0x11 }, none }, { 3, 1 } },
        // A field in the checksum without a CS_TYPE of its own (a file written
        // before fields kept it) feeds the checksum field's kind.
        { "CRC-16 over a field without its own CS_TYPE",
          "<FIELD WIDTH=\"3\" FIELD_D_TYPE=\"30\" CS_REQ=\"TRUE\"/><FIELD WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\" BYTE_ORDER_LE=\"TRUE\"/>",
          "abc\x38\x97", true, { textBytes ("abc"), none }, { 3, 2 } },
        { "XOR over a field without its own CS_TYPE",
          "<FIELD WIDTH=\"3\" FIELD_D_TYPE=\"0\" CS_REQ=\"TRUE\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"1\" CS_TYPE=\"3\"/>",
          "\x0F\xF0\x11\xEE", true, { { 0x0F, 0xF0, 0x11 }, none }, { 3, 1 } },
        { "a number running past the bytes", "<FIELD FIELD_D_TYPE=\"10\"/><FIELD FIELD_D_TYPE=\"12\"/>", "\x01\x02\x03", false,
          { { 1 }, none }, { 1, 0 } },
        { "a fixed text running past the bytes", "<FIELD WIDTH=\"5\" FIELD_D_TYPE=\"30\"/>", "abc", false, { none }, { 0 } },
        { "a checksum running past the bytes", abcCrc, "abc\x38", false, { textBytes ("abc"), none }, { 3, 0 } },
        { "an unknown type reads nothing", "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"1000\"/><FIELD FIELD_D_TYPE=\"10\"/>", "A", true,
          { none, { 'A' } }, { 0, 1 } },
    };

    for (const auto& c : cases)
    {
        // The message object is given a raw pointer obtained from p, so p is kept in a local that
        // outlives m.
        const auto p = MessageProtocol::withFields (c.fields);
        // An ASSERT leaves the whole test, so a description that fails to parse also ends the rows
        // after it. The checks below are EXPECTs and let the table continue.
        ASSERT_NE (p.message(), nullptr) << c.what;
        XGenericMessage m (p.message());
        EXPECT_EQ (m.XinterpretMessageBuffer (c.received.data(), (int) c.received.size()), c.matches) << c.what;
        for (int i = 0; i < m.XgetFieldCount(); ++i)
        {
            // Fields after the last listed one must be empty with length 0. This is what proves
            // that reading stops at the first mismatch: in "NO12\r" the text after the failed OK
            // must not be stored.
            const bool read = i < (int) c.taken.size();
            EXPECT_EQ (valueOf (m, i), read ? c.values[(size_t) i] : none) << c.what << " field " << i;
            EXPECT_EQ (m.XgetFieldLength (i), read ? c.taken[(size_t) i] : 0) << c.what << " field " << i;
        }
    }
}

TEST (XGenericMessageInterpretation, ValuesPastTheStoreAreAMismatch)
{
    // The first field fills 1000 bytes of the value store, which leaves room for 24 more before
    // its limit of 1024.
    const auto p = MessageProtocol::withFields ("<FIELD WIDTH=\"1000\" FIELD_D_TYPE=\"0\"/><FIELD FIELD_D_TYPE=\"30\"/>");
    // 24 extra bytes fill the store exactly and must succeed, while 25 would need 1025 and must
    // fail.
    for (int extra : { 24, 25 })
    {
        const std::string received ((size_t) (1000 + extra), 'x');
        XGenericMessage m (p.message());
        EXPECT_EQ (m.XinterpretMessageBuffer (received.data(), (int) received.size()), extra == 24) << extra;
        // On overflow the text is dropped whole instead of being cut to the 24 bytes that would
        // fit, so usage stays at the 1000 bytes of the first field.
        EXPECT_EQ (m.XgetUsedValueBytes(), extra == 24 ? 1024 : 1000);
        EXPECT_EQ (m.XgetFieldValueLength (1), extra == 24 ? 24 : 0);
    }
}

TEST (XGenericMessageInterpretation, ProcessProxiesSetKeysAndValues)
{
    // The numbers beside the fields are the indexes that KEY_FIELDS and VALUE_FIELD refer to. They
    // end at 8, so index 9 deliberately points past the fields. Position k in KEY_FIELDS feeds key
    // k of the id, and -1 names no field for that key.
    const auto p = MessageProtocol (
        "<STRING_TO_INT_TABLE TABLE_ID=\"0\"><ENTRY DSP_STR=\"A\" DSP_INT=\"0\"/><ENTRY DSP_STR=\"A+B\" DSP_INT=\"2\"/></STRING_TO_INT_TABLE>"
        "<MSG ID=\"1\" IN_OUT=\"1\">"
        "<FIELD FIELD_D_TYPE=\"10\"/>"                                                    // 0
        "<FIELD FIELD_D_TYPE=\"18\"/>"                                                    // 1 (no decimals)
        "<FIELD FIELD_D_TYPE=\"10\"/>"                                                    // 2
        "<FIELD FIELD_D_TYPE=\"18\" VALUE_NUM_DEC=\"1\"/>"                                // 3
        "<FIELD FIELD_D_TYPE=\"30\" TERM_BYTE=\"2C\" READ_TERM=\"TRUE\" STRING_LOOKUP_TABLE=\"0\"/>"  // 4
        "<FIELD FIELD_D_TYPE=\"30\" TERM_BYTE=\"2C\" READ_TERM=\"TRUE\" STRING_LOOKUP_TABLE=\"0\"/>"  // 5
        "<FIELD FIELD_D_TYPE=\"42\"/>"                                                    // 6
        "<FIELD FIELD_D_TYPE=\"30\" TERM_BYTE=\"2C\" READ_TERM=\"TRUE\"/>"                 // 7
        "<FIELD FIELD_D_TYPE=\"34\" VALUE_NUM_DEC=\"2\" TERM_BYTE=\"2C\" READ_TERM=\"TRUE\"/>"  // 8
        "<PROCESS_PROXY KEY_FIELDS=\"2 -1\" VALUE_FIELD=\"3\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"2 -1\" VALUE_FIELD=\"0\" VALUE_BIT_MASK=\"0x0F\" VALUE_BIT_SHIFT=\"2\">"
        "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"99\"/>"
        "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"07\"/></PROCESS_PROXY>"
        "<PROCESS_PROXY KEY_FIELDS=\"-1 -1\" VALUE_FIELD=\"4\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"9 6\" VALUE_FIELD=\"5\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"\" VALUE_FIELD=\"6\"/>"
        "<PROCESS_PROXY VALUE_FIELD=\"7\"/>"
        "<PROCESS_PROXY VALUE_FIELD=\"8\"/>"
        "<PROCESS_PROXY VALUE_FIELD=\"1\"/>"
        "<PROCESS_PROXY VALUE_FIELD=\"9\"/>"
        "</MSG>");
    const auto* d = p.message();
    ASSERT_NE (d, nullptr);
    // The checks below address proxies 0 to 8 by index, so a wrong count has to end the test here.
    ASSERT_EQ (d->XgetProcessProxyCount(), 9);

    // The 34 bytes follow the field order: 1 + 8 + 1 + 8 for the binary fields, then 4 for "A+B,",
    // 2 for "C,", 1 device id byte, 4 for "Mix," and 5 for "0.29,". The length is explicit because
    // of the zeros inside.
    std::string received ("\x3C\0\0\0\0\0\0\0\0\x2A\x40\x04\0\0\0\0\0\0" "A+B,C,\x21" "Mix,0.29,", 34);
    // Field 1 starts at offset 1, right after the single byte of field 0, and its 8 placeholder
    // zeros are replaced by a big-endian double.
    std::memcpy (&received[1], "\x3F\xE0\0\0\0\0\0\0", 8);   // 0.5
    XGenericMessage m (d);
    ASSERT_TRUE (m.XinterpretMessageBuffer (received.data(), (int) received.size()));

    // Runs one proxy against the interpreted message and returns the value it produced. The var
    // starts out void on each call, so a result cannot be left over from an earlier proxy. The
    // call has to report true even where a key or value has nothing to take.
    const auto apply = [&] (int proxy, XDSPGenericParameterID& id)
    {
        juce::var value;
        EXPECT_TRUE (m.XreadMessageProxyParam (d->XgetProcessProxy (proxy), &id, value));
        return value;
    };
    // Reads back both 8-bit keys, so it suits ids made by freshID but not the 32-bit one used
    // further down.
    const auto keys = [] (const XDSPGenericParameterID& id)
    {
        juce::uint8 a = 0, b = 0;
        EXPECT_TRUE (id.XgetKeyUInt8Value (0, a));
        EXPECT_TRUE (id.XgetKeyUInt8Value (1, b));
        return std::vector<int> { a, b };
    };
    // Starts the keys at 0 and 9, so a 9 that is still there afterwards shows key 1 was not
    // written.
    const auto freshID = []
    {
        auto id = std::make_unique<XDSPGenericParameterID>();
        id->XaddKeyUInt8Value (0);
        id->XaddKeyUInt8Value (9);
        return id;
    };

    // Key 0 from field 2, key 1 kept; the double 2.5 with one decimal.
    auto id = freshID();
    EXPECT_EQ (apply (0, *id), juce::var (25));
    EXPECT_EQ (keys (*id), (std::vector<int> { 0x2A, 9 }));
    // Key 1 from its hard-coded value (key 0 from its field); 0x3C masked
    // with 0x0F after... (0x3C AND 0x0F) >> 2 = 3.
    id = freshID();
    // 0x3C AND 0x0F is 0x0C, and shifting that right by 2 gives 3. Shifting first would give 0x0F,
    // so the expected 3 also fixes the order of the two steps.
    EXPECT_EQ (apply (1, *id), juce::var (3));
    // This proxy has a hard-coded 99 for key 0 as well. The 0x2A shows that a field named in
    // KEY_FIELDS wins over it, and that the hard-coded value serves where the entry is -1.
    EXPECT_EQ (keys (*id), (std::vector<int> { 0x2A, 7 }));
    // No hard-coded value: both keys kept; a text through the string table.
    id = freshID();
    // The table also has an entry "A" with 0, so the 2 shows that the whole text "A+B" was looked
    // up and not just its beginning.
    EXPECT_EQ (apply (2, *id), juce::var (2));
    EXPECT_EQ (keys (*id), (std::vector<int> { 0, 9 }));
    // A key field beyond the fields changes nothing; a device id field of
    // another key type changes nothing either; a text not in the table is 0.
    id = freshID();
    EXPECT_EQ (apply (3, *id), juce::var (0));
    EXPECT_EQ (keys (*id), (std::vector<int> { 0, 9 }));
    // The device id field: the byte plus 1, as a value and as a 32-bit key.
    auto wide = std::make_unique<XDSPGenericParameterID>();
    // A device id is written to a key of this width, whereas the 8-bit keys above were left alone.
    // Here the key list is empty, so this call checks the value alone: 0x21 is stored as 1 and
    // delivered as 2.
    wide->XaddKeyInt32Value (0);
    EXPECT_EQ (apply (4, *wide), juce::var (2));
    // A text without table; "0.29" with 2 decimals is 29, not 28; 0.5 with
    // no decimals is 0; a value field beyond the fields leaves the value.
    EXPECT_EQ (apply (5, *id), juce::var ("Mix"));
    // In binary, 0.29 * 100 comes out just under 29, so plain truncation would lose a unit.
    EXPECT_EQ (apply (6, *id), juce::var (29));
    EXPECT_EQ (apply (7, *id), juce::var (0));
    // Index 9 is past the last field, yet the call still returns true. Success therefore does not
    // tell a caller that the value was written.
    juce::var untouched ("before");
    EXPECT_TRUE (m.XreadMessageProxyParam (d->XgetProcessProxy (8), id.get(), untouched));
    EXPECT_EQ (untouched, juce::var ("before"));

    // Key 0 from the device id field when the key is 32 bits.
    auto proxyOnSix = MessageProtocol ("<MSG ID=\"1\"><FIELD FIELD_D_TYPE=\"42\"/><PROCESS_PROXY KEY_FIELDS=\"0\" VALUE_FIELD=\"0\"/></MSG>");
    XGenericMessage six (proxyOnSix.message());
    ASSERT_TRUE (six.XinterpretMessageBuffer ("\x2F", 1));
    juce::var value;
    // The byte 0x2F is stored as 15, and the added 1 has to show up in the key as well as in the
    // value, making both 16.
    EXPECT_TRUE (six.XreadMessageProxyParam (proxyOnSix.message()->XgetProcessProxy (0), wide.get(), value));
    juce::int32 key = 0;
    EXPECT_TRUE (wide->XgetKeyInt32Value (0, key));
    EXPECT_EQ (key, 16);
    EXPECT_EQ (value, juce::var (16));
}

TEST (XGenericMessageInterpretation, KeysOfEveryFieldType)
{
    // Field k is read into key k of the id's own type.
    const auto p = MessageProtocol (
        "<MSG ID=\"1\" IN_OUT=\"1\">"
        "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"0\"/><FIELD FIELD_D_TYPE=\"11\"/><FIELD FIELD_D_TYPE=\"17\"/><FIELD FIELD_D_TYPE=\"19\"/>"
        "<FIELD FIELD_D_TYPE=\"31\" TERM_BYTE=\"2C\" READ_TERM=\"TRUE\"/><FIELD FIELD_D_TYPE=\"40\"/><FIELD FIELD_D_TYPE=\"14\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"0 1 2 3 4 5 6\" VALUE_FIELD=\"6\"/></MSG>");
    // The numbers have no BYTE_ORDER_LE and are sent most significant byte first: 01 02 is 0x0102,
    // the eight bytes ending in 01 00 are 256, and 40 20 00 00 is the float 2.5. The total is 25
    // bytes.
    const std::string received ("\xAB\xCD" "\x01\x02" "\0\0\0\0\0\0\x01\x00" "\x40\x20\0\0" "'x',\x12\x20\x21\x20" "\xFE", 25);
    XGenericMessage m (p.message());
    ASSERT_TRUE (m.XinterpretMessageBuffer (received.data(), (int) received.size()));

    XDSPGenericParameterID id;
    // The order of these calls fixes the key indexes, and each type has to suit the field at the
    // same position in KEY_FIELDS. The bytes key starts with one byte and must come back with two,
    // so a read replaces its length too.
    id.XaddKeyBytesValue ("\x00", 1);
    id.XaddKeyUInt16Value (0);
    id.XaddKeyInt64Value (0);
    id.XaddKeyFloatValue (0);
    id.XaddKeyStringValue ("");
    id.XaddKeyInt32Value (0);
    id.XaddKeyInt8Value (0);
    juce::var value;
    ASSERT_TRUE (m.XreadMessageProxyParam (p.message()->XgetProcessProxy (0), &id, value));

    const juce::uint8* bytes = nullptr;
    int length = 0;
    juce::uint16 u16 = 0;
    juce::int64 i64 = 0;
    float f = 0;
    juce::String text;
    juce::int32 i32 = 0;
    juce::int8 i8 = 0;
    // Asserted rather than expected, because the pointer it fills in is dereferenced on the next
    // line.
    ASSERT_TRUE (id.XgetKeyBytesValue (0, bytes, length));
    EXPECT_EQ (bytesOf (bytes, length), (std::vector<int> { 0xAB, 0xCD }));
    EXPECT_TRUE (id.XgetKeyUInt16Value (1, u16));
    EXPECT_EQ (u16, 0x0102);
    EXPECT_TRUE (id.XgetKeyInt64Value (2, i64));
    EXPECT_EQ (i64, 256);
    EXPECT_TRUE (id.XgetKeyFloatValue (3, f));
    EXPECT_EQ (f, 2.5f);
    EXPECT_TRUE (id.XgetKeyStringValue (4, text));
    // The quotes are part of the value for this field type; only the comma is dropped, as the
    // consumed term byte.
    EXPECT_EQ (text, "'x'");
    EXPECT_TRUE (id.XgetKeyInt32Value (5, i32));
    // The digits 20 21 20 give 0*9216 + 1*96 + 0 = 96.
    EXPECT_EQ (i32, 96);
    EXPECT_TRUE (id.XgetKeyInt8Value (6, i8));
    // The byte 0xFE has to be taken as signed; read unsigned it would be 254.
    EXPECT_EQ (i8, -2);
    EXPECT_EQ (value, juce::var (-2));
}

TEST (XGenericMessageInterpretation, WithoutDescriptionProxyOrIdNothingChanges)
{
    // Created before the first call that fails, so that it catches that call's line too.
    deftest::LogCapture log;
    XGenericMessage none (nullptr);
    EXPECT_FALSE (none.XinterpretMessageBuffer ("x", 1));

    const auto p = MessageProtocol ("<MSG ID=\"1\"><FIELD FIELD_D_TYPE=\"10\"/><PROCESS_PROXY KEY_FIELDS=\"0\" VALUE_FIELD=\"0\"/></MSG>");
    XGenericMessage m (p.message());
    // This message is interpreted successfully, so the two failures on m below can only come from
    // the null proxy and the null id.
    ASSERT_TRUE (m.XinterpretMessageBuffer ("\x05", 1));
    XDSPGenericParameterID id;
    id.XaddKeyUInt8Value (1);
    // The field holds 5, so a key of 1 and a value of 77 would both visibly change if a failing
    // call still wrote something.
    juce::var value (77);
    EXPECT_FALSE (none.XreadMessageProxyParam (p.message()->XgetProcessProxy (0), &id, value));
    EXPECT_FALSE (m.XreadMessageProxyParam (nullptr, &id, value));
    EXPECT_FALSE (m.XreadMessageProxyParam (p.message()->XgetProcessProxy (0), nullptr, value));
    juce::uint8 key = 0;
    EXPECT_TRUE (id.XgetKeyUInt8Value (0, key));
    EXPECT_EQ (key, 1);
    EXPECT_EQ (value, juce::var (77));

    // The three read failures have different causes, a null description, a null proxy and a null
    // id, but share one text. The comparison is exact, so the spelling here has to follow the
    // logged message letter for letter.
    const auto line = deftest::error ("XGenericMessage::XreadMessageProxyParam: Null messsage description");
    EXPECT_EQ (log.lines(), (std::vector<std::string> { deftest::error ("XGenericMessage::XinterpretMessageBuffer: Null messsage description"),
                                                         line, line, line }));
}

// Doubles and floats scaled by their decimals are cut toward zero from the
// decimal number they stand for, so a binary representation just below it
// does not lose a unit; exact values are unchanged.
TEST (XGenericMessageInterpretation, ScaledNumbersKeepTheirLastUnit)
{
    // decimals is the power of ten to multiply by, and it may be negative: 123.0 with -1 becomes
    // 12.3 and is cut to 12.
    struct Case { double value; int decimals; int expected; };
    // Cutting is toward zero on both sides: 1.999 with 2 decimals is 199.9 and gives 199, and the
    // negative gives -199. Results outside the 32-bit range stop at its ends, infinity included,
    // and NaN gives 0. The minimum is written as -2147483647 - 1 because 2147483648 does not fit
    // an int literal.
    const Case cases[] = {
        { 0.29, 2, 29 }, { -0.29, 2, -29 }, { 2.5, 1, 25 }, { 1.999, 2, 199 }, { -1.999, 2, -199 }, { 0.1 + 0.2, 1, 3 },
        { 1e-320, 4, 0 }, { 123.0, 0, 123 }, { 123.0, -1, 12 }, { 4.35, 2, 435 }, { 1e20, 0, 2147483647 }, { -1e20, 0, -2147483647 - 1 },
        { std::numeric_limits<double>::quiet_NaN(), 2, 0 }, { std::numeric_limits<double>::infinity(), 2, 2147483647 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XGenericMessage::XscaleToInteger (c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
    // Widened to double, 0.29f is about 0.28999999, which is much further below 0.29 than the
    // double is. Getting 29 requires treating the number at float precision.
    EXPECT_EQ (XGenericMessage::XscaleToInteger (0.29f, 2), 29);
    // 267.5 is cut to 267 and not rounded up.
    EXPECT_EQ (XGenericMessage::XscaleToInteger (2.675f, 2), 267);
    // About 3e16 after scaling, so a small number with many decimals also has to stop at the upper
    // limit.
    EXPECT_EQ (XGenericMessage::XscaleToInteger (0.1 + 0.2, 17), 2147483647);
}
