// The devices a scenario may add to the simulated site: the processor with
// the fixed front panel, and another maker's device, met with plain sockets.
#include "OstraProcessor.h"
#include "SimulatedSite.h"
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

namespace
{
    const std::string ESC = "\x1b", CR = "\r";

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

    // What arrives on the socket within the time, until `until` says it is whole.
    std::string readUntil (int fd, const std::function<bool (const std::string&)>& whole, int ms = 3000)
    {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
        char b[65536];
        while (! whole (got) && std::chrono::steady_clock::now() < end)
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

    std::string ask (int fd, const std::string& frame)
    {
        ::send (fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        return readUntil (fd, [] (const std::string& s) { return s.find ('\r') != std::string::npos; });
    }

    bool eventually (const std::function<bool()>& f, int ms = 3000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
        while (! f())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
        return true;
    }

    std::unique_ptr<SimulatedSite> siteWith (int n, bool ostra, bool third)
    {
        SimulatedSite::Options o;
        o.prefix = "127.79." + std::to_string (n) + ".";
        o.udpAddress = "127.0.0.1";
        o.dorvanUdpPort = 0;
        o.halvorinUdpPort = 0;
        o.heartbeatAddress = "127.0.0.1";
        o.heartbeatPort = 9;
        o.halvorinHeartbeatPort = 9;
        o.ostra = ostra;
        o.thirdParty = third;
        o.thirdPartyTcpPort = 0;
        o.thirdPartyUdpPort = 0;
        return std::make_unique<SimulatedSite> (o);
    }

    std::string valueIn (const std::string& reply, const std::string& path)
    {
        const auto at = reply.find (path + ":");
        if (at == std::string::npos)
            return "<none>";
        const auto start = at + path.size() + 1;
        const auto end = reply.find_first_of (std::string ("\r;\0", 3), start);
        return reply.substr (start, end - start);
    }
}

// The front-panel processor holds a design (it goes online ready) and keeps
// every parameter its control-config document addresses: each read answers
// the value the module starts with in the shipped DSP library, a write is
// read back, a value changed at the device too, and the current values list
// every parameter.
TEST (SimulatedDevices, TheFrontPanelProcessorKeepsEveryParameterOfItsPanel)
{
    auto site = siteWith (1, true, false);
    auto* farm = site->dorvan ("ostra");
    ASSERT_NE (farm, nullptr);
    EXPECT_EQ (farm->device (0).ip, "127.79.1.17");
    EXPECT_TRUE (farm->hasBlock (0, "/Dev/Netlist"));
    EXPECT_NE (farm->block (0, "/Dev/Schematic").find ("<SCHEMATIC "), std::string::npos);
    // The design information a PC stores with a design: what the online check reads.
    for (const char* block : { "/Dev/Netlist", "/Dev/Schematic" })
    {
        const auto bytes = farm->block (0, block);
        EXPECT_EQ (farm->value (0, std::string (block) + "/Size"), std::to_string (bytes.size())) << block;
        EXPECT_EQ (farm->value (0, std::string (block) + "/Hash"), FakeDorvanFarm::fileHash (bytes)) << block;
    }
    EXPECT_FALSE (farm->value (0, "/Dev/ProjectID").empty());
    // Without the option the site has no such device.
    EXPECT_EQ (siteWith (2, false, false)->dorvan ("ostra"), nullptr);

    const int fd = connectTo ("127.79.1.17", 19150);
    ASSERT_GE (fd, 0);
    struct Case
    {
        const char* what;
        std::string path, expected;
    };
    // Module defaults of the shipped library: a mute off, a meter reading
    // -10000, an equaliser band at 1 kHz (in its thousandths).
    const Case cases[] {
        { "input 1 mute", "/DSP/InADvn_0/11/0/0/0/1", "0" },
        { "input 1 meter", "/DSP/InADvn_0/11/1/0/0/5", "-10000" },
        { "output 8 mute", "/DSP/OutADvn0/12/0/7/0/1", "0" },
        { "an equaliser band's frequency", "/DSP/PEQ____0/147/0/255/0/1", "1000000" },
    };
    for (const auto& c : cases)
    {
        const auto reply = ask (fd, FakeDorvanFarm::numericFrameOf ("Get", { { c.path, "" } }));
        EXPECT_EQ (valueIn (reply, c.path), c.expected) << c.what << ": " << SimulatedSite::escape (reply);
    }

    // Every parameter once, each one the device answers (none unknown to it).
    const auto& all = OstraProcessor::parameters();
    ASSERT_GT (all.size(), 1000u);
    std::set<std::string> paths;
    for (const auto& p : all)
    {
        EXPECT_TRUE (paths.insert (p.path).second) << p.path;
        EXPECT_EQ (farm->value (0, p.path), p.value) << p.path;
    }

    const std::string band = "/DSP/PEQ____0/147/0/255/0/1";
    EXPECT_EQ (ask (fd, FakeDorvanFarm::numericFrameOf ("Set", { { band, "2500000" } })), ESC + "Ok " + CR);
    EXPECT_EQ (valueIn (ask (fd, FakeDorvanFarm::numericFrameOf ("Get", { { band, "" } })), band), "2500000");
    EXPECT_EQ (site->command ("set ostra /DSP/InADvn_0/11/0/1/0/1 1"), "ok set ostra /DSP/InADvn_0/11/0/1/0/1");
    EXPECT_EQ (site->command ("value ostra /DSP/InADvn_0/11/0/1/0/1"), "ok value ostra /DSP/InADvn_0/11/0/1/0/1 1");

    const auto download = ask (fd, FakeDorvanFarm::binaryFrame ("Download", "/Dev/CurrentValue", ""));
    const auto colon = download.find (':');
    ASSERT_NE (colon, std::string::npos);
    const auto values = FakeDorvanFarm::decodeBinary (download.substr (colon + 1, download.size() - colon - 2));
    size_t listed = 0;
    for (size_t at = 0; at < values.size(); at = values.find (';', at) + 1)
    {
        ++listed;
        if (values.find (';', at) == std::string::npos)
            break;
    }
    EXPECT_EQ (listed, all.size());
    EXPECT_NE (values.find (band + ":2500000;"), std::string::npos);
    EXPECT_NE (values.find ("/DSP/InADvn_0/11/0/1/0/1:1;"), std::string::npos);
    ::close (fd);
}

// The other maker's device: every byte received on TCP and UDP recorded and
// logged; replies given when their trigger arrived (and only then); bytes
// sent unasked; and its faults: silence, garbage, a closed connection.
TEST (SimulatedDevices, TheOtherMakersDeviceRecordsAnswersAndMisbehavesOnCommand)
{
    auto site = siteWith (3, false, true);
    auto* device = site->thirdParty();
    ASSERT_NE (device, nullptr);
    ASSERT_TRUE (device->listening());
    EXPECT_EQ (site->command ("reply third 0247455403 02564F4C203432"), "ok reply third");

    const int fd = connectTo ("127.79.3.18", device->tcpPort());
    ASSERT_GE (fd, 0);
    const auto reply = [&] (const std::string& sent, size_t expectedSize)
    {
        ::send (fd, sent.data(), sent.size(), MSG_NOSIGNAL);
        // Nothing expected: whatever comes within 300 ms.
        return readUntil (fd, [&] (const std::string& s) { return ! s.empty() && s.size() >= expectedSize; },
                          expectedSize == 0 ? 300 : 3000);
    };
    // The trigger in two pieces: answered once it is whole; other bytes not at all.
    EXPECT_EQ (reply ("\x02GE", 0), "");
    EXPECT_EQ (reply ("T\x03", 7), "\x02VOL 42");
    EXPECT_EQ (reply ("anything", 0), "");
    // "-": anything, after the replies given before it.
    EXPECT_EQ (site->command ("reply third - 06"), "ok reply third");
    EXPECT_EQ (reply ("\x02GET\x03", 7), "\x02VOL 42");
    EXPECT_EQ (reply ("more", 1), "\x06");
    EXPECT_TRUE (eventually ([&] { return device->received ("tcp") == "\x02GET\x03" "anything\x02GET\x03more"; }));
    // Forgotten, the replies answer nothing; a new one answers again.
    EXPECT_EQ (site->command ("forget-replies third"), "ok forget-replies third");
    EXPECT_EQ (reply ("\x02GET\x03", 0), "");
    EXPECT_EQ (site->command ("reply third 0247455403 02564F4C203433"), "ok reply third");
    EXPECT_EQ (reply ("\x02GET\x03", 7), "\x02VOL 43");
    EXPECT_EQ (site->command ("reply third - 06"), "ok reply third");

    EXPECT_EQ (site->command ("send third 0155AA"), "ok send third");
    EXPECT_EQ (readUntil (fd, [] (const std::string& s) { return s.size() >= 3; }), "\x01\x55\xAA");

    // UDP: recorded, answered to the sender, who then gets unasked bytes too.
    const int u = ::socket (AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    ::inet_pton (AF_INET, "127.79.3.18", &to.sin_addr);
    to.sin_port = htons ((uint16_t) device->udpPort());
    ::sendto (u, "ping", 4, 0, (sockaddr*) &to, sizeof (to));
    EXPECT_EQ (readUntil (u, [] (const std::string& s) { return ! s.empty(); }), "\x06");
    EXPECT_EQ (site->command ("send third 42"), "ok send third");
    EXPECT_EQ (readUntil (u, [] (const std::string& s) { return ! s.empty(); }), "B");
    EXPECT_EQ (readUntil (fd, [] (const std::string& s) { return ! s.empty(); }), "B") << "the TCP connection gets them too";
    EXPECT_EQ (device->received ("udp"), "ping");

    // The faults.
    EXPECT_EQ (site->command ("mode third silent"), "ok mode third silent");
    EXPECT_EQ (reply ("anything", 0), "");
    EXPECT_EQ (site->command ("mode third garbage"), "ok mode third garbage");
    EXPECT_EQ (reply ("anything", ThirdPartyDevice::garbage().size()), ThirdPartyDevice::garbage());
    EXPECT_EQ (site->command ("mode third close"), "ok mode third close");
    ::send (fd, "x", 1, MSG_NOSIGNAL);
    char b[8];
    pollfd p { fd, POLLIN, 0 };
    EXPECT_EQ (::poll (&p, 1, 3000), 1);
    EXPECT_EQ (::recv (fd, b, sizeof (b), 0), 0) << "the connection closed by the device";
    EXPECT_TRUE (eventually ([&] { return device->openConnections() == 0; }));
    EXPECT_EQ (site->command ("mode third loud"), "error unknown command 'mode' for third");

    // The frame log has every chunk, with the device's key and channel.
    const auto frames = site->loggedFrames();
    const auto logged = [&] (const std::string& text)
    {
        return std::any_of (frames.begin(), frames.end(), [&] (const std::string& l) { return l.find (text) != std::string::npos; });
    };
    EXPECT_TRUE (logged (" third tcp \\x02GE"));
    EXPECT_TRUE (logged (" third udp ping"));
    ::close (u);
    ::close (fd);
}
