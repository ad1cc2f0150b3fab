/*
 * Holds the script text and the latest value of each input pin, sorted by kind, for a script block
 * of the control logic. Initialisation sizes the value lists from the pin counts, names the pins
 * and loads the stored script; steps then copy updated inputs into those lists. The getters return
 * copies taken under xmoduleLock, so a caller never holds a reference into state that a step may
 * change. XsetScriptResult stores an error flag and a debug text, which stay until a step receives
 * new input.
 */
#include "controllogic/modules/XCTLULUA___CComponent.h"
#include "controllogic/modules/XCTLRuntime.h"
#include "core/object/XObjectFactory.h"
#include "controllogic/modules/XCTLValueKinds.h"

using namespace XCTLRuntime;

namespace
{
    const bool registeredCTLULUA___CComponent = XObjectFactory::XregisterClass<XCTLULUA___CComponent> (XClassKey::XCTLULUA___CComponent);

    constexpr int kModuleCTLULUA___CComponent = 255;

    // Names count on from `number` over one kind's pins.
    void addNames (juce::StringArray& names, int& number, int count, const char* suffix)
    {
        // The counter is passed by reference, so numbering runs on from one kind to the next. Two
        // logic, one numeric and one binary pin become 1_Logic, 2_Logic, 3_Numeric and 4_Binary.
        for (int i = 0; i < count; ++i)
            names.add (juce::String (number++) + suffix);
    }
}

XCTLULUA___CComponent::~XCTLULUA___CComponent()
{
    // The qualified name makes plain that this class's own release runs; in a destructor no
    // override of a derived class could be reached.
    XCTLULUA___CComponent::XreleaseProcessControl();
}

juce::String XCTLULUA___CComponent::XexpandCarriageReturns (const juce::String& text)
{
    // Searches for two characters, a backslash followed by r, and puts one carriage return in
    // their place. It applies to the whole text, including string literals within the script.
    return text.replace ("\\r", "\r");
}

void XCTLULUA___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xlogicIn.clear();
    xnumericIn.clear();
    xbinaryIn.clear();
    xlogicOut.clear();
    xnumericOut.clear();
    xbinaryOut.clear();
    xinputNames.clear();
    xoutputNames.clear();
    xnumLogicIn = xnumNumericIn = xnumBinaryIn = 0;
    xnumLogicOut = xnumNumericOut = xnumBinaryOut = 0;
    xscript.clear();
    xdebugLog.clear();
    xscriptError = false;
}

void XCTLULUA___CComponent::XinitializeProcessControl()
{
    // Release takes the lock and gives it back before it is taken again below. A getter called in
    // between finds empty lists and returns its default value.
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    // Negative counts are raised to 0, since the cast to size_t below would turn them into huge
    // sizes.
    xnumLogicIn = juce::jmax (0, XgetUserInputCount (XLOGIC_POINT));
    xnumNumericIn = juce::jmax (0, XgetUserInputCount (XNUMERIC_POINT));
    xnumBinaryIn = juce::jmax (0, XgetUserInputCount (XBYTE_STREAM_POINT));
    xnumLogicOut = juce::jmax (0, XgetUserOutputCount (XLOGIC_POINT));
    xnumNumericOut = juce::jmax (0, XgetUserOutputCount (XNUMERIC_POINT));
    xnumBinaryOut = juce::jmax (0, XgetUserOutputCount (XBYTE_STREAM_POINT));
    // Pins start as false, 0.0 or an empty block and read that way until their first update.
    xlogicIn.assign ((size_t) xnumLogicIn, 0);
    xnumericIn.assign ((size_t) xnumNumericIn, 0.0);
    xbinaryIn.assign ((size_t) xnumBinaryIn, {});
    xlogicOut.assign ((size_t) xnumLogicOut, 0);
    xnumericOut.assign ((size_t) xnumNumericOut, 0.0);
    xbinaryOut.assign ((size_t) xnumBinaryOut, {});
    int number = 1;
    addNames (xinputNames, number, xnumLogicIn, "_Logic");
    addNames (xinputNames, number, xnumNumericIn, "_Numeric");
    addNames (xinputNames, number, xnumBinaryIn, "_Binary");
    // Outputs are numbered from 1 again, independently of the inputs.
    number = 1;
    addNames (xoutputNames, number, xnumLogicOut, "_Logic");
    addNames (xoutputNames, number, xnumNumericOut, "_Numeric");
    addNames (xoutputNames, number, xnumBinaryOut, "_Binary");

    xerrorKey = XmakeKey (*this, 9, kModuleCTLULUA___CComponent, 1);
    xdebugKey = XmakeKey (*this, 9, kModuleCTLULUA___CComponent, 2);
    // A stored script gets the same expansion as one written at run time, so both sources give the
    // same text.
    xscript = XexpandCarriageReturns (XstoredValue (*this, 0, kModuleCTLULUA___CComponent, 0).toString());
    xscriptError = false;
    xdebugLog.clear();
    xprocessRequired = true;
}

void XCTLULUA___CComponent::XprocessControlModule (ValueTable& values, FlagTable&, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    // Means that an input has arrived, not that its value differs: an update with the same logic
    // or numeric value counts too.
    bool changed = false;
    // Runs on across the three loops, so pins are expected in the order logic, numeric, binary.
    // With two logic pins and one numeric pin, the numeric one is at position 2, one below the
    // number in its name.
    int position = 0;
    for (int i = 0; i < xnumLogicIn; ++i, ++position)
        if (const int in = XgetInputBuffer (position); XisSet (updated, in))
        {
            xlogicIn[(size_t) i] = (bool) XvalueAt (values, in) ? 1 : 0;
            changed = true;
        }
    for (int i = 0; i < xnumNumericIn; ++i, ++position)
        if (const int in = XgetInputBuffer (position); XisSet (updated, in))
        {
            xnumericIn[(size_t) i] = (double) XvalueAt (values, in);
            changed = true;
        }
    for (int i = 0; i < xnumBinaryIn; ++i, ++position)
        if (const int in = XgetInputBuffer (position); XisSet (updated, in))
            if (const auto value = XvalueAt (values, in); value.getBinaryData() != nullptr)
            {
                // Reached only if the value really holds binary data; otherwise the pin keeps its
                // previous block and does not count as updated. The local value keeps the data
                // alive during the copy.
                auto* block = value.getBinaryData();
                XCTLValueKinds::XcopyValue (xbinaryIn[(size_t) i], *block);
                changed = true;
            }
    if (changed)
    {
        // New input makes the previous result obsolete. The reset is reported only if there was
        // something to reset, so steady input does not repeat these reports.
        if (xscriptError)
        {
            xscriptError = false;
            XreportText (changedKeys, changedValues, xerrorKey, "0");
        }
        if (xdebugLog.isNotEmpty())
        {
            xdebugLog.clear();
            XreportText (changedKeys, changedValues, xdebugKey, {});
        }
    }
    xprocessRequired = false;
}

void XCTLULUA___CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    if (channel != kModuleCTLULUA___CComponent || parameterId != 0)
        return;
    const juce::ScopedLock lock (xmoduleLock);
    // Only the text is replaced. Pin values, the error flag and the debug text stay as they are.
    xscript = XexpandCarriageReturns (value);
    xprocessRequired = true;
}

juce::String XCTLULUA___CComponent::XgetScript() const
{
    const juce::ScopedLock lock (xmoduleLock);
    return xscript;
}

juce::StringArray XCTLULUA___CComponent::XgetInputPinNames() const
{
    const juce::ScopedLock lock (xmoduleLock);
    return xinputNames;
}

juce::StringArray XCTLULUA___CComponent::XgetOutputPinNames() const
{
    const juce::ScopedLock lock (xmoduleLock);
    return xoutputNames;
}

bool XCTLULUA___CComponent::XgetLogicInput (int index) const
{
    const juce::ScopedLock lock (xmoduleLock);
    // An index outside the list gives false, which a caller cannot tell from a pin that is false.
    return juce::isPositiveAndBelow (index, (int) xlogicIn.size()) && xlogicIn[(size_t) index] != 0;
}

double XCTLULUA___CComponent::XgetNumericInput (int index) const
{
    const juce::ScopedLock lock (xmoduleLock);
    return juce::isPositiveAndBelow (index, (int) xnumericIn.size()) ? xnumericIn[(size_t) index] : 0.0;
}

juce::MemoryBlock XCTLULUA___CComponent::XgetBinaryInput (int index) const
{
    const juce::ScopedLock lock (xmoduleLock);
    // Returns a copy of the whole block, so the caller can keep it while later steps overwrite the
    // pin's value.
    return juce::isPositiveAndBelow (index, (int) xbinaryIn.size()) ? xbinaryIn[(size_t) index] : juce::MemoryBlock();
}

void XCTLULUA___CComponent::XsetScriptResult (bool error, const juce::String& debugLog)
{
    const juce::ScopedLock lock (xmoduleLock);
    // Only stores the result and reports nothing. The next step with new input clears both values
    // and reports the reset of those that were set.
    xscriptError = error;
    xdebugLog = debugLog;
}
