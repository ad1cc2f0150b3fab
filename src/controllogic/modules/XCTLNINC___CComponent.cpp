/*
 * Keeps a running number that is reset, raised or lowered when a logic input goes from true to
 * false. The previous input states are kept between steps, and comparing them with the live ones
 * finds the edges. Initialising restores those states and the result from reported parameters, so
 * an input stored as true and now false counts as an edge in the first step. Settings can change
 * in between under the same lock and apply from the next edge.
 */
#include "controllogic/modules/XCTLNINC___CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLNINC___CComponent = XObjectFactory::XregisterClass<XCTLNINC___CComponent> (XClassKey::XCTLNINC___CComponent);
    using V = XCTLRuntimeValues;

    // The order ties three things together: the input number, the index into the state arrays and
    // the reported parameter id.
    enum Input { reset, increment, decrement };
}

XCTLNINC___CComponent::~XCTLNINC___CComponent()
{
    XreleaseProcessControl();
}

void XCTLNINC___CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    for (int i = 0; i < 3; ++i)
    {
        xstates[i] = V::XstoredBool (*this, V::XREPORTED, V::XMODULE_CHANNEL, i);
        xstateKeys[i] = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, i);
    }
    xresult = V::XstoredDouble (*this, V::XREPORTED, V::XMODULE_CHANNEL, 3);
    xstep = V::XstoredDouble (*this, V::XSETTING, V::XMODULE_CHANNEL, 4);
    xlower = V::XstoredDouble (*this, V::XSETTING, V::XMODULE_CHANNEL, 5);
    xupper = V::XstoredDouble (*this, V::XSETTING, V::XMODULE_CHANNEL, 6);
    xinit = V::XstoredDouble (*this, V::XSETTING, V::XMODULE_CHANNEL, 7);
    xresultKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 3);
    xsetProcessRequired (true);
}

void XCTLNINC___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    for (int i = 0; i < 3; ++i)
    {
        xstates[i] = false;
        xstateKeys[i] = {};
    }
    xresult = xstep = xlower = xupper = xinit = 0.0;
    xresultKey = {};
}

void XCTLNINC___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const int out = V::XStep::XoutputBuffer (*this, 0);
    // Comes before the edges, so one in the same step counts from the init value: init 10 and step
    // 1 give 10, then 11.
    if (XgetNumberOfOutputs() > 0 && ! step.XisValid (out))
    {
        xresult = xinit;
        step.Xreport (xresultKey, V::XnumberText (xresult));
        step.Xwrite (out, xresult);
    }
    for (int i = 0; i < 3 && i < XgetNumberOfInputs(); ++i)
    {
        // Read as they are, without looking at their flags.
        const bool state = step.XlogicAt (V::XStep::XinputBuffer (*this, i));
        // A steady level does nothing, so one pulse counts once however many steps it lasts.
        if (state == xstates[i])
            continue;
        xstates[i] = state;
        step.Xreport (xstateKeys[i], V::XlogicText (state));
        // A rising edge is remembered and reported but leaves the result alone; the count follows
        // when the input drops.
        if (state)
            continue;
        // Inputs are handled in order, so Reset and Inc falling together with init 5 and step 1
        // write 5, then 6. At the limit, result 9 with step 3 and upper limit 10 gives 10, not 12.
        if (i == reset)
            xresult = xinit;
        else if (i == increment)
            xresult = xresult + xstep > xupper ? xupper : xresult + xstep;
        else
            xresult = xresult - xstep < xlower ? xlower : xresult - xstep;
        step.Xreport (xresultKey, V::XnumberText (xresult));
        step.Xwrite (out, xresult);
    }
    xsetProcessRequired (false);
}

void XCTLNINC___CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    // Ids 0 to 3 are the reported states and result, which cannot be set here.
    if (parameterId < 4 || parameterId > 7 || ! V::XacceptsChannel (channel, XgetNumberOfInputs(), false))
        return;
    // The order must follow ids 4 to 7: id 6 gives index 2, the upper limit. A new init value does
    // not move the current result by itself.
    double* settings[] = { &xstep, &xlower, &xupper, &xinit };
    *settings[parameterId - 4] = V::XreadDouble (value);
    xsetProcessRequired (true);
}
