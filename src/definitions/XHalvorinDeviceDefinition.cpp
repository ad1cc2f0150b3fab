/*
 * Fills one device definition from its XML element. The base class reads the common part and gives
 * the id, then an attribute table supplies this family's own values. Two derived values come last:
 * the device model, looked up with the boot id just read, and the compile type, mapped from its
 * keyword.
 */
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
    // The keyword order must match CompileType: HALVORIN_MINI at index 2 gives 3, which is
    // compileHalvorinMini. A keyword put in the middle without its enum value would shift those
    // after it.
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
    xreadCapabilities (e);
    physicalModel = e.text ("PHYSICAL_MODEL");
    bootId = (juce::uint16) e.hexInteger ("BOOT_ID");
    maxMIPS = e.integer ("MAX_MIPS");
    // Clears what an earlier load left; only slots 0, 2 and 6 are filled here, so the others stay
    // 0.
    maxMem.fill (0);
    maxMem[0] = e.integer ("MAX_DM");
    maxMem[2] = e.integer ("MAX_PM");
    maxMem[6] = e.integer ("MAX_EM");
    maxIO = e.word ("MAX_IO");
    maxNetworkIO = e.word ("MAX_NETWORK_IO");
    maxReservedIO = e.word ("MAX_RESERVED_IO");
    maxLogicIO = e.word ("MAX_LOGIC_IO");
    hwModuleId = e.word ("HW_MOD_ID");
    hwModuleDefinitionId = e.word ("HW_MOD_DEF");
    sysModuleId = e.word ("SYS_MOD_ID");
    sysModuleDefinitionId = e.word ("SYS_MOD_DEF");
    cpuModuleId = e.word ("CPU_MOD_ID");
    cpuModuleDefinitionId = e.word ("CPU_MOD_DEF");
    dante = e.flag ("DANTE");
    baseName = e.text ("BASE_NAME");
    confMap = e.flag ("CONF_MAP");
    ctlMap = e.flag ("CTL_MAP");
    ctlDriverType = e.integer ("CTL_DRIVER_TYPE");
    // Presence is tested so that a written 0 stays distinct from an absent protocol.
    ctlProtocolId = e.has ("CTL_PCOL") ? e.integer ("CTL_PCOL") : kNoProtocol;

    deviceModel = xfindDeviceModel (bootId, id, "XHalvorinDeviceDefinition");
    compileType = XparseCompileType (e.text ("COMPILE_TYPE"));
    return id;
}
