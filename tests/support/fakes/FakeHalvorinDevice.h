#pragma once
#include "records/XHalvorinDeviceID.h"
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class XDSPParameterID;

// Older-family devices on 127.0.0.1: any number of them behind one UDP and one
// TCP port (plain sockets of their own, not the transports under test). Each
// device keeps its whole identity record, a status and its parameter values.
//
// UDP: every datagram is recorded with its checksum checked. A valid 0x000E
// request is answered with one 0x800E per device, a 0x0037 with one 0x8037
// per device, sent to the service port (or to the sender when none is set).
// The tests push heartbeats, DSP values and notices to a port of their choice.
//
// TCP: frames (normal and extended) are routed by their destination MAC and
// checked (start and end byte, transport 1, checksum); a frame that fails is
// answered with result 1. A DSP write stores the value and is answered by a
// 20-byte DSP frame, a DSP read by a write frame with the stored value, a
// multi read by a multi-write frame. CPU requests act on the device's State
// (below) and are answered with their reply code and, for reads, the reply
// message of their kind; 0x0029 gets no answer. Segment transfers keep one
// transfer per kind: begin (again: afresh), segments numbered from 0, end (which stores the
// block); reads answer segment i of the stored block. Each answer carries the
// next queued result code (0 when none: queue 20 to play a busy device) and
// acts only with result 0, or plays the next queued fault. Frames for no known
// device get no answer. One connection is served at a time.
class FakeHalvorinDevice
{
public:
    struct Frame
    {
        std::vector<juce::uint8> bytes;
        bool checksumOk = false;
        bool tcp = false;
        int fromPort = 0;
    };

    // Where the devices listen: by default 127.0.0.1 with ports the system
    // picks; a simulated site gives the devices' own address and their real
    // ports (UDP 10002, TCP 10001), and "0.0.0.0" for UDP to take broadcasts.
    struct Binding
    {
        std::string udpAddress = "127.0.0.1";
        int udpPort = 0;
        std::string tcpAddress = "127.0.0.1";
        int tcpPort = 0;
    };

    FakeHalvorinDevice();
    explicit FakeHalvorinDevice (const Binding& binding);
    ~FakeHalvorinDevice();

    int udpPort() const { return udpBoundPort; }
    int tcpPort() const { return tcpBoundPort; }
    // Where answers to broadcasts go (the service's main port); 0: the sender.
    void setServicePort (int port) { servicePort = port; }
    // The address pushes and answers go to ("255.255.255.255" for a device that
    // broadcasts); by default 127.0.0.1, then the address of the last sender.
    void setPeerAddress (const std::string& address);
    // Called with every frame received (after it is recorded), on the thread
    // that received it: a simulated site writes its frame log with it.
    void setFrameObserver (std::function<void (const Frame&)> observer);
    // A killed device takes and answers nothing until revived; its frames
    // are not recorded.
    void setSilent (bool silent);
    // The pause between the answers of several devices to one broadcast.
    void setAnswerSpacing (int microseconds) { answerSpacingMicroseconds = microseconds; }
    // Whether the devices answer a UDP test (0x0037) by themselves; off, a
    // test answers when it likes with sendCommand (0x8037).
    void setAnswerUdpTests (bool answer) { answerUdpTests = answer; }

    // A device with this MAC ("00-1B-2C-00-00-01"), name and IP text; its index.
    int addDevice (const std::string& mac, const std::string& name, const std::string& ip = "127.0.0.1");
    // count devices 00-1B-2C-10-xx-xx, named "Farm n".
    void addFarm (int count);
    int numDevices() const;
    // Changes a device's record under the fake's lock.
    void modifyDevice (int index, const std::function<void (XHalvorinDeviceID&)>& change);
    juce::uint64 deviceID (int index) const;

    // --- pushes to a port -----------------------------------------------------------------------
    bool sendHeartbeat (int index, juce::uint16 status, int port);
    // A CPU command word from the device (0x8002, 0x8035, 0x0037, ...).
    bool sendCommand (int index, juce::uint16 command, int port, juce::uint8 resultCode = 0);
    bool pushDSPValue (int index, const XDSPParameterID& parameter, juce::int32 value, int port);
    // entries.size() entries carried; the count word says announced.
    bool pushDSPValues (int index, const std::vector<std::pair<const XDSPParameterID*, juce::int32>>& entries,
                        juce::uint16 announced, int port);
    bool sendDeviceInfo (int index, int port);
    bool sendRaw (const std::vector<juce::uint8>& bytes, int port);

    // --- TCP -------------------------------------------------------------------------------
    enum class Fault
    {
        none,
        shortFrame,        // the first 17 bytes of the answer, then the connection closes
        headerOnly,        // a whole 26-byte command answer (result 0) instead, then the connection closes
        badChecksum,       // the answer with a wrong checksum byte
        wrongSegment,      // a read segment numbered one more than asked
        withPayload,       // a DSP write answered by a 38-byte frame carrying a value
    };

    struct FileEntry
    {
        std::string hash;
        juce::uint32 size = 0;
        std::vector<juce::uint8> data;
    };
    struct PresetEntry
    {
        juce::uint8 status = 0xFF;
        std::string text, hash;
    };
    struct EthernetSet
    {
        juce::uint8 ip[4] {}, gateway[4] {}, mask[4] {};
        bool dhcp = false;
    };
    struct PCData
    {
        std::string name;
        std::vector<juce::uint8> data;
    };
    // What a device keeps of the requests (name and password live in its identity).
    struct State
    {
        std::string clock;                                   // 19-byte RTC text
        juce::uint8 dns[4] {};
        bool ntp = false;
        std::string timeZone;
        EthernetSet ethernet[3];
        std::vector<juce::uint8> presetMask;                 // 70 bytes once set
        // A device that holds no design reports the size 0xFFFFFFFF.
        juce::uint32 netlistSize = 0xFFFFFFFF, schematicSize = 0xFFFFFFFF;
        std::string netlistHash, schematicHash;
        std::vector<juce::uint8> netlist, schematic, miniPanel, thirdParty, firmware;
        std::vector<std::vector<juce::uint8>> presets = std::vector<std::vector<juce::uint8>> (71);   // 70: current values
        PresetEntry presetEntries[70];
        std::map<std::string, FileEntry> files;
        std::string kestumTexts[6];
        std::map<juce::uint16, PCData> pcData;               // by command 0x8200, 0x8202, 0x8204
        std::map<juce::uint16, juce::uint8> actions;         // by command 0x000D, 0x002A, 0x0050
        std::map<juce::uint16, int> commandCounts;           // every CPU command taken (result 0)
        int lastRecalledPreset = -1;
        bool upgradeRequested = false;                       // 0x0029 taken: the device restarts into its new firmware
    };

    void queueTcpResults (const std::vector<juce::uint8>& codes);
    // The next `times` CPU requests with this command word are answered with
    // the result code (and not acted on), whatever else is queued: a device
    // failing at a named step.
    void failNextCommand (juce::uint16 command, juce::uint8 code = 1, int times = 1);
    void queueTcpFaults (const std::vector<Fault>& faults);
    State state (int index) const;
    void modifyState (int index, const std::function<void (State&)>& change);
    // A device that starts again has no transfer running.
    void resetTransfers (int index);
    // Segment size of firmware reads (512 or 4096, as the image kind).
    void setFirmwareReadSegment (int bytes) { firmwareReadSegment = bytes; }
    // Runs, under the fake's lock, before a device acts on a CPU request
    // (command word and the device's state), e.g. to play a device whose
    // stored firmware changed before it is read back. Null: none.
    void setBeforeCPURequest (std::function<void (juce::uint16 command, State& state)> hook);
    // The CPU words of a recorded frame (0 when it is too short).
    static juce::uint16 wordOf (const Frame& frame, int offset);
    juce::int32 storedValue (int index, const XDSPParameterID& parameter, juce::int32 otherwise) const;

    // --- recording -------------------------------------------------------------------------
    std::vector<Frame> received() const;
    // Ends with the frames; the bound is generous for sanitizer builds on a loaded machine.
    bool waitForFrames (size_t n, int timeoutMs = 120000);

    // The checksum of a frame as a device computes it (bytes 1..N without 3).
    static juce::uint8 checksumOf (const std::vector<juce::uint8>& frame, size_t last);

private:
    struct Device
    {
        std::unique_ptr<XHalvorinDeviceID> identity;
        std::map<std::string, juce::int32> values;
        State state;
        struct Transfer
        {
            bool active = false;
            juce::uint16 expected = 0;
            juce::uint16 preset = 0;
            std::vector<juce::uint8> data;
            std::string path, hash;
        };
        std::map<juce::uint16, Transfer> loads;              // by load begin command
    };
    struct Answer
    {
        juce::uint8 code = 0;
        Fault fault = Fault::none;
    };

    void udpLoop();
    void tcpLoop();
    void serveConnection (int client);
    void record (const std::vector<juce::uint8>& bytes, bool tcp, int fromPort);
    void answerUdp (const std::vector<juce::uint8>& bytes, int fromPort);
    // The answer to a request and whether the connection closes after it.
    std::vector<juce::uint8> answerTcp (const std::vector<juce::uint8>& bytes, bool& closeAfter);
    std::vector<juce::uint8> answerCPU (Device& d, const std::vector<juce::uint8>& bytes, const Answer& answer, bool& noReply);
    std::vector<juce::uint8> deviceInfoFrame (int index, juce::uint8 resultCode) const;
    int findDevice (const juce::uint8* mac) const;
    Answer nextAnswer();

    int udpFd = -1, tcpFd = -1;
    // Eventfds the receiving threads watch beside their sockets, so that they
    // sleep until a datagram, a connection or a frame comes, or they are
    // woken (wake()) to stop or to drop a connection of a device gone silent.
    int udpWake = -1, tcpWake = -1;
    void wake();
    // Waits until the socket is readable (true) or the thread is woken (false).
    bool waitReadable (int fd, int wakeFd) const;
    int udpBoundPort = 0, tcpBoundPort = 0;
    std::atomic<int> servicePort { 0 };
    std::atomic<juce::uint32> peerAddress { 0x7F000001 };    // host order
    std::atomic<bool> peerFixed { false }, silentAll { false };
    std::function<void (const Frame&)> frameObserver;         // under lock
    std::atomic<int> answerSpacingMicroseconds { 500 };
    std::atomic<bool> stopping { false };
    mutable std::mutex lock;                  // devices, results and frames
    std::condition_variable arrived;
    std::vector<Device> devices;
    std::deque<Answer> tcpAnswers;
    std::map<juce::uint16, std::pair<juce::uint8, int>> failingCommands;   // by CPU command word: code, times left
    std::atomic<int> firmwareReadSegment { 512 };
    std::atomic<bool> answerUdpTests { true };
    std::function<void (juce::uint16, State&)> beforeCPURequest;   // under lock
    std::vector<Frame> frames;
    std::thread udpThread, tcpThread;
};
