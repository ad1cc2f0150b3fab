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
// TCP: frames are routed by their destination MAC. A DSP write stores the
// value and is answered by a 20-byte DSP frame, a DSP read by a write frame
// with the stored value, a CPU request by its reply code (0x000E by the device
// information); each answer carries the next queued result code (0 when none:
// queue 20 to play a busy device). Frames for no known device get no answer.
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

    FakeHalvorinDevice();
    ~FakeHalvorinDevice();

    int udpPort() const { return udpBoundPort; }
    int tcpPort() const { return tcpBoundPort; }
    // Where answers to broadcasts go (the service's main port); 0: the sender.
    void setServicePort (int port) { servicePort = port; }
    // The pause between the answers of several devices to one broadcast.
    void setAnswerSpacing (int microseconds) { answerSpacingMicroseconds = microseconds; }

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
    void queueTcpResults (const std::vector<juce::uint8>& codes);
    juce::int32 storedValue (int index, const XDSPParameterID& parameter, juce::int32 otherwise) const;

    // --- recording -------------------------------------------------------------------------
    std::vector<Frame> received() const;
    bool waitForFrames (size_t n, int timeoutMs = 5000);

    // The checksum of a frame as a device computes it (bytes 1..N without 3).
    static juce::uint8 checksumOf (const std::vector<juce::uint8>& frame, size_t last);

private:
    struct Device
    {
        std::unique_ptr<XHalvorinDeviceID> identity;
        std::map<std::string, juce::int32> values;
    };

    void udpLoop();
    void tcpLoop();
    void serveConnection (int client);
    void record (const std::vector<juce::uint8>& bytes, bool tcp, int fromPort);
    void answerUdp (const std::vector<juce::uint8>& bytes, int fromPort);
    std::vector<juce::uint8> answerTcp (const std::vector<juce::uint8>& bytes);
    std::vector<juce::uint8> deviceInfoFrame (int index, juce::uint8 resultCode) const;
    int findDevice (const juce::uint8* mac) const;
    juce::uint8 nextResult();

    int udpFd = -1, tcpFd = -1;
    int udpBoundPort = 0, tcpBoundPort = 0;
    std::atomic<int> servicePort { 0 };
    std::atomic<int> answerSpacingMicroseconds { 500 };
    std::atomic<bool> stopping { false };
    mutable std::mutex lock;                  // devices, results and frames
    std::condition_variable arrived;
    std::vector<Device> devices;
    std::deque<juce::uint8> tcpResults;
    std::vector<Frame> frames;
    std::thread udpThread, tcpThread;
};
