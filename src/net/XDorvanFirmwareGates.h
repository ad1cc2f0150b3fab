#pragma once
#include "core/Juce.h"

class XDorvanDeviceID;

// The version gates applied before a network upgrade of a current-family
// device's components (main board, front panel, I/O cards).

// The device's main-board version up to, not including, its first "-"
// ("6.1.2-beta" gives "6.1.2"); the whole text when it has none.
juce::String XgetBaseVersion (const juce::String& mainBoardVersion);

// The same of the record's main-board version.
juce::String XgetBaseVersion (const XDorvanDeviceID& record);

// True when the main board takes component upgrades over the network: hardware
// id 0x5020 from base version "6.0", 0x5021 from "4.1"; no other hardware id.
bool XsupportsNetworkComponentUpgrade (juce::uint16 hardwareId, const juce::String& baseVersion);

// Both gates before a raw component file is loaded: the device's firmware
// version must be at least "4.1.0" and the main board must take component
// upgrades. On refusal the message is message 441, then message 442 when the
// firmware is too old and message 443 when the main board is.
bool XcheckNetworkComponentUpgrade (const juce::String& firmwareVersion, juce::uint16 hardwareId,
                                    const juce::String& baseVersion, juce::String& message);
