#include "support/fakes/FakeHalvorinDevice.h"
#include "core/util/XUtility.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "protocols/halvorin/XHalvorinCPUMessages.h"
#include "protocols/halvorin/XHalvorinDSPMessages.h"
#include "records/XDSPBernowParameterID.h"
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    using C = XHalvorinCPUCommands;
    using Bytes = std::vector<juce::uint8>;

    int bindLoopback (int type, int& port)
    {
        const int fd = ::socket (AF_INET, type, 0);
        if (fd < 0)
            return -1;
        const int one = 1;
        ::setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t size = sizeof (a);
        if (::bind (fd, (sockaddr*) &a, sizeof (a)) != 0 || ::getsockname (fd, (sockaddr*) &a, &size) != 0)
        {
            ::close (fd);
            return -1;
        }
        port = ntohs (a.sin_port);
        return fd;
    }

    // Completes a frame with the device as source (not the process's local interface).
    Bytes finish (XHalvorinMessage& m, const juce::uint8* source, const juce::uint8* destination, juce::uint8 transport)
    {
        m.XloadMACAddresses (destination);
        std::memcpy (m.XgetSourceMACAddress(), source, 6);
        m.XloadTransportType (transport);
        if (m.XupdateMessageLengthAndCRC() == 0)
            return {};
        juce::uint32 n = 0;
        const auto* b = m.XgetMessageBuffer (n);
        return Bytes (b, b + n);
    }

    std::string keyOf (const XDSPParameterID& p)
    {
        return (p.XgetModuleName() + "/" + juce::String (p.XgetModuleID()) + "/" + juce::String (p.XgetModuleType()) + "/"
                + juce::String (p.XgetChannelID()) + "/" + juce::String (p.XgetAuxID()) + "/"
                + juce::String (p.XgetParameterNumber())).toStdString();
    }

    const juce::uint8 noMac[6] {};
}

FakeHalvorinDevice::FakeHalvorinDevice()
{
    udpFd = bindLoopback (SOCK_DGRAM, udpBoundPort);
    tcpFd = bindLoopback (SOCK_STREAM, tcpBoundPort);
    if (tcpFd >= 0)
        ::listen (tcpFd, 16);
    int size = 1 << 21;
    if (udpFd >= 0)
        ::setsockopt (udpFd, SOL_SOCKET, SO_RCVBUF, &size, sizeof (size));
    udpThread = std::thread ([this] { udpLoop(); });
    tcpThread = std::thread ([this] { tcpLoop(); });
}

FakeHalvorinDevice::~FakeHalvorinDevice()
{
    stopping = true;
    if (udpThread.joinable())
        udpThread.join();
    if (tcpThread.joinable())
        tcpThread.join();
    if (udpFd >= 0)
        ::close (udpFd);
    if (tcpFd >= 0)
        ::close (tcpFd);
}

int FakeHalvorinDevice::addDevice (const std::string& macText, const std::string& name, const std::string& ip)
{
    auto record = std::make_unique<XHalvorinDeviceID>();
    juce::uint8 mac[6] {}, address[4] {};
    XUtility::XparseMACAddress (macText, mac);
    XUtility::XparseIPAddress (ip, address);
    const juce::uint8 mask[4] { 255, 0, 0, 0 };
    record->XsetMACAddress (mac);
    record->XsetDeviceID (XUtility::XmacAddressToUInt64 (mac));
    record->XsetIPAddress (address);
    record->XsetSubnetMask (mask);
    record->XsetName (name);
    record->XsetModelName ("HV-4080");
    record->XsetVersion ("3.1.4");
    record->XsetDHCP (false);
    record->XsetFirmwareUpgrade (true);

    std::lock_guard<std::mutex> l (lock);
    devices.push_back ({ std::move (record), {} });
    return (int) devices.size() - 1;
}

void FakeHalvorinDevice::addFarm (int count)
{
    for (int i = 0; i < count; ++i)
        addDevice (juce::String::formatted ("00-1B-2C-10-%02X-%02X", (i >> 8) & 0xFF, i & 0xFF).toStdString(),
                   "Farm " + std::to_string (i));
}

int FakeHalvorinDevice::numDevices() const
{
    std::lock_guard<std::mutex> l (lock);
    return (int) devices.size();
}

void FakeHalvorinDevice::modifyDevice (int index, const std::function<void (XHalvorinDeviceID&)>& change)
{
    std::lock_guard<std::mutex> l (lock);
    change (*devices.at ((size_t) index).identity);
}

juce::uint64 FakeHalvorinDevice::deviceID (int index) const
{
    std::lock_guard<std::mutex> l (lock);
    return devices.at ((size_t) index).identity->XgetDeviceID();
}

juce::uint8 FakeHalvorinDevice::checksumOf (const Bytes& frame, size_t last)
{
    juce::uint32 sum = 0;
    for (size_t i = 1; i <= last && i < frame.size(); ++i)
        if (i != 3)
            sum += frame[i];
    return (juce::uint8) sum;
}

void FakeHalvorinDevice::record (const Bytes& bytes, bool tcp, int fromPort)
{
    Frame f;
    f.bytes = bytes;
    f.tcp = tcp;
    f.fromPort = fromPort;
    if (bytes.size() >= 20 && bytes[0] == 0x04)
    {
        const size_t n = ((size_t) bytes[1] << 8) | bytes[2];
        f.checksumOk = n + 2 == bytes.size() && bytes[n + 1] == 0x05 && checksumOf (bytes, n) == bytes[3];
    }
    {
        std::lock_guard<std::mutex> l (lock);
        frames.push_back (std::move (f));
    }
    arrived.notify_all();
}

std::vector<FakeHalvorinDevice::Frame> FakeHalvorinDevice::received() const
{
    std::lock_guard<std::mutex> l (lock);
    return frames;
}

bool FakeHalvorinDevice::waitForFrames (size_t n, int timeoutMs)
{
    std::unique_lock<std::mutex> l (lock);
    return arrived.wait_for (l, std::chrono::milliseconds (timeoutMs), [&] { return frames.size() >= n; });
}

bool FakeHalvorinDevice::sendRaw (const Bytes& bytes, int port)
{
    if (udpFd < 0 || bytes.empty())
        return false;
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    a.sin_port = htons ((uint16_t) port);
    return ::sendto (udpFd, bytes.data(), bytes.size(), 0, (sockaddr*) &a, sizeof (a)) == (ssize_t) bytes.size();
}

bool FakeHalvorinDevice::sendCommand (int index, juce::uint16 command, int port, juce::uint8 resultCode)
{
    juce::uint8 mac[6];
    {
        std::lock_guard<std::mutex> l (lock);
        std::memcpy (mac, devices.at ((size_t) index).identity->XgetMACAddress(), 6);
    }
    XHalvorinCPUCommandMessage m;
    juce::uint16 offset = 0;
    m.XinitializeMessage (offset, nullptr, 0);
    m.XloadCommand (command, 0, 0);
    m.XloadResultCode (resultCode);
    const juce::uint8 broadcast[6] { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    return sendRaw (finish (m, mac, broadcast, 2), port);
}

bool FakeHalvorinDevice::sendHeartbeat (int index, juce::uint16 status, int port)
{
    juce::uint8 mac[6];
    {
        std::lock_guard<std::mutex> l (lock);
        std::memcpy (mac, devices.at ((size_t) index).identity->XgetMACAddress(), 6);
    }
    XHalvorinCPUCommandMessage m;
    juce::uint16 offset = 0;
    m.XinitializeMessage (offset, nullptr, 0);
    m.XloadCommand (C::XHEARTBEAT, 0, status);
    const juce::uint8 broadcast[6] { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    return sendRaw (finish (m, mac, broadcast, 2), port);
}

bool FakeHalvorinDevice::pushDSPValue (int index, const XDSPParameterID& parameter, juce::int32 value, int port)
{
    juce::uint8 mac[6];
    {
        std::lock_guard<std::mutex> l (lock);
        auto& d = devices.at ((size_t) index);
        std::memcpy (mac, d.identity->XgetMACAddress(), 6);
        d.values[keyOf (parameter)] = value;
    }
    XHalvorinDSPWriteMessage m;
    juce::uint16 offset = 0;
    m.XinitializeMessage (offset, nullptr, 0);
    m.XloadParameterValue (&parameter, value);
    return sendRaw (finish (m, mac, noMac, 2), port);
}

bool FakeHalvorinDevice::pushDSPValues (int index, const std::vector<std::pair<const XDSPParameterID*, juce::int32>>& entries,
                                        juce::uint16 announced, int port)
{
    juce::uint8 mac[6];
    {
        std::lock_guard<std::mutex> l (lock);
        std::memcpy (mac, devices.at ((size_t) index).identity->XgetMACAddress(), 6);
    }
    // A frame of the entries carried (up to 70 fit a buffer of its own), the
    // count word then set to what is announced.
    XHalvorinDSPMultiWriteMessage m;
    juce::uint16 offset = 0;
    m.XinitializeMessage (offset, nullptr, 0);
    m.XloadParameterCount ((juce::uint16) entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        m.XloadParameterValue ((int) i, entries[i].first, entries[i].second);
    auto frame = finish (m, mac, noMac, 2);
    if (frame.size() < 22)
        return false;
    frame[19] = (juce::uint8) (announced >> 8);
    frame[20] = (juce::uint8) announced;
    frame[3] = checksumOf (frame, frame.size() - 2);
    return sendRaw (frame, port);
}

Bytes FakeHalvorinDevice::deviceInfoFrame (int index, juce::uint8 resultCode) const
{
    XHalvorinCPUDeviceInfoMessage m;
    juce::uint16 offset = 0;
    m.XinitializeMessage (offset, nullptr, 0);
    m.XloadCommand (C::XDEVICE_INFO_REPLY, 0, 0);
    m.XloadResultCode (resultCode);
    const auto& identity = *devices.at ((size_t) index).identity;
    m.XloadDeviceInfo (identity);
    const juce::uint8 broadcast[6] { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    return finish (m, identity.XgetMACAddress(), broadcast, 2);
}

bool FakeHalvorinDevice::sendDeviceInfo (int index, int port)
{
    Bytes frame;
    {
        std::lock_guard<std::mutex> l (lock);
        frame = deviceInfoFrame (index, 0);
    }
    return sendRaw (frame, port);
}

int FakeHalvorinDevice::findDevice (const juce::uint8* mac) const
{
    for (size_t i = 0; i < devices.size(); ++i)
        if (std::memcmp (devices[i].identity->XgetMACAddress(), mac, 6) == 0)
            return (int) i;
    return -1;
}

void FakeHalvorinDevice::queueTcpResults (const std::vector<juce::uint8>& codes)
{
    std::lock_guard<std::mutex> l (lock);
    tcpResults.insert (tcpResults.end(), codes.begin(), codes.end());
}

juce::uint8 FakeHalvorinDevice::nextResult()
{
    if (tcpResults.empty())
        return 0;
    const auto code = tcpResults.front();
    tcpResults.pop_front();
    return code;
}

juce::int32 FakeHalvorinDevice::storedValue (int index, const XDSPParameterID& parameter, juce::int32 otherwise) const
{
    std::lock_guard<std::mutex> l (lock);
    const auto& values = devices.at ((size_t) index).values;
    const auto i = values.find (keyOf (parameter));
    return i != values.end() ? i->second : otherwise;
}

void FakeHalvorinDevice::answerUdp (const Bytes& bytes, int fromPort)
{
    // Only whole, checked requests of the CPU kind.
    const size_t n = bytes.size() >= 3 ? (((size_t) bytes[1] << 8) | bytes[2]) : 0;
    if (bytes.size() < 26 || n + 2 != bytes.size() || checksumOf (bytes, n) != bytes[3] || bytes[17] != 1 || bytes[18] != 0)
        return;
    const juce::uint16 command = (juce::uint16) ((bytes[19] << 8) | bytes[20]);
    const int port = servicePort.load() != 0 ? servicePort.load() : fromPort;

    std::vector<Bytes> answers;
    {
        std::lock_guard<std::mutex> l (lock);
        for (size_t i = 0; i < devices.size(); ++i)
        {
            if (command == C::XDEVICE_INFO)
                answers.push_back (deviceInfoFrame ((int) i, 0));
            else if (command == C::XUDP_TEST)
            {
                XHalvorinCPUCommandMessage m;
                juce::uint16 offset = 0;
                m.XinitializeMessage (offset, nullptr, 0);
                m.XloadCommand (C::XUDP_TEST_REPLY, 0, 0);
                answers.push_back (finish (m, devices[i].identity->XgetMACAddress(), bytes.data() + 5, 2));
            }
        }
    }
    // Devices answer one after the other, not all in the same instant.
    for (const auto& a : answers)
    {
        sendRaw (a, port);
        if (answers.size() > 1)
            std::this_thread::sleep_for (std::chrono::microseconds (answerSpacingMicroseconds.load()));
    }
}

void FakeHalvorinDevice::udpLoop()
{
    std::vector<juce::uint8> buffer (65536);
    while (! stopping && udpFd >= 0)
    {
        pollfd p { udpFd, POLLIN, 0 };
        if (::poll (&p, 1, 20) <= 0)
            continue;
        sockaddr_in from {};
        socklen_t size = sizeof (from);
        const auto n = ::recvfrom (udpFd, buffer.data(), buffer.size(), 0, (sockaddr*) &from, &size);
        if (n <= 0)
            continue;
        Bytes bytes (buffer.begin(), buffer.begin() + n);
        record (bytes, false, ntohs (from.sin_port));
        answerUdp (bytes, ntohs (from.sin_port));
    }
}

Bytes FakeHalvorinDevice::answerTcp (const Bytes& bytes)
{
    std::lock_guard<std::mutex> l (lock);
    const int index = findDevice (bytes.data() + 11);
    if (index < 0)
        return {};
    auto& d = devices[(size_t) index];
    const auto* mac = d.identity->XgetMACAddress();
    const juce::uint8 result = nextResult();

    if (bytes[17] == 0 && bytes.size() >= 34)
    {
        const bool write = (bytes[28] & 0x80) != 0;
        Bytes request = bytes;
        XDSPBernowParameterID parameter;
        juce::int32 value = 0;
        if (write && bytes.size() >= 38)
        {
            XHalvorinDSPWriteMessage in;
            juce::uint16 offset = 0;
            in.XinitializeMessage (offset, request.data(), (juce::uint32) request.size());
            in.XreadParameterValue (&parameter, value);
            if (result == 0)
                d.values[keyOf (parameter)] = value;
            XHalvorinDSPMessage reply;
            reply.XinitializeMessage (offset, nullptr, 0);
            reply.XloadResultCode (result);
            return finish (reply, mac, bytes.data() + 5, 1);
        }
        XHalvorinDSPReadMessage in;
        juce::uint16 offset = 0;
        in.XinitializeMessage (offset, request.data(), (juce::uint32) request.size());
        in.XreadParameterID (&parameter);
        const auto i = d.values.find (keyOf (parameter));
        XHalvorinDSPWriteMessage reply;
        reply.XinitializeMessage (offset, nullptr, 0);
        reply.XloadParameterValue (&parameter, i != d.values.end() ? i->second : 0);
        reply.XloadResultCode (result);
        return finish (reply, mac, bytes.data() + 5, 1);
    }
    if (bytes[17] == 1 && bytes.size() >= 26)
    {
        const juce::uint16 command = (juce::uint16) ((bytes[19] << 8) | bytes[20]);
        if (command == C::XDEVICE_INFO)
            return deviceInfoFrame (index, result);
        XHalvorinCPUCommandMessage reply;
        juce::uint16 offset = 0;
        reply.XinitializeMessage (offset, nullptr, 0);
        reply.XloadCommand (C::XreplyOf (command), (juce::uint16) ((bytes[21] << 8) | bytes[22]), 0);
        reply.XloadResultCode (result);
        return finish (reply, mac, bytes.data() + 5, 1);
    }
    return {};
}

void FakeHalvorinDevice::serveConnection (int client)
{
    Bytes pending;
    std::vector<juce::uint8> chunk (8192);
    while (! stopping)
    {
        pollfd p { client, POLLIN, 0 };
        if (::poll (&p, 1, 20) <= 0)
            continue;
        const auto n = ::recv (client, chunk.data(), chunk.size(), 0);
        if (n <= 0)
            return;
        pending.insert (pending.end(), chunk.begin(), chunk.begin() + n);
        while (pending.size() >= 3)
        {
            if (pending[0] != 0x04)
            {
                pending.erase (pending.begin());
                continue;
            }
            const size_t size = (((size_t) pending[1] << 8) | pending[2]) + 2;
            if (pending.size() < size)
                break;
            Bytes frame (pending.begin(), pending.begin() + (long) size);
            pending.erase (pending.begin(), pending.begin() + (long) size);
            record (frame, true, 0);
            const auto reply = frame.size() >= 20 ? answerTcp (frame) : Bytes();
            if (! reply.empty())
                ::send (client, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
    }
}

void FakeHalvorinDevice::tcpLoop()
{
    while (! stopping && tcpFd >= 0)
    {
        pollfd p { tcpFd, POLLIN, 0 };
        if (::poll (&p, 1, 20) <= 0)
            continue;
        const int client = ::accept (tcpFd, nullptr, nullptr);
        if (client < 0)
            continue;
        serveConnection (client);
        ::close (client);
    }
}
