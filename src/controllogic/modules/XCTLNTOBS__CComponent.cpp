#include "controllogic/modules/XCTLNTOBS__CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XCTLNTOBS__CComponent> (XClassKey::XCTLNTOBS__CComponent);
    using V = XCTLRuntimeValues;
}

XCTLNTOBS__CComponent::~XCTLNTOBS__CComponent()
{
    XreleaseProcessControl();
}

void XCTLNTOBS__CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = XgetNumberOfInputs();
    xinputKeys = V::XchannelKeys (*this, n, 0);
    xoutputKeys = V::XchannelKeys (*this, n, 1);
    xlastInputs.assign ((size_t) juce::jmax (0, n), 0.0);
    xdecimals = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xwidth = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 3);
    xleftJustify = V::XstoredBool (*this, V::XSETTING, V::XMODULE_CHANNEL, 4);
    xsetProcessRequired (true);
}

void XCTLNTOBS__CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinputKeys.clear();
    xoutputKeys.clear();
    xlastInputs.clear();
    xdecimals = xwidth = 0;
    xleftJustify = false;
}

void XCTLNTOBS__CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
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
        const double value = step.XtakeNumber (in, xlastInputs[i], xinputKeys[i]);
        const auto text = V::XpaddedFixed (value, xdecimals, xwidth, xleftJustify);
        const juce::MemoryBlock bytes (text.data(), text.size());
        step.Xemit (V::XStep::XoutputBuffer (*this, (int) i), juce::var (bytes), xoutputKeys[i], V::XbytesText (bytes));
    }
    xsetProcessRequired (false);
}

void XCTLNTOBS__CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    const int n = (int) xlastInputs.size();
    if (parameterId <= 1)
    {
        if (! V::XacceptsChannel (channel, n, true))
            return;
        if (parameterId == 0)
            xlastInputs[channel] = V::XreadDouble (value);
    }
    else if (parameterId <= 4)
    {
        if (! V::XacceptsChannel (channel, XgetNumberOfInputs(), false))
            return;
        if (parameterId == 2)
            xdecimals = V::XreadInt (value);
        else if (parameterId == 3)
            xwidth = V::XreadInt (value);
        else
            xleftJustify = V::XreadInt (value) == 1;
    }
    else
    {
        return;
    }
    xsetProcessRequired (true);
}
