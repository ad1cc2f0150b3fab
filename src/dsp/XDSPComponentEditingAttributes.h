#pragma once
#include "model/XComponentEditingAttributes.h"

// The editing attributes of a DSP module (object id 231002): the view
// settings of the base and the settings of the module editor's graph. The
// graph settings are written after the base attributes, each only when it
// differs from its default (the minimum's key is spelt GARPH_MIN in files).
class XDSPComponentEditingAttributes : public XComponentEditingAttributes
{
public:
    static constexpr int XOBJECT_ID = 231002;
    static constexpr double XDEFAULT_GRAPH_MAX = 40.0;
    static constexpr double XDEFAULT_GRAPH_MIN = -40.0;

    // The base attributes, then GRAPH_MAX, GARPH_MIN, GRAPH_SHOW_MAG and GRAPH_SHOW_PHASE.
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;

    // Stores all four; true when any of them changed.
    bool XsetGraphSettings (double maximum, double minimum, int showMagnitude, int showPhase);
    void XgetGraphSettings (double& maximum, double& minimum, int& showMagnitude, int& showPhase) const;

private:
    double xgraphMax = XDEFAULT_GRAPH_MAX;
    double xgraphMin = XDEFAULT_GRAPH_MIN;
    int xshowMagnitude = 0;
    int xshowPhase = 0;
};
