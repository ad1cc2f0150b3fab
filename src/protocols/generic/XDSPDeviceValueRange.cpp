#include "protocols/generic/XDSPDeviceValueRange.h"
#include "protocols/generic/XGenericXml.h"
#include "records/XRecordAttributes.h"
#include <cmath>

namespace
{
    double powerOfTen (int decimals)
    {
        double p = 1.0;
        for (int i = 0; i < decimals; ++i)
            p *= 10.0;
        return p;
    }

    bool scaled (int decimals) { return decimals >= 1 && decimals <= 4; }
}

bool XDSPDeviceValueRange::XsetDSPMin (int minimum, bool& changed)
{
    if (minimum == xdspMin)
        return true;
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
    const double rounded = std::floor ((scaled (xdecimals) ? number * powerOfTen (xdecimals) : number) + 0.5);
    if (! (rounded == rounded))
        return 0;
    return (juce::int64) juce::jlimit (-9.2e18, 9.2e18, rounded);
}

double XDSPDeviceValueRange::XconvertToDouble (juce::int64 value) const
{
    return scaled (xdecimals) ? (double) value / powerOfTen (xdecimals) : (double) value;
}

void XDSPDeviceValueRange::xreadRangeAttributes (const juce::XmlElement& element)
{
    xdspMax = XGenericXml::XreadInteger (element, "DSP_MAX", 1);
    xdspMin = XGenericXml::XreadInteger (element, "DSP_MIN", 0);
    xdecimals = XGenericXml::XreadInteger (element, "DSP_DECIMAL", 0);
    xunit = element.getStringAttribute ("DSP_UNIT");
}

bool XDSPDeviceValueRange::xwriteRangeAttributes (juce::OutputStream& out) const
{
    return (xdspMax == 1 || XGenericXml::XwriteAttribute (out, "DSP_MAX", juce::String (xdspMax)))
        && (xdspMin == 0 || XGenericXml::XwriteAttribute (out, "DSP_MIN", juce::String (xdspMin)))
        && (xdecimals == 0 || XGenericXml::XwriteAttribute (out, "DSP_DECIMAL", juce::String (xdecimals)))
        && (xunit.isEmpty() || XRecordAttributes::XwriteEscapedAttribute (out, "DSP_UNIT", xunit));
}
