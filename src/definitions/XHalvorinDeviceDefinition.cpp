#include "definitions/XHalvorinDeviceDefinition.h"
#include "core/util/XUtility.h"
#include "definitions/XAttributeTable.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDefinitionXml.h"
#include "definitions/XDeviceModelDefinition.h"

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

    xreadCapabilities (e);
    physicalModel = e.text ("PHYSICAL_MODEL");
    bootId = (juce::uint16) e.hexInteger ("BOOT_ID");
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
    hwModuleDefinitionId = read16 ("HW_MOD_DEF");
    sysModuleId = read16 ("SYS_MOD_ID");
    sysModuleDefinitionId = read16 ("SYS_MOD_DEF");
    cpuModuleId = read16 ("CPU_MOD_ID");
    cpuModuleDefinitionId = read16 ("CPU_MOD_DEF");
    dante = e.flag ("DANTE");
    baseName = e.text ("BASE_NAME");
    confMap = e.flag ("CONF_MAP");
    ctlMap = e.flag ("CTL_MAP");
    ctlDriverType = e.integer ("CTL_DRIVER_TYPE");
    ctlProtocolId = e.has ("CTL_PCOL") ? e.integer ("CTL_PCOL") : kNoProtocol;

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
