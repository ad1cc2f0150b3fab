#pragma once
#include "proxies/XKelpoDeviceProxy.h"

// The online proxy of the Temra wall panel of the Drask wall-panel I/O line
// (object type 300015). It takes over the Kelpo proxy's commands 6, 7 and
// 19 (the panel push) and replaces the firmware operations:
//   - over the network (command 23) a firmware package of the current family
//     (XDorvanFirmware, kind 4) installs its CPU image and, when the
//     package's main-board version differs from the device's ("MAIN_VER" up
//     to its first "-"), its main-board image; each is uploaded, read back
//     and compared before the upgrade is asked for (type 1 CPU only, 2 both).
//     The push-in-progress flag stays set after success: the device restarts
//     into the upgrade. Any other image takes the plain Dorvan upgrade;
//   - over USB (command 24) a recovery image gets the panel's boot id 0x6120
//     at 0x42000 of its first block and runs the wall-panel serial procedure.
class XDraskTemraDeviceProxy : public XKelpoDeviceProxy
{
public:
    static constexpr const char* XMAIN_BOARD_FIRMWARE_PATH = "/root/tmp/board/mainboard.xfw";
    // The boot id written into a recovery image before the USB upgrade.
    static constexpr juce::uint16 XTEMRA_BOOT_ID = 0x6120;

    explicit XDraskTemraDeviceProxy (XDeviceID* identity);
    ~XDraskTemraDeviceProxy() override;

    using XKelpoDeviceProxy::XperformRemoteCommand;
    // 24 with an image of kind 4: the USB upgrade; true, with nothing done,
    // for any other object. Every other number as the Dorvan proxy.
    bool XperformRemoteCommand (int command, XArg a1) override;

    bool xloadDeviceFirmware (XBernowFirmware* firmware) override;
    bool xloadDeviceUSBFirmware (XBernowFirmware* firmware) override;
};
