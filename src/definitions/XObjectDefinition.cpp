/*
 * Implements the common part of every definition: loading id, texts and categories from XML,
 * writing them back as attributes, and copying them to another definition. Derived kinds call
 * XloadXML before reading their own attributes, and its return value tells them whether the common
 * part was accepted.
 */
#include "definitions/XObjectDefinition.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionXml.h"

int XObjectDefinition::XloadXML (const juce::XmlElement* element)
{
    if (element == nullptr)
    {
        XUtility::XwriteLog (1, "XObjectDeifnition->XloadXML: XML element is null. Definition Skipped!");
        return 0;
    }

    id = XDefinitionXml::XreadInteger (*element, "ID");
    // Kinds that called xsetZeroIDAllowed (true), such as parameters, pass here with id 0 and
    // still return 0, so their callers must test the element itself for null.
    if (id == 0 && ! zeroIdAllowed)
    {
        XUtility::XwriteLog (1, "XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!");
        return 0;
    }

    hidden = XDefinitionXml::XreadFlag (*element, "HIDDEN");
    name = XDefinitionXml::XreadText (*element, "NAME");
    description = XDefinitionXml::XreadText (*element, "DESC");
    category1 = XDefinitionXml::XreadText (*element, "CAT1");
    category2 = XDefinitionXml::XreadText (*element, "CAT2");
    return id;
}

bool XObjectDefinition::XwriteXMLAttributes (juce::OutputStream& stream) const
{
    // The && chain fixes the attribute order and stops at the first failed write, leaving the
    // earlier attributes in the stream.
    return XDefinitionXml::XwriteAttribute (stream, "ID", juce::String (id))
        && XDefinitionXml::XwriteAttribute (stream, "NAME", XUtility::XescapeXMLText (name))
        && XDefinitionXml::XwriteAttribute (stream, "DESC", XUtility::XescapeXMLText (description))
        && XDefinitionXml::XwriteAttribute (stream, "CAT1", XUtility::XescapeXMLText (category1))
        && XDefinitionXml::XwriteAttribute (stream, "CAT2", XUtility::XescapeXMLText (category2));
}

// Copies the fields of this class only; attributes of a derived kind carry over only where its
// override copies them.
void XObjectDefinition::XcopyDefinition (XObjectDefinition* target) const
{
    if (target == nullptr)
        return;
    target->id = id;
    target->name = name;
    target->description = description;
    target->zeroIdAllowed = zeroIdAllowed;
    target->hidden = hidden;
    target->category1 = category1;
    target->category2 = category2;
}

void XObjectDefinition::XinitCustomDefinition()
{
    category1 = "Custom Defined";
    category2 = "Others";
    hidden = false;
}

void XObjectDefinition::XresetToDefault()
{
}
