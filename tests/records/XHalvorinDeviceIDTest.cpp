/*
 * Pins down the XML form, equality and copying of the Halvorin device record. A helper fills a
 * record with known values, and two golden texts hold what a new and a filled record must write.
 * The tests compare saved text with these, parse it into another record and compare again, or
 * change one field of a filled record and look at the effect. The expectations differ by field:
 * some are written but ignored by equality, the device password counts in equality but is not
 * written, and the reported bytes are neither written nor compared.
 */
#include "FamilyRecordTestSupport.h"
#include "records/XHalvorinDeviceID.h"
#include <gtest/gtest.h>
#include <functional>

namespace halvorindeviceidtest
{

using namespace recordtest;

namespace
{
    // The base part of a new record. Name, model name and version are empty and have no attribute;
    // in the filled golden they stand between ID and MAC.
    const std::string baseGolden =
        " ID=\"0\" MAC=\"00-00-00-00-00-00\" IP=\"0.0.0.0\" GATEWAY=\"0.0.0.0\" SUBNET_MASK=\"0.0.0.0\" DHCP=\"1\"";

    // Zero sizes and empty hashes are written, but an empty time zone is not. NTP appears as FALSE
    // when off, whereas FW_UPGRADE and UPGRADING appear only when on. Both Dante interfaces start
    // with DHCP on.
    const std::string newGolden =
        "\n<DEVICE_HALVORIN" + baseGolden
        + " BOOT_ID=\"0\" ANALOG_ID=\"0\" ANALOG_VERSION=\"0\" PANEL_ID=\"0\" PANEL_VERSION=\"0\""
          " LAST_RECALLED_PRESET=\"0\" UNINIT=\"0\""
          " DANTE_IP_1=\"0.0.0.0\" DANTE_GATEWAY_1=\"0.0.0.0\" DANTE_SUBNET_1=\"0.0.0.0\" DANTE_DHCP_1=\"1\""
          " DANTE_IP_2=\"0.0.0.0\" DANTE_GATEWAY_2=\"0.0.0.0\" DANTE_SUBNET_2=\"0.0.0.0\" DANTE_DHCP_2=\"1\""
          " DNS_IP=\"0.0.0.0\" NTP=\"FALSE\" CONSOLE_APP=\"0\" NETLIST_SIZE=\"0\" NETLIST_HASH=\"\""
          " SCHEMATIC_SIZE=\"0\" SCHEMATIC_HASH=\"\">\n</DEVICE_HALVORIN>";

    // Attribute order is part of the expectation. The ID is the decimal form of 0x001A2B3C4D5E,
    // the same six bytes as the MAC. The passwords that the helper below sets are missing here on
    // purpose, so writing either one breaks the comparison.
    const std::string filledHalvorinGolden =
        "\n<DEVICE_HALVORIN ID=\"112394521950\" NAME=\"Desk &amp; Rack\" MODEL_NAME=\"HV-4\" VERSION=\"1.9\""
        " MAC=\"00-1A-2B-3C-4D-5E\" IP=\"192.168.1.20\" GATEWAY=\"192.168.1.1\" SUBNET_MASK=\"255.255.255.0\""
        " DHCP=\"0\" PRESET_HASH_3=\"p3\""
        " BOOT_ID=\"65535\""
        " ANALOG_ID=\"7\" ANALOG_VERSION=\"8\" PANEL_ID=\"9\" PANEL_VERSION=\"255\""
        " LAST_RECALLED_PRESET=\"12\" UNINIT=\"1\""
        " DANTE_IP_1=\"10.0.0.5\" DANTE_GATEWAY_1=\"10.0.0.1\" DANTE_SUBNET_1=\"255.0.0.0\" DANTE_DHCP_1=\"0\""
        " DANTE_IP_2=\"172.16.0.9\" DANTE_GATEWAY_2=\"172.16.0.1\" DANTE_SUBNET_2=\"255.255.0.0\" DANTE_DHCP_2=\"1\""
        " DNS_IP=\"8.8.4.4\" NTP=\"TRUE\" TIMEZONE=\"UTC+01:00 &apos;Berlin&apos;\" CONSOLE_APP=\"-3\""
        " NETLIST_SIZE=\"4000000000\" NETLIST_HASH=\"n&lt;1\" SCHEMATIC_SIZE=\"77\" SCHEMATIC_HASH=\"h1\""
        " FW_UPGRADE=\"TRUE\" UPGRADING=\"TRUE\">\n</DEVICE_HALVORIN>";

    // The values are chosen to show mistakes: several texts hold characters that XML must escape,
    // and 65535 and 255 are the largest numbers that 16 and 8 bits hold. DHCP of Dante interface 2
    // is not touched and keeps its default, so the two interfaces differ and a mix-up between them
    // shows.
    void fill (XHalvorinDeviceID& r)
    {
        const juce::uint8 mac[6] = { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E };
        r.XsetDeviceID (0x001A2B3C4D5E);
        r.XsetName ("Desk & Rack");
        r.XsetModelName ("HV-4");
        r.XsetVersion ("1.9");
        r.XsetMACAddress (mac);
        r.XsetSubnetMask (bytes4 (255, 255, 255, 0));
        r.XsetIPAddress (bytes4 (192, 168, 1, 20));
        r.XsetGateway (bytes4 (192, 168, 1, 1));
        r.XsetDHCP (false);
        r.XsetPresetHash (3, "p3");

        r.XsetLocalPassword ("l<p>");
        r.XsetPassword ("p&w");
        r.XsetBootID (65535);
        r.XsetAnalogBoard (7, 8);
        r.XsetPanel (9, 255);
        // These differ from the defaults 255 and 1, so a test can tell a copied pair from one that
        // was left alone.
        r.XsetReportedBytes (4, 5);
        r.XsetLastRecalledPreset (12);
        r.XsetUninitialised (1);
        r.XsetDanteIPAddress (1, bytes4 (10, 0, 0, 5));
        r.XsetDanteGateway (1, bytes4 (10, 0, 0, 1));
        r.XsetDanteSubnetMask (1, bytes4 (255, 0, 0, 0));
        r.XsetDanteDHCP (1, false);
        r.XsetDanteIPAddress (2, bytes4 (172, 16, 0, 9));
        r.XsetDanteGateway (2, bytes4 (172, 16, 0, 1));
        r.XsetDanteSubnetMask (2, bytes4 (255, 255, 0, 0));
        r.XsetDNSAddress (bytes4 (8, 8, 4, 4));
        r.XsetNTP (true);
        r.XsetTimeZone ("UTC+01:00 'Berlin'");
        r.XsetConsoleApplication (-3);
        // This is above 2147483647, the largest signed 32-bit number, so a signed conversion on
        // the way out or back would show.
        r.XsetNetlistSize (4000000000u);
        r.XsetNetlistHash ("n<1");
        r.XsetSchematicSize (77);
        r.XsetSchematicHash ("h1");
        r.XsetFirmwareUpgrade (true);
        r.XsetUpgrading (true);
    }

    std::unique_ptr<XHalvorinDeviceID> filled()
    {
        auto r = std::make_unique<XHalvorinDeviceID>();
        fill (*r);
        return r;
    }
}

TEST (XHalvorinDeviceID, a_new_record_writes_the_golden_element)
{
    XHalvorinDeviceID record;
    EXPECT_EQ (saved (record), newGolden);
    EXPECT_EQ (record.XgetReportedBytes()[0], 255);
    EXPECT_EQ (record.XgetReportedBytes()[1], 1);
}

TEST (XHalvorinDeviceID, a_filled_record_writes_every_attribute_in_order_and_stops_at_a_failed_write)
{
    // A new attribute in the filled record changes both the golden text and the count below. The
    // 10 base attributes include the one preset hash, so a second hash in the helper would raise
    // that number too.
    auto record = filled();
    EXPECT_EQ (saved (*record), filledHalvorinGolden);
    // The open and end texts, 10 base attributes and the 25 of this family.
    EXPECT_EQ (expectEveryFailedWriteStops (*record, filledHalvorinGolden), 2 + 10 + 25);
}

TEST (XHalvorinDeviceID, a_written_record_reads_back_whole)
{
    auto record = filled();
    auto element = parse (saved (*record));
    ASSERT_NE (element, nullptr);

    XHalvorinDeviceID back;
    EXPECT_TRUE (back.XloadXML (*element));
    // Saving the copy again and comparing texts covers the written fields in one step, including
    // those that XisEqual ignores.
    EXPECT_EQ (saved (back), filledHalvorinGolden);
    // Neither password comes back: the device reports its own again.
    EXPECT_EQ (back.XgetPassword(), "");
    EXPECT_EQ (back.XgetLocalPassword(), "");
    // The device password takes part in equality, so it has to be restored first. The local
    // password does not, and stays empty.
    back.XsetPassword (record->XgetPassword());
    EXPECT_TRUE (back.XisEqual (*record));

    // Fields that take no part in equality come back too ...
    EXPECT_EQ (back.XgetLastRecalledPreset(), 12);
    EXPECT_EQ (back.XgetUninitialised(), 1);
    EXPECT_EQ (back.XgetNetlistSize(), 4000000000u);
    EXPECT_EQ (back.XgetNetlistHash(), "n<1");
    EXPECT_EQ (back.XgetSchematicSize(), 77u);
    EXPECT_EQ (back.XgetSchematicHash(), "h1");
    EXPECT_EQ (back.XgetBootID(), 65535);
    EXPECT_EQ (back.XgetConsoleApplication(), -3);
    EXPECT_EQ (back.XgetPanel()[1], 255);
    EXPECT_EQ (back.XgetTimeZone(), "UTC+01:00 'Berlin'");
    EXPECT_TRUE (back.XgetFirmwareUpgrade() && back.XisUpgrading() && back.XgetNTP());
    EXPECT_TRUE (back.XgetDanteDHCP (2));
    EXPECT_FALSE (back.XgetDanteDHCP (1));
    // ... but the two reported bytes are never written.
    EXPECT_EQ (back.XgetReportedBytes()[0], 255);
    EXPECT_EQ (back.XgetReportedBytes()[1], 1);
}

TEST (XHalvorinDeviceID, reading_defaults_and_widths)
{
    // Each number is too wide for its field or sits at an edge: 65537 is 0x10001 and leaves 1 in
    // 16 bits, 258 is 0x102 and leaves 2 in 8 bits, and 4294967295 has 32 one bits and reads as -1
    // when signed. In the address, 300 does not fit a byte, and the whole address reads as zeros.
    auto element = parse ("<DEVICE_HALVORIN ID=\"5\" BOOT_ID=\"65537\" ANALOG_ID=\"258\" NTP=\"true\""
                          " FW_UPGRADE=\"1\" DANTE_IP_1=\"300.1.1.1\" CONSOLE_APP=\"4294967295\"/>");
    ASSERT_NE (element, nullptr);

    // Loading into a filled record shows that absent attributes reset their fields; with a new
    // record, old values left behind would go unseen.
    auto record = filled();
    EXPECT_TRUE (record->XloadXML (*element));
    EXPECT_EQ (record->XgetDeviceID(), 5u);
    EXPECT_FALSE (record->XgetDHCP());
    EXPECT_EQ (record->XgetBootID(), 1);                 // the low 16 bits
    EXPECT_EQ (record->XgetAnalogBoard()[0], 2);         // the low 8 bits
    EXPECT_EQ (record->XgetAnalogBoard()[1], 0);
    EXPECT_EQ (record->XgetConsoleApplication(), -1);
    EXPECT_FALSE (record->XgetNTP());                    // only "TRUE" sets a flag
    EXPECT_FALSE (record->XgetFirmwareUpgrade());
    EXPECT_FALSE (record->XisUpgrading());
    EXPECT_FALSE (record->XgetDanteDHCP (1));            // missing DHCP reads off
    // Interface 2 had DHCP on before the load, so this is the check that sees a change. A missing
    // attribute gives off, although a new record starts with on.
    EXPECT_FALSE (record->XgetDanteDHCP (2));
    EXPECT_EQ (XUtility::XipAddressToString (record->XgetDanteIPAddress (1)), "0.0.0.0");
    EXPECT_EQ (XUtility::XipAddressToString (record->XgetDanteIPAddress (2)), "0.0.0.0");
    EXPECT_EQ (XUtility::XipAddressToString (record->XgetDNSAddress()), "0.0.0.0");
    EXPECT_EQ (record->XgetLocalPassword(), "");
    EXPECT_EQ (record->XgetPassword(), "");
    EXPECT_EQ (record->XgetTimeZone(), "");
    EXPECT_EQ (record->XgetNetlistHash(), "");
    EXPECT_EQ (record->XgetLastRecalledPreset(), 0);
    // Loading also drops preset hashes that the element does not mention.
    EXPECT_FALSE (record->XhasPresetHash (3));
}

TEST (XHalvorinDeviceID, equality)
{
    // Each change must give a value other than the one in the filled record, or the case proves
    // nothing. Analog version 9 against 8 is such a pair, and so are the reported bytes 255 and 1
    // against 4 and 5.
    struct Case { const char* name; std::function<void (XHalvorinDeviceID&)> change; bool equal; };
    const Case cases[] = {
        // never make two records unequal
        { "netlist hash", [] (XHalvorinDeviceID& r) { r.XsetNetlistHash ("other"); }, true },
        { "schematic hash and sizes", [] (XHalvorinDeviceID& r)
          { r.XsetSchematicHash ("x"); r.XsetNetlistSize (1); r.XsetSchematicSize (2); }, true },
        { "local password", [] (XHalvorinDeviceID& r) { r.XsetLocalPassword ("other"); }, true },
        { "reported bytes", [] (XHalvorinDeviceID& r) { r.XsetReportedBytes (255, 1); }, true },
        { "preset state", [] (XHalvorinDeviceID& r) { r.XsetLastRecalledPreset (0); r.XsetUninitialised (0); }, true },
        { "preset hashes", [] (XHalvorinDeviceID& r) { r.XclearPresetHashes(); }, true },
        // do
        { "console application", [] (XHalvorinDeviceID& r) { r.XsetConsoleApplication (4); }, false },
        { "device password", [] (XHalvorinDeviceID& r) { r.XsetPassword ("other"); }, false },
        { "boot id", [] (XHalvorinDeviceID& r) { r.XsetBootID (1); }, false },
        { "analog version", [] (XHalvorinDeviceID& r) { r.XsetAnalogBoard (7, 9); }, false },
        { "panel id", [] (XHalvorinDeviceID& r) { r.XsetPanel (1, 255); }, false },
        { "Dante IP 2", [] (XHalvorinDeviceID& r) { r.XsetDanteIPAddress (2, bytes4 (1, 2, 3, 4)); }, false },
        { "Dante gateway 1", [] (XHalvorinDeviceID& r) { r.XsetDanteGateway (1, bytes4 (1, 2, 3, 4)); }, false },
        { "Dante mask 2", [] (XHalvorinDeviceID& r) { r.XsetDanteSubnetMask (2, bytes4 (1, 2, 3, 4)); }, false },
        { "Dante DHCP 1", [] (XHalvorinDeviceID& r) { r.XsetDanteDHCP (1, true); }, false },
        { "DNS", [] (XHalvorinDeviceID& r) { r.XsetDNSAddress (bytes4 (1, 1, 1, 1)); }, false },
        { "NTP", [] (XHalvorinDeviceID& r) { r.XsetNTP (false); }, false },
        { "time zone", [] (XHalvorinDeviceID& r) { r.XsetTimeZone ("x"); }, false },
        { "firmware upgrade", [] (XHalvorinDeviceID& r) { r.XsetFirmwareUpgrade (false); }, false },
        { "upgrading", [] (XHalvorinDeviceID& r) { r.XsetUpgrading (false); }, false },
        { "base DHCP", [] (XHalvorinDeviceID& r) { r.XsetDHCP (true); }, false },
    };

    for (const auto& c : cases)
    {
        auto a = filled();
        auto b = filled();
        c.change (*b);
        // Both directions are asked, since XisEqual is a member of one of the two records and
        // could answer differently from the other side.
        EXPECT_EQ (a->XisEqual (*b), c.equal) << c.name;
        EXPECT_EQ (b->XisEqual (*a), c.equal) << c.name;
    }

    XDeviceID base;
    XHalvorinDeviceID fresh;
    EXPECT_FALSE (fresh.XisEqual (base));          // another class is never equal
}

TEST (XHalvorinDeviceID, copy_with_and_without_keep_design_state)
{
    auto source = filled();
    // With keepDesignState the target keeps its own local password; without it the source's
    // password is taken.
    struct Case { bool keepDesignState; const char* localPassword; };
    const Case cases[] = { { false, "l<p>" }, { true, "mine" } };

    for (const auto& c : cases)
    {
        XHalvorinDeviceID target;
        target.XsetLocalPassword ("mine");
        // Hash 9 exists only in the target and hash 3 only in the source, so the two checks at the
        // end of the loop tell whose hashes survived.
        target.XsetPresetHash (9, "mine");
        target.XcopyFrom (*source, c.keepDesignState);

        // This holds in both cases because neither the local password nor the preset hashes count
        // in equality.
        EXPECT_TRUE (target.XisEqual (*source)) << c.keepDesignState;
        EXPECT_EQ (target.XgetLocalPassword(), c.localPassword);
        // The design state is taken either way (the main family keeps it).
        EXPECT_EQ (target.XgetNetlistHash(), "n<1");
        EXPECT_EQ (target.XgetSchematicHash(), "h1");
        EXPECT_EQ (target.XgetNetlistSize(), 4000000000u);
        EXPECT_EQ (target.XgetSchematicSize(), 77u);
        EXPECT_EQ (target.XgetReportedBytes()[0], 4);
        EXPECT_EQ (target.XgetReportedBytes()[1], 5);
        EXPECT_EQ (target.XgetLastRecalledPreset(), 12);
        EXPECT_EQ (target.XgetUninitialised(), 1);
        // The base copy alone decides the preset hashes.
        EXPECT_EQ (target.XhasPresetHash (9), c.keepDesignState);
        EXPECT_EQ (target.XhasPresetHash (3), ! c.keepDesignState);
    }

    // From a record of another class only the base fields come.
    XHalvorinDeviceID target;
    // The target is filled first, so that family fields wrongly reset by the copy would show.
    fill (target);
    XDeviceID base;
    base.XsetName ("plain");
    target.XcopyFrom (base, false);
    EXPECT_EQ (target.XgetName(), "plain");
    EXPECT_EQ (target.XgetLocalPassword(), "l<p>");
    EXPECT_EQ (target.XgetBootID(), 65535);
}

TEST (XHalvorinDeviceID, accessors)
{
    XHalvorinDeviceID a, b;
    EXPECT_TRUE (a.XisSameUpgradingFlag (b));
    b.XsetUpgrading (true);
    EXPECT_FALSE (a.XisSameUpgradingFlag (b));
    XDeviceID base;
    // A record of the base class gives false even though this record's own flag is off.
    EXPECT_FALSE (a.XisSameUpgradingFlag (base));

    // Interfaces 1 and 2 only; other numbers read zeros with DHCP on and change nothing.
    a.XsetDanteIPAddress (3, bytes4 (1, 2, 3, 4));
    a.XsetDanteDHCP (0, false);
    // Comparing the whole text shows that the two calls with bad numbers did not land in interface
    // 1 or 2 either.
    EXPECT_EQ (saved (a), newGolden);
    EXPECT_TRUE (a.XgetDanteDHCP (0));
    EXPECT_EQ (XUtility::XipAddressToString (a.XgetDanteIPAddress (3)), "0.0.0.0");
}

} // namespace halvorindeviceidtest
