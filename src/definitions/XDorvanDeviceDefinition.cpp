#include "definitions/XDorvanDeviceDefinition.h"
#include "core/util/XUtility.h"
#include "definitions/XAttributeTable.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDefinitionTokens.h"
#include "definitions/XDefinitionXml.h"
#include "definitions/XDeviceModelDefinition.h"
#include <memory>

namespace
{
    const XDeviceProcessorDefinition::MemoryWords noMemory {};
    const juce::Array<int> noRates;
}

int XDorvanDeviceDefinition::XparseFirmwareType (const juce::String& text)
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

const XDeviceProcessorDefinition::MemoryWords& XDorvanDeviceDefinition::XgetMaxMem() const
{
    return processor != nullptr ? processor->XgetMaxMem() : noMemory;
}

const juce::Array<int>& XDorvanDeviceDefinition::XgetSampleRates() const
{
    return processor != nullptr ? processor->XgetSampleRates() : noRates;
}

int XDorvanDeviceDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XCardBasedDeviceDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    const XAttributeTable e (*element);
    const auto read16 = [&e] (const char* name) { return (juce::uint16) e.integer (name); };

    processorName = e.has ("PROCESSOR") ? e.text ("PROCESSOR") : juce::String ("NO_PROCESSOR");
    networkGPIOAvailable = e.flag ("NETWORK_GPIO_AVAILABLE");
    networkLogicType = e.text ("NETWORK_LOGIC_TYPE");
    networkVoltageType = e.text ("NETWORK_VOLTAGE_TYPE");

    seriesModels.clear();
    if (const auto series = e.text ("SERIES_MODEL"); series.isNotEmpty())
        seriesModels = XDefinitionTokens::XsplitNames (series);

    child = e.text ("CHILD");
    numIn = read16 ("NUM_IN");
    numOut = read16 ("NUM_OUT");
    numNetIn = read16 ("NUM_NET_IN");
    numNetOut = read16 ("NUM_NET_OUT");
    numLogicIn = read16 ("NUM_LOG_IN");
    numLogicOut = read16 ("NUM_LOG_OUT");
    maxHWMicPreChannels = read16 ("MAX_HW_MIC_PRE_CHNL");
    maxHWLogicOutChannels = read16 ("MAX_HW_LOGIC_OUT_CHNL");
    maxHWChannels = read16 ("MAX_HW_CHNL");
    hwPanelName = e.text ("HW_PANEL_NAME");
    maxSysChannels = read16 ("MAX_SYS_CHNL");
    sysPanelName = e.text ("SYS_PANEL_NAME");
    maxCPUChannels = read16 ("MAX_CPU_CHNL");
    maxAnalogIn = read16 ("MAX_ANALOG_IN");
    maxAnalogOut = read16 ("MAX_ANALOG_OUT");
    maxPhantom = read16 ("MAX_PHANTOM");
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
    scheduler = e.flag ("SCHEDULER");
    controller = e.flag ("CONTROLLER");
    can = e.flag ("CAN");
    presetTrigger = e.flag ("PRESET_TRIGGER");
    firmwareUpgrade = e.flag ("FWUPGRADE");
    frontPanelFirmwareUpgrade = e.flag ("FPFWUPGRADE");
    ioCardFirmwareUpgrade = e.flag ("IOFWUPGRADE");
    recoveryModule = e.flag ("BRELT_RECOVERY");
    setNetwork = e.flag ("SET_NET");
    networkTest = e.flag ("NET_TEST");
    setName = e.flag ("SET_NAME");
    setPassword = e.flag ("SET_PASS");
    remoteReset = e.flag ("REMOTE_RST");
    dorvanControl = e.flag ("DORVAN_CTL");

    dspType = e.integer ("DSP_D_TYPE");
    excludeProjectType = e.text ("EXCLUDE_PROJECT_TYPE");
    firmwareType = XparseFirmwareType (e.text ("FWTYPE"));

    // A definition loaded again resolves afresh.
    auto* manager = XDefinitionLibraryManager::getInstance();
    deviceModel = nullptr;
    processor = nullptr;
    if (XgetBootID() != 0)
    {
        deviceModel = manager != nullptr ? manager->XgetDeviceModelDefinitionByBootID (XgetBootID()) : nullptr;
        if (deviceModel == nullptr)
            XUtility::XwriteLogString (2, "XDorvanDeviceDefinition->XloadXML: cannot locate BootID for device= " + juce::String (id)
                                              + " ID=" + juce::String ((int) XgetBootID()));
    }
    if (processorName.isNotEmpty())
    {
        processor = manager != nullptr ? dynamic_cast<XDeviceProcessorDefinition*> (manager->XgetDefinition (processorName)) : nullptr;
        if (processor == nullptr)
            XUtility::XwriteLogString (2, "XDorvanDeviceDefinition->XloadXML: cannot locate Device Processor for device. Processor="
                                              + processorName);
    }
    return id;
}

void XDorvanDeviceDefinitionLibrary::xrenameDefinition (XObjectDefinition* definition, const juce::String& oldName)
{
    const auto& newName = definition->XgetName();
    if (newName == oldName || XgetDefinition (definition->XgetID()) != definition)
        return;

    const auto oldHash = oldName.hashCode64();
    if (nameIndex.contains (oldHash) && nameIndex[oldHash] == definition)
        nameIndex.remove (oldHash);

    const auto newHash = newName.hashCode64();
    if (nameIndex.contains (newHash))
    {
        if (nameIndex[newHash] != definition)
            XUtility::XwriteLogString (1, "XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name=" + newName);
        return;
    }
    nameIndex.set (newHash, definition);
}

bool XDorvanDeviceDefinitionLibrary::XreloadComponentDefinition (const juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    const int id = XDefinitionXml::XreadInteger (*element, "ID");
    if (id == 0)
        return false;

    auto* reused = dynamic_cast<XDorvanDeviceDefinition*> (XgetDefinition (id));
    std::unique_ptr<XDorvanDeviceDefinition> created;
    auto* definition = reused;
    if (definition == nullptr)
    {
        created = std::make_unique<XDorvanDeviceDefinition>();
        definition = created.get();
    }

    const auto oldName = definition->XgetName();
    if (definition->XloadXML (element) != 0)
    {
        // A reused definition is refused as a duplicate id here and stays where it is.
        xaddDefinition (created != nullptr ? created.release() : definition);
        if (reused != nullptr)
            xrenameDefinition (reused, oldName);
        return true;
    }

    XUtility::XwriteLog (1, "XDorvanDeviceDefinitionLibrary::XreloadComponentDefinition: Invalid definition detected!! Skipping definition!");
    return false;
}

bool XDorvanDeviceDefinitionLibrary::XreInstallLuaDriverDeviceXML (const juce::String& filePath)
{
    const auto fileName = filePath.fromLastOccurrenceOf ("\\", false, false).fromLastOccurrenceOf ("/", false, false);
    const juce::File file = filePath.isNotEmpty() && juce::File::isAbsolutePath (filePath) ? juce::File (filePath) : juce::File();
    if (filePath.isEmpty() || ! file.existsAsFile())
    {
        XUtility::XwriteLogString (1, "XDorvanDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Driver file not found. Skipping config file : "
                                          + fileName);
        return false;
    }

    juce::String consoleApp, appVersion;
    int edition = 0;
    if (XUtility::XcheckXMLFileHeader (file, consoleApp, appVersion, edition) != kLuaDriverFileType)
    {
        XUtility::XwriteLogString (1, "XDorvanDeviceDefinitionLibrary->XinstallLuaDriverDeviceXML: invalid XML Type detected in file:" + fileName);
        return false;
    }

    juce::String error;
    auto root = XUtility::XreadXmlFile (file, error);
    if (root == nullptr)
    {
        XUtility::XwriteLogString (1, "XDorvanDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Cannot Parse XML from file:" + fileName
                                          + " *** Error : " + error);
        return false;
    }
    if (! XDefinitionXml::XisTag (*root, "BERNOW"))
    {
        XUtility::XwriteLogString (2, "XDorvanDeviceDefinitionLibrary->XinstallLuaDriverDeviceXML: Empty library, no definition found" + fileName);
        return true;
    }

    bool result = true;
    for (auto* library : root->getChildIterator())
    {
        if (! XDefinitionXml::XisTag (*library, "LIBRARY"))
            continue;
        for (auto* driver : library->getChildIterator())
        {
            if (! XDefinitionXml::XisTag (*driver, "DRIVER_DEF"))
                continue;
            for (auto* element : driver->getChildIterator())
            {
                if (! XDefinitionXml::XisTag (*element, "DEFINITION"))
                    continue;
                const int id = XDefinitionXml::XreadInteger (*element, "ID");
                if (id == 0)
                {
                    XUtility::XwriteLogString (1, "XDorvanDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Cannot obtain proper protocol ID for file : "
                                                      + fileName);
                    return false;
                }

                if (auto* existing = XgetDefinition (id))
                {
                    const auto oldName = existing->XgetName();
                    if (existing->XloadXML (element) == 0)
                        result = false;
                    else
                        xrenameDefinition (existing, oldName);
                    continue;
                }

                auto created = std::make_unique<XDorvanDeviceDefinition>();
                if (created->XloadXML (element) != 0)
                {
                    xaddDefinition (created.release());
                }
                else
                {
                    XUtility::XwriteLog (1, "XDorvanDeviceDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!");
                    result = false;
                }
            }
        }
    }
    return result;
}
