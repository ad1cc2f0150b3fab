#include "definitions/XDorvanDeviceDefinition.h"
#include "core/util/XUtility.h"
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

    using X = XDefinitionXml;
    const auto& e = *element;
    const auto read16 = [&e] (const char* name) { return (juce::uint16) X::XreadInteger (e, name); };

    processorName = e.hasAttribute ("PROCESSOR") ? X::XreadText (e, "PROCESSOR") : juce::String ("NO_PROCESSOR");
    networkGPIOAvailable = X::XreadFlag (e, "NETWORK_GPIO_AVAILABLE");
    networkLogicType = X::XreadText (e, "NETWORK_LOGIC_TYPE");
    networkVoltageType = X::XreadText (e, "NETWORK_VOLTAGE_TYPE");

    seriesModels.clear();
    if (const auto series = X::XreadText (e, "SERIES_MODEL"); series.isNotEmpty())
        seriesModels = XDefinitionTokens::XsplitNames (series);

    child = X::XreadText (e, "CHILD");
    numIn = read16 ("NUM_IN");
    numOut = read16 ("NUM_OUT");
    numNetIn = read16 ("NUM_NET_IN");
    numNetOut = read16 ("NUM_NET_OUT");
    numLogicIn = read16 ("NUM_LOG_IN");
    numLogicOut = read16 ("NUM_LOG_OUT");
    maxHWMicPreChannels = read16 ("MAX_HW_MIC_PRE_CHNL");
    maxHWLogicOutChannels = read16 ("MAX_HW_LOGIC_OUT_CHNL");
    maxHWChannels = read16 ("MAX_HW_CHNL");
    hwPanelName = X::XreadText (e, "HW_PANEL_NAME");
    maxSysChannels = read16 ("MAX_SYS_CHNL");
    sysPanelName = X::XreadText (e, "SYS_PANEL_NAME");
    maxCPUChannels = read16 ("MAX_CPU_CHNL");
    maxAnalogIn = read16 ("MAX_ANALOG_IN");
    maxAnalogOut = read16 ("MAX_ANALOG_OUT");
    maxPhantom = read16 ("MAX_PHANTOM");
    cpuPanelName = X::XreadText (e, "CPU_PANEL_NAME");

    checkSchematic = X::XreadFlag (e, "CHECK_SCHEMATIC");
    checkMini = X::XreadFlag (e, "CHECK_MINI");
    checkTouch = X::XreadFlag (e, "CHECK_TOUCH");
    checkClock = X::XreadFlag (e, "CHECK_CLOCK");
    needInit = X::XreadFlag (e, "NEED_INIT");
    fixedArchitecture = X::XreadFlag (e, "FIXED_ARCHI");
    fixedModules = X::XreadFlag (e, "FIXED_MODS");
    deviceChildDragType = X::XreadText (e, "DEVICE_CHILD_DRAG_TYPE");
    hideMIPS = X::XreadFlag (e, "HIDE_MIPS");
    clearData = X::XreadFlag (e, "CLEAR_DATA");
    exportDesign = X::XreadFlag (e, "EXPORT_DSG");
    importDesign = X::XreadFlag (e, "IMPORT_DSG");
    flash = X::XreadFlag (e, "FLASH");
    mute = X::XreadFlag (e, "MUTE");
    scheduler = X::XreadFlag (e, "SCHEDULER");
    controller = X::XreadFlag (e, "CONTROLLER");
    can = X::XreadFlag (e, "CAN");
    presetTrigger = X::XreadFlag (e, "PRESET_TRIGGER");
    firmwareUpgrade = X::XreadFlag (e, "FWUPGRADE");
    frontPanelFirmwareUpgrade = X::XreadFlag (e, "FPFWUPGRADE");
    ioCardFirmwareUpgrade = X::XreadFlag (e, "IOFWUPGRADE");
    recoveryModule = X::XreadFlag (e, "BRELT_RECOVERY");
    setNetwork = X::XreadFlag (e, "SET_NET");
    networkTest = X::XreadFlag (e, "NET_TEST");
    setName = X::XreadFlag (e, "SET_NAME");
    setPassword = X::XreadFlag (e, "SET_PASS");
    remoteReset = X::XreadFlag (e, "REMOTE_RST");
    dorvanControl = X::XreadFlag (e, "DORVAN_CTL");

    dspType = X::XreadInteger (e, "DSP_D_TYPE");
    excludeProjectType = X::XreadText (e, "EXCLUDE_PROJECT_TYPE");
    firmwareType = XparseFirmwareType (X::XreadText (e, "FWTYPE"));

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
