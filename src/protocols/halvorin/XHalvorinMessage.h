#pragma once
#include "protocols/halvorin/XHalvorinPayload.h"
#include <memory>

class XDeviceID;

// One frame of the older family's binary protocol, built or parsed in place.
//
//   offset 0      0x04
//          1-2    N, the length counted from offset 1 (0xFFFF: extended frame,
//                 the true length L then at 21-24)
//          3      checksum: the low 8 bits of the sum of bytes 1..N without byte 3
//          4      transport (1 TCP, 2 UDP)
//          5-10   source MAC (the local interface), 11-16 destination MAC
//          17     payload type (0 DSP, 1 CPU, 2 DSP multi, 3 PC data)
//          18     result code (0 in requests)
//          19..N  payload, N + 1 the end byte 0x05; the frame is N + 2 bytes.
//
// A message owns one payload object (installed by the concrete class) and owns
// or borrows its frame buffer:
//
//     XHalvorinCPUCommandMessage m;                 // sending
//     juce::uint16 offset = 0;
//     m.XinitializeMessage (offset, nullptr, 0);    // own buffer
//     m.XloadCommand (0x000E, 0, 0);
//     m.XloadMACAddresses (deviceMac);  m.XloadTransportType (2);
//     if (m.XupdateMessageLengthAndCRC() != 0) { juce::uint32 n; send (m.XgetMessageBuffer (n), n); }
//
//     XHalvorinDSPWriteMessage r;                   // parsing: read the static
//     r.XinitializeMessage (offset, bytes, n + 2);  // getters first, binding writes
//                                                   // bytes 17 and 18
// A received frame is bound only when it holds the header and the end byte (20
// bytes or more); payload reads never go past the bytes bound. Failures write
// one line at level 1. A message is used by one thread at a time; the local
// interface is process-wide.
class XHalvorinMessage
{
public:
    static constexpr juce::uint8 XSTART_BYTE = 0x04;
    static constexpr juce::uint8 XEND_BYTE = 0x05;
    static constexpr juce::uint16 XHEADER_SIZE = 18;          // bytes 1..18
    static constexpr juce::uint16 XPAYLOAD_OFFSET = 19;
    static constexpr juce::uint16 XFRAME_OVERHEAD = 20;       // start, header, end
    static constexpr juce::uint16 XEXTENDED_MARK = 0xFFFF;
    static constexpr juce::uint8 XTRANSPORT_TCP = 1;
    static constexpr juce::uint8 XTRANSPORT_UDP = 2;
    static constexpr juce::uint8 XPAYLOAD_DSP = 0;
    static constexpr juce::uint8 XPAYLOAD_CPU = 1;
    static constexpr juce::uint8 XPAYLOAD_DSP_MULTI = 2;
    static constexpr juce::uint8 XPAYLOAD_PC_DATA = 3;

    XHalvorinMessage();
    // Releases an owned buffer, then deletes the payload.
    virtual ~XHalvorinMessage();

    XHalvorinMessage (const XHalvorinMessage&) = delete;
    XHalvorinMessage& operator= (const XHalvorinMessage&) = delete;

    // --- virtual operations, in their fixed order ------------------------------------------

    // Binds the message to a frame buffer: the caller's (borrowed; at least 20
    // bytes) or, for a null buffer, one of XgetBufferSize() zeroed bytes of its
    // own. Writes 0 into the result code and binds the payload from offset 19;
    // offset comes back just past the payload's bytes.
    virtual void XinitializeMessage (juce::uint16& offset, juce::uint8* buffer, juce::uint32 size);
    // 18 plus the payload's current size.
    virtual juce::uint16 XgetMessageLength() const;
    // 20 plus the payload's maximum size; 0xFFFF: the message cannot allocate a buffer.
    virtual juce::uint16 XgetBufferSize() const;
    // 18 plus the payload's extended size.
    virtual juce::uint32 XgetExtendedMessageLength() const;

    // --- completing and checking -------------------------------------------------------------

    // Writes N, start and end byte and the checksum; N, or 0 (nothing written).
    juce::uint16 XupdateMessageLengthAndCRC();
    // Writes 0xFFFF, L at 21-24, start and end byte and the checksum; L, or 0.
    juce::uint32 XupdateExtendedMessageLengthAndCRC();
    // True when byte 3 is the checksum of the normal frame in the buffer. A
    // length the buffer cannot hold fails without reading past it.
    bool XvalidateMessageCRC() const;
    // The checksum with the length from 1-2 (or 21-24), summed over the bytes
    // the buffer holds; 0 without a buffer.
    juce::uint8 XcalculateMessageCRC() const;
    juce::uint8 XcalculateExtendedMessageCRC() const;
    // Makes the own buffer exactly XgetMessageLength() + 2 bytes (zeroed) and
    // binds header and payload to it; the payload type stays 0.
    void XresizeMessageBuffer();

    // --- header fields ------------------------------------------------------------------------

    // Destination: the 6 bytes (zeros for null); source: the local interface's
    // MAC (zeros when none is set).
    void XloadMACAddresses (const juce::uint8* deviceMac);
    void XloadTransportType (juce::uint8 value);
    void XloadResultCode (juce::uint8 value);
    // N from 1-2 and L from 21-24; 0 without a buffer.
    juce::uint16 XreadMessageLength() const;
    juce::uint32 XreadExtendedMessageLength() const;
    // Where the source MAC lies; null without a buffer.
    juce::uint8* XgetSourceMACAddress() const;
    // The bytes to send of a normal frame: N + 2, at most the buffer size.
    juce::uint8* XgetMessageBuffer (juce::uint32& size) const;
    // The whole buffer.
    juce::uint8* XgetBuffer (juce::uint32& size) const;
    bool XhasBuffer() const { return xbuffer != nullptr; }
    bool XownsBuffer() const { return xownsBuffer; }
    XHalvorinPayload* XgetPayload() const { return xpayload.get(); }

    // --- received bytes (length: the frame size N + 2 over UDP, N over TCP) ------------------
    // The getters check only the length they are given and read up to two
    // bytes past it (a TCP length N of a frame of N + 2 bytes): the bytes must
    // hold length + 2 of them, or the caller first makes sure the frame is long
    // enough (the service drops CPU frames under 26 bytes before reading words).

    // The local interface whose MAC is every frame's source; null for none.
    static void XsetLocalInterface (const XDeviceID* record);
    static const XDeviceID* XgetLocalInterface();
    // True when a local interface is set and the frame's source is its MAC.
    static bool XisMessageFromLocalInterface (const juce::uint8* bytes);
    // Byte 18 when length > 17, otherwise 0.
    static juce::uint8 XgetResultCode (const juce::uint8* bytes, juce::uint32 length);
    // Byte 17 when length > 17, otherwise 99.
    static juce::uint8 XgetPayloadType (const juce::uint8* bytes, juce::uint32 length);
    // The 64-bit id of the source MAC when length > 10, otherwise 0.
    static juce::uint64 XgetDeviceID (const juce::uint8* bytes, juce::uint32 length);

    // The checksum of bytes 1..last without byte 3.
    static juce::uint8 XcomputeChecksum (const juce::uint8* frame, juce::uint32 last);

protected:
    // For the concrete classes: installs the payload (owned).
    void xsetPayload (std::unique_ptr<XHalvorinPayload> payload) { xpayload = std::move (payload); }
    // Byte 17, when the message is bound.
    void xwritePayloadType (juce::uint8 type);
    juce::uint32 xgetBufferSize() const { return xbufferSize; }

private:
    void xreleaseBuffer();
    // Header binding shared by initialisation and resize: result code 0, offset 19.
    void xbindHeader (juce::uint16& offset);

    std::unique_ptr<XHalvorinPayload> xpayload;
    bool xownsBuffer = false;
    juce::uint8* xbuffer = nullptr;
    juce::uint32 xbufferSize = 0;
};

// The CPU branch: payload type 1 and the three CPU words.
class XHalvorinCPUMessage : public XHalvorinMessage
{
public:
    XHalvorinCPUMessage() = default;

    void XinitializeMessage (juce::uint16& offset, juce::uint8* buffer, juce::uint32 size) override;

    void XloadCommand (juce::uint16 command, juce::uint16 presetNumber, juce::uint16 payloadSequence);
    void XreadCommand (juce::uint16& command, juce::uint16& presetNumber, juce::uint16& payloadSequence) const;
    void XloadPayloadNubmer (juce::uint16 payloadSequence);

    // The words of a received frame: 19-20 when length > 18 (else 0xFFFF),
    // 21-22 when length > 20 (else 0), 23-24 when length > 22 (else 0).
    static juce::uint16 XgetCPUCommand (const juce::uint8* bytes, juce::uint32 length);
    static juce::uint16 XgetCPUPresetNumber (const juce::uint8* bytes, juce::uint32 length);
    static juce::uint16 XgetCPUPayloadSequence (const juce::uint8* bytes, juce::uint32 length);

protected:
    XHalvorinCPUPayload* xcpuPayload() const { return dynamic_cast<XHalvorinCPUPayload*> (XgetPayload()); }
};
