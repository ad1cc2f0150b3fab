#pragma once
#include "devices/XPhysicalDevice.h"
#include "net/XBernowFirmware.h"
#include "net/XBernowNetworkConfig.h"

class XDorvanDeviceDefinition;
class XDorvanFirmware;
class XDorvanRecoveryFirmware;
class XHalvorinDeviceProxy;

// A device of one of the maker's two families (object type 320001; the
// older family's devices and, through XDorvanPhysicalDevice, the current
// family's). Its proxy is an XHalvorinDeviceProxy, the base of every proxy of
// both families. It adds the manufacturer and image of the device definition,
// the audio-network addresses read through the device itself when no Dante
// proxy is paired, the USB upgrade notifications ("l", "m", "n") and four
// operations that start a firmware transfer: a firmware upgrade, a network
// recovery, a USB recovery and a remote device information query.
//
// Those operations run on the message thread and only start the work: they
// load and check a firmware image, make it the current image and queue it on
// the proxy (remote command 23, or 24 for a USB recovery, the image its only
// argument). The queued command holds a reference of its own, so a later
// attempt (which replaces the current image) or the device's deletion never
// frees an image a worker still sends. True means queued; on false the error
// text holds the reason for the user (a row of the message table, or what
// the image wrote).
class XHalvorinPhysicalDevice : public XPhysicalDevice
{
public:
    static constexpr int XWIDTH = 250;
    static constexpr int XHEIGHT = 120;
    static constexpr int XNETWORK_VIEW_ID = 410001;

    explicit XHalvorinPhysicalDevice (XDeviceProxy* proxy);
    // Drops the network configuration and the current image (a command still
    // queued keeps its own reference), then the base destruction.
    ~XHalvorinPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
    // MANUFACTURER of the device definition; "Unknown" without one.
    juce::String XgetManufacturerName() override;
    // With a proxy its image key; without, IMAGE of the component's own
    // current-family definition, else "device_default_png".
    juce::String XgetDeviceImageName() override;
    // With a paired Dante proxy its value for the interface (it answers the
    // default for a number other than 0 and 1); without, the proxy's own
    // audio-network interface 1, whatever the number.
    const juce::uint8* XgetDanteDeviceIp (int interfaceNumber) override;
    const juce::uint8* XgetDanteDeviceSubnetMask (int interfaceNumber) override;
    const juce::uint8* XgetDanteDeviceGateway (int interfaceNumber) override;
    bool XgetDanteDeviceDHCP (int interfaceNumber) override;

    // False here (the current family asks a device reached over a WAN).
    virtual bool XrequestWanDeviceInfo();
    // Loads the file as an older-family image (kind 1 also checked against
    // BOOT_ID) and queues command 23. Offline: message 210.
    virtual bool XupgradeFirmware (int kind, int option, const juce::String& file, juce::String& error);
    // Message 327: the older family has no network recovery.
    virtual bool XstartNetworkRecovery (int kind, const juce::String& file, juce::String& error);
    // Kinds 0 and 1: loads the file, checks it (kind 1 as a recovery image
    // whose trailer then carries the device's BOOT_ID), stores the target
    // path and queues command 24. No online check.
    virtual bool XstartUSBRecovery (int kind, const juce::String& targetPath, const juce::String& file,
                                    juce::String& error);

    // The user's cancel of a running USB upgrade: when the family proxy's
    // USB load is busy, asks it to stop (it ends at its next poll): true;
    // otherwise false.
    bool XsetProxyStopRequest();

    // The USB upgrade messages of a family proxy: "l" progress (false,
    // false), "m" completed (true, false), "n" failed (false, true) to
    // XphysicalDeviceUSBUpgradeStatus, then a change message.
    void actionListenerCallback (const juce::String& message) override;

    // The proxy's device definition when the proxy is of the family; null otherwise.
    XDorvanDeviceDefinition* XgetDeviceDefinition() const;
    // BOOT_ID of the definition; 0 without one.
    juce::uint16 XgetDefinitionBootID() const;

    // The image of the last attempt; null when there is none.
    XBernowFirmware* XgetCurrentFirmware() const { return xfirmware.get(); }
    XBernowNetworkConfig* XgetNetworkConfig() const { return xnetworkConfig.get(); }

protected:
    XHalvorinDeviceProxy* xgetFamilyProxy() const;

    // The images an attempt creates; tests replace them to read files short.
    virtual XBernowFirmware* xcreateBernowFirmware();
    virtual XDorvanFirmware* xcreateDorvanFirmware();
    virtual XDorvanRecoveryFirmware* xcreateRecoveryFirmware (int subtype);

    // Makes the image current (dropping the device's reference to the old one).
    void xsetCurrentFirmware (XBernowFirmware* image) { xfirmware = image; }
    void xdropCurrentFirmware() { xfirmware = nullptr; }
    // Queues the current image with the command (mode 0, the image its one
    // argument). Refused: message 214 in the error, the image stays current.
    bool xqueueCurrentFirmware (int command, juce::String& error);

    XBernowNetworkConfig::Ptr xnetworkConfig;

private:
    XBernowFirmware::Ptr xfirmware;
};
