/*
 * Checks one Dante device record against two golden XML texts: an untouched record and one with
 * every attribute set. Most tests start from the filled text, change one attribute, read the
 * element into a record, then check its getters, its saved text or the captured log. The tests on
 * clamping, equality and copying share one rule: the interface count decides which of the two
 * per-interface entries are read, written, compared and copied.
 */
#include "FamilyRecordTestSupport.h"
#include "core/object/ObjectTestSupport.h"
#include "records/XDanteDeviceID.h"
#include <gtest/gtest.h>

using namespace recordtest;

namespace
{
    // A new record has no NAME, no clock flags and no per-interface attributes, because its
    // interface count is 0, yet empty strings and empty lists are still written. The copy test
    // also uses this text as its starting target.
    const std::string newDanteGolden =
        "\n<DEVICE_DANTE ID=\"0\" MAC=\"00-00-00-00-00-00\" IP=\"0.0.0.0\" GATEWAY=\"0.0.0.0\""
        " SUBNET_MASK=\"0.0.0.0\" DHCP=\"1\" DANTE_MANUFACTURER_ID=\"0\" DANTE_MODEL_ID=\"0\""
        " DANTE_VENDOR_NAME=\"\" DANTE_PRODUCT_TYPE=\"\" DANTE_PRODUCT_VERSION=\"\" DANTE_MODEL_NAME=\"\""
        " DANTE_SW_VERSION=\"\" DANTE_FW_VERSION=\"\" DANTE_SRATE=\"0\" DANTE_ENC=\"0\" DANTE_CAP_MASK=\"0\""
        " DANTE_NUM_IN=\"0\" DANTE_NUM_OUT=\"0\" DANTE_NUM_INTERFACE=\"0\""
        " DANTE_AVAIL_SRATE=\"\" DANTE_AVAIL_ENC=\"\">\n</DEVICE_DANTE>";

    // Every attribute set, as the record writes them.
    const std::string filledDanteGolden =
        "\n<DEVICE_DANTE ID=\"9\" NAME=\"Stage box\" MAC=\"00-00-00-00-00-09\" IP=\"10.0.0.9\" GATEWAY=\"0.0.0.0\""
        " SUBNET_MASK=\"255.0.0.0\" DHCP=\"0\" DANTE_MANUFACTURER_ID=\"-5\" DANTE_MODEL_ID=\"8589934592\""
        " DANTE_VENDOR_NAME=\"V &amp; Co\" DANTE_PRODUCT_TYPE=\"&lt;box&gt;\" DANTE_PRODUCT_VERSION=\"1.2\""
        " DANTE_MODEL_NAME=\"SB-16\" DANTE_SW_VERSION=\"4.1\" DANTE_FW_VERSION=\"4.2\""
        " DANTE_SRATE=\"48000\" DANTE_ENC=\"24\" DANTE_CAP_MASK=\"4294967295\""
        " DANTE_CLOCK_PREFERRED_MASTER=\"TRUE\" DANTE_CLOCK_SLAVE_ONLY=\"TRUE\""
        " DANTE_NUM_IN=\"16\" DANTE_NUM_OUT=\"8\" DANTE_NUM_INTERFACE=\"2\""
        " DANTE_MAC_ADDRESS_0=\"A0-B1-C2-D3-E4-F5\" DANTE_IP_ADDRESS_0=\"169.254.0.9\" DANTE_SUBNET_0=\"255.255.0.0\""
        " DANTE_GATEWAY_0=\"169.254.0.1\" DANTE_DNS_0=\"8.8.8.8\" DANTE_DHCP_0=\"TRUE\""
        " DANTE_MAC_ADDRESS_1=\"01-02-03-04-05-06\" DANTE_IP_ADDRESS_1=\"10.10.0.9\" DANTE_SUBNET_1=\"255.0.0.0\""
        " DANTE_GATEWAY_1=\"10.10.0.1\" DANTE_DNS_1=\"1.1.1.1\" DANTE_DHCP_1=\"FALSE\""
        " DANTE_AVAIL_SRATE=\"44100 48000 96000\" DANTE_AVAIL_ENC=\"16 24 -32\">\n</DEVICE_DANTE>";

    // Uses EXPECT and not ASSERT, because a function that returns a value cannot use the fatal
    // gtest checks. A null element therefore fails the test but still yields a default record, so
    // callers can dereference the result.
    std::unique_ptr<XDanteDeviceID> readFrom (const juce::XmlElement* element)
    {
        auto r = std::make_unique<XDanteDeviceID>();
        EXPECT_NE (element, nullptr);
        if (element != nullptr)
            EXPECT_TRUE (r->XloadXML (*element));
        return r;
    }

    // The parsed element is a temporary that lives to the end of the full expression, so the raw
    // pointer stays valid while readFrom loads from it.
    std::unique_ptr<XDanteDeviceID> filled()
    {
        return readFrom (parse (filledDanteGolden).get());
    }

    // The per-interface getters return null for a number they refuse. Turning that into the text
    // "null" makes a wrong refusal show up as a failed comparison and not as a crash.
    std::string ipText (const juce::uint8* address)
    {
        return address != nullptr ? XUtility::XipAddressToString (address).toStdString() : "null";
    }
}

TEST (XDanteDeviceID, new_and_filled_records_write_their_golden_elements)
{
    XDanteDeviceID record;
    EXPECT_EQ (saved (record), newDanteGolden);

    auto full = filled();
    EXPECT_EQ (saved (*full), filledDanteGolden);
    // The open and end texts, 8 base attributes, 29 Dante ones.
    EXPECT_EQ (expectEveryFailedWriteStops (*full, filledDanteGolden), 2 + 8 + 29);
}

TEST (XDanteDeviceID, a_filled_element_reads_into_every_field)
{
    auto r = filled();
    EXPECT_EQ (r->XgetDanteManufacturerID(), -5);
    // 1 << 33 is 8589934592, which needs more than 32 bits. The cast has to come before the shift,
    // since shifting a plain int that far is undefined.
    EXPECT_EQ (r->XgetDanteModelID(), (juce::int64) 1 << 33);
    EXPECT_EQ (r->XgetDanteVendorName(), "V & Co");
    EXPECT_EQ (r->XgetDanteProductType(), "<box>");
    // Four fields are joined into one comparison: "1.2", "SB-16", "4.1" and "4.2" give
    // "1.2SB-164.14.2", so two swapped values would fail.
    EXPECT_EQ (r->XgetDanteProductVersion() + r->XgetDanteModelName() + r->XgetDanteSoftwareVersion()
                   + r->XgetDanteFirmwareVersion(), "1.2SB-164.14.2");
    EXPECT_EQ (r->XgetDanteSampleRate(), 48000);
    EXPECT_EQ (r->XgetDanteEncoding(), 24);
    EXPECT_EQ (r->XgetDanteCapabilityMask(), 0xFFFFFFFFu);   // the whole unsigned range survives
    EXPECT_TRUE (r->XgetDanteClockPreferredMaster());
    EXPECT_TRUE (r->XgetDanteClockSlaveOnly());
    EXPECT_EQ (r->XgetDanteNumInputs(), 16);
    EXPECT_EQ (r->XgetDanteNumOutputs(), 8);
    EXPECT_EQ (r->XgetDanteNumInterfaces(), 2);
    EXPECT_EQ (r->XgetDanteAvailableSampleRates(), juce::Array<juce::int64> ({ 44100, 48000, 96000 }));
    EXPECT_EQ (r->XgetDanteAvailableEncodings(), juce::Array<juce::int64> ({ 16, 24, -32 }));
    // The upper-casing makes the check independent of the letter case the formatter uses.
    EXPECT_EQ (XUtility::XmacAddressToString (r->XgetDanteDeviceMac (0)).toUpperCase(), "A0-B1-C2-D3-E4-F5");
    EXPECT_EQ (ipText (r->XgetDanteDeviceIP (0)), "169.254.0.9");
    EXPECT_EQ (ipText (r->XgetDanteDeviceSubnetMask (0)), "255.255.0.0");
    // The checks move between interface 0 and interface 1, whose values differ, so reading one
    // entry into the other would be noticed.
    EXPECT_EQ (ipText (r->XgetDanteDeviceGateway (1)), "10.10.0.1");
    EXPECT_EQ (ipText (r->XgetDanteDeviceDNS (1)), "1.1.1.1");
    EXPECT_TRUE (r->XgetDanteDeviceDHCP (0));
    EXPECT_FALSE (r->XgetDanteDeviceDHCP (1));
}

TEST (XDanteDeviceID, lists_clock_flags_and_missing_interface_count)
{
    // Lists split at blanks (runs of them too), read into the record again append.
    auto element = parse ("<DEVICE_DANTE DANTE_AVAIL_SRATE=\"  44100   48000 96000 \" DANTE_AVAIL_ENC=\"x7 16\""
                          " DANTE_CLOCK_PREFERRED_MASTER=\"true\" DANTE_IP_ADDRESS_0=\"10.0.0.1\""
                          " DANTE_DHCP_0=\"TRUE\"/>");
    ASSERT_NE (element, nullptr);
    XDanteDeviceID r;
    ASSERT_TRUE (r.XloadXML (*element));
    EXPECT_EQ (r.XgetDanteAvailableSampleRates(), juce::Array<juce::int64> ({ 44100, 48000, 96000 }));
    // An item that is not a number is kept as 0 and not dropped, so "x7 16" gives two entries.
    EXPECT_EQ (r.XgetDanteAvailableEncodings(), juce::Array<juce::int64> ({ 0, 16 }));
    // The second load goes into the same record without a reset, which is how the appending shows:
    // three rates become six.
    ASSERT_TRUE (r.XloadXML (*element));
    EXPECT_EQ (r.XgetDanteAvailableSampleRates(),
               juce::Array<juce::int64> ({ 44100, 48000, 96000, 44100, 48000, 96000 }));

    // Clock flags are set only by "TRUE" and a clear flag is not written.
    EXPECT_FALSE (r.XgetDanteClockPreferredMaster());
    // Saved after the second load, so the text carries the doubled lists, joined by single blanks
    // whatever the spacing was on input.
    const auto text = saved (r);
    EXPECT_EQ (text.find ("CLOCK"), std::string::npos) << text;
    EXPECT_NE (text.find (" DANTE_AVAIL_SRATE=\"44100 48000 96000 44100 48000 96000\" DANTE_AVAIL_ENC=\"0 16 0 16\">"),
               std::string::npos) << text;

    // Without DANTE_NUM_INTERFACE no interface is read, even one that is there.
    EXPECT_EQ (r.XgetDanteNumInterfaces(), 0);
    EXPECT_EQ (ipText (r.XgetDanteDeviceIP (0)), "0.0.0.0");
    EXPECT_FALSE (r.XgetDanteDeviceDHCP (0));
    EXPECT_EQ (text.find ("DANTE_IP_ADDRESS_0"), std::string::npos);
}

// Each row gives the count as text, the count the record should end up with, and the log line,
// where null means that nothing may be logged. 4294967297 is 2^32 + 1 and would become 1 if cut to
// 32 bits; the expected 2 and the full number in the line show that it is clamped before it is
// narrowed.
TEST (XDanteDeviceID, interface_count_outside_the_two_entries_is_clamped_and_logged)
{
    struct Case { const char* count; int expected; const char* logLine; };
    const Case cases[] = {
        { "1", 1, nullptr },
        { "2", 2, nullptr },
        { "3", 2, "ERROR  |XDanteDeviceID->XloadXMLAttributes: Invalid interface count 3" },
        { "4294967297", 2, "ERROR  |XDanteDeviceID->XloadXMLAttributes: Invalid interface count 4294967297" },
        { "-1", 0, "ERROR  |XDanteDeviceID->XloadXMLAttributes: Invalid interface count -1" },
    };

    for (const auto& c : cases)
    {
        // Declared inside the loop so that each row is compared with its own lines only.
        objecttest::LogCapture log;
        auto element = withAttribute (filledDanteGolden, "DANTE_NUM_INTERFACE", c.count);
        ASSERT_NE (element, nullptr);
        element->setAttribute ("DANTE_IP_ADDRESS_2", "1.2.3.4");   // a third interface is never read
        auto r = readFrom (element.get());

        EXPECT_EQ (r->XgetDanteNumInterfaces(), c.expected) << c.count;
        const auto text = saved (*r);
        EXPECT_EQ (text.find ("DANTE_IP_ADDRESS_2"), std::string::npos) << c.count;
        // Comparing two booleans covers presence and absence in one check: with a count of 1 the
        // attributes of interface 0 must be there and those of interface 1 must not.
        EXPECT_EQ (text.find ("DANTE_IP_ADDRESS_1") != std::string::npos, c.expected == 2) << c.count;
        EXPECT_EQ (text.find ("DANTE_IP_ADDRESS_0") != std::string::npos, c.expected >= 1) << c.count;
        // The clamped count is what gets saved, so "3" comes back as "2" and "-1" as "0".
        EXPECT_NE (text.find (" DANTE_NUM_INTERFACE=\"" + std::to_string (c.expected) + "\""), std::string::npos);

        std::vector<std::string> expectedLines;
        if (c.logLine != nullptr)
            expectedLines.push_back (c.logLine);
        EXPECT_EQ (log.lines(), expectedLines) << c.count;
    }
}

TEST (XDanteDeviceID, per_interface_accessors_refuse_other_numbers_with_a_log_line)
{
    objecttest::LogCapture log;
    auto r = filled();
    EXPECT_EQ (r->XgetDanteDeviceMac (2), nullptr);
    EXPECT_EQ (r->XgetDanteDeviceIP (2), nullptr);
    EXPECT_EQ (r->XgetDanteDeviceSubnetMask (2), nullptr);
    EXPECT_EQ (r->XgetDanteDeviceGateway (2), nullptr);
    EXPECT_EQ (r->XgetDanteDeviceDNS (2), nullptr);
    EXPECT_FALSE (r->XgetDanteDeviceDHCP (2));
    // A negative number is refused in the same way as one that is too high; only 0 and 1 are
    // accepted.
    EXPECT_EQ (r->XgetDanteDeviceIP (-1), nullptr);

    // The lines follow the order of the calls above, and each getter names itself. The comparison
    // is exact, so loading the filled record must not log anything either.
    const std::vector<std::string> expected = {
        "ERROR  |XDanteDeviceID->XgetDanteDeviceMac: Invalid interface Number 2",
        "ERROR  |XDanteDeviceID->XgetDanteDeviceIP: Invalid interface Number 2",
        "ERROR  |XDanteDeviceID->XgetDanteDeviceSubnetMask: Invalid interface Number 2",
        "ERROR  |XDanteDeviceID->XgetDanteDeviceGateway: Invalid interface Number 2",
        "ERROR  |XDanteDeviceID->XgetDanteDeviceDNS: Invalid interface Number 2",
        "ERROR  |XDanteDeviceID->XgetDanteDeviceDHCP: Invalid interface Number 2",
        "ERROR  |XDanteDeviceID->XgetDanteDeviceIP: Invalid interface Number -1",
    };
    EXPECT_EQ (log.lines(), expected);
}

TEST (XDanteDeviceID, equality)
{
    // Each row changes one attribute of the filled text and says whether the record must still
    // equal the unchanged one. A field added to the comparison needs a row here.
    struct Case { const char* attribute; const char* value; bool equal; };
    const Case cases[] = {
        // never make two records unequal
        { "DANTE_MANUFACTURER_ID", "1", true },
        { "DANTE_MODEL_ID", "1", true },
        { "DANTE_AVAIL_SRATE", "8000", true },
        { "DANTE_AVAIL_ENC", "", true },
        // do
        { "DANTE_VENDOR_NAME", "other", false },
        { "DANTE_FW_VERSION", "other", false },
        { "DANTE_SRATE", "96000", false },
        { "DANTE_ENC", "16", false },
        { "DANTE_CAP_MASK", "1", false },
        { "DANTE_CLOCK_PREFERRED_MASTER", nullptr, false },
        { "DANTE_CLOCK_SLAVE_ONLY", nullptr, false },
        { "DANTE_NUM_IN", "2", false },
        { "DANTE_NUM_OUT", "2", false },
        { "DANTE_NUM_INTERFACE", "1", false },
        { "DANTE_MAC_ADDRESS_1", "00-00-00-00-00-01", false },
        { "DANTE_IP_ADDRESS_0", "1.2.3.4", false },
        { "DANTE_SUBNET_1", "255.255.255.0", false },
        { "DANTE_GATEWAY_0", "1.2.3.4", false },
        { "DANTE_DNS_1", "1.2.3.4", false },
        { "DANTE_DHCP_0", "FALSE", false },
        { "NAME", "other", false },
    };

    auto a = filled();
    for (const auto& c : cases)
    {
        auto b = readFrom (withAttribute (filledDanteGolden, c.attribute, c.value).get());
        // Compared in both directions, so that equality cannot depend on which record is asked.
        EXPECT_EQ (a->XisEqual (*b), c.equal) << c.attribute;
        EXPECT_EQ (b->XisEqual (*a), c.equal) << c.attribute;
    }

    // Only interfaces in use count: with one in use, interface 1 may differ.
    auto one = readFrom (withAttribute (filledDanteGolden, "DANTE_NUM_INTERFACE", "1").get());
    auto element = withAttribute (filledDanteGolden, "DANTE_NUM_INTERFACE", "1");
    element->setAttribute ("DANTE_IP_ADDRESS_1", "9.9.9.9");
    element->setAttribute ("DANTE_DHCP_1", "TRUE");
    EXPECT_TRUE (one->XisEqual (*readFrom (element.get())));

    // A plain base record is not equal to a Dante record, whatever the base fields hold.
    XDeviceID base;
    EXPECT_FALSE (a->XisEqual (base));
}

TEST (XDanteDeviceID, copy_keeps_its_own_ids_and_takes_the_rest)
{
    auto source = filled();
    // The results checked here must be the same for both values of the flag.
    for (bool keep : { false, true })
    {
        auto target = readFrom (withAttribute (newDanteGolden, "DANTE_MANUFACTURER_ID", "77").get());
        target->XcopyFrom (*source, keep);
        EXPECT_TRUE (target->XisEqual (*source)) << keep;
        // The target keeps 77 and model 0 although the source holds -5 and 8589934592. The
        // equality check above still passes because it ignores these two ids.
        EXPECT_EQ (target->XgetDanteManufacturerID(), 77);
        EXPECT_EQ (target->XgetDanteModelID(), 0);
        // Equality ignores the two lists as well, so their copying has to be checked separately.
        EXPECT_EQ (target->XgetDanteAvailableSampleRates(), source->XgetDanteAvailableSampleRates());
        EXPECT_EQ (target->XgetDanteAvailableEncodings(), source->XgetDanteAvailableEncodings());
        EXPECT_EQ (ipText (target->XgetDanteDeviceDNS (1)), "1.1.1.1");
    }

    // Only the interfaces in use are copied.
    auto oneInUse = readFrom (withAttribute (filledDanteGolden, "DANTE_NUM_INTERFACE", "1").get());
    XDanteDeviceID target;
    target.XcopyFrom (*oneInUse, false);
    EXPECT_EQ (target.XgetDanteNumInterfaces(), 1);
    EXPECT_EQ (ipText (target.XgetDanteDeviceIP (0)), "169.254.0.9");
    EXPECT_EQ (ipText (target.XgetDanteDeviceIP (1)), "0.0.0.0");

    // From another class only the base fields come.
    auto full = filled();
    XDeviceID base;
    full->XcopyFrom (base, false);
    // The name was "Stage box" and is overwritten by the base record's empty one, while the Dante
    // input count of 16 stays.
    EXPECT_EQ (full->XgetName(), "");
    EXPECT_EQ (full->XgetDanteNumInputs(), 16);
}
