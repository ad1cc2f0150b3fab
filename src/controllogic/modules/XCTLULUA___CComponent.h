#pragma once
#include "controllogic/XCTLCompilableUserDefinedComponent.h"
#include <vector>

// The script block: a Lua script that the controller runs whenever one of
// the block's inputs is updated. The user chooses how many logic, numeric
// and byte-stream inputs and outputs it has; the block names its pins for
// the script with one running number per direction and the kind as suffix
// (1_Logic, 2_Logic, 3_Numeric, 4_Binary, ...), logic pins first, then
// numeric, then byte-stream.
//
// At run time it keeps the latest value of every updated input (a
// byte-stream input without a byte block is skipped) and, on a step that
// stored one, clears a set "Script Error" and an unempty "Debug Log" with a
// report each. It writes no output: running the script and setting the
// outputs is the controller's part. Only parameter 0 ("Script Body") is
// written from outside, with channel 255; a two-character "\r" in the text
// becomes a carriage return, other escapes stay as written.
class XCTLULUA___CComponent : public XCTLCompilableUserDefinedComponent
{
public:
    ~XCTLULUA___CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

    // The text with every backslash-r pair made a carriage return.
    static juce::String XexpandCarriageReturns (const juce::String& text);

    juce::String XgetScript() const;
    juce::StringArray XgetInputPinNames() const;
    juce::StringArray XgetOutputPinNames() const;
    // The stored input values by kind and position within the kind.
    bool XgetLogicInput (int index) const;
    double XgetNumericInput (int index) const;
    juce::MemoryBlock XgetBinaryInput (int index) const;
    // For a controller that ran the script: sets the error flag and the log.
    void XsetScriptResult (bool error, const juce::String& debugLog);

private:
    juce::String xerrorKey, xdebugKey;
    juce::String xscript;
    bool xscriptError = false;
    juce::String xdebugLog;
    std::vector<juce::uint8> xlogicIn;
    std::vector<double> xnumericIn;
    std::vector<juce::MemoryBlock> xbinaryIn;
    std::vector<juce::uint8> xlogicOut;
    std::vector<double> xnumericOut;
    std::vector<juce::MemoryBlock> xbinaryOut;
    juce::StringArray xinputNames, xoutputNames;
    int xnumLogicIn = 0, xnumNumericIn = 0, xnumBinaryIn = 0;
    int xnumLogicOut = 0, xnumNumericOut = 0, xnumBinaryOut = 0;
};
