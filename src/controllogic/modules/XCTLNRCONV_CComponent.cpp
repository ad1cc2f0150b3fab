/*
 * Maps each input linearly from one range to another and holds the result at the ends of the
 * output range. Each channel has its own remembered input and output, while the four range limits
 * are shared. Setting a parameter stores it under the lock and sets the required flag, so the next
 * step converts all valid channels again, not just the written ones.
 */
#include "controllogic/modules/XCTLNRCONV_CComponent.h"
#include "core/object/XObjectFactory.h"
#include <limits>

namespace
{
    const bool registeredCTLNRCONV_CComponent = XObjectFactory::XregisterClass<XCTLNRCONV_CComponent> (XClassKey::XCTLNRCONV_CComponent);
    using V = XCTLRuntimeValues;
}

XCTLNRCONV_CComponent::~XCTLNRCONV_CComponent()
{
    XreleaseProcessControl();
}

void XCTLNRCONV_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = XgetNumberOfInputs();
    for (int i = 0; i < n; ++i)
    {
        xinValues.push_back (V::XstoredDouble (*this, V::XREPORTED, i, 0));
        xoutValues.push_back (V::XstoredDouble (*this, V::XREPORTED, i, 1));
    }
    xinFrom = V::XstoredDouble (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xinTo = V::XstoredDouble (*this, V::XSETTING, V::XMODULE_CHANNEL, 3);
    xoutFrom = V::XstoredDouble (*this, V::XSETTING, V::XMODULE_CHANNEL, 4);
    xoutTo = V::XstoredDouble (*this, V::XSETTING, V::XMODULE_CHANNEL, 5);
    xinKeys = V::XchannelKeys (*this, n, 0);
    xoutKeys = V::XchannelKeys (*this, n, 1);
    xsetProcessRequired (true);
}

void XCTLNRCONV_CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinValues.clear();
    xoutValues.clear();
    xinKeys.clear();
    xoutKeys.clear();
    xinFrom = xinTo = xoutFrom = xoutTo = 0.0;
}

void XCTLNRCONV_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    // Read once so that every channel in this step is treated alike.
    const bool required = xprocessRequired.load();
    for (size_t i = 0; i < xinValues.size(); ++i)
    {
        const int in = V::XStep::XinputBuffer (*this, (int) i);
        // An invalid channel is skipped and keeps its output; the others go on.
        if (! step.XisValid (in))
            continue;
        const double x = step.XnumberAt (in);
        if (x != xinValues[i])
        {
            xinValues[i] = x;
            step.Xreport (xinKeys[i], V::XnumberText (x));
        }
        // A changed value without an update flag is reported above but converted only if the
        // module was required.
        if (! (required || step.XisUpdated (in)))
            continue;
        double y;
        // With 0 to 10 mapped to 100 to 200, input 2.5 gives 125 and 12 gives 200. The lower limit
        // is tested first, so if both input limits are 5, input 5 gives the start of the output
        // range and 6 its end, without a division by zero. An output range running downwards works
        // too: 200 to 100 gives 175 for 2.5.
        if (x <= xinFrom)
            y = xoutFrom;
        else if (x >= xinTo)
            y = xoutTo;
        else if (xinTo - xinFrom != 0.0)
            y = xoutFrom + (x - xinFrom) / (xinTo - xinFrom) * (xoutTo - xoutFrom);
        else
            y = std::numeric_limits<double>::quiet_NaN();   // only a NaN input gets here
        step.Xwrite (V::XStep::XoutputBuffer (*this, (int) i), y);
        xoutValues[i] = y;
        step.Xreport (xoutKeys[i], V::XnumberText (y));
    }
    xsetProcessRequired (false);
}

void XCTLNRCONV_CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    if (parameterId <= 1)
    {
        // Both lists get one entry per input at initialising, so the length of one bounds the
        // index for either.
        if (! V::XacceptsChannel (channel, (int) xinValues.size(), true))
            return;
        (parameterId == 0 ? xinValues : xoutValues)[channel] = V::XreadDouble (value);
    }
    else if (parameterId <= 5)
    {
        if (! V::XacceptsChannel (channel, XgetNumberOfInputs(), false))
            return;
        // The order must follow ids 2 to 5: id 3 gives index 1, the upper input limit.
        double* settings[] = { &xinFrom, &xinTo, &xoutFrom, &xoutTo };
        *settings[parameterId - 2] = V::XreadDouble (value);
    }
    else
    {
        // An unknown id leaves the required flag as it is.
        return;
    }
    xsetProcessRequired (true);
}
