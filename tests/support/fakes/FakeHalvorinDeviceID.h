#pragma once
#include "core/Juce.h"
#include "core/app/XSystemDeviceAccess.h"
#include <memory>

// Stand-in for the older family's device identity record until the device
// records exist: the fields the settings code touches, reading from a "DEVICE"
// element and writing its attributes. Install() registers it with the settings
// code; records handed to the settings must come from make().
class FakeHalvorinDeviceID
{
public:
    juce::uint64 deviceID = 0;
    juce::String name;
    juce::String modelName;
    juce::String versionText;
    juce::uint8 mac[6] {};
    juce::uint8 ip[4] {};
    juce::String ipText;
    int readCount = 0;   // "DEVICE" elements read

    // Registers the fake's operations (and creator) with the settings code.
    static void install();
    static void uninstall();

    // A new fake as the opaque record the settings hold.
    static std::shared_ptr<XHalvorinDeviceID> make();
    // The fake behind an opaque record made by make().
    static FakeHalvorinDeviceID& of (const std::shared_ptr<XHalvorinDeviceID>& record);

    // When set, attribute writing fails (to exercise failed saves).
    static inline bool failWrites = false;
};
