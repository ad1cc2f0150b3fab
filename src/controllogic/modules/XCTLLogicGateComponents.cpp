/*
 * Evaluates logic gates on the value table: one kind folds all its inputs into a single output,
 * the other inverts channel by channel. Initialization builds the keys and the last reported
 * states, and the number of keys then fixes how many inputs a step visits. A step reads the
 * inputs, reports those that differ from the kept states and writes the results. Without
 * initialization there are no keys, so a step produces nothing. Initialization, release and step
 * share their data under xmoduleLock.
 */
#include "controllogic/modules/XCTLLogicGateComponents.h"
#include "controllogic/modules/XCTLRuntime.h"
#include "core/object/XObjectFactory.h"

using namespace XCTLRuntime;

namespace
{
    const bool registeredCTLLogicGateComponents = XObjectFactory::XregisterClass<XCTLAND____CComponent> (XClassKey::XCTLAND____CComponent)
                            && XObjectFactory::XregisterClass<XCTLOR_____CComponent> (XClassKey::XCTLOR_____CComponent)
                            && XObjectFactory::XregisterClass<XCTLXOR____CComponent> (XClassKey::XCTLXOR____CComponent)
                            && XObjectFactory::XregisterClass<XCTLNOT____CComponent> (XClassKey::XCTLNOT____CComponent);

    constexpr int kInState = 0;
    constexpr int kOutState = 1;
    constexpr int kValueTypeCTLLogicGateComponents = 9;
    constexpr int kModuleCTLLogicGateComponents = 255;
}

// --- AND, OR, XOR -------------------------------------------------------------------------------------

XCTLLogicGateComponent::~XCTLLogicGateComponent()
{
    XCTLLogicGateComponent::XreleaseProcessControl();
}

void XCTLLogicGateComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinputKeys.clear();
    xinputStates.clear();
    xoutputKey.clear();
    xoutputState = false;
}

void XCTLLogicGateComponent::XinitializeProcessControl()
{
    // Needed because the loop below appends: without it a second initialization would double the
    // inputs.
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int count = XgetNumberOfInputs();
    for (int i = 0; i < count; ++i)
    {
        xinputKeys.push_back (XmakeKey (*this, kValueTypeCTLLogicGateComponents, i, kInState));
        // Starting from the stored state means that an input which still has that value is not
        // reported on the first step.
        xinputStates.push_back (XstoredBool (*this, kValueTypeCTLLogicGateComponents, i, kInState) ? 1 : 0);
    }
    xoutputKey = XmakeKey (*this, kValueTypeCTLLogicGateComponents, kModuleCTLLogicGateComponents, kOutState);
    xoutputState = XstoredBool (*this, kValueTypeCTLLogicGateComponents, kModuleCTLLogicGateComponents, kOutState);
    xprocessRequired = true;
}

void XCTLLogicGateComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                    KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    bool allValid = true, anyUpdated = false;
    // Starts at the neutral value, true for AND and false for OR and XOR, so the first input alone
    // decides the first result.
    bool acc = xoperator == XAND;
    for (size_t i = 0; i < xinputKeys.size(); ++i)
    {
        const int in = XgetInputBuffer ((int) i);
        if (! XisSet (valid, in))
        {
            // One invalid input holds back the output, but the loop goes on so that changes at the
            // other inputs are still reported.
            allValid = false;
            continue;
        }
        // Only valid inputs get here, so an updated flag on an invalid input does not count. A
        // gate with no inputs keeps this false and writes nothing.
        anyUpdated = anyUpdated || XisSet (updated, in);
        const bool v = (bool) XvalueAt (values, in);
        switch (xoperator)
        {
            case XAND: acc = acc && v; break;
            case XOR: acc = acc || v; break;
            // Over several inputs this is parity: three true inputs run through true, false, true,
            // so the result is true for an odd number of them.
            case XXOR: acc = acc != v; break;
        }
        // Compares with the last reported state and not with the updated flag, so a change is
        // noticed even when that flag is not set.
        if (v != (xinputStates[i] != 0))
        {
            xinputStates[i] = v ? 1 : 0;
            XreportBool (changedKeys, changedValues, xinputKeys[i], v);
        }
    }
    // The folded value skips invalid inputs, so it is a result only when all of them were valid.
    // The key is empty after a release.
    if (allValid && anyUpdated && ! xoutputKey.isEmpty())
    {
        XwriteOutput (values, valid, updated, XgetOutputBuffer (0), acc);
        xoutputState = acc;
        XreportBool (changedKeys, changedValues, xoutputKey, acc);
    }
    // This flag can bring about a step but does not force an output: without an updated input the
    // gate writes nothing.
    xprocessRequired = false;
}

// --- NOT ----------------------------------------------------------------------------------------------

XCTLNOT____CComponent::~XCTLNOT____CComponent()
{
    XCTLNOT____CComponent::XreleaseProcessControl();
}

void XCTLNOT____CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinputKeys.clear();
    xoutputKeys.clear();
    xinputStates.clear();
    xoutputStates.clear();
}

void XCTLNOT____CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int count = XgetNumberOfInputs();
    // The four vectors grow together and share the channel index, so an entry added to one has to
    // be added to all.
    for (int i = 0; i < count; ++i)
    {
        xinputKeys.push_back (XmakeKey (*this, kValueTypeCTLLogicGateComponents, i, kInState));
        xoutputKeys.push_back (XmakeKey (*this, kValueTypeCTLLogicGateComponents, i, kOutState));
        xinputStates.push_back (XstoredBool (*this, kValueTypeCTLLogicGateComponents, i, kInState) ? 1 : 0);
        xoutputStates.push_back (XstoredBool (*this, kValueTypeCTLLogicGateComponents, i, kOutState) ? 1 : 0);
    }
    xprocessRequired = true;
}

void XCTLNOT____CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    for (size_t i = 0; i < xinputKeys.size(); ++i)
    {
        const int in = XgetInputBuffer ((int) i);
        // Channels are independent here: an invalid or unchanged one is skipped whole, including
        // the report of its input, and does not hold back the others.
        if (! XisSet (valid, in) || ! XisSet (updated, in))
            continue;
        const bool v = (bool) XvalueAt (values, in);
        if (v != (xinputStates[i] != 0))
        {
            xinputStates[i] = v ? 1 : 0;
            XreportBool (changedKeys, changedValues, xinputKeys[i], v);
        }
        XwriteOutput (values, valid, updated, XgetOutputBuffer ((int) i), ! v);
        xoutputStates[i] = v ? 0 : 1;
        XreportBool (changedKeys, changedValues, xoutputKeys[i], ! v);
    }
    xprocessRequired = false;
}
