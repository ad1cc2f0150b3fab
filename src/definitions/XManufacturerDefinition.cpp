/*
 * Handles the three maker texts on top of the common definition and decides whether the component
 * library lists a definition. Loading, writing, copying and the user set-up run the common step
 * first; when a load or write fails there, the maker texts are left unread or unwritten. XisListed
 * only gathers the current settings and edition, leaving the decision to XisListedFor.
 */
#include "definitions/XManufacturerDefinition.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionXml.h"

int XManufacturerDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XObjectDefinition::XloadXML (element);
    if (id == 0)
        return 0;
    manufacturer = XDefinitionXml::XreadText (*element, "MANUFACTURER");
    oem = XDefinitionXml::XreadText (*element, "OEM");
    region = XDefinitionXml::XreadText (*element, "REGION");
    return id;
}

bool XManufacturerDefinition::XwriteXMLAttributes (juce::OutputStream& stream) const
{
    return XObjectDefinition::XwriteXMLAttributes (stream)
        && XDefinitionXml::XwriteAttribute (stream, "MANUFACTURER", XUtility::XescapeXMLText (manufacturer))
        && XDefinitionXml::XwriteAttribute (stream, "OEM", XUtility::XescapeXMLText (oem))
        && XDefinitionXml::XwriteAttribute (stream, "REGION", XUtility::XescapeXMLText (region));
}

void XManufacturerDefinition::XcopyDefinition (XObjectDefinition* target) const
{
    XObjectDefinition::XcopyDefinition (target);
    if (auto* other = dynamic_cast<XManufacturerDefinition*> (target))
    {
        other->manufacturer = manufacturer;
        other->oem = oem;
        other->region = region;
    }
}

void XManufacturerDefinition::XinitCustomDefinition()
{
    XObjectDefinition::XinitCustomDefinition();
    // Only the manufacturer is set here; the edition and region texts keep what they held.
    manufacturer = "User Defined";
}

bool XManufacturerDefinition::XisListedFor (int regionIndex, const juce::String& editionName, bool superUser) const
{
    if (superUser)
        return true;

    if (regionIndex != 0 && region.isNotEmpty() && region != "All")
    {
        // The name is searched for inside the text, case-sensitively, so it also matches as part
        // of a longer word. An index outside the known regions hides the definition.
        const auto& names = XSystemSettings::XgetRegionNames();
        if (! juce::isPositiveAndBelow (regionIndex, names.size()) || ! region.contains (names[regionIndex]))
            return false;
    }
    // A region match alone is not enough: the edition must fit too, compared as a whole text.
    return oem.isEmpty() || oem == "OEM_ALL" || oem == editionName;
}

bool XManufacturerDefinition::XisListed() const
{
    const auto& settings = XSystemSettings::XgetSystemSettings();
    return XisListedFor (settings.region.load(), XUtility::XgetEditionName(), settings.superUser.load());
}
