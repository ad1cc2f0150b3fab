// The recovery boot over the boot loader's console: the autoboot prompt
// answered with five carriage returns and "run rcvboot", the diagnostic
// tests started at the MAC prompt, refusals and the user's cancel.
#include "DorvanUSBFixture.h"
#include "devices/XHalvorinPhysicalDevice.h"

using namespace dorvanusbtest;
using R = XRemoteCommands;

TEST_F (DorvanUSBTest, RecoveryBootRefusesAnEmptyPortAndOtherBootTypesWithoutOpeningThePort)
{
    const std::string prefix = "XDorvanDeviceProxy::xbootDeviceIntoRecoveryMode: ";
    const struct { juce::String port; int type; std::string line; } rows[] = {
        { "", 6, prefix + "Invalid serial port" },
        { loader->description(), 5, prefix + "Invalid boot type" },
        { loader->description(), 2, prefix + "Invalid boot type" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.type);
        ActionRecorder actions (*proxy);
        log.clear();
        EXPECT_FALSE (proxy->xbootDeviceIntoRecoveryMode (row.port, row.type));
        EXPECT_EQ (log.levelAndTextLines (true), std::vector<std::string> { error (row.line) });
        EXPECT_EQ (actions.take(), "");
    }
    EXPECT_TRUE (loader->openRates().empty());
    // A port that does not open: false, nothing shown, no line.
    log.clear();
    EXPECT_FALSE (proxy->xbootDeviceIntoRecoveryMode ("Nothing (COM99)", 6));
    EXPECT_TRUE (log.levelAndTextLines (true).empty());
    EXPECT_TRUE (proxy->XgetUSBUpgradeStatus().isEmpty());
}

TEST_F (DorvanUSBTest, RecoveryBootAnswersEitherAutobootPromptEvenSplitAcrossReads)
{
    const std::string noise = "U-Boot 2016.01 (Dec 01 2026)\r\nDRAM:  512 MiB\r\n";
    const struct { const char* name; std::vector<std::string> parts; bool byCommand; } rows[] = {
        { "only the ENTER prompt", { noise + "Hit 'ENTER' to stop autoboot: " }, false },
        { "the any-key prompt", { noise + "Hit any key to stop autoboot: " }, true },
        { "a prompt in two reads", { noise + "Hit 'ENTER' to st", "op autoboot: " }, false },
        // More than the 32768-byte receive buffer holds: the oldest bytes make
        // room. (The line takes a while to carry it: no timing here.)
        { "a console longer than the buffer", { std::string (40000, '.') + "Hit 'ENTER' to stop autoboot: " }, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        freshLoader();
        auto& line = *loader;
        // The device is switched off and on a while after the request.
        line.after (2000);
        for (const auto& part : row.parts)
            line.send (bytesOf (part)).after (100);
        line.expect ({ 0x0D, 0x0D, 0x0D, 0x0D, 0x0D }).expect (bytesOf ("run rcvboot\r"));
        ActionRecorder actions (*proxy);
        const auto before = clock.now().toMilliseconds();

        EXPECT_TRUE (row.byCommand ? proxy->XperformRemoteCommand (R::XRECOVERY_BOOT, juce::var (line.description()), juce::var (6))
                                   : proxy->xbootDeviceIntoRecoveryMode (line.description(), 6));
        // The script ends on the system's last write, which the line may not
        // have taken yet when the call returns.
        line.settle();
        EXPECT_TRUE (line.scriptDone());
        EXPECT_EQ (line.received(), bytesOf ("\r\r\r\r\rrun rcvboot\r"));
        // Each carriage return a write of its own.
        EXPECT_EQ (line.writeSizes(), (std::vector<int> { 1, 1, 1, 1, 1, 12 }));
        EXPECT_EQ (line.openRates(), std::vector<int> { 57600 });
        EXPECT_EQ (shown(), (std::vector<juce::String> { text (329), text (330), text (331) }));
        expectSucceeded (text (331), actions);
        // The prompt read at a poll soon after its last part, 3 s before the
        // command, then one minute. The system's reader thread hands the
        // bytes over in real time, so on a loaded machine the dialogue may
        // see them a few polls later than the fake clock says they came.
        const auto waited = clock.now().toMilliseconds() - before;
        if (row.parts[0].size() > 32768)
            continue;
        const auto promptAt = 2000 + 100 * ((juce::int64) row.parts.size() - 1);
        EXPECT_GE (waited, promptAt + 3000 + 60000);
        EXPECT_LE (waited, promptAt + 200 + 3000 + 60000);
        EXPECT_EQ ((waited - 3000 - 60000) % 20, 0);
    }
}

TEST_F (DorvanUSBTest, TheCommandComesThreeSecondsAfterTheLastReturnAndSuccessAMinuteLater)
{
    loader->after (500).send (bytesOf ("Hit any key to stop autoboot: "));
    juce::int64 commandSentAt = -1;
    onPoll = [&] (juce::int64 at) {
        if (commandSentAt < 0 && loader->receivedCount() == 17)
            commandSentAt = at;
    };
    EXPECT_TRUE (proxy->xbootDeviceIntoRecoveryMode (loader->description(), 6));
    const auto pause = sleepsOf (3000);
    ASSERT_EQ (pause.size(), 1u);
    EXPECT_EQ (pause[0].receivedBefore, 5u) << "the pause comes after the fifth return";
    // The command went out at the end of the pause; the poll after it saw it.
    EXPECT_EQ (commandSentAt, pause[0].endedAt + 20);
    EXPECT_EQ (elapsed() - pause[0].endedAt, 60000);
}

TEST_F (DorvanUSBTest, DiagnosticTestsAnswerTheMacPromptWithoutALineEnd)
{
    const struct { int type; const char* answer; const char* status; } rows[] = {
        { 7, "g1", "Running diagnostic Quick Test mode" },
        { 8, "g0", "Running diagnostic Full Test mode" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.type);
        freshLoader();
        auto& line = *loader;
        line.after (700).send (bytesOf ("Net:   eth0\r\nSeting MAC Address 00:1c:"));
        ActionRecorder actions (*proxy);
        const auto before = clock.now().toMilliseconds();

        EXPECT_TRUE (proxy->xbootDeviceIntoRecoveryMode (line.description(), row.type));
        EXPECT_EQ (line.received(), bytesOf (row.answer));
        EXPECT_EQ (shown(), (std::vector<juce::String> { text (329), row.status, text (331) }));
        expectSucceeded (text (331), actions);
        // The prompt read at the poll at 700 ms (or, on a loaded machine, a
        // few polls later, as the reader thread hands bytes over in real
        // time), 20 ms, then 5 s.
        const auto waited = clock.now().toMilliseconds() - before;
        EXPECT_GE (waited, 700 + 20 + 5000);
        EXPECT_LE (waited, 700 + 200 + 20 + 5000);
        EXPECT_EQ ((waited - 20 - 5000) % 20, 0) << waited;
    }
}

TEST_F (DorvanUSBTest, ACancelWhileWaitingForThePowerCycleEndsWith247)
{
    // The user cancels through the physical device, which passes it on only
    // while the proxy's USB work runs.
    XHalvorinPhysicalDevice device (proxy.get());
    EXPECT_FALSE (device.XsetProxyStopRequest());
    onPoll = [&] (juce::int64 at) {
        if (at == 30000)
            EXPECT_TRUE (device.XsetProxyStopRequest());
    };
    ActionRecorder actions (*proxy);
    EXPECT_FALSE (proxy->xbootDeviceIntoRecoveryMode (loader->description(), 6));
    EXPECT_EQ (shown(), (std::vector<juce::String> { text (329), text (247) }));
    EXPECT_EQ (elapsed(), 30000);
    expectFailed (text (247), actions);
    EXPECT_TRUE (loader->received().empty());
}
