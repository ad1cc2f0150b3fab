/*
 * Loads, saves and holds the graph settings of a DSP module's editor on top of the base editing
 * attributes. Loading fills four fields that the setter can change later, and saving writes back
 * only those that depart from their defaults, so both sides must agree on keys and defaults.
 */
#include "dsp/XDSPComponentEditingAttributes.h"
#include "core/object/XObjectFactory.h"
#include "model/XModelXml.h"

namespace
{
    const bool registeredDSPComponentEditingAttributes =
        XObjectFactory::XregisterClass<XDSPComponentEditingAttributes> (XClassKey::XDSPComponentEditingAttributes);
}

bool XDSPComponentEditingAttributes::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XComponentEditingAttributes::XloadXMLAttribute (element))
        return false;
    // A key that is absent must mean the default the writer left out: a file holding only a
    // GARPH_MIN of -60 loads as maximum 40, minimum -60 and both show values 0.
    xgraphMax = XModelXml::XreadDouble (element, "GRAPH_MAX", XDEFAULT_GRAPH_MAX);
    xgraphMin = XModelXml::XreadDouble (element, "GARPH_MIN", XDEFAULT_GRAPH_MIN);
    xshowMagnitude = XModelXml::XreadInt (element, "GRAPH_SHOW_MAG", 0);
    xshowPhase = XModelXml::XreadInt (element, "GRAPH_SHOW_PHASE", 0);
    return true;
}

bool XDSPComponentEditingAttributes::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    // Attributes go straight to the stream, so a failure part way leaves those already written in
    // place.
    if (! XComponentEditingAttributes::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    if (xgraphMax != XDEFAULT_GRAPH_MAX && ! XModelXml::XwriteAttribute (out, "GRAPH_MAX", juce::String (xgraphMax)))
        return false;
    if (xgraphMin != XDEFAULT_GRAPH_MIN && ! XModelXml::XwriteAttribute (out, "GARPH_MIN", juce::String (xgraphMin)))
        return false;
    if (xshowMagnitude != 0 && ! XModelXml::XwriteAttribute (out, "GRAPH_SHOW_MAG", xshowMagnitude))
        return false;
    if (xshowPhase != 0 && ! XModelXml::XwriteAttribute (out, "GRAPH_SHOW_PHASE", xshowPhase))
        return false;
    return true;
}

bool XDSPComponentEditingAttributes::XsetGraphSettings (double maximum, double minimum, int showMagnitude, int showPhase)
{
    // Compared before the fields are overwritten, since afterwards nothing would differ.
    const bool changed = maximum != xgraphMax || minimum != xgraphMin || showMagnitude != xshowMagnitude
                      || showPhase != xshowPhase;
    xgraphMax = maximum;
    xgraphMin = minimum;
    xshowMagnitude = showMagnitude;
    xshowPhase = showPhase;
    return changed;
}

void XDSPComponentEditingAttributes::XgetGraphSettings (double& maximum, double& minimum, int& showMagnitude,
                                                        int& showPhase) const
{
    maximum = xgraphMax;
    minimum = xgraphMin;
    showMagnitude = xshowMagnitude;
    showPhase = xshowPhase;
}
