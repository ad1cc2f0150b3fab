/*
 * Folds the inputs into one number with the operation given at construction and writes it to the
 * first output. Initialization loads the stored numbers and keys, a step folds and reports, and
 * release empties that state, all under the module lock. The start value and the operation are
 * constant, so they survive a release.
 */
#include "controllogic/modules/XCTLNumberFoldComponent.h"

namespace
{
    using V = XCTLRuntimeValues;
}

XCTLNumberFoldComponent::~XCTLNumberFoldComponent()
{
    XreleaseProcessControl();
}

void XCTLNumberFoldComponent::XinitializeProcessControl()
{
    // Values are appended below, so leftovers from an earlier initialization would shift the slots
    // away from their inputs.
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

void XCTLNumberFoldComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinValues.clear();
    xinKeys.clear();
    xresult = 0.0;
    xresultKey = {};
}

void XCTLNumberFoldComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                     KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    // The fold restarts on each step and does not build on the previous result: a sum from 0 over
    // 2 and 3 gives 5 every time.
    double result = xstart;
    const auto inputs = step.XgatherNumbers (*this, 0, xinValues, xinKeys,
                                             [this, &result] (double x) { result = xfold (result, x); });
    // With an invalid input the partial result is discarded, and both the output and the
    // remembered result stay unchanged.
    if (inputs.allValid && inputs.anyUpdated)
    {
        step.Xwrite (V::XStep::XoutputBuffer (*this, 0), result);
        xresult = result;
        step.Xreport (xresultKey, V::XnumberText (result));
    }
    xsetProcessRequired (false);
}
