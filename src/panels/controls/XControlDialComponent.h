#pragma once
#include "panels/XControlBaseComponent.h"

// The panel control that shows one bound parameter as a rotary dial, a
// slider, a text dial, an up/down stepper, an option list or a radio button
// (twelve dial types in one class; the type decides the property rows, the
// web object type and the page HTML). Binding, value path, caches and base
// rows are the control base's.
//
// A dial can remap the parameter's range onto a range of its own
// (CTL_REMAP, set only from XML): value texts then show
//     x = (v - lo) (remap max - remap min) / (hi - lo) + remap min
// with lo and hi the parameter's range, and typed numbers are taken back
// the same way before the base converts them. A remap range or parameter
// range whose ends are equal remaps nothing: the dial shows the base's
// texts and typed numbers change nothing.
//
// Made by the object factory (definition ids 112000-112002, 112009, 112011,
// 112013, 112014, 112021 and the panel-kind ids 115001, 116001). Message
// thread only. Files: XControlDialComponent.cpp (fields, XML, clone,
// remapping), XControlDialComponentRows.cpp (property rows and edits),
// XControlDialComponentWeb.cpp (web object and HTML).
class XControlDialComponent : public XControlBaseComponent
{
public:
    enum XDialType
    {
        XNO_TYPE = 0,
        XROUND_DIAL = 1,
        XVERTICAL_SLIDER = 2,
        XHORIZONTAL_SLIDER = 3,
        XTEXT_DIAL = 4,
        XUP_DOWN_DIAL = 5,
        XUP_DOWN_SCALE_DIAL = 6,
        XOPTION_BOX = 7,
        XCOMPACT_DIAL = 8,
        XVERTICAL_CUSTOM_SLIDER = 9,
        XHORIZONTAL_CUSTOM_SLIDER = 10,
        XCUSTOM_ROUND_DIAL = 11,
        XRADIO_BUTTON = 12
    };
    static constexpr int XNUM_DIAL_TYPES = 12;

    // --- XBaseObject and the control base ------------------------------------------------------
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                            int pageIndex, int& entryCounter) override;
    // Remapped texts with remap on, else the base's.
    juce::String XgetValueText() override;
    juce::String XgetMappedValueText (int deviceValue) override;
    // With remap on the number is first taken back from the remap range.
    juce::var XsetValueFromDisplay (double number) override;
    int XconvertDisplayToValue (double number) override;
    int XconvertDisplayToValueUnchecked (double number) override;

    // --- setters of the fixed processor panels (mark the dial modified) ----------------------------
    void XsetDialType (int type);
    void XsetHorizontalCustomSliderType();

    // --- type table ---------------------------------------------------------------------------------
    // The property panel's name of a type; empty outside 1..12.
    static juce::String XgetDialTypeName (int type);
    // The web object type; empty for 0 and types past the table.
    static juce::String XgetWebObjectType (int type);
    // The type a definition name stands for (exact names), else 0.
    static int XgetDialTypeFromName (const juce::String& definitionName);
    // The types in the order the property panel offers them.
    static juce::Array<int> XgetOfferedDialTypes();
    // A number with a fixed count of decimals, as "%.<decimals>f" in the C locale.
    static juce::String XformatFixed (double number, int decimals);

    // --- accessors ----------------------------------------------------------------------------------
    int XgetDialType() const { return xdialType; }
    const juce::String& XgetMaxLabel() const { return xmaxLabel; }
    const juce::String& XgetMinLabel() const { return xminLabel; }
    const juce::String& XgetOptionLabel() const { return xoptionLabel; }
    const juce::String& XgetRadioLabel() const { return xradioLabel; }
    const juce::String& XgetKnobColour() const { return xknobColour; }
    const juce::String& XgetRailColour() const { return xrailColour; }
    bool XisNoTextInput() const { return xnoTextInput; }
    const juce::String& XgetDialDefinitionName() const { return xdefinitionName; }
    void XsetDialDefinitionName (const juce::String& name) { xdefinitionName = name; }
    bool XisRemapOn() const { return xremapOn; }
    double XgetRemapMax() const { return xremapMax; }
    double XgetRemapMin() const { return xremapMin; }
    int XgetRemapDecimals() const { return xremapDecimals; }
    const juce::String& XgetRemapUnit() const { return xremapUnit; }
    const juce::String& XgetRemappedValueText() const { return xremappedValueText; }

    // The radio button dial's choice list (rows 26/27): entry texts and item
    // values, and the text of VALUE. False when the bound definition has no
    // value texts.
    bool XgetRadioChoices (juce::StringArray& texts, juce::Array<int>& values, juce::String& current);

protected:
    // Remap on and both ranges usable (their ends differ).
    bool xcanRemap() const;
    // The remapped text of a device value (stored as the remapped value text).
    juce::String xremappedText (int deviceValue);
    // The device value a remapped display number stands for, as the base's
    // display number; false when the remap cannot take it.
    bool xdisplayFromRemap (double number, double& display);

    int xdialType = XVERTICAL_SLIDER;
    juce::String xmaxLabel;
    juce::String xminLabel;
    juce::String xoptionLabel;
    juce::String xradioLabel;
    juce::String xknobColour;
    juce::String xrailColour;
    bool xnoTextInput = false;
    juce::String xdefinitionName;
    bool xremapOn = false;
    double xremapMax = 0.0;
    double xremapMin = 0.0;
    int xremapDecimals = 0;
    juce::String xremapUnit;
    juce::String xremappedValueText;
    bool xbaseConversion = false;   // set while the base converts a number already taken back
};
