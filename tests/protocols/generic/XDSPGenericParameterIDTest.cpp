/*
 * Pins down the exact text, bytes and numbers that generic parameter ids produce. Most tests build
 * an id with setters or through loaded(), write it with saved() and compare whole strings, so
 * spacing and attribute order in the XML are part of what is checked. Others look directly at the
 * key and device stores, where values lie in slots padded to 4 bytes. Order of calls matters
 * throughout: the key, the short id and the low word of the device id are stored when computed and
 * are not refreshed by later changes, so a getter that recomputes can alter what the next check
 * sees.
 */
#include "GenericRecordTestSupport.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericProtocolDescription.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace dspgenericparameteridtest
{

namespace
{
    using Id = XDSPGenericParameterID;
    using Store = XDeviceGenericParameterID;

    // Returns whatever was written even when XsaveXML fails; success is visible only to a caller
    // that passes result.
    std::string saved (Id& id, bool* result = nullptr)
    {
        juce::MemoryOutputStream out;
        const bool ok = id.XsaveXML (out);
        if (result != nullptr)
            *result = ok;
        return out.toString().toStdString();
    }

    // Builds a new id from XML text. A text that does not parse skips the load and gives back an
    // untouched id, so callers still have to check its content.
    std::unique_ptr<Id> loaded (const std::string& text)
    {
        auto element = gentest::parse (text);
        auto id = std::make_unique<Id>();
        if (element != nullptr)
            EXPECT_TRUE (id->XloadXML (*element)) << text;
        return id;
    }

    // Whole used part of the block, slot padding included. This is the input of the key hash, so a
    // change of padding changes the golden keys.
    std::string usedBytes (const Store& s)
    {
        return std::string (reinterpret_cast<const char*> (s.XgetBlock()), s.XgetUsedBytes());
    }

    // Bytes of one value at its stored length, without the padding that usedBytes() would show.
    std::string valueBytes (const Store& s, int index)
    {
        return std::string (reinterpret_cast<const char*> (s.XgetValuePosition (index)), (size_t) s.XgetValueLength (index));
    }

    // Memory image of a number in the machine's own byte order, for comparison with a value as the
    // store holds it.
    template <typename T>
    std::string rawOf (T value)
    {
        return std::string (reinterpret_cast<const char*> (&value), sizeof (T));
    }
}

// The start tag by the fields set: every attribute but IP only when it
// differs from a new id's value; each form reads back to itself.
TEST (XDSPGenericParameterID, ConditionalAttributes)
{
    // Required by the setters as their change flag but not checked in this test. The lambdas below
    // capture it by reference, so it has to outlive the table.
    bool c = false;
    // Attributes come out in a fixed order, whatever the order of the setter calls: the
    // description is set before the unit in one row yet written after it. Message ids are written
    // as unsigned 32-bit numbers, so -1 becomes 4294967295, while the minimum keeps its sign.
    const struct { const char* what; std::function<void (Id&)> set; std::string attributes; } rows[] = {
        { "fresh", [] (Id&) {}, " IP=\"\"" },
        { "IP", [] (Id& id) { id.XsetIPAddress ("10.0.0.1"); }, " IP=\"10.0.0.1\"" },
        { "periodic read off", [] (Id& id) { id.XsetPeriodicRead (false); }, " IP=\"\" PERIODIC_READ=\"FALSE\"" },
        { "permanent id", [] (Id& id) { id.XsetDevicePermID (65535); }, " IP=\"\" DEVICE_PERM_ID=\"65535\"" },
        { "protocol", [&] (Id& id) { id.XsetProtocolID (2000001, c); }, " IP=\"\" PROTOCOL=\"2000001\"" },
        { "write message, unsigned", [&] (Id& id) { id.XsetWriteMessageID (-1, c); }, " IP=\"\" WRITE_MSG_ID=\"4294967295\"" },
        { "write reply", [&] (Id& id) { id.XsetWriteReplyMessageID (2, c); }, " IP=\"\" WRITE_REPLY_ID=\"2\"" },
        { "read message", [&] (Id& id) { id.XsetReadMessageID (3, c); }, " IP=\"\" READ_MSG_ID=\"3\"" },
        { "read reply", [&] (Id& id) { id.XsetReadReplyMessageID (4, c); }, " IP=\"\" READ_REPLY_ID=\"4\"" },
        { "maximum", [&] (Id& id) { id.XsetDSPMax (100, c); }, " IP=\"\" DSP_MAX=\"100\"" },
        { "minimum, signed", [&] (Id& id) { id.XsetDSPMin (-5, c); }, " IP=\"\" DSP_MIN=\"-5\"" },
        { "decimals", [&] (Id& id) { id.XsetNumberOfDecimals (2, c); }, " IP=\"\" DSP_DECIMAL=\"2\"" },
        { "unit", [&] (Id& id) { id.XsetDSPUnit ("dB", c); }, " IP=\"\" DSP_UNIT=\"dB\"" },
        { "description last", [&] (Id& id) { id.XsetDescriptionName ("Gain"); id.XsetDSPUnit ("Hz", c); },
          " IP=\"\" DSP_UNIT=\"Hz\" DESC_NAME=\"Gain\"" },
        { "all", [&] (Id& id) {
              // The range setters refuse a minimum above the maximum. A new id has the range 0 to
              // 1, so -10 and then 10 are both accepted.
              id.XsetIPAddress ("1.2.3.4"); id.XsetPeriodicRead (false); id.XsetDevicePermID (7); id.XsetProtocolID (2000002, c);
              id.XsetWriteMessageID (1, c); id.XsetWriteReplyMessageID (2, c); id.XsetReadMessageID (3, c);
              id.XsetReadReplyMessageID (4, c); id.XsetDSPMin (-10, c); id.XsetDSPMax (10, c); id.XsetNumberOfDecimals (1, c); },
          " IP=\"1.2.3.4\" PERIODIC_READ=\"FALSE\" DEVICE_PERM_ID=\"7\" PROTOCOL=\"2000002\" WRITE_MSG_ID=\"1\" WRITE_REPLY_ID=\"2\""
          " READ_MSG_ID=\"3\" READ_REPLY_ID=\"4\" DSP_MAX=\"10\" DSP_MIN=\"-10\" DSP_DECIMAL=\"1\"" },
    };
    for (const auto& row : rows)
    {
        Id id;
        row.set (id);
        // With no key or device values, the end tag follows the start tag on the next line.
        const auto expected = "\n<GENERIC_CONTROL" + row.attributes + ">\n</GENERIC_CONTROL>";
        EXPECT_EQ (saved (id), expected) << row.what;
        // The expected text, not the saved one, is read back, so reader and writer are each held
        // to the same literal.
        auto back = loaded (expected);
        EXPECT_EQ (saved (*back), expected) << row.what;
        EXPECT_TRUE (back->XisSameParameterType (&id)) << row.what;
    }
}

// Covers how child elements are read, including odd ones, and the normal form they are written in.
// Key and device children may be mixed in the input; each kind goes to its own store in the order
// found.
TEST (XDSPGenericParameterID, KeyAndDeviceChildren)
{
    // Type 1 text is split at every single space and each piece is read as hex. "zz" gives 0 and
    // "5" gives 05, so the first value is 0a 1b 00 05. In the third child the double space and the
    // trailing space each leave an empty piece that also counts as 0, giving 0a 00 1b 00.
    auto id = loaded ("<GENERIC_CONTROL IP=\"10.0.0.9\">"
                      "<KEY_ATTR T=\"1\" V=\"0a 1B zz 5\"/>"
                      "<DEV_ATTR T=\"2\" V=\"5\"/>"
                      "<KEY_ATTR T=\"1\" V=\"0a  1b \"/>"
                      "<KEY_ATTR T=\"12\" V=\"a&amp;b\"/>"
                      "<OTHER T=\"2\" V=\"1\"/>"
                      "<KEY_ATTR T=\"14\" V=\"zz\"/>"
                      "<KEY_ATTR V=\"3\"/>"
                      "<KEY_ATTR T=\"9\" V=\"-9000000000\"/>"
                      "</GENERIC_CONTROL>");
    const juce::uint8* start = nullptr;
    int length = 0;
    ASSERT_TRUE (id->XgetKeyBytesValue (0, start, length));
    // The expected string needs its explicit length of 4, because a plain literal would end at the
    // zero byte.
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (start), (size_t) length), std::string ("\x0A\x1B\0\x05", 4));
    ASSERT_TRUE (id->XgetKeyBytesValue (1, start, length));
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (start), (size_t) length), std::string ("\x0A\0\x1B\0", 4));
    juce::String text;
    EXPECT_TRUE (id->XgetKeyStringValue (2, text));
    EXPECT_EQ (text, "a&b");
    // The OTHER element took no index, so index 3 is the type 14 child. A type without a readable
    // value is still kept, and a missing T is stored as type 0; both hold their place so later
    // indexes do not shift.
    EXPECT_EQ (id->XgetKeyValues().XgetValueType (3), 14);
    EXPECT_EQ (id->XgetKeyValues().XgetValueType (4), 0);
    juce::int64 big = 0;
    // -9000000000 does not fit in 32 bits, so this fails if the text passes through an int on the
    // way.
    EXPECT_TRUE (id->XgetKeyInt64Value (5, big));
    EXPECT_EQ (big, -9000000000ll);
    juce::uint8 unit = 0;
    EXPECT_TRUE (id->XgetDeviceValues().XgetUInt8Value (0, unit));
    EXPECT_EQ (unit, 5);

    // Normal form: hex in lower case with two digits, key children first, then device children,
    // and empty V for types 14 and 0, which drops the "3" given without a T. The differing blanks
    // in the KEY_ATTR and DEV_ATTR tags are deliberate parts of the literal.
    const std::string expected = "\n<GENERIC_CONTROL IP=\"10.0.0.9\">"
                                 "\n<KEY_ATTR T=\"1\" V=\"0a 1b 00 05\" > </KEY_ATTR>"
                                 "\n<KEY_ATTR T=\"1\" V=\"0a 00 1b 00\" > </KEY_ATTR>"
                                 "\n<KEY_ATTR T=\"12\" V=\"a&amp;b\" > </KEY_ATTR>"
                                 "\n<KEY_ATTR T=\"14\" V=\"\" > </KEY_ATTR>"
                                 "\n<KEY_ATTR T=\"0\" V=\"\" > </KEY_ATTR>"
                                 "\n<KEY_ATTR T=\"9\" V=\"-9000000000\" > </KEY_ATTR>"
                                 "\n<DEV_ATTR  T=\"2\" V=\"5\"> </DEV_ATTR>"
                                 "\n</GENERIC_CONTROL>";
    EXPECT_EQ (saved (*id), expected);
    // The normal form must be a fixed point: reading and saving it again changes nothing.
    EXPECT_EQ (saved (*loaded (expected)), expected);

    // Every cut of the stream is reported.
    for (size_t n = 0; n < expected.size(); n += 7)
    {
        gentest::ShortStream cut (n);
        EXPECT_FALSE (id->XsaveXML (cut)) << n;
    }
}

// Loading replaces the IP text and the key values but not the numbers computed from them earlier.
TEST (XDSPGenericParameterID, ReadingLeavesKeyShortIDAndDeviceIDAlone)
{
    auto id = loaded ("<GENERIC_CONTROL IP=\"10.0.0.1\"><KEY_ATTR T=\"12\" V=\"a\"/></GENERIC_CONTROL>");
    // Computing the key also stores the low word of the device id, so these calls give the later
    // checks real values from the first IP to compare with.
    const auto key = id->XgetPackedID();
    const auto shortID = id->XgetPackedAddress();
    const auto deviceID = id->XgetDevicePhysicalID();

    // Parsed here and not through loaded(), because the second text has to go into the same,
    // already used id.
    auto other = gentest::parse ("<GENERIC_CONTROL IP=\"10.0.0.2\"><KEY_ATTR T=\"12\" V=\"b\"/></GENERIC_CONTROL>");
    ASSERT_NE (other, nullptr);
    EXPECT_TRUE (id->XloadXML (*other));
    EXPECT_EQ (id->XgetIPAddress(), "10.0.0.2");
    // The stored values are checked first. XgetPackedID at the end recomputes the key from "b", so
    // calling it earlier would spoil these comparisons.
    EXPECT_EQ (id->XgetCachedPackedID(), key);
    EXPECT_EQ (id->XgetCachedPackedAddress(), shortID);
    EXPECT_EQ (id->XgetDevicePhysicalID(), deviceID);
    EXPECT_NE (id->XgetPackedID(), key);
}

// Golden keys, cross-checked with Python's hashlib: the MD5 hex text of the
// key store's used bytes, hashed h x 101 + c in 64 bits (key) and h x 31 + c
// in 32 bits (short id).
TEST (XDSPGenericParameterID, GoldenKeysAndDeviceIDs)
{
    const struct
    {
        const char* what;
        std::function<void (Id&)> fill;
        std::string bytes;
        juce::int64 key;
        int shortID;
        const char* ip;
        juce::uint64 deviceID;
    } rows[] = {
        // hashlib.md5 (bytes.fromhex ("20202020") + bytes (16)).hexdigest() = d4233176bb29ca0ab03c8b9193b94871
        { "command and four channels",
          [] (Id& id) { id.XaddKeyBytesValue ("    ", 4); for (int i = 0; i < 4; ++i) id.XaddKeyUInt8Value (0); },
          std::string ("    ", 4) + std::string (16, '\0'), -1717242166008641739ll, 563569747, "192.168.1.10", 0x0F000000C0A8010Aull },
        // md5 (b"abc\0\x34\x12\0\0") = eba4a1e27c21c415eb06ac45f39889cd
        { "text and uint16", [] (Id& id) { id.XaddKeyStringValue ("abc"); id.XaddKeyUInt16Value (0x1234); },
          std::string ("abc\0\x34\x12\0\0", 8), -8730452439806965129ll, -2021060319, "255.0.0.1", 0x0F000000FF000001ull },
        // md5 (b"") = d41d8cd98f00b204e9800998ecf8427e
        { "no key values", [] (Id&) {}, "", 7785927294949486783ll, -1070354251, "not an address", 0x0F00000000000000ull },
    };
    for (const auto& row : rows)
    {
        Id id;
        row.fill (id);
        id.XsetIPAddress (row.ip);
        EXPECT_EQ (usedBytes (id.XgetKeyValues()), row.bytes) << row.what;
        // Has to come before the device id check. No key is stored yet, so this call computes one,
        // and that also puts the IP into the low word.
        EXPECT_EQ (id.XgetCachedPackedID(), row.key) << row.what;
        EXPECT_EQ ((juce::uint64) id.XgetDevicePhysicalID(), row.deviceID) << row.what;
        EXPECT_EQ (id.XgetPackedAddress(), row.shortID) << row.what;
    }
}

TEST (XDSPGenericParameterID, DeviceIDsAndComparisons)
{
    // The low word sets the text; the stored low word waits for the next key.
    Id mapped;
    // The given high word, 0x12345678, is dropped; the id reads back with its own 0x0F000000
    // there.
    mapped.XsetDevicePhysicalID ((juce::int64) 0x12345678C0A8010Aull);
    EXPECT_EQ (mapped.XgetIPAddress(), "192.168.1.10");
    EXPECT_EQ ((juce::uint64) mapped.XgetDevicePhysicalID(), 0x0F00000000000000ull);
    // Called only for its side effect of storing the low word taken from the IP text.
    mapped.XgetPackedID();
    EXPECT_EQ ((juce::uint64) mapped.XgetDevicePhysicalID(), 0x0F000000C0A8010Aull);

    // Equal key values with other IPs: the same parameter of another device.
    auto a = loaded ("<GENERIC_CONTROL IP=\"10.0.0.1\" PROTOCOL=\"2000001\"><KEY_ATTR T=\"2\" V=\"3\"/></GENERIC_CONTROL>");
    auto b = loaded ("<GENERIC_CONTROL IP=\"10.0.0.2\" PROTOCOL=\"2000001\"><KEY_ATTR T=\"2\" V=\"3\"/></GENERIC_CONTROL>");
    EXPECT_TRUE (a->XisSameParameter (b.get()));   // neither key computed yet
    a->XgetPackedID();
    EXPECT_FALSE (a->XisSameParameter (b.get()));  // stored keys compared, nothing computed
    // Once both keys are stored they match, since they come from equal key values and the
    // differing IPs are not hashed. The device checks below still tell the two apart, and XisEqual
    // is stricter than XisSameParameter.
    b->XgetPackedID();
    EXPECT_TRUE (a->XisSameParameter (b.get()));
    EXPECT_FALSE (a->XisSameDevice (b.get()));
    EXPECT_NE (a->XgetDevicePhysicalID(), b->XgetDevicePhysicalID());
    EXPECT_FALSE (a->XisEqual (b.get()));

    // The parameter type: protocol, message ids and range, nothing else.
    const struct { const char* what; std::function<void (Id&)> change; bool same; } rows[] = {
        { "IP, keys and unit", [] (Id& id) { bool c = false; id.XsetIPAddress ("9.9.9.9"); id.XaddKeyUInt8Value (1); id.XsetDSPUnit ("x", c); }, true },
        { "protocol", [] (Id& id) { bool c = false; id.XsetProtocolID (2000002, c); }, false },
        { "write", [] (Id& id) { bool c = false; id.XsetWriteMessageID (1, c); }, false },
        { "write reply", [] (Id& id) { bool c = false; id.XsetWriteReplyMessageID (1, c); }, false },
        { "read", [] (Id& id) { bool c = false; id.XsetReadMessageID (1, c); }, false },
        { "read reply", [] (Id& id) { bool c = false; id.XsetReadReplyMessageID (1, c); }, false },
        { "maximum", [] (Id& id) { bool c = false; id.XsetDSPMax (2, c); }, false },
        { "minimum", [] (Id& id) { bool c = false; id.XsetDSPMin (-1, c); }, false },
        { "decimals", [] (Id& id) { bool c = false; id.XsetNumberOfDecimals (1, c); }, false },
    };
    for (const auto& row : rows)
    {
        Id changed;
        // Starting from a copy means each row differs from a by its own change alone, so a failure
        // points to one field.
        changed.XcopyFrom (a.get());
        row.change (changed);
        EXPECT_EQ (changed.XisSameParameterType (a.get()), row.same) << row.what;
    }
    // An id of the plain parameter class must compare as different in all three ways, although
    // nothing has been set in it.
    XDSPParameterID plain;
    EXPECT_FALSE (a->XisSameParameterType (&plain));
    EXPECT_FALSE (a->XisSameParameter (&plain));
    EXPECT_FALSE (a->XisSameDevice (&plain));
}

// A copy takes the values, the device id and the short id, but not a stored key that no longer
// fits the values.
TEST (XDSPGenericParameterID, ACopyComputesItsOwnKey)
{
    auto source = loaded ("<GENERIC_CONTROL IP=\"10.0.0.1\" DSP_UNIT=\"dB\"><KEY_ATTR T=\"12\" V=\"a\"/>"
                          "<DEV_ATTR T=\"4\" V=\"77\"/></GENERIC_CONTROL>");
    const auto oldKey = source->XgetPackedID();
    const auto oldShort = source->XgetPackedAddress();
    // Changing a key value leaves the stored key as it was; the check against oldKey below relies
    // on that.
    source->XsetKeyStringValue (0, "b");   // the source's key is stale now

    Id copy;
    copy.XcopyFrom (source.get());
    EXPECT_EQ (copy.XgetDevicePhysicalID(), source->XgetDevicePhysicalID());
    EXPECT_EQ (copy.XgetCachedPackedAddress(), oldShort);   // the short id is copied
    EXPECT_EQ (source->XgetCachedPackedID(), oldKey);
    // Holds only the key value "b", without IP, unit or device value. The copy's key still equals
    // this one, so none of those enter the key.
    Id fresh;
    fresh.XaddKeyStringValue ("b");
    EXPECT_EQ (copy.XgetCachedPackedID(), fresh.XgetPackedID());
    EXPECT_NE (copy.XgetCachedPackedID(), oldKey);
    EXPECT_EQ (saved (copy), saved (*source));
    // The stores must not share a buffer, or a change to one id would show up in the other.
    EXPECT_NE (copy.XgetDeviceValues().XgetBlock(), source->XgetDeviceValues().XgetBlock());
}

TEST (XDSPGenericParameterID, KeyStoreSlotsMoveWithTheirValues)
{
    // A 3-byte binary value in the middle set to 9 bytes: later values move by 8.
    Id id;
    // The middle value has 3 bytes in a 4-byte slot. Nine bytes need a 12-byte slot, so the value
    // behind it moves by 12 - 4 = 8.
    id.XaddKeyUInt32Value (1);
    id.XaddKeyBytesValue ("abc", 3);
    id.XaddKeyStringValue ("tail");
    const auto* tail = id.XgetKeyValues().XgetValuePosition (2);
    const auto used = id.XgetKeyValues().XgetUsedBytes();
    EXPECT_TRUE (id.XsetKeyBytesValue (1, "123456789", 9));
    // Comparing pointers works only while the block stays where it is, so the values here must
    // remain small enough not to make it grow.
    EXPECT_EQ (id.XgetKeyValues().XgetValuePosition (2), tail + 8);
    EXPECT_EQ (id.XgetKeyValues().XgetUsedBytes(), used + 8);
    EXPECT_EQ (valueBytes (id.XgetKeyValues(), 2), "tail");
    EXPECT_EQ (id.XgetKeyValues().XgetValueSlotSize (1), 12);

    // At the last index only the used length changes.
    Id last;
    last.XaddKeyUInt32Value (1);
    last.XaddKeyBytesValue ("abc", 3);
    const auto* first = last.XgetKeyValues().XgetValuePosition (0);
    EXPECT_TRUE (last.XsetKeyBytesValue (1, "123456789", 9));
    // 4 bytes for the number plus a 12-byte slot for the 9 bytes.
    EXPECT_EQ (last.XgetKeyValues().XgetUsedBytes(), 16u);
    EXPECT_EQ (last.XgetKeyValues().XgetValuePosition (0), first);
    EXPECT_EQ (valueBytes (last.XgetKeyValues(), 1), "123456789");

    // 300 bytes of text behind 100 used of 128: the block grows to 512.
    Id big;
    // 100 and 300 bytes need at least 400; doubling 128 once gives 256, which is too small, and
    // twice gives 512.
    big.XaddKeyBytesValue (std::string (100, 'x').data(), 100);
    big.XaddKeyStringValue (juce::String (std::string (300, 't')));
    EXPECT_EQ (big.XgetKeyValues().XgetCapacity(), 512u);
    juce::String text;
    EXPECT_TRUE (big.XgetKeyStringValue (1, text));
    EXPECT_EQ (text.length(), 300);
    // A setter of another type is refused for a text value, and so is reading at index 2, one past
    // the last value.
    EXPECT_FALSE (big.XsetKeyUInt8Value (1, 3));
    EXPECT_FALSE (big.XgetKeyStringValue (2, text));

    // Clearing the key values empties the device values too; buffers stay.
    big.XgetDeviceValues().XaddUInt8Value (1);
    big.XclearKeyValues();
    EXPECT_EQ (big.XgetKeyValues().XgetValueCount(), 0);
    EXPECT_EQ (big.XgetDeviceValues().XgetValueCount(), 0);
    EXPECT_EQ (big.XgetKeyValues().XgetCapacity(), 512u);
}

// Separates two results of a setter: the return value says whether the value is allowed, the flag
// whether it differed from the old one. Setting an equal value is therefore accepted but not
// changed, and a refused value leaves the field alone.
TEST (XDSPGenericParameterID, GuardedAndPlainSetters)
{
    const struct
    {
        // The rows rest on the defaults of a new id: range 0 to 1, no decimals, protocol 0 and an
        // empty unit. Limits are inclusive: a minimum of 1 equals the maximum and passes, 5 does
        // not; 4 decimals pass, 5 do not.
        const char* what;
        std::function<bool (Id&, bool&)> set;
        bool accepted, changed;
        std::function<int (const Id&)> field;
        int value;
    } rows[] = {
        { "minimum above the maximum", [] (Id& id, bool& c) { return id.XsetDSPMin (5, c); }, false, false, [] (const Id& id) { return id.XgetDSPMin(); }, 0 },
        { "minimum equal", [] (Id& id, bool& c) { return id.XsetDSPMin (0, c); }, true, false, [] (const Id& id) { return id.XgetDSPMin(); }, 0 },
        { "minimum at the maximum", [] (Id& id, bool& c) { return id.XsetDSPMin (1, c); }, true, true, [] (const Id& id) { return id.XgetDSPMin(); }, 1 },
        { "maximum below the minimum", [] (Id& id, bool& c) { return id.XsetDSPMax (-1, c); }, false, false, [] (const Id& id) { return id.XgetDSPMax(); }, 1 },
        { "maximum equal", [] (Id& id, bool& c) { return id.XsetDSPMax (1, c); }, true, false, [] (const Id& id) { return id.XgetDSPMax(); }, 1 },
        { "maximum up", [] (Id& id, bool& c) { return id.XsetDSPMax (100, c); }, true, true, [] (const Id& id) { return id.XgetDSPMax(); }, 100 },
        { "decimals 5", [] (Id& id, bool& c) { return id.XsetNumberOfDecimals (5, c); }, false, false, [] (const Id& id) { return id.XgetNumberOfDecimals(); }, 0 },
        { "decimals 4", [] (Id& id, bool& c) { return id.XsetNumberOfDecimals (4, c); }, true, true, [] (const Id& id) { return id.XgetNumberOfDecimals(); }, 4 },
        { "decimals equal", [] (Id& id, bool& c) { return id.XsetNumberOfDecimals (0, c); }, true, false, [] (const Id& id) { return id.XgetNumberOfDecimals(); }, 0 },
        { "protocol equal", [] (Id& id, bool& c) { return id.XsetProtocolID (0, c); }, true, false, [] (const Id& id) { return id.XgetProtocolID(); }, 0 },
        { "protocol", [] (Id& id, bool& c) { return id.XsetProtocolID (2000001, c); }, true, true, [] (const Id& id) { return id.XgetProtocolID(); }, 2000001 },
        { "read reply", [] (Id& id, bool& c) { return id.XsetReadReplyMessageID (9, c); }, true, true, [] (const Id& id) { return id.XgetReadReplyMessageID(); }, 9 },
        { "unit", [] (Id& id, bool& c) { return id.XsetDSPUnit ("dB", c); }, true, true, [] (const Id& id) { return id.XgetDSPUnit().length(); }, 2 },
        { "unit equal", [] (Id& id, bool& c) { return id.XsetDSPUnit ({}, c); }, true, false, [] (const Id& id) { return id.XgetDSPUnit().length(); }, 0 },
    };
    for (const auto& row : rows)
    {
        // A new id for every row, so no row depends on the range left by the one before.
        Id id;
        bool changed = false;
        EXPECT_EQ (row.set (id, changed), row.accepted) << row.what;
        EXPECT_EQ (changed, row.changed) << row.what;
        EXPECT_EQ (row.field (id), row.value) << row.what;
        // A flag already set stays set: one flag gathers several setters.
        bool gathered = true;
        // The first id already holds the new value, so a second new id repeats the call under the
        // same conditions.
        Id other;
        row.set (other, gathered);
        EXPECT_TRUE (gathered) << row.what;
    }
}

// One key value per KEY_PARAM_ID definition from its DEFAULT text.
TEST (XDSPGenericParameterID, ValuesFromProtocolDefinitions)
{
    // A code of -1 marks definitions that add no value. Integers are cut to the width of their
    // type: 70000 as uint16 is 70000 - 65536 = 4464, and " -1x" as uint8 skips the blank, stops at
    // the x and wraps to FF. Empty binary text still gives one zero byte, and for type 11 "1" is
    // true while "TRUE" is stored as 0.
    const struct { int type; const char* text; int code; std::string bytes; } rows[] = {
        { 1, "", 1, std::string (1, '\0') },
        { 1, "01 02", 1, "\x01\x02" },
        { 0, "5", -1, "" },
        { 2, " -1x", 2, "\xFF" },
        { 3, "70000", 3, rawOf ((juce::uint16) 4464) },
        { 4, "4000000000", 4, rawOf (4000000000u) },
        { 5, "18446744073709551615", 5, std::string (8, '\xFF') },
        { 6, "+5", 6, "\x05" },
        { 7, "-300", 7, rawOf ((juce::int16) -300) },
        { 8, "-70000", 8, rawOf ((juce::int32) -70000) },
        { 9, "-5000000000", 9, rawOf ((juce::int64) -5000000000ll) },
        { 14, "1", -1, "" },
        { 10, "2.5", 10, rawOf (2.5) },
        { 11, "1", 11, "\x01" },
        { 11, "TRUE", 11, std::string (1, '\0') },
        { 12, "a&b", 12, "a&b" },
        { 13, "0.25", 13, rawOf (0.25f) },
    };
    // The definition is generated from the table, so its order is the order of the values. Default
    // texts are escaped, or "a&b" would make the XML invalid.
    std::string definition = "<DEFINITION ID=\"2000100\">";
    for (size_t i = 0; i < std::size (rows); ++i)
        definition += "<KEY_PARAM_ID ID=\"" + std::to_string (i) + "\" PARAM_ID_D_TYPE=\"" + std::to_string (rows[i].type)
                      + "\" DEFAULT=\"" + XUtility::XescapeXMLText (rows[i].text).toStdString() + "\"/>";
    definition += "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Device ID (1-16)\" DEFAULT=\"1\"/>"
                  "<DEVICE_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"12\" DEFAULT=\"room\"/></DEFINITION>";
    auto element = gentest::parse (definition);
    ASSERT_NE (element, nullptr);
    XGenericProtocolDescription description;
    description.XloadXML (*element);

    Id id;
    // Old values in both stores; the counts checked below would be too high if filling appended
    // instead of replacing.
    id.XaddKeyUInt64Value (1);
    id.XgetDeviceValues().XaddStringValue ("old");
    description.XfillKeyParameterValues (&id);
    const auto& keys = id.XgetKeyValues();
    int index = 0;
    for (const auto& row : rows)
    {
        if (row.code < 0)
            continue;   // adds nothing: the next value takes its index
        EXPECT_EQ (keys.XgetValueType (index), row.code) << row.type << " " << row.text;
        EXPECT_EQ (valueBytes (keys, index), row.bytes) << row.type << " " << row.text;
        ++index;
    }
    EXPECT_EQ (keys.XgetValueCount(), index);
    const auto& device = id.XgetDeviceValues();
    ASSERT_EQ (device.XgetValueCount(), 2);
    EXPECT_EQ (valueBytes (device, 0), "\x01");
    EXPECT_EQ (valueBytes (device, 1), "room");

    // Twice gives the same; the device values are rebuilt too.
    const auto keyBytes = usedBytes (keys);
    // These are copies of the bytes, since the second fill rewrites the stores themselves.
    const auto deviceBytes = usedBytes (device);
    // Spoils a device value first, so that an unchanged result proves the second fill really
    // rebuilt it and put the 1 back.
    id.XgetDeviceValues().XsetUInt8Value (0, 9);
    description.XfillKeyParameterValues (&id);
    EXPECT_EQ (usedBytes (keys), keyBytes);
    EXPECT_EQ (usedBytes (device), deviceBytes);

    // The device values can also be filled into a store that belongs to no id; the 3 already in it
    // must go.
    Store store;
    store.XaddUInt8Value (3);
    description.XfillDeviceParameterValues (&store);
    EXPECT_EQ (usedBytes (store), deviceBytes);
    // Null targets are accepted and ignored. There is nothing to compare: the test only has to get
    // past these calls.
    description.XfillKeyParameterValues (nullptr);
    description.XfillDeviceParameterValues (nullptr);
}

// Texts with '&', '<' and '"' in IP, unit, key and device values keep the
// file well formed and read back unchanged.
TEST (XDSPGenericParameterID, EscapedTextsStayWellFormed)
{
    // Holds all five characters that XML has predefined entities for.
    const juce::String hostile ("a&b<c\"d'e>");
    Id id;
    bool c = false;
    id.XsetIPAddress (hostile);
    id.XsetDSPUnit (hostile, c);
    id.XsetDescriptionName (hostile);
    id.XaddKeyStringValue (hostile);
    id.XgetDeviceValues().XaddStringValue (hostile);
    id.XaddKeyUInt8Value (4);
    bool ok = false;
    const auto text = saved (id, &ok);
    ASSERT_TRUE (ok);

    const auto file = morixtest::testHome().getChildFile ("generic_control.xml");
    // The saved text is a bare element, so it is wrapped in a declaration and a root element to
    // make a whole document.
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?>\n<PANEL>" + juce::String (text) + "\n</PANEL>\n"));
    // A second parser, independent of the one used by loaded(), judges the text. This needs
    // xmllint on the path; without it the command returns nonzero and the test fails.
    EXPECT_EQ (std::system (("xmllint --noout '" + file.getFullPathName() + "'").toRawUTF8()), 0) << text;

    auto back = loaded (text);
    EXPECT_EQ (back->XgetIPAddress(), hostile);
    EXPECT_EQ (back->XgetDSPUnit(), hostile);
    juce::String value;
    EXPECT_TRUE (back->XgetKeyStringValue (0, value));
    EXPECT_EQ (value, hostile);
    EXPECT_TRUE (back->XgetDeviceValues().XgetStringValue (0, value));
    EXPECT_EQ (value, hostile);
    // Saving again must give identical text, which would not hold if a second pass escaped the
    // entities once more.
    EXPECT_EQ (saved (*back), text);

    // Plain texts are written as they are.
    Id plain;
    // Blanks and dots need no escaping, so files with ordinary texts keep their exact form.
    plain.XsetIPAddress ("10.0.0.1");
    plain.XaddKeyStringValue ("Gain 1");
    EXPECT_EQ (saved (plain), "\n<GENERIC_CONTROL IP=\"10.0.0.1\">\n<KEY_ATTR T=\"12\" V=\"Gain 1\" > </KEY_ATTR>\n</GENERIC_CONTROL>");
}

} // namespace dspgenericparameteridtest
