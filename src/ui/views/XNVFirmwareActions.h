#pragma once
#include "core/Juce.h"
#include <optional>

class XPhysicalDevice;

// The firmware steps the network-view tiles of the maker's families share:
// the choice of the image file, the firmware update of the family tiles and
// the Dorvan control tile, the upgrades of the Dorvan DSP tile and the
// network recovery. Each hands the image to the physical device
// (XNVDeviceOperations), which checks it and queues the transfer; a refusal
// reaches the user as the device's error text in a warning box. Files the
// tile cannot use, and firmware types it does not handle, are only logged
// (level 4, "<tile class>-><method> ..."). Message thread only.
namespace XNVFirmwareActions
{
    // Message text 207, asked before every firmware update.
    constexpr int XUPDATE_QUESTION = 207;

    // The one-file chooser (open mode) titled message text 215 with the
    // pattern, in the console's last browsed folder, which becomes the
    // chosen file's folder. Nothing when cancelled.
    std::optional<juce::File> XchooseFirmwareFile (const juce::String& pattern);

    // The firmware update after its question (the family tiles and the
    // Dorvan control tile, upgrade kind 1): the firmware type picks the
    // pattern (1 "*.img", 2 and 3 "*.zip", 4 "*.zip" only with acceptsType4)
    // or ends with its log line; then the chooser, the file check and the
    // upgrade. owner: the tile class that names the log lines.
    void XrunFirmwareUpdate (XPhysicalDevice& device, const char* owner, bool acceptsType4);

    // The Dorvan DSP tile's upgrade of the kind (2 firmware, 7 all I/O
    // cards: "*.zip"; 3 one I/O card or the front-panel BIOS: "*.xfw").
    void XrunKindUpgrade (XPhysicalDevice& device, int upgradeKind);

    // The network recovery (message 328, "*.xfw") of the recovery kind; a
    // missing file is logged after logPrefix.
    void XrunNetworkRecovery (XPhysicalDevice& device, int recoveryKind, const juce::String& logPrefix);
}
