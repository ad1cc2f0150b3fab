/*
 * Runs one command or connection test on its own thread and leaves the outcome in lock-guarded
 * buffers and an atomic status. The kind picks the test in run; the command tests work on the
 * private id, publish the command, call the service and then publish what that id holds. The owner
 * may collect the results at any time, during the test too.
 */
#include "proxies/XDSP3rdPartyTestProcessor.h"
#include "core/util/XUtility.h"
#include "net/XTCPClient.h"
#include "net/XThreadStop.h"
#include "protocols/generic/X3rdPartyService.h"
#include "proxies/XDSP3rdPartyProxy.h"

namespace
{
    // A test waits for the device's answer at most as long as the TCP client's reply limit.
    constexpr int stopTimeoutMs = 60000;

    void logErrorDSP3rdPartyTestProcessor (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }

    // (The framework's assignment copies even an empty block with memcpy from null.)
    void copyBlock (juce::MemoryBlock& target, const juce::MemoryBlock& source)
    {
        target.replaceAll (source.getData(), source.getSize());
    }
}

XDSP3rdPartyTestProcessor::XDSP3rdPartyTestProcessor (juce::int32 k, const XDSP3rdPartyParameterID* id)
    : juce::Thread ("3rdPartyTest_Processor"), kind (k), hasParameter (id != nullptr)
{
    if (id != nullptr)
        work.XcopyFrom (id);
}

XDSP3rdPartyTestProcessor::~XDSP3rdPartyTestProcessor()
{
    // Must happen here, because the running test uses this object's id and buffers, which are
    // destroyed right after this body.
    XThreadStop::XstopBounded (*this, stopTimeoutMs);
}

void XDSP3rdPartyTestProcessor::XgetTestBytes (juce::MemoryBlock& sent, juce::MemoryBlock& reply) const
{
    const juce::ScopedLock sl (resultLock);
    copyBlock (sent, sentBytes);
    copyBlock (reply, replyBytes);
}

void XDSP3rdPartyTestProcessor::XhandResultsTo (XDSP3rdPartyParameterID& target)
{
    // After a successful connection test the first call gets 2 and sets it; the next gets -1 and
    // leaves the target's status alone. The bytes are copied at each call, and since a connection
    // test publishes none, it leaves the target's buffers empty.
    const int reached = XtakeTestStatus();
    if (reached >= 0)
        target.XsetTestStatus (reached);
    XgetTestBytes (target.XgetTestCommandBytes(), target.XgetTestReplyBytes());
}

void XDSP3rdPartyTestProcessor::xpublish (const juce::MemoryBlock& sent, const juce::MemoryBlock& reply)
{
    // Both buffers change under one lock, so the owner cannot see a new command beside an old
    // reply.
    const juce::ScopedLock sl (resultLock);
    copyBlock (sentBytes, sent);
    copyBlock (replyBytes, reply);
}

void XDSP3rdPartyTestProcessor::run()
{
    if (! hasParameter)
        return;
    switch (kind)
    {
        case XTEST_READ:       xreadTest(); break;
        case XTEST_WRITE:      xwriteTest(); break;
        case XTEST_CONNECTION: xconnectionTest(); break;
        default:               break;
    }
}

void XDSP3rdPartyTestProcessor::xreadTest()
{
    auto* id = &work;
    // Emptied first, so that what is published at the end stems from this run.
    id->XclearTestCommandBytes();
    id->XclearTestReplyBytes();
    // The read command with its checksum (a place that does not fit leaves the bytes as they are).
    juce::MemoryBlock command;
    id->XgetReadCommand (command);

    auto* service = XDSP3rdPartyProxy::XgetService();
    // Without a service the transport only decides which line is logged; both cases end the test.
    if (service == nullptr && id->XgetTransport() == 0)
    {
        logErrorDSP3rdPartyTestProcessor ("X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP read command. Null value. Send Aborted!");
        return;
    }
    if (service == nullptr)
    {
        logErrorDSP3rdPartyTestProcessor ("X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Does not support NON-TCP Read. Send Aborted!");
        return;
    }
    // The request shows while the reply is awaited.
    if (id->XgetTransport() == 0 && service->XhasTCPClient())
        xpublish (command, {});
    // The service keeps command and reply in the copy and writes the failure lines.
    int value = 0;
    // The result and the value read are not used: the bytes kept in the id are the outcome,
    // published whether or not the read worked.
    service->XsendDSPTestReadCommand (id, command, value);
    xpublish (id->XgetTestCommandBytes(), id->XgetTestReplyBytes());
}

void XDSP3rdPartyTestProcessor::xwriteTest()
{
    auto* id = &work;
    id->XclearTestCommandBytes();
    id->XclearTestReplyBytes();
    juce::MemoryBlock command;
    // With withValue false the bytes at the value's place stay as stored and only the checksum is
    // written, so the call cannot fail here.
    XDSP3rdPartyProxy::XbuildWriteCommand (*id, false, 0, command);
    if (auto* service = XDSP3rdPartyProxy::XgetService())
    {
        xpublish (command, {});
        service->XsendDSPTestWriteCommand (id, command);
        xpublish (id->XgetTestCommandBytes(), id->XgetTestReplyBytes());
    }
    else
        logErrorDSP3rdPartyTestProcessor ("X3rdPartyService->XsendDSPTestWriteCommand: Error sending DSP Test write command. Send Aborted!");
}

void XDSP3rdPartyTestProcessor::xconnectionTest()
{
    auto* id = &work;
    juce::uint8 address[4] {};
    const bool addressOk = XUtility::XparseIPAddress (id->XgetIPAddress(), address)
                           && (address[0] | address[1] | address[2] | address[3]) != 0;
    const bool portOk = id->XgetPort() >= 1 && id->XgetPort() <= 65535;
    auto* service = XDSP3rdPartyProxy::XgetService();
    // The connection try stands last, so no socket is opened until the address, the port and the
    // service have passed.
    const bool connected = addressOk && portOk && service != nullptr && service->XhasTCPClient()
                           && XTCPClient::XtestConnection (id->XgetIPAddress(), id->XgetPort());
    status = connected ? XSTATUS_CONNECTED : XSTATUS_NOT_CONNECTED;
}
