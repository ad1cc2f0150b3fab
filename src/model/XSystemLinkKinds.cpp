/*
 * Registers the typed cables with the object factory during static initialisation and holds what
 * four of them add to the plain cable. The network audio, logic and control cables store no origin
 * of their own: each call asks the cable's source point and passes its answer on. The
 * connection-detail cable carries a flag that is reset on initialisation and announced by a
 * message when set.
 */
#include "model/XSystemLinkKinds.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XSystemIOKinds.h"

namespace
{
    template <class T>
    bool registerLink (XClassKey key)
    {
        return XObjectFactory::XregisterClass<T> (key);
    }

    // The && chain stops at the first registration that returns false, which leaves the kinds
    // after it unregistered.
    const bool registeredSystemLinkKinds = registerLink<XSystemNetworkAudioLink> (XClassKey::XSystemNetworkAudioLink)
                            && registerLink<XSystemNetworkLogicLink> (XClassKey::XSystemNetworkLogicLink)
                            && registerLink<XSystemAudioLink> (XClassKey::XSystemAudioLink)
                            && registerLink<XSystemLogicLink> (XClassKey::XSystemLogicLink)
                            && registerLink<XSystemNetworkControlLink> (XClassKey::XSystemNetworkControlLink)
                            && registerLink<XSystemControlLink> (XClassKey::XSystemControlLink)
                            && registerLink<XSystemEthernetLink> (XClassKey::XSystemEthernetLink)
                            && registerLink<XSystemRS232Link> (XClassKey::XSystemRS232Link)
                            && registerLink<XSystemRS485Link> (XClassKey::XSystemRS485Link)
                            && registerLink<XSystemPotLink> (XClassKey::XSystemPotLink)
                            && registerLink<XSystemDanteConnectionDetailLink> (XClassKey::XSystemDanteConnectionDetailLink)
                            && registerLink<XSystemUSBLink> (XClassKey::XSystemUSBLink);
}

void XSystemNetworkAudioLink::XgetSourceRouteTexts (juce::String& deviceName, juce::String& channelLabel) const
{
    // The cast gives null both for a missing source point and for a point of another kind, so both
    // end in the empty texts below.
    if (auto* source = dynamic_cast<const XSystemNetworkAudioIO*> (XgetSourcePoint()))
    {
        source->XgetRouteTexts (deviceName, channelLabel);
        return;
    }
    deviceName.clear();
    channelLabel.clear();
}

void XSystemNetworkLogicLink::XgetRouteSource (juce::uint64& deviceId, int& ordinal) const
{
    if (auto* source = dynamic_cast<const XSystemNetworkLogicIO*> (XgetSourcePoint()))
    {
        source->XgetRouteSource (deviceId, ordinal);
        return;
    }
    // Written even without a source, so that the caller never goes on with values from an earlier
    // call.
    deviceId = 0;
    ordinal = 0;
}

void XSystemNetworkControlLink::XgetRouteSource (juce::uint64& deviceId, int& ordinal) const
{
    if (auto* source = dynamic_cast<const XSystemNetworkControlIO*> (XgetSourcePoint()))
    {
        source->XgetRouteSource (deviceId, ordinal);
        return;
    }
    deviceId = 0;
    ordinal = 0;
}

void XSystemDanteConnectionDetailLink::XobjectInitialize()
{
    XSystemLink::XobjectInitialize();
    xdetailFlag = 0;
    // Comes after the cable's initialisation, which therefore cannot overwrite it.
    XsetNonEditable (true);
}

void XSystemDanteConnectionDetailLink::XobjectClone (XBaseObject*, bool)
{
    XUtility::XwriteLog (XUtility::XLOG_ERROR,
                         "XSystemDanteConnectionDetailLink::XobjectClone: Does NOT support object clone for Dante Connection Detail Link!");
}

void XSystemDanteConnectionDetailLink::XsetDetailFlag()
{
    // Set before the message goes out, so a listener that reads the flag already sees 1.
    xdetailFlag = 1;
    XsendChangeMessage();
}
