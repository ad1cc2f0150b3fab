/*
 * Sends one input value to a single output out of several, chosen by the number on input 0. A step
 * settles the selection, updates the remembered input and then emits to the chosen channel if the
 * selection moved or the input was written. The remembered value and key lists have one entry per
 * output, and their length bounds the selection.
 */
#include "controllogic/modules/XCTLNOUTSELCComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLNOUTSELCComponent = XObjectFactory::XregisterClass<XCTLNOUTSELCComponent> (XClassKey::XCTLNOUTSELCComponent);
    using V = XCTLRuntimeValues;
}

XCTLNOUTSELCComponent::~XCTLNOUTSELCComponent()
{
    XreleaseProcessControl();
}

void XCTLNOUTSELCComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = XgetNumberOfOutputs();
    xselect = V::XstoredDouble (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xinValue = V::XstoredDouble (*this, V::XREPORTED, V::XMODULE_CHANNEL, 1);
    for (int i = 0; i < n; ++i)
        xoutValues.push_back (V::XstoredDouble (*this, V::XREPORTED, i, 2));
    xselectKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xinKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 1);
    xoutKeys = V::XchannelKeys (*this, n, 2);
    xsetProcessRequired (true);
}

void XCTLNOUTSELCComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xselect = xinValue = 0.0;
    xoutValues.clear();
    xselectKey = xinKey = {};
    xoutKeys.clear();
}

void XCTLNOUTSELCComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const int control = V::XStep::XinputBuffer (*this, 0);
    const int source = V::XStep::XinputBuffer (*this, 1);
    const bool selectValid = XgetNumberOfInputs() > 0 && step.XisValid (control);
    const bool inputValid = XgetNumberOfInputs() > 1 && step.XisValid (source);
    const auto selected = selectValid ? V::XtruncateToUnsigned (step.XnumberAt (control)) : 0u;
    bool changed = false;
    // Unlike a merely absent number, an invalid selector counts as 0 here: if 2 turns invalid, 0
    // is stored and reported, and when 2 returns it is a change that sends a valid input again.
    if (selected != V::XtruncateToUnsigned (xselect))
    {
        xselect = selectValid ? step.XnumberAt (control) : 0.0;
        step.Xreport (xselectKey, V::XintegerText (selected));
        changed = true;
    }
    // Runs before the range check, so a changed input is reported even when no output is selected.
    if (inputValid)
    {
        const double x = step.XnumberAt (source);
        if (x != xinValue)
        {
            xinValue = x;
            step.Xreport (xinKey, V::XnumberText (x));
        }
    }
    // Checked before the subtraction below, as 0 - 1 would wrap around in unsigned arithmetic.
    // After a release the list is empty and any selection stops here.
    if (selected < 1 || selected > xoutValues.size())
        return;   // nothing selected: the module stays required
    if (selectValid && inputValid && (changed || step.XisUpdated (source)))
    {
        const size_t channel = selected - 1;
        xoutValues[channel] = step.XnumberAt (source);
        // Writes the chosen output alone; the one selected before keeps its last value.
        step.Xemit (V::XStep::XoutputBuffer (*this, (int) channel), xoutValues[channel], xoutKeys[channel], V::XnumberText (xoutValues[channel]));
    }
    xsetProcessRequired (false);
}
