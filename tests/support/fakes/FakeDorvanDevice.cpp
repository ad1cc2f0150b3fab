/*
 * Simulates one or more network devices for tests: each has a control and an update TCP port, and
 * all of them share one UDP socket. A single server thread runs serve(), which accepts
 * connections, cuts the bytes into frames and hands them to handleFrame() to be recorded, answered
 * and, where values changed, announced to subscribed clients. Test threads script and inspect the
 * devices through the other methods, with one mutex guarding the shared state. While the server
 * thread runs it alone opens, closes and moves listeners, so other threads set flags, call
 * wakeServer() and wait. The mutex is not recursive: observers and edit callbacks run with it held
 * and must not call a method that locks it.
 */
#include "support/fakes/FakeDorvanDevice.h"
#include "support/fakes/DeviceFrameReader.h"
#include <arpa/inet.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    const std::string ESC = "\x1b";
    const std::string CR = "\r";
    // Built with a count because a plain "\0" literal would convert to an empty string.
    const std::string NUL (1, '\0');

    // A listener on the address and port (0: the system picks); the port taken.
    int listenTcp (const std::string& address, int wanted, int& port)
    {
        // On failure the result is -1 and port is 0. The serving code treats a negative descriptor
        // as a closed listener, so a failed bind leaves a device that accepts nothing.
        const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
        sockaddr_in a {};
        a.sin_family = AF_INET;
        ::inet_pton (AF_INET, address.c_str(), &a.sin_addr);
        a.sin_port = htons ((uint16_t) wanted);
        if (::bind (fd, (sockaddr*) &a, sizeof (a)) != 0 || ::listen (fd, 64) != 0)
        {
            ::close (fd);
            port = 0;
            return -1;
        }
        // With port 0 the kernel chooses at bind time, so the real number has to be read back from
        // the socket. The devices then report that number in their frames.
        socklen_t len = sizeof (a);
        ::getsockname (fd, (sockaddr*) &a, &len);
        port = ntohs (a.sin_port);
        return fd;
    }

    // These commands go to handleData() with the raw frame instead of the parsed segments. An
    // encoded value can contain separator bytes: the byte '6' (0x36) XOR 0x0D becomes ';' (0x3B).
    bool isDataCommand (const std::string& word)
    {
        return word == "Upload" || word == "Download" || word == "UploadFile" || word == "DownloadFile"
            || word == "ProjectGroup" || word == "GetFileInfo" || word == "DeleteFile";
    }

    // "path[start end total]" -> its parts; false for another form.
    bool splitChunkName (const std::string& name, std::string& path, size_t& start, size_t& end, size_t& total)
    {
        // The last bracket is taken, so the path itself may contain '['. For "a[0 4 10]" the path
        // is "a", start 0, end 4 and total 10.
        const auto open = name.rfind ('[');
        if (open == std::string::npos || name.empty() || name.back() != ']')
            return false;
        path = name.substr (0, open);
        unsigned long long a = 0, b = 0, c = 0;
        // Requiring start <= end <= total lets callers compute end - start on unsigned sizes
        // without wrapping, and keeps a chunk inside the file size it announces.
        if (std::sscanf (name.c_str() + open, "[%llu %llu %llu]", &a, &b, &c) != 3 || a > b || b > c)
            return false;
        start = (size_t) a;
        end = (size_t) b;
        total = (size_t) c;
        return true;
    }

    using Parsed = devicebytes::DorvanFrame;

    Parsed parse (const std::string& frame) { return devicebytes::parseDorvanFrame (frame); }

    // A device reports its front panel flashing and its audio muted in its
    // status word, however the state was set.
    void followStatusBits (int& status, const std::string& path, const std::string& value)
    {
        // A path without a status bit gives 0 and leaves the status alone. For the other two a
        // non-zero number sets the bit, while "0" or text that is no number clears it, since atoi
        // returns 0 for both.
        const int bit = path == "/Dev/Mute" ? FakeDorvanFarm::kStatusMuted
                      : path == "/Dev/Flash" ? FakeDorvanFarm::kStatusFlashing : 0;
        if (bit == 0)
            return;
        if (std::atoi (value.c_str()) != 0)
            status |= bit;
        else
            status &= ~bit;
    }

    std::string numericFrame (const std::string& command, const std::vector<std::pair<std::string, std::string>>& s)
    {
        // Segments are joined by ";" with none after the last: a=1 and b=2 with command Update
        // give ESC, "Update a:1;b:2", CR. An empty list still gives a complete frame, with a blank
        // after the command.
        std::string f = ESC + command + " ";
        for (size_t k = 0; k < s.size(); ++k)
            f += (k > 0 ? ";" : "") + s[k].first + ":" + s[k].second;
        return f + CR;
    }

    std::string stringFrame (const std::string& command, const std::vector<std::pair<std::string, std::string>>& s)
    {
        // Differs from numericFrame() in that each value is closed by a zero byte before the
        // separator or the final CR.
        std::string f = ESC + command + " ";
        for (size_t k = 0; k < s.size(); ++k)
            f += (k > 0 ? ";" : "") + s[k].first + ":" + s[k].second + NUL;
        return f + CR;
    }

    void sendAll (int fd, const std::string& bytes)
    {
        // A stream socket may take fewer bytes than offered, so the rest is sent in further
        // rounds.
        size_t sent = 0;
        while (sent < bytes.size())
        {
            // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
            // would end the whole test process. After an error the remaining bytes are dropped,
            // and the receive side of serve() cleans up the connection.
            const auto n = ::send (fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += (size_t) n;
        }
    }

    // Polls until the condition holds: every 50 us at first, so that a frame
    // that is a moment away is seen a moment later (a fixed 2 ms step made
    // every wait for an asynchronous send last at least 2 ms), doubling up
    // to 2 ms for the long waits.
    bool waitFor (const std::function<bool()>& f, int timeoutMs)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        auto step = std::chrono::microseconds (50);
        while (! f())
        {
            // The condition is tested before the clock, so a timeout of 0 still tests it once, and
            // after the last sleep it gets one more look before the wait is given up.
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for (step);
            step = std::min (step * 2, std::chrono::microseconds (2000));
        }
        return true;
    }
}

FakeDorvanFarm::FakeDorvanFarm (int numDevices, int firstMacByte) : FakeDorvanFarm (numDevices, firstMacByte, Binding {})
{
}

FakeDorvanFarm::FakeDorvanFarm (int numDevices, int firstMacByte, const Binding& where)
    : binding (where)
{
    // Listeners are opened here, before the server thread exists, so each device's ports are known
    // as soon as the constructor returns.
    for (int i = 0; i < numDevices; ++i)
    {
        auto d = std::make_unique<DeviceState>();
        char mac[32];
        // The fourth byte comes from the high byte of firstMacByte, the fifth from the high byte
        // of the index, the last from their sum. With firstMacByte 0x01F0 and index 0x20 the sum
        // is 0x210, so the address ends in 01-00-10. Because the index's high byte is kept,
        // devices 0 and 256 differ although their last bytes are equal.
        std::snprintf (mac, sizeof (mac), "00-1A-2B-%02X-%02X-%02X", (firstMacByte >> 8) & 0xFF,
                       (i >> 8) & 0xFF, (firstMacByte + i) & 0xFF);
        d->identity.mac = mac;
        d->identity.ip = binding.address;
        // Kept apart from identity.ip, which is what the device reports: a test may edit the
        // reported address without changing where the listeners are bound.
        d->listenAddress = binding.address;
        d->controlListener = listenTcp (binding.address, binding.controlPort, d->identity.controlPort);
        d->updateListener = listenTcp (binding.address, binding.updatePort, d->identity.updatePort);
        devices.push_back (std::move (d));
    }

    udpSocket = ::socket (AF_INET, SOCK_DGRAM, 0);
    // Several simulated devices on one machine all take the broadcasts to
    // 19153, so a fixed port is shared. A port the system picks is not: the
    // kernel hands the same free port to any two UDP sockets that both set
    // SO_REUSEADDR, and a datagram to it then reaches only one of them, often
    // another process's (a test binary running beside this one).
    const int one = 1;
    if (binding.udpPort != 0)
        ::setsockopt (udpSocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
    ::setsockopt (udpSocket, SOL_SOCKET, SO_BROADCAST, &one, sizeof (one));
    sockaddr_in a {};
    a.sin_family = AF_INET;
    ::inet_pton (AF_INET, binding.udpAddress.c_str(), &a.sin_addr);
    a.sin_port = htons ((uint16_t) binding.udpPort);
    ::bind (udpSocket, (sockaddr*) &a, sizeof (a));
    // As with the listeners, the port is read back because 0 lets the system pick.
    socklen_t len = sizeof (a);
    ::getsockname (udpSocket, (sockaddr*) &a, &len);
    udpBoundPort = ntohs (a.sin_port);

    // Non-blocking, so that reading an empty counter returns at once instead of stalling the
    // server thread.
    wakeFd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Started last: serve() registers the listeners, the UDP socket and the wake descriptor right
    // at its start, so all of them must exist by now.
    server = std::thread ([this] { serve(); });
}

FakeDorvanFarm::~FakeDorvanFarm()
{
    // The flag must be set before the wake. The other way round the server could wake, still see
    // false and go back to a sleep without a time limit, and join() would hang.
    stopping = true;
    wakeServer();
    server.join();
    ::close (wakeFd);
    // After the join no other thread of the farm uses these descriptors, so they are closed
    // without the lock. Listeners can be -1 where the bind failed or the device was stopped.
    for (auto& c : connections)
        ::close (c.fd);
    for (auto& d : devices)
    {
        if (d->controlListener >= 0)
            ::close (d->controlListener);
        if (d->updateListener >= 0)
            ::close (d->updateListener);
    }
    ::close (udpSocket);
}

// Returns a copy, so the caller can read it without the lock while the server thread goes on
// changing the original.
FakeDorvanFarm::Device FakeDorvanFarm::device (int i) const
{
    std::lock_guard<std::mutex> l (lock);
    return devices[(size_t) i]->identity;
}

void FakeDorvanFarm::editDevice (int i, const std::function<void (Device&)>& change)
{
    // The callback runs under the lock and must not call farm methods that take it. Editing a port
    // changes what is reported at once, but the listeners follow when they are next reopened,
    // since that is when serve() reads the port again.
    std::lock_guard<std::mutex> l (lock);
    change (devices[(size_t) i]->identity);
}

void FakeDorvanFarm::setPCMac (const std::string& mac)
{
    // This address is used as the destination in the DevInfo answer.
    std::lock_guard<std::mutex> l (lock);
    pcMac = mac;
}

void FakeDorvanFarm::setPCUdpPort (int port)
{
    // The answer to a UDP test goes to this port, whatever port the request was sent from.
    std::lock_guard<std::mutex> l (lock);
    pcUdpPort = port;
}

void FakeDorvanFarm::setFrameObserver (FrameObserver o)
{
    std::lock_guard<std::mutex> l (lock);
    // Called with the lock held, on the server thread, for frames, skipped bytes and datagrams. An
    // observer that waits for the farm, for example through setAlive(), would block the very
    // thread it waits for.
    observer = std::move (o);
}

void FakeDorvanFarm::changeValueAtDevice (int i, const std::string& path, const std::string& v)
{
    std::lock_guard<std::mutex> l (lock);
    auto& d = *devices[(size_t) i];
    // An unchanged value causes no Update. A path not seen before compares as empty, so giving it
    // an empty value counts as unchanged too.
    if (d.values[path] == v)
        return;
    d.values[path] = v;
    followStatusBits (d.identity.status, path, v);
    // A dead device still keeps the new value and status, but tells nobody.
    if (d.alive)
        pushUpdates (i, { path });
}

void FakeDorvanFarm::failNext (int i, const std::string& requestStart, int error)
{
    // Entries queue up and each is used for one control request. requestStart is compared with the
    // frame after its ESC, so "Set /Dev" matches a frame that reads ESC, "Set /Dev/Mute:1", CR. An
    // empty start matches any request.
    std::lock_guard<std::mutex> l (lock);
    devices[(size_t) i]->failOnce.emplace_back (requestStart, error);
}

void FakeDorvanFarm::setAlive (int i, bool alive)
{
    {
        std::lock_guard<std::mutex> l (lock);
        auto& d = *devices[(size_t) i];
        // Repeating the current state asks for no socket work, so there is nothing to wake the
        // server for.
        if (d.alive == alive)
            return;
        d.alive = alive;
        if (alive)
            d.reopenListeners = true;
        else
        {
            // Going down closes the listeners and the accepted connections alike; stopListening()
            // closes just the listeners.
            d.closeListeners = true;
            d.dropConnections = true;
        }
    }
    // The lock is released before the wake and the wait, because the server thread needs it to
    // carry out the request and clear the flags. On return the sockets have normally reached the
    // new state; the wait gives up after 5 seconds.
    wakeServer();
    waitFor ([&] { std::lock_guard<std::mutex> l (lock); auto& d = *devices[(size_t) i];
                   return ! d.closeListeners && ! d.reopenListeners && ! d.dropConnections; }, 5000);
}

bool FakeDorvanFarm::isAlive (int i) const
{
    std::lock_guard<std::mutex> l (lock);
    return devices[(size_t) i]->alive;
}

void FakeDorvanFarm::setValue (int i, const std::string& path, const std::string& v)
{
    std::lock_guard<std::mutex> l (lock);
    // Sets the stored value silently: no Update is pushed and the status bits stay as they are.
    // changeValueAtDevice() is the variant that announces the change.
    devices[(size_t) i]->values[path] = v;
}

std::string FakeDorvanFarm::value (int i, const std::string& path) const
{
    std::lock_guard<std::mutex> l (lock);
    const auto& values = devices[(size_t) i]->values;
    const auto it = values.find (path);
    // A missing path and an empty value both give an empty string.
    return it != values.end() ? it->second : std::string();
}

std::set<std::string> FakeDorvanFarm::subscriptions (int i) const
{
    std::lock_guard<std::mutex> l (lock);
    return devices[(size_t) i]->subscribed;
}

void FakeDorvanFarm::setMode (int i, Mode mode)
{
    std::lock_guard<std::mutex> l (lock);
    // Read afresh for each control request, so a change takes effect from the next frame and
    // connections stay open.
    devices[(size_t) i]->mode = mode;
}

void FakeDorvanFarm::queueReplies (int i, std::vector<std::string> frames)
{
    std::lock_guard<std::mutex> l (lock);
    // Each control request that gets this far uses up one frame, sent byte for byte, in the order
    // queued. Scripted failures come first, and KeepAlive does not consume any.
    auto& canned = devices[(size_t) i]->canned;
    canned.insert (canned.end(), frames.begin(), frames.end());
}

void FakeDorvanFarm::setBusy (int i, int times)
{
    std::lock_guard<std::mutex> l (lock);
    // With times 2 the next two control requests that reach the busy check are refused with error
    // 10 and the third is handled. KeepAlive is answered earlier and does not count.
    devices[(size_t) i]->busy = times;
}

std::vector<std::string> FakeDorvanFarm::controlFrames (int i) const
{
    std::lock_guard<std::mutex> l (lock);
    return devices[(size_t) i]->controlReceived;
}

std::vector<std::string> FakeDorvanFarm::updateFrames (int i) const
{
    std::lock_guard<std::mutex> l (lock);
    return devices[(size_t) i]->updateReceived;
}

bool FakeDorvanFarm::waitForControlFrames (int i, size_t n, int timeoutMs) const
{
    // n counts the frames since the farm was built, not since this call, so a test waiting for one
    // more must add the number already there. The lock is taken for each look and not across the
    // sleeps, which lets the server thread append in between.
    return waitFor ([&] { return controlFrames (i).size() >= n; }, timeoutMs);
}

bool FakeDorvanFarm::waitForUpdateFrames (int i, size_t n, int timeoutMs) const
{
    return waitFor ([&] { return updateFrames (i).size() >= n; }, timeoutMs);
}

int FakeDorvanFarm::numOpenUpdateConnections (int i) const
{
    std::lock_guard<std::mutex> l (lock);
    int n = 0;
    // Connections leave the list when the server thread closes them, so one that the client has
    // just shut may still be counted for a moment.
    for (auto& c : connections)
        n += c.device == i && c.update ? 1 : 0;
    return n;
}

// Takes no lock itself, because heartbeat() and sendHeartbeatTo() call it while holding the mutex.
std::string FakeDorvanFarm::heartbeatOf (const Device& d, const std::string& destination)
{
    return stringFrame ("HeartBeat", { { "/Int/SrcMac", d.mac }, { "/Int/DestMac", destination },
                                       { "/Sys/CtrlPort", std::to_string (d.controlPort) },
                                       { "/Sys/Status", std::to_string (d.status) }, { "/Sys/Ip", d.ip },
                                       { "/Dev/Model", d.model }, { "/Sys/Gateway", d.gateway },
                                       { "/Sys/Subnet", d.subnet }, { "/Sys/Dhcp", d.dhcp ? "1" : "0" } });
}

std::string FakeDorvanFarm::heartbeat (int i, const std::string& destination) const
{
    std::lock_guard<std::mutex> l (lock);
    return heartbeatOf (devices[(size_t) i]->identity, destination);
}

bool FakeDorvanFarm::sendHeartbeatTo (int i, const std::string& address, int port)
{
    // Under the lock the serving loop moves the device with: a heartbeat
    // built before a move and sent after it would take the PC back to the
    // address the device has left.
    std::lock_guard<std::mutex> l (lock);
    return sendUdpTo (address, port, heartbeatOf (devices[(size_t) i]->identity, "00-00-00-00-00-00"));
}

bool FakeDorvanFarm::sendUdp (int port, const std::string& bytes)
{
    // Sends to this machine from the farm's own UDP socket, so the receiver sees the farm's port
    // as the source. True means the kernel took the whole datagram, not that anyone received it.
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    a.sin_port = htons ((uint16_t) port);
    return ::sendto (udpSocket, bytes.data(), bytes.size(), 0, (sockaddr*) &a, sizeof (a)) == (ssize_t) bytes.size();
}

bool FakeDorvanFarm::sendUdpTo (const std::string& address, int port, const std::string& bytes)
{
    sockaddr_in a {};
    a.sin_family = AF_INET;
    // An address that is not dotted IPv4 is refused here. The method takes no lock, which is what
    // lets sendHeartbeatTo() call it while holding the mutex.
    if (::inet_pton (AF_INET, address.c_str(), &a.sin_addr) != 1)
        return false;
    a.sin_port = htons ((uint16_t) port);
    return ::sendto (udpSocket, bytes.data(), bytes.size(), 0, (sockaddr*) &a, sizeof (a)) == (ssize_t) bytes.size();
}

double FakeDorvanFarm::serverCpuMs()
{
    // Reads the CPU clock of the server thread alone, so time spent sleeping in epoll is not
    // counted and a busy loop would show. Two seconds and 500000 ns give 2000.5; a failed clock
    // read gives 0.
    clockid_t clock {};
    timespec used {};
    if (pthread_getcpuclockid (server.native_handle(), &clock) != 0 || clock_gettime (clock, &used) != 0)
        return 0.0;
    return (double) used.tv_sec * 1e3 + (double) used.tv_nsec / 1e6;
}

std::vector<std::string> FakeDorvanFarm::udpReceived() const
{
    std::lock_guard<std::mutex> l (lock);
    return udpIn;
}

std::string FakeDorvanFarm::deviceInfo (int i) const
{
    // Read without locking because handleFrame() already holds the mutex; taking it again here
    // would hang.
    const auto& d = devices[(size_t) i]->identity;
    std::vector<std::pair<std::string, std::string>> s {
        { "/Int/SrcMac", d.mac }, { "/Int/DestMac", pcMac }, { "/Sys/Ip", d.ip }, { "/Sys/Gateway", d.gateway },
        { "/Sys/Subnet", d.subnet }, { "/Sys/Dhcp", d.dhcp ? "1" : "0" }, { "/Sys/Mac", d.mac },
        { "/Sys/CtrlPort", std::to_string (d.controlPort) } };
    // The update port, DNS address and password are left out of the frame altogether when switched
    // off or empty, so a client can be tested against devices that do not report them.
    if (d.sendUpdatePort)
        s.emplace_back ("/Sys/UpdatePort", std::to_string (d.updatePort));
    if (! d.dns.empty())
        s.emplace_back ("/Sys/DNSIp", d.dns);
    s.emplace_back ("/Dev/Model", d.model);
    s.emplace_back ("/Dev/Name", d.name);
    s.emplace_back ("/Sys/Version", d.version);
    if (! d.password.empty())
        s.emplace_back ("/Dev/Password", d.password);
    // Extra segments go last, after the standard ones, in the order the test gave them.
    for (auto& e : d.extraInfo)
        s.push_back (e);
    return stringFrame ("Ok", s);
}

void FakeDorvanFarm::pushUpdates (int device, const std::vector<std::string>& changed)
{
    // The caller must hold the lock. It protects the connection list and keeps Update frames from
    // a test thread and from the server thread from mixing on one socket.
    std::vector<std::pair<std::string, std::string>> s;
    auto& d = *devices[(size_t) device];
    for (auto& path : changed)
        if (d.subscribed.count (path) > 0)
            s.emplace_back (path, d.values[path]);
    // When nobody subscribed to the changed paths, no empty Update is sent.
    if (s.empty())
        return;
    // All changes of one request travel in a single frame, sent to each open update connection of
    // the device, including the one the change came from.
    const auto frame = numericFrame ("Update", s);
    for (auto& c : connections)
        if (c.device == device && c.update)
            sendAll (c.fd, frame);
}

void FakeDorvanFarm::handleFrame (Connection& c, const std::string& frame)
{
    // The answer and the changed paths are collected under the lock and sent after it is released,
    // so a client gets its answer before the Update that its request causes.
    std::string reply;
    std::vector<std::string> changed;
    bool moving = false;
    {
        std::lock_guard<std::mutex> l (lock);
        auto& d = *devices[(size_t) c.device];
        (c.update ? d.updateReceived : d.controlReceived).push_back (frame);
        if (observer)
            observer (c.device, c.update ? "update" : "control", frame);
        // The frame is recorded and observed before any decision, so tests also see requests that
        // a silent device leaves unanswered.
        const auto p = parse (frame);
        // Matching starts at position 1 to skip the ESC. The iterator is used further down in the
        // chain, so failOnce must not be modified in between.
        const auto failOnce = std::find_if (d.failOnce.begin(), d.failOnce.end(),
                                            [&frame] (const auto& f) { return frame.compare (1, f.first.size(), f.first) == 0; });

        if (p.command == "Subscribe" || p.command == "Unsubscribe")
        {
            // Subscriptions belong to the device and not to the connection: they are accepted on
            // either port, get no answer and outlast a disconnect. This also happens in silent
            // mode, as the mode is checked later.
            for (auto& s : p.segments)
                p.command == "Subscribe" ? (void) d.subscribed.insert (s.first) : (void) d.subscribed.erase (s.first);
            return;
        }
        // From here on the order of the branches is the priority of the scripted behaviour:
        // silence, KeepAlive, unanswered requests, one-time failures, lasting failures, canned
        // replies, busy, error mode, then real handling. Moving a branch changes which script wins
        // when a test combines several. Frames on the update port are never answered, they only
        // change values.
        if (c.update)
        {
            if (p.command == "Set" || p.command == "SetStr")
                for (auto& s : p.segments)
                    if (d.values[s.first] != s.second)
                    {
                        d.values[s.first] = s.second;
                        changed.push_back (s.first);
                    }
        }
        else if (d.mode == Mode::silent)
            return;
        else if (p.command == "KeepAlive")     // answered whatever else the device is told to do
            reply = numericFrame ("KeepAlive", { { "/Sys/UpdatePort", std::to_string (d.identity.updatePort) },
                                                 { "/Sys/Status", std::to_string (d.identity.status) } });
        else if (d.mode == Mode::requestsUnanswered)
            return;
        else if (failOnce != d.failOnce.end())
        {
            reply = ESC + "Error /Int/Error:" + std::to_string (failOnce->second) + CR;
            d.failOnce.erase (failOnce);
        }
        else if (std::any_of (d.failing.begin(), d.failing.end(),
                              [&frame] (const std::string& start) { return frame.compare (1, start.size(), start) == 0; }))
            reply = ESC + "Error /Int/Error:5" + CR;
        else if (! d.canned.empty())
        {
            reply = d.canned.front();
            d.canned.erase (d.canned.begin());
        }
        else if (d.busy > 0)
        {
            // Counted down per refused request, so a client that retries often enough gets
            // through.
            --d.busy;
            reply = ESC + "Error /Int/Error:10" + CR;
        }
        else if (d.mode == Mode::error)
            reply = ESC + "Error /Int/Error:5" + CR;
        else if (! devicebytes::isKnownCommand (p.command))
            reply = ESC + "Error /Int/Error:5" + CR;     // a command word the device does not know
        else if (isDataCommand (p.command))
            reply = handleData (d, frame, p.command);
        else if (p.command == "DevInfo")
            reply = deviceInfo (c.device);
        else if (p.command == "Get" || p.command == "GetStr")
        {
            std::vector<std::pair<std::string, std::string>> s;
            for (auto& seg : p.segments)
            {
                const auto it = d.values.find (seg.first);
                // An unknown path is no error: Get reports "0" and GetStr an empty text. Name,
                // model and version come from the identity instead, so they agree with DevInfo.
                std::string v = it != d.values.end() ? it->second : (p.command == "Get" ? "0" : "");
                if (seg.first == "/Dev/Name")
                    v = d.identity.name;
                else if (seg.first == "/Dev/Model")
                    v = d.identity.model;
                else if (seg.first == "/Sys/Version")
                    v = d.identity.version;
                s.emplace_back (seg.first, v);
            }
            reply = p.command == "Get" ? numericFrame ("Ok", s) : stringFrame ("Ok", s);
        }
        else
        {
            if (p.command == "Set" || p.command == "SetStr")
                for (auto& s : p.segments)
                {
                    if (s.first == "/Dev/PresetDelete")
                    {
                        // The delete request counts presets from 0 and the block names from 1, so
                        // value "4" removes "/Dev/Preset/5". The request is an action, so it is
                        // neither stored as a value nor announced.
                        d.blocks.erase ("/Dev/Preset/" + std::to_string (std::atoi (s.second.c_str()) + 1));
                        continue;
                    }
                    // The name and password are part of what the device reports about itself.
                    if (p.command == "SetStr" && s.first == "/Dev/Name")
                        d.identity.name = s.second;
                    else if (p.command == "SetStr" && s.first == "/Dev/Password")
                        d.identity.password = s.second;
                    else if (p.command == "Set")
                        followStatusBits (d.identity.status, s.first, s.second);
                    // Just real changes are collected, so setting the same value twice pushes one
                    // Update. The identity and status are updated above in either case.
                    if (d.values[s.first] != s.second)
                    {
                        d.values[s.first] = s.second;
                        changed.push_back (s.first);
                    }
                }
            // A firmware run of an uploaded image, or the typed upgrade
            // request once firmware was uploaded: the device upgrades.
            const auto firmwareUploaded = [&d]
            {
                // Any stored file below /root/tmp/ counts as uploaded firmware, also one placed
                // there by setFile().
                return std::any_of (d.files.begin(), d.files.end(), [] (const auto& f) { return f.first.rfind ("/root/tmp/", 0) == 0; });
            };
            // Run must name a file that exists. SetStr instead carries a single digit from '0' to
            // '8' and needs some firmware file present. Either one raises the upgrading bit, and
            // the request is answered Ok even when neither applies.
            for (auto& s : p.segments)
                if (s.first == "/Dev/FirmwareRun"
                    && ((p.command == "Run" && d.files.count (s.second) > 0)
                        || (p.command == "SetStr" && s.second.size() == 1 && s.second[0] >= '0' && s.second[0] <= '8' && firmwareUploaded())))
                    d.identity.status |= kStatusUpgrading;
            reply = ESC + "Ok " + CR;
        }

        // Network settings taken above leave the new address in movingTo. Replies are then held
        // back until serve() has moved the listeners, also for later frames that arrive in the
        // same pass.
        moving = ! d.movingTo.empty() && ! reply.empty();
        if (! reply.empty() && d.mode == Mode::closeMidReply)
        {
            // Half the reply, rounded down: 2 of the 5 bytes of a bare Ok frame. The shutdown
            // makes the next recv() in serve() return 0, and the connection is closed and removed
            // there; closing it here would leave a dead descriptor in the list. Changes made by
            // the request stay, but no Update is pushed.
            sendAll (c.fd, reply.substr (0, reply.size() / 2));
            ::shutdown (c.fd, SHUT_RDWR);
            return;
        }
    }
    if (moving)
        c.answerAfterMove += reply;      // after the settings' answer, in order
    else if (! reply.empty())
        sendAll (c.fd, reply);
    // The lock is taken a second time because pushUpdates() requires it and the block above has
    // released it.
    if (! changed.empty())
    {
        std::lock_guard<std::mutex> l (lock);
        pushUpdates (c.device, changed);
    }
}

void FakeDorvanFarm::wakeServer()
{
    // An eventfd takes exactly eight bytes, added to its counter. Set the flags before calling
    // this: the server thread looks at them after it wakes and might otherwise sleep on.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write (wakeFd, &one, sizeof (one));
}

void FakeDorvanFarm::serve()
{
    // One epoll set for every listener, the UDP socket and the accepted
    // connections, so that a wake costs what is ready, not what is open (a
    // farm of a thousand devices holds four thousand sockets). Between
    // frames it sleeps: another thread's change comes with a wake (wakeServer).
    const int epoll = ::epoll_create1 (EPOLL_CLOEXEC);
    const auto watch = [epoll] (int fd, std::uint64_t key)
    {
        epoll_event e {};
        e.events = EPOLLIN;
        // The key comes back with each event and tells the descriptors apart without a search.
        // Events are level-triggered, so data left unread is reported again on the next wait.
        e.data.u64 = key;
        ::epoll_ctl (epoll, EPOLL_CTL_ADD, fd, &e);
    };
    // Keys: 2 * device (+1 for the update listener), then the UDP socket, then
    // connections by their descriptor above kConnectionKey.
    constexpr std::uint64_t kConnectionKey = std::uint64_t (1) << 40;
    // With three devices the listeners have keys 0 to 5, UDP has 6 and the wake descriptor 7. Key
    // 5 means device 5 / 2 = 2, and its odd value the update listener. This relies on the number
    // of devices staying fixed after construction.
    const std::uint64_t udpKey = devices.size() * 2;
    for (size_t i = 0; i < devices.size(); ++i)
    {
        watch (devices[i]->controlListener, i * 2);
        watch (devices[i]->updateListener, i * 2 + 1);
    }
    watch (udpSocket, udpKey);
    const std::uint64_t wakeKey = udpKey + 1;
    watch (wakeFd, wakeKey);

    char buffer[65536];
    epoll_event ready[256];
    while (! stopping)
    {
        // There is no time limit, so a flag set by another thread goes unnoticed without a wake.
        // An interrupted wait returns -1, which becomes 0 events. If more than 256 are ready, the
        // rest come with the next call.
        const int count = std::max (0, ::epoll_wait (epoll, ready, 256, -1));

        // Descriptors are closed at the end of the pass. Closed at once, the number could be given
        // to a connection accepted later in the same pass, and a remaining event would then be
        // taken for the new one.
        std::vector<int> closed;
        for (int r = 0; r < count; ++r)
        {
            const auto key = ready[r].data.u64;
            if (key < udpKey)
            {
                int listener = -1;
                {
                    std::lock_guard<std::mutex> l (lock);
                    const auto& d = *devices[key / 2];
                    listener = (key % 2) == 1 ? d.updateListener : d.controlListener;
                }
                const int fd = listener >= 0 ? ::accept (listener, nullptr, nullptr) : -1;
                if (fd >= 0)
                {
                    {
                        // This thread alone adds and removes connections, so it reads the list
                        // without the lock, but it must hold it to change the list because test
                        // threads count the entries.
                        std::lock_guard<std::mutex> l (lock);
                        connections.push_back ({ fd, (int) (key / 2), (key % 2) == 1, {} });
                    }
                    watch (fd, kConnectionKey + (std::uint64_t) fd);
                }
                continue;
            }

            if (key == wakeKey)
            {
                // Reading resets the counter, whatever the number of wakes. Without it the
                // descriptor would stay ready and the loop would spin. The requested work itself
                // is done after the event loop below.
                std::uint64_t wakes = 0;
                [[maybe_unused]] const auto drained = ::read (wakeFd, &wakes, sizeof (wakes));
                continue;
            }
            if (key == udpKey)
            {
                sockaddr_in from {};
                socklen_t len = sizeof (from);
                const auto n = ::recvfrom (udpSocket, buffer, sizeof (buffer), 0, (sockaddr*) &from, &len);
                if (n > 0)
                    answerDatagram (std::string (buffer, (size_t) n), from);
                continue;
            }

            const int fd = (int) (key - kConnectionKey);
            if (std::find (closed.begin(), closed.end(), fd) != closed.end())
                continue;
            const auto found = std::find_if (connections.begin(), connections.end(), [fd] (const Connection& c) { return c.fd == fd; });
            if (found == connections.end())
                continue;
            auto& c = *found;
            const auto n = ::recv (c.fd, buffer, sizeof (buffer), 0);
            // Zero means the peer closed, or handleFrame() shut the socket down; a negative result
            // is an error. Both end the connection.
            if (n <= 0)
            {
                closed.push_back (fd);
                continue;
            }
            const int device = c.device;
            const bool update = c.update;
            // One read may hold several frames or part of one, so the unfinished state lives in
            // the connection's own pending member. handleFrame() neither adds nor removes
            // connections, which keeps the reference c valid throughout.
            devicebytes::takeDorvanFrames (c.pending, buffer, (size_t) n, [&] (const std::string& frame) { handleFrame (c, frame); },
                                           [&] (const std::string& skipped)
                                           {
                                               std::lock_guard<std::mutex> l (lock);
                                               if (observer)
                                                   observer (device, update ? "update-skipped" : "control-skipped", skipped);
                                           });
        }

        // Requested socket changes are carried out once per pass, after all events. The order
        // matters: take the new address, close, mark connections for closing, reopen, send held
        // answers, and finally close the connections.
        std::lock_guard<std::mutex> l (lock);
        for (size_t i = 0; i < devices.size(); ++i)
        {
            auto& d = devices[i];
            const bool moving = ! d->movingTo.empty();
            // From here heartbeats and device information name the new address, and the reopening
            // below binds to it. The lock is held until the listeners are up, so no test thread
            // sees the state in between.
            if (moving)
            {
                d->identity.ip = d->listenAddress = d->movingTo;
                d->movingTo.clear();
            }
            if (d->closeListeners && d->controlListener >= 0)
            {
                for (int* listener : { &d->controlListener, &d->updateListener })
                {
                    ::epoll_ctl (epoll, EPOLL_CTL_DEL, *listener, nullptr);
                    ::close (*listener);
                    *listener = -1;
                }
            }
            // Cleared even when the listeners were closed already; otherwise setAlive() would wait
            // for it until its timeout.
            d->closeListeners = false;
            if (d->dropConnections)
            {
                // Skips descriptors that are already on the list, since a second close() could hit
                // a descriptor opened elsewhere in the meantime.
                for (auto& c : connections)
                    if (c.device == (int) i && std::find (closed.begin(), closed.end(), c.fd) == closed.end())
                        closed.push_back (c.fd);
                d->dropConnections = false;
            }
            if (d->reopenListeners)
            {
                // Back on the ports it had, as a device after a restart.
                int port = 0;
                // The port result goes to a throwaway variable because listenTcp() sets it to 0 on
                // failure, and the identity must keep its port. The old listener has to be closed
                // by now, or a bind to the same address and port would fail.
                d->controlListener = listenTcp (d->listenAddress, d->identity.controlPort, port);
                d->updateListener = listenTcp (d->listenAddress, d->identity.updatePort, port);
                watch (d->controlListener, i * 2);
                watch (d->updateListener, i * 2 + 1);
                d->reopenListeners = false;
            }
            if (moving)
                for (auto& c : connections)
                    if (c.device == (int) i && ! c.answerAfterMove.empty())
                    {
                        // These connections are already marked for closing, but the close comes
                        // further down, so the held answer still gets out first.
                        sendAll (c.fd, c.answerAfterMove);
                        c.answerAfterMove.clear();
                    }
        }
        for (const int fd : closed)
        {
            const auto found = std::find_if (connections.begin(), connections.end(), [fd] (const Connection& c) { return c.fd == fd; });
            if (found != connections.end())
                connections.erase (found);
            ::close (fd);
        }
    }
    ::close (epoll);
}

// --- binary values, blocks and files ------------------------------------------------------------------

std::string FakeDorvanFarm::encodeBinary (const std::string& bytes)
{
    // Zero-free runs: each run is preceded by its length + 1 (255: 254 bytes and
    // no zero after them), every byte of the result XOR 0x0D.
    std::string out;
    if (bytes.empty())
        return out;
    // Example: 41 00 42 becomes 02 41 02 42 before the XOR and 0F 4C 0F 4F after it. Lengths are 1
    // to 255 and run bytes are not zero, so no byte is 0 before the XOR and none is 0x0D after it.
    // That is what allows the value to stand in a frame ended by CR.
    size_t i = 0;
    const size_t n = bytes.size();
    bool needClose = true;
    while (i < n)
    {
        size_t run = 0;
        while (i + run < n && run < 254 && bytes[i + run] != '\0')
            ++run;
        out.push_back ((char) (run + 1));
        out.append (bytes, i, run);
        // A zero is swallowed by the length byte before it, except after a full run of 254. There
        // it gets a group of its own, because code 255 promises that no zero follows.
        const bool zero = i + run < n && run < 254;
        i += run + (zero ? 1 : 0);
        needClose = zero || run == 254;
        if (! needClose && i >= n)
            break;
    }
    // Input that ends in a zero or in a full run gets a closing empty group. Thus 41 00 gives 02
    // 41 01: the decoder adds a zero just between groups, so without the final 01 the last zero
    // would be lost.
    if (needClose)
        out.push_back ((char) 1);
    for (auto& ch : out)
        ch = (char) (ch ^ 0x0D);
    return out;
}

std::string FakeDorvanFarm::decodeBinary (const std::string& encoded)
{
    std::string out;
    out.reserve (encoded.size());
    size_t i = 0;
    while (i < encoded.size())
    {
        const size_t code = (unsigned char) (encoded[i++] ^ 0x0D);
        // A length of 0 or one reaching past the end makes the whole value invalid. The result is
        // then empty, the same as for empty input, so a caller that must tell them apart has to
        // compare sizes.
        if (code == 0 || i + code - 1 > encoded.size())
            return {};
        const size_t at = out.size();
        out.append (encoded, i, code - 1);
        for (size_t k = at; k < out.size(); ++k)
            out[k] = (char) (out[k] ^ 0x0D);
        i += code - 1;
        // The zero between two groups is restored, but not after code 255 and not after the last
        // group: 02 41 02 42 gives 41 00 42.
        if (code != 255 && i < encoded.size())
            out.push_back ('\0');
    }
    return out;
}

std::string FakeDorvanFarm::binaryFrame (const std::string& command, const std::string& name, const std::string& bytes)
{
    return ESC + command + " " + name + ":" + encodeBinary (bytes) + CR;
}

std::string FakeDorvanFarm::stringFrameOf (const std::string& command, const std::vector<std::pair<std::string, std::string>>& s)
{
    return stringFrame (command, s);
}

std::string FakeDorvanFarm::numericFrameOf (const std::string& command, const std::vector<std::pair<std::string, std::string>>& s)
{
    return numericFrame (command, s);
}

std::string FakeDorvanFarm::fileHash (const std::string& bytes)
{
    // Each byte is XORed in before the multiplication, so the order of the bytes counts. Unsigned
    // arithmetic wraps at 64 bits by definition, which gives the same result on each platform.
    unsigned long long h = 1469598103934665603ull;
    for (unsigned char ch : bytes)
        h = (h ^ ch) * 1099511628211ull;
    // Sixteen hex digits with leading zeros, plus the terminating zero.
    char text[17];
    std::snprintf (text, sizeof (text), "%016llx", h);
    return text;
}

std::string FakeDorvanFarm::handleData (DeviceState& d, const std::string& frame, const std::string& command)
{
    // Runs on the server thread with the lock held by handleFrame(), so it works on the device
    // state directly and returns its reply instead of sending it.
    const std::string error = ESC + "Error /Int/Error:5" + CR;
    const std::string ok = ESC + "Ok " + CR;
    const auto blank = frame.find (' ');
    const auto colon = frame.find (':', blank);
    if (blank == std::string::npos || colon == std::string::npos)
        return error;
    const auto name = frame.substr (blank + 1, colon - blank - 1);
    // The first colon after the command ends the name, and later ones belong to the value. The
    // count leaves out the colon and the final CR: for a 20-byte frame with the colon at 14, the
    // value is the 4 bytes from 15 to 18.
    const auto raw = frame.substr (colon + 1, frame.size() - colon - 2);

    if (command == "GetFileInfo" || command == "DeleteFile")
    {
        const auto it = d.files.find (name);
        if (it == d.files.end())
            return command == "DeleteFile" ? ok : error;     // nothing to delete is no failure
        if (command == "DeleteFile")
        {
            d.files.erase (it);
            return ok;
        }
        return stringFrame ("Ok", { { "/CPU/File/Info/size", std::to_string (it->second.size()) },
                                    { "/CPU/File/Info/hash", fileHash (it->second) } });
    }

    if (command == "UploadFile" || command == "DownloadFile")
    {
        std::string path;
        size_t start = 0, end = 0, total = 0;
        if (! splitChunkName (name, path, start, end, total))
            return error;
        if (command == "UploadFile")
        {
            const auto bytes = decodeBinary (raw);
            // The decoded length must match the announced range. This also catches a value that
            // could not be decoded, since that comes back empty.
            if (bytes.size() != end - start)
                return error;
            auto& f = d.files[path];
            // A chunk at 0 starts the file anew, so nothing of an older upload survives. A 10-byte
            // file sent as [0 6 10] and [6 10 10] has its full size after the first chunk, with
            // zeros from 6 on, until the second fills them.
            if (start == 0)
                f.clear();
            f.resize (total);
            f.replace (start, bytes.size(), bytes);
            const auto damaged = d.damage.find (path);
            // The damage waits for the chunk that reaches the end, so a later chunk cannot
            // overwrite it, and is used once: a repeated upload arrives intact. XOR with a
            // non-zero constant always changes the byte.
            if (end == total && damaged != d.damage.end() && damaged->second < f.size())
            {
                f[damaged->second] = (char) (f[damaged->second] ^ 0x5A);
                d.damage.erase (damaged);
            }
            return ok;
        }
        const auto it = d.files.find (path);
        // A range past the end of the stored file is an error and is not shortened. The reply
        // repeats the requested name with its range.
        if (it == d.files.end() || end > it->second.size())
            return error;
        return binaryFrame ("Ok", name, it->second.substr (start, end - start));
    }

    if (command == "Upload" && name == "/Sys/NetworkConfig" && binding.takesNetworkSettings)
    {
        // Address, gateway, mask (four bytes each, first number first), DHCP, DNS.
        const auto block = decodeBinary (raw);
        // Address 0 to 3, gateway 4 to 7, mask 8 to 11, the DHCP flag at 12 and DNS 13 to 16 make
        // 17 bytes; the length check keeps the indexing below in range.
        if (block.size() != 17)
            return error;
        const auto address = [&block] (size_t at)
        {
            return std::to_string ((unsigned char) block[at]) + "." + std::to_string ((unsigned char) block[at + 1]) + "."
                 + std::to_string ((unsigned char) block[at + 2]) + "." + std::to_string ((unsigned char) block[at + 3]);
        };
        // This merely notes the move. handleFrame() sees movingTo set and holds back the Ok
        // returned here.
        takeNetworkSettings (d, address (0), address (4), address (8), block[12] != 0, address (13));
        return ok;
    }

    if (command == "Upload" || command == "ProjectGroup")
    {
        auto& stored = d.blocks[name] = decodeBinary (raw);
        const auto damaged = d.damage.find (name);
        // As for files, one byte is altered once. A position beyond the stored size leaves the
        // entry waiting for a later, longer upload.
        if (damaged != d.damage.end() && damaged->second < stored.size())
        {
            stored[damaged->second] = (char) (stored[damaged->second] ^ 0x5A);
            d.damage.erase (damaged);
        }
        return ok;
    }

    // Download
    if (name == "/Dev/PresetInfo")
    {
        std::string table;
        // Existing presets add 80 bytes each in number order and missing ones add nothing, so the
        // row is not the preset number: with presets 1 and 3 stored, the second row is preset 3. A
        // 30-byte block is padded with 50 zeros.
        for (int n = 1; n <= 200; ++n)
        {
            const auto it = d.blocks.find ("/Dev/Preset/" + std::to_string (n));
            if (it != d.blocks.end())
                table += it->second.substr (0, 80) + std::string (80 - std::min<size_t> (80, it->second.size()), '\0');
        }
        return binaryFrame ("Ok", name, table);
    }
    // A block stored under this name wins over the computed one, so a test can dictate the answer.
    // With neither that block nor a netlist the request fails below.
    if (name == "/Dev/CurrentValue" && d.blocks.count (name) == 0 && d.blocks.count ("/Dev/Netlist") > 0)
        return binaryFrame ("Ok", name, currentValues (d));
    const auto it = d.blocks.find (name);
    if (it == d.blocks.end())
        return error;
    return binaryFrame ("Ok", name, it->second);
}

std::string FakeDorvanFarm::currentValues (const DeviceState& d) const
{
    // The netlist of one or two cores of 8192 bytes: its parameter section
    // starts 0x6000 after the core regions with the first target ("/"), and
    // holds "target:value" segments, a text value ended by a zero byte,
    // separated by ";" and ended by CR.
    const auto& netlist = d.blocks.at ("/Dev/Netlist");
    size_t at = std::string::npos;
    // The two candidate offsets are 8192 + 24576 = 32768 and 16384 + 24576 = 40960. The first one
    // holding '/' is taken; with none the result is just CR.
    for (size_t cores : { 1, 2 })
        if (netlist.size() > cores * 8192 + 0x6000 && netlist[cores * 8192 + 0x6000] == '/')
        {
            at = cores * 8192 + 0x6000;
            break;
        }
    std::string out;
    while (at != std::string::npos && at < netlist.size() && netlist[at] == '/')
    {
        const auto colon = netlist.find (':', at);
        if (colon == std::string::npos)
            break;
        const auto target = netlist.substr (at, colon - at);
        // The target's prefix decides how its value ends. A text value runs to its zero byte, so a
        // ';' inside it does not cut it short.
        const bool text = target.rfind ("/CTL", 0) == 0 || target.rfind ("/D_B", 0) == 0;
        size_t end = colon + 1;
        while (end < netlist.size() && netlist[end] != (text ? '\0' : ';') && netlist[end] != '\r')
            ++end;
        // A value set since the netlist was stored replaces the one in it. With "/A:3" in the
        // netlist and "7" set for "/A", the output has "/A:7".
        const auto set = d.values.find (target);
        const auto value = set != d.values.end() ? set->second : netlist.substr (colon + 1, end - colon - 1);
        if (! out.empty())
            out += ";";
        out += target + ":" + value + (text ? NUL : "");
        // Steps over the zero byte so that the separator check below looks at the character after
        // it.
        if (text && end < netlist.size() && netlist[end] == '\0')
            ++end;
        if (end >= netlist.size() || netlist[end] != ';')
            break;
        at = end + 1;
    }
    return out + CR;
}

void FakeDorvanFarm::answerDatagram (const std::string& datagram, const sockaddr_in& from)
{
    std::string answer;
    sockaddr_in to = from;
    {
        std::lock_guard<std::mutex> l (lock);
        udpIn.push_back (datagram);
        // Anything that is not framed by ESC and CR is still recorded and observed, but it parses
        // to nothing and so gets no answer.
        const auto p = datagram.size() >= 2 && datagram[0] == '\x1b' && datagram.back() == '\r' ? parse (datagram) : Parsed {};
        std::string destination, sender;
        bool test = false;
        std::map<std::string, std::string> settings;
        for (auto& s : p.segments)
        {
            // The first occurrence of a key counts; emplace() below treats repeated settings the
            // same way.
            if (s.first == "/Int/DestMac" && destination.empty())
                destination = s.second;
            if (s.first == "/Int/SrcMac" && sender.empty())
                sender = s.second;
            test = test || s.first == "/Int/UdpTest";
            if (s.first.rfind ("/Sys/", 0) == 0)
                settings.emplace (s.first, s.second);
        }
        // All devices share the socket, so the destination address decides who is meant. An
        // unknown or dead device leaves -1, and then nobody reacts.
        int device = -1;
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i]->identity.mac == destination && devices[i]->alive)
                device = (int) i;
        if (observer)
            observer (device, "udp", datagram);
        // The UDP test, asked of this device: answered to the PC's service port.
        if (p.command == "Run" && test && device >= 0)
        {
            answer = stringFrame ("Run", { { "/Int/SrcMac", devices[(size_t) device]->identity.mac }, { "/Int/DestMac", sender },
                                           { "/Int/UdpTestResp", "1" } });
            // The answer goes back to the sender's address but to the configured port.
            to.sin_port = htons ((uint16_t) pcUdpPort);
        }
        // Network settings by broadcast, for a device the PC cannot reach by TCP.
        if (p.command == "SetEthernet" && binding.takesNetworkSettings && device >= 0 && settings.count ("/Sys/Ip") > 0)
        {
            auto& d = *devices[(size_t) device];
            // Settings missing from the datagram keep their current value, except DHCP, which
            // counts as off. Strings are returned by value, so takeNetworkSettings() can overwrite
            // the identity without changing its own arguments.
            const auto get = [&] (const char* key, const std::string& otherwise)
            {
                const auto it = settings.find (key);
                return it != settings.end() ? it->second : otherwise;
            };
            takeNetworkSettings (d, settings["/Sys/Ip"], get ("/Sys/Gateway", d.identity.gateway), get ("/Sys/Subnet", d.identity.subnet),
                                 get ("/Sys/Dhcp", "0") == "1", get ("/Sys/DNSIp", d.identity.dns));
        }
    }
    if (! answer.empty())
        ::sendto (udpSocket, answer.data(), answer.size(), 0, (const sockaddr*) &to, sizeof (to));
}

void FakeDorvanFarm::takeNetworkSettings (DeviceState& d, const std::string& ip, const std::string& gateway, const std::string& subnet,
                                          bool dhcp, const std::string& dns)
{
    // Called on the server thread with the lock held. Gateway, mask, DHCP and DNS apply at once,
    // even when the address stays the same.
    auto& id = d.identity;
    id.gateway = gateway;
    id.subnet = subnet;
    id.dhcp = dhcp;
    id.dns = dns;
    // With DHCP the address is the network's to give; there is no server
    // here, so the device keeps the one it has.
    if (dhcp || ip == id.ip)
        return;
    // The serving loop moves the device after this frame: it then listens at
    // the new address, its heartbeats and information name it, and only then
    // the answer goes out on the connection the settings came by, which is
    // closed with the others. So whoever hears of the new address (from the
    // answer or from a heartbeat) finds the device there.
    d.movingTo = ip;
    // All three flags are needed: serve() closes the old listeners, drops the connections and
    // reopens on the same ports at the new address, in one pass.
    d.closeListeners = true;
    d.dropConnections = true;
    d.reopenListeners = true;
}

void FakeDorvanFarm::setBlock (int i, const std::string& segment, const std::string& bytes)
{
    std::lock_guard<std::mutex> l (lock);
    // Stores the bytes as they are, without the damage that an upload may be given.
    devices[(size_t) i]->blocks[segment] = bytes;
}

std::string FakeDorvanFarm::block (int i, const std::string& segment) const
{
    std::lock_guard<std::mutex> l (lock);
    const auto& b = devices[(size_t) i]->blocks;
    const auto it = b.find (segment);
    // Empty for a missing block as well as for an empty one; hasBlock() tells the two apart.
    return it != b.end() ? it->second : std::string();
}

bool FakeDorvanFarm::hasBlock (int i, const std::string& segment) const
{
    std::lock_guard<std::mutex> l (lock);
    return devices[(size_t) i]->blocks.count (segment) > 0;
}

void FakeDorvanFarm::damageAfterUpload (int i, const std::string& path, size_t position)
{
    std::lock_guard<std::mutex> l (lock);
    // One entry per name, shared by files and blocks; a second call for the same name replaces the
    // position.
    devices[(size_t) i]->damage[path] = position;
}

void FakeDorvanFarm::stopListening (int i)
{
    {
        std::lock_guard<std::mutex> l (lock);
        // The device stays alive and its open connections go on working; new ones are refused. To
        // listen again it has to go through setAlive() with false and then true.
        devices[(size_t) i]->closeListeners = true;
    }
    wakeServer();
    waitFor ([&] { std::lock_guard<std::mutex> l (lock); return devices[(size_t) i]->controlListener < 0; }, 5000);
}

void FakeDorvanFarm::failOn (int i, const std::string& requestStart)
{
    std::lock_guard<std::mutex> l (lock);
    // Unlike failNext(), this lasts until clearFailures() and reports error 5 each time.
    devices[(size_t) i]->failing.push_back (requestStart);
}

void FakeDorvanFarm::clearFailures (int i)
{
    std::lock_guard<std::mutex> l (lock);
    // Failures queued by failNext() are kept.
    devices[(size_t) i]->failing.clear();
}

void FakeDorvanFarm::setFile (int i, const std::string& path, const std::string& bytes)
{
    std::lock_guard<std::mutex> l (lock);
    devices[(size_t) i]->files[path] = bytes;
}

std::string FakeDorvanFarm::file (int i, const std::string& path) const
{
    std::lock_guard<std::mutex> l (lock);
    const auto& f = devices[(size_t) i]->files;
    const auto it = f.find (path);
    return it != f.end() ? it->second : std::string();
}

bool FakeDorvanFarm::hasFile (int i, const std::string& path) const
{
    std::lock_guard<std::mutex> l (lock);
    return devices[(size_t) i]->files.count (path) > 0;
}

FakeDorvanDevice::FakeDorvanDevice (const std::string& mac)
    : FakeDorvanFarm (1)
{
    // The server thread is already running when the base constructor returns, so the address is
    // changed under the lock through editDevice().
    editDevice (0, [&] (Device& d) { d.mac = mac; });
}
