#pragma once
#include "panels/XControlBaseComponent.h"

// The read-only indicator controls of a panel: the meter (a bar of LED
// segments, vertical or horizontal, with or without peak hold) and the LED
// (lit while the value is at or above its threshold, or below it when
// reversed). Binding, value path and base rows are the control base's; a
// meter bound to a meter module subscribes while its page is shown.
//
// Meter: definition ids 112003, 112004, 112007, 112008, 113002, 115002,
// 116002 (50 x 100). Types 1 vertical, 2 horizontal, 3 vertical with peak
// hold, 4 horizontal with peak hold, 0 none (no web type, no HTML). A file
// without METER_TYPE takes the type from DEF_NAME; more than 32 LEDs are
// read as 32. Colour names "DEFAULT" in the property panel store an empty
// name (the view's default). LED: 112006, 115003, 116003 (70 x 30).
class XControlMeterComponent : public XControlBaseComponent
{
public:
    static constexpr int XMAX_LEDS_READ = 32;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                            int pageIndex, int& entryCounter) override;

    // The type a definition name stands for (exact names), else 0.
    static int XgetMeterTypeFromName (const juce::String& definitionName);
    // The web object type of a meter type; empty outside 1-4.
    static juce::String XgetWebObjectType (int type);

    int XgetMeterType() const { return xmeterType; }
    int XgetNumLEDs() const { return xnumLEDs; }
    const juce::String& XgetLEDColour() const { return xledColour; }
    const juce::String& XgetLEDOffColour() const { return xledOffColour; }
    const juce::String& XgetMaxLabel() const { return xmaxLabel; }
    const juce::String& XgetMinLabel() const { return xminLabel; }
    const juce::String& XgetMeterDefinitionName() const { return xdefinitionName; }
    void XsetMeterDefinitionName (const juce::String& name) { xdefinitionName = name; }

private:
    int xmeterType = 1;
    int xnumLEDs = 16;
    juce::String xledColour;
    juce::String xledOffColour;
    juce::String xmaxLabel;
    juce::String xminLabel;
    juce::String xdefinitionName;
};

class XControlLedComponent : public XControlBaseComponent
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                            int pageIndex, int& entryCounter) override;

    // Lit at or above the threshold; reverse lights it below.
    bool XisLitFor (int value) const { return (value >= xthreshold) != xreverse; }

    int XgetThreshold() const { return xthreshold; }
    const juce::String& XgetLEDColour() const { return xledColour; }
    bool XisReverse() const { return xreverse; }

private:
    int xthreshold = 0;
    juce::String xledColour;
    bool xreverse = false;
};
