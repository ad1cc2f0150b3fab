/*
 * Keeps an editor's position, size and zoom for a container and moves them to and from the
 * EDIT_ATTR element. XsaveXML writes the tag around what XwriteXMLAttributes puts out, and the
 * first failed write ends the save. The setters store a value and answer true only when it counts
 * as a change.
 */
#include "model/XComponentEditingAttributes.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include "model/XModelXml.h"

namespace
{
    const bool registeredComponentEditingAttributes = XObjectFactory::XregisterClass<XComponentEditingAttributes> (XClassKey::XComponentEditingAttributes);
}

bool XComponentEditingAttributes::XloadXMLAttribute (const juce::XmlElement& element)
{
    xx = XModelXml::XreadInt (element, "X", 0);
    xy = XModelXml::XreadInt (element, "Y", 0);
    xwidth = XModelXml::XreadInt (element, "WIDTH", 0);
    xheight = XModelXml::XreadInt (element, "HEIGHT", 0);
    xscale = XModelXml::XreadDouble (element, "SCALE", 1.0);
    return true;
}

bool XComponentEditingAttributes::XsaveXML (juce::OutputStream& out, bool, int optionValue, bool optionFlag)
{
    return XwriteXmlBytes (out, "\n<EDIT_ATTR")
        && XwriteXMLAttributes (out, optionValue, optionFlag)
        && XwriteXmlBytes (out, ">")
        && XwriteXmlBytes (out, "\n</EDIT_ATTR>");
}

bool XComponentEditingAttributes::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XBaseObject::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    // An attribute at its default is left out, because XloadXMLAttribute supplies 0 for a missing
    // number and 1.0 for a missing SCALE.
    if (xx > 0 && ! XModelXml::XwriteAttribute (out, "X", xx))
        return false;
    if (xy > 0 && ! XModelXml::XwriteAttribute (out, "Y", xy))
        return false;
    if (xwidth > 0 && ! XModelXml::XwriteAttribute (out, "WIDTH", xwidth))
        return false;
    if (xheight > 0 && ! XModelXml::XwriteAttribute (out, "HEIGHT", xheight))
        return false;
    if (xscale < 1.0 && ! XModelXml::XwriteAttribute (out, "SCALE", juce::String (xscale)))
        return false;
    return true;
}

bool XComponentEditingAttributes::XsetPosition (int x, int y)
{
    if (x == xx && y == xy)
        return false;
    xx = x;
    xy = y;
    return true;
}

bool XComponentEditingAttributes::XsetSize (int width, int height)
{
    if (width == xwidth && height == xheight)
        return false;
    xwidth = width;
    xheight = height;
    return true;
}

bool XComponentEditingAttributes::XsetScale (double scale)
{
    // The comparison is with the stored scale, so small steps add up until they count. From 1.0, a
    // request for 0.995 gives 0.5 and is ignored, while 0.95 gives about 5 and is stored.
    const float difference = (float) ((xscale - scale) * 100.0);
    if (difference < 1.0f && difference > -1.0f)
        return false;
    xscale = scale;
    return true;
}
