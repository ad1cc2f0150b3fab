#pragma once
#include "devices/XPhysicalDevice.h"
#include "net/XBernowFirmware.h"
#include "net/XBernowNetworkConfig.h"

class XDeviceCapabilities;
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

    // --- remote operations (XHalvorinPhysicalDeviceRemote.cpp) ----------------------------------
    // Each queues its numbered command with its arguments, in order, on the
    // family proxy's workers: true once queued. Without a proxy of the family
    // nothing is queued and the answer is false; a proxy that gets no worker
    // logs it and answers false.
    bool XrunRemoteCommand0();
    bool XsendCommand1 (const juce::String& text);
    bool XsendCommand2 (bool on);
    bool XsendCommand3 (bool on);
    bool XsendCommand4 (const juce::String& text);
    bool XrunRemoteCommand9();
    bool XrunRemoteCommand10();
    bool XsendCommand11 (const juce::String& text);
    bool XrunRemoteCommand12();
    bool XrunRemoteCommand16();
    bool XrunRemoteCommand25();
    // Command 25 with the reboot after it, both in one queued job: the reboot
    // is sent only once the clock was set.
    bool XrunRemoteCommand25ThenReboot();
    // The four address bytes as one 32-bit integer, the first byte most
    // significant; 0 for a null address.
    bool XsendCommand26 (const juce::uint8* address);
    bool XsendCommand27 (bool flag, const juce::String& text);

    // Command 5 with a new network configuration record, which becomes the
    // device's: the control interface as the proxy reports it (DNS zero),
    // the audio-network interfaces 0 and 1 from the arguments (four bytes
    // each; null reads as zeros). Without a proxy of the family: false and
    // the record stays as it was.
    bool XsetNetworkConfig (const juce::uint8* ip0, const juce::uint8* mask0, const juce::uint8* gateway0, bool dhcp0,
                            const juce::uint8* ip1, const juce::uint8* mask1, const juce::uint8* gateway1, bool dhcp1);
    // Command 5 with a new record (the device's even without a proxy): the
    // control interface from the arguments, the audio-network interfaces
    // below the paired Dante proxy's interface count (at most 0 and 1) as it
    // reports them, the others zero. False without a proxy of the family.
    bool XsetControlNetworkConfig (const juce::uint8* ip, const juce::uint8* mask, const juce::uint8* gateway, bool dhcp,
                                   const juce::uint8* dns);

    // The proxy's online flag cleared: true when there was a family proxy.
    bool XsetProxyOffline();
    // Whether the family proxy runs an operation the user may stop (a USB upgrade).
    bool XisProxyOperationRunning();
    // The user's cancel of a running USB upgrade: when the family proxy's
    // USB load is busy, asks it to stop (it ends at its next poll): true;
    // otherwise false.
    bool XsetProxyStopRequest();
    // Hands the password to the proxy (kept as LOCAL_PASS while the console
    // runs; accepted with the force flag, without a device password, or when
    // it matches), then has the physical device manager rewrite the devices
    // list, also without proxy (the list holds no password). The proxy's
    // answer; false without proxy.
    bool XupdateProxyAndSaveDeviceList (const juce::String& password, bool force);
    // The device password (PASSWORD0); empty without a family proxy.
    juce::String XgetDevicePassword();
    bool XhasDevicePassword();
    // The device password is empty or equals the local one.
    bool XisDeviceUnlocked();

    // --- readers (default in brackets: without a family proxy, record or definition) -----------
    // From the record's flags word: 0 when bit 3 is set (older major
    // firmware), else 1 when bit 2 is set (older minor), else 2; 2 also when
    // the proxy holds no record [0].
    int XgetDeviceMode();
    // FWTYPE of the definition [0].
    int XgetFirmwareTypeCode();
    // DANTE of the definition; for a current-family record also
    // DANTE_OPTION_AVAILABLE and a card in CARD_DANTE [false].
    bool XhasDanteInterface();
    bool XisUpgrading();
    bool XisClockCheckSupported();
    // BRELT_RECOVERY of both the definition and the current-family record [false].
    bool XisFeatureEnabled();
    bool XisIOFirmwareUpgradeSupported();
    bool XisFPFirmwareUpgradeSupported();
    bool XisFirmwareUpgradeSupported();
    bool XisMuteSupported();
    bool XisFlashSupported();
    bool XisClearDataSupported();
    bool XisSetNetSupported();
    bool XisNetTestSupported();
    bool XisSetPasswordSupported();
    bool XisRemoteResetSupported();
    juce::String XgetTimeZone();
    bool XisNTPEnabled();
    // The DNS server address, four bytes [null].
    const juce::uint8* XgetProxyNetworkSetting();
    // The text id of the UDP test's state (command 10) and of the other
    // network test's (command 9): states 0, 1, 2, 3 give 56, 60, 57, 58 [59].
    int XgetUDPTestStateTextID();
    int XgetNetworkTestStateTextID();
    // Copies of what the proxy keeps [zeros, empty, null and zeros].
    void XgetProxyValuePair (juce::int32& first, juce::int32& second);
    void XgetProxyText (juce::String& text);
    void XgetProxyDataBlock (const void*& data, juce::int32& length, juce::int32& tag);

    // --- XProjectPhysicalDeviceInterface --------------------------------------------------------
    int XgetFirmwareMode() override { return XgetDeviceMode(); }
    bool XisPasswordProtected() override { return XhasDevicePassword(); }
    bool XisLoggedIn() override { return XisDeviceUnlocked(); }

    // The USB upgrade messages of a family proxy: "l" progress (false,
    // false), "m" completed (true, false), "n" failed (false, true) to
    // XphysicalDeviceUSBUpgradeStatus, then a change message.
    void actionListenerCallback (const juce::String& message) override;

    // The proxy's device definition when the proxy is of the family; null otherwise.
    XDorvanDeviceDefinition* XgetDeviceDefinition() const;
    // BOOT_ID of the definition; 0 without one.
    juce::uint16 XgetBootID() const;
    // The definition's flags, false without one (XDeviceCapabilities).
    bool xdefinitionFlag (bool (XDeviceCapabilities::*flag)() const) const;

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
