/*
 * Loads current-family device definitions, ties them to their processor and device model, and
 * refreshes them inside the library. A load reads the card-based part first, then the shared
 * capabilities, then this kind's own attributes, and last looks up the two references. The library
 * takes elements one at a time or from a whole driver file. In both cases a definition whose id is
 * already held is loaded again in the same object, so pointers to it stay valid, and the name
 * index is then corrected by the rename step.
 */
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
    // The getters below return references, so their fallbacks must outlive the call; a local
    // object would dangle.
    const XDeviceProcessorDefinition::MemoryWords noMemory {};
    const juce::Array<int> noRates;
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
    xreadCapabilities (e);
    networkGPIOAvailable = e.flag ("NETWORK_GPIO_AVAILABLE");
    networkLogicType = e.text ("NETWORK_LOGIC_TYPE");
    networkVoltageType = e.text ("NETWORK_VOLTAGE_TYPE");

    // Cleared outside the condition, so an element without series models drops those of an earlier
    // load.
    seriesModels.clear();
    if (const auto series = e.text ("SERIES_MODEL"); series.isNotEmpty())
        seriesModels = XDefinitionTokens::XsplitNames (series);

    maxHWMicPreChannels = e.word ("MAX_HW_MIC_PRE_CHNL");
    maxHWLogicOutChannels = e.word ("MAX_HW_LOGIC_OUT_CHNL");
    maxAnalogIn = e.word ("MAX_ANALOG_IN");
    maxAnalogOut = e.word ("MAX_ANALOG_OUT");
    maxPhantom = e.word ("MAX_PHANTOM");

    scheduler = e.flag ("SCHEDULER");
    controller = e.flag ("CONTROLLER");
    can = e.flag ("CAN");
    presetTrigger = e.flag ("PRESET_TRIGGER");
    recoveryModule = e.flag ("BRELT_RECOVERY");
    installOnly = e.flag ("INSTALL_ONLY");

    excludeProjectType = e.text ("EXCLUDE_PROJECT_TYPE");

    // A definition loaded again resolves afresh.
    auto* manager = XDefinitionLibraryManager::getInstance();
    deviceModel = xfindDeviceModel (XgetBootID(), id, "XDorvanDeviceDefinition");
    // Reset before the lookup, so a failed search cannot leave the processor of an earlier load.
    processor = nullptr;
    if (processorName.isNotEmpty())
    {
        // The cast gives null for a definition of another kind too, so a name that belongs to
        // something else is logged like an unknown one.
        processor = manager != nullptr ? dynamic_cast<XDeviceProcessorDefinition*> (manager->XgetDefinition (processorName)) : nullptr;
        if (processor == nullptr)
            XUtility::XwriteLogString (2, "XDorvanDeviceDefinition->XloadXML: cannot locate Device Processor for device. Processor="
                                              + processorName);
    }
    return id;
}

// Moves the name index entry of a definition that was loaded in place. It does nothing when the
// name is unchanged or when the library does not hold this very object under its current id.
void XDorvanDeviceDefinitionLibrary::xrenameDefinition (XObjectDefinition* definition, const juce::String& oldName)
{
    const auto& newName = definition->XgetName();
    if (newName == oldName || XgetDefinition (definition->XgetID()) != definition)
        return;

    // The old entry is removed only if it points at this definition. If two definitions are called
    // Amp and the index points at the first, renaming the second leaves Amp with the first.
    const auto oldHash = oldName.hashCode64();
    if (nameIndex.contains (oldHash) && nameIndex[oldHash] == definition)
        nameIndex.remove (oldHash);

    const auto newHash = newName.hashCode64();
    // A new name already in the index stays with its holder. The renamed definition has lost its
    // old entry by then and is found by id alone.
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

    // Null when the id is free, and also when the object held there is not of this kind; a new
    // definition is created in both cases.
    auto* reused = dynamic_cast<XDorvanDeviceDefinition*> (XgetDefinition (id));
    std::unique_ptr<XDorvanDeviceDefinition> created;
    auto* definition = reused;
    if (definition == nullptr)
    {
        created = std::make_unique<XDorvanDeviceDefinition>();
        definition = created.get();
    }

    // A copy, not a reference: the load below overwrites the name, and the rename step needs the
    // old one.
    const auto oldName = definition->XgetName();
    // On failure a newly created definition is deleted by its unique_ptr, while a reused one
    // remains in the library.
    if (definition->XloadXML (element) != 0)
    {
        // A reused definition is refused as a duplicate id here and stays where it is.
        xaddDefinition (created != nullptr ? created.release() : definition);
        // The add does not update the name index for a definition it refuses, so a changed name is
        // handled here.
        if (reused != nullptr)
            xrenameDefinition (reused, oldName);
        return true;
    }

    XUtility::XwriteLog (1, "XDorvanDeviceDefinitionLibrary::XreloadComponentDefinition: Invalid definition detected!! Skipping definition!");
    return false;
}

bool XDorvanDeviceDefinitionLibrary::XreInstallLuaDriverDeviceXML (const juce::String& filePath)
{
    // Cuts at either separator, so C:\drivers\a.xml and /drivers/a.xml both log as a.xml. A path
    // without separators is kept whole.
    const auto fileName = filePath.fromLastOccurrenceOf ("\\", false, false).fromLastOccurrenceOf ("/", false, false);
    // juce::File expects an absolute path; a relative one becomes an empty File, which fails the
    // existence test and is logged as not found.
    const juce::File file = filePath.isNotEmpty() && juce::File::isAbsolutePath (filePath) ? juce::File (filePath) : juce::File();
    if (filePath.isEmpty() || ! file.existsAsFile())
    {
        XUtility::XwriteLogString (1, "XDorvanDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Driver file not found. Skipping config file : "
                                          + fileName);
        return false;
    }

    juce::String consoleApp, appVersion;
    int edition = 0;
    // The file type in the header is tested before the whole document is parsed.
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
    // A different root tag counts as an empty library: it is logged, yet the call succeeds.
    if (! XDefinitionXml::XisTag (*root, "BERNOW"))
    {
        XUtility::XwriteLogString (2, "XDorvanDeviceDefinitionLibrary->XinstallLuaDriverDeviceXML: Empty library, no definition found" + fileName);
        return true;
    }

    // Turns false at the first invalid definition and stays so, while the loop goes on. If the
    // second of three is invalid, the first and third are still installed and the call returns
    // false.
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
                // Unlike an invalid definition, a zero id ends the whole run: later definitions
                // are not reached, earlier ones stay installed.
                if (id == 0)
                {
                    XUtility::XwriteLogString (1, "XDorvanDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Cannot obtain proper protocol ID for file : "
                                                      + fileName);
                    return false;
                }

                if (auto* existing = XgetDefinition (id))
                {
                    // Copied before the load replaces it, as the rename step compares old and new.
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
                    // Ownership passes to the library here; in the other branch the unique_ptr
                    // deletes the rejected definition.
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
