#pragma once
#include "controllogic/modules/XCTLChannelConverterComponent.h"

// NTOL___C (800503): number to logic by a comparison in thousandths: the
// input and the constant are each multiplied by 1000 and truncated toward
// zero to 32 bits, then compared by the operator (0 =, 1 !=, 2 >, 3 >=, 4 <,
// 5 <=; any other gives false). A changed input is reported with three
// decimals ("2.500"); the result is written and reported on every processed
// step. The last inputs start at 0.
class XCTLNTOL___CComponent : public XCTLChannelConverterComponent<double>
{
public:
    ~XCTLNTOL___CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    int xoperator = 0;
    double xconstant = 0.0;
};
