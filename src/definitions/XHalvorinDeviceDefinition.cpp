#include "definitions/XHalvorinDeviceDefinition.h"
#include "core/util/XUtility.h"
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

    using X = XDefinitionXml;
    const auto& e = *element;
    const auto read16 = [&e] (const char* name) { return (juce::uint16) X::XreadInteger (e, name); };

    processorName = e.hasAttribute ("PROCESSOR") ? X::XreadText (e, "PROCESSOR") : juce::String ("NO_PROCESSOR");
    physicalModel = X::XreadText (e, "PHYSICAL_MODEL");
    bootId = (juce::uint16) X::XreadHexInteger (e, "BOOT_ID");
    child = X::XreadText (e, "CHILD");
    numIn = read16 ("NUM_IN");
    numOut = read16 ("NUM_OUT");
    numNetIn = read16 ("NUM_NET_IN");
    numNetOut = read16 ("NUM_NET_OUT");
    numLogicIn = read16 ("NUM_LOG_IN");
    numLogicOut = read16 ("NUM_LOG_OUT");
    maxMIPS = X::XreadInteger (e, "MAX_MIPS");
    maxMem.fill (0);
    maxMem[0] = X::XreadInteger (e, "MAX_DM");
    maxMem[2] = X::XreadInteger (e, "MAX_PM");
    maxMem[6] = X::XreadInteger (e, "MAX_EM");
    maxIO = read16 ("MAX_IO");
    maxNetworkIO = read16 ("MAX_NETWORK_IO");
    maxReservedIO = read16 ("MAX_RESERVED_IO");
    maxLogicIO = read16 ("MAX_LOGIC_IO");
    hwModuleId = read16 ("HW_MOD_ID");
    maxHWChannels = read16 ("MAX_HW_CHNL");
    hwModuleDefinitionId = read16 ("HW_MOD_DEF");
    hwPanelName = X::XreadText (e, "HW_PANEL_NAME");
    sysModuleId = read16 ("SYS_MOD_ID");
    maxSysChannels = read16 ("MAX_SYS_CHNL");
    sysModuleDefinitionId = read16 ("SYS_MOD_DEF");
    sysPanelName = X::XreadText (e, "SYS_PANEL_NAME");
    cpuModuleId = read16 ("CPU_MOD_ID");
    maxCPUChannels = read16 ("MAX_CPU_CHNL");
    cpuModuleDefinitionId = read16 ("CPU_MOD_DEF");
    cpuPanelName = X::XreadText (e, "CPU_PANEL_NAME");
    checkSchematic = X::XreadFlag (e, "CHECK_SCHEMATIC");
    checkMini = X::XreadFlag (e, "CHECK_MINI");
    checkTouch = X::XreadFlag (e, "CHECK_TOUCH");
    checkClock = X::XreadFlag (e, "CHECK_CLOCK");
    needInit = X::XreadFlag (e, "NEED_INIT");
    dante = X::XreadFlag (e, "DANTE");
    fixedArchitecture = X::XreadFlag (e, "FIXED_ARCHI");
    fixedModules = X::XreadFlag (e, "FIXED_MODS");
    deviceChildDragType = X::XreadText (e, "DEVICE_CHILD_DRAG_TYPE");
    baseName = X::XreadText (e, "BASE_NAME");
    hideMIPS = X::XreadFlag (e, "HIDE_MIPS");
    clearData = X::XreadFlag (e, "CLEAR_DATA");
    exportDesign = X::XreadFlag (e, "EXPORT_DSG");
    importDesign = X::XreadFlag (e, "IMPORT_DSG");
    flash = X::XreadFlag (e, "FLASH");
    mute = X::XreadFlag (e, "MUTE");
    firmwareUpgrade = X::XreadFlag (e, "FWUPGRADE");
    frontPanelFirmwareUpgrade = X::XreadFlag (e, "FPFWUPGRADE");
    ioCardFirmwareUpgrade = X::XreadFlag (e, "IOFWUPGRADE");
    setNetwork = X::XreadFlag (e, "SET_NET");
    networkTest = X::XreadFlag (e, "NET_TEST");
    setName = X::XreadFlag (e, "SET_NAME");
    setPassword = X::XreadFlag (e, "SET_PASS");
    remoteReset = X::XreadFlag (e, "REMOTE_RST");
    dorvanControl = X::XreadFlag (e, "DORVAN_CTL");
    firmwareType = XDorvanDeviceDefinition::XparseFirmwareType (X::XreadText (e, "FWTYPE"));
    confMap = X::XreadFlag (e, "CONF_MAP");
    ctlMap = X::XreadFlag (e, "CTL_MAP");
    ctlDriverType = X::XreadInteger (e, "CTL_DRIVER_TYPE");
    ctlProtocolId = e.hasAttribute ("CTL_PCOL") ? X::XreadInteger (e, "CTL_PCOL") : kNoProtocol;
    dspType = X::XreadInteger (e, "DSP_D_TYPE");

    deviceModel = nullptr;
    if (bootId != 0)
    {
        auto* manager = XDefinitionLibraryManager::getInstance();
        deviceModel = manager != nullptr ? manager->XgetDeviceModelDefinitionByBootID (bootId) : nullptr;
        if (deviceModel == nullptr)
            XUtility::XwriteLogString (2, "XHalvorinDeviceDefinition->XloadXML: cannot locate BootID for device= " + juce::String (id)
                                              + " ID=" + juce::String ((int) bootId));
    }
    compileType = XparseCompileType (X::XreadText (e, "COMPILE_TYPE"));
    return id;
}
