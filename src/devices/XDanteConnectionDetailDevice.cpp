/*
 * Turns a Dante device's channel notifications into numbered events for listeners. Each receive or
 * transmit handler picks a code from the kind of change and its variant flag, and xtellConnection
 * delivers it and sends the change message where asked. The handlers do not pass on the new value
 * they are given. The channel counts take a separate path and become points on the master card.
 */
#include "devices/XDanteConnectionDetailDevice.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XListenerWalk.h"
#include "core/util/XUtility.h"
#include "devices/XPhysicalDevice.h"

namespace
{
    // The initialiser is run for its side effect, registering the class under its key. The
    // constructor mentions the constant so that it does not count as unused.
    const bool registeredDanteConnectionDetailDevice = XObjectFactory::XregisterClassWithCreator<XDanteConnectionDetailDevice, XPhysicalDevice> (
        XClassKey::XDanteConnectionDetailDevice);

    // The card type index of Dante detail points.
    constexpr size_t kDanteDetailType = 10;

    template <class Listener>
    void addOnce (juce::Array<Listener*>& list, Listener* listener)
    {
        if (listener != nullptr)
            list.addIfNotAlreadyThere (listener);
    }
}

XDanteConnectionDetailDevice::XDanteConnectionDetailDevice (XPhysicalDevice* physicalDevice) : XDanteDevice (physicalDevice)
{
    juce::ignoreUnused (registeredDanteConnectionDetailDevice);
}

XDanteConnectionDetailDevice::~XDanteConnectionDetailDevice() = default;

void XDanteConnectionDetailDevice::XobjectInitialize()
{
    xtitle = {};
    XDanteDevice::XobjectInitialize();
    // Last, so that nothing the base initialisation sets about editing can override it.
    XsetNonEditable (true);
}

void XDanteConnectionDetailDevice::XobjectClone (XBaseObject* target, bool deep)
{
    XDanteDevice::XobjectClone (target, deep);
    // The base clone has already run here, so a null target or one of another class is logged and
    // only the title is left uncopied.
    auto* other = dynamic_cast<XDanteConnectionDetailDevice*> (target);
    if (other == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDanteConnectionDetailDevice::XobjectClone: Invalid object type!");
        return;
    }
    other->xtitle = xtitle;
}

void XDanteConnectionDetailDevice::XsetDanteChannelCounts (int interfaceCount, int receiveCount, int transmitCount)
{
    // The inherited count notification passes -1 for the interfaces, which the base version
    // resolves through the physical device. This card has no network points, so the value is not
    // needed.
    juce::ignoreUnused (interfaceCount);
    // The braces zero every count, so other card types get no points. With 64 receive and 32
    // transmit channels, inputs[10] is 64 and outputs[10] is 32; the output table starts at 24,
    // which makes that configuration value 34.
    XDeviceIOCard::XCounts inputs {}, inOuts {}, outputs {};
    inputs[kDanteDetailType] = receiveCount;
    outputs[kDanteDetailType] = transmitCount;
    XsetCustomMasterCardConfig (inputs, inOuts, outputs);
}

void XDanteConnectionDetailDevice::XaddDanteChannelListener (XDanteConnectionListener* listener)
{
    addOnce (xconnectionListeners, listener);
}

void XDanteConnectionDetailDevice::XremoveDanteChannelListener (XDanteConnectionListener* listener)
{
    xconnectionListeners.removeFirstMatchingValue (listener);
}

void XDanteConnectionDetailDevice::XaddDanteDetailListener (XDanteDetailListener* listener)
{
    addOnce (xdetailListeners, listener);
}

void XDanteConnectionDetailDevice::XremoveDanteDetailListener (XDanteDetailListener* listener)
{
    xdetailListeners.removeFirstMatchingValue (listener);
}

void XDanteConnectionDetailDevice::xtellConnection (bool input, int eventCode, int channel, bool changeMessage)
{
    auto* device = static_cast<XBaseDevice*> (this);
    XcallLastToFirst (xconnectionListeners, [=] (XDanteConnectionListener* listener) {
        if (input)
            listener->XdanteConnectionInputModifiedHandler (eventCode, device, channel);
        else
            listener->XdanteConnectionOutputModifiedHandler (eventCode, device, channel);
    });
    // Sent after the walk, so the listeners have handled the specific code before the general
    // change message goes out.
    if (changeMessage)
        XsendChangeMessage();
}

// --- Dante listener ---------------------------------------------------------------------------------------

void XDanteConnectionDetailDevice::XdanteDeviceInfoChanged (const juce::String& name, const juce::String& vendorName,
                                                            const juce::String& modelName)
{
    juce::ignoreUnused (vendorName, modelName);
    XsetName (name);
    XsendChangeMessage();
}

void XDanteConnectionDetailDevice::XdanteInformationRefreshed()
{
    XcallLastToFirst (xdetailListeners, [] (XDanteDetailListener* listener) { listener->XdanteDetailRefreshed(); });
}

void XDanteConnectionDetailDevice::XdanteReceiveChannelInfoChanged (bool variant, int channel, const juce::String&)
{
    xtellConnection (true, variant ? 4 : 0, channel, true);
}

void XDanteConnectionDetailDevice::XdanteReceiveChannelMuteChanged (bool variant, int channel, bool)
{
    // No change message here, unlike transmit mute, so whoever follows only the change message
    // does not hear of a receive mute.
    xtellConnection (true, variant ? 5 : 1, channel, false);
}

void XDanteConnectionDetailDevice::XdanteReceiveChannelSamplingRateChanged (int channel, int)
{
    // The sampling rate comes without a variant flag, so one code covers it.
    xtellConnection (true, 2, channel, false);
}

void XDanteConnectionDetailDevice::XdanteReceiveChannelConnectionChanged (bool variant, int channel, const juce::String&)
{
    xtellConnection (true, variant ? 6 : 3, channel, false);
}

void XDanteConnectionDetailDevice::XdanteTransmitChannelNameChanged (bool variant, int channel, const juce::String&)
{
    xtellConnection (false, variant ? 12 : 7, channel, true);
}

void XDanteConnectionDetailDevice::XdanteTransmitChannelLabelChanged (bool variant, int channel, const juce::String&)
{
    xtellConnection (false, variant ? 13 : 8, channel, true);
}

void XDanteConnectionDetailDevice::XdanteTransmitChannelMuteChanged (bool variant, int channel, bool)
{
    xtellConnection (false, variant ? 14 : 9, channel, true);
}

void XDanteConnectionDetailDevice::XdanteTransmitChannelSamplingRateChanged (int channel, int)
{
    xtellConnection (false, 10, channel, false);
}

void XDanteConnectionDetailDevice::XdanteTransmitChannelEnableChanged (bool variant, int channel, bool)
{
    // The distance from plain to variant code is not constant: 4 here (11 to 15), 5 for a transmit
    // name (7 to 12) and 3 for a receive connection (3 to 6). A new event therefore needs both
    // codes spelled out.
    xtellConnection (false, variant ? 15 : 11, channel, false);
}
