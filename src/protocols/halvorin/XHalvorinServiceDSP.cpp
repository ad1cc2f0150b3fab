/*
 * Exchanges DSP parameter values with a device over the service's TCP client. The send commands
 * fill a request and a reply message on the stack, hand both to xtcpSendCommandAndGetReply and log
 * a failed exchange. Values read back go through xreportDSPValue to the DSP listeners, on the
 * calling thread and before the command returns. The two XobtainDSP methods build the same kind of
 * request but turn its frame into text instead of sending it.
 */
#include "protocols/halvorin/XHalvorinService.h"
#include "core/util/XUtility.h"
#include "protocols/halvorin/XHalvorinDSPMessages.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDeviceID.h"

// The DSP commands of XHalvorinService: one parameter written or read, the
// text of a command, and many parameters read at once.

namespace
{
    template <typename Message>
    void initialize (Message& m)
    {
        juce::uint16 offset = 0;
        m.XinitializeMessage (offset, nullptr, 0);
    }

    // The frame of a TCP command to the device as "04 00 20 5b ... 05 ".
    juce::String commandText (const XDeviceID* device, XHalvorinMessage& message)
    {
        if (device == nullptr)
            return {};
        message.XloadMACAddresses (device->XgetMACAddress());
        message.XloadTransportType (XHalvorinMessage::XTRANSPORT_TCP);
        // Length and checksum come last, once the payload, addresses and transport are loaded; a
        // result of 0 is taken as failure and gives an empty text.
        if (message.XupdateMessageLengthAndCRC() == 0)
            return {};
        juce::uint32 size = 0;
        const auto* bytes = message.XgetMessageBuffer (size);
        juce::String text;
        // A byte takes two hex digits and a space, so a 20-byte frame fills 60 characters.
        text.preallocateBytes (size * 3);
        for (juce::uint32 i = 0; i < size; ++i)
            text << juce::String::toHexString (bytes[i]).paddedLeft ('0', 2) << " ";
        return text;
    }
}

void XHalvorinService::xreportDSPValue (juce::uint64 deviceId, XDSPParameterID* parameterId, juce::int32 value)
{
    // The loop walks a local copy of the list. Some callers pass the address of a local id, so a
    // listener must copy what it wants to keep.
    const auto listeners = xdspListeners();
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->XDSPHalvorinDataUpdated (deviceId, parameterId, value);
}

bool XHalvorinService::XsendDSPWriteCommand (const XDeviceID* device, const XDSPParameterID* parameterId, juce::int32 value)
{
    XHalvorinDSPWriteMessage request;
    XHalvorinDSPMessage reply;
    initialize (request);
    initialize (reply);
    if (parameterId != nullptr)
        request.XloadParameterValue (parameterId, value);
    // The arrival of a reply is what counts; its content is not decoded here.
    if (device != nullptr && xtcpClient() != nullptr && xtcpSendCommandAndGetReply (device, request, reply))
        return true;
    XUtility::XwriteLog (1, "XHalvorinService->XsendDSPWriteCommand: Error sending DSP write command. Send Aborted!");
    return false;
}

bool XHalvorinService::XsendDSPReadCommand (const XDeviceID* device, XDSPParameterID* parameterId, juce::int32& value)
{
    XHalvorinDSPReadMessage request;
    // The answer to a read carries an address with its value, which is the layout of a write
    // message.
    XHalvorinDSPWriteMessage reply;
    initialize (request);
    initialize (reply);
    if (parameterId != nullptr)
        request.XloadParameterID (parameterId);
    if (device == nullptr || xtcpClient() == nullptr || ! xtcpSendCommandAndGetReply (device, request, reply))
    {
        XUtility::XwriteLog (1, "XHalvorinService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!");
        return false;
    }
    // Without a parameter id there is nothing to decode into or to report.
    if (parameterId != nullptr)
    {
        reply.XreadParameterValue (parameterId, value);
        xreportDSPValue (device->XgetDeviceID(), parameterId, value);
    }
    return true;
}

void XHalvorinService::XobtainDSPReadCommandString (const XDeviceID* device, const XDSPParameterID* parameterId, juce::String& text)
{
    XHalvorinDSPReadMessage request;
    initialize (request);
    if (parameterId != nullptr)
        request.XloadParameterID (parameterId);
    text = commandText (device, request);
}

void XHalvorinService::XobtainDSPWriteCommandString (const XDeviceID* device, const XDSPParameterID* parameterId,
                                                     juce::int32 value, juce::String& text)
{
    XHalvorinDSPWriteMessage request;
    initialize (request);
    if (parameterId != nullptr)
        request.XloadParameterValue (parameterId, value);
    text = commandText (device, request);
}

bool XHalvorinService::XsendDSPReadCommand (const XDeviceID* device, const juce::Array<XDSPParameterID*>& parameters)
{
    if (parameters.isEmpty())
        return false;

    // This index runs on across the batches: with room for M entries and M + 3 matching ids, the
    // first request carries M and the second 3.
    int next = 0;
    while (next < parameters.size())
    {
        XHalvorinDSPMultiReadMessage request;
        XHalvorinDSPMultiWriteMessage reply;
        initialize (request);
        initialize (reply);

        int count = 0;
        // Ids of another kind, and null pointers, fail the cast and take no entry, so the loaded
        // entries stay consecutive from 0.
        for (; next < parameters.size() && count < XHalvorinDSPMultiPayload::XMAX_ENTRIES; ++next)
            if (auto* id = dynamic_cast<XDSPBernowParameterID*> (parameters.getUnchecked (next)))
                request.XloadParameterID (count++, id);
        if (count == 0)
            break;                         // only other kinds were left

        request.XloadParameterCount ((juce::uint16) count);
        reply.XloadParameterCount ((juce::uint16) count);
        reply.XresizeMessageBuffer();

        // A failure ends the whole read, but values of earlier batches have already been reported.
        if (device == nullptr || xtcpClient() == nullptr || ! xtcpSendCommandAndGetReply (device, request, reply))
        {
            XUtility::XwriteLog (1, "XHalvorinService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!");
            return false;
        }
        // Neither the device's count nor its frame size is relied on alone: a count of 10 with 6
        // entries present decodes 6.
        const int returned = juce::jmin ((int) reply.XgetParameterCount(), reply.XgetNumEntriesPresent());
        for (int index = 0; index < returned; ++index)
        {
            XDSPBernowParameterID id;
            juce::int32 value = 0;
            reply.XreadParameterValue (index, &id, value);
            xreportDSPValue (device->XgetDeviceID(), &id, value);
        }
    }
    return true;
}
