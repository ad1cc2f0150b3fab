#pragma once
#include "definitions/XObjectDefinition.h"
#include <vector>

// One value of a processing module as the device sees it, and the system's
// one value model: every control, web page, preset writer and listing shows,
// snaps, converts and sends parameter values only through these operations.
//
// A value is a raw 32-bit integer in device units; the precision P is its
// number of implied decimals (engineering value = raw / 10^P). Minimum,
// maximum and step are raw. Values with texts ("MAP_STR") show their text;
// every other value shows as a number in the number format ("%.0f" to
// "%.3f"), always with a point whatever the process locale. The unit is never
// appended here: callers append it.
//
//     auto text = parameter.XgetValueText (raw) + " " + parameter.XgetUnit();
//
// Id 0 is a valid parameter id (an absent "ID" reads as 0 too). Loading never
// fails; after it a definition is read-only and needs no lock.
class XParameterDefinition : public XObjectDefinition
{
public:
    // Value types ("VT") and duplicate policies ("DUPLICATE_POLICY").
    enum ValueType { valueInt = 0, valueBool = 1, valueDouble = 2, valueString = 3, valueBinary = 4 };
    enum DuplicatePolicy { policyNone = 0, policyModule, policyChannel, policyAux, policyAuxChannel0, policyChannelAux };

    // Raw values 0..256 may have texts.
    static constexpr int kMaxTextValue = 256;

    XParameterDefinition();

    // The common load, then "VT" and "DEFAULT", the range, unit, precision,
    // flags and module type, the choices and value texts, the duplicate policy
    // and the number format. Returns the id (0 for a missing one).
    int XloadXML (const juce::XmlElement* element) override;

    // raw / 10^P.
    double XgetScaledValue (int rawValue) const;
    // The scaled value rounded half away from zero to the decimals.
    double XgetDisplayValue (int rawValue) const;
    // floor(v x 10^P + 0.5), saturated to the int range (NaN gives 0).
    int XgetRawValue (double engineeringValue) const;
    // 10^P (1 for P 0), saturated to the int range.
    int XgetScaleFactor() const;

    // The value's text when it has one, else the number in the number format.
    juce::String XgetValueText (int rawValue) const;
    juce::String XgetMinValueText() const { return XgetValueText (minimum); }
    juce::String XgetMaxValueText() const { return XgetValueText (maximum); }
    // The number text (never a value text) of the value raised to the minimum,
    // or lowered to the maximum.
    juce::String XgetValueTextAtLeastMin (int rawValue) const;
    juce::String XgetValueTextAtMostMax (int rawValue) const;
    // The number text of a raw value, whatever texts the parameter has.
    juce::String XgetNumberText (int rawValue) const;

    int XgetEffectiveMin (int callerMinimum) const;
    int XgetEffectiveMax (int callerMaximum) const;
    // The caller's step when larger than the definition's and not 2147483647.
    int XgetEffectiveStep (int callerStep) const;

    // Moves a value down to the step grid anchored at the effective minimum;
    // values at or beyond either effective bound, and every value when the
    // effective step is below 1, come back unchanged.
    int XsnapValueToStep (int rawValue, int callerMaximum, int callerMinimum, int callerStep) const;

    // Writes "max:M, min:m, step:s,\n" and, for a parameter with value texts,
    // "mapStr:true, str:[...],\n": the quoted value texts of minimum..maximum
    // when the label count is below 1, else the first label-count labels.
    // Always true.
    bool XwriteWebRangeDescription (juce::OutputStream& stream, int labelCount, const juce::StringArray& labels) const;

    int XgetValueType() const { return valueType; }
    const juce::var& XgetDefaultValue() const { return defaultValue; }
    int XgetMin() const { return minimum; }
    int XgetMax() const { return maximum; }
    int XgetStep() const { return step; }
    const juce::String& XgetUnit() const { return unit; }
    int XgetPrecision() const { return precision; }
    juce::uint8 XgetPrecision8() const { return (juce::uint8) precision; }
    int XgetDecimals() const { return decimals; }
    const juce::String& XgetNumberFormat() const { return numberFormat; }
    int XgetModuleType() const { return moduleType; }
    bool XhasValueTexts() const { return hasValueTexts; }
    bool XisNotReadable() const { return notReadable; }
    bool XisNotInPreset() const { return notInPreset; }
    bool XisCurrentValue() const { return ! notCurrentValue; }
    int XgetDuplicatePolicy() const { return duplicatePolicy; }
    const juce::StringArray& XgetChoiceTexts() const { return choiceTexts; }
    const juce::Array<int>& XgetChoiceIDs() const { return choiceIds; }
    // The stored text of a value of 0..256, empty when none.
    juce::String XgetStoredValueText (int rawValue) const;

    // 10^exponent in 64 bits, saturated at the int64 range.
    static juce::int64 XgetPowerOfTen (int exponent);

private:
    void xloadChoices (const juce::XmlElement& element);
    void xsetNumberFormat();

    int valueType = 0;
    juce::var defaultValue;
    int maximum = 0;
    int minimum = 0;
    int step = 0;
    bool hasValueTexts = false;
    juce::uint8 moduleType = 0;
    juce::String unit;
    juce::uint16 precision = 0;
    bool notReadable = false;
    juce::String numberFormat;
    int decimals = 0;
    juce::StringArray choiceTexts;
    juce::Array<int> choiceIds;
    // Indexed by raw value 0..256 when the parameter has value texts; empty
    // entries mean no text.
    std::vector<juce::String> valueTexts;
    bool notCurrentValue = false;
    bool notInPreset = false;
    int duplicatePolicy = 0;
};
