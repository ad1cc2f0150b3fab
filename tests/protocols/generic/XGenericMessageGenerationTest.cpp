/*
 * Checks the bytes of generated messages against frames worked out by hand.
 * MessageProtocol::withFields turns FIELD elements into a message description, XloadMessageParamID
 * collects a value per field from proxies, keys, device values, DSP value, port or sequence
 * number, and XgenerateMessageBuffer lays the fields out in order, converting by data type and
 * filling in the checksum. Loading has to come first, since generating works on the stored values.
 * Those are in host order, the buffer in the order the field asks for. The last tests cover
 * refusals: no description, no id, too many bytes, and number formats that are not accepted.
 */
#include "GenericMessageTestSupport.h"
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include <gtest/gtest.h>

using namespace gentest;

namespace
{
    struct FieldCase
    {
        const char* what;
        std::string fields;
        juce::var value;
        // Decimal places contained in the DSP value: 25 with 1 stands for 2.5, and 1 with 4 for
        // 0.0001.
        int decimals;
        // Bytes of the first field alone; the test adds the marker byte itself.
        std::vector<int> expected;
    };

    std::string repeated (char c, int n) { return std::string ((size_t) n, c); }

    // The table has entries for 0 and 2 but none for 5, the value in the two rows that look up in
    // vain.
    const std::string stringTable = "<STRING_TO_INT_TABLE TABLE_ID=\"3\"><ENTRY DSP_STR=\"A\" DSP_INT=\"0\"/>"
                                    "<ENTRY DSP_STR=\"A+B\" DSP_INT=\"2\"/></STRING_TO_INT_TABLE>";
}

// One message of the given fields, loaded with the DSP value, per row.
TEST (XGenericMessageGeneration, EveryFieldDataTypeWritesItsBytes)
{
    // Integers keep their low bytes and go most significant byte first unless BYTE_ORDER_LE is
    // set. 2.5 is 0x4004000000000000 as a double and 0x40200000 as a float. A defined value comes
    // before the DSP value, so 7 is sent and not 9. In a quoted field WIDTH includes both quotes:
    // 4 leaves two characters, and 1 leaves just the opening quote. A YV integer is 0x12 and three
    // base-96 digits, each plus 0x20: 9317 = 1 * 9216 + 1 * 96 + 5 gives 0x21, 0x21, 0x25. A YV
    // device id counts from 0, so 1 becomes 0x20.
    const FieldCase cases[] = {
        { "UINT16 most significant first", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"11\"/>", 0x1234, 0, { 0x12, 0x34 } },
        { "UINT16 little-endian", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"11\" BYTE_ORDER_LE=\"TRUE\"/>", 0x1234, 0, { 0x34, 0x12 } },
        { "UINT8 keeps the low byte", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"10\"/>", 0x1FF, 0, { 0xFF } },
        { "INT8", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"14\"/>", -2, 0, { 0xFE } },
        { "INT16 keeps the low 16 bits", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"15\"/>", 0x12345, 0, { 0x23, 0x45 } },
        { "INT32", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"16\"/>", -2, 0, { 0xFF, 0xFF, 0xFF, 0xFE } },
        { "UINT32 little-endian", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"12\" BYTE_ORDER_LE=\"TRUE\"/>", 0x01020304, 0, { 4, 3, 2, 1 } },
        { "UINT64 sign-extended", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"13\"/>", -1, 0, std::vector<int> (8, 0xFF) },
        { "INT64 little-endian", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"17\" BYTE_ORDER_LE=\"TRUE\"/>", 5, 0, { 5, 0, 0, 0, 0, 0, 0, 0 } },
        { "DOUBLE over the scale", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"18\"/>", 25, 1, { 0x40, 0x04, 0, 0, 0, 0, 0, 0 } },
        { "FLOAT over the scale, LE", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"19\" BYTE_ORDER_LE=\"TRUE\"/>", 25, 1, { 0, 0, 0x20, 0x40 } },
        { "defined before loaded", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"12\" DEFINED_V=\"7\"/>", 9, 0, { 0, 0, 0, 7 } },
        { "loaded", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"12\"/>", 9, 0, { 0, 0, 0, 9 } },
        { "no source is zero", "<FIELD FIELD_D_TYPE=\"12\"/>", 9, 0, { 0, 0, 0, 0 } },
        { "binary cut at WIDTH", "<FIELD WIDTH=\"3\" FIELD_D_TYPE=\"0\" DEFINED_V=\"01 02 03 04\"/>", {}, 0, { 1, 2, 3 } },
        { "binary padded to WIDTH", "<FIELD WIDTH=\"4\" FIELD_D_TYPE=\"0\" DEFINED_V=\"AA\"/>", {}, 0, { 0xAA, 0, 0, 0 } },
        { "binary without source", "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"0\"/>", {}, 0, { 0, 0 } },
        { "fixed ASCII without its term byte", "<FIELD WIDTH=\"4\" FIELD_D_TYPE=\"30\" DEFINED_V=\"SET \" TERM_BYTE=\"0D\" WRITE_TERM=\"TRUE\"/>",
          {}, 0, textBytes ("SET ") },
        { "fixed ASCII padded", "<FIELD WIDTH=\"4\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\"/>", "AB", 0, { 0x41, 0x42, 0, 0 } },
        { "fixed ASCII cut", "<FIELD WIDTH=\"2\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\"/>", "ABC", 0, { 0x41, 0x42 } },
        { "variable ASCII with WRITE_TERM", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"20\"/>", "GAIN", 0,
          textBytes ("GAIN ") },
        { "variable ASCII without WRITE_TERM", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" TERM_BYTE=\"20\"/>", "GAIN", 0, textBytes ("GAIN") },
        { "fixed double quoted", "<FIELD WIDTH=\"6\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"32\"/>", "AB", 0, { 0x22, 0x41, 0x42, 0, 0, 0x22 } },
        { "fixed quoted cut", "<FIELD WIDTH=\"4\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"31\"/>", "ABCD", 0, textBytes ("'AB'") },
        { "quoted of WIDTH 2", "<FIELD WIDTH=\"2\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"32\"/>", "AB", 0, { 0x22, 0x22 } },
        { "quoted of WIDTH 1: the opening quote", "<FIELD WIDTH=\"1\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"31\"/>", "AB", 0, { 0x27 } },
        { "variable quoted with term", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"31\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0d\"/>", "AB", 0,
          textBytes ("'AB'\r") },
        { "BOOL_ON_OFF without value", "<FIELD FIELD_D_TYPE=\"22\"/>", {}, 0, textBytes ("OFF") },
        { "BOOL_ON_OFF", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"22\"/>", 3, 0, textBytes ("ON") },
        { "BOOL_TRUE_FALSE", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"20\"/>", 1, 0, textBytes ("TRUE") },
        { "BOOL_YES_NO defined", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"21\" DEFINED_V=\"no\"/>", 1, 0, textBytes ("NO") },
        { "hex byte", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"33\"/>", 0xAB, 0, textBytes ("ab") },
        { "hex byte padded", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"33\"/>", 7, 0, textBytes ("07") },
        { "hex byte without source", "<FIELD FIELD_D_TYPE=\"33\"/>", {}, 0, textBytes ("00") },
        { "ASCII_INT32 with %03d", "<FIELD WIDTH=\"3\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"35\" STR_FORMAT=\"%03d\"/>", 7, 0, textBytes ("007") },
        { "ASCII_INT32 without STR_FORMAT", "<FIELD WIDTH=\"3\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"35\"/>", 7, 0, textBytes ("7") },
        { "ASCII_INT32 of variable width ignores STR_FORMAT", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"35\" STR_FORMAT=\"%03d\"/>", 7, 0,
          textBytes ("7") },
        { "ASCII_INT32 negative", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"35\"/>", -12, 0, textBytes ("-12") },
        { "ASCII_DOUBLE default text", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"34\"/>", 25, 1, textBytes ("2.5") },
        { "ASCII_DOUBLE with STR_FORMAT, its own length", "<FIELD WIDTH=\"6\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"34\" STR_FORMAT=\"%.2f\"/>", 25, 1,
          textBytes ("2.50") },
        { "ASCII_DOUBLE six significant digits", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"34\"/>", 1234567, 0, textBytes ("1.23457e+06") },
        { "YV integer 1", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"40\"/>", 1, 0, { 0x12, 0x20, 0x20, 0x21 } },
        { "YV integer 9216", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"40\"/>", 9216, 0, { 0x12, 0x21, 0x20, 0x20 } },
        { "YV integer 9216 + 96 + 5", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"40\"/>", 9317, 0, { 0x12, 0x21, 0x21, 0x25 } },
        { "YV byte", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"41\"/>", 5, 0, { 0x25 } },
        { "YV byte without source", "<FIELD FIELD_D_TYPE=\"41\"/>", {}, 0, { 0x20 } },
        { "YV device id from DSP value 1", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"42\"/>", 1, 0, { 0x20 } },
        { "string table text", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" STRING_LOOKUP_TABLE=\"3\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0D\"/>",
          2, 0, textBytes ("A+B\r") },
        { "string table without the value, variable", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" STRING_LOOKUP_TABLE=\"3\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0D\"/>",
          5, 0, { 0x0D } },
        { "string table without the value, fixed", "<FIELD WIDTH=\"3\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" STRING_LOOKUP_TABLE=\"3\"/>",
          5, 0, { 0, 0, 0 } },
        { "no table: the number", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\"/>", 2, 0, textBytes ("2") },
        { "no table: the number over the scale", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\"/>", 1, 4, textBytes ("0.0001") },
        { "no table: six significant digits", "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\"/>", 1234567, 2, textBytes ("12345.7") },
        { "unknown type writes nothing", "<FIELD IS_VALUE=\"TRUE\" WIDTH=\"4\" FIELD_D_TYPE=\"1000\"/>", 3, 0, {} },
    };

    for (const auto& c : cases)
    {
        // The string table is present for every row, but a field without STRING_LOOKUP_TABLE does
        // not use it: DSP value 2 is then sent as the text 2 and not as A+B.
        const auto p = MessageProtocol::withFields (c.fields + "<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"EE\"/>", stringTable);
        ASSERT_NE (p.message(), nullptr) << c.what;
        XDSPGenericParameterID id;
        setDecimals (id, c.decimals);

        XGenericMessage m (p.message());
        // -1 cannot be a real length, so a generate call that left it alone would show.
        int sequence = 0, length = -1;
        ASSERT_TRUE (m.XloadMessageParamID (&id, nullptr, c.value, {}, sequence)) << c.what;
        const auto* bytes = m.XgenerateMessageBuffer (length);
        // A marker field behind shows that exactly the field's bytes were written.
        auto expected = c.expected;
        expected.push_back (0xEE);
        EXPECT_EQ (bytesOf (bytes, length), expected) << c.what;
        // XgetFieldLength counts the bytes in the buffer, quotes and terminator included;
        // XgetFieldValueLength, used further down, counts the stored value.
        EXPECT_EQ (m.XgetFieldLength (0), (int) c.expected.size()) << c.what;
        EXPECT_EQ (m.XgetFieldLength (1), 1) << c.what;

        int again = -1;
        // The later getter hands back the same memory and length, not a copy.
        EXPECT_EQ (m.XgetMessageBuffer (again), bytes) << c.what;
        EXPECT_EQ (again, length) << c.what;
    }
}

TEST (XGenericMessageGeneration, ValueSourcesInTheirOrder)
{
    // Proxy fields take the list entries in turn, but a null entry is not stepped over: fields 1
    // and 2 both stop at it, and the 7 behind it is not reached. Field 8 is marked as value and as
    // sequence number; the value wins and no number is used up.
    const auto p = MessageProtocol::withFields (
        "<FIELD IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"10\"/>"                                  // 0: proxy 5
        "<FIELD IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"10\"/>"                                  // 1: the null entry: none
        "<FIELD IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"10\"/>"                                  // 2: still the null entry
        "<FIELD IS_PROXY=\"TRUE\" IS_KEY=\"TRUE\" PARAM_NUM=\"1\" FIELD_D_TYPE=\"10\"/>"  // 3: the key replaces the proxy
        "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"0\" WIDTH=\"4\" FIELD_D_TYPE=\"0\"/>"          // 4: binary key
        "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"5\" FIELD_D_TYPE=\"10\"/>"                    // 5: beyond the keys
        "<FIELD IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"0\" FIELD_D_TYPE=\"42\"/>"             // 6: device id 1, 0-based
        "<FIELD IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"1\" FIELD_D_TYPE=\"11\"/>"             // 7: beyond the device values
        "<FIELD IS_VALUE=\"TRUE\" IS_SEQUENCE_NUMBER=\"TRUE\" FIELD_D_TYPE=\"10\"/>"       // 8: the DSP value 2.5 as 2
        "<FIELD IS_DYNAMIC_UDP_PORT=\"TRUE\" FIELD_D_TYPE=\"11\"/>"                       // 9: the port
        "<FIELD IS_SEQUENCE_NUMBER=\"TRUE\" FIELD_D_TYPE=\"12\"/>"                        // 10: n
        "<FIELD IS_SEQUENCE_NUMBER=\"TRUE\" FIELD_D_TYPE=\"35\"/>");                      // 11: n + 1
    XDSPGenericParameterID id;
    // Key 0 is the text for field 4 and key 1 the number for field 3. There is no key 5, so field
    // 5 finds nothing.
    id.XaddKeyBytesValue ("SET ", 4);
    id.XaddKeyUInt8Value (3);
    id.XgetDeviceValues().XaddUInt8Value (1);

    const juce::var five (5), seven (7);
    const juce::Array<const juce::var*> proxies { &five, nullptr, &seven };
    XGenericMessage m (p.message());
    int sequence = 41, length = 0;
    ASSERT_TRUE (m.XloadMessageParamID (&id, &proxies, juce::var (2.5), juce::var (50000), sequence));
    // Fields 10 and 11 took 41 and 42, and the counter is left at the next free number.
    EXPECT_EQ (sequence, 43);

    EXPECT_EQ (valueOf (m, 0), std::vector<int> { 5 });
    // A field without a source is recorded as length 0 and a null pointer, which differs from a
    // stored 0 such as that of field 6.
    EXPECT_EQ (m.XgetFieldValueLength (1), 0);
    EXPECT_EQ (m.XgetFieldValue (1), nullptr);
    EXPECT_EQ (m.XgetFieldValueLength (2), 0);
    EXPECT_EQ (valueOf (m, 3), std::vector<int> { 3 });
    EXPECT_EQ (textOf (m, 4), "SET ");
    EXPECT_EQ (m.XgetFieldValueLength (5), 0);
    // Device 1 is already stored as 0; the 0x20 is added when the buffer is made.
    EXPECT_EQ (valueOf (m, 6), std::vector<int> { 0 });
    EXPECT_EQ (m.XgetFieldValueLength (7), 0);
    EXPECT_EQ (valueOf (m, 8), std::vector<int> { 2 });
    // 50000 is 0xC350. The multi-byte expectations from here on list the low byte first, as a
    // little-endian host stores it.
    EXPECT_EQ (valueOf (m, 9), (std::vector<int> { 0x50, 0xC3 }));   // host order
    EXPECT_EQ (valueOf (m, 10), (std::vector<int> { 41, 0, 0, 0 }));
    EXPECT_EQ (valueOf (m, 11), (std::vector<int> { 42, 0, 0, 0 }));
    // Fields 1, 2, 5 and 7 add nothing to the store, which leaves eight values with 18 bytes.
    EXPECT_EQ (m.XgetUsedValueBytes(), 1 + 1 + 4 + 1 + 1 + 2 + 4 + 4);

    const auto* bytes = m.XgenerateMessageBuffer (length);
    // The empty fields still take their place in the buffer as zeros: one byte each for 1, 2 and
    // 5, and two for 7. The stored 42 of field 11 becomes the two characters 4 and 2.
    EXPECT_EQ (bytesOf (bytes, length), (std::vector<int> { 5, 0, 0, 3, 'S', 'E', 'T', ' ', 0, 0x20, 0, 0, 2, 0xC3, 0x50,
                                                            0, 0, 0, 41, '4', '2' }));
}

TEST (XGenericMessageGeneration, KeyValuesAreCopiedByTheFieldType)
{
    // The field type and not the key type sets the width. 0xAB grows to two bytes. The four bytes
    // of -2 land in the low half of the 8-byte field and the upper half stays 0, so the sign is
    // not extended; a DSP value of -1 loaded into the same type fills all eight bytes with 0xFF.
    const auto p = MessageProtocol::withFields (
        "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"0\" FIELD_D_TYPE=\"11\"/>"    // a byte key as 16 bits
        "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"1\" FIELD_D_TYPE=\"30\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"2C\"/>"
        "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"2\" FIELD_D_TYPE=\"34\"/>"    // a double key as text
        "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"3\" FIELD_D_TYPE=\"13\"/>");  // a 4-byte key as 8 bytes
    XDSPGenericParameterID id;
    id.XaddKeyUInt8Value (0xAB);
    id.XaddKeyStringValue ("Mix 1");
    id.XaddKeyDoubleValue (-3.25);
    id.XaddKeyInt32Value (-2);
    EXPECT_EQ (generated (p.message(), id),
               (std::vector<int> { 0x00, 0xAB, 'M', 'i', 'x', ' ', '1', ',', '-', '3', '.', '2', '5', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE }));
}

TEST (XGenericMessageGeneration, Checksums)
{
    // Carries its own CS_TYPE 2, so its bytes go into the CRC wherever it stands.
    const std::string abc = "<FIELD WIDTH=\"3\" FIELD_D_TYPE=\"30\" DEFINED_V=\"abc\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>";
    // 0xFF + 0xA6 = 0x1A5, a sum wider than one byte, which shows how a narrow checksum field cuts
    // it. Having no CS_TYPE, this field follows the checksum field.
    const std::string sum1A5 = "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"0\" DEFINED_V=\"FF A6\" CS_REQ=\"TRUE\"/>";
    struct Case { const char* what; std::string fields; std::vector<int> expected; };
    // A checksum may stand before the bytes it covers. CRC-16 and the sum of CS_TYPE 0 are
    // right-aligned: width 4 gives 0, 0, 1, 0xA5, where BYTE_ORDER_LE changes nothing, and width 1
    // keeps 0xA5. The CS_TYPE 1 byte stands first instead and is followed by 0. Of two checksum
    // fields the earlier stays 0. In the row on the last CS_TYPE, 0x3C alone feeds the XOR, while
    // 0xFF and 0xA6 went into the sum. Quotes and terminator count: 0x22 + 0x41 + 0x22 + 0x0D =
    // 0x92.
    const Case cases[] = {
        { "CRC-16 most significant first", abc + "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\"/>", { 'a', 'b', 'c', 0x97, 0x38 } },
        { "CRC-16 little-endian", abc + "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\" BYTE_ORDER_LE=\"TRUE\"/>", { 'a', 'b', 'c', 0x38, 0x97 } },
        { "CRC-16 right-aligned", abc + "<FIELD WIDTH=\"3\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\"/>", { 'a', 'b', 'c', 0, 0x97, 0x38 } },
        { "checksum before the fields it covers", "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\"/>" + abc, { 0x97, 0x38, 'a', 'b', 'c' } },
        { "the last of two checksum fields", "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\"/>" + abc
                                             + "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\"/>",
          { 0, 0, 'a', 'b', 'c', 0x97, 0x38 } },
        { "CS_TYPE 0 right-aligned", sum1A5 + "<FIELD WIDTH=\"4\" FIELD_D_TYPE=\"100\" CS_TYPE=\"0\" BYTE_ORDER_LE=\"TRUE\"/>",
          { 0xFF, 0xA6, 0, 0, 0x01, 0xA5 } },
        { "CS_TYPE 0 in one byte", sum1A5 + "<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"100\"/>", { 0xFF, 0xA6, 0xA5 } },
        { "CS_TYPE 1", sum1A5 + "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"1\"/>", { 0xFF, 0xA6, 0x65, 0 } },
        { "CS_TYPE 3", "<FIELD WIDTH=\"3\" FIELD_D_TYPE=\"0\" DEFINED_V=\"0F F0 11\" CS_REQ=\"TRUE\" CS_TYPE=\"3\"/>"
                       "<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"100\" CS_TYPE=\"3\"/>",
          { 0x0F, 0xF0, 0x11, 0xEE } },
        { "the last CS_TYPE seen wins", sum1A5 + "<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"100\" CS_TYPE=\"0\"/>"
                                        + "<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"3C\" CS_REQ=\"TRUE\" CS_TYPE=\"3\"/>",
          { 0xFF, 0xA6, 0x3C, 0x3C } },
        { "terms and quotes count", "<FIELD FIELD_D_TYPE=\"32\" DEFINED_V=\"A\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0D\" CS_REQ=\"TRUE\"/>"
                                    "<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"100\"/>",
          { 0x22, 0x41, 0x22, 0x0D, (0x22 + 0x41 + 0x22 + 0x0D) & 0xFF } },
        { "no checksum field: nothing", sum1A5, { 0xFF, 0xA6 } },
    };
    // No field here takes a key, so one empty id serves all rows. It still has to be passed,
    // because loading refuses a null id.
    XDSPGenericParameterID id;
    for (const auto& c : cases)
    {
        const auto p = MessageProtocol::withFields (c.fields);
        EXPECT_EQ (generated (p.message(), id), c.expected) << c.what;
    }
}

// Files written before a field in the checksum kept its CS_TYPE carry the
// type only on the checksum field (the shipped library's YV messages too): a
// field in the checksum without one takes the type of the message's checksum
// field, the last one when there are several. A CS_TYPE of the field's own
// stays, 0 included. The frames are worked by hand: abc gives the CRC-16
// 0x9738; FF A6 sum to 0x1A5, which makes the YV byte 0xA5 mod 96 + 32 = 0x65;
// 0F F0 11 XOR to 0xEE.
TEST (XGenericMessageGeneration, AFieldInTheChecksumWithoutItsOwnTypeTakesTheChecksumFieldsType)
{
    const std::string abc = "<FIELD WIDTH=\"3\" FIELD_D_TYPE=\"30\" DEFINED_V=\"abc\" CS_REQ=\"TRUE\"/>";
    const std::string crc = "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\"/>";
    struct Case { const char* what; std::string fields; std::vector<int> expected; };
    // In the YV row the sum is cut to one byte before the modulus: 0xA5 = 165, 165 mod 96 = 69,
    // plus 32 is 101 = 0x65. The whole sum 0x1A5 = 421 would give 37 + 32 = 69 = 0x45.
    const Case cases[] = {
        { "CRC-16 after the field", abc + crc, { 'a', 'b', 'c', 0x97, 0x38 } },
        { "CRC-16 before the field", crc + abc, { 0x97, 0x38, 'a', 'b', 'c' } },
        { "XOR", "<FIELD WIDTH=\"3\" FIELD_D_TYPE=\"0\" DEFINED_V=\"0F F0 11\" CS_REQ=\"TRUE\"/>"
                 "<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"100\" CS_TYPE=\"3\"/>",
          { 0x0F, 0xF0, 0x11, 0xEE } },
        // Read as the normal sum, the field's type would be the last one seen
        // and the byte 0xA5.
        { "YV before the field", "<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"100\" CS_TYPE=\"1\"/>"
                                 "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"0\" DEFINED_V=\"FF A6\" CS_REQ=\"TRUE\"/>",
          { 0x65, 0xFF, 0xA6 } },
        { "the last of two checksum fields", abc + "<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"100\" CS_TYPE=\"0\"/>" + crc,
          { 'a', 'b', 'c', 0, 0x97, 0x38 } },
        // Its own type 0 kept: a CRC-16 over nothing.
        { "an own CS_TYPE of 0", "<FIELD WIDTH=\"3\" FIELD_D_TYPE=\"30\" DEFINED_V=\"abc\" CS_REQ=\"TRUE\" CS_TYPE=\"0\"/>" + crc,
          { 'a', 'b', 'c', 0, 0 } },
    };
    XDSPGenericParameterID id;
    for (const auto& c : cases)
    {
        const auto p = MessageProtocol::withFields (c.fields);
        EXPECT_EQ (generated (p.message(), id), c.expected) << c.what;
    }

    // Without a checksum field the field keeps the absent type.
    const auto none = MessageProtocol::withFields (abc);
    ASSERT_NE (none.message(), nullptr);
    // Nothing in the message can lend a type, so the getter reports 0, the same as for a written
    // CS_TYPE of 0.
    EXPECT_EQ (none.message()->XgetField (0)->XgetChecksumType(), 0);
}

// The CRC against the CRC-16/ARC of python3-crcmod ('crc-16'): "123456789"
// gives 0xBB3D, the bytes 0 to 255 give 0xBAD3.
TEST (XGenericMessageGeneration, CrcAgreesWithAnIndependentImplementation)
{
    // Builds 00 01 02 up to ff, two digits each with one blank between; an empty piece between two
    // separators would be read as a further 0 byte.
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += juce::String::toHexString (i).paddedLeft ('0', 2).toStdString() + (i < 255 ? " " : "");
    // The CRC field is two bytes wide, most significant first, so high and low are the last two
    // bytes of the message.
    struct Case { std::string fields; int high, low; };
    // The second row runs every byte value through the CRC, which the digits of the first cannot
    // do.
    const Case cases[] = {
        { "<FIELD WIDTH=\"9\" FIELD_D_TYPE=\"30\" DEFINED_V=\"123456789\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>", 0xBB, 0x3D },
        { "<FIELD WIDTH=\"256\" FIELD_D_TYPE=\"0\" DEFINED_V=\"" + all + "\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>", 0xBA, 0xD3 },
    };
    XDSPGenericParameterID id;
    for (const auto& c : cases)
    {
        const auto p = MessageProtocol::withFields (c.fields + "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\"/>");
        const auto bytes = generated (p.message(), id);
        // size() is unsigned, so with fewer than two bytes size() - 2 would wrap to a huge index.
        ASSERT_GE (bytes.size(), 2u);
        EXPECT_EQ (bytes[bytes.size() - 2], c.high);
        EXPECT_EQ (bytes.back(), c.low);
    }
}

TEST (XGenericMessageGeneration, TheYVMessagesOfTheEmbeddedLibrary)
{
    XGenericProtocolDefinitionLibrary library;
    ASSERT_TRUE (library.XloadLibraryXML ("BernowGenericProtocolConf_xml"));
    // dynamic_cast gives null for a missing definition as well as for one of another kind, so the
    // one check below covers both.
    auto* definition = dynamic_cast<XGenericProtocolDefinition*> (library.XgetDefinition (2000000));
    ASSERT_NE (definition, nullptr);
    const auto& yv = definition->XgetProtocolDescription();
    XDSPGenericParameterID id;
    // Must come before the messages are generated, since their device byte is taken from this id.
    // Device 1 is in place afterwards, as the 0x20 in both frames shows.
    yv.XfillKeyParameterValues (&id);

    // Start byte, device 1 sent as 0 + 32, the command, the YV checksum of the
    // two, stop byte: (0x20 + 0x43) mod 96 + 32 = 0x23; (0x20 + 0x53) mod 96 + 32 = 0x33.
    EXPECT_EQ (generated (yv.XgetMessage (5), id), (std::vector<int> { 0x01, 0x20, 0x43, 0x23, 0x02 }));
    EXPECT_EQ (generated (yv.XgetMessage (6), id), (std::vector<int> { 0x01, 0x20, 0x53, 0x33, 0x02 }));

    // Device 16 is sent as 15.
    ASSERT_TRUE (id.XgetDeviceValues().XsetUInt8Value (0, 16));
    // The checksum follows the device byte: 0x2F + 0x43 = 0x72 = 114, 114 mod 96 = 18, plus 32 is
    // 50 = 0x32.
    EXPECT_EQ (generated (yv.XgetMessage (5), id), (std::vector<int> { 0x01, 0x2F, 0x43, 0x32, 0x02 }));
}

TEST (XGenericMessageGeneration, WithoutDescriptionOrIdNothingIsMade)
{
    // Has to exist before the calls whose log lines are compared at the end.
    deftest::LogCapture log;
    XGenericMessage m (nullptr);
    XDSPGenericParameterID id;
    // Both start away from 0, so that the reset of length and the untouched sequence can be seen.
    int sequence = 3, length = 7;
    EXPECT_FALSE (m.XloadMessageParamID (&id, nullptr, 1, {}, sequence));
    EXPECT_EQ (m.XgenerateMessageBuffer (length), nullptr);
    EXPECT_EQ (length, 0);
    EXPECT_EQ (m.XgetFieldCount(), 0);

    const auto p = MessageProtocol::withFields ("<FIELD IS_SEQUENCE_NUMBER=\"TRUE\" FIELD_D_TYPE=\"10\"/>");
    XGenericMessage withoutID (p.message());
    // The description has a sequence field, yet the counter keeps 3: a null id is refused before a
    // number is handed out.
    EXPECT_FALSE (withoutID.XloadMessageParamID (nullptr, nullptr, 1, {}, sequence));
    EXPECT_EQ (sequence, 3);
    EXPECT_EQ (withoutID.XgetFieldValueLength (0), 0);

    // A null id is logged with the same words as a null description, so the third line is the one
    // from withoutID.
    EXPECT_EQ (log.lines(), (std::vector<std::string> { deftest::error ("XGenericMessage::XloadMessageParamID: Null messsage description"),
                                                         deftest::error ("XGenericMessage::XgenerateMessageBuffer: Null messsage description"),
                                                         deftest::error ("XGenericMessage::XloadMessageParamID: Null messsage description") }));
}

TEST (XGenericMessageGeneration, MessagesPastTheBufferAreRefused)
{
    // One capture spans both widths. It must still be empty after 1024 and hold a single line
    // after 1025, which also shows that XgetMessageBuffer logs nothing of its own.
    deftest::LogCapture log;
    XDSPGenericParameterID id;
    const auto refused = deftest::error ("XGenericMessage::XgenerateMessageBuffer: Message longer than 1024 bytes refused, message ID :1");

    // Bytes: 1,024 fit, one more does not.
    for (int width : { 1024, 1025 })
    {
        // The second field is 24 or 25 bytes wide behind the first of 1000. Its one defined byte
        // is padded to WIDTH, so the widths and not the values reach the limit.
        const auto p = MessageProtocol::withFields ("<FIELD WIDTH=\"1000\" FIELD_D_TYPE=\"0\"/><FIELD WIDTH=\"" + std::to_string (width - 1000)
                                                    + "\" FIELD_D_TYPE=\"0\" DEFINED_V=\"01\"/>");
        XGenericMessage m (p.message());
        int sequence = 0, length = -1;
        // Loading succeeds for both widths: the limit tested here is met when the buffer is laid
        // out, where each field takes its full WIDTH.
        ASSERT_TRUE (m.XloadMessageParamID (&id, nullptr, {}, {}, sequence));
        const auto* bytes = m.XgenerateMessageBuffer (length);
        if (width == 1024)
        {
            EXPECT_NE (bytes, nullptr);
            EXPECT_EQ (length, 1024);
            EXPECT_TRUE (log.lines().empty());
        }
        else
        {
            EXPECT_EQ (bytes, nullptr);
            EXPECT_EQ (length, 0);
            // After a refusal the getter has to report 0 as well, so that no length from the
            // failed attempt is left for a caller to send.
            m.XgetMessageBuffer (length);
            EXPECT_EQ (length, 0);
            EXPECT_EQ (log.lines(), std::vector<std::string> { refused });
        }
    }

}

// A text of 1,025 bytes does not fit the value store; the refusal holds for
// the generation that follows, with one line in all.
TEST (XGenericMessageGeneration, MessagesPastTheValueStoreAreRefused)
{
    XDSPGenericParameterID id;
    // WIDTH 4 cuts the text to four bytes in the message, but the text is stored whole first, so
    // its own length decides whether loading succeeds.
    const auto p = MessageProtocol::withFields ("<FIELD IS_VALUE=\"TRUE\" WIDTH=\"4\" FIELD_D_TYPE=\"30\"/>");
    for (int size : { 1024, 1025 })
    {
        // A new capture in each round, so the line count of one size does not run into the next.
        deftest::LogCapture values;
        XGenericMessage m (p.message());
        int sequence = 0, length = -1;
        const bool loaded = m.XloadMessageParamID (&id, nullptr, juce::String (repeated ('x', size)), {}, sequence);
        const auto* bytes = m.XgenerateMessageBuffer (length);
        EXPECT_EQ (loaded, size == 1024);
        EXPECT_EQ (bytes != nullptr, size == 1024);
        // After a refused load, generating gives null and length 0; otherwise the message is the
        // four bytes of WIDTH.
        EXPECT_EQ (length, size == 1024 ? 4 : 0);
        EXPECT_EQ (values.lines().size(), size == 1024 ? 0u : 1u);
        // EXPECT_EQ does not stop the test, so the check for an empty list keeps element 0 from
        // being read when nothing was logged.
        if (size == 1025 && ! values.lines().empty())
        {
            // The line names the load and not the generation, which refuses afterwards without a
            // line.
            EXPECT_EQ (values.lines()[0], deftest::error ("XGenericMessage::XloadMessageParamID: Message longer than 1024 bytes refused, message ID :1"));
        }
    }
}

// STR_FORMAT comes from protocol files: only one conversion of the field's
// kind with flags, a width and a precision of two digits at most, and "%%",
// is used; any other format gives the default text.
TEST (XGenericMessageGeneration, OnlySafeNumberFormatsAreUsed)
{
    // expected is null for the one long text that the loop builds itself; safe is the answer due
    // from XisSafeNumberFormat.
    struct Case { const char* format; int type; juce::var value; int decimals; bool safe; const char* expected; };
    // Why rows are refused: 100 and .100 have three digits; %s, %n, %f for type 35 and %d for type
    // 34 are of another kind; %ld and %Lf carry a length modifier; * takes its width from an
    // argument; %d %d asks for two values; abc and a lone % hold no conversion. %A is refused
    // although %a is accepted. Refused formats fall back to 7 or 2.5. %u shows the 32 bits of -1
    // as 4294967295, and %08.3f writes -2.5 in eight characters with the sign first.
    const Case cases[] = {
        { "%03d", 35, 7, 0, true, "007" },
        { "%x", 35, 255, 0, true, "ff" },
        { "%#06X", 35, 255, 0, true, "0X00FF" },
        { "%u", 35, -1, 0, true, "4294967295" },
        { "%o", 35, 8, 0, true, "10" },
        { "%-4i|", 35, 7, 0, true, "7   |" },
        { "V=%+d%%", 35, 7, 0, true, "V=+7%" },
        { "%99d", 35, 7, 0, true, nullptr },   // 98 blanks and 7
        { "%100d", 35, 7, 0, false, "7" },
        { "%s", 35, 7, 0, false, "7" },
        { "%n", 35, 7, 0, false, "7" },
        { "%ld", 35, 7, 0, false, "7" },
        { "%*d", 35, 7, 0, false, "7" },
        { "%d %d", 35, 7, 0, false, "7" },
        { "%f", 35, 7, 0, false, "7" },
        { "abc", 35, 7, 0, false, "7" },
        { "%", 35, 7, 0, false, "7" },
        { "%.2f", 34, 25, 1, true, "2.50" },
        { "%e", 34, 25, 1, true, "2.500000e+00" },
        { "%G", 34, 25, 1, true, "2.5" },
        { "%a", 34, 4, 0, true, "0x1p+2" },
        { "%08.3f", 34, -25, 1, true, "-002.500" },
        { "%d", 34, 25, 1, false, "2.5" },
        { "%.100f", 34, 25, 1, false, "2.5" },
        { "%Lf", 34, 25, 1, false, "2.5" },
        { "%A", 34, 25, 1, false, "2.5" },
    };
    for (const auto& c : cases)
    {
        // A fixed WIDTH is needed here, since a number field of variable width ignores STR_FORMAT.
        // It does not cut the text: the %99d row gives 99 bytes.
        const auto p = MessageProtocol::withFields ("<FIELD WIDTH=\"4\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"" + std::to_string (c.type)
                                                    + "\" STR_FORMAT=\"" + XUtility::XescapeXMLText (c.format).toStdString() + "\"/>");
        XDSPGenericParameterID id;
        setDecimals (id, c.decimals);
        const std::string expected = c.expected != nullptr ? c.expected : repeated (' ', 98) + "7";
        EXPECT_EQ (generated (p.message(), id, c.value), textBytes (expected)) << c.format;
        // Asks the filter directly as well, because the bytes alone cannot tell a refused format
        // from an accepted one that gives the default text, as %G does with 2.5.
        EXPECT_EQ (XGenericMessage::XisSafeNumberFormat (c.format, c.type), c.safe) << c.format;
    }
}
