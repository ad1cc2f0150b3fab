/*
 * Subtracts the inputs after the first from the first one and writes the difference to a single
 * output. Initialization loads the stored numbers and builds the report keys, a step works against
 * them and refreshes them, and release empties them again. The three share this state under the
 * module lock. Initialization has to run before a step, because it gives the subtrahend vectors
 * one slot per input after the first.
 */
#include "controllogic/modules/XCTLNSUB___CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    // Kept for its initializer: registering the class with the factory is a side effect of static
    // initialization.
    const bool registeredCTLNSUB___CComponent = XObjectFactory::XregisterClass<XCTLNSUB___CComponent> (XClassKey::XCTLNSUB___CComponent);
    using V = XCTLRuntimeValues;
}

XCTLNSUB___CComponent::~XCTLNSUB___CComponent()
{
    XreleaseProcessControl();
}

void XCTLNSUB___CComponent::XinitializeProcessControl()
{
    // The vector below is filled by appending, so a second initialization without this release
    // would leave twice as many subtrahends as inputs.
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    // Four inputs give three subtrahends; with no inputs the clamp yields 0 rather than -1.
    const int n = juce::jmax (0, XgetNumberOfInputs() - 1);
    xminuend = V::XstoredDouble (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    for (int i = 0; i < n; ++i)
        xsubtrahends.push_back (V::XstoredDouble (*this, V::XREPORTED, i, 1));
    xresult = V::XstoredDouble (*this, V::XREPORTED, V::XMODULE_CHANNEL, 2);
    xminuendKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xsubtrahendKeys = V::XchannelKeys (*this, n, 1);
    xresultKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 2);
    xsetProcessRequired (true);
}

void XCTLNSUB___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xminuend = xresult = 0.0;
    xsubtrahends.clear();
    xsubtrahendKeys.clear();
    xminuendKey = xresultKey = {};
}

void XCTLNSUB___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    bool allValid = XgetNumberOfInputs() > 0, anyUpdated = false;
    double result = 0.0;
    const int first = V::XStep::XinputBuffer (*this, 0);
    if (allValid && step.XisValid (first))
    {
        result = step.XnumberAt (first);
        anyUpdated = step.XisUpdated (first);
        if (result != xminuend)
        {
            xminuend = result;
            step.Xreport (xminuendKey, V::XnumberText (result));
        }
    }
    else
    {
        // The step goes on after an invalid first input, so the others are still gathered, but
        // nothing can be written.
        allValid = false;
    }
    // Slot 0 of the vectors belongs to input 1. Inputs 10, 3 and 2 run 10 - 3 = 7, then 7 - 2 = 5.
    const auto rest = step.XgatherNumbers (*this, 1, xsubtrahends, xsubtrahendKeys, [&result] (double x) { result -= x; });
    allValid = allValid && rest.allValid;
    anyUpdated = anyUpdated || rest.anyUpdated;
    // A difference that lacks an invalid input is dropped here, and the output keeps its earlier
    // value. The result is not compared with the previous one, so an equal result is reported
    // again.
    if (allValid && anyUpdated)
    {
        step.Xwrite (V::XStep::XoutputBuffer (*this, 0), result);
        xresult = result;
        step.Xreport (xresultKey, V::XnumberText (result));
    }
    xsetProcessRequired (false);
}
