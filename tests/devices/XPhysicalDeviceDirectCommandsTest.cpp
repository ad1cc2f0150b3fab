// The text-protocol commands a wall-panel I/O device and the current family's
// devices send directly: every segment through the real current-family
// service to FakeDorvanDevice on 127.0.0.1, which stores what it is sent.
#include "PhysicalDeviceTestSupport.h"
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "devices/XKelpoPhysicalDevice.h"
#include "protocols/dorvan/DorvanServiceFixture.h"
#include "proxies/XDorvanDraskIODeviceProxy.h"
#include "proxies/XKelpoDeviceProxy.h"
#include "support/FakeClock.h"
#include "support/ProxyPool.h"
#include <gtest/gtest.h>

using namespace physicaltest;
using dorvanservice::CR;
using dorvanservice::ESC;
using dorvanservice::NUL;

namespace
{
    // Builds the frame a numeric or on/off command must put on the wire: set ("/CPU/USB/ID", "12")
    // gives ESC, "Set /CPU/USB/ID:12", CR. Tests compare whole frames against it, so a changed
    // delimiter fails as surely as a changed value.
    std::string set (const std::string& name, const std::string& value) { return ESC + "Set " + name + ":" + value + CR; }
    // Text values travel under a different verb and carry a NUL between the value and the closing
    // CR. Row::text chooses between the two builders.
    std::string setStr (const std::string& name, const std::string& value) { return ESC + "SetStr " + name + ":" + value + NUL + CR; }

    // Each test gets its own fake device and its own running service. Proxies are not handed the
    // service: they find it through the pointer SetUp installs in XDorvanDeviceProxy, so a proxy
    // must not send outside the span between SetUp and TearDown.
    class DirectCommandsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            fake.setPCMac (dorvanservice::kPCMac);
            // The ports come from the fake, which as a member already exists here, so the service
            // talks to this test's device.
            t = std::make_unique<dorvanservice::TestService> (fake.udpPort(), 19150, 20000, fake.controlPort());
            // If the service did not start, this leaves SetUp before the pointer is installed. The
            // test body is then skipped, but TearDown still runs and copes with that state.
            ASSERT_TRUE (t->started);
            XDorvanDeviceProxy::xuseDorvanServiceForTests (&t->service);
        }

        void TearDown() override
        {
            // The installed pointer refers to a member of t, so it is withdrawn before t is
            // destroyed. The other order would leave the proxies' class pointing at a dead service
            // for a moment.
            XDorvanDeviceProxy::xuseDorvanServiceForTests (nullptr);
            t.reset();
        }

        // The fake's device as a proxy holds it.
        XDorvanDeviceID* newRecord() const { return dorvanservice::recordOf (fake.identity()).release(); }

        // The control frames received, keep-alives left out.
        std::vector<std::string> frames() const
        {
            // Returns a fresh copy in order of arrival, so two calls can be compared as before and
            // after. The keep-alives have to go because one may arrive between the two calls, and
            // a count of "one more frame" would then fail at random.
            std::vector<std::string> result;
            for (const auto& f : fake.controlFrames (0))
                if (f != ESC + "KeepAlive " + CR)
                    result.push_back (f);
            return result;
        }

        FakeClock clock;
        morixtest::LogFileCapture log { 1 };
        FakeDorvanDevice fake;
        // Declared last and so destroyed first: the service is gone before the fake it is
        // connected to, even without TearDown's reset.
        std::unique_ptr<dorvanservice::TestService> t;
    };

    using IO = XDorvanDraskIOPhysicalDevice;
    using D = XDorvanDeviceID;

    // One command with everything it should cause: the call, the frame's segment and value, and
    // for some rows the field changed in the device's record.
    struct Row
    {
        const char* name;
        std::function<bool (IO&)> send;
        std::string segment, value;
        bool text;                 // SetStr, else Set
        // Left empty where the record is not checked; the test asks whether it is set before
        // calling it.
        std::function<std::string (const D&)> stored = {};   // the record's field, for the amplifier rows
    };

    std::vector<Row> rows()
    {
        // Makes a reader for one numeric field. It returns the number as decimal text, so a stored
        // -20 compares directly with the "-20" expected on the wire.
        const auto reading = [] (int i) { return [i] (const D& r) { return std::to_string (r.XgetAmpReading (i)); }; };
        const auto text = [] (int i) { return [i] (const D& r) { return r.XgetAmpText (i).toStdString(); }; };
        // The channel rows use a different number or name for each channel (11 to 14, "Left" to
        // "Rear"), so a method that wrote to its neighbour's segment or field would show. Commands
        // without an argument are expected to send "1".
        return {
            { "usb apply", [] (IO& d) { return d.XapplyUSBConfig(); }, "/CPU/USB/ConfigApply", "1", false },
            { "usb id", [] (IO& d) { return d.XsetUSBID (12); }, "/CPU/USB/ID", "12", false },
            { "usb name", [] (IO& d) { return d.XsetUSBName ("Desk Stick"); }, "/CPU/USB/Name", "Desk Stick", true },
            { "usb enable", [] (IO& d) { return d.XsetUSBEnable (true); }, "/CPU/USB/Enable", "1", false },
            { "bt apply", [] (IO& d) { return d.XapplyBluetoothConfig(); }, "/CPU/BT/ConfigApply", "1", false },
            { "bt disconnect", [] (IO& d) { return d.XdisconnectBluetooth(); }, "/CPU/BT/Disconnect", "1", false },
            { "bt clear pairing", [] (IO& d) { return d.XclearBluetoothPairing(); }, "/CPU/BT/ClearPairing", "1", false },
            { "bt pin code", [] (IO& d) { return d.XsetBluetoothPinCode ("4321"); }, "/CPU/BT/PinCode", "4321", true },
            { "bt pin on", [] (IO& d) { return d.XsetBluetoothPIN (true); }, "/CPU/BT/PIN", "1", false },
            { "bt pin off", [] (IO& d) { return d.XsetBluetoothPIN (false); }, "/CPU/BT/PIN", "0", false },
            { "bt profile", [] (IO& d) { return d.XsetBluetoothSupportedProfile (3); }, "/CPU/BT/SupportedProfile", "3", false },
            { "bt led", [] (IO& d) { return d.XsetBluetoothLED (false); }, "/CPU/BT/LED", "0", false },
            { "bt mode", [] (IO& d) { return d.XsetBluetoothConnectionMode (2); }, "/CPU/BT/ConnectionMode", "2", false },
            { "bt pairing", [] (IO& d) { return d.XsetBluetoothPairing (true); }, "/CPU/BT/Pairing", "1", false },
            { "bt name", [] (IO& d) { return d.XsetBluetoothBroadcastName ("Room 4"); }, "/CPU/BT/BroadcastName", "Room 4", true },
            { "bt enable", [] (IO& d) { return d.XsetBluetoothEnable (false); }, "/CPU/BT/Enable", "0", false },
            { "amp start", [] (IO& d) { return d.XstartAmpTest (1); }, "/CPU/PIREL-AMP/StartTest", "1", false, reading (D::XAMP_START_TEST) },
            { "amp volume", [] (IO& d) { return d.XsetAmpTestVolume (-20); }, "/CPU/PIREL-AMP/TestVol", "-20", false, reading (D::XAMP_TEST_VOLUME) },
            { "amp tone", [] (IO& d) { return d.XsetAmpTestTone (4); }, "/CPU/PIREL-AMP/TestTone", "4", false, reading (D::XAMP_TEST_TONE) },
            { "amp ch4 test", [] (IO& d) { return d.XsetAmpChannel4Test (14); }, "/CPU/PIREL-AMP/Ch4Test", "14", false, reading (D::XAMP_CHANNEL_4_TEST) },
            { "amp ch3 test", [] (IO& d) { return d.XsetAmpChannel3Test (13); }, "/CPU/PIREL-AMP/Ch3Test", "13", false, reading (D::XAMP_CHANNEL_3_TEST) },
            { "amp ch2 test", [] (IO& d) { return d.XsetAmpChannel2Test (12); }, "/CPU/PIREL-AMP/Ch2Test", "12", false, reading (D::XAMP_CHANNEL_2_TEST) },
            { "amp ch1 test", [] (IO& d) { return d.XsetAmpChannel1Test (11); }, "/CPU/PIREL-AMP/Ch1Test", "11", false, reading (D::XAMP_CHANNEL_1_TEST) },
            { "amp ch4 name", [] (IO& d) { return d.XsetAmpChannel4Name ("Rear"); }, "/CPU/PIREL-AMP/Ch4Name", "Rear", true, text (D::XAMP_CHANNEL_4_NAME) },
            { "amp ch3 name", [] (IO& d) { return d.XsetAmpChannel3Name ("Side"); }, "/CPU/PIREL-AMP/Ch3Name", "Side", true, text (D::XAMP_CHANNEL_3_NAME) },
            { "amp ch2 name", [] (IO& d) { return d.XsetAmpChannel2Name ("Right"); }, "/CPU/PIREL-AMP/Ch2Name", "Right", true, text (D::XAMP_CHANNEL_2_NAME) },
            { "amp ch1 name", [] (IO& d) { return d.XsetAmpChannel1Name ("Left"); }, "/CPU/PIREL-AMP/Ch1Name", "Left", true, text (D::XAMP_CHANNEL_1_NAME) },
            { "amp mic name", [] (IO& d) { return d.XsetAmpMicName ("Lectern"); }, "/CPU/PIREL-AMP/MicName", "Lectern", true, text (D::XAMP_MIC_NAME) },
        };
    }
}

TEST_F (DirectCommandsTest, EverySegmentReachesTheDeviceAndIsAcknowledged)
{
    // One proxy and device serve all the rows, so the fake's frames pile up from row to row.
    XDorvanDraskIODeviceProxy proxy (newRecord());
    IO device (&proxy);
    // The reference is taken once and read after each send, so it sees the values the device
    // methods write into the proxy's own record.
    auto& record = *dynamic_cast<D*> (proxy.XgetDeviceID());
    for (const auto& r : rows())
    {
        SCOPED_TRACE (r.name);
        const auto before = frames().size();
        // Fatal, so the first command that fails also ends the rows after it; the trace names the
        // row.
        ASSERT_TRUE (r.send (device));
        const auto after = frames();
        // There is no wait here: by the time the call returns true, the frame must already be with
        // the fake. The check also guarantees that back() below has an element.
        ASSERT_EQ (after.size(), before + 1);
        EXPECT_EQ (after.back(), r.text ? setStr (r.segment, r.value) : set (r.segment, r.value));
        // Beyond the frame's bytes, the fake must have parsed it and filed the value under the
        // same segment.
        EXPECT_EQ (fake.value (0, r.segment), r.value);
        if (r.stored)
            EXPECT_EQ (r.stored (record), r.value);
    }
}

TEST_F (DirectCommandsTest, WithoutProxyOrRecordNothingIsSent)
{
    // Three ways to lack a usable target: no proxy at all, a proxy without a record, and a proxy
    // of another kind that does hold a valid record. The last shows that the proxy's class counts,
    // not just the record.
    IO none (nullptr);
    XDorvanDraskIODeviceProxy noRecord (nullptr);
    IO withoutRecord (&noRecord);
    XKelpoDeviceProxy other (newRecord());
    IO wrongKind (&other);
    for (const auto& r : rows())
    {
        SCOPED_TRACE (r.name);
        EXPECT_FALSE (r.send (none));
        EXPECT_FALSE (r.send (withoutRecord));
        EXPECT_FALSE (r.send (wrongKind));
    }
    // Checked once after all rows. A false result alone could also come from a command that was
    // sent and then failed.
    EXPECT_TRUE (frames().empty());
}

TEST_F (DirectCommandsTest, AStoppedPeerGivesFalseAndTheAmplifierValueIsStoredFirst)
{
    fake.stopListening (0);
    XDorvanDraskIODeviceProxy proxy (newRecord());
    IO device (&proxy);
    // The call fails, yet -33 is in the record afterwards. A caller therefore cannot read the
    // record as proof that the device took the value.
    EXPECT_FALSE (device.XsetAmpTestVolume (-33));
    EXPECT_EQ (dynamic_cast<D*> (proxy.XgetDeviceID())->XgetAmpReading (D::XAMP_TEST_VOLUME), -33);
    EXPECT_FALSE (device.XsetBluetoothPIN (true));
    EXPECT_FALSE (device.XsetAmpMicName ("Gone"));
    EXPECT_EQ (dynamic_cast<D*> (proxy.XgetDeviceID())->XgetAmpText (D::XAMP_MIC_NAME), "Gone");
}

TEST_F (DirectCommandsTest, TheFirmwareRunIsSentWithoutWaitingForAReply)
{
    // The device answers no request: a command that waited would fail. It
    // still answers keep-alives, as a live device does: the connection's
    // first keep-alive may go out before the command, and a device silent to
    // it too would have the connection closed under the command.
    fake.setMode (0, FakeDorvanFarm::Mode::requestsUnanswered);
    XKelpoDeviceProxy proxy (newRecord());
    XKelpoPhysicalDevice device (&proxy);
    // When it fails, the log says at which step.
    EXPECT_TRUE (device.XsendFirmwareRunCommand())
        << XUtility::XgetLogFile().loadFileAsString().toStdString();
    // The command returns without a reply, so the frame may still be under way and has to be
    // waited for, here up to five seconds.
    ASSERT_TRUE (nettest::waitUntil ([&] { return ! frames().empty(); }, 5000));
    // The 8 goes out in the text form, with the NUL, although it is a number. Comparing the whole
    // list also proves that nothing else was sent.
    EXPECT_EQ (frames(), (std::vector<std::string> { setStr ("/Dev/FirmwareRun", "8") }));

    XKelpoPhysicalDevice none (nullptr);
    EXPECT_FALSE (none.XsendFirmwareRunCommand());
    // A proxy of the older family is turned down in the same way as no proxy.
    XHalvorinDeviceProxy older (halvorinRecord (1, "Old"));
    XKelpoPhysicalDevice wrongKind (&older);
    EXPECT_FALSE (wrongKind.XsendFirmwareRunCommand());
}
