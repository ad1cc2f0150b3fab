// The shipped processors' schematic templates, as they are and with random
// modules of the shipped DSP library linked into them, compiled once module
// by module and once over the whole schematic: the compile's answer, the
// netlist bytes, the netlist hash and every module's and point's compile state
// come out the same.
#include "core/object/XBaseObject.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDorvanDSPDevice.h"
#include "devices/XBaseDevice.h"
#include "dsp/XDSPCompilableComponent.h"
#include "dsp/XSchematicContainer.h"
#include "model/XCompilableIO.h"
#include "model/XIO.h"
#include "project/XBaseContainer.h"
#include "project/XProjectContainer.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPHalvorin3rdPartyControlConfig.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"
#include "model/XCompilableSchematic.h"
#include "support/TestMessageLoop.h"
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace shippedtemplatescompiletest
{
namespace
{
    // The same seed must build the same design in both of the test's compile modes, so each choice
    // comes straight from the generator by modulo, and the order and number of draws are part of
    // the result. Adding, removing or reordering a draw changes the designs that follow from a
    // seed.
    void randomise (XSchematicContainer& schematic, std::mt19937& random, const juce::Array<int>& dspIds)
    {
        // Add a few DSP modules, then link outputs to free inputs of later children.
        for (int k = 0; k < 6 && ! dspIds.isEmpty(); ++k)
        {
            // The loop condition has already ruled out an empty list, which would make this a
            // modulo by zero.
            const int id = dspIds[(int) (random() % (unsigned) dspIds.size())];
            auto* object = XBaseObject::XcreateObject (id, &schematic);
            auto* module = dynamic_cast<XDSPCompilableComponent*> (object);
            if (module == nullptr)
            {
                // An object of another kind was never added to the schematic, so it is deleted
                // here. The attempt still counts, so fewer than six modules may be added.
                delete object;
                continue;
            }
            schematic.XaddChild (module);
        }
        // Gathered from the schematic's children after the additions, so the template's own
        // modules can be linked with the new ones. The position in this array decides the
        // direction of a link.
        juce::Array<XConnectivityComponent*> modules;
        for (auto* child : schematic.XgetChildren())
            if (auto* m = dynamic_cast<XConnectivityComponent*> (child))
                modules.add (m);
        // These are 400 attempts, not 400 links: a pair that fails one of the checks below is
        // dropped without a retry.
        for (int n = 0; n < 400; ++n)
        {
            if (modules.size() < 2)
                return;
            const int a = (int) (random() % (unsigned) modules.size());
            const int b = (int) (random() % (unsigned) modules.size());
            // New links run from an earlier child to a later one: a = 2, b = 5 is tried, while 5
            // to 2 and 3 to 3 are skipped. The links added here therefore can't form a loop among
            // themselves.
            if (a >= b)
                continue;
            auto* from = modules[a];
            auto* to = modules[b];
            // Both counts are divisors in the next two draws, so a module without outputs or
            // inputs must be skipped first.
            if (from->XgetNumberOfOutputs() == 0 || to->XgetNumberOfInputs() == 0)
                continue;
            const int o = (int) (random() % (unsigned) from->XgetNumberOfOutputs());
            const int i = (int) (random() % (unsigned) to->XgetNumberOfInputs());
            auto* point = to->XgetInputPoint (i);
            // An input that already has a link keeps it, whether it came from the template or from
            // an earlier attempt.
            if (point == nullptr || point->XisConnected() || from->XgetOutputPoint (o) == nullptr)
                continue;
            if (point->XgetPointType() != from->XgetOutputPoint (o)->XgetPointType())
                continue;
            from->XgetOutputPoint (o)->XcreateNewOutputLink (from->XgetComponentID(), o, to->XgetComponentID(), i);
        }
    }

    // One compile flattened to strings, so that two results can be compared after their projects
    // and records are gone, and a mismatch prints as text.
    struct Compiled
    {
        std::string status, netlist, hash, state;
    };

    std::string bytes (const void* data, size_t size)
    {
        // The explicit size keeps zero bytes inside the netlist; a null buffer gives an empty
        // string.
        return data != nullptr ? std::string (static_cast<const char*> (data), size) : std::string();
    }

    // Writes one line per compilable module, in child order, with its component ID. Two builds
    // therefore compare equal only if they also number their modules alike.
    std::string stateOf (XBaseContainer& device)
    {
        std::ostringstream text;
        for (auto* s : device.XgetChildren())
            if (auto* schematic = dynamic_cast<XSchematicContainer*> (s))
                for (auto* child : schematic->XgetChildren())
                    if (auto* m = dynamic_cast<XCompilableComponent*> (child))
                    {
                        text << m->XgetComponentID() << " hop " << m->XgetModuleHopCount() << " dynamic " << m->XgetDynamicID()
                             << " known " << m->XareInputsKnown() << " compiled " << m->XisCompiled() << " ready "
                             << m->XisReadyForAssignment() << " released " << m->XareBuffersReleased() << ":";
                        // Side 0 is the inputs and side 1 the outputs. An input with hop count 2,
                        // buffer 5, not released and with its destinations compiled is written as
                        // " i2/5/01". Points that xasPoint turns into null are left out.
                        for (int side = 0; side < 2; ++side)
                            for (int i = 0; i < (side == 0 ? m->XgetNumberOfInputs() : m->XgetNumberOfOutputs()); ++i)
                                if (auto* p = xasPoint (side == 0 ? m->XgetInputPoint (i) : m->XgetOutputPoint (i)))
                                    text << (side == 0 ? " i" : " o") << p->XgetHopCount() << "/" << p->XgetIOBuffer() << "/"
                                         << p->XisIOBufferReleased() << p->XareDestinationsCompiled();
                        text << "\n";
                    }
        return text.str();
    }

    // The schematic's compile into the records of its family.
    Compiled compileSchematic (XBaseContainer& device, XSchematicContainer& schematic)
    {
        // DSP type 0 selects the Halvorin records and type 1 the Dorvan ones; compile() turns away
        // other types before calling this.
        const bool older = schematic.XgetDSPType() == 0;
        auto* dorvan = dynamic_cast<XDorvanDSPDevice*> (&device);
        auto* definition = dorvan != nullptr ? dorvan->XgetDorvanDefinition() : nullptr;
        XDSPBernowNetlist::Ptr netlist = older ? (XDSPBernowNetlist*) new XDSPHalvorinNetlist() : new XDSPDorvanNetlist();
        // The core count comes from the Dorvan definition; the older family, or a device without
        // such a definition, gets 1.
        netlist->XinitializeNetlistHeader (7, older || definition == nullptr ? 1u : (juce::uint32) definition->XgetNumCores());
        std::unique_ptr<XDSPBernowPreset> presets (older ? (XDSPBernowPreset*) new XDSPHalvorinPreset() : new XDSPDorvanPreset());
        std::unique_ptr<XDSPBernow3rdPartyControlConfig> config (
            older ? (XDSPBernow3rdPartyControlConfig*) new XDSPHalvorin3rdPartyControlConfig() : new XDSPDorvan3rdPartyControlConfig());
        int status = 0;
        juce::String errors;
        const bool ok = schematic.XcompileSchematic (dynamic_cast<XBaseDevice*> (&device), netlist.get(), presets.get(),
                                                     config.get(), status, errors);
        // The values are copied out while the netlist is still alive, and the state is read after
        // the compile has changed the modules.
        return { std::to_string (ok) + " " + std::to_string (status) + " " + errors.toStdString(),
                 bytes (netlist->XgetBuffer(), netlist->XgetUsedSize()), netlist->XgetHash().toStdString(),
                 stateOf (device) };
    }

    // The processor of a definition id with its template schematic (and, with
    // a seed, random modules and links), compiled twice; none for another id.
    std::optional<std::vector<Compiled>> compile (int id, bool perModule, unsigned seed, const juce::Array<int>& dspIds)
    {
        std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
        auto* object = XBaseObject::XcreateObject (id, project.get());
        auto* device = dynamic_cast<XBaseContainer*> (object);
        if (device == nullptr || dynamic_cast<XBaseDevice*> (object) == nullptr)
        {
            // The project doesn't have the object yet, so it must be deleted here; after XaddChild
            // this function no longer deletes it.
            delete object;
            return std::nullopt;
        }
        project->XaddChild (object);
        if (device->XgetChildren().isEmpty())
            device->XcreateDefaultChild();
        auto* schematic = device->XgetChildren().isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (device->XgetChildren().getFirst());
        // Null is tested first, so the type is read from a real schematic. The accepted range, 0
        // to 1, matches the two record families in compileSchematic.
        if (schematic == nullptr || schematic->XgetDSPType() < 0 || schematic->XgetDSPType() > 1)
            return std::nullopt;
        if (seed != 0)
        {
            std::mt19937 random (seed);
            randomise (*schematic, random, dspIds);
        }
        std::unique_ptr<XCompilableSchematic::XScopedPerModulePasses> scope;
        // Held until the function returns, so both passes run under it; for the whole-schematic
        // mode it stays null.
        if (perModule)
            scope = std::make_unique<XCompilableSchematic::XScopedPerModulePasses>();
        std::vector<Compiled> result;
        // The second pass gets new records but the same schematic, so it starts from the compile
        // state the first pass left behind.
        for (int pass = 0; pass < 2; ++pass)
            result.push_back (compileSchematic (*device, *schematic));
        return result;
    }
}

TEST (ShippedTemplatesCompile, EveryTemplateAndRandomDesignsCompileAsModuleByModule)
{
    auto* manager = XDefinitionLibraryManager::getInstance();
    ASSERT_TRUE (manager->XloadDefinitionLibraries());
    const auto dspIds = manager->XgetLibrary (XDefinitionLibraryManager::Member::dspModule).XgetDefinitionIDList();
    int templates = 0, randomDesigns = 0;
    unsigned seed = 0;
    for (auto member : { XDefinitionLibraryManager::Member::halvorinDevice, XDefinitionLibraryManager::Member::dorvanDevice })
        for (int id : manager->XgetLibrary (member).XgetDefinitionIDList())
        {
            // The template as shipped, and one in eight with random modules and links.
            for (unsigned variant : { 0u, ++seed % 8 == 0 ? seed : 0u })
            {
                SCOPED_TRACE ("definition " + std::to_string (id) + " seed " + std::to_string (variant));
                // Each call builds its own project from the same id and seed, so neither mode sees
                // state left by the other.
                const auto perModule = compile (id, true, variant, dspIds);
                const auto whole = compile (id, false, variant, dspIds);
                ASSERT_EQ (perModule.has_value(), whole.has_value());
                // Both modes turned the id down, so there is nothing to compare and its random
                // variant is skipped too.
                if (! perModule.has_value())
                    break;
                for (size_t pass = 0; pass < 2; ++pass)
                {
                    EXPECT_EQ ((*perModule)[pass].status, (*whole)[pass].status);
                    EXPECT_EQ ((*perModule)[pass].netlist, (*whole)[pass].netlist);
                    EXPECT_EQ ((*perModule)[pass].hash, (*whole)[pass].hash);
                    EXPECT_EQ ((*perModule)[pass].state, (*whole)[pass].state);
                }
                (variant == 0 ? templates : randomDesigns) += 1;
                // The seed goes up once per definition. At seed 3 the list is { 0, 0 } and this
                // break drops the repeat; at seed 8 it is { 0, 8 } and the random design follows
                // the template.
                if (variant == 0 && seed % 8 != 0)
                    break;
            }
        }
    // Pending messages get a chance to run while the definitions are still loaded.
    morixtest::runMessageLoopFor (10);
    manager->XclearDefinitionLibraries();
    // Ids that both modes turn down pass without a comparison, so these minimums keep the test
    // from succeeding on nothing. At one in eight, 11 random designs need at least 88 definitions.
    EXPECT_GT (templates, 100);
    EXPECT_GT (randomDesigns, 10);
}
}
