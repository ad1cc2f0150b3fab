/*
 * Converts a four-byte parameter address between its separate fields, a set of XML attributes and
 * one 32-bit integer. Reading picks one of two attribute name sets and fills the fields, while
 * writing uses the short names. Packing shifts the fields together and keeps the result in
 * xcachedPacked. Loading from XML leaves that stored value alone too, so XgetPacked has to run
 * after a load before XgetCachedPacked can answer for the new bytes.
 */
#include "records/XDSPParameterAddress.h"
#include "records/XRecordAttributes.h"
#include "core/util/XXmlBytes.h"
#include <charconv>

namespace
{
    const char* const templateSelector = "MOD_DEF_NAME";
    // Must stay in the same order as keys, because the reader picks one table and indexes it by
    // position.
    const char* const templateKeys[] = { "MOD_TYPE", "CHNL_ID", "AUX_ID", "PARAM_ID" };
    const char* const keys[] = { "MT", "C", "A", "P" };

    // The mask wraps larger numbers instead of limiting them: 300 reads as 44.
    juce::uint8 readByte (const juce::XmlElement& element, const char* key)
    {
        return (juce::uint8) (XRecordAttributes::XreadDecimal (element, key) & 0xFFu);
    }

}

bool XDSPParameterAddress::XreadXMLAttributes (const juce::XmlElement& element)
{
    // An empty selector counts as absent, so such an element is read with the short keys.
    const bool templateForm = element.getStringAttribute (templateSelector).isNotEmpty();
    const char* const* names = templateForm ? templateKeys : keys;
    xmoduleType = readByte (element, names[0]);
    xchannel = readByte (element, names[1]);
    xaux = readByte (element, names[2]);
    xparameter = readByte (element, names[3]);
    return true;
}

bool XDSPParameterAddress::XwriteXMLAttributes (juce::OutputStream& out) const
{
    // The keys as literals: every value of every preset writes them.
    return XwriteXmlNumberAttribute (out, "MT", xmoduleType)
        && XwriteXmlNumberAttribute (out, "C", xchannel)
        && XwriteXmlNumberAttribute (out, "A", xaux)
        && XwriteXmlNumberAttribute (out, "P", xparameter);
}

int XDSPParameterAddress::XpackBytes (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter)
{
    // Each byte is widened to unsigned first, since 128 shifted left by 24 does not fit a signed
    // int. Bytes 1, 2, 0, 7 give 0x01020007, which is 16908295.
    const juce::uint32 packed = ((juce::uint32) moduleType << 24) | ((juce::uint32) channel << 16)
                              | ((juce::uint32) aux << 8) | (juce::uint32) parameter;
    return (int) packed;
}

int XDSPParameterAddress::XgetPacked()
{
    xcachedPacked = XpackBytes (xmoduleType, xchannel, xaux, xparameter);
    return xcachedPacked;
}

int XDSPParameterAddress::XgetCachedPacked()
{
    // Four bytes of 255 pack to -1 as well, so that address is computed again at each call, with
    // the same answer.
    return xcachedPacked != -1 ? xcachedPacked : XgetPacked();
}

void XDSPParameterAddress::XsetFromPacked (int packed)
{
    // -2147483641 is 0x80000007 and gives the bytes 128, 0, 0, 7.
    const auto bits = (juce::uint32) packed;
    xmoduleType = (juce::uint8) (bits >> 24);
    xchannel = (juce::uint8) (bits >> 16);
    xaux = (juce::uint8) (bits >> 8);
    xparameter = (juce::uint8) bits;
}

void XDSPParameterAddress::XcopyFrom (const XDSPParameterAddress* other)
{
    if (other == nullptr)
        return;
    xmoduleType = other->xmoduleType;
    xchannel = other->xchannel;
    xaux = other->xaux;
    xparameter = other->xparameter;
}

bool XDSPParameterAddress::XisEqual (const XDSPParameterAddress* other) const
{
    return other != nullptr && xmoduleType == other->xmoduleType && xchannel == other->xchannel
        && xaux == other->xaux && xparameter == other->xparameter;
}

bool XDSPParameterAddress::XisSameParameter (const XDSPParameterAddress* other) const
{
    return other != nullptr && xparameter == other->xparameter;
}

bool XDSPParameterAddress::XisSameAux (const XDSPParameterAddress* other) const
{
    return other != nullptr && xaux == other->xaux;
}

bool XDSPParameterAddress::XisSameChannel (const XDSPParameterAddress* other) const
{
    return other != nullptr && xchannel == other->xchannel;
}

bool XDSPParameterAddress::XisSameModuleParameter (const XDSPParameterAddress* other) const
{
    // Channel and aux are left out, so one parameter matches across channels.
    return other != nullptr && xmoduleType == other->xmoduleType && xparameter == other->xparameter;
}
