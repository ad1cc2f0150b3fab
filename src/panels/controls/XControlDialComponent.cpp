/*
 * Shows and edits a bound parameter as a dial, slider, option box or radio button, picked by a
 * type number that a constant table translates into panel, definition and web names. Type, labels,
 * colours and remap settings come from XML and go back to it. With remapping on, a device value
 * runs through a linear map to become the shown text, and an entered number runs through the
 * inverse map before the base class converts it. With remapping off, the base class does both
 * alone.
 */
#include "panels/controls/XControlDialComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"
#include <charconv>
#include <cstring>
#include <vector>
#include <cmath>
#include <limits>

namespace
{
    // Initialising this constant is what registers the class with the factory; its value is not
    // read in this file.
    const bool registeredControlDialComponent = XObjectFactory::XregisterClass<XControlDialComponent> (XClassKey::XControlDialComponent);

    // Web names may repeat: types 7 and 12 are both OptionDial, so a web name does not lead back
    // to one type.
    struct TypeRowControlDialComponent
    {
        const char* panelName;
        const char* definitionName;   // null: not mapped from DEF_NAME
        const char* webType;
    };

    // Row t - 1 describes dial type t.
    const TypeRowControlDialComponent typeRowsControlDialComponent[XControlDialComponent::XNUM_DIAL_TYPES] = {
        { "Round Dial", "Dial", "Dial" },
        { "Vertical Slider", "VerticalSlider", "VerticalSlider" },
        { "Horizontal Slider", "HorizontalSlider", "HorizontalSlider" },
        { "Text Dial", "TextDial", "TextDial" },
        { "Up/Down Dial", "UpDownDial", "UpDownDial" },
        { "Up/Donn Dial with Scale", "UpDownScaleDial", "UpDownScaleDial" },
        { "Option Box", "OptionDial", "OptionDial" },
        { "Compact Dial", nullptr, "CompactDial" },
        { "Vertical Custom Slider", nullptr, "VerticalSimpleSlider" },
        { "Horizontal Custom Slider", nullptr, "HorizontalSimpleSlider" },
        { "Custom Round Dial", nullptr, "SimpleDial" },
        { "Radio Button", nullptr, "OptionDial" },
    };

    // Type 1 gives row 0 and type 12 row 11. Any other number gives null, which the name getters
    // turn into an empty string.
    const TypeRowControlDialComponent* rowOfControlDialComponent (int type)
    {
        return type >= 1 && type <= XControlDialComponent::XNUM_DIAL_TYPES ? &typeRowsControlDialComponent[type - 1] : nullptr;
    }

    // A whole attribute that is a finite decimal number (exponent allowed, as
    // the framework writes large and small doubles); otherwise the default.
    double readDouble (const juce::XmlElement& element, const char* name, double defaultValue)
    {
        if (! element.hasAttribute (name))
            return defaultValue;
        const auto text = element.getStringAttribute (name).trim();
        // The UTF-8 pointer refers to the storage of text, so text has to stay a named variable
        // for as long as the pointers below are used.
        const auto utf8 = text.toUTF8();
        const char* begin = utf8.getAddress();
        const char* end = begin + std::strlen (begin);
        const char* stop = nullptr;
        const double value = XUtility::XparseDecimalNumber (begin, end, &stop);
        // The parser must have stopped exactly at the end, so "2.5x" is refused as a whole and not
        // read as 2.5. Empty text needs its own test, since there the end is reached without a
        // digit.
        if (begin == end || stop != end || ! std::isfinite (value))
            return defaultValue;
        return value;
    }

    // Converting a double outside the int range is undefined in C++, so both limits are tested
    // before the cast. NaN would pass both comparisons; callers have to rule it out first, as the
    // two in this file do.
    int clampToInt (double value)
    {
        if (value >= 2147483647.0)
            return std::numeric_limits<int>::max();
        if (value <= -2147483648.0)
            return std::numeric_limits<int>::min();
        return (int) value;
    }

    // Doubles saturate at the int limits and NaN becomes 0, while a 64-bit integer keeps its low
    // 32 bits: 4294967301 becomes 5.
    int variantAsInt (const juce::var& value)
    {
        if (value.isDouble())
            return std::isnan ((double) value) ? 0 : clampToInt ((double) value);
        if (value.isInt64())
            return (int) (juce::int32) (juce::int64) value;
        return (int) value;
    }
}

// --- the type table -------------------------------------------------------------------------------

juce::String XControlDialComponent::XgetDialTypeName (int type)
{
    auto* row = rowOfControlDialComponent (type);
    return row != nullptr ? juce::String (row->panelName) : juce::String();
}

juce::String XControlDialComponent::XgetWebObjectType (int type)
{
    auto* row = rowOfControlDialComponent (type);
    return row != nullptr ? juce::String (row->webType) : juce::String();
}

// The match is case-sensitive. Rows 8 to 12 have no definition name and are skipped, so those
// types are never returned here.
int XControlDialComponent::XgetDialTypeFromName (const juce::String& definitionName)
{
    for (int type = 1; type <= XNUM_DIAL_TYPES; ++type)
        if (typeRowsControlDialComponent[type - 1].definitionName != nullptr && definitionName == typeRowsControlDialComponent[type - 1].definitionName)
            return type;
    return XNO_TYPE;
}

juce::Array<int> XControlDialComponent::XgetOfferedDialTypes()
{
    // This is a display order, not a numeric one: each plain slider is followed by its custom form
    // (2 and 9, 3 and 10). A type added to the table is not offered until it is listed here too.
    return { 2, 9, 3, 10, 8, 4, 1, 11, 5, 6, 7, 12 };
}

juce::String XControlDialComponent::XformatFixed (double number, int decimals)
{
    // As printf's "%.<decimals>f" in the C locale; a negative count, as in
    // printf, means 6 places. Counts past 100 places are cut to 100.
    const int places = decimals < 0 ? 6 : juce::jmin (decimals, 100);
    // The longest result fits: a sign, 309 digits before the point, the point and 100 places make
    // 411 characters.
    std::vector<char> buffer (420);
    const auto result = std::to_chars (buffer.data(), buffer.data() + buffer.size(), number, std::chars_format::fixed, places);
    if (result.ec != std::errc())
        return {};
    // std::to_chars writes no terminating null, so the length must be passed along.
    return juce::String (buffer.data(), (size_t) (result.ptr - buffer.data()));
}

// --- initialisation and clone -----------------------------------------------------------------------

void XControlDialComponent::XobjectInitialize()
{
    xdialType = XVERTICAL_SLIDER;
    xmaxLabel.clear();
    xminLabel.clear();
    xoptionLabel.clear();
    xradioLabel.clear();
    xknobColour.clear();
    xrailColour.clear();
    xremapUnit.clear();
    xremappedValueText.clear();
    xnoTextInput = false;
    xremapOn = false;
    // Equal limits keep xcanRemap false, so switching remapping on has no usable range until one
    // of them is changed.
    xremapMax = 0.0;
    xremapMin = 0.0;
    xremapDecimals = 0;

    // The online flag and the size are set after the base call so that the values given here are
    // the ones that remain.
    XControlBaseComponent::XobjectInitialize();
    xonline = false;
    XsetSize (50, 100);
}

void XControlDialComponent::XobjectClone (XBaseObject* target, bool deep)
{
    // The base part is cloned before the target's class is tested; a target of another class gets
    // that part only, plus a log entry.
    XControlBaseComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XControlDialComponent*> (target);
    if (other == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XControlDialComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xdialType = xdialType;
    other->xmaxLabel = xmaxLabel;
    other->xminLabel = xminLabel;
    other->xoptionLabel = xoptionLabel;
    other->xradioLabel = xradioLabel;
    other->xknobColour = xknobColour;
    other->xrailColour = xrailColour;
    other->xnoTextInput = xnoTextInput;
    other->xremapOn = xremapOn;
    other->xremapMax = xremapMax;
    other->xremapMin = xremapMin;
    other->xremapDecimals = xremapDecimals;
    other->xremapUnit = xremapUnit;
    other->xremappedValueText = xremappedValueText;
}

// Marks the object as modified even if the type stays the same.
void XControlDialComponent::XsetDialType (int type)
{
    xdialType = type;
    XmarkModified (true);
}

void XControlDialComponent::XsetHorizontalCustomSliderType()
{
    XsetDialType (XHORIZONTAL_CUSTOM_SLIDER);
}

// --- XML ------------------------------------------------------------------------------------------------

bool XControlDialComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    xdialType = XModelXml::XreadInt (element, "DIAL_TYPE", 0);
    xmaxLabel = element.getStringAttribute ("MAX_LABEL");
    xminLabel = element.getStringAttribute ("MIN_LABEL");
    xoptionLabel = element.getStringAttribute ("OPTION_LABEL");
    xradioLabel = element.getStringAttribute ("RADIO_LABEL");
    xknobColour = element.getStringAttribute ("KNOB_COLOR");
    xrailColour = element.getStringAttribute ("RAIL_COLOR");
    xnoTextInput = XModelXml::XreadTrueFlag (element, "NO_TEXT_INPUT");
    xremapOn = XModelXml::XreadTrueFlag (element, "CTL_REMAP");
    // The defaults differ from those of a new object: CTL_REMAP without limits gives the usable
    // range 0 to 1. The same values replace limits that are not valid numbers.
    xremapMax = readDouble (element, "CTL_REMAP_MAX", 1.0);
    xremapMin = readDouble (element, "CTL_REMAP_MIN", 0.0);
    xremapDecimals = XModelXml::XreadInt (element, "CTL_REMAP_DEC", 0);
    xremapUnit = element.getStringAttribute ("CTL_REMAP_UNIT");
    xdefinitionName = element.getStringAttribute ("DEF_NAME");
    // DEF_NAME decides only when DIAL_TYPE gave no type: "TextDial" alone becomes type 4, while an
    // explicit type wins over the name.
    if (xdialType == XNO_TYPE && xdefinitionName.isNotEmpty())
        xdialType = XgetDialTypeFromName (xdefinitionName);
    return true;
}

bool XControlDialComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData)
{
    if (! XControlBaseComponent::XwriteXMLAttributes (out, optionValue, withDefinitionData))
        return false;

    // Values equal to what loading assumes for a missing attribute are left out, here and for the
    // empty texts and the text input flag below.
    if (xdialType != XNO_TYPE && ! XModelXml::XwriteAttribute (out, "DIAL_TYPE", xdialType))
        return false;
    const std::pair<const char*, const juce::String*> texts[] = { { "MAX_LABEL", &xmaxLabel },       { "MIN_LABEL", &xminLabel },
                                                                  { "OPTION_LABEL", &xoptionLabel }, { "RADIO_LABEL", &xradioLabel },
                                                                  { "KNOB_COLOR", &xknobColour },    { "RAIL_COLOR", &xrailColour } };
    for (const auto& [name, text] : texts)
        if (text->isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, name, *text))
            return false;
    if (xnoTextInput && ! XModelXml::XwriteAttribute (out, "NO_TEXT_INPUT", "TRUE"))
        return false;
    // The remap settings are written only while remapping is on. Saved with it off, they come back
    // as the loading defaults.
    if (xremapOn)
    {
        if (! XModelXml::XwriteAttribute (out, "CTL_REMAP", "TRUE")
            || ! XModelXml::XwriteAttribute (out, "CTL_REMAP_MAX", juce::String (xremapMax))
            || ! XModelXml::XwriteAttribute (out, "CTL_REMAP_MIN", juce::String (xremapMin))
            || ! XModelXml::XwriteAttribute (out, "CTL_REMAP_DEC", xremapDecimals)
            || ! XModelXml::XwriteEscapedAttribute (out, "CTL_REMAP_UNIT", xremapUnit))
            return false;
    }
    // Escaped, unlike the older files: a name holding a quote would break the element.
    if (withDefinitionData && xdefinitionName.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "DEF_NAME", xdefinitionName))
        return false;
    return true;
}

// --- remapping --------------------------------------------------------------------------------------------

bool XControlDialComponent::xcanRemap() const
{
    // Both spans serve as divisors, the parameter's in xremappedText and the remap's in
    // xdisplayFromRemap, so neither may be zero. Callers check this before using either method.
    return xremapOn && xremapMax != xremapMin && XgetParameterMax() != XgetParameterMin();
}

juce::String XControlDialComponent::xremappedText (int deviceValue)
{
    const double lo = XgetParameterMin();
    const double hi = XgetParameterMax();
    // With a parameter range of 0 to 200 and a remap range of -1 to 1, device value 50 gives 50 *
    // 2 / 200 - 1 = -0.5. A remap maximum below the minimum simply reverses the direction.
    const double x = ((double) deviceValue - lo) * (xremapMax - xremapMin) / (hi - lo) + xremapMin;
    auto text = XformatFixed (x, xremapDecimals);
    // The unit follows directly, without a blank; a wanted space has to be part of the unit text.
    if (xshowUnit)
        text << xremapUnit;
    xremappedValueText = text;
    return xremappedValueText;
}

bool XControlDialComponent::xdisplayFromRemap (double number, double& display)
{
    const double lo = XgetParameterMin();
    const double hi = XgetParameterMax();
    // The inverse of the map in xremappedText: with the same ranges, -0.5 gives 200 * 0.5 / 2 + 0
    // = 50.
    const double d = (hi - lo) * (number - xremapMin) / (xremapMax - xremapMin) + lo;
    if (! std::isfinite (d))
        return false;
    // The fraction is cut towards zero, so 50.9 becomes device value 50. That value is then turned
    // into a display number, because the base conversions this feeds take display numbers.
    display = XgetMappedDisplayValue (clampToInt (std::trunc (d)));
    return true;
}

juce::String XControlDialComponent::XgetValueText()
{
    if (! xcanRemap())
        return XControlBaseComponent::XgetValueText();
    // The text is built from the variant, which may hold a double or a 64-bit integer, hence the
    // conversion.
    return xremappedText (variantAsInt (xcurrentVariant));
}

juce::String XControlDialComponent::XgetMappedValueText (int deviceValue)
{
    if (! xcanRemap())
        return XControlBaseComponent::XgetMappedValueText (deviceValue);
    return xremappedText (deviceValue);
}

juce::var XControlDialComponent::XsetValueFromDisplay (double number)
{
    if (! xremapOn)
        return XControlBaseComponent::XsetValueFromDisplay (number);
    double display = 0.0;
    // With remapping on but no usable range, the entry is dropped and the current value returned;
    // it is not taken as a plain display number. xcanRemap must come first, as it guards the
    // division in xdisplayFromRemap.
    if (! xcanRemap() || ! xdisplayFromRemap (number, display))
        return xcurrentVariant;
    return XControlBaseComponent::XsetValueFromDisplay (display);
}

int XControlDialComponent::XconvertDisplayToValue (double number)
{
    if (! xremapOn)
        return XControlBaseComponent::XconvertDisplayToValue (number);
    double display = 0.0;
    if (! xcanRemap() || ! xdisplayFromRemap (number, display))
        return xcurrentValue;
    // The base's checked form calls the unchecked one, which must not remap again.
    const juce::ScopedValueSetter<bool> pass (xbaseConversion, true);
    // The flag stays set during this call and gets its former value back when the scope ends, on
    // an exception too.
    return XControlBaseComponent::XconvertDisplayToValue (display);
}

int XControlDialComponent::XconvertDisplayToValueUnchecked (double number)
{
    // While the flag is set, the number is already a display number. Remapping it again would,
    // with the ranges 0 to 200 and -1 to 1, turn 50 into 5100.
    if (! xremapOn || xbaseConversion)
        return XControlBaseComponent::XconvertDisplayToValueUnchecked (number);
    double display = 0.0;
    if (! xcanRemap() || ! xdisplayFromRemap (number, display))
        return xcurrentValue;
    return XControlBaseComponent::XconvertDisplayToValueUnchecked (display);
}
