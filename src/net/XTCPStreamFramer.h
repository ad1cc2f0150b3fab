#pragma once
#include "core/Juce.h"

// How a TCP server's processor cuts its connection's byte stream into
// messages, apart from the socket loop so that it can be checked (and fuzzed)
// on its own. The framer owns the loop's input and reply buffers:
//
//     while (running)
//     {
//         switch (framer.XnextMessage())
//         {
//             case Outcome::message:  handle (framer.XgetInput(), framer.XgetMessageLength(), framer.XgetReply());
//                                     framer.XmessageDone(); break;
//             case Outcome::needMore: n = read (framer.XreadSpace(), framer.XreadLimit()); framer.XcommitRead (n); break;
//             case Outcome::tooLong:  close the connection;
//         }
//     }
//
// A message always starts at the first byte of the input buffer. Buffers that
// grew for a long message (input) or a long reply return to 1024 bytes ten
// messages later, counting the one that made them grow. No locks: a framer
// belongs to one processor thread.
class XTCPStreamFramer
{
public:
    static constexpr int XBASE_BUFFER_BYTES = 1024;
    static constexpr int XSHRINK_MESSAGES = 10;

    enum class Outcome { message, needMore, tooLong };

    XTCPStreamFramer (int inputBytes, int replyBytes, juce::int64 maxInputBytes);
    virtual ~XTCPStreamFramer() = default;

    // Looks at the buffered bytes: a whole message at the start of the input
    // buffer, a need for more bytes, or a message that would pass the maximum.
    virtual Outcome XnextMessage() = 0;
    // After the handler: drops the message, keeps what follows, shrinks.
    virtual void XmessageDone() = 0;
    // The reply length handed to the handler with the message.
    virtual int XinitialReplyLength() const { return (int) reply.getSize(); }

    // Where the next read puts its bytes and how many it may bring.
    char* XreadSpace() { return static_cast<char*> (input.getData()) + fill; }
    virtual int XreadLimit() const { return (int) input.getSize() - fill; }
    // Whether a read that brings bytes counts as activity on the connection.
    virtual bool XreadCountsAsActivity() const { return false; }
    void XcommitRead (int n);

    // Drops every buffered byte (a closed connection, an exception).
    void XclearInput() { fill = 0; xresetScan(); }

    juce::MemoryBlock& XgetInput() { return input; }
    juce::MemoryBlock& XgetReply() { return reply; }
    int XgetMessageLength() const { return messageLength; }
    int XgetBuffered() const { return fill; }
    juce::int64 XgetMaxInputBytes() const { return maxInput; }

protected:
    const juce::uint8* xbytes() const { return static_cast<const juce::uint8*> (input.getData()); }
    // First index of the byte in [from, fill), or -1.
    int xfind (juce::uint8 byte, int from) const;
    // Drops the first n buffered bytes.
    void xdropFront (int n);
    // Grows the input buffer to the size (keeping its bytes); starts the
    // input's shrink count.
    void xgrowInput (int newSize);
    // Doubles a full buffer up to the maximum; false when it is at the maximum.
    bool xdoubleInput();
    // The shrink rule, once after each message.
    void xshrinkAfterMessage();
    virtual void xresetScan() {}

    juce::MemoryBlock input, reply;
    int fill = 0;
    int messageLength = 0;

private:
    const juce::int64 maxInput;
    int inputShrink = -1;
    int replyShrink = -1;
    size_t replySizeSeen = 0;
};

// Messages that end at the next CR (0x0D) after their first byte: bytes in
// front of a message's start are dropped, and the input doubles for a long
// message up to the maximum. Where a message starts is the framing's own.
class XTCPCRTerminatedFramer : public XTCPStreamFramer
{
public:
    Outcome XnextMessage() override;

protected:
    using XTCPStreamFramer::XTCPStreamFramer;

    static constexpr juce::uint8 kCR = 0x0D;

    // Index of the first byte of the next message among the buffered bytes;
    // -1 when none of them can start one (they are all dropped).
    virtual int xfindMessageStart() const = 0;
    // Drops the handled message but its last `keepBytes` bytes, and shrinks.
    void xendMessage (int keepBytes);

private:
    void xresetScan() override { scanned = 0; }
    int scanned = 0;     // bytes of the message already searched for the CR
};

// Processor type 1: current-family text frames from ESC (0x1B) to CR (0x0D);
// bytes before the ESC are dropped. The input doubles for a long frame up to
// the current-family client's frame limit.
class XTCPDorvanFramer : public XTCPCRTerminatedFramer
{
public:
    XTCPDorvanFramer();
    explicit XTCPDorvanFramer (juce::int64 maxFrameBytes);

    void XmessageDone() override { xendMessage (0); }

private:
    int xfindMessageStart() const override;
};

// Processor type 4: whatever one read brings (at most 1024 bytes) is one
// message; the reply length starts at 0.
class XTCPControllerFramer : public XTCPStreamFramer
{
public:
    XTCPControllerFramer();

    Outcome XnextMessage() override;
    void XmessageDone() override;
    int XinitialReplyLength() const override { return 0; }
};

// Older-family binary frames: 0x04, the big-endian 16-bit length L at bytes
// 1-2 (0xFFFF: the 32-bit length at bytes 21-24), the end byte 0x05 at L + 1.
// The handler gets L as the message length. A frame whose end byte is wrong
// is dropped with everything buffered behind it. Normal frames are bounded by
// their 16-bit length; extended ones (PC-panel data files) by
// XMAX_EXTENDED_FRAME_BYTES.
class XTCPHalvorinFramer : public XTCPStreamFramer
{
public:
    static constexpr int XSTART_BUFFER_BYTES = 2048;
    static constexpr juce::int64 XMAX_EXTENDED_FRAME_BYTES = 64 * 1024 * 1024;

    XTCPHalvorinFramer();

    Outcome XnextMessage() override;
    void XmessageDone() override;
    int XreadLimit() const override;
    bool XreadCountsAsActivity() const override { return frameSize > 0 && fill < frameSize; }

private:
    void xresetScan() override { frameSize = 0; }
    int frameSize = 0;   // of the frame being gathered, 0 before its length is known
};
