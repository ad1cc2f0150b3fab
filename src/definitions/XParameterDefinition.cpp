/*
 * Turns a parameter's XML attributes into a range, a scale and texts, and converts between raw
 * integers, engineering values and displayed text. A raw value counts units of 10^-precision: raw
 * 125 at precision 2 means 1.25. XloadXML reads the plain attributes first, because xloadChoices
 * and xsetNumberFormat derive the choice lists and the number of decimals from them. The const
 * conversion methods then work from that loaded state. Limits given by a caller are combined with
 * the parameter's own before XsnapValueToStep uses them.
 */
#include "definitions/XParameterDefinition.h"
#include "core/constants/XIOConstants.h"
#include "core/util/XUtility.h"
#include "core/util/XUtilityScript.h"
#include "definitions/XDefinitionXml.h"
#include <charconv>
#include <cmath>
#include <limits>

namespace
{
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr int kIntMin = std::numeric_limits<int>::min();

    // Indexed by decimals; xsetNumberFormat turns a result outside 1 to 3 into 0 before it reads
    // this table.
    const char* const formats[] = { "%.0f", "%.1f", "%.2f", "%.3f" };

    double powerOfTen (int exponent)
    {
        return std::pow (10.0, (double) exponent);
    }

    // The raw value n of an attribute name "STR_n" (n in 0..256 written
    // without leading zeros), else -1.
    int valueTextIndex (const juce::String& attributeName)
    {
        if (! attributeName.startsWith ("STR_"))
            return -1;
        auto p = attributeName.getCharPointer() + 4;
        // Refuses a bare "STR_" and leading zeros such as "STR_07", but lets "STR_0" through.
        if (p.isEmpty() || (*p == '0' && ! (p + 1).isEmpty()))
            return -1;
        int value = 0;
        for (; ! p.isEmpty(); ++p)
        {
            if (*p < '0' || *p > '9')
                return -1;
            value = value * 10 + (int) (*p - '0');
            // Testing after each digit keeps a long number from overflowing: "STR_2570" is refused
            // at 257, before its last digit is read.
            if (value > XParameterDefinition::kMaxTextValue)
                return -1;
        }
        return value;
    }
}

XParameterDefinition::XParameterDefinition()
{
    // Must be set before any load, otherwise the base XloadXML would refuse a parameter with id 0.
    xsetZeroIDAllowed (true);
}

juce::int64 XParameterDefinition::XgetPowerOfTen (int exponent)
{
    juce::int64 value = 1;
    for (int i = 0; i < exponent; ++i)
    {
        // Saturates instead of overflowing: 10^18 is still exact, and from exponent 19 on the
        // result is the largest 64-bit value.
        if (value > std::numeric_limits<juce::int64>::max() / 10)
            return std::numeric_limits<juce::int64>::max();
        value *= 10;
    }
    return value;
}

int XParameterDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XObjectDefinition::XloadXML (element);
    // Id 0 is valid for a parameter, so only a missing element ends the load here.
    if (element == nullptr)
        return id;

    valueType = XDefinitionXml::XreadInteger (*element, "VT");
    defaultValue = juce::var();
    // The type must be read before this call, since it selects how the default text is converted.
    XUtility::XconvertStringToVar (defaultValue, valueType, XDefinitionXml::XreadText (*element, "DEFAULT"));

    maximum = element->hasAttribute ("D_MAX") ? XDefinitionXml::XreadInteger (*element, "D_MAX") : 1;
    minimum = XDefinitionXml::XreadInteger (*element, "D_MIN");
    step = element->hasAttribute ("D_STEP") ? XDefinitionXml::XreadInteger (*element, "D_STEP") : 1;
    unit = XDefinitionXml::XreadText (*element, "UNIT");
    precision = (juce::uint16) XDefinitionXml::XreadInteger (*element, "PRECISION");
    notReadable = XDefinitionXml::XreadFlag (*element, "NOREAD");
    hasValueTexts = XDefinitionXml::XreadFlag (*element, "MAP_STR");
    moduleType = (juce::uint8) XDefinitionXml::XreadInteger (*element, "MODTYPE");
    notCurrentValue = XDefinitionXml::XreadFlag (*element, "NON_CURRENT_VALUE_PARAM");
    notInPreset = XDefinitionXml::XreadFlag (*element, "NO_PRESET");

    xloadChoices (*element);
    duplicatePolicy = XgetDuplicatePolicyCode (XDefinitionXml::XreadText (*element, "DUPLICATE_POLICY"));
    xsetNumberFormat();
    return id;
}

void XParameterDefinition::xloadChoices (const juce::XmlElement& element)
{
    choiceTexts.clear();
    choiceIds.clear();
    valueTexts.clear();

    if (hasValueTexts)
    {
        // One pass over the attributes; the first of a repeated name counts.
        std::vector<juce::String> given ((size_t) kMaxTextValue + 1);
        std::vector<bool> seen ((size_t) kMaxTextValue + 1, false);
        // The framework walks its attribute list on every indexed call; the
        // count is taken once.
        const int numAttributes = element.getNumAttributes();
        for (int i = 0; i < numAttributes; ++i)
        {
            const int n = valueTextIndex (element.getAttributeName (i));
            if (n < 0 || seen[(size_t) n])
                continue;
            seen[(size_t) n] = true;
            given[(size_t) n] = element.getAttributeValue (i);
        }
        valueTexts = std::move (given);
        // All given texts stay in valueTexts, but only raw values within the range become choices.
        // A range of 0 to 2 gives the ids 1, 2 and 3; a value without its attribute gets an empty
        // text.
        for (int n = 0; n <= kMaxTextValue; ++n)
            if (n >= minimum && n <= maximum)
            {
                choiceTexts.add (valueTexts[(size_t) n]);
                choiceIds.add (n + 1);
            }
        return;
    }

    // Without texts, only a short whole-number range becomes a list, of at most 20 entries: 0 to
    // 19 in steps of 1 qualifies, 0 to 20 does not. The step test comes first because it guards
    // the division.
    if (step > 0 && minimum >= 0 && precision == 0 && minimum <= maximum
        && ((juce::int64) maximum - minimum) / step < 20)
    {
        // The 64-bit counter cannot overflow when the maximum lies near the int limit. Range 0 to
        // 10 with step 5 gives the texts 0, 5, 10 and the ids 1, 6, 11.
        for (juce::int64 v = minimum; v <= maximum; v += step)
        {
            choiceTexts.add (juce::String (v));
            choiceIds.add ((int) v + 1);
        }
    }
}

void XParameterDefinition::xsetNumberFormat()
{
    if (numberFormat.isNotEmpty())
        return;

    decimals = 0;
    // Finds the first power of ten above the step, which shows how many digits a step can change.
    // At precision 2, step 1 stops at i = 1 and gives 2 decimals, step 10 stops at i = 2 and gives
    // 1, and step 100 finds none and keeps 0.
    for (int i = 0; i <= (int) precision; ++i)
    {
        if (XgetPowerOfTen (i) > (juce::int64) step)
        {
            decimals = std::min ((int) precision - i + 1, (int) precision);
            break;
        }
        // Past 10^18 every step is smaller; the loop ends above.
    }
    if (decimals < 1 || decimals > 3)
        decimals = 0;
    numberFormat = formats[decimals];
}

double XParameterDefinition::XgetScaledValue (int rawValue) const
{
    return precision == 0 ? (double) rawValue : (double) rawValue / powerOfTen (precision);
}

double XParameterDefinition::XgetDisplayValue (int rawValue) const
{
    const double d = XgetScaledValue (rawValue);
    // Halves are rounded away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    if (decimals == 0)
        return d < 0 ? std::ceil (d - 0.5) : std::floor (d + 0.5);
    const double f = powerOfTen (decimals);
    return d < 0 ? std::ceil (d * f - 0.5) / f : std::floor (d * f + 0.5) / f;
}

int XParameterDefinition::XgetRawValue (double engineeringValue) const
{
    // Halves are rounded upwards here: at precision 0, 2.5 gives 3 but -2.5 gives -2. At precision
    // 2, 1.25 gives 125.
    const double scaled = std::floor (engineeringValue * powerOfTen (precision) + 0.5);
    // NaN and values outside the int range are handled before the cast, whose result would be
    // undefined for them; infinities end at the int limits.
    if (std::isnan (scaled))
        return 0;
    if (scaled >= (double) kIntMax)
        return kIntMax;
    if (scaled <= (double) kIntMin)
        return kIntMin;
    return (int) scaled;
}

int XParameterDefinition::XgetScaleFactor() const
{
    if (precision == 0)
        return 1;
    // The factor is capped at the int maximum, which applies from precision 10 on.
    return (int) std::min ((juce::int64) kIntMax, XgetPowerOfTen (precision));
}

juce::String XParameterDefinition::XgetNumberText (int rawValue) const
{
    // The C library's fixed notation, correctly rounded, with a point in
    // every locale.
    char buffer[400];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), XgetScaledValue (rawValue),
                                       std::chars_format::fixed, decimals);
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

juce::String XParameterDefinition::XgetStoredValueText (int rawValue) const
{
    // Gives an empty text where nothing is stored, whereas XgetValueText falls back to the number.
    // The range test guards the index into valueTexts.
    if (! hasValueTexts || rawValue < 0 || rawValue > kMaxTextValue || valueTexts.empty())
        return {};
    return valueTexts[(size_t) rawValue];
}

juce::String XParameterDefinition::XgetValueText (int rawValue) const
{
    if (hasValueTexts && rawValue >= 0 && rawValue <= kMaxTextValue && ! valueTexts.empty())
        if (const auto& text = valueTexts[(size_t) rawValue]; text.isNotEmpty())
            return text;
    return XgetNumberText (rawValue);
}

juce::String XParameterDefinition::XgetValueTextAtLeastMin (int rawValue) const
{
    // Limits on one side only and uses the number even if a stored text exists: with minimum 10,
    // raw 5 is shown as 10.
    return XgetNumberText (std::max (rawValue, minimum));
}

juce::String XParameterDefinition::XgetValueTextAtMostMax (int rawValue) const
{
    return XgetNumberText (std::min (rawValue, maximum));
}

int XParameterDefinition::XgetEffectiveMin (int callerMinimum) const
{
    return std::max (callerMinimum, minimum);
}

int XParameterDefinition::XgetEffectiveMax (int callerMaximum) const
{
    return std::min (callerMaximum, maximum);
}

int XParameterDefinition::XgetEffectiveStep (int callerStep) const
{
    // The int maximum stands for no step from the caller; otherwise the coarser of the two steps
    // applies.
    return (callerStep != kIntMax && callerStep > step) ? callerStep : step;
}

int XParameterDefinition::XsnapValueToStep (int rawValue, int callerMaximum, int callerMinimum, int callerStep) const
{
    const int hi = XgetEffectiveMax (callerMaximum);
    const int lo = XgetEffectiveMin (callerMinimum);
    // Values at or beyond a limit come back unchanged; this method does not clamp.
    if (rawValue <= lo || rawValue >= hi)
        return rawValue;
    const int effectiveStep = XgetEffectiveStep (callerStep);
    if (effectiveStep < 1)
        return rawValue;
    // Steps are counted from the lower limit, not from zero, and always snap down: with limit 5
    // and step 10, raw 27 has offset 22, remainder 2, and becomes 25. The 64-bit difference cannot
    // overflow for distant ints.
    const juce::int64 offset = (juce::int64) rawValue - lo;
    return (int) (rawValue - offset % effectiveStep);
}

bool XParameterDefinition::XwriteWebRangeDescription (juce::OutputStream& stream, int labelCount,
                                                      const juce::StringArray& labels) const
{
    XUtility::XwriteStringToStream (stream, "max:" + juce::String (maximum) + ", min:" + juce::String (minimum)
                                                + ", step:" + juce::String (step) + ",\n");
    if (! hasValueTexts)
        return true;

    juce::String text ("mapStr:true, str:[");
    bool first = true;
    auto addItem = [&] (const juce::String& item)
    {
        if (! first)
            text << ", ";
        text << "\"" << XUtilityScript::XescapeScriptText (item) << "\"";
        first = false;
    };
    if (labelCount < 1)
    {
        // The 64-bit counter lets the loop end even if the maximum is the largest int. Values
        // without a stored text are listed as numbers.
        for (juce::int64 v = minimum; v <= maximum; ++v)
            addItem (XgetValueText ((int) v));
    }
    else
    {
        // The shorter of the count and the list decides, so a count that is too large reads
        // nothing past the labels.
        for (int i = 0; i < labelCount && i < labels.size(); ++i)
            addItem (labels[i]);
    }
    text << "],\n";
    XUtility::XwriteStringToStream (stream, text);
    return true;
}
