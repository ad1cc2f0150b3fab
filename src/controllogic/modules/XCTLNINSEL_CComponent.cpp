/*
 * Routes one of several inputs to a single output, chosen by the number on input 0. A step first
 * settles the selection, then refreshes and reports the remembered value of each valid channel
 * input, and last emits the chosen one if there is a reason to. The remembered values restored at
 * initialising decide what counts as a change in the first step.
 */
#include "controllogic/modules/XCTLNINSEL_CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLNINSEL_CComponent = XObjectFactory::XregisterClass<XCTLNINSEL_CComponent> (XClassKey::XCTLNINSEL_CComponent);
    using V = XCTLRuntimeValues;
}

XCTLNINSEL_CComponent::~XCTLNINSEL_CComponent()
{
    XreleaseProcessControl();
}

void XCTLNINSEL_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    // Input 0 is the selector, so only the inputs after it get a remembered value and a key.
    const int n = juce::jmax (0, XgetNumberOfInputs() - 1);
    xselect = V::XstoredDouble (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    for (int i = 0; i < n; ++i)
        xinValues.push_back (V::XstoredDouble (*this, V::XREPORTED, i, 1));
    xoutValue = V::XstoredDouble (*this, V::XREPORTED, V::XMODULE_CHANNEL, 2);
    xselectKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xinKeys = V::XchannelKeys (*this, n, 1);
    xoutKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 2);
    xsetProcessRequired (true);
}

void XCTLNINSEL_CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xselect = xoutValue = 0.0;
    xinValues.clear();
    xselectKey = xoutKey = {};
    xinKeys.clear();
}

void XCTLNINSEL_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const int control = V::XStep::XinputBuffer (*this, 0);
    const bool selectValid = XgetNumberOfInputs() > 0 && step.XisValid (control);
    // An invalid selector becomes 0, which no channel uses as its number.
    const auto selected = selectValid ? V::XtruncateToUnsigned (step.XnumberAt (control)) : 0u;
    bool changed = false;
    // Compares whole numbers, so a move from 2.2 to 2.9 is no new selection and is not reported.
    if (selectValid && selected != V::XtruncateToUnsigned (xselect))
    {
        xselect = step.XnumberAt (control);
        step.Xreport (xselectKey, V::XintegerText (selected));
        changed = true;
    }
    // Covers the inputs that are not selected too, so their reports stay current.
    for (size_t i = 0; i < xinValues.size(); ++i)
    {
        const int in = V::XStep::XinputBuffer (*this, (int) i + 1);
        if (! step.XisValid (in))
            continue;
        const double x = step.XnumberAt (in);
        if (x != xinValues[i])
        {
            xinValues[i] = x;
            step.Xreport (xinKeys[i], V::XnumberText (x));
        }
    }
    // Input s (from 1) is channel s - 1.
    const int chosen = selected >= 1 && selected <= xinValues.size() ? V::XStep::XinputBuffer (*this, (int) selected) : -1;
    // With two channel inputs, selection 2 reads input buffer 2, while 0 and 3 give -1 and stop
    // here. The reports made above stand.
    if (chosen < 0 || ! step.XisValid (chosen))
        return;   // nothing selected: the module stays required
    // A new selection passes on a value that was not just written; with the selection unchanged,
    // only an update of the chosen input does.
    if (selectValid && (changed || step.XisUpdated (chosen)))
    {
        xoutValue = step.XnumberAt (chosen);
        step.Xemit (V::XStep::XoutputBuffer (*this, 0), xoutValue, xoutKey, V::XnumberText (xoutValue));
    }
    xsetProcessRequired (false);
}
