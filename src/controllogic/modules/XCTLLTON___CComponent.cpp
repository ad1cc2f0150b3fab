/*
 * Turns each logic input into one of two numbers and writes it to the output of the same channel.
 * The base class runs the channel loop and calls back for each channel to convert; both numbers
 * are loaded at initialization and can be replaced by parameter writes.
 */
#include "controllogic/modules/XCTLLTON___CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLLTON___CComponent = XObjectFactory::XregisterClass<XCTLLTON___CComponent> (XClassKey::XCTLLTON___CComponent);
    using V = XCTLRuntimeValues;
}

XCTLLTON___CComponent::~XCTLLTON___CComponent()
{
    XreleaseProcessControl();
}

void XCTLLTON___CComponent::XinitializeProcessControl()
{
    // Clears the channels of an earlier initialization before they are set up again.
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    XsetUpChannels (XgetNumberOfInputs(), true);
    xonValue = V::XstoredDouble (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xoffValue = V::XstoredDouble (*this, V::XSETTING, V::XMODULE_CHANNEL, 3);
    xsetProcessRequired (true);
}

void XCTLLTON___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    XclearChannels();
    xonValue = xoffValue = 0.0;
}

void XCTLLTON___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    XconvertChannels (values, valid, updated, changedKeys, changedValues, [this] (V::XStep& step, size_t i, int in)
    {
        const bool state = step.XtakeLogic (in, xlastInputs[i], xinputKeys[i]);
        const double value = state ? xonValue : xoffValue;
        // Output and report text come from the same local number: with 10 for true and -5 for
        // false, a true input writes 10 and reports the text of 10.
        XemitChannel (step, i, value, V::XnumberText (value));
        return true;
    });
}

void XCTLLTON___CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    // Ids 2 and 3 are the ones loaded at initialization, for true and false; a new number is used
    // from the next conversion on.
    XwriteParameter (channel, parameterId, value, 2, [this] (int id, const juce::String& text)
    {
        (id == 2 ? xonValue : xoffValue) = V::XreadDouble (text);
    });
}
