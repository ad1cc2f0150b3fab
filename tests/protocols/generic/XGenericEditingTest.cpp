// What the protocol editing screens can do to a description: value checks,
// defaults, field types and roles, process proxy keys, start bytes and
// string tables.
#include "GenericRecordTestSupport.h"
#include "protocols/generic/XGenericMessageField.h"
#include "protocols/generic/XGenericOutMessage.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "protocols/generic/XGenericProcessProxy.h"
#include "protocols/generic/XGenericStringToValueTable.h"
#include "protocols/generic/XGenericValueChecks.h"
#include <gtest/gtest.h>

namespace genericeditingtest
{

using namespace gentest;

namespace
{
    // One row of a value check: the type number, the text handed in, and the exact message
    // expected. A null message stands for two demands at once: the check returns true, and it
    // leaves the caller's message alone.
    struct CheckRow
    {
        int type;
        const char* text;
        const char* message;   // null: passes
    };

    // The two hex messages are different texts and the rows compare them character by character,
    // so one constant cannot serve both. This one belongs to the parameter definition and to
    // XvalidateHexString, the next one to the message field.
    const char* const kDefinitionHex = "Value contains non hex data. Proper format shoudl be space separated Hex value \"FF FF FF\"";
    const char* const kFieldHex = "Value contains non hex data. Proper format should be space separated Hex value \"FF FF FF\"";
    const char* const kNonDecimal = "Value contain non-decimal characters.";
    const char* const kNonDouble = "Value contain non-double value characters.";
    const char* const kEmpty = "Value cannot be empty string.";

    // Goes through XloadXML, so the type number arrives as it would from a stored description. The
    // numbers are value types (1 to 13 are known), not the FIELD_D_TYPE numbers that field()
    // takes.
    XGenericParamDefinition definitionOfType (int type)
    {
        XGenericParamDefinition d;
        d.XloadXML (*parse ("<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"" + std::to_string (type) + "\" NAME=\"n\"/>"));
        return d;
    }

    // The attributes are pasted into the element as they are, so the caller writes the quotes and
    // does any XML escaping. An attribute left out keeps whatever the loader gives it, which
    // several tests below rely on.
    std::unique_ptr<XGenericMessageField> field (const std::string& attributes)
    {
        auto f = std::make_unique<XGenericMessageField>();
        f->XloadXML (*parse ("<FIELD " + attributes + "/>"));
        return f;
    }

    // Runs one check over a table of rows. The check is a callable taking type, text and message
    // and returning whether the text passed, so definitions, fields and the free byte list
    // function share the same comparison.
    template <class Check>
    void expectChecks (const std::vector<CheckRow>& rows, Check check)
    {
        for (const auto& row : rows)
        {
            // Set again for each row: a check that passes but still writes a message is caught,
            // and a message from the row before cannot leak into this one.
            juce::String message = "untouched";
            const bool passed = check (row.type, row.text, message);
            EXPECT_EQ (passed, row.message == nullptr) << row.type << " '" << row.text << "'";
            EXPECT_EQ (message, row.message != nullptr ? juce::String (row.message) : juce::String ("untouched"))
                << row.type << " '" << row.text << "'";
        }
    }
}

TEST (XGenericEditing, ParameterDefinitionChecksEveryValueType)
{
    // A minus sign is accepted in front but not between digits: "1-2" is refused as non-decimal,
    // while "-1" gets through to the range check. The number in a message is not a dependable
    // limit: type 3 takes 65535 and refuses 65536 with a text that names 65536, whereas type 2
    // names its real maximum, 255. Type 5 has no range, so a twenty-digit number passes.
    const std::vector<CheckRow> rows = {
        { 1, "0A 0B", nullptr }, { 1, "0A,0B", kDefinitionHex }, { 1, "0A\t0B", kDefinitionHex }, { 1, "", kDefinitionHex },
        { 2, "-", nullptr }, { 2, "255", nullptr }, { 2, "1-2", kNonDecimal }, { 2, "", kNonDecimal },
        { 2, "-1", "Value cannot be less than 0." }, { 2, "256", "Value cannot be greater than 255." },
        { 3, "65535", nullptr }, { 3, "65536", "Value cannot be greater than 65536." }, { 3, "-1", "Value cannot be less than 0." },
        { 4, "4294967295", nullptr }, { 4, "4294967296", "Value cannot be greater than 4294967296." },
        { 4, "-5", "Value cannot be less than 0." }, { 4, "12a", kNonDecimal },
        { 5, "-99999999999999999999", nullptr }, { 5, "1.0", kNonDecimal },
        { 9, "123", nullptr }, { 9, "1 2", kNonDecimal },
        { 6, "127", nullptr }, { 6, "-128", nullptr }, { 6, "128", "Value cannot be greater than 127." },
        { 6, "-129", "Value cannot be less than -128." },
        { 7, "32767", nullptr }, { 7, "32768", "Value cannot be greater than 32768." }, { 7, "-32769", "Value cannot be less than -32768." },
        { 8, "2147483647", nullptr }, { 8, "0", nullptr }, { 8, "-2147483648", nullptr },
        { 8, "2147483648", "Value cannot be greater than 2147483648." }, { 8, "-2147483649", "Value cannot be less than -2147483648." },
        { 10, "-1.5", nullptr }, { 10, ".5", nullptr }, { 10, "1.2.3", kNonDouble }, { 10, "1-2", kNonDouble }, { 10, "", kNonDouble },
        { 13, "2.25", nullptr }, { 13, "1e3", kNonDouble },
        { 11, "0", nullptr }, { 11, "1", nullptr }, { 11, "2", "Value should be either be \"0\" or \"1\"." },
        { 11, "true", "Value should be either be \"0\" or \"1\"." }, { 11, "", kEmpty },
        { 12, "anything", nullptr }, { 12, "", kEmpty },
        { 0, "1", "Unknown Data Type." }, { 14, "1", "Unknown Data Type." },
    };
    expectChecks (rows, [] (int type, const char* text, juce::String& message)
    {
        // A fresh definition for every row, so nothing a check might store can affect the next
        // one.
        return definitionOfType (type).XvalidateValue (text, message);
    });
}

TEST (XGenericEditing, FieldChecksEveryDataType)
{
    // Fields count their types differently from definitions: bytes are 0 here and 1 there, and the
    // 0 to 255 range is 10 here and 2 there. The word types 20, 21 and 22 ignore case, each
    // accepting its own pair and refusing the others' words. Types 40, 41, 42, 100 and 1000 have
    // no value check, so even "1" is refused. A single blank counts as text for type 32.
    const std::vector<CheckRow> rows = {
        { 0, "0A 0B", nullptr }, { 0, "0A,0B", kFieldHex }, { 0, "", kFieldHex },
        { 10, "255", nullptr }, { 10, "256", "Value cannot be greater than 255." },
        { 33, "12", nullptr }, { 33, "0A", kNonDecimal },
        { 11, "65536", "Value cannot be greater than 65536." }, { 12, "4294967296", "Value cannot be greater than 4294967296." },
        { 13, "-1", nullptr }, { 17, "x", kNonDecimal },
        { 14, "128", "Value cannot be greater than 127." }, { 15, "-32769", "Value cannot be less than -32768." },
        { 16, "2147483647", nullptr }, { 16, "0", nullptr }, { 16, "-2147483648", nullptr },
        { 16, "2147483648", "Value cannot be greater than 2147483648." },
        { 35, "-2147483648", nullptr }, { 35, "-2147483649", "Value cannot be less than -2147483648." },
        { 18, "-1.5", nullptr }, { 34, ".5", nullptr }, { 19, "1.2.3", kNonDouble },
        { 20, "true", nullptr }, { 20, "False", nullptr }, { 20, "yes", "Value can only be \"True\" or \"False\"." },
        { 21, "yes", nullptr }, { 21, "NO", nullptr }, { 21, "on", "Value can only be \"Yes\" or \"No\"." },
        { 22, "OFF", nullptr }, { 22, "oN", nullptr }, { 22, "true", "Value can only be \"On\" or \"Off\"." },
        { 30, "x", nullptr }, { 31, "", kEmpty }, { 32, " ", nullptr },
        { 40, "1", "Unknown data type." }, { 41, "1", "Unknown data type." }, { 42, "1", "Unknown data type." },
        { 100, "1", "Unknown data type." }, { 1000, "1", "Unknown data type." },
    };
    expectChecks (rows, [] (int type, const char* text, juce::String& message)
    {
        return field ("FIELD_D_TYPE=\"" + std::to_string (type) + "\"")->XvalidateValue (text, message);
    });
}

TEST (XGenericEditing, ByteListCheck)
{
    // The type column is unused here and stays 0. Ten bytes pass and eleven fail, with the same
    // message as a malformed text. That limit sits in this check alone: XconvertHexStringToBytes,
    // tested further down, converts twelve.
    const std::vector<CheckRow> rows = {
        { 0, "0A 0B", nullptr }, { 0, "0x0A 0x0B", nullptr }, { 0, "0X0A", nullptr },
        { 0, "0A,0B", kDefinitionHex }, { 0, "0A\t0B", kDefinitionHex }, { 0, "", kDefinitionHex },
        { 0, "01 02 03 04 05 06 07 08 09 0A", nullptr },
        // more than a START_BYTES attribute holds and reads back
        { 0, "01 02 03 04 05 06 07 08 09 0A 0B", kDefinitionHex },
    };
    expectChecks (rows, [] (int, const char* text, juce::String& message) { return XvalidateHexString (text, message); });
}

TEST (XGenericEditing, TypeDefaultsAndTheFieldTypeOfAValueType)
{
    // Types 0 and 14 lie outside the known range and give an empty text, as does type 12, for
    // which empty is the real default.
    const std::vector<std::pair<int, const char*>> defaults = {
        { 0, "" }, { 1, "00" }, { 2, "0" }, { 3, "0" }, { 4, "0" }, { 5, "0" }, { 6, "0" }, { 7, "0" }, { 8, "0" }, { 9, "0" },
        { 10, "0.0" }, { 11, "0" }, { 12, "" }, { 13, "0.0" }, { 14, "" },
    };
    for (auto [type, text] : defaults)
        EXPECT_EQ (definitionOfType (type).XgetTypeDefaultText(), juce::String (text)) << type;

    // An empty default is replaced by the type's own text, "00" for type 1. Other text is stored
    // without validation, so a caller that wants a checked default has to call XvalidateValue
    // first.
    auto binary = definitionOfType (1);
    binary.XsetDefaultValue ("");
    EXPECT_EQ (binary.XgetDefault(), "00");
    binary.XsetDefaultValue ("not checked");
    EXPECT_EQ (binary.XgetDefault(), "not checked");
    auto text = definitionOfType (12);
    text.XsetDefaultValue ("");
    EXPECT_EQ (text.XgetDefault(), "");

    // Indexed by value type, so the position matters: entry 2 says that value type 2 becomes field
    // type 10. Types 1 and 11 both map to 0, which means the mapping cannot be reversed. 1000 is
    // the answer for numbers outside 1 to 13.
    const int expected[] = { 1000, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 30, 19, 1000 };
    // The bound has to follow the array, which holds fifteen entries for types 0 to 14.
    for (int type = 0; type <= 14; ++type)
        EXPECT_EQ (XgenericValueTypeToFieldType (type), expected[type]) << type;
    EXPECT_EQ (XgenericValueTypeToFieldType (-1), 1000);
}

TEST (XGenericEditing, SetDataTypeGivesWidthAndRemakesTheDefinedValue)
{
    // What a field should report after XsetDataType: its width in bytes, or -1 together with fixed
    // false when the type has no fixed width.
    struct Row
    {
        int type;
        int width;
        bool fixed;
    };
    // Rows expecting width 4 start from a field that already has width 4. For 1000 and 7 this
    // means the test does not tell a width that was kept from one that was set.
    const Row rows[] = {
        { 0, 1, true }, { 10, 1, true }, { 14, 1, true }, { 30, 1, true }, { 31, 1, true }, { 32, 1, true }, { 33, 1, true },
        { 34, 1, true }, { 35, 1, true }, { 41, 1, true }, { 42, 1, true },
        { 11, 2, true }, { 15, 2, true },
        { 12, 4, true }, { 16, 4, true }, { 19, 4, true }, { 40, 4, true },
        { 13, 8, true }, { 17, 8, true }, { 18, 8, true },
        { 20, -1, false }, { 21, -1, false }, { 22, -1, false },
        { 1000, 4, true }, { 7, 4, true },
    };
    for (const auto& row : rows)
    {
        auto f = field ("WIDTH=\"4\" FIELD_D_TYPE=\"12\"");
        f->XsetDataType (row.type);
        EXPECT_EQ (f->XgetDataType(), row.type);
        EXPECT_EQ (f->XgetWidth(), row.width) << row.type;
        EXPECT_EQ (f->XisFixedWidth(), row.fixed) << row.type;
        // The field was loaded without DEFINED_V, and changing the type must not invent a defined
        // value for it.
        EXPECT_FALSE (f->XhasDefinedValue()) << row.type;
    }

    // the checksum: its width by CS_TYPE, unchanged for other kinds
    for (auto [csType, width] : { std::pair { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 1 }, { 4, 4 } })
    {
        // Starts at width 4 so that both outcomes show: CS_TYPE 0, 1 and 3 shrink it to 1 and
        // CS_TYPE 2 to 2, while CS_TYPE 4 leaves the 4 in place.
        auto f = field ("IS_VALUE=\"TRUE\" VALIDATE=\"TRUE\" WIDTH=\"4\" FIELD_D_TYPE=\"12\" DEFINED_V=\"9\" CS_TYPE=\"" + std::to_string (csType) + "\"");
        f->XsetDataType (100);
        EXPECT_EQ (f->XgetWidth(), width) << csType;
        // Type 100 is more than a width change: it also drops the value role, the validation and
        // the defined value the XML had given the field.
        EXPECT_FALSE (f->XisValue() || f->XgetValidate() || f->XhasDefinedValue());
        EXPECT_EQ (f->XgetDefinedText(), "");
    }

    // a defined 1 that is no boolean text becomes "0": four bytes of 0
    auto flag = field ("WIDTH=\"4\" FIELD_D_TYPE=\"12\" DEFINED_V=\"1\"");
    // Type 20 accepts "True" or "False", so the old "1" fails the new type's check and is
    // replaced. The field still counts as having a defined value.
    flag->XsetDataType (20);
    EXPECT_TRUE (flag->XhasDefinedValue());
    EXPECT_EQ (flag->XgetDefinedText(), "0");
    // Four bytes come out although type 20 itself reports width -1 in the rows above.
    EXPECT_EQ (bytesOf (flag->XgetDefinedBytes()), (std::vector<int> { 0, 0, 0, 0 }));

    // a text that passes the new type is kept
    auto number = field ("WIDTH=\"4\" FIELD_D_TYPE=\"12\" DEFINED_V=\"258\"");
    // The text survives but its bytes are made again for the new width. 258 is 1 * 256 + 2, and
    // the low byte comes first, so two bytes hold 2 and 1.
    number->XsetDataType (11);
    EXPECT_EQ (number->XgetDefinedText(), "258");
    EXPECT_EQ (bytesOf (number->XgetDefinedBytes()), (std::vector<int> { 2, 1 }));
}

TEST (XGenericEditing, RoleOperations)
{
    using Op = void (XGenericMessageField::*)();
    // One role setter with its expected outcome. The setter is held as a pointer to member, so the
    // same two starting fields can be put through every operation in the table.
    struct Row
    {
        const char* name;
        Op op;
        // key, device key, value, defined, proxy, udp port, sequence, validate
        std::array<bool, 8> flags;
        int checksumTypeAfter;   // FIELD_D_TYPE a checksum field ends with
    };
    // Roles exclude each other: a row has at most one flag set, and a missing clear shows up as a
    // second one. The checksum row has none because that role is expressed by data type 100. Every
    // role except the two checksum ones turns a checksum field into type 1000.
    const Row rows[] = {
        { "key", &XGenericMessageField::XsetAsKey, { 1, 0, 0, 0, 0, 0, 0, 0 }, 1000 },
        { "device key", &XGenericMessageField::XsetAsDeviceKey, { 0, 1, 0, 0, 0, 0, 0, 0 }, 1000 },
        { "value", &XGenericMessageField::XsetAsValue, { 0, 0, 1, 0, 0, 0, 0, 0 }, 1000 },
        { "proxy", &XGenericMessageField::XsetAsProxy, { 0, 0, 0, 0, 1, 0, 0, 0 }, 1000 },
        { "udp port", &XGenericMessageField::XsetAsDynamicUDPPort, { 0, 0, 0, 0, 0, 1, 0, 0 }, 1000 },
        { "sequence", &XGenericMessageField::XsetAsSequenceNumber, { 0, 0, 0, 0, 0, 0, 1, 0 }, 1000 },
        { "checksum", &XGenericMessageField::XsetAsChecksum, { 0, 0, 0, 0, 0, 0, 0, 0 }, 100 },
        { "received sequence", &XGenericMessageField::XsetAsReceivedSequenceNumber, { 0, 0, 0, 0, 0, 0, 1, 0 }, 100 },
    };
    // The order of these getters has to match the order of the flags in the rows. All entries are
    // bool, so a swap would still compile and merely compare the wrong roles.
    const auto flagsOf = [] (const XGenericMessageField& f)
    {
        return std::array<bool, 8> { f.XisKey(), f.XisDeviceKey(), f.XisValue(), f.XhasDefinedValue(), f.XisProxy(),
                                     f.XisDynamicUDPPort(), f.XisSequenceNumber(), f.XgetValidate() };
    };
    // Settings that have nothing to do with the role and must come through every operation
    // unchanged. TERM_BYTE is read as hex, so "0d" is 13.
    const std::string keptAttributes = "PARAM_NUM=\"3\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0d\"";

    for (const auto& row : rows)
    {
        // an ordinary field with every role and a defined value
        auto f = field ("IS_KEY=\"TRUE\" IS_VALUE=\"TRUE\" IS_PROXY=\"TRUE\" VALIDATE=\"TRUE\" WIDTH=\"2\" FIELD_D_TYPE=\"11\" DEFINED_V=\"7\" "
                        + keptAttributes);
        ((*f).*(row.op)) ();
        // Comparing the whole array checks the new role and the removal of key, value, proxy,
        // validate and defined value in one step.
        EXPECT_EQ (flagsOf (*f), row.flags) << row.name;
        // The defined value has to go completely. Clearing the flag alone would leave text and
        // bytes behind, which is what the XsetAsDefinedValue case below depends on.
        EXPECT_EQ (f->XgetDefinedText(), "") << row.name;
        EXPECT_EQ (f->XgetDefinedBytes().getSize(), 0u) << row.name;
        EXPECT_EQ (f->XgetParamNum(), 3) << row.name;
        EXPECT_TRUE (f->XgetWriteTerm()) << row.name;
        EXPECT_EQ (f->XgetTermByte(), 0x0d) << row.name;
        // On an ordinary field the checksum operation is the one that changes the type; the others
        // leave it at 11, "received sequence" included.
        EXPECT_EQ (f->XgetDataType(), row.op == &XGenericMessageField::XsetAsChecksum ? 100 : 11) << row.name;

        // a checksum field
        auto checksum = field ("WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\" " + keptAttributes);
        ((*checksum).*(row.op)) ();
        EXPECT_EQ (checksum->XgetDataType(), row.checksumTypeAfter) << row.name;
        // The width stays at 2 even where the type moves from 100 to 1000.
        EXPECT_EQ (checksum->XgetWidth(), 2) << row.name;
        EXPECT_EQ (flagsOf (*checksum), row.flags) << row.name;
    }

    // the defined value: the flag only on an ordinary field (text and bytes stay) ...
    auto defined = field ("IS_KEY=\"TRUE\" VALIDATE=\"TRUE\" WIDTH=\"2\" FIELD_D_TYPE=\"11\" DEFINED_V=\"7\"");
    // Kept out of the table because it does not empty the text and bytes. It still behaves like a
    // role: key and validate are cleared.
    defined->XsetAsDefinedValue();
    EXPECT_EQ (flagsOf (*defined), (std::array<bool, 8> { 0, 0, 0, 1, 0, 0, 0, 0 }));
    EXPECT_EQ (defined->XgetDefinedText(), "7");
    EXPECT_EQ (bytesOf (defined->XgetDefinedBytes()), (std::vector<int> { 7, 0 }));
    // ... a checksum field becomes a one-byte binary field defined as 0
    auto fromChecksum = field ("WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\"");
    // Type 100 has no value check of its own, so the field moves to type 0, where "0" gives a
    // single zero byte. The width drops from 2 to 1 to match.
    fromChecksum->XsetAsDefinedValue();
    EXPECT_EQ (fromChecksum->XgetDataType(), 0);
    EXPECT_EQ (fromChecksum->XgetWidth(), 1);
    EXPECT_TRUE (fromChecksum->XisFixedWidth());
    EXPECT_EQ (fromChecksum->XgetDefinedText(), "0");
    EXPECT_EQ (bytesOf (fromChecksum->XgetDefinedBytes()), (std::vector<int> { 0 }));

    // the validated defined value keeps the value and the type
    auto validated = field ("IS_VALUE=\"TRUE\" WIDTH=\"2\" FIELD_D_TYPE=\"11\" DEFINED_V=\"7\"");
    validated->XsetAsValidatedDefinedValue();
    // Three flags go on together: defined value, sequence number and validate. The value role from
    // the XML is cleared.
    EXPECT_EQ (flagsOf (*validated), (std::array<bool, 8> { 0, 0, 0, 1, 0, 0, 1, 1 }));
    EXPECT_EQ (validated->XgetDefinedText(), "7");
    EXPECT_EQ (bytesOf (validated->XgetDefinedBytes()), (std::vector<int> { 7, 0 }));
}

TEST (XGenericEditing, TerminatorNeverSetsBothFlags)
{
    // The two flags asked for and the two expected afterwards. Asking for both yields the read
    // flag alone.
    struct Row
    {
        bool read, write, expectedRead, expectedWrite;
    };
    for (const auto& row : { Row { true, true, true, false }, Row { true, false, true, false }, Row { false, true, false, true },
                             Row { false, false, false, false } })
    {
        // The XML asks for both flags, so a setter that switched flags on without switching the
        // other off would fail three of the four rows, among them the one that asks for neither.
        auto f = field ("WRITE_TERM=\"TRUE\" READ_TERM=\"TRUE\" FIELD_D_TYPE=\"30\"");
        f->XsetTerminator (0x0a, row.read, row.write);
        EXPECT_EQ (f->XgetTermByte(), 0x0a);
        EXPECT_EQ (f->XgetReadTerm(), row.expectedRead);
        EXPECT_EQ (f->XgetWriteTerm(), row.expectedWrite);
    }
}

namespace
{
    // Key fields -1, 3, -1; entries for key 0 (0x0A) and key 2 (0x0B).
    void buildProxy (XGenericProcessProxy& p)
    {
        // A key field of -1 says that the key's value is hardcoded; another number says which
        // field it is taken from. The tests below show both sides being kept in step.
        p.XappendKeyField (-1);
        p.XappendKeyField (3);
        p.XappendKeyField (-1);
        // A failed ASSERT returns from this helper only, not from the test that called it. It also
        // requires the function to return void.
        ASSERT_TRUE (p.XappendHardcodedValue (0, "\x0a", 1, 0));
        ASSERT_TRUE (p.XappendHardcodedValue (2, "\x0b", 1, 0));
    }

    // Lists the key numbers in stored order, so a comparison checks both which entries exist and
    // where they stand.
    std::vector<int> keyNumbers (const XGenericProcessProxy& p)
    {
        std::vector<int> keys;
        for (int i = 0; i < p.XgetHardcodedCount(); ++i)
            keys.push_back (p.XgetHardcodedKeyNumber (i));
        return keys;
    }
}

TEST (XGenericEditing, ProcessProxyKeyFieldsAndHardcodedValues)
{
    XGenericProcessProxy p;
    buildProxy (p);
    // Taking key 0 from field 5 removes its hardcoded entry. The entry of key 2 moves up to
    // position 0, so positions are not stable across this call.
    EXPECT_TRUE (p.XsetKeyField (0, 5));
    EXPECT_EQ (p.XgetKeyFields(), (juce::Array<int> { 5, 3, -1 }));
    EXPECT_EQ (keyNumbers (p), (std::vector<int> { 2 }));
    EXPECT_EQ (entryText (p, 0), "\x0b");

    // out of range: refused, nothing changed
    EXPECT_FALSE (p.XsetKeyField (3, 1));
    EXPECT_FALSE (p.XsetHardcodedKeyValue (3, "01", 0));
    EXPECT_FALSE (p.XsetHardcodedKeyValue (-1, "01", 0));
    EXPECT_EQ (p.XgetKeyFields(), (juce::Array<int> { 5, 3, -1 }));
    EXPECT_EQ (keyNumbers (p), (std::vector<int> { 2 }));

    // a new entry goes last; replacing one keeps its place
    EXPECT_TRUE (p.XsetHardcodedKeyValue (1, "0a 1b", 0));
    EXPECT_EQ (p.XgetKeyFields(), (juce::Array<int> { 5, -1, -1 }));
    EXPECT_TRUE (p.XsetHardcodedKeyValue (2, "Play", 30));
    // Key 2 stays in front although it was set after key 1. Appending the replacement would have
    // given 1, 2.
    EXPECT_EQ (keyNumbers (p), (std::vector<int> { 2, 1 }));
    EXPECT_EQ (entryText (p, 0), "Play");
    EXPECT_EQ (p.XgetHardcodedDataType (0), 30);

    juce::String text = "untouched";
    int width = -7, type = -7;
    // This getter takes a key number, whereas XgetHardcodedWidth and XgetHardcodedDataType take a
    // position. Key 1 is at position 1 here, but key 2 is at position 0.
    EXPECT_TRUE (p.XgetHardcodedKeyValue (1, text, width, type));
    EXPECT_EQ (text, "0a 1b");
    // The width counts bytes, not characters: the five characters of "0a 1b" are two bytes under
    // type 0, while "Play" under type 30 is four.
    EXPECT_EQ (width, 2);
    EXPECT_EQ (type, 0);
    EXPECT_TRUE (p.XgetHardcodedKeyValue (2, text, width, type));
    EXPECT_EQ (text, "Play");
    EXPECT_EQ (width, 4);
    EXPECT_EQ (type, 30);

    // a key from a field, out of range or without an entry: false, outputs untouched
    text = "untouched";
    width = type = -7;
    // Three ways to have no value: key 0 comes from field 5, key 3 does not exist, and key 0 of
    // the bare proxy is -1 but has no entry yet.
    EXPECT_FALSE (p.XgetHardcodedKeyValue (0, text, width, type));
    EXPECT_FALSE (p.XgetHardcodedKeyValue (3, text, width, type));
    XGenericProcessProxy bare;
    bare.XappendKeyField (-1);
    EXPECT_FALSE (bare.XgetHardcodedKeyValue (0, text, width, type));
    EXPECT_EQ (text, "untouched");
    EXPECT_EQ (width, -7);

    // an empty text gives an entry without bytes, written with width 0
    EXPECT_TRUE (bare.XsetHardcodedKeyValue (0, "", 0));
    EXPECT_EQ (bare.XgetHardcodedCount(), 1);
    EXPECT_EQ (bare.XgetHardcodedWidth (0), 0);
    EXPECT_NE (written (bare).find ("HARDCODED_VALUE=\"\" VALUE_WIDTH=\"0\""), std::string::npos);
}

TEST (XGenericEditing, FitToKeyCount)
{
    // XfitToKeyCount is given the definitions, and empty ones do because their number decides the
    // result. The array owns them and deletes them at the end of the test.
    juce::OwnedArray<XGenericParamDefinition> two, none;
    two.add (new XGenericParamDefinition());
    two.add (new XGenericParamDefinition());

    XGenericProcessProxy p;
    for (int f : { 1, -1, 7, 3 })
        p.XappendKeyField (f);
    // Appending accepts entries for keys whose field is not -1, and in mixed order, so kept and
    // dropped entries alternate in the list.
    for (int key : { 0, 3, 1, 2 })
        ASSERT_TRUE (p.XappendHardcodedValue (key, "\x01", 1, 0));
    p.XfitToKeyCount (two);
    // Four key fields are cut to the first two. The entry for key 0 survives although that key is
    // taken from field 1: fitting goes by key number and does not look at the key field.
    EXPECT_EQ (p.XgetKeyFields(), (juce::Array<int> { 1, -1 }));
    // key numbers 2 and above name no key value of two definitions
    EXPECT_EQ (keyNumbers (p), (std::vector<int> { 0, 1 }));

    XGenericProcessProxy shorter;
    shorter.XappendKeyField (4);
    // A list that is too short is filled up with -1, so the new key waits for a hardcoded value.
    shorter.XfitToKeyCount (two);
    EXPECT_EQ (shorter.XgetKeyFields(), (juce::Array<int> { 4, -1 }));

    // With no definitions left, both lists become empty.
    p.XfitToKeyCount (none);
    EXPECT_EQ (p.XgetKeyFieldCount(), 0);
    EXPECT_EQ (p.XgetHardcodedCount(), 0);
}

TEST (XGenericEditing, StartBytesFromAText)
{
    struct Row
    {
        const char* text;
        std::vector<int> bytes;
    };
    // The conversion is lenient where XvalidateHexString is strict. "1FF" is cut to its low eight
    // bits, 0xff. Two blanks in a row enclose an empty piece that reads as 0, hence 2, 0, 3. A
    // prefix in the middle separates bytes, so "010x02" gives 1 and 2.
    const Row rows[] = {
        { "02 03", { 2, 3 } },
        { "1FF", { 0xff } },
        { "0x0D", { 0x0d } },
        { "0X0a 0x0B", { 0x0a, 0x0b } },
        { "010x02", { 1, 2 } },
        { "02  03", { 2, 0, 3 } },
        { "01 02 03 04 05 06 07 08 09 0A 0B 0C", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 } },
        { "", {} },
    };
    for (const auto& row : rows)
    {
        XGenericProtocolDescription d;
        // Puts a byte in first, so the row proves that the second call replaces the old bytes.
        // Without it the empty text would pass even if it did nothing.
        d.XconvertHexStringToBytes ("ff");
        d.XconvertHexStringToBytes (row.text);
        EXPECT_EQ (bytesOf (d.XgetStartBytes()), row.bytes) << row.text;
    }
}

TEST (XGenericEditing, StringTableEntries)
{
    XGenericStringToValueTable t;
    EXPECT_EQ (t.XgetTableID(), -1);
    EXPECT_EQ (t.XgetEntryCount(), 0);

    // A new entry takes its own number as its text, so 7 can be found as "7" before anybody names
    // it. Values are unique, and adding one twice is refused.
    EXPECT_TRUE (t.XaddValue (7));
    EXPECT_EQ (t.XgetTextByValue (7), "7");
    EXPECT_FALSE (t.XaddValue (7));
    EXPECT_TRUE (t.XaddValue (1));
    EXPECT_TRUE (t.XaddValue (2));

    // 2 is used: refused, both entries stay
    EXPECT_FALSE (t.XchangeValue (1, 2));
    EXPECT_EQ (t.XgetTextByValue (1), "1");
    EXPECT_EQ (t.XgetTextByValue (2), "2");
    EXPECT_FALSE (t.XchangeValue (5, 6));

    EXPECT_TRUE (t.XsetValueText (1, "Input A"));
    EXPECT_FALSE (t.XsetValueText (9, "x"));
    // The text moves along with the number, and the search by text has to follow: "Input A" must
    // now give 11, not the old 1.
    EXPECT_TRUE (t.XchangeValue (1, 11));
    int value = -1;
    EXPECT_TRUE (t.XgetValueByText ("Input A", value));
    EXPECT_EQ (value, 11);
    // Naming the entry replaced its first text, so "1" must be gone from the search by text as
    // well.
    EXPECT_FALSE (t.XgetValueByText ("1", value));

    EXPECT_TRUE (t.XremoveValue (2));
    EXPECT_FALSE (t.XremoveValue (2));
    EXPECT_FALSE (t.XgetValueByText ("2", value));
    EXPECT_EQ (t.XgetEntryCount(), 2);

    // the written table reads back with the edited entries
    XGenericStringToValueTable again;
    // Entries 7 and 11 remain. Reading them back shows that the edits reached what is written, not
    // just the lookups.
    again.XloadXML (*parse (written (t)));
    EXPECT_EQ (again.XgetTextByValue (11), "Input A");
    EXPECT_EQ (again.XgetTextByValue (7), "7");
    EXPECT_EQ (again.XgetEntryCount(), 2);
}

TEST (XGenericEditing, ATextTwoEntriesShareStaysFoundAfterOneGoes)
{
    XGenericStringToValueTable t;
    // Reading XML refuses a second entry with a text already present, but XsetValueText allows it.
    // The search by text holds one value per text, here 1, so removing that entry must hand the
    // text over to 2 instead of dropping it.
    ASSERT_TRUE (t.XaddValue (1));
    ASSERT_TRUE (t.XaddValue (2));
    EXPECT_TRUE (t.XsetValueText (1, "Same"));
    EXPECT_TRUE (t.XsetValueText (2, "Same"));
    int value = -1;
    EXPECT_TRUE (t.XgetValueByText ("Same", value));
    EXPECT_EQ (value, 1);
    EXPECT_TRUE (t.XremoveValue (1));
    EXPECT_TRUE (t.XgetValueByText ("Same", value));
    EXPECT_EQ (value, 2);
    EXPECT_TRUE (t.XremoveValue (2));
    EXPECT_FALSE (t.XgetValueByText ("Same", value));
}

TEST (XGenericEditing, ANewOutMessageWritesNoNumbers)
{
    // -1 stands for "not set" in these numbers, and such a number is left out of the written
    // element altogether.
    XGenericOutMessage m;
    EXPECT_EQ (m.XgetMessageID(), -1);
    EXPECT_EQ (m.XgetPeriodicTime(), -1);
    EXPECT_EQ (m.XgetStartOffset(), -1);
    EXPECT_EQ (m.XgetSendGap(), -1);
    EXPECT_EQ (m.XgetMessage(), nullptr);
    EXPECT_EQ (written (m), "\n<OUT_MESSAGE></OUT_MESSAGE>");
}

// --- the builder's edits of a whole description -----------------------------------------------------

namespace
{
    // A small description with one link of each kind: the TCP start message points to message 2,
    // the process list names message 3, and the field of message 2 uses string table 4. The tests
    // then break or renumber these links.
    std::unique_ptr<XGenericProtocolDescription> describedProtocol()
    {
        auto d = std::make_unique<XGenericProtocolDescription>();
        d->XloadXML (*parse ("<DEFINITION ID=\"1\" PROCESS_MESSAGE_ID_LIST=\"3\">"
                             "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"2\"/></TCP_START_MESSAGE>"
                             "<STRING_TO_INT_TABLE TABLE_ID=\"4\"><ENTRY DSP_STR=\"A\" DSP_INT=\"0\"/></STRING_TO_INT_TABLE>"
                             "<MSG ID=\"2\" IN_OUT=\"0\"><FIELD ID=\"0\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" STRING_LOOKUP_TABLE=\"4\"/></MSG>"
                             "<MSG ID=\"3\" IN_OUT=\"1\"><FIELD ID=\"0\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"10\"/></MSG>"
                             "</DEFINITION>"));
        return d;
    }
}

TEST (GenericDescriptionEditing, RemovedRecordsLeaveNoLinkBehind)
{
    auto d = describedProtocol();
    // Proves that loading had resolved the link. Without it the null check after the removal would
    // say nothing.
    ASSERT_NE (d->XgetMessage (2)->XgetField (0)->XgetStringTable(), nullptr);
    EXPECT_TRUE (d->XremoveStringTable (4));
    EXPECT_FALSE (d->XremoveStringTable (4));
    // The pointer is emptied but the field keeps the table's ID, so the two can disagree after a
    // removal. The start message behaves the same way with its message ID below.
    EXPECT_EQ (d->XgetMessage (2)->XgetField (0)->XgetStringTable(), nullptr);
    EXPECT_EQ (d->XgetMessage (2)->XgetField (0)->XgetStringTableID(), 4);

    ASSERT_EQ (d->XgetTCPStartMessages()[0]->XgetMessage(), d->XgetMessage (2));
    EXPECT_TRUE (d->XremoveMessage (2));
    EXPECT_EQ (d->XgetTCPStartMessages()[0]->XgetMessage(), nullptr);
    EXPECT_EQ (d->XgetTCPStartMessages()[0]->XgetMessageID(), 2);
    // Message 3 is still listed after message 2 went; its own removal then takes it off the
    // process list.
    ASSERT_EQ (d->XgetProcessMessages().size(), 1);
    EXPECT_TRUE (d->XremoveMessage (3));
    EXPECT_TRUE (d->XgetProcessMessages().isEmpty());
    EXPECT_FALSE (d->XremoveMessage (3));
}

TEST (GenericDescriptionEditing, AddedRecordsAndNewIdsAreIndexedAgain)
{
    auto d = describedProtocol();
    // Ownership passes with a successful XaddMessage. After the refusal the test still holds the
    // object, so it can give it a free ID and try again; after the second call it must not delete
    // it.
    auto* taken = new XGenericMessageDescription();
    taken->XsetID (3);
    EXPECT_FALSE (d->XaddMessage (taken));   // the ID is held: the caller keeps it
    taken->XsetID (7);
    taken->XsetInOut (1);
    ASSERT_TRUE (d->XaddMessage (taken));
    EXPECT_EQ (d->XgetMessage (7), taken);

    // The setters change the records and nothing else. The references have to be edited as well:
    // the field's table ID and the start message's ID are set to the new numbers by hand.
    d->XgetEditableMessage (2)->XsetID (1);
    d->XgetEditableStringTable (4)->XsetTableID (0);
    // Message 2 already carries ID 1, yet it is still looked up as 2. The old index stays in force
    // until XrebuildIndexes, so edits made before that call must use the old numbers.
    d->XgetEditableMessage (2)->XgetEditableField (0)->XsetStringTableID (0);
    d->XgetEditableTCPStartMessages()[0]->XsetMessageID (1);
    d->XrebuildIndexes();
    EXPECT_EQ (d->XgetMessage (2), nullptr);
    ASSERT_NE (d->XgetMessage (1), nullptr);
    EXPECT_EQ (d->XgetStringTable (4), nullptr);
    // 0 is a usable table ID, not a mark for "no table".
    EXPECT_EQ (d->XgetMessage (1)->XgetField (0)->XgetStringTable(), d->XgetStringTable (0));
    EXPECT_EQ (d->XgetTCPStartMessages()[0]->XgetMessage(), d->XgetMessage (1));
    // Messages 3 and 7 are counted, although PROCESS_MESSAGE_ID_LIST named just 3: the rebuild
    // goes by the direction of the messages, not by that list.
    EXPECT_EQ (d->XgetProcessMessages().size(), 2);   // every incoming message
}

} // namespace genericeditingtest
