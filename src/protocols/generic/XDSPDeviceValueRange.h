#pragma once
#include "core/Juce.h"

// The device side of a value that a control drives on another maker's device,
// shared by the generic and the 3rd-party parameter ids: the device values at
// the bottom and the top of the control range (DSP_MIN, DSP_MAX), the number
// of implied decimals of the value shown (DSP_DECIMAL, 0 to 4 are used) and
// the unit text shown with it (DSP_UNIT).
//
// A new range is [0, 1] without decimals and without unit. The guarded
// setters keep the minimum not above the maximum and the decimals not above
// 4; every setter with a 'changed' flag sets it only when the stored value
// changes and never clears it, so one flag can gather several setters.
class XDSPDeviceValueRange
{
public:
    int XgetDSPMax() const { return xdspMax; }
    int XgetDSPMin() const { return xdspMin; }
    int XgetNumberOfDecimals() const { return xdecimals; }
    const juce::String& XgetDSPUnit() const { return xunit; }

    // Equal to the minimum: true, nothing changes; above the maximum: false.
    bool XsetDSPMin (int minimum, bool& changed);
    // Equal to the maximum: true, nothing changes; below the minimum: false.
    bool XsetDSPMax (int maximum, bool& changed);
    // Equal: true, nothing changes; above 4: false.
    bool XsetNumberOfDecimals (int decimals, bool& changed);
    // Stores the text; always true.
    bool XsetDSPUnit (const juce::String& unit, bool& changed);
    // Both ends as given, unchecked (a control copying its own range).
    void XsetDSPRange (int minimum, int maximum) { xdspMin = minimum; xdspMax = maximum; }

    // --- scaling ------------------------------------------------------------------------------
    // Four kinds of number meet here: the DSP value that travels to and from
    // the device, inside [DSP_MIN, DSP_MAX]; the UI value, the shown number
    // times 10^decimals; the control value, inside a control's own range
    // [low, high]; and the text shown. The ids build their conversions on
    // these (a generic id with a value table looks the table up first).

    // 10^decimals for 1 to 4 decimals; 1 (no scaling) for any other number.
    juce::int64 XgetScaleFactor() const;
    // number x the scale factor, floor (x + 0.5); not a number gives 0.
    juce::int64 XconvertFromDouble (double number) const;
    // value / the scale factor.
    double XconvertToDouble (juce::int64 value) const;

    // floor (x + 0.5) as a 64-bit integer; past its range it stops at its
    // ends, not a number gives 0.
    static juce::int64 XroundToInt64 (double number);
    // value / 10^decimals with exactly that many decimals ("%.1f" to "%.4f",
    // in the C locale) for 1 to 4 decimals; otherwise the integer in decimal.
    static juce::String XformatDecimals (juce::int64 value, int decimals);

protected:
    // Linear maps with 64-bit products and quotients that truncate toward
    // zero. An empty source range gives the low end of the target range (the
    // control's low, the DSP minimum) instead of dividing by zero.
    //   DSP to control:  low + (dsp - min) x (high - low) / (max - min)
    //   control to DSP:  min + (max - min) x (control - low) / (high - low)
    juce::int64 xmapLinearDSPToControl (int high, int low, juce::int64 dspValue) const;
    int xmapLinearControlToDSP (int high, int low, juce::int64 controlValue) const;

    // DSP_MAX (absent 1), DSP_MIN (0), DSP_DECIMAL (0) as decimal integers
    // and DSP_UNIT (empty).
    void xreadRangeAttributes (const juce::XmlElement& element);
    // DSP_MAX when not 1, DSP_MIN and DSP_DECIMAL when not 0 (signed decimal),
    // DSP_UNIT (escaped) when not empty. False at the first refused write.
    bool xwriteRangeAttributes (juce::OutputStream& out) const;
    void xcopyRange (const XDSPDeviceValueRange& other) { *this = other; }
    bool xisSameRange (const XDSPDeviceValueRange& other) const
    {
        return xdspMax == other.xdspMax && xdspMin == other.xdspMin && xdecimals == other.xdecimals;
    }

    XDSPDeviceValueRange() = default;
    ~XDSPDeviceValueRange() = default;
    XDSPDeviceValueRange (const XDSPDeviceValueRange&) = default;
    XDSPDeviceValueRange& operator= (const XDSPDeviceValueRange&) = default;

    int xdspMax = 1;
    int xdspMin = 0;
    int xdecimals = 0;
    juce::String xunit;
};

// The value moved down onto the grid of the step that starts at low, when it
// lies strictly between low and high; otherwise (or with the step
// 2147483647, which means no step, or a step below 1) the value unchanged.
int XsnapToStep (int value, int high, int low, int step);
