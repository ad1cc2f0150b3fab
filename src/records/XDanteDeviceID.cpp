/*
 * Holds what a Dante device adds to the base device id (identity texts, audio format, clock flags
 * and network interfaces) and saves, loads, compares and copies it. Each of these operations runs
 * the XDeviceID version as well and then handles the Dante fields. The interfaces sit in a fixed
 * array of two slots, and the stored count decides how many of them are saved, loaded, compared or
 * copied. The per-interface accessors go by slot number instead and do not look at the count.
 */
#include "records/XDanteDeviceID.h"
#include "core/app/XLog.h"
#include "core/util/XUtilityAddress.h"
#include "records/XDeviceIDElements.h"
#include "records/XRecordAttributes.h"
#include <algorithm>

namespace
{
    using A = XRecordAttributes;

    // Compares array contents. Both arrays must have the same length N, so a mismatch, or a plain
    // pointer passed by mistake, does not compile.
    template <typename T, size_t N>
    bool same (const T (&a)[N], const T (&b)[N])
    {
        return std::equal (std::begin (a), std::end (a), std::begin (b));
    }

    // A decimal token as the attribute reader takes one (optional minus sign,
    // the digits up to the first other character), in two's complement
    // without overflowing; 0 when it has no digits.
    juce::int64 signedToken (const juce::String& token)
    {
        // Reads "-12x" as -12: the sign is taken first, then digits until the "x".
        auto p = token.getCharPointer();
        const bool negative = *p == '-';
        if (negative)
            ++p;

        juce::uint64 value = 0;
        for (;;)
        {
            // The terminating zero is no digit either, so the end of the text leaves the loop
            // here; p is not used afterwards.
            const auto c = p.getAndAdvance();
            if (c < '0' || c > '9')
                break;
            // For "48" the value goes 4, then 4 * 10 + 8 = 48. A number too long for 64 bits
            // wraps, which is defined for unsigned arithmetic.
            value = value * 10 + (juce::uint64) (c - '0');
        }
        // Negating as unsigned also covers the lowest 64-bit value, whose positive counterpart has
        // no signed form.
        return (juce::int64) (negative ? (juce::uint64) 0 - value : value);
    }

    // Appends each blank-, line- or tab-separated value of the attribute.
    void appendValues (const juce::XmlElement& element, const char* name, juce::Array<juce::int64>& list)
    {
        juce::StringArray tokens;
        // Two separators in a row produce an empty token, which the loop skips; otherwise it would
        // add a false 0. "44100  48000" with two blanks gives just the two rates.
        tokens.addTokens (element.getStringAttribute (name), " \n\r\t", "");
        for (const auto& token : tokens)
            if (token.isNotEmpty())
                list.add (signedToken (token));
    }

    // The counterpart of appendValues: 44100 and 48000 become "44100 48000". An empty list becomes
    // an empty text, which reads back as no values.
    juce::String valuesText (const juce::Array<juce::int64>& list)
    {
        juce::StringArray texts;
        for (auto v : list)
            texts.add (juce::String (v));
        return texts.joinIntoString (" ");
    }
}

XDanteDeviceID::XDanteDeviceID() = default;
XDanteDeviceID::~XDanteDeviceID() = default;

int XDanteDeviceID::xinterfacesInUse() const
{
    // Keeps loops over xinterfaces inside the array whatever the count holds: 5 gives 2 and -1
    // gives 0.
    return juce::jlimit (0, XMAX_INTERFACES, (int) xnumInterfaces);
}

// --- XML ---------------------------------------------------------------------------------------

bool XDanteDeviceID::XsaveXML (juce::OutputStream& out)
{
    return xsaveElement (out, XDeviceIDElements::XDEVICE_DANTE);
}

bool XDanteDeviceID::XsaveXMLAttributes (juce::OutputStream& out)
{
    // The base attributes come first; when they are refused, no Dante attribute is written.
    if (! XDeviceID::XsaveXMLAttributes (out))
        return false;

    // The chain stops at the first refused write, so after false the stream may hold part of the
    // attributes and the element is incomplete. Texts go through the escaping writer because they
    // may contain markup characters; decimal numbers cannot.
    if (! (A::XwriteAttribute (out, "DANTE_MANUFACTURER_ID", juce::String (xmanufacturerID))
           && A::XwriteAttribute (out, "DANTE_MODEL_ID", juce::String (xmodelID))
           && A::XwriteEscapedAttribute (out, "DANTE_VENDOR_NAME", xvendorName)
           && A::XwriteEscapedAttribute (out, "DANTE_PRODUCT_TYPE", xproductType)
           && A::XwriteEscapedAttribute (out, "DANTE_PRODUCT_VERSION", xproductVersion)
           && A::XwriteEscapedAttribute (out, "DANTE_MODEL_NAME", xdanteModelName)
           && A::XwriteEscapedAttribute (out, "DANTE_SW_VERSION", xsoftwareVersion)
           && A::XwriteEscapedAttribute (out, "DANTE_FW_VERSION", xfirmwareVersion)
           && A::XwriteAttribute (out, "DANTE_SRATE", juce::String (xsampleRate))
           && A::XwriteAttribute (out, "DANTE_ENC", juce::String (xencoding))
           && A::XwriteAttribute (out, "DANTE_CAP_MASK", juce::String (xcapabilityMask))))
        return false;

    // A clock flag is written only when set, so in this format a missing attribute stands for
    // false.
    if (xclockPreferredMaster && ! A::XwriteAttribute (out, "DANTE_CLOCK_PREFERRED_MASTER", "TRUE"))
        return false;
    if (xclockSlaveOnly && ! A::XwriteAttribute (out, "DANTE_CLOCK_SLAVE_ONLY", "TRUE"))
        return false;

    // The loader depends on DANTE_NUM_INTERFACE: without it, it ignores the interface attributes
    // written below.
    if (! (A::XwriteAttribute (out, "DANTE_NUM_IN", juce::String (xnumInputs))
           && A::XwriteAttribute (out, "DANTE_NUM_OUT", juce::String (xnumOutputs))
           && A::XwriteAttribute (out, "DANTE_NUM_INTERFACE", juce::String (xnumInterfaces))))
        return false;

    for (int n = 0; n < xinterfacesInUse(); ++n)
    {
        // The names are numbered from the zero-based slot, and the loader passes the same n, so
        // both sides must change together. The DHCP flag is written in either state, unlike the
        // clock flags above.
        const auto& i = xinterfaces[n];
        if (! (A::XwriteAttribute (out, A::XnumberedName ("DANTE_MAC_ADDRESS_", n).toRawUTF8(), A::XmacText (i.mac))
               && A::XwriteAttribute (out, A::XnumberedName ("DANTE_IP_ADDRESS_", n).toRawUTF8(), A::XipText (i.ip))
               && A::XwriteAttribute (out, A::XnumberedName ("DANTE_SUBNET_", n).toRawUTF8(), A::XipText (i.subnetMask))
               && A::XwriteAttribute (out, A::XnumberedName ("DANTE_GATEWAY_", n).toRawUTF8(), A::XipText (i.gateway))
               && A::XwriteAttribute (out, A::XnumberedName ("DANTE_DNS_", n).toRawUTF8(), A::XipText (i.dns))
               && A::XwriteAttribute (out, A::XnumberedName ("DANTE_DHCP_", n).toRawUTF8(), A::XflagText (i.dhcp))))
            return false;
    }

    return A::XwriteAttribute (out, "DANTE_AVAIL_SRATE", valuesText (xavailableSampleRates))
        && A::XwriteAttribute (out, "DANTE_AVAIL_ENC", valuesText (xavailableEncodings));
}

bool XDanteDeviceID::XloadXMLAttributes (const juce::XmlElement& element)
{
    // When the base part fails, the Dante fields are left untouched.
    if (! XDeviceID::XloadXMLAttributes (element))
        return false;

    // The reader's result is unsigned; the cast turns a number written with a minus sign back into
    // a negative one.
    xmanufacturerID = (juce::int64) A::XreadDecimal (element, "DANTE_MANUFACTURER_ID");
    xmodelID = (juce::int64) A::XreadDecimal (element, "DANTE_MODEL_ID");
    xsampleRate = (juce::int64) A::XreadDecimal (element, "DANTE_SRATE");
    xencoding = (juce::int64) A::XreadDecimal (element, "DANTE_ENC");

    xvendorName = element.getStringAttribute ("DANTE_VENDOR_NAME");
    xproductType = element.getStringAttribute ("DANTE_PRODUCT_TYPE");
    xproductVersion = element.getStringAttribute ("DANTE_PRODUCT_VERSION");
    xdanteModelName = element.getStringAttribute ("DANTE_MODEL_NAME");
    xsoftwareVersion = element.getStringAttribute ("DANTE_SW_VERSION");
    xfirmwareVersion = element.getStringAttribute ("DANTE_FW_VERSION");

    appendValues (element, "DANTE_AVAIL_SRATE", xavailableSampleRates);
    appendValues (element, "DANTE_AVAIL_ENC", xavailableEncodings);

    // Written unsigned, so every mask a record holds reads back as it was.
    xcapabilityMask = (juce::uint32) A::XreadDecimal (element, "DANTE_CAP_MASK");
    // Goes through 32 unsigned bits and then reinterprets them, so a stored -1 comes back as -1.
    xnumInputs = (juce::int32) (juce::uint32) A::XreadDecimal (element, "DANTE_NUM_IN");
    xnumOutputs = (juce::int32) (juce::uint32) A::XreadDecimal (element, "DANTE_NUM_OUT");
    xclockPreferredMaster = A::XreadTrueFlag (element, "DANTE_CLOCK_PREFERRED_MASTER");
    xclockSlaveOnly = A::XreadTrueFlag (element, "DANTE_CLOCK_SLAVE_ONLY");

    // A record without a count is valid and loads with no interfaces. The slots keep their earlier
    // contents, but with a count of 0 they are neither saved nor compared.
    if (! element.hasAttribute ("DANTE_NUM_INTERFACE"))
    {
        xnumInterfaces = 0;
        return true;
    }

    // The record has room for two interfaces: a stored count outside 0 to 2
    // is clamped, so nothing ever reads or writes a third.
    const auto count = (juce::int64) A::XreadDecimal (element, "DANTE_NUM_INTERFACE");
    // A bad count is only logged; the load goes on with the clamped value and still succeeds.
    if (count < 0 || count > XMAX_INTERFACES)
        XUtilityLog::XwriteLogString (XUtilityLog::XLOG_ERROR,
                                      "XDanteDeviceID->XloadXMLAttributes: Invalid interface count "
                                          + juce::String (count));
    // Clamping happens in 64 bits, before the narrowing cast: 4294967297 becomes 2, whereas
    // narrowing first would turn it into 1.
    xnumInterfaces = (juce::int32) juce::jlimit ((juce::int64) 0, (juce::int64) XMAX_INTERFACES, count);

    for (int n = 0; n < xnumInterfaces; ++n)
    {
        auto& i = xinterfaces[n];
        // The raw pointer to the numbered name is valid only while its String exists, so the name
        // is made inside the call and not kept in a pointer variable.
        A::XreadMAC (element, A::XnumberedName ("DANTE_MAC_ADDRESS_", n).toRawUTF8(), i.mac);
        A::XreadIPv4 (element, A::XnumberedName ("DANTE_IP_ADDRESS_", n).toRawUTF8(), i.ip);
        A::XreadIPv4 (element, A::XnumberedName ("DANTE_SUBNET_", n).toRawUTF8(), i.subnetMask);
        A::XreadIPv4 (element, A::XnumberedName ("DANTE_GATEWAY_", n).toRawUTF8(), i.gateway);
        A::XreadIPv4 (element, A::XnumberedName ("DANTE_DNS_", n).toRawUTF8(), i.dns);
        i.dhcp = A::XreadTrueFlag (element, A::XnumberedName ("DANTE_DHCP_", n).toRawUTF8());
    }

    return true;
}

// --- equality and copy ------------------------------------------------------------------------

bool XDanteDeviceID::XisEqual (const XDeviceID& other) const
{
    // An id of another class is unequal even if the base fields match. The cast also gives access
    // to the Dante fields of the other id.
    const auto* o = dynamic_cast<const XDanteDeviceID*> (&other);
    if (o == nullptr || ! XDeviceID::XisEqual (other))
        return false;

    // The lists of available sample rates and encodings take no part in equality.
    if (! (xnumInputs == o->xnumInputs
           && xnumOutputs == o->xnumOutputs
           && xnumInterfaces == o->xnumInterfaces
           && xvendorName == o->xvendorName
           && xproductType == o->xproductType
           && xproductVersion == o->xproductVersion
           && xdanteModelName == o->xdanteModelName
           && xsoftwareVersion == o->xsoftwareVersion
           && xfirmwareVersion == o->xfirmwareVersion
           && xsampleRate == o->xsampleRate
           && xencoding == o->xencoding
           && xcapabilityMask == o->xcapabilityMask
           && xclockPreferredMaster == o->xclockPreferredMaster
           && xclockSlaveOnly == o->xclockSlaveOnly))
        return false;

    // Both counts are known to be equal here, so this record's count serves for both. Leftover
    // data in a slot past the count cannot make two records differ.
    for (int n = 0; n < xinterfacesInUse(); ++n)
    {
        const auto& a = xinterfaces[n];
        const auto& b = o->xinterfaces[n];
        if (! (same (a.mac, b.mac) && same (a.ip, b.ip) && same (a.subnetMask, b.subnetMask)
               && same (a.gateway, b.gateway) && same (a.dns, b.dns) && a.dhcp == b.dhcp))
            return false;
    }

    return true;
}

void XDanteDeviceID::XcopyFrom (const XDeviceID& other, bool keepDesignState)
{
    // Runs for any kind of source: copying from an id that is not a Dante one updates the base
    // part and leaves the Dante fields as they were.
    XDeviceID::XcopyFrom (other, keepDesignState);

    const auto* o = dynamic_cast<const XDanteDeviceID*> (&other);
    if (o == nullptr || o == this)
        return;

    xvendorName = o->xvendorName;
    xproductType = o->xproductType;
    xproductVersion = o->xproductVersion;
    xdanteModelName = o->xdanteModelName;
    xsoftwareVersion = o->xsoftwareVersion;
    xfirmwareVersion = o->xfirmwareVersion;
    xnumInputs = o->xnumInputs;
    xnumOutputs = o->xnumOutputs;
    xnumInterfaces = o->xnumInterfaces;
    xsampleRate = o->xsampleRate;
    xavailableSampleRates = o->xavailableSampleRates;
    xencoding = o->xencoding;
    xavailableEncodings = o->xavailableEncodings;
    xcapabilityMask = o->xcapabilityMask;
    xclockPreferredMaster = o->xclockPreferredMaster;
    xclockSlaveOnly = o->xclockSlaveOnly;

    // Only the slots the source uses are copied; a later slot here keeps its old contents, which
    // an accessor asked for that slot still returns.
    for (int n = 0; n < o->xinterfacesInUse(); ++n)
        xinterfaces[n] = o->xinterfaces[n];
}

// --- per-interface accessors -------------------------------------------------------------------

const XDanteDeviceID::XInterface* XDanteDeviceID::xinterfaceFor (int interfaceNumber, const char* accessorName) const
{
    // Tests against the two slots that exist, not against xnumInterfaces: with a count of 1,
    // interface 1 is still answered from its slot and nothing is logged.
    if (interfaceNumber == 0 || interfaceNumber == 1)
        return &xinterfaces[interfaceNumber];

    // The accessor's name is passed in so that the log shows which public call got the bad number.
    XUtilityLog::XwriteLogString (XUtilityLog::XLOG_ERROR,
                                  "XDanteDeviceID->" + juce::String (accessorName)
                                      + ": Invalid interface Number " + juce::String (interfaceNumber));
    return nullptr;
}

// The pointer leads into this record: it must not outlive it, and the bytes behind it change with
// a later load or copy. Callers have to check for null, the answer for any number but 0 and 1. The
// address accessors below follow the same rule.
const juce::uint8* XDanteDeviceID::XgetDanteDeviceMac (int interfaceNumber) const
{
    const auto* i = xinterfaceFor (interfaceNumber, "XgetDanteDeviceMac");
    return i != nullptr ? i->mac : nullptr;
}

const juce::uint8* XDanteDeviceID::XgetDanteDeviceIP (int interfaceNumber) const
{
    const auto* i = xinterfaceFor (interfaceNumber, "XgetDanteDeviceIP");
    return i != nullptr ? i->ip : nullptr;
}

const juce::uint8* XDanteDeviceID::XgetDanteDeviceSubnetMask (int interfaceNumber) const
{
    const auto* i = xinterfaceFor (interfaceNumber, "XgetDanteDeviceSubnetMask");
    return i != nullptr ? i->subnetMask : nullptr;
}

const juce::uint8* XDanteDeviceID::XgetDanteDeviceGateway (int interfaceNumber) const
{
    const auto* i = xinterfaceFor (interfaceNumber, "XgetDanteDeviceGateway");
    return i != nullptr ? i->gateway : nullptr;
}

const juce::uint8* XDanteDeviceID::XgetDanteDeviceDNS (int interfaceNumber) const
{
    const auto* i = xinterfaceFor (interfaceNumber, "XgetDanteDeviceDNS");
    return i != nullptr ? i->dns : nullptr;
}

bool XDanteDeviceID::XgetDanteDeviceDHCP (int interfaceNumber) const
{
    const auto* i = xinterfaceFor (interfaceNumber, "XgetDanteDeviceDHCP");
    // False means either that DHCP is off or that the number was invalid; only the log entry tells
    // the two apart.
    return i != nullptr && i->dhcp;
}
