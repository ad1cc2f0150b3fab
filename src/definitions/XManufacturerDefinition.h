#pragma once
#include "definitions/XObjectDefinition.h"

// A definition that belongs to a maker, an edition and a set of regions:
// "MANUFACTURER", "OEM" (empty or "OEM_ALL" for every edition, else one
// edition's name) and "REGION" (region names separated by blanks, or "All").
// Read, written (escaped, after the common attributes), copied into another
// maker definition, and set up for a user-made definition.
class XManufacturerDefinition : public XObjectDefinition
{
public:
    // The common load; when it gives an id, the three texts (empty when absent).
    int XloadXML (const juce::XmlElement* element) override;
    // The common writer, then MANUFACTURER, OEM and REGION.
    bool XwriteXMLAttributes (juce::OutputStream& stream) const override;
    // The common copy; the three texts only into another maker definition.
    void XcopyDefinition (XObjectDefinition* target) const override;
    // The common defaults, and the manufacturer "User Defined".
    void XinitCustomDefinition() override;

    const juce::String& XgetManufacturer() const { return manufacturer; }
    void XsetManufacturer (const juce::String& text) { manufacturer = text; }
    const juce::String& XgetOEM() const { return oem; }
    const juce::String& XgetRegion() const { return region; }

    // Whether the component library lists the definition: a super user sees
    // all; otherwise the region text must be empty, "All" or contain the name
    // of the chosen region (any region text when the choice is 0, "All"), and
    // the OEM text empty, "OEM_ALL" or the running edition's name.
    bool XisListedFor (int regionIndex, const juce::String& editionName, bool superUser) const;
    // The same for the settings' region and super-user flag and the running edition.
    bool XisListed() const;

private:
    juce::String manufacturer;
    juce::String oem;
    juce::String region;
};
