// morix_project_compile: the DSP processors of a saved project compiled in a
// process of their own, with the shipped definition libraries, so that a
// scenario can compare them with what the simulated site received or read
// the netlist words of a design.
//
//   morix_project_compile [--proceed] <project file> <output folder>
//
// For each older-family DSP processor mapped to a device (id N, decimal), the
// output folder receives the blocks a design push sends it: N.netlist.bin
// (the netlist's used part), N.schematic.bin (the schematic copy),
// N.preset<slot>.bin (each filled preset slot) and N.thirdParty.bin (only
// when the configuration holds entries). The records are made as the project
// compile makes them: the netlist header for the mapped id and one core, the
// presets the project's preset list names enabled and the others cleared, the
// schematic copy with the empty text and the project's power-on preset.
//
// For each current-family DSP processor, mapped or not, the output folder
// receives its netlist alone, made as the project compile makes it (the
// processor's core count, the control logic's parameters when the processor
// is the project controller, the option flags): N.netlist.bin for one mapped
// to device N, c<component id>.netlist.bin for one mapped to none (compiled
// for device id 0).
//
// Each processor compiled gives one line on the standard output: the stem of
// its files, a blank, its name.
//
// No one is there to answer the compile's boxes (a design above the
// recommended MIPS asks whether to go on; one above the device's limits
// warns before it fails): each box goes to the standard error, its title and
// message, with the answer given. That answer is the last button (No,
// Cancel: the compile stops where a user who declines stops it), or the
// first (Yes, Ok) with --proceed. A file chooser is cancelled.
#include "../ProjectTool.h"
#include "core/util/XUtility.h"
#include "core/app/XDialogs.h"
#include "core/constants/XStartupObjects.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDorvanDSPDevice.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XHalvorinDSPDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XKanduConsoleDevice.h"
#include "model/XNamedComponent.h"
#include "project/XBaseContainer.h"
#include "project/XProjectContainer.h"
#include "project/XProjectControlSchematicInterface.h"
#include "project/XProjectPreset.h"
#include "project/XProjectPresetContainer.h"
#include "records/XDSPBernowSchematic.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPHalvorin3rdPartyControlConfig.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"
#include <iostream>
#include <vector>

namespace
{
    constexpr int kDSPCompileType = 1;    // the legacy library's COMPILE_TYPE "HALVORIN_DSP"

    // An older-family DSP processor of the project, and whether the unnamed
    // preset slots are cleared: so for the family's own device; the console
    // device of its legacy library leaves them as created.
    struct Processor
    {
        XBaseDevice* device;
        bool clearUnnamedSlots;
    };

    void collect (XBaseObject* object, std::vector<Processor>& found, std::vector<XDorvanDSPDevice*>& current)
    {
        if (auto* device = dynamic_cast<XHalvorinDSPDevice*> (object))
            found.push_back ({ device, true });
        else if (auto* console = dynamic_cast<XKanduConsoleDevice*> (object); console != nullptr && console->XgetCompileType() == kDSPCompileType)
            found.push_back ({ console, false });
        else if (auto* dorvan = dynamic_cast<XDorvanDSPDevice*> (object))
            current.push_back (dorvan);
        if (auto* container = dynamic_cast<XBaseContainer*> (object))
            for (auto* child : container->XgetChildren())
                collect (child, found, current);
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

    // A current-family processor's netlist; false (with the reason on stderr) when its compile fails.
    bool compileCurrent (XDorvanDSPDevice& device, XProjectContainer& project, const juce::File& folder)
    {
        const auto name = device.XgetName();
        const auto id = device.XgetMappedDeviceID() != 0 ? device.XgetMappedDeviceID() : device.XgetAwaitedDeviceID();
        auto* presets = project.XgetPresetContainer();
        auto* definition = device.XgetDorvanDefinition();
        if (presets == nullptr || definition == nullptr)
        {
            std::cerr << name << ": " << (presets == nullptr ? "the project has no preset list" : "no definition of its model") << "\n";
            return false;
        }

        XDSPDorvanNetlist::Ptr netlist = new XDSPDorvanNetlist();
        netlist->XinitializeNetlistHeader (id, (juce::uint32) definition->XgetNumCores());
        XDSPDorvanPreset::Ptr presetRecord = new XDSPDorvanPreset();
        presetRecord->XsetDeviceID (id);
        XDSPBernowSchematic::Ptr schematic = new XDSPBernowSchematic();
        schematic->XsetSchematicData (id, project.XgetProjectKey(), project.XgetPowerOnPreset());
        XDSPDorvan3rdPartyControlConfig::Ptr config = new XDSPDorvan3rdPartyControlConfig();
        config->XsetDeviceID (id);
        for (int slot = 0; slot < 200; ++slot)
        {
            auto* listed = presets->XgetTablePreset (slot);
            auto* preset = presets->XgetPresetByID (slot);
            if (listed != nullptr && listed->XgetName().isNotEmpty() && preset != nullptr)
                presetRecord->XenablePreset ((juce::uint16) slot, listed->XgetName(), preset->XisNoMute());
            else
                presetRecord->XclearPreset ((juce::uint16) slot);
        }

        int status = 0;
        juce::String errors;
        auto* logic = dynamic_cast<XProjectControlSchematicInterface*> (project.XgetControlSchematic());
        if (logic != nullptr && device.XgetOptionFlagA())
        {
            juce::uint32 parameters = 0, meters = 0;
            if (! logic->XgenerateNetlistParam (parameters, meters, netlist.get(), status, errors))
            {
                std::cerr << "the control logic of " << name << " failed (status " << status << "): " << errors << "\n";
                return false;
            }
        }

        // A processor without a connection, named after the id compiled for
        // (its work file too).
        XDorvanDSPPhysicalDevice physical (nullptr);
        juce::String touchPanelDigest;
        if (! XDorvanDSPDevice::XgenericCompileDSPDevice (&device, device.XgetChildren(), name, &physical, netlist.get(),
                                                          presetRecord.get(), schematic.get(), config.get(),
                                                          device.XgetLinkedControlDevices(), touchPanelDigest, status,
                                                          errors))
        {
            std::cerr << "compile of " << name << " failed (status " << status << "): " << errors << "\n";
            return false;
        }
        netlist->XsetNetlistFlags (device.XgetWebOption() ? 1 : 0, device.XgetOptionFlagB() ? 1 : 0,
                                   device.XgetOptionFlagA() ? 1 : 0);

        const auto stem = id != 0 ? juce::String ((juce::int64) id) : "c" + juce::String (device.XgetComponentID());
        std::cout << stem << " " << name << "\n";
        return write (folder.getChildFile (stem + ".netlist.bin"), netlist->XgetBuffer(), netlist->XgetUsedSize());
    }
}

int main (int argc, char** argv)
{
    const bool proceed = argc == 4 && juce::String (argv[1]) == "--proceed";
    if (argc != 3 && ! proceed)
    {
        std::cerr << "usage: morix_project_compile [--proceed] <project file> <output folder>\n";
        return 2;
    }
    const char* const projectPath = argv[argc - 2];
    const char* const outputPath = argv[argc - 1];
    XStartupObjects::XbuildProcessObjects();
    juce::ScopedJuceInitialiser_GUI framework;
    XDialogs::XsetResponder ([proceed] (const XDialogs::Request& request)
    {
        const auto buttons = XDialogs::XgetButtons (request);
        const int chosen = proceed ? 0 : buttons.size() - 1;
        std::cerr << "a box \"" << request.title << "\": " << request.message.replace ("\n", " ") << " -- answered \""
                  << buttons[chosen] << "\"\n";
        return XDialogs::XgetButtonResult (chosen, buttons.size());
    });
    XDialogs::XsetFileResponder ([] (const XDialogs::FileRequest& request) -> std::optional<juce::File>
    {
        std::cerr << "a file chooser \"" << request.title << "\": cancelled\n";
        return std::nullopt;
    });
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (outputPath));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot make " << outputPath << "\n";
        return 1;
    }
    // The compile's work file goes to a folder of the output's.
    if (! projecttool::prepare (folder.getChildFile ("work")))
        return 1;

    int result = 0;
    {
        XProjectContainer* project = nullptr;
        const auto object = projecttool::load (juce::File::getCurrentWorkingDirectory().getChildFile (projectPath), project);
        if (object == nullptr)
            return 1;
        std::vector<Processor> devices;
        std::vector<XDorvanDSPDevice*> currentFamily;
        collect (project, devices, currentFamily);
        if (devices.empty() && currentFamily.empty())
        {
            std::cerr << "the project holds no DSP processor\n";
            result = 1;
        }
        for (const auto& device : devices)
            if (! compileOne (device, *project, folder))
                result = 1;
        for (auto* device : currentFamily)
            if (! compileCurrent (*device, *project, folder))
                result = 1;
    }
    projecttool::finish();
    XDialogs::XresetResponder();
    return result;
}
