#pragma once
#include "core/Juce.h"
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A device's boot loader at the far end of a USB serial line: the device end
// of a pseudo-terminal whose other end is registered under a COM name
// (XSerialPortDevices::XregisterDevice), so that the system opens it as
// "<anything> (COM7)". It plays a script of steps in order and records every
// byte it receives:
//
//     FakeSerialBootLoader loader ("COM7");
//     loader.after (100).send ({ 0x03, 0x03 })              // already in the boot loader
//           .expect ({ 0x02, 0x12, 0x34, 0x03 }).send ({ 0x06, 0x02, 0x03 })
//           .expectCount (130).send ({ 0x06, 0x03 });       // one record, acknowledged
//     clock.setOnSleep ([&] (int) { loader.settle(); });
//
// Steps: expect (the bytes, anywhere in what arrived since the last expected
// bytes), expectCount (that many more bytes), send, after (a pause in the
// application clock's milliseconds, XClock, counted from the step before:
// from the clock of the system's last write for an expect, from the
// creation of the loader for the first step)
// and, once the script ends, silence: bytes still arrive and are recorded.
//
// The current family's flash transfer frames each block: 02 for a block of
// all FF, or 01, the block and its CRC-32 most significant byte first.
// expectFrame takes one such frame and answers it as the boot loader does:
// the given answer, or 08 02 09 when the CRC differs from the one the test
// gave for that block (setBlockCRCs, by frame number from 0; blocks without
// one are taken as they come). Stray bytes before a frame are skipped and
// counted.
//
// The line's other end: every open of a port is recorded with its baud rate
// (a pseudo-terminal ignores it; the line-settings seam of
// XSerialPortDevices sees it) and every write with its byte count.
// failReads makes each read of a dialogue's received bytes throw.
//
// Time: the script's pauses run on the application clock, which tests move
// by hand (FakeClock). The system's serial threads move bytes in real time,
// so a test that drives the clock calls settle() after each of the system's
// sleeps: it returns once the loader has taken every byte written to it,
// played every step that is due and the system's reader holds every answer
// where the dialogue reads it (the received-bytes seam of
// XSerialPortDevices counts them), so that no pause of the system runs out
// while bytes are on their way.
class FakeSerialBootLoader
{
public:
    explicit FakeSerialBootLoader (const juce::String& comName = "COM7");
    // Stops the loader, closes the pseudo-terminal and forgets the registered names.
    ~FakeSerialBootLoader();

    // A port description naming the loader's COM name, as the system lists ports.
    juce::String description() const;
    bool isOpen() const { return master >= 0; }

    // --- script (may be added to at any time) ---------------------------------------------------
    FakeSerialBootLoader& expect (std::vector<juce::uint8> bytes);
    FakeSerialBootLoader& expectCount (size_t count);
    FakeSerialBootLoader& send (std::vector<juce::uint8> bytes);
    FakeSerialBootLoader& after (int milliseconds);
    FakeSerialBootLoader& expectFrame (size_t blockSize, std::vector<juce::uint8> answer = { 0x06, 0x02, 0x03 });
    FakeSerialBootLoader& expectFrames (size_t blockSize, size_t count, std::vector<juce::uint8> answer = { 0x06, 0x02, 0x03 });

    struct Frame
    {
        bool erased = false;        // the single byte 02
        juce::uint32 crc = 0;       // as carried
        bool crcChecked = false;    // the test gave a CRC for the block
        bool crcMatched = false;
        size_t at = 0;              // offset of the frame in received()
    };
    void setBlockCRCs (std::map<size_t, juce::uint32> crcs);
    std::vector<Frame> frames() const;
    size_t strayBytes() const;

    // Baud rates of every port open and reopen, in order; byte counts of every write.
    std::vector<int> openRates() const;
    std::vector<int> writeSizes() const;
    // From now on each read of a dialogue's received bytes throws.
    void failReads();
    // The COM name forgotten (a port open now stays open; opening it again
    // fails), and registered again.
    void unplug();
    void plugIn();

    // Every byte received so far, in order, and their count.
    std::vector<juce::uint8> received() const;
    size_t receivedCount() const;
    // Whether every step of the script has been played.
    bool scriptDone() const;

    // Returns once the line is quiet (see above); at most ten real seconds.
    void settle();
    // Runs on the system's writer thread at each write to the line, before
    // the bytes go out (a test notes what the system shows then). Null: none.
    void onEachWrite (std::function<void()> action);

private:
    struct Step
    {
        enum Kind { expectBytes, expectCount, sendBytes, pause, expectFrame } kind;
        std::vector<juce::uint8> bytes;
        size_t count = 0;
        int milliseconds = 0;
    };

    // Lock held: writes the bytes whole.
    void writeAll (const std::vector<juce::uint8>& bytes);
    // Lock held: takes the frame at `unmatched` and answers it.
    void takeFrame (const Step& step);

    void run();
    // Lock held: reads what arrived, then plays the due steps. True when it wrote.
    bool pump();
    // Lock held: whether the current step can be played now.
    bool stepDue() const;
    static int bytesWaiting (int fd);

    int master = -1, slave = -1;
    std::string slavePath;
    juce::String comName;

    mutable std::mutex lock;                  // the script, the received bytes, the step's start
    std::deque<Step> script;
    std::vector<juce::uint8> all;             // every byte received
    size_t unmatched = 0;                     // start in `all` of what the next expect looks at
    juce::int64 stepStart = 0;                // clock of the step before a pause
    bool stepStarted = false;
    juce::int64 lastStepDone = 0;             // clock when the step before was played
    std::atomic<juce::int64> lastWriteAt { -1 };   // clock of the system's last write
    size_t answered = 0;                      // bytes the loader wrote to the line
    std::atomic<size_t> handedOn { 0 };       // of those, bytes the system's reader holds
    std::function<void()> writeAction;        // under hookLock
    bool stopping = false;
    std::map<size_t, juce::uint32> blockCRCs;
    std::vector<Frame> takenFrames;
    size_t strays = 0;
    mutable std::mutex hookLock;              // the two lists below, filled on the system's threads
    std::vector<int> rates, writes;
    std::thread thread;
};
