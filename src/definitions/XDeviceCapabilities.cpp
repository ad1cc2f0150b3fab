/*
 * Reads the capability attributes that device definitions share into fields, and links a
 * definition to its device model by boot id. The link asks the process-wide library manager, so it
 * succeeds only once the device model library has been filled; that is why the manager loads that
 * library before the device libraries.
 */
#include "definitions/XDeviceCapabilities.h"
#include "definitions/XAttributeTable.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"

// The comparison is exact, letter case included, so "android_zip" gives fwNone just as an empty or
// unknown text does.
int XDeviceCapabilities::XparseFirmwareType (const juce::String& text)
{
    if (text == "Halvorin_img")
        return fwHalvorinImg;
    if (text == "Halvorin_zip")
        return fwHalvorinZip;
    if (text == "Android_zip")
        return fwAndroidZip;
    if (text == "Dorvan_xfw")
        return fwDorvanXfw;
    return fwNone;
}

void XDeviceCapabilities::xreadCapabilities (const XAttributeTable& e)
{
    // The default stands in only when the attribute is absent; one that is present is taken from
    // the table, even if its text is empty.
    processorName = e.has ("PROCESSOR") ? e.text ("PROCESSOR") : juce::String ("NO_PROCESSOR");
    child = e.text ("CHILD");
    numIn = e.word ("NUM_IN");
    numOut = e.word ("NUM_OUT");
    numNetIn = e.word ("NUM_NET_IN");
    numNetOut = e.word ("NUM_NET_OUT");
    numLogicIn = e.word ("NUM_LOG_IN");
    numLogicOut = e.word ("NUM_LOG_OUT");
    maxHWChannels = e.word ("MAX_HW_CHNL");
    hwPanelName = e.text ("HW_PANEL_NAME");
    maxSysChannels = e.word ("MAX_SYS_CHNL");
    sysPanelName = e.text ("SYS_PANEL_NAME");
    maxCPUChannels = e.word ("MAX_CPU_CHNL");
    cpuPanelName = e.text ("CPU_PANEL_NAME");

    checkSchematic = e.flag ("CHECK_SCHEMATIC");
    checkMini = e.flag ("CHECK_MINI");
    checkTouch = e.flag ("CHECK_TOUCH");
    checkClock = e.flag ("CHECK_CLOCK");
    needInit = e.flag ("NEED_INIT");
    fixedArchitecture = e.flag ("FIXED_ARCHI");
    fixedModules = e.flag ("FIXED_MODS");
    deviceChildDragType = e.text ("DEVICE_CHILD_DRAG_TYPE");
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
    // An unrecognised text is not reported here; it ends as fwNone, the same as a device with no
    // firmware type.
    firmwareType = XparseFirmwareType (e.text ("FWTYPE"));
    dspType = e.integer ("DSP_D_TYPE");
}

XDeviceModelDefinition* XDeviceCapabilities::xfindDeviceModel (juce::uint16 bootId, int id, const char* owner)
{
    // A boot id of 0 means there is no model to look for, so this returns null without a warning.
    if (bootId == 0)
        return nullptr;
    auto* manager = XDefinitionLibraryManager::getInstance();
    // A manager that does not exist yet is treated like an unknown boot id: both lead to the
    // warning below and a null result, which the caller has to handle. The owner text only labels
    // that log line.
    auto* model = manager != nullptr ? manager->XgetDeviceModelDefinitionByBootID (bootId) : nullptr;
    if (model == nullptr)
        XUtility::XwriteLogString (2, juce::String (owner) + "->XloadXML: cannot locate BootID for device= " + juce::String (id)
                                          + " ID=" + juce::String ((int) bootId));
    return model;
}
