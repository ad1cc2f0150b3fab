#pragma once
// A site of simulated devices for the built application: each device on an
// address of its own with its family's real ports, made of the landed fakes
// (FakeDorvanFarm, FakeHalvorinDevice) and driven by text commands.
//
//   current family (a farm of one each): TCP control 19150 and update 19151
//     on the device's address, UDP 19153 on every address (broadcasts);
//     a heartbeat every second to the heartbeat address, UDP 19153;
//   older family (a fake of one device each): TCP 10001 on the device's
//     address, UDP 10002 on every address; a heartbeat every second.
//
// The devices (keys in brackets): two DSP processors [dsp1, dsp2 with a Dante
// card], an amplifier [amp], a wall-panel I/O device [wallio], all current
// family; an older-family DSP processor [hv] and an older-family wall panel
// [panel]. Models are the library's. On request (Options), two more: the
// processor with the fixed front panel [ostra] (OstraProcessor.h), at the
// seventh address, and another maker's device [third] (ThirdPartyDevice.h),
// at the eighth, on the TCP and UDP ports given.
//
// Commands, one a line (command()):
//   kill KEY | revive KEY             the device stops and comes back
//   set KEY PATH VALUE                a value changed at the device (front panel)
//   meter KEY PATH [MIN MAX]          the parameter moves by itself from now on, as a meter:
//                                     a light (0 and 1), or a level within MIN..MAX
//   fail-next KEY ERROR REQUEST...    the next request starting so gets "Error" ERROR
//   finish-upgrade KEY                an upgrading device restarts now
//   damage-next KEY PATH POSITION     the next complete upload of PATH (a block such as
//                                     /Dev/Preset/1, or a file) is stored with the byte at
//                                     POSITION changed, as a device whose memory failed;
//                                     its read-back then differs (SiteFaults.cpp)
//   value KEY PATH                    answers "ok value KEY PATH <the value the device holds>"
//   dump                              the state, as dumpState()
//   reply third TRIGGER REPLY         [third] answers REPLY once TRIGGER arrived (hex; "-": anything)
//   send third BYTES                  [third] sends the bytes (hex) unasked
//   forget-replies third              [third] drops every reply it was given
//   mode third answer|silent|garbage|close
// Every frame received goes to the frame log, one a line:
//   <ms since start> <key> <channel> <bytes, escaped>
//
//     SimulatedSite::Options o;
//     o.prefix = "10.77.0.";  // devices at .11 to .16
//     SimulatedSite site (o, std::cout);
//     for (;;) { site.tick(); ... site.command (line); }
#include "support/fakes/FakeDorvanDevice.h"
#include "support/fakes/FakeHalvorinDevice.h"
#include "ThirdPartyDevice.h"
#include <chrono>
#include <fstream>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SimulatedSite
{
public:
    struct Options
    {
        std::string prefix = "10.77.0.";       // device addresses: prefix + firstHost + n
        int firstHost = 11;
        std::string udpAddress = "0.0.0.0";    // where the UDP ports listen
        int controlPort = 19150, updatePort = 19151, dorvanUdpPort = 19153;
        int halvorinTcpPort = 10001, halvorinUdpPort = 10002;
        std::string heartbeatAddress = "255.255.255.255";
        int heartbeatPort = 19153;              // the PC's current-family port
        int halvorinHeartbeatPort = 10002;      // the PC's older-family port
        std::string frameLog;                   // empty: no log file
        int olderRestartMs = 5000;              // an older-family device restarting into new firmware is silent so long
        int currentRestartMs = 5000;            // so is a current-family device after its upgrade
        bool ostra = false;                     // the front-panel processor [ostra]
        bool thirdParty = false;                // the other maker's device [third]
        int thirdPartyTcpPort = 5000, thirdPartyUdpPort = 5000;
    };

    struct DeviceInfo
    {
        std::string key, family, model, name, mac, ip;
    };

    explicit SimulatedSite (const Options& options);
    ~SimulatedSite();

    // Heartbeats (each second), meters (each call: "0" and "1" in a pattern
    // chosen per meter, the temperature between 38 and 46), firmware
    // restarts (a current-family device comes back with the version named
    // by "VERSION=" in the image of the archive it was given); call every
    // 100 to 250 ms.
    void tick();
    // One command line; the answer ("ok ..." or "error ...").
    std::string command (const std::string& line);
    std::string dumpState() const;

    std::vector<DeviceInfo> devices() const;
    // The fakes themselves, for tests.
    FakeDorvanFarm* dorvan (const std::string& key) const;
    FakeHalvorinDevice* halvorin (const std::string& key) const;
    ThirdPartyDevice* thirdParty() const { return third.get(); }
    // Frames logged so far (also when there is no log file).
    std::vector<std::string> loggedFrames() const;
    // Into the folder, the blocks each older-family device holds, one file
    // each: <key>.netlist.bin, .schematic.bin, .thirdParty.bin,
    // .firmware.bin, .preset<n>.bin (OlderFamilyDevices.cpp).
    void writeOlderBlocks (const std::string& folder) const;

    // A frame as the log writes it: printable ASCII as it is, "\\" doubled,
    // every other byte as \xNN.
    static std::string escape (const std::string& bytes);

private:
    struct Current
    {
        DeviceInfo info;
        std::unique_ptr<FakeDorvanFarm> farm;
        std::vector<std::string> meters;
        std::map<std::string, std::pair<long long, long long>> levels;   // a level meter's range, by path
        std::chrono::steady_clock::time_point upgradeSeen {};
        bool upgrading = false, restarting = false;
        std::chrono::steady_clock::time_point restartAt {};
    };
    struct Older
    {
        DeviceInfo info;
        std::unique_ptr<FakeHalvorinDevice> fake;
        bool alive = true;
        bool restarting = false;                       // into new firmware, silent meanwhile
        std::chrono::steady_clock::time_point restartAt {};
        std::string newVersion;
    };

    // OlderFamilyDevices.cpp: a device's start (its information broadcast
    // once), the restart after the upgrade-run command, its part of the dump.
    void startOlder (Older& d);
    void tickOlder (Older& d);
    void dumpOlder (std::ostream& out, const Older& d) const;
    // The status word a device's heartbeat carries.
    static juce::uint16 olderStatus (const Older& d);

    // The commands that make a device fail as it would (SiteFaults.cpp); an
    // empty answer for a verb that is none of them.
    std::string faultCommand (const std::string& verb, Current& device, std::istream& arguments);
    void log (const std::string& key, const std::string& channel, const std::string& bytes);
    bool fromTheSite (const std::string& bytes) const;
    void moveMeters (Current& d, double seconds);
    void restart (Current& d);

    Options options;
    std::vector<std::pair<std::string, std::string>> macs;    // the devices' MACs, as text and as bytes; set before the fakes run
    std::vector<std::unique_ptr<Current>> current;
    std::vector<std::unique_ptr<Older>> older;
    DeviceInfo thirdInfo;
    std::unique_ptr<ThirdPartyDevice> third;
    std::string thirdPartyCommand (const std::string& verb, std::istream& in);
    std::chrono::steady_clock::time_point started, lastHeartbeat {};
    mutable std::mutex logLock;     // the log file and the lines kept; written from the fakes' threads
    std::ofstream logFile;
    std::vector<std::string> logged;
};
