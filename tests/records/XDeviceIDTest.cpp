/*
 * Fixes the behaviour of XDeviceID from the outside: the exact text it saves, how attributes are
 * read back, what equality and copying cover, and how status and state bits change. Saving and
 * loading meet in the shared helpers, where saved() gives the text that parse() turns into an
 * element for XloadXML. The golden strings hold attribute order and escaping, so a change in the
 * written format shows up here first. The reading and equality tables use fresh records for each
 * case, so no state passes between cases.
 */
#include "DeviceIDTestSupport.h"
#include <gtest/gtest.h>
#include <functional>

using namespace recordtest;

TEST (XDeviceID, a_new_record_writes_the_golden_element)
{
    XDeviceID record;
    EXPECT_EQ (saved (record), "\n<DEVICE ID=\"0\" MAC=\"00-00-00-00-00-00\" IP=\"0.0.0.0\" GATEWAY=\"0.0.0.0\""
                               " SUBNET_MASK=\"0.0.0.0\" DHCP=\"1\">\n</DEVICE>");
    EXPECT_EQ (record.XgetBroadcastAddressText(), "255.255.255.255");
    EXPECT_TRUE (record.XgetDHCP());
}

TEST (XDeviceID, a_filled_record_writes_texts_escaped_and_hashes_in_increasing_order)
{
    XDeviceID record;
    const juce::uint8 mac[6] = { 0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x0F };
    // The largest unsigned 64-bit value, 2^64 - 1. A signed conversion on the way out or back
    // would change the text or the number.
    record.XsetDeviceID (18446744073709551615ull);
    record.XsetName ("A&B");
    record.XsetModelName ("<M>");
    record.XsetVersion ("1\"2");
    record.XsetMACAddress (mac);
    record.XsetIPAddress (bytes4 (10, 1, 2, 3));
    // Index 150 goes in before index 2, yet the expected text has PRESET_HASH_2 first: the order
    // follows the index and not the calls.
    record.XsetPresetHash (150, "z");
    record.XsetPresetHash (2, "y");
    record.XsetDHCP (false);
    EXPECT_EQ (saved (record), "\n<DEVICE ID=\"18446744073709551615\" NAME=\"A&amp;B\" MODEL_NAME=\"&lt;M&gt;\""
                               " VERSION=\"1&quot;2\" MAC=\"AB-CD-EF-01-02-0F\" IP=\"10.1.2.3\" GATEWAY=\"0.0.0.0\""
                               " SUBNET_MASK=\"0.0.0.0\" DHCP=\"0\" PRESET_HASH_2=\"y\" PRESET_HASH_150=\"z\">\n</DEVICE>");

    auto element = parse (saved (record));
    ASSERT_NE (element, nullptr);
    XDeviceID back;
    EXPECT_TRUE (back.XloadXML (*element));
    EXPECT_TRUE (back.XisEqual (record));
    EXPECT_EQ (back.XgetDeviceID(), 18446744073709551615ull);
    EXPECT_EQ (back.XgetName(), "A&B");
    EXPECT_EQ (back.XgetVersion(), "1\"2");
    EXPECT_EQ (back.XgetPresetHash (150), "z");
    // Equality leaves preset hashes out, so comparing the two saved texts is what shows that both
    // of them survived the round trip.
    EXPECT_EQ (saved (back), saved (record));
}

TEST (XDeviceID, every_failed_write_stops_the_element)
{
    XDeviceID record;
    record.XsetName ("n");
    record.XsetPresetHash (1, "h");
    const auto golden = saved (record);
    // "\n<DEVICE", ID, NAME, MAC, IP, GATEWAY, SUBNET_MASK, DHCP, PRESET_HASH_1, the end.
    const int writes = 10;
    // The stream takes the given number of writes and refuses the next. With taken = 3 the save
    // fails after 4 calls, the last one refused; with taken = 10 it succeeds and the count stays
    // at 10.
    for (int taken = 0; taken <= writes; ++taken)
    {
        LimitedStream out (taken);
        const bool ok = record.XsaveXML (out);
        EXPECT_EQ (ok, taken == writes) << taken;
        EXPECT_EQ (out.calls, std::min (taken + 1, writes)) << taken;   // nothing after a refusal
        // Whatever got through must be a prefix of the full text, so nothing is skipped or
        // reordered before the refusal.
        EXPECT_EQ (golden.compare (0, out.bytes.size(), out.bytes), 0) << taken;
    }
}

TEST (XDeviceID, reading_the_base_attributes)
{
    struct Case
    {
        const char* name;
        const char* element;
        std::function<void (const XDeviceID&)> check;
    };
    const Case cases[] = {
        { "DHCP missing reads as off", "<DEVICE ID=\"1\"/>", [] (const XDeviceID& r) { EXPECT_FALSE (r.XgetDHCP()); } },
        { "DHCP in words reads as off", "<DEVICE DHCP=\"true\"/>", [] (const XDeviceID& r) { EXPECT_FALSE (r.XgetDHCP()); } },
        { "DHCP 1 reads as on", "<DEVICE DHCP=\"1\"/>", [] (const XDeviceID& r) { EXPECT_TRUE (r.XgetDHCP()); } },
        { "DHCP low byte", "<DEVICE DHCP=\"256\"/>", [] (const XDeviceID& r) { EXPECT_FALSE (r.XgetDHCP()); } },
        { "unparsable MAC gives zeros", "<DEVICE MAC=\"00-11-22-zz-44-55\"/>", [] (const XDeviceID& r)
          { for (auto b : r.XgetMACAddress()) EXPECT_EQ (b, 0); } },
        { "unparsable IP gives zeros", "<DEVICE IP=\"300.1.1.1\" SUBNET_MASK=\"255.255.255.0\"/>", [] (const XDeviceID& r)
          { EXPECT_EQ (r.XgetIPAddressText(), "0.0.0.0"); EXPECT_EQ (r.XgetBroadcastAddressText(), "0.0.0.255"); } },
        { "the broadcast is recomputed", "<DEVICE IP=\"192.168.1.20\" SUBNET_MASK=\"255.255.255.0\"/>", [] (const XDeviceID& r)
          { EXPECT_EQ (r.XgetBroadcastAddressText(), "192.168.1.255"); EXPECT_EQ (r.XgetIPAddressText(), "192.168.1.20"); } },
        { "mask 0.0.0.0 broadcasts everywhere", "<DEVICE IP=\"192.168.1.20\" SUBNET_MASK=\"0.0.0.0\"/>", [] (const XDeviceID& r)
          { EXPECT_EQ (r.XgetBroadcastAddressText(), "255.255.255.255"); } },
        { "ID decimal", "<DEVICE ID=\"112394521950\"/>", [] (const XDeviceID& r)
          { EXPECT_EQ (r.XgetDeviceID(), 112394521950ull); } },
        { "ID unparsable", "<DEVICE ID=\"x12\"/>", [] (const XDeviceID& r) { EXPECT_EQ (r.XgetDeviceID(), 0u); } },
        { "escaped texts decoded", "<DEVICE NAME=\"a&amp;b&lt;\" PRESET_HASH_3=\"&quot;q\"/>", [] (const XDeviceID& r)
          { EXPECT_EQ (r.XgetName(), "a&b<"); EXPECT_EQ (r.XgetPresetHash (3), "\"q"); } },
        { "hash 200 ignored", "<DEVICE PRESET_HASH_200=\"x\" PRESET_HASH_007=\"y\"/>", [] (const XDeviceID& r)
          { EXPECT_EQ (r.XgetNumPresetHashes(), 0); } },
    };

    for (const auto& c : cases)
    {
        auto element = parse (c.element);
        ASSERT_NE (element, nullptr) << c.name;
        XDeviceID record;
        EXPECT_TRUE (record.XloadXML (*element)) << c.name;
        SCOPED_TRACE (c.name);
        c.check (record);
    }
}

TEST (XDeviceID, an_empty_hash_attribute_removes_the_entry)
{
    XDeviceID record;
    record.XsetPresetHash (5, "old");
    record.XsetPresetHash (6, "kept?");
    // Loading replaces the hashes instead of merging them, so only what the element carries as
    // non-empty text remains.
    auto element = parse ("<DEVICE PRESET_HASH_5=\"\" PRESET_HASH_7=\"new\"/>");
    record.XloadXML (*element);
    EXPECT_FALSE (record.XhasPresetHash (5));
    EXPECT_FALSE (record.XhasPresetHash (6));      // missing: removed as well
    EXPECT_EQ (record.XgetPresetHash (7), "new");

    // Accepted indexes end at 199. Setting 200 is dropped silently, and reading an index with no
    // entry gives an empty text.
    record.XsetPresetHash (200, "x");
    record.XsetPresetHash (199, "y");
    EXPECT_FALSE (record.XhasPresetHash (200));
    EXPECT_EQ (record.XgetPresetHash (199), "y");
    EXPECT_EQ (record.XgetPresetHash (4), "");
    record.XclearPresetHashes();
    EXPECT_EQ (record.XgetNumPresetHashes(), 0);
}

TEST (XDeviceID, equality)
{
    struct Case { const char* name; std::function<void (XDeviceID&)> change; bool equal; };
    // The first three rows show what equality disregards. The DHCP row sets false because a new
    // record has it on; setting true would change nothing.
    const Case cases[] = {
        { "preset hashes", [] (XDeviceID& r) { r.XsetPresetHash (1, "h"); }, true },
        { "status word", [] (XDeviceID& r) { r.XsetStatusWord (0x40); }, true },
        { "state message", [] (XDeviceID& r) { r.XsetStateMessage (0.5, "busy"); }, true },
        { "DHCP", [] (XDeviceID& r) { r.XsetDHCP (false); }, false },
        { "id", [] (XDeviceID& r) { r.XsetDeviceID (2); }, false },
        { "name", [] (XDeviceID& r) { r.XsetName ("x"); }, false },
        { "model name", [] (XDeviceID& r) { r.XsetModelName ("x"); }, false },
        { "version", [] (XDeviceID& r) { r.XsetVersion ("x"); }, false },
        { "MAC", [] (XDeviceID& r) { const juce::uint8 m[6] = { 0, 0, 0, 0, 0, 1 }; r.XsetMACAddress (m); }, false },
        { "IP", [] (XDeviceID& r) { r.XsetIPAddress (bytes4 (1, 2, 3, 4)); }, false },
        { "gateway", [] (XDeviceID& r) { r.XsetGateway (bytes4 (1, 2, 3, 4)); }, false },
        { "mask", [] (XDeviceID& r) { r.XsetSubnetMask (bytes4 (255, 0, 0, 0)); }, false },
    };
    for (const auto& c : cases)
    {
        XDeviceID a, b;
        c.change (b);
        EXPECT_EQ (a.XisEqual (b), c.equal) << c.name;
        EXPECT_EQ (b.XisEqual (a), c.equal) << c.name;
    }
}

TEST (XDeviceID, copy_with_and_without_the_design_state)
{
    XDeviceID source;
    source.XsetDeviceID (77);
    source.XsetName ("n");
    source.XsetSubnetMask (bytes4 (255, 255, 0, 0));
    source.XsetIPAddress (bytes4 (10, 9, 8, 7));
    source.XsetPresetHash (3, "source");
    source.XsetStatusWord (1);
    source.XsetStateMessage (0.25, "s");

    XDeviceID kept;
    kept.XsetPresetHash (9, "mine");
    kept.XcopyFrom (source, true);
    EXPECT_TRUE (kept.XisEqual (source));
    EXPECT_EQ (kept.XgetIPAddressText(), "10.9.8.7");
    EXPECT_EQ (kept.XgetBroadcastAddressText(), "10.9.255.255");
    EXPECT_EQ (kept.XgetPresetHash (9), "mine");
    EXPECT_FALSE (kept.XhasPresetHash (3));
    EXPECT_EQ (kept.XgetStatusWord(), 0u);
    EXPECT_EQ (kept.XgetStateFlags(), 0u);

    XDeviceID empty;
    kept.XcopyFrom (empty, true);                  // a source without hashes keeps ours too
    EXPECT_EQ (kept.XgetPresetHash (9), "mine");

    XDeviceID full;
    full.XsetPresetHash (9, "mine");
    // With false the source's hashes replace the target's, so 9 disappears instead of being merged
    // with 3. The state text isn't copied in this mode either.
    full.XcopyFrom (source, false);
    EXPECT_EQ (full.XgetPresetHash (3), "source");
    EXPECT_FALSE (full.XhasPresetHash (9));
    EXPECT_EQ (full.XgetStateText(), "");
}

TEST (XDeviceID, network_settings_and_comparisons)
{
    XDeviceID r;
    r.XsetIPAddress (bytes4 (192, 168, 1, 20));
    r.XsetSubnetMask (bytes4 (255, 255, 255, 0));
    EXPECT_EQ (r.XgetBroadcastAddressText(), "192.168.1.255");
    r.XsetGateway (bytes4 (192, 168, 1, 1));
    EXPECT_EQ (r.XgetBroadcastAddressText(), "192.168.1.255");   // not recomputed by the gateway
    r.XsetDHCP (false);

    // One full match, then one argument changed at a time: DHCP, address, gateway, mask. Each
    // mismatch alone is enough for false.
    EXPECT_TRUE (r.XisSameNetworkSettings ("192.168.1.20", "192.168.1.1", "255.255.255.0", false));
    EXPECT_FALSE (r.XisSameNetworkSettings ("192.168.1.20", "192.168.1.1", "255.255.255.0", true));
    EXPECT_FALSE (r.XisSameNetworkSettings ("192.168.1.21", "192.168.1.1", "255.255.255.0", false));
    EXPECT_FALSE (r.XisSameNetworkSettings ("192.168.1.20", "192.168.1.2", "255.255.255.0", false));
    EXPECT_FALSE (r.XisSameNetworkSettings ("192.168.1.20", "192.168.1.1", "255.255.0.0", false));

    XDeviceID o;
    o.XsetDeviceID (r.XgetDeviceID());
    o.XsetName ("Desk");
    EXPECT_TRUE (r.XisSameID (o));
    EXPECT_FALSE (r.XisSameName (o));
    r.XsetName ("Desk");
    EXPECT_TRUE (r.XisSameName (o));
    r.XsetModelName ("M");
    EXPECT_FALSE (r.XisSameModelName (o));
    o.XsetModelName ("m");
    EXPECT_FALSE (r.XisSameModelName (o));             // exact comparison
    o.XsetDeviceID (5);
    EXPECT_FALSE (r.XisSameID (o));
}

TEST (XDeviceID, status_and_state_accessors)
{
    XDeviceID r;
    // The result tells whether the flag changed, so repeating the same value gives false. The flag
    // is bit 6 of the status word, 0x40.
    EXPECT_TRUE (r.XsetUpgradingFlag (true));
    EXPECT_EQ (r.XgetStatusWord(), 0x40u);
    EXPECT_FALSE (r.XsetUpgradingFlag (true));
    EXPECT_TRUE (r.XsetUpgradingFlag (false));
    EXPECT_FALSE (r.XsetUpgradingFlag (false));

    r.XsetStatusWord ((1u << 1) | (1u << 11));
    EXPECT_TRUE (r.XisStatusBitSet (1));
    EXPECT_FALSE (r.XisStatusBitSet (2));
    EXPECT_TRUE (r.XisStatusBitSet (11));

    struct Step { juce::uint32 mask; bool set; bool result; juce::uint32 flagsAfter; };
    // Setting is all or nothing: it goes through only if no bit of the mask is set yet. Clearing
    // needs just one of them set and then clears them all. The steps share one record, so their
    // order matters: each starts from the flags the previous one left, as when clearing 0x06 from
    // 0x12 leaves 0x10.
    const Step steps[] = {
        { 0x12, true, true, 0x12 },     // none set yet: all set
        { 0x02, true, false, 0x12 },    // one already set: nothing
        { 0x06, true, false, 0x12 },    // some already set: nothing
        { 0x06, false, true, 0x10 },    // one set: all cleared
        { 0x06, false, false, 0x10 },   // none set: nothing
        { 0x14, false, true, 0x00 },
    };
    for (const auto& s : steps)
    {
        EXPECT_EQ (r.XsetStateFlags (s.mask, s.set), s.result) << s.mask << s.set;
        EXPECT_EQ (r.XgetStateFlags(), s.flagsAfter) << s.mask << s.set;
    }
    r.XsetStateFlags (0x12, true);
    EXPECT_TRUE (r.XisStateFlagSet (1) && r.XisStateFlagSet (4));

    // A state message raises flag bit 0 next to those already set, 0x12 to 0x13. Clearing it drops
    // that bit alone and resets value and text.
    r.XsetStateMessage (0.75, "Uploading");
    EXPECT_EQ (r.XgetStateFlags(), 0x13u);
    EXPECT_EQ (r.XgetStateValue(), 0.75);
    EXPECT_EQ (r.XgetStateText(), "Uploading");
    r.XclearStateMessage();
    EXPECT_EQ (r.XgetStateFlags(), 0x12u);
    EXPECT_EQ (r.XgetStateValue(), 0.0);
    EXPECT_EQ (r.XgetStateText(), "");
}
