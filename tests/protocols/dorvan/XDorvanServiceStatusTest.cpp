/*
 * Checks the service's five status reads against a fake device, looking both at the values handed
 * back and at the exact frames the device received. Each test stores values, a failure mode or
 * canned replies in the fake, calls a read with the device's record, then compares outputs, frames
 * or log lines. The frames matter because a read asks for its numbers in one Get message and its
 * texts in a separate GetStr message, numbers first. The fixture gives each test a fresh device
 * and service, so request positions count from the start of that test.
 */
#include "DorvanServiceFixture.h"
#include <algorithm>

namespace dorvanservicestatustest
{

using namespace dorvanservice;
using nettest::LogCapture;

namespace
{
    // Drops the connection's own keep-alives, which arrive at times the test does not control and
    // would shift positions such as requests (device)[2]. The erase works on a local copy, so the
    // device's recorded frames stay complete for the next call.
    std::vector<std::string> requests (const FakeDorvanFarm& f)
    {
        auto frames = f.controlFrames (0);
        frames.erase (std::remove (frames.begin(), frames.end(), ESC + "KeepAlive " + CR), frames.end());
        return frames;
    }

    // Builds the expected numeric request: each name carries a dummy value 0 and segments are
    // separated by a semicolon. For /CPU/USB/Enable and /CPU/USB/ID this gives "Get
    // /CPU/USB/Enable:0;/CPU/USB/ID:0" between ESC and CR.
    std::string numericRequest (const std::vector<std::string>& names)
    {
        std::string f = ESC + "Get ";
        for (size_t i = 0; i < names.size(); ++i)
            f += (i > 0 ? ";" : "") + names[i] + ":0";
        return f + CR;
    }

    // The text form ends each dummy value with NUL, before the semicolon that opens the next
    // segment. Leaving the NUL out would make the comparison fail even though the names are right.
    std::string stringRequest (const std::vector<std::string>& names)
    {
        std::string f = ESC + "GetStr ";
        for (size_t i = 0; i < names.size(); ++i)
            f += (i > 0 ? ";" : "") + names[i] + ":0" + NUL;
        return f + CR;
    }

    // The test framework builds a new fixture for each test, so stored values, error modes and
    // queued replies never carry over.
    struct StatusTest : testing::Test
    {
        FakeDorvanDevice device;
        TestService t;
        // Built from the device's identity, so it must stay declared after the device; members are
        // initialised in declaration order.
        std::unique_ptr<XDorvanDeviceID> record = recordOf (device.identity());
    };

    // The order is both the order of segments in the request and the order of the twelve number
    // outputs, so entry i is checked against n[i]. Reordering the list breaks both checks.
    const std::vector<std::string> ampNumbers { "/CPU/PIREL-AMP/InStatus", "/CPU/PIREL-AMP/Out1Status", "/CPU/PIREL-AMP/Out2Status",
        "/CPU/PIREL-AMP/Out3Status", "/CPU/PIREL-AMP/Out4Status", "/CPU/PIREL-AMP/Ch1Test", "/CPU/PIREL-AMP/Ch2Test",
        "/CPU/PIREL-AMP/Ch3Test", "/CPU/PIREL-AMP/Ch4Test", "/CPU/PIREL-AMP/TestTone", "/CPU/PIREL-AMP/TestVol",
        "/CPU/PIREL-AMP/StartTest" };
    // Ordered like the five text outputs, starting with the microphone name.
    const std::vector<std::string> ampTexts { "/CPU/PIREL-AMP/MicName", "/CPU/PIREL-AMP/Ch1Name", "/CPU/PIREL-AMP/Ch2Name",
        "/CPU/PIREL-AMP/Ch3Name", "/CPU/PIREL-AMP/Ch4Name" };
    // This is request order, which differs from output order here: the temperature is asked for
    // seventh but comes back as the first output.
    const std::vector<std::string> resources { "/CPU/PMDA/Used/1", "/CPU/PMDA/Used/2", "/CPU/DMDA/Used/1", "/CPU/DMDA/Used/2",
        "/CPU/ExtMem/Used/1", "/CPU/ExtMem/Used/2", "/CPU/Temperature", "/CPU/DspErr/Write" };
}

TEST_F (StatusTest, everyOutputIsFilledFromTheDevice)
{
    // Distinct values, 100 to 111, make two swapped outputs show up as a mismatch.
    for (size_t i = 0; i < ampNumbers.size(); ++i)
        device.setValue (0, ampNumbers[i], std::to_string (100 + i));
    for (size_t i = 0; i < ampTexts.size(); ++i)
        device.setValue (0, ampTexts[i], "name" + std::to_string (i));
    juce::String t1, t2, t3, t4, t5;
    juce::int32 n[12] {};
    ASSERT_TRUE (t.service.XreadDeviceAmpInfo (record.get(), t1, t2, t3, t4, t5, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7],
                                               n[8], n[9], n[10], n[11]));
    EXPECT_EQ ((std::vector<juce::String> { t1, t2, t3, t4, t5 }), (std::vector<juce::String> { "name0", "name1", "name2", "name3", "name4" }));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (n[i], 100 + i) << ampNumbers[(size_t) i];
    // Compares the whole list, so an extra, missing or reversed request fails as well.
    EXPECT_EQ (requests (device), (std::vector<std::string> { numericRequest (ampNumbers), stringRequest (ampTexts) }));

    device.setValue (0, "/CPU/USB/Enable", "1");
    device.setValue (0, "/CPU/USB/ID", "77");
    device.setValue (0, "/CPU/USB/Name", "usb");
    bool usb = false;
    juce::String usbName;
    juce::int32 usbID = 0;
    ASSERT_TRUE (t.service.XreadDeviceUSBInfo (record.get(), usb, usbName, usbID));
    EXPECT_TRUE (usb);
    EXPECT_EQ (usbName, "usb");
    EXPECT_EQ (usbID, 77);
    // Requests add up through the test: two from the amplifier read and two from this one. The
    // indexes below continue that count, so a new read inserted earlier would shift them all.
    EXPECT_EQ (requests (device).size(), 4u);
    EXPECT_EQ (requests (device)[2], numericRequest ({ "/CPU/USB/Enable", "/CPU/USB/ID" }));
    EXPECT_EQ (requests (device)[3], stringRequest ({ "/CPU/USB/Name" }));

    for (auto [path, value] : std::vector<std::pair<std::string, std::string>> { { "/CPU/BT/Enable", "1" }, { "/CPU/BT/Pairing", "0" },
             { "/CPU/BT/LED", "1" }, { "/CPU/BT/ConnectionMode", "3" }, { "/CPU/BT/SupportedProfile", "4" }, { "/CPU/BT/PIN", "1" },
             { "/CPU/BT/BroadcastName", "bt" }, { "/CPU/BT/PinCode", "1234" } })
        device.setValue (0, path, value);
    // Each flag starts as the opposite of what the device holds, so an output the read leaves
    // untouched is noticed.
    bool en = false, pairing = true, led = false, pin = false;
    juce::String bname, code;
    juce::int32 mode = 0, profile = 0;
    ASSERT_TRUE (t.service.XreadDeviceBluetoothInfo (record.get(), en, bname, pairing, led, mode, profile, pin, code));
    EXPECT_TRUE (en);
    EXPECT_FALSE (pairing);
    EXPECT_TRUE (led);
    EXPECT_EQ (mode, 3);
    EXPECT_EQ (profile, 4);
    EXPECT_TRUE (pin);
    EXPECT_EQ (bname, "bt");
    EXPECT_EQ (code, "1234");
    EXPECT_EQ (requests (device)[4], numericRequest ({ "/CPU/BT/Enable", "/CPU/BT/Pairing", "/CPU/BT/LED", "/CPU/BT/ConnectionMode",
                                                       "/CPU/BT/SupportedProfile", "/CPU/BT/PIN" }));
    EXPECT_EQ (requests (device)[5], stringRequest ({ "/CPU/BT/BroadcastName", "/CPU/BT/PinCode" }));

    // Values run from 10 to 80 in request order. The temperature, at index 6, gets 70 and must
    // arrive in r[0], while the first list entry, 10, lands in r[1].
    for (size_t i = 0; i < resources.size(); ++i)
        device.setValue (0, resources[i], std::to_string (10 * (i + 1)));
    juce::int32 r[8] {};
    ASSERT_TRUE (t.service.XreadDeviceResourceInfo (record.get(), r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]));
    // Outputs: temperature, PMDA 1, DMDA 1, ExtMem 1, PMDA 2, DMDA 2, ExtMem 2, write errors.
    EXPECT_EQ (std::vector<int> (r, r + 8), (std::vector<int> { 70, 10, 30, 50, 20, 40, 60, 80 }));
    // All eight values are numbers, so this read takes a single message and the next one starts at
    // index 7.
    EXPECT_EQ (requests (device)[6], numericRequest (resources));

    device.setValue (0, "/Dev/ProjectID", "P1");
    device.setValue (0, "/Dev/Netlist/Hash", "abc");
    device.setValue (0, "/Dev/Netlist/Size", "1024");
    device.setValue (0, "/Dev/Schematic/Hash", "def");
    device.setValue (0, "/Dev/Schematic/Size", "2048");
    juce::String project, nh, sh;
    juce::int32 ns = 0, ss = 0;
    ASSERT_TRUE (t.service.XreadDeviceConfigInfo (record.get(), project, nh, ns, sh, ss));
    EXPECT_EQ (project, "P1");
    EXPECT_EQ (nh, "abc");
    EXPECT_EQ (ns, 1024);
    EXPECT_EQ (sh, "def");
    EXPECT_EQ (ss, 2048);
    // The two sizes are returned as integers but travel in the text message along with the hashes,
    // so this read has no numeric request.
    EXPECT_EQ (requests (device)[7], stringRequest ({ "/Dev/ProjectID", "/Dev/Netlist/Hash", "/Dev/Netlist/Size",
                                                      "/Dev/Schematic/Hash", "/Dev/Schematic/Size" }));
}

// Stores the same text behind a number and behind a flag to show that they convert by different
// rules. A number takes the leading integer, so "45.7" gives 45 and "abc" gives 0. A flag is true
// just for the exact text "1": "01" reads as the number 1 but as false.
TEST_F (StatusTest, valuesAreConverted)
{
    struct Case { std::string value; juce::int32 number; bool flag; };
    const Case cases[] = { { "45.7", 45, false }, { "-3", -3, false }, { "abc", 0, false }, { "true", 0, false },
                           { "01", 1, false }, { "1", 1, true } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.value);
        device.setValue (0, "/CPU/Temperature", k.value);
        device.setValue (0, "/CPU/USB/Enable", k.value);
        juce::int32 r[8] {};
        ASSERT_TRUE (t.service.XreadDeviceResourceInfo (record.get(), r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]));
        EXPECT_EQ (r[0], k.number);
        // Starting from the opposite of the expected flag proves that the read wrote it.
        bool usb = ! k.flag;
        juce::String name;
        juce::int32 id = 0;
        ASSERT_TRUE (t.service.XreadDeviceUSBInfo (record.get(), usb, name, id));
        EXPECT_EQ (usb, k.flag);
    }
}

// Covers two ways to fail: a record of another device family, refused before anything is sent, and
// a device in error mode, where the exchange itself fails. Each read goes through both, and the
// two leave different log lines.
TEST_F (StatusTest, failures)
{
    LogCapture log;
    XHalvorinDeviceID other;
    // The preset "x" and 5 show that outputs are cleared even when the read is refused, so a
    // caller does not keep old values after a failure.
    juce::String project = "x", nh, sh;
    juce::int32 ns = 5, ss = 0;
    EXPECT_FALSE (t.service.XreadDeviceConfigInfo (&other, project, nh, ns, sh, ss));
    EXPECT_EQ (project, "");
    EXPECT_EQ (ns, 0);
    EXPECT_TRUE (requests (device).empty());

    bool b = false;
    juce::String s1, s2, s3, s4, s5;
    juce::int32 n[12] {};
    EXPECT_FALSE (t.service.XreadDeviceAmpInfo (&other, s1, s2, s3, s4, s5, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11]));
    EXPECT_FALSE (t.service.XreadDeviceUSBInfo (&other, b, s1, n[0]));
    EXPECT_FALSE (t.service.XreadDeviceBluetoothInfo (&other, b, s1, b, b, n[0], n[1], b, s2));
    EXPECT_FALSE (t.service.XreadDeviceResourceInfo (&other, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]));

    device.setMode (0, FakeDorvanFarm::Mode::error);
    EXPECT_FALSE (t.service.XreadDeviceAmpInfo (record.get(), s1, s2, s3, s4, s5, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11]));
    EXPECT_FALSE (t.service.XreadDeviceUSBInfo (record.get(), b, s1, n[0]));
    EXPECT_FALSE (t.service.XreadDeviceBluetoothInfo (record.get(), b, s1, b, b, n[0], n[1], b, s2));
    EXPECT_FALSE (t.service.XreadDeviceResourceInfo (record.get(), n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]));
    EXPECT_FALSE (t.service.XreadDeviceConfigInfo (record.get(), s1, s2, n[0], s3, n[1]));
    // One log covers both halves, so a count of exactly one means that the refusal and the failed
    // exchange were each logged once per read, under that read's own name.
    for (const std::string op : { "XreadDeviceAmpInfo", "XreadDeviceUSBInfo", "XreadDeviceBluetoothInfo", "XreadDeviceResourceInfo",
                                  "XreadDeviceConfigInfo" })
    {
        EXPECT_EQ (log.count (1, "XDorvanService::" + op + ": Null device to send to! Operation aborted!"), 1) << op;
        EXPECT_EQ (log.count (1, "XDorvanService->" + op + ": Error writing TCP message to remote. Checking whether need to retry..."), 1) << op;
    }
}

// The numeric reply succeeds and the text reply is an error. The read returns false, yet the flag
// and the ID from the first reply stay filled, while the name is cleared. A false result therefore
// does not mean that all outputs are empty.
TEST_F (StatusTest, theSecondMessageFailingKeepsTheFirstReply)
{
    LogCapture log;
    device.queueReplies (0, { ESC + "Ok /CPU/USB/Enable:1;/CPU/USB/ID:9" + CR, ESC + "Error /Int/Error:5" + CR });
    bool usb = false;
    juce::String name = "old";
    juce::int32 id = 0;
    EXPECT_FALSE (t.service.XreadDeviceUSBInfo (record.get(), usb, name, id));
    EXPECT_TRUE (usb);
    EXPECT_EQ (id, 9);
    EXPECT_EQ (name, "");
    EXPECT_EQ (log.count (1, "XDorvanService->XreadDeviceUSBInfo: Error writing TCP message to remote. Checking whether need to retry..."), 1);
}

TEST_F (StatusTest, repliesInAnyOrderWithExtrasRepeatsOrNothing)
{
    // The first reply serves the resource read, the two empty ones the numeric and the text
    // message of the USB read. Values are matched by name: the unasked path is ignored, the
    // repeated temperature ends at its last value, 4, and names without a reply give 0.
    device.queueReplies (0, { ESC + "Ok /CPU/Temperature:1;/CPU/Unasked:5;/CPU/DspErr/Write:2;/CPU/PMDA/Used/1:3;/CPU/Temperature:4" + CR,
                              ESC + "Ok " + CR, ESC + "Ok " + CR });
    juce::int32 r[8] {};
    ASSERT_TRUE (t.service.XreadDeviceResourceInfo (record.get(), r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]));
    EXPECT_EQ (std::vector<int> (r, r + 8), (std::vector<int> { 4, 3, 0, 0, 0, 0, 0, 2 }));

    // "Ok" without segments: true and every output empty.
    bool usb = true;
    juce::String name = "old";
    juce::int32 id = 7;
    ASSERT_TRUE (t.service.XreadDeviceUSBInfo (record.get(), usb, name, id));
    EXPECT_FALSE (usb);
    EXPECT_EQ (name, "");
    EXPECT_EQ (id, 0);
}

// The code must reach the caller but none of the captured log lines. Checking the returned value
// first matters, since the loop would also pass if the code had never been received.
TEST_F (StatusTest, aBluetoothPinCodeNeverReachesTheLog)
{
    LogCapture log (4);
    device.setValue (0, "/CPU/BT/PinCode", "98765");
    bool b = false;
    juce::String name, code;
    juce::int32 a = 0, c = 0;
    ASSERT_TRUE (t.service.XreadDeviceBluetoothInfo (record.get(), b, name, b, b, a, c, b, code));
    EXPECT_EQ (code, "98765");
    for (auto& line : log.lines())
        EXPECT_EQ (line.find ("98765"), std::string::npos) << line;
}

} // namespace dorvanservicestatustest
