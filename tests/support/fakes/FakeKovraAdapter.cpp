/*
 * Emulates a configurable serial adapter over loopback UDP, with a background thread that polls
 * the socket, acts on each datagram and then records it. The discovery text is answered with the
 * packed settings, and a configuration message with the right MAC and code replaces all settings
 * but the MAC and version. One mutex guards the settings and the datagram list. Set answerPort
 * before discovery arrives, because zero suppresses the answer.
 */
#include "support/fakes/FakeKovraAdapter.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace morixtest::fakes
{
    namespace
    {
        const std::string discovery = "0123456789012345678901234567890123456789";

        // Appends the low byte first: 4001 (0x0FA1) in two bytes becomes A1 0F.
        void le (std::vector<juce::uint8>& out, juce::uint32 value, int bytes)
        {
            for (int i = 0; i < bytes; ++i)
                out.push_back ((juce::uint8) (value >> (8 * i)));
        }

        void address (std::vector<juce::uint8>& out, const std::array<juce::uint8, 4>& a)
        {
            out.insert (out.end(), a.rbegin(), a.rend());
        }

        juce::uint32 readLE (const std::string& d, size_t at, int bytes)
        {
            juce::uint32 value = 0;
            // The cast to unsigned 8 bits comes first so that a char of 0x80 or above cannot
            // sign-extend into the higher bytes.
            for (int i = 0; i < bytes; ++i)
                value |= (juce::uint32) (juce::uint8) d[at + (size_t) i] << (8 * i);
            return value;
        }

        std::array<juce::uint8, 4> readAddress (const std::string& d, size_t at)
        {
            return { (juce::uint8) d[at + 3], (juce::uint8) d[at + 2], (juce::uint8) d[at + 1], (juce::uint8) d[at] };
        }
    }

    FakeKovraAdapter::FakeKovraAdapter (std::string adapterCode) : code (std::move (adapterCode))
    {
        fd = ::socket (AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        ::bind (fd, reinterpret_cast<sockaddr*> (&a), sizeof (a));
        // The bind used port 0, so the system's choice has to be read back.
        socklen_t len = sizeof (a);
        ::getsockname (fd, reinterpret_cast<sockaddr*> (&a), &len);
        boundPort = ntohs (a.sin_port);
        // Started last, because the thread uses the socket at once.
        reader = std::thread ([this] { readLoop(); });
    }

    FakeKovraAdapter::~FakeKovraAdapter()
    {
        stopping = true;
        // The join must come before the close, so the thread never polls a closed descriptor.
        reader.join();
        ::close (fd);
    }

    FakeKovraAdapter::Settings FakeKovraAdapter::settings() const
    {
        std::lock_guard<std::mutex> l (lock);
        return state;
    }

    void FakeKovraAdapter::setSettings (const Settings& s)
    {
        std::lock_guard<std::mutex> l (lock);
        state = s;
    }

    std::vector<juce::uint8> FakeKovraAdapter::answer() const
    {
        // Works on a copy, so the lock is not held while packing.
        const auto s = settings();
        std::vector<juce::uint8> out (s.mac.begin(), s.mac.end());
        out.push_back (s.version);
        address (out, s.targetIP);
        le (out, s.targetPort, 2);
        address (out, s.ip);
        le (out, s.port, 2);
        address (out, s.gateway);
        out.push_back (s.mode);
        // Baud rate fills the low 24 bits and the parameters the top byte: 115200 with 3 gives
        // 0x0301C200, sent as 00 C2 01 03.
        le (out, (s.baudRate & 0xFFFFFF) | ((juce::uint32) s.parameters << 24), 4);
        le (out, s.id, 2);
        out.push_back (s.idType);
        address (out, s.mask);
        // The fields above total 35 bytes; a smaller length cuts the tail off, and a negative one
        // gives an empty answer.
        out.resize ((size_t) juce::jmax (0, answerLength.load()), 0xEE);
        return out;
    }

    bool FakeKovraAdapter::waitForCount (size_t n, int timeoutMs)
    {
        std::unique_lock<std::mutex> l (lock);
        // The predicate is tested before waiting, so datagrams that arrived earlier count too; a
        // timeout returns false.
        return arrived.wait_for (l, std::chrono::milliseconds (timeoutMs), [&] { return datagrams.size() >= n; });
    }

    std::vector<std::string> FakeKovraAdapter::received() const
    {
        std::lock_guard<std::mutex> l (lock);
        return datagrams;
    }

    void FakeKovraAdapter::handle (const std::string& d)
    {
        // The discovery text is also 40 bytes long, so it is matched before the configuration
        // check.
        if (d == discovery)
        {
            const auto bytes = answer();
            const int to = answerPort.load();
            if (to == 0)
                return;
            sockaddr_in a {};
            a.sin_family = AF_INET;
            a.sin_port = htons ((uint16_t) to);
            a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
            ::sendto (fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*> (&a), sizeof (a));
            return;
        }
        // Bytes 0 to 5 hold the MAC and 6 to 11 the code, so only a six-character code can match.
        if (d.size() != 40 || d.compare (6, 6, code) != 0)
            return;
        // Held to the end, so settings() never sees a half-applied message.
        std::lock_guard<std::mutex> l (lock);
        if (! std::equal (state.mac.begin(), state.mac.end(), reinterpret_cast<const juce::uint8*> (d.data())))
            return;
        state.targetIP = readAddress (d, 12);
        state.targetPort = (juce::uint16) readLE (d, 16, 2);
        state.ip = readAddress (d, 18);
        state.port = (juce::uint16) readLE (d, 22, 2);
        state.gateway = readAddress (d, 24);
        state.mode = (juce::uint8) d[28];
        const auto serial = readLE (d, 29, 4);
        state.baudRate = serial & 0xFFFFFF;
        state.parameters = (juce::uint8) (serial >> 24);
        state.id = (juce::uint16) readLE (d, 33, 2);
        state.idType = (juce::uint8) d[35];
        state.mask = readAddress (d, 36);
        ++taken;
    }

    void FakeKovraAdapter::readLoop()
    {
        std::vector<char> buffer (2048);
        while (! stopping)
        {
            pollfd p { fd, POLLIN, 0 };
            // The 10 ms timeout lets an idle loop notice the stop flag.
            if (::poll (&p, 1, 10) <= 0)
                continue;
            const auto n = ::recv (fd, buffer.data(), buffer.size(), 0);
            if (n < 0)
                continue;
            const std::string d (buffer.data(), (size_t) n);
            handle (d);
            // Locked only after handle() returns, since handle() takes the same non-recursive
            // mutex. Recording last also means that when waitForCount() succeeds, the counted
            // datagrams have already taken effect.
            std::lock_guard<std::mutex> l (lock);
            datagrams.push_back (d);
            arrived.notify_all();
        }
    }
}
