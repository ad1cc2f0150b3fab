#pragma once
#include "controllogic/XCTLCompilableComponent.h"
#include <vector>

// The logic gates of the control logic: AND, OR and XOR over all their
// inputs into one output, and NOT per channel. At run time every input
// state change is reported under the input's "In State" key; a gate writes
// and reports its output on every step in which all its inputs are valid
// and one of them was updated (also when the output did not change), NOT
// writes a channel's output whenever its input was updated. Parameter
// writes only mark the gate for a step.
class XCTLLogicGateComponent : public XCTLCompilableComponent
{
public:
    enum XOperator { XAND, XOR, XXOR };

    explicit XCTLLogicGateComponent (XOperator op) : xoperator (op) {}
    ~XCTLLogicGateComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

    bool XgetOutputState() const { return xoutputState; }

private:
    const XOperator xoperator;
    std::vector<juce::String> xinputKeys;
    std::vector<juce::uint8> xinputStates;
    juce::String xoutputKey;
    bool xoutputState = false;
};

class XCTLAND____CComponent : public XCTLLogicGateComponent
{
public:
    XCTLAND____CComponent() : XCTLLogicGateComponent (XAND) {}
};

class XCTLOR_____CComponent : public XCTLLogicGateComponent
{
public:
    XCTLOR_____CComponent() : XCTLLogicGateComponent (XOR) {}
};

class XCTLXOR____CComponent : public XCTLLogicGateComponent
{
public:
    XCTLXOR____CComponent() : XCTLLogicGateComponent (XXOR) {}
};

// NOT per channel: an updated input writes and reports the inverted output.
class XCTLNOT____CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNOT____CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

private:
    std::vector<juce::String> xinputKeys;
    std::vector<juce::String> xoutputKeys;
    std::vector<juce::uint8> xinputStates;
    std::vector<juce::uint8> xoutputStates;
};
