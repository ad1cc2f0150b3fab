/*
 * Turns text arriving as bytes on each input channel into a number on the matching output.
 * Initialization sets up the channels and reads the data type, processing converts the inputs that
 * deliver bytes, and a parameter write can change the type while the module runs. Initialization
 * and release change the channels under the module lock.
 */
#include "controllogic/modules/XCTLBSTON__CComponent.h"
#include "core/object/XObjectFactory.h"
#include <vector>

namespace
{
    const bool registeredCTLBSTON__CComponent = XObjectFactory::XregisterClass<XCTLBSTON__CComponent> (XClassKey::XCTLBSTON__CComponent);
    using V = XCTLRuntimeValues;

    // The bytes up to the first zero byte, one character each.
    juce::String textOf (const juce::MemoryBlock& bytes)
    {
        std::vector<juce::juce_wchar> characters;
        characters.reserve (bytes.getSize() + 1);
        // The step through an unsigned byte keeps values from 128 up positive: 0xE9 becomes U+00E9
        // and not a negative code.
        for (size_t i = 0; i < bytes.getSize() && bytes[i] != 0; ++i)
            characters.push_back ((juce::juce_wchar) (juce::uint8) bytes[i]);
        // The string constructor reads up to a zero, so the text needs this terminator; an empty
        // block gives an empty string.
        characters.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
    }

    // For the text "3.7", types 0 to 2 give 3 and type 4 gives 3.7.
    double valueOf (const juce::MemoryBlock& bytes, int dataType)
    {
        switch (dataType)
        {
            case 0:
            case 1:
            case 2: return (double) V::XreadInt (textOf (bytes));
            case 3: return (double) V::XroundToFloat (V::XreadDouble (textOf (bytes)));
            case 4: return V::XreadDouble (textOf (bytes));
            default: return 0.0;
        }
    }
}

XCTLBSTON__CComponent::~XCTLBSTON__CComponent()
{
    XreleaseProcessControl();
}

void XCTLBSTON__CComponent::XinitializeProcessControl()
{
    // Drops earlier channels first, so initialization can be repeated.
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    XsetUpChannels (XgetNumberOfInputs(), false);
    // Without a stored setting the type is 2, which reads an integer.
    xdataType = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xsetProcessRequired (true);
}

void XCTLBSTON__CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    XclearChannels();
    xdataType = 0;
}

void XCTLBSTON__CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    XconvertChannels (values, valid, updated, changedKeys, changedValues, [this] (V::XStep& step, size_t i, int in)
    {
        // A null result means there is nothing to convert, so the channel emits nothing.
        if (const auto* bytes = step.XtakeBytes (in, xlastInputs[i], xinputKeys[i]))
        {
            const double value = valueOf (*bytes, xdataType);
            XemitChannel (step, i, value, V::XnumberText (value));
        }
        return true;
    });
}

void XCTLBSTON__CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    XwriteParameter (channel, parameterId, value, 1, [this] (int, const juce::String& text)
    {
        xdataType = V::XreadInt (text);
    });
}
