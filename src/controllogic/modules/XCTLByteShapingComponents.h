#pragma once
#include "controllogic/modules/XCTLByteInputsComponent.h"
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// The byte-stream blocks that make and reshape streams: a constant per
// channel, two extractors that cut one input stream into per-channel parts
// (fixed byte positions, or consecutive fields of a fixed width or up to a
// terminating byte), a combiner that joins its inputs in channel order, and
// an "if" that names the first channel whose constant equals the input.
// Streams are owned copies; the framework's copy and comparison of memory
// blocks are never handed an empty block (XcopyValue, XsameBytes). None of
// them logs: bad inputs are skipped, ranges past the end are cut at it.

// BCONST_C (800400): writes constant i to output i whenever that output is
// not valid or the module is required (after initialisation and after any
// accepted write, all of them).
class XCTLBCONST_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLBCONST_CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    std::vector<juce::String> xkeys;
    std::vector<juce::MemoryBlock> xconstants;
};

// BEXTRA_C (800401): output i is bytes "From Byte" to "To Byte" of the input
// (inclusive, from 0), cut at its end; empty when the range is. A negative
// index (only a parameter write gives one) is held at the stream's start.
class XCTLBEXTRA_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLBEXTRA_CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    juce::String xinKey;
    std::vector<juce::String> xoutKeys;
    std::vector<int> xfrom, xto;
    juce::MemoryBlock xlastInput;
};

// BEXVAR_C (800408): the outputs are consecutive fields of the input in
// channel order, each of "Data Width" bytes or (variable length) up to the
// channel's terminating byte, which is neither copied nor skipped.
class XCTLBEXVAR_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLBEXVAR_CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    juce::String xinKey;
    std::vector<juce::String> xoutKeys;
    std::vector<juce::uint8> xvariable;
    std::vector<int> xwidths;
    std::vector<juce::uint8> xterminators;
    juce::MemoryBlock xlastInput;
};

// BCOMB__C (800402): joins the inputs that hold a stream, in channel order,
// when every input is valid and at least one is new. Parameter writes only
// mark the module.
class XCTLBCOMB__CComponent : public XCTLByteInputsComponent
{
public:
    ~XCTLBCOMB__CComponent() override;

    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
};

// BIF____C (800403): output j (from 1) is true for the first channel whose
// constant equals the input, output 0 that channel's number (0: none). The
// input is reported on every step that reads it.
class XCTLBIF____CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLBIF____CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    juce::String xinKey, xmatchedKey;
    std::vector<juce::String> xstateKeys;
    std::vector<juce::MemoryBlock> xconstants;
};
