// Parameter subscriptions, single reads and writes, and the multiple reads of
// the periodic sync of the current family's service.
#include "protocols/dorvan/XDorvanService.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XTCPDorvanClient.h"
#include "protocols/dorvan/XDorvanValueText.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDorvanDeviceID.h"

using V = XDorvanVocabulary;

namespace
{
    // Gives an empty text for null or for another kind of parameter. The path is brought up to
    // date before it is read, so the request uses the current target and not an earlier one.
    juce::String pathOf (XDSPParameterID* parameter)
    {
        auto* id = dynamic_cast<XDSPBernowParameterID*> (parameter);
        if (id == nullptr)
            return {};
        id->XupdateTargetPath();
        return id->XgetTargetPath();
    }

    // The frame without ESC and CR, each byte one character.
    juce::String frameText (const XDorvanMessage& m)
    {
        // The first and last bytes are left out: a frame of 12 bytes gives the 10 characters from
        // index 1 to 10. A frame of two bytes or fewer has nothing between them and gives an empty
        // text.
        int length = 0;
        const char* frame = m.XgetMessageBuffer (length);
        if (frame == nullptr || length <= 2)
            return {};
        return XDorvanValueText::XtoText (frame + 1, length - 2);
    }
}

// The common round trip for reads. It succeeds only if the client returns a positive number, the
// reply is not empty and its command is XCMD_OK. replyLength is set to 0 first, so it is defined
// even without a control client. The reply block belongs to the caller, who still has to parse it.
bool XDorvanService::xexchange (const XDorvanDeviceID& device, XDorvanMessage& message, juce::MemoryBlock& reply, int& replyLength)
{
    replyLength = 0;
    if (controlClient == nullptr)
        return false;
    int length = 0;
    const char* frame = message.XgetMessageBuffer (length);
    const int n = controlClient->XsendMessageAndGetReply ((juce::int64) device.XgetDeviceID(), device.XgetIPAddressText(),
                                                         (int) device.XgetControlPort(), frame, length, reply, replyLength);
    return n > 0 && replyLength > 0 && XDorvanMessage::XextractMessageCommand (reply.getData(), replyLength) == V::XCMD_OK;
}

// Makes one call per segment and listener. The path is passed as a hash, so listeners have to find
// their parameter by the same hash of its path. Numeric values are also passed as text.
void XDorvanService::xreportValues (juce::uint64 id, XDorvanMessage& reply)
{
    const auto listeners = xdspListeners();
    const char* name = nullptr;
    const char* value = nullptr;
    int nameLength = 0, valueLength = 0;
    while (reply.XinterpretNextSegment (name, nameLength, value, valueLength))
    {
        const auto hash = XDorvanVocabulary::XhashName (name, nameLength);
        const auto text = XDorvanValueText::XtoText (value, valueLength);
        for (int i = listeners.size(); --i >= 0;)
            listeners.getUnchecked (i)->XDSPValueUpdateReceived (id, hash, text);
    }
}

// --- subscriptions --------------------------------------------------------------------------------

bool XDorvanService::xsendSubscription (const char* operation, int command, const XDeviceID* device,
                                        const juce::Array<const juce::String*>& paths)
{
    // Checks the device and then the list before building anything, and uses operation only to
    // name the public method in the log. All paths go into a single message, and no reply is read
    // here, so true does not show that the device accepted the subscription.
    if (xasDorvan (device) == nullptr)
    {
        XUtility::XwriteLogString (1, juce::String ("XDorvanService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }
    if (paths.isEmpty())
    {
        XUtility::XwriteLogString (1, juce::String ("XDorvanService::") + operation + ": empty subscription list! Operation aborted!");
        return false;
    }
    XDorvanNumericMessage message;
    message.XinitializeMessage (command);
    // A null entry becomes a segment with an empty name instead of being dereferenced. The paths
    // carry no value, as only their names matter.
    for (auto* path : paths)
        message.XaddSegment (command, path != nullptr ? *path : juce::String(), juce::String());
    return xtcpSendAysncCommand (device, message);
}

bool XDorvanService::XsendDSPSubscriptionMessage (const XDeviceID* device, const juce::Array<const juce::String*>& paths)
{
    return xsendSubscription ("XsendDSPSubscriptionMessage", V::XCMD_SUBSCRIBE, device, paths);
}

// Differs from subscribing only in the command. An empty list is an error here as well and returns
// false.
bool XDorvanService::XsendDSPUnsubscriptionMessage (const XDeviceID* device, const juce::Array<const juce::String*>& paths)
{
    return xsendSubscription ("XsendDSPUnsubscriptionMessage", V::XCMD_UNSUBSCRIBE, device, paths);
}

// --- single reads and writes -----------------------------------------------------------------------

bool XDorvanService::xreadOne (const char* operation, bool text, const XDeviceID* device, const juce::String& path,
                               juce::int64 pathHash, juce::String& textValue, juce::int32& numberValue)
{
    // Serves text and numeric reads. The text flag selects the command, the message class for the
    // request and for the reply, and the output to fill. The other output is left alone, and when
    // the result is false neither is changed.
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    std::unique_ptr<XDorvanMessage> request;
    if (text)
        request = std::make_unique<XDorvanStringMessage>();
    else
        request = std::make_unique<XDorvanNumericMessage>();
    const int command = text ? V::XCMD_GET_STR : V::XCMD_GET;
    request->XinitializeMessage (command);
    request->XaddSegment (command, path, juce::String());

    // The request is built before this check, but nothing is sent until the device is known to be
    // usable.
    const auto* d = xasDorvan (device);
    if (d == nullptr)
    {
        XUtility::XwriteLogString (1, juce::String ("XDorvanService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }

    int replyLength = 0;
    if (! xexchange (*d, *request, reply, replyLength))
    {
        XUtility::XwriteLogString (1, juce::String ("XDorvanService->") + operation + ": Error sending message");
        return false;
    }

    std::unique_ptr<XDorvanMessage> parsed;
    if (text)
        parsed = std::make_unique<XDorvanStringMessage>();
    else
        parsed = std::make_unique<XDorvanNumericMessage>();
    if (! parsed->XinterpretMessageBuffer (reply.getData(), replyLength))
        return false;

    const char* name = nullptr;
    const char* value = nullptr;
    int nameLength = 0, valueLength = 0;
    // Only the first segment is looked at, since the request named just one path.
    if (! parsed->XinterpretNextSegment (name, nameLength, value, valueLength))
        return false;
    // The reply has to be about the path that was asked for. The caller must therefore pass the
    // hash belonging to that path; a different one makes the read fail without a log entry, even
    // though the device answered.
    juce::int64 hash = 0;
    XDorvanMessage::XdetermineTargetID (name, nameLength, hash);
    if (hash != pathHash)
        return false;

    if (text)
        textValue = XDorvanValueText::XtoText (value, valueLength);
    else
        numberValue = XDorvanValueText::XtoNumber (value, valueLength);
    return true;
}

// The numeric output that xreadOne also requires is given a local variable and dropped.
bool XDorvanService::XsendCTLRead (const XDeviceID* device, const juce::String& path, juce::int64 pathHash, juce::String& value)
{
    juce::int32 unused = 0;
    return xreadOne ("XsendCTLRead", true, device, path, pathHash, value, unused);
}

// Reads a number with XCMD_GET, where XsendCTLRead reads text with XCMD_GET_STR. value keeps its
// former contents on failure, so callers have to test the result.
bool XDorvanService::XsendDSPRead (const XDeviceID* device, const juce::String& path, juce::int64 pathHash, juce::int32& value)
{
    juce::String unused;
    return xreadOne ("XsendDSPRead", false, device, path, pathHash, unused, value);
}

bool XDorvanService::XsendCTLWrite (const XDeviceID* device, const juce::String& path, const juce::String& value)
{
    return XsendTCPStringCommand (device, V::XCMD_SET_STR, path, value);
}

// The number is sent as decimal text, for example -5 as "-5".
bool XDorvanService::XsendDSPWrite (const XDeviceID* device, const juce::String& path, juce::int32 value)
{
    return XsendTCPCommand (device, path, juce::String (value));
}

// Sends nothing: it builds the same kind of frame as a numeric read and returns its text without
// the first and last byte.
void XDorvanService::XgenerateDSPReadMessage (const juce::String& path, juce::String& text)
{
    XDorvanNumericMessage m;
    m.XinitializeMessage (V::XCMD_GET);
    m.XaddSegment (V::XCMD_GET, path, juce::String());
    text = frameText (m);
}

// Does the same for a write, with the value in decimal text behind the path. No device is
// involved.
void XDorvanService::XgenerateDSPWriteMessage (const juce::String& path, juce::int32 value, juce::String& text)
{
    XDorvanNumericMessage m;
    m.XinitializeMessage (V::XCMD_SET);
    m.XaddSegment (V::XCMD_SET, path, juce::String (value));
    text = frameText (m);
}

// --- multiple reads ---------------------------------------------------------------------------------

bool XDorvanService::XsendDeviceCTLMultipleRead (const XDeviceID* device, const juce::Array<XDSPParameterID*>& parameters)
{
    // Asks for all parameters in one request, without the batches of the DSP variant. The values
    // are not returned but go to the DSP listeners through xreportValues. An empty list is a
    // success even with a null device, because it is tested first.
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    if (parameters.isEmpty())
        return true;

    XDorvanStringMessage request;
    request.XinitializeMessage (V::XCMD_GET_STR);
    // Parameters of another kind are skipped silently, so pathOf does not add an empty path here.
    for (auto* p : parameters)
        if (dynamic_cast<XDSPBernowParameterID*> (p) != nullptr)
            request.XaddSegment (V::XCMD_GET_STR, pathOf (p), juce::String());

    const auto* d = xasDorvan (device);
    if (d == nullptr)
    {
        XUtility::XwriteLog (1, "XDorvanService::XsendDeviceCTLMultipleRead: Null device to send to! Operation aborted!");
        return false;
    }
    int replyLength = 0;
    if (! xexchange (*d, request, reply, replyLength))
    {
        XUtility::XwriteLog (1, "XDorvanService->XsendDeviceCTLMultipleRead: Error sending message");
        return false;
    }
    XDorvanStringMessage parsed;
    if (! parsed.XinterpretMessageBuffer (reply.getData(), replyLength))
        return false;
    xreportValues (d->XgetDeviceID(), parsed);
    return true;
}

// Reads the parameters in batches of at most XDSP_READ_BATCH, one exchange after another. Each
// batch is reported as soon as it arrives, so when a later one fails the listeners have already
// received the earlier values although the result is false.
bool XDorvanService::XsendDeviceDSPMultipleRead (const XDeviceID* device, const juce::Array<XDSPParameterID*>& parameters)
{
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    if (parameters.isEmpty())
        return true;

    XUtility::XwriteLogString (1, "XDorvanService::XsendDeviceDSPMultipleRead: ************ Using DSP Periodic Sync ************ Trying to sync number of parameters : "
                                      + juce::String (parameters.size()));
    const auto* d = xasDorvan (device);
    if (d == nullptr)
    {
        XUtility::XwriteLog (1, "XDorvanService::XsendDeviceDSPMultipleRead: Null device to send to! Operation aborted!");
        return false;
    }

    // Keeps its value from batch to batch. If a batch held 10, a list of 25 would be read up to
    // 10, then 20, then 25. The list is not empty at this point, so the first batch covers at
    // least one entry.
    int position = 0;
    for (;;)
    {
        // Created anew in each round, so a batch does not repeat the segments of the one before.
        XDorvanNumericMessage request;
        request.XinitializeMessage (V::XCMD_GET);
        const int end = juce::jmin (parameters.size(), position + XDSP_READ_BATCH);
        // position also moves past parameters that are skipped. This guarantees that the outer
        // loop ends, and it means a batch may hold fewer segments than entries it covers.
        for (; position < end; ++position)
            if (dynamic_cast<XDSPBernowParameterID*> (parameters.getUnchecked (position)) != nullptr)
                request.XaddSegment (V::XCMD_GET, pathOf (parameters.getUnchecked (position)), juce::String());

        int replyLength = 0;
        if (! xexchange (*d, request, reply, replyLength))
        {
            XUtility::XwriteLog (1, "XDorvanService->XsendDeviceDSPMultipleRead: Error sending message");
            return false;
        }
        XDorvanNumericMessage parsed;
        if (! parsed.XinterpretMessageBuffer (reply.getData(), replyLength))
            return false;
        xreportValues (d->XgetDeviceID(), parsed);
        // The end of the list is tested only after this pause, so it follows the last batch too
        // and adds to the time the caller waits.
        XClock::XsleepMs (XDSP_BATCH_PAUSE_MS);

        if (position >= parameters.size())
            return true;
    }
}
