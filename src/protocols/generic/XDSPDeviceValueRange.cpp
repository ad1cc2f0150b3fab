/*
 * Converts between DSP values, control values, shown numbers and their text, and keeps the device
 * range these conversions rest on. The two ends feed the linear maps, and the decimals feed the
 * scale factor. A shown number becomes an integer by scaling and rounding, and the way back
 * divides by the same factor. The attribute reader and writer share one set of defaults, so a
 * left-out attribute is restored on loading.
 */
#include "protocols/generic/XDSPDeviceValueRange.h"
#include "protocols/generic/XGenericXml.h"
#include "records/XRecordAttributes.h"
#include <charconv>
#include <cmath>
#include <limits>

namespace
{
    bool scaled (int decimals) { return decimals >= 1 && decimals <= 4; }

    juce::int64 factorOf (int decimals)
    {
        juce::int64 factor = 1;
        for (int i = 0; scaled (decimals) && i < decimals; ++i)
            factor *= 10;
        return factor;
    }

    // a + b x c / d in 128 bits (d not 0), wrapped to 64 bits as 64-bit
    // arithmetic gives wherever it does not overflow.
    juce::int64 mulDiv (juce::int64 a, juce::int64 b, juce::int64 c, juce::int64 d)
    {
        // Multiplying before dividing keeps the precision: 50 x 20 / 200 gives 5, while 50 / 200
        // first would give 0.
        const __int128 quotient = (__int128) b * c / d;
        return (juce::int64) (juce::uint64) ((unsigned __int128) a + (unsigned __int128) quotient);
    }
}

juce::int64 XDSPDeviceValueRange::XgetScaleFactor() const
{
    return factorOf (xdecimals);
}

juce::int64 XDSPDeviceValueRange::XroundToInt64 (double number)
{
    const double rounded = std::floor (number + 0.5);
    // Not a number is the one value unequal to itself; it would pass both range tests below and
    // make the cast undefined.
    if (! (rounded == rounded))
        return 0;
    // Both limits lie just inside the 64-bit range (about 9.223e18), so the cast below never sees
    // a double it cannot hold.
    if (rounded >= 9.2e18)
        return std::numeric_limits<juce::int64>::max();
    if (rounded <= -9.2e18)
        return std::numeric_limits<juce::int64>::min();
    return (juce::int64) rounded;
}

juce::String XDSPDeviceValueRange::XformatDecimals (juce::int64 value, int decimals)
{
    if (! scaled (decimals))
        return juce::String (value);
    char buffer[64];
    // The text gets no terminating zero, so its length is taken from result.ptr. 1234 with 2
    // decimals gives 12.34.
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), (double) value / (double) factorOf (decimals),
                                       std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return juce::String (value);
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

juce::int64 XDSPDeviceValueRange::xmapLinearDSPToControl (int high, int low, juce::int64 dspValue) const
{
    // Widened first, as the difference of two ints may need 33 bits. DSP 50 in [0, 200] on a
    // control [-10, 10] gives -10 + 50 x 20 / 200 = -5; a value outside the range is extrapolated,
    // not clamped.
    const juce::int64 span = (juce::int64) xdspMax - xdspMin;
    if (span == 0)
        return low;
    return mulDiv (low, dspValue - xdspMin, (juce::int64) high - low, span);
}

int XDSPDeviceValueRange::xmapLinearControlToDSP (int high, int low, juce::int64 controlValue) const
{
    const juce::int64 span = (juce::int64) high - low;
    if (span == 0)
        return xdspMin;
    // (control - low) in 128 bits: the control value may be any 64-bit number.
    const __int128 quotient = (__int128) ((juce::int64) xdspMax - xdspMin) * ((__int128) controlValue - low) / span;
    return (int) (juce::uint32) (juce::uint64) ((unsigned __int128) xdspMin + (unsigned __int128) quotient);
}

int XsnapToStep (int value, int high, int low, int step)
{
    // Both ends pass unchanged, so high stays reachable even when it is off the grid.
    if (step == std::numeric_limits<int>::max() || step < 1 || value <= low || value >= high)
        return value;
    // Value 13 with low 5 and step 5 lies 3 above a grid point and becomes 10.
    return (int) (value - ((juce::int64) value - low) % step);
}

bool XDSPDeviceValueRange::XsetDSPMin (int minimum, bool& changed)
{
    if (minimum == xdspMin)
        return true;
    // Tested against the current maximum, so order matters: moving [0, 1] to [5, 10] needs the
    // maximum set first.
    if (minimum > xdspMax)
        return false;
    xdspMin = minimum;
    changed = true;
    return true;
}

bool XDSPDeviceValueRange::XsetDSPMax (int maximum, bool& changed)
{
    if (maximum == xdspMax)
        return true;
    if (maximum < xdspMin)
        return false;
    xdspMax = maximum;
    changed = true;
    return true;
}

bool XDSPDeviceValueRange::XsetNumberOfDecimals (int decimals, bool& changed)
{
    if (decimals == xdecimals)
        return true;
    if (decimals > 4)
        return false;
    xdecimals = decimals;
    changed = true;
    return true;
}

bool XDSPDeviceValueRange::XsetDSPUnit (const juce::String& unit, bool& changed)
{
    if (unit != xunit)
        changed = true;
    xunit = unit;
    return true;
}

juce::int64 XDSPDeviceValueRange::XconvertFromDouble (double number) const
{
    // Halves go up, also below zero: -6.25 with 1 decimal is -62.5 and gives -62.
    return XroundToInt64 (number * (double) XgetScaleFactor());
}

double XDSPDeviceValueRange::XconvertToDouble (juce::int64 value) const
{
    return (double) value / (double) XgetScaleFactor();
}

void XDSPDeviceValueRange::xreadRangeAttributes (const juce::XmlElement& element)
{
    // Stored directly, without the guarded setters, so the order of the two ends does not matter
    // here.
    xdspMax = XGenericXml::XreadInteger (element, "DSP_MAX", 1);
    xdspMin = XGenericXml::XreadInteger (element, "DSP_MIN", 0);
    xdecimals = XGenericXml::XreadInteger (element, "DSP_DECIMAL", 0);
    xunit = element.getStringAttribute ("DSP_UNIT");
}

bool XDSPDeviceValueRange::xwriteRangeAttributes (juce::OutputStream& out) const
{
    // Each default left out here must match the one in xreadRangeAttributes, or a saved range
    // would load differently.
    return (xdspMax == 1 || XGenericXml::XwriteAttribute (out, "DSP_MAX", juce::String (xdspMax)))
        && (xdspMin == 0 || XGenericXml::XwriteAttribute (out, "DSP_MIN", juce::String (xdspMin)))
        && (xdecimals == 0 || XGenericXml::XwriteAttribute (out, "DSP_DECIMAL", juce::String (xdecimals)))
        && (xunit.isEmpty() || XRecordAttributes::XwriteEscapedAttribute (out, "DSP_UNIT", xunit));
}
