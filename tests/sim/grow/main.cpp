// morix_grow_schematic: a saved project whose first current-family DSP
// processor gets a grid of Gain modules added to its schematic, written back
// by the project's own save, so that a scenario can open a large design made
// from the shipped module library exactly as the console stores it.
//
//   morix_grow_schematic <project in> <project out> <columns> <rows> <left> <top> <across> <down>
//
// The grid's modules are two-channel Gain modules ("Level__0"), made as a
// drop from the library makes them (the definition's object, its points
// built from the definition, the definition's name; the container numbers
// the names), their corners "across" apart in a row and "down" apart in a
// column from (left, top). Each module's channel 1 input is fed by its left
// neighbour's channel 1 output, its channel 2 input by the channel 2 output
// of the module above it; the first column takes channel 1 and the first row
// channel 2 from Dorvan Input's outputs 1 and 2. Every input of the grid is
// linked, nothing loops: 2 x columns x rows links. Whatever of the schematic
// the grid would cover moves to its right. The modules keep the size a new
// module has until its view sizes it, and the links have no route yet: the
// editor gives both when it opens the schematic, and a save writes them.
//
// Prints one line: the number of modules and links added, and the first
// and last module's component id.
#include "../ProjectTool.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "devices/XDorvanDSPDevice.h"
#include "dsp/XDSPModuleComponent.h"
#include "dsp/XSchematicContainer.h"
#include "model/XIO.h"
#include "project/XProjectContainer.h"
#include <iostream>
#include <vector>

namespace
{
    constexpr int kGainModuleId = 5;
    constexpr int kDorvanInputId = 5;

    XSchematicContainer* firstSchematic (XBaseObject* object)
    {
        if (auto* device = dynamic_cast<XDorvanDSPDevice*> (object))
            for (auto* child : device->XgetChildren())
                if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                    return schematic;
        if (auto* container = dynamic_cast<XBaseContainer*> (object))
            for (auto* child : container->XgetChildren())
                if (auto* found = firstSchematic (child))
                    return found;
        return nullptr;
    }

    bool link (XDSPModuleComponent& from, int output, XDSPModuleComponent& to, int input)
    {
        auto* point = from.XgetOutputPoint (output);
        return point != nullptr
            && point->XcreateNewOutputLink (from.XgetComponentID(), output, to.XgetComponentID(), input) != nullptr;
    }

    int grow (XSchematicContainer& schematic, int columns, int rows, int left, int top, int across, int down,
              std::vector<XDSPModuleComponent*>& grid)
    {
        auto* source = schematic.XfindComponentByID (kDorvanInputId);
        if (source == nullptr)
        {
            std::cerr << "the schematic has no Dorvan Input\n";
            return -1;
        }
        const int right = left + columns * across;
        const int bottom = top + rows * down;
        for (auto* child : schematic.XgetChildren())
            if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
                if (sizable->XgetX() + sizable->XgetComponentWidth() > left && sizable->XgetX() < right
                    && sizable->XgetY() + sizable->XgetComponentHeight() > top && sizable->XgetY() < bottom)
                    sizable->XsetPosition (right + 50, sizable->XgetY());

        for (int i = 0; i < columns * rows; ++i)
        {
            auto* module = dynamic_cast<XDSPModuleComponent*> (XBaseObject::XcreateObject (kGainModuleId, &schematic));
            if (module == nullptr)
            {
                std::cerr << "no Gain module made\n";
                return -1;
            }
            module->XsetName (module->XgetDSPModuleDefinition() != nullptr ? module->XgetDSPModuleDefinition()->XgetName()
                                                                           : juce::String ("Level__0"));
            module->XreConstructIOPointsFromDefinition();
            module->XsetNumberOfInputs (2);
            module->XsetPosition (left + (i % columns) * across, top + (i / columns) * down);
            schematic.XaddChild (module);
            grid.push_back (module);
        }
        int links = 0;
        for (int i = 0; i < columns * rows; ++i)
        {
            auto& module = *grid[(size_t) i];
            const int column = i % columns;
            if (! link (column == 0 ? *source : *grid[(size_t) i - 1], 0, module, 0)
                || ! link (i < columns ? *source : *grid[(size_t) (i - columns)], 1, module, 1))
            {
                std::cerr << "module " << i << " could not be linked\n";
                return -1;
            }
            links += 2;
        }
        const auto& last = *grid.back();
        schematic.XsetContainerSize (juce::jmax (schematic.XgetContainerWidth(), right + 250),
                                     juce::jmax (schematic.XgetContainerHeight(), last.XgetY() + last.XgetComponentHeight() + 100));
        return links;
    }
}

int main (int argc, char** argv)
{
    if (argc != 9)
    {
        std::cerr << "usage: morix_grow_schematic <project in> <project out> <columns> <rows> <left> <top> <across> <down>\n";
        return 2;
    }
    const int columns = juce::String (argv[3]).getIntValue(), rows = juce::String (argv[4]).getIntValue();
    const int left = juce::String (argv[5]).getIntValue(), top = juce::String (argv[6]).getIntValue();
    const int across = juce::String (argv[7]).getIntValue(), down = juce::String (argv[8]).getIntValue();
    if (columns < 1 || rows < 1 || columns * rows > 20000 || across < 1 || down < 1)
    {
        std::cerr << "columns and rows: 1 to 20000 modules, a positive pitch\n";
        return 2;
    }
    XStartupObjects::XbuildProcessObjects();
    juce::ScopedJuceInitialiser_GUI framework;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto target = cwd.getChildFile (argv[2]);
    // The save's temporary file goes to a folder beside the output.
    const auto work = target.getParentDirectory().getChildFile (target.getFileNameWithoutExtension() + "_work");
    if (! projecttool::prepare (work))
        return 1;

    int result = 0;
    {
        XProjectContainer* project = nullptr;
        const auto object = projecttool::load (cwd.getChildFile (argv[1]), project);
        if (object == nullptr)
            return 1;
        auto* schematic = firstSchematic (project);
        std::vector<XDSPModuleComponent*> grid;
        const int links = schematic != nullptr ? grow (*schematic, columns, rows, left, top, across, down, grid) : -1;
        if (schematic == nullptr)
            std::cerr << "the project holds no current-family DSP processor\n";
        if (links < 0)
            result = 1;
        else if (! project->XsaveProjectXML (target))
        {
            std::cerr << "the project was not saved to " << target.getFullPathName() << "\n";
            result = 1;
        }
        else
            std::cout << grid.size() << " " << links << " " << grid.front()->XgetComponentID() << " "
                      << grid.back()->XgetComponentID() << "\n";
    }
    work.deleteRecursively();
    projecttool::finish();
    return result;
}
