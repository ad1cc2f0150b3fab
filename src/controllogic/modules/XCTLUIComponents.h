#pragma once
#include "controllogic/XCTLCompilableComponent.h"

// The blocks that give a button or a slider of a control surface a place in
// the control logic. Each keeps a current value that a panel shows and sets
// through the block's "/CTL/" parameters and passes values between its
// points and that value. "Pass through" off ("Input Pass to Output") sends
// an arriving input straight to the output too; on ("Input update UI only")
// it only updates the current value.
//
// Parameter writes take channel 255 and the listed ids only; anything else
// leaves the block as it was.

// Toggle button: logic in, logic out. Parameters 0 In State, 1 Out State,
// 2 Button Type (stored, unused by the step), 3 Current State, 4 Pass through.
class XCTLUIBTN__CComponent : public XCTLCompilableComponent
{
public:
    void XinitializeProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    juce::String xinKey, xoutKey, xcurrentKey;
    bool xinState = false, xoutState = false;
    int xbuttonType = 0;
    bool xcurrentState = false, xpassThrough = false;
};

// Momentary button: logic out only. Parameters 0 Out State, 1 Current State.
class XCTLUIMBTN_CComponent : public XCTLCompilableComponent
{
public:
    void XinitializeProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    juce::String xoutKey, xcurrentKey;
    bool xoutState = false, xcurrentState = false;
};

// Slider and radio button: numeric in and out, a current value 0..1000 over
// the range lo (parameter 2, "Range High Value", at position 0) to hi
// (parameter 3, "Range Low Value", at position 1000). Parameters 0 In Value,
// 1 Out Value, 2 lo, 3 hi, 4 Current Value, 5 Pass through. Without an
// input update the slider re-derives its output at every step; the radio
// button only on a step a parameter write asked for.
class XCTLUISliderComponent : public XCTLCompilableComponent
{
public:
    explicit XCTLUISliderComponent (bool radio) : xradio (radio) {}

    void XinitializeProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

    // 0 when lo >= x, 1000 when x >= hi, else the truncated share of 1000;
    // lo >= hi never divides.
    static int XpositionOf (double x, double lo, double hi);
    static double XvalueOf (int position, double lo, double hi);

private:
    const bool xradio;
    juce::String xinKey, xoutKey, xcurrentKey;
    double xinValue = 0, xoutValue = 0, xlo = 0, xhi = 0;
    int xcurrentValue = 0;
    bool xpassThrough = false;
};

class XCTLUISLID_CComponent : public XCTLUISliderComponent
{
public:
    XCTLUISLID_CComponent() : XCTLUISliderComponent (false) {}
};

class XCTLUIRBTN_CComponent : public XCTLUISliderComponent
{
public:
    XCTLUIRBTN_CComponent() : XCTLUISliderComponent (true) {}
};
