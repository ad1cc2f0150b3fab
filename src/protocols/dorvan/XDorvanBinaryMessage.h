#pragma once
#include "protocols/dorvan/XDorvanMessage.h"

// A frame of a binary command ("Upload", "Download", the file transfers,
// "ProjectGroup" ... and "Ok"): one segment whose value runs to the frame's
// final CR, byte-stuffed so that it holds no CR.
//
// Stuffing: consistent-overhead byte stuffing with every output byte masked by
// XOR 0x0D. The value is cut at its zero bytes into runs of at most 254
// non-zero bytes; each run is written as a code byte (run length + 1, or 255
// for a full run that no zero ends) and the run's bytes, and one final code
// closes the value. n value bytes take n + 1 + (full 254-byte runs) bytes:
//     "abc" -> 09 6C 6F 6E      00 -> 0C 0C      254 x non-zero -> F2 ... 0C
// A read whose block does not decode fails (with its log line).
class XDorvanBinaryMessage : public XDorvanMessage
{
public:
    // The vector units the stuffing loops are built for, narrowest first. The
    // widest one the processor runs is used unless another is chosen.
    enum class XVectorUnit { XWORDS, XSSE2, XAVX2 };

    XDorvanBinaryMessage() = default;
    ~XDorvanBinaryMessage() override = default;

    bool XvalidateMessageCommandType (int command) override;

    using XDorvanMessage::XaddSegment;
    // The read request of a segment: "Download" without value.
    int XaddSegment (int segment) override;

    // The most bytes the stuffed form of n value bytes takes.
    static size_t XgetEncodedLengthLimit (size_t n) { return n + n / 254 + 1; }

protected:
    bool xreadData (const char*& value, int& valueLength) override;
    bool xwriteBytes (const void* value, int valueLength) override;
    // Refused: a binary value is bytes, not text.
    bool xwriteData (const juce::String& value) override;

    // Stuffs n > 0 bytes into out (room for XgetEncodedLengthLimit (n)); returns the length written.
    static size_t xencodeBuffer (const juce::uint8* in, size_t n, juce::uint8* out);
    // Unstuffs `encodedLength` bytes into the raw value block; false, logged,
    // when a code announces more bytes than the block holds.
    bool xdecodeBuffer (const juce::uint8* encoded, size_t encodedLength, size_t& valueLength);

    static XVectorUnit xgetWidestVectorUnit();
    // Makes every message use `unit` from now on (tests run each in turn);
    // false, and nothing changed, when the processor or the build lacks it.
    static bool xuseVectorUnit (XVectorUnit unit);

private:
    // Room the stuffing loops may write beyond the end of their output.
    static constexpr size_t kSlack = 20;

    // The decoded value of the last read; the value pointer of a read points here.
    juce::MemoryBlock rawBlock;
};
