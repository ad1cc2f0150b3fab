/*
 * Gives modules typed access to their stored values and appends key and text pairs to the report
 * lists. The typed readers all go through XstoredValue and treat its void result as false, zero or
 * an empty block, so callers cannot tell a missing value from a stored zero. Text that holds
 * integers or bytes is converted by the same helpers the parameter texts use.
 */
#include "controllogic/modules/XCTLRuntime.h"
#include "core/app/XClock.h"
#include "core/util/XUtilityText.h"
#include <cmath>

namespace XCTLRuntime
{
    juce::var XstoredValue (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter)
    {
        juce::var value;
        // The ids are narrowed to 8 bits, so they must lie between 0 and 255; 256 would look up 0.
        if (! module.XgetCurrentValue ((juce::uint8) moduleType, (juce::uint8) channel, 0, (juce::uint8) parameter, value))
            return {};
        return value;
    }

    bool XstoredBool (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter)
    {
        const auto value = XstoredValue (module, moduleType, channel, parameter);
        // A stored number other than zero counts as true, so 2 is true here but not in
        // XstoredIsOne.
        return ! value.isVoid() && (bool) value;
    }

    bool XstoredIsOne (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter)
    {
        const auto value = XstoredValue (module, moduleType, channel, parameter);
        if (value.isString())
            return XtextToInt (value.toString()) == 1;
        // Numbers are truncated before the comparison, so a stored 1.9 also counts as one.
        return ! value.isVoid() && (int) value == 1;
    }

    int XstoredInt (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter)
    {
        const auto value = XstoredValue (module, moduleType, channel, parameter);
        if (value.isString())
            return XtextToInt (value.toString());
        if (value.isDouble())
        {
            const double d = (double) value;
            // Converting a double outside the int range is undefined, hence the clamp: 3e9 gives
            // 2147483647. NaN and infinity give 0, and -2.9 truncates to -2.
            return std::isfinite (d) ? (int) juce::jlimit (-2147483648.0, 2147483647.0, d) : 0;
        }
        return value.isVoid() ? 0 : (int) value;
    }

    double XstoredDouble (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter)
    {
        const auto value = XstoredValue (module, moduleType, channel, parameter);
        return value.isVoid() ? 0.0 : (double) value;
    }

    juce::MemoryBlock XstoredBlock (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter)
    {
        const auto value = XstoredValue (module, moduleType, channel, parameter);
        // The pointer refers to bytes owned by the local value, so the block is returned as a
        // copy.
        if (auto* block = value.getBinaryData())
            return *block;
        if (value.isString())
            return XbytesFromHex (value.toString());
        return {};
    }

    juce::int64 XnowMs()
    {
        return XClock::XgetCurrentTime().toMilliseconds();
    }

    void XreportText (XCTLModuleComponent::KeyList& keys, juce::StringArray& texts, const juce::String& key,
                      const juce::String& text)
    {
        // The list receives the address of the key, so the string must outlive the list's use; a
        // temporary would leave a dangling pointer. Key and text are added together because they
        // are matched by position.
        keys.add (&key);
        texts.add (text);
    }

    void XreportBool (XCTLModuleComponent::KeyList& keys, juce::StringArray& texts, const juce::String& key, bool v)
    {
        // Made once, on the first call, and kept for the rest of the program.
        static const juce::String one ("1"), zero ("0");
        keys.add (&key);
        texts.add (v ? one : zero);
    }

    juce::MemoryBlock XbytesFromHex (const juce::String& text)
    {
        juce::var value;
        XUtilityText::XconvertStringToVar (value, 4, text);
        auto* block = value.getBinaryData();
        // Without binary data after the conversion the pointer is null, and the caller gets an
        // empty block.
        return block != nullptr ? *block : juce::MemoryBlock();
    }
}
