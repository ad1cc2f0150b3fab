// Reads arbitrary bytes through the guarded XML reader as a custom generic
// protocol DEFINITION and saves it as the builder saves a protocol: a copy
// replaces its library entry, the user file of a temporary data folder is
// rewritten from the library, and that file must read back into a library
// holding the protocol with the description that was saved. Nothing may
// crash, hang or leave a file the library cannot read.
//
// Most inputs take the protocol the model's way only (its parameter values
// filled, its indexes rebuilt, copied and saved as it is, ids not made
// dense): through the builder's protocol page an input costs some twenty
// times as long, most of it building widgets that are the same for any input.
// One input in 128 (drawn from a hash of its bytes, so an input always takes
// the same way and any change to it draws anew) sets the protocol up editable
// on the page instead (one page for every input, emptied in between), adds a
// row of each kind, lays it out and saves through the page, whose renumbering
// save makes the ids dense.
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyProtocolDetailScreen.h"
#include "../tests/support/GenericProtocolCompare.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
    constexpr std::uint32_t pageEvery = 128;

    // Whether an input goes through the page: FNV-1a of its bytes. (By its
    // length, most mutations of a page input would keep the length and the
    // page, and the page's inputs would soon be most of the run.)
    bool throughPage (const std::uint8_t* data, size_t size)
    {
        std::uint32_t hash = 2166136261u;
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ data[i]) * 16777619u;
        // The high bits: the low ones see only the low bits of each byte.
        return hash < 0xffffffffu / pageEvery;
    }

    void require (bool condition, const std::string& what)
    {
        if (condition)
            return;
        std::fprintf (stderr, "fuzz_protocol_builder: %s\n", what.c_str());
        std::abort();
    }

    // The page, made on first use and kept for the whole run (never deleted:
    // the framework it needs is never shut down either).
    XConsole3rdPartyProtocolDetailScreen& page()
    {
        static auto* screen = new XConsole3rdPartyProtocolDetailScreen();
        return *screen;
    }

    // Through the page, as the user would: set up editable, a new row of
    // each kind, laid out, saved. Takes the definition.
    bool saveThroughPage (XGenericProtocolDefinition* definition)
    {
        auto& screen = page();
        screen.XsetProtocol (definition, true, false, false);
        for (auto* button : { &screen.addKeyButton, &screen.addDeviceButton, &screen.addTableButton, &screen.addMessageButton,
                              &screen.addStartUpButton, &screen.addTCPPeriodicButton, &screen.addUDPPeriodicButton })
            screen.buttonClicked (button);
        screen.XlayoutScreen();
        const bool saved = screen.XsaveProtocol();
        screen.XclearScreen();
        return saved;
    }

    // What the page's save does besides its rows. Takes the definition.
    bool saveThroughModel (XGenericProtocolDefinitionLibrary& library, XGenericProtocolDefinition* definition)
    {
        const std::unique_ptr<XGenericProtocolDefinition> working (definition);
        auto& description = working->XgetProtocolDescription();
        XDSPGenericParameterID values;
        description.XfillKeyParameterValues (&values);
        description.XfillDeviceParameterValues (&values.XgetDeviceValues());
        description.XrebuildIndexes();

        const int id = working->XgetID();
        auto saved = std::make_unique<XGenericProtocolDefinition>();
        working->XcopyDefinition (saved.get());
        if (! library.XreplaceDefinition (id, saved.get()))
            return false;
        saved.release();
        XGenericProtocolDefinition::XraiseHighestCustomID ((juce::uint32) id);
        return library.XupdateCustomGenericProtocolXML();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static juce::ScopedJuceInitialiser_GUI* framework = nullptr;
    static const juce::File folder = []
    {
        XStartupObjects::XbuildProcessObjects();
        // Started whichever way the inputs take, so every input meets the
        // same process, and kept for the whole run, as the process objects are.
        framework = new juce::ScopedJuceInitialiser_GUI();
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
    (void) folder;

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
    const int id = definition->XgetID();

    const bool saved = throughPage (data, size) ? saveThroughPage (definition) : saveThroughModel (library, definition);
    if (saved)
    {
        XGenericProtocolDefinitionLibrary reread;
        require (reread.XloadLibraryConfigFile (XGenericProtocolDefinitionLibrary::kCustomFileName), "the saved file does not load");
        const auto* written = dynamic_cast<const XGenericProtocolDefinition*> (library.XgetDefinition (id));
        const auto* read = dynamic_cast<const XGenericProtocolDefinition*> (reread.XgetDefinition (id));
        require (written != nullptr, "the saved protocol is not in the library");
        require (read != nullptr, "the saved protocol is missing from the file");
        const auto difference = morixtest::XfirstDescriptionDifference (written->XgetProtocolDescription(),
                                                                        read->XgetProtocolDescription(),
                                                                        morixtest::XDescriptionCompare::XWrittenAndRead);
        require (difference.empty(), "the saved protocol reads back otherwise: " + difference);
    }
    library.XclearDefinitions();
    // Names read from the input (attribute and tag names among them) are
    // pooled by the framework; those no longer used go now rather than at
    // its collection every 30 s, so the pool every name lookup searches stays
    // the size one input makes it.
    juce::StringPool::getGlobalPool().garbageCollect();
    return 0;
}
