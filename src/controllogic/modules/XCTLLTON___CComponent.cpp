#include "controllogic/modules/XCTLLTON___CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XCTLLTON___CComponent> (XClassKey::XCTLLTON___CComponent);
    using V = XCTLRuntimeValues;
}

XCTLLTON___CComponent::~XCTLLTON___CComponent()
{
    XreleaseProcessControl();
}

void XCTLLTON___CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = XgetNumberOfInputs();
    xinputKeys = V::XchannelKeys (*this, n, 0);
    xoutputKeys = V::XchannelKeys (*this, n, 1);
    for (int i = 0; i < n; ++i)
        xinputStates.push_back (V::XstoredBool (*this, V::XREPORTED, i, 0) ? 1 : 0);
    xonValue = V::XstoredDouble (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xoffValue = V::XstoredDouble (*this, V::XSETTING, V::XMODULE_CHANNEL, 3);
    xsetProcessRequired (true);
}

void XCTLLTON___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinputKeys.clear();
    xoutputKeys.clear();
    xinputStates.clear();
    xonValue = xoffValue = 0.0;
}

void XCTLLTON___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const bool required = xprocessRequired.load();
    for (size_t i = 0; i < xinputStates.size(); ++i)
    {
        const int in = V::XStep::XinputBuffer (*this, (int) i);
        if (! step.XisDue (in, required))
            continue;
        const bool state = step.XtakeLogic (in, xinputStates[i], xinputKeys[i]);
        const double value = state ? xonValue : xoffValue;
        step.Xemit (V::XStep::XoutputBuffer (*this, (int) i), value, xoutputKeys[i], V::XnumberText (value));
    }
    xsetProcessRequired (false);
}

void XCTLLTON___CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    const int n = (int) xinputStates.size();
    switch (parameterId)
    {
        case 0:
            if (! V::XacceptsChannel (channel, n, true))
                return;
            xinputStates[channel] = V::XreadBool (value) ? 1 : 0;
            break;
        case 1:
            if (! V::XacceptsChannel (channel, n, true))
                return;
            break;
        case 2:
        case 3:
            if (! V::XacceptsChannel (channel, XgetNumberOfInputs(), false))
                return;
            (parameterId == 2 ? xonValue : xoffValue) = V::XreadDouble (value);
            break;
        default:
            return;
    }
    xsetProcessRequired (true);
}
