#include "definitions/XHalvorinDeviceDefinition.h"
#include "core/util/XUtility.h"
#include "definitions/XAttributeTable.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDefinitionXml.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XDorvanDeviceDefinition.h"

int XHalvorinDeviceDefinition::XparseCompileType (const juce::String& text)
{
    static const char* const keywords[] = { "HALVORIN_DSP", "HALVORIN_TOUCH", "HALVORIN_MINI", "HALVORIN_PC",
                                            "HALVORIN_SITE_MANAGER", "DORVAN_CONTROL", "DORVAN_DSP" };
    for (int i = 0; i < (int) std::size (keywords); ++i)
        if (text == keywords[i])
            return i + 1;
    return compileNone;
}

int XHalvorinDeviceDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XConnectivityObjectDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    const XAttributeTable e (*element);
    const auto read16 = [&e] (const char* name) { return (juce::uint16) e.integer (name); };

    processorName = e.has ("PROCESSOR") ? e.text ("PROCESSOR") : juce::String ("NO_PROCESSOR");
    physicalModel = e.text ("PHYSICAL_MODEL");
    bootId = (juce::uint16) e.hexInteger ("BOOT_ID");
    child = e.text ("CHILD");
    numIn = read16 ("NUM_IN");
    numOut = read16 ("NUM_OUT");
    numNetIn = read16 ("NUM_NET_IN");
    numNetOut = read16 ("NUM_NET_OUT");
    numLogicIn = read16 ("NUM_LOG_IN");
    numLogicOut = read16 ("NUM_LOG_OUT");
    maxMIPS = e.integer ("MAX_MIPS");
    maxMem.fill (0);
    maxMem[0] = e.integer ("MAX_DM");
    maxMem[2] = e.integer ("MAX_PM");
    maxMem[6] = e.integer ("MAX_EM");
    maxIO = read16 ("MAX_IO");
    maxNetworkIO = read16 ("MAX_NETWORK_IO");
    maxReservedIO = read16 ("MAX_RESERVED_IO");
    maxLogicIO = read16 ("MAX_LOGIC_IO");
    hwModuleId = read16 ("HW_MOD_ID");
    maxHWChannels = read16 ("MAX_HW_CHNL");
    hwModuleDefinitionId = read16 ("HW_MOD_DEF");
    hwPanelName = e.text ("HW_PANEL_NAME");
    sysModuleId = read16 ("SYS_MOD_ID");
    maxSysChannels = read16 ("MAX_SYS_CHNL");
    sysModuleDefinitionId = read16 ("SYS_MOD_DEF");
    sysPanelName = e.text ("SYS_PANEL_NAME");
    cpuModuleId = read16 ("CPU_MOD_ID");
    maxCPUChannels = read16 ("MAX_CPU_CHNL");
    cpuModuleDefinitionId = read16 ("CPU_MOD_DEF");
    cpuPanelName = e.text ("CPU_PANEL_NAME");
    checkSchematic = e.flag ("CHECK_SCHEMATIC");
    checkMini = e.flag ("CHECK_MINI");
    checkTouch = e.flag ("CHECK_TOUCH");
    checkClock = e.flag ("CHECK_CLOCK");
    needInit = e.flag ("NEED_INIT");
    dante = e.flag ("DANTE");
    fixedArchitecture = e.flag ("FIXED_ARCHI");
    fixedModules = e.flag ("FIXED_MODS");
    deviceChildDragType = e.text ("DEVICE_CHILD_DRAG_TYPE");
    baseName = e.text ("BASE_NAME");
    hideMIPS = e.flag ("HIDE_MIPS");
    clearData = e.flag ("CLEAR_DATA");
    exportDesign = e.flag ("EXPORT_DSG");
    importDesign = e.flag ("IMPORT_DSG");
    flash = e.flag ("FLASH");
    mute = e.flag ("MUTE");
    firmwareUpgrade = e.flag ("FWUPGRADE");
    frontPanelFirmwareUpgrade = e.flag ("FPFWUPGRADE");
    ioCardFirmwareUpgrade = e.flag ("IOFWUPGRADE");
    setNetwork = e.flag ("SET_NET");
    networkTest = e.flag ("NET_TEST");
    setName = e.flag ("SET_NAME");
    setPassword = e.flag ("SET_PASS");
    remoteReset = e.flag ("REMOTE_RST");
    dorvanControl = e.flag ("DORVAN_CTL");
    firmwareType = XDorvanDeviceDefinition::XparseFirmwareType (e.text ("FWTYPE"));
    confMap = e.flag ("CONF_MAP");
    ctlMap = e.flag ("CTL_MAP");
    ctlDriverType = e.integer ("CTL_DRIVER_TYPE");
    ctlProtocolId = e.has ("CTL_PCOL") ? e.integer ("CTL_PCOL") : kNoProtocol;
    dspType = e.integer ("DSP_D_TYPE");

    deviceModel = nullptr;
    if (bootId != 0)
    {
        auto* manager = XDefinitionLibraryManager::getInstance();
        deviceModel = manager != nullptr ? manager->XgetDeviceModelDefinitionByBootID (bootId) : nullptr;
        if (deviceModel == nullptr)
            XUtility::XwriteLogString (2, "XHalvorinDeviceDefinition->XloadXML: cannot locate BootID for device= " + juce::String (id)
                                              + " ID=" + juce::String ((int) bootId));
    }
    compileType = XparseCompileType (e.text ("COMPILE_TYPE"));
    return id;
}
