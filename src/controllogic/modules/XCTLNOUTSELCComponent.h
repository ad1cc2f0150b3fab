#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// NOUTSELC (800313): passes "Input" to the output chosen by "Select Output"
// (truncated, 1 for the first) when the selection changed or the input was
// written. Without a selection in range the module stays required.
class XCTLNOUTSELCComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNOUTSELCComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

private:
    double xselect = 0.0;
    double xinValue = 0.0;
    std::vector<double> xoutValues;
    juce::String xselectKey, xinKey;
    std::vector<juce::String> xoutKeys;
};
