#pragma once
#include "controllogic/XCTLIOModuleComponent.h"

// The three IO-bridge kinds. A step, under the module lock:
//   write: an updated value at a linked input (buffer >= 1) becomes the state
//          (a change is output and reported under "/CTL/.../9/255/0/0") and is
//          sent to the device parameter when its proxy is online;
//   read:  when the proxy holds a device value, it becomes the state and the
//          output (reported when it changed or the output was not valid yet);
//          logic and numeric bridges write the value back as they map it.
// Without a proxy a step does nothing but end.

// Logic: true is DSP_MAX, false DSP_MIN; a device value reads true unless it
// is DSP_MIN. A control suits it when its parameter range is two values.
class XCTLLogicIOModuleComponent : public XCTLIOModuleComponent
{
public:
    void XinitializeProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    bool XisControlCompatible (XControlBaseComponent* control) override;
    // Refused unless the control's parameter maximum is its minimum + 1.
    bool XsetRangesFromControl (XControlBaseComponent* control) override;

    bool XgetState() const;

private:
    juce::String xkey;
    bool xstate = false;
};

// Numeric: display units UI_MIN..UI_MAX map linearly onto DSP_MIN..DSP_MAX
// (computed in doubles, truncated toward zero). A bridge whose display span
// or device range is 0 cannot map: its step keeps its state and sends nothing.
class XCTLNumericIOModuleComponent : public XCTLIOModuleComponent
{
public:
    void XinitializeProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    // The range through the control's display conversion; DSP_MAX is the
    // display maximum when the control repeats per input or output maximum.
    bool XsetRangesFromControl (XControlBaseComponent* control) override;

    double XgetState() const;
    // The raw device value of a display value (clamped to 32 bits).
    int XtoDevice (double display) const;
    double XfromDevice (int raw) const;

private:
    bool xcanMap() const;

    juce::String xkey;
    double xstate = 0.0;
};

// Byte stream: every updated input is forwarded and sent; a device block is
// never written back.
class XCTLBinaryIOModuleComponent : public XCTLIOModuleComponent
{
public:
    ~XCTLBinaryIOModuleComponent() override;
    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

    juce::MemoryBlock XgetState() const;

private:
    juce::String xkey;
    juce::MemoryBlock xstate;
};
