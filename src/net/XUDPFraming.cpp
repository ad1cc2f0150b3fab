/*
 * Finds message boundaries in received bytes. The two buffer classes share one pattern: bytes are
 * added at the fill mark, a complete message is located, and the rest is moved to the front for
 * the next search. The datagram check keeps no state and judges one datagram by itself.
 */
#include "net/XUDPFraming.h"
#include <cstring>

int XUDPFraming::XfindSequence (const juce::uint8* data, int length, const juce::uint8* seq, int seqLength, int from)
{
    if (seq == nullptr || seqLength <= 0 || from < 0)
        return -1;

    // The sequence must fit whole: with length 10 and a 2-byte sequence the last index tried is 8.
    for (int i = from; i + seqLength <= length; ++i)
        if (std::memcmp (data + i, seq, (size_t) seqLength) == 0)
            return i;
    return -1;
}

//==============================================================================
void XUDPFraming::XDorvanFrameBuffer::Xcommit (int n)
{
    // The bytes are already in place, so only the fill mark moves. A frame found earlier is
    // forgotten, and XdropFrame does nothing until XfindFrame succeeds again.
    fill = juce::jlimit (0, XCAPACITY, fill + juce::jmax (0, n));
    frameEnd = -1;
}

int XUDPFraming::XDorvanFrameBuffer::Xappend (const void* data, int n)
{
    // What does not fit is not taken: with 2000 bytes held, an offer of 100 takes 48. A negative n
    // takes none.
    const int taken = juce::jlimit (0, XfreeSize(), n);
    if (taken > 0)
        std::memcpy (bytes + fill, data, (size_t) taken);
    Xcommit (taken);
    return taken;
}

bool XUDPFraming::XDorvanFrameBuffer::XfindFrame (const juce::uint8*& frame, int& length)
{
    frameEnd = -1;
    const auto* esc = static_cast<const juce::uint8*> (std::memchr (bytes, XESC, (size_t) fill));
    if (esc == nullptr)
        return false;

    const int start = (int) (esc - bytes);
    // The search starts at the ESC, so a CR among the bytes before it cannot end the frame.
    const auto* cr = static_cast<const juce::uint8*> (std::memchr (bytes + start, XCR, (size_t) (fill - start)));
    if (cr == nullptr)
        return false;

    // For x, x, ESC, A, CR, y the start is 2, the end 5 and the length 3; XdropFrame then leaves
    // only y.
    const int end = (int) (cr - bytes) + 1;
    frame = bytes + start;
    length = end - start;
    frameEnd = end;
    return true;
}

void XUDPFraming::XDorvanFrameBuffer::XdropFrame()
{
    // Makes a repeated call harmless, as when an exception handler drops a frame that was never
    // found.
    if (frameEnd < 0)
        return;
    // The ranges can overlap, which memmove allows and memcpy does not.
    std::memmove (bytes, bytes + frameEnd, (size_t) (fill - frameEnd));
    fill -= frameEnd;
    frameEnd = -1;
}

//==============================================================================
XUDPFraming::XHalvorinCheck XUDPFraming::XcheckHalvorinDatagram (const juce::uint8* data, int length, int& frameSize)
{
    frameSize = 3;
    if (data == nullptr || length < 1)
        return XHalvorinCheck::tooShort;
    if (data[0] != 0x04)
        return XHalvorinCheck::badStartByte;
    if (length < 3)
        return XHalvorinCheck::tooShort;

    // Bytes 04 00 05 give 5 + 2 = 7, so byte 6 must be 0x05. A size field of 0 gives 2 and is
    // refused, as byte 1 is then 0. Bytes beyond the frame size are not examined.
    frameSize = ((int) data[1] << 8 | (int) data[2]) + 2;
    // A wrong end byte is also reported as tooShort; the length test comes first so that the index
    // stays inside the datagram.
    if (length < frameSize || data[frameSize - 1] != 0x05)
        return XHalvorinCheck::tooShort;
    return XHalvorinCheck::ok;
}

//==============================================================================
int XUDPFraming::XGenericFrameBuffer::Xappend (const void* data, int n)
{
    const int taken = juce::jlimit (0, XfreeSize(), n);
    if (taken > 0)
        std::memcpy (bytes + fill, data, (size_t) taken);
    fill += taken;
    return taken;
}

void XUDPFraming::XGenericFrameBuffer::Xcommit (int n)
{
    fill = juce::jlimit (0, XCAPACITY, fill + juce::jmax (0, n));
}

void XUDPFraming::XGenericFrameBuffer::xkeepFrom (int index)
{
    index = juce::jlimit (0, fill, index);
    std::memmove (bytes, bytes + index, (size_t) (fill - index));
    fill -= index;
}

XUDPFraming::XGenericFrameBuffer::Outcome
XUDPFraming::XGenericFrameBuffer::XtakeStopMessage (const juce::uint8* stop, int stopLength, juce::uint8* out, int& length)
{
    length = 0;
    const int p = XfindSequence (bytes, fill, stop, stopLength);
    if (p < 0)
    {
        Xclear();
        return Outcome::none;
    }

    // For A, B, CR, LF with the marker CR LF, p is 2 and the length 3; the LF stays as the first
    // byte of the next search. The out buffer must have room for up to 1024 bytes.
    length = p + 1;
    std::memcpy (out, bytes, (size_t) length);
    xkeepFrom (p + 1);
    return Outcome::message;
}

XUDPFraming::XGenericFrameBuffer::Outcome
XUDPFraming::XGenericFrameBuffer::XtakeStartStopMessage (const juce::uint8* start, int startLength,
                                                          const juce::uint8* stop, int stopLength,
                                                          juce::uint8* out, int& length)
{
    length = 0;
    const int s = XfindSequence (bytes, fill, start, startLength);
    if (s < 0)
    {
        Xclear();
        return Outcome::none;
    }

    // Searching after the whole start marker keeps equal start and stop markers from matching the
    // same bytes.
    const int p = XfindSequence (bytes, fill, stop, stopLength, s + startLength);
    if (p < 0)
        return Outcome::needMore;

    // In "xx<ab>" with the markers "<" and ">", s is 2 and p is 5, giving the 4 bytes "<ab>".
    length = p + 1 - s;
    std::memcpy (out, bytes + s, (size_t) length);
    xkeepFrom (p + 1);
    return Outcome::message;
}
