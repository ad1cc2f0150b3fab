/*
 * Checks XDorvanDeviceID, which adds cards, Dante interfaces, options, hashes and in-memory
 * readings to the fields of XDeviceID. Most tests start from filled(), a record with known values
 * whose saved text must match filledGolden(), and then save, reload, compare or copy it. The
 * tables of cases build new records for each row, so a row can't influence the next. Three
 * different sets of fields matter throughout: those that are saved, those that decide equality and
 * those that a copy takes. A field added to the class has to be placed in each of them.
 */
#include "DeviceIDTestSupport.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>

namespace dorvandeviceidtest
{

using namespace recordtest;

namespace
{
    // Text of an untouched record. DHCP is on for the main interface and for both Dante
    // interfaces, and the hash texts are written even when empty, whereas an empty name or an
    // empty card slot leaves no attribute.
    const std::string newDorvanGolden =
        "\n<DEVICE_DORVAN ID=\"0\" MAC=\"00-00-00-00-00-00\" IP=\"0.0.0.0\" GATEWAY=\"0.0.0.0\""
        " SUBNET_MASK=\"0.0.0.0\" DHCP=\"1\" LAST_RECALLED_PRESET=\"0\" UNINIT=\"0\""
        " DANTE_MAC_1=\"00-00-00-00-00-00\" DANTE_IP_1=\"0.0.0.0\" DANTE_GATEWAY_1=\"0.0.0.0\""
        " DANTE_SUBNET_1=\"0.0.0.0\" DANTE_DHCP_1=\"1\""
        " DANTE_MAC_2=\"00-00-00-00-00-00\" DANTE_IP_2=\"0.0.0.0\" DANTE_GATEWAY_2=\"0.0.0.0\""
        " DANTE_SUBNET_2=\"0.0.0.0\" DANTE_DHCP_2=\"1\" DNS_IP=\"0.0.0.0\" NTP=\"FALSE\""
        " SCHEDULER=\"FALSE\" SCH_HASH=\"\" CONTROLLER=\"FALSE\" CTL_HASH=\"\" PRJ_HASH=\"\" XT_HASH=\"\""
        " NETLIST_SIZE=\"0\" NETLIST_HASH=\"\" SCHEMATIC_SIZE=\"0\" SCHEMATIC_HASH=\"\" SAMPLING_RATE=\"0\""
        " INSTALLED_OPTIONS=\"0\" ENABLED_OPTIONS=\"0\">\n</DEVICE_DORVAN>";

    // Gives a new, separately owned record on every call, so a test can change one copy and still
    // compare it with an unchanged one.
    std::unique_ptr<XDorvanDeviceID> filled()
    {
        auto r = std::make_unique<XDorvanDeviceID>();
        fill (*r);
        return r;
    }

    // Fields that are kept in memory only, set on a record.
    void fillReadings (XDorvanDeviceID& r)
    {
        r.XsetClockText ("2026-12-13 10:00:00");
        r.XsetResourceReadings (1, 2, 3, 4, 5, 6);
        r.XsetTemperature (45);
        r.XsetDSPWriteErrorCount (3);
        r.XsetBluetoothEnabled (true);
        r.XsetBluetoothName ("bt");
        r.XsetBluetoothPairing (true);
        r.XsetBluetoothLED (true);
        r.XsetBluetoothConnectionMode (2);
        r.XsetBluetoothProfile (3);
        r.XsetBluetoothPINRequired (true);
        r.XsetBluetoothPINCode ("0000");
        r.XsetUSBEnabled (true);
        r.XsetUSBName ("usb");
        r.XsetUSBID (8);
        // Every entry gets a value that reveals its index, text i being "amp" plus i and reading i
        // being 100 + i. The copy test relies on this: it expects "amp4" and 111, so a swapped or
        // shifted entry shows.
        for (int i = 0; i < XDorvanDeviceID::XNUM_AMP_TEXTS; ++i)
            r.XsetAmpText (i, "amp" + juce::String (i));
        for (int i = 0; i < XDorvanDeviceID::XNUM_AMP_READINGS; ++i)
            r.XsetAmpReading (i, 100 + i);
    }
}

TEST (XDorvanDeviceID, a_new_record_writes_the_golden_element)
{
    XDorvanDeviceID record;
    EXPECT_EQ (saved (record), newDorvanGolden);
}

TEST (XDorvanDeviceID, a_filled_record_writes_all_rows_in_order)
{
    auto record = filled();
    EXPECT_EQ (saved (*record), filledGolden());
}

TEST (XDorvanDeviceID, only_occupied_slots_write_their_cards)
{
    XDorvanDeviceID record;
    // Indexes count from 0 in the calls and from 1 in the attribute names, so index 2 is written
    // as CARD_3. A slot counts as occupied by its card ID alone; the type at index 5 and the
    // version at index 6 are therefore left out.
    record.XsetSlotCardID (2, 7);            // slot 3
    record.XsetCardType (5, 11);             // a type without a card: not written
    record.XsetCardVersion (6, "9.9");
    const auto text = saved (record);
    const std::string triple = " CARD_3=\"7\" CARDTYPE_3=\"0\" CARD_VER_3=\"\">";
    EXPECT_NE (text.find (triple), std::string::npos) << text;
    // The first "CARD_" in the text must be the one of slot 3, so no lower slot and no Dante card
    // is written before it.
    EXPECT_EQ (text.find ("CARD_"), text.find ("CARD_3"));
    EXPECT_EQ (text.find ("CARDTYPE_6"), std::string::npos);
    EXPECT_EQ (text.find ("CARD_VER_7"), std::string::npos);
    EXPECT_EQ (text.find ("CARD_DANTE"), std::string::npos);
}

TEST (XDorvanDeviceID, every_failed_write_stops_the_element)
{
    auto record = filled();
    const auto golden = filledGolden();
    // The number of writes isn't assumed but found: the loop allows one more write each time until
    // a save succeeds, and the count is compared at the end.
    int writes = 0;
    for (int taken = 0;; ++taken)
    {
        LimitedStream out (taken);
        const bool ok = record->XsaveXML (out);
        EXPECT_EQ (golden.compare (0, out.bytes.size(), out.bytes), 0) << taken;
        if (ok)
        {
            EXPECT_EQ (out.bytes, golden);
            writes = taken;
            break;
        }
        EXPECT_EQ (out.calls, taken + 1) << "a write after a refusal at " << taken;
        // Bounds the loop, which has no end condition of its own, in case no save ever succeeds.
        ASSERT_LT (taken, 200);
    }
    // One write per attribute: the open and end texts, 12 base attributes,
    // 43 of this family (3 per occupied slot).
    EXPECT_EQ (writes, 2 + 12 + 43);
}

TEST (XDorvanDeviceID, a_written_record_reads_back_whole)
{
    auto record = filled();
    const auto text = saved (*record);
    auto element = parse (text);
    ASSERT_NE (element, nullptr);

    XDorvanDeviceID back;
    EXPECT_TRUE (back.XloadXML (*element));
    EXPECT_EQ (saved (back), text);
    // Neither password comes back: the device reports its own again.
    EXPECT_EQ (back.XgetPassword(), "");
    EXPECT_EQ (back.XgetLocalPassword(), "");
    // The device password takes part in equality but isn't saved, so it has to be put back before
    // the comparison. The local password stays empty without harm, since equality ignores it.
    back.XsetPassword (record->XgetPassword());
    EXPECT_TRUE (back.XisEqual (*record));

    // Texts with the special characters come back unchanged.
    EXPECT_EQ (back.XgetName(), "Rack <A> & \"B\"");
    EXPECT_EQ (back.XgetTimeZone(), "UTC+01:00 'Berlin'");
    EXPECT_EQ (back.XgetCardVersion (2), "1.0<b>");
    EXPECT_EQ (back.XgetPresetHash (199), "c\"3");

    // Fields that take no part in equality.
    EXPECT_EQ (back.XgetLastRecalledPreset(), 12);
    EXPECT_EQ (back.XgetUninitialised(), 1);
    EXPECT_EQ (back.XgetNetlistSize(), 4096u);
    // Above 2147483647, the largest signed 32-bit value, so this passes only if the size is
    // handled as unsigned all the way.
    EXPECT_EQ (back.XgetSchematicSize(), 4000000000u);
    EXPECT_EQ (back.XgetNetlistHash(), "n1");
    EXPECT_EQ (back.XgetSchematicHash(), "h1");
    EXPECT_TRUE (back.XgetScheduler() && back.XgetController());
    EXPECT_EQ (back.XgetSchedulerHash() + back.XgetControllerHash() + back.XgetProjectHash() + back.XgetXTHash(),
               "s1c1p1x1");
    EXPECT_EQ (back.XgetPresetHash (0), "a1");
    EXPECT_EQ (back.XgetPresetHash (5), "b2");
    EXPECT_EQ (back.XgetBroadcastAddressText(), "192.168.1.255");
    EXPECT_EQ (back.XgetSamplingRate(), -96000);
    // Negative card types and sampling rates keep their sign. Index 23 is the last slot and shows
    // that reading reaches the end of the range.
    EXPECT_EQ (back.XgetSlotCardType (2), -2);
    EXPECT_EQ (back.XgetSlotCardID (23), 9);
    EXPECT_TRUE (back.XgetRecoveryModule() && back.XisUpgrading() && back.XisRemote() && back.XgetNTP());
    EXPECT_EQ (back.XgetDanteCardType(), 6);
    EXPECT_EQ (juce::String (XUtility::XipAddressToString (back.XgetDanteIPAddress (2))), "172.16.0.9");
    EXPECT_TRUE (back.XgetDanteDHCP (2));
    EXPECT_FALSE (back.XgetDanteDHCP (1));
}

TEST (XDorvanDeviceID, all_twenty_four_slots_round_trip)
{
    XDorvanDeviceID record;
    for (int i = 0; i < XDorvanDeviceID::XNUM_CARD_SLOTS; ++i)
    {
        // Each slot gets its own three values, so a mix-up between neighbouring slots can't go
        // unnoticed. The types run from 0 to -23, and the "&" makes each version pass through
        // escaping and back.
        record.XsetSlotCardID (i, 1000 + i);
        record.XsetCardType (i, -i);
        record.XsetCardVersion (i, "v" + juce::String (i) + "&");
    }
    auto element = parse (saved (record));
    XDorvanDeviceID back;
    back.XloadXML (*element);
    for (int i = 0; i < XDorvanDeviceID::XNUM_CARD_SLOTS; ++i)
    {
        EXPECT_EQ (back.XgetSlotCardID (i), 1000 + i);
        EXPECT_EQ (back.XgetSlotCardType (i), -i);
        EXPECT_EQ (back.XgetCardVersion (i), "v" + juce::String (i) + "&");
    }
    EXPECT_TRUE (back.XisEqual (record));
}

TEST (XDorvanDeviceID, the_outside_checker_accepts_a_document_of_elements)
{
    auto record = filled();
    XDorvanDeviceID fresh;
    XDeviceID base;
    // Holds all five characters that XML reserves: less-than, quote, ampersand, apostrophe and
    // greater-than.
    base.XsetName ("<\"&'>");
    juce::MemoryOutputStream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DEVICES>";
    ASSERT_TRUE (record->XsaveXML (out) && fresh.XsaveXML (out) && base.XsaveXML (out));
    out << "\n</DEVICES>\n";
    const auto file = morixtest::testHome().getChildFile ("Devices.xml");
    ASSERT_TRUE (file.replaceWithText (out.toString()));
    // Runs the xmllint command on the file just written, with single quotes around the path for
    // the shell. Result 0 means that the document is well-formed. The command has to be installed
    // where the tests run, otherwise the result isn't 0 and the test fails.
    EXPECT_EQ (std::system (("xmllint --noout '" + file.getFullPathName() + "'").toRawUTF8()), 0);
}

TEST (XDorvanDeviceID, reading_steps)
{
    // The order is before, load, check: the first function prepares the record, so a row can show
    // what a load does to values that are already there.
    struct Case
    {
        const char* name;
        const char* element;
        std::function<void (XDorvanDeviceID&)> before;
        std::function<void (const XDorvanDeviceID&)> check;
    };
    const auto none = [] (XDorvanDeviceID&) {};
    // Turns both options on first. On a new record they are off, and a load that leaves them alone
    // couldn't be told from one that clears them.
    const auto optionSet = [] (XDorvanDeviceID& r) { r.XsetInstalledOptions ("1"); r.XsetEnabledOptions ("1"); };
    // The two DHCP kinds need a number, while the flags need exactly TRUE: other case, a trailing
    // space or 1 all read as off. Options go by their first character, so "1x" and "10" set them,
    // "0" and "x1" clear them, and a missing or empty text leaves them as they were. An address
    // with too few parts, such as 1.2.3, becomes zeros as a whole.
    const Case cases[] = {
        { "DHCP missing", "<DEVICE_DORVAN/>", none, [] (const XDorvanDeviceID& r) { EXPECT_FALSE (r.XgetDHCP()); } },
        { "DHCP true", "<DEVICE_DORVAN DHCP=\"true\"/>", none, [] (const XDorvanDeviceID& r) { EXPECT_FALSE (r.XgetDHCP()); } },
        { "DHCP 1", "<DEVICE_DORVAN DHCP=\"1\"/>", none, [] (const XDorvanDeviceID& r) { EXPECT_TRUE (r.XgetDHCP()); } },
        { "DANTE_DHCP missing", "<DEVICE_DORVAN DANTE_DHCP_2=\"1\"/>", none, [] (const XDorvanDeviceID& r)
          { EXPECT_FALSE (r.XgetDanteDHCP (1)); EXPECT_TRUE (r.XgetDanteDHCP (2)); } },
        { "NTP true", "<DEVICE_DORVAN NTP=\"true\"/>", none, [] (const XDorvanDeviceID& r) { EXPECT_FALSE (r.XgetNTP()); } },
        { "NTP TRUE", "<DEVICE_DORVAN NTP=\"TRUE\"/>", none, [] (const XDorvanDeviceID& r) { EXPECT_TRUE (r.XgetNTP()); } },
        { "flags need exactly TRUE", "<DEVICE_DORVAN REMOTE=\"1\" SCHEDULER=\"True\" CONTROLLER=\"TRUE \" UPGRADING=\"yes\" BRELT_RECOVERY=\"true\"/>",
          none, [] (const XDorvanDeviceID& r)
          { EXPECT_FALSE (r.XisRemote() || r.XgetScheduler() || r.XgetController() || r.XisUpgrading() || r.XgetRecoveryModule()); } },
        { "INSTALLED_OPTIONS missing leaves a set flag set", "<DEVICE_DORVAN/>", optionSet, [] (const XDorvanDeviceID& r)
          { EXPECT_TRUE (r.XgetInstalledOptions()); EXPECT_TRUE (r.XgetEnabledOptions()); } },
        { "empty options leave set flags set", "<DEVICE_DORVAN INSTALLED_OPTIONS=\"\" ENABLED_OPTIONS=\"\"/>", optionSet,
          [] (const XDorvanDeviceID& r) { EXPECT_TRUE (r.XgetInstalledOptions() && r.XgetEnabledOptions()); } },
        { "1x sets", "<DEVICE_DORVAN INSTALLED_OPTIONS=\"1x\" ENABLED_OPTIONS=\"10\"/>", none, [] (const XDorvanDeviceID& r)
          { EXPECT_TRUE (r.XgetInstalledOptions() && r.XgetEnabledOptions()); } },
        { "0 clears", "<DEVICE_DORVAN INSTALLED_OPTIONS=\"0\" ENABLED_OPTIONS=\"x1\"/>", optionSet, [] (const XDorvanDeviceID& r)
          { EXPECT_FALSE (r.XgetInstalledOptions() || r.XgetEnabledOptions()); } },
        { "unparsable MAC and IP give zeros", "<DEVICE_DORVAN MAC=\"1-2-3\" IP=\"1.2.3\" DANTE_MAC_1=\"xx\" DNS_IP=\"a.b.c.d\"/>", none,
          [] (const XDorvanDeviceID& r)
          {
              EXPECT_EQ (XUtility::XmacAddressToString (r.XgetMACAddress()), "00-00-00-00-00-00");
              EXPECT_EQ (r.XgetIPAddressText(), "0.0.0.0");
              EXPECT_EQ (XUtility::XmacAddressToString (r.XgetDanteMACAddress (1)), "00-00-00-00-00-00");
              EXPECT_EQ (XUtility::XipAddressToString (r.XgetDNSAddress()), "0.0.0.0");
          } },
        { "PRESET_HASH_5 empty removes entry 5", "<DEVICE_DORVAN PRESET_HASH_5=\"\" PRESET_HASH_200=\"x\"/>",
          [] (XDorvanDeviceID& r) { r.XsetPresetHash (5, "old"); }, [] (const XDorvanDeviceID& r)
          { EXPECT_FALSE (r.XhasPresetHash (5)); EXPECT_EQ (r.XgetNumPresetHashes(), 0); } },
        { "broadcast recomputed", "<DEVICE_DORVAN IP=\"192.168.1.20\" SUBNET_MASK=\"255.255.255.0\"/>", none,
          [] (const XDorvanDeviceID& r) { EXPECT_EQ (r.XgetBroadcastAddressText(), "192.168.1.255"); } },
        { "mask 0.0.0.0", "<DEVICE_DORVAN IP=\"192.168.1.20\" SUBNET_MASK=\"0.0.0.0\"/>", none,
          [] (const XDorvanDeviceID& r) { EXPECT_EQ (r.XgetBroadcastAddressText(), "255.255.255.255"); } },
        { "numbers in the field's width", "<DEVICE_DORVAN CONTROL_PORT=\"4294967297\" LAST_RECALLED_PRESET=\"258\" UNINIT=\"-1\""
          " SAMPLING_RATE=\"-48000\" CARD_1=\"-5\" NETLIST_SIZE=\"-1\"/>", none, [] (const XDorvanDeviceID& r)
          {
              // Numbers too large for their field keep the low bits: 4294967297 is 2^32 + 1 and
              // leaves 1 in 32 bits, 258 is 256 + 2 and leaves 2 in a byte, and -1 becomes 255 in
              // a byte or 0xFFFFFFFF in 32 unsigned bits. Signed fields keep -48000 and -5 as they
              // are.
              EXPECT_EQ (r.XgetControlPort(), 1u);
              EXPECT_EQ (r.XgetLastRecalledPreset(), 2);
              EXPECT_EQ (r.XgetUninitialised(), 255);
              EXPECT_EQ (r.XgetSamplingRate(), -48000);
              EXPECT_EQ (r.XgetSlotCardID (0), -5);
              EXPECT_EQ (r.XgetNetlistSize(), 0xFFFFFFFFu);
          } },
        { "numbers that overflow every width", "<DEVICE_DORVAN ID=\"-9223372036854775808\" CARD_DANTE=\"-2147483648\""
          " UPDATE_PORT=\"99999999999999999999999\"/>", none, [] (const XDorvanDeviceID& r)
          {
              // The lowest signed 64-bit number keeps its bit pattern in the unsigned ID, which
              // leaves only the top bit set. The card ID does the same in 32 bits.
              EXPECT_EQ (r.XgetDeviceID(), 0x8000000000000000ull);
              EXPECT_EQ (r.XgetDanteCardID(), (juce::int32) 0x80000000u);
          } },
    };

    for (const auto& c : cases)
    {
        auto element = parse (c.element);
        ASSERT_NE (element, nullptr) << c.name;
        XDorvanDeviceID record;
        c.before (record);
        EXPECT_TRUE (record.XloadXML (*element)) << c.name;
        SCOPED_TRACE (c.name);
        c.check (record);
    }
}

TEST (XDorvanDeviceID, equality)
{
    struct Case { const char* name; std::function<void (XDorvanDeviceID&)> change; bool equal; };
    // The Dante MAC row captures this array by reference, so it must outlive the table of cases.
    const juce::uint8 otherMac[6] = { 9, 9, 9, 9, 9, 9 };
    // Each row moves a field away from its value in filled(). If that value changes to the one set
    // here, a row that expects a difference fails and a row that expects none no longer proves
    // anything. DHCP is set to true, for example, because the filled record has it off.
    const Case cases[] = {
        // never make two records unequal
        { "netlist hash", [] (XDorvanDeviceID& r) { r.XsetNetlistHash ("other"); }, true },
        { "netlist and schematic sizes", [] (XDorvanDeviceID& r) { r.XsetNetlistSize (1); r.XsetSchematicSize (2); }, true },
        { "scheduler and controller", [] (XDorvanDeviceID& r) { r.XsetScheduler (false); r.XsetController (false); }, true },
        { "the four hashes", [] (XDorvanDeviceID& r)
          { r.XsetSchedulerHash ("a"); r.XsetControllerHash ("b"); r.XsetProjectHash ("c"); r.XsetXTHash ("d"); }, true },
        { "preset hashes", [] (XDorvanDeviceID& r) { r.XsetPresetHash (0, "other"); }, true },
        { "local password", [] (XDorvanDeviceID& r) { r.XsetLocalPassword ("other"); }, true },
        { "last recalled preset and uninit", [] (XDorvanDeviceID& r) { r.XsetLastRecalledPreset (1); r.XsetUninitialised (0); }, true },
        { "readings and clock", [] (XDorvanDeviceID& r) { fillReadings (r); }, true },
        // do
        { "card version", [] (XDorvanDeviceID& r) { r.XsetCardVersion (2, "1.1"); }, false },
        { "card type", [] (XDorvanDeviceID& r) { r.XsetCardType (10, 1); }, false },
        { "card id", [] (XDorvanDeviceID& r) { r.XsetSlotCardID (10, 1); }, false },
        { "Dante card", [] (XDorvanDeviceID& r) { r.XsetDanteCardID (1); }, false },
        { "DHCP", [] (XDorvanDeviceID& r) { r.XsetDHCP (true); }, false },
        { "device password", [] (XDorvanDeviceID& r) { r.XsetPassword ("other"); }, false },
        { "control port", [] (XDorvanDeviceID& r) { r.XsetControlPort (1); }, false },
        { "serial number", [] (XDorvanDeviceID& r) { r.XsetSerialNumber ("x"); }, false },
        { "main version", [] (XDorvanDeviceID& r) { r.XsetMainVersion ("x"); }, false },
        { "Dante MAC", [&] (XDorvanDeviceID& r) { r.XsetDanteMACAddress (2, otherMac); }, false },
        { "Dante DHCP", [] (XDorvanDeviceID& r) { r.XsetDanteDHCP (1, true); }, false },
        { "DNS", [] (XDorvanDeviceID& r) { r.XsetDNSAddress (bytes4 (1, 1, 1, 1)); }, false },
        { "remote", [] (XDorvanDeviceID& r) { r.XsetRemote (false); }, false },
        { "NTP", [] (XDorvanDeviceID& r) { r.XsetNTP (false); }, false },
        { "time zone", [] (XDorvanDeviceID& r) { r.XsetTimeZone ("x"); }, false },
        { "upgrading", [] (XDorvanDeviceID& r) { r.XsetUpgrading (false); }, false },
        { "options", [] (XDorvanDeviceID& r) { r.XsetEnabledOptions ("0"); }, false },
        { "sampling rate", [] (XDorvanDeviceID& r) { r.XsetSamplingRate (48000); }, false },
        { "recovery", [] (XDorvanDeviceID& r) { r.XsetRecoveryModule (false); }, false },
        { "base name", [] (XDorvanDeviceID& r) { r.XsetName ("x"); }, false },
    };

    for (const auto& c : cases)
    {
        // Both records are rebuilt for each row and then compared in both directions, so the
        // answer can't depend on which side holds the change.
        auto a = filled();
        auto b = filled();
        c.change (*b);
        EXPECT_EQ (a->XisEqual (*b), c.equal) << c.name;
        EXPECT_EQ (b->XisEqual (*a), c.equal) << c.name;
    }
}

TEST (XDorvanDeviceID, equality_across_classes)
{
    XDorvanDeviceID dorvan;
    XDeviceID base;
    EXPECT_FALSE (dorvan.XisEqual (base));          // another class: never equal
    EXPECT_TRUE (base.XisEqual (dorvan));           // the base compares its own fields
    // The two directions differ: a base record sees only the fields that both classes have, so a
    // serial number goes unnoticed and a name doesn't.
    dorvan.XsetSerialNumber ("only in the family");
    EXPECT_TRUE (base.XisEqual (dorvan));
    dorvan.XsetName ("n");
    EXPECT_FALSE (base.XisEqual (dorvan));
}

TEST (XDorvanDeviceID, copy_with_and_without_the_design_state)
{
    auto source = filled();
    // filled() leaves the in-memory readings unset, so they are added here; without them the copy
    // would only move default values.
    fillReadings (*source);

    struct Case { const char* name; bool keepDesignState; };
    const Case cases[] = { { "full copy", false }, { "keep design state", true } };
    for (const auto& c : cases)
    {
        XDorvanDeviceID target;
        // The target gets values of its own that differ from the source, so each check below can
        // tell a copied field from one left alone.
        target.XsetPresetHash (42, "mine");
        target.XsetNetlistSize (1);
        target.XsetNetlistHash ("my netlist");
        target.XsetSchematicSize (2);
        target.XsetSchematicHash ("my schematic");
        target.XsetSchedulerHash ("my sch");
        target.XsetControllerHash ("my ctl");
        target.XsetProjectHash ("my prj");
        target.XsetXTHash ("my xt");
        target.XsetClockText ("my clock");
        target.XsetStatusWord (0x100);
        target.XsetStateMessage (0.5, "my state");
        target.XsetLastRecalledPreset (77);
        target.XsetUninitialised (9);
        target.XsetDSPWriteErrorCount (99);

        target.XcopyFrom (*source, c.keepDesignState);
        SCOPED_TRACE (c.name);

        // What every copy takes.
        EXPECT_EQ (target.XgetLocalPassword(), "l<p>");
        EXPECT_EQ (target.XgetDeviceID(), source->XgetDeviceID());
        EXPECT_EQ (target.XgetBroadcastAddressText(), "192.168.1.255");
        // These values come from fillReadings and are never saved, so a copy is the way they move
        // between records. The last resource reading is 6, the sixth argument there, and amp
        // reading 111 is 100 + 11.
        EXPECT_EQ (target.XgetTemperature(), 45);
        EXPECT_EQ (target.XgetResourceReading (XDorvanDeviceID::XEXTERNAL_MEMORY_CORE_2), 6);
        EXPECT_EQ (target.XgetBluetoothPINCode(), "0000");
        EXPECT_EQ (target.XgetBluetoothConnectionMode(), 2);
        EXPECT_EQ (target.XgetUSBName(), "usb");
        EXPECT_EQ (target.XgetUSBID(), 8);
        EXPECT_EQ (target.XgetAmpText (XDorvanDeviceID::XAMP_CHANNEL_4_NAME), "amp4");
        EXPECT_EQ (target.XgetAmpReading (XDorvanDeviceID::XAMP_START_TEST), 111);
        EXPECT_EQ (target.XgetCardVersion (23), "2.0");
        EXPECT_FALSE (target.XgetDanteDHCP (1));

        // What no copy touches.
        EXPECT_FALSE (target.XisUpgrading());
        EXPECT_EQ (target.XgetClockText(), "my clock");
        EXPECT_EQ (target.XgetStatusWord(), 0x100u);
        EXPECT_EQ (target.XgetStateText(), "my state");
        // Flag 1 comes from the state message that the target set itself.
        EXPECT_EQ (target.XgetStateFlags(), 1u);
        EXPECT_EQ (target.XgetLastRecalledPreset(), 77);
        EXPECT_EQ (target.XgetUninitialised(), 9);
        EXPECT_EQ (target.XgetDSPWriteErrorCount(), 99);

        // Equal apart from the upgrading flag, which the copy leaves alone.
        target.XsetUpgrading (true);
        EXPECT_TRUE (target.XisEqual (*source));

        if (c.keepDesignState)
        {
            // Besides the preset hashes, the design state covers sizes and hashes of netlist and
            // schematic, the scheduler and controller flags and their hashes, and the project and
            // XT hashes. Both flags stay false here although the source has them on.
            EXPECT_EQ (target.XgetPresetHash (42), "mine");
            EXPECT_FALSE (target.XhasPresetHash (0));
            EXPECT_EQ (target.XgetNetlistSize(), 1u);
            EXPECT_EQ (target.XgetNetlistHash(), "my netlist");
            EXPECT_EQ (target.XgetSchematicSize(), 2u);
            EXPECT_EQ (target.XgetSchematicHash(), "my schematic");
            EXPECT_FALSE (target.XgetScheduler() || target.XgetController());
            EXPECT_EQ (target.XgetSchedulerHash() + target.XgetControllerHash() + target.XgetProjectHash()
                           + target.XgetXTHash(), "my schmy ctlmy prjmy xt");
        }
        else
        {
            // The full copy replaces the set of preset hashes instead of merging it, so the
            // target's entry 42 is gone.
            EXPECT_FALSE (target.XhasPresetHash (42));
            EXPECT_EQ (target.XgetPresetHash (5), "b2");
            EXPECT_EQ (target.XgetNetlistSize(), 4096u);
            EXPECT_EQ (target.XgetNetlistHash(), "n1");
            EXPECT_EQ (target.XgetSchematicHash(), "h1");
            EXPECT_TRUE (target.XgetScheduler() && target.XgetController());
            EXPECT_EQ (target.XgetXTHash(), "x1");
        }
    }

    // Keep-design-state with a source that has no preset hashes keeps ours.
    XDorvanDeviceID target, bare;
    target.XsetPresetHash (3, "mine");
    target.XcopyFrom (bare, true);
    EXPECT_EQ (target.XgetPresetHash (3), "mine");

    // From a base record only the base fields are taken.
    auto familyTarget = filled();
    XDeviceID base;
    base.XsetName ("base");
    // The base class has no family fields to give, so serial number and netlist hash keep the
    // values from filled() and aren't reset, even in a full copy.
    familyTarget->XcopyFrom (base, false);
    EXPECT_EQ (familyTarget->XgetName(), "base");
    EXPECT_EQ (familyTarget->XgetSerialNumber(), "SN-1");
    EXPECT_EQ (familyTarget->XgetNetlistHash(), "n1");
}

TEST (XDorvanDeviceID, accessors)
{
    XDorvanDeviceID r;
    // Slots run from 0 to 23. An index outside that range, on either side, reads as 0.
    EXPECT_EQ (r.XgetSlotCardID (24), 0);
    EXPECT_EQ (r.XgetSlotCardID (-1), 0);
    EXPECT_EQ (r.XgetSlotCardType (24), 0);
    r.XsetSlotCardID (24, 5);
    r.XsetCardType (24, 5);
    r.XsetCardVersion (24, "x");
    EXPECT_EQ (r.XgetCardVersion (24), "");
    XDorvanDeviceID fresh;
    EXPECT_TRUE (r.XisEqual (fresh));                 // index 24 changed nothing

    struct Suffix { const char* version; const char* suffix; };
    // The suffix starts after the first hyphen and runs to the end, so "2.1-17-b" gives "17-b".
    // Without a hyphen it is empty.
    const Suffix suffixes[] = { { "2.1-17", "17" }, { "2.1", "" }, { "2.1-17-b", "17-b" }, { "-x", "x" }, { "", "" } };
    for (const auto& s : suffixes)
    {
        r.XsetMainVersion (s.version);
        EXPECT_EQ (r.XgetMainVersionSuffix(), s.suffix) << s.version;
    }

    struct Option { const char* text; bool before; bool after; };
    // The setters follow the same rule as loading. Empty text appears twice, once from on and once
    // from off, because keeping the old value can't be shown from one side alone.
    const Option options[] = { { "1", false, true }, { "1x", false, true }, { "0", true, false },
                               { "", true, true }, { "", false, false }, { "2", true, false } };
    for (const auto& o : options)
    {
        XDorvanDeviceID d;
        d.XsetInstalledOptions (o.before ? "1" : "0");
        d.XsetEnabledOptions (o.before ? "1" : "0");
        d.XsetInstalledOptions (o.text);
        d.XsetEnabledOptions (o.text);
        EXPECT_EQ (d.XgetInstalledOptions(), o.after) << o.text;
        EXPECT_EQ (d.XgetEnabledOptions(), o.after) << o.text;
    }

    // Interface numbers other than 1 and 2 change nothing.
    r.XsetDanteIPAddress (3, bytes4 (1, 2, 3, 4));
    // Both interfaces start with DHCP on, so if number 0 reached either of them, the next check
    // would see it off.
    r.XsetDanteDHCP (0, false);
    EXPECT_TRUE (r.XgetDanteDHCP (1) && r.XgetDanteDHCP (2));
    EXPECT_EQ (XUtility::XipAddressToString (r.XgetDanteIPAddress (3)), "0.0.0.0");

    r.XsetResourceReadings (10, 20, 30, 40, 50, 60);
    // The six arguments fill the first six readings in order and the other two stay 0. The table
    // needs an entry for each of the XNUM_RESOURCE_READINGS readings, as the loop indexes it up to
    // that constant.
    const int expected[] = { 10, 20, 30, 40, 50, 60, 0, 0 };
    for (int i = 0; i < XDorvanDeviceID::XNUM_RESOURCE_READINGS; ++i)
        EXPECT_EQ (r.XgetResourceReading (i), expected[i]) << i;
    EXPECT_EQ (r.XgetResourceReading (8), 0);

    r.XsetPresetHash (4, "abc");
    // The lookup by ID gives the text stored as preset hash under the same index.
    EXPECT_EQ (r.XgetPresetNameByID (4), "abc");
    EXPECT_EQ (r.XgetAmpText (5), "");
    EXPECT_EQ (r.XgetAmpReading (12), 0);
}

TEST (XDorvanDeviceID, same_card_configuration)
{
    struct Case { const char* name; std::function<void (XDorvanDeviceID&)> change; bool same; };
    // The configuration is made up of IDs and types, for the slots and for the Dante card.
    // Versions stay out of it, although equality does count them.
    const Case cases[] = {
        { "versions ignored", [] (XDorvanDeviceID& r) { r.XsetCardVersion (2, "other"); }, true },
        { "everything else ignored", [] (XDorvanDeviceID& r) { r.XsetName ("other"); r.XsetSamplingRate (1); }, true },
        { "card id", [] (XDorvanDeviceID& r) { r.XsetSlotCardID (0, 3); }, false },
        { "card type", [] (XDorvanDeviceID& r) { r.XsetCardType (23, 3); }, false },
        { "Dante card id", [] (XDorvanDeviceID& r) { r.XsetDanteCardID (0); }, false },
        { "Dante card type", [] (XDorvanDeviceID& r) { r.XsetDanteCardType (0); }, false },
    };
    for (const auto& c : cases)
    {
        auto a = filled();
        auto b = filled();
        c.change (*b);
        EXPECT_EQ (a->XisSameCardConfiguration (*b), c.same) << c.name;
    }
    XDeviceID base;
    XDorvanDeviceID empty;
    // A base record never matches, not even against a record without any cards.
    EXPECT_FALSE (empty.XisSameCardConfiguration (base));
}

} // namespace dorvandeviceidtest
