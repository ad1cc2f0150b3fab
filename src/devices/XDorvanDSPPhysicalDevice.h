#pragma once
#include "devices/XDorvanPhysicalDevice.h"

class XDSPBernow3rdPartyControlConfig;
class XDSPBernowNetlist;
class XDSPBernowPreset;
class XDSPBernowSchematic;
class XDorvanDSPDeviceProxy;

// A current-family DSP processor (object type 320008, proxy
// XDorvanDSPDeviceProxy). Its firmware upgrade takes kind 4 images by
// option: 0 and 3 a component file read whole (after the version gates of
// the device's firmware and main board), 1 a firmware zip, 2 a package
// (a firmware zip when the file is no package), 7 a DSP image file.
class XDorvanDSPPhysicalDevice : public XDorvanPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410008;

    explicit XDorvanDSPPhysicalDevice (XDeviceProxy* proxy);
    ~XDorvanDSPPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
    bool XupgradeFirmware (int kind, int option, const juce::String& file, juce::String& error) override;

    // --- remote operations (XDorvanPhysicalDeviceRemote.cpp) ------------------------------------
    // Queued on the current-family DSP proxy; false without one.
    // Command 21: the preset number as a 32-bit integer.
    bool XrecallPreset (juce::uint16 presetNumber);
    // Command 14 (mode flag set) or 13 with netlist, schematic, preset and
    // 3rd-party records, the linked-controllers flag, the device name and the
    // project file path; once queued the status is set pending.
    bool XrequestDesignPush (XDSPBernowNetlist* netlist, XDSPBernowPreset* presets, XDSPBernowSchematic* schematic,
                             XDSPBernow3rdPartyControlConfig* thirdPartyConfig, bool linkedControllers,
                             const juce::String& deviceName, const juce::String& projectPath, bool modeFlag);
    bool XsendCommand31 (const juce::String& text);
    bool XrunRemoteCommand32();
    bool XrunRemoteCommand35();
    bool XsendCommand36 (int value);
    bool XsendCommand37 (const juce::String& text);

    // Readers of the current-family record [0, false or empty without].
    int XgetDeviceIDWord();   // SAMPLING_RATE
    bool XhasDanteCard();
    juce::String XgetXTHash();
    juce::String XgetCTLHash();
    juce::String XgetSCHHash();
    juce::String XgetNetlistHash();
    juce::String XgetSchematicHash();
    bool XhasController();
    bool XhasScheduler();
    juce::String XgetPresetHash (juce::uint16 presetNumber);
    // The name of the processor the definition names ["NO_PROCESSOR"].
    juce::String XgetProcessorText();
    // The six memory readings of cores 1 and 2 [outputs unchanged].
    void XgetIdentityValues (juce::int32& dataCore1, juce::int32& dataCore2, juce::int32& programCore1,
                             juce::int32& programCore2, juce::int32& externalCore1, juce::int32& externalCore2);
    // The temperature and the DSP write-error count [0].
    juce::int32 XgetIdentityValueA();
    juce::int32 XgetIdentityValueB();
    // The flag byte the DSP proxy keeps [0].
    juce::uint8 XgetProxyFlagByte();
    // The schematic the proxy read from the device and its text [null and 0, empty].
    const void* XgetDeviceSchematicData (int& length);
    juce::String XgetDeviceSchematicText();

    // SCHEDULER, CONTROLLER, SCH_HASH and CTL_HASH of the record.
    void XgetReportedRoles (bool& scheduler, bool& controller, juce::String& schedulerHash,
                            juce::String& controllerHash) override;

    // Turns the schematic and presets the proxy read from the device into a
    // schematic file without cards (XPhysicalDeviceDesignExport.cpp): true
    // when the file was written.
    bool XexportDeviceSchamaticAndPresetToFile (const juce::String& filePath);

protected:
    XDorvanDSPDeviceProxy* xgetDorvanDSPProxy() const;
};
