#pragma once
// The large project of the project file benchmark, made of the program's own
// classes with the embedded definition libraries loaded:
// - one project device of every device row of the object factory's map (but
//   the Lua-driven devices, which open only with their driver installed), then
//   DSP devices of every kind that holds a schematic until there are
//   kDevices;
// - in every device schematic kModulesPerSchematic modules, cycling through
//   the DSP module rows of the map (every module and IO-card kind), each
//   compilable one with its current values and two presets;
// - the project's control schematic holding every control-logic block kind,
//   and the network view every system component and drawing item kind;
// - links wherever an output point finds a free input point of its own kind
//   on one of the next components, so every link kind the points allow is
//   made.
// What was made is counted by kind, so a run can say what it covered.
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/object/XObjectFactory.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XBaseDevice.h"
#include "dsp/XSchematicContainer.h"
#include "model/XCompilableComponent.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "project/XProjectContainer.h"
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace BenchLargeProject
{
    constexpr int kDevices = 500;
    constexpr int kModulesPerSchematic = 24;
    constexpr int kLinkSearch = 8;           // components after a source searched for a free input
    constexpr int kNetworkLinkSearch = 64;   // the same in the network view

    struct Coverage
    {
        std::set<juce::String> deviceKinds, moduleKinds, linkKinds;
        int devices = 0, modules = 0, links = 0;
        std::vector<juce::String> notMade;   // rows whose object could not be made
    };

    inline juce::String kindOf (const XBaseObject& object)
    {
        if (const auto* row = XObjectTypeIdMap::XfindRow (object.XgetObjectID()))
            return XObjectTypeIdMap::XgetClassKeyName (row->classKey);
        return "?";
    }

    // The first id of every object row whose first id lies in [first, last].
    inline std::vector<int> rowIds (int first, int last)
    {
        std::vector<int> ids;
        for (const auto& row : XObjectTypeIdMap::XgetRows())
            if (row.kind == XObjectIdKind::XOBJECT && row.firstId >= first && row.firstId <= last)
                ids.push_back (row.firstId);
        return ids;
    }

    // Links each output point of the components to the first free input
    // point of the same kind on one of the next `search` components, and each
    // in-out point to the first free in-out point of its kind there.
    inline void link (const juce::Array<XConnectivityComponent*>& components, int search, Coverage& coverage)
    {
        auto made = [&coverage] (XLink* l)
        {
            if (l == nullptr)
                return false;
            ++coverage.links;
            coverage.linkKinds.insert (kindOf (*l));
            return true;
        };
        for (int a = 0; a < components.size(); ++a)
        {
            auto* source = components[a];
            const auto sourceId = source->XgetComponentID();
            for (int o = 0; o < source->XgetNumberOfOutputs(); ++o)
            {
                auto* out = source->XgetOutputPoint (o);
                bool done = out == nullptr;
                for (int b = a + 1; b < components.size() && b <= a + search && ! done; ++b)
                    for (int i = 0; i < components[b]->XgetNumberOfInputs() && ! done; ++i)
                    {
                        auto* in = components[b]->XgetInputPoint (i);
                        if (in != nullptr && in->XgetDirection() == XIO::XINPUT && in->XgetObjectID() == out->XgetObjectID()
                            && in->XgetInputLink() == nullptr)
                            done = made (out->XcreateNewOutputLink (sourceId, o, components[b]->XgetComponentID(), i));
                    }
            }
            for (int s = 0; s < source->XgetNumberOfInputs(); ++s)
            {
                auto* from = source->XgetInputPoint (s);
                bool done = from == nullptr || from->XgetDirection() != XIO::XINOUT || ! from->XgetInOutSourceLinks().isEmpty();
                for (int b = a + 1; b < components.size() && b <= a + search && ! done; ++b)
                    for (int i = 0; i < components[b]->XgetNumberOfInputs() && ! done; ++i)
                    {
                        auto* to = components[b]->XgetInputPoint (i);
                        if (to != nullptr && to->XgetDirection() == XIO::XINOUT && to->XgetObjectID() == from->XgetObjectID()
                            && to->XgetInOutDestLinks().isEmpty() && to->XgetInOutSourceLinks().isEmpty())
                            done = made (from->XcreateNewInputAndOutputSourceLink (sourceId, s, components[b]->XgetComponentID(), i));
                    }
            }
        }
    }

    // A component of the id placed in the container and counted, its points
    // made; null when it has no points (a drawing item) or the id makes no
    // component (then noted).
    template <class Container>
    XConnectivityComponent* addComponent (Container& container, int id, int index, Coverage& coverage)
    {
        auto* object = XBaseObject::XcreateObject (id, &container);
        auto* component = dynamic_cast<XComponent*> (object);
        if (component == nullptr)
        {
            delete object;
            coverage.notMade.push_back (juce::String (id));
            return nullptr;
        }
        if (auto* sizable = dynamic_cast<XSizableComponent*> (component))
            sizable->XsetPosition (60 * (index % 40), 50 * (index / 40));
        container.XaddChild (component);
        ++coverage.modules;
        coverage.moduleKinds.insert (kindOf (*component));
        auto* connectivity = dynamic_cast<XConnectivityComponent*> (component);
        if (connectivity != nullptr)
            connectivity->XreConstructIOPointsFromDefinition();
        return connectivity;
    }

    inline void fillSchematic (XSchematicContainer& schematic, const std::vector<int>& moduleIds, int& next, Coverage& coverage)
    {
        juce::Array<XConnectivityComponent*> modules;
        for (int m = 0; m < kModulesPerSchematic; ++m)
        {
            const int id = moduleIds[(size_t) (next++ % (int) moduleIds.size())];
            auto* module = addComponent (schematic, id, m, coverage);
            if (module == nullptr)
                continue;
            module->XsetName ("Module " + juce::String (m));
            if (auto* compilable = dynamic_cast<XCompilableComponent*> (module))
            {
                compilable->XsetCurrentValueToPreset (0);
                compilable->XsetCurrentValueToPreset (1);
            }
            modules.add (module);
        }
        link (modules, kLinkSearch, coverage);
    }

    // The process objects, a data folder, every dialog answered 1, and the
    // embedded definition libraries.
    inline bool prepare (const juce::File& folder)
    {
        juce::MessageManager::getInstance();
        XStartupObjects::XbuildProcessObjects();
        folder.createDirectory();
        XSystemSettings::XgetSystemSettings().dataFolder.set (folder.getFullPathName());
        XDialogs::XsetResponder ([] (const XDialogs::Request&) { return 1; });
        auto& libraries = *XDefinitionLibraryManager::getInstance();
        libraries.XclearDefinitionLibraries();
        return libraries.XloadDefinitionLibraries();
    }

    inline std::unique_ptr<XProjectContainer> newProject()
    {
        return std::unique_ptr<XProjectContainer> (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
    }

    inline std::unique_ptr<XProjectContainer> make (Coverage& coverage)
    {
        auto project = newProject();
        // The DSP section's system components (65532-65534, 66000) are left
        // out here and in the network view: made this way, they do not read
        // back as written (their point counts and points are lost). The
        // network view has their class.
        auto moduleIds = rowIds (1, 66000);
        moduleIds.erase (std::remove_if (moduleIds.begin(), moduleIds.end(), [] (int id)
                                         { return XObjectTypeIdMap::XfindRow (id)->classKey == XClassKey::XSystemComponent; }),
                         moduleIds.end());
        int nextModule = 0;
        juce::Array<XConnectivityComponent*> networkView;

        // One device of every device row, then more of those that hold a schematic.
        std::vector<int> schematicDeviceIds;
        auto addDevice = [&] (int id) -> bool
        {
            auto* object = XBaseObject::XcreateObject (id, project.get());
            if (dynamic_cast<XBaseDevice*> (object) == nullptr || dynamic_cast<XConnectivityComponent*> (object) == nullptr)
            {
                delete object;
                return false;
            }
            auto* device = dynamic_cast<XConnectivityComponent*> (object);
            device->XsetName ("Device " + juce::String (coverage.devices));
            if (auto* sizable = dynamic_cast<XSizableComponent*> (device))
                sizable->XsetPosition (300 * (coverage.devices % 20), 200 * (coverage.devices / 20));
            project->XaddChild (device);
            device->XreConstructIOPointsFromDefinition();
            ++coverage.devices;
            coverage.deviceKinds.insert (kindOf (*device));
            networkView.add (device);
            bool holdsSchematic = false;
            if (auto* container = dynamic_cast<XBaseContainer*> (object))
            {
                if (container->XgetChildren().isEmpty())
                    container->XcreateDefaultChild();
                for (auto* child : juce::Array<XBaseObject*> (container->XgetChildren()))
                    if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                    {
                        fillSchematic (*schematic, moduleIds, nextModule, coverage);
                        holdsSchematic = true;
                    }
            }
            return holdsSchematic;
        };
        for (const auto& row : XObjectTypeIdMap::XgetRows())
        {
            if (row.kind != XObjectIdKind::XOBJECT || row.creatorUse != XCreatorUse::XCREATOR || row.viewTypeId < 400000
                || row.viewTypeId > 420999 || (row.firstId >= 320000 && row.firstId <= 320999))
                continue;
            // A Lua-driven device opens only with its driver installed.
            if (row.classKey == XClassKey::XDanteLuaDevice)
                continue;
            const int before = coverage.devices;
            if (addDevice (row.firstId))
                schematicDeviceIds.push_back (row.firstId);
            else if (coverage.devices == before)
                coverage.notMade.push_back (juce::String (row.firstId));
        }
        for (size_t i = 0; coverage.devices < kDevices && ! schematicDeviceIds.empty(); ++i)
            addDevice (schematicDeviceIds[i % schematicDeviceIds.size()]);

        // The network view: every system component and drawing item kind, twice.
        const auto systemIds = rowIds (70000, 78099);
        for (int round = 0; round < 2; ++round)
            for (int id : systemIds)
                if (auto* component = addComponent (*project, id, networkView.size(), coverage))
                    networkView.add (component);
        link (networkView, kNetworkLinkSearch, coverage);

        // The control logic: every block kind, three times.
        if (auto* logic = project->XgetControlSchematic())
        {
            juce::Array<XConnectivityComponent*> blocks;
            const auto blockIds = rowIds (800000, 800999);
            for (int round = 0; round < 3; ++round)
                for (int id : blockIds)
                    if (auto* block = addComponent (*logic, id, blocks.size(), coverage))
                        blocks.add (block);
            link (blocks, kLinkSearch, coverage);
        }
        return project;
    }

    inline juce::String describe (const Coverage& c)
    {
        auto list = [] (const std::set<juce::String>& kinds)
        {
            juce::StringArray names;
            for (const auto& k : kinds)
                names.add (k);
            return names.joinIntoString (" ");
        };
        return juce::String (c.devices) + " devices of " + juce::String ((int) c.deviceKinds.size()) + " kinds, "
             + juce::String (c.modules) + " modules of " + juce::String ((int) c.moduleKinds.size()) + " kinds, "
             + juce::String (c.links) + " links of " + juce::String ((int) c.linkKinds.size()) + " kinds"
             + "\n  device kinds: " + list (c.deviceKinds) + "\n  module kinds: " + list (c.moduleKinds)
             + "\n  link kinds: " + list (c.linkKinds)
             + (c.notMade.empty() ? juce::String() : "\n  not made: " + juce::StringArray (c.notMade.data(), (int) c.notMade.size()).joinIntoString (" "));
    }
}
