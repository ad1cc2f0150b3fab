#include "controllogic/modules/XCTLBTOL___CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XCTLBTOL___CComponent> (XClassKey::XCTLBTOL___CComponent);
    using V = XCTLRuntimeValues;
}

XCTLBTOL___CComponent::~XCTLBTOL___CComponent()
{
    XreleaseProcessControl();
}

void XCTLBTOL___CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = XgetNumberOfInputs();
    for (int i = 0; i < n; ++i)
        xlastInputs.push_back (V::XstoredBytes (*this, V::XREPORTED, i, 0));
    xinputKeys = V::XchannelKeys (*this, n, 0);
    xoutputKeys = V::XchannelKeys (*this, n, 1);
    xconstant = V::XstoredBytes (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xsetProcessRequired (true);
}

void XCTLBTOL___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xlastInputs.clear();
    xinputKeys.clear();
    xoutputKeys.clear();
    xconstant.reset();
}

void XCTLBTOL___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const bool required = xprocessRequired.load();
    for (size_t i = 0; i < xlastInputs.size(); ++i)
    {
        const int in = V::XStep::XinputBuffer (*this, (int) i);
        if (! step.XisDue (in, required))
            continue;
        const auto* bytes = step.XtakeBytes (in, xlastInputs[i], xinputKeys[i]);
        if (bytes == nullptr)
            continue;
        const bool result = V::XsameBytes (*bytes, xconstant);
        step.Xemit (V::XStep::XoutputBuffer (*this, (int) i), result, xoutputKeys[i], V::XlogicText (result));
    }
    xsetProcessRequired (false);
}

void XCTLBTOL___CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    const int n = (int) xlastInputs.size();
    switch (parameterId)
    {
        case 0:
            if (! V::XacceptsChannel (channel, n, true))
                return;
            xlastInputs[channel] = V::XreadBytes (value);
            break;
        case 1:
            if (! V::XacceptsChannel (channel, n, true))
                return;
            break;
        case 2:
            if (! V::XacceptsChannel (channel, XgetNumberOfInputs(), false))
                return;
            xconstant = V::XreadBytes (value);
            break;
        default:
            return;
    }
    xsetProcessRequired (true);
}
