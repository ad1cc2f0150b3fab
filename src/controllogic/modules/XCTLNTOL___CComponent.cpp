#include "controllogic/modules/XCTLNTOL___CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XCTLNTOL___CComponent> (XClassKey::XCTLNTOL___CComponent);
    using V = XCTLRuntimeValues;

    bool compare (int op, int x, int k)
    {
        switch (op)
        {
            case 0: return x == k;
            case 1: return x != k;
            case 2: return x > k;
            case 3: return x >= k;
            case 4: return x < k;
            case 5: return x <= k;
            default: return false;
        }
    }
}

XCTLNTOL___CComponent::~XCTLNTOL___CComponent()
{
    XreleaseProcessControl();
}

void XCTLNTOL___CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = XgetNumberOfInputs();
    xinputKeys = V::XchannelKeys (*this, n, 0);
    xoutputKeys = V::XchannelKeys (*this, n, 1);
    xlastInputs.assign ((size_t) juce::jmax (0, n), 0.0);
    xoperator = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xconstant = V::XstoredDouble (*this, V::XSETTING, V::XMODULE_CHANNEL, 3);
    xsetProcessRequired (true);
}

void XCTLNTOL___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinputKeys.clear();
    xoutputKeys.clear();
    xlastInputs.clear();
    xoperator = 0;
    xconstant = 0.0;
}

void XCTLNTOL___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const bool required = xprocessRequired.load();
    const int k = V::XtruncateToInt (xconstant * 1000.0);
    for (size_t i = 0; i < xlastInputs.size(); ++i)
    {
        const int in = V::XStep::XinputBuffer (*this, (int) i);
        if (! step.XisDue (in, required))
            continue;
        const double value = step.XtakeNumber (in, xlastInputs[i], xinputKeys[i], 3);
        const bool result = compare (xoperator, V::XtruncateToInt (value * 1000.0), k);
        step.Xemit (V::XStep::XoutputBuffer (*this, (int) i), result, xoutputKeys[i], V::XlogicText (result));
    }
    xsetProcessRequired (false);
}

void XCTLNTOL___CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    const int n = (int) xlastInputs.size();
    switch (parameterId)
    {
        case 0:
            if (! V::XacceptsChannel (channel, n, true))
                return;
            xlastInputs[channel] = V::XreadDouble (value);
            break;
        case 1:
            if (! V::XacceptsChannel (channel, n, true))
                return;
            break;
        case 2:
            if (! V::XacceptsChannel (channel, XgetNumberOfInputs(), false))
                return;
            xoperator = V::XreadInt (value);
            break;
        case 3:
            if (! V::XacceptsChannel (channel, XgetNumberOfInputs(), false))
                return;
            xconstant = V::XreadDouble (value);
            break;
        default:
            return;
    }
    xsetProcessRequired (true);
}
