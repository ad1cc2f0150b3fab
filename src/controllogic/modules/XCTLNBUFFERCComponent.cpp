/*
 * Gates numeric channels with one enable: input 0 is the enable, and input j + 1 feeds output j.
 * Initialisation loads the last reported values and the mode, each step compares the inputs with
 * what is held and reports the differences, and a passing step also writes the outputs. Steps and
 * parameter writes share this state under xmoduleLock.
 */
#include "controllogic/modules/XCTLNBUFFERCComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLNBUFFERCComponent = XObjectFactory::XregisterClass<XCTLNBUFFERCComponent> (XClassKey::XCTLNBUFFERCComponent);
    using V = XCTLRuntimeValues;
}

XCTLNBUFFERCComponent::~XCTLNBUFFERCComponent()
{
    XreleaseProcessControl();
}

void XCTLNBUFFERCComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    // One input is the enable, so 4 inputs give 3 data channels; jmax keeps the count at 0 when
    // there are no inputs.
    const int n = juce::jmax (0, XgetNumberOfInputs() - 1);
    xenable = V::XstoredBool (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    for (int i = 0; i < n; ++i)
    {
        xinValues.push_back (V::XstoredDouble (*this, V::XREPORTED, i, 1));
        xoutValues.push_back (V::XstoredDouble (*this, V::XREPORTED, i, 2));
    }
    xlevel = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 3) == 1;
    xenableKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xinKeys = V::XchannelKeys (*this, n, 1);
    xoutKeys = V::XchannelKeys (*this, n, 2);
    xsetProcessRequired (true);
}

void XCTLNBUFFERCComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xenable = xlevel = false;
    xinValues.clear();
    xoutValues.clear();
    xenableKey = {};
    xinKeys.clear();
    xoutKeys.clear();
}

void XCTLNBUFFERCComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const int control = V::XStep::XinputBuffer (*this, 0);
    const bool controlValid = XgetNumberOfInputs() > 0 && step.XisValid (control);
    const bool enable = controlValid && step.XlogicAt (control);
    // An invalid enable counts as false, so losing validity while enabled reports a change to
    // false.
    if (enable != xenable)
    {
        xenable = enable;
        step.Xreport (xenableKey, V::XlogicText (enable));
    }
    // Without level mode the update flag is tested, not a false-to-true change, so an enable
    // rewritten as true passes again.
    const bool pass = controlValid && enable && (xlevel || step.XisUpdated (control));
    for (size_t j = 0; j < xinValues.size(); ++j)
    {
        const int in = V::XStep::XinputBuffer (*this, (int) j + 1);
        // An invalid input leaves this channel's held values and its output untouched, even in a
        // passing step.
        if (! step.XisValid (in))
            continue;
        const double x = step.XnumberAt (in);
        if (x != xinValues[j])
        {
            xinValues[j] = x;
            step.Xreport (xinKeys[j], V::XnumberText (x));
        }
        if (! pass)
            continue;
        // A passing step writes and reports the output even when x has not changed.
        xoutValues[j] = x;
        step.Xreport (xoutKeys[j], V::XnumberText (x));
        step.Xwrite (V::XStep::XoutputBuffer (*this, (int) j), x);
    }
    xsetProcessRequired (false);
}

void XCTLNBUFFERCComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    if (parameterId != 3 || ! V::XacceptsChannel (channel, XgetNumberOfInputs(), false))
        return;
    // If the enable is already true, turning level mode on lets the next step pass without a new
    // enable write.
    xlevel = V::XreadBool (value);
    xsetProcessRequired (true);
}
