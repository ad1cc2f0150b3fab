/*
 * Couples one input and one output of the value table to a device parameter behind a proxy, for
 * logic, numeric and byte stream values. A step first takes an updated input into the state and
 * sends it, then reads the proxy, so a device value that is present has the last word on state and
 * output. Initialization builds the report key and has to come before the first step. State and
 * key are shared between initialization, step and getter under xmoduleLock. The logic and numeric
 * bridges also depend on the device limits handed over from a control.
 */
#include "controllogic/modules/XCTLIOBridgeComponents.h"
#include "controllogic/modules/XCTLRuntime.h"
#include "core/object/XObjectFactory.h"
#include "panels/XControlBaseComponent.h"
#include "proxies/XDSPProxy.h"
#include "controllogic/modules/XCTLValueKinds.h"
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <cmath>

using namespace XCTLRuntime;

namespace
{
    // The constant exists for the side effect of its initializer, which registers the classes
    // during static initialization. The && chain stops at the first registration that returns
    // false, so the ones after it are then not attempted.
    const bool registeredCTLIOBridgeComponents =
        XObjectFactory::XregisterClass<XCTLLogicIOModuleComponent> (XClassKey::XCTLLogicIOModuleComponent)
        && XObjectFactory::XregisterClass<XCTLNumericIOModuleComponent> (XClassKey::XCTLNumericIOModuleComponent)
        && XObjectFactory::XregisterClass<XCTLBinaryIOModuleComponent> (XClassKey::XCTLBinaryIOModuleComponent);

    constexpr int kValueTypeCTLIOBridgeComponents = 9;
    constexpr int kModule = 255;

    // A double as a 32-bit value, truncated toward zero and clamped.
    int toInt32 (double value)
    {
        // NaN and both infinities become 0, so an infinite value is not clamped to a limit and the
        // cast below does not meet a NaN.
        if (! std::isfinite (value))
            return 0;
        // The clamp comes before the cast because converting a double outside the int range is
        // undefined. 3e9 gives 2147483647 and -2.7 gives -2.
        return (int) std::trunc (juce::jlimit (-2147483648.0, 2147483647.0, value));
    }

    // A device value as an integer (a text by its digits).
    int rawOf (const juce::var& value)
    {
        if (value.isString())
            return XtextToInt (value.toString());
        // Doubles take the clamping route, since the conversion built into juce::var is a plain
        // cast.
        if (value.isDouble())
            return toInt32 ((double) value);
        return (int) value;
    }

    // The input when it is linked, valid and updated.
    bool inputArrived (int in, const XCTLModuleComponent::FlagTable& valid, const XCTLModuleComponent::FlagTable& updated)
    {
        // An index below 1 means no link, and the test order keeps its flags from being looked up.
        return in >= 1 && XisSet (valid, in) && XisSet (updated, in);
    }
}

// --- logic --------------------------------------------------------------------------------------------

void XCTLLogicIOModuleComponent::XinitializeProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xkey = XmakeKey (*this, kValueTypeCTLIOBridgeComponents, kModule, 0);
    // With the stored value as the starting state, a first input equal to it is sent to the device
    // but not reported as a change.
    xstate = XstoredBool (*this, kValueTypeCTLIOBridgeComponents, kModule, 0);
    xprocessRequired = true;
}

bool XCTLLogicIOModuleComponent::XgetState() const
{
    const juce::ScopedLock lock (xmoduleLock);
    return xstate;
}

void XCTLLogicIOModuleComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                        KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    if (xproxy != nullptr)
    {
        const int in = XgetInputBuffer (0);
        const int out = XgetOutputBuffer (0);
        if (inputArrived (in, valid, updated))
        {
            const bool v = (bool) XvalueAt (values, in);
            if (v != xstate)
            {
                xstate = v;
                XwriteOutput (values, valid, updated, out, xstate);
                XreportBool (changedKeys, changedValues, xkey, xstate);
            }
            // Stands outside the change test, so an updated input that repeats its value is still
            // sent.
            xwriteToProxy (*xproxy, xstate ? xdspMax : xdspMin);
        }
        // A void value means there is nothing to read; state and output then stay as the input
        // part left them.
        const auto device = xreadProxyValue (*xproxy);
        if (! device.isVoid())
        {
            // Taken after the input part, so a device value that agrees with the input just
            // handled is not reported again once the output is valid.
            const bool previous = xstate;
            xstate = rawOf (device) != xdspMin;
            // The value is stored on every read, while the updated flag is raised below only for a
            // change or a first valid output. The bounds test keeps a negative or too large index
            // away from the table.
            if (juce::isPositiveAndBelow (out, values.size()))
                values.set (out, xstate);
            if (! XisSet (valid, out) || previous != xstate)
            {
                XsetFlag (updated, out);
                XreportBool (changedKeys, changedValues, xkey, xstate);
            }
            // Has to follow the test above, which asks whether the output was valid before this
            // read.
            XsetFlag (valid, out);
            // Sends the state back in its two-value form: with limits 0 and 1, a raw 5 reads as
            // true and goes back as 1.
            xwriteToProxy (*xproxy, xstate ? xdspMax : xdspMin);
        }
    }
    // Cleared without a proxy too, so this flag does not keep asking for steps that have nothing
    // to do.
    xprocessRequired = false;
}

bool XCTLLogicIOModuleComponent::XisControlCompatible (XControlBaseComponent* control)
{
    // The cast to 64 bits keeps the difference from overflowing for limits far apart. Ranges 0 to
    // 1 and 5 to 6 pass, 0 to 127 does not.
    return control != nullptr && (juce::int64) control->XgetParameterMax() - control->XgetParameterMin() == 1;
}

bool XCTLLogicIOModuleComponent::XsetRangesFromControl (XControlBaseComponent* control)
{
    // A refusal returns before XsetRanges, so the ranges set earlier stay in force.
    if (! XisControlCompatible (control))
        return false;
    const auto range = xeffectiveRange (*control);
    XsetRanges (range.max, range.min, range.step, control->XgetParameterMax(), control->XgetParameterMin());
    return true;
}

// --- numeric ------------------------------------------------------------------------------------------

void XCTLNumericIOModuleComponent::XinitializeProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xkey = XmakeKey (*this, kValueTypeCTLIOBridgeComponents, kModule, 0);
    // The state is held in display units; raw device numbers appear only where the proxy is read
    // or written.
    xstate = XstoredDouble (*this, kValueTypeCTLIOBridgeComponents, kModule, 0);
    xprocessRequired = true;
}

double XCTLNumericIOModuleComponent::XgetState() const
{
    const juce::ScopedLock lock (xmoduleLock);
    return xstate;
}

// Each direction of the mapping divides, one by the display span and the other by the device
// range, so neither may be 0. A negative span passes and gives an inverted mapping. The difference
// is taken in doubles because a full 32-bit range would overflow an int.
bool XCTLNumericIOModuleComponent::xcanMap() const
{
    const double span = xuiMax - xuiMin;
    const double range = (double) xdspMax - (double) xdspMin;
    return std::isfinite (span) && span != 0.0 && range != 0.0;
}

int XCTLNumericIOModuleComponent::XtoDevice (double display) const
{
    const double span = xuiMax - xuiMin;
    const double range = (double) xdspMax - (double) xdspMin;
    // This method is public and can be called without xcanMap, so it guards its own division.
    if (span == 0.0)
        return xdspMin;
    // The offset is truncated, not the sum, so a display value inside the range rounds toward
    // DSP_MIN even when that is negative. With 0 to 1 mapped onto -10 to 10, 0.33 gives 6.6, cut
    // to 6, and the raw value -4; truncating the sum -3.4 would give -3.
    const double offset = std::trunc (range * (display - xuiMin) / span);
    // A display value beyond UI_MIN or UI_MAX is extrapolated; only the 32-bit limits stop it. In
    // the same example, 2.0 gives 30.
    return toInt32 ((double) xdspMin + offset);
}

double XCTLNumericIOModuleComponent::XfromDevice (int raw) const
{
    const double span = xuiMax - xuiMin;
    const double range = (double) xdspMax - (double) xdspMin;
    if (range == 0.0)
        return xuiMin;
    // The inverse without rounding: raw -4 in the example above gives 6 / 20 = 0.3, not the 0.33
    // that was sent.
    return xuiMin + span * ((double) raw - (double) xdspMin) / range;
}

void XCTLNumericIOModuleComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                          KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    if (xproxy != nullptr && xcanMap())
    {
        const int in = XgetInputBuffer (0);
        const int out = XgetOutputBuffer (0);
        if (inputArrived (in, valid, updated))
        {
            const double x = (double) XvalueAt (values, in);
            if (x != xstate)
            {
                xstate = x;
                XwriteOutput (values, valid, updated, out, xstate);
                XreportText (changedKeys, changedValues, xkey, XdoubleText (xstate));
            }
            xwriteToProxy (*xproxy, XtoDevice (xstate));
        }
        const auto device = xreadProxyValue (*xproxy);
        if (! device.isVoid())
        {
            const double previous = xstate;
            // The state takes the device's resolution here. An input of 0.33 that reads back as
            // 0.3 counts as another change and is reported again.
            xstate = XfromDevice (rawOf (device));
            if (juce::isPositiveAndBelow (out, values.size()))
                values.set (out, xstate);
            if (! XisSet (valid, out) || previous != xstate)
            {
                XsetFlag (updated, out);
                XreportText (changedKeys, changedValues, xkey, XdoubleText (xstate));
            }
            XsetFlag (valid, out);
            xwriteToProxy (*xproxy, XtoDevice (xstate));
        }
    }
    xprocessRequired = false;
}

bool XCTLNumericIOModuleComponent::XsetRangesFromControl (XControlBaseComponent* control)
{
    if (control == nullptr)
        return false;
    const auto range = xeffectiveRange (*control);
    const double uiMax = control->XconvertValueToDisplay (range.max);
    const double uiMin = control->XconvertValueToDisplay (range.min);
    const double uiStep = control->XconvertValueToDisplay (range.step);
    // For such a control the display maximum is cut to an integer, so 15.8 gives a DSP_MAX of 15,
    // while DSP_MIN remains the parameter minimum.
    const int dspMax = (control->XisInputMaximum() || control->XisOutputMaximum()) ? toInt32 (uiMax)
                                                                                   : control->XgetParameterMax();
    XsetRanges (uiMax, uiMin, uiStep, dspMax, control->XgetParameterMin());
    return true;
}

// --- byte stream --------------------------------------------------------------------------------------

XCTLBinaryIOModuleComponent::~XCTLBinaryIOModuleComponent()
{
    // The qualified name spells out what a destructor does anyway: an override in a derived class
    // is out of reach here.
    XCTLBinaryIOModuleComponent::XreleaseProcessControl();
}

void XCTLBinaryIOModuleComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xstate.reset();
}

void XCTLBinaryIOModuleComponent::XinitializeProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xkey = XmakeKey (*this, kValueTypeCTLIOBridgeComponents, kModule, 0);
    // Unlike the other two bridges, this one starts empty instead of from a stored value.
    xstate.reset();
    xprocessRequired = true;
}

juce::MemoryBlock XCTLBinaryIOModuleComponent::XgetState() const
{
    const juce::ScopedLock lock (xmoduleLock);
    // The returned copy is made before the lock is given up, so a step cannot change the bytes
    // during copying.
    return xstate;
}

void XCTLBinaryIOModuleComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                         KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    if (xproxy != nullptr)
    {
        const int in = XgetInputBuffer (0);
        const int out = XgetOutputBuffer (0);
        // This local var keeps the bytes alive that block points to below, even while the output
        // is written to the same table.
        const auto input = XvalueAt (values, in);
        if (inputArrived (in, valid, updated))
            if (auto* block = input.getBinaryData())
            {
                XCTLValueKinds::XcopyValue (xstate, *block);
                XreportText (changedKeys, changedValues, xkey, XhexText (xstate));
                XwriteOutput (values, valid, updated, out, juce::var (xstate));
                xwriteToProxy (*xproxy, juce::var (xstate));
            }
        const auto device = xreadProxyValue (*xproxy);
        if (auto* block = device.getBinaryData())
        {
            // The comparison has to come before the copy, which makes both blocks equal.
            const bool same = XCTLRuntimeValues::XsameBytes (*block, xstate);
            XCTLValueKinds::XcopyValue (xstate, *block);
            if (juce::isPositiveAndBelow (out, values.size()))
                values.set (out, juce::var (xstate));
            if (! XisSet (valid, out) || ! same)
            {
                XsetFlag (updated, out);
                XreportText (changedKeys, changedValues, xkey, XhexText (xstate));
            }
            XsetFlag (valid, out);
        }
    }
    xprocessRequired = false;
}
