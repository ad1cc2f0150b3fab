#pragma once
#include "core/object/XBaseObject.h"
#include <atomic>
#include <memory>

class XDeviceID;

// The online counterpart of one device found on the network: it owns the
// device's identity record (the id, name, model and addresses the device
// reports) and knows whether the device is online. Its family's proxy
// manager makes it through the object factory with the identity record as
// creator and owns it; a physical device (devices/XPhysicalDevice) reads it.
//
// Listeners follow its changes through the change and action broadcasters.
// The online flag may be set from a network thread and read on the message
// thread; the identity record is replaced only on the message thread.
class XDeviceProxy : public XBaseObject,
                     public juce::ChangeBroadcaster,
                     public juce::ActionBroadcaster
{
public:
    // Takes ownership of the record (may be null).
    explicit XDeviceProxy (XDeviceID* identity);
    ~XDeviceProxy() override;

    // Clears the online flag.
    void XobjectInitialize() override;

    // Stores the flag; true only when it changed.
    virtual bool XsetOnlineFlag (bool online);
    // MODEL_NAME of the identity record; empty without one.
    virtual juce::String XgetDeviceModelName() const;
    // The image resource key of the device's tile.
    virtual juce::String XgetDeviceImageKey() const { return "device_default_png"; }

    bool XisOnline() const { return xonline.load(); }
    // The identity record; null when the proxy was made without one.
    XDeviceID* XgetDeviceID() const { return xidentity.get(); }

private:
    std::atomic<bool> xonline { false };
    std::unique_ptr<XDeviceID> xidentity;
};
