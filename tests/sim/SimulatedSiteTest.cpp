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
#include <chrono>
#include <set>
#include <thread>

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

    // The next frame (ESC .. CR) on the connection, empty after the time.
    std::string readFrame (int fd, int ms = 5000)
    {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
        char b[65536];
        while (std::chrono::steady_clock::now() < until)
        {
            const auto end = got.find ('\r');
            if (end != std::string::npos)
                return got.substr (0, end + 1);
            pollfd p { fd, POLLIN, 0 };
            if (::poll (&p, 1, 50) <= 0)
                continue;
            const auto n = ::recv (fd, b, sizeof (b), 0);
            if (n <= 0)
                break;
            got.append (b, (size_t) n);
        }
        return {};
    }

    std::string ask (int fd, const std::string& frame)
    {
        ::send (fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        return readFrame (fd);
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
            site = std::make_unique<SimulatedSite> (o);
        }
        std::string ip (const std::string& key) const
        {
            for (auto& d : site->devices())
                if (d.key == key)
                    return d.ip;
            return {};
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

    const auto log = s.site->loggedFrames();
    EXPECT_GE (std::count_if (log.begin(), log.end(), [] (const std::string& l) { return l.find (" hv udp \\x04\\x00\\x18") != std::string::npos; }), 2);
}
