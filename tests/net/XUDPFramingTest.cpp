/*
 * Checks how raw UDP bytes are cut into messages in three ways: a Dorvan buffer that gives out
 * frames from ESC to CR, a check of one Halvorin datagram against its own size field, and a
 * generic buffer whose markers the caller chooses. Both buffers keep bytes between calls, so the
 * order of append, take and clear decides what comes out. The Dorvan cases go through a helper
 * that repeats the order of a receive loop, while the others call the code directly.
 */
#include "net/XUDPFraming.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace XUDPFraming;

namespace
{
    const juce::uint8* u8 (const std::string& s) { return reinterpret_cast<const juce::uint8*> (s.data()); }

    // Feeds chunks through the Dorvan buffer as the loop does (frames taken
    // after every chunk), "|" in a chunk list standing for a wait that brought
    // nothing.
    std::vector<std::string> dorvanFrames (const std::vector<std::string>& chunks)
    {
        XDorvanFrameBuffer b;
        std::vector<std::string> frames;
        for (const auto& c : chunks)
        {
            // The last pass took out whatever frames there were, so a buffer still full here holds
            // none; without this clear the next chunk would find no room.
            if (b.XisFull())
                b.Xclear();
            if (c == "|")
                b.Xclear();
            else
                b.Xappend (c.data(), (int) c.size());

            const juce::uint8* f = nullptr;
            int n = 0;
            while (b.XfindFrame (f, n))
            {
                frames.emplace_back (reinterpret_cast<const char*> (f), (size_t) n);
                // One chunk can complete several frames; the drop lets the next search move on
                // instead of finding the same frame again.
                b.XdropFrame();
            }
        }
        return frames;
    }
}

TEST (XUDPFraming, dorvanFramesFromEscToCr)
{
    struct Case { const char* what; std::vector<std::string> chunks; std::vector<std::string> frames; };
    // Literals are split after \x1b because a hex escape would swallow a following A to F as more
    // digits. In the case with "|", the clear removes ESC AB, so the later C and CR have no ESC
    // before them and count as junk.
    const std::vector<Case> cases = {
        { "two in one", { "\x1b" "A\r\x1b" "B\r" }, { "\x1b" "A\r", "\x1b" "B\r" } },
        { "junk before and between", { "xy\x1b" "A\rzz\x1b" "B\rq" }, { "\x1b" "A\r", "\x1b" "B\r" } },
        { "split over two reads", { "\x1b" "AB", "C\r" }, { "\x1b" "ABC\r" } },
        { "split, then nothing came", { "\x1b" "AB", "|", "C\r\x1b" "D\r" }, { "\x1b" "D\r" } },
        { "CR before ESC is junk", { "\r\x1b" "A\r" }, { "\x1b" "A\r" } },
        { "shortest frame", { "\x1b\r" }, { "\x1b\r" } },
        { "second ESC inside a frame", { "\x1b" "A\x1b" "B\r" }, { "\x1b" "A\x1b" "B\r" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (dorvanFrames (c.chunks), c.frames);
    }
}

TEST (XUDPFraming, dorvanFullBufferWithoutFrameIsGivenUp)
{
    XDorvanFrameBuffer b;
    const std::string noEsc (2048, 'x');
    // The append takes only what fits and returns that count: 3000 asked for, 2048 taken.
    EXPECT_EQ (b.Xappend (noEsc.data(), 3000), 2048);
    EXPECT_TRUE (b.XisFull());
    EXPECT_EQ (b.XfreeSize(), 0);

    EXPECT_EQ (dorvanFrames ({ std::string (2048, 'x'), "\x1b" "E\r" }), std::vector<std::string> { "\x1b" "E\r" });
    // ESC plus 2047 bytes fill all 2048 places with no CR, so an unfinished frame is given up just
    // like plain junk.
    EXPECT_EQ (dorvanFrames ({ "\x1b" + std::string (2047, 'x'), "\x1b" "F\r" }), std::vector<std::string> { "\x1b" "F\r" });
    // A frame that fills the buffer exactly still counts.
    const std::string longest = "\x1b" + std::string (2046, 'y') + "\r";
    // 1 + 2046 + 1 = 2048 bytes; the frame is taken in the same pass, before the next full check
    // could clear it.
    EXPECT_EQ (dorvanFrames ({ longest }), std::vector<std::string> { longest });
}

TEST (XUDPFraming, halvorinDatagramCheck)
{
    // The size field leaves out two bytes of the frame: n = 10 is written as 00 08 and the end
    // byte sits at index 9. Extra bytes follow the end byte as zeros.
    const auto frame = [] (int n, juce::uint8 end = 0x05, int extra = 0) {
        std::string s ((size_t) (n + extra), '\0');
        s[0] = 0x04;
        s[1] = (char) ((n - 2) >> 8);
        s[2] = (char) ((n - 2) & 0xFF);
        s[(size_t) n - 1] = (char) end;
        return s;
    };
    struct Case { const char* what; std::string bytes; XHalvorinCheck result; int size; };
    auto nine = frame (10).substr (0, 9);
    // The reported size is the field plus 2, so 0 gives 2 and the largest field, 65535, gives
    // 65537. With a wrong start byte or no complete size field it is 3. Lengths are passed
    // explicitly because a zero byte would end the literal early.
    const std::vector<Case> cases = {
        { "exact", frame (10), XHalvorinCheck::ok, 10 },
        { "two bytes more", frame (10, 0x05, 2), XHalvorinCheck::ok, 10 },
        { "one byte short", nine, XHalvorinCheck::tooShort, 10 },
        { "wrong end byte", frame (10, 0x06), XHalvorinCheck::tooShort, 10 },
        { "wrong start byte", std::string ("\xff\x00\x08", 3), XHalvorinCheck::badStartByte, 3 },
        { "no size", std::string ("\x04\x00", 2), XHalvorinCheck::tooShort, 3 },
        { "size zero", std::string ("\x04\x00\x00", 3), XHalvorinCheck::tooShort, 2 },
        { "largest size", frame (65537), XHalvorinCheck::ok, 65537 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // No case expects -1, so a check that left the size unwritten would fail.
        int size = -1;
        EXPECT_EQ (XcheckHalvorinDatagram (u8 (c.bytes), (int) c.bytes.size(), size), c.result);
        EXPECT_EQ (size, c.size);
    }
}

TEST (XUDPFraming, genericStopAndStartStopMessages)
{
    using Outcome = XGenericFrameBuffer::Outcome;
    juce::uint8 out[XGenericFrameBuffer::XCAPACITY];
    int n = 0;
    const auto text = [&] { return std::string (reinterpret_cast<const char*> (out), (size_t) n); };

    // One buffer serves the whole test, so bytes left by one step are still there in the next.
    XGenericFrameBuffer b;
    const std::string cr = "\r", crlf = "\r\n";
    b.Xappend ("AB\rC\rD", 6);
    EXPECT_EQ (b.XtakeStopMessage (u8 (cr), 1, out, n), Outcome::message);
    EXPECT_EQ (text(), "AB\r");
    EXPECT_EQ (b.XtakeStopMessage (u8 (cr), 1, out, n), Outcome::message);
    EXPECT_EQ (text(), "C\r");
    // D has no stop marker after it, so it is discarded and not kept for later.
    EXPECT_EQ (b.XtakeStopMessage (u8 (cr), 1, out, n), Outcome::none);
    EXPECT_EQ (b.Xsize(), 0);

    // Up to the first byte of a longer stop marker; its other bytes stay.
    b.Xappend ("AB\r\nC", 5);
    EXPECT_EQ (b.XtakeStopMessage (u8 (crlf), 2, out, n), Outcome::message);
    EXPECT_EQ (text(), "AB\r");
    // Five bytes went in and three came out: LF and C remain.
    EXPECT_EQ (b.Xsize(), 2);
    b.Xclear();

    const std::string stx = "\x02", etx = "\x03", same = "~";
    b.Xappend ("\x78\x02\x41\x42\x03\x79", 6);
    EXPECT_EQ (b.XtakeStartStopMessage (u8 (stx), 1, u8 (etx), 1, out, n), Outcome::message);
    EXPECT_EQ (text(), "\x02\x41\x42\x03");
    EXPECT_EQ (b.Xsize(), 1);
    EXPECT_EQ (b.Xdata()[0], 0x79);

    // The 0x79 left above still stands in front; it is dropped as junk once the message is
    // complete.
    b.Xappend ("\x02\x41", 2);
    EXPECT_EQ (b.XtakeStartStopMessage (u8 (stx), 1, u8 (etx), 1, out, n), Outcome::needMore);
    b.Xappend ("\x03", 1);
    EXPECT_EQ (b.XtakeStartStopMessage (u8 (stx), 1, u8 (etx), 1, out, n), Outcome::message);
    EXPECT_EQ (text(), "\x02\x41\x03");

    // The stop search has to begin after the start marker, or the first ~ would match both.
    b.Xappend ("~AB~", 4);
    EXPECT_EQ (b.XtakeStartStopMessage (u8 (same), 1, u8 (same), 1, out, n), Outcome::message);
    EXPECT_EQ (text(), "~AB~");

    b.Xappend ("no markers", 10);
    EXPECT_EQ (b.XtakeStartStopMessage (u8 (stx), 1, u8 (etx), 1, out, n), Outcome::none);
    EXPECT_EQ (b.Xsize(), 0);

    // Empty markers frame nothing.
    b.Xappend ("abc", 3);
    EXPECT_EQ (b.XtakeStartStopMessage (u8 (stx), 0, u8 (etx), 1, out, n), Outcome::none);
    b.Xappend ("abc", 3);
    EXPECT_EQ (b.XtakeStopMessage (nullptr, 0, out, n), Outcome::none);
}
