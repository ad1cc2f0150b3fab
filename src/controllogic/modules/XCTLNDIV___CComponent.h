#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// NDIV___C (800307): the first input divided by the product of the others
// when every input is valid and at least one was updated: the quotient
// truncated toward zero to 32 bits (held at the limits, NaN 0) as an integer
// value on "Result", dividend minus quotient times divisor on "Remainder". A
// divisor product of 0 writes nothing and keeps the module required.
class XCTLNDIV___CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNDIV___CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

private:
    double xdividend = 0.0;
    std::vector<double> xdivisors;
    int xquotient = 0;
    double xremainder = 0.0;
    juce::String xdividendKey, xquotientKey, xremainderKey;
    std::vector<juce::String> xdivisorKeys;
};
