/*
 * Splits buffered connection bytes into messages under three framings: ESC to CR, one message per
 * read, and length-prefixed binary. Reads append at the fill mark, XnextMessage examines the bytes
 * from the front, and XmessageDone removes the handled message so that any remainder becomes the
 * new front. XmessageDone relies on lengths left by the preceding XnextMessage, so the two must be
 * called in that order. The base class also grows the input buffer and later shrinks both buffers.
 */
#include "net/XTCPStreamFramer.h"
#include "core/util/XUtility.h"
#include "net/XTCPDorvanClientConnection.h"
#include <cstring>

namespace
{
    constexpr juce::uint8 kESC = 0x1B;
    constexpr juce::uint8 kHalvorinStart = 0x04;
    constexpr juce::uint8 kHalvorinEnd = 0x05;
    constexpr int kHalvorinLengthBytes = 3;
    constexpr int kHalvorinExtendedBytes = 25;
}

XTCPStreamFramer::XTCPStreamFramer (int inputBytes, int replyBytes, juce::int64 maxInputBytes)
    : input ((size_t) inputBytes, true),
      reply ((size_t) replyBytes, true),
      maxInput (maxInputBytes),
      replySizeSeen ((size_t) replyBytes)
{
}

void XTCPStreamFramer::XcommitRead (int n)
{
    // A result of 0 or -1 from a read changes nothing, and the fill mark cannot pass the buffer's
    // end.
    if (n > 0)
        fill = juce::jmin ((int) input.getSize(), fill + n);
}

int XTCPStreamFramer::xfind (juce::uint8 byte, int from) const
{
    if (from >= fill)
        return -1;
    const void* found = std::memchr (xbytes() + from, byte, (size_t) (fill - from));
    // The index counts from the start of the buffer, not from the given offset.
    return found != nullptr ? (int) (static_cast<const juce::uint8*> (found) - xbytes()) : -1;
}

void XTCPStreamFramer::xdropFront (int n)
{
    n = juce::jlimit (0, fill, n);
    // The remainder overlaps its new place, hence memmove. With 100 bytes buffered and n = 30,
    // bytes 30 to 99 move to 0 and fill becomes 70.
    if (n < fill)
        std::memmove (input.getData(), xbytes() + n, (size_t) (fill - n));
    fill -= n;
}

void XTCPStreamFramer::xgrowInput (int newSize)
{
    if (newSize <= (int) input.getSize())
        return;
    input.setSize ((size_t) newSize, true);
    inputShrink = XSHRINK_MESSAGES;
}

bool XTCPStreamFramer::xdoubleInput()
{
    const auto size = (juce::int64) input.getSize();
    if (size >= maxInput)
        return false;
    // The last step may be less than a doubling: with a maximum of 3000, 2048 grows to 3000 and
    // the next call returns false.
    xgrowInput ((int) juce::jmin (maxInput, size * 2));
    return true;
}

void XTCPStreamFramer::xshrinkAfterMessage()
{
    // A handler that enlarged the reply buffer starts its count.
    if (reply.getSize() > replySizeSeen)
        replyShrink = XSHRINK_MESSAGES;

    // -1 means no count is running. Growth sets 10 and the same message lowers it to 9, so 0 comes
    // with the tenth message. A buffer that merely started above 1024 bytes is left alone until it
    // grows.
    if (inputShrink > -1)
        --inputShrink;
    if (replyShrink > -1)
        --replyShrink;

    if ((int) input.getSize() > XBASE_BUFFER_BYTES && inputShrink == 0)
    {
        // Shrinking would cut off buffered bytes beyond 1024, so in that case the count starts
        // again.
        if (fill <= XBASE_BUFFER_BYTES)
        {
            input.setSize ((size_t) XBASE_BUFFER_BYTES);
            inputShrink = -1;
        }
        else
        {
            inputShrink = XSHRINK_MESSAGES;
        }
    }
    if ((int) reply.getSize() > XBASE_BUFFER_BYTES && replyShrink == 0)
    {
        reply.setSize ((size_t) XBASE_BUFFER_BYTES);
        replyShrink = -1;
    }
    replySizeSeen = reply.getSize();
}

//==============================================================================
XTCPStreamFramer::Outcome XTCPCRTerminatedFramer::XnextMessage()
{
    if (fill == 0)
        return Outcome::needMore;

    const int start = xfindMessageStart();
    if (start < 0)
    {
        XclearInput();
        return Outcome::needMore;
    }
    if (start > 0)
    {
        xdropFront (start);
        // The bytes have moved, so the old search position no longer fits.
        scanned = 0;
    }

    // The search skips the start byte and what earlier calls covered: after 600 bytes without a
    // CR, a read of 100 more has only bytes 600 to 699 searched.
    const int end = xfind (kCR, juce::jmax (1, scanned));
    if (end >= 0)
    {
        messageLength = end + 1;
        return Outcome::message;
    }

    scanned = fill;
    // A full buffer would leave the next read no room, so it must grow now or the message is too
    // long.
    if (fill >= (int) input.getSize() && ! xdoubleInput())
        return Outcome::tooLong;
    return Outcome::needMore;
}

void XTCPCRTerminatedFramer::xendMessage (int keepBytes)
{
    // Kept bytes, the CR being the last of them, stay in front as the beginning of the next
    // search.
    xdropFront (messageLength - keepBytes);
    messageLength = 0;
    scanned = 0;
    xshrinkAfterMessage();
}

//==============================================================================
XTCPDorvanFramer::XTCPDorvanFramer()
    : XTCPDorvanFramer (XTCPDorvanClientConnection::XMAX_FRAME_BYTES)
{
}

// A limit below the starting buffer size is raised to 1024.
XTCPDorvanFramer::XTCPDorvanFramer (juce::int64 maxFrameBytes)
    : XTCPCRTerminatedFramer (XBASE_BUFFER_BYTES, XBASE_BUFFER_BYTES, juce::jmax ((juce::int64) XBASE_BUFFER_BYTES, maxFrameBytes))
{
}

int XTCPDorvanFramer::xfindMessageStart() const
{
    return xfind (kESC, 0);
}

//==============================================================================
XTCPControllerFramer::XTCPControllerFramer()
    : XTCPStreamFramer (XBASE_BUFFER_BYTES, XBASE_BUFFER_BYTES, XBASE_BUFFER_BYTES)
{
}

XTCPStreamFramer::Outcome XTCPControllerFramer::XnextMessage()
{
    if (fill == 0)
        return Outcome::needMore;
    // Reads are limited to the free space and the maximum equals the starting size, so a message
    // cannot pass 1024 bytes.
    messageLength = fill;
    return Outcome::message;
}

void XTCPControllerFramer::XmessageDone()
{
    fill = 0;
    messageLength = 0;
    xshrinkAfterMessage();
}

//==============================================================================
XTCPHalvorinFramer::XTCPHalvorinFramer()
    : XTCPStreamFramer (XSTART_BUFFER_BYTES, XSTART_BUFFER_BYTES, XMAX_EXTENDED_FRAME_BYTES)
{
}

int XTCPHalvorinFramer::XreadLimit() const
{
    // The frame's body: no more than the bytes still missing.
    if (frameSize > 0 && fill < frameSize)
        return frameSize - fill;
    return (int) input.getSize() - fill;
}

XTCPStreamFramer::Outcome XTCPHalvorinFramer::XnextMessage()
{
    // Worked out afresh from the header on each call, so it stays 0 on returns where the length is
    // not yet known.
    frameSize = 0;
    if (fill == 0)
        return Outcome::needMore;

    const auto* b = xbytes();
    if (b[0] != kHalvorinStart)
    {
        XclearInput();
        return Outcome::needMore;
    }
    if (fill < kHalvorinLengthBytes)
        return Outcome::needMore;

    // In 64 bits: a 32-bit length plus 2 passes what an int holds.
    juce::int64 length = ((juce::int64) b[1] << 8) | b[2];
    if (length == 0xFFFF)
    {
        if (fill < kHalvorinExtendedBytes)
            return Outcome::needMore;
        length = ((juce::int64) b[21] << 24) | ((juce::int64) b[22] << 16) | ((juce::int64) b[23] << 8) | b[24];
    }

    // The length leaves out two bytes of the frame: 04 00 0A gives L = 10, a frame of 12 bytes and
    // the end byte at index 11. The maximum is checked before growing, so a huge announced length
    // allocates nothing.
    const juce::int64 size = length + 2;
    if (size > XgetMaxInputBytes())
        return Outcome::tooLong;

    if (size > (juce::int64) input.getSize())
        xgrowInput ((int) size);

    frameSize = (int) size;
    if (fill < frameSize)
        return Outcome::needMore;

    // Reads through xbytes() again because growing may have moved the buffer that b points to.
    if (xbytes()[frameSize - 1] != kHalvorinEnd)
    {
        XclearInput();
        return Outcome::needMore;
    }

    messageLength = (int) length;
    return Outcome::message;
}

void XTCPHalvorinFramer::XmessageDone()
{
    // Counts from the frame's size, not from messageLength, which is two bytes shorter.
    const int extra = fill - frameSize;
    if (extra > 0)
    {
        xdropFront (frameSize);
        XUtility::XwriteLogString (4, "XTCPHalvorinProcessor->run: Still has data in buffer size " + juce::String (extra));
    }
    else
    {
        fill = 0;
    }
    frameSize = 0;
    messageLength = 0;
    xshrinkAfterMessage();
}
