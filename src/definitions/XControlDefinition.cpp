/*
 * Reads a control's two own attributes once the dragable load has given a nonzero id, and joins
 * message 226 with the description for a refused drop.
 */
#include "definitions/XControlDefinition.h"
#include "definitions/XDefinitionXml.h"
#include "text/XLocalisedText.h"

int XControlDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XDragableDefinition::XloadXML (element);
    if (id == 0)
        return 0;
    templateName = XDefinitionXml::XreadText (*element, "TEMPLATE");
    dorvanOnly = XDefinitionXml::XreadFlag (*element, "DORVAN_ONLY");
    return id;
}

juce::String XControlDefinition::XgetUnsupportedDropMessage() const
{
    return XgetMessageText (226) + "\n\n    - " + XgetDescription();
}
