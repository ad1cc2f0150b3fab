#include "controllogic/modules/XCTLNADD___CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XCTLNADD___CComponent> (XClassKey::XCTLNADD___CComponent);
    using V = XCTLRuntimeValues;
}

XCTLNADD___CComponent::~XCTLNADD___CComponent()
{
    XreleaseProcessControl();
}

void XCTLNADD___CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = XgetNumberOfInputs();
    for (int i = 0; i < n; ++i)
        xinValues.push_back (V::XstoredDouble (*this, V::XREPORTED, i, 0));
    xresult = V::XstoredDouble (*this, V::XREPORTED, V::XMODULE_CHANNEL, 1);
    xinKeys = V::XchannelKeys (*this, n, 0);
    xresultKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 1);
    xsetProcessRequired (true);
}

void XCTLNADD___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinValues.clear();
    xinKeys.clear();
    xresult = 0.0;
    xresultKey = {};
}

void XCTLNADD___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    double sum = 0.0;
    const auto inputs = step.XgatherNumbers (*this, 0, xinValues, xinKeys, [&sum] (double x) { sum += x; });
    if (inputs.allValid && inputs.anyUpdated)
    {
        step.Xwrite (V::XStep::XoutputBuffer (*this, 0), sum);
        xresult = sum;
        step.Xreport (xresultKey, V::XnumberText (sum));
    }
    xsetProcessRequired (false);
}
