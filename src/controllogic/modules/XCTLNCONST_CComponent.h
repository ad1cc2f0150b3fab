#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// NCONST_C (800300): one numeric constant per output channel. A step writes
// and reports every constant whose output is not valid yet, or every one when
// the module is required (after initialisation or a constant's write).
class XCTLNCONST_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNCONST_CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    std::vector<double> xconstants;
    std::vector<juce::String> xkeys;
};
