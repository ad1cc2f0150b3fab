#pragma once
#include "core/Juce.h"

// What an EQ or filter graph on a control panel shows: the module (id and
// definition name) and which parameter numbers of it carry each band's gain,
// frequency, bandwidth, slope, angle, bypass and filter type, for one of the
// ten graph types. A graph control keeps one per graph type and writes each
// as a GRAPH_CONTROL element.
//
// A parameter number is unset when it holds -1 (0xFFFF). Which numbers a
// type reads, and which fixed numbers it sets, is a table per type (see the
// source). An element whose GRAPH_TYPE lies outside 0 to 9 is read by the
// type the owner preset: 0 reads the gain set with 8 bands, 5 and 6 the
// high-pass and low-pass sets (GRAPH_HP_..., GRAPH_LP_...) with one band;
// that is how one element yields the descriptors of types 0, 5 and 6.
//
// The module definition name is written XML-escaped (the reader decodes it).
// A plain record, owned by its graph control.
class XGraphControlID
{
public:
    static constexpr int XGRAPH_TYPE_COUNT = 10;
    static constexpr juce::int16 XPARAMETER_UNSET = -1;
    static constexpr int XFIXED_NUMBER_COUNT = 5;

    // The parameter roles, in their attribute order.
    enum XGraphParameter
    {
        XGAIN = 0,
        XFREQUENCY,
        XBAND,
        XSLOPE,
        XANGLE,
        XBYPASS,
        XTYPE,
        XGRAPH_PARAMETER_COUNT
    };

    XGraphControlID() = default;

    // Copies every field; null changes nothing.
    void XcopyFrom (const XGraphControlID* other);

    // XloadXMLAttributes. Never fails.
    bool XloadXML (const juce::XmlElement& element);
    bool XloadXMLAttributes (const juce::XmlElement& element);
    // "\n<GRAPH_CONTROL", the attributes, ">\n</GRAPH_CONTROL>"; false at the
    // first refused write.
    bool XsaveXML (juce::OutputStream& out) const;
    // GRAPH_TYPE, GRAPH_MODULE_ID, GRAPH_MODULE_DEF_NAME always; each
    // parameter number only when it is not negative as a signed 16-bit value;
    // GRAPH_NUM_BAND only when not 0. The fixed numbers are never written.
    bool XsaveXMLAttributes (juce::OutputStream& out) const;

    int XgetGraphType() const { return xgraphType; }
    // The owner presets the type before reading an element of another type.
    void XsetGraphType (int graphType) { xgraphType = graphType; }
    juce::uint16 XgetModuleID() const { return xmoduleID; }
    void XsetModuleID (juce::uint16 moduleId) { xmoduleID = moduleId; }
    const juce::String& XgetModuleDefinitionName() const { return xmoduleDefinitionName; }
    void XsetModuleDefinitionName (const juce::String& name) { xmoduleDefinitionName = name; }
    juce::int16 XgetParameter (XGraphParameter role) const;
    void XsetParameter (XGraphParameter role, juce::int16 number);
    // Fixed number 1 to 5 (unset outside that range).
    juce::int16 XgetFixedNumber (int number) const;
    juce::uint8 XgetNumberOfBands() const { return xnumberOfBands; }
    void XsetNumberOfBands (juce::uint8 bands) { xnumberOfBands = bands; }

private:
    int xgraphType = 0;
    juce::uint16 xmoduleID = 0;
    juce::String xmoduleDefinitionName;
    juce::int16 xparameters[XGRAPH_PARAMETER_COUNT] { -1, -1, -1, -1, -1, -1, -1 };
    juce::int16 xfixedNumbers[XFIXED_NUMBER_COUNT] { -1, -1, -1, -1, -1 };
    juce::uint8 xnumberOfBands = 0;
};
