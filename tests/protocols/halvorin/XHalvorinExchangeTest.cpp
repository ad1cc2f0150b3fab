/*
 * Runs the service's TCP send operations against a fake device and checks the outcome from several
 * sides: return value, reply contents, time slept, log lines and the frames the device received. A
 * table of operations is crossed with a table of cases, whose result codes and faults are queued
 * on the device before each run. Further tests cover header completion, large extended messages,
 * requests that do not fit their buffer, and sending without waiting for a reply.
 */
#include "HalvorinTCPFixture.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "protocols/halvorin/XHalvorinCPUDataLoadMessages.h"
#include <functional>

using namespace halvorintest;
using C = XHalvorinCPUCommands;
using Fault = FakeHalvorinDevice::Fault;

namespace
{
    // A command message (command, preset, 0) with its own buffer.
    std::unique_ptr<XHalvorinCPUCommandMessage> command (juce::uint16 code, juce::uint16 preset = 0)
    {
        auto m = std::make_unique<XHalvorinCPUCommandMessage>();
        initOwn (*m);
        m->XloadCommand (code, preset, 0);
        return m;
    }

    // Describes one service call so that the same cases can be run against each. The two simple
    // operations carry the prefix of xtcpSendCommandAndGetReply, since the exchange's lines appear
    // under that name, and add a failure line of their own.
    struct Operation
    {
        const char* name;
        const char* prefix;          // of the exchange's own lines
        const char* writeLine;       // after the prefix, for a missing client
        const char* ownLine;         // the operation's own failure line, or null
        std::function<bool (XHalvorinService&, const XDeviceID*)> run;
    };

    std::vector<Operation> operations()
    {
        // The extended request works on a caller's buffer, which has to live until the exchange
        // returns. The 100 spare bytes take what the frame adds around the data; in the 5000-byte
        // test below that is 62.
        const auto pcData = [] (XHalvorinService& s, const XDeviceID* d) {
            static const std::vector<juce::uint8> data (300, 0x5A);
            std::vector<juce::uint8> buffer (data.size() + 100);
            XHalvorinCPUPCDataLoadMessage request;
            juce::uint16 offset = 0;
            request.XinitializeMessage (offset, buffer.data(), (juce::uint32) buffer.size());
            request.XloadCommand (C::XPC_PANEL_CONFIG, 0, 0);
            request.XloadData ("panel.xml", data.data(), (juce::uint32) data.size());
            auto reply = command (0);
            return s.xtcpSendExtendedMessageCommandAndGetReply (d, request, *reply);
        };
        // The operations' own lines print the command code in lower-case hex, padded with spaces
        // to four characters, and the comparison is exact down to those spaces.
        return {
            { "xtcpSendCommandAndGetReply", "XHalvorinService->xtcpSendCommandAndGetReply: ",
              "Error writing TCP message to remote. Checking whether need to retry...", nullptr,
              [] (XHalvorinService& s, const XDeviceID* d) { auto r = command (C::XRECALL_PRESET, 3); auto a = command (0); return s.xtcpSendCommandAndGetReply (d, *r, *a); } },
            { "xtcpSendExtendedMessageCommandAndGetReply", "XHalvorinService->xtcpSendExtendedMessageCommandAndGetReply: ",
              "Error writing TCP message to remote. Checking whether need to retry...", nullptr, pcData },
            { "xtcpSendCommand", "XHalvorinService->xtcpSendCommand: ", "Error writing TCP message to remote", nullptr,
              [] (XHalvorinService& s, const XDeviceID* d) { auto r = command (C::XRUN_NETLIST); return s.xtcpSendCommand (d, *r); } },
            { "xtcpSendSimpleCPUActionCommandMessage", "XHalvorinService->xtcpSendCommandAndGetReply: ",
              "Error writing TCP message to remote. Checking whether need to retry...",
              "XHalvorinService->xtcpSendSimpleCPUActionCommandMessage: Error sending TCP action message to device! Command:0x  2a",
              [] (XHalvorinService& s, const XDeviceID* d) { return s.xtcpSendSimpleCPUActionCommandMessage (d, C::XPROXY_ACTION_2, 7); } },
            { "xtcpSendSimpleCPUCommandMessage", "XHalvorinService->xtcpSendCommandAndGetReply: ",
              "Error writing TCP message to remote. Checking whether need to retry...",
              "XHalvorinService->xtcpSendSimpleCPUCommandMessage: Error sending simple command request to device! Command:0x  49",
              [] (XHalvorinService& s, const XDeviceID* d) { return s.xtcpSendSimpleCPUCommandMessage (d); } },
        };
    }

    // One scripted device behaviour and what it must lead to. Empty lists leave the device
    // answering normally; slept is the waiting time in milliseconds added by the whole call.
    struct Case
    {
        const char* name;
        std::vector<juce::uint8> results;
        std::vector<Fault> faults;
        bool ok;
        int slept;
        const char* line;        // after the prefix; empty: none
        int level;
    };
}

TEST_F (HalvorinTCPTest, ExchangeCompletesTheHeaderAndTakesTheReply)
{
    auto request = command (C::XRECALL_PRESET, 4);
    auto reply = command (0);
    ASSERT_TRUE (service->xtcpSendCommandAndGetReply (&deviceTwo, *request, *reply));
    // The reply object started with code 0 and preset 0, so the values checked here can only come
    // from the device's frame.
    juce::uint16 code = 0, preset = 0, sequence = 0;
    reply->XreadCommand (code, preset, sequence);
    EXPECT_EQ (code, 0x8031);
    EXPECT_EQ (preset, 4);

    auto frames = tcpFrames();
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_TRUE (frames[0].checksumOk);
    // The request was built without addresses, so the service has to fill them in: after the
    // leading 01 come the six source bytes, then the destination ending in 02 for the second
    // device.
    EXPECT_EQ (Bytes (frames[0].bytes.begin() + 4, frames[0].bytes.begin() + 17), hex ("01 00 1B 2C AA BB CC 00 1B 2C 00 00 02"));
    EXPECT_EQ (fake.state (two).lastRecalledPreset, 4);
    // The state of the first device is still -1, so the preset reached only the device addressed.
    EXPECT_EQ (fake.state (one).lastRecalledPreset, -1);

    // Without a local interface the source is zeros.
    XHalvorinMessage::XsetLocalInterface (nullptr);
    // The same request object goes out again, to the other device. Its header has to be completed
    // anew at each send, and the checksum with it.
    ASSERT_TRUE (service->xtcpSendCommandAndGetReply (&deviceOne, *request, *reply));
    frames = tcpFrames();
    ASSERT_EQ (frames.size(), 2u);
    EXPECT_EQ (Bytes (frames[1].bytes.begin() + 5, frames[1].bytes.begin() + 11), Bytes (6, 0));
    EXPECT_TRUE (frames[1].checksumOk);
}

TEST_F (HalvorinTCPTest, EveryExchangeOperationWithBusyErrorsAndBadReplies)
{
    // Only the busy code 20 leads to another attempt, after one wait of 2000 ms. A second busy
    // reply ends the call without a further wait, while other result codes and damaged replies
    // fail at once.
    const std::vector<Case> cases {
        { "done", {}, {}, true, 0, "", 0 },
        { "busy then done", { 20, 0 }, {}, true, 2000, "Device Busy waiting to retry", 2 },
        { "busy twice", { 20, 20 }, {}, false, 2000, "Failed after all retry", 2 },
        { "result 5", { 5 }, {}, false, 0, "Error in reply result code :5", 1 },
        { "17 bytes", {}, { Fault::shortFrame }, false, 0, "Error in message length:", 1 },
        { "wrong checksum", {}, { Fault::badChecksum }, false, 0, "Error in message length:", 1 },
    };
    for (const auto& op : operations())
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (op.name) + " / " + c.name);
            service->XinitializeNetworkClients();        // a fresh pool: a closed connection is not reused
            fake.queueTcpResults (c.results);
            fake.queueTcpFaults (c.faults);
            nettest::LogCapture log (4);
            // The clock's total runs on from case to case, so each case is judged by the
            // difference.
            const auto sleptBefore = clock.totalSleptMs();

            EXPECT_EQ (op.run (*service, &deviceOne), c.ok);
            EXPECT_EQ (clock.totalSleptMs() - sleptBefore, c.slept);
            if (*c.line != 0)
            {
                const auto expected = std::string (op.prefix) + c.line;
                // The length line goes on with further text, so only its start is compared; the
                // other lines must match in full, level included.
                if (c.line == std::string ("Error in message length:"))
                    EXPECT_EQ (log.countStartingWith (expected), 1) << expected;
                else
                    EXPECT_EQ (log.count (c.level, expected), 1) << expected;
            }
            // The own line must appear exactly when the operation fails, whatever the cause.
            if (op.ownLine != nullptr)
                EXPECT_EQ (log.count (1, op.ownLine), c.ok ? 0 : 1);
        }
        // No TCP client: the write line, nothing sent.
        service->XstopNetworkClients();
        const auto sent = tcpFrames().size();
        nettest::LogCapture log (1);
        EXPECT_FALSE (op.run (*service, &deviceOne));
        // The simple operations report a missing client with their own line alone; the exchange's
        // write line must not appear at level 1 for them.
        EXPECT_EQ (log.count (1, std::string (op.prefix) + op.writeLine), op.ownLine != nullptr ? 0 : 1) << op.name;
        if (op.ownLine != nullptr)
            EXPECT_EQ (log.count (1, op.ownLine), 1);
        EXPECT_EQ (tcpFrames().size(), sent);
        // No device.
        service->XinitializeNetworkClients();
        EXPECT_FALSE (op.run (*service, nullptr));
        // The capture opened for the missing client is still running and records this refusal too.
        EXPECT_EQ (log.countStartingWith (std::string (op.prefix) + "Null device to send to! Operation aborted!"), 1) << op.name;
    }
    // Covers the frames of all the runs above, repeated attempts after a busy reply included.
    for (const auto& f : tcpFrames())
        EXPECT_TRUE (f.checksumOk);
}

TEST_F (HalvorinTCPTest, TheExtendedExchangeSendsTheWholeFile)
{
    std::vector<juce::uint8> data (5000);
    // Multiplying by 7 gives 256 different values before the pattern repeats, so lost or shifted
    // bytes change the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (juce::uint8) (i * 7);
    std::vector<juce::uint8> buffer (data.size() + 100);
    XHalvorinCPUPCDataLoadMessage request;
    juce::uint16 offset = 0;
    request.XinitializeMessage (offset, buffer.data(), (juce::uint32) buffer.size());
    request.XloadCommand (C::XPC_PANEL_IMAGE, 0, 0);
    request.XloadData ("logo.png", data.data(), (juce::uint32) data.size());
    auto reply = command (0);
    ASSERT_TRUE (service->xtcpSendExtendedMessageCommandAndGetReply (&deviceOne, request, *reply));
    const auto frames = tcpFrames();
    ASSERT_EQ (frames.size(), 1u);
    // 5000 data bytes and 62 bytes of framing around them.
    EXPECT_EQ (frames[0].bytes.size(), 5062u);
    EXPECT_TRUE (frames[0].checksumOk);
    EXPECT_EQ (fake.state (one).pcData[C::XPC_PANEL_IMAGE].name, "logo.png");
    EXPECT_EQ (fake.state (one).pcData[C::XPC_PANEL_IMAGE].data, data);
    juce::uint16 code = 0, w1 = 0, w2 = 0;
    reply->XreadCommand (code, w1, w2);
    EXPECT_EQ (code, 0x8203);

    // A buffer the frame does not fit: nothing sent.
    std::vector<juce::uint8> small (1000);
    XHalvorinCPUPCDataLoadMessage tooBig;
    tooBig.XinitializeMessage (offset, small.data(), (juce::uint32) small.size());
    tooBig.XloadData ("big", data.data(), (juce::uint32) data.size());
    nettest::LogCapture log (1);
    EXPECT_FALSE (service->xtcpSendExtendedMessageCommandAndGetReply (&deviceOne, tooBig, *reply));
    EXPECT_EQ (log.count (1, "XHalvorinService->xtcpSendExtendedMessageCommandAndGetReply: Outgoing message length too large"), 1);
    // The count is still that of the first, successful exchange.
    EXPECT_EQ (tcpFrames().size(), 1u);
}

TEST_F (HalvorinTCPTest, ARequestLargerThanItsBufferIsNotSent)
{
    // A load-begin frame is 27 bytes; its buffer here holds 26.
    std::vector<juce::uint8> buffer (26);
    XHalvorinCPULoadBeginMessage request;
    juce::uint16 offset = 0;
    // The stated capacity is one byte short, the narrowest case in which the frame does not fit.
    // The refusal has to come before anything reaches the device.
    request.XinitializeMessage (offset, buffer.data(), (juce::uint32) buffer.size());
    request.XloadCommand (C::XNETLIST_LOAD_BEGIN, 0, 0);
    auto reply = command (0);
    nettest::LogCapture log (1);
    EXPECT_FALSE (service->xtcpSendCommandAndGetReply (&deviceOne, request, *reply));
    EXPECT_EQ (log.count (1, "XHalvorinService->xtcpSendCommandAndGetReply: Outgoing message length too large"), 1);
    EXPECT_TRUE (tcpFrames().empty());
}

TEST_F (HalvorinTCPTest, SendWithoutReply)
{
    auto run = command (C::XRUN_FIRMWARE_UPGRADE);
    EXPECT_TRUE (service->xtcpSendCommandWithNoReply (&deviceOne, *run));
    // Without a reply, the call can return before the device has seen the frame, so its arrival is
    // awaited before the frames are read.
    ASSERT_TRUE (fake.waitForFrames (1));
    const auto frames = tcpFrames();
    ASSERT_EQ (frames.size(), 1u);
    // The command word follows the 19 header bytes.
    EXPECT_EQ (word (frames[0], 19), C::XRUN_FIRMWARE_UPGRADE);
    EXPECT_TRUE (frames[0].checksumOk);
    // The device's handling of the command is awaited separately, as receiving the frame does not
    // yet mean the command was counted.
    EXPECT_TRUE (nettest::waitUntil ([&] { return fake.state (one).commandCounts[C::XRUN_FIRMWARE_UPGRADE] == 1; }));

    nettest::LogCapture log (1);
    EXPECT_FALSE (service->xtcpSendCommandWithNoReply (nullptr, *run));
    EXPECT_EQ (log.count (1, "XHalvorinService->xtcpSendCommandWithNoReply: Null device to send to! Operation aborted!"), 1);
    service->XstopNetworkClients();
    EXPECT_FALSE (service->xtcpSendCommandWithNoReply (&deviceOne, *run));
    // A failed write is logged under the name xtcpSendCommand, unlike the null-device line above;
    // the expected text follows what is logged.
    EXPECT_EQ (log.count (1, "XHalvorinService->xtcpSendCommand: Error writing TCP message with NO reply to remote"), 1);
}
