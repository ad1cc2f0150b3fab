/*
 * Turns each logic input into one of two byte blocks and writes the chosen block to the output of
 * the same channel. Initialization sets up the channels and loads both blocks, a parameter write
 * replaces one of them, and a step picks between them inside the channel loop of the base class.
 */
#include "controllogic/modules/XCTLLTOB___CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLLTOB___CComponent = XObjectFactory::XregisterClass<XCTLLTOB___CComponent> (XClassKey::XCTLLTOB___CComponent);
    using V = XCTLRuntimeValues;
}

XCTLLTOB___CComponent::~XCTLLTOB___CComponent()
{
    XreleaseProcessControl();
}

void XCTLLTOB___CComponent::XinitializeProcessControl()
{
    // Makes a repeated initialization start from cleared channels and empty blocks.
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    XsetUpChannels (XgetNumberOfInputs(), false);
    xonBytes = V::XstoredBytes (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xoffBytes = V::XstoredBytes (*this, V::XSETTING, V::XMODULE_CHANNEL, 3);
    xsetProcessRequired (true);
}

void XCTLLTOB___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    XclearChannels();
    xonBytes.reset();
    xoffBytes.reset();
}

void XCTLLTOB___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    XconvertChannels (values, valid, updated, changedKeys, changedValues, [this] (V::XStep& step, size_t i, int in)
    {
        const bool state = step.XtakeLogic (in, xlastInputs[i], xinputKeys[i]);
        const auto& bytes = state ? xonBytes : xoffBytes;
        // The var holds its own copy of the bytes, so replacing a block later does not alter an
        // output already written.
        XemitChannel (step, i, juce::var (bytes), V::XbytesText (bytes));
        return true;
    });
}

void XCTLLTOB___CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    // The ids match those used for loading: 2 is the block for true, 3 the one for false.
    XwriteParameter (channel, parameterId, value, 2, [this] (int id, const juce::String& text)
    {
        (id == 2 ? xonBytes : xoffBytes) = V::XreadBytes (text);
    });
}
