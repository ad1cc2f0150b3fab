#pragma once
#include "core/Juce.h"

// The message boundaries of the protocol UDP servers, apart from their socket
// loops so that they can be checked (and fuzzed) on their own. No locks: each
// buffer belongs to one server thread.
namespace XUDPFraming
{
    // Finds seq in data[from, length); -1 when absent or when seq is empty.
    int XfindSequence (const juce::uint8* data, int length, const juce::uint8* seq, int seqLength, int from = 0);

    // Current-family text frames from ESC (0x1B) to CR (0x0D) out of a byte
    // stream, in a 2048-byte buffer kept from frame to frame. The loop appends
    // what it reads into the free space, takes every complete frame, and clears
    // the buffer when a wait brings nothing or it is full without a frame.
    class XDorvanFrameBuffer
    {
    public:
        static constexpr int XCAPACITY = 2048;
        static constexpr juce::uint8 XESC = 0x1B;
        static constexpr juce::uint8 XCR = 0x0D;

        juce::uint8* XfreeSpace() { return bytes + fill; }
        int XfreeSize() const { return XCAPACITY - fill; }
        // Takes n bytes written into the free space.
        void Xcommit (int n);
        // Copies up to the free size; returns the bytes taken.
        int Xappend (const void* data, int n);

        // The first complete frame: the bytes from the first ESC to the first CR
        // after it, inclusive. Valid until the buffer changes; XdropFrame then
        // drops it with every byte before it.
        bool XfindFrame (const juce::uint8*& frame, int& length);
        void XdropFrame();

        bool XisFull() const { return fill >= XCAPACITY; }
        int Xsize() const { return fill; }
        void Xclear() { fill = 0; frameEnd = -1; }

    private:
        juce::uint8 bytes[XCAPACITY] {};
        int fill = 0;
        int frameEnd = -1;   // index after the CR of the frame found last
    };

    // Older-family datagram check: first byte 0x04, frame size N = the
    // big-endian 16-bit value of bytes 1 and 2 plus 2, at least N bytes and
    // byte N-1 = 0x05. A datagram too short to carry the size counts as short,
    // with 3 as the expected size.
    enum class XHalvorinCheck { ok, badStartByte, tooShort };
    XHalvorinCheck XcheckHalvorinDatagram (const juce::uint8* data, int length, int& frameSize);

    // Generic-protocol framing in a 1024-byte buffer kept between messages.
    class XGenericFrameBuffer
    {
    public:
        static constexpr int XCAPACITY = 1024;

        int Xappend (const void* data, int n);
        juce::uint8* XfreeSpace() { return bytes + fill; }
        int XfreeSize() const { return XCAPACITY - fill; }
        void Xcommit (int n);
        void Xclear() { fill = 0; }
        int Xsize() const { return fill; }
        const juce::uint8* Xdata() const { return bytes; }

        enum class Outcome { message, needMore, none };

        // Stop marker only: the message is the buffered bytes up to and including
        // the first byte of the first stop marker; what follows stays. Without a
        // marker the buffer is emptied (none).
        Outcome XtakeStopMessage (const juce::uint8* stop, int stopLength, juce::uint8* out, int& length);

        // Start and stop markers: no start marker empties the buffer (none); a
        // start without a stop after it keeps the buffer (needMore); otherwise the
        // message runs from the start marker's first byte to the stop marker's
        // first byte, earlier bytes are dropped and later ones stay.
        Outcome XtakeStartStopMessage (const juce::uint8* start, int startLength,
                                       const juce::uint8* stop, int stopLength, juce::uint8* out, int& length);

    private:
        void xkeepFrom (int index);

        juce::uint8 bytes[XCAPACITY] {};
        int fill = 0;
    };
}
