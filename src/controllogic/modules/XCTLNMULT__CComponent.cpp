#include "controllogic/modules/XCTLNMULT__CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XCTLNMULT__CComponent> (XClassKey::XCTLNMULT__CComponent);
    using V = XCTLRuntimeValues;
}

XCTLNMULT__CComponent::~XCTLNMULT__CComponent()
{
    XreleaseProcessControl();
}

void XCTLNMULT__CComponent::XinitializeProcessControl()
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

void XCTLNMULT__CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinValues.clear();
    xinKeys.clear();
    xresult = 0.0;
    xresultKey = {};
}

void XCTLNMULT__CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    double product = 1.0;
    const auto inputs = step.XgatherNumbers (*this, 0, xinValues, xinKeys, [&product] (double x) { product *= x; });
    if (inputs.allValid && inputs.anyUpdated)
    {
        step.Xwrite (V::XStep::XoutputBuffer (*this, 0), product);
        xresult = product;
        step.Xreport (xresultKey, V::XnumberText (product));
    }
    xsetProcessRequired (false);
}
