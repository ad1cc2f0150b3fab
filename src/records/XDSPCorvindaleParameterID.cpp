/*
 * Identifies one Corvindale parameter and turns its four naming fields into a control path whose
 * text hash serves as the key. Loading, copying and the setters change the fields; a key request
 * rebuilds the path first and then hashes it, so it cannot return a key for outdated fields. The
 * 32-bit address calls skip that rebuild and hash the path as it stands, so after a load they
 * follow the new fields only once a key request or a changing setter has run. Device questions are
 * passed on to the module address held inside.
 */
#include "records/XDSPCorvindaleParameterID.h"
#include "core/constants/XAttributeKeys.h"
#include "core/constants/XCharacterConstants.h"
#include "core/util/XUtility.h"
#include "records/XRecordAttributes.h"

namespace
{
    const char* const elementNameDSPCorvindaleParameterID = "CORVINDALE_CONTROL";
    // These names serve reading only. Saving takes its attribute prefixes from
    // XKeysDSPCorvindaleParameterID, so the two sets must agree for a saved element to load again.
    const char* const keyInstance = "INST";
    const char* const keyModule = "MOD";
    const char* const keyHandle = "HANDLE";
    const char* const keyOffset = "OFFSET";
    const char* const pathStart = "/dspcName/";
    const char* const pathSeparator = "/";
    const char* const pathEnd = "/1";

    // Gives null for a null pointer as well as for another kind of id, so callers need just one
    // test.
    const XDSPCorvindaleParameterID* asOwnKindDSPCorvindaleParameterID (const XDSPParameterID* other)
    {
        return dynamic_cast<const XDSPCorvindaleParameterID*> (other);
    }
}

// --- XML ---------------------------------------------------------------------------------------

// DESC_NAME, INST, MOD, HANDLE, OFFSET, then the module address in either
// attribute set. The control path is left for the next key request.
bool XDSPCorvindaleParameterID::XloadXMLAttributes (const juce::XmlElement& element)
{
    XDSPParameterID::XloadXMLAttributes (element);
    xinstance = (int) XRecordAttributes::XreadDecimal (element, keyInstance);
    xmodule = element.getStringAttribute (keyModule);
    xhandle = element.getStringAttribute (keyHandle);
    xoffset = (int) XRecordAttributes::XreadDecimal (element, keyOffset);
    // The result comes from the module address alone; a problem with the base attributes or the
    // four fields above does not show in it.
    return xmoduleAddress.XreadXMLAttributes (element);
}

bool XDSPCorvindaleParameterID::XsaveXML (juce::OutputStream& out)
{
    return xsaveElement (out, elementNameDSPCorvindaleParameterID);
}

// INST, MOD, HANDLE, OFFSET, then the module address.
bool XDSPCorvindaleParameterID::XsaveXMLAttributes (juce::OutputStream& out)
{
    // The && chain stops at the first failed write, so a false result can leave part of the
    // attributes in the stream.
    return XUtility::XwriteStringToStream (out, XKeysDSPCorvindaleParameterID::INST + juce::String (xinstance) + XXML_QUOTE)
        && XUtility::XwriteStringToStream (out, XKeysDSPCorvindaleParameterID::MOD + XUtility::XescapeXMLText (xmodule) + XXML_QUOTE)
        && XUtility::XwriteStringToStream (out, XKeysDSPCorvindaleParameterID::HANDLE + XUtility::XescapeXMLText (xhandle) + XXML_QUOTE)
        && XUtility::XwriteStringToStream (out, XKeysDSPCorvindaleParameterID::OFFSET + juce::String (xoffset) + XXML_QUOTE)
        && xmoduleAddress.XwriteXMLAttributes (out);
}

// --- comparisons and copy -----------------------------------------------------------------------------

bool XDSPCorvindaleParameterID::XisEqual (const XDSPParameterID* other) const
{
    const auto* o = asOwnKindDSPCorvindaleParameterID (other);
    return o != nullptr && xmodule == o->xmodule && xhandle == o->xhandle && xoffset == o->xoffset
        && xmoduleAddress.XisEqual (&o->xmoduleAddress);
}

bool XDSPCorvindaleParameterID::XisSameDevice (const XDSPParameterID* other) const
{
    const auto* o = asOwnKindDSPCorvindaleParameterID (other);
    // An id of another kind counts as a different device, even if its device numbers match.
    return o != nullptr && xmoduleAddress.XisSameDevice (&o->xmoduleAddress);
}

void XDSPCorvindaleParameterID::XcopyFrom (const XDSPParameterID* other)
{
    XDSPParameterID::XcopyFrom (other);
    const auto* o = asOwnKindDSPCorvindaleParameterID (other);
    // With a null source or another kind, just the base part has been copied and the own fields
    // stay as they were.
    if (o == nullptr || o == this)
        return;
    xinstance = o->xinstance;
    xmodule = o->xmodule;
    xhandle = o->xhandle;
    xoffset = o->xoffset;
    // The path is taken over unchanged, even when the source has not yet rebuilt it after a load;
    // the copied fields let the next key request put it right.
    xcontrolPath = o->xcontrolPath;
    xmoduleAddress.XcopyFrom (&o->xmoduleAddress);
}

// --- fields --------------------------------------------------------------------------------------------

juce::int64 XDSPCorvindaleParameterID::XgetDevicePhysicalID() const { return xmoduleAddress.XgetDevicePhysicalID(); }
juce::uint16 XDSPCorvindaleParameterID::XgetDevicePermID() const { return xmoduleAddress.XgetDevicePermID(); }
juce::String XDSPCorvindaleParameterID::XgetModuleName() const { return xmoduleAddress.XgetModuleName(); }
void XDSPCorvindaleParameterID::XsetDevicePhysicalID (juce::int64 id) { xmoduleAddress.XsetDevicePhysicalID (id); }
void XDSPCorvindaleParameterID::XsetDevicePermID (juce::uint16 id) { xmoduleAddress.XsetDevicePermID (id); }

// --- keys and path ------------------------------------------------------------------------------------------

juce::int64 XDSPCorvindaleParameterID::xcomputeKey()
{
    // Must come before the hash, because loading leaves the path of the earlier fields in place.
    XupdateControlPath();
    xcachedKey = xcontrolPath.hashCode64();
    return xcachedKey;
}

juce::int64 XDSPCorvindaleParameterID::XgetPackedID()
{
    return xcomputeKey();
}

int XDSPCorvindaleParameterID::XgetCachedPackedAddress()
{
    return xcontrolPath.hashCode();
}

int XDSPCorvindaleParameterID::XgetPackedAddress()
{
    return xcontrolPath.hashCode();
}

juce::String XDSPCorvindaleParameterID::XbuildControlPath (int instance, const juce::String& module, const juce::String& handle, int offset)
{
    juce::String path;
    path << pathStart << instance << pathSeparator << module << pathSeparator << handle << pathSeparator << offset << pathEnd;
    return path;
}

void XDSPCorvindaleParameterID::XupdateControlPath()
{
    xcontrolPath = XbuildControlPath (xinstance, xmodule, xhandle, xoffset);
}

void XDSPCorvindaleParameterID::XsetInstance (int instance)
{
    // On a fresh object, setting instance 0 equals the default and returns here, so the path stays
    // unbuilt until a key request or a setter that changes something.
    if (instance == xinstance)
        return;
    xinstance = instance;
    XupdateControlPath();
}

void XDSPCorvindaleParameterID::XsetModule (const juce::String& module)
{
    if (module == xmodule)
        return;
    xmodule = module;
    XupdateControlPath();
}

void XDSPCorvindaleParameterID::XsetHandle (const juce::String& handle)
{
    if (handle == xhandle)
        return;
    xhandle = handle;
    XupdateControlPath();
}

void XDSPCorvindaleParameterID::XsetOffset (int offset)
{
    if (offset == xoffset)
        return;
    xoffset = offset;
    XupdateControlPath();
}
