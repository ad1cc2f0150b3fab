// morix_project_compile: the older family's DSP processors of a saved project
// compiled in a process of their own, with the shipped definition libraries,
// into the blocks a design push sends each of them, so that a scenario can
// compare them with what the simulated site received.
//
//   morix_project_compile <project file> <output folder>
//
// For each older-family DSP processor mapped to a device (id N, decimal), the
// output folder receives N.netlist.bin (the netlist's used part),
// N.schematic.bin (the schematic copy), N.preset<slot>.bin (each filled
// preset slot) and N.thirdParty.bin (only when the configuration holds
// entries). The records are made as the project compile makes them: the
// netlist header for the mapped id and one core, the presets the project's
// preset list names enabled and the others cleared, the schematic copy with
// the empty text and the project's power-on preset.
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "core/constants/XStartupObjects.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XHalvorinDSPDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XKanduConsoleDevice.h"
#include "model/XNamedComponent.h"
#include "project/XBaseContainer.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPreset.h"
#include "project/XProjectPresetContainer.h"
#include "records/XDSPBernowSchematic.h"
#include "records/XDSPHalvorin3rdPartyControlConfig.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"
#include <iostream>
#include <vector>

namespace
{
    constexpr int kProjectObjectId = 130001;
    constexpr int kDSPCompileType = 1;    // the legacy library's COMPILE_TYPE "HALVORIN_DSP"

    // An older-family DSP processor of the project, and whether the unnamed
    // preset slots are cleared: so for the family's own device; the console
    // device of its legacy library leaves them as created.
    struct Processor
    {
        XBaseDevice* device;
        bool clearUnnamedSlots;
    };

    void collect (XBaseObject* object, std::vector<Processor>& found)
    {
        if (auto* device = dynamic_cast<XHalvorinDSPDevice*> (object))
            found.push_back ({ device, true });
        else if (auto* console = dynamic_cast<XKanduConsoleDevice*> (object); console != nullptr && console->XgetCompileType() == kDSPCompileType)
            found.push_back ({ console, false });
        if (auto* container = dynamic_cast<XBaseContainer*> (object))
            for (auto* child : container->XgetChildren())
                collect (child, found);
    }

    bool write (const juce::File& file, const void* data, size_t size)
    {
        file.deleteFile();
        return data != nullptr && size > 0 && file.replaceWithData (data, size);
    }

    // One processor's blocks; false (with the reason on stderr) when its compile fails.
    bool compileOne (const Processor& processor, XProjectContainer& project, const juce::File& folder)
    {
        auto& device = *processor.device;
        auto* named = dynamic_cast<XNamedComponent*> (&device);
        const auto name = named != nullptr ? named->XgetName() : juce::String();
        const auto id = device.XgetMappedDeviceID() != 0 ? device.XgetMappedDeviceID() : device.XgetAwaitedDeviceID();
        if (id == 0)
            return true;
        auto* presets = project.XgetPresetContainer();
        if (presets == nullptr)
        {
            std::cerr << "the project has no preset list\n";
            return false;
        }

        XDSPHalvorinNetlist::Ptr netlist = new XDSPHalvorinNetlist();
        netlist->XinitializeNetlistHeader (id, 1);
        XDSPHalvorinPreset::Ptr presetRecord = new XDSPHalvorinPreset();
        presetRecord->XsetDeviceID (id);
        XDSPBernowSchematic::Ptr schematic = new XDSPBernowSchematic();
        schematic->XsetSchematicData (id, {}, project.XgetPowerOnPreset());
        XDSPHalvorin3rdPartyControlConfig::Ptr config = new XDSPHalvorin3rdPartyControlConfig();
        config->XsetDeviceID (id);
        for (int slot = 0; slot < XHalvorinDSPDevice::kPresetSlots; ++slot)
        {
            auto* listed = presets->XgetTablePreset (slot);
            auto* preset = presets->XgetPresetByID (slot);
            if (listed != nullptr && listed->XgetName().isNotEmpty() && preset != nullptr)
                presetRecord->XenablePreset ((juce::uint16) slot, listed->XgetName(), preset->XisNoMute());
            else if (processor.clearUnnamedSlots)
                presetRecord->XclearPreset ((juce::uint16) slot);
        }

        // The compile wants an older-family processor to compile for; one
        // without a connection names its work file after id 0.
        XHalvorinDSPPhysicalDevice physical (nullptr);
        int status = 0;
        juce::String errors;
        if (! XHalvorinDSPDevice::XgenericCompileDSPDevice (&device, device.XgetChildren(), name, &physical,
                                                            netlist.get(), presetRecord.get(), schematic.get(), config.get(),
                                                            status, errors))
        {
            std::cerr << "compile of " << name << " failed (status " << status << "): " << errors << "\n";
            return false;
        }

        // Each slot's hash is written into it before it is sent.
        presetRecord->XgenerateAllHashes();
        const auto stem = juce::String ((juce::int64) id);
        bool written = write (folder.getChildFile (stem + ".netlist.bin"), netlist->XgetBuffer(), netlist->XgetUsedSize())
                    && write (folder.getChildFile (stem + ".schematic.bin"), schematic->XgetData(), schematic->XgetDataSize());
        for (int slot = 0; slot < presetRecord->XgetSlotCount(); ++slot)
        {
            if (! presetRecord->XhasPreset ((juce::uint16) slot))
                continue;
            juce::uint32 length = 0;
            const auto* data = presetRecord->XgetFilledPresetBuffer ((juce::uint16) slot, length);
            written = write (folder.getChildFile (stem + ".preset" + juce::String (slot) + ".bin"), data, length) && written;
        }
        const auto* configData = config->XgetBuffer();
        if (configData != nullptr && config->XgetCapacity() > 0 && configData[0] != 0)
            written = write (folder.getChildFile (stem + ".thirdParty.bin"), configData, config->XgetCapacity()) && written;
        std::cout << stem << " " << name << "\n";
        return written;
    }
}

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: morix_project_compile <project file> <output folder>\n";
        return 2;
    }
    XStartupObjects::XbuildProcessObjects();
    juce::ScopedJuceInitialiser_GUI framework;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot make " << argv[2] << "\n";
        return 1;
    }
    // The console's edition, which the file headers of the compiled
    // schematic name; the shipped libraries only; the compile's work file goes to a folder
    // of the output's, never to the data folder of an application running.
    XUtility::XsetEditionIndex (XUtility::kThisEdition);
    const auto work = folder.getChildFile ("work");
    work.createDirectory();
    XSystemSettings::XgetSystemSettings().dataFolder = work.getFullPathName();
    auto* libraries = XDefinitionLibraryManager::getInstance();
    if (libraries == nullptr || ! libraries->XloadDefinitionLibraries())
    {
        std::cerr << "the definition libraries did not load\n";
        return 1;
    }

    int result = 0;
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kProjectObjectId, nullptr));
        auto* project = dynamic_cast<XProjectContainer*> (object.get());
        juce::String message;
        const auto path = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]).getFullPathName();
        if (project == nullptr || ! project->XloadProjectXML (path, message))
        {
            std::cerr << "the project did not load: " << message << "\n";
            return 1;
        }
        std::vector<Processor> devices;
        collect (project, devices);
        if (devices.empty())
        {
            std::cerr << "the project holds no older-family DSP processor\n";
            result = 1;
        }
        for (const auto& device : devices)
            if (! compileOne (device, *project, folder))
                result = 1;
    }
    libraries->XclearDefinitionLibraries();
    return result;
}
