#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <vector>

// The number blocks that fold all their inputs into one result with one
// operation (the sum, the product): the result, from the start value on, is
// written and reported when every input is valid and at least one was
// updated; each input is reported on change.
class XCTLNumberFoldComponent : public XCTLCompilableComponent
{
public:
    using Fold = double (*) (double result, double input);

    XCTLNumberFoldComponent (double start, Fold fold) : xstart (start), xfold (fold) {}
    ~XCTLNumberFoldComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

private:
    const double xstart;
    const Fold xfold;
    std::vector<double> xinValues;
    std::vector<juce::String> xinKeys;
    double xresult = 0.0;
    juce::String xresultKey;
};
