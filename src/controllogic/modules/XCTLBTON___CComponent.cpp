/*
 * Turns the leading bytes of each input stream into a number. A step takes the stream, decode
 * picks the width and kind from the data type, bitsOf assembles the raw bits in the chosen byte
 * order, and the result goes out as a double with its text. Byte order and data type are shared by
 * all channels; initialisation loads them, and parameter writes replace them.
 */
#include "controllogic/modules/XCTLBTON___CComponent.h"
#include "core/object/XObjectFactory.h"
#include <cstring>

namespace
{
    const bool registeredCTLBTON___CComponent = XObjectFactory::XregisterClass<XCTLBTON___CComponent> (XClassKey::XCTLBTON___CComponent);
    using V = XCTLRuntimeValues;

    // The first `count` bytes as an unsigned number, the first byte least
    // significant unless swapped; bytes past the stream's end count as 0.
    juce::uint64 bitsOf (const juce::MemoryBlock& bytes, int count, bool swap)
    {
        juce::uint64 bits = 0;
        const auto size = (int) juce::jmin (bytes.getSize(), (size_t) count);
        for (int i = 0; i < size; ++i)
        {
            // Going through juce::uint8 stops a byte of 0x80 or more from being sign-extended over
            // the higher bits.
            const auto byte = (juce::uint64) (juce::uint8) bytes[(size_t) i];
            bits |= byte << (8 * (swap ? count - 1 - i : i));
        }
        return bits;
    }

    double decode (const juce::MemoryBlock& bytes, int dataType, bool swap)
    {
        switch (dataType)
        {
            // The narrowing cast restores the sign: 0xFF becomes -1. Byte order has no meaning for
            // one byte, so swap is not passed on.
            case 0: return (double) (juce::int8) bitsOf (bytes, 1, false);
            case 1: return (double) (juce::int16) bitsOf (bytes, 2, swap);
            case 2: return (double) (juce::int32) bitsOf (bytes, 4, swap);
            case 3:
            {
                // The bits are narrowed to 32 first so that memcpy copies exactly the float's
                // pattern on any host byte order; bytes 00 00 80 3F unswapped give 0x3F800000,
                // which is 1.0.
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
    XsetUpChannels (XgetNumberOfInputs(), false);
    xswap = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 2) == 1;
    xdataType = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 3);
    xsetProcessRequired (true);
}

void XCTLBTON___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    XclearChannels();
    xswap = false;
    xdataType = 0;
}

void XCTLBTON___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    XconvertChannels (values, valid, updated, changedKeys, changedValues, [this] (V::XStep& step, size_t i, int in)
    {
        const auto* bytes = step.XtakeBytes (in, xlastInputs[i], xinputKeys[i]);
        // Returning true lets the conversion go on with the next channel, while false below stops
        // it.
        if (bytes == nullptr)
            return true;
        // An empty stream ends the step here.
        if (bytes->isEmpty())
            return false;
        const double value = decode (*bytes, xdataType, xswap);
        XemitChannel (step, i, value, V::XnumberText (value));
        return true;
    });
}

void XCTLBTON___CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    XwriteParameter (channel, parameterId, value, 2, [this] (int id, const juce::String& text)
    {
        if (id == 2)
            xswap = V::XreadBool (text);
        else
            xdataType = V::XreadInt (text);
    });
}
