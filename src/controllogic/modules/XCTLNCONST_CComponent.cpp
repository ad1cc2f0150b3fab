/*
 * Drives the outputs from a table of constants, one per output. Initialisation loads the table
 * from the stored values, a parameter write replaces one entry, and both request a step that emits
 * the whole table. Holding xmoduleLock keeps the table stable while a step walks it.
 */
#include "controllogic/modules/XCTLNCONST_CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLNCONST_CComponent = XObjectFactory::XregisterClass<XCTLNCONST_CComponent> (XClassKey::XCTLNCONST_CComponent);
    using V = XCTLRuntimeValues;
}

XCTLNCONST_CComponent::~XCTLNCONST_CComponent()
{
    XreleaseProcessControl();
}

void XCTLNCONST_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = XgetNumberOfOutputs();
    for (int i = 0; i < n; ++i)
        xconstants.push_back (V::XstoredDouble (*this, V::XREPORTED, i, 0));
    xkeys = V::XchannelKeys (*this, n, 0);
    xsetProcessRequired (true);
}

void XCTLNCONST_CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xconstants.clear();
    xkeys.clear();
}

void XCTLNCONST_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const bool required = xprocessRequired.load();
    for (size_t i = 0; i < xconstants.size(); ++i)
    {
        const int out = V::XStep::XoutputBuffer (*this, (int) i);
        // With no request pending, only invalid outputs are refilled: if output 1 of 3 is invalid,
        // just that one is emitted. A negative buffer index is skipped even when a step was
        // requested.
        if (out < 0 || (step.XisValid (out) && ! required))
            continue;
        step.Xemit (out, xconstants[i], xkeys[i], V::XnumberText (xconstants[i]));
    }
    xsetProcessRequired (false);
}

void XCTLNCONST_CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    // The channel is checked against the loaded table, not the current output count, because it
    // indexes xconstants directly.
    if (parameterId != 0 || ! V::XacceptsChannel (channel, (int) xconstants.size(), true))
        return;
    xconstants[channel] = V::XreadDouble (value);
    xsetProcessRequired (true);
}
