#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <netinet/in.h>

// Current-family devices played with plain sockets of their own (not the
// transports under test): by default on 127.0.0.1, each device listening on a
// control and an update port the system picks; a simulated site gives a
// Binding with the device's own address and the real ports (19150, 19151 and
// UDP 19153). Each speaks the real frames (ESC .. CR) and keeps real state:
//   - its identity, answered to "DevInfo" as an "Ok" string frame; "SetStr"
//     of "/Dev/Name" or "/Dev/Password" changes it;
//   - values of fixed segments and parameter paths: "Get"/"GetStr" answer the
//     asked segments in order (an unknown one with "0" or the empty text),
//     "Set"/"SetStr" store them and answer "Ok";
//   - subscriptions ("Subscribe"/"Unsubscribe" on the update connection), with
//     an "Update" pushed on the update connection when a subscribed value changes;
//   - "KeepAlive" on the control connection answered with its update port and status;
//   - heartbeats sent to a given UDP port; the UDP test ("Run" with
//     "/Int/UdpTest" for this device's MAC) answered to the sender's port
//     19153 (setPCUdpPort), where the PC's service listens;
//   - a file store: "UploadFile" chunks ("path[start end total]") assembled
//     into files, "DownloadFile" slices, "GetFileInfo" size and hash,
//     "DeleteFile" (Ok also for a file the device does not have);
//   - blocks stored by "Upload"/"ProjectGroup" and read by "Download"; the
//     preset table "/Dev/PresetInfo" is built from the stored presets'
//     80-byte headers, and "/Dev/PresetDelete" removes presets;
//   - "Download /Dev/CurrentValue": every parameter of the stored netlist's
//     parameter section with its current value (the netlist's value until
//     set), unless a test gave the values as a "/Dev/CurrentValue" block;
//   - "Run /Dev/FirmwareRun" of an uploaded firmware file, or the typed
//     request "SetStr /Dev/FirmwareRun" (one digit, 0 to 8) once firmware was
//     uploaded under /root/tmp/: the status word reports upgrading (0x40)
//     until the test or the site clears it;
//   - new network settings, "Upload /Sys/NetworkConfig" (17 bytes: address,
//     gateway, mask, DHCP, DNS) or the "SetEthernet" datagram naming its MAC:
//     the device answers, then takes them; with a new address (DHCP off) it
//     drops its connections and listens, reports and beats from the new
//     address only (with Binding::takesNetworkSettings; else the block is kept).
// It records every frame it receives, and can answer busy (a number of times),
// answer "Error", stay silent (keep-alives too, as a device gone quiet), leave
// only the requests unanswered (a live device that takes a command without
// replying: its connections stay open), or close mid-reply.
//
// FakeDorvanFarm serves many devices on one thread; FakeDorvanDevice is a farm
// of one with the single device's accessors.
class FakeDorvanFarm
{
public:
    enum class Mode { normal, error, silent, requestsUnanswered, closeMidReply };

    // Where the devices listen. Fixed ports need one device per farm.
    struct Binding
    {
        std::string address = "127.0.0.1";      // control and update listeners, and "/Sys/Ip"
        int controlPort = 0;                     // 0: the system picks
        int updatePort = 0;
        std::string udpAddress = "127.0.0.1";   // "0.0.0.0" to take broadcasts
        int udpPort = 0;
        // New network settings are taken and the device moves to its new
        // address (the site, whose namespace has the addresses). Off, as on
        // the loopback of the unit tests: the uploaded block is only kept.
        bool takesNetworkSettings = false;
    };

    // The status word's upgrading bit, set by a firmware run.
    static constexpr int kStatusUpgrading = 0x40;
    // Its flashing and muted bits, following "/Dev/Flash" and "/Dev/Mute".
    static constexpr int kStatusFlashing = 0x2;
    static constexpr int kStatusMuted = 0x4;

    struct Device
    {
        std::string mac;                  // "00-11-22-33-44-55", upper case
        std::string ip = "127.0.0.1";
        std::string gateway = "127.0.0.254";
        std::string subnet = "255.0.0.0";
        std::string model = "FakeModel";
        std::string name = "Fake";
        std::string password;
        std::string version = "1.2.3";
        int status = 0;
        bool dhcp = false;
        std::string dns;                  // "/Sys/DNSIp"; empty: not reported
        bool sendUpdatePort = true;       // "/Sys/UpdatePort" in the device information
        std::vector<std::pair<std::string, std::string>> extraInfo;   // more "DevInfo" segments, in order

        // Filled by the farm.
        int controlPort = 0;
        int updatePort = 0;
    };

    explicit FakeDorvanFarm (int numDevices, int firstMacByte = 0x10);
    FakeDorvanFarm (int numDevices, int firstMacByte, const Binding& binding);
    ~FakeDorvanFarm();

    int size() const { return (int) devices.size(); }
    // A copy of device i's identity, and a change of it under the farm's lock.
    Device device (int i) const;
    void editDevice (int i, const std::function<void (Device&)>& change);

    // The PC's MAC text the device puts as destination of its replies and heartbeats.
    void setPCMac (const std::string& mac);
    // The PC's UDP port answers to the UDP test go to (19153).
    void setPCUdpPort (int port);

    // Every frame the farm receives, as it arrives: device index (-1 for a
    // datagram meant for no device of the farm), "control", "update" or
    // "udp", and the bytes. Called on the farm's thread, under its lock.
    using FrameObserver = std::function<void (int device, const std::string& channel, const std::string& frame)>;
    void setFrameObserver (FrameObserver observer);

    // A value changed at the device itself (its front panel, a meter): stored,
    // and pushed as an "Update" to the update connections subscribed to it.
    void changeValueAtDevice (int i, const std::string& path, const std::string& value);
    // The next control request whose frame starts with ESC + the text is
    // answered "Error" with this error number; once.
    void failNext (int i, const std::string& requestStart, int error = 5);
    // A killed device closes its listeners and connections and ignores
    // datagrams; revived, it listens again on the same ports.
    void setAlive (int i, bool alive);
    bool isAlive (int i) const;

    // Values (parameter paths and fixed segments).
    void setValue (int i, const std::string& path, const std::string& value);
    std::string value (int i, const std::string& path) const;
    std::set<std::string> subscriptions (int i) const;

    void setMode (int i, Mode mode);
    // The next control requests (not keep-alives) are answered with these
    // frames, one each, in order, whatever they ask.
    void queueReplies (int i, std::vector<std::string> frames);
    void setBusy (int i, int times);
    // Control requests whose frame starts with ESC + the text ("Download
    // /Dev/Netlist", "GetFileInfo /root/report") are answered "Error" until
    // cleared; every other request is served as usual.
    void failOn (int i, const std::string& requestStart);
    void clearFailures (int i);

    // Binary blocks ("/Dev/Netlist", "/Dev/Preset/1", ...) and files by path.
    void setBlock (int i, const std::string& segment, const std::string& bytes);
    std::string block (int i, const std::string& segment) const;
    bool hasBlock (int i, const std::string& segment) const;
    void setFile (int i, const std::string& path, const std::string& bytes);
    std::string file (int i, const std::string& path) const;
    bool hasFile (int i, const std::string& path) const;
    // Once an upload of the path (a file, or a block such as "/Dev/Netlist")
    // is complete, the byte at the position is changed (as a device that
    // stored it wrongly); once only.
    void damageAfterUpload (int i, const std::string& path, size_t position);
    // The device stops taking connections (control and update); the ones it
    // has stay. Returns once the listeners are closed.
    void stopListening (int i);
    // The hash text "GetFileInfo" reports for these bytes.
    static std::string fileHash (const std::string& bytes);

    // Frames as the device writes them, for queueReplies.
    static std::string binaryFrame (const std::string& command, const std::string& name, const std::string& bytes);
    static std::string stringFrameOf (const std::string& command, const std::vector<std::pair<std::string, std::string>>& segments);
    static std::string numericFrameOf (const std::string& command, const std::vector<std::pair<std::string, std::string>>& segments);
    // The stuffed form of a binary value and back (empty on a bad encoding).
    static std::string encodeBinary (const std::string& bytes);
    static std::string decodeBinary (const std::string& encoded);

    // Frames received on the control and the update connections, in order.
    std::vector<std::string> controlFrames (int i) const;
    std::vector<std::string> updateFrames (int i) const;
    bool waitForControlFrames (int i, size_t n, int timeoutMs = 5000) const;
    bool waitForUpdateFrames (int i, size_t n, int timeoutMs = 5000) const;
    int numOpenUpdateConnections (int i) const;

    // The heartbeat datagram of device i (destination: the PC's MAC given, or all zeros).
    std::string heartbeat (int i, const std::string& destination = "00-00-00-00-00-00") const;
    // Device i's heartbeat to address:port, built and sent in one step with
    // respect to a move to new network settings: it never names an address
    // the device is not listening at yet, nor the one it has just left.
    bool sendHeartbeatTo (int i, const std::string& address, int port);
    // Sends a datagram to 127.0.0.1:port from the farm's UDP socket.
    bool sendUdp (int port, const std::string& bytes);
    // Sends a datagram to address:port ("255.255.255.255" broadcasts).
    bool sendUdpTo (const std::string& address, int port, const std::string& bytes);
    // Datagrams the farm's UDP socket received.
    std::vector<std::string> udpReceived() const;
    int udpPort() const { return udpBoundPort; }
    // Processor time the serving thread has used so far, in milliseconds.
    double serverCpuMs();

private:
    static std::string heartbeatOf (const Device& d, const std::string& destination);
    struct Connection
    {
        int fd = -1;
        int device = 0;
        bool update = false;
        std::string pending;
        // The answer to the settings that moved the device, sent once it
        // listens at its new address.
        std::string answerAfterMove;
    };
    struct DeviceState
    {
        Device identity;
        int controlListener = -1;
        int updateListener = -1;
        std::map<std::string, std::string> values;
        std::set<std::string> subscribed;
        std::vector<std::string> controlReceived, updateReceived;
        Mode mode = Mode::normal;
        int busy = 0;
        std::vector<std::string> canned;
        std::vector<std::string> failing;     // request starts answered "Error"
        std::vector<std::pair<std::string, int>> failOnce;   // request start, error number
        std::map<std::string, std::string> blocks, files;
        std::map<std::string, size_t> damage;    // path -> position changed after its upload
        std::string listenAddress;               // where the control and update listeners are
        std::string movingTo;                    // a new address taken, not yet moved to
        bool closeListeners = false;
        bool reopenListeners = false;
        bool dropConnections = false;
        bool alive = true;
    };

    void serve();
    // Wakes the serving loop for a change another thread asked for (the
    // listeners' flags, stopping); it otherwise sleeps until a socket is ready.
    void wakeServer();
    void handleFrame (Connection& c, const std::string& frame);
    void pushUpdates (int device, const std::vector<std::string>& changed);
    std::string deviceInfo (int i) const;
    std::string currentValues (const DeviceState& d) const;
    void answerDatagram (const std::string& datagram, const sockaddr_in& from);
    // Answers the binary and file commands; empty when the command is none of them.
    std::string handleData (DeviceState& d, const std::string& frame, const std::string& command);
    // New network settings taken by the device (under the lock): a new
    // address moves its listeners there once the current frame is answered.
    void takeNetworkSettings (DeviceState& d, const std::string& ip, const std::string& gateway, const std::string& subnet,
                              bool dhcp, const std::string& dns);

    std::vector<std::unique_ptr<DeviceState>> devices;
    std::vector<Connection> connections;      // serving thread only
    Binding binding;
    int udpSocket = -1;
    int wakeFd = -1;                          // an eventfd the serving loop watches
    int udpBoundPort = 0;
    int pcUdpPort = 19153;
    FrameObserver observer;
    std::vector<std::string> udpIn;
    std::string pcMac = "00-00-00-00-00-00";
    mutable std::mutex lock;
    std::atomic<bool> stopping { false };
    std::thread server;
};

class FakeDorvanDevice : public FakeDorvanFarm
{
public:
    explicit FakeDorvanDevice (const std::string& mac = "00-11-22-33-44-55");

    Device identity() const { return device (0); }
    int controlPort() const { return device (0).controlPort; }
    int updatePort() const { return device (0).updatePort; }
};
