/*
 * Merges the values of several inputs into one first-in, first-out line and sends them out one per
 * step. A step first appends the new arrivals and then takes the front value, so a value can leave
 * in the step it came in if nothing was waiting. The queue outlives release and initialise, while
 * the remembered inputs, output and keys are rebuilt.
 */
#include "controllogic/modules/XCTLNQUEUE_CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLNQUEUE_CComponent = XObjectFactory::XregisterClass<XCTLNQUEUE_CComponent> (XClassKey::XCTLNQUEUE_CComponent);
    using V = XCTLRuntimeValues;
}

XCTLNQUEUE_CComponent::~XCTLNQUEUE_CComponent()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    xqueue.clear();
}

void XCTLNQUEUE_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = XgetNumberOfInputs();
    for (int i = 0; i < n; ++i)
        xinValues.push_back (V::XstoredDouble (*this, V::XREPORTED, i, 0));
    xoutValue = V::XstoredDouble (*this, V::XREPORTED, V::XMODULE_CHANNEL, 1);
    xinKeys = V::XchannelKeys (*this, n, 0);
    xoutKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 1);
    xsetProcessRequired (true);
}

void XCTLNQUEUE_CComponent::XreleaseProcessControl()
{
    // The queue stays; only the destructor empties it.
    const juce::ScopedLock lock (xmoduleLock);
    xinValues.clear();
    xinKeys.clear();
    xoutValue = 0.0;
    xoutKey = {};
}

bool XCTLNQUEUE_CComponent::XisProcessRequired (const FlagTable& updated)
{
    {
        // The step clears the required flag each time, so waiting values must ask for further
        // steps here, without any new input.
        const juce::ScopedLock lock (xmoduleLock);
        if (! xqueue.empty())
            return true;
    }
    return XCTLCompilableComponent::XisProcessRequired (updated);
}

void XCTLNQUEUE_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    for (size_t i = 0; i < xinValues.size(); ++i)
    {
        const int in = V::XStep::XinputBuffer (*this, (int) i);
        if (! step.XisValid (in))
            continue;
        const double x = step.XnumberAt (in);
        // Either sign is enough: writing 5 twice queues it twice, and a changed value joins even
        // without its update flag.
        if (x == xinValues[i] && ! step.XisUpdated (in))
            continue;
        xinValues[i] = x;
        step.Xreport (xinKeys[i], V::XnumberText (x));
        xqueue.push_back (x);
    }
    // If three inputs bring 1, 2 and 3 into an empty queue, 1 leaves now and 2 and 3 in the next
    // two steps.
    if (! xqueue.empty())
    {
        xoutValue = xqueue.front();
        xqueue.pop_front();
        step.Xemit (V::XStep::XoutputBuffer (*this, 0), xoutValue, xoutKey, V::XnumberText (xoutValue));
    }
    xsetProcessRequired (false);
}
