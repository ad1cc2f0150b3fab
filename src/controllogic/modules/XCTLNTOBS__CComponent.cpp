/*
 * Turns the number on a channel into fixed-decimal text and emits the characters as a byte block.
 * The base class walks the channels and calls back for the conversion, while this class holds the
 * three format settings. They are loaded at initialization, replaced by parameter writes and reset
 * on release.
 */
#include "controllogic/modules/XCTLNTOBS__CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLNTOBS__CComponent = XObjectFactory::XregisterClass<XCTLNTOBS__CComponent> (XClassKey::XCTLNTOBS__CComponent);
    using V = XCTLRuntimeValues;
}

XCTLNTOBS__CComponent::~XCTLNTOBS__CComponent()
{
    XreleaseProcessControl();
}

void XCTLNTOBS__CComponent::XinitializeProcessControl()
{
    // Release also resets the format, so it has to come before the settings are read.
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    XsetUpChannels (XgetNumberOfInputs(), false);
    xdecimals = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xwidth = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 3);
    xleftJustify = V::XstoredBool (*this, V::XSETTING, V::XMODULE_CHANNEL, 4);
    xsetProcessRequired (true);
}

void XCTLNTOBS__CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    XclearChannels();
    xdecimals = xwidth = 0;
    xleftJustify = false;
}

void XCTLNTOBS__CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    XconvertChannels (values, valid, updated, changedKeys, changedValues, [this] (V::XStep& step, size_t i, int in)
    {
        const double value = step.XtakeNumber (in, xlastInputs[i], xinputKeys[i]);
        // With 2 decimals and width 8, 3.14159 becomes four blanks followed by 3.14;
        // left-justified, the blanks come last.
        const auto text = V::XpaddedFixed (value, xdecimals, xwidth, xleftJustify);
        const juce::MemoryBlock bytes (text.data(), text.size());
        // The output carries the characters themselves, the report their hexadecimal form: 3.14
        // without padding is reported as 332e3134.
        XemitChannel (step, i, juce::var (bytes), V::XbytesText (bytes));
        return true;
    });
}

void XCTLNTOBS__CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    // Ids other than 2 and 3 reach the last branch, the justification, which initialization reads
    // as parameter 4. It goes through the integer reading, so the text 01 also turns it on.
    XwriteParameter (channel, parameterId, value, 3, [this] (int id, const juce::String& text)
    {
        if (id == 2)
            xdecimals = V::XreadInt (text);
        else if (id == 3)
            xwidth = V::XreadInt (text);
        else
            xleftJustify = V::XreadInt (text) == 1;
    });
}
