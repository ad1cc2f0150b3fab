#include "controllogic/modules/XCTLBSTON__CComponent.h"
#include "core/object/XObjectFactory.h"
#include <vector>

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XCTLBSTON__CComponent> (XClassKey::XCTLBSTON__CComponent);
    using V = XCTLRuntimeValues;

    // The bytes up to the first zero byte, one character each.
    juce::String textOf (const juce::MemoryBlock& bytes)
    {
        std::vector<juce::juce_wchar> characters;
        characters.reserve (bytes.getSize() + 1);
        for (size_t i = 0; i < bytes.getSize() && bytes[i] != 0; ++i)
            characters.push_back ((juce::juce_wchar) (juce::uint8) bytes[i]);
        characters.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
    }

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
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = XgetNumberOfInputs();
    xlastInputs.resize ((size_t) juce::jmax (0, n));
    xinputKeys = V::XchannelKeys (*this, n, 0);
    xoutputKeys = V::XchannelKeys (*this, n, 1);
    xdataType = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xsetProcessRequired (true);
}

void XCTLBSTON__CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xlastInputs.clear();
    xinputKeys.clear();
    xoutputKeys.clear();
    xdataType = 0;
}

void XCTLBSTON__CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const bool required = xprocessRequired.load();
    for (size_t i = 0; i < xlastInputs.size(); ++i)
    {
        const int in = V::XStep::XinputBuffer (*this, (int) i);
        if (! step.XisDue (in, required))
            continue;
        const auto* bytes = step.XtakeBytes (in, xlastInputs[i], xinputKeys[i]);
        if (bytes == nullptr)
            continue;
        const double value = valueOf (*bytes, xdataType);
        step.Xemit (V::XStep::XoutputBuffer (*this, (int) i), value, xoutputKeys[i], V::XnumberText (value));
    }
    xsetProcessRequired (false);
}

void XCTLBSTON__CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    const int n = (int) xlastInputs.size();
    switch (parameterId)
    {
        case 0:
            if (! V::XacceptsChannel (channel, n, true))
                return;
            xlastInputs[channel] = V::XreadBytes (value);
            break;
        case 1:
            if (! V::XacceptsChannel (channel, n, true))
                return;
            break;
        case 2:
            if (! V::XacceptsChannel (channel, XgetNumberOfInputs(), false))
                return;
            xdataType = V::XreadInt (value);
            break;
        default:
            return;
    }
    xsetProcessRequired (true);
}
