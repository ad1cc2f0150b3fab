// Module layouts of Audio Weaver processors from outside bytes: the bytes are
// imported into a schematic (quoted or plain JSON, any nesting, any size up
// to the fuzzer's limit), and what was imported is written.
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "dsp/XSchematicContainer.h"
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
    std::map<std::string, std::string>& served()
    {
        static std::map<std::string, std::string> texts;
        return texts;
    }

    std::string library (const std::string& body)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BERNOW><BERNOW_HEADER XML_TYPE=\"4\"/><LIBRARY>" + body
             + "</LIBRARY></BERNOW>\n";
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XStartupObjects::XbuildProcessObjects();
    XSystemSettings::XgetSystemSettings().logToFile = false;
    XUtility::XsetLogThreshold (0);
    for (const auto& step : XDefinitionLibraryManager::XgetLoadSteps())
        served()[step.resourceName] = library ({});
    served()["BernowAWDSPComponentConf_xml"] =
        library ("<DEFINITION ID=\"2057\" NAME=\"AW_TONE\"/><DEFINITION ID=\"2068\" NAME=\"AW_SCALER\" "
                 "CHANNEL_PARAM=\"trimGain\"/><DEFINITION ID=\"2155\" NAME=\"AW_METER\" CHANNEL_PARAM=\"value\"/>");
    XResources::XsetOverride ([] (const juce::String& name, int& size) -> const char*
    {
        auto it = served().find (name.toStdString());
        if (it == served().end())
            return nullptr;
        size = (int) it->second.size() + 1;
        return it->second.c_str();
    });
    auto* manager = XDefinitionLibraryManager::getInstance();
    if (manager == nullptr)
        std::abort();
    manager->XclearDefinitionLibraries();
    manager->XloadDefinitionLibraries();
    XResources::XresetOverride();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto* object = XBaseObject::XcreateObject (XSchematicContainer::XOBJECT_ID, nullptr);
    std::unique_ptr<XSchematicContainer> schematic (dynamic_cast<XSchematicContainer*> (object));
    if (schematic == nullptr)
        std::abort();
    schematic->XsetDSPType (1, 1);
    schematic->XimportModuleLayout (data, size);
    juce::MemoryOutputStream out;
    if (! schematic->XsaveXML (out, true, 0, false))
        std::abort();
    return 0;
}
