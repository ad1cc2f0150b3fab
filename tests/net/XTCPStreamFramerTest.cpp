/*
 * Drives two stream framers with hand-made bytes, without a socket. Bytes are copied to XreadSpace
 * and announced with XcommitRead, then XnextMessage answers message, needMore or tooLong. A
 * message is read from the start of XgetInput and ended with XmessageDone before the next one is
 * asked for. What is left in a framer stays there between calls, so a test can feed the same one
 * twice.
 */
#include "net/XTCPStreamFramer.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    using Outcome = XTCPStreamFramer::Outcome;

    // Feeds the bytes as reads of at most chunk bytes (each bounded by the
    // framer's read limit) and collects the messages; stops at tooLong.
    struct Run
    {
        std::vector<std::string> messages;
        bool tooLong = false;
    };

    // Asks for messages first and copies more bytes once none is ready, so several frames from one
    // read come out before the next read. The guard ends the loop if a read limit of 0 would keep
    // at from moving.
    Run feed (XTCPStreamFramer& f, const std::string& bytes, size_t chunk = 4096)
    {
        Run r;
        size_t at = 0;
        for (int guard = 0; guard < 100000; ++guard)
        {
            const auto o = f.XnextMessage();
            if (o == Outcome::message)
            {
                r.messages.emplace_back (static_cast<const char*> (f.XgetInput().getData()), (size_t) f.XgetMessageLength());
                f.XmessageDone();
                continue;
            }
            if (o == Outcome::tooLong)
            {
                r.tooLong = true;
                return r;
            }
            if (at >= bytes.size())
                return r;
            const auto n = std::min ({ chunk, bytes.size() - at, (size_t) f.XreadLimit() });
            std::memcpy (f.XreadSpace(), bytes.data() + at, n);
            f.XcommitRead ((int) n);
            at += n;
        }
        return r;
    }
}

TEST (TCPStreamFramerTest, dorvanFrameWithoutEndStopsAtTheLimit)
{
    XTCPDorvanFramer f (8192);
    const auto r = feed (f, "\x1B" + std::string (9000, 'a'));
    EXPECT_TRUE (r.tooLong);
    EXPECT_TRUE (r.messages.empty());
    EXPECT_EQ ((int) f.XgetInput().getSize(), 8192);

    // Below the limit the frame comes whole.
    XTCPDorvanFramer g (8192);
    const auto whole = "\x1B" + std::string (8000, 'b') + "\r";
    const auto ok = feed (g, "xx" + whole, 100);
    ASSERT_EQ (ok.messages.size(), 1u);
    EXPECT_EQ (ok.messages[0], whole);
}

// The twelve frames arrive in one read. Message 2 enlarges the reply, and the XmessageDone calls
// of messages 2 to 11 make ten, so the size is 5000 after message 10 and 1024 again after message
// 11.
TEST (TCPStreamFramerTest, replyBufferEnlargedByTheHandlerShrinksTenMessagesLater)
{
    XTCPDorvanFramer f;
    std::string frames;
    for (int i = 0; i < 12; ++i)
        frames += "\x1Bm\r";
    std::memcpy (f.XreadSpace(), frames.data(), frames.size());
    f.XcommitRead ((int) frames.size());

    for (int i = 1; i <= 12; ++i)
    {
        ASSERT_EQ (f.XnextMessage(), Outcome::message);
        if (i == 2)
            f.XgetReply().setSize (5000);          // the handler enlarges it
        f.XmessageDone();
        EXPECT_EQ ((int) f.XgetReply().getSize(), i >= 2 && i < 11 ? 5000 : 1024) << "after message " << i;
    }
}

// A frame takes the length plus 2 bytes. In signed 32 bits 0xFFFFFFF0 would be -16 and 0x7FFFFFFF
// + 2 would overflow, so both could pass as small. The last two cases sit at the limit: maximum -
// 1 + 2 is one byte over, maximum - 2 + 2 just fits.
TEST (TCPStreamFramerTest, halvorinLengthsAreCheckedInSixtyFourBits)
{
    struct Case { juce::uint32 length; bool tooLong; };
    for (const auto c : { Case { 0xFFFFFFF0u, true }, Case { 0x7FFFFFFFu, true },
                          Case { (juce::uint32) XTCPHalvorinFramer::XMAX_EXTENDED_FRAME_BYTES - 1, true },
                          Case { (juce::uint32) XTCPHalvorinFramer::XMAX_EXTENDED_FRAME_BYTES - 2, false } })
    {
        XTCPHalvorinFramer f;
        std::string head (25, '\0');
        head[0] = '\x04';
        // With both bytes 0xFF the length is taken from bytes 21 to 24, highest byte first.
        head[1] = head[2] = '\xFF';
        head[21] = (char) (c.length >> 24);
        head[22] = (char) (c.length >> 16);
        head[23] = (char) (c.length >> 8);
        head[24] = (char) c.length;
        std::memcpy (f.XreadSpace(), head.data(), head.size());
        f.XcommitRead (25);
        EXPECT_EQ (f.XnextMessage(), c.tooLong ? Outcome::tooLong : Outcome::needMore) << c.length;
        if (! c.tooLong)
        {
            EXPECT_EQ ((juce::int64) f.XgetInput().getSize(), (juce::int64) c.length + 2);
            EXPECT_EQ ((juce::int64) f.XreadLimit(), (juce::int64) c.length + 2 - 25);   // only what is missing
            EXPECT_TRUE (f.XreadCountsAsActivity());
        }
    }
}

TEST (TCPStreamFramerTest, halvorinBytesBeforeTheStartByteEmptyTheBuffer)
{
    XTCPHalvorinFramer f;
    // The count 3 keeps the zero byte in the string, and "ab" stands apart because \x04ab would be
    // read as one escape.
    const std::string frame = std::string ("\x04\x00\x04", 3) + "ab" + "\x05";
    const auto r = feed (f, "z" + frame);
    EXPECT_TRUE (r.messages.empty());
    const auto again = feed (f, frame);
    ASSERT_EQ (again.messages.size(), 1u);
    // Length 4 plus 2 gives the six bytes of the frame; the message leaves out the last two.
    EXPECT_EQ (again.messages[0], frame.substr (0, 4));
}
