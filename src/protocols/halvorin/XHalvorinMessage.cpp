/*
 * Builds, checks and takes apart the byte frames of the older-family protocol. A message binds a
 * buffer, the caller's or a zeroed one of its own, and then binds its payload to the same bytes
 * behind the header, so loads write straight into the frame. For sending,
 * XupdateMessageLengthAndCRC or its extended form comes last, because the checksum covers what was
 * loaded before. The static readers work on raw bytes without a message object. One atomic pointer
 * to the local interface is shared by all messages, for the source address and for recognising
 * frames sent from here.
 */
#include "protocols/halvorin/XHalvorinMessage.h"
#include "core/util/XUtility.h"
#include "records/XDeviceID.h"
#include <atomic>
#include <cstring>

namespace
{
    // Byte 0 is the start byte, and the header takes bytes 1 to 18: length word, checksum,
    // transport type, source and destination MAC address, payload type, result code. The payload
    // starts at byte 19, and the end byte follows it.
    constexpr juce::uint32 kLengthOffset = 1;
    constexpr juce::uint32 kChecksumOffset = 3;
    constexpr juce::uint32 kTransportOffset = 4;
    constexpr juce::uint32 kSourceOffsetHalvorinMessage = 5;
    constexpr juce::uint32 kDestinationOffset = 11;
    constexpr juce::uint32 kPayloadTypeOffset = 17;
    constexpr juce::uint32 kResultOffset = 18;
    // Lies inside the payload area, two bytes behind its start, and takes bytes 21 to 24. It
    // counts only in frames whose length word is 0xFFFF.
    constexpr juce::uint32 kExtendedLengthOffset = 21;

    // Written by the service's network start, read by every thread that builds
    // or checks frames.
    std::atomic<const XDeviceID*> localInterface { nullptr };

    // Big-endian: the bytes 0x01 0x20 read as 0x0120, which is 288.
    juce::uint16 readWord (const juce::uint8* p)
    {
        return (juce::uint16) ((p[0] << 8) | p[1]);
    }

    void writeWord (juce::uint8* p, juce::uint16 value)
    {
        p[0] = (juce::uint8) (value >> 8);
        p[1] = (juce::uint8) value;
    }

    juce::uint32 readLong (const juce::uint8* p)
    {
        // Each byte is widened to unsigned before its shift, since a first byte of 0x80 or more
        // shifted by 24 would not fit a signed int.
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    }

    void logShort (const char* text, juce::uint32 length)
    {
        XUtility::XwriteLogString (1, juce::String (text) + juce::String ((juce::uint64) length));
    }
}

XHalvorinMessage::XHalvorinMessage() = default;

XHalvorinMessage::~XHalvorinMessage()
{
    // The buffer goes while the payload still exists, so that the payload can be unbound from it
    // first.
    xreleaseBuffer();
    xpayload.reset();
}

void XHalvorinMessage::xreleaseBuffer()
{
    // Only a buffer made here is deleted; one from the caller is merely forgotten and stays the
    // caller's to free.
    if (xownsBuffer)
        delete[] xbuffer;
    xbuffer = nullptr;
    xbufferSize = 0;
    xownsBuffer = false;
    // The payload works on the same bytes, so without this it would keep pointing into memory that
    // may just have been deleted.
    if (xpayload != nullptr)
        xpayload->XunbindPayload();
}

void XHalvorinMessage::xbindHeader (juce::uint16& offset)
{
    offset = 1;
    // Binding clears the result code, also in a received frame. Whoever needs a received code has
    // to take it from the raw bytes with the static XgetResultCode before binding.
    xbuffer[kResultOffset] = 0;
    // 1 + 18 = 19, the first payload byte, which is handed to the payload and back to the caller.
    offset = (juce::uint16) (offset + XHEADER_SIZE);
}

void XHalvorinMessage::XinitializeMessage (juce::uint16& offset, juce::uint8* buffer, juce::uint32 size)
{
    // The old buffer goes before the new one is looked at, so the caller must not pass in a buffer
    // that this message itself owns. It also means that a refused call leaves the message unbound,
    // with offset 0 as the sign of it.
    xreleaseBuffer();

    if (buffer != nullptr)
    {
        // Binding writes bytes 17 and 18 and the payload reads up to the end
        // byte: a frame without its whole header and end byte is not taken.
        if (size < XFRAME_OVERHEAD)
        {
            logShort ("XHalvorinMessage->XinitializeMessage: Message buffer too short ", size);
            offset = 0;
            return;
        }
        xbuffer = buffer;
        xbufferSize = size;
        xownsBuffer = false;
    }
    else
    {
        // Taken from the largest payload rather than the current one, because a payload whose size
        // follows a count word has no count before there is a buffer.
        const juce::uint16 ownSize = XgetBufferSize();
        if (ownSize == XEXTENDED_MARK)
        {
            XUtility::XwriteLog (1, "XHavlorinMessage->XinitializeMessage: Message cannot create buffer for Extended message. Need to provie buffer to this message.");
            offset = 0;
            return;
        }
        xbuffer = new juce::uint8[ownSize];
        // Fields that are not loaded later go out as 0, and a count word reads as 0 until it is
        // written.
        std::memset (xbuffer, 0, ownSize);
        xbufferSize = ownSize;
        xownsBuffer = true;
    }

    xbindHeader (offset);
    if (xpayload != nullptr)
        xpayload->XinitializePayload (xbuffer, xbufferSize, offset);
}

juce::uint16 XHalvorinMessage::XgetMessageLength() const
{
    // The length counts neither the start byte nor the end byte: a single DSP read has 18 + 14 =
    // 32, its end byte sits at 32 + 1 = 33, and the whole frame takes 34 bytes.
    const juce::uint64 length = XHEADER_SIZE + (xpayload != nullptr ? xpayload->XgetPayloadSize() : 0);
    // 0xFFFF is the extended mark; no normal frame is that long.
    return (juce::uint16) juce::jmin<juce::uint64> (length, XEXTENDED_MARK - 1);
}

juce::uint16 XHalvorinMessage::XgetBufferSize() const
{
    const juce::uint64 size = XFRAME_OVERHEAD + (xpayload != nullptr ? xpayload->XgetMaxPayloadSize() : 0);
    // A size that does not fit below 0xFFFF comes out as the mark itself, which XinitializeMessage
    // takes as the sign that the caller must supply the buffer.
    return (juce::uint16) juce::jmin<juce::uint64> (size, XEXTENDED_MARK);
}

juce::uint32 XHalvorinMessage::XgetExtendedMessageLength() const
{
    return XHEADER_SIZE + (xpayload != nullptr ? xpayload->XgetExtendedPayloadSize() : 0);
}

juce::uint8 XHalvorinMessage::XcomputeChecksum (const juce::uint8* frame, juce::uint32 last)
{
    if (frame == nullptr)
        return 0;
    // Only the low 8 bits of the sum count: the bytes are added in 8 bits,
    // which the compiler does sixteen at a time (a 32-bit sum widens every
    // byte first). Every frame sent and every frame received is summed.
    juce::uint8 sum = 0;
    // Byte 0 is left out, and callers pass the frame's length as last, which leaves out the end
    // byte as well. The caller answers for bytes 1 to last being readable. The sum wraps at 256:
    // 200 + 100 gives 44.
    for (juce::uint32 i = 1; i <= last; ++i)
        sum = (juce::uint8) (sum + frame[i]);
    // Taking the checksum byte out again gives the same result whether or not it has been filled
    // in, so one function serves both for writing and for checking.
    if (last >= kChecksumOffset)
        sum = (juce::uint8) (sum - frame[kChecksumOffset]);
    return sum;
}

juce::uint16 XHalvorinMessage::XupdateMessageLengthAndCRC()
{
    if (xbuffer == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinMessage->XupdateMessageLengthAndCRC: Invalid Buffer");
        return 0;
    }
    const juce::uint16 length = XgetMessageLength();
    // The 2 stands for the start and end bytes, which the length does not count. On failure
    // nothing in the frame is changed and 0 is returned.
    if ((juce::uint32) length + 2 > xbufferSize)
    {
        XUtility::XwriteLog (1, "XHalvorinMessage->XupdateMessageLengthAndCRC: Message length larger than buffer");
        return 0;
    }
    // The length word is part of the sum, so it has to be in place before the checksum is
    // computed.
    writeWord (xbuffer + kLengthOffset, length);
    xbuffer[0] = XSTART_BYTE;
    xbuffer[length + 1] = XEND_BYTE;
    xbuffer[kChecksumOffset] = XcomputeChecksum (xbuffer, length);
    return length;
}

juce::uint32 XHalvorinMessage::XupdateExtendedMessageLengthAndCRC()
{
    if (xbuffer == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinMessage->XupdateExtendedMessageLengthAndCRC: Invalid Buffer");
        return 0;
    }
    const juce::uint32 length = XgetExtendedMessageLength();
    // The sum is made in 64 bits because a length close to the 32-bit limit would wrap to a small
    // number and pass. The second test makes sure that bytes 21 to 24 exist for the extended
    // length.
    if ((juce::uint64) length + 2 > xbufferSize || xbufferSize < kExtendedLengthOffset + 4)
    {
        XUtility::XwriteLog (1, "XHalvorinMessage->XupdateExtendedMessageLengthAndCRC: Message length larger than buffer");
        return 0;
    }
    writeWord (xbuffer + kLengthOffset, XEXTENDED_MARK);
    // Overwrites four bytes of the payload area, and must precede the checksum, which covers them.
    XUtility::XwriteUInt32BigEndian (length, xbuffer + kExtendedLengthOffset);
    xbuffer[0] = XSTART_BYTE;
    xbuffer[length + 1] = XEND_BYTE;
    xbuffer[kChecksumOffset] = XcomputeChecksum (xbuffer, length);
    return length;
}

juce::uint8 XHalvorinMessage::XcalculateMessageCRC() const
{
    if (xbuffer == nullptr)
        return 0;
    // The length word may come from a received frame and claim more than is bound, so the sum ends
    // at the last byte of the buffer at the latest.
    const juce::uint32 last = juce::jmin<juce::uint32> (readWord (xbuffer + kLengthOffset), xbufferSize - 1);
    return XcomputeChecksum (xbuffer, last);
}

juce::uint8 XHalvorinMessage::XcalculateExtendedMessageCRC() const
{
    if (xbuffer == nullptr || xbufferSize < kExtendedLengthOffset + 4)
        return 0;
    const juce::uint32 last = juce::jmin<juce::uint32> (readLong (xbuffer + kExtendedLengthOffset), xbufferSize - 1);
    return XcomputeChecksum (xbuffer, last);
}

bool XHalvorinMessage::XvalidateMessageCRC() const
{
    if (xbuffer == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinMessage->XvalidateMessageCRC: Invalid Buffer");
        return false;
    }
    const juce::uint32 length = readWord (xbuffer + kLengthOffset);
    // Unlike XcalculateMessageCRC, which shortens the range, a frame that claims more bytes than
    // are bound is refused here.
    if (length + 2 > xbufferSize)
    {
        XUtility::XwriteLogString (1, "XHalvorinMessage->XvalidateMessageCRC: Message length " + juce::String (length)
                                          + " larger than buffer " + juce::String (xbufferSize));
        return false;
    }
    const juce::uint8 computed = XcomputeChecksum (xbuffer, length);
    if (computed == xbuffer[kChecksumOffset])
        return true;
    XUtility::XwriteLogString (1, "XHalvorinMessage->XvalidateMessageCRC: Invalid CRC value "
                                      + juce::String ((int) xbuffer[kChecksumOffset]) + " expected " + juce::String ((int) computed));
    return false;
}

void XHalvorinMessage::XresizeMessageBuffer()
{
    // Worked out before the old buffer is released: the size of a multi payload depends on its
    // count word, which can no longer be read once the payload is unbound.
    const juce::uint32 size = (juce::uint32) XgetMessageLength() + 2;
    if (xbuffer != nullptr && size == xbufferSize)
        return;
    xreleaseBuffer();
    xbuffer = new juce::uint8[size];
    // Nothing of the old frame is carried over, so header fields and payload have to be loaded
    // after a resize. When the size already fits, the early return leaves buffer and contents as
    // they are.
    std::memset (xbuffer, 0, size);
    xbufferSize = size;
    xownsBuffer = true;
    juce::uint16 offset = 0;
    xbindHeader (offset);
    if (xpayload != nullptr)
        xpayload->XinitializePayload (xbuffer, xbufferSize, offset);
}

void XHalvorinMessage::XloadMACAddresses (const juce::uint8* deviceMac)
{
    if (xbuffer == nullptr)
        return;
    // The destination is filled before the source is overwritten, because deviceMac may be the
    // pointer from XgetSourceMACAddress of this same message, as when a frame is turned into its
    // own reply. In the other order the reply would be addressed to this machine.
    if (deviceMac != nullptr)
        std::memmove (xbuffer + kDestinationOffset, deviceMac, 6);
    else
        std::memset (xbuffer + kDestinationOffset, 0, 6);

    // Loaded once into a local, so that the null test and the use see the same record even if
    // another thread changes it in between.
    const auto* local = localInterface.load();
    if (local != nullptr)
        std::memcpy (xbuffer + kSourceOffsetHalvorinMessage, local->XgetMACAddress(), 6);
    else
        std::memset (xbuffer + kSourceOffsetHalvorinMessage, 0, 6);
}

void XHalvorinMessage::XloadTransportType (juce::uint8 value)
{
    if (xbuffer != nullptr)
        xbuffer[kTransportOffset] = value;
}

void XHalvorinMessage::XloadResultCode (juce::uint8 value)
{
    if (xbuffer != nullptr)
        xbuffer[kResultOffset] = value;
}

// Binding does not touch the type byte of a caller's buffer; each typed message stamps it through
// this call once its buffer is bound.
void XHalvorinMessage::xwritePayloadType (juce::uint8 type)
{
    if (xbuffer != nullptr)
        xbuffer[kPayloadTypeOffset] = type;
}

juce::uint16 XHalvorinMessage::XreadMessageLength() const
{
    return xbuffer != nullptr ? readWord (xbuffer + kLengthOffset) : 0;
}

juce::uint32 XHalvorinMessage::XreadExtendedMessageLength() const
{
    if (xbuffer == nullptr || xbufferSize < kExtendedLengthOffset + 4)
        return 0;
    return readLong (xbuffer + kExtendedLengthOffset);
}

// Points into the bound buffer and holds only until that buffer is released or replaced.
juce::uint8* XHalvorinMessage::XgetSourceMACAddress() const
{
    return xbuffer != nullptr ? xbuffer + kSourceOffsetHalvorinMessage : nullptr;
}

juce::uint8* XHalvorinMessage::XgetMessageBuffer (juce::uint32& size) const
{
    if (xbuffer == nullptr)
    {
        size = 0;
        return nullptr;
    }
    // The size follows the length word, so the frame must be finished with
    // XupdateMessageLengthAndCRC first; a fresh own buffer, still zero, would give a size of 2.
    size = juce::jmin<juce::uint32> ((juce::uint32) readWord (xbuffer + kLengthOffset) + 2, xbufferSize);
    return xbuffer;
}

// Gives the full size bound, whatever the length word says.
juce::uint8* XHalvorinMessage::XgetBuffer (juce::uint32& size) const
{
    size = xbufferSize;
    return xbuffer;
}

void XHalvorinMessage::XsetLocalInterface (const XDeviceID* record)
{
    // Only the pointer is kept, so the record must stay alive for as long as any thread may still
    // build or check frames with it.
    localInterface.store (record);
}

const XDeviceID* XHalvorinMessage::XgetLocalInterface()
{
    return localInterface.load();
}

// Compares the source address, bytes 5 to 10, so bytes must hold at least 11. Without a local
// interface set, no frame counts as local.
bool XHalvorinMessage::XisMessageFromLocalInterface (const juce::uint8* bytes)
{
    const auto* local = localInterface.load();
    return local != nullptr && bytes != nullptr
        && std::memcmp (bytes + kSourceOffsetHalvorinMessage, local->XgetMACAddress(), 6) == 0;
}

juce::uint8 XHalvorinMessage::XgetResultCode (const juce::uint8* bytes, juce::uint32 length)
{
    if (bytes == nullptr || length <= 17)
    {
        logShort ("XHalvorinMessage->XgetResultCode: Message length too short ", length);
        return 0;
    }
    return bytes[kResultOffset];
}

juce::uint8 XHalvorinMessage::XgetPayloadType (const juce::uint8* bytes, juce::uint32 length)
{
    if (bytes == nullptr || length <= 17)
    {
        logShort ("XHalvorinMessage->XgetPayloadType: Message length too short ", length);
        // Callers get 99 when there was no type to read, since 0 is a real payload type (DSP).
        return 99;
    }
    return bytes[kPayloadTypeOffset];
}

juce::uint64 XHalvorinMessage::XgetDeviceID (const juce::uint8* bytes, juce::uint32 length)
{
    // The id is made from the source MAC address, whose last byte is byte 10, so at least 11 bytes
    // are needed. 0 means that no id could be read.
    if (bytes == nullptr || length <= 10)
    {
        logShort ("XHalvorinMessage->XgetDeviceID: Message length too short %", length);
        return 0;
    }
    return XUtility::XmacAddressToUInt64 (bytes + kSourceOffsetHalvorinMessage);
}

// --- CPU branch ---------------------------------------------------------------------------------

void XHalvorinCPUMessage::XinitializeMessage (juce::uint16& offset, juce::uint8* buffer, juce::uint32 size)
{
    // The base call binds the buffer that the type is then written to, as in the DSP messages.
    XHalvorinMessage::XinitializeMessage (offset, buffer, size);
    xwritePayloadType (XPAYLOAD_CPU);
}

void XHalvorinCPUMessage::XloadCommand (juce::uint16 command, juce::uint16 presetNumber, juce::uint16 payloadSequence)
{
    auto* payload = xcpuPayload();
    if (payload == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinCPUMessage->XloadCommand: Null payload. Command aborted!");
        return;
    }
    payload->XloadCommand (command, presetNumber, payloadSequence);
}

// Without a CPU payload the three outputs keep their old values and only the log tells of it.
void XHalvorinCPUMessage::XreadCommand (juce::uint16& command, juce::uint16& presetNumber, juce::uint16& payloadSequence) const
{
    const auto* payload = xcpuPayload();
    if (payload == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinCPUMessage->XreadCommand: Null payload. Command aborted!");
        return;
    }
    payload->XreadCommand (command, presetNumber, payloadSequence);
}

void XHalvorinCPUMessage::XloadPayloadNubmer (juce::uint16 payloadSequence)
{
    auto* payload = xcpuPayload();
    if (payload == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinCPUMessage->XloadPayloadNubmer: Null payload. Command aborted!");
        return;
    }
    payload->XloadPayloadNubmer (payloadSequence);
}

// Works on raw bytes, so a receiver can choose by command before it binds a message. 0xFFFF is the
// answer when there was nothing to read.
juce::uint16 XHalvorinCPUMessage::XgetCPUCommand (const juce::uint8* bytes, juce::uint32 length)
{
    if (bytes == nullptr || length <= 18)
    {
        logShort ("XHalvorinCPUMessage->XgetCPUCommand: Message length too short %", length);
        return 0xFFFF;
    }
    // Byte 19 is the first payload byte: the command word stands there, the preset number at 21
    // and the payload sequence at 23.
    return readWord (bytes + 19);
}

juce::uint16 XHalvorinCPUMessage::XgetCPUPresetNumber (const juce::uint8* bytes, juce::uint32 length)
{
    if (bytes == nullptr || length <= 20)
    {
        logShort ("XHalvorinCPUMessage->XgetCPUPresetNumber: Message length too short %", length);
        return 0;
    }
    return readWord (bytes + 21);
}

juce::uint16 XHalvorinCPUMessage::XgetCPUPayloadSequence (const juce::uint8* bytes, juce::uint32 length)
{
    if (bytes == nullptr || length <= 22)
    {
        logShort ("XHalvorinCPUMessage->XgetCPUPayloadSequence: Message length too short %", length);
        return 0;
    }
    return readWord (bytes + 23);
}
