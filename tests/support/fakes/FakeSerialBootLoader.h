#pragma once
#include "core/Juce.h"
#include <chrono>
#include <condition_variable>
#include <deque>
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
// application clock's milliseconds, XClock, counted from the step before)
// and, once the script ends, silence: bytes still arrive and are recorded.
//
// Time: the script's pauses run on the application clock, which tests move
// by hand (FakeClock). The system's serial threads move bytes in real time,
// so a test that drives the clock calls settle() after each of the system's
// sleeps: it returns once the loader has taken every byte written to it,
// played every step that is due and its answers have been read from the
// line (after an answer it waits a few real milliseconds more, for the
// system's reader to hand them on), so that no pause of the system runs out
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

    // Every byte received so far, in order.
    std::vector<juce::uint8> received() const;
    // Whether every step of the script has been played.
    bool scriptDone() const;

    // Returns once the line is quiet (see above); at most ten real seconds.
    void settle();

private:
    struct Step
    {
        enum Kind { expectBytes, expectCount, sendBytes, pause } kind;
        std::vector<juce::uint8> bytes;
        size_t count = 0;
        int milliseconds = 0;
    };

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
    std::condition_variable wake;
    std::deque<Step> script;
    std::vector<juce::uint8> all;             // every byte received
    size_t unmatched = 0;                     // start in `all` of what the next expect looks at
    juce::int64 stepStart = 0;                // clock of the step before a pause
    bool stepStarted = false;
    std::chrono::steady_clock::time_point lastWrite;   // real time of the loader's last answer
    bool stopping = false;
    std::thread thread;
};
