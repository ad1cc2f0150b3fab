// Reads arbitrary bytes through the guarded XML reader as a custom generic
// protocol DEFINITION, sets it up editable on the builder's protocol page
// (one page for every input, emptied in between), adds a row of each kind
// (every fourth input), lays it out, saves it into the user file of a
// temporary data folder and reads that file back: nothing may crash, hang or
// leave a file the library cannot read.
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyProtocolDetailScreen.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
    void require (bool condition, const char* what)
    {
        if (condition)
            return;
        std::fprintf (stderr, "fuzz_protocol_builder: %s\n", what);
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static juce::ScopedJuceInitialiser_GUI* framework = nullptr;
    static const juce::File folder = []
    {
        XStartupObjects::XbuildProcessObjects();
        framework = new juce::ScopedJuceInitialiser_GUI();
        // Kept for the whole run, as the process objects are.
        auto& settings = XSystemSettings::XgetSystemSettings();
        settings.logToFile = false;
        XUtility::XsetLogThreshold (2);
        // In memory (/dev/shm) where there is such a folder: every save
        // flushes, which forces the bytes to disk.
        const juce::File memory ("/dev/shm");
        const auto parent = memory.isDirectory() && memory.hasWriteAccess()
                                ? memory
                                : juce::File::getSpecialLocation (juce::File::tempDirectory);
        auto f = parent.getChildFile ("morix_fuzz_protocol_builder_" + juce::String (juce::Time::currentTimeMillis()));
        f.getChildFile ("ConfigXML").createDirectory();
        settings.dataFolder.set (f.getFullPathName());
        // Every box is answered at once.
        XDialogs::XsetResponder ([] (const XDialogs::Request&) { return 1; });
        return f;
    }();
    (void) framework;
    // One page for the whole run, emptied after each input as the builder
    // empties it between protocols (never deleted: the framework it needs
    // is never shut down either).
    static auto* page = new XConsole3rdPartyProtocolDetailScreen();
    auto& screen = *page;

    const auto element = XUtility::XreadXmlData (data, size, "fuzz");
    if (element == nullptr)
        return 0;

    auto& library = XDefinitionLibraryManager::getInstance()->XgetGenericProtocolLibrary();
    library.XclearDefinitions();
    XGenericProtocolDefinition::XresetHighestCustomID();

    auto* definition = new XGenericProtocolDefinition();
    definition->XloadXML (element.get());
    definition->XsetCustom (true);
    if (definition->XgetID() == 0)
        definition->XsetID (2500001);

    screen.XsetProtocol (definition, true, false, false);
    // A new row of each kind is the same few widgets whatever the input and
    // a quarter of an input's time: every fourth input (by its length) adds them.
    if (size % 4 == 0)
        for (auto* button : { &screen.addKeyButton, &screen.addDeviceButton, &screen.addTableButton, &screen.addMessageButton,
                              &screen.addStartUpButton, &screen.addTCPPeriodicButton, &screen.addUDPPeriodicButton })
            screen.buttonClicked (button);
    screen.XlayoutScreen();

    if (screen.XsaveProtocol())
    {
        XGenericProtocolDefinitionLibrary reread;
        require (reread.XloadLibraryConfigFile ("CustomGenericProtocolConf.xml"), "the saved file does not load");
        require (reread.XgetDefinition (screen.XgetWorkingDefinition()->XgetID()) != nullptr, "the saved protocol is missing");
    }
    screen.XclearScreen();
    library.XclearDefinitions();
    // Names read from the input (attribute and tag names among them) are
    // pooled by the framework; those no longer used go now rather than at
    // its collection every 30 s, so the pool every name lookup searches stays
    // the size one input makes it.
    juce::StringPool::getGlobalPool().garbageCollect();
    return 0;
}
