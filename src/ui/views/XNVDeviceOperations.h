#pragma once
#include "core/Juce.h"
#include <functional>

class XDeviceCapabilities;
class XDorvanDeviceDefinition;
class XHalvorinDeviceProxy;
class XPhysicalDevice;

// What the network-view tiles read from and ask of a device of the maker's
// families, in one place: each operation hands over to the physical device's
// own remote operation or reader of the same name (XHalvorinPhysicalDevice,
// the base of both families' devices), which queues the numbered command on
// its proxy's workers or reads the proxy, its identity record or its device
// definition. Another device gets the default: false, 0 or nothing done.
//
//     XNVDeviceOperations::XsendCommand2 (device, true);   // front panel flashing on
//
// These carry the physical device's own remote operations of the same names
// (command numbers: proxies/XRemoteCommands.h) for the tiles. Message thread.
struct XNVDeviceOperations
{
    XNVDeviceOperations() = delete;

    // The device's proxy as the family's proxy; null without one.
    static XHalvorinDeviceProxy* XgetFamilyProxy (XPhysicalDevice* device);
    // The family proxy's device definition; null without one.
    static XDorvanDeviceDefinition* XgetDefinition (XPhysicalDevice* device);
    // What the family proxy's definition tells of the device (either
    // family's definition); null without one.
    static const XDeviceCapabilities* XgetCapabilities (XPhysicalDevice* device);

    // --- queued remote commands (true when queued) ------------------------------------------
    // Command 0: reboot.
    static bool XrunRemoteCommand0 (XPhysicalDevice* device);
    // Command 2: front-panel flashing on or off.
    static bool XsendCommand2 (XPhysicalDevice* device, bool on);
    // Command 3: mute on or off.
    static bool XsendCommand3 (XPhysicalDevice* device, bool on);
    // Command 16: clear all user data (the wall-panel I/O device reloads its settings).
    static bool XrunRemoteCommand16 (XPhysicalDevice* device);
    // Command 25: set the device clock to the computer's.
    static bool XrunRemoteCommand25 (XPhysicalDevice* device);
    // Command 25, then the reboot, in one queued job (the reboot only once
    // the clock was set).
    static bool XrunRemoteCommand25ThenReboot (XPhysicalDevice* device);
    // Re-synchronises the device data: the online check (command 6), as the
    // proxy manager starts it for a device that did not answer over TCP.
    static bool XresynchronizeDeviceData (XPhysicalDevice* device);

    // --- firmware ----------------------------------------------------------------------------
    // Each starts the work on the physical device of the families (which
    // checks the image and queues it on its proxy) and answers true once it
    // is started; false with the reason for the user in error otherwise
    // (left empty when the device is of no family or has no family proxy).
    // The upgrade of an image of the firmware type with the upgrade kind.
    static bool XupgradeFirmware (XPhysicalDevice* device, int firmwareType, int upgradeKind, const juce::String& path,
                                  juce::String& error);
    // The network recovery of the recovery kind (4 Dorvan, 5 Kelpo).
    static bool XrecoverFirmware (XPhysicalDevice* device, int recoveryKind, const juce::String& path, juce::String& error);
    // The USB recovery (kind 0) over the serial port named by its display text.
    static bool XrecoverFirmwareOverUSB (XPhysicalDevice* device, int recoveryKind, const juce::String& port,
                                         const juce::String& path, juce::String& error);

    // --- passwords ---------------------------------------------------------------------------
    // Hands the password entered in the console to the proxy, which keeps it
    // and answers whether it is accepted (always with force); then the
    // devices list file is rewritten, also without a proxy. False without proxy.
    static bool XupdateProxyAndSaveDeviceList (XPhysicalDevice* device, const juce::String& password, bool force);

    // --- readers ----------------------------------------------------------------------------
    // From the identity record's flags word: 0 when bit 3 is set, else 1 when
    // bit 2 is set, else 2 (also 2 without a record); 0 without a family proxy.
    static int XgetDeviceMode (XPhysicalDevice* device);
    // FWTYPE of the definition; 0 without one.
    static int XgetFirmwareTypeCode (XPhysicalDevice* device);
    // Whether the device carries a Dante interface: DANTE of the definition
    // for an older-family record; for a current-family record also
    // DANTE_OPTION_AVAILABLE and a Dante card reported in the record.
    static bool XhasDanteInterface (XPhysicalDevice* device);

    // --- design export ----------------------------------------------------------------------
    // Writes the device's current schematic and presets to the file; true on
    // success. By default the DSP devices of both families export themselves
    // (any other device fails); tests may set another exporter.
    using XDesignExporter = std::function<bool (XPhysicalDevice& device, const juce::File& file)>;
    static void XsetDesignExporter (XDesignExporter exporter);
    static bool XexportDeviceSchamaticAndPresetToFile (XPhysicalDevice* device, const juce::File& file);
};
