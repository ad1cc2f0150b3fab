/*
 * Defines one constant kind record for each typed network-view point and registers the classes
 * with the object factory. The shared base reads the record through XgetKind, so most classes here
 * only return it. The network points add routing: for its own route a point looks up the project
 * device that owns it, and for its incoming route an input goes through its cable to the source.
 * Audio answers with texts, logic and control with a device id and ordinal. The connection-detail
 * point instead holds view state and notifies its listeners.
 */
#include "model/XSystemIOKinds.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"
#include "model/XProjectDeviceQuery.h"
#include "model/XSystemLinkKinds.h"

namespace
{
    using M = XSystemIO::XMarker;

    constexpr juce::uint32 kLocalDark = 0x2020A0, kLocalLight = 0x8F8FD1;
    constexpr juce::uint32 kNetworkDark = 0x202020, kNetworkLight = 0x787878;

    // The initialisers are positional, in the field order of XKind. The second value must equal
    // the DEF_ID of a saved cable, here 290002, or the load fails. The log text must keep the
    // class name before "::", where the base load cuts it for another message.
    const XSystemIO::XKind networkAudio { 2, 290002, "NA", "NA_LNK", true,
                                          "XSystemNetworkAudioIO::XloadXML: Error Adding OLD Link.", M::XBOX,
                                          kNetworkDark, kNetworkLight, nullptr };
    const XSystemIO::XKind networkLogic { 3, 290003, "NL", "NL_LNK", true,
                                          "XSystemNetworkLogicIO::XloadXML: Error Adding OLD Link.", M::XTRIANGLE,
                                          kNetworkDark, kNetworkLight, nullptr };
    const XSystemIO::XKind audio { 4, 290004, "SA", "SA_LNK", false, "XSystemAudioIO::XloadXML: Error Adding OLD Link.",
                                   M::XBOX, kLocalDark, kLocalLight, nullptr };
    const XSystemIO::XKind logic { 5, 290005, "SL", "SL_LNK", false, "XSystemLogicIO::XloadXML: Error Adding OLD Link.",
                                   M::XTRIANGLE, kLocalDark, kLocalLight, nullptr };
    const XSystemIO::XKind networkControl { 7, 290007, "NC", "NC_LNK", true,
                                            "XSystemNetworkControlIO::XloadXML: Error Adding OLD Link.", M::XTRIANGLE,
                                            kNetworkDark, kNetworkLight, nullptr };
    const XSystemIO::XKind control { 8, 290008, "SC", "SC_LNK", false, "XSystemControlIO::XloadXML: Error Adding OLD Link.",
                                     M::XCONTROL, kLocalDark, kLocalLight, nullptr };
    // Both colours are 0 because the picture marker does not use them.
    const XSystemIO::XKind ethernet { 9, 290009, "SE", "SE_LNK", false,
                                      "XSystemEthernetIO::XloadXML: Error Adding OLD Link.", M::XPICTURE, 0, 0,
                                      "NetworkInterface_png" };
    const XSystemIO::XKind rs232 { 10, 290010, "S232", "S232_LNK", false, "XSystemRS232IO::XloadXML: Error Adding OLD Link.",
                                   M::XPICTURE, 0, 0, "RS232_png" };
    const XSystemIO::XKind rs485 { 11, 290011, "S485", "S485_LNK", false, "XSystemRS485IO::XloadXML: Error Adding OLD Link.",
                                   M::XPICTURE, 0, 0, "RS485_png" };
    const XSystemIO::XKind pot { 12, 290012, "SPOT", "SPOT_LNK", false, "XSystemPotIO::XloadXML: Error Adding OLD Link.",
                                 M::XPICTURE, 0, 0, "Pot_png" };
    // DD is absent from the tag tables of XSystemIO, so XisNetworkViewKind is false for this kind
    // alone.
    const XSystemIO::XKind danteDetail { 13, 290013, "DD", "DD_LNK", false,
                                         "XSystemDanteConnectionDetailIO::XloadXML: Error Adding Link.", M::XNONE, 0, 0,
                                         nullptr };
    // Do not derive the cable id from the point type: type 20 goes with 290017, whereas the kinds
    // above use 290000 plus the type.
    const XSystemIO::XKind usb { 20, 290017, "SUSB", "SUSB_LNK", false, "XSystemUSBIO::XloadXML: Error Adding OLD Link.",
                                 M::XPICTURE, 0, 0, "Usb_png" };

    template <class T>
    bool registerPoint (XClassKey key)
    {
        return XObjectFactory::XregisterClass<T> (key);
    }

    // Runs during static initialisation. The && chain stops at the first registration that returns
    // false, leaving the later classes unregistered.
    const bool registeredSystemIOKinds = registerPoint<XSystemNetworkAudioIO> (XClassKey::XSystemNetworkAudioIO)
                            && registerPoint<XSystemNetworkLogicIO> (XClassKey::XSystemNetworkLogicIO)
                            && registerPoint<XSystemAudioIO> (XClassKey::XSystemAudioIO)
                            && registerPoint<XSystemLogicIO> (XClassKey::XSystemLogicIO)
                            && registerPoint<XSystemNetworkControlIO> (XClassKey::XSystemNetworkControlIO)
                            && registerPoint<XSystemControlIO> (XClassKey::XSystemControlIO)
                            && registerPoint<XSystemEthernetIO> (XClassKey::XSystemEthernetIO)
                            && registerPoint<XSystemRS232IO> (XClassKey::XSystemRS232IO)
                            && registerPoint<XSystemRS485IO> (XClassKey::XSystemRS485IO)
                            && registerPoint<XSystemPotIO> (XClassKey::XSystemPotIO)
                            && registerPoint<XSystemDanteConnectionDetailIO> (XClassKey::XSystemDanteConnectionDetailIO)
                            && registerPoint<XSystemUSBIO> (XClassKey::XSystemUSBIO);

    // The mapped device id of the point's owner, and its type ordinal, when
    // the owner is a project device; zeros otherwise.
    void routeSourceOf (const XIO& point, juce::uint64& deviceId, int& ordinal)
    {
        XProjectDeviceQuery::XMapping mapping;
        if (XProjectDeviceQuery::XqueryProjectDevice (point.XgetParent(), mapping))
        {
            deviceId = mapping.deviceId;
            ordinal = point.XgetTypeOrdinal();
            return;
        }
        deviceId = 0;
        ordinal = 0;
    }

    template <class Link>
    void incomingRouteSourceOf (const XIO& point, juce::uint64& deviceId, int& ordinal)
    {
        // Cleared first so that the early exits leave 0 and 0: an output or in-out point, an
        // unconnected input, or a cable of another class than Link.
        deviceId = 0;
        ordinal = 0;
        if (point.XgetDirection() != XIO::XINPUT)
            return;
        if (auto* link = dynamic_cast<const Link*> (point.XgetInputLink()))
            link->XgetRouteSource (deviceId, ordinal);
    }
}

// These functions tie each class to its record. The records have static lifetime, so the pointer
// stays valid and is not the caller's to delete.
const XSystemIO::XKind* XSystemAudioIO::XgetKind() const { return &audio; }
const XSystemIO::XKind* XSystemLogicIO::XgetKind() const { return &logic; }
const XSystemIO::XKind* XSystemControlIO::XgetKind() const { return &control; }
const XSystemIO::XKind* XSystemEthernetIO::XgetKind() const { return &ethernet; }
const XSystemIO::XKind* XSystemRS232IO::XgetKind() const { return &rs232; }
const XSystemIO::XKind* XSystemRS485IO::XgetKind() const { return &rs485; }
const XSystemIO::XKind* XSystemPotIO::XgetKind() const { return &pot; }
const XSystemIO::XKind* XSystemUSBIO::XgetKind() const { return &usb; }
const XSystemIO::XKind* XSystemNetworkAudioIO::XgetKind() const { return &networkAudio; }
const XSystemIO::XKind* XSystemNetworkLogicIO::XgetKind() const { return &networkLogic; }
const XSystemIO::XKind* XSystemNetworkControlIO::XgetKind() const { return &networkControl; }
const XSystemIO::XKind* XSystemDanteConnectionDetailIO::XgetKind() const { return &danteDetail; }

// --- network audio ---------------------------------------------------------------------------

void XSystemNetworkAudioIO::XobjectInitialize()
{
    xdanteIndex = 0;
    XSystemIO::XobjectInitialize();
}

bool XSystemNetworkAudioIO::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XSystemIO::XloadXMLAttribute (element))
        return false;
    xdanteIndex = XModelXml::XreadInt (element, "DANTE_IDX", 0);
    return true;
}

bool XSystemNetworkAudioIO::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XSystemIO::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    // Leaving out 0 loses nothing, because the load reads a missing DANTE_IDX as 0; an index of 3
    // is written and read back as 3.
    return xdanteIndex == 0 || XModelXml::XwriteAttribute (out, "DANTE_IDX", xdanteIndex);
}

bool XSystemNetworkAudioIO::XsetDanteIndex (int index)
{
    xdanteIndex = index;
    return true;
}

void XSystemNetworkAudioIO::XgetRouteTexts (juce::String& deviceName, juce::String& channelLabel) const
{
    XProjectDeviceQuery::XMapping mapping;
    if (! XProjectDeviceQuery::XqueryProjectDevice (XgetParent(), mapping))
    {
        // The texts are cleared rather than left alone, so a caller that reuses its strings does
        // not keep those of an earlier point.
        deviceName.clear();
        channelLabel.clear();
        return;
    }
    deviceName = mapping.deviceName;
    channelLabel = XgetDisplayLabel();
}

void XSystemNetworkAudioIO::XgetIncomingRouteTexts (juce::String& deviceName, juce::String& channelLabel) const
{
    deviceName.clear();
    channelLabel.clear();
    if (xdirection != XINPUT)
        return;
    // The cable supplies the texts of its source, so they describe the sending channel and not
    // this one. No cable, or one of another class, leaves both empty.
    if (auto* link = dynamic_cast<const XSystemNetworkAudioLink*> (xinputLink))
        link->XgetSourceRouteTexts (deviceName, channelLabel);
}

// --- network logic and control ------------------------------------------------------------------

void XSystemNetworkLogicIO::XgetRouteSource (juce::uint64& deviceId, int& ordinal) const
{
    routeSourceOf (*this, deviceId, ordinal);
}

void XSystemNetworkLogicIO::XgetIncomingRouteSource (juce::uint64& deviceId, int& ordinal) const
{
    // The template argument names the one cable class that is followed; network control points
    // pass their own in the same way.
    incomingRouteSourceOf<XSystemNetworkLogicLink> (*this, deviceId, ordinal);
}

void XSystemNetworkControlIO::XgetRouteSource (juce::uint64& deviceId, int& ordinal) const
{
    routeSourceOf (*this, deviceId, ordinal);
}

void XSystemNetworkControlIO::XgetIncomingRouteSource (juce::uint64& deviceId, int& ordinal) const
{
    incomingRouteSourceOf<XSystemNetworkControlLink> (*this, deviceId, ordinal);
}

// --- connection detail ----------------------------------------------------------------------------

void XSystemDanteConnectionDetailIO::XobjectInitialize()
{
    // The state is reset before the base initialisation, while the non-editable flag is set after
    // it so that the flag stands whatever the base does.
    xspare = 0;
    xmarked = false;
    xindex = -1;
    XSystemIO::XobjectInitialize();
    XsetNonEditable (true);
}

// The base clone is not called, so the target keeps the state it had. Nothing is returned, so only
// the log shows that no copy was made.
void XSystemDanteConnectionDetailIO::XobjectClone (XBaseObject*, bool)
{
    XUtility::XwriteLog (XUtility::XLOG_ERROR,
                         "XSystemDanteConnectionDetailIO::XobjectClone: Does NOT support object clone for Dante Connection Detail IO!");
}

void XSystemDanteConnectionDetailIO::XsetMarked (bool marked)
{
    if (marked == xmarked)
        return;
    xmarked = marked;
    XsendChangeMessage();
}

void XSystemDanteConnectionDetailIO::XsetIndex (int index)
{
    // There is no equality check as in XsetMarked: setting index 4 twice posts two messages, and
    // XclearIndex posts one even when the index is already -1.
    xindex = index;
    XsendChangeMessage();
}

// The point stores no detail text itself, so a listener that registers late does not receive what
// was appended earlier.
void XSystemDanteConnectionDetailIO::XclearDetailText()
{
    xcallListeners ([] (XIOListener& listener) { listener.XIOClearDetailTextHandler(); });
}

void XSystemDanteConnectionDetailIO::XappendDetailText (const juce::String& text)
{
    // The lambda refers to the caller's string instead of copying it, so the listeners have to be
    // called before this method returns.
    xcallListeners ([&text] (XIOListener& listener) { listener.XIOAppendDetailTextHandler (text); });
}
