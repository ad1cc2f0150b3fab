#pragma once
#include "controllogic/XCTLCompilableComponent.h"
#include <string>
#include <vector>

// What the run-time operations of the control-logic block kinds share: their
// key texts, their stored start values, how they read inputs and write
// outputs in the engine's tables, the texts they report and the way they read
// the value texts of parameter writes.
//
// - Key texts: "/CTL/" NAME "/" component id "/" MODTYPE "/" channel "/" aux
//   "/" parameter id (channel 255 for module-wide parameters, aux 0).
// - Stored values: the module's current values under the key MODTYPE,
//   channel, aux 0, parameter (one byte each, MODTYPE on top); a missing
//   entry gives false, 0, 0.0 or an empty byte stream.
// - Reports: a logic value as "1" / "0", a number in the general notation
//   with six significant digits ("%g" in the C locale: 0.5, 3, -2.25,
//   1.23457e+06, 1e-05), a byte stream as lower-case hexadecimal, two digits
//   a byte, no separators.
// - Parameter-write texts: a boolean is true exactly for "1"; an integer is
//   the leading decimal integer (white space and a sign allowed, 0 without
//   digits, held at the 32-bit limits); a number the leading decimal number
//   (0 without one); a byte stream goes through the framework's hexadecimal
//   loader (characters other than ASCII letters and digits skipped, letters
//   count from 10 upward in either case, each pair makes one byte of
//   (first << 4) | second, low 8 bits kept, an unpaired last one dropped).
//
// Conversions from doubles to integers truncate toward zero, hold at the
// limits and give 0 for NaN; nothing here is undefined for any value. Table
// accesses outside the tables read as nothing and write nowhere; outputs past
// the 64 that have a buffer are not written.
//
// Stateless; everything runs under the caller's module lock.
struct XCTLRuntimeValues
{
    using ValueTable = XCTLModuleComponent::ValueTable;
    using FlagTable = XCTLModuleComponent::FlagTable;
    using KeyList = XCTLModuleComponent::KeyList;

    static constexpr int XMODULE_CHANNEL = 255;
    static constexpr int XREPORTED = 9;
    static constexpr int XSETTING = 0;

    // --- key texts and stored values --------------------------------------------------------
    static juce::String XkeyText (XCTLCompilableComponent& module, int moduleType, int channel, int parameter);
    // One key per channel of a per-channel reported parameter.
    static std::vector<juce::String> XchannelKeys (XCTLCompilableComponent& module, int count, int parameter);
    static juce::var XstoredValue (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter);
    static bool XstoredBool (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter);
    static int XstoredInt (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter);
    static double XstoredDouble (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter);
    static juce::MemoryBlock XstoredBytes (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter);

    // --- conversions of values ---------------------------------------------------------------
    static bool XtoBool (const juce::var& value);
    static int XtoInt (const juce::var& value);
    static double XtoDouble (const juce::var& value);
    // Toward zero, held at the limits, NaN 0.
    static int XtruncateToInt (double value);
    // Toward zero, negatives and NaN 0, held at the top.
    static juce::uint32 XtruncateToUnsigned (double value);
    // Rounded to single precision as IEEE 754 does (to nearest, even on a
    // tie; beyond the largest float: infinity).
    static float XroundToFloat (double value);

    // --- parameter-write texts ---------------------------------------------------------------
    static bool XreadBool (const juce::String& text);
    static int XreadInt (const juce::String& text);
    static double XreadDouble (const juce::String& text);
    static juce::MemoryBlock XreadBytes (const juce::String& text);
    // Whether a write with the channel reaches a parameter: per-channel ones
    // take only channels below the count, module-wide ones channel 255 and
    // any channel below the count.
    static bool XacceptsChannel (int channel, int count, bool perChannel);

    // Same length and bytes. The framework's comparison hands two empty
    // blocks' null data to memcmp, which is undefined; this one never does.
    static bool XsameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b);

    // --- report texts --------------------------------------------------------------------------
    static juce::String XlogicText (bool value);
    static juce::String XnumberText (double value);
    static juce::String XintegerText (juce::int64 value);
    static juce::String XbytesText (const juce::MemoryBlock& bytes);
    // "%.3f".
    static juce::String XfixedText (double value, int decimals);
    // "%*.*f" / "%-*.*f" with decimals clamped to 0..10 and width to 0..20:
    // padded with blanks to at least the width, never cut.
    static std::string XpaddedFixed (double value, int decimals, int width, bool leftJustify);

    // --- one step's tables ----------------------------------------------------------------------
    class XStep
    {
    public:
        XStep (ValueTable& values, FlagTable& valid, FlagTable& updated, KeyList& keys, juce::StringArray& texts)
            : xvalues (values), xvalid (valid), xupdated (updated), xkeys (keys), xtexts (texts) {}

        bool XisValid (int buffer) const { return xvalid[buffer] != 0; }
        bool XisUpdated (int buffer) const { return xupdated[buffer] != 0; }
        // The value at the buffer; a void value outside the table.
        const juce::var& XvalueAt (int buffer) const;
        bool XlogicAt (int buffer) const { return XtoBool (XvalueAt (buffer)); }
        double XnumberAt (int buffer) const { return XtoDouble (XvalueAt (buffer)); }
        // The byte stream at the buffer, or null when the value holds none.
        const juce::MemoryBlock* XbytesAt (int buffer) const { return XvalueAt (buffer).getBinaryData(); }

        // Replaces the value and sets valid and updated; nothing outside the table.
        void Xwrite (int buffer, juce::var value);
        void Xreport (const juce::String& key, const juce::String& text);
        // Both: the value to the buffer, its text under the key.
        void Xemit (int buffer, juce::var value, const juce::String& key, const juce::String& text)
        {
            Xwrite (buffer, std::move (value));
            Xreport (key, text);
        }

        // Whether a converting module handles the buffer this step: valid, and
        // written in it or the module required.
        bool XisDue (int buffer, bool required) const { return XisValid (buffer) && (required || XisUpdated (buffer)); }
        // The input read as a number, a logic state or a byte stream; a value
        // that differs from the last one kept is kept and reported under the
        // key (numbers in their short form, or with `decimals` places when 0 or
        // more). The stream is null when the value holds none.
        double XtakeNumber (int buffer, double& last, const juce::String& key, int decimals = -1);
        bool XtakeLogic (int buffer, juce::uint8& last, const juce::String& key);
        const juce::MemoryBlock* XtakeBytes (int buffer, juce::MemoryBlock& last, const juce::String& key);

        // Whether every one of a run of number inputs was valid, and any of
        // them updated this step.
        struct XInputsState
        {
            bool allValid = true;
            bool anyUpdated = false;
        };
        // The number inputs from the module's input `firstInput` on, one per
        // kept value: each valid one goes to `take` in input order, and a value
        // that differs from the kept one is kept and reported under its key.
        template <typename Take>
        XInputsState XgatherNumbers (const XCTLCompilableComponent& module, int firstInput, std::vector<double>& last,
                                     const std::vector<juce::String>& keys, Take&& take)
        {
            XInputsState state;
            for (size_t i = 0; i < last.size(); ++i)
            {
                const int in = XinputBuffer (module, firstInput + (int) i);
                if (! XisValid (in))
                {
                    state.allValid = false;
                    continue;
                }
                const double x = XnumberAt (in);
                take (x);
                state.anyUpdated = state.anyUpdated || XisUpdated (in);
                if (x != last[i])
                {
                    last[i] = x;
                    Xreport (keys[i], XnumberText (x));
                }
            }
            return state;
        }

        // The module's input or output buffer (outputs past 64 have none: -1).
        static int XinputBuffer (const XCTLCompilableComponent& module, int index);
        static int XoutputBuffer (const XCTLCompilableComponent& module, int index);

    private:
        ValueTable& xvalues;
        FlagTable& xvalid;
        FlagTable& xupdated;
        KeyList& xkeys;
        juce::StringArray& xtexts;
    };
};
