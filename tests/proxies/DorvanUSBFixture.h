#pragma once
// USB serial work of the current-family proxy: a plain XDorvanDeviceProxy
// with a fresh record, as the console makes for a device that is not on the
// network, against FakeSerialBootLoader on a pseudo-terminal, with time on a
// FakeClock. After each of the dialogue's sleeps the loader settles, the
// status shown is noted and the test's hook runs.
#include "HalvorinProxyFixture.h"
#include "net/XDorvanRecoveryFirmware.h"
#include "net/XSerialPort.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDorvanDeviceID.h"
#include "support/fakes/FakeSerialBootLoader.h"
#include "text/XLocalisedText.h"
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace dorvanusbtest
{
    using Bytes = std::vector<juce::uint8>;
    using halvorinproxytest::ActionRecorder;
    using halvorinproxytest::error;

    inline Bytes bytesOf (const std::string& text) { return Bytes (text.begin(), text.end()); }

    inline Bytes pattern (size_t size, int seed)
    {
        Bytes b (size);
        for (size_t i = 0; i < size; ++i)
            b[i] = (juce::uint8) ((i * 13 + (size_t) seed + i / 253) & 0xFF);
        return b;
    }

    // A recovery image of the given upgrade type as the physical device
    // loads it: for type 3 the combined layout (block 1 the recovery
    // program, block 2 the 32 MiB flash data), otherwise block 1 alone.
    inline XDorvanRecoveryFirmware::Ptr recoveryImage (int upgradeType, const Bytes& block1, const Bytes& block2,
                                                       juce::uint8 bootIdFirst, juce::uint8 bootIdSecond, const juce::String& port)
    {
        Bytes file { 0, 0, 0, 0, bootIdFirst, bootIdSecond };
        // Room for the whole file at once: growing past 32 MiB copies it again.
        file.reserve (file.size() + 8 + block1.size() + block2.size());
        const auto length = [&file] (size_t n)
        {
            for (int shift = 24; shift >= 0; shift -= 8)
                file.push_back ((juce::uint8) (n >> shift));
        };
        if (upgradeType == XDorvanDeviceProxy::XUPGRADE_PROCESSOR_BOARD)
        {
            length (block1.size());
            file.insert (file.end(), block1.begin(), block1.end());
            file.insert (file.end(), block2.begin(), block2.end());
            length (0);
        }
        else
            file.insert (file.end(), block1.begin(), block1.end());
        XDorvanRecoveryFirmware::Ptr image (new XDorvanRecoveryFirmware (upgradeType));
        EXPECT_TRUE (image->XloadRecoveryData (XDorvanRecoveryFirmware::XKIND_DORVAN, file.data(), file.size()));
        image->XsetFirmwareFilePath (port);
        return image;
    }

    // The CRC-32 of each block that is not all FF, as python3's zlib.crc32 gives it.
    inline std::map<size_t, juce::uint32> pythonBlockCRCs (const Bytes& data, size_t blockSize)
    {
        const auto file = morixtest::testHome().getChildFile ("flash.bin");
        EXPECT_TRUE (file.replaceWithData (data.data(), data.size()));
        const juce::String script = "import sys,zlib\n"
                                    "d=open(sys.argv[1],'rb').read(); n=int(sys.argv[2])\n"
                                    "for k in range(len(d)//n):\n"
                                    "    b=d[k*n:(k+1)*n]\n"
                                    "    if b.count(255)!=n: print(k, zlib.crc32(b))\n";
        juce::ChildProcess process;
        EXPECT_TRUE (process.start (juce::StringArray { "python3", "-c", script, file.getFullPathName(), juce::String ((int) blockSize) }));
        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        std::map<size_t, juce::uint32> crcs;
        juce::StringArray lines;
        lines.addLines (output);
        for (const auto& line : lines)
            if (line.trim().isNotEmpty())
                crcs[(size_t) line.upToFirstOccurrenceOf (" ", false, false).getLargeIntValue()]
                    = (juce::uint32) line.fromFirstOccurrenceOf (" ", false, false).trim().getLargeIntValue();
        file.deleteFile();
        return crcs;
    }

    class DorvanUSBTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            freshLoader();
            ASSERT_TRUE (loader->isOpen());
            proxy = std::make_unique<XDorvanDeviceProxy> (new XDorvanDeviceID());
            proxy->XobjectInitialize();
            start = clock.now().toMilliseconds();
            clock.setOnSleep ([this] (int milliseconds) {
                loader->settle();
                noteStatus();
                {
                    const std::lock_guard<std::mutex> l (statusLock);
                    sleeps.push_back ({ milliseconds, loader->receivedCount(), elapsed() });
                }
                if (onPoll)
                    onPoll (elapsed());
            });
        }
        void TearDown() override
        {
            clock.setOnSleep ({});
            proxy.reset();
            loaderStore.reset();
        }

        // A new loader on the line (the old one gone, its script with it);
        // the notes of the statuses start again.
        void freshLoader()
        {
            loaderStore.reset();
            loaderStore = std::make_unique<FakeSerialBootLoader> ("COM7");
            loader = loaderStore.get();
            // What the proxy shows when it writes counts as shown too (a status
            // followed by a write and a reopen may never meet a sleep).
            loader->onEachWrite ([this] { noteStatus(); });
            const std::lock_guard<std::mutex> l (statusLock);
            statuses.clear();
            progress.clear();
            sleeps.clear();
        }

        juce::int64 elapsed() const { return clock.now().toMilliseconds() - start; }

        // Every status text shown, in order, once each time it changed.
        void noteStatus()
        {
            const auto status = proxy->XgetUSBUpgradeStatus();
            const std::lock_guard<std::mutex> l (statusLock);
            if (status.isNotEmpty() && (statuses.empty() || statuses.back() != status))
                statuses.push_back (status);
            progress.push_back (proxy->XgetUSBUpgradeProgress());
        }
        std::vector<juce::String> shown()
        {
            noteStatus();
            const std::lock_guard<std::mutex> l (statusLock);
            return statuses;
        }
        // The statuses shown without those that start with the text.
        std::vector<juce::String> shownWithout (const juce::String& prefix)
        {
            std::vector<juce::String> kept;
            for (const auto& s : shown())
                if (! s.startsWith (prefix) && (kept.empty() || kept.back() != s))
                    kept.push_back (s);
            return kept;
        }
        static juce::String text (int id) { return XgetMessageText (id); }

        // Whether the line can be opened again (the dialogue closed it).
        bool portFree() const
        {
            XSerialPort* port = XopenSerialPort (loader->description(), { 57600, 8, 0, 0, 0 });
            const bool open = port->XisOpen();
            XcloseSerialPort (port);
            return open;
        }

        // What every ending shares: the port closed, the flags down.
        void expectClosedAndIdle()
        {
            EXPECT_TRUE (portFree());
            EXPECT_FALSE (proxy->XisUSBUpgradeBusy());
            EXPECT_FALSE (proxy->XisUpgrading());
        }
        void expectFailed (const juce::String& status, ActionRecorder& actions)
        {
            EXPECT_EQ (proxy->XgetUSBUpgradeStatus(), status);
            EXPECT_EQ (proxy->XgetUSBUpgradeProgress(), 0.0);
            const auto letters = actions.take();
            EXPECT_TRUE (letters.endsWith ("n")) << letters;
            EXPECT_FALSE (letters.containsChar ('m')) << letters;
            expectClosedAndIdle();
        }
        // The action letters sent, for more checks.
        juce::String expectSucceeded (const juce::String& status, ActionRecorder& actions)
        {
            EXPECT_EQ (proxy->XgetUSBUpgradeStatus(), status);
            EXPECT_EQ (proxy->XgetUSBUpgradeProgress(), 1.0);
            const auto letters = actions.take();
            EXPECT_TRUE (letters.endsWith ("m")) << letters;
            EXPECT_FALSE (letters.containsChar ('n')) << letters;
            expectClosedAndIdle();
            return letters;
        }

        struct Sleep
        {
            int milliseconds;
            size_t receivedBefore;   // bytes the loader had when the sleep ended
            juce::int64 endedAt;     // ms since the start
        };
        std::vector<Sleep> sleepsOf (int milliseconds)
        {
            const std::lock_guard<std::mutex> l (statusLock);
            std::vector<Sleep> found;
            for (const auto& s : sleeps)
                if (s.milliseconds == milliseconds)
                    found.push_back (s);
            return found;
        }

        FakeClock clock;
        morixtest::LogFileCapture log { 1 };
        std::unique_ptr<FakeSerialBootLoader> loaderStore;
        FakeSerialBootLoader* loader = nullptr;
        std::unique_ptr<XDorvanDeviceProxy> proxy;
        juce::int64 start = 0;
        std::function<void (juce::int64 elapsedMs)> onPoll;
        std::mutex statusLock;   // the lists below: filled on the dialogue's thread
        std::vector<juce::String> statuses;
        std::vector<double> progress;
        std::vector<Sleep> sleeps;
    };
}
