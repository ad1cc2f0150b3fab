/*
 * Tests one input against an ordered list of conditions and lets the first that holds win.
 * Initialising loads an operator and a constant per entry, and each step walks them, writes one
 * logic output per channel and puts the winner's number on output 0. Parameter changes go into the
 * same arrays under the same lock and set the required flag, so the next step judges a valid input
 * again even if it was not written.
 */
#include "controllogic/modules/XCTLNIF____CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLNIF____CComponent = XObjectFactory::XregisterClass<XCTLNIF____CComponent> (XClassKey::XCTLNIF____CComponent);
    using V = XCTLRuntimeValues;

    // Compares two numbers already scaled to thousandths. An operator outside 0 to 5 yields false,
    // so such a channel cannot win.
    bool matches (int op, int x, int c)
    {
        switch (op)
        {
            case 0: return x == c;
            case 1: return x != c;
            case 2: return x > c;
            case 3: return x >= c;
            case 4: return x < c;
            case 5: return x <= c;
            default: return false;
        }
    }
}

XCTLNIF____CComponent::~XCTLNIF____CComponent()
{
    XreleaseProcessControl();
}

void XCTLNIF____CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    // One entry per output: the channels' settings and an unused last one.
    const int entries = XgetNumberOfOutputs();
    // Four outputs give four entries: entries 0 to 2 drive outputs 1 to 3, as output 0 carries the
    // matched number.
    xstates.assign ((size_t) juce::jmax (0, entries), 0);
    for (int c = 0; c < entries; ++c)
    {
        xoperators.push_back (V::XstoredInt (*this, V::XSETTING, c, 3));
        xconstants.push_back (V::XstoredDouble (*this, V::XSETTING, c, 4));
    }
    xinKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xmatchedKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 1);
    xstateKeys = V::XchannelKeys (*this, entries, 2);
    xsetProcessRequired (true);
}

void XCTLNIF____CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinValue = xmatched = 0.0;
    xstates.clear();
    xoperators.clear();
    xconstants.clear();
    xinKey = xmatchedKey = {};
    xstateKeys.clear();
}

void XCTLNIF____CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const int in = V::XStep::XinputBuffer (*this, 0);
    if (XgetNumberOfInputs() > 0 && step.XisValid (in))
    {
        const double x = step.XnumberAt (in);
        if (x != xinValue)
        {
            xinValue = x;
            step.Xreport (xinKey, V::XnumberText (x));
        }
        // The flag covers the first step after initialising and changed settings, where the input
        // itself may carry no update.
        if (xprocessRequired.load() || step.XisUpdated (in))
        {
            // Digits past the third decimal are cut off before comparing: 1.2345 and 1.2349 both
            // become 1234 and count as equal.
            const int xi = V::XtruncateToInt (x * 1000.0);
            int matched = 0;
            // Output j (from 1) is channel j - 1; the last entry has no output.
            for (size_t j = 1; j < xstates.size(); ++j)
            {
                const size_t entry = j - 1;
                // A match blocks the later channels. With "> 10" then "> 5", input 12 makes
                // channel 0 true and channel 1 false, number 1; input 7 fails the first and gives
                // number 2.
                const bool result = matched == 0
                                    && matches (xoperators[entry], xi, V::XtruncateToInt (xconstants[entry] * 1000.0));
                if (result)
                    matched = (int) j;
                // Losing channels are written as well, which clears the output of an earlier
                // winner.
                step.Xwrite (V::XStep::XoutputBuffer (*this, (int) j), result);
                xstates[entry] = result ? 1 : 0;
                step.Xreport (xstateKeys[entry], V::XlogicText (result));
            }
            xmatched = (double) matched;
            step.Xemit (V::XStep::XoutputBuffer (*this, 0), xmatched, xmatchedKey, V::XnumberText (xmatched));
        }
    }
    // An invalid input also gets here: the outputs keep their values and the requirement is
    // dropped.
    xsetProcessRequired (false);
}

void XCTLNIF____CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    const int entries = (int) xstates.size();
    // Ids 0 and 1 replace the remembered values, not the live ones: if id 0 sets 3 while the input
    // holds 5, the next step sees a difference and reports 5.
    if (parameterId <= 1)
    {
        if (! V::XacceptsChannel (channel, XgetNumberOfOutputs(), false))
            return;
        (parameterId == 0 ? xinValue : xmatched) = V::XreadDouble (value);
    }
    else if (parameterId <= 4)
    {
        // The three arrays have equal length, so one check against the entry count serves all the
        // indexing below.
        if (! V::XacceptsChannel (channel, entries, true))
            return;
        if (parameterId == 2)
            xstates[channel] = V::XreadBool (value) ? 1 : 0;
        else if (parameterId == 3)
            xoperators[channel] = V::XreadInt (value);
        else
            xconstants[channel] = V::XreadDouble (value);
    }
    else
    {
        return;
    }
    // Unknown ids and refused channels have returned by now, so they cause no new evaluation.
    xsetProcessRequired (true);
}
