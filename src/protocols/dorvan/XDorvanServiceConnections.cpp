// The control and update connections of the current family's service: the
// basic exchanges, the update connection with its subscriptions, the frames
// that arrive unasked and the one-segment senders.
#include "protocols/dorvan/XDorvanService.h"
#include "core/util/XUtility.h"
#include "net/XTCPDorvanClient.h"
#include "protocols/dorvan/XDorvanBinaryMessage.h"
#include "protocols/dorvan/XDorvanServiceSegments.h"
#include "protocols/dorvan/XDorvanValueText.h"
#include "records/XDorvanDeviceID.h"

namespace S = XDorvanSegments;
using V = XDorvanVocabulary;

// The cast gives null both for a null pointer and for a device ID of some other type, so the one
// nullptr test in each sender covers both cases, although the log line speaks only of a null
// device. The result points at the caller's own object and must not outlive it.
const XDorvanDeviceID* XDorvanService::xasDorvan (const XDeviceID* device)
{
    return dynamic_cast<const XDorvanDeviceID*> (device);
}

// Succeeds only when the client returns a positive count and the reply's command is XCMD_OK, so
// any other answer from the device counts as a failed send. replyLength is written on success
// alone; after false it still holds the caller's old value.
bool XDorvanService::xtcpSendControlCommandAndGetReply (const XDeviceID* device, XDorvanMessage& message,
                                                        juce::MemoryBlock& reply, int& replyLength)
{
    const auto* d = xasDorvan (device);
    if (d == nullptr)
    {
        XUtility::XwriteLog (1, "XDorvanService::xtcpSendControlCommandAndGetReply: Null device to send to! Operation aborted!");
        return false;
    }

    if (controlClient != nullptr)
    {
        int length = 0;
        const char* frame = message.XgetMessageBuffer (length);
        int got = 0;
        const int n = controlClient->XsendMessageAndGetReply ((juce::int64) d->XgetDeviceID(), d->XgetIPAddressText(),
                                                             (int) d->XgetControlPort(), frame, length, reply, got);
        // The count is tested first, so the reply block is read only after an exchange that
        // brought something back.
        if (n > 0 && XDorvanMessage::XextractMessageCommand (reply.getData(), got) == V::XCMD_OK)
        {
            replyLength = n;
            return true;
        }
    }
    XUtility::XwriteLog (1, "XDorvanService->xtcpSendControlCommandAndGetReply: Error writing TCP message to remote. Checking whether need to retry...");
    return false;
}

// True means that the client accepted the frame, not that the device acted on it. Callers that
// need the device's consent must use the variant that waits for a reply.
bool XDorvanService::xtcpSendControlCommandNoReply (const XDeviceID* device, XDorvanMessage& message)
{
    const auto* d = xasDorvan (device);
    if (d == nullptr)
    {
        XUtility::XwriteLog (1, "XDorvanService::xtcpSendControlCommandNoReply: Null device to send to! Operation aborted!");
        return false;
    }
    int length = 0;
    const char* frame = message.XgetMessageBuffer (length);
    // A missing client and a refused send share one log line and one result, and the short circuit
    // keeps the null pointer from being used.
    if (controlClient == nullptr
        || ! controlClient->XsendMessage ((juce::int64) d->XgetDeviceID(), d->XgetIPAddressText(), (int) d->XgetControlPort(),
                                          false, frame, length))
    {
        XUtility::XwriteLog (1, "XDorvanService->xtcpSendControlCommandNoReply: Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }
    return true;
}

// Sends over the update connection rather than the control connection and waits for no reply. A
// device ID of 0 is refused here, a test the two control senders do not make.
bool XDorvanService::xtcpSendAysncCommand (const XDeviceID* device, XDorvanMessage& message)
{
    const auto* d = xasDorvan (device);
    if (d == nullptr)
    {
        XUtility::XwriteLog (1, "XDorvanService::xtcpSendAysncCommand: Null device to send to! Operation aborted!");
        return false;
    }
    const char* const failure = "XDorvanService::xtcpSendAysncCommand: Error writing TCP async message to remote, null connection or ID";
    if (updateClient == nullptr || d->XgetDeviceID() == 0)
    {
        XUtility::XwriteLog (1, failure);
        return false;
    }

    // Runs before the send so that a device without an update connection gets its subscriptions
    // first and this message second. The result is ignored on purpose: false also stands for a
    // connection that already exists, and the send below reports its own failure.
    xcheckAndCreateUpdateTCPConnection (d->XgetDeviceID(), d->XgetIPAddressText(), (int) d->XgetUpdatePort());
    int length = 0;
    const char* frame = message.XgetMessageBuffer (length);
    if (! updateClient->XsendMessage ((juce::int64) d->XgetDeviceID(), d->XgetIPAddressText(), (int) d->XgetUpdatePort(),
                                      false, frame, length))
    {
        XUtility::XwriteLog (1, failure);
        return false;
    }
    return true;
}

// Returns true only when a connection had to be set up. False covers a null client, ID 0, a failed
// keep-alive and also the ordinary case of an existing connection, so callers cannot read it as an
// error.
bool XDorvanService::xcheckAndCreateUpdateTCPConnection (juce::uint64 id, const juce::String& ip, int updatePort)
{
    if (updateClient == nullptr || id == 0)
    {
        XUtility::XwriteLog (1, "XDorvanService::xcheckAndCreateUpdateTCPConnection: Error writing TCP async message to remote, null connection or ID");
        return false;
    }
    // An existing connection is left as it is, so subscriptions added by listeners since it was
    // set up are not sent from here.
    if (updateClient->XlookupConnection ((juce::int64) id, ip, updatePort))
        return false;

    juce::StringArray paths;
    // Every DSP listener is asked for its paths for this device, and all of them share one array.
    // Nothing here removes a path that two listeners both report.
    for (auto* l : xdspListeners())
        l->XgetDSPSubscriptions (id, paths);

    // Without any path there is no subscription to send, so the shared keep-alive frame goes out
    // in its place and its success decides the result.
    if (paths.isEmpty())
    {
        int length = 0;
        const char* keepAlive = keepAliveMessage.XgetMessageBuffer (length);
        if (! updateClient->XsendMessage ((juce::int64) id, ip, updatePort, false, keepAlive, length))
        {
            XUtility::XwriteLog (1, "XDorvanService::xcheckAndCreateUpdateTCPConnection: Error connectin update TCP connection");
            return false;
        }
        return true;
    }

    // All paths travel in a single frame, one segment each with an empty value: three paths give
    // one subscribe message with three segments.
    XDorvanNumericMessage subscribe;
    subscribe.XinitializeMessage (V::XCMD_SUBSCRIBE);
    for (auto& path : paths)
        subscribe.XaddSegment (V::XCMD_SUBSCRIBE, path, juce::String());
    int length = 0;
    const char* frame = subscribe.XgetMessageBuffer (length);
    // The subscriptions go through the client's startup call, not the plain send used for the
    // keep-alive. A failure is logged but the method still returns true, because it did go through
    // the setup.
    if (! updateClient->XsendStartupMessage ((juce::int64) id, ip, updatePort, frame, length))
        XUtility::XwriteLog (1, "XDorvanService::xcheckAndCreateUpdateTCPConnection: Error sending initial startup subscription message");
    return true;
}

// False means only a null client or ID 0. Having no connection or no paths counts as done, and a
// failed send is just logged. The connection itself is not closed here.
bool XDorvanService::xunscribeAllforUpdateTCPConnection (juce::uint64 id, const juce::String& ip, int updatePort)
{
    if (updateClient == nullptr || id == 0)
    {
        XUtility::XwriteLog (1, "XDorvanService::xunscribeAllforUpdateTCPConnection: Error writing TCP async message to remote, null connection or ID");
        return false;
    }
    // Looked up first so that no unsubscribe frame is sent for a device that has no update
    // connection.
    if (! updateClient->XlookupConnection ((juce::int64) id, ip, updatePort))
        return true;

    // The paths are collected afresh rather than remembered from the subscribe step, so listeners
    // must still report them when this runs. A path dropped beforehand gets no unsubscribe
    // segment.
    juce::StringArray paths;
    for (auto* l : xdspListeners())
        l->XgetDSPSubscriptions (id, paths);
    if (paths.isEmpty())
        return true;

    XDorvanNumericMessage unsubscribe;
    unsubscribe.XinitializeMessage (V::XCMD_UNSUBSCRIBE);
    for (auto& path : paths)
        unsubscribe.XaddSegment (V::XCMD_UNSUBSCRIBE, path, juce::String());
    int length = 0;
    const char* frame = unsubscribe.XgetMessageBuffer (length);
    if (! updateClient->XsendMessage ((juce::int64) id, ip, updatePort, false, frame, length))
        XUtility::XwriteLog (1, "XDorvanService::xunscribeAllforUpdateTCPConnection: Error sending unsubscribe all message");
    return true;
}

// Sorts an incoming frame by its command: a keep-alive may set up the update connection and passes
// on the status, the two update commands feed the listeners, and anything else is logged and
// dropped.
void XDorvanService::XdorvanMessageHandler (juce::int64 deviceID, const juce::String& host, int port,
                                            juce::MemoryBlock& data, int length)
{
    // Zero is treated as a frame without a valid command, which is why it is tested before a
    // message object is made.
    const int command = XDorvanMessage::XextractMessageCommand (data.getData(), length);
    if (command == 0)
    {
        XUtility::XwriteLog (1, "XDorvanService->XdorvanMessageHandler: Invalid command. Skipping message");
        return;
    }

    const auto id = (juce::uint64) deviceID;
    // The message object is made to match the command, so one loop below can read the segments of
    // both the numeric and the string update.
    auto message = xcreateMessage (command);
    const char* name = nullptr;
    const char* value = nullptr;
    int nameLength = 0, valueLength = 0;

    if (command == V::XCMD_KEEP_ALIVE)
    {
        // A keep-alive counts only when the port passed in is the configured keep-alive port;
        // others are dropped without a log line.
        if (port != endpoints.keepAlivePort || ! message->XinterpretMessageBuffer (data.getData(), length))
            return;
        int updatePort = 0;
        juce::int32 status = 0;
        bool statusSeen = false;
        while (message->XinterpretNextSegment (name, nameLength, value, valueLength))
        {
            // The port segment must precede the status segment, since the status branch uses
            // updatePort at once. Until the port has been read it is 0.
            if (S::is (name, nameLength, S::updatePort))
                updatePort = XDorvanValueText::XtoNumber (value, valueLength);
            else if (S::is (name, nameLength, S::status))
            {
                status = XDorvanValueText::XtoNumber (value, valueLength);
                // A status segment without a value does not count as seen, so listeners are not
                // handed a status the device did not give.
                if (value != nullptr)
                    statusSeen = true;
                // This runs for each keep-alive with a status. While the connection exists the
                // lookup ends the call early; once the lookup no longer finds it, the next
                // keep-alive sets it up again with the current subscriptions.
                if ((status & XSTATUS_NO_UPDATE_BIT) == 0 && id != XNO_UPDATE_CHECK_ID)
                    xcheckAndCreateUpdateTCPConnection (id, host, updatePort);
            }
        }
        // Listeners are told after the whole frame has been read, so they get one call per frame,
        // with the last status if it held several.
        if (statusSeen)
        {
            // The list is copied into a local before the loop, so a callback that adds or removes
            // listeners does not change the size being walked. The walk goes from the last entry
            // to the first.
            const auto listeners = xdeviceListeners();
            for (int i = listeners.size(); --i >= 0;)
                listeners.getUnchecked (i)->XDeviceStatusReceived (id, status);
        }
        return;
    }

    if (command == V::XCMD_UPDATE || command == V::XCMD_UPDATE_STR)
    {
        if (! message->XinterpretMessageBuffer (data.getData(), length))
            return;
        const auto deviceListenerList = xdeviceListeners();
        // Device listeners hear once per frame that an update came, before any value is handed out
        // and even if the frame holds no segment.
        for (int i = deviceListenerList.size(); --i >= 0;)
            deviceListenerList.getUnchecked (i)->XDeviceUpdateReceived (id);
        const auto dsp = xdspListeners();
        while (message->XinterpretNextSegment (name, nameLength, value, valueLength))
        {
            // The hash and the text are worked out once per segment and then given to every DSP
            // listener, which sees the hash and not the path. Three segments and two listeners
            // make six calls.
            const auto hash = XDorvanVocabulary::XhashName (name, nameLength);
            const auto text = XDorvanValueText::XtoText (value, valueLength);
            for (int i = dsp.size(); --i >= 0;)
                dsp.getUnchecked (i)->XDSPValueUpdateReceived (id, hash, text);
        }
        return;
    }

    XUtility::XwriteLogString (1, "XDorvanService->XdorvanMessageHandler: Error Invalid message command detected. Command:" + juce::String (command));
}

// --- one-segment senders ------------------------------------------------------------------------------

bool XDorvanService::xsendOneSegment (const char* sender, const XDeviceID* device, XDorvanMessage& message,
                                      bool added, bool withReply)
{
    const juce::String failure = juce::String ("XDorvanService->") + sender + ": Error sending message";
    // The caller passes in whether building the message worked, so a message that could not be
    // built is logged and reported here and nothing is sent.
    if (! added)
    {
        XUtility::XwriteLogString (1, failure);
        return false;
    }
    bool ok = false;
    if (withReply)
    {
        // The reply lives only for this call. Its content is dropped, and the caller learns just
        // whether the device answered XCMD_OK.
        juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
        int replyLength = 0;
        ok = xtcpSendControlCommandAndGetReply (device, message, reply, replyLength);
    }
    else
    {
        ok = xtcpSendControlCommandNoReply (device, message);
    }
    // Adds the name of the public sender to the log; the method called above has already logged
    // its own line.
    if (! ok)
        XUtility::XwriteLogString (1, failure);
    return ok;
}

// XaddSegment returns a positive count on success, and the short circuit keeps a segment from
// being added to a message that failed to initialise.
bool XDorvanService::XsendTCPCommand (const XDeviceID* device, const juce::String& name, const juce::String& value)
{
    XDorvanNumericMessage m;
    const bool added = m.XinitializeMessage (V::XCMD_SET) && m.XaddSegment (V::XCMD_SET, name, value) > 0;
    return xsendOneSegment ("XsendTCPCommand", device, m, added, true);
}

// Builds the same message as XsendTCPCommand but returns once the client has taken the frame, so a
// refusal by the device goes unnoticed.
bool XDorvanService::XsendTCPCommandNoReply (const XDeviceID* device, const juce::String& name, const juce::String& value)
{
    XDorvanNumericMessage m;
    const bool added = m.XinitializeMessage (V::XCMD_SET) && m.XaddSegment (V::XCMD_SET, name, value) > 0;
    return xsendOneSegment ("XsendTCPCommandNoReply", device, m, added, false);
}

// The command is the caller's choice and goes into both the message and its segment; the TCP test,
// for one, sends XCMD_RUN through here.
bool XDorvanService::XsendTCPStringCommand (const XDeviceID* device, int command, const juce::String& name, const juce::String& value)
{
    XDorvanStringMessage m;
    const bool added = m.XinitializeMessage (command) && m.XaddSegment (command, name, value) > 0;
    return xsendOneSegment ("XsendTCPStringCommand", device, m, added, true);
}

bool XDorvanService::XsendTCPStringCommandNoReply (const XDeviceID* device, int command, const juce::String& name, const juce::String& value)
{
    XDorvanStringMessage m;
    const bool added = m.XinitializeMessage (command) && m.XaddSegment (command, name, value) > 0;
    return xsendOneSegment ("XsendTCPStringCommandNoReply", device, m, added, false);
}

// Puts all pairs into one frame, so the device gets one request and gives one answer for the whole
// set. When the arrays differ in length, the surplus entries of the longer one are ignored.
bool XDorvanService::XsendTCPMultiSegmentStringCommand (const XDeviceID* device, const juce::StringArray& names,
                                                        const juce::StringArray& values)
{
    XDorvanStringMessage m;
    bool added = m.XinitializeMessage (V::XCMD_SET_STR);
    const int pairs = juce::jmin (names.size(), values.size());
    // XaddSegment returns the running number of segments, so the third pair (i = 2) must give 3.
    // Any other result stops the loop, and then nothing is sent, not even the pairs already added.
    for (int i = 0; added && i < pairs; ++i)
        added = m.XaddSegment (V::XCMD_SET_STR, names[i], values[i]) == i + 1;
    // An empty list would otherwise pass as a built message, so it is turned into a failure here.
    return xsendOneSegment ("XsendTCPMultiSegmentStringCommand", device, m, added && pairs > 0, true);
}

bool XDorvanService::XsendTCPBinaryCommand (const XDeviceID* device, int command, const juce::String& name,
                                            const void* bytes, int length)
{
    XDorvanBinaryMessage m;
    const bool added = m.XinitializeMessage (command) && m.XaddSegment (command, name, bytes, length) > 0;
    return xsendOneSegment ("XsendTCPBinaryCommand", device, m, added, true);
}

// Takes no command, unlike the variant with a reply: the message is always an XCMD_UPLOAD.
bool XDorvanService::XsendTCPBinaryCommandNoReply (const XDeviceID* device, const juce::String& name,
                                                   const void* bytes, int length)
{
    XDorvanBinaryMessage m;
    const bool added = m.XinitializeMessage (V::XCMD_UPLOAD) && m.XaddSegment (V::XCMD_UPLOAD, name, bytes, length) > 0;
    return xsendOneSegment ("XsendTCPBinaryCommandNoReply", device, m, added, false);
}
