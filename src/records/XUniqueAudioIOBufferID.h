#pragma once
#include "records/XIOBufferIDAllocator.h"

// The audio IO-buffer id allocators of a compile. The older family gives each
// kind of audio IO its own range (analog and network inputs and outputs); the
// main family takes every id from the pool and refuses the typed getters.
//
// The process holds one current audio allocator; the compile makes its own
// current for its duration (XScopedIOBufferIDAllocators does it for a scope)
// and takes pool ids through the static XgetNextIOBufferID. An allocator
// destroyed while current stops being current.
class XUniqueAudioIOBufferID : public XIOBufferIDAllocator
{
public:
    ~XUniqueAudioIOBufferID() override;

    // Typed getters: the lowest free id of the kind's range; 0xFFFF on failure.
    virtual juce::uint16 XgetNextAnalogInputID() = 0;
    virtual juce::uint16 XgetNextNetworkInputID() = 0;
    virtual juce::uint16 XgetNextAnalogOutputID() = 0;
    virtual juce::uint16 XgetNextNetworkOutputID() = 0;

    // The lowest free pool id minus 1 (the pool start minus 1 on a fresh pool);
    // 0xFFFF with a level-1 line when every pool id up to 0xFFF3 is given.
    juce::uint16 XgetLargestIOBufferID() const;

    // This allocator's next pool id; 0xFFFF with a level-1 line when none is left.
    juce::uint16 XtakePoolID();
    // Gives a pool id back when this allocator gave it.
    void XgivePoolIDBack (juce::uint16 id);

    // --- the current audio allocator -----------------------------------------------------

    static void XsetCurrent (XUniqueAudioIOBufferID* allocator);
    static XUniqueAudioIOBufferID* XgetCurrent();

    // The next pool id of the current allocator; 0xFFFF with a level-1 line
    // when there is none.
    static juce::uint16 XgetNextIOBufferID();
    // Gives a pool id back to the current allocator; with none, a level-1 line.
    static void XreleaseIOBufferID (juce::uint16 id);

protected:
    XUniqueAudioIOBufferID (std::vector<XRange> ranges, juce::uint16 firstReserved, juce::uint16 poolStart);
};

// Main family: reserved p and p + 1, pool from p + 2; no typed ranges.
class XUniqueDorvanAudioIOBufferID : public XUniqueAudioIOBufferID
{
public:
    explicit XUniqueDorvanAudioIOBufferID (juce::uint16 poolBase);

    juce::uint16 XgetNextAnalogInputID() override;
    juce::uint16 XgetNextNetworkInputID() override;
    juce::uint16 XgetNextAnalogOutputID() override;
    juce::uint16 XgetNextNetworkOutputID() override;
};

// Older family with a analog, n network and x extra ids: analog in
// [0, a - 1], network in [a, a + n - 1], analog out [a + n, 2a + n - 1],
// network out [2a + n, 2a + 2n - 1]; the x ids after them belong to no getter;
// reserved f = 2a + 2n + x and f + 1; pool from f + 2.
class XUniqueHalvorinAudioIOBufferID : public XUniqueAudioIOBufferID
{
public:
    XUniqueHalvorinAudioIOBufferID (juce::uint16 analogCount, juce::uint16 networkCount, juce::uint16 extraCount);

    juce::uint16 XgetNextAnalogInputID() override;
    juce::uint16 XgetNextNetworkInputID() override;
    juce::uint16 XgetNextAnalogOutputID() override;
    juce::uint16 XgetNextNetworkOutputID() override;
};
