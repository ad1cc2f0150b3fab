#pragma once
#include "core/Juce.h"

// The framing of a generic protocol's messages, as far as the transports read
// it. The generic protocol description (protocols/generic) is one of these and
// fills it from the protocol's definition; the transports keep a plain pointer
// to it (the description outlives them) and never change it.
struct XGenericFraming
{
    enum XFrameType
    {
        XFRAME_START_STOP = 1,   // start and stop sequences
        XFRAME_STOP = 2,         // stop sequence only
        XFRAME_WHOLE = 4         // a whole datagram (on TCP: the bytes of one read)
    };

    int frameType = 0;
    juce::HeapBlock<juce::uint8> startBytes;
    int startLength = 0;
    juce::HeapBlock<juce::uint8> stopBytes;
    int stopLength = 0;

    // Replaces a sequence with a copy of the bytes.
    void XsetStartBytes (const void* data, int length) { xcopy (startBytes, startLength, data, length); }
    void XsetStopBytes (const void* data, int length) { xcopy (stopBytes, stopLength, data, length); }

private:
    static void xcopy (juce::HeapBlock<juce::uint8>& target, int& targetLength, const void* data, int length)
    {
        targetLength = juce::jmax (0, length);
        target.allocate ((size_t) juce::jmax (1, targetLength), true);
        if (targetLength > 0)
            memcpy (target.get(), data, (size_t) targetLength);
    }
};
