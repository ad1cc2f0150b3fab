#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <deque>
#include <vector>

// NQUEUE_C (800314): every changed or written input value joins one queue in
// input order; one value leaves per step. The queue has no limit, survives a
// release (only the destructor empties it) and keeps the module required
// while it holds a value.
class XCTLNQUEUE_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNQUEUE_CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    bool XisProcessRequired (const FlagTable& updated) override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

private:
    std::vector<double> xinValues;
    double xoutValue = 0.0;
    std::vector<juce::String> xinKeys;
    juce::String xoutKey;
    std::deque<double> xqueue;
};
