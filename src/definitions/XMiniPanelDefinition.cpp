/*
 * Loads a panel definition through its connectivity base class, then adds width and height unless
 * that load gives id 0.
 */
#include "definitions/XMiniPanelDefinition.h"
#include "definitions/XDefinitionXml.h"

int XMiniPanelDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XConnectivityObjectDefinition::XloadXML (element);
    if (id == 0)
        return 0;
    width = XDefinitionXml::XreadInteger (*element, "WIDTH");
    height = XDefinitionXml::XreadInteger (*element, "HEIGHT");
    return id;
}
