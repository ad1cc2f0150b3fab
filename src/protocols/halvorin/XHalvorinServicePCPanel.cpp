/*
 * Answers the request frames of a peer. XtcpMessageHandler clamps the lengths to the blocks,
 * XhandleTCPFrame picks a handler by payload type, and that handler decodes the request, acts on
 * it or tells the listeners, and builds its reply in the caller's buffer. The length passed down
 * is N, two less than the frame's size, while replyLength goes in as the buffer's capacity and
 * comes out as the bytes to send. A receive slot keeps its file, stream and expected sequence
 * under its own lock, so connections can load different slots at once.
 */
#include "protocols/halvorin/XHalvorinService.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XNetworkConstants.h"
#include "core/util/XUtility.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "protocols/halvorin/XHalvorinCPUDataLoadMessages.h"
#include "protocols/halvorin/XHalvorinDSPMessages.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XHalvorinDeviceID.h"

// The PC-panel role of XHalvorinService: the device side of the older family's
// TCP protocol. Every request frame that a TCP server with the service as its
// listener reads comes to XtcpMessageHandler on that connection's processor
// thread and is answered with a reply frame, except for unknown payload types
// and commands.
//
// Peers load segmented transfers into six receive slots (temp files of the
// data folder) and whole files in one PC-data frame. Both are bounded by the
// endpoints' maximum sizes; a PC-data file is written beside its target and
// then renamed over it, so a failed load keeps the file that was there.

namespace
{
    using C = XHalvorinCPUCommands;

    constexpr int kSourceOffsetHalvorinServicePCPanel = 5;
    // Minimum sizes count the whole frame, so the handlers compare them with length + 2.
    constexpr int kMinFrameHalvorinServicePCPanel = XHalvorinMessage::XFRAME_OVERHEAD;
    // Frame sizes (N + 2) below which a request's message is not there.
    constexpr int kMinDSPWriteFrame = XHalvorinMessage::XFRAME_OVERHEAD + XDSP_ADDRESS_AND_VALUE_SIZE;
    constexpr int kMinDSPMultiFrameHalvorinServicePCPanel = XHalvorinMessage::XFRAME_OVERHEAD + 2;
    constexpr int kMinNameFrame = XHalvorinMessage::XFRAME_OVERHEAD + 38;
    constexpr int kMinActionFrame = XHalvorinMessage::XFRAME_OVERHEAD + 7;

    // Begin, segment and end command of each receive slot.
    struct SlotCommands
    {
        juce::uint16 begin, segment, end;
    };
    // Row order must follow the slot numbers: the row index found here is used for receiveSlots,
    // for XHALVORIN_RECEIVE_FILE_NAMES and in segmentMessage. A row out of place would put a
    // transfer into another slot's file.
    constexpr SlotCommands kSlotCommands[XHalvorinService::XNUM_RECEIVE_SLOTS] {
        { C::XNETLIST_LOAD_BEGIN, C::XNETLIST_LOAD_DATA, C::XNETLIST_LOAD_END },
        { C::XSCHEMATIC_LOAD_BEGIN, C::XSCHEMATIC_LOAD_DATA, C::XSCHEMATIC_LOAD_END },
        { C::XFIRMWARE_LOAD_BEGIN, C::XFIRMWARE_LOAD_DATA, C::XFIRMWARE_LOAD_END_PC_PANEL },
        { C::XPRESET_LOAD_BEGIN, C::XPRESET_LOAD_DATA, C::XPRESET_LOAD_END },
        { C::XFILE_LOAD_BEGIN, C::XFILE_LOAD_DATA, C::XFILE_LOAD_END },
        { C::XPANEL_MINI_LOAD_BEGIN, C::XPANEL_MINI_LOAD_DATA, C::XPANEL_MINI_LOAD_END },
    };

    // The slot and action of a command of the table; false for any other command.
    bool findBulkCommand (juce::uint16 command, int& slot, int& action)
    {
        // The first matching cell wins. XPRESET_LOAD_DATA matches nothing in rows 0 to 2 and then
        // the segment cell of row 3, giving slot 3 and XBULK_SEGMENT. When nothing matches, action
        // ends as -1 and slot is left as it was.
        for (int s = 0; s < XHalvorinService::XNUM_RECEIVE_SLOTS; ++s)
        {
            const auto& c = kSlotCommands[s];
            action = command == c.begin ? XHalvorinService::XBULK_BEGIN
                   : command == c.segment ? XHalvorinService::XBULK_SEGMENT
                   : command == c.end ? XHalvorinService::XBULK_END : -1;
            if (action >= 0)
            {
                slot = s;
                return true;
            }
        }
        return false;
    }

    // The segment message of the slot's kind.
    std::unique_ptr<XHalvorinCPUDataLoadMessage> segmentMessage (int slot)
    {
        // The default stands for the panel mini slot, so a new slot needs its own case or it would
        // be decoded as that kind.
        switch (slot)
        {
            case XHalvorinService::XSLOT_NETLIST:    return std::make_unique<XHalvorinCPUNetlistLoadMessage>();
            case XHalvorinService::XSLOT_SCHEMATIC:  return std::make_unique<XHalvorinCPUSchematicLoadMessage>();
            case XHalvorinService::XSLOT_FIRMWARE:   return std::make_unique<XHalvorinCPUFirmwareLoadMessage>();
            case XHalvorinService::XSLOT_PRESET:     return std::make_unique<XHalvorinCPUPresetLoadMessage>();
            case XHalvorinService::XSLOT_FILE:       return std::make_unique<XHalvorinCPUFileLoadMessage>();
            default:                                 return std::make_unique<XHalvorinCPUPanelMiniLoadMessage>();
        }
    }

    juce::String hexCommandHalvorinServicePCPanel (juce::uint16 command)
    {
        return juce::String::formatted ("0x%4x", (unsigned int) command);
    }

    void logDroppedHalvorinServicePCPanel (const char* what, int frameSize, int needed)
    {
        XUtility::XwriteLogString (4, juce::String ("XHalvorinService->XtcpMessageHandler: ") + what + " frame of "
                                          + juce::String (frameSize) + " bytes shorter than " + juce::String (needed)
                                          + ". Ignored.");
    }

    // A peer's text for a log line: control characters shown as "?".
    juce::String printable (const juce::String& text)
    {
        // Keeps a peer's text from breaking a log line: a newline inside a name becomes a question
        // mark, and the number of characters stays the same.
        juce::String result;
        for (auto c : text)
            result << (c < 0x20 || (c >= 0x7F && c < 0xA0) ? (juce::juce_wchar) '?' : c);
        return result;
    }

    // The data folder's path of a file; empty when there is no usable data folder.
    juce::String dataFolderPath (const juce::String& fileName)
    {
        // juce::File needs an absolute path, so a relative folder setting is treated like an unset
        // one.
        const auto folder = XSystemSettings::XgetSystemSettings().dataFolder.get();
        if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
            return {};
        return folder + "/" + fileName;
    }

    // Binds a message of the request over the frame's bytes (N + 2).
    void bindRequest (XHalvorinMessage& message, juce::uint8* data, int length)
    {
        juce::uint16 offset = 0;
        message.XinitializeMessage (offset, data, (juce::uint32) length + 2);
    }

    // Binds the reply message over the reply buffer with its capacity.
    void bindReply (XHalvorinMessage& message, juce::uint8* reply, int capacity)
    {
        // A negative capacity would turn into a huge unsigned size, -1 into 4294967295, so it is
        // raised to 0 first.
        juce::uint16 offset = 0;
        message.XinitializeMessage (offset, reply, (juce::uint32) juce::jmax (0, capacity));
    }

    // Completes a reply whose payload is loaded: result byte, destination the
    // request's source, source the local interface (or zeros), transport 1,
    // length and checksum. The bytes to send, or 0 when the buffer is too small.
    int completeReply (XHalvorinMessage& reply, const juce::uint8* request, int result)
    {
        // The code is cut to one byte, so result values have to stay within 0 to 255.
        reply.XloadResultCode ((juce::uint8) result);
        reply.XloadMACAddresses (request + kSourceOffsetHalvorinServicePCPanel);
        reply.XloadTransportType (XHalvorinMessage::XTRANSPORT_TCP);
        const auto length = reply.XupdateMessageLengthAndCRC();
        // The returned length is N: 20 means 22 bytes to send, while 0 stays 0 rather than
        // becoming 2.
        return length != 0 ? (int) length + 2 : 0;
    }

    // Builds the reply to a CPU or PC-data request and returns the bytes to send, or 0 when there
    // is no buffer or it is too small.
    int cpuReply (juce::uint8* reply, int capacity, const juce::uint8* request, juce::uint16 command,
                  juce::uint16 w1, juce::uint16 w2, int result)
    {
        XHalvorinCPUCommandMessage message;
        bindReply (message, reply, capacity);
        if (! message.XhasBuffer())
            return 0;
        message.XloadCommand (command, w1, w2);
        return completeReply (message, request, result);
    }
}

// --- dispatch ------------------------------------------------------------------------------------

void XHalvorinService::XtcpMessageHandler (int, juce::MemoryBlock& data, int length,
                                           juce::MemoryBlock& reply, int& replyLength, bool& handled)
{
    // The frame and the reply stay inside their blocks, whatever the caller says.
    length = juce::jmin (length, (int) data.getSize() - 2);
    replyLength = juce::jmin (replyLength, (int) reply.getSize());
    const int result = XhandleTCPFrame (static_cast<juce::uint8*> (data.getData()), length,
                                        static_cast<juce::uint8*> (reply.getData()), replyLength);
    // XRESULT_NONE leaves the caller's flag as it came. Other results set it, and an error such as
    // XRESULT_BAD_SEGMENT sets it to false although an answer may be waiting in reply.
    if (result != XRESULT_NONE)
        handled = result == XRESULT_HANDLED;
}

// Handles one frame held in plain buffers. A null reply counts as capacity 0, and the request is
// still carried out.
int XHalvorinService::XhandleTCPFrame (juce::uint8* data, int length, juce::uint8* reply, int& replyLength)
{
    const int capacity = reply != nullptr ? replyLength : 0;
    replyLength = 0;
    // Checked before length is cast to unsigned: an empty block gives length -2 after the clamp,
    // which is frame size 0 and ends here.
    if (data == nullptr || length + 2 < kMinFrameHalvorinServicePCPanel)
    {
        logDroppedHalvorinServicePCPanel ("A", length + 2, kMinFrameHalvorinServicePCPanel);
        return XRESULT_NONE;
    }

    int bytes = capacity;
    int result = XRESULT_NONE;
    const auto type = XHalvorinMessage::XgetPayloadType (data, (juce::uint32) length);
    switch (type)
    {
        case XHalvorinMessage::XPAYLOAD_DSP:        result = xhandleTCPDSPWriteMessage (data, length, reply, bytes); break;
        case XHalvorinMessage::XPAYLOAD_CPU:        result = xhandleTCPCPUMessage (data, length, reply, bytes); break;
        case XHalvorinMessage::XPAYLOAD_DSP_MULTI:  result = xhandleTCPDSPMultiWriteMessage (data, length, reply, bytes); break;
        case XHalvorinMessage::XPAYLOAD_PC_DATA:    result = xhandleTCPPCConfigMessage (data, length, reply, bytes); break;
        default:
            XUtility::XwriteLogString (1, "XHalvorinService->XtcpMessageHandler: Unexpected Payload :" + juce::String ((int) type));
            return XRESULT_UNKNOWN_PAYLOAD;
    }
    replyLength = bytes;
    return result;
}

// --- DSP writes ----------------------------------------------------------------------------------

int XHalvorinService::xhandleTCPDSPWriteMessage (juce::uint8* data, int length, juce::uint8* reply, int& replyLength)
{
    // The capacity is saved and the output zeroed first, so an early return sends nothing. The
    // other handlers start the same way.
    const int capacity = replyLength;
    replyLength = 0;
    if (length + 2 < kMinDSPWriteFrame)
    {
        logDroppedHalvorinServicePCPanel ("DSP write", length + 2, kMinDSPWriteFrame);
        return XRESULT_NONE;
    }

    const auto deviceId = XHalvorinMessage::XgetDeviceID (data, (juce::uint32) length);
    XDSPBernowParameterID parameter;
    juce::int32 value = 0;
    {
        XHalvorinDSPWriteMessage request;
        bindRequest (request, data, length);
        request.XreadParameterValue (&parameter, value);
    }
    // Listeners hear the value before the reply is built and get a pointer to a local, valid
    // during the call.
    xreportDSPValue (deviceId, &parameter, value);

    // The acknowledgement repeats the address alone, not the value, hence a read message.
    XHalvorinDSPReadMessage answer;
    bindReply (answer, reply, capacity);
    if (answer.XhasBuffer())
    {
        answer.XloadParameterID (&parameter);
        replyLength = completeReply (answer, data, XRESULT_HANDLED);
    }
    return XRESULT_HANDLED;
}

int XHalvorinService::xhandleTCPDSPMultiWriteMessage (juce::uint8* data, int length, juce::uint8* reply, int& replyLength)
{
    const int capacity = replyLength;
    replyLength = 0;
    if (length + 2 < kMinDSPMultiFrameHalvorinServicePCPanel)
    {
        logDroppedHalvorinServicePCPanel ("DSP multi", length + 2, kMinDSPMultiFrameHalvorinServicePCPanel);
        return XRESULT_NONE;
    }

    const auto deviceId = XHalvorinMessage::XgetDeviceID (data, (juce::uint32) length);
    // The reply's address is all zeros when no entry was decoded.
    XDSPBernowParameterID last;
    // This call takes the whole frame size, N + 2, while XgetDeviceID above takes N. The id it
    // leaves in last is the one the reply repeats.
    xhandleDSPMultiValues (data, length + 2, deviceId, "XtcpMessageHandler", &last);

    XHalvorinDSPReadMessage answer;
    bindReply (answer, reply, capacity);
    if (answer.XhasBuffer())
    {
        answer.XloadParameterID (&last);
        replyLength = completeReply (answer, data, XRESULT_HANDLED);
    }
    return XRESULT_HANDLED;
}

// --- CPU requests --------------------------------------------------------------------------------

int XHalvorinService::xhandleTCPCPUMessage (juce::uint8* data, int length, juce::uint8* reply, int& replyLength)
{
    const int capacity = replyLength;
    replyLength = 0;
    const auto n = (juce::uint32) length;
    const auto command = XHalvorinCPUMessage::XgetCPUCommand (data, n);
    const auto w1 = XHalvorinCPUMessage::XgetCPUPresetNumber (data, n);
    const auto w2 = XHalvorinCPUMessage::XgetCPUPayloadSequence (data, n);

    juce::uint16 replyCommand = 0;
    int result = XRESULT_HANDLED;
    int slot = 0, action = 0;

    // These two commands are just acknowledged here; no listener is told.
    if (command == C::XRESET_DEVICE || command == C::XPROXY_COMMAND)
    {
        replyCommand = C::XRESET_REPLY;
    }
    else if (command == C::XSET_DEVICE_NAME)
    {
        if (length + 2 < kMinNameFrame)
        {
            logDroppedHalvorinServicePCPanel ("Device name", length + 2, kMinNameFrame);
            return XRESULT_NONE;
        }
        XHalvorinCPUDeviceNameMessage request;
        bindRequest (request, data, length);
        juce::String name;
        request.XreadDeviceName (name);
        // A failed save is still answered, with the error in the reply's result byte.
        if (! xsetSystemDeviceName (name))
        {
            XUtility::XwriteLog (1, "XHalvorinService->xhandleTCPCPUMessage: Error saving the system device file");
            result = XRESULT_PC_FILE_ERROR;
        }
        replyCommand = C::XreplyOf (command);
    }
    else if (command == C::XPROXY_ACTION)
    {
        if (length + 2 < kMinActionFrame)
        {
            logDroppedHalvorinServicePCPanel ("Action", length + 2, kMinActionFrame);
            return XRESULT_NONE;
        }
        XHalvorinCPUActionMessage request;
        bindRequest (request, data, length);
        juce::uint8 actionByte = 0;
        // Listeners get true for action byte 1 and false for other values.
        request.XreadAction (actionByte);
        const auto listeners = xdeviceListeners();
        for (int i = listeners.size(); --i >= 0;)
            listeners.getUnchecked (i)->XPCActionReceived (actionByte == 1);
        replyCommand = C::XreplyOf (command);
    }
    else if (findBulkCommand (command, slot, action))
    {
        // The bulk handler sees just the base type, so the slot's own kind is chosen here. A
        // refused step still gets a reply, with its result code.
        auto message = segmentMessage (slot);
        bindRequest (*message, data, length);
        result = xhandleBulkDataLoadMessage (slot, action, *message);
        replyCommand = C::XreplyOf (command);
    }
    else
    {
        XUtility::XwriteLogString (1, "XHalvorinService->xhandleTCPCPUMessage: Unexpected CPU command received :" + hexCommandHalvorinServicePCPanel (command));
        return XRESULT_UNEXPECTED_COMMAND;
    }

    // Both words come back unchanged, so the peer can match the answer to its request.
    replyLength = cpuReply (reply, capacity, data, replyCommand, w1, w2, result);
    return result;
}

// Renames the service's own device and the settings record, then saves. When both are one object
// it is renamed once. The result is that of the save alone, even if neither object exists.
bool XHalvorinService::xsetSystemDeviceName (const juce::String& name)
{
    // The identity is shared with the message thread and the settings saves.
    std::lock_guard<std::recursive_mutex> l (XSystemSettings::XgetSystemDeviceLock());
    auto* own = systemDevice.load();
    if (own != nullptr)
        own->XsetName (name);
    const auto record = XSystemSettings::XgetSystemSettings().systemDeviceID.get();
    if (record != nullptr && record.get() != own)
        record->XsetName (name);
    return XSystemSettings::XsaveSystemDevice();
}

// --- segmented transfers -------------------------------------------------------------------------

void XHalvorinService::xclearSlot (XReceiveState& slot)
{
    // Needs the slot's lock held. Destroying the stream closes the file, which has to happen
    // before the file can be deleted on some platforms; the slot's file path is kept so that
    // callers can still log or delete it.
    slot.stream.reset();
    slot.inProgress = false;
    slot.expectedSequence = 0;
}

bool XHalvorinService::XisReceiveInProgress (int slot) const
{
    if (! juce::isPositiveAndBelow (slot, (int) XNUM_RECEIVE_SLOTS))
        return false;
    const auto& s = receiveSlots[(size_t) slot];
    std::lock_guard<std::mutex> l (s.lock);
    return s.inProgress;
}

// Returns 0 for an idle slot, a slot out of range and a transfer that has just begun alike;
// XisReceiveInProgress tells the last apart.
juce::uint16 XHalvorinService::XgetExpectedSequence (int slot) const
{
    if (! juce::isPositiveAndBelow (slot, (int) XNUM_RECEIVE_SLOTS))
        return 0;
    const auto& s = receiveSlots[(size_t) slot];
    std::lock_guard<std::mutex> l (s.lock);
    return s.expectedSequence;
}

// Runs one step of a segmented transfer. A begin opens an empty temp file, segments numbered 0, 1,
// 2 and so on are appended in order, and an end closes the file and leaves it in the data folder.
// The slot's lock is held during the file work, so a peer on the same slot waits while other slots
// carry on.
int XHalvorinService::xhandleBulkDataLoadMessage (int slot, int action, XHalvorinCPUDataLoadMessage& message)
{
    static const juce::String prefix ("XHalvorinService->xhandleBulkDataLoadMessage: ");
    if (! juce::isPositiveAndBelow (slot, (int) XNUM_RECEIVE_SLOTS))
        return XRESULT_UNEXPECTED_COMMAND;

    auto& s = receiveSlots[(size_t) slot];
    // Two peers loading the same kind at once take their turns.
    std::lock_guard<std::mutex> l (s.lock);

    switch (action)
    {
        case XBULK_BEGIN:
        {
            // A second begin is refused and the transfer already running goes on untouched.
            if (s.inProgress)
                return XRESULT_TRANSFER_IN_PROGRESS;
            s.inProgress = true;
            s.expectedSequence = 0;

            const auto path = dataFolderPath (XHALVORIN_RECEIVE_FILE_NAMES[slot]);
            s.file = path.isNotEmpty() ? juce::File (path) : juce::File();
            // juce::FileOutputStream appends to an existing file, so the old one must be gone
            // first or its bytes would precede the new ones.
            if (path.isNotEmpty() && s.file.exists() && ! s.file.deleteFile())
            {
                XUtility::XwriteLogString (1, prefix + "Error deleting old temp file :" + path);
                xclearSlot (s);
                return XRESULT_TEMP_FILE_ERROR;
            }
            s.stream.reset();
            if (path.isNotEmpty())
            {
                // The result is not looked at here; without the folder the stream fails to open
                // and the check below reports it.
                s.file.getParentDirectory().createDirectory();
                s.stream = std::make_unique<juce::FileOutputStream> (s.file);
            }
            if (s.stream == nullptr || ! s.stream->openedOk() || s.stream->getStatus().failed())
            {
                XUtility::XwriteLogString (1, prefix + "Error opening temp file :" + path);
                xclearSlot (s);
                return XRESULT_TEMP_FILE_ERROR;
            }
            return XRESULT_HANDLED;
        }

        case XBULK_SEGMENT:
        {
            if (! s.inProgress)
                return XRESULT_NO_TRANSFER;
            juce::uint16 sequence = 0, size = 0;
            juce::uint8* bytes = nullptr;
            message.XgetDataSegmentSizeAndBufferFromMessage (sequence, bytes, size);
            // A refused segment leaves the transfer open and the expected number unchanged. If 3
            // is expected, a repeated 2 or an early 5 gets XRESULT_BAD_SEGMENT, and the peer can
            // go on by sending 3.
            if (sequence != s.expectedSequence || size == 0 || bytes == nullptr)
            {
                XUtility::XwriteLogString (1, prefix + "Invalid sequence with size:" + juce::String ((int) size)
                                                  + " Expecting sequence:" + juce::String ((int) s.expectedSequence)
                                                  + " Got sequence:" + juce::String ((int) sequence));
                return XRESULT_BAD_SEGMENT;
            }

            // A temp file never grows past its maximum, and a failed write is
            // not taken for a stored segment: either ends the transfer.
            const auto maximum = endpoints.maxReceiveFileBytes;
            // The file started empty, so the position is the bytes stored so far. With a maximum
            // of 1000 and 900 stored, a segment of 100 is accepted and one of 101 ends the
            // transfer.
            const bool tooLong = s.stream->getPosition() + size > maximum;
            if (tooLong || ! s.stream->write (bytes, size) || s.stream->getStatus().failed())
            {
                XUtility::XwriteLogString (1, prefix + (tooLong ? "Temp file would pass its maximum of " + juce::String (maximum)
                                                                      + " bytes :"
                                                                : juce::String ("Error writing temp file :"))
                                                  + s.file.getFullPathName());
                xclearSlot (s);
                s.file.deleteFile();
                return XRESULT_TEMP_FILE_ERROR;
            }
            ++s.expectedSequence;
            return XRESULT_HANDLED;
        }

        case XBULK_END:
        {
            if (! s.inProgress)
                return XRESULT_NO_TRANSFER;
            // The stream buffers its writes, so an error such as a full disk may not show up until
            // this flush. The status has to be read before xclearSlot destroys the stream.
            s.stream->flush();
            const bool failed = s.stream->getStatus().failed();
            xclearSlot (s);
            if (failed)
            {
                XUtility::XwriteLogString (1, prefix + "Error writing temp file :" + s.file.getFullPathName());
                s.file.deleteFile();
                return XRESULT_TEMP_FILE_ERROR;
            }
            return XRESULT_HANDLED;
        }

        default:
            XUtility::XwriteLogString (1, prefix + "Unexpected Action :" + juce::String (action));
            return XRESULT_UNEXPECTED_COMMAND;
    }
}

// --- PC data -------------------------------------------------------------------------------------

bool XHalvorinService::XisPlainFileName (const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    // Both kinds of slash and the colon are refused on whatever platform runs this: panel.png
    // passes, while ../panel.png and C:panel.png do not.
    for (auto c : name)
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || (c >= 0x7F && c < 0xA0))
            return false;
    return true;
}

// Writes through a temporary file, one PC-data file at a time across the connections. An empty
// file is valid: with size 0 nothing is written and bytes may be null.
bool XHalvorinService::xreplacePCDataFile (const juce::String& fileName, const juce::uint8* bytes, juce::uint32 size)
{
    const std::lock_guard<std::mutex> l (pcDataLock);
    return XApplicationFolders::XsaveThroughTemporaryFile (
        XSystemSettings::XgetSystemSettings().dataFolder.get(), fileName, [&] (juce::OutputStream& out)
        {
            return size == 0 || out.write (bytes, size);
        });
}

// Stores one whole file from the request and answers with the outcome. An unknown command returns
// before a reply is built; refusals and failed writes do get one, carrying XRESULT_PC_FILE_ERROR.
int XHalvorinService::xhandleTCPPCConfigMessage (juce::uint8* data, int length, juce::uint8* reply, int& replyLength)
{
    static const juce::String prefix ("XHalvorinService::xhandleTCPPCConfigMessage: ");
    const int capacity = replyLength;
    replyLength = 0;
    const auto command = XHalvorinCPUMessage::XgetCPUCommand (data, (juce::uint32) length);

    juce::String fileName;
    const char* removeText = nullptr;
    bool firmware = false;
    // Configuration and firmware go to fixed names. The image leaves fileName empty until the
    // request is decoded.
    switch (command)
    {
        case C::XPC_PANEL_CONFIG:    fileName = "ControlPanelConfig.xml"; removeText = "error removing old config File:"; break;
        case C::XPC_PANEL_IMAGE:     removeText = "error removing old iamge File:"; break;
        case C::XPC_PANEL_FIRMWARE:  fileName = "DorvanControlFW.zip"; removeText = "error removing old firmware File:"; firmware = true; break;
        default:
            XUtility::XwriteLogString (1, "XHalvorinService->xhandleTCPPCConfigMessage: Unexpected CPU command received :" + hexCommandHalvorinServicePCPanel (command));
            return XRESULT_UNEXPECTED_COMMAND;
    }

    XHalvorinCPUPCDataLoadMessage request;
    bindRequest (request, data, length);
    juce::String name;
    juce::uint8* bytes = nullptr;
    juce::uint32 size = 0;
    request.XgetDataSizeAndBufferFromMessage (name, bytes, size);
    // For the other two commands the name sent by the peer is ignored.
    if (command == C::XPC_PANEL_IMAGE)
        fileName = name;

    int result = XRESULT_HANDLED;
    // The name is checked first, so the log lines of the later branches can print it without going
    // through printable.
    if (! XisPlainFileName (fileName))
    {
        // The peer's name stays a file of the data folder or nothing is written.
        XUtility::XwriteLogString (1, prefix + "refused file name:" + printable (fileName));
        result = XRESULT_PC_FILE_ERROR;
    }
    else if ((juce::int64) size > endpoints.maxPCDataFileBytes)
    {
        XUtility::XwriteLogString (1, prefix + "file of " + juce::String ((juce::int64) size) + " bytes larger than the maximum of "
                                          + juce::String (endpoints.maxPCDataFileBytes) + " bytes:" + fileName);
        result = XRESULT_PC_FILE_ERROR;
    }
    else if (! xreplacePCDataFile (fileName, bytes, size))
    {
        XUtility::XwriteLogString (1, prefix + removeText + fileName);
        result = XRESULT_PC_FILE_ERROR;
    }
    else
    {
        // Reached once the new file is in place and pcDataLock is released, so a listener can read
        // the file at once.
        const auto listeners = xdeviceListeners();
        for (int i = listeners.size(); --i >= 0;)
        {
            // A new image is announced through the same call as a new configuration.
            if (firmware)
                listeners.getUnchecked (i)->XPCControlFirmwareReceived();
            else
                listeners.getUnchecked (i)->XPCPanelConfigReceived();
        }
    }

    // PC-data replies carry zeros where CPU replies repeat the request's two words.
    replyLength = cpuReply (reply, capacity, data, C::XpcDataReplyOf (command), 0, 0, result);
    return result;
}
