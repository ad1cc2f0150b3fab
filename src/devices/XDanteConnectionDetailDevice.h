#pragma once
#include "devices/XDanteDevice.h"

// What the Dante setup screens and the Dante view tiles hear from the
// connection-detail device about one channel: the event code (0-6 receive
// side, 7-15 transmit side), the device and the Dante channel index. The
// changed value itself is read from the device.
class XDanteConnectionListener
{
public:
    virtual ~XDanteConnectionListener() = default;
    virtual void XdanteConnectionInputModifiedHandler (int eventCode, XBaseDevice* device, int channel) = 0;
    virtual void XdanteConnectionOutputModifiedHandler (int eventCode, XBaseDevice* device, int channel) = 0;
};

// The device's information was read again.
class XDanteDetailListener
{
public:
    virtual ~XDanteDetailListener() = default;
    virtual void XdanteDetailRefreshed() = 0;
};

// The Dante device the Dante setup screens and view tiles show and edit one
// device's channels and connections with (object type 702000, not editable).
// Its master card carries the counts as Dante detail points (configuration
// values 10 receive, 34 transmit). It passes the mapped device's channel
// notifications on to its connection listeners as event codes:
//
//   receive  info 0/4, mute 1/5, sampling rate 2, connection 3/6
//   transmit name 7/12, label 8/13, mute 9/14, sampling rate 10, enable 11/15
//
// (plain/variant), followed by the change message for info, name, label and
// transmit mute; the information refresh goes to its detail listeners, and a
// new device name becomes its NAME.
//
// Listener lists hold each listener once (null ignored), are walked from the
// last entry to the first, and a listener may add or remove entries during
// the walk: each listener in the list is called once, one removed before its
// turn not at all, one added during the walk not by it (XcallLastToFirst). The
// listeners are not owned; screens and tiles remove themselves before they go.
//
// Message thread only.
class XDanteConnectionDetailDevice : public XDanteDevice
{
public:
    explicit XDanteConnectionDetailDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XDanteConnectionDetailDevice() override;

    // Title empty, the Dante device's initialisation, then not editable.
    void XobjectInitialize() override;
    // The card-based clone, then the title (not the listener lists).
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The receive and transmit counts as Dante detail points; the interface count is ignored.
    void XsetDanteChannelCounts (int interfaceCount, int receiveCount, int transmitCount) override;

    void XaddDanteChannelListener (XDanteConnectionListener* listener);
    void XremoveDanteChannelListener (XDanteConnectionListener* listener);
    void XaddDanteDetailListener (XDanteDetailListener* listener);
    void XremoveDanteDetailListener (XDanteDetailListener* listener);

    // The tiles' label; not part of the XML form.
    const juce::String& XgetTitle() const { return xtitle; }
    void XsetTitle (const juce::String& title) { xtitle = title; }

    // --- Dante listener -------------------------------------------------------------------
    void XdanteDeviceInfoChanged (const juce::String& name, const juce::String& vendorName, const juce::String& modelName) override;
    void XdanteInformationRefreshed() override;
    void XdanteReceiveChannelInfoChanged (bool variant, int channel, const juce::String& text) override;
    void XdanteReceiveChannelMuteChanged (bool variant, int channel, bool muted) override;
    void XdanteReceiveChannelSamplingRateChanged (int channel, int rate) override;
    void XdanteReceiveChannelConnectionChanged (bool variant, int channel, const juce::String& connectionName) override;
    void XdanteTransmitChannelNameChanged (bool variant, int channel, const juce::String& name) override;
    void XdanteTransmitChannelLabelChanged (bool variant, int channel, const juce::String& label) override;
    void XdanteTransmitChannelMuteChanged (bool variant, int channel, bool muted) override;
    void XdanteTransmitChannelSamplingRateChanged (int channel, int rate) override;
    void XdanteTransmitChannelEnableChanged (bool variant, int channel, bool enabled) override;

private:
    // Every connection listener, last to first, gets the code on its input
    // or output handler; then the change message when asked.
    void xtellConnection (bool input, int eventCode, int channel, bool changeMessage);

    juce::Array<XDanteConnectionListener*> xconnectionListeners;
    juce::Array<XDanteDetailListener*> xdetailListeners;
    juce::String xtitle;
};
