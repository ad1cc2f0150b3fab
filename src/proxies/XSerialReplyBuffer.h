#pragma once
#include "core/Juce.h"
#include <vector>

// The receive side of the USB serial upgrade dialogues with a device's boot
// loader: the bytes received, in a buffer of 512 bytes unless constructed
// with another capacity, searched for the reply the dialogue waits for. A
// reply counts as received when its bytes stand together anywhere in the
// buffer. When more arrives than fits, the oldest bytes make room, so a reply
// after a burst of noise is still found.
//
//     XSerialReplyBuffer received;
//     received.Xclear();                        // entering a state
//     received.XtakeFrom (input);                // each poll
//     if (received.Xcontains ({ 0x03, 0x03 })) ...
//
// The current family's dialogues keep what follows a reply instead of
// emptying the buffer: XtakeThrough removes the bytes up to and including
// the reply, so that the next reply, already received, is found next.
//
// Not locked: one dialogue owns it on one thread.
class XSerialReplyBuffer
{
public:
    static constexpr int XCAPACITY = 512;

    explicit XSerialReplyBuffer (int capacity = XCAPACITY);
    int XgetCapacity() const noexcept { return (int) xbytes.size(); }

    // Empties the buffer.
    void Xclear() noexcept { xsize = 0; }
    // Appends bytes (only the last capacity of them when more are given),
    // dropping the oldest held bytes when they do not fit.
    void Xappend (const void* data, int count) noexcept;
    // Moves what the stream has received into the buffer, at most the
    // capacity a call; the number moved.
    int XtakeFrom (juce::InputStream& input);
    // Whether the pattern's bytes stand together in the buffer; an empty
    // pattern is never found.
    bool Xcontains (const juce::uint8* pattern, int length) const noexcept;
    bool Xcontains (std::initializer_list<juce::uint8> pattern) const noexcept
    {
        return Xcontains (pattern.begin(), (int) pattern.size());
    }

    // When the pattern is in the buffer: removes everything up to and
    // including its first occurrence and returns true. Otherwise false and
    // nothing changes.
    bool XtakeThrough (const juce::uint8* pattern, int length) noexcept;
    bool XtakeThrough (std::initializer_list<juce::uint8> pattern) noexcept
    {
        return XtakeThrough (pattern.begin(), (int) pattern.size());
    }

    int XgetSize() const noexcept { return xsize; }
    const juce::uint8* XgetData() const noexcept { return xbytes.data(); }

    // Reads and discards what the stream has received, XCAPACITY bytes at a
    // time, until it has nothing more (at most maxRounds reads, so that a
    // line that never falls silent cannot hold the caller); the bytes dropped.
    static int Xdrain (juce::InputStream& input, int maxRounds = 256);

private:
    std::vector<juce::uint8> xbytes;
    int xsize = 0;
};
