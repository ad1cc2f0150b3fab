// The standalone Dante device: its answers without a Dante proxy, with a
// Dante proxy whose record is of another class, and with both; the maker
// image table; the invalid-interface lines.
#include "PhysicalDeviceTestSupport.h"
#include "core/object/XObjectFactory.h"
#include "devices/XDantePhysicalDevice.h"
#include "records/XDanteDeviceID.h"
#include "support/fakes/FakeDeviceProxies.h"
#include <gtest/gtest.h>

using namespace physicaltest;
using namespace morixtest::fakes;

namespace
{
    // Gives nearly all fields different values, so a getter reading the wrong field shows up: the
    // product, software and firmware versions are 4.2.1, 3.1 and 2.9. The rate and encoding lists
    // are separated by spaces here and come back as numbers. The manufacturer id 0 matches no row
    // of the image table.
    const juce::String fullRecord =
        "NAME=\"Stage Box\" DANTE_MANUFACTURER_ID=\"0\" DANTE_VENDOR_NAME=\"Vendor &amp; Co\" DANTE_PRODUCT_TYPE=\"Box\" "
        "DANTE_PRODUCT_VERSION=\"4.2.1\" DANTE_MODEL_NAME=\"SB-16\" DANTE_SW_VERSION=\"3.1\" DANTE_FW_VERSION=\"2.9\" "
        "DANTE_SRATE=\"48000\" DANTE_AVAIL_SRATE=\"44100 48000 96000\" DANTE_ENC=\"24\" DANTE_AVAIL_ENC=\"16 24 32\" "
        "DANTE_CAP_MASK=\"4660\" DANTE_CLOCK_PREFERRED_MASTER=\"TRUE\" DANTE_NUM_IN=\"16\" DANTE_NUM_OUT=\"8\" "
        "DANTE_NUM_INTERFACE=\"2\" DANTE_MAC_ADDRESS_0=\"00-1d-c1-00-00-01\" DANTE_IP_ADDRESS_0=\"169.254.1.2\"";

    // Every answer of the device as one text, so that the three columns compare whole.
    std::string answers (XPhysicalDevice& d)
    {
        // Each entry becomes one line of the result. The order and the labels are part of the
        // expected texts below, so a change here means changing those as well.
        juce::StringArray a;
        // Joins the numbers with commas; an empty list gives an empty text and so shows as [].
        auto list = [] (const juce::Array<juce::int64>& values) {
            juce::StringArray texts;
            for (auto v : values)
                texts.add (juce::String (v));
            return texts.joinIntoString (",");
        };
        a.add ("view=" + juce::String (d.XgetNetworkViewGUIObjectID()));
        a.add ("maker=" + d.XgetManufacturerName());
        a.add ("fw=" + d.XgetFirmwareVersion() + "/" + d.XgetFirmwareVersionDetails());
        a.add ("name=" + d.XgetDanteDeviceName());
        a.add ("texts=" + d.XgetDanteVendorName() + "|" + d.XgetDanteProductType() + "|" + d.XgetDanteProductVersion() + "|"
               + d.XgetDanteModelName() + "|" + d.XgetDanteSWVersion() + "|" + d.XgetDanteFWVersion());
        a.add ("rate=" + juce::String (d.XgetDanteSamplingRate()) + " [" + list (d.XgetDanteAvailableSamplingRates()) + "]");
        a.add ("enc=" + juce::String (d.XgetDanteEncoding()) + " [" + list (d.XgetDanteAvailableEncodings()) + "]");
        a.add ("clock=" + juce::String (d.XgetDanteClockValueA()) + "," + juce::String (d.XgetDanteClockValueB()) + ","
               + juce::String (d.XgetDanteClockValueC()) + "," + juce::String (d.XgetDanteClockValueD()) + ","
               + juce::String (d.XgetDanteClockValueE()) + "," + juce::String (d.XgetDanteClockValueF()) + " status="
               + juce::String (d.XgetDanteClockStatus()) + " text=" + d.XgetDanteClockText());
        a.add ("cap=" + juce::String (d.XgetDanteCapabilityMask()) + " master=" + juce::String ((int) d.XgetDanteClockPreferredMaster()));
        // Asks for interface 1, the one fillProxyState sets and the last valid one, so that a
        // valid number is used throughout and no error line is logged.
        a.add ("if=" + juce::String (d.XgetDanteNumInterfaces()) + " state=" + juce::String (d.XgetDanteDeviceClockState (1)) + "/"
               + d.XgetDanteDeviceClockStateName (1) + " online=" + juce::String ((int) d.XgetDanteInterfaceOnline (1))
               + " speed=" + juce::String (d.XgetDanteInterfaceSpeed (1)) + " tx=" + juce::String (d.XgetDanteInterfaceTxUtil (1))
               + "/" + juce::String (d.XgetDanteInterfaceTxError (1)) + " rx=" + juce::String (d.XgetDanteInterfaceRxUtil (1)) + "/"
               + juce::String (d.XgetDanteInterfaceRxError (1)) + " flags=" + juce::String (d.XgetDanteInterfaceFlags (1)));
        a.add ("counts=" + juce::String (d.XgetDanteNumInputs()) + "x" + juce::String (d.XgetDanteNumOutputs()));
        // Records only whether the two tables exist, as two digits side by side: 11 for both, 00
        // for neither. Their contents are not compared.
        a.add ("tables=" + juce::String ((int) (d.XgetDanteTransmitChannelNameList() != nullptr))
               + juce::String ((int) (d.XgetDanteReceiveChannelSamplingRateList() != nullptr)));
        // Mute is printed before enable, each as 0 or 1. A channel that is enabled and not muted
        // therefore reads 01, and the answer without a proxy, muted and not enabled, reads 10.
        a.add ("tx=" + d.XgetDanteTransmitChannelName (2) + "|" + d.XgetDanteTransmitChannelLabel (2) + "|"
               + juce::String ((int) d.XgetDanteTransmitChannelMuteState (2)) + juce::String ((int) d.XgetDanteTransmitChannelEnableState (2))
               + "|" + juce::String (d.XgetDanteTransmitChannelSamplingRate (2)));
        a.add ("rx=" + d.XgetDanteReceiveChannelName (2) + "|" + d.XgetDanteReceiveConnectionName (2) + "|"
               + juce::String ((int) d.XgetDanteReceiveChannelMuteState (2)) + "|" + juce::String (d.XgetDanteReceiveChannelSamplingRate (2)));
        return a.joinIntoString ("\n").toStdString();
    }

    // Sets the values that live in the proxy and not in its record. That separation lets the tests
    // tell which of the two an answer comes from.
    void fillProxyState (FakeDanteDeviceProxy& proxy)
    {
        // Six different numbers, so that two clock getters swapped by mistake would change the
        // text; the status 2 and its text follow.
        proxy.setClock (11, 12, 13, 14, 15, 16, 2, "Locked");
        // Has to be a reference: a copy would take the assignments below and leave the proxy as it
        // was.
        auto& i = proxy.interfaceState (1);
        i.clockState = 3;
        i.clockStateName = "Follower";
        i.online = true;
        i.linkSpeed = 1000;
        i.txUtilisation = 7;
        i.txErrors = 1;
        i.rxUtilisation = 9;
        i.rxErrors = 2;
        i.statusFlags = 5;
        // The flags are enabled, then muted, the reverse of the order in which answers prints
        // them: true, false here becomes 01 there.
        proxy.setTransmit (2, "Tx 3", "Lead", 48000, true, false);
        proxy.setReceive (2, "Rx 3", "Tx 1@Desk", 96000, false);
    }
}

TEST (XDantePhysicalDevice, TheFactoryMakesItWithItsTileAndSize)
{
    FakeDanteDeviceProxy proxy (makeDanteRecord (fullRecord));
    // The unique_ptr owns the device made by the factory. The proxy is declared before it and so
    // is destroyed after it, which keeps the device's pointer to it valid for the device's whole
    // life.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (320007, nullptr, static_cast<XDeviceProxy*> (&proxy)));
    // A mere view of the same object, null if the factory made another class; ownership stays with
    // made.
    auto* device = dynamic_cast<XDantePhysicalDevice*> (made.get());
    ASSERT_NE (device, nullptr);
    EXPECT_TRUE (XObjectFactory::XisOfClass (*device, XClassKey::XDantePhysicalDevice));
    EXPECT_EQ (device->XgetProxy(), &proxy);
    EXPECT_EQ (device->XgetComponentWidth(), 250);
    EXPECT_EQ (device->XgetComponentHeight(), 120);
    // The name is not passed to the factory, so it must have come from the proxy's record.
    EXPECT_EQ (device->XgetName(), "Stage Box");
    EXPECT_TRUE (device->XisDanteDevice());
}

TEST (XDantePhysicalDevice, AnswersOfTheThreeColumns)
{
    // Opened before the first device is made, so the check at the end of the test covers all the
    // answers.
    morixtest::LogFileCapture log;

    XDantePhysicalDevice none (nullptr);
    // Without a proxy the defaults are not all zero or empty: the maker is Unknown, the clock
    // status is 6, and both channels count as muted.
    EXPECT_EQ (answers (none), "view=410007\nmaker=Unknown\nfw=/\nname=\ntexts=|||||\nrate=0 []\nenc=0 []\n"
                               "clock=0,0,0,0,0,0 status=6 text=\ncap=0 master=0\n"
                               "if=0 state=0/ online=0 speed=0 tx=0/0 rx=0/0 flags=0\ncounts=0x0\ntables=00\n"
                               "tx=||10|0\nrx=||1|0");

    // A proxy of another class is no Dante source either.
    FakeDeviceProxy plain (halvorinRecord (4, "Plain"));
    XDantePhysicalDevice foreign (&plain);
    // Compared with the device that has no proxy instead of a literal, so the two cases cannot
    // drift apart.
    EXPECT_EQ (answers (foreign), answers (none));

    // A Dante proxy whose record is not a Dante record: the record's answers
    // are empty, the proxy's own values come through.
    FakeDanteDeviceProxy withoutRecord (dorvanRecord (5, "No Record"));
    fillProxyState (withoutRecord);
    XDantePhysicalDevice second (&withoutRecord);
    // The maker is empty here, not Unknown as without a proxy, and the name still comes through.
    // The record yields 0 interfaces, yet interface 1 is answered from the proxy and logs nothing,
    // so the range check does not go by the record's count.
    EXPECT_EQ (answers (second), "view=410007\nmaker=\nfw=/\nname=No Record\ntexts=|||||\nrate=0 []\nenc=0 []\n"
                                 "clock=11,12,13,14,15,16 status=2 text=Locked\ncap=0 master=0\n"
                                 "if=0 state=3/Follower online=1 speed=1000 tx=7/1 rx=9/2 flags=5\ncounts=0x0\ntables=11\n"
                                 "tx=Tx 3|Lead|01|48000\nrx=Rx 3|Tx 1@Desk|0|96000");

    FakeDanteDeviceProxy full (makeDanteRecord (fullRecord));
    fillProxyState (full);
    XDantePhysicalDevice third (&full);
    // Both firmware answers give the product version 4.2.1, not the firmware field's 2.9, and the
    // maker is the vendor name with its ampersand decoded.
    EXPECT_EQ (answers (third), "view=410007\nmaker=Vendor & Co\nfw=4.2.1/4.2.1\nname=Stage Box\n"
                                "texts=Vendor & Co|Box|4.2.1|SB-16|3.1|2.9\nrate=48000 [44100,48000,96000]\nenc=24 [16,24,32]\n"
                                "clock=11,12,13,14,15,16 status=2 text=Locked\ncap=4660 master=1\n"
                                "if=2 state=3/Follower online=1 speed=1000 tx=7/1 rx=9/2 flags=5\ncounts=16x8\ntables=11\n"
                                "tx=Tx 3|Lead|01|48000\nrx=Rx 3|Tx 1@Desk|0|96000");

    // Cleared first, so the value read back from the proxy can only have been passed on by the
    // device's setter.
    full.XsetDanteUpdateFlag (0);
    third.XsetDanteUpdateFlag (0x5A);
    EXPECT_EQ (full.XgetDanteUpdateFlag(), 0x5A);
    none.XsetDanteUpdateFlag (0x5A);   // nothing to store it in

    // Also shows that asking for an interface without a Dante proxy stays silent instead of
    // logging an invalid number.
    EXPECT_EQ (errorLines (log), std::vector<std::string> {});
}

TEST (XDantePhysicalDevice, ImageOfEachMakerRowElseTheProxysImage)
{
    // Pairs a 64-bit id, written as 16 hex digits, with the image expected for it. The last rows
    // are misses and expect the proxy's own image.
    const struct
    {
        const char* manufacturerId;
        const char* image;
    } rows[] = {
        { "0x0000776F6E726542", "device_bernow_png" },    { "0x4173686C79000000", "device_ashley_png" },
        { "0x00006168616D6159", "device_yamaha_png" },    { "0x426F736500000000", "device_bose_png" },
        { "0x00000000004C4452", "device_rdl_png" },       { "0x000000796C687341", "device_ashley_png" },
        { "0x7466737265776F50", "device_powersoft_png" }, { "0x00546F7265747441", "device_atterotech_png" },
        { "0x4B41727261790000", "device_karray_png" },
        // Equal in one half only, and not in the table at all: the proxy's image.
        { "0x0000776F6E726543", "device_dante_png" },     { "0x0001776F6E726542", "device_dante_png" },
        { "0x0000000000000001", "device_dante_png" },     { "0x0000000000000000", "device_dante_png" },
    };
    // Both 32-bit halves have to match. Against the first row, one near miss ends in 43 instead of
    // 42, and the other begins with 0001 instead of 0000; either is enough to lose the maker's
    // image.
    for (const auto& row : rows)
    {
        // Base 16 accepts the 0x prefix. The record is then given the id in decimal: the row
        // ending in 1 becomes the text 1.
        const auto id = (juce::int64) std::stoull (row.manufacturerId, nullptr, 16);
        FakeDanteDeviceProxy proxy (makeDanteRecord ("DANTE_MANUFACTURER_ID=\"" + juce::String (id) + "\""));
        XDantePhysicalDevice device (&proxy);
        // The row's id is added to the failure text, since the loop would otherwise not show which
        // row failed.
        EXPECT_EQ (device.XgetDeviceImageName(), row.image) << row.manufacturerId;
    }
    // "Yamaha" read from the least significant byte, two zero bytes above.
    EXPECT_EQ (XDantePhysicalDevice::XgetManufacturerImageName (0x00006168616D6159ll), "device_yamaha_png");

    FakeDanteDeviceProxy withoutRecord (dorvanRecord (1, "x"));
    // The image falls back in two steps: a Dante proxy without a Dante record still gives the
    // Dante image, while no proxy at all gives the default one.
    EXPECT_EQ (XDantePhysicalDevice (&withoutRecord).XgetDeviceImageName(), "device_dante_png");
    EXPECT_EQ (XDantePhysicalDevice (nullptr).XgetDeviceImageName(), "device_default_png");
}

TEST (XDantePhysicalDevice, InvalidInterfaceNumbersLogTheirLines)
{
    morixtest::LogFileCapture log;
    FakeDanteDeviceProxy proxy (makeDanteRecord (fullRecord));
    fillProxyState (proxy);
    XDantePhysicalDevice device (&proxy);

    std::vector<std::string> expected;
    // With two interfaces the valid numbers are 0 and 1, so 2 is the first one too high and -1 the
    // first one too low.
    for (int n : { 2, -1 })
    {
        const auto number = std::to_string (n);
        // From here on each call must log exactly one line. The calls stand in the same order as
        // the names in the list below, because the log is compared in order; a new getter needs an
        // entry at the matching place.
        EXPECT_EQ (device.XgetDanteDeviceClockState (n), 0);
        EXPECT_EQ (device.XgetDanteDeviceClockStateName (n), "");
        EXPECT_FALSE (device.XgetDanteInterfaceOnline (n));
        // The address getters answer null for an invalid number, not an address of zeros, so
        // callers have to test the pointer before reading bytes from it.
        EXPECT_EQ (device.XgetDanteDeviceIp (n), nullptr);
        EXPECT_EQ (device.XgetDanteDeviceSubnetMask (n), nullptr);
        EXPECT_EQ (device.XgetDanteDeviceGateway (n), nullptr);
        EXPECT_EQ (device.XgetDanteDeviceDNS (n), nullptr);
        EXPECT_FALSE (device.XgetDanteDeviceDHCP (n));
        EXPECT_EQ (device.XgetDanteDeviceMac (n), nullptr);
        EXPECT_EQ (device.XgetDanteInterfaceSpeed (n), 0);
        EXPECT_EQ (device.XgetDanteInterfaceTxUtil (n), 0);
        EXPECT_EQ (device.XgetDanteInterfaceTxError (n), 0);
        EXPECT_EQ (device.XgetDanteInterfaceRxUtil (n), 0);
        EXPECT_EQ (device.XgetDanteInterfaceRxError (n), 0);
        EXPECT_EQ (device.XgetDanteInterfaceFlags (n), 0);
        // The prefixes are compared literally: the first two lines name XPhysicalDevice, the
        // others XDanteDevice, although all the calls go to the same object.
        for (const char* line : { "XPhysicalDevice->XgetDanteDeviceClockState", "XPhysicalDevice->XgetDanteDeviceClockStateName",
                                  "XDanteDevice->XgetDanteInterfaceOnline", "XDanteDevice->XgetDanteDeviceIp",
                                  "XDanteDevice->XgetDanteDeviceSubnetMask", "XDanteDevice->XgetDanteDeviceGateway",
                                  "XDanteDevice->XgetDanteDeviceDNS", "XDanteDevice->XgetDanteDeviceDHCP",
                                  "XDanteDevice->XgetDanteDeviceMac", "XDanteDevice->XgetDanteInterfaceSpeed",
                                  "XDanteDevice->XgetDanteInterfaceTxUtil", "XDanteDevice->XgetDanteInterfaceTxError",
                                  "XDanteDevice->XgetDanteInterfaceRxUtil", "XDanteDevice->XgetDanteInterfaceRxError",
                                  "XDanteDevice->XgetDanteInterfaceFlags" })
            expected.push_back (std::string (line) + ": Invalid interface Number " + number);
    }
    // Fifteen lines for 2 followed by fifteen for -1; a missing, doubled or reordered line fails
    // the comparison.
    EXPECT_EQ (errorLines (log), expected);

    // Valid numbers reach the proxy; without a Dante proxy nothing is checked.
    log.clear();
    // The log was emptied just before, so the last check of the test sees only the calls from here
    // on.
    EXPECT_EQ (device.XgetDanteInterfaceSpeed (1), 1000);
    // An ASSERT, because the next line reads through the pointer and must not run if it is null.
    ASSERT_NE (device.XgetDanteDeviceIp (0), nullptr);
    // The first byte of the address the record gives for interface 0, so the bytes are stored in
    // reading order.
    EXPECT_EQ (device.XgetDanteDeviceIp (0)[0], 169);
    XDantePhysicalDevice none (nullptr);
    // The same number 2 that logged a line above gives a silent null here, as there is no Dante
    // proxy to check it against.
    EXPECT_EQ (none.XgetDanteDeviceIp (2), nullptr);
    EXPECT_EQ (errorLines (log), std::vector<std::string> {});
}
