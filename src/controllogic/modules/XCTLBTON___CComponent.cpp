#include "controllogic/modules/XCTLBTON___CComponent.h"
#include "core/object/XObjectFactory.h"
#include <cstring>

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XCTLBTON___CComponent> (XClassKey::XCTLBTON___CComponent);
    using V = XCTLRuntimeValues;

    // The first `count` bytes as an unsigned number, the first byte least
    // significant unless swapped; bytes past the stream's end count as 0.
    juce::uint64 bitsOf (const juce::MemoryBlock& bytes, int count, bool swap)
    {
        juce::uint64 bits = 0;
        const auto size = (int) juce::jmin (bytes.getSize(), (size_t) count);
        for (int i = 0; i < size; ++i)
        {
            const auto byte = (juce::uint64) (juce::uint8) bytes[(size_t) i];
            bits |= byte << (8 * (swap ? count - 1 - i : i));
        }
        return bits;
    }

    double decode (const juce::MemoryBlock& bytes, int dataType, bool swap)
    {
        switch (dataType)
        {
            case 0: return (double) (juce::int8) bitsOf (bytes, 1, false);
            case 1: return (double) (juce::int16) bitsOf (bytes, 2, swap);
            case 2: return (double) (juce::int32) bitsOf (bytes, 4, swap);
            case 3:
            {
                const auto bits = (juce::uint32) bitsOf (bytes, 4, swap);
                float single = 0;
                std::memcpy (&single, &bits, sizeof single);
                return (double) single;
            }
            case 4:
            {
                const auto bits = bitsOf (bytes, 8, swap);
                double value = 0;
                std::memcpy (&value, &bits, sizeof value);
                return value;
            }
            default: return 0.0;
        }
    }
}

XCTLBTON___CComponent::~XCTLBTON___CComponent()
{
    XreleaseProcessControl();
}

void XCTLBTON___CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = XgetNumberOfInputs();
    xlastInputs.resize ((size_t) juce::jmax (0, n));
    xinputKeys = V::XchannelKeys (*this, n, 0);
    xoutputKeys = V::XchannelKeys (*this, n, 1);
    xswap = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 2) == 1;
    xdataType = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 3);
    xsetProcessRequired (true);
}

void XCTLBTON___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xlastInputs.clear();
    xinputKeys.clear();
    xoutputKeys.clear();
    xswap = false;
    xdataType = 0;
}

void XCTLBTON___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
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
        // An empty stream ends the step here.
        if (bytes->isEmpty())
            break;
        const double value = decode (*bytes, xdataType, xswap);
        step.Xemit (V::XStep::XoutputBuffer (*this, (int) i), value, xoutputKeys[i], V::XnumberText (value));
    }
    xsetProcessRequired (false);
}

void XCTLBTON___CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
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
            xswap = V::XreadBool (value);
            break;
        case 3:
            if (! V::XacceptsChannel (channel, XgetNumberOfInputs(), false))
                return;
            xdataType = V::XreadInt (value);
            break;
        default:
            return;
    }
    xsetProcessRequired (true);
}
