/*
 * Gives the base behaviour of a parameter id: it stores a description and a key, moves the
 * description to and from XML, and answers neutral constants for the address operations. Saving is
 * layered: xsaveElement writes the tags, and XsaveXML between them calls the virtual
 * XsaveXMLAttributes, so a derived class's attributes land inside the start tag.
 */
#include "records/XDSPParameterID.h"
#include "core/constants/XAttributeKeys.h"
#include "core/constants/XCharacterConstants.h"
#include "core/util/XUtility.h"

namespace
{
    const char* const keyDescriptionName = "DESC_NAME";
}

bool XDSPParameterID::XloadXML (const juce::XmlElement& element)
{
    // A virtual call, so a class that replaces only XloadXMLAttributes is loaded correctly through
    // this method too.
    return XloadXMLAttributes (element);
}

bool XDSPParameterID::XloadXMLAttributes (const juce::XmlElement& element)
{
    // A missing attribute overwrites an earlier description with an empty one, so nothing stale
    // survives a second load.
    xdescriptionName = element.getStringAttribute (keyDescriptionName);
    return true;
}

bool XDSPParameterID::XsaveXML (juce::OutputStream& out)
{
    // This has to come before the closing bracket below, while the start tag is still open for
    // attributes.
    if (! XsaveXMLAttributes (out))
        return false;
    if (xdescriptionName.isNotEmpty()
        && ! XUtility::XwriteStringToStream (out, XKeysDSPParameterID::DESC_NAME
                                                      + XUtility::XescapeXMLText (xdescriptionName) + XXML_QUOTE))
        return false;
    // Ends the start tag only; the end tag comes from xsaveElement.
    return XUtility::XwriteStringToStream (out, XXML_CLOSE);
}

bool XDSPParameterID::XsaveXMLAttributes (juce::OutputStream&)
{
    return true;
}

bool XDSPParameterID::xsaveElement (juce::OutputStream& out, const juce::String& elementName)
{
    // The middle call names the base class on purpose: a derived XsaveXML that calls this helper
    // would otherwise be called again from here without end.
    return XUtility::XwriteStringToStream (out, XXML_NEW_LINE + XXML_OPEN + elementName)
        && XDSPParameterID::XsaveXML (out)
        && XUtility::XwriteStringToStream (out, XXML_NEW_LINE + XXML_OPEN_END + elementName + XXML_CLOSE);
}

bool XDSPParameterID::XisModuleType1() const { return false; }
bool XDSPParameterID::XisNotModuleType1() const { return true; }
// False even when an id is compared with itself, so a plain id cannot be found by equality.
bool XDSPParameterID::XisEqual (const XDSPParameterID*) const { return false; }
bool XDSPParameterID::XisSameModuleName (const XDSPParameterID*) const { return false; }
bool XDSPParameterID::XisSameDevice (const XDSPParameterID*) const { return false; }
bool XDSPParameterID::XisSameModuleID (const XDSPParameterID*) const { return false; }
bool XDSPParameterID::XisSameModuleParameter (const XDSPParameterID*) const { return false; }
bool XDSPParameterID::XisSameChannel (const XDSPParameterID*) const { return false; }
bool XDSPParameterID::XisSameAux (const XDSPParameterID*) const { return false; }
bool XDSPParameterID::XisSameParameter (const XDSPParameterID*) const { return false; }

void XDSPParameterID::XcopyFrom (const XDSPParameterID* other)
{
    if (other != nullptr)
        xdescriptionName = other->xdescriptionName;
}

juce::int64 XDSPParameterID::XgetDevicePhysicalID() const { return 0; }
juce::uint16 XDSPParameterID::XgetDevicePermID() const { return 0; }
juce::uint16 XDSPParameterID::XgetModuleID() const { return 0; }
juce::String XDSPParameterID::XgetModuleName() const { return {}; }
juce::uint8 XDSPParameterID::XgetModuleType() const { return 0; }
juce::uint8 XDSPParameterID::XgetChannelID() const { return 0; }
juce::uint8 XDSPParameterID::XgetAuxID() const { return 0; }
juce::uint8 XDSPParameterID::XgetParameterNumber() const { return 0; }
// Values given to these setters are dropped, so code holding a base pointer may call them on any
// kind, but must not expect to read the value back from a plain id.
void XDSPParameterID::XsetDevicePhysicalID (juce::int64) {}
void XDSPParameterID::XsetDevicePermID (juce::uint16) {}
void XDSPParameterID::XsetModuleID (juce::uint16) {}
void XDSPParameterID::XsetModuleNameFromBytes (const char*, size_t) {}
void XDSPParameterID::XsetModuleName (const juce::String&) {}
void XDSPParameterID::XsetModuleType (juce::uint8) {}
void XDSPParameterID::XsetChannelID (juce::uint8) {}
void XDSPParameterID::XsetAuxID (juce::uint8) {}
void XDSPParameterID::XsetParameterNumber (juce::uint8) {}

// Dispatches to the kind's own XgetPackedID. For a plain id that returns the stored -1, so nothing
// gets cached and XgetCachedPackedID comes here again at the next call.
juce::int64 XDSPParameterID::xcomputeCachedKey() { return XgetPackedID(); }
juce::int64 XDSPParameterID::XgetPackedID() { return xcachedKey; }
int XDSPParameterID::XgetCachedPackedAddress() { return 0; }
int XDSPParameterID::XgetPackedAddress() { return 0; }
