/*
 * Keeps the state of buttons and sliders in step with the buffers of the control logic. Each block
 * holds the last output next to a current value, and a step without a new input compares the two
 * to decide whether the output has to be written. Parameter writes change only these members and
 * set xprocessRequired; the next step carries the change to the output. In the toggle and the
 * slider a valid, updated input takes precedence over such a pending change and replaces the
 * current value. xmoduleLock guards the shared state, since parameter writes and steps both touch
 * it.
 */
#include "controllogic/modules/XCTLUIComponents.h"
#include "controllogic/modules/XCTLRuntime.h"
#include "core/object/XObjectFactory.h"
#include <cmath>

using namespace XCTLRuntime;

namespace
{
    const bool registeredCTLUIComponents = XObjectFactory::XregisterClass<XCTLUIBTN__CComponent> (XClassKey::XCTLUIBTN__CComponent)
                            && XObjectFactory::XregisterClass<XCTLUISLID_CComponent> (XClassKey::XCTLUISLID_CComponent)
                            && XObjectFactory::XregisterClass<XCTLUIMBTN_CComponent> (XClassKey::XCTLUIMBTN_CComponent)
                            && XObjectFactory::XregisterClass<XCTLUIRBTN_CComponent> (XClassKey::XCTLUIRBTN_CComponent);

    // The steps report under keys of type 9 only. Type 0 is used just for reading stored settings
    // during initialisation.
    constexpr int kValueType = 9;
    constexpr int kSettingType = 0;
    constexpr int kModuleCTLUIComponents = 255;
}

// --- toggle button ------------------------------------------------------------------------------------

void XCTLUIBTN__CComponent::XinitializeProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinState = XstoredBool (*this, kValueType, kModuleCTLUIComponents, 0);
    xoutState = XstoredBool (*this, kValueType, kModuleCTLUIComponents, 1);
    xcurrentState = XstoredBool (*this, kValueType, kModuleCTLUIComponents, 3);
    xbuttonType = XstoredInt (*this, kSettingType, kModuleCTLUIComponents, 2);
    // Only a stored 1 turns pass-through on; a stored 2 counts as off.
    xpassThrough = XstoredInt (*this, kSettingType, kModuleCTLUIComponents, 4) == 1;
    xinKey = XmakeKey (*this, kValueType, kModuleCTLUIComponents, 0);
    xoutKey = XmakeKey (*this, kValueType, kModuleCTLUIComponents, 1);
    xcurrentKey = XmakeKey (*this, kValueType, kModuleCTLUIComponents, 3);
    // Asks for a first step, so that a restored current state that differs from the restored
    // output state reaches the output.
    xprocessRequired = true;
}

void XCTLUIBTN__CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    const int in = XgetInputBuffer (0);
    const int out = XgetOutputBuffer (0);
    // The input counts only when its buffer is both valid and updated; a flagged buffer without a
    // valid value falls through to the comparison below.
    if (XgetNumberOfInputs() > 0 && XisSet (valid, in) && XisSet (updated, in))
    {
        const bool b = (bool) XvalueAt (values, in);
        xinState = b;
        XreportBool (changedKeys, changedValues, xinKey, b);
        if (! xpassThrough)
        {
            // The output buffer is written for every input update, but the report goes out only on
            // a change: two updates with true give two writes and at most one report.
            XwriteOutput (values, valid, updated, out, b);
            if (b != xoutState)
            {
                xoutState = b;
                XreportBool (changedKeys, changedValues, xoutKey, b);
            }
        }
        // With pass-through on, xoutState still holds the old value here. A following step without
        // an input update therefore takes the other branch and writes this state to the output.
        xcurrentState = b;
        XreportBool (changedKeys, changedValues, xcurrentKey, b);
    }
    else if (xcurrentState != xoutState || xpassThrough)
    {
        // Pass-through writes the current state on every such step, even when nothing has changed;
        // the report is again limited to real changes.
        XwriteOutput (values, valid, updated, out, xcurrentState);
        if (xcurrentState != xoutState)
        {
            xoutState = xcurrentState;
            XreportBool (changedKeys, changedValues, xoutKey, xoutState);
        }
    }
    // Cleared while the lock is held, so a parameter write is either already covered by this step
    // or sets the flag again afterwards.
    xprocessRequired = false;
}

void XCTLUIBTN__CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    if (channel != kModuleCTLUIComponents)
        return;
    const juce::ScopedLock lock (xmoduleLock);
    switch (parameterId)
    {
        case 0: xinState = XtextIsTrue (value); break;
        // This does not write the output itself. If the value differs from xcurrentState, the next
        // step without an input update sends the current state and brings xoutState back to it.
        case 1: xoutState = XtextIsTrue (value); break;
        case 2: xbuttonType = XtextToInt (value); break;
        case 3: xcurrentState = XtextIsTrue (value); break;
        case 4: xpassThrough = XtextIsTrue (value); break;
        // Leaves before the flag is set, so an unknown id does not cause a step.
        default: return;
    }
    xprocessRequired = true;
}

// --- momentary button ---------------------------------------------------------------------------------

void XCTLUIMBTN_CComponent::XinitializeProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xoutState = XstoredBool (*this, kValueType, kModuleCTLUIComponents, 0);
    xcurrentState = XstoredBool (*this, kValueType, kModuleCTLUIComponents, 1);
    xoutKey = XmakeKey (*this, kValueType, kModuleCTLUIComponents, 0);
    xcurrentKey = XmakeKey (*this, kValueType, kModuleCTLUIComponents, 1);
    xprocessRequired = true;
}

void XCTLUIMBTN_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    // There is no input, so a difference between the two states is the only trigger. If both were
    // restored as equal, the first step writes nothing.
    if (xcurrentState != xoutState)
    {
        XwriteOutput (values, valid, updated, XgetOutputBuffer (0), xcurrentState);
        xoutState = xcurrentState;
        XreportBool (changedKeys, changedValues, xoutKey, xoutState);
    }
    xprocessRequired = false;
}

void XCTLUIMBTN_CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    // Higher ids are refused here because the selection below knows just two targets and would
    // treat any id other than 0 as the current state.
    if (channel != kModuleCTLUIComponents || parameterId > 1)
        return;
    const juce::ScopedLock lock (xmoduleLock);
    (parameterId == 0 ? xoutState : xcurrentState) = XtextIsTrue (value);
    xprocessRequired = true;
}

// --- slider and radio button --------------------------------------------------------------------------

int XCTLUISliderComponent::XpositionOf (double x, double lo, double hi)
{
    // The order of the two tests decides a range with lo equal to hi: with both at 5, x = 5 gives
    // 0 and x = 6 gives 1000.
    if (lo >= x)
        return 0;
    if (x >= hi)
        return 1000;
    // Here lo < x < hi, so the share lies in (0, 1000).
    const double position = (x - lo) / (hi - lo) * 1000.0;
    // Truncates: in a range of 0 to 10, 2.5 gives 250 and 9.9999 gives 999. NaN fails both
    // comparisons above and arrives here, where the finite test turns it into 0 before the cast to
    // int, which would be undefined for it.
    return std::isfinite (position) ? (int) juce::jlimit (0.0, 1000.0, position) : 0;
}

double XCTLUISliderComponent::XvalueOf (int position, double lo, double hi)
{
    // The inverse of XpositionOf, up to truncation: position 250 in a range of 0 to 10 gives 2.5.
    return (hi - lo) * position / 1000.0 + lo;
}

void XCTLUISliderComponent::XinitializeProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinValue = XstoredDouble (*this, kValueType, kModuleCTLUIComponents, 0);
    xoutValue = XstoredDouble (*this, kValueType, kModuleCTLUIComponents, 1);
    xlo = XstoredDouble (*this, kSettingType, kModuleCTLUIComponents, 2);
    xhi = XstoredDouble (*this, kSettingType, kModuleCTLUIComponents, 3);
    xcurrentValue = XstoredInt (*this, kValueType, kModuleCTLUIComponents, 4);
    xpassThrough = XstoredInt (*this, kSettingType, kModuleCTLUIComponents, 5) == 1;
    xinKey = XmakeKey (*this, kValueType, kModuleCTLUIComponents, 0);
    xoutKey = XmakeKey (*this, kValueType, kModuleCTLUIComponents, 1);
    xcurrentKey = XmakeKey (*this, kValueType, kModuleCTLUIComponents, 4);
    xprocessRequired = true;
}

void XCTLUISliderComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    const int in = XgetInputBuffer (0);
    const int out = XgetOutputBuffer (0);
    if (XgetNumberOfInputs() > 0 && XisSet (valid, in) && XisSet (updated, in))
    {
        const double x = (double) XvalueAt (values, in);
        xinValue = x;
        XreportText (changedKeys, changedValues, xinKey, XdoubleText (x));
        if (! xpassThrough)
        {
            // The input goes out unrounded and without a limit: 12 in a range of 0 to 10 is
            // written as 12, while the position derived below stops at 1000.
            XwriteOutput (values, valid, updated, out, x);
            xoutValue = x;
            XreportText (changedKeys, changedValues, xoutKey, XdoubleText (x));
        }
        xcurrentValue = XpositionOf (x, xlo, xhi);
        XreportText (changedKeys, changedValues, xcurrentKey, juce::String (xcurrentValue));
    }
    else if (! xradio || xprocessRequired.load())
    {
        // Compares positions and not values, so a finer output survives. In a range of 0 to 10, an
        // output of 2.5004 maps to 250 and is kept while the current position is 250; moving to
        // 300 replaces it with 3.0.
        const int c = XpositionOf (xoutValue, xlo, xhi);
        if (c != xcurrentValue || xpassThrough)
        {
            // With pass-through on, an earlier input arrives here only as its position, so 2.5004
            // is sent as 2.5.
            xoutValue = XvalueOf (xcurrentValue, xlo, xhi);
            XwriteOutput (values, valid, updated, out, xoutValue);
            XreportText (changedKeys, changedValues, xoutKey, XdoubleText (xoutValue));
        }
    }
    // This also runs after an input update. The radio button then leaves its output alone until a
    // parameter write sets the flag again.
    xprocessRequired = false;
}

void XCTLUISliderComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    if (channel != kModuleCTLUIComponents)
        return;
    const juce::ScopedLock lock (xmoduleLock);
    switch (parameterId)
    {
        case 0: xinValue = XtextToDouble (value); break;
        case 1: xoutValue = XtextToDouble (value); break;
        case 2: xlo = XtextToDouble (value); break;
        // A new range keeps the position and moves the output: with 0 to 10, position 500 and
        // output 5, raising hi to 20 makes the output map to 250, so the next step without an
        // input update writes 10.
        case 3: xhi = XtextToDouble (value); break;
        case 4: xcurrentValue = XtextToInt (value); break;
        case 5: xpassThrough = XtextIsTrue (value); break;
        default: return;
    }
    xprocessRequired = true;
}
