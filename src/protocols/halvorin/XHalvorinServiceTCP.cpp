/*
 * Sends request messages to one device over TCP and, except in the no-reply form, checks the
 * answer before reporting success. A sender refuses a null device, lets xcompleteTCPHeader finish
 * the request and work out its size, then hands it to xexchange, which sends it, screens the reply
 * and tries once more if the device is busy. The two simple CPU helpers build their own messages
 * and go through xtcpSendCommandAndGetReply. The TCP client is shared and is fetched through
 * xtcpClient.
 */
#include "protocols/halvorin/XHalvorinService.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XTCPClient.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "records/XDeviceID.h"

// The request and reply exchanges of XHalvorinService with one device.

namespace
{
    juce::String hexCommandHalvorinServiceTCP (juce::uint16 command)
    {
        return juce::String::formatted ("0x%4x", (unsigned int) command);
    }
}

// The lock covers only the copying of the pointer. The returned shared_ptr keeps the client alive
// even if tcpClient is replaced meanwhile, so a slow exchange runs without holding clientLock.
std::shared_ptr<XTCPClient> XHalvorinService::xtcpClient() const
{
    const juce::ScopedLock sl (clientLock);
    return tcpClient;
}

// Must run after the command and payload are in the request, because it updates the length and
// checksum. On false, length is 0 and nothing may be sent.
bool XHalvorinService::xcompleteTCPHeader (const XDeviceID& device, XHalvorinMessage& request, bool extended, juce::uint32& length)
{
    length = 0;
    if (! request.XhasBuffer())
        return false;
    request.XloadMACAddresses (device.XgetMACAddress());
    request.XloadTransportType (XHalvorinMessage::XTRANSPORT_TCP);
    juce::uint32 bufferSize = 0;
    request.XgetBuffer (bufferSize);
    // The updated length leaves out two bytes of the frame, so they are added back: 60 means 62
    // bytes to send, while 0 gives 2 and is refused below. The cast comes before the addition so
    // that a length near the 32-bit limit cannot wrap to a small one.
    const juce::uint64 frame = extended ? (juce::uint64) request.XupdateExtendedMessageLengthAndCRC() + 2
                                        : (juce::uint64) request.XupdateMessageLengthAndCRC() + 2;
    if (frame <= 2 || frame > bufferSize)
        return false;
    length = (juce::uint32) frame;
    return true;
}

bool XHalvorinService::XisReplyAcceptable (const XHalvorinMessage& reply, juce::uint32 received)
{
    // A whole frame that the buffer holds, as long as the reply message
    // expects (a frame cut short or answering with too little is refused
    // before any field of it is read), with its checksum.
    juce::uint32 capacity = 0;
    if (reply.XgetBuffer (capacity) == nullptr)
        return false;
    const juce::uint32 announced = reply.XreadMessageLength();
    // The order matters: the capacity test guards the subtraction, and the bound on announced
    // keeps the addition from wrapping. With the minimums met, a capacity of 100 and 62 bytes
    // received, an announced 60 passes if the reply type expects no more than 60, while 61 fails
    // because it needs 63 bytes. The checksum comes last, once the length is known to fit.
    return received >= XHalvorinMessage::XHEADER_SIZE && capacity >= XHalvorinMessage::XFRAME_OVERHEAD
        && announced <= capacity - 2 && announced + 2 <= received && announced >= reply.XgetMessageLength()
        && reply.XvalidateMessageCRC();
}

// True means an acceptable reply with result code 0. The client is given the reply's own buffer to
// fill, so after false it may hold a refused, busy or error frame and must not be used as an
// answer.
bool XHalvorinService::xexchange (const juce::String& prefix, const XDeviceID& device, const juce::uint8* frame,
                                  juce::uint32 length, XHalvorinMessage& reply, const char* writeError)
{
    juce::uint32 capacity = 0;
    auto* replyBytes = reply.XgetBuffer (capacity);

    // Bytes left on the connection by an earlier reply longer than its
    // buffer are dropped before the request goes out, so that they are not
    // taken for this request's reply.
    for (int attempt = 0;; ++attempt)
    {
        // Fetched anew for each attempt, so a retry uses the client current by then. A missing
        // client or reply buffer becomes -1 and ends like a failed send, which is not retried.
        const auto client = xtcpClient();
        const int got = client != nullptr && replyBytes != nullptr
                          ? client->XsendMessageAndGetReply (device.XgetIPAddressText(), endpoints.deviceTCPPort, true, frame,
                                                             (int) length, replyBytes, (int) capacity, true, false, 0)
                          : -1;
        if (got <= 0)
        {
            XUtility::XwriteLogString (1, prefix + writeError);
            return false;
        }

        if (! XisReplyAcceptable (reply, (juce::uint32) got))
        {
            XUtility::XwriteLogString (1, prefix + "Error in message length:" + juce::String (reply.XreadMessageLength())
                                              + " Larger than available buffer:" + juce::String (capacity) + " Or wrong CRC code");
            return false;
        }

        const auto code = XHalvorinMessage::XgetResultCode (replyBytes, (juce::uint32) got);
        if (code == 0)
            return true;
        if (code != XRESULT_DEVICE_BUSY)
        {
            XUtility::XwriteLogString (1, prefix + "Error in reply result code :" + juce::String ((int) code));
            return false;
        }
        // Only a busy answer gets this far. Attempt 0 goes on to the pause and sends the same
        // frame again; attempt 1 gives up, so at most two sends are made.
        if (attempt > 0)
        {
            XUtility::XwriteLogString (2, prefix + "Failed after all retry");
            return false;
        }
        XUtility::XwriteLogString (2, prefix + "Device Busy waiting to retry");
        XClock::XsleepMs (XBUSY_RETRY_MS);
    }
}

bool XHalvorinService::xtcpSendCommandAndGetReply (const XDeviceID* device, XHalvorinMessage& request, XHalvorinMessage& reply)
{
    const juce::String prefix ("XHalvorinService->xtcpSendCommandAndGetReply: ");
    if (device == nullptr)
    {
        XUtility::XwriteLogString (1, prefix + "Null device to send to! Operation aborted!");
        return false;
    }
    juce::uint32 length = 0;
    if (! xcompleteTCPHeader (*device, request, false, length))
    {
        XUtility::XwriteLogString (1, prefix + "Outgoing message length too large");
        return false;
    }
    juce::uint32 size = 0;
    return xexchange (prefix, *device, request.XgetBuffer (size), length, reply,
                      "Error writing TCP message to remote. Checking whether need to retry...");
}

bool XHalvorinService::xtcpSendExtendedMessageCommandAndGetReply (const XDeviceID* device, XHalvorinMessage& request,
                                                                  XHalvorinMessage& reply)
{
    const juce::String prefix ("XHalvorinService->xtcpSendExtendedMessageCommandAndGetReply: ");
    if (device == nullptr)
    {
        XUtility::XwriteLogString (1, prefix + "Null device to send to! Operation aborted!");
        return false;
    }
    juce::uint32 length = 0;
    if (! xcompleteTCPHeader (*device, request, true, length))
    {
        XUtility::XwriteLogString (1, prefix + "Outgoing message length too large");
        return false;
    }
    juce::uint32 size = 0;
    return xexchange (prefix, *device, request.XgetBuffer (size), length, reply,
                      "Error writing TCP message to remote. Checking whether need to retry...");
}

// For callers that need only success or failure: the reply is local, is checked like any other and
// then dropped, so a device error code still gives false.
bool XHalvorinService::xtcpSendCommand (const XDeviceID* device, XHalvorinMessage& request)
{
    const juce::String prefix ("XHalvorinService->xtcpSendCommand: ");
    if (device == nullptr)
    {
        XUtility::XwriteLogString (1, prefix + "Null device to send to! Operation aborted!");
        return false;
    }
    XHalvorinCPUCommandMessage reply;
    juce::uint16 offset = 0;
    reply.XinitializeMessage (offset, nullptr, 0);

    // A request that cannot be completed is not sent.
    juce::uint32 length = 0;
    if (! xcompleteTCPHeader (*device, request, false, length))
    {
        XUtility::XwriteLogString (1, prefix + "Error writing TCP message to remote");
        return false;
    }
    juce::uint32 size = 0;
    return xexchange (prefix, *device, request.XgetBuffer (size), length, reply, "Error writing TCP message to remote");
}

bool XHalvorinService::xtcpSendCommandWithNoReply (const XDeviceID* device, XHalvorinMessage& request)
{
    if (device == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinService->xtcpSendCommandWithNoReply: Null device to send to! Operation aborted!");
        return false;
    }
    juce::uint32 length = 0;
    const auto client = xtcpClient();
    bool sent = false;
    // The null test comes first, so without a client the request is left untouched. True means
    // only that the client reported the send as done: no result code is read, and a busy device is
    // neither noticed nor retried.
    if (client != nullptr && xcompleteTCPHeader (*device, request, false, length))
    {
        juce::uint32 size = 0;
        sent = client->XsendMessage (device->XgetIPAddressText(), endpoints.deviceTCPPort, true, request.XgetBuffer (size), (int) length);
    }
    if (! sent)
        XUtility::XwriteLog (1, "XHalvorinService->xtcpSendCommand: Error writing TCP message with NO reply to remote");
    return sent;
}

bool XHalvorinService::xtcpSendSimpleCPUActionCommandMessage (const XDeviceID* device, juce::uint16 command, juce::uint8 action)
{
    XHalvorinCPUActionMessage request;
    XHalvorinCPUCommandMessage reply;
    juce::uint16 offset = 0;
    request.XinitializeMessage (offset, nullptr, 0);
    reply.XinitializeMessage (offset, nullptr, 0);
    request.XloadCommand (command, 0, 0);
    request.XloadAction (action);
    // The client test only skips a pointless exchange; xexchange fetches the client again and
    // handles null itself. A failure past this test is logged twice, once with its cause and once
    // here with the command.
    if (xtcpClient() == nullptr || ! xtcpSendCommandAndGetReply (device, request, reply))
    {
        XUtility::XwriteLogString (1, "XHalvorinService->xtcpSendSimpleCPUActionCommandMessage: Error sending TCP action message to device! Command:"
                                          + hexCommandHalvorinServiceTCP (command));
        return false;
    }
    return true;
}

// The command number is fixed, and true means that the device answered with result code 0.
bool XHalvorinService::xtcpSendSimpleCPUCommandMessage (const XDeviceID* device)
{
    constexpr juce::uint16 command = XHalvorinCPUCommands::XPROXY_SIMPLE_COMMAND;
    XHalvorinCPUCommandMessage request;
    XHalvorinCPUCommandMessage reply;
    juce::uint16 offset = 0;
    request.XinitializeMessage (offset, nullptr, 0);
    reply.XinitializeMessage (offset, nullptr, 0);
    request.XloadCommand (command, 0, 0);
    if (xtcpClient() == nullptr || ! xtcpSendCommandAndGetReply (device, request, reply))
    {
        XUtility::XwriteLogString (1, "XHalvorinService->xtcpSendSimpleCPUCommandMessage: Error sending simple command request to device! Command:"
                                          + hexCommandHalvorinServiceTCP (command));
        return false;
    }
    return true;
}
