/*
 * Identifies one DSP parameter by a module address and a four-byte parameter address, and turns
 * the two into XML, comparisons and a 64-bit key. With the binary protocol the key combines a hash
 * of module name and id with the packed parameter address; with the text protocol it is the hash
 * of a target path. That path is cached beside a snapshot of the fields it was built from, and
 * XupdateTargetPath rebuilds it when the snapshot no longer matches. Setters therefore only store
 * their value, and path and key catch up at the next XupdateTargetPath or XgetPackedID.
 */
#include "records/XDSPBernowParameterID.h"
#include "core/constants/XAttributeKeys.h"
#include "core/constants/XCharacterConstants.h"
#include "core/constants/XNetworkConstants.h"
#include "core/util/XUtility.h"
#include "records/XDSPTargetPath.h"
#include "records/XRecordAttributes.h"
#include <algorithm>
#include <iterator>

namespace
{
    const char* const elementNameDSPBernowParameterID = "DSP_CONTROL";
    // Used for reading only; XsaveXMLAttributes takes its text from XKeysDSPBernowParameterID, so
    // both must name the same attributes for a saved element to load again.
    const char* const keyProtocolType = "DSP_TYPE";
    const char* const keyProcessorType = "DVN_PROC_T";

    // Values of xprotocolType, which is also what DSP_TYPE holds in the XML. Any other number can
    // be stored too; see xcomputeKey.
    constexpr int kProtocolBinary = 0;
    constexpr int kProtocolText = 1;

    const XDSPBernowParameterID* asOwnKind (const XDSPParameterID* other)
    {
        // Null for a null pointer as well as for another kind of parameter id, which is why the
        // comparisons below answer false in both cases.
        return dynamic_cast<const XDSPBernowParameterID*> (other);
    }

    juce::uint8 lowByte (juce::uint64 value)
    {
        // Keeps the value modulo 256, so 300 becomes 44.
        return (juce::uint8) (value & 0xFFu);
    }
}

// --- XML ------------------------------------------------------------------------------------

// DESC_NAME, DSP_TYPE and DVN_PROC_T, the module address and the parameter
// address (either attribute set), then the target path is brought up to date.
// Never fails; the cached key is left as it is.
bool XDSPBernowParameterID::XloadXMLAttributes (const juce::XmlElement& element)
{
    XDSPParameterID::XloadXMLAttributes (element);
    xprotocolType = (int) XRecordAttributes::XreadDecimal (element, keyProtocolType);
    xprocessorType = (int) XRecordAttributes::XreadDecimal (element, keyProcessorType);
    xmoduleAddress.XreadXMLAttributes (element);
    xparameterAddress.XreadXMLAttributes (element);
    // Has to come last, as the path is made from the types and addresses read above. For the
    // binary protocol it does nothing.
    XupdateTargetPath();
    return true;
}

bool XDSPBernowParameterID::XsaveXML (juce::OutputStream& out)
{
    return xsaveElement (out, elementNameDSPBernowParameterID);
}

// DVN_PROC_T (only when not 0), DSP_TYPE, the module address, then MT C A P.
// The target path and the caches are not written.
bool XDSPBernowParameterID::XsaveXMLAttributes (juce::OutputStream& out)
{
    if (xprocessorType != 0
        && ! XUtility::XwriteStringToStream (out, XKeysDSPBernowParameterID::DVN_PROC_T + juce::String (xprocessorType) + XXML_QUOTE))
        return false;
    if (! XUtility::XwriteStringToStream (out, XKeysDSPBernowParameterID::DSP_TYPE + juce::String (xprotocolType) + XXML_QUOTE))
        return false;
    // The first failed write ends the element's attributes; what was written before it stays in
    // the stream.
    return xmoduleAddress.XwriteXMLAttributes (out) && xparameterAddress.XwriteXMLAttributes (out);
}

// --- comparisons ------------------------------------------------------------------------------

bool XDSPBernowParameterID::XisModuleType1() const
{
    return xparameterAddress.XgetModuleType() == 1;
}

bool XDSPBernowParameterID::XisNotModuleType1() const
{
    return xparameterAddress.XgetModuleType() != 1;
}

// Protocol and processor types, the module address (which needs non-empty
// names) and the four bytes; neither the description nor the path count.
bool XDSPBernowParameterID::XisEqual (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    return o != nullptr && xprotocolType == o->xprotocolType && xprocessorType == o->xprocessorType
        && xmoduleAddress.XisEqual (&o->xmoduleAddress) && xparameterAddress.XisEqual (&o->xparameterAddress);
}

bool XDSPBernowParameterID::XisSameModuleName (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    return o != nullptr && xmoduleAddress.XisSameModuleName (&o->xmoduleAddress);
}

bool XDSPBernowParameterID::XisSameDevice (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    return o != nullptr && xmoduleAddress.XisSameDevice (&o->xmoduleAddress);
}

bool XDSPBernowParameterID::XisSameModuleID (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    return o != nullptr && xmoduleAddress.XisSameModuleID (&o->xmoduleAddress);
}

bool XDSPBernowParameterID::XisSameModuleParameter (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    // The parameter address holds only module type, channel, aux and parameter number, so the
    // module name is needed to keep equal addresses in two modules apart.
    return o != nullptr && xparameterAddress.XisSameModuleParameter (&o->xparameterAddress)
        && xmoduleAddress.XisSameModuleName (&o->xmoduleAddress);
}

bool XDSPBernowParameterID::XisSameChannel (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    // Looks at the parameter address alone, like XisSameAux and XisSameParameter, so parameters of
    // different modules or devices can match.
    return o != nullptr && xparameterAddress.XisSameChannel (&o->xparameterAddress);
}

bool XDSPBernowParameterID::XisSameAux (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    return o != nullptr && xparameterAddress.XisSameAux (&o->xparameterAddress);
}

bool XDSPBernowParameterID::XisSameParameter (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    return o != nullptr && xparameterAddress.XisSameParameter (&o->xparameterAddress);
}

// --- copy -----------------------------------------------------------------------------------------

void XDSPBernowParameterID::XcopyFrom (const XDSPParameterID* other)
{
    // Runs before the kind test, so the base class still handles a source of another kind, while
    // the fields below stay as they are.
    XDSPParameterID::XcopyFrom (other);
    const auto* o = asOwnKind (other);
    if (o == nullptr || o == this)
        return;
    xprotocolType = o->xprotocolType;
    xprocessorType = o->xprocessorType;
    // Path, hash, snapshot and builder have to be copied together. With the snapshot but not the
    // builder, a later change of only the channel would be built onto this object's old module
    // part.
    xtargetPath = o->xtargetPath;
    xtargetPathKey = o->xtargetPathKey;
    // A source whose path is out of date passes that on, and the copy rebuilds the path for
    // itself.
    xpathDirty = o->xpathDirty;
    xpathModuleName = o->xpathModuleName;
    xpathModuleID = o->xpathModuleID;
    // The order is module type, channel, aux, parameter, as filled in XupdateTargetPath.
    std::copy (std::begin (o->xpathBytes), std::end (o->xpathBytes), std::begin (xpathBytes));
    xpathProcessorType = o->xpathProcessorType;
    xpathBuilder = o->xpathBuilder;
    xmoduleAddress.XcopyFrom (&o->xmoduleAddress);
    xparameterAddress.XcopyFrom (&o->xparameterAddress);
}

// --- fields ---------------------------------------------------------------------------------------

juce::int64 XDSPBernowParameterID::XgetDevicePhysicalID() const { return xmoduleAddress.XgetDevicePhysicalID(); }
juce::uint16 XDSPBernowParameterID::XgetDevicePermID() const { return xmoduleAddress.XgetDevicePermID(); }
juce::uint16 XDSPBernowParameterID::XgetModuleID() const { return xmoduleAddress.XgetModuleID(); }
juce::String XDSPBernowParameterID::XgetModuleName() const { return xmoduleAddress.XgetModuleName(); }
juce::uint8 XDSPBernowParameterID::XgetModuleType() const { return xparameterAddress.XgetModuleType(); }
juce::uint8 XDSPBernowParameterID::XgetChannelID() const { return xparameterAddress.XgetChannelID(); }
juce::uint8 XDSPBernowParameterID::XgetAuxID() const { return xparameterAddress.XgetAuxID(); }
juce::uint8 XDSPBernowParameterID::XgetParameterNumber() const { return xparameterAddress.XgetParameterNumber(); }
// The device ids enter neither the path nor the key, so the same module and parameter on two
// devices give the same key.
void XDSPBernowParameterID::XsetDevicePhysicalID (juce::int64 id) { xmoduleAddress.XsetDevicePhysicalID (id); }
void XDSPBernowParameterID::XsetDevicePermID (juce::uint16 id) { xmoduleAddress.XsetDevicePermID (id); }
// Needs no dirty flag: xisPathCurrent compares the snapshot with the live fields and sees the
// change by itself.
void XDSPBernowParameterID::XsetModuleID (juce::uint16 id) { xmoduleAddress.XsetModuleID (id); }
void XDSPBernowParameterID::XsetModuleNameFromBytes (const char* bytes, size_t numBytes) { xmoduleAddress.XsetModuleNameFromBytes (bytes, numBytes); }
void XDSPBernowParameterID::XsetModuleName (const juce::String& name) { xmoduleAddress.XsetModuleName (name); }
void XDSPBernowParameterID::XsetModuleType (juce::uint8 value) { xparameterAddress.XsetModuleType (value); }
void XDSPBernowParameterID::XsetChannelID (juce::uint8 value) { xparameterAddress.XsetChannelID (value); }
void XDSPBernowParameterID::XsetAuxID (juce::uint8 value) { xparameterAddress.XsetAuxID (value); }
void XDSPBernowParameterID::XsetParameterNumber (juce::uint8 value) { xparameterAddress.XsetParameterNumber (value); }

// --- keys -------------------------------------------------------------------------------------------

juce::int64 XDSPBernowParameterID::xcomputeKey (bool recomputePackedAddress)
{
    // Every value but 0 takes this branch, while XupdateTargetPath builds only for 1. With another
    // value the key is the hash of whatever path was set last.
    if (xprotocolType != kProtocolBinary)
    {
        // The path is rebuilt only when a field changed, but the key is asked
        // for again and again (binding, remapping, the proxy lookups): the
        // path's hash is taken whenever the path is set and kept with it.
        XupdateTargetPath();
        xcachedKey = xtargetPathKey;
        return xcachedKey;
    }

    // Name and id are joined without a separator, so "CPU____0" with id 1 is hashed as
    // "CPU____01". Being a hash, an equal key doesn't prove the same parameter; XisEqual compares
    // the fields.
    const auto nameAndID = xmoduleAddress.XgetModuleName() + juce::String ((int) xmoduleAddress.XgetModuleID());
    // Made unsigned first, so a negative hash isn't sign-extended when it is widened to 64 bits.
    const auto upper = (juce::uint32) nameAndID.hashCode();
    // The flag matters only on this path: XgetPackedID asks for a fresh packed address,
    // xcomputeCachedKey for the cached one.
    const int packed = recomputePackedAddress ? xparameterAddress.XgetPacked() : xparameterAddress.XgetCachedPacked();
    // h x 2^32 + the packed address sign-extended, in wrapping 64-bit arithmetic:
    // a negative packed address lowers the upper word by one.
    const juce::uint64 key = ((juce::uint64) upper << 32) + (juce::uint64) (juce::int64) packed;
    // With a hash of 0x10 and a packed address of -1, the sum is 0x0000000FFFFFFFFF. Changing this
    // arithmetic would change the keys of parameters with a negative packed address.
    xcachedKey = (juce::int64) key;
    return xcachedKey;
}

juce::int64 XDSPBernowParameterID::xcomputeCachedKey()
{
    return xcomputeKey (false);
}

juce::int64 XDSPBernowParameterID::XgetPackedID()
{
    return xcomputeKey (true);
}

int XDSPBernowParameterID::XgetCachedPackedAddress()
{
    return xparameterAddress.XgetCachedPacked();
}

int XDSPBernowParameterID::XgetPackedAddress()
{
    return xparameterAddress.XgetPacked();
}

// --- target path ---------------------------------------------------------------------------------------

bool XDSPBernowParameterID::xisPathCurrent() const
{
    // Compares every input of the path with the snapshot. A field added to the path must be added
    // here, to the snapshot in XupdateTargetPath and, if it belongs to the module part, to
    // moduleChanged. The dirty flag covers what the fields don't show, such as a switch of
    // protocol.
    return ! xpathDirty && xpathModuleID == xmoduleAddress.XgetModuleID()
        && xpathModuleName == xmoduleAddress.XgetModuleName()
        && xpathBytes[0] == xparameterAddress.XgetModuleType() && xpathBytes[1] == xparameterAddress.XgetChannelID()
        && xpathBytes[2] == xparameterAddress.XgetAuxID() && xpathBytes[3] == xparameterAddress.XgetParameterNumber()
        && xpathProcessorType == xprocessorType;
}

void XDSPBernowParameterID::XupdateTargetPath()
{
    // Leaves the stored path and its hash alone for other protocols, even when they are out of
    // date.
    if (xprotocolType != kProtocolText || xisPathCurrent())
        return;

    // Mostly only the last numbers changed (a channel, aux or parameter
    // walked): the module part of the path is kept with its hash.
    const bool moduleChanged = xpathDirty || xpathModuleID != xmoduleAddress.XgetModuleID()
                            || xpathModuleName != xmoduleAddress.XgetModuleName()
                            || xpathBytes[0] != xparameterAddress.XgetModuleType() || xpathProcessorType != xprocessorType;
    // moduleChanged must be settled before this point, because it reads the flag and the snapshot
    // that are overwritten from here on.
    xpathDirty = false;
    xpathModuleID = xmoduleAddress.XgetModuleID();
    // juce::String shares its text between copies, so equal pointers mean the snapshot already
    // holds this name.
    if (xpathModuleName.getCharPointer() != xmoduleAddress.XgetModuleName().getCharPointer())
        xpathModuleName = xmoduleAddress.XgetModuleName();
    xpathBytes[0] = xparameterAddress.XgetModuleType();
    xpathBytes[1] = xparameterAddress.XgetChannelID();
    xpathBytes[2] = xparameterAddress.XgetAuxID();
    xpathBytes[3] = xparameterAddress.XgetParameterNumber();
    xpathProcessorType = xprocessorType;
    // When a channel goes from 1 to 2, XsetModule is skipped and only Xbuild runs, on the module
    // part the builder still holds from before.
    if (moduleChanged)
        xpathBuilder.XsetModule (xpathProcessorType, xpathModuleName, xpathModuleID, xpathBytes[0]);
    xtargetPath = xpathBuilder.Xbuild (xpathBytes[1], xpathBytes[2], xpathBytes[3]);
    // Belongs to the path built just above, so it must be fetched before another Xbuild.
    xtargetPathKey = xpathBuilder.XgetBuiltHash();
}

juce::int64 XDSPBernowParameterID::XsetDSPType (int protocolType)
{
    if (protocolType != xprotocolType)
    {
        xprotocolType = protocolType;
        // The path isn't maintained under other protocols, so a switch to text must rebuild it in
        // full; XgetPackedID below does that at once.
        xpathDirty = true;
    }
    // Returns a newly computed key even if the type was the same.
    return XgetPackedID();
}

bool XDSPBernowParameterID::XparseTargetPath (const juce::String& path)
{
    // The text protocol must be set beforehand, for instance with XsetDSPType (1).
    if (xprotocolType != kProtocolText)
        return false;

    // The first matching prefix decides. The processor type changes right here, so a path that
    // fails further down has already altered it.
    if (path.startsWith (XTARGET_DSP))
        xprocessorType = XDSP_PROCESSOR;
    else if (path.startsWith (XTARGET_DSP_BINARY))
        xprocessorType = XDSP_DATA_BLOCK;
    else if (path.startsWith (XTARGET_CTL))
        xprocessorType = XDSP_CONTROL_PROCESSOR;
    else
        return false;

    const int length = path.length();
    // One length serves all three prefixes, so they must be equally long.
    const int prefixLength = XTARGET_DSP.length();
    if (length <= prefixLength)
        return false;

    // Module name, module id, module type, channel, aux, parameter: each of
    // the first five ends at the next "/", and the field after it must not
    // start at the end of the text; the parameter runs to the end.
    constexpr int fieldCount = 6;
    // After the prefix, "Mix/12/3/1/0/7" gives name Mix, id 12, module type 3, channel 1, aux 0
    // and parameter 7.
    int start = prefixLength;
    for (int field = 0; field < fieldCount; ++field)
    {
        int end = length;
        if (field < fieldCount - 1)
        {
            end = path.indexOf (start, XTARGET_SEPARATOR);
            // "Mix/12/3/1/0/" fails at the aux field, because nothing follows its separator.
            // Fields taken before the failure stay set, so after false the object is a mix of old
            // and new values.
            if (end < 0 || end + 1 >= length)
                return false;
        }

        const auto text = path.substring (start, end);
        switch (field)
        {
            case 0: xmoduleAddress.XsetModuleName (text); break;
            // Reduced to 16 bits: 65537 becomes 1. The fields after it are cut to 8 bits in the
            // same way.
            case 1: xmoduleAddress.XsetModuleID ((juce::uint16) (XRecordAttributes::XreadDecimalText (text) & 0xFFFFu)); break;
            case 2: xparameterAddress.XsetModuleType (lowByte (XRecordAttributes::XreadDecimalText (text))); break;
            case 3: xparameterAddress.XsetChannelID (lowByte (XRecordAttributes::XreadDecimalText (text))); break;
            case 4: xparameterAddress.XsetAuxID (lowByte (XRecordAttributes::XreadDecimalText (text))); break;
            default: xparameterAddress.XsetParameterNumber (lowByte (XRecordAttributes::XreadDecimalText (text))); break;
        }
        start = end + 1;
    }

    // Forces the stored path to be built from the parsed fields rather than taken from the given
    // text. The cached key follows only when a key is next computed.
    xpathDirty = true;
    XupdateTargetPath();
    return true;
}

void XDSPBernowParameterID::XlogDescription() const
{
    juce::String line;
    // The fields print their current values, but the target string is the last one built: a const
    // method can't update it, so the two may differ after a setter.
    line << "Halvorin DSP Parameter:"
         << " Protocol Type: " << xprotocolType
         << " Dorvan processor type: " << xprocessorType
         << " Protocol Target String: " << xtargetPath
         << " Physical Device: " << xmoduleAddress.XgetDevicePhysicalID()
         << " mod ID:" << (int) xmoduleAddress.XgetModuleID()
         << " ->"
         << " ModType:" << (int) xparameterAddress.XgetModuleType()
         << " Ch:" << (int) xparameterAddress.XgetChannelID()
         << " Aux:" << (int) xparameterAddress.XgetAuxID()
         << " Param:" << (int) xparameterAddress.XgetParameterNumber();
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, line);
}

std::unique_ptr<XDSPParameterID> XDSPBernowParameterID::XcreatePresetRecall()
{
    // A fixed address, owned by the caller.
    auto recall = std::make_unique<XDSPBernowParameterID>();
    recall->XsetDevicePermID (0);
    recall->XsetModuleID (1);
    recall->XsetModuleName ("CPU____0");
    recall->XsetModuleType (7);
    recall->XsetChannelID (255);
    recall->XsetAuxID (0);
    recall->XsetParameterNumber (0);
    // Called for its side effect: it fills the cached key, and so must follow the setters above.
    recall->XgetPackedID();
    return recall;
}
