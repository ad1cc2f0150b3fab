/*
 * Plays one or more simulated devices behind a UDP and a TCP socket, each socket served by its own
 * thread. Incoming frames go to record for the tests to inspect and are then answered: answerUdp
 * lets the whole device list reply, while answerTcp picks one device by destination address and
 * hands CPU requests to answerCPU, which reads and changes that device's state. Devices, recorded
 * frames and queued answers are shared with the test's thread under one mutex that is not
 * recursive, so helpers called with it held must not take it again. Both threads wait without a
 * timeout and need wake to notice stopping or silence.
 */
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
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    using C = XHalvorinCPUCommands;
    using Bytes = std::vector<juce::uint8>;

    // Returns the bound socket, or -1 with nothing left open. The port goes in as the wanted one
    // and comes out as the one in use: with 0 the system picks a free port, say 49152, which
    // getsockname then reports. On failure port keeps its old value.
    int bindTo (int type, const std::string& address, int& port)
    {
        const int fd = ::socket (AF_INET, type, 0);
        if (fd < 0)
            return -1;
        const int one = 1;
        // A fixed UDP port is shared by the simulated devices on one machine;
        // one the system picks stays this socket's own (with SO_REUSEADDR on
        // both, the kernel gives two sockets the same free port).
        if (type == SOCK_STREAM || port != 0)
            ::setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
        if (type == SOCK_DGRAM)
            ::setsockopt (fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof (one));
        sockaddr_in a {};
        a.sin_family = AF_INET;
        if (::inet_pton (AF_INET, address.c_str(), &a.sin_addr) != 1)
        {
            ::close (fd);
            return -1;
        }
        a.sin_port = htons ((uint16_t) port);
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
        // The source address is written after XloadMACAddresses, and length and checksum come last
        // because the checksum covers the addresses and the transport byte. A length of 0 yields
        // an empty frame, which sendRaw turns into false.
        m.XloadMACAddresses (destination);
        std::memcpy (m.XgetSourceMACAddress(), source, 6);
        m.XloadTransportType (transport);
        if (m.XupdateMessageLengthAndCRC() == 0)
            return {};
        juce::uint32 n = 0;
        const auto* b = m.XgetMessageBuffer (n);
        return Bytes (b, b + n);
    }

    // Joins six fields with slashes, so that a parameter built by a test and one read out of a
    // frame meet at the same entry of a device's values. The slashes keep neighbouring numbers
    // apart: 1 and 12 give 1/12, 11 and 2 give 11/2.
    std::string keyOf (const XDSPParameterID& p)
    {
        return (p.XgetModuleName() + "/" + juce::String (p.XgetModuleID()) + "/" + juce::String (p.XgetModuleType()) + "/"
                + juce::String (p.XgetChannelID()) + "/" + juce::String (p.XgetAuxID()) + "/"
                + juce::String (p.XgetParameterNumber())).toStdString();
    }

    const juce::uint8 noMac[6] {};
}

FakeHalvorinDevice::FakeHalvorinDevice() : FakeHalvorinDevice (Binding {})
{
}

FakeHalvorinDevice::FakeHalvorinDevice (const Binding& binding)
{
    udpBoundPort = binding.udpPort;
    tcpBoundPort = binding.tcpPort;
    udpFd = bindTo (SOCK_DGRAM, binding.udpAddress, udpBoundPort);
    tcpFd = bindTo (SOCK_STREAM, binding.tcpAddress, tcpBoundPort);
    if (tcpFd >= 0)
        ::listen (tcpFd, 16);
    int size = 1 << 21;
    if (udpFd >= 0)
        ::setsockopt (udpFd, SOL_SOCKET, SO_RCVBUF, &size, sizeof (size));
    // Each thread gets its own eventfd, because reading one resets it and a shared one might wake
    // just one of them. Both exist before the threads start, which poll them from their first
    // pass.
    udpWake = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
    tcpWake = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
    udpThread = std::thread ([this] { udpLoop(); });
    tcpThread = std::thread ([this] { tcpLoop(); });
}

FakeHalvorinDevice::~FakeHalvorinDevice()
{
    // The flag is set before the wake so that a woken loop sees it. The descriptors are closed
    // after both joins, so neither thread can poll or read a descriptor that is already closed or
    // reused.
    stopping = true;
    wake();
    if (udpThread.joinable())
        udpThread.join();
    if (tcpThread.joinable())
        tcpThread.join();
    if (udpFd >= 0)
        ::close (udpFd);
    if (tcpFd >= 0)
        ::close (tcpFd);
    ::close (udpWake);
    ::close (tcpWake);
}

void FakeHalvorinDevice::setSilent (bool silent)
{
    // Set before the wake, so that serveConnection leaves its loop and tcpLoop closes the client.
    // While silent, datagrams are read but neither recorded nor answered, and new connections are
    // accepted and closed at once. Ending the silence needs no wake, as both threads are still
    // waiting for input.
    silentAll = silent;
    if (silent)
        wake();
}

void FakeHalvorinDevice::wake()
{
    // An eventfd stays readable until it is read, so a wake written before a thread reaches poll
    // is not lost. Several wakes add up in the counter and are cleared by one read.
    const std::uint64_t one = 1;
    for (const int fd : { udpWake, tcpWake })
        [[maybe_unused]] const auto written = ::write (fd, &one, sizeof (one));
}

// Blocks until fd has something to report or a wake arrives. False means there is nothing to take
// from fd; the callers then go back to their loop condition, where stopping and silence are
// tested.
bool FakeHalvorinDevice::waitReadable (int fd, int wakeFd) const
{
    pollfd p[2] { { fd, POLLIN, 0 }, { wakeFd, POLLIN, 0 } };
    if (::poll (p, 2, -1) <= 0)
        return false;
    if ((p[1].revents & POLLIN) != 0)
    {
        std::uint64_t wakes = 0;
        [[maybe_unused]] const auto drained = ::read (wakeFd, &wakes, sizeof (wakes));
    }
    // A hang-up or error counts as readable, so that the following recv meets it; otherwise poll
    // would report it again and again without progress.
    return (p[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// Returns the index that the other methods take, counted from 0. The device id is derived from the
// address, so two devices with one address share an id, and findDevice returns the earlier one.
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

// The loop number fills the last two address bytes: i = 300 is 0x012C and gives 00-1B-2C-10-01-2C,
// named Farm 300. Addresses repeat after 65536 devices.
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

// The change runs with the lock held, so it must not call a method of this object that locks, such
// as deviceID, or it would deadlock. An index out of range throws from at before the change is
// called.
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

// Adds bytes 1 to last, leaving out byte 3, which holds the checksum itself, and keeps the low 8
// bits. With last = 4 and bytes 1, 2 and 4 being 0x00, 0xF0 and 0x20, the sum is 0x110 and the
// result 0x10.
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
        // The length field is the index of the last byte before the end byte, so a whole frame has
        // length + 2 bytes: a frame of 26 says 24. A field of 0xFFFF moves the real length to
        // bytes 21 to 24.
        size_t n = ((size_t) bytes[1] << 8) | bytes[2];
        if (n == 0xFFFF && bytes.size() >= 25)
            n = ((size_t) bytes[21] << 24) | ((size_t) bytes[22] << 16) | ((size_t) bytes[23] << 8) | bytes[24];
        f.checksumOk = n + 2 == bytes.size() && bytes[n + 1] == 0x05 && checksumOf (bytes, n) == bytes[3];
    }
    {
        std::lock_guard<std::mutex> l (lock);
        // The observer gets the frame before received or waitForFrames can show it, on the
        // receiving thread and under the lock. It must not call back into a method that locks.
        if (frameObserver)
            frameObserver (f);
        frames.push_back (std::move (f));
    }
    arrived.notify_all();
}

std::vector<FakeHalvorinDevice::Frame> FakeHalvorinDevice::received() const
{
    std::lock_guard<std::mutex> l (lock);
    return frames;
}

// n is the total number of frames held, not of new ones: a test that has seen 3 and expects 2 more
// passes 5. Returns at once when they are already there, and false when the time runs out.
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
    a.sin_addr.s_addr = htonl (peerAddress.load());
    a.sin_port = htons ((uint16_t) port);
    return ::sendto (udpFd, bytes.data(), bytes.size(), 0, (sockaddr*) &a, sizeof (a)) == (ssize_t) bytes.size();
}

void FakeHalvorinDevice::setPeerAddress (const std::string& address)
{
    in_addr a {};
    // Text that is no dotted IPv4 address changes nothing. A valid one also stops udpLoop from
    // taking the sender of each datagram as the new peer.
    if (::inet_pton (AF_INET, address.c_str(), &a) == 1)
    {
        peerAddress = ntohl (a.s_addr);
        peerFixed = true;
    }
}

void FakeHalvorinDevice::setFrameObserver (std::function<void (const Frame&)> observer)
{
    std::lock_guard<std::mutex> l (lock);
    frameObserver = std::move (observer);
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
        // Stored before sending, so a read that the push provokes already finds the new value. It
        // stays stored even when sending fails.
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
    // The count word goes high byte first: announced = 300 becomes 0x01, 0x2C. Changing it makes
    // the checksum set by finish stale, so it is worked out again, up to the byte before the end
    // byte.
    frame[19] = (juce::uint8) (announced >> 8);
    frame[20] = (juce::uint8) announced;
    frame[3] = checksumOf (frame, frame.size() - 2);
    return sendRaw (frame, port);
}

// Takes no lock itself: answerUdp, answerCPU and sendDeviceInfo call it with the mutex held, and
// locking a second time would deadlock. A new caller has to hold it too.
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

// Each code answers one later TCP request, in order. Codes and faults share one queue: code 5
// followed by a badChecksum fault refuses the first request and spoils the checksum of the second
// reply.
void FakeHalvorinDevice::queueTcpResults (const std::vector<juce::uint8>& codes)
{
    std::lock_guard<std::mutex> l (lock);
    for (const auto code : codes)
        tcpAnswers.push_back ({ code, Fault::none });
}

// A fault is queued with result code 0, so the request itself still takes effect and just its
// reply is altered.
void FakeHalvorinDevice::queueTcpFaults (const std::vector<Fault>& faults)
{
    std::lock_guard<std::mutex> l (lock);
    for (const auto fault : faults)
        tcpAnswers.push_back ({ 0, fault });
}

FakeHalvorinDevice::Answer FakeHalvorinDevice::nextAnswer()
{
    if (tcpAnswers.empty())
        return {};
    const auto answer = tcpAnswers.front();
    tcpAnswers.pop_front();
    return answer;
}

FakeHalvorinDevice::State FakeHalvorinDevice::state (int index) const
{
    std::lock_guard<std::mutex> l (lock);
    return devices.at ((size_t) index).state;
}

void FakeHalvorinDevice::modifyState (int index, const std::function<void (State&)>& change)
{
    std::lock_guard<std::mutex> l (lock);
    change (devices.at ((size_t) index).state);
}

// Forgets the loads in progress but keeps the blocks already taken over. The next data segment of
// a broken-off load is then refused with code 134 until a new begin arrives.
void FakeHalvorinDevice::resetTransfers (int index)
{
    std::lock_guard<std::mutex> l (lock);
    devices.at ((size_t) index).loads.clear();
}

juce::uint16 FakeHalvorinDevice::wordOf (const Frame& frame, int offset)
{
    return frame.bytes.size() >= (size_t) offset + 2 ? (juce::uint16) ((frame.bytes[(size_t) offset] << 8) | frame.bytes[(size_t) offset + 1]) : 0;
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
    // Bytes 17 and 18 are the message kind and the result code, where commandReply puts them too.
    // The size is compared before the checksum is computed, so n is known to lie inside the frame
    // by then.
    if (bytes.size() < 26 || n + 2 != bytes.size() || checksumOf (bytes, n) != bytes[3] || bytes[17] != 1 || bytes[18] != 0)
        return;
    const juce::uint16 command = (juce::uint16) ((bytes[19] << 8) | bytes[20]);
    const int port = servicePort.load() != 0 ? servicePort.load() : fromPort;

    // Answers are collected under the lock and sent after it is released; the pauses between them
    // would otherwise hold up the test's thread and the TCP side.
    std::vector<Bytes> answers;
    {
        std::lock_guard<std::mutex> l (lock);
        for (size_t i = 0; i < devices.size(); ++i)
        {
            if (command == C::XDEVICE_INFO)
                answers.push_back (deviceInfoFrame ((int) i, 0));
            else if (command == C::XUDP_TEST && answerUdpTests.load())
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
        // With 100 answers and a spacing of 50 microseconds the round takes at least 5 ms. udpLoop
        // reads nothing during that time, and arriving datagrams wait in the enlarged socket
        // buffer.
        if (answers.size() > 1)
            std::this_thread::sleep_for (std::chrono::microseconds (answerSpacingMicroseconds.load()));
    }
}

void FakeHalvorinDevice::udpLoop()
{
    std::vector<juce::uint8> buffer (65536);
    while (! stopping && udpFd >= 0)
    {
        if (! waitReadable (udpFd, udpWake))
            continue;
        sockaddr_in from {};
        socklen_t size = sizeof (from);
        const auto n = ::recvfrom (udpFd, buffer.data(), buffer.size(), 0, (sockaddr*) &from, &size);
        if (n <= 0)
            continue;
        if (silentAll)
            continue;
        if (! peerFixed)
            peerAddress = ntohl (from.sin_addr.s_addr);
        Bytes bytes (buffer.begin(), buffer.begin() + n);
        // Recorded before it is answered, so a test that has the reply in hand also finds the
        // request in received.
        record (bytes, false, ntohs (from.sin_port));
        answerUdp (bytes, ntohs (from.sin_port));
    }
}

namespace
{
    juce::uint16 word16 (const Bytes& b, size_t at) { return b.size() >= at + 2 ? (juce::uint16) ((b[at] << 8) | b[at + 1]) : 0; }
    juce::uint32 word32 (const Bytes& b, size_t at)
    {
        return b.size() >= at + 4 ? ((juce::uint32) b[at] << 24) | ((juce::uint32) b[at + 1] << 16) | ((juce::uint32) b[at + 2] << 8) | b[at + 3] : 0;
    }
    // Reads a fixed-width field up to its first zero byte. A text that fills the width needs no
    // zero and is taken whole; a frame that ends inside the field cuts it short.
    std::string textAt (const Bytes& b, size_t at, size_t width)
    {
        std::string t;
        for (size_t i = at; i < at + width && i < b.size() && b[i] != 0; ++i)
            t.push_back ((char) b[i]);
        return t;
    }
    void putText (Bytes& b, size_t at, size_t width, const std::string& text)
    {
        for (size_t i = 0; i < width && at + i < b.size(); ++i)
            b[at + i] = i < text.size() ? (juce::uint8) text[i] : 0;
    }

    // The result codes of a device refusing a transfer step: a segment or end
    // with none running, a segment out of sequence or empty.
    constexpr juce::uint8 kNoTransfer = 134, kBadSegment = 136;

    // The segment transfers: load begin / data / end, read begin / data / end, segment size.
    struct Kind
    {
        // loadBegin doubles as the key of the running load in a device's loads, which is how the
        // data and end commands find the transfer that their begin opened.
        juce::uint16 loadBegin, loadData, loadEnd, readBegin, readData, readEnd;
        // Bytes per segment when a block is read back; 0 means firmwareReadSegment is used. Loads
        // accept segments of other sizes, as long as they carry data.
        int segment;
        // The State member holding the block; null for presets, whose slot is chosen by the
        // request's first word.
        std::vector<juce::uint8> FakeHalvorinDevice::State::*block;
    };
    const Kind kinds[] {
        { C::XNETLIST_LOAD_BEGIN, C::XNETLIST_LOAD_DATA, C::XNETLIST_LOAD_END, C::XNETLIST_READ_BEGIN, C::XNETLIST_READ_DATA, C::XNETLIST_READ_END, 1024, &FakeHalvorinDevice::State::netlist },
        { C::XSCHEMATIC_LOAD_BEGIN, C::XSCHEMATIC_LOAD_DATA, C::XSCHEMATIC_LOAD_END, C::XSCHEMATIC_READ_BEGIN, C::XSCHEMATIC_READ_DATA, C::XSCHEMATIC_READ_END, 512, &FakeHalvorinDevice::State::schematic },
        { C::XFIRMWARE_LOAD_BEGIN, C::XFIRMWARE_LOAD_DATA, C::XFIRMWARE_LOAD_END, C::XFIRMWARE_READ_BEGIN, C::XFIRMWARE_READ_DATA, C::XFIRMWARE_READ_END, 0, &FakeHalvorinDevice::State::firmware },
        { C::XPRESET_LOAD_BEGIN, C::XPRESET_LOAD_DATA, C::XPRESET_LOAD_END, C::XPRESET_READ_BEGIN, C::XPRESET_READ_DATA, C::XPRESET_READ_END, 512, nullptr },
        { C::XPANEL_MINI_LOAD_BEGIN, C::XPANEL_MINI_LOAD_DATA, C::XPANEL_MINI_LOAD_END, C::XPANEL_MINI_READ_BEGIN, C::XPANEL_MINI_READ_DATA, C::XPANEL_MINI_READ_END, 1024, &FakeHalvorinDevice::State::miniPanel },
        { C::X3RD_PARTY_LOAD_BEGIN, C::X3RD_PARTY_LOAD_DATA, C::X3RD_PARTY_LOAD_END, C::X3RD_PARTY_READ_BEGIN, C::X3RD_PARTY_READ_DATA, C::X3RD_PARTY_READ_END, 512, &FakeHalvorinDevice::State::thirdParty },
    };

    // A reply frame: the request's words answered, room for extra payload bytes.
    Bytes commandReply (const juce::uint8* mac, const Bytes& request, juce::uint16 command, juce::uint16 w1, juce::uint16 w2,
                        juce::uint8 result, const Bytes& extra = {})
    {
        // n is both the length field and the index of the last byte before the end byte. Without
        // extra bytes n = 24 and the frame has 26; with 36 extra bytes n = 60 and the end byte
        // sits at 61.
        const size_t n = 24 + extra.size();
        Bytes b (n + 2, 0);
        b[0] = 0x04;
        b[1] = (juce::uint8) (n >> 8);
        b[2] = (juce::uint8) n;
        b[4] = 1;
        std::memcpy (b.data() + 5, mac, 6);
        std::memcpy (b.data() + 11, request.data() + 5, 6);
        b[17] = 1;
        b[18] = result;
        b[19] = (juce::uint8) (command >> 8);
        b[20] = (juce::uint8) command;
        b[21] = (juce::uint8) (w1 >> 8);
        b[22] = (juce::uint8) w1;
        b[23] = (juce::uint8) (w2 >> 8);
        b[24] = (juce::uint8) w2;
        std::copy (extra.begin(), extra.end(), b.begin() + 25);
        b[n + 1] = 0x05;
        b[3] = FakeHalvorinDevice::checksumOf (b, n);
        return b;
    }
}

// Turns one TCP frame into its reply; an empty result means that nothing is sent. The caller must
// pass at least 20 bytes, since header fields are read without a size test. The lock is held
// throughout, so the test's thread sees a request's effect whole or not at all. closeAfter asks
// serveConnection to end the connection.
Bytes FakeHalvorinDevice::answerTcp (const Bytes& bytes, bool& closeAfter)
{
    std::lock_guard<std::mutex> l (lock);
    const int index = findDevice (bytes.data() + 11);
    if (index < 0)
        return {};
    auto& d = devices[(size_t) index];
    const auto* mac = d.identity->XgetMACAddress();
    // One queued answer is used up per request to a known device, even if the frame proves invalid
    // or gets no reply.
    auto answer = nextAnswer();
    if ((bytes[17] == 1 || bytes[17] == 3) && bytes.size() >= 26)
    {
        // A match replaces the queued result code but keeps the queued fault. With times = 2 the
        // counter drops to 1 on the first match and to 0 on the second, which removes the entry.
        const auto failing = failingCommands.find (word16 (bytes, 19));
        if (failing != failingCommands.end())
        {
            answer.code = failing->second.first;
            if (--failing->second.second <= 0)
                failingCommands.erase (failing);
        }
    }
    const juce::uint8 result = answer.code;

    // The header and checksum a device checks.
    const bool extended = word16 (bytes, 1) == 0xFFFF;
    const size_t last = extended ? word32 (bytes, 21) : word16 (bytes, 1);
    const bool valid = bytes[0] == 0x04 && bytes[4] == 1 && last + 2 == bytes.size() && bytes[last + 1] == 0x05
                    && checksumOf (bytes, last) == bytes[3];
    Bytes reply;
    bool noReply = false;
    if (! valid)
        reply = commandReply (mac, bytes, 0xFFFF, 0, 0, 1);
    else if (bytes[17] == 0 && bytes.size() >= 34)
    {
        const bool write = (bytes[28] & 0x80) != 0;
        Bytes request = bytes;
        XDSPBernowParameterID parameter;
        juce::int32 value = 0;
        juce::uint16 offset = 0;
        if (write && bytes.size() >= 38)
        {
            XHalvorinDSPWriteMessage in;
            in.XinitializeMessage (offset, request.data(), (juce::uint32) request.size());
            in.XreadParameterValue (&parameter, value);
            if (result == 0)
                d.values[keyOf (parameter)] = value;
            // The usual answer to a write carries a result code without the value; this fault
            // sends back the written parameter and value instead.
            if (answer.fault == Fault::withPayload)
            {
                XHalvorinDSPWriteMessage carrying;
                carrying.XinitializeMessage (offset, nullptr, 0);
                carrying.XloadParameterValue (&parameter, value);
                reply = finish (carrying, mac, bytes.data() + 5, 1);
            }
            else
            {
                XHalvorinDSPMessage plain;
                plain.XinitializeMessage (offset, nullptr, 0);
                plain.XloadResultCode (result);
                reply = finish (plain, mac, bytes.data() + 5, 1);
            }
        }
        else
        {
            XHalvorinDSPReadMessage in;
            in.XinitializeMessage (offset, request.data(), (juce::uint32) request.size());
            in.XreadParameterID (&parameter);
            const auto i = d.values.find (keyOf (parameter));
            XHalvorinDSPWriteMessage out;
            out.XinitializeMessage (offset, nullptr, 0);
            // A parameter that was neither written nor pushed reads as 0.
            out.XloadParameterValue (&parameter, i != d.values.end() ? i->second : 0);
            out.XloadResultCode (result);
            reply = finish (out, mac, bytes.data() + 5, 1);
        }
    }
    else if (bytes[17] == 2 && bytes.size() >= 22)
    {
        // A multi read: every asked address with its stored value.
        Bytes request = bytes;
        XHalvorinDSPMultiReadMessage in;
        juce::uint16 offset = 0;
        in.XinitializeMessage (offset, request.data(), (juce::uint32) request.size());
        const int count = juce::jmin ((int) in.XgetParameterCount(), 70);
        XHalvorinDSPMultiWriteMessage out;
        out.XinitializeMessage (offset, nullptr, 0);
        out.XloadParameterCount ((juce::uint16) count);
        for (int k = 0; k < count; ++k)
        {
            XDSPBernowParameterID parameter;
            in.XreadParameterID (k, &parameter);
            const auto i = d.values.find (keyOf (parameter));
            out.XloadParameterValue (k, &parameter, i != d.values.end() ? i->second : 0);
        }
        out.XloadResultCode (result);
        reply = finish (out, mac, bytes.data() + 5, 1);
    }
    else if ((bytes[17] == 1 || bytes[17] == 3) && bytes.size() >= 26)
        reply = answerCPU (d, bytes, answer, noReply);

    // Tested before the faults, because headerOnly would otherwise make up a reply for a command
    // that gets none.
    if (noReply)
        return {};
    switch (answer.fault)
    {
        case Fault::shortFrame:
            // Seventeen bytes stop just before the message kind: the peer gets start byte, length,
            // checksum, transport and addresses, then a closed connection.
            reply.resize (juce::jmin<size_t> (reply.size(), 17));
            closeAfter = true;
            break;
        case Fault::headerOnly:
            reply = commandReply (mac, bytes, C::XreplyOf (word16 (bytes, 19)), 0, 0, 0);
            closeAfter = true;
            break;
        case Fault::badChecksum:
            // One more than the computed sum, wrapping from 0xFF to 0x00, so it differs from the
            // right one in either case.
            if (reply.size() > 3)
                reply[3] = (juce::uint8) (reply[3] + 1);
            break;
        default:
            break;
    }
    return reply;
}

// Called with the lock held. Result code 0 lets the command act; another code is sent back while
// the command leaves the state alone. Load segments and load ends can still be refused here with
// 134 or 136. noReply is set for commands that are left unanswered, whatever is returned.
Bytes FakeHalvorinDevice::answerCPU (Device& d, const Bytes& bytes, const Answer& answer, bool& noReply)
{
    const auto* mac = d.identity->XgetMACAddress();
    const juce::uint8 result = answer.code;
    const bool act = result == 0;
    const juce::uint16 command = word16 (bytes, 19), w1 = word16 (bytes, 21), w2 = word16 (bytes, 23);
    const auto reply = [&] (const Bytes& extra = {}) { return commandReply (mac, bytes, C::XreplyOf (command), w1, w2, result, extra); };
    auto& st = d.state;
    // Runs before the command acts, so a change the hook makes to the state already shows in this
    // reply. It is called for refused commands too, and under the lock, so it must not call a
    // method that locks.
    if (beforeCPURequest)
        beforeCPURequest (command, st);
    if (act)
        ++st.commandCounts[command];

    // PC data loads (extended frames): name, length, data.
    if (bytes[17] == 3)
    {
        if (act)
        {
            // The data starts at byte 61 and is followed by the end byte, so a frame has room for
            // its size less 62. A frame of 100 bytes that claims 50 data bytes yields 38.
            const auto length = juce::jmin<size_t> (word32 (bytes, 57), bytes.size() >= 62 ? bytes.size() - 62 : 0);
            st.pcData[command] = { textAt (bytes, 25, 32), Bytes (bytes.begin() + 61, bytes.begin() + 61 + (long) length) };
        }
        return commandReply (mac, bytes, C::XpcDataReplyOf (command), 0, 0, result);
    }

    for (const auto& kind : kinds)
    {
        auto& block = [&]() -> Bytes& {
            return kind.block != nullptr ? st.*(kind.block) : st.presets[(size_t) juce::jlimit (0, 70, (int) w1)];
        }();
        // A firmware load end is handled in this loop just while a firmware load runs; without one
        // it is passed on to the switch below.
        const bool firmwareLoadEnding = command == C::XFIRMWARE_LOAD_END && d.loads[kind.loadBegin].active;
        if (command == kind.loadBegin)
        {
            // One transfer of a kind at a time: a begin while one runs starts
            // it afresh. (The family's receive role refuses such a begin, but
            // the loads never end a transfer that a failed segment broke off,
            // so a device refusing it could not be loaded again until it
            // restarted.)
            if (act)
                d.loads[kind.loadBegin] = { true, 0, w1, {}, {}, {} };
            return reply();
        }
        if (command == kind.loadData)
        {
            auto& t = d.loads[kind.loadBegin];
            if (act && ! t.active)
                return commandReply (mac, bytes, C::XreplyOf (command), w1, w2, kNoTransfer);
            // Segments must come in order from 0 and name the preset given at the begin. 26 bytes
            // are header and end byte alone, so such a frame carries no data. A refused segment
            // leaves expected unchanged, and the right one can still follow: after segments 0 and
            // 1, only w2 = 2 is taken.
            if (act && (w2 != t.expected || w1 != t.preset || bytes.size() <= 26))
                return commandReply (mac, bytes, C::XreplyOf (command), w1, w2, kBadSegment);
            if (act)
            {
                t.data.insert (t.data.end(), bytes.begin() + 25, bytes.end() - 1);
                ++t.expected;
            }
            return reply();
        }
        if (command == kind.loadEnd && (command != C::XFIRMWARE_LOAD_END || firmwareLoadEnding))
        {
            auto& t = d.loads[kind.loadBegin];
            if (act && ! t.active)
                return commandReply (mac, bytes, C::XreplyOf (command), w1, w2, kNoTransfer);
            if (act)
            {
                // The stored block is replaced here and not segment by segment, so a load broken
                // off midway leaves the old block in place.
                block = t.data;
                // A preset slot: status byte, name (32 bytes) and hash (32 bytes) at its head.
                if (kind.block == nullptr && t.preset < 70 && block.size() >= 65)
                {
                    auto& entry = st.presetEntries[t.preset];
                    entry.status = block[0];
                    entry.text = textAt (block, 1, 32);
                    entry.hash = textAt (block, 33, 32);
                }
                t = {};
            }
            return reply();
        }
        if (command == kind.readBegin || command == kind.readEnd)
            return reply();
        if (command == kind.readData)
        {
            const size_t segment = kind.segment != 0 ? (size_t) kind.segment : (size_t) firmwareReadSegment.load();
            // The current values (preset slot 70) are the device's running
            // values: always a whole slot of 0x5200 bytes, 0xFF where nothing
            // was ever set.
            Bytes running;
            const bool currentValues = kind.block == nullptr && w1 == 70;
            if (currentValues)
            {
                running = block;
                // jmax keeps a longer block whole, which resize alone would cut. The padding goes
                // into a copy, so reading does not change the stored slot.
                running.resize (juce::jmax<size_t> (running.size(), 0x5200), 0xFF);
            }
            const Bytes& source = currentValues ? running : block;
            const size_t at = (size_t) w2 * segment;
            // A block of 1300 bytes in segments of 512 gives 512, 512 and 276 bytes for w2 = 0, 1
            // and 2. From w2 = 3 on the start lies past the end and the reply carries no data,
            // with the result code unchanged.
            const size_t length = at < source.size() ? juce::jmin (segment, source.size() - at) : 0;
            const Bytes data (source.begin() + (long) juce::jmin (at, source.size()), source.begin() + (long) (juce::jmin (at, source.size()) + length));
            const auto number = (juce::uint16) (answer.fault == Fault::wrongSegment ? w2 + 1 : w2);
            return commandReply (mac, bytes, C::XreplyOf (command), w1, number, result, data);
        }
    }

    switch (command)
    {
        case C::XDEVICE_INFO:
            return deviceInfoFrame ((int) (&d - devices.data()), result);
        case C::XFILE_LOAD_BEGIN:
            // Afresh also while a file transfer runs, as for the blocks above.
            if (act)
                d.loads[command] = { true, 0, 0, {}, textAt (bytes, 25, 120), textAt (bytes, 145, 32) };
            return reply();
        case C::XFILE_LOAD_DATA:
        {
            auto& t = d.loads[C::XFILE_LOAD_BEGIN];
            if (act && ! t.active)
                return commandReply (mac, bytes, C::XreplyOf (command), w1, w2, kNoTransfer);
            if (act && (w2 != t.expected || bytes.size() <= 26))
                return commandReply (mac, bytes, C::XreplyOf (command), w1, w2, kBadSegment);
            if (act)
            {
                t.data.insert (t.data.end(), bytes.begin() + 25, bytes.end() - 1);
                ++t.expected;
            }
            return reply();
        }
        case C::XFILE_LOAD_END:
        {
            auto& t = d.loads[C::XFILE_LOAD_BEGIN];
            if (act && ! t.active)
                return commandReply (mac, bytes, C::XreplyOf (command), w1, w2, kNoTransfer);
            if (act)
            {
                st.files[t.path] = { t.hash, (juce::uint32) t.data.size(), t.data };
                t = {};
            }
            return reply();
        }
        case C::XSET_PASSWORD:
            if (act)
                d.identity->XsetPassword (textAt (bytes, 25, 8));
            return reply();
        case C::XSET_DEVICE_NAME:
            if (act)
                d.identity->XsetName (textAt (bytes, 25, 32));
            return reply();
        case C::XSET_ETHERNET:
            // Three sets of 13 bytes start at 25, 38 and 51, each with address, gateway, mask and
            // one DHCP byte. They end at byte 63, so with the end byte a frame needs 65; a shorter
            // one is answered but changes nothing.
            if (act && bytes.size() >= 65)
                for (int set = 0; set < 3; ++set)
                {
                    auto& e = st.ethernet[set];
                    const size_t at = 25 + 13 * (size_t) set;
                    std::memcpy (e.ip, bytes.data() + at, 4);
                    std::memcpy (e.gateway, bytes.data() + at + 4, 4);
                    std::memcpy (e.mask, bytes.data() + at + 8, 4);
                    e.dhcp = bytes[at + 12] != 0;
                }
            return reply();
        case C::XPROXY_ACTION:
        case C::XPROXY_ACTION_2:
        case C::XINITIALIZE_DEVICE:
            if (act)
                st.actions[command] = bytes[25];
            return reply();
        case C::XPRESET_INFO:
        {
            // Ten entries for the presets the ten requests name.
            Bytes extra (710 - 6, 0);
            // An entry takes 71 bytes: command, preset number and two zero bytes, then status,
            // text and hash (1 + 32 + 32). The first entry's leading six bytes are the reply's own
            // command and words, so extra is 6 short of 710 and the status of entry k sits at k x
            // 71. The last entry starts at 639 and ends exactly at 704.
            for (int k = 0; k < 10; ++k)
            {
                const auto preset = word16 (bytes, 21 + 6 * (size_t) k);
                const size_t at = (size_t) k * 71;                   // from payload offset 6 of the frame
                if (k > 0)
                {
                    const auto c = C::XreplyOf (C::XPRESET_INFO);
                    extra[at - 6] = (juce::uint8) (c >> 8);
                    extra[at - 5] = (juce::uint8) c;
                    extra[at - 4] = (juce::uint8) (preset >> 8);
                    extra[at - 3] = (juce::uint8) preset;
                }
                // Numbers from 70 up have no entry. Slot 0 stands in to keep the index valid, but
                // status 0xFF and empty texts are sent.
                const auto& entry = st.presetEntries[preset < 70 ? preset : 0];
                extra[at] = preset < 70 ? entry.status : 0xFF;
                putText (extra, at + 1, 32, preset < 70 ? entry.text : "");
                putText (extra, at + 33, 32, preset < 70 ? entry.hash : "");
            }
            return reply (extra);
        }
        case C::XSET_PRESET_ENABLE_MASK:
            if (act)
                st.presetMask.assign (bytes.begin() + 25, bytes.begin() + 95);
            return reply();
        case C::XREAD_NETLIST_INFO:
        case C::XREAD_SCHEMATIC_INFO:
        {
            const bool netlist = command == C::XREAD_NETLIST_INFO;
            const auto size = netlist ? st.netlistSize : st.schematicSize;
            Bytes extra (36, 0);
            extra[0] = (juce::uint8) (size >> 24);
            extra[1] = (juce::uint8) (size >> 16);
            extra[2] = (juce::uint8) (size >> 8);
            extra[3] = (juce::uint8) size;
            putText (extra, 4, 32, netlist ? st.netlistHash : st.schematicHash);
            return reply (extra);
        }
        case C::XWRITE_NETLIST_INFO:
            if (act)
            {
                st.netlistSize = word32 (bytes, 25);
                st.netlistHash = textAt (bytes, 29, 32);
            }
            return reply();
        case C::XWRITE_SCHEMATIC_INFO:
            if (act)
            {
                st.schematicSize = word32 (bytes, 25);
                st.schematicHash = textAt (bytes, 29, 32);
            }
            return reply();
        case C::XRUN_FIRMWARE_UPGRADE:
            noReply = true;
            if (act)
                st.upgradeRequested = true;
            return {};
        case C::XPROXY_COMMAND:
            // Answered like a remote reset.
            return commandReply (mac, bytes, C::XreplyOf (C::XRESET_DEVICE), w1, w2, result);
        case C::XRUN_NETLIST:
            // The device runs the netlist it holds: its current values are
            // live from now on (status 0), zero until a preset or a write sets them.
            if (act && ! st.netlist.empty() && (st.presets[70].empty() || st.presets[70][0] != 0))
                st.presets[70] = Bytes (0x5200, 0);
            return reply();
        case C::XRESET_DEVICE:
        case C::XRELOAD_SITE_MANAGER:
        case C::XCLEAR_SITE_MANAGER:
        case C::XPROXY_SIMPLE_COMMAND:
            return reply();
        case C::XRECALL_PRESET:
            if (act)
            {
                // Noted for whatever number was asked, even an empty slot or one out of range; the
                // running values are replaced just for a filled slot below 70.
                st.lastRecalledPreset = w1;
                // The recalled preset's values become the running ones.
                if (w1 < 70 && ! st.presets[w1].empty())
                {
                    st.presets[70] = st.presets[w1];
                    st.presets[70].resize (0x5200, 0);
                    st.presets[70][0] = 0;
                }
            }
            return reply();
        case C::XREAD_FILE_INFO:
        {
            const auto i = st.files.find (textAt (bytes, 25, 120));
            Bytes extra (36, 0);
            // An unknown path is answered with an empty hash and size 0, not with an error code.
            if (i != st.files.end())
            {
                putText (extra, 0, 32, i->second.hash);
                const auto size = i->second.size;
                extra[32] = (juce::uint8) (size >> 24);
                extra[33] = (juce::uint8) (size >> 16);
                extra[34] = (juce::uint8) (size >> 8);
                extra[35] = (juce::uint8) size;
            }
            return reply (extra);
        }
        case C::XSET_RTC:
            if (act)
                st.clock = textAt (bytes, 25, 19);
            return reply();
        case C::XREAD_RTC:
        {
            Bytes extra (19, 0);
            putText (extra, 0, 19, st.clock);
            return reply (extra);
        }
        case C::XSET_DNS:
            if (act)
                std::memcpy (st.dns, bytes.data() + 25, 4);
            return reply();
        case C::XSET_TIME_ZONE:
            if (act)
            {
                st.ntp = bytes[25] == 1;
                st.timeZone = textAt (bytes, 26, 80);
            }
            return reply();
        case C::XREAD_KESTUM_INFO:
        {
            Bytes extra (1024, 0);
            extra[0] = st.ntp ? 1 : 0;
            putText (extra, 1, 80, st.timeZone);
            std::memcpy (extra.data() + 81, st.dns, 4);
            // The texts are 33 bytes wide except the fourth, which has 6: 85 + 33 = 118, but 184 +
            // 6 = 190. The last one ends at 256, and the rest of the 1024 bytes stays zero.
            const size_t at[6] { 85, 118, 151, 184, 190, 223 };
            for (int t = 0; t < 6; ++t)
                putText (extra, at[t], t == 3 ? 6 : 33, st.kestumTexts[t]);
            return reply (extra);
        }
        default:
            // A command the device does not know: no answer at all.
            noReply = true;
            return {};
    }
}

// A second call for the same command replaces the first one's code and count. A count of zero or
// less changes nothing and does not cancel an earlier call.
void FakeHalvorinDevice::failNextCommand (juce::uint16 command, juce::uint8 code, int times)
{
    std::lock_guard<std::mutex> l (lock);
    if (times > 0)
        failingCommands[command] = { code, times };
}

void FakeHalvorinDevice::setBeforeCPURequest (std::function<void (juce::uint16, State&)> hook)
{
    std::lock_guard<std::mutex> l (lock);
    beforeCPURequest = std::move (hook);
}

// Gathers the byte stream into frames, since one recv may bring half a frame or several. Returns
// when the peer closes, when a fault asks for it, or when stopping or silence is set; tcpLoop then
// closes the socket.
void FakeHalvorinDevice::serveConnection (int client)
{
    Bytes pending;
    std::vector<juce::uint8> chunk (8192);
    while (! stopping && ! silentAll)
    {
        if (! waitReadable (client, tcpWake))
            continue;
        const auto n = ::recv (client, chunk.data(), chunk.size(), 0);
        if (n <= 0)
            return;
        pending.insert (pending.end(), chunk.begin(), chunk.begin() + n);
        while (pending.size() >= 3)
        {
            // Bytes are dropped one at a time up to the next 0x04, which finds a frame start again
            // after stray data.
            if (pending[0] != 0x04)
            {
                pending.erase (pending.begin());
                continue;
            }
            // A length field of 24 means 26 bytes in all. With 0xFFFF the real length lies in
            // bytes 21 to 24, so 25 bytes must have arrived before the size is known.
            size_t size = (((size_t) pending[1] << 8) | pending[2]) + 2;
            if (size == 0xFFFF + 2)
            {
                if (pending.size() < 25)
                    break;
                size = (size_t) word32 (pending, 21) + 2;
            }
            if (pending.size() < size)
                break;
            Bytes frame (pending.begin(), pending.begin() + (long) size);
            pending.erase (pending.begin(), pending.begin() + (long) size);
            record (frame, true, 0);
            bool closeAfter = false;
            const auto reply = frame.size() >= 20 ? answerTcp (frame, closeAfter) : Bytes();
            // MSG_NOSIGNAL turns a write to a peer that has gone into an error, where SIGPIPE
            // would by default end the test process.
            if (! reply.empty())
                ::send (client, reply.data(), reply.size(), MSG_NOSIGNAL);
            if (closeAfter)
                return;
        }
    }
}

// Connections are served one at a time on this thread; a further client waits in the listen queue
// until the current one is closed.
void FakeHalvorinDevice::tcpLoop()
{
    while (! stopping && tcpFd >= 0)
    {
        if (! waitReadable (tcpFd, tcpWake))
            continue;
        const int client = ::accept (tcpFd, nullptr, nullptr);
        if (client < 0)
            continue;
        if (! silentAll)
            serveConnection (client);
        ::close (client);
    }
}
