#include "controllogic/modules/XCTLNTOB___CComponent.h"
#include "core/object/XObjectFactory.h"
#include <cstring>

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XCTLNTOB___CComponent> (XClassKey::XCTLNTOB___CComponent);
    using V = XCTLRuntimeValues;

    // The low `count` bytes of the bits, least significant first unless swapped.
    juce::MemoryBlock layout (juce::uint64 bits, int count, bool swap)
    {
        juce::MemoryBlock block ((size_t) count);
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        for (int i = 0; i < count; ++i)
            bytes[swap ? count - 1 - i : i] = (juce::uint8) (bits >> (8 * i));
        return block;
    }

    juce::MemoryBlock encode (double value, int dataType, bool swap)
    {
        const auto truncated = (juce::uint64) (juce::uint32) V::XtruncateToInt (value);
        switch (dataType)
        {
            case 0: return layout (truncated, 1, false);
            case 1: return layout (truncated, 2, swap);
            case 2: return layout (truncated, 4, swap);
            case 3:
            {
                const float single = V::XroundToFloat (value);
                juce::uint32 bits = 0;
                std::memcpy (&bits, &single, sizeof bits);
                return layout (bits, 4, swap);
            }
            case 4:
            {
                juce::uint64 bits = 0;
                std::memcpy (&bits, &value, sizeof bits);
                return layout (bits, 8, swap);
            }
            default: return {};
        }
    }
}

XCTLNTOB___CComponent::~XCTLNTOB___CComponent()
{
    XreleaseProcessControl();
}

void XCTLNTOB___CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = XgetNumberOfInputs();
    xinputKeys = V::XchannelKeys (*this, n, 0);
    xoutputKeys = V::XchannelKeys (*this, n, 1);
    xlastInputs.assign ((size_t) juce::jmax (0, n), 0.0);
    xdataType = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xswap = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 3) == 1;
    xsetProcessRequired (true);
}

void XCTLNTOB___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinputKeys.clear();
    xoutputKeys.clear();
    xlastInputs.clear();
    xdataType = 0;
    xswap = false;
}

void XCTLNTOB___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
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
        const double value = step.XtakeNumber (in, xlastInputs[i], xinputKeys[i]);
        const auto bytes = encode (value, xdataType, xswap);
        step.Xemit (V::XStep::XoutputBuffer (*this, (int) i), juce::var (bytes), xoutputKeys[i], V::XbytesText (bytes));
    }
    xsetProcessRequired (false);
}

void XCTLNTOB___CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    const int n = (int) xlastInputs.size();
    switch (parameterId)
    {
        case 0:
            if (! V::XacceptsChannel (channel, n, true))
                return;
            xlastInputs[channel] = V::XreadDouble (value);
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
        case 3:
            if (! V::XacceptsChannel (channel, XgetNumberOfInputs(), false))
                return;
            xswap = V::XreadBool (value);
            break;
        default:
            return;
    }
    xsetProcessRequired (true);
}
