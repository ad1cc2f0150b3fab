#include "proxies/XDSP3rdPartyTestProcessor.h"
#include "core/util/XUtility.h"
#include "net/XTCPClient.h"
#include "net/XThreadStop.h"
#include "protocols/generic/X3rdPartyService.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "proxies/XDSP3rdPartyProxy.h"

namespace
{
    // A test waits for the device's answer at most as long as the TCP client's reply limit.
    constexpr int stopTimeoutMs = 60000;

    void logError (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }
}

XDSP3rdPartyTestProcessor::XDSP3rdPartyTestProcessor (juce::int32 k, XDSP3rdPartyParameterID* id)
    : juce::Thread ("3rdPartyTest_Processor"), kind (k), parameterId (id)
{
}

XDSP3rdPartyTestProcessor::~XDSP3rdPartyTestProcessor()
{
    XThreadStop::XstopBounded (*this, stopTimeoutMs);
}

void XDSP3rdPartyTestProcessor::run()
{
    if (parameterId == nullptr)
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
    auto* id = parameterId;
    id->XclearTestCommandBytes();
    // The read command with its checksum (a place that does not fit leaves the bytes as they are).
    juce::MemoryBlock command;
    id->XgetReadCommand (command);

    auto* service = XDSP3rdPartyProxy::XgetService();
    if (service == nullptr && id->XgetTransport() == 0)
    {
        logError ("X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP read command. Null value. Send Aborted!");
        return;
    }
    if (service == nullptr)
    {
        logError ("X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Does not support NON-TCP Read. Send Aborted!");
        return;
    }
    // The service keeps command and reply in the id and writes the failure lines.
    int value = 0;
    service->XsendDSPTestReadCommand (id, command, value);
}

void XDSP3rdPartyTestProcessor::xwriteTest()
{
    auto* id = parameterId;
    id->XclearTestCommandBytes();
    juce::MemoryBlock command;
    XDSP3rdPartyProxy::XbuildWriteCommand (*id, false, 0, command);
    if (auto* service = XDSP3rdPartyProxy::XgetService())
        service->XsendDSPTestWriteCommand (id, command);
    else
        logError ("X3rdPartyService->XsendDSPTestWriteCommand: Error sending DSP Test write command. Send Aborted!");
}

void XDSP3rdPartyTestProcessor::xconnectionTest()
{
    auto* id = parameterId;
    juce::uint8 address[4] {};
    const bool addressOk = XUtility::XparseIPAddress (id->XgetIPAddress(), address)
                           && (address[0] | address[1] | address[2] | address[3]) != 0;
    const bool portOk = id->XgetPort() >= 1 && id->XgetPort() <= 65535;
    auto* service = XDSP3rdPartyProxy::XgetService();
    const bool connected = addressOk && portOk && service != nullptr && service->XhasTCPClient()
                           && XTCPClient::XtestConnection (id->XgetIPAddress(), id->XgetPort());
    id->XsetTestStatus (connected ? XSTATUS_CONNECTED : XSTATUS_NOT_CONNECTED);
}
