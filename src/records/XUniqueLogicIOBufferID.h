#pragma once
#include "records/XIOBufferIDAllocator.h"

// The logic IO-buffer id allocators of a compile. The older family gives each
// kind of logic IO its own range (logic and control inputs and outputs,
// trigger outputs); the main family takes every id from the pool and refuses
// the typed getters.
//
// The process holds one current logic allocator; the compile makes its own
// current for its duration (XScopedIOBufferIDAllocators does it for a scope)
// and takes pool ids through the static XgetNextIOBufferID. An allocator
// destroyed while current stops being current.
class XUniqueLogicIOBufferID : public XIOBufferIDAllocator
{
public:
    ~XUniqueLogicIOBufferID() override;

    // Typed getters: the lowest free id of the kind's range; 0xFFFF on failure.
    virtual juce::uint16 XgetNextLogicInputID() = 0;
    virtual juce::uint16 XgetNextControlInputID() = 0;
    virtual juce::uint16 XgetNextLogicOutputID() = 0;
    virtual juce::uint16 XgetNextControlOutputID() = 0;
    virtual juce::uint16 XgetNextTriggerOutputID() = 0;

    // The lowest free pool id minus 1 (the pool start minus 1 on a fresh pool);
    // 0xFFFF with a level-1 line when every pool id up to 0xFFF3 is given.
    juce::uint16 XgetLargestIOBufferID() const;

    // This allocator's next pool id; 0xFFFF with a level-1 line when none is left.
    juce::uint16 XtakePoolID();
    // Gives a pool id back when this allocator gave it.
    void XgivePoolIDBack (juce::uint16 id);

    // --- the current logic allocator -----------------------------------------------------

    static void XsetCurrent (XUniqueLogicIOBufferID* allocator);
    static XUniqueLogicIOBufferID* XgetCurrent();

    // The next pool id of the current allocator; 0xFFFF with a level-1 line
    // when there is none.
    static juce::uint16 XgetNextIOBufferID();
    // Gives a pool id back to the current allocator; with none, a level-1 line.
    static void XreleaseIOBufferID (juce::uint16 id);

protected:
    XUniqueLogicIOBufferID (std::vector<XRange> ranges, juce::uint16 firstReserved, juce::uint16 poolStart);
};

// Main family: reserved p and p + 1, pool from p + 2; no typed ranges.
class XUniqueDorvanLogicIOBufferID : public XUniqueLogicIOBufferID
{
public:
    explicit XUniqueDorvanLogicIOBufferID (juce::uint16 poolBase);

    juce::uint16 XgetNextLogicInputID() override;
    juce::uint16 XgetNextControlInputID() override;
    juce::uint16 XgetNextLogicOutputID() override;
    juce::uint16 XgetNextControlOutputID() override;
    juce::uint16 XgetNextTriggerOutputID() override;
};

// Older family with l logic, c control and t trigger ids: logic in [0, l - 1],
// logic out [l, 2l - 1], control in [2l, 2l + c - 1], control out
// [2l + c, 2l + 2c - 1], trigger out [2l + 2c, f - 1] with f = 2l + 2c + t;
// reserved f and f + 1; pool from f + 2.
class XUniqueHalvorinLogicIOBufferID : public XUniqueLogicIOBufferID
{
public:
    XUniqueHalvorinLogicIOBufferID (juce::uint16 logicCount, juce::uint16 controlCount, juce::uint16 triggerCount);

    juce::uint16 XgetNextLogicInputID() override;
    juce::uint16 XgetNextControlInputID() override;
    juce::uint16 XgetNextLogicOutputID() override;
    juce::uint16 XgetNextControlOutputID() override;
    juce::uint16 XgetNextTriggerOutputID() override;
};
