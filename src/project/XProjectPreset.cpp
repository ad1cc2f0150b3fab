/*
 * Keeps a preset's name, 16-bit id and no-mute flag, and carries them through initialising,
 * cloning, XML loading and XML saving. Cloning, loading and writing attributes run the XComponent
 * part first, and a failed base load or write ends the step before these fields are touched.
 * Initialising sets the fields first and calls the base last.
 */
#include "project/XProjectPreset.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"

namespace
{
    // The initialiser registers the class during static initialisation, before any project asks
    // the factory for it.
    const bool registeredProjectPreset = XObjectFactory::XregisterClass<XProjectPreset> (XClassKey::XProjectPreset);
}

void XProjectPreset::XobjectInitialize()
{
    juce::ignoreUnused (registeredProjectPreset);
    name = {};
    presetID = kNoneID;
    noMute = true;
    XComponent::XobjectInitialize();
}

void XProjectPreset::XobjectClone (XBaseObject* target, bool deep)
{
    XComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XProjectPreset*> (target);
    if (other == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XProjectPreset::XobjectClone: Invalid object type!");
        return;
    }
    other->name = name;
    other->presetID = presetID;
    other->noMute = noMute;
}

bool XProjectPreset::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XComponent::XloadXMLAttribute (element))
        return false;
    name = XModelXml::XreadText (element, "NAME", {});
    presetID = (juce::uint16) XModelXml::XreadInt (element, "ID", kNoneIDInFile);
    noMute = XModelXml::XreadTrueFlag (element, "NOMUTE");
    return true;
}

bool XProjectPreset::XsaveXML (juce::OutputStream& out, bool, int optionValue, bool optionFlag)
{
    return XUtility::XwriteStringToStream (out, "\n<PROJECT_PRESET")
        && XwriteXMLAttributes (out, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, ">\n</PROJECT_PRESET>");
}

bool XProjectPreset::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    // A preset without an id leaves out its name and flag as well. This counts as success, so
    // XsaveXML still closes the element.
    if (presetID == kNoneIDInFile)
        return true;
    return XModelXml::XwriteAttribute (out, "ID", (int) presetID)
        && XModelXml::XwriteEscapedAttribute (out, "NAME", name)
        && XModelXml::XwriteAttribute (out, "NOMUTE", juce::String (noMute ? "TRUE" : "FALSE"));
}
