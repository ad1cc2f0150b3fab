/*
 * Moves a device's identity record to and from XML, compares and copies it, and keeps its status
 * bits and state message. Saving wraps the attribute writer in an element and stops at the first
 * refused write; loading fills the same fields again and then derives the IP text and the
 * broadcast address from the bytes read. Identity fields are changed without a lock. The upgrading
 * bit changes in one atomic step, while changes of the state flags and of the message take the
 * state lock, because they test or update several things together.
 */
#include "records/XDeviceID.h"
#include "core/util/XUtilityAddress.h"
#include "core/util/XUtilityText.h"
#include "records/XDeviceIDElements.h"
#include "records/XRecordAttributes.h"
#include <algorithm>
#include <atomic>
#include <charconv>

namespace
{
    using A = XRecordAttributes;

    constexpr juce::uint32 kUpgradingBit = 1u << 6;
    constexpr juce::uint32 kStateMessageBit = 1u << 0;

    // The loader looks hashes up by this name, while XsaveXMLAttributes builds the same name in a
    // character buffer. Both spellings must stay alike, or saved hashes are not found again.
    juce::String presetHashName (int n)
    {
        return "PRESET_HASH_" + juce::String (n);
    }
}

XDeviceID::XDeviceID() = default;
XDeviceID::~XDeviceID() = default;

// --- XML ---------------------------------------------------------------------------------------

bool XDeviceID::XloadXML (const juce::XmlElement& element)
{
    // The call is virtual, so a derived record's attribute reader runs here without overriding
    // this method.
    return XloadXMLAttributes (element);
}

bool XDeviceID::XloadXMLAttributes (const juce::XmlElement& element)
{
    xdeviceID = A::XreadDecimal (element, "ID");
    xname = element.getStringAttribute ("NAME");
    xmodelName = element.getStringAttribute ("MODEL_NAME");
    xversion = element.getStringAttribute ("VERSION");
    A::XreadMAC (element, "MAC", xmac);
    A::XreadIPv4 (element, "IP", xip);
    A::XreadIPv4 (element, "GATEWAY", xgateway);
    A::XreadIPv4 (element, "SUBNET_MASK", xsubnetMask);
    xdhcp = (juce::uint8) A::XreadDecimal (element, "DHCP");
    xipText = XUtilityAddress::XipAddressToString (xip);

    // Every number is visited, also those without an attribute, so that loading into a record
    // already in use drops its old hashes. An empty attribute counts as none.
    for (int n = 0; n < XNUM_PRESET_HASHES; ++n)
    {
        const auto hash = element.getStringAttribute (presetHashName (n));
        if (hash.isNotEmpty())
            xpresetHashes.set (n, hash);
        else
            xpresetHashes.remove (n);
    }

    // Must follow the reading of both IP and mask, since the broadcast address is computed from
    // the two.
    xupdateBroadcastAddress();
    return true;
}

bool XDeviceID::XsaveXML (juce::OutputStream& out)
{
    return xsaveElement (out, XDeviceIDElements::XDEVICE);
}

// The start tag stays open until the attributes are written, and XsaveXMLAttributes is virtual, so
// a derived record's attributes land inside the same tag. After a false answer the stream may
// already hold part of the element.
bool XDeviceID::xsaveElement (juce::OutputStream& out, const char* elementName)
{
    if (! XUtilityText::XwriteStringToStream (out, "\n<" + juce::String (elementName)))
        return false;
    if (! XsaveXMLAttributes (out))
        return false;
    return XUtilityText::XwriteStringToStream (out, ">\n</" + juce::String (elementName) + ">");
}

bool XDeviceID::XsaveXMLAttributes (juce::OutputStream& out)
{
    if (! A::XwriteAttribute (out, "ID", juce::String (xdeviceID)))
        return false;
    // Empty texts are left out; the loader reads a missing attribute as empty, so the record comes
    // back the same.
    if (xname.isNotEmpty() && ! A::XwriteEscapedAttribute (out, "NAME", xname))
        return false;
    if (xmodelName.isNotEmpty() && ! A::XwriteEscapedAttribute (out, "MODEL_NAME", xmodelName))
        return false;
    if (xversion.isNotEmpty() && ! A::XwriteEscapedAttribute (out, "VERSION", xversion))
        return false;

    if (! (A::XwriteAttribute (out, "MAC", A::XmacText (xmac))
           && A::XwriteAttribute (out, "IP", XUtilityAddress::XipAddressToString (xip))
           && A::XwriteAttribute (out, "GATEWAY", XUtilityAddress::XipAddressToString (xgateway))
           && A::XwriteAttribute (out, "SUBNET_MASK", XUtilityAddress::XipAddressToString (xsubnetMask))
           && A::XwriteAttribute (out, "DHCP", xdhcp != 0 ? "1" : "0")))
        return false;

    // Hashes come from the devices: escaped like every other text, so that a
    // stray quote or "<" cannot break the devices list. Ordinary hashes
    // (hexadecimal digits) are written unchanged.
    char name[32] = "PRESET_HASH_";
    // The length of "PRESET_HASH_", where the digits begin. std::to_chars writes no terminating
    // zero, so one is stored at the end it returns: for n = 199 the digits fill places 12 to 14
    // and the zero goes to place 15.
    constexpr size_t prefixLength = 12;
    for (int n = 0; n < XNUM_PRESET_HASHES; ++n)
    {
        if (! xpresetHashes.contains (n))
            continue;
        *std::to_chars (name + prefixLength, name + sizeof (name) - 1, n).ptr = 0;
        if (! A::XwriteEscapedAttribute (out, name, xpresetHashes[n]))
            return false;
    }

    return true;
}

// --- equality and copy ------------------------------------------------------------------------

bool XDeviceID::XisEqual (const XDeviceID& other) const
{
    return xdeviceID == other.xdeviceID
        && xname == other.xname
        && xmodelName == other.xmodelName
        && xversion == other.xversion
        && std::equal (std::begin (xmac), std::end (xmac), other.xmac)
        && std::equal (std::begin (xip), std::end (xip), other.xip)
        && std::equal (std::begin (xgateway), std::end (xgateway), other.xgateway)
        && std::equal (std::begin (xsubnetMask), std::end (xsubnetMask), other.xsubnetMask)
        && xdhcp == other.xdhcp;
}

void XDeviceID::XcopyFrom (const XDeviceID& other, bool keepDesignState)
{
    // Without this test, copying a record onto itself with keepDesignState false would clear the
    // hashes before reading them.
    if (&other == this)
        return;

    xdeviceID = other.xdeviceID;
    xname = other.xname;
    xmodelName = other.xmodelName;
    xversion = other.xversion;
    // The IP text and the broadcast address are taken over as they stand, not recomputed; they
    // match because the bytes they derive from are copied too.
    xipText = other.xipText;
    xbroadcastText = other.xbroadcastText;
    std::copy (std::begin (other.xmac), std::end (other.xmac), xmac);
    std::copy (std::begin (other.xip), std::end (other.xip), xip);
    std::copy (std::begin (other.xgateway), std::end (other.xgateway), xgateway);
    std::copy (std::begin (other.xsubnetMask), std::end (other.xsubnetMask), xsubnetMask);
    std::copy (std::begin (other.xbroadcast), std::end (other.xbroadcast), xbroadcast);
    xdhcp = other.xdhcp;

    if (! keepDesignState)
    {
        xpresetHashes.clear();
        for (juce::HashMap<int, juce::String>::Iterator it (other.xpresetHashes); it.next();)
            xpresetHashes.set (it.getKey(), it.getValue());
    }
}

// The reference is to the record's own text, so a later load, copy or XsetVersion changes what the
// holder sees.
const juce::String& XDeviceID::XgetVersion() const
{
    return xversion;
}

// --- addresses ---------------------------------------------------------------------------------

void XDeviceID::XsetIPAddress (const juce::uint8* address)
{
    // The pointer must lead to at least four readable bytes; nothing is checked here or in the
    // other address setters, and the MAC setter reads six.
    std::copy (address, address + 4, xip);
    xipText = XUtilityAddress::XipAddressToString (xip);
    xupdateBroadcastAddress();
}

void XDeviceID::XsetGateway (const juce::uint8* address)
{
    std::copy (address, address + 4, xgateway);
}

void XDeviceID::XsetSubnetMask (const juce::uint8* mask)
{
    std::copy (mask, mask + 4, xsubnetMask);
    xupdateBroadcastAddress();
}

void XDeviceID::XsetMACAddress (const juce::uint8* mac)
{
    std::copy (mac, mac + 6, xmac);
}

void XDeviceID::xupdateBroadcastAddress()
{
    for (int i = 0; i < 4; ++i)
        xbroadcast[i] = (juce::uint8) ((xip[i] & xsubnetMask[i]) | (juce::uint8) ~xsubnetMask[i]);
    xbroadcastText = XUtilityAddress::XipAddressToString (xbroadcast);
}

// --- comparisons -------------------------------------------------------------------------------

bool XDeviceID::XisSameID (const XDeviceID& other) const
{
    return xdeviceID == other.xdeviceID;
}

// Upper and lower case count as different, here and for the model name.
bool XDeviceID::XisSameName (const XDeviceID& other) const
{
    return xname == other.xname;
}

bool XDeviceID::XisSameModelName (const XDeviceID& other) const
{
    return xmodelName == other.xmodelName;
}

// Compares texts, not parsed addresses, so an address written with extra zeros or blanks does not
// match.
bool XDeviceID::XisSameNetworkSettings (const juce::String& ipText, const juce::String& gatewayText,
                                        const juce::String& maskText, bool dhcp) const
{
    return xipText == ipText
        && XUtilityAddress::XipAddressToString (xgateway) == gatewayText
        && XUtilityAddress::XipAddressToString (xsubnetMask) == maskText
        && (xdhcp != 0) == dhcp;
}

// --- preset hashes -----------------------------------------------------------------------------

void XDeviceID::XsetPresetHash (juce::uint16 presetNumber, const juce::String& hash)
{
    if (presetNumber < XNUM_PRESET_HASHES)
        xpresetHashes.set (presetNumber, hash);
}

juce::String XDeviceID::XgetPresetHash (juce::uint16 presetNumber) const
{
    return xpresetHashes.contains (presetNumber) ? xpresetHashes[presetNumber] : juce::String();
}

// Tells a stored empty hash from no hash, which XgetPresetHash answers alike.
bool XDeviceID::XhasPresetHash (juce::uint16 presetNumber) const
{
    return xpresetHashes.contains (presetNumber);
}

void XDeviceID::XclearPresetHashes()
{
    xpresetHashes.clear();
}

// --- status word and state ---------------------------------------------------------------------

bool XDeviceID::XsetUpgradingFlag (bool upgrading)
{
    // The fetch operations return the word as it was before the change, so of two threads setting
    // the bit at once only one gets true. Other bits are kept: clearing on 0x42 leaves 0x02 and
    // answers true.
    const auto before = upgrading ? xstatusWord.fetch_or (kUpgradingBit) : xstatusWord.fetch_and (~kUpgradingBit);
    return ((before & kUpgradingBit) != 0) != upgrading;
}

bool XDeviceID::XsetStateFlags (juce::uint32 mask, bool set)
{
    // The lock joins the test and the store into one step against the other changes of the flags,
    // which take it too. With flags 0x2 and mask 0x6, setting answers false and changes nothing,
    // while clearing leaves 0 and answers true.
    const juce::ScopedLock sl (xstateLock);
    const auto flags = xstateFlags.load();
    if (set)
    {
        if ((flags & mask) != 0)
            return false;
        xstateFlags = flags | mask;
        return true;
    }

    if ((flags & mask) == 0)
        return false;
    xstateFlags = flags & ~mask;
    return true;
}

// The value is stored and read as an atomic: it is written under the lock
// together with the text, but read alone without it (a monitor reads it for
// every device at each report).
void XDeviceID::XsetStateMessage (double value, const juce::String& text)
{
    const juce::ScopedLock sl (xstateLock);
    std::atomic_ref<double> (xstateValue).store (value, std::memory_order_relaxed);
    xstateText = text;
    // Set even when the bit is already up, so a new message replaces the last one. Coming after
    // the value, it lets a reader without the lock that sees the bit set by this call find this
    // value or a later one.
    xstateFlags |= kStateMessageBit;
}

double XDeviceID::XgetStateValue() const
{
    // Loading through atomic_ref needs a non-const double, hence the cast; nothing is written.
    // Relaxed order is enough for a value read alone, but a caller that needs the matching text
    // must use XgetStateMessage.
    return std::atomic_ref<double> (const_cast<double&> (xstateValue)).load (std::memory_order_relaxed);
}

juce::String XDeviceID::XgetStateText() const
{
    const juce::ScopedLock sl (xstateLock);
    return xstateText;
}

void XDeviceID::XgetStateMessage (double& value, juce::String& text) const
{
    // One lock spans both reads; calling XgetStateValue and XgetStateText in turn could pair the
    // value of one message with the text of the next.
    const juce::ScopedLock sl (xstateLock);
    value = std::atomic_ref<double> (const_cast<double&> (xstateValue)).load (std::memory_order_relaxed);
    text = xstateText;
}

void XDeviceID::XclearStateMessage()
{
    const juce::ScopedLock sl (xstateLock);
    // Only bit 0 falls; flags set through XsetStateFlags in other bits stay.
    xstateFlags &= ~kStateMessageBit;
    std::atomic_ref<double> (xstateValue).store (0.0, std::memory_order_relaxed);
    xstateText = {};
}
