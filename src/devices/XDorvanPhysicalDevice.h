#pragma once
#include "devices/XHalvorinPhysicalDevice.h"

class XDorvanDeviceID;
class XDorvanDeviceProxy;

// The common base of the current family's physical devices (never made by
// the manager itself; no object type of its own). Its proxy is an
// XDorvanDeviceProxy. It replaces the firmware operations: a plain
// current-family upgrade, the network recovery (current-family and Brelt
// module images, checked against the definition's BOOT_ID), the USB recovery
// and the device information query of a device reached over a WAN.
class XDorvanPhysicalDevice : public XHalvorinPhysicalDevice
{
public:
    explicit XDorvanPhysicalDevice (XDeviceProxy* proxy);
    ~XDorvanPhysicalDevice() override;

    // Remote devices only: queues command 39 and answers true (also when the
    // proxy had no worker; it logs that).
    bool XrequestWanDeviceInfo() override;
    // A current-family image (kind 4 also checked against BOOT_ID), queued
    // with command 23. Offline: message 210.
    bool XupgradeFirmware (int kind, int option, const juce::String& file, juce::String& error) override;
    // Kinds 4 and 5 whose file carries the definition's BOOT_ID (else message
    // 301): the recovery image is loaded, its network upload prepared and
    // queued with command 23. A failed load or preparation: message 214.
    bool XstartNetworkRecovery (int kind, const juce::String& file, juce::String& error) override;
    // A recovery image made with the kind, loaded, its hardware code checked
    // against BOOT_ID (kinds 4, 5 and 9-13 skip the check: message 213 with
    // "expected->actual"), the target path stored and queued with command 24.
    bool XstartUSBRecovery (int kind, const juce::String& targetPath, const juce::String& file,
                            juce::String& error) override;

    // --- remote operations (XDorvanPhysicalDeviceRemote.cpp) ------------------------------------
    // Command 43 with the text on the current-family proxy; false without one.
    bool XsendCommand43 (const juce::String& text);
    // SetStr "/Dev/FirmwareRun" "8" through the current family's service,
    // without waiting for a reply: whether it was sent (false without a
    // current-family proxy and record).
    bool XsendFirmwareRunCommand();

    // Readers (default in brackets: without a current-family proxy, record or definition).
    // CARD_DANTE [0].
    int XgetDanteCardID();
    // CARD_n of slots 0 to 23 [0, also for any other index].
    int XgetSlotCardID (int slotIndex);
    int XgetIOCardMax();
    bool XisDanteOptionAvailable();
    bool XisIOCardConfigurable();
    bool XisInstallOnly();
    // The flag the proxy keeps of the device's runtime log file [false].
    bool XgetProxyFileFlag();

    // Whether the cards a project plans (by slot, and the planned audio-network
    // card) may replace those the device reports: a planned card differing
    // from an installed one must be listed in AFFELIATES of the installed
    // card's definition (an installed card without definition takes
    // anything); only slots 0 to 23 count. Missing data count as no card.
    bool XcheckCardCompatibility (const juce::Array<int>& plannedCardIDs, int plannedDanteCardID);
    // Whether the device's cards are known: a current-family proxy holding a
    // current-family identity record (where the cards are reported).
    bool XhasCardInformation() const;

protected:
    XDorvanDeviceProxy* xgetDorvanProxy() const;
    // The current-family record of the current-family proxy; null without.
    XDorvanDeviceID* xgetDorvanRecord() const;
    // The wall-panel package upgrade of the Drask IO and Temra devices, once
    // their own proxy kind was checked: kind 4 only, a package checked,
    // loaded and type-checked against BOOT_ID, queued with command 23.
    bool xupgradePackageFirmware (int kind, int option, const juce::String& file, juce::String& error);
};
