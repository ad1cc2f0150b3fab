// The project's 3rd-party control manager on 10 main-family DSP devices with
// 1,000 names each: collecting the entries into the sorted rows, filling every
// cell of the table and exporting the list to a workbook, against sorting the
// same 10,000 entries with std::sort (within 1000x: the measured run also
// formats 150,000 cell texts and writes and packs the workbook).
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XDorvanDSPDevice.h"
#include "dsp/XDSP3rdPartyControlList.h"
#include "dsp/XDSP3rdPartyEntry.h"
#include "dsp/XDSPModuleComponent.h"
#include "dsp/XSchematicContainer.h"
#include "project/XProjectContainer.h"
#include "ui/protocolconfig/XConsole3rdPartyControlManagerScreen.h"
#include "BenchRatio.h"
#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    // The fixture makes 10 x 1,000 = 10,000 names. kNamesPerDevice also sets the configuration
    // limit given to each module's list, so raising it changes both.
    constexpr int kDevices = 10;
    constexpr int kNamesPerDevice = 1000;
    constexpr int kDorvan569 = 702105;
    constexpr int kModuleDefinition = 5;

    struct Fixture
    {
        Fixture()
        {
            // Any object that cannot be created ends the run through std::abort, because a partly
            // built project would give times for fewer rows that still look valid.
            XStartupObjects::XbuildProcessObjects();
            folder.createDirectory();
            XSystemSettings::XgetSystemSettings().dataFolder.set (folder.getFullPathName());
            // Requests are answered in code, so nothing waits for a user: each dialog gets 1, and
            // each file request gets the same path, which makes every export write the same
            // workbook. The file responder captures this fixture, so it must not be called once
            // the fixture is gone.
            XDialogs::XsetResponder ([] (const XDialogs::Request&) { return 1; });
            XDialogs::XsetFileResponder ([this] (const XDialogs::FileRequest&) -> std::optional<juce::File>
            {
                return folder.getChildFile ("Controls.xlsx");
            });
            XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries();

            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            if (project == nullptr)
                std::abort();
            for (int d = 0; d < kDevices; ++d)
            {
                auto* device = dynamic_cast<XDorvanDSPDevice*> (XBaseObject::XcreateObject (kDorvan569, project.get()));
                if (device == nullptr)
                    std::abort();
                // Devices are named backwards, "Device 10" for d = 0 down to "Device 1" for d = 9,
                // so creation order does not match name order.
                device->XsetName ("Device " + juce::String (kDevices - d));
                project->XaddChild (device);
                if (device->XcreateDefaultChild() == nullptr)
                    std::abort();
                auto* schematic = dynamic_cast<XSchematicContainer*> (device->XgetChildren()[0]);
                // Names spread over four modules, in reverse of their sorted order.
                for (int m = 0; m < 4; ++m)
                {
                    auto* module = dynamic_cast<XDSPModuleComponent*> (XBaseObject::XcreateObject (kModuleDefinition, schematic));
                    if (module == nullptr)
                        std::abort();
                    schematic->XaddChild (module);
                    module->XsetName ("Module " + juce::String (4 - m));
                    module->XcreateThirdPartyList()->XsetMaxConfig (kNamesPerDevice);
                    // Each module takes every fourth index starting at its own number, so module m
                    // = 1 gets 1, 5, ... 997. The four together cover 0 to 999 once, 250 names
                    // apiece.
                    for (int i = m; i < kNamesPerDevice; i += 4)
                    {
                        // The key holds 3 in its top byte, i / 256 in the next one and i % 256 in
                        // the lowest, with bits 8 to 15 left zero. For i = 999 that is 3 and 231,
                        // giving 0x030300E7. Keys stay distinct within a device while i is below
                        // 65,536; beyond that i / 256 would run into the top byte.
                        const int key = (3 << 24) | ((i / 256) << 16) | (i % 256);
                        const auto name = "D" + juce::String (d) + "_" + juce::String (i);
                        if (! module->XrelayDeviceCommand (key, 0, module->XgetComponentID(), name))
                            std::abort();
                    }
                }
            }
        }

        // The project is destroyed while the responders are still installed, so a dialog raised
        // during its teardown would still get an answer.
        ~Fixture()
        {
            project.reset();
            XDialogs::XresetResponder();
        }

        // Must stay declared before folder, whose initialiser reads it; members are initialised in
        // declaration order.
        juce::TemporaryFile temporary { "bench" };
        juce::File folder { temporary.getFile() };
        std::unique_ptr<XProjectContainer> project;
        XConsole3rdPartyControlManagerScreen screen;
    };

    // Made in main while the framework is up, and gone before it goes down.
    std::unique_ptr<Fixture> theFixture;

    // Built on first use by whichever benchmark runs first, outside its timed loop. The library
    // may call a benchmark function several times while it settles on an iteration count, and
    // those calls share this one project.
    Fixture& fixture()
    {
        if (theFixture == nullptr)
            theFixture = std::make_unique<Fixture>();
        return *theFixture;
    }

    void collectFillAndExport (benchmark::State& state)
    {
        auto& f = fixture();
        for (auto _ : state)
        {
            // Setting the project again inside the loop puts the collecting and sorting of the
            // entries into the measured time.
            f.screen.XsetProject (f.project.get());
            int characters = 0;
            // Column numbers start at 1 and include XNUM_COLUMNS. The summed text lengths give
            // every cell text a use, so the calls cannot be dropped as dead code.
            for (int row = 0; row < f.screen.getNumRows(); ++row)
                for (int column = 1; column <= XConsole3rdPartyControlManagerScreen::XNUM_COLUMNS; ++column)
                    characters += f.screen.XgetCellText (row, column).length();
            benchmark::DoNotOptimize (characters);
            // A failed export would otherwise show up as a fast one.
            if (! f.screen.XexportToExcel())
                std::abort();
        }
        state.counters["rows"] = (double) f.screen.getNumRows();
    }

    // Sets the project itself, so it also works when a filter leaves out the other benchmark.
    // Despite its name, shuffled holds the collected rows in exactly reversed order.
    void sortEntries (benchmark::State& state)
    {
        auto& f = fixture();
        f.screen.XsetProject (f.project.get());
        std::vector<XDSP3rdPartyEntry*> shuffled (f.screen.XgetRows().begin(), f.screen.XgetRows().end());
        std::reverse (shuffled.begin(), shuffled.end());
        for (auto _ : state)
        {
            // A fresh copy is sorted each time, since sorting in place would hand later iterations
            // a list already in order. Copying the pointers is therefore part of the baseline's
            // time.
            auto copy = shuffled;
            // Testing the three-way result for below zero makes equal entries compare false both
            // ways, as std::sort requires.
            std::sort (copy.begin(), copy.end(), [] (const XDSP3rdPartyEntry* a, const XDSP3rdPartyEntry* b)
                       { return XDSP3rdPartyEntry::XcompareCollected (*a, *b) < 0; });
            benchmark::DoNotOptimize (copy.data());
        }
    }
}

BENCHMARK (collectFillAndExport)->Unit (benchmark::kMillisecond);
BENCHMARK (sortEntries)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const int result = XrunBenchmarksWithRatios (argc, argv, { { "collectFillAndExport", "sortEntries", 1000.0 } });
    // As a static, the fixture would otherwise live until after main, when the framework is
    // already down. It goes before the definition libraries are cleared, because its objects were
    // created with them loaded.
    theFixture.reset();
    XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
    return result;
}
