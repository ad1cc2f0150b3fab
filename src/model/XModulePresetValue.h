#pragma once
#include "core/Juce.h"
#include "records/XDSPParameterAddress.h"
#include <optional>

// One typed parameter value of a module preset: the value, its value type and
// the address of the parameter inside the module (module type, channel, aux,
// parameter). The key of a value is its packed address.
//
// The display fields are filled once, by the preset screens' display list
// (see XPresetValueDisplayList), and are never saved. Texts are kept as
// copies so that a listed record never points at a text that went away.
//
// A plain record owned by the one preset that holds it.
class XModulePresetValue
{
public:
    // Value types ("VT").
    enum ValueType { typeInteger = 0, typeBoolean = 1, typeFloat = 2, typeText = 3, typeOther = 4 };

    XModulePresetValue() = default;
    XModulePresetValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                        const juce::var& value);
    XModulePresetValue (int key, const juce::var& value);

    // The value type of a variant: integer or 64-bit integer 0, boolean 1,
    // floating point 2, text 3, anything else 4.
    static int XderiveValueType (const juce::var& value);

    // Replaces the value and derives the value type anew.
    void XsetValue (const juce::var& value);
    // Value type, value and the four address bytes; the display fields stay.
    void XcopyFrom (const XModulePresetValue& other);

    // The packed address (computed when the cache is empty).
    int XgetKey() const;

    void XclearDisplayFields();

    // VT (default 0), V (default empty) converted to that type, then the
    // address (MT, C, A, P or the long names). Never fails.
    bool XreadXMLAttributes (const juce::XmlElement& element);
    // "\n<DSP_V", MT C A P, VT when not 0, V escaped, "></DSP_V>"; false at
    // the first write that fails.
    bool XsaveXML (juce::OutputStream& out) const;

    const juce::var& XgetValue() const { return value; }
    int XgetValueType() const { return valueType; }
    const XDSPParameterAddress& XgetAddress() const { return address; }

    // --- display fields -------------------------------------------------------------
    bool displayed = false;
    std::optional<juce::String> deviceText;
    std::optional<juce::String> moduleText;
    int channel = 0;
    int aux = 0;
    std::optional<juce::String> parameterName;
    juce::String valueText;

private:
    juce::var value;
    int valueType = typeInteger;
    XDSPParameterAddress address;
};
