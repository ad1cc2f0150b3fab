#include "controllogic/modules/XCTLLTOB___CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XCTLLTOB___CComponent> (XClassKey::XCTLLTOB___CComponent);
    using V = XCTLRuntimeValues;
}

XCTLLTOB___CComponent::~XCTLLTOB___CComponent()
{
    XreleaseProcessControl();
}

void XCTLLTOB___CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = XgetNumberOfInputs();
    xinputKeys = V::XchannelKeys (*this, n, 0);
    xoutputKeys = V::XchannelKeys (*this, n, 1);
    xinputStates.assign ((size_t) juce::jmax (0, n), 0);
    xonBytes = V::XstoredBytes (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xoffBytes = V::XstoredBytes (*this, V::XSETTING, V::XMODULE_CHANNEL, 3);
    xsetProcessRequired (true);
}

void XCTLLTOB___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinputKeys.clear();
    xoutputKeys.clear();
    xinputStates.clear();
    xonBytes.reset();
    xoffBytes.reset();
}

void XCTLLTOB___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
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
        const auto& bytes = state ? xonBytes : xoffBytes;
        step.Xemit (V::XStep::XoutputBuffer (*this, (int) i), juce::var (bytes), xoutputKeys[i], V::XbytesText (bytes));
    }
    xsetProcessRequired (false);
}

void XCTLLTOB___CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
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
            (parameterId == 2 ? xonBytes : xoffBytes) = V::XreadBytes (value);
            break;
        default:
            return;
    }
    xsetProcessRequired (true);
}
