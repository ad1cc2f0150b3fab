// The simulated site as the application meets it: plain sockets to the
// devices' addresses and real ports, frames as the protocol writes them, and
// what the devices answer, report and log.
#include "SimulatedSite.h"
#include "records/XDSPDorvanNetlist.h"
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <tuple>

namespace simulatedsitetest
{

namespace
{
    const std::string ESC = "\x1b", CR = "\r";

    // A UDP socket on 127.0.0.1 standing for the PC's service port.
    struct PCPort
    {
        int fd = ::socket (AF_INET, SOCK_DGRAM, 0);
        int port = 0;
        PCPort()
        {
            sockaddr_in a {};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
            ::bind (fd, (sockaddr*) &a, sizeof (a));
            socklen_t n = sizeof (a);
            ::getsockname (fd, (sockaddr*) &a, &n);
            port = ntohs (a.sin_port);
        }
        ~PCPort() { ::close (fd); }
        // The next datagram that contains the text, within the time.
        std::string waitFor (const std::string& text, int ms = 5000)
        {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
            char b[4096];
            while (std::chrono::steady_clock::now() < until)
            {
                pollfd p { fd, POLLIN, 0 };
                if (::poll (&p, 1, 50) <= 0)
                    continue;
                const auto n = ::recv (fd, b, sizeof (b), 0);
                if (n > 0 && std::string (b, (size_t) n).find (text) != std::string::npos)
                    return std::string (b, (size_t) n);
            }
            return {};
        }
        void send (int toPort, const std::string& bytes)
        {
            sockaddr_in a {};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
            a.sin_port = htons ((uint16_t) toPort);
            ::sendto (fd, bytes.data(), bytes.size(), 0, (sockaddr*) &a, sizeof (a));
        }
    };

    // A TCP connection to a device port; -1 when refused.
    int connectTo (const std::string& ip, int port)
    {
        const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        ::inet_pton (AF_INET, ip.c_str(), &a.sin_addr);
        a.sin_port = htons ((uint16_t) port);
        if (::connect (fd, (sockaddr*) &a, sizeof (a)) != 0)
        {
            ::close (fd);
            return -1;
        }
        return fd;
    }

    // What arrives on the connection within the time, until `whole` says it is whole.
    std::string readUntil (int fd, const std::function<bool (const std::string&)>& whole, int ms)
    {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
        char b[65536];
        while (! whole (got) && std::chrono::steady_clock::now() < until)
        {
            pollfd p { fd, POLLIN, 0 };
            if (::poll (&p, 1, 50) <= 0)
                continue;
            const auto n = ::recv (fd, b, sizeof (b), 0);
            if (n <= 0)
                break;
            got.append (b, (size_t) n);
        }
        return got;
    }

    // The next frame (ESC .. CR) on the connection, empty after the time.
    std::string readFrame (int fd, int ms = 5000)
    {
        const auto got = readUntil (fd, [] (const std::string& g) { return g.find ('\r') != std::string::npos; }, ms);
        const auto end = got.find ('\r');
        return end != std::string::npos ? got.substr (0, end + 1) : std::string();
    }

    std::string ask (int fd, const std::string& frame)
    {
        ::send (fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        return readFrame (fd);
    }

    // An older-family CPU request frame to the device of the given MAC
    // bytes: header, the three words, data, end byte, checksum.
    std::vector<juce::uint8> olderRequest (const std::string& mac, juce::uint16 command, juce::uint16 w2,
                                           const std::string& data = {}, juce::uint16 w1 = 0)
    {
        std::vector<juce::uint8> f (26 + data.size(), 0);
        const size_t n = f.size() - 2;
        f[0] = 0x04;
        f[1] = (juce::uint8) (n >> 8);
        f[2] = (juce::uint8) n;
        f[4] = 1;
        // The sender's address first, the device's (where the frame goes) after it.
        const juce::uint8 pc[6] { 0x00, 0x1B, 0x2C, 0xAA, 0xBB, 0xCC };
        std::copy (pc, pc + 6, f.begin() + 5);
        std::copy (mac.begin(), mac.end(), f.begin() + 11);
        f[17] = 1;
        f[19] = (juce::uint8) (command >> 8);
        f[20] = (juce::uint8) command;
        f[21] = (juce::uint8) (w1 >> 8);
        f[22] = (juce::uint8) w1;
        f[23] = (juce::uint8) (w2 >> 8);
        f[24] = (juce::uint8) w2;
        std::copy (data.begin(), data.end(), f.begin() + 25);
        f[n + 1] = 0x05;
        f[3] = FakeHalvorinDevice::checksumOf (f, n);
        return f;
    }

    // Sends an older-family frame and reads the whole reply into reply;
    // answers its command word and result code ("8016/134"), empty when
    // none came within the time.
    std::string olderExchange (int fd, const std::vector<juce::uint8>& frame, std::string& reply, int ms = 1500)
    {
        ::send (fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        // Whole once it holds the length its header gives (and the two bytes before the length).
        reply = readUntil (fd, [] (const std::string& r)
                           { return r.size() >= 3 && r.size() >= (size_t) (((unsigned char) r[1] << 8) | (unsigned char) r[2]) + 2; }, ms);
        if (reply.size() < 21)
            return {};
        char text[32];
        std::snprintf (text, sizeof (text), "%02X%02X/%d", (unsigned char) reply[19], (unsigned char) reply[20], (unsigned char) reply[18]);
        return text;
    }

    bool eventually (const std::function<bool()>& f, int ms = 5000)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
        while (! f())
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
        return true;
    }

    // A netlist of one core as the compiler writes it, with two numeric
    // parameters and a text one.
    std::string netlistBytes()
    {
        XDSPDorvanNetlist netlist;
        netlist.XinitializeNetlistHeader (1, 1);
        netlist.XaddNextNumericSegment ("/DSP/Gain/1/0/0/0/0", -12);
        netlist.XaddNextStringSegmentToBuffer ("/CTL/Label/1", "Hall");
        netlist.XaddNextNumericSegment ("/DSP/Mute/1/0/0/0/0", 0);
        netlist.XfinalizeNetlist();
        return std::string ((const char*) netlist.XgetBuffer(), netlist.XgetUsedSize());
    }

    // Each test a site of its own on addresses of its own (127.77.n.11 to .16),
    // with the UDP ports picked by the system and heartbeats to the test.
    struct Site
    {
        PCPort pc;
        std::unique_ptr<SimulatedSite> site;
        explicit Site (int n)
        {
            SimulatedSite::Options o;
            o.prefix = "127.77." + std::to_string (n) + ".";
            o.udpAddress = "127.0.0.1";
            o.dorvanUdpPort = 0;
            o.halvorinUdpPort = 0;
            o.heartbeatAddress = "127.0.0.1";
            o.heartbeatPort = pc.port;
            o.halvorinHeartbeatPort = pc.port;
            o.olderRestartMs = 0;
            o.currentRestartMs = 0;
            site = std::make_unique<SimulatedSite> (o);
        }
        std::string ip (const std::string& key) const
        {
            for (auto& d : site->devices())
                if (d.key == key)
                    return d.ip;
            return {};
        }
        // Ticks the site until an older-family frame with the command
        // reaches the PC's port; empty when none came within the time.
        std::string olderFrameFrom (juce::uint16 command, int ms)
        {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
            char b[4096];
            while (std::chrono::steady_clock::now() < until)
            {
                site->tick();
                pollfd p { pc.fd, POLLIN, 0 };
                if (::poll (&p, 1, 50) <= 0)
                    continue;
                const auto n = ::recv (pc.fd, b, sizeof (b), 0);
                const std::string frame (b, (size_t) std::max<ssize_t> (0, n));
                if (frame.size() > 21 && (unsigned char) frame[19] == (command >> 8) && (unsigned char) frame[20] == (command & 0xFF))
                    return frame;
            }
            return std::string();
        }
        // A device's MAC address as its six bytes.
        std::string macBytes (const std::string& key) const
        {
            std::string mac;
            for (auto& d : site->devices())
                if (d.key == key)
                    for (int b = 0; b < 6; ++b)
                        mac.push_back ((char) std::strtol (d.mac.c_str() + b * 3, nullptr, 16));
            return mac;
        }
    };
}

// What the application sends and relies on, one request each to a fresh
// processor's control port, with the reply the device gives.
TEST (SimulatedSite, AnswersTheRequestsOfTheApplicationAsADeviceDoes)
{
    Site s (1);
    auto& farm = *s.site->dorvan ("dsp1");
    const int fd = connectTo (s.ip ("dsp1"), 19150);
    ASSERT_GE (fd, 0);

    struct Case
    {
        const char* what;
        std::string request;
        std::string expectedStart;    // the reply starts so
        std::string contains;         // and holds this
    };
    const Case cases[] {
        { "the information of a device", FakeDorvanFarm::stringFrameOf ("DevInfo", { { "/Int/SrcMac", "00-AA-BB-CC-DD-EE" }, { "/Int/DestMac", "00-00-00-00-00-00" } }),
          ESC + "Ok ", "/Sys/Ip:" + s.ip ("dsp1") + std::string (1, '\0') + ";/Sys/Gateway:" },
        { "its ports in the information", FakeDorvanFarm::stringFrameOf ("DevInfo", {}), ESC + "Ok ", "/Sys/CtrlPort:19150" },
        { "the update port", FakeDorvanFarm::stringFrameOf ("DevInfo", {}), ESC + "Ok ", "/Sys/UpdatePort:19151" },
        { "the model of the library", FakeDorvanFarm::stringFrameOf ("DevInfo", {}), ESC + "Ok ", "/Dev/Model:DORVAN_569_16S" },
        { "deleting a file the device does not have", FakeDorvanFarm::stringFrameOf ("DeleteFile", { { "/root/data/none.xml", "" } }),
          ESC + "Ok ", "" },
        { "the keep-alive", ESC + "KeepAlive " + CR, ESC + "KeepAlive ", "/Sys/UpdatePort:19151;/Sys/Status:0" },
        { "a numeric write", FakeDorvanFarm::numericFrameOf ("Set", { { "/Dev/Mute", "1" } }), ESC + "Ok ", "" },
        { "reading it back", FakeDorvanFarm::numericFrameOf ("Get", { { "/Dev/Mute", "" } }), ESC + "Ok ", "/Dev/Mute:1" },
        { "the name changed", FakeDorvanFarm::stringFrameOf ("SetStr", { { "/Dev/Name", "Renamed" } }), ESC + "Ok ", "" },
        { "the name then reported", FakeDorvanFarm::stringFrameOf ("DevInfo", {}), ESC + "Ok ", "/Dev/Name:Renamed" },
        { "the password changed", FakeDorvanFarm::stringFrameOf ("SetStr", { { "/Dev/Password", "4321" } }), ESC + "Ok ", "" },
        { "the password then reported", FakeDorvanFarm::stringFrameOf ("DevInfo", {}), ESC + "Ok ", "/Dev/Password:4321" },
        { "a command word no device knows", ESC + "Frobnicate /Dev/Mute:1" + CR, ESC + "Error ", "/Int/Error:" },
        { "a Dante card on the second processor only", FakeDorvanFarm::stringFrameOf ("DevInfo", {}), ESC + "Ok ", "/Dev/MainBoardVersion:" },
        { "a file that is not there", FakeDorvanFarm::stringFrameOf ("GetFileInfo", { { "/root/data/none.xml", "" } }), ESC + "Error ", "" },
    };
    for (const auto& c : cases)
    {
        const auto reply = ask (fd, c.request);
        EXPECT_EQ (reply.rfind (c.expectedStart, 0), 0u) << c.what << ": " << SimulatedSite::escape (reply);
        EXPECT_NE (reply.find (c.contains), std::string::npos) << c.what << ": " << SimulatedSite::escape (reply);
    }
    EXPECT_EQ (farm.device (0).name, "Renamed");
    ::close (fd);
}

// "Download /Dev/CurrentValue" lists every parameter of the netlist the
// device holds, in its order, with the value it has now: the netlist's own
// until written, then the written one (also one changed at the device).
TEST (SimulatedSite, CurrentValuesAreEveryParameterOfTheNetlist)
{
    Site s (2);
    auto& farm = *s.site->dorvan ("dsp2");
    const int fd = connectTo (s.ip ("dsp2"), 19150);
    ASSERT_GE (fd, 0);
    ASSERT_EQ (ask (fd, FakeDorvanFarm::binaryFrame ("Upload", "/Dev/Netlist", netlistBytes())), ESC + "Ok " + CR);

    const auto decoded = [&] (const std::string& reply)
    {
        const auto colon = reply.find (':');
        return colon == std::string::npos ? std::string() : FakeDorvanFarm::decodeBinary (reply.substr (colon + 1, reply.size() - colon - 2));
    };
    const auto download = FakeDorvanFarm::binaryFrame ("Download", "/Dev/CurrentValue", "");
    EXPECT_EQ (decoded (ask (fd, download)),
               "/DSP/Gain/1/0/0/0/0:-12;/CTL/Label/1:Hall" + std::string (1, '\0') + ";/DSP/Mute/1/0/0/0/0:0" + CR);

    ASSERT_EQ (ask (fd, FakeDorvanFarm::numericFrameOf ("Set", { { "/DSP/Gain/1/0/0/0/0", "-3" } })), ESC + "Ok " + CR);
    EXPECT_EQ (s.site->command ("set dsp2 /DSP/Mute/1/0/0/0/0 1"), "ok set dsp2 /DSP/Mute/1/0/0/0/0");
    EXPECT_EQ (decoded (ask (fd, download)),
               "/DSP/Gain/1/0/0/0/0:-3;/CTL/Label/1:Hall" + std::string (1, '\0') + ";/DSP/Mute/1/0/0/0/0:1" + CR);
    EXPECT_EQ (farm.value (0, "/DSP/Mute/1/0/0/0/0"), "1");
    ::close (fd);
}

// Discovery and the UDP side: heartbeats with the device's address and
// control port; the UDP test asked of one device answered by that device
// alone, to the PC's service port, addressed to the PC's MAC.
TEST (SimulatedSite, HeartbeatsAndTheUdpTestReachThePCsPort)
{
    Site s (3);
    s.site->tick();
    bool seen[4] {};
    const char* keys[] { "dsp1", "dsp2", "amp", "wallio" };
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 4; ++k)
        {
            const auto hb = s.pc.waitFor ("/Sys/Ip:" + s.ip (keys[k]) + std::string (1, '\0'), 3000);
            if (! hb.empty())
            {
                seen[k] = true;
                EXPECT_EQ (hb.rfind (ESC + "HeartBeat /Int/SrcMac:", 0), 0u) << keys[k];
                EXPECT_NE (hb.find ("/Sys/CtrlPort:19150"), std::string::npos) << keys[k];
            }
            s.site->tick();
        }
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE (seen[k]) << keys[k];

    auto& amp = *s.site->dorvan ("amp");
    amp.setPCUdpPort (s.pc.port);
    s.site->dorvan ("dsp1")->setPCUdpPort (s.pc.port);
    const auto test = FakeDorvanFarm::stringFrameOf ("Run", { { "/Int/SrcMac", "00-AA-BB-CC-DD-EE" }, { "/Int/DestMac", amp.device (0).mac },
                                                              { "/Int/UdpTest", "1" } });
    s.pc.send (amp.udpPort(), test);
    const auto answer = s.pc.waitFor ("/Int/UdpTestResp:1");
    EXPECT_NE (answer.find ("/Int/SrcMac:" + amp.device (0).mac), std::string::npos) << SimulatedSite::escape (answer);
    EXPECT_NE (answer.find ("/Int/DestMac:00-AA-BB-CC-DD-EE"), std::string::npos) << SimulatedSite::escape (answer);
    // The same test sent to another device's socket is not answered: it names the amplifier.
    s.pc.send (s.site->dorvan ("dsp1")->udpPort(), test);
    EXPECT_EQ (s.pc.waitFor ("/Int/UdpTestResp:1", 500), "");
}

// A UDP port the system picked is the device's alone. When two sockets both
// set SO_REUSEADDR the kernel gives the second the first one's free port, and
// a datagram to it then reaches one of them only: with test binaries running
// side by side, the UDP test above went to another process's socket and was
// never answered.
TEST (SimulatedSite, AUdpPortTheSystemPickedIsTheDevicesAlone)
{
    SimulatedSite::Options o;
    o.prefix = "127.77.13.";
    o.udpAddress = "127.0.0.1";
    o.dorvanUdpPort = 0;
    o.halvorinUdpPort = 0;
    o.heartbeatAddress = "127.0.0.1";
    o.heartbeatPort = 9;
    o.halvorinHeartbeatPort = 9;
    o.ostra = true;
    o.thirdParty = true;
    o.thirdPartyTcpPort = 0;
    o.thirdPartyUdpPort = 0;
    SimulatedSite site (o);

    // Whether a socket that allows reuse, as the application's and most test
    // peers' do, can bind to the address and port too.
    const auto sharedWithAnother = [] (const std::string& address, int port)
    {
        const int fd = ::socket (AF_INET, SOCK_DGRAM, 0);
        const int one = 1;
        ::setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
        sockaddr_in a {};
        a.sin_family = AF_INET;
        ::inet_pton (AF_INET, address.c_str(), &a.sin_addr);
        a.sin_port = htons ((uint16_t) port);
        const bool bound = ::bind (fd, (sockaddr*) &a, sizeof (a)) == 0;
        ::close (fd);
        return bound;
    };
    {
        // What the devices must not do: a picked port taken with SO_REUSEADDR is open to another.
        const int fd = ::socket (AF_INET, SOCK_DGRAM, 0);
        const int one = 1;
        ::setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t n = sizeof (a);
        ASSERT_EQ (::bind (fd, (sockaddr*) &a, sizeof (a)), 0);
        ::getsockname (fd, (sockaddr*) &a, &n);
        EXPECT_TRUE (sharedWithAnother ("127.0.0.1", ntohs (a.sin_port)));
        ::close (fd);
    }

    const auto all = site.devices();
    ASSERT_EQ (all.size(), 8u);
    for (const auto& d : all)
    {
        int port = 0;
        std::string address = o.udpAddress;
        if (auto* farm = site.dorvan (d.key))
            port = farm->udpPort();
        else if (auto* older = site.halvorin (d.key))
            port = older->udpPort();
        else if (d.key == "third")
        {
            port = site.thirdParty()->udpPort();
            address = d.ip;
        }
        ASSERT_GT (port, 0) << d.key;
        EXPECT_FALSE (sharedWithAnother (address, port)) << d.key << " on " << address << ":" << port;
    }
}

// The commands: a killed device refuses connections and sends no heartbeat,
// revived it is back on its ports; a failure set for the next request of a
// kind is given once with the error number; a value set at the device is
// pushed to a subscribed update connection; a firmware run reports upgrading.
TEST (SimulatedSite, CommandsKillReviveFailSetAndUpgrade)
{
    Site s (4);
    const auto ip = s.ip ("amp");
    EXPECT_EQ (s.site->command ("kill amp"), "ok kill amp");
    EXPECT_EQ (connectTo (ip, 19150), -1);
    for (int i = 0; i < 3; ++i)
        s.site->tick();
    EXPECT_EQ (s.pc.waitFor ("/Sys/Ip:" + ip + std::string (1, '\0'), 1500), "");
    EXPECT_EQ (s.site->command ("revive amp"), "ok revive amp");
    std::this_thread::sleep_for (std::chrono::milliseconds (1100));
    s.site->tick();
    EXPECT_NE (s.pc.waitFor ("/Sys/Ip:" + ip + std::string (1, '\0'), 3000), "");
    const int control = connectTo (ip, 19150);
    ASSERT_GE (control, 0);

    EXPECT_EQ (s.site->command ("fail-next amp 7 Download /Dev/Netlist"), "ok fail-next amp");
    const auto download = FakeDorvanFarm::binaryFrame ("Download", "/Dev/Netlist", "");
    EXPECT_EQ (ask (control, FakeDorvanFarm::numericFrameOf ("Get", { { "/Dev/Mute", "" } })).rfind (ESC + "Ok ", 0), 0u);
    EXPECT_EQ (ask (control, download), ESC + "Error /Int/Error:7" + CR);
    EXPECT_EQ (ask (control, download).rfind (ESC + "Error /Int/Error:5", 0), 0u) << "no netlist: the device's own error";

    const int update = connectTo (ip, 19151);
    ASSERT_GE (update, 0);
    const std::string subscribe = ESC + "Subscribe /DSP/Gain/1/0/0/0/0:" + CR;
    ::send (update, subscribe.data(), subscribe.size(), MSG_NOSIGNAL);
    ASSERT_TRUE (eventually ([&] { return s.site->dorvan ("amp")->subscriptions (0).count ("/DSP/Gain/1/0/0/0/0") > 0; }));
    EXPECT_EQ (s.site->command ("set amp /DSP/Gain/1/0/0/0/0 -6"), "ok set amp /DSP/Gain/1/0/0/0/0");
    EXPECT_EQ (readFrame (update), ESC + "Update /DSP/Gain/1/0/0/0/0:-6" + CR);
    // A meter moves by itself: subscribed, its changes arrive with the ticks.
    EXPECT_EQ (s.site->command ("meter amp /DSP/Level/2/0/0/0/0"), "ok meter amp /DSP/Level/2/0/0/0/0");
    const std::string meter = ESC + "Subscribe /DSP/Level/2/0/0/0/0:" + CR;
    ::send (update, meter.data(), meter.size(), MSG_NOSIGNAL);
    ASSERT_TRUE (eventually ([&] { return s.site->dorvan ("amp")->subscriptions (0).count ("/DSP/Level/2/0/0/0/0") > 0; }));
    std::set<std::string> readings;
    for (int i = 0; i < 40 && readings.size() < 2; ++i)
    {
        s.site->tick();
        const auto frame = readFrame (update, 150);
        if (frame.rfind (ESC + "Update /DSP/Level/2/0/0/0/0:", 0) == 0)
            readings.insert (frame);
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    EXPECT_EQ (readings.size(), 2u) << "the meter did not move between two values";
    // A level meter moves within its range, through more than two readings.
    EXPECT_EQ (s.site->command ("meter amp /DSP/Level/3/0/0/0/0 -80000 40000"), "ok meter amp /DSP/Level/3/0/0/0/0");
    EXPECT_EQ (s.site->command ("meter amp /DSP/Level/4/0/0/0/0 5").rfind ("error", 0), 0u);
    const std::string level = ESC + "Unsubscribe /DSP/Level/2/0/0/0/0:" + CR + ESC + "Subscribe /DSP/Level/3/0/0/0/0:" + CR;
    ::send (update, level.data(), level.size(), MSG_NOSIGNAL);
    ASSERT_TRUE (eventually ([&] { return s.site->dorvan ("amp")->subscriptions (0).count ("/DSP/Level/3/0/0/0/0") > 0
                                          && s.site->dorvan ("amp")->subscriptions (0).count ("/DSP/Level/2/0/0/0/0") == 0; }));
    std::set<long long> levels;
    for (int i = 0; i < 60 && levels.size() < 3; ++i)
    {
        s.site->tick();
        for (auto frame = readFrame (update, 150); ! frame.empty(); frame = readFrame (update, 20))
        {
            const std::string head = ESC + "Update /DSP/Level/3/0/0/0/0:";
            if (frame.rfind (head, 0) == 0)
            {
                const auto reading = std::stoll (frame.substr (head.size()));
                EXPECT_GE (reading, -80000);
                EXPECT_LE (reading, 40000);
                levels.insert (reading);
            }
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    EXPECT_GE (levels.size(), 3u) << "the level meter did not move through three readings";

    EXPECT_EQ (s.site->command ("finish-upgrade amp").rfind ("error", 0), 0u);
    const std::string image = "firmware image";
    ASSERT_EQ (ask (control, FakeDorvanFarm::binaryFrame ("UploadFile", "/root/tmp/Firmware.zip[0 14 14]", image)), ESC + "Ok " + CR);
    ASSERT_EQ (ask (control, FakeDorvanFarm::stringFrameOf ("Run", { { "/Dev/FirmwareRun", "/root/tmp/Firmware.zip" } })), ESC + "Ok " + CR);
    EXPECT_EQ (ask (control, ESC + "KeepAlive " + CR), ESC + "KeepAlive /Sys/UpdatePort:19151;/Sys/Status:64" + CR);
    std::this_thread::sleep_for (std::chrono::milliseconds (1100));
    s.site->tick();
    EXPECT_NE (s.pc.waitFor ("/Sys/Status:64" + std::string (1, '\0') + ";/Sys/Ip:" + ip, 3000), "");
    EXPECT_EQ (s.site->command ("finish-upgrade amp"), "ok finish-upgrade amp");
    EXPECT_NE (s.site->dumpState().find ("amp.alive=0"), std::string::npos);
    ::close (control);
    ::close (update);

    EXPECT_EQ (s.site->command ("kill nobody").rfind ("error", 0), 0u);
    EXPECT_EQ (s.site->command ("wobble amp").rfind ("error", 0), 0u);
}

// Bad input: bytes outside frames, a frame cut short and then finished, a
// frame of an unknown command, and a datagram that is no frame at all are
// logged; the device goes on answering.
TEST (SimulatedSite, LogsEveryFrameAndBadBytesAndGoesOn)
{
    Site s (5);
    const int fd = connectTo (s.ip ("wallio"), 19150);
    ASSERT_GE (fd, 0);
    const std::string junk = "junk\x05";
    ::send (fd, junk.data(), junk.size(), MSG_NOSIGNAL);
    const std::string first = ESC + "Get /Dev/Mu";
    ::send (fd, first.data(), first.size(), MSG_NOSIGNAL);
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    EXPECT_EQ (ask (fd, "te:" + CR), ESC + "Ok /Dev/Mute:0" + CR);
    EXPECT_EQ (ask (fd, ESC + CR).rfind (ESC + "Error ", 0), 0u);
    s.pc.send (s.site->dorvan ("wallio")->udpPort(), "\x1bRun /Int/UdpTest");
    EXPECT_EQ (ask (fd, ESC + "KeepAlive " + CR).rfind (ESC + "KeepAlive ", 0), 0u);

    ASSERT_TRUE (eventually ([&] { return s.site->loggedFrames().size() >= 5; }));
    const auto log = s.site->loggedFrames();
    const auto has = [&] (const std::string& text)
    { return std::any_of (log.begin(), log.end(), [&] (const std::string& l) { return l.find (text) != std::string::npos; }); };
    EXPECT_TRUE (has (" wallio control-skipped junk\\x05")) << log.size();
    EXPECT_TRUE (has (" wallio control \\x1BGet /Dev/Mute:\\x0D"));
    EXPECT_TRUE (has (" wallio control \\x1B\\x0D"));
    EXPECT_TRUE (has (" udp \\x1BRun /Int/UdpTest"));
    ::close (fd);
}

// The older family: a device-information request broadcast as the
// application sends it (command 0x000E) is answered by each device with its
// identity (0x800E from its own MAC); a killed device answers nothing and
// takes no TCP request; every frame is logged.
TEST (SimulatedSite, OlderFamilyDevicesAnswerTheDeviceInformationRequest)
{
    Site s (6);
    const std::string request ("\x04\x00\x18\x88\x02\x00\x00\x00\x00\x00\x65\xFF\xFF\xFF\xFF\xFF\xFF\x01\x00\x00\x0E\x00\x00\x00\x00\x05", 26);
    const auto macBytes = [&] (const std::string& key)
    {
        std::string bytes;
        for (auto& d : s.site->devices())
            if (d.key == key)
                for (int b = 0; b < 6; ++b)
                    bytes.push_back ((char) std::strtol (d.mac.c_str() + b * 3, nullptr, 16));
        return bytes;
    };
    const auto answerOf = [&] (const std::string& key, int ms)
    {
        s.pc.send (s.site->halvorin (key)->udpPort(), request);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
        char b[4096];
        while (std::chrono::steady_clock::now() < until)
        {
            pollfd p { s.pc.fd, POLLIN, 0 };
            if (::poll (&p, 1, 50) <= 0)
                continue;
            const auto n = ::recv (s.pc.fd, b, sizeof (b), 0);
            const std::string frame (b, (size_t) std::max<ssize_t> (0, n));
            if (frame.size() > 21 && (unsigned char) frame[19] == 0x80 && frame[20] == 0x0E)
                return frame;
        }
        return std::string();
    };
    for (const char* key : { "hv", "panel" })
    {
        const auto answer = answerOf (key, 3000);
        ASSERT_FALSE (answer.empty()) << key;
        EXPECT_EQ (answer.front(), '\x04') << key;
        EXPECT_EQ (answer.back(), '\x05') << key;
        EXPECT_EQ (answer.substr (5, 6), macBytes (key)) << key;
    }
    EXPECT_EQ (s.site->command ("kill hv"), "ok kill hv");
    EXPECT_EQ (answerOf ("hv", 700), "");
    EXPECT_EQ (s.site->command ("revive hv"), "ok revive hv");
    EXPECT_FALSE (answerOf ("hv", 3000).empty());

    // The revived device's unasked information may come before the request
    // reached it: the log is waited for.
    const auto requestsLogged = [&]
    {
        const auto log = s.site->loggedFrames();
        return std::count_if (log.begin(), log.end(), [] (const std::string& l) { return l.find (" hv udp \\x04\\x00\\x18") != std::string::npos; });
    };
    for (int i = 0; i < 60 && requestsLogged() < 2; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_EQ (requestsLogged(), 2) << "the request to the killed device is not logged";
}

// The upgrade-run command (0x0029, no reply) makes an older-family
// processor restart into the firmware it holds: silent meanwhile, then its
// device information once, unasked, with the version the image brings, and
// its heartbeats again.
TEST (SimulatedSite, AnOlderFamilyProcessorRestartsIntoItsNewFirmware)
{
    Site s (7);
    auto& hv = *s.site->halvorin ("hv");
    const std::string image = "HVFW VERSION=5.4.1 image body 202000";
    hv.modifyState (0, [&] (FakeHalvorinDevice::State& st)
    {
        st.firmware.assign (image.begin(), image.end());
        st.upgradeRequested = true;
    });

    const auto frameFrom = [&] (juce::uint16 command, int ms) { return s.olderFrameFrom (command, ms); };
    s.site->tick();
    EXPECT_NE (s.site->dumpState().find ("hv.alive=0"), std::string::npos) << "silent while it restarts";
    // Back after its restart time (0 here): its information first, with the new version.
    const auto info = frameFrom (0x800E, 3000);
    ASSERT_FALSE (info.empty());
    EXPECT_NE (info.find ("5.4.1"), std::string::npos);
    EXPECT_FALSE (frameFrom (0x8000, 3000).empty()) << "heartbeats again";
    const auto state = s.site->dumpState();
    EXPECT_NE (state.find ("hv.version=5.4.1"), std::string::npos) << state;
    EXPECT_NE (state.find ("hv.alive=1"), std::string::npos) << state;
}

// The older-family processor's TCP port takes requests as a device of the
// family does: a transfer refused out of order with the family's result
// codes (134 a segment or end with none running, 136 a segment out of
// sequence or empty), a second begin starting the transfer afresh (what came
// before it is dropped), command 0x0036 answered like a remote
// reset (0x8001), and a command it does not know left unanswered.
TEST (SimulatedSite, TheOlderFamilyProcessorAnswersTransfersAndCommandsAsADeviceDoes)
{
    Site s (8);
    const int fd = connectTo (s.ip ("hv"), 10001);
    ASSERT_GE (fd, 0);
    const auto mac = s.macBytes ("hv");
    const auto request = [&] (juce::uint16 command, juce::uint16 w2, const std::string& data = {}, juce::uint16 w1 = 0)
    {
        return olderRequest (mac, command, w2, data, w1);
    };
    // The reply's command word and result code; empty when none came within the time.
    std::string lastReply;
    const auto exchange = [&] (const std::vector<juce::uint8>& frame, int ms = 1500) { return olderExchange (fd, frame, lastReply, ms); };

    // A processor that was never given a design holds none: its netlist and
    // schematic information give the size 0xFFFFFFFF and no hash.
    for (const juce::uint16 info : { 0x0011, 0x0019 })
    {
        EXPECT_EQ (exchange (request (info, 0)).substr (4), "/0") << std::hex << info;
        ASSERT_GE (lastReply.size(), 30u) << std::hex << info;
        EXPECT_EQ (lastReply.substr (25, 5), std::string ("\xFF\xFF\xFF\xFF\0", 5)) << std::hex << info;
    }

    const struct { const char* what; std::vector<juce::uint8> frame; std::string answer; } steps[] {
        { "a segment with no transfer", request (0x0016, 0, "abc"), "8016/134" },
        { "an end with no transfer", request (0x0018, 0), "8018/134" },
        { "a begin", request (0x0014, 0), "8014/0" },
        { "a segment of a transfer broken off", request (0x0016, 0, "xyz"), "8016/0" },
        { "a second begin", request (0x0014, 0), "8014/0" },
        { "segment 1 when 0 is expected", request (0x0016, 1, "abc"), "8016/136" },
        { "an empty segment", request (0x0016, 0), "8016/136" },
        { "segment 0", request (0x0016, 0, "abc"), "8016/0" },
        { "segment 1", request (0x0016, 1, "de"), "8016/0" },
        { "the end", request (0x0018, 0), "8018/0" },
        { "command 0x0036", request (0x0036, 0), "8001/0" },
    };
    for (const auto& step : steps)
        EXPECT_EQ (exchange (step.frame), step.answer) << step.what;
    EXPECT_EQ (s.site->halvorin ("hv")->state (0).netlist, (std::vector<juce::uint8> { 'a', 'b', 'c', 'd', 'e' }));
    EXPECT_EQ (exchange (request (0x0099, 0), 700), "") << "an unknown command gets no answer";

    // Running the netlist it holds makes its current values (preset slot 70)
    // live: a whole slot whose status byte is 0; a recalled preset's values
    // become the running ones.
    auto* hv = s.site->halvorin ("hv");
    EXPECT_TRUE (hv->state (0).presets[70].empty());
    EXPECT_EQ (exchange (request (0x0027, 0)), "8027/0");
    auto running = hv->state (0).presets[70];
    ASSERT_EQ (running.size(), 0x5200u);
    EXPECT_EQ (running[0], 0);
    const std::string preset = std::string (1, '\x01') + std::string (4700, 'p');
    for (const auto& [command, w2, data] : { std::tuple<int, int, std::string> { 0x002C, 0, "" }, { 0x002E, 0, preset }, { 0x0030, 0, "" } })
        EXPECT_EQ (exchange (request ((juce::uint16) command, (juce::uint16) w2, data, 3)).substr (4), "/0") << std::hex << command;
    EXPECT_EQ (exchange (request (0x0031, 0, {}, 3)), "8031/0");
    running = hv->state (0).presets[70];
    ASSERT_EQ (running.size(), 0x5200u);
    EXPECT_EQ (running[0], 0) << "live, whatever the preset's own status";
    EXPECT_EQ (std::string (running.begin() + 1, running.begin() + 4701), preset.substr (1));
    EXPECT_EQ (hv->state (0).lastRecalledPreset, 3);
    // The connection still serves the next request.
    EXPECT_EQ (exchange (request (0x0001, 0)), "8001/0");
    ::close (fd);
}

// The faults a push meets at the site: a file delete refused and the
// current-value download refused (each answered "Error" with the device's
// error number, once), and a preset stored wrongly, whose read-back then
// differs from what was sent in that byte only.
TEST (SimulatedSite, InjectedFaultsAreAnsweredAsTheDeviceAnswers)
{
    Site s (9);
    const int fd = connectTo (s.ip ("dsp1"), 19150);
    ASSERT_GE (fd, 0);
    const auto deleteFile = FakeDorvanFarm::stringFrameOf ("DeleteFile", { { "/root/data/CustomGenericProtocolConf.xml", "" } });
    EXPECT_EQ (s.site->command ("fail-next dsp1 5 DeleteFile /root/data/CustomGenericProtocolConf.xml"), "ok fail-next dsp1");
    EXPECT_EQ (ask (fd, deleteFile), ESC + "Error /Int/Error:5" + CR);
    EXPECT_EQ (ask (fd, deleteFile), ESC + "Ok " + CR) << "refused once";

    ASSERT_EQ (ask (fd, FakeDorvanFarm::binaryFrame ("Upload", "/Dev/Netlist", netlistBytes())), ESC + "Ok " + CR);
    const auto currentValues = FakeDorvanFarm::binaryFrame ("Download", "/Dev/CurrentValue", "");
    EXPECT_EQ (s.site->command ("fail-next dsp1 5 Download /Dev/CurrentValue"), "ok fail-next dsp1");
    EXPECT_EQ (ask (fd, currentValues), ESC + "Error /Int/Error:5" + CR);
    EXPECT_EQ (ask (fd, currentValues).rfind (ESC + "Ok /Dev/CurrentValue:", 0), 0u);

    const std::string preset = std::string (80, 'H') + "preset data";
    EXPECT_EQ (s.site->command ("damage-next dsp1 /Dev/Preset/1 84"), "ok damage-next dsp1 /Dev/Preset/1");
    EXPECT_EQ (s.site->command ("damage-next dsp1 /Dev/Preset/1 x").rfind ("error", 0), 0u);
    EXPECT_EQ (s.site->command ("damage-next dsp1 Preset 1").rfind ("error", 0), 0u);
    ASSERT_EQ (ask (fd, FakeDorvanFarm::binaryFrame ("Upload", "/Dev/Preset/1", preset)), ESC + "Ok " + CR);
    const auto stored = s.site->dorvan ("dsp1")->block (0, "/Dev/Preset/1");
    ASSERT_EQ (stored.size(), preset.size());
    EXPECT_NE (stored[84], preset[84]);
    EXPECT_EQ (stored.substr (0, 84) + stored.substr (85), preset.substr (0, 84) + preset.substr (85));
    EXPECT_EQ (ask (fd, FakeDorvanFarm::binaryFrame ("Download", "/Dev/Preset/1", "")),
               FakeDorvanFarm::binaryFrame ("Ok", "/Dev/Preset/1", stored));
    // Once: the next upload is stored as sent.
    ASSERT_EQ (ask (fd, FakeDorvanFarm::binaryFrame ("Upload", "/Dev/Preset/1", preset)), ESC + "Ok " + CR);
    EXPECT_EQ (s.site->dorvan ("dsp1")->block (0, "/Dev/Preset/1"), preset);
    ::close (fd);
}

// New network settings uploaded to a processor: answered on the connection
// they came by, then the device is at its new address only (the old one
// refuses connections), reports the settings and beats from there. A block
// of another size is refused; with DHCP the address stays; the broadcast
// form reaches only the device whose MAC it names.
TEST (SimulatedSite, AProcessorGivenNewNetworkSettingsMovesToItsNewAddress)
{
    Site s (10);
    const auto old = s.ip ("dsp1");
    const std::string moved = "127.77.10.30";
    const auto block = [] (std::initializer_list<int> bytes)
    {
        std::string b;
        for (int v : bytes)
            b.push_back ((char) v);
        return b;
    };
    struct Case
    {
        const char* what;
        std::string settings;
        const char* answer;
        const char* ipAfter;
    };
    const Case cases[] {
        { "sixteen bytes", block ({ 127, 77, 10, 31, 127, 77, 10, 1, 255, 255, 255, 0, 127, 77, 10, 2 }), "Error", nullptr },
        { "DHCP on", block ({ 127, 77, 10, 31, 127, 77, 10, 1, 255, 255, 255, 0, 1, 127, 77, 10, 2 }), "Ok", nullptr },
        { "a new address", block ({ 127, 77, 10, 30, 127, 77, 10, 1, 255, 255, 0, 0, 0, 127, 77, 10, 2 }), "Ok", "127.77.10.30" },
    };
    int control = connectTo (old, 19150);
    ASSERT_GE (control, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto answer = ask (control, FakeDorvanFarm::binaryFrame ("Upload", "/Sys/NetworkConfig", c.settings));
        EXPECT_EQ (answer.rfind (ESC + c.answer, 0), 0u) << SimulatedSite::escape (answer);
        const auto state = s.site->dumpState();
        EXPECT_NE (state.find ("dsp1.ip=" + std::string (c.ipAfter != nullptr ? c.ipAfter : old.c_str()) + "\n"), std::string::npos) << state;
    }
    // The connection the settings came by is closed, the old address refuses.
    EXPECT_TRUE (eventually ([&] { char b[16]; pollfd p { control, POLLIN, 0 };
                                   return ::poll (&p, 1, 20) > 0 && ::recv (control, b, sizeof (b), 0) <= 0; }));
    ::close (control);
    EXPECT_TRUE (eventually ([&] { const int fd = connectTo (old, 19150); if (fd >= 0) ::close (fd); return fd < 0; }));
    control = connectTo (moved, 19150);
    ASSERT_GE (control, 0) << "nobody at the new address";
    const auto info = ask (control, FakeDorvanFarm::stringFrameOf ("DevInfo", { { "/Int/SrcMac", "00-00-00-00-00-01" },
                                                                                { "/Int/DestMac", "00-00-00-00-00-00" } }));
    for (const char* segment : { "/Sys/Ip:127.77.10.30", "/Sys/Gateway:127.77.10.1", "/Sys/Subnet:255.255.0.0", "/Sys/Dhcp:0",
                                 "/Sys/DNSIp:127.77.10.2" })
        EXPECT_NE (info.find (segment + std::string (1, '\0')), std::string::npos) << segment << " in " << SimulatedSite::escape (info);
    ::close (control);
    const int update = connectTo (moved, 19151);
    EXPECT_GE (update, 0) << "no update port at the new address";
    if (update >= 0)
        ::close (update);
    std::this_thread::sleep_for (std::chrono::milliseconds (1100));
    s.site->tick();
    EXPECT_NE (s.pc.waitFor ("/Sys/Ip:" + moved + std::string (1, '\0'), 3000), "") << "no heartbeat from the new address";
    // Killed and revived, it comes back where it was moved to.
    EXPECT_EQ (s.site->command ("kill dsp1"), "ok kill dsp1");
    EXPECT_EQ (s.site->command ("revive dsp1"), "ok revive dsp1");
    control = connectTo (moved, 19150);
    EXPECT_GE (control, 0);
    if (control >= 0)
        ::close (control);

    // The broadcast form names the device by its MAC: another MAC moves nobody.
    auto& dsp2 = *s.site->dorvan ("dsp2");
    const auto mac = dsp2.device (0).mac;
    const auto setEthernet = [] (const std::string& destination)
    {
        return FakeDorvanFarm::stringFrameOf ("SetEthernet", { { "/Int/SrcMac", "00-00-00-00-00-01" }, { "/Int/DestMac", destination },
                                                               { "/Sys/Ip", "127.77.10.32" }, { "/Sys/Gateway", "127.77.10.1" },
                                                               { "/Sys/Subnet", "255.255.255.0" }, { "/Sys/Dhcp", "0" },
                                                               { "/Sys/DNSIp", "127.77.10.2" } });
    };
    s.pc.send (dsp2.udpPort(), setEthernet ("00-1A-2B-5C-00-99"));
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    EXPECT_EQ (dsp2.device (0).ip, s.ip ("dsp2"));
    s.pc.send (dsp2.udpPort(), setEthernet (mac));
    EXPECT_TRUE (eventually ([&] { return dsp2.device (0).ip == "127.77.10.32"; }));
    EXPECT_TRUE (eventually ([&] { const int fd = connectTo ("127.77.10.32", 19150); if (fd >= 0) ::close (fd); return fd >= 0; }));
}

// The PC hears of a processor's new address from its answer to the settings
// and from its heartbeats, and goes there at once: neither may come before
// the device listens there (a connection refused keeps the PC away for half
// a minute). The frame right behind the settings in the same write is
// handled before the device moves: the answer must not be out by then, and
// once it is, the new address takes connections and the heartbeat names it.
TEST (SimulatedSite, AProcessorAnswersNewSettingsOnlyOnceItIsAtTheNewAddress)
{
    Site s (14);
    const auto old = s.ip ("dsp1");
    const std::string moved = "127.77.14.30";
    auto& farm = *s.site->dorvan ("dsp1");
    const int control = connectTo (old, 19150);
    ASSERT_GE (control, 0);
    std::atomic<int> answeredBeforeTheMove { -1 };
    farm.setFrameObserver ([&] (int, const std::string&, const std::string& frame)
    {
        if (frame.find ("/Sys/Clock") == std::string::npos)
            return;
        pollfd p { control, POLLIN, 0 };
        answeredBeforeTheMove = ::poll (&p, 1, 0) > 0 ? 1 : 0;
    });
    const std::string settings { 127, 77, 14, 30, 127, 77, 14, 1, (char) 255, (char) 255, (char) 255, 0, 0, 127, 77, 14, 2 };
    const auto both = FakeDorvanFarm::binaryFrame ("Upload", "/Sys/NetworkConfig", settings)
                    + FakeDorvanFarm::stringFrameOf ("GetStr", { { "/Sys/Clock", "0" } });
    ASSERT_EQ (::send (control, both.data(), both.size(), MSG_NOSIGNAL), (ssize_t) both.size());
    // Both answers, in the order asked.
    const auto answers = readUntil (control, [] (const std::string& g) { return std::count (g.begin(), g.end(), '\r') >= 2; }, 5000);
    EXPECT_EQ (answers.rfind (ESC + "Ok " + CR + ESC + "Ok /Sys/Clock:", 0), 0u) << SimulatedSite::escape (answers);
    EXPECT_EQ (answeredBeforeTheMove.load(), 0) << "the settings were answered before the device had moved";
    const int there = connectTo (moved, 19150);
    EXPECT_GE (there, 0) << "answered, but not listening at the new address";
    if (there >= 0)
        ::close (there);
    EXPECT_NE (farm.heartbeat (0).find ("/Sys/Ip:" + moved + std::string (1, '\0')), std::string::npos);
    farm.setFrameObserver (nullptr);
    ::close (control);
}

// A processor of firmware 4.1.0 or later is upgraded by the typed request
// once an archive was uploaded (not before, not with a type beyond 8); it
// reports upgrading, restarts, and comes back with the version the archive's
// image names.
TEST (SimulatedSite, AProcessorUpgradedByTheTypedRequestComesBackWithTheArchivesVersion)
{
    Site s (11);
    const auto ip = s.ip ("dsp1");
    const int control = connectTo (ip, 19150);
    ASSERT_GE (control, 0);
    const auto status = [&] { return ask (control, ESC + "KeepAlive " + CR); };
    const auto typed = [&] (const std::string& type)
    {
        const auto f = FakeDorvanFarm::stringFrameOf ("SetStr", { { "/Dev/FirmwareRun", type } });
        ::send (control, f.data(), f.size(), MSG_NOSIGNAL);
        readFrame (control, 500);
    };
    const auto idle = ESC + "KeepAlive /Sys/UpdatePort:19151;/Sys/Status:0" + CR;
    typed ("1");
    EXPECT_EQ (status(), idle) << "upgrading with nothing uploaded";

    juce::MemoryOutputStream image;
    image << "\x12\x34\x56\x78 header " << "VERSION=4.7.1\n" << "the rest of the image";
    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (image.getMemoryBlock(), true), 9, "dsp.img", juce::Time::getCurrentTime());
    juce::MemoryOutputStream zipped;
    ASSERT_TRUE (builder.writeToStream (zipped, nullptr));
    const std::string archive (static_cast<const char*> (zipped.getData()), zipped.getDataSize());
    const auto chunk = "/root/tmp/Firmware.zip[0 " + std::to_string (archive.size()) + " " + std::to_string (archive.size()) + "]";
    ASSERT_EQ (ask (control, FakeDorvanFarm::binaryFrame ("UploadFile", chunk, archive)), ESC + "Ok " + CR);
    typed ("9");
    EXPECT_EQ (status(), idle) << "a type beyond 8 started an upgrade";
    typed ("1");
    EXPECT_EQ (status(), ESC + "KeepAlive /Sys/UpdatePort:19151;/Sys/Status:64" + CR);
    ::close (control);

    s.site->tick();
    EXPECT_EQ (s.site->command ("finish-upgrade dsp1"), "ok finish-upgrade dsp1");
    EXPECT_NE (s.site->dumpState().find ("dsp1.alive=0"), std::string::npos) << "silent while it restarts";
    s.site->tick();
    const auto state = s.site->dumpState();
    EXPECT_NE (state.find ("dsp1.alive=1"), std::string::npos) << state;
    EXPECT_NE (state.find ("dsp1.version=4.7.1\n"), std::string::npos) << state;
    EXPECT_NE (state.find ("dsp1.status=0\n"), std::string::npos) << state;
}

TEST (SimulatedSite, AProcessorReportsItsMuteAndFlashingInItsStatusWord)
{
    Site s (12);
    const auto ip = s.ip ("dsp1");
    const int control = connectTo (ip, 19150);
    ASSERT_GE (control, 0);
    const auto status = [&] { return ask (control, ESC + "KeepAlive " + CR); };
    const auto set = [&] (const std::string& path, const std::string& value)
    {
        EXPECT_EQ (ask (control, FakeDorvanFarm::numericFrameOf ("Set", { { path, value } })), ESC + "Ok " + CR) << path;
    };
    const auto word = [] (int bits) { return ESC + "KeepAlive /Sys/UpdatePort:19151;/Sys/Status:" + std::to_string (bits) + CR; };

    set ("/Dev/Mute", "1");
    EXPECT_EQ (status(), word (4)) << "muted by the application";
    set ("/Dev/Flash", "1");
    EXPECT_EQ (status(), word (6)) << "muted and flashing";
    set ("/Dev/Mute", "0");
    EXPECT_EQ (status(), word (2)) << "flashing only";
    set ("/Dev/Flash", "0");
    EXPECT_EQ (status(), word (0));
    // Muted at the device itself (its own front panel, or the site's "set").
    EXPECT_EQ (s.site->command ("set dsp1 /Dev/Mute 1"), "ok set dsp1 /Dev/Mute");
    EXPECT_EQ (status(), word (4)) << "muted at the device";
    ::close (control);
}

// The older family's processor the same way: the actions the system sends
// for the front panel's flashing (0x000D) and the audio's mute (0x002A), 1 on
// and 0 off, show in the status word of its heartbeats (bits 0x2 and 0x4)
// until the next one.
TEST (SimulatedSite, AnOlderFamilyProcessorReportsItsMuteAndFlashingInItsHeartbeats)
{
    Site s (13);
    const int fd = connectTo (s.ip ("hv"), 10001);
    ASSERT_GE (fd, 0);
    const auto mac = s.macBytes ("hv");
    // The status word of the next heartbeat: its third CPU word.
    const auto heartbeatStatus = [&]
    {
        const auto beat = s.olderFrameFrom (0x8000, 3000);
        return beat.size() < 25 ? -1 : (((unsigned char) beat[23] << 8) | (unsigned char) beat[24]);
    };
    EXPECT_EQ (heartbeatStatus(), 0);
    const struct { juce::uint16 action; char on; int status; } steps[] {
        { 0x002A, 1, 4 }, { 0x000D, 1, 6 }, { 0x002A, 0, 2 }, { 0x000D, 0, 0 }, { 0x000D, 1, 2 },
    };
    std::string reply;
    for (const auto& step : steps)
    {
        char expected[16];
        std::snprintf (expected, sizeof (expected), "%04X/0", 0x8000 | step.action);
        EXPECT_EQ (olderExchange (fd, olderRequest (mac, step.action, 0, std::string (1, step.on)), reply), expected);
        // A heartbeat on its way as the action came may still carry the word before it.
        int status = heartbeatStatus();
        if (status != step.status)
            status = heartbeatStatus();
        EXPECT_EQ (status, step.status) << std::hex << step.action << " " << (int) step.on;
        EXPECT_NE (s.site->dumpState().find ("hv.status=" + std::to_string (step.status) + "\n"), std::string::npos);
    }
    ::close (fd);
}

} // namespace simulatedsitetest
