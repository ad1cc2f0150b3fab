#pragma once
#include "controllogic/XCTLCompilableComponent.h"
#include "controllogic/modules/XCTLRuntimeValues.h"

// What the run-time operations of the logic, feedback, storage, UI, script
// and IO-bridge blocks share: their parameter key texts, their stored
// values, the engine clock, and reading, writing and reporting values in the
// engine's tables. Buffer ids outside a table read as invalid and are never
// written, so a table smaller than the compile's ids cannot be overrun. Key
// texts, the hexadecimal report and the parameter-write texts are those of
// XCTLRuntimeValues.
namespace XCTLRuntime
{
    // "/CTL/" NAME "/" component id "/" MODTYPE "/" channel "/" aux "/" parameter.
    inline juce::String XmakeKey (XCTLCompilableComponent& module, int moduleType, int channel, int parameter)
    {
        return XCTLRuntimeValues::XkeyText (module, moduleType, channel, parameter);
    }

    // The stored value of (MODTYPE, channel, aux 0, parameter) in the
    // module's current values; void when there is none.
    juce::var XstoredValue (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter);
    bool XstoredBool (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter);
    // True exactly when the stored value's integer conversion is 1.
    bool XstoredIsOne (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter);
    int XstoredInt (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter);
    double XstoredDouble (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter);
    // A byte block stored as such, or as hexadecimal text; else empty.
    juce::MemoryBlock XstoredBlock (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter);

    // Milliseconds since 1970 (UTC) of the wall clock, read through XClock.
    juce::int64 XnowMs();

    inline bool XisSet (const XCTLModuleComponent::FlagTable& flags, int id)
    {
        return juce::isPositiveAndBelow (id, flags.size()) && flags.getUnchecked (id) != 0;
    }
    // The value at a buffer (void outside the table).
    inline juce::var XvalueAt (const XCTLModuleComponent::ValueTable& values, int id)
    {
        return juce::isPositiveAndBelow (id, values.size()) ? values.getReference (id) : juce::var();
    }
    inline void XsetFlag (XCTLModuleComponent::FlagTable& flags, int id)
    {
        if (juce::isPositiveAndBelow (id, flags.size()))
            flags.set (id, 1);
    }
    // Replaces the value at a buffer and sets its valid and updated flags.
    inline void XwriteOutput (XCTLModuleComponent::ValueTable& values, XCTLModuleComponent::FlagTable& valid,
                              XCTLModuleComponent::FlagTable& updated, int id, const juce::var& value)
    {
        if (juce::isPositiveAndBelow (id, values.size()))
            values.set (id, value);
        XsetFlag (valid, id);
        XsetFlag (updated, id);
    }

    void XreportText (XCTLModuleComponent::KeyList& keys, juce::StringArray& texts, const juce::String& key,
                      const juce::String& text);
    // Reports "1" or "0"; the two texts are shared, so a report allocates no text.
    void XreportBool (XCTLModuleComponent::KeyList& keys, juce::StringArray& texts, const juce::String& key, bool v);

    // The framework's general text of a double.
    inline juce::String XdoubleText (double value) { return juce::String (value); }
    // Lowercase hexadecimal, two digits per byte, no separators.
    inline juce::String XhexText (const juce::MemoryBlock& block) { return XCTLRuntimeValues::XbytesText (block); }
    // Bytes from hexadecimal digits, two per byte; other characters are
    // skipped and a lone last digit is dropped.
    juce::MemoryBlock XbytesFromHex (const juce::String& text);
    // Parameter-write texts: a boolean is true exactly when the text is "1";
    // an integer is the base-10 value of its leading digits (0 for none).
    inline bool XtextIsTrue (const juce::String& text) { return XCTLRuntimeValues::XreadBool (text); }
    inline int XtextToInt (const juce::String& text) { return XCTLRuntimeValues::XreadInt (text); }
    // The leading decimal number of the text (C locale), 0 for none.
    inline double XtextToDouble (const juce::String& text) { return XCTLRuntimeValues::XreadDouble (text); }
}
