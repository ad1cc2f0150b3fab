/*
 * Compares byte streams with a configured constant and emits the outcome as a logic value per
 * channel. Initialisation loads the constant into the shared member, each step hands every taken
 * stream to a lambda that compares and emits, and a parameter write swaps the constant for later
 * comparisons. Initialisation starts with a release, so old channels and an old constant never mix
 * with new ones.
 */
#include "controllogic/modules/XCTLBTOL___CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLBTOL___CComponent = XObjectFactory::XregisterClass<XCTLBTOL___CComponent> (XClassKey::XCTLBTOL___CComponent);
    using V = XCTLRuntimeValues;
}

XCTLBTOL___CComponent::~XCTLBTOL___CComponent()
{
    XreleaseProcessControl();
}

void XCTLBTOL___CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    XsetUpChannels (XgetNumberOfInputs(), true);
    xconstant = V::XstoredBytes (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xsetProcessRequired (true);
}

void XCTLBTOL___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    XclearChannels();
    xconstant.reset();
}

void XCTLBTOL___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    XconvertChannels (values, valid, updated, changedKeys, changedValues, [this] (V::XStep& step, size_t i, int in)
    {
        if (const auto* bytes = step.XtakeBytes (in, xlastInputs[i], xinputKeys[i]))
        {
            // The length counts as well as the content: with constant 01 02, the input 01 02 03
            // gives false.
            const bool result = V::XsameBytes (*bytes, xconstant);
            XemitChannel (step, i, result, V::XlogicText (result));
        }
        return true;
    });
}

void XCTLBTOL___CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    XwriteParameter (channel, parameterId, value, 1, [this] (int, const juce::String& text)
    {
        xconstant = V::XreadBytes (text);
    });
}
