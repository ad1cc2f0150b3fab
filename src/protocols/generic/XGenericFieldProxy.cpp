/*
 * Ties the shared handling of hardcoded entries to one proxy field: loading picks the rule that
 * cuts texts at their given width, and writing wraps the entries in an element of their own.
 */
#include "protocols/generic/XGenericFieldProxy.h"
#include "protocols/generic/XGenericXml.h"

bool XGenericFieldProxy::XloadXML (const juce::XmlElement& element)
{
    xreadHardcodedValues (element, XWidthRule::XtextCutAtWidth);
    return true;
}

bool XGenericFieldProxy::XwriteXML (juce::OutputStream& stream) const
{
    return XGenericXml::XwriteText (stream, "\n<FIELD_PROXY>")
        && xwriteHardcodedValues (stream)
        && XGenericXml::XwriteText (stream, "\n</FIELD_PROXY>");
}

void XGenericFieldProxy::XcopyTo (XGenericFieldProxy* target) const
{
    if (target != nullptr)
        xcopyHardcodedValuesTo (*target);
}
