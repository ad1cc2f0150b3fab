#pragma once
#include "model/XNamedComponent.h"

class XDeviceID;
class XDeviceProxy;
class XPhysicalDeviceStatusListener;

// The model object of one device found on the network, one per device proxy.
// It holds no identity of its own: its name mirrors NAME of the proxy's
// identity record, and the id, model and online state are read through the
// proxy. Project devices map onto it by its 64-bit device id and follow it
// as status listeners; it tells them, last registered first, when it goes.
//
//     XPhysicalDevice device (proxy);     // proxy not owned, may be null
//     device.XobjectInitialize();         // name taken from the record
class XPhysicalDevice : public XNamedComponent
{
public:
    static constexpr int XOBJECT_ID = 320000;

    // The proxy is not owned and never replaced; its online flag is cached.
    explicit XPhysicalDevice (XDeviceProxy* proxy);
    // Tells every status listener (last to first), then forgets them.
    ~XPhysicalDevice() override;

    // The named component's initialisation, then the name of the identity record.
    void XobjectInitialize() override;
    // Refused with a log line: a physical device is never copied.
    void XobjectClone (XBaseObject* target, bool deep) override;

    virtual juce::String XgetManufacturerName() { return "Unknown"; }
    // The proxy's image key; "device_default_png" without proxy.
    virtual juce::String XgetDeviceImageName();
    // The Dante sampling rate; 0 while no Dante source is paired.
    virtual juce::int64 XgetDanteSamplingRate() { return 0; }
    juce::int64 XgetDanteSampleRate() { return XgetDanteSamplingRate(); }

    // Added unless null or present; removed at its first occurrence.
    void XaddStatusListener (XPhysicalDeviceStatusListener* listener);
    void XremoveStatusListener (XPhysicalDeviceStatusListener* listener);
    bool XhasStatusListener (XPhysicalDeviceStatusListener* listener) const { return xstatusListeners.contains (listener); }
    int XgetNumStatusListeners() const { return xstatusListeners.size(); }

    XDeviceProxy* XgetProxy() const { return xproxy; }
    // The proxy's identity record; null without proxy.
    XDeviceID* XgetDeviceIDRecord() const;
    // NAME of the identity record; empty without proxy or record.
    juce::String XgetDeviceName() const;
    // MODEL_NAME of the identity record; empty without proxy or record.
    juce::String XgetModelName() const;
    // The record's 64-bit id; 0 without proxy or record.
    juce::uint64 XgetDeviceID64() const;
    // The proxy's online flag; the cached flag without proxy.
    bool XisOnline() const;
    // The proxy's online flag; false without proxy.
    bool XisProxyOnline() const;

private:
    XDeviceProxy* xproxy = nullptr;   // not owned
    bool xonline = false;
    juce::Array<XPhysicalDeviceStatusListener*> xstatusListeners;
};
