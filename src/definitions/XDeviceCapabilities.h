#pragma once
#include "core/Juce.h"

class XAttributeTable;
class XDeviceModelDefinition;

// What the device definitions of both families read alike from their
// element: the processor's name, the default child, channel counts, panel
// names, the checks a design runs, the operations the device offers, its
// firmware kind and DSP type. Each definition adds its own fields and
// resolves its references itself.
class XDeviceCapabilities
{
public:
    // Firmware file kinds of "FWTYPE".
    enum FirmwareType { fwNone = 0, fwHalvorinImg, fwHalvorinZip, fwAndroidZip, fwDorvanXfw };

    // "Halvorin_img" 1, "Halvorin_zip" 2, "Android_zip" 3, "Dorvan_xfw" 4,
    // any other text 0; compared exactly.
    static int XparseFirmwareType (const juce::String& text);

    const juce::String& XgetProcessorName() const { return processorName; }
    const juce::String& XgetChild() const { return child; }
    juce::uint16 XgetNumIn() const { return numIn; }
    juce::uint16 XgetNumOut() const { return numOut; }
    juce::uint16 XgetNumNetIn() const { return numNetIn; }
    juce::uint16 XgetNumNetOut() const { return numNetOut; }
    juce::uint16 XgetNumLogicIn() const { return numLogicIn; }
    juce::uint16 XgetNumLogicOut() const { return numLogicOut; }
    juce::uint16 XgetMaxHWChannels() const { return maxHWChannels; }
    const juce::String& XgetHWPanelName() const { return hwPanelName; }
    juce::uint16 XgetMaxSysChannels() const { return maxSysChannels; }
    const juce::String& XgetSysPanelName() const { return sysPanelName; }
    juce::uint16 XgetMaxCPUChannels() const { return maxCPUChannels; }
    const juce::String& XgetCPUPanelName() const { return cpuPanelName; }
    bool XisCheckSchematic() const { return checkSchematic; }
    bool XisCheckMini() const { return checkMini; }
    bool XisCheckTouch() const { return checkTouch; }
    bool XisCheckClock() const { return checkClock; }
    bool XisNeedInit() const { return needInit; }
    bool XisFixedArchitecture() const { return fixedArchitecture; }
    bool XisFixedModules() const { return fixedModules; }
    const juce::String& XgetDeviceChildDragType() const { return deviceChildDragType; }
    bool XisHideMIPS() const { return hideMIPS; }
    bool XcanClearData() const { return clearData; }
    bool XcanExportDesign() const { return exportDesign; }
    bool XcanImportDesign() const { return importDesign; }
    bool XcanFlash() const { return flash; }
    bool XcanMute() const { return mute; }
    bool XcanUpgradeFirmware() const { return firmwareUpgrade; }
    bool XcanUpgradeFrontPanelFirmware() const { return frontPanelFirmwareUpgrade; }
    bool XcanUpgradeIOCardFirmware() const { return ioCardFirmwareUpgrade; }
    bool XcanSetNetwork() const { return setNetwork; }
    bool XcanTestNetwork() const { return networkTest; }
    bool XcanSetName() const { return setName; }
    bool XcanSetPassword() const { return setPassword; }
    bool XcanRemoteReset() const { return remoteReset; }
    bool XisDorvanControl() const { return dorvanControl; }
    int XgetFirmwareType() const { return firmwareType; }
    int XgetDSPType() const { return dspType; }

protected:
    XDeviceCapabilities() = default;
    ~XDeviceCapabilities() = default;

    // Every field above from the element's attributes; missing ones read 0,
    // empty or off ("NO_PROCESSOR" without "PROCESSOR").
    void xreadCapabilities (const XAttributeTable& e);

    // The device model of the boot id, none for boot id 0. One that finds none
    // leaves the level 2 line "<owner>->XloadXML: cannot locate BootID for
    // device= <id> ID=<boot id>".
    static XDeviceModelDefinition* xfindDeviceModel (juce::uint16 bootId, int id, const char* owner);

    juce::String processorName { "NO_PROCESSOR" };
    juce::String child;
    juce::uint16 numIn = 0, numOut = 0, numNetIn = 0, numNetOut = 0, numLogicIn = 0, numLogicOut = 0;
    juce::uint16 maxHWChannels = 0;
    juce::String hwPanelName;
    juce::uint16 maxSysChannels = 0;
    juce::String sysPanelName;
    juce::uint16 maxCPUChannels = 0;
    juce::String cpuPanelName;
    bool checkSchematic = false, checkMini = false, checkTouch = false, checkClock = false, needInit = false;
    bool fixedArchitecture = false, fixedModules = false;
    juce::String deviceChildDragType;
    bool hideMIPS = false, clearData = false, exportDesign = false, importDesign = false, flash = false, mute = false;
    bool firmwareUpgrade = false, frontPanelFirmwareUpgrade = false, ioCardFirmwareUpgrade = false;
    bool setNetwork = false, networkTest = false, setName = false, setPassword = false, remoteReset = false, dorvanControl = false;
    int firmwareType = fwNone;
    int dspType = 0;
};
