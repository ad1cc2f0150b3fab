/*
 * Pins down how an adapter record is written as a DEVICE_KOVRA element, read back, compared,
 * copied and released. Two golden texts hold the expected output, one for a new record and one for
 * the record that filled() builds, so a value changed in fill() has to change in filledKovraGolden
 * too. The version text has no attribute in the element, so it is checked through XgetVersion()
 * instead.
 */
#include "FamilyRecordTestSupport.h"
#include "records/XKovraDeviceID.h"
#include <gtest/gtest.h>
#include <functional>

namespace kovradeviceidtest
{

using namespace recordtest;

namespace
{
    // Apart from the model text, only the mode, baud rate and line parameters start out other than
    // zero. The whole text is compared, so the leading newline and the attribute order count as
    // well.
    const std::string newKovraGolden =
        std::string ("\n<DEVICE_KOVRA ID=\"0\" NAME=\"") + XKovraDeviceID::XMODEL_TEXT + "\" MODEL_NAME=\""
        + XKovraDeviceID::XMODEL_TEXT + "\" MAC=\"00-00-00-00-00-00\" IP=\"0.0.0.0\" GATEWAY=\"0.0.0.0\""
        " SUBNET_MASK=\"0.0.0.0\" DHCP=\"0\" KOVRA_VER=\"0\" TARGET_IP=\"0.0.0.0\" TARGET_PORT=\"0\""
        " DEVICE_PORT=\"0\" KOVRA_MODE=\"2\" BAUDRATE=\"115200\" KOVRA_PARAM=\"3\" KOVRA_ID=\"0\""
        " KOVRA_IDTYPE=\"0\">\n</DEVICE_KOVRA>";

    const std::string filledKovraGolden =
        "\n<DEVICE_KOVRA ID=\"7\" NAME=\"Door &amp; Gate\" MODEL_NAME=\"K-1\" MAC=\"00-00-00-00-00-07\""
        " IP=\"192.168.0.7\" GATEWAY=\"0.0.0.0\" SUBNET_MASK=\"0.0.0.0\" DHCP=\"1\" KOVRA_VER=\"255\""
        " TARGET_IP=\"192.168.0.200\" TARGET_PORT=\"65535\" DEVICE_PORT=\"4001\" KOVRA_MODE=\"1\""
        " BAUDRATE=\"4000000000\" KOVRA_PARAM=\"17\" KOVRA_ID=\"65534\" KOVRA_IDTYPE=\"2\">\n</DEVICE_KOVRA>";

    // Gives each of the adapter's attributes a value other than the new record's, such as mode 1
    // against 2 and line parameters 17 against 3, so a field lost in loading or copying shows up.
    void fill (XKovraDeviceID& r)
    {
        const juce::uint8 mac[6] = { 0, 0, 0, 0, 0, 7 };
        r.XsetDeviceID (7);
        r.XsetName ("Door & Gate");
        r.XsetModelName ("K-1");
        r.XsetMACAddress (mac);
        r.XsetIPAddress (bytes4 (192, 168, 0, 7));
        r.XsetDHCP (true);
        r.XsetVersionText ("v2.5");
        r.XsetAdapterVersion (255);
        r.XsetTargetIPAddress (bytes4 (192, 168, 0, 200));
        r.XsetTargetPort (65535);
        r.XsetDevicePort (4001);
        r.XsetMode (1);
        // Above 2147483647, so passing through a signed 32-bit integer would turn it into
        // -294967296.
        r.XsetBaudRate (4000000000u);
        r.XsetLineParameters (17);
        r.XsetAdapterID (65534);
        r.XsetIDType (2);
    }

    XKovraDeviceID::Ptr filled()
    {
        XKovraDeviceID::Ptr r (new XKovraDeviceID());
        fill (*r);
        return r;
    }

    // Counts the records deleted through their last reference.
    struct CountedKovra : XKovraDeviceID
    {
        explicit CountedKovra (int& deletedCount) : deleted (deletedCount) {}
        ~CountedKovra() override { ++deleted; }
        int& deleted;
    };
}

TEST (XKovraDeviceID, new_and_filled_records_write_their_golden_elements)
{
    XKovraDeviceID::Ptr record (new XKovraDeviceID());
    EXPECT_FALSE (record->XgetDHCP());
    EXPECT_EQ (saved (*record), newKovraGolden);

    auto full = filled();
    EXPECT_EQ (saved (*full), filledKovraGolden);
    EXPECT_EQ (full->XgetTargetIPAddressText(), "192.168.0.200");
    // The open and end texts, 8 base attributes, 9 adapter attributes.
    EXPECT_EQ (expectEveryFailedWriteStops (*full, filledKovraGolden), 2 + 8 + 9);
}

TEST (XKovraDeviceID, reading_back_and_defaults)
{
    auto record = filled();
    auto element = parse (saved (*record));
    ASSERT_NE (element, nullptr);
    XKovraDeviceID::Ptr back (new XKovraDeviceID());
    EXPECT_TRUE (back->XloadXML (*element));
    EXPECT_TRUE (back->XisEqual (*record));
    EXPECT_EQ (saved (*back), filledKovraGolden);
    EXPECT_EQ (back->XgetTargetIPAddressText(), "192.168.0.200");
    EXPECT_EQ (back->XgetBaudRate(), 4000000000u);

    // Without mode or baud rate those read 0, not the new record's 2 and
    // 115200; a target that is no address reads 0.0.0.0, text and bytes.
    auto sparse = parse ("<DEVICE_KOVRA ID=\"3\" TARGET_IP=\"not an address\" KOVRA_PARAM=\"259\"/>");
    ASSERT_NE (sparse, nullptr);
    // Loads over the filled values already in back, so the zeros below show that a missing
    // attribute resets its field: the baud rate goes from 4000000000 to 0 and the target port from
    // 65535 to 0.
    EXPECT_TRUE (back->XloadXML (*sparse));
    EXPECT_EQ (back->XgetMode(), 0);
    EXPECT_EQ (back->XgetBaudRate(), 0u);
    EXPECT_EQ (back->XgetLineParameters(), 3);          // the low 8 bits of 259
    EXPECT_EQ (back->XgetTargetPort(), 0);
    EXPECT_EQ (back->XgetAdapterVersion(), 0);
    EXPECT_EQ (back->XgetTargetIPAddressText(), "0.0.0.0");
    EXPECT_EQ (XUtility::XipAddressToString (back->XgetTargetIPAddress()), "0.0.0.0");
    EXPECT_EQ (back->XgetName(), "");                   // the element names it
}

TEST (XKovraDeviceID, equality_ignores_the_texts)
{
    struct Case { const char* name; std::function<void (XKovraDeviceID&)> change; bool equal; };
    // Each row has to set something fill() does not, or the pair would stay equal: mode 2 is the
    // new record's value but differs from the filled 1. The version text alone may differ; the
    // base name counts.
    const Case cases[] = {
        { "version text", [] (XKovraDeviceID& r) { r.XsetVersionText ("other"); }, true },
        { "adapter version", [] (XKovraDeviceID& r) { r.XsetAdapterVersion (1); }, false },
        { "target IP", [] (XKovraDeviceID& r) { r.XsetTargetIPAddress (bytes4 (1, 2, 3, 4)); }, false },
        { "target port", [] (XKovraDeviceID& r) { r.XsetTargetPort (1); }, false },
        { "device port", [] (XKovraDeviceID& r) { r.XsetDevicePort (1); }, false },
        { "mode", [] (XKovraDeviceID& r) { r.XsetMode (2); }, false },
        { "baud rate", [] (XKovraDeviceID& r) { r.XsetBaudRate (9600); }, false },
        { "line parameters", [] (XKovraDeviceID& r) { r.XsetLineParameters (3); }, false },
        { "adapter id", [] (XKovraDeviceID& r) { r.XsetAdapterID (1); }, false },
        { "id type", [] (XKovraDeviceID& r) { r.XsetIDType (0); }, false },
        { "base name", [] (XKovraDeviceID& r) { r.XsetName ("x"); }, false },
    };
    for (const auto& c : cases)
    {
        auto a = filled();
        auto b = filled();
        c.change (*b);
        EXPECT_EQ (a->XisEqual (*b), c.equal) << c.name;
        EXPECT_EQ (b->XisEqual (*a), c.equal) << c.name;
    }

    XDeviceID base;
    EXPECT_FALSE (filled()->XisEqual (base));
}

TEST (XKovraDeviceID, a_copy_takes_every_adapter_field_and_both_texts)
{
    auto source = filled();
    // Both flag values have to give the same result here, including the source's ID 7 in the
    // golden text.
    for (bool keep : { false, true })
    {
        XKovraDeviceID::Ptr target (new XKovraDeviceID());
        target->XcopyFrom (*source, keep);
        EXPECT_TRUE (target->XisEqual (*source)) << keep;
        EXPECT_EQ (saved (*target), filledKovraGolden) << keep;
        // Neither XisEqual() nor the golden text covers the version text, so it needs its own
        // check.
        EXPECT_EQ (target->XgetVersion(), "v2.5");
        EXPECT_EQ (target->XgetTargetIPAddressText(), "192.168.0.200");
    }

    // From another class only the base fields come.
    auto target = filled();
    XDeviceID base;
    target->XcopyFrom (base, false);
    EXPECT_EQ (target->XgetName(), "");
    // The adapter fields keep what filled() gave them, while the name above was overwritten by the
    // base record's empty one.
    EXPECT_EQ (target->XgetBaudRate(), 4000000000u);
}

TEST (XKovraDeviceID, version_is_the_adapter_text_and_the_last_reference_deletes)
{
    auto record = filled();
    // Sets the base text, yet XgetVersion() keeps answering with the one from XsetVersionText(),
    // also when called through the base type.
    record->XsetVersion ("base version");
    EXPECT_EQ (record->XgetVersion(), "v2.5");
    const XDeviceID& asBase = *record;
    EXPECT_EQ (asBase.XgetVersion(), "v2.5");

    int deleted = 0;
    {
        // The count goes from 1 to 2 with second, back to 1 when the inner block ends, and to 0
        // when first goes, which is when the destructor adds 1 to deleted.
        XKovraDeviceID::Ptr first (new CountedKovra (deleted));
        EXPECT_EQ (first->getReferenceCount(), 1);
        {
            XKovraDeviceID::Ptr second = first;
            EXPECT_EQ (first->getReferenceCount(), 2);
        }
        EXPECT_EQ (deleted, 0);
    }
    EXPECT_EQ (deleted, 1);
}

} // namespace kovradeviceidtest
