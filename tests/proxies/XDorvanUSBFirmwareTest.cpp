// USB firmware of the current-family proxy: the entry (command 24) and the
// main-board and I/O-board dialogue, blocks of 4098 bytes acknowledged one
// by one, against the boot loader on a pseudo-terminal.
#include "DorvanUSBFixture.h"
#include "net/XBernowNetworkConfig.h"
#include <atomic>
#include <thread>

using namespace dorvanusbtest;
using R = XRemoteCommands;

namespace
{
    // Both prefixes carry the name of the method that refuses, so a row that expects one of them
    // also pins which layer turned the call down: the entry or the board procedure it hands over
    // to.
    const std::string entry = "XDorvanDeviceProxy::xloadDeviceUSBFirmware: ";
    const std::string mainIOInvalid = "XDorvanDeviceProxy::xprocessDorvanUSBMainIOFirmwareUpgrade: Invalid firmware data or serial port";

    // An image of n blocks as the boot loader reads it: 256 bytes of header
    // room plus 4096 a block (the 4098-byte blocks overlap by 2).
    Bytes boardImage (int blocks, int seed) { return pattern (256 + 4096 * (size_t) blocks, seed); }

    // Blocks are cut at multiples of 4098, so block 1 is bytes 4098 to 8195. The image must hold
    // (s + 1) * 4098 bytes, as there is no bounds check here.
    Bytes blockOf (const Bytes& image, int s) { return Bytes (image.begin() + s * 4098, image.begin() + (s + 1) * 4098); }
}

// --- entry ------------------------------------------------------------------------------------------

TEST_F (DorvanUSBTest, Command24TakesOnlyRecoveryImages)
{
    XBernowFirmware::Ptr plain (new XBernowFirmware());
    // The path names a port that exists, so a missing port can't be the reason why this image is
    // passed over.
    plain->XsetFirmwareFilePath (loader->description());
    XBernowNetworkConfig::Ptr config (new XBernowNetworkConfig());
    ActionRecorder actions (*proxy);
    // The command gives true even for an argument it does not take. That nothing was started shows
    // only in the empty actions, the empty log and the port that was not opened.
    EXPECT_TRUE (proxy->XperformRemoteCommand (R::XUSB_FIRMWARE, juce::var (plain.get())));
    EXPECT_TRUE (proxy->XperformRemoteCommand (R::XUSB_FIRMWARE, juce::var (config.get())));
    EXPECT_TRUE (proxy->XperformRemoteCommand (R::XUSB_FIRMWARE, juce::var (3)));
    EXPECT_EQ (actions.take(), "");
    EXPECT_TRUE (log.levelAndTextLines (true).empty());
    EXPECT_TRUE (loader->openRates().empty());
}

TEST_F (DorvanUSBTest, TheEntryRefusesWithItsLinesAndTouchesNothing)
{
    const auto image = boardImage (2, 1);
    // A blank device ID gives this proxy no family. The image and port of its row are valid, which
    // leaves the ID as the only ground for refusal.
    XDorvanDeviceProxy foreign (new XDeviceID());
    foreign.XobjectInitialize();
    const struct Row
    {
        const char* name;
        // Each call is wrapped so that it runs inside the loop, after the log was cleared for its
        // row. An image made within a lambda lives until the call returns, so the raw pointer from
        // get() stays valid that long.
        std::function<bool()> run;
        std::string line;
    } rows[] = {
        { "no image", [&] { return proxy->xloadDeviceUSBFirmware (nullptr); }, entry + "Null firmware data or null serial port passed in!" },
        { "a plain image", [&] { XBernowFirmware::Ptr f (new XBernowFirmware()); f->XsetFirmwareFilePath (loader->description());
                                 return proxy->xloadDeviceUSBFirmware (f.get()); },
          entry + "Null firmware data or null serial port passed in!" },
        { "no port", [&] { return proxy->xloadDeviceUSBFirmware (recoveryImage (2, image, {}, 1, 2, {}).get()); },
          entry + "Null firmware data or null serial port passed in!" },
        { "record of no family", [&] { return foreign.xloadDeviceUSBFirmware (recoveryImage (2, image, {}, 1, 2, loader->description()).get()); },
          entry + "Invalid Device ID object" },
        { "procedure without image", [&] { return proxy->xprocessDorvanUSBMainIOFirmwareUpgrade (2, loader->description(), nullptr, 0, 1, 2); },
          mainIOInvalid },
        { "procedure without port", [&] { return proxy->xprocessDorvanUSBMainIOFirmwareUpgrade (4, {}, image.data(), (int) image.size(), 1, 2); },
          mainIOInvalid },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ActionRecorder actions (*proxy);
        log.clear();
        EXPECT_FALSE (row.run());
        EXPECT_EQ (log.levelAndTextLines (true), std::vector<std::string> { error (row.line) });
        EXPECT_EQ (actions.take(), "");
        EXPECT_FALSE (proxy->XisUSBUpgradeBusy());
        // One row runs on the foreign proxy, so its busy flag is checked as well: a refusal must
        // leave neither proxy marked as working.
        EXPECT_FALSE (foreign.XisUSBUpgradeBusy());
    }
    EXPECT_TRUE (loader->openRates().empty());
    EXPECT_TRUE (proxy->XgetUSBUpgradeStatus().isEmpty());
}

// Image, boot id and port are all usable here, so the type alone decides. Unlike an argument of
// the wrong kind, which gives true, these types get as far as the upgrading state and the command
// then returns false.
TEST_F (DorvanUSBTest, UpgradeTypesWithoutAProcedureGiveFalseAfterUpgrading)
{
    for (int type : { 1, 6 })
    {
        SCOPED_TRACE (type);
        ActionRecorder actions (*proxy);
        auto image = recoveryImage (type, boardImage (1, type), {}, 1, 2, loader->description());
        log.clear();
        EXPECT_FALSE (proxy->XperformRemoteCommand (R::XUSB_FIRMWARE, juce::var (image.get())));
        // "j" follows the setting of UPGRADING; the flag is down again at the end.
        EXPECT_EQ (actions.take(), "j");
        EXPECT_TRUE (log.levelAndTextLines (true).empty());
        EXPECT_TRUE (loader->openRates().empty());
        EXPECT_FALSE (proxy->XisUSBUpgradeBusy());
        EXPECT_FALSE (proxy->XisUpgrading());
    }
}

TEST_F (DorvanUSBTest, ASecondUpgradeWhileOneRunsIsRefusedWithoutTouchingThePort)
{
    // Both flags are shared between the test's thread and the upgrade's, hence atomic. The first
    // upgrade is parked inside its poll while hold is set, and held tells the test that it got
    // there.
    std::atomic<bool> hold { true }, held { false };
    onPoll = [&] (juce::int64) {
        while (hold.load())
        {
            held = true;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    };
    auto image = recoveryImage (2, boardImage (1, 1), {}, 1, 2, loader->description());
    // Starts as true so that the false expected at the end must come from the upgrade itself. It
    // is a plain bool, written by the thread and read only after join().
    bool firstResult = true;
    std::thread first ([&] { firstResult = proxy->xloadDeviceUSBFirmware (image.get()); });
    ASSERT_TRUE (nettest::waitUntil ([&] { return held.load(); }, 10000));
    // Cleared once the first upgrade is parked, so the log can hold only what the second call
    // writes.
    log.clear();
    EXPECT_TRUE (proxy->XisUSBUpgradeBusy());
    EXPECT_TRUE (proxy->XisUpgrading());
    // This call must return before it polls: onPoll would hold it too, and hold is dropped only
    // further down on this same thread.
    EXPECT_FALSE (proxy->xloadDeviceUSBFirmware (image.get()));
    EXPECT_EQ (log.levelAndTextLines (true), std::vector<std::string> { error (entry + "Loading already in progress! Abort!") });
    EXPECT_EQ (loader->openRates(), std::vector<int> { 57600 }) << "only the first upgrade opened the port";
    // The stop is requested before hold is dropped, so the first upgrade finds it as soon as its
    // poll returns. The other way round it could run on for a while first.
    proxy->XsetUSBStopRequest (true);
    hold = false;
    first.join();
    EXPECT_FALSE (firstResult);
    EXPECT_EQ (proxy->XgetUSBUpgradeStatus(), text (247));
    expectClosedAndIdle();
}

// --- main board and I/O boards ----------------------------------------------------------------------

TEST_F (DorvanUSBTest, TheMainBoardTakesItsBlocksOnEveryFormOfTheAcknowledgement)
{
    const auto image = boardImage (4, 5);
    // The boot loader answers the selector and echoes the boot id in the same breath.
    loader->expect ({ 0x05, 0x03, 0x08 }).after (400).send ({ 0x0C, 0x06, 0x09, 0x34, 0x12 });
    // This first acknowledgement releases block 0. Each one in the loop below then answers a
    // block, so four blocks take five acknowledgements in all.
    loader->after (60).send ({ 0x01, 0x02, 0x03, 0x04 });
    for (const Bytes& ack : { Bytes { 0x02, 0x03, 0x04 }, Bytes { 0x01, 0x03, 0x04 }, Bytes { 0x01, 0x02, 0x04 }, Bytes { 0x01, 0x02, 0x03 } })
        loader->expectCount (4098).send (ack);
    // The boot id goes in as 0x12, 0x34 and the loader echoes it as 0x34, 0x12: the echo is
    // accepted with its two bytes swapped.
    auto firmware = recoveryImage (2, image, {}, 0x12, 0x34, loader->description());
    ActionRecorder actions (*proxy);

    EXPECT_TRUE (proxy->XperformRemoteCommand (R::XUSB_FIRMWARE, juce::var (firmware.get())));
    EXPECT_TRUE (loader->scriptDone());
    Bytes expected { 0x05, 0x03, 0x08 };
    for (int s = 0; s < 4; ++s)
    {
        const auto block = blockOf (image, s);
        expected.insert (expected.end(), block.begin(), block.end());
    }
    EXPECT_EQ (loader->received(), expected);
    EXPECT_EQ (shown(), (std::vector<juce::String> { text (311), "Main board " + text (315), "Main board " + text (316), text (252),
                                                     text (253) }));
    // Progress is the block index over the block count, here 0/4 to 3/4. Only the presence of each
    // step is checked, so further values in between do not fail the test.
    for (double step : { 0.0, 0.25, 0.5, 0.75 })
        EXPECT_NE (std::find (progress.begin(), progress.end(), step), progress.end()) << step;
    EXPECT_EQ (loader->openRates(), std::vector<int> { 57600 });
    EXPECT_TRUE (expectSucceeded (text (253), actions).startsWith ("jl"));
}

TEST_F (DorvanUSBTest, IOBoardsNameTheirBoardsWithTheBootIdAndTypeFourPausesAfterBlockOne)
{
    // Three selector bytes that depend on the type, then the boot id and type in the order they
    // are passed. The loader's answer carries no echo, unlike the main board's.
    const struct { int type; Bytes selector; bool pauses; } rows[] = {
        { 4, { 0x06, 0x09, 0x02, 0xAB, 0xCD }, true },
        { 5, { 0x08, 0x02, 0x07, 0xAB, 0xCD }, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.type);
        freshLoader();
        const auto image = boardImage (3, row.type);
        loader->expect (row.selector).send ({ 0x0C, 0x06, 0x09 }).after (40).send ({ 0x01, 0x02, 0x03, 0x04 });
        for (int s = 0; s < 3; ++s)
            loader->expectCount (4098).send ({ 0x01, 0x02, 0x03, 0x04 });
        ActionRecorder actions (*proxy);

        EXPECT_TRUE (proxy->xprocessDorvanUSBMainIOFirmwareUpgrade (row.type, loader->description(), image.data(), (int) image.size(), 0xAB, 0xCD));
        auto expected = row.selector;
        // The three blocks adjoin, so one stretch of 3 * 4098 = 12294 bytes stands for all of
        // them.
        expected.insert (expected.end(), image.begin(), image.begin() + 3 * 4098);
        EXPECT_EQ (loader->received(), expected);
        EXPECT_EQ (shown(), (std::vector<juce::String> { text (312), "I/O board " + text (316), text (252), text (253) }));
        const auto pauses = sleepsOf (1000);
        if (row.pauses)
        {
            ASSERT_EQ (pauses.size(), 1u);
            // 5 selector bytes and blocks 0 and 1 make 5 + 8196 = 8201 bytes received when the
            // pause begins.
            EXPECT_EQ (pauses[0].receivedBefore, 5u + 2 * 4098) << "after block 1, before block 2";
        }
        else
            EXPECT_TRUE (pauses.empty());
        expectSucceeded (text (253), actions);
    }
}

TEST_F (DorvanUSBTest, MainAndIOBoardErrorsEndTheUpgradeWithTheirTexts)
{
    const auto image = boardImage (2, 9);
    // In the echo row the boot id comes back unswapped, 0x12 before 0x34, and is taken as wrong.
    // In the others a fourth byte of 5, 6 or 7 in place of 4 picks the error text.
    const struct { const char* name; int type; Bytes answer; int status; } rows[] = {
        { "an echo of other bytes", 2, { 0x12, 0x34 }, 301 },
        { "write error", 4, { 0x01, 0x02, 0x03, 0x05 }, 313 },
        { "CRC error", 5, { 0x01, 0x02, 0x03, 0x06 }, 310 },
        { "SPI error", 4, { 0x01, 0x02, 0x03, 0x07 }, 314 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        freshLoader();
        // The loader waits for the whole selector before it answers: 3 bytes for the main board, 5
        // for an I/O board.
        loader->expectCount (row.type == 2 ? 3 : 5).send ({ 0x0C, 0x06, 0x09 }).after (100).send (row.answer);
        ActionRecorder actions (*proxy);
        EXPECT_FALSE (proxy->xprocessDorvanUSBMainIOFirmwareUpgrade (row.type, loader->description(), image.data(), (int) image.size(), 0x12, 0x34));
        expectFailed (text (row.status), actions);
        EXPECT_EQ (loader->receivedCount(), row.type == 2 ? 3u : 5u) << "no block was sent";
    }
}

TEST_F (DorvanUSBTest, ABoardThatFallsSilentTimesOutAfterFourMinutes)
{
    const auto image = boardImage (2, 9);
    // Silent from the start, and silent after the first block.
    const struct { const char* name; bool answersOnce; juce::int64 lastWordAt; } rows[] = { { "selector", false, 0 }, { "block", true, 500 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        freshLoader();
        if (row.answersOnce)
            loader->expectCount (5).after (500).send ({ 0x0C, 0x06, 0x09, 0x01, 0x02, 0x03, 0x04 });
        ActionRecorder actions (*proxy);
        EXPECT_FALSE (proxy->xprocessDorvanUSBMainIOFirmwareUpgrade (5, loader->description(), image.data(), (int) image.size(), 0x12, 0x34));
        expectFailed (text (248), actions);
        // After the answer, the block went out at the next poll (or a few
        // later on a loaded machine: the reader thread hands bytes over in
        // real time).
        const auto waited = elapsed() - row.lastWordAt;
        if (row.answersOnce)
        {
            // The block goes out at the poll at 520 ms, 20 ms after the answer, and the full
            // 240000 ms run from there. A limit counted from the start of the upgrade would end at
            // 240000 and give only 239500 here.
            EXPECT_GE (waited, 240020);
            EXPECT_LE (waited, 240200);
            EXPECT_EQ (waited % 20, 0) << waited;
        }
        else
            EXPECT_EQ (waited, 240000);
        // elapsed() counts from start, so without this the second row would include the four
        // minutes of the first.
        start = clock.now().toMilliseconds();
    }
}

TEST_F (DorvanUSBTest, AnImageShorterThanTheBlocksItCountsIsRefusedBeforeThePortOpens)
{
    // 130 blocks of 4098 bytes pass 256 + 130 * 4096 bytes; 128 fit.
    const auto tooShort = boardImage (130, 1);
    // 128 blocks need 128 * 4098 = 524544 bytes, exactly the 256 + 128 * 4096 the image has. At
    // 130 blocks 532740 are needed and 532736 are there, 4 too few.
    const auto fits = boardImage (128, 1);
    log.clear();
    EXPECT_FALSE (proxy->xprocessDorvanUSBMainIOFirmwareUpgrade (2, loader->description(), tooShort.data(), (int) tooShort.size(), 1, 2));
    EXPECT_EQ (log.levelAndTextLines (true), std::vector<std::string> { error (mainIOInvalid) });
    EXPECT_TRUE (loader->openRates().empty());
    // The one that fits opens the port (and meets a silent line).
    onPoll = [&] (juce::int64 at) { if (at == 100) proxy->XsetUSBStopRequest (true); };
    EXPECT_FALSE (proxy->xprocessDorvanUSBMainIOFirmwareUpgrade (2, loader->description(), fits.data(), (int) fits.size(), 1, 2));
    // A single rate in the list: the refused call before it added none.
    EXPECT_EQ (loader->openRates(), std::vector<int> { 57600 });
    EXPECT_EQ (proxy->XgetUSBUpgradeStatus(), text (247));
}

TEST_F (DorvanUSBTest, AnExceptionFromTheLineEndsWithASystemError)
{
    const auto image = boardImage (2, 9);
    // The selector is answered but the echo of the boot id is not sent, so the upgrade is still
    // reading when the line fails at 200 ms.
    loader->expectCount (3).send ({ 0x0C, 0x06, 0x09 });
    onPoll = [&] (juce::int64 at) { if (at == 200) loader->failReads(); };
    ActionRecorder actions (*proxy);
    EXPECT_FALSE (proxy->xprocessDorvanUSBMainIOFirmwareUpgrade (2, loader->description(), image.data(), (int) image.size(), 0x12, 0x34));
    expectFailed (text (254), actions);
}
