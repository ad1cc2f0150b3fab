/*
 * Plays the script on the master end of a pseudo-terminal. The builder methods queue steps; pump,
 * called by both the background thread and settle, reads what arrived and plays steps from the
 * front until one is not due. Received bytes are only ever appended to `all`, and `unmatched`
 * marks how far the script has consumed them. `lock` guards script and bytes, while the hooks on
 * the system's threads use `hookLock` or atomics, so they do not wait for a pump in progress.
 */
#include "support/fakes/FakeSerialBootLoader.h"
#include "core/app/XClock.h"
#include "net/XSerialPortDevices.h"
#include "proxies/XSerialLink.h"
#include <stdexcept>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

FakeSerialBootLoader::FakeSerialBootLoader (const juce::String& name) : comName (name)
{
    char path[256] = {};
    // Raw mode keeps the terminal layer from echoing, translating or line-buffering the binary
    // bytes.
    termios raw {};
    ::cfmakeraw (&raw);
    if (::openpty (&master, &slave, path, &raw, nullptr) != 0)
    {
        // Nothing is registered, hooked or started in this case; isOpen tells the test, and the
        // destructor and settle check for it.
        master = slave = -1;
        return;
    }
    // The loader keeps its own handle on the line's end (never read through
    // it): the system may close and reopen its end, and the loader can see
    // what still waits to be read there.
    slavePath = path;
    ::fcntl (master, F_SETFL, O_NONBLOCK);
    XSerialPortDevices::XregisterDevice (comName, slavePath);
    XSerialPortDevices::XsetSettingsHook ([this] (const termios& settings)
    {
        static const std::pair<speed_t, int> known[] { { B9600, 9600 }, { B19200, 19200 }, { B38400, 38400 }, { B57600, 57600 },
                                                       { B115200, 115200 }, { B230400, 230400 }, { B460800, 460800 },
                                                       { B921600, 921600 } };
        // speed_t values are codes that need not equal the rate, hence the table. A speed outside
        // it is recorded as -1, so each open still leaves an entry.
        int rate = -1;
        for (const auto& [speed, value] : known)
            if (::cfgetospeed (&settings) == speed)
                rate = value;
        const std::lock_guard<std::mutex> l (hookLock);
        rates.push_back (rate);
    });
    // A pause that opens the script counts from here. No lock is needed, as the thread is not
    // running yet.
    lastStepDone = XClock::XgetMillisecondCounter();
    XSerialPortDevices::XsetWriteHook ([this] (int count)
    {
        lastWriteAt = XClock::XgetMillisecondCounter();
        // Copied under the lock but run outside it, so the action may itself call writeSizes,
        // openRates or onEachWrite without deadlocking.
        std::function<void()> action;
        {
            const std::lock_guard<std::mutex> l (hookLock);
            writes.push_back (count);
            action = writeAction;
        }
        if (action)
            action();
    });
    XSerialPortDevices::XsetReceivedHook ([this] (int count) { handedOn += (size_t) count; });
    // Started last, once the descriptors, hooks and start time are in place.
    thread = std::thread ([this] { run(); });
}

// The thread is joined before the descriptors are closed, since it polls and reads the master. The
// hooks are process-wide and most capture this object, so they must be cleared before it goes; the
// read hook is cleared in case failReads set it, or the next test's reads would throw too.
FakeSerialBootLoader::~FakeSerialBootLoader()
{
    XSerialPortDevices::XsetReceivedHook (nullptr);
    {
        std::lock_guard<std::mutex> l (lock);
        stopping = true;
    }
    if (thread.joinable())
        thread.join();
    XSerialLink::XsetReadHook (nullptr);
    XSerialPortDevices::XsetSettingsHook (nullptr);
    XSerialPortDevices::XsetWriteHook (nullptr);
    XSerialPortDevices::XforgetDevices();
    if (slave >= 0)
        ::close (slave);
    if (master >= 0)
        ::close (master);
}

juce::String FakeSerialBootLoader::description() const
{
    return "Fake Boot Loader (" + comName + ")";
}

FakeSerialBootLoader& FakeSerialBootLoader::expect (std::vector<juce::uint8> bytes)
{
    std::lock_guard<std::mutex> l (lock);
    script.push_back ({ Step::expectBytes, std::move (bytes), 0, 0 });
    return *this;
}

FakeSerialBootLoader& FakeSerialBootLoader::expectCount (size_t count)
{
    std::lock_guard<std::mutex> l (lock);
    script.push_back ({ Step::expectCount, {}, count, 0 });
    return *this;
}

FakeSerialBootLoader& FakeSerialBootLoader::send (std::vector<juce::uint8> bytes)
{
    std::lock_guard<std::mutex> l (lock);
    script.push_back ({ Step::sendBytes, std::move (bytes), 0, 0 });
    return *this;
}

FakeSerialBootLoader& FakeSerialBootLoader::after (int milliseconds)
{
    std::lock_guard<std::mutex> l (lock);
    script.push_back ({ Step::pause, {}, 0, milliseconds });
    return *this;
}

FakeSerialBootLoader& FakeSerialBootLoader::expectFrame (size_t blockSize, std::vector<juce::uint8> answer)
{
    std::lock_guard<std::mutex> l (lock);
    script.push_back ({ Step::expectFrame, std::move (answer), blockSize, 0 });
    return *this;
}

// Takes no lock itself, because expectFrame locks a mutex that is not recursive. The loader may
// therefore play the first frames before the last are queued.
FakeSerialBootLoader& FakeSerialBootLoader::expectFrames (size_t blockSize, size_t count, std::vector<juce::uint8> answer)
{
    for (size_t i = 0; i < count; ++i)
        expectFrame (blockSize, answer);
    return *this;
}

// Replaces the whole map and affects only frames taken afterwards, so set it before the transfer
// starts.
void FakeSerialBootLoader::setBlockCRCs (std::map<size_t, juce::uint32> crcs)
{
    std::lock_guard<std::mutex> l (lock);
    blockCRCs = std::move (crcs);
}

std::vector<FakeSerialBootLoader::Frame> FakeSerialBootLoader::frames() const
{
    std::lock_guard<std::mutex> l (lock);
    return takenFrames;
}

size_t FakeSerialBootLoader::strayBytes() const
{
    std::lock_guard<std::mutex> l (lock);
    return strays;
}

std::vector<int> FakeSerialBootLoader::openRates() const
{
    std::lock_guard<std::mutex> l (hookLock);
    return rates;
}

std::vector<int> FakeSerialBootLoader::writeSizes() const
{
    std::lock_guard<std::mutex> l (hookLock);
    return writes;
}

void FakeSerialBootLoader::failReads()
{
    XSerialLink::XsetReadHook ([] { throw std::runtime_error ("the line failed"); });
}

void FakeSerialBootLoader::onEachWrite (std::function<void()> action)
{
    const std::lock_guard<std::mutex> l (hookLock);
    writeAction = std::move (action);
}

// Forgets every registered name, not just this loader's. The pseudo-terminal itself stays open,
// which is why plugIn can register the same path again.
void FakeSerialBootLoader::unplug()
{
    XSerialPortDevices::XforgetDevices();
}

void FakeSerialBootLoader::plugIn()
{
    XSerialPortDevices::XregisterDevice (comName, slavePath);
}

// Returns a copy, as the loader's thread may append at any moment.
std::vector<juce::uint8> FakeSerialBootLoader::received() const
{
    std::lock_guard<std::mutex> l (lock);
    return all;
}

size_t FakeSerialBootLoader::receivedCount() const
{
    std::lock_guard<std::mutex> l (lock);
    return all.size();
}

bool FakeSerialBootLoader::scriptDone() const
{
    std::lock_guard<std::mutex> l (lock);
    return script.empty();
}

// A closed descriptor or a failed query counts as nothing waiting.
int FakeSerialBootLoader::bytesWaiting (int fd)
{
    int n = 0;
    return fd >= 0 && ::ioctl (fd, FIONREAD, &n) == 0 ? n : 0;
}

bool FakeSerialBootLoader::stepDue() const
{
    if (script.empty())
        return false;
    const auto& step = script.front();
    switch (step.kind)
    {
        case Step::expectBytes:
            return std::search (all.begin() + (long) unmatched, all.end(), step.bytes.begin(), step.bytes.end()) != all.end();
        case Step::expectCount:
            // `unmatched` never passes the end of `all`, so the unsigned subtraction cannot wrap.
            return all.size() - unmatched >= step.count;
        case Step::sendBytes:
            return true;
        case Step::pause:
            // pump sets the start before asking, so there the clock alone decides: after (100)
            // started at 1000 is due from 1100.
            return ! stepStarted || XClock::XgetMillisecondCounter() >= stepStart + step.milliseconds;
        // A block frame is the marker, the block and four CRC bytes: with a block size of 128, 133
        // bytes must be there before a 01 is due.
        case Step::expectFrame:
            if (unmatched >= all.size())
                return false;
            // 02, a stray byte to skip, or 01 once the whole frame is there.
            return all[unmatched] != 0x01 || all.size() - unmatched >= 1 + step.count + 4;
    }
    return false;
}

bool FakeSerialBootLoader::pump()
{
    juce::uint8 chunk[4096];
    for (;;)
    {
        // The master does not block, so once it is drained the read returns -1 and ends the loop.
        const auto n = ::read (master, chunk, sizeof (chunk));
        if (n <= 0)
            break;
        all.insert (all.end(), chunk, chunk + n);
    }
    bool wrote = false;
    while (! script.empty())
    {
        auto& step = script.front();
        if (step.kind == Step::pause && ! stepStarted)
        {
            // Counted from the step before, not from now, so a late wake-up of the loader does not
            // lengthen the pause.
            stepStart = lastStepDone;
            stepStarted = true;
        }
        if (! stepDue())
            break;
        if (step.kind == Step::expectBytes)
        {
            const auto at = std::search (all.begin() + (long) unmatched, all.end(), step.bytes.begin(), step.bytes.end());
            // Bytes before the match are consumed with it: expecting 02 03 in 05 02 03 finds index
            // 1 and moves `unmatched` from 0 to 3. They are not counted as strays.
            unmatched = (size_t) (at - all.begin()) + step.bytes.size();
        }
        else if (step.kind == Step::expectCount)
            unmatched += step.count;
        else if (step.kind == Step::sendBytes)
        {
            writeAll (step.bytes);
            wrote = true;
        }
        else if (step.kind == Step::expectFrame)
        {
            // The step stays at the front after a stray byte, and the loop asks again whether the
            // next byte makes it due.
            if (all[unmatched] != 0x01 && all[unmatched] != 0x02)
            {
                ++strays;
                ++unmatched;
                continue;
            }
            takeFrame (step);
            wrote = true;
        }
        const bool expected = step.kind != Step::sendBytes && step.kind != Step::pause;
        // A step that waited for bytes is dated by the system's last write, not by when the loader
        // noticed. Written at 500 and noticed at 520, a following after (100) ends at 600, not
        // 620. -1 means no write has been seen yet.
        lastStepDone = expected && lastWriteAt.load() >= 0 ? lastWriteAt.load() : XClock::XgetMillisecondCounter();
        // Removed only now, since `step` refers to the front element.
        script.pop_front();
        stepStarted = false;
    }
    return wrote;
}

void FakeSerialBootLoader::writeAll (const std::vector<juce::uint8>& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        // The line may take only part of the bytes, or none for the moment, so the rest is offered
        // again. `answered` grows by what was really taken, because settle compares it with
        // handedOn.
        const auto n = ::write (master, bytes.data() + done, bytes.size() - done);
        if (n > 0)
        {
            done += (size_t) n;
            answered += (size_t) n;
        }
    }
}

// Needs a due step with 01 or 02 at `unmatched`; pump sees to both.
void FakeSerialBootLoader::takeFrame (const Step& step)
{
    Frame frame;
    frame.at = unmatched;
    frame.erased = all[unmatched] == 0x02;
    // Erased and refused frames count too, so a block sent again is checked under the next number
    // and needs a further expectFrame step.
    const size_t block = takenFrames.size();
    if (frame.erased)
        unmatched += 1;
    else
    {
        // With the frame at 10 and a block of 128, the CRC starts at 139 and the next frame at
        // 143. Bytes 12 34 56 78 give 0x12345678.
        const size_t crcAt = unmatched + 1 + step.count;
        for (size_t i = 0; i < 4; ++i)
            frame.crc = (frame.crc << 8) | all[crcAt + i];
        unmatched = crcAt + 4;
        const auto expected = blockCRCs.find (block);
        frame.crcChecked = expected != blockCRCs.end();
        frame.crcMatched = frame.crcChecked && expected->second == frame.crc;
    }
    takenFrames.push_back (frame);
    writeAll (frame.crcChecked && ! frame.crcMatched ? std::vector<juce::uint8> { 0x08, 0x02, 0x09 } : step.bytes);
}

void FakeSerialBootLoader::run()
{
    for (;;)
    {
        {
            // Released before the wait below, so that settle and the script methods can get in.
            const std::lock_guard<std::mutex> l (lock);
            if (stopping)
                return;
            pump();
        }
        // Woken by the system's bytes at once, else each millisecond for the pauses.
        pollfd line { master, POLLIN, 0 };
        ::poll (&line, 1, 1);
    }
}

void FakeSerialBootLoader::settle()
{
    if (master < 0)
        return;
    using namespace std::chrono;
    // Real time, because the application clock may stand still while a test waits here.
    const auto until = steady_clock::now() + seconds (10);
    for (;;)
    {
        {
            std::lock_guard<std::mutex> l (lock);
            // Pumping here plays a pause that the test's clock has just made due, without waiting
            // for the loader's thread.
            pump();
            // Quiet once every byte of the system is taken, no step is due,
            // and the system's reader holds every answer where the dialogue reads.
            if (bytesWaiting (master) == 0 && ! stepDue() && bytesWaiting (slave) == 0 && handedOn.load() >= answered)
                break;
        }
        // Gives up silently; a test learns of it only through scriptDone or the recorded bytes.
        if (steady_clock::now() > until)
            return;
        std::this_thread::sleep_for (microseconds (50));
    }
}
