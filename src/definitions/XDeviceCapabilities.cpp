#include "definitions/XDeviceCapabilities.h"
#include "definitions/XAttributeTable.h"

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
    const auto read16 = [&e] (const char* name) { return (juce::uint16) e.integer (name); };

    processorName = e.has ("PROCESSOR") ? e.text ("PROCESSOR") : juce::String ("NO_PROCESSOR");
    child = e.text ("CHILD");
    numIn = read16 ("NUM_IN");
    numOut = read16 ("NUM_OUT");
    numNetIn = read16 ("NUM_NET_IN");
    numNetOut = read16 ("NUM_NET_OUT");
    numLogicIn = read16 ("NUM_LOG_IN");
    numLogicOut = read16 ("NUM_LOG_OUT");
    maxHWChannels = read16 ("MAX_HW_CHNL");
    hwPanelName = e.text ("HW_PANEL_NAME");
    maxSysChannels = read16 ("MAX_SYS_CHNL");
    sysPanelName = e.text ("SYS_PANEL_NAME");
    maxCPUChannels = read16 ("MAX_CPU_CHNL");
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
    firmwareType = XparseFirmwareType (e.text ("FWTYPE"));
    dspType = e.integer ("DSP_D_TYPE");
}
