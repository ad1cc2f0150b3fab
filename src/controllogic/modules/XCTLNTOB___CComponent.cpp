/*
 * Encodes the number on a channel as raw bytes in a selectable width and byte order. The base
 * class walks the channels and calls back for the conversion; encode picks the bit pattern for the
 * data type and layout puts it into bytes. Type and swap flag are loaded at initialization and
 * replaced by parameter writes, and a conversion reads their current values.
 */
#include "controllogic/modules/XCTLNTOB___CComponent.h"
#include "core/object/XObjectFactory.h"
#include <cstring>

namespace
{
    const bool registeredCTLNTOB___CComponent = XObjectFactory::XregisterClass<XCTLNTOB___CComponent> (XClassKey::XCTLNTOB___CComponent);
    using V = XCTLRuntimeValues;

    // The low `count` bytes of the bits, least significant first unless swapped.
    juce::MemoryBlock layout (juce::uint64 bits, int count, bool swap)
    {
        // Shifting takes bytes by significance, so the result does not depend on the host's byte
        // order. For bits 0x1234 and count 2 the block is 34 12, or 12 34 when swapped. The count
        // must not exceed 8, since a shift by 64 bits is undefined.
        juce::MemoryBlock block ((size_t) count);
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        for (int i = 0; i < count; ++i)
            bytes[swap ? count - 1 - i : i] = (juce::uint8) (bits >> (8 * i));
        return block;
    }

    juce::MemoryBlock encode (double value, int dataType, bool swap)
    {
        // Passing through the unsigned 32-bit type keeps the two's complement pattern and leaves
        // the upper half zero: -2.7 becomes -2, then 0xFFFFFFFE.
        const auto truncated = (juce::uint64) (juce::uint32) V::XtruncateToInt (value);
        switch (dataType)
        {
            // Narrow types keep the low bytes and do not clamp: 300 is 0x12C and comes out as the
            // single byte 2C.
            case 0: return layout (truncated, 1, false);
            case 1: return layout (truncated, 2, swap);
            case 2: return layout (truncated, 4, swap);
            case 3:
            {
                const float single = V::XroundToFloat (value);
                juce::uint32 bits = 0;
                // Copies the bit pattern instead of converting the number: 1.0 gives 0x3F800000,
                // laid out as 00 00 80 3F, or 3F 80 00 00 when swapped.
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
    XsetUpChannels (XgetNumberOfInputs(), false);
    xdataType = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xswap = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 3) == 1;
    xsetProcessRequired (true);
}

void XCTLNTOB___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    XclearChannels();
    xdataType = 0;
    xswap = false;
}

void XCTLNTOB___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    XconvertChannels (values, valid, updated, changedKeys, changedValues, [this] (V::XStep& step, size_t i, int in)
    {
        const double value = step.XtakeNumber (in, xlastInputs[i], xinputKeys[i]);
        const auto bytes = encode (value, xdataType, xswap);
        // This also runs for an unknown data type, so the channel then emits an empty block
        // instead of keeping its last bytes.
        XemitChannel (step, i, juce::var (bytes), V::XbytesText (bytes));
        return true;
    });
}

void XCTLNTOB___CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    // Id 2 selects the type and the other id the swap flag, matching parameters 2 and 3 read at
    // initialization.
    XwriteParameter (channel, parameterId, value, 2, [this] (int id, const juce::String& text)
    {
        if (id == 2)
            xdataType = V::XreadInt (text);
        else
            xswap = V::XreadBool (text);
    });
}
