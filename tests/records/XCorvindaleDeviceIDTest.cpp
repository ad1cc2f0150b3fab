/*
 * Checks how a device record with two Dante interfaces is saved, loaded, compared and copied. The
 * saved text is held against golden strings, and the same text is then parsed and loaded into a
 * second record that must save identically. The interface settings behave differently from the
 * base fields: they are written and read, but equality and copying ignore them.
 */
#include "FamilyRecordTestSupport.h"
#include "records/XCorvindaleDeviceID.h"
#include <gtest/gtest.h>

using namespace recordtest;

namespace
{
    // A record without a name writes no NAME attribute, while zero addresses are still written
    // out. DHCP starts as 1 for the device and for both interfaces.
    const std::string newCorvindaleGolden =
        "\n<DEVICE_CORVINDALE ID=\"0\" MAC=\"00-00-00-00-00-00\" IP=\"0.0.0.0\" GATEWAY=\"0.0.0.0\""
        " SUBNET_MASK=\"0.0.0.0\" DHCP=\"1\""
        " DANTE_MAC_1=\"00-00-00-00-00-00\" DANTE_IP_1=\"0.0.0.0\" DANTE_GATEWAY_1=\"0.0.0.0\""
        " DANTE_SUBNET_1=\"0.0.0.0\" DANTE_DHCP_1=\"1\""
        " DANTE_MAC_2=\"00-00-00-00-00-00\" DANTE_IP_2=\"0.0.0.0\" DANTE_GATEWAY_2=\"0.0.0.0\""
        " DANTE_SUBNET_2=\"0.0.0.0\" DANTE_DHCP_2=\"1\">\n</DEVICE_CORVINDALE>";

    const std::string filledCorvindaleGolden =
        "\n<DEVICE_CORVINDALE ID=\"42\" NAME=\"Amp &lt;1&gt;\" MAC=\"00-00-00-00-00-2A\" IP=\"10.1.0.2\""
        " GATEWAY=\"0.0.0.0\" SUBNET_MASK=\"255.255.0.0\" DHCP=\"0\""
        " DANTE_MAC_1=\"A0-B1-C2-D3-E4-F5\" DANTE_IP_1=\"10.0.0.5\" DANTE_GATEWAY_1=\"10.0.0.1\""
        " DANTE_SUBNET_1=\"255.0.0.0\" DANTE_DHCP_1=\"0\""
        " DANTE_MAC_2=\"00-00-00-00-00-00\" DANTE_IP_2=\"172.16.0.9\" DANTE_GATEWAY_2=\"0.0.0.0\""
        " DANTE_SUBNET_2=\"0.0.0.0\" DANTE_DHCP_2=\"1\">\n</DEVICE_CORVINDALE>";

    void fill (XCorvindaleDeviceID& r)
    {
        const juce::uint8 mac[6] = { 0, 0, 0, 0, 0, 42 };
        r.XsetDeviceID (42);
        r.XsetName ("Amp <1>");
        r.XsetMACAddress (mac);
        r.XsetSubnetMask (bytes4 (255, 255, 0, 0));
        r.XsetIPAddress (bytes4 (10, 1, 0, 2));
        r.XsetDHCP (false);

        XCorvindaleDeviceID::XDanteInterface first;
        const juce::uint8 dmac[6] = { 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5 };
        std::copy (dmac, dmac + 6, first.mac);
        // Copied out at once, because the next bytes4 call reuses the same buffer.
        std::copy_n (bytes4 (10, 0, 0, 5), 4, first.ip);
        std::copy_n (bytes4 (10, 0, 0, 1), 4, first.gateway);
        std::copy_n (bytes4 (255, 0, 0, 0), 4, first.subnetMask);
        first.dhcp = 0;
        r.XsetDanteInterface (1, first);

        // Only the address is set, so the golden text shows the initial values for the rest of
        // interface 2: zeros, and DHCP 1.
        XCorvindaleDeviceID::XDanteInterface second;
        std::copy_n (bytes4 (172, 16, 0, 9), 4, second.ip);
        r.XsetDanteInterface (2, second);
    }
}

TEST (XCorvindaleDeviceID, new_and_filled_records_write_their_golden_elements)
{
    XCorvindaleDeviceID record;
    EXPECT_EQ (saved (record), newCorvindaleGolden);

    // Interfaces 1 and 2 only: other numbers change nothing and read DHCP on.
    XCorvindaleDeviceID::XDanteInterface other;
    // Differs from the initial 1, so a setter that let number 0 or 3 reach a real interface would
    // show up as DANTE_DHCP_1 or DANTE_DHCP_2 being 0.
    other.dhcp = 0;
    record.XsetDanteInterface (0, other);
    record.XsetDanteInterface (3, other);
    EXPECT_EQ (saved (record), newCorvindaleGolden);
    EXPECT_EQ (record.XgetDanteInterface (3).dhcp, 1);

    fill (record);
    EXPECT_EQ (saved (record), filledCorvindaleGolden);
    // The open and end texts, 7 base attributes, 10 interface attributes.
    EXPECT_EQ (expectEveryFailedWriteStops (record, filledCorvindaleGolden), 2 + 7 + 10);
}

TEST (XCorvindaleDeviceID, reading_back_and_defaults)
{
    XCorvindaleDeviceID record;
    fill (record);
    auto element = parse (saved (record));
    ASSERT_NE (element, nullptr);
    XCorvindaleDeviceID back;
    EXPECT_TRUE (back.XloadXML (*element));
    EXPECT_EQ (saved (back), filledCorvindaleGolden);
    EXPECT_EQ (back.XgetDanteInterface (1).mac[5], 0xF5);

    // Missing or malformed interface attributes read as zeros, DHCP off.
    auto sparse = parse ("<DEVICE_CORVINDALE ID=\"1\" DANTE_MAC_1=\"zz\" DANTE_IP_2=\"1.2.3\"/>");
    ASSERT_NE (sparse, nullptr);
    // Loaded into the record that still holds the filled values, so the zeros below prove that
    // absent attributes overwrite old settings. An absent DHCP reads as 0 here, although a new
    // record starts with 1.
    EXPECT_TRUE (back.XloadXML (*sparse));
    for (int n : { 1, 2 })
    {
        const auto& d = back.XgetDanteInterface (n);
        EXPECT_EQ (XUtility::XmacAddressToString (d.mac), "00-00-00-00-00-00") << n;
        EXPECT_EQ (XUtility::XipAddressToString (d.ip), "0.0.0.0") << n;
        EXPECT_EQ (XUtility::XipAddressToString (d.gateway), "0.0.0.0") << n;
        EXPECT_EQ (d.dhcp, 0) << n;
    }
}

// Equality and copying are the base ones: the interface settings take part in neither.
TEST (XCorvindaleDeviceID, base_equality_and_copy_only)
{
    XCorvindaleDeviceID a, b;
    fill (a);
    fill (b);
    XCorvindaleDeviceID::XDanteInterface other;
    b.XsetDanteInterface (1, other);
    EXPECT_TRUE (a.XisEqual (b));
    b.XsetName ("other");
    EXPECT_FALSE (a.XisEqual (b));

    XCorvindaleDeviceID target;
    target.XcopyFrom (a, false);
    EXPECT_TRUE (target.XisEqual (a));
    EXPECT_EQ (target.XgetName(), "Amp <1>");
    EXPECT_EQ (target.XgetDanteInterface (1).dhcp, 1);                              // not copied
    EXPECT_EQ (XUtility::XipAddressToString (target.XgetDanteInterface (2).ip), "0.0.0.0");
}
