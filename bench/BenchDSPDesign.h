#pragma once
// The DSP design both compile benchmarks run on, made the same way for each:
// the definition libraries served from texts (every library empty but the
// module definition 20 and what a benchmark adds), and a two-core schematic
// of kModules modules, each linked to the next on all kChannels channels,
// holding 50 of the project's presets, with 100 3rd-party entries.
#include "core/app/XDialogs.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "dsp/XDSPCompilableComponent.h"
#include "dsp/XSchematicContainer.h"
#include "model/XIO.h"
#include "records/XUniqueName.h"
#include <map>
#include <string>

namespace BenchDSPDesign
{
    constexpr int kModules = 1024;
    constexpr int kChannels = 4;

    inline std::map<std::string, std::string>& served()
    {
        static std::map<std::string, std::string> texts;
        return texts;
    }

    inline std::string library (const std::string& body)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BERNOW><BERNOW_HEADER XML_TYPE=\"4\"/><LIBRARY>" + body
             + "</LIBRARY></BERNOW>\n";
    }

    // The process objects, the data folder, every dialog answered 1, then the
    // libraries: module 20 and the extra bodies by resource name.
    inline void loadLibraries (const juce::File& folder, const std::map<std::string, std::string>& extraBodies)
    {
        juce::MessageManager::getInstance();
        XStartupObjects::XbuildProcessObjects();
        folder.createDirectory();
        XSystemSettings::XgetSystemSettings().dataFolder.set (folder.getFullPathName());
        XDialogs::XsetResponder ([] (const XDialogs::Request&) { return 1; });

        for (const auto& step : XDefinitionLibraryManager::XgetLoadSteps())
            served()[step.resourceName] = library ({});
        served()["BernowDSPComponentConf_xml"] = library (
            "<DEFINITION ID=\"20\" NAME=\"Proc\"><IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\"/>"
            "<DSP_DORVAN_MIPS CH_ONLY=\"TRUE\" MIPS_1_CH=\"100\" MIPS_ADD_CH=\"100\" MEM_BASE=\"8 0 0 0 0 0 0\"/>"
            "<DSP_PARAMETER ID=\"1\" NAME=\"Gain\" DEFAULT=\"0\" DUPLICATE_POLICY=\"CHANNEL\" MODTYPE=\"3\" VT=\"0\"/></DEFINITION>");
        for (const auto& [name, body] : extraBodies)
            served()[name] = library (body);
        XResources::XsetOverride ([] (const juce::String& name, int& size) -> const char*
        {
            auto it = served().find (name.toStdString());
            if (it == served().end())
                return nullptr;
            size = (int) it->second.size() + 1;
            return it->second.c_str();
        });
        XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
        XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries();
        XResources::XresetOverride();
    }

    // Fills the schematic (already placed under its project) with the
    // design; the modules in order, and the number of links made.
    inline juce::Array<XDSPCompilableComponent*> fill (XSchematicContainer& schematic, int& links)
    {
        schematic.XsetDSPType (1, 2);
        schematic.XsetMemoryLimits (1000000000u, { 100000000u, 0, 0, 0, 0, 0, 0 }, 64, 64, {});

        XUniqueName names;
        int entries = 0;
        juce::Array<XDSPCompilableComponent*> modules;
        for (int i = 0; i < kModules; ++i)
        {
            auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (20, &schematic));
            module->XsetNumberOfInputs (kChannels);
            module->XreConstructIOPointsFromDefinition();
            schematic.XaddChild (module);
            for (int preset = 0; preset < 50; ++preset)
                module->XsetCurrentValueToPreset (preset * 4);
            modules.add (module);
        }
        for (int i = 0; i + 1 < kModules; ++i)
            for (int k = 0; k < kChannels; ++k)
            {
                ++links;
                modules[i]->XgetOutputPoint (k)->XcreateNewOutputLink (modules[i]->XgetComponentID(), k,
                                                                       modules[i + 1]->XgetComponentID(), k);
            }
        for (int i = 0; i < 100; ++i)
            schematic.XaddThirdPartyControl ((3 << 24) | ((i % kChannels) << 16) | 1, modules[i]->XgetComponentID(),
                                             "Entry " + juce::String (i), names, entries);
        return modules;
    }
}
