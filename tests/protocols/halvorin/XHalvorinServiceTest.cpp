/*
 * Exercises XHalvorinService against a fake device on loopback, and ends with the fake's own TCP
 * answers and the service's message filter. Frames reach the service in two ways: handed straight
 * to XhandleUDPFrame, where the return value and listener calls can be checked at once, or sent
 * through real sockets, where a test has to wait for the listener or the fake. What the service
 * sends is read back from the fake's list of received frames, by byte position. Two things are
 * shared by the whole process, the local interface of XHalvorinMessage and the address list in the
 * system settings, so a test that changes them must put them back. Tests that start a service end
 * it through stop(), and counts that must not grow any more are checked after that call.
 */
#include "HalvorinTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "net/NetTestFixtures.h"
#include "net/XTCPClient.h"
#include "net/XUDPClient.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "protocols/halvorin/XHalvorinDSPMessages.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "support/fakes/FakeHalvorinDevice.h"
#include "support/net/RecordingUdpPeer.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace halvorintest;
using C = XHalvorinCPUCommands;

namespace
{
    // Every listener call, as text, in order.
    class RecordingListener : public XHalvorinDeviceServiceListener, public XHalvorinDSPServiceListener
    {
    public:
        // The name becomes the prefix of each recorded call, so two listeners in one test can be
        // told apart: "A:heartbeat ..." and "B:heartbeat ...".
        explicit RecordingListener (std::string name = "L") : name (std::move (name)) {}

        // The id is printed in hex without leading zeros, so 00-1B-2C-00-00-09 reads 1b2c000009,
        // while the status is decimal: 0x0102 reads 258.
        void XDeviceHeartBeatReceived (juce::uint64 id, juce::uint16 status) override { add ("heartbeat " + hex (id) + " " + std::to_string (status)); }
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override { add ("progress"); }
        void XDeviceInfoReceived (juce::uint64 id, XHalvorinDeviceID& device, bool alwaysTrue) override
        {
            // The flag leaves a trace only when it is false, which keeps the expected texts short.
            add ("info " + hex (id) + " " + device.XgetName().toStdString() + " " + device.XgetModelName().toStdString() + " "
                 + device.XgetVersion().toStdString() + " " + device.XgetIPAddressText().toStdString() + (alwaysTrue ? "" : " false"));
        }
        void XDeviceCurrentValueChanged (juce::uint64 id) override { add ("values changed " + hex (id)); }
        void XDeviceOnlineCheckRequested (juce::uint64 id) override { add ("online check " + hex (id)); }
        void XPCPanelConfigReceived() override { add ("panel config"); }
        void XPCControlFirmwareReceived() override { add ("control firmware"); }
        void XPCActionReceived (bool) override { add ("action"); }
        void XDeviceUDPTestResponseReceived (juce::uint64 id) override { add ("udp test " + hex (id)); }

        // Everything needed from p is turned into text during the call; the pointer itself is not
        // kept.
        void XDSPHalvorinDataUpdated (juce::uint64 id, XDSPParameterID* p, juce::int32 value) override
        {
            add ("dsp " + hex (id) + " " + p->XgetModuleName().toStdString() + "/" + std::to_string (p->XgetChannelID())
                 + "=" + std::to_string (value));
        }
        // The answer goes back through result, and the question is recorded as a call of its own.
        // A test that compares the whole of calls() therefore also notices whether the service
        // asked.
        void XhasDeviceDSPProxies (juce::uint64, bool& result) override { result = hasProxies; add ("has proxies?"); }

        // Returns a copy taken under the lock, so a caller can walk through it while a network
        // thread goes on adding calls.
        std::vector<std::string> calls() const
        {
            std::lock_guard<std::mutex> l (lock);
            return recorded;
        }
        // Counts by prefix: rfind with position 0 can match at the start of the text and nowhere
        // else. End a prefix after a separator where numbers vary, since "M/1" would also count
        // "M/10=10" but "M/1=1" does not.
        size_t count (const std::string& prefix) const
        {
            size_t n = 0;
            for (auto& c : calls())
                n += c.rfind (prefix, 0) == 0 ? 1 : 0;
            return n;
        }
        // Ends with the event; the bound only keeps a failing test from hanging,
        // generous for sanitizer builds on a loaded machine.
        bool waitFor (const std::string& prefix, size_t n, int timeoutMs = 120000) const
        {
            // Satisfied by n or more calls. A test that needs an exact number has to check count()
            // afterwards.
            return nettest::waitUntil ([&] { return count (prefix) >= n; }, timeoutMs);
        }

        // Atomic because the test changes it while a callback may read it from another thread.
        std::atomic<bool> hasProxies { true };

    private:
        static std::string hex (juce::uint64 id) { return juce::String::toHexString ((juce::int64) id).toStdString(); }
        void add (std::string call)
        {
            std::lock_guard<std::mutex> l (lock);
            recorded.push_back (name + ":" + call);
        }
        std::string name;
        // Mutable so that the const readers can lock it too.
        mutable std::mutex lock;
        std::vector<std::string> recorded;
    };

    // A service on 127.0.0.1 whose devices are the fake's.
    XHalvorinService::XEndpoints endpointsFor (const FakeHalvorinDevice& fake, int dspPort = 0)
    {
        // Port 0 lets the system choose a free port, so tests can't collide with each other; the
        // real numbers must be read from the service once it has started. A nonzero dspPort is for
        // provoking a bind failure.
        XHalvorinService::XEndpoints e;
        e.bindAddress = nettest::kLoopback;
        e.mainPort = 0;
        e.dspPort = dspPort;
        e.thirdPort = 0;
        e.deviceUDPPort = fake.udpPort();
        e.deviceTCPPort = fake.tcpPort();
        // Broadcasts go to loopback as well, so they end at the fake and don't reach the machine's
        // network.
        e.broadcastAddress = nettest::kLoopback;
        return e;
    }

    // The local interface list of the settings for the life of the object.
    class Interfaces
    {
    public:
        // The old list is saved in the initialiser, before the body replaces it. Restoring in the
        // destructor also covers a test that returns early from a failed ASSERT.
        explicit Interfaces (juce::StringArray list)
            : saved (XSystemSettings::XgetSystemSettings().localAddresses.get())
        {
            XSystemSettings::XgetSystemSettings().localAddresses.set (std::move (list));
        }
        ~Interfaces() { XSystemSettings::XgetSystemSettings().localAddresses.set (saved); }

    private:
        juce::StringArray saved;
    };

    // A CPU frame from a device.
    Bytes cpuFrame (const char* source, juce::uint16 command, juce::uint16 sequence = 0, juce::uint8 result = 0)
    {
        // The order matters: the device's address is copied in after XloadMACAddresses, which
        // would otherwise overwrite it, and length and checksum come last so that they describe
        // the finished bytes.
        XHalvorinCPUCommandMessage m;
        initOwn (m);
        m.XloadCommand (command, 0, sequence);
        m.XloadResultCode (result);
        m.XloadMACAddresses (mac ("FF-FF-FF-FF-FF-FF"));
        std::memcpy (m.XgetSourceMACAddress(), mac (source), 6);
        m.XupdateMessageLengthAndCRC();
        return frameOf (m);
    }

    // Gives each test a system identity and the one correct way to bring a service up and down.
    class HalvorinServiceTest : public nettest::ThreadCountFixture
    {
    protected:
        void SetUp() override
        {
            ThreadCountFixture::SetUp();
            juce::uint8 own[6];
            // This address is what the tests expect as source in the service's answers, and a
            // frame carrying it as source counts as the service's own echo.
            XUtility::XparseMACAddress ("00-1B-2C-AA-BB-CC", own);
            system.XsetMACAddress (own);
            system.XsetDeviceID (XUtility::XmacAddressToUInt64 (own));
            system.XsetName ("Console");
            system.XsetPassword ("c0nsolePW");
        }

        // Clients are set up before the servers, and the fake learns the main port last because it
        // is not known until the bind. The service's own thread is not started here; tests that
        // need it call startThread() themselves, and frames are received without it.
        std::unique_ptr<XHalvorinService> start (FakeHalvorinDevice& fake, int dspPort = 0)
        {
            auto s = std::make_unique<XHalvorinService> (endpointsFor (fake, dspPort));
            s->XinitializeNetworkClients();
            juce::Array<int> failed;
            EXPECT_TRUE (s->XstartNetwork (&system, failed));
            fake.setServicePort (s->XgetMainPort());
            return s;
        }

        // Takes the pointer by reference and leaves it null. The servers stop first, then the
        // thread gets up to 10 seconds to end, and the clients go after it so that a last send by
        // the thread still finds them.
        static void stop (std::unique_ptr<XHalvorinService>& s)
        {
            s->XstopNetwork();
            XThreadStop::XstopBounded (*s, 10000);
            s->XstopNetworkClients();
            s.reset();
        }

        // Its address becomes the process-wide local interface while a service runs, so it has to
        // outlive the service. As a fixture member it does.
        XHalvorinDeviceID system;
    };
}

TEST_F (HalvorinServiceTest, StartRunsThreeServersAndStopLeavesNoThread)
{
    {
        // The inner block destroys the fake and the occupying socket before everythingStopped()
        // looks for leftovers.
        FakeHalvorinDevice fake;
        // Port taken by another socket.
        nettest::RecordingUdpPeer taken;
        // Just the DSP port is taken; the other two stay 0, so exactly one of the three servers
        // can fail.
        auto s = std::make_unique<XHalvorinService> (endpointsFor (fake, taken.port()));
        s->XinitializeNetworkClients();
        EXPECT_TRUE (s->XhasNetworkClients());
        // Filled beforehand to prove that XstartNetwork replaces the list: the 1 and 2 must be
        // gone and the taken port the sole entry.
        juce::Array<int> failed { 1, 2 };
        EXPECT_FALSE (s->XstartNetwork (&system, failed));
        EXPECT_EQ (failed, juce::Array<int> { taken.port() });
        // One failed server does not hold back the others: main and third port are bound, and the
        // DSP port reads 0.
        EXPECT_NE (s->XgetMainPort(), 0);
        EXPECT_EQ (s->XgetDSPPort(), 0);
        EXPECT_NE (s->XgetThirdPort(), 0);
        // The local interface is set even though the start reported failure, so stop() is needed
        // in this case too.
        EXPECT_EQ (XHalvorinMessage::XgetLocalInterface(), &system);
        s->startThread();
        EXPECT_EQ (s->getThreadName(), "Halvorin Network Service");
        EXPECT_FALSE (s->XisHeartBeatEnabled());
        stop (s);
    }
    EXPECT_TRUE (everythingStopped());
    {
        FakeHalvorinDevice fake;
        auto s = start (fake);
        s->startThread();
        EXPECT_NE (s->XgetDSPPort(), 0);
        EXPECT_NE (s->XgetMainPort(), s->XgetThirdPort());
        // Nothing goes out unasked: a request made afterwards is the first frame the devices see.
        fake.addDevice ("00-1B-2C-00-00-01", "One");
        // If starting had sent anything, that frame would be first in the list and byte 20, the
        // low byte of the command, would not be 0x0E.
        ASSERT_TRUE (s->XsendDeviceInfoRequest());
        ASSERT_TRUE (fake.waitForFrames (1));
        EXPECT_EQ (fake.received()[0].bytes[20], 0x0E);
        stop (s);
        EXPECT_EQ (XHalvorinMessage::XgetLocalInterface(), nullptr);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (HalvorinServiceTest, CPUHandlerTable)
{
    nettest::LogCapture log;
    FakeHalvorinDevice fake;
    auto s = start (fake);
    RecordingListener first ("A"), second ("B");
    s->XaddDeviceServiceListener (&first);
    s->XaddDeviceServiceListener (&second);
    // A second registration of A must change nothing; otherwise the call counts of the rows below
    // would be too high.
    s->XaddDeviceServiceListener (&first);   // once only

    const char* device = "00-1B-2C-00-00-09";
    // resultByte is the result code carried inside the frame, result is what XhandleUDPFrame
    // returns for it, and calls are the expected calls of both listeners together.
    struct Row { juce::uint16 command; juce::uint16 sequence; juce::uint8 resultByte; int result; std::vector<std::string> calls; };
    // The heartbeat's status comes from the sequence field: 0x0102 arrives as 258. The last two
    // rows are the refusals: unknown command 0x0050 gives 131, and a heartbeat with result code 20
    // gives 128 and reaches no listener.
    const std::vector<Row> rows {
        { 0x0032, 0, 0, 0, {} },
        { 0x8001, 0, 0, 0, {} },
        { 0x8032, 0, 0, 0, {} },
        { 0x8000, 0x0102, 0, 0, { "B:heartbeat 1b2c000009 258", "A:heartbeat 1b2c000009 258" } },
        { 0x8002, 0, 0, 0, { "B:values changed 1b2c000009", "A:values changed 1b2c000009" } },
        { 0x8035, 0, 0, 0, { "B:online check 1b2c000009", "A:online check 1b2c000009" } },
        { 0x8037, 0, 0, 0, { "B:udp test 1b2c000009", "A:udp test 1b2c000009" } },
        { 0x0050, 0, 0, 131, {} },
        { 0x8000, 7, 20, 128, {} },
    };
    // Running total of both listeners, so that the difference after each frame is the number of
    // calls that one frame caused.
    size_t before = 0;
    for (const auto& row : rows)
    {
        auto frame = cpuFrame (device, row.command, row.sequence, row.resultByte);
        EXPECT_EQ (s->XhandleUDPFrame (frame.data(), (int) frame.size()), row.result) << std::hex << row.command;
        EXPECT_EQ (first.calls().size() + second.calls().size() - before, row.calls.size()) << std::hex << row.command;
        before = first.calls().size() + second.calls().size();
    }
    // Order: last registered first.
    EXPECT_EQ (first.calls()[0], "A:heartbeat 1b2c000009 258");
    // The command is logged in hex, padded with blanks to four places, hence the gap in "0x  50".
    EXPECT_EQ (log.count (1, "XHalvorinService->xhandleUDPCPUMessage: Unexpected CPU command received :0x  50"), 1);

    // 0x000E is answered with the system's information, 0x0037 with 0x8037.
    auto request = cpuFrame (device, 0x000E);
    EXPECT_EQ (s->XhandleUDPFrame (request.data(), (int) request.size()), 0);
    auto test = cpuFrame (device, 0x0037);
    EXPECT_EQ (s->XhandleUDPFrame (test.data(), (int) test.size()), 0);
    // The information goes out as every broadcast does with no interface
    // listed: through the default connection, twice.
    ASSERT_TRUE (fake.waitForFrames (3));
    const auto frames = fake.received();
    for (int i = 0; i < 2; ++i)
    {
        // Full size of a device information frame. The cut frames in other tests are measured
        // against this.
        EXPECT_EQ (frames[(size_t) i].bytes.size(), 1050u);
        EXPECT_TRUE (frames[(size_t) i].checksumOk);
        // Bytes 5 to 10 are the source address and 11 to 16 the destination, here the system's own
        // address and the broadcast address.
        EXPECT_EQ (Bytes (frames[(size_t) i].bytes.begin() + 5, frames[(size_t) i].bytes.begin() + 17), hex ("00 1B 2C AA BB CC FF FF FF FF FF FF"));
        // The command sits in bytes 19 and 20, high byte first. An answer is the request's command
        // with the top bit set: 0x000E becomes 0x800E, and 0x0037 becomes 0x8037.
        EXPECT_EQ (Bytes (frames[(size_t) i].bytes.begin() + 19, frames[(size_t) i].bytes.begin() + 21), hex ("80 0E"));
    }
    EXPECT_EQ (Bytes (frames[2].bytes.begin() + 19, frames[2].bytes.begin() + 21), hex ("80 37"));

    // A frame from our own interface: no answer, no result.
    auto echo = cpuFrame ("00-1B-2C-AA-BB-CC", 0x000E);
    EXPECT_EQ (s->XhandleUDPFrame (echo.data(), (int) echo.size()), XHalvorinService::XRESULT_NONE);
    stop (s);
    // Two information frames and one test answer; a reply to the echoed 0x000E would have made it
    // more.
    EXPECT_EQ (fake.received().size(), 3u);
}

TEST_F (HalvorinServiceTest, DeviceInformationFromTheSenderOrAnotherDevice)
{
    nettest::LogCapture log;
    FakeHalvorinDevice fake;
    fake.addDevice ("00-1B-2C-00-00-05", "Hall", "127.0.0.5");
    auto s = start (fake);
    RecordingListener listener;
    s->XaddDeviceServiceListener (&listener);

    XHalvorinCPUDeviceInfoMessage info;
    initOwn (info);
    info.XloadCommand (C::XDEVICE_INFO_REPLY, 0, 0);
    XHalvorinDeviceID record;
    juce::uint8 m[6];
    XUtility::XparseMACAddress ("00-1B-2C-00-00-05", m);
    record.XsetMACAddress (m);
    record.XsetName ("Hall");
    info.XloadDeviceInfo (record);
    // Without a device the message gets no particular destination. The sender's address is written
    // over the source afterwards, so it matches the address inside the record, which the service
    // compares.
    info.XloadMACAddresses (nullptr);
    std::memcpy (info.XgetSourceMACAddress(), m, 6);
    info.XupdateMessageLengthAndCRC();
    auto good = frameOf (info);
    EXPECT_EQ (s->XhandleUDPFrame (good.data(), (int) good.size()), 0);
    EXPECT_EQ (listener.count ("L:info 1b2c000005 Hall"), 1u);

    auto other = good;
    // Byte 10 is the last byte of the source address, so the sender changes while the record
    // inside still names ...05.
    other[10] = 0x06;   // sent by ...06, naming ...05
    EXPECT_EQ (s->XhandleUDPFrame (other.data(), (int) other.size()), 129);
    // The id in the log line is the sender's, in decimal, not the one from the record.
    EXPECT_EQ (log.count (1, "XHalvorinService->xhandleUDPCPUMessage: Received invalid Device Info Message : id="
                                 + std::to_string (0x001B2C000006ull) + " Not match with Device Info Data! Skipping Device Info"), 1);
    EXPECT_EQ (listener.count ("L:info"), 1u);

    // Too short for device information: dropped, not read past.
    nettest::LogCapture debug (4);
    // 300 bytes reach past the command, so the frame is still recognised as device information,
    // but its record is incomplete.
    Bytes cut (good.begin(), good.begin() + 300);
    EXPECT_EQ (s->XhandleUDPFrame (cut.data(), (int) cut.size()), XHalvorinService::XRESULT_NONE);
    EXPECT_EQ (debug.countStartingWith ("XHalvorinService->XudpMessageHandler: Device information frame of 300 bytes"), 1);
    stop (s);
}

TEST_F (HalvorinServiceTest, PayloadTypesOfDSPValues)
{
    FakeHalvorinDevice fake;
    auto s = start (fake);
    RecordingListener listener;
    s->XaddDSPServiceListener (&listener);
    // The fourth argument is the channel, which returns as the 1 in "GAIN_1/1"; the loop below
    // varies the same argument.
    const auto gain = parameter ("GAIN_1", 3, 12, 1, 0, 2);
    const char* device = "00-1B-2C-00-00-03";

    XHalvorinDSPWriteMessage single;
    initOwn (single);
    single.XloadParameterValue (gain.get(), -600);
    single.XloadMACAddresses (nullptr);
    std::memcpy (single.XgetSourceMACAddress(), mac (device), 6);
    single.XupdateMessageLengthAndCRC();
    auto frame = frameOf (single);
    EXPECT_EQ (s->XhandleUDPFrame (frame.data(), (int) frame.size()), 0);
    // The whole list is compared, and "has proxies?" is not in it: a single value is reported
    // without asking first.
    EXPECT_EQ (listener.calls(), std::vector<std::string> { "L:dsp 1b2c000003 GAIN_1/1=-600" });

    // Multi: 100 announced, 70 carried.
    std::vector<std::unique_ptr<XDSPBernowParameterID>> ids;
    XHalvorinDSPMultiWriteMessage multi;
    initOwn (multi);
    multi.XloadParameterCount (70);
    for (int i = 0; i < 70; ++i)
    {
        ids.push_back (parameter ("M", 1, 1, (juce::uint8) i, 0, 0));
        multi.XloadParameterValue (i, ids.back().get(), i);
    }
    multi.XloadMACAddresses (nullptr);
    std::memcpy (multi.XgetSourceMACAddress(), mac (device), 6);
    multi.XupdateMessageLengthAndCRC();
    auto multiFrame = frameOf (multi);
    // Bytes 19 and 20 hold the number of values, high byte first. They now say 100 while 70
    // follow, so the handler has to go by the frame's real size.
    multiFrame[19] = 0;
    multiFrame[20] = 100;

    listener.hasProxies = false;
    auto copy = multiFrame;
    EXPECT_EQ (s->XhandleUDPFrame (copy.data(), (int) copy.size()), 0);
    // The one call is still the single value from above.
    EXPECT_EQ (listener.count ("L:dsp"), 1u) << "no proxies: nothing reported";

    listener.hasProxies = true;
    // A fresh copy for each pass, so nothing the handler may do to its buffer carries over into
    // the next one.
    copy = multiFrame;
    EXPECT_EQ (s->XhandleUDPFrame (copy.data(), (int) copy.size()), 0);
    // One from the single value plus the 70 carried here; the 30 that were merely announced add
    // nothing.
    EXPECT_EQ (listener.count ("L:dsp"), 71u);
    // Channel and value are both i, so a value read from a neighbouring entry would show up as a
    // mismatch.
    for (int i = 0; i < 70; ++i)
        EXPECT_EQ (listener.count ("L:dsp 1b2c000003 M/" + std::to_string (i) + "=" + std::to_string (i)), 1u) << i;

    // Three carried, 100 announced: the three present, no more.
    Bytes shortMulti (multiFrame.begin(), multiFrame.begin() + 21 + 3 * 18);
    // The values start at byte 21 and take 18 bytes each, so three of them end at 21 + 54 = 75,
    // and this is the closing byte behind them. The total rises from 71 to 74.
    shortMulti.push_back (0x05);
    EXPECT_EQ (s->XhandleUDPFrame (shortMulti.data(), (int) shortMulti.size()), 0);
    EXPECT_EQ (listener.count ("L:dsp"), 74u);

    // Type 3 does nothing, others are unknown.
    auto pc = cpuFrame (device, 0x8200);
    // Byte 17 is the payload type. The frame was built as a CPU frame and is turned into another
    // kind just by changing it.
    pc[17] = 3;
    EXPECT_EQ (s->XhandleUDPFrame (pc.data(), (int) pc.size()), 0);
    pc[17] = 7;
    // 130 stands for an unknown payload type, as distinct from 131 for an unknown command within a
    // CPU frame.
    EXPECT_EQ (s->XhandleUDPFrame (pc.data(), (int) pc.size()), 130);
    EXPECT_EQ (listener.count ("L:dsp"), 74u);

    // A PC data frame without its CPU words: handled, nothing read past its 20 bytes.
    Bytes bare = hex ("04 00 12 00 02 00 1B 2C 00 00 03 FF FF FF FF FF FF 03 00 05");
    // The closing byte sits at position 19, where the command would begin, so a handler that reads
    // the command unchecked would run past the end.
    EXPECT_EQ (s->XhandleUDPFrame (bare.data(), (int) bare.size()), 0);

    // A DSP value frame too short for its value is dropped.
    Bytes cut (frame.begin(), frame.begin() + 34);
    // A complete frame with one value has 38 bytes, so at 34 the entry that starts at byte 19 is
    // cut off before its end.
    EXPECT_EQ (s->XhandleUDPFrame (cut.data(), (int) cut.size()), XHalvorinService::XRESULT_NONE);
    EXPECT_EQ (listener.count ("L:dsp"), 74u);
    stop (s);
}

TEST_F (HalvorinServiceTest, DSPPortTakesValuesOnlyFromDevicesWithProxies)
{
    FakeHalvorinDevice fake;
    const int known = fake.addDevice ("00-1B-2C-00-00-01", "Known");
    const int unknown = fake.addDevice ("00-1B-2C-00-00-02", "Unknown");
    auto s = start (fake);
    RecordingListener listener;
    s->XaddDSPServiceListener (&listener);
    s->XaddDSPDevice (fake.deviceID (known));
    EXPECT_TRUE (s->XhasDSPDevice (fake.deviceID (known)));
    const auto gain = parameter ("GAIN_1", 3, 12, 1, 0, 2);

    // Each push carries a different number, so the texts show which one came through. Value 1
    // comes from an unregistered device on the DSP port and must vanish; value 3 comes from the
    // same device on the main port, where registration isn't required.
    ASSERT_TRUE (fake.pushDSPValue (unknown, *gain, 1, s->XgetDSPPort()));
    ASSERT_TRUE (fake.pushDSPValue (known, *gain, 2, s->XgetDSPPort()));
    ASSERT_TRUE (fake.pushDSPValue (unknown, *gain, 3, s->XgetMainPort()));
    ASSERT_TRUE (listener.waitFor ("L:dsp", 2));
    EXPECT_EQ (listener.count ("L:dsp 1b2c000001 GAIN_1/1=2"), 1u);
    EXPECT_EQ (listener.count ("L:dsp 1b2c000002 GAIN_1/1=3"), 1u);

    // Swaps the registrations while the servers run: from here on 4 must be dropped and 5
    // reported, so the filter has to use the current list and not one from the start.
    s->XremoveDSPDevice (fake.deviceID (known));
    s->XaddDSPDevice (fake.deviceID (unknown));
    ASSERT_TRUE (fake.pushDSPValue (known, *gain, 4, s->XgetDSPPort()));
    ASSERT_TRUE (fake.pushDSPValue (unknown, *gain, 5, s->XgetDSPPort()));
    ASSERT_TRUE (listener.waitFor ("L:dsp", 3));
    // Stopping first means no late frame can be reported after the zero counts below are checked.
    stop (s);
    EXPECT_EQ (listener.count ("L:dsp 1b2c000002 GAIN_1/1=5"), 1u);
    EXPECT_EQ (listener.count ("L:dsp 1b2c000001 GAIN_1/1=4"), 0u);
    EXPECT_EQ (listener.count ("L:dsp 1b2c000002 GAIN_1/1=1"), 0u);
}

TEST_F (HalvorinServiceTest, SendsToAllAndToSpecificInterfaces)
{
    FakeHalvorinDevice fake;
    auto s = start (fake);
    XHalvorinDeviceID device;
    const juce::uint8 ip[4] { 127, 0, 0, 1 };
    device.XsetIPAddress (ip);
    device.XsetMACAddress (mac ("00-1B-2C-00-00-01"));

    // Builds a new message for each row, so nothing written into it by one send is left for the
    // next.
    auto sendAll = [&] (const XDeviceID* to) {
        XHalvorinCPUCommandMessage m;
        initOwn (m);
        m.XloadCommand (0x0031, 1, 0);
        return s->xudpSendCommandToAllInterfaces (to, m);
    };
    struct Row { juce::StringArray interfaces; bool withDevice; size_t sends; const char* destination; };
    // Each listed interface gets one frame, and an empty list counts as one, the default
    // connection. Sending to no particular device adds one more: 2 + 1 = 3 and 1 + 1 = 2, against
    // 2 and 1 with a device.
    const std::vector<Row> rows {
        { { "127.0.0.1", "127.0.0.2" }, false, 3, "FF FF FF FF FF FF" },
        { {}, false, 2, "FF FF FF FF FF FF" },
        { { "127.0.0.1", "127.0.0.2" }, true, 2, "00 1B 2C 00 00 01" },
        { {}, true, 1, "00 1B 2C 00 00 01" },
    };
    size_t total = 0;
    for (const auto& row : rows)
    {
        // Lives for one pass of the loop, so the original list is back before the next row sets
        // its own.
        Interfaces list (row.interfaces);
        EXPECT_TRUE (sendAll (row.withDevice ? &device : nullptr));
        // The fake keeps all frames since its creation, so the expected number accumulates: 3, 5,
        // 7, 8.
        total += row.sends;
        ASSERT_TRUE (fake.waitForFrames (total));
        const auto frames = fake.received();
        EXPECT_EQ (frames.size(), total);
        const auto& last = frames.back().bytes;
        EXPECT_EQ (Bytes (last.begin() + 11, last.begin() + 17), hex (row.destination));
        EXPECT_EQ (last[4], 2);
        EXPECT_TRUE (frames.back().checksumOk);
    }

    {
        Interfaces list ({ "127.0.0.2" });
        XHalvorinCPUCommandMessage m;
        initOwn (m);
        m.XloadCommand (0x0001, 0, 0);
        EXPECT_TRUE (s->xudpSendBroadcastCommandToSpecificInterfaces (nullptr, "127.0.0.3", m));
        EXPECT_TRUE (s->xudpSendBroadcastCommandToSpecificInterfaces (nullptr, "127.0.0.2", m));
        ASSERT_TRUE (fake.waitForFrames (total + 2));
    }
    stop (s);
}

TEST_F (HalvorinServiceTest, SendFailuresAndTheEmptyMessage)
{
    nettest::LogCapture log;
    FakeHalvorinDevice fake;
    // Never initialised, so it has no clients: each send below has to return false and log its
    // reason instead of failing on a missing object.
    XHalvorinService s (endpointsFor (fake));
    XHalvorinCPUCommandMessage m;
    initOwn (m);
    // Left without initOwn on purpose. That makes it the empty message, which is refused with a
    // line of its own, different from the one for a missing client.
    XHalvorinCPUCommandMessage unbound;

    EXPECT_FALSE (s.xudpSendCommand (nullptr, m));
    EXPECT_FALSE (s.xudpSendCommandToAllInterfaces (nullptr, unbound));
    EXPECT_FALSE (s.xudpSendCommandToAllInterfaces (nullptr, m));
    EXPECT_FALSE (s.xudpSendBroadcastCommandToSpecificInterfaces (nullptr, "127.0.0.1", m));
    EXPECT_FALSE (s.XsendDeviceInfoRequest());
    EXPECT_FALSE (s.xsendSystemDeviceInfo());
    EXPECT_FALSE (s.xsendSystemHeartBeat());
    // One line for each of the seven calls above, in the same order. Requiring exactly one also
    // catches a failure that is logged twice on its way up.
    for (const char* line : { "XHalvorinService->xudpSendCommand: Error writing UDP message to remote",
                              "XHalvorinService::xudpSendCommandToAllInterfaces: empty message. Abort!",
                              "XHalvorinService::xudpSendCommandToAllInterfaces: *** Error writing UDP message to generic interface",
                              "XHalvorinService::xudpSendBroadcastCommandToSpecificInterfaces: *** Null udp client object :",
                              "XHalvorinService->XsendDeviceInfoRequest: UDP Client not available. Send Aborted!",
                              "XHalvorinService->xsendSystemDeviceInfo: UDP Client not available. Send Aborted!",
                              "XHalvorinService->xsendSystemHeartBeat: UDP Client not available. Send Aborted!" })
        EXPECT_EQ (log.count (1, line), 1) << line;
    // Nothing is expected, so this wait runs its full time on success and is kept short.
    EXPECT_FALSE (fake.waitForFrames (1, 100));
}

TEST_F (HalvorinServiceTest, DiscoveryOfFiftyDevicesAndNoPasswordInTheLog)
{
    // Captures at level 4, the level that also shows the line about dropped frames, so the search
    // for passwords covers the detailed output too.
    nettest::LogCapture log (4);
    FakeHalvorinDevice fake;
    fake.addFarm (50);
    // Device 7's information answers now carry this password through the service, where a log line
    // could pick it up.
    fake.modifyDevice (7, [] (XHalvorinDeviceID& d) { d.XsetPassword ("F4rmS3cret"); });
    auto s = start (fake);
    s->startThread();
    RecordingListener listener;
    s->XaddDeviceServiceListener (&listener);

    // A broadcast without listed interfaces goes out twice (the default
    // connection, then the destination through it): every device answers each.
    ASSERT_TRUE (s->XsendDeviceInfoRequest());
    // Two requests answered by 50 devices each make 100.
    ASSERT_TRUE (listener.waitFor ("L:info", 100));
    const auto frames = fake.received();
    ASSERT_GE (frames.size(), 1u);
    // Destination address, payload type 01, result 00, then the command 0x000E.
    EXPECT_EQ (Bytes (frames[0].bytes.begin() + 11, frames[0].bytes.begin() + 21), hex ("FF FF FF FF FF FF 01 00 00 0E"));
    EXPECT_TRUE (frames[0].checksumOk);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ (listener.count ("L:info " + juce::String::toHexString ((juce::int64) fake.deviceID (i)).toStdString()
                                   + " Farm " + std::to_string (i) + " HV-4080 3.1.4 127.0.0.1"), 2u) << i;
    // A device information cut short is dropped with a line (without its contents).
    XHalvorinCPUDeviceInfoMessage secret;
    initOwn (secret);
    XHalvorinDeviceID withPassword;
    withPassword.XsetPassword ("F4rmS3cret");
    secret.XloadDeviceInfo (withPassword);
    secret.XloadCommand (C::XDEVICE_INFO_REPLY, 0, 0);
    secret.XupdateMessageLengthAndCRC();
    auto shortInfo = frameOf (secret);
    // Short enough to be dropped, so this takes the path that logs the frame; that line must not
    // quote its contents.
    shortInfo.resize (200);
    EXPECT_EQ (s->XhandleUDPFrame (shortInfo.data(), (int) shortInfo.size()), XHalvorinService::XRESULT_NONE);
    stop (s);
    // Our own answer to requests carries the console's password too; neither is logged.
    ASSERT_FALSE (log.lines().empty());
    for (const auto& line : log.lines())
    {
        EXPECT_EQ (line.find ("F4rmS3cret"), std::string::npos) << line;
        EXPECT_EQ (line.find ("c0nsolePW"), std::string::npos) << line;
    }
}

TEST_F (HalvorinServiceTest, ListenersChangeWhileFramesArrive)
{
    FakeHalvorinDevice fake;
    const int d = fake.addDevice ("00-1B-2C-00-00-01", "One");
    auto s = start (fake);
    // The service holds plain pointers to these, so they must live as long as they are registered.
    // stop() ends the service before the vector goes.
    std::vector<std::unique_ptr<RecordingListener>> listeners;
    for (int i = 0; i < 20; ++i)
        listeners.push_back (std::make_unique<RecordingListener> (std::to_string (i)));

    for (int i = 0; i < 20; ++i)
    {
        // Sent through the socket, so a frame may be on its way to the listeners at the very
        // moment the list changes. How many of these early heartbeats a listener hears is left
        // open.
        fake.sendHeartbeat (d, (juce::uint16) i, s->XgetMainPort());
        s->XaddDeviceServiceListener (listeners[(size_t) i].get());
        if (i % 3 == 0)
            s->XremoveDeviceServiceListener (listeners[(size_t) i].get());
    }
    // Once the changes are done, every listener still registered hears the next frame once.
    fake.sendHeartbeat (d, 999, s->XgetMainPort());
    // Indices 0, 3, ... 18 were removed again, which leaves 13 listeners to wait for. Status 999
    // can't be confused with the early ones, which run from 0 to 19.
    for (int i = 0; i < 20; ++i)
        if (i % 3 != 0)
            EXPECT_TRUE (listeners[(size_t) i]->waitFor (std::to_string (i) + ":heartbeat 1b2c000001 999", 1)) << i;
    stop (s);
    // The exact count is possible now that the service has stopped: one for those still
    // registered, none for the removed.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (listeners[(size_t) i]->count (std::to_string (i) + ":heartbeat 1b2c000001 999"), i % 3 != 0 ? 1u : 0u) << i;
}

TEST_F (HalvorinServiceTest, FakeDevicesAnswerTCPRequestsByDestinationWithChosenResults)
{
    // No service runs in this test, so the local interface that the messages take their source
    // address from is set here.
    LocalInterface local ("00-1B-2C-AA-BB-CC");
    FakeHalvorinDevice fake;
    fake.addDevice ("00-1B-2C-00-00-01", "One");
    const int two = fake.addDevice ("00-1B-2C-00-00-02", "Two");
    XTCPClient client;
    client.XstartClient();
    const auto gain = parameter ("GAIN_1", 3, 12, 1, 0, 2);

    // Sends one request and returns the reply cut to the bytes that really arrived. A negative
    // result becomes an empty reply, which the size checks then report. The checksum is computed
    // last, after addresses and transport type are in place.
    auto exchange = [&] (XHalvorinMessage& request, const char* device, int replySize) {
        request.XloadMACAddresses (mac (device));
        request.XloadTransportType (XHalvorinMessage::XTRANSPORT_TCP);
        request.XupdateMessageLengthAndCRC();
        juce::uint32 n = 0;
        const auto* bytes = request.XgetMessageBuffer (n);
        Bytes reply ((size_t) replySize, 0);
        const int got = client.XsendMessageAndGetReply (nettest::kLoopback, fake.tcpPort(), false, bytes, (int) n,
                                                        reply.data(), replySize, false, false, 0);
        reply.resize ((size_t) juce::jmax (0, got));
        return reply;
    };

    // A busy device first, then the write is taken.
    fake.queueTcpResults ({ 20 });
    // One result is queued, so the first write is answered with 20 and the second falls back to 0.
    for (const juce::uint8 expected : { 20, 0 })
    {
        XHalvorinDSPWriteMessage write;
        initOwn (write);
        write.XloadParameterValue (gain.get(), -600);
        const auto reply = exchange (write, "00-1B-2C-00-00-02", 20);
        ASSERT_EQ (reply.size(), 20u);
        // Byte 18 is the result code.
        EXPECT_EQ (reply[18], expected);
        EXPECT_EQ (reply[3], FakeHalvorinDevice::checksumOf (reply, 18));
        // The addresses of the request swapped: the device is now the source and the system the
        // destination.
        EXPECT_EQ (Bytes (reply.begin() + 5, reply.begin() + 17), hex ("00 1B 2C 00 00 02 00 1B 2C AA BB CC"));
    }
    EXPECT_EQ (fake.storedValue (two, *gain, 0), -600);
    // The third argument is returned when nothing is stored. Device One gives back the 7, so the
    // write went to Two alone.
    EXPECT_EQ (fake.storedValue (0, *gain, 7), 7) << "routed by destination";

    XHalvorinDSPReadMessage read;
    initOwn (read);
    read.XloadParameterID (gain.get());
    auto reply = exchange (read, "00-1B-2C-00-00-02", 38);
    ASSERT_EQ (reply.size(), 38u);
    XHalvorinDSPWriteMessage value;
    // The answer to a read has the layout of a write with one value, so the write message is used
    // to take it apart.
    bindFrame (value, reply);
    EXPECT_TRUE (value.XvalidateMessageCRC());
    XDSPBernowParameterID back;
    juce::int32 v = 0;
    value.XreadParameterValue (&back, v);
    EXPECT_EQ (v, -600);
    EXPECT_EQ (back.XgetModuleName(), "GAIN_1");

    XHalvorinCPUCommandMessage recall;
    initOwn (recall);
    recall.XloadCommand (C::XRECALL_PRESET, 4, 0);
    reply = exchange (recall, "00-1B-2C-00-00-01", 26);
    ASSERT_EQ (reply.size(), 26u);
    // The command with its top bit set, followed by the preset number 4 from the request.
    EXPECT_EQ (Bytes (reply.begin() + 19, reply.begin() + 23), hex ("80 31 00 04"));

    const auto frames = fake.received();
    // Two writes, one read and one recall.
    ASSERT_EQ (frames.size(), 4u);
    for (const auto& f : frames)
    {
        EXPECT_TRUE (f.tcp);
        EXPECT_TRUE (f.checksumOk);
    }
    client.XstopClient();
}

TEST_F (HalvorinServiceTest, FilterDropsEveryMessageOfAnotherSource)
{
    XHalvorinService s;
    // The id is the device's address read as one number, so it matches the source address in the
    // frame below.
    s.XaddDSPDevice (0x001B2C000001ull);
    const auto frame = cpuFrame ("00-1B-2C-00-00-01", 0x8000);
    bool drop = false;
    s.XfilterMessage (0, frame.data(), (int) frame.size(), drop);
    EXPECT_FALSE (drop);
    // The device is still registered; the different first argument alone makes the frame drop.
    s.XfilterMessage (3, frame.data(), (int) frame.size(), drop);
    EXPECT_TRUE (drop);
    // Cleared so that the final true must come from the last call and not from the one before.
    drop = false;
    s.XremoveDSPDevice (0x001B2C000001ull);
    s.XfilterMessage (0, frame.data(), (int) frame.size(), drop);
    EXPECT_TRUE (drop);
}
