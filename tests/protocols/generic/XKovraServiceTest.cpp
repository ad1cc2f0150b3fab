/*
 * Drives the Kovra network service over UDP on the local machine, along with the idle loops of the
 * 3rd-party and generic services. A discovery leaves through the service's UDP client, the fake
 * adapter answers to the port of the service's server, and the decoded record reaches the
 * registered listeners. Some tests call the message builder, a handler or a single loop pass
 * directly, which lets them check bytes and timing without a second thread. Tests that start the
 * server stop it, wait for its thread to end and only then delete it.
 */
#include "net/XThreadStop.h"
#include "net/XUDPClient.h"
#include "net/XUDPKovraServer.h"
#include "protocols/generic/X3rdPartyService.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/generic/XKovraDeviceServiceListener.h"
#include "protocols/generic/XKovraService.h"
#include "records/XKovraDeviceID.h"
#include "support/FakeClock.h"
#include "support/fakes/FakeKovraAdapter.h"
#include "support/net/NetTestSupport.h"
#include "support/net/RecordingUdpPeer.h"
#include <gtest/gtest.h>
#include <mutex>

namespace
{
    // Discards its reports, for the test that only cares whether a listener is registered.
    struct NullKovraListener : XKovraDeviceServiceListener
    {
        void XDeviceInfoReceived (juce::uint64, XKovraDeviceID&, bool) override {}
    };

    // Port 0 lets the system pick a free port, so tests do not collide; a test that needs the real
    // number reads it back from the server. The broadcast address is the local machine too, so a
    // discovery reaches only the fake adapter listening on targetPort.
    XKovraService::XEndpoints loopback (int port = 0, int targetPort = XKovraService::XDEFAULT_PORT)
    {
        XKovraService::XEndpoints e;
        e.bindAddress = "127.0.0.1";
        e.port = port;
        e.broadcastAddress = "127.0.0.1";
        e.targetPort = targetPort;
        return e;
    }

    // The whole payload expected for a discovery, 40 characters, compared for equality and not
    // just as a prefix.
    const std::string discoveryText = "0123456789012345678901234567890123456789";
    // Built with an explicit length, so a zero byte inside the code would not cut the string
    // short.
    const std::string adapterCode = std::string (XKovraService::XDISCOVERY_AND_CODE + XKovraService::XCODE_OFFSET,
                                                 XKovraService::XCODE_SIZE);

    // Every adapter report: the id, the record's fields and the online flag.
    struct RecordingKovraListener : XKovraDeviceServiceListener
    {
        explicit RecordingKovraListener (std::string t = {}) : tag (std::move (t)) {}
        void XDeviceInfoReceived (juce::uint64 id, XKovraDeviceID& record, bool online) override
        {
            // Reports can arrive on the server's thread while the test thread polls count(), so
            // both take the lock.
            std::lock_guard<std::mutex> l (lock);
            // The record is only lent by reference for this call, so its values are copied to be
            // checked later.
            auto copy = std::make_unique<XKovraDeviceID>();
            copy->XcopyFrom (record, false);
            reports.push_back ({ id, std::move (copy), online, tag });
        }
        struct Report
        {
            juce::uint64 id;
            std::unique_ptr<XKovraDeviceID> record;
            bool online;
            std::string tag;
        };
        size_t count()
        {
            std::lock_guard<std::mutex> l (lock);
            return reports.size();
        }
        std::string tag;
        std::mutex lock;
        std::vector<Report> reports;
    };

    // Gives count bytes as upper-case pairs with single spaces between them; from + count must not
    // pass the end of bytes. Each char goes through an unsigned byte first, because a signed char
    // such as C0 would otherwise widen to FFFFFFC0.
    std::string hex (const std::string& bytes, size_t from, size_t count)
    {
        std::string out;
        for (size_t i = from; i < from + count; ++i)
            out += juce::String::toHexString ((int) (juce::uint8) bytes[i]).paddedLeft ('0', 2).toUpperCase().toStdString() + (i + 1 < from + count ? " " : "");
        return out;
    }
}

TEST (XKovraService, the_console_starts_and_stops_it_on_a_port_of_its_own)
{
    XKovraService service (loopback());
    EXPECT_EQ (service.getThreadName(), "Kovra Network Service");
    EXPECT_EQ (service.XgetServer(), nullptr);
    EXPECT_EQ (service.XgetUDPClient(), nullptr);

    service.XprepareNetwork();
    // Kept so that the second XprepareNetwork() can be shown to return the very same client, not
    // an equal new one.
    auto* client = service.XgetUDPClient();
    ASSERT_NE (client, nullptr);
    service.XprepareNetwork();
    EXPECT_EQ (service.XgetUDPClient(), client) << "made once";

    ASSERT_TRUE (service.XcreateServer());
    // Used only until the next XcreateServer(), which replaces the server this points to.
    auto* first = service.XgetServer();
    ASSERT_NE (first, nullptr);
    EXPECT_TRUE (first->isThreadRunning());
    // A new server replaces the old one.
    ASSERT_TRUE (service.XcreateServer());
    EXPECT_TRUE (service.XgetServer()->isThreadRunning());

    // The loop clears the stop flag and takes the discovery at its first pass.
    service.XsetStopFlag (true);
    // A timer at the full period makes a discovery due at once. Its fall below the period is
    // therefore the sign that the first pass has run, and the stop flag is read only after that.
    service.XsetDiscoveryTimer (XKovraService::XDISCOVERY_PERIOD_MS);
    service.startThread();
    EXPECT_TRUE (nettest::waitUntil ([&] { return service.XgetDiscoveryTimer() < XKovraService::XDISCOVERY_PERIOD_MS; }, 3000));
    EXPECT_FALSE (service.XgetStopFlag());
    EXPECT_TRUE (service.isThreadRunning());

    // The stop flag alone ends the loop at once (it wakes the 500 ms wait).
    service.XsetStopFlag (true);
    // The limit is below the 500 ms wait, so a loop that slept its wait out after the flag was set
    // would normally miss it.
    EXPECT_TRUE (nettest::waitUntil ([&] { return ! service.isThreadRunning(); }, 300));
    EXPECT_TRUE (XThreadStop::XstopBounded (service, 10000));

    // The order matters: ask the server to stop, wait for its thread, then delete it. The wait is
    // an ASSERT so that the test never goes on to delete a server whose thread is still running.
    service.XgetServer()->XstopServer();
    ASSERT_TRUE (XThreadStop::XstopBounded (*service.XgetServer(), 120000));
    service.XdeleteServer();
    service.XstopNetworkClients();
    EXPECT_EQ (service.XgetServer(), nullptr);
    EXPECT_EQ (service.XgetUDPClient(), nullptr);
}

TEST (XKovraService, a_taken_port_leaves_the_server_unbound_and_the_listeners_are_kept_once)
{
    // Holds its port for the whole test, so the service's attempt to bind the same one must fail.
    nettest::RecordingUdpPeer taken;
    XKovraService service (loopback (taken.port()));
    EXPECT_FALSE (service.XcreateServer());
    // A failed bind still leaves a server object behind, so callers must look at the result or at
    // the thread, not at the pointer alone.
    ASSERT_NE (service.XgetServer(), nullptr);
    EXPECT_FALSE (service.XgetServer()->isThreadRunning());

    NullKovraListener a, b;
    service.XaddListener (&a);
    // The repeated add and the null must both leave the list as it was; a duplicate entry would
    // survive the single removal below.
    service.XaddListener (&a);
    service.XaddListener (nullptr);
    service.XaddListener (&b);
    EXPECT_TRUE (service.XhasListener (&a));
    service.XremoveListener (&a);
    EXPECT_FALSE (service.XhasListener (&a)) << "added once, so gone after one removal";
    EXPECT_TRUE (service.XhasListener (&b));
    // The destructor stops what is left.
}

TEST (XKovraService, tcp_data_is_not_expected)
{
    // Made before the call so that it catches the line, which is the only effect checked here.
    nettest::LogCapture log;
    XKovraService service (loopback());
    juce::MemoryBlock data ("x", 1), reply;
    int replyLength = 0;
    bool handled = false;
    service.XtcpMessageHandler (1, data, 1, reply, replyLength, handled);
    EXPECT_TRUE (log.waitFor ("XKovraService->XtcpMessageHandler: Do not expect TCP message received", 1000));
}

// Both loops clear a stop flag that was set before startThread(). A request to stop therefore
// counts only once the loop has been seen to clear the earlier flag, which is why each start is
// followed by a wait for that.
TEST (XEngineServices, threads_idle_until_their_stop_flag_and_keep_their_names)
{
    X3rdPartyService thirdParty;
    XGenericDSPService generic;
    EXPECT_EQ (thirdParty.getThreadName(), "3rd Party Network Service");
    EXPECT_EQ (generic.getThreadName(), "Generic Control Network Service");

    EXPECT_TRUE (thirdParty.XprepareNetwork());
    EXPECT_TRUE (generic.XprepareNetwork());
    EXPECT_TRUE (thirdParty.XisNetworkPrepared() && generic.XisNetworkPrepared());

    // The 3rd-party loop clears a stop flag left set; the generic loop honours it.
    thirdParty.XsetStopFlag (true);
    thirdParty.startThread();
    EXPECT_TRUE (nettest::waitUntil ([&] { return ! thirdParty.XgetStopFlag(); }, 3000));
    EXPECT_TRUE (thirdParty.isThreadRunning());

    // Started with the flag set, as the console's start-up leaves it between
    // its two steps: the loop clears it, which also shows that the loop runs
    // (a flag set before that would be lost).
    generic.XsetStopFlag (true);
    generic.XclearRegisteredProtocols();
    generic.startThread();
    EXPECT_TRUE (nettest::waitUntil ([&] { return ! generic.XgetStopFlag(); }, 3000));
    EXPECT_TRUE (generic.isThreadRunning());

    // juce::Thread has no XsetStopFlag, so the loop compares the pointer to find the service whose
    // flag to set; the remaining checks need only the thread.
    for (juce::Thread* t : std::initializer_list<juce::Thread*> { &thirdParty, &generic })
    {
        // The flag alone ends the 1000 ms idle wait at once.
        if (t == &thirdParty)
            thirdParty.XsetStopFlag (true);
        else
            generic.XsetStopFlag (true);
        // 500 ms is half the idle wait, so a loop that noticed the flag only after a full wait
        // would normally be too late.
        EXPECT_TRUE (nettest::waitUntil ([t] { return ! t->isThreadRunning(); }, 500)) << t->getThreadName();
        EXPECT_TRUE (XThreadStop::XstopBounded (*t, 10000));
    }
    EXPECT_TRUE (thirdParty.XreleaseNetwork());
    EXPECT_TRUE (generic.XreleaseNetwork());
    EXPECT_FALSE (thirdParty.XisNetworkPrepared() || generic.XisNetworkPrepared());
    EXPECT_EQ (generic.XgetNumRegisteredProtocols(), 0);
}

TEST (XKovraService, the_discovery_goes_out_at_the_first_pass_and_every_ten_seconds_of_passes)
{
    // Created before the service, because its port goes into the service's endpoints.
    morixtest::fakes::FakeKovraAdapter adapter (adapterCode);
    XKovraService service (loopback (0, adapter.port()));
    service.XprepareNetwork();
    service.XsetDiscoveryTimer (XKovraService::XDISCOVERY_PERIOD_MS);
    service.startThread();
    ASSERT_TRUE (adapter.waitForCount (1, 3000));
    EXPECT_EQ (adapter.received()[0], discoveryText);
    // The background loop has to be finished before passes are run by hand, or both would advance
    // the same discovery timer and the pass numbers would mean nothing.
    service.XsetStopFlag (true);
    EXPECT_TRUE (XThreadStop::XstopBounded (service, 10000));

    // Passes by hand: one discovery, then another after 20 passes of 500 ms.
    service.XsetDiscoveryTimer (XKovraService::XDISCOVERY_PERIOD_MS);
    const size_t before = adapter.received().size();
    std::vector<int> sentAt;
    // 20 passes of 500 ms make 10 seconds, so after pass 1 the next discoveries fall on passes 21
    // and 41. Running 41 passes covers two full periods.
    for (int pass = 1; pass <= 41; ++pass)
    {
        // Grows only when a discovery was seen, so each pass waits for exactly one more than have
        // arrived so far.
        const auto expected = before + sentAt.size();
        service.XrunLoopPass();
        // Passes where a discovery is due get up to 3 seconds for it to arrive; the others wait
        // only 20 ms, enough to notice one sent too early without slowing the test.
        if (adapter.waitForCount (expected + 1, pass == 1 || pass == 21 || pass == 41 ? 3000 : 20))
            sentAt.push_back (pass);
    }
    EXPECT_EQ (sentAt, (std::vector<int> { 1, 21, 41 }));
    service.XstopNetworkClients();
}

// Every field gets a distinct value, so swapped fields or reversed bytes show up. The MAC address
// keeps its order, while the numbers and IP addresses are written with the lowest byte first.
TEST (XKovraService, the_configuration_message_carries_every_field_in_its_place)
{
    XKovraDeviceID record;
    const juce::uint8 mac[6] { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 };
    const juce::uint8 target[4] { 10, 20, 30, 40 }, ip[4] { 192, 168, 1, 50 }, gateway[4] { 192, 168, 1, 254 }, mask[4] { 255, 255, 254, 0 };
    record.XsetMACAddress (mac);
    record.XsetTargetIPAddress (target);
    record.XsetTargetPort (4001);
    record.XsetIPAddress (ip);
    record.XsetDevicePort (0x1234);
    record.XsetGateway (gateway);
    record.XsetMode (7);
    record.XsetBaudRate (115200);
    record.XsetLineParameters (3);
    record.XsetAdapterID (0xBEEF);
    record.XsetIDType (9);
    record.XsetSubnetMask (mask);

    juce::uint8 message[XKovraService::XMESSAGE_SIZE];
    XKovraService::XbuildConfigMessage (record, message);
    // The length is given because the first byte is 00, which would end a plain C string at once.
    const std::string bytes (reinterpret_cast<const char*> (message), sizeof (message));

    struct Row { size_t from, count; std::string expected; };
    // The rows join without gaps from byte 0 to byte 39. Port 4001 is 0x0FA1 and becomes A1 0F.
    // The four bytes at 29 hold two fields: 115200 is 0x01C200, giving 00 C2 01, and the line
    // parameters 3 fill the fourth byte.
    const Row rows[] {
        { 0, 6, "00 11 22 33 44 55" },
        { 6, 6, hex (adapterCode, 0, 6) },
        { 12, 4, "28 1E 14 0A" },
        { 16, 2, "A1 0F" },
        { 18, 4, "32 01 A8 C0" },
        { 22, 2, "34 12" },
        { 24, 4, "FE 01 A8 C0" },
        { 28, 1, "07" },
        { 29, 4, "00 C2 01 03" },
        { 33, 2, "EF BE" },
        { 35, 1, "09" },
        { 36, 4, "00 FE FF FF" },
    };
    for (const auto& r : rows)
        EXPECT_EQ (hex (bytes, r.from, r.count), r.expected) << "bytes " << r.from;
}

TEST (XKovraService, an_answer_of_thirty_five_bytes_or_more_is_decoded_into_every_field)
{
    morixtest::fakes::FakeKovraAdapter adapter (adapterCode);
    morixtest::fakes::FakeKovraAdapter::Settings s;
    s.version = 0x12;
    s.targetIP = { 10, 20, 30, 40 };
    s.targetPort = 4001;
    s.ip = { 192, 168, 1, 50 };
    s.port = 0x1234;
    s.gateway = { 192, 168, 1, 254 };
    s.mode = 7;
    s.baudRate = 921600;
    s.parameters = 0x13;
    s.id = 0xBEEF;
    s.idType = 9;
    s.mask = { 255, 255, 254, 0 };
    adapter.setSettings (s);

    XKovraService service (loopback());
    RecordingKovraListener first ("first"), last ("last");
    service.XaddListener (&first);
    service.XaddListener (&last);
    // One byte too short, the shortest accepted length and one more: three calls, but only two
    // reports for each listener.
    for (int length : { 34, 35, 36 })
    {
        adapter.answerLength = length;
        const auto bytes = adapter.answer();
        juce::MemoryBlock block (bytes.data(), bytes.size());
        bool handled = false;
        // Called directly, without a server, so the listeners run on this thread and their reports
        // can be read without the lock.
        service.XudpMessageHandler (block, (int) bytes.size(), handled);
    }
    ASSERT_EQ (first.reports.size(), 2u) << "34 bytes are ignored";
    ASSERT_EQ (last.reports.size(), 2u);
    for (const auto& r : first.reports)
    {
        // The id is the MAC address read as one number, first byte highest.
        EXPECT_EQ (r.id, 0x001122334455ull);
        EXPECT_TRUE (r.online);
        const auto& d = *r.record;
        EXPECT_EQ (d.XgetDeviceID(), 0x001122334455ull);
        EXPECT_EQ (juce::String (d.XgetMACAddress()[5]), "85");
        EXPECT_EQ (d.XgetAdapterVersion(), 0x12);
        // The two hex digits of the version byte become the two parts of the text: 0x12 gives 1.2.
        EXPECT_EQ (d.XgetVersion(), "1.2");
        EXPECT_EQ (d.XgetTargetIPAddressText(), "10.20.30.40");
        EXPECT_EQ (d.XgetTargetPort(), 4001);
        EXPECT_EQ (d.XgetIPAddressText(), "192.168.1.50");
        EXPECT_EQ (d.XgetDevicePort(), 0x1234);
        EXPECT_EQ (d.XgetGateway()[3], 254);
        EXPECT_EQ (d.XgetMode(), 7);
        // 921600 is 0x0E1000, so it needs a third byte; reading only 16 bits would give 4096.
        EXPECT_EQ (d.XgetBaudRate(), 921600u);
        EXPECT_EQ (d.XgetLineParameters(), 0x13);
        EXPECT_EQ (d.XgetAdapterID(), 0xBEEF);
        EXPECT_EQ (d.XgetIDType(), 9);
        EXPECT_EQ (d.XgetSubnetMask()[2], 254);
        EXPECT_EQ (d.XgetBroadcastAddressText(), "192.168.1.255");
    }
}

TEST (XKovraService, the_adapter_answers_a_discovery_through_the_server_and_takes_a_configuration)
{
    // Counts the time slept, so the pause between the two messages can be checked exactly.
    FakeClock clock;
    morixtest::fakes::FakeKovraAdapter adapter (adapterCode);
    XKovraService service (loopback (0, adapter.port()));
    RecordingKovraListener listener;
    service.XaddListener (&listener);
    service.XprepareNetwork();
    ASSERT_TRUE (service.XcreateServer());
    // The real port is known only once the server exists, and the adapter needs it before the
    // discovery goes out.
    adapter.answerPort = service.XgetServer()->XgetPort();

    ASSERT_TRUE (service.xsendDiscoveryMessage());
    ASSERT_TRUE (nettest::waitUntil ([&] { return listener.count() == 1; }, 3000));
    auto record = std::make_unique<XKovraDeviceID>();
    {
        // Locked because another report from the server's thread could move the vector's contents
        // during the copy.
        std::lock_guard<std::mutex> l (listener.lock);
        record->XcopyFrom (*listener.reports[0].record, false);
    }
    EXPECT_EQ (record->XgetVersion(), "1.2");

    // New settings: the configuration message, 100 ms, then a discovery.
    const juce::uint8 ip[4] { 192, 168, 1, 77 };
    record->XsetIPAddress (ip);
    record->XsetBaudRate (9600);
    record->XsetLineParameters (1);
    // Both taken just before the send, so the indexes and the slept time below cover this one
    // configuration alone.
    const auto before = adapter.received().size();
    const auto slept = clock.totalSleptMs();
    ASSERT_TRUE (service.XsendKovraConfig (record.get()));
    EXPECT_EQ (clock.totalSleptMs() - slept, 100);
    ASSERT_TRUE (adapter.waitForCount (before + 2));
    const auto received = adapter.received();
    // The length 6 is needed because the literal starts with a zero byte.
    EXPECT_EQ (received[before].substr (0, 6), std::string ("\x00\x11\x22\x33\x44\x55", 6));
    EXPECT_EQ (received[before + 1], discoveryText);
    EXPECT_EQ (adapter.configurationsTaken(), 1);
    const auto now = adapter.settings();
    EXPECT_EQ (now.ip[3], 77);
    EXPECT_EQ (now.baudRate, 9600u);
    EXPECT_EQ (now.parameters, 1);
    // The discovery sent after the configuration makes the adapter answer again, and that second
    // report must already carry the new address.
    ASSERT_TRUE (nettest::waitUntil ([&] { return listener.count() == 2; }, 3000));
    {
        std::lock_guard<std::mutex> l (listener.lock);
        EXPECT_EQ (listener.reports[1].record->XgetIPAddressText(), "192.168.1.77");
    }

    service.XgetServer()->XstopServer();
    ASSERT_TRUE (XThreadStop::XstopBounded (*service.XgetServer(), 120000));
    service.XdeleteServer();
    service.XstopNetworkClients();
}

TEST (XKovraService, without_a_client_nothing_is_sent_and_the_lines_say_so)
{
    nettest::LogCapture log;
    XKovraService service (loopback());
    XKovraDeviceID record;
    EXPECT_FALSE (service.xsendDiscoveryMessage());
    // The record is valid here, so the missing client alone makes it fail.
    EXPECT_FALSE (service.XsendKovraConfig (&record));
    service.XprepareNetwork();
    // Now the client exists and the null record is the cause; the result and the logged line are
    // the same.
    EXPECT_FALSE (service.XsendKovraConfig (nullptr));
    // Three calls give three lines. A failed configuration does not go on to its discovery, which
    // without a client would have logged a line of its own.
    EXPECT_EQ (log.lines(), (std::vector<std::string> { "ERROR|XKovraService->xsendDiscoveryMessage: UDP Client not available. Send Aborted!",
                                                        "ERROR|XKovraService->XsendKovraConfig: Error sending UDP message to remote",
                                                        "ERROR|XKovraService->XsendKovraConfig: Error sending UDP message to remote" }));
    service.XstopNetworkClients();
}
