// Feeds arbitrary bytes to a definition library twice: as the user's library
// file (through XloadLibraryConfigFile, header check first) and as an embedded
// library (through XloadLibraryXML, no header check, so that every byte
// reaches the library walker), then to the libraries of kinds with readers of
// their own (IO dimensions, wall panels, controls, DSP, control-logic and
// Audio Weaver modules and their parameters, generic protocols, processors, device models, IO cards,
// devices). Afterwards the library's indexes and lists must
// agree with each other, and removing and clearing must leave nothing behind
// (AddressSanitizer checks the ownership).
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/XAWDSPModuleDefinition.h"
#include "definitions/XCTLDefinitionLibrary.h"
#include "definitions/XControlDefinition.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XMiniPanelDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"
#include "definitions/XSystemComponentDefinition.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    class FuzzLibrary : public XDefinitionLibraryOf<XObjectDefinition>
    {
    public:
        FuzzLibrary() : XDefinitionLibraryOf ("XFuzzDefinitionLibrary") {}
    };

    // The kinds' own readers over the same elements: every IO dimension read
    // back within its bounds.
    template <class Library, class Definition>
    void checkKind()
    {
        Library library;
        (void) library.XloadLibraryXML ("Fuzz_xml");
        for (int id : library.XgetDefinitionIDList())
        {
            auto* d = dynamic_cast<Definition*> (library.XgetDefinition (id));
            require (d != nullptr);
            if constexpr (std::is_base_of_v<XConnectivityObjectDefinition, Definition>)
            {
                for (int g = 0; g < 4; ++g)
                    for (int t = 0; t < 21; ++t)
                        for (int dir = 0; dir < 3; ++dir)
                        {
                            const int count = d->XgetIOCount (g, t, dir);
                            require (count >= 0);
                            if (count > 0)
                                require (d->XhasIOGroup (g) && d->XhasIOType (t) && d->XhasIODirection (dir));
                            (void) d->XgetIOName (g, t, dir, 0);
                        }
                require (d->XgetAllowedInputCounts().size() == d->XgetInputCountTexts().size());
                require (d->XgetAllowedOutputCounts().size() == d->XgetOutputCountTexts().size());
            }
            if constexpr (std::is_same_v<XDSPModuleDefinition, Definition>)
            {
                // Every kept parameter found again by its id; texts and
                // snapping defined for the range's ends.
                for (int parameterId : d->XgetParameterIDList())
                {
                    auto* p = d->XgetParameterDefinition (parameterId);
                    require (p != nullptr && parameterId >= 0);
                    require (p->XgetChoiceTexts().size() == p->XgetChoiceIDs().size());
                    (void) p->XgetValueText (p->XgetMin());
                    (void) p->XgetValueText (p->XgetMax());
                    (void) p->XgetRawValue (p->XgetDisplayValue (p->XgetMax()));
                    (void) p->XsnapValueToStep (p->XgetMin() / 2 + p->XgetMax() / 2, p->XgetMax(), p->XgetMin(), 1);
                }
                require (d->XgetExclusiveModuleIDs().size() <= XDSPModuleDefinition::kMaxExclusiveIDs);
                (void) d->XisProcessorSupported ("DORVAN_569_SLIM");
                (void) d->XisSamplingRateSupported (1);
            }
            if constexpr (std::is_same_v<XAWDSPModuleDefinition, Definition>)
            {
                // Every kept parameter found by its id; a handle finds a
                // parameter of that very handle.
                for (int parameterId : d->XgetParameterIDList())
                {
                    auto* p = d->XgetParameterDefinition (parameterId);
                    require (p != nullptr && parameterId >= 0);
                    auto* byHandle = d->XgetParameterDefinitionByHandle (p->XgetHandle());
                    require (byHandle != nullptr && byHandle->XgetHandle() == p->XgetHandle());
                }
                (void) d->XgetParameterDefinitionByHandle (d->XgetChannelParameter());
                XAWDSPModuleDefinition copy;
                d->XcopyDefinition (&copy);
                require (copy.XgetParameterIDList().isEmpty());
            }
            if constexpr (std::is_base_of_v<XCardBasedDeviceDefinition, Definition>)
            {
                // Each choice list of a slot and mode, and of the Dante cards, belongs together index by index.
                for (int mode = -1; mode <= 3; ++mode)
                {
                    for (int slot = -1; slot <= 24; ++slot)
                        require (d->XgetSlotCardNames (slot, mode).size() == d->XgetSlotCardTexts (slot, mode).size()
                                 && d->XgetSlotCardNames (slot, mode).size() == d->XgetSlotCardItemIDs (slot, mode).size());
                    require (d->XgetDanteCardNames (mode).size() == d->XgetDanteCardItemIDs (mode).size());
                }
            }
            juce::MemoryOutputStream out;
            require (d->XwriteXMLAttributes (out));
        }
    }

    // The generic protocol library and the protocol description reader: every
    // protocol writes itself, its copy writes the same text, the message list
    // and the lookup tables agree with the description, and the user file
    // text written from the library is well-formed XML.
    void checkGenericProtocols()
    {
        XGenericProtocolDefinitionLibrary library;
        (void) library.XloadLibraryXML ("Fuzz_xml");
        for (int id : library.XgetDefinitionIDList())
        {
            auto* d = dynamic_cast<XGenericProtocolDefinition*> (library.XgetDefinition (id));
            require (d != nullptr);
            juce::MemoryOutputStream out, copyOut, exported;
            require (d->XwriteXMLAttributes (out));
            XGenericProtocolDefinition copy;
            d->XcopyDefinition (&copy);
            require (copy.XwriteXMLAttributes (copyOut));
            require (out.getDataSize() == copyOut.getDataSize()
                     && std::memcmp (out.getData(), copyOut.getData(), out.getDataSize()) == 0);
            require (library.XexportGenericProtocolXML (&exported, id));

            juce::Array<int> ids;
            juce::StringArray descriptions;
            d->XgetMessageList (ids, descriptions);
            require (ids.size() == descriptions.size());
            for (int m : ids)
            {
                const auto* message = d->XgetProtocolDescription().XgetMessage (m);
                require (message != nullptr && message->XgetID() == m && m >= 1);
                if (const auto* table = d->XgetLookupTable (m, 0, 0, 0))
                    require (table->XgetTableID() == message->XgetLookupTable());
            }
            for (const auto* message : d->XgetProtocolDescription().XgetProcessMessages())
                require (d->XgetProtocolDescription().XgetMessage (message->XgetID()) == message);
        }

        juce::MemoryOutputStream file;
        require (library.XwriteCustomGenericProtocolXML (file));
        juce::String error;
        require (XUtility::XreadXmlData (file.getData(), file.getDataSize(), "fuzz", error) != nullptr);
        library.XclearDefinitions();
        require (! library.XhasName ("x") && library.XgetDefinitionIDList().isEmpty());
    }

    void checkLibrary (FuzzLibrary& library)
    {
        const auto ids = library.XgetDefinitionIDList();
        const auto descriptions = library.XgetDefinitionDescriptionList();
        require (ids.size() == descriptions.size());
        for (int i = 0; i < ids.size(); ++i)
        {
            auto* d = library.XgetDefinition (ids[i]);
            require (d != nullptr && d->XgetID() == ids[i] && d->XgetDescription() == descriptions[i]);
            if (auto* byName = library.XgetDefinition (d->XgetName()))
                require (byName->XgetName().hashCode64() == d->XgetName().hashCode64());
            juce::MemoryOutputStream out;
            require (d->XwriteXMLAttributes (out));
        }
        // Remove every other one, then replace one; then clear.
        for (int i = 0; i < ids.size(); i += 2)
            require (library.XremoveDefinitionByID (ids[i]));
        for (int i = 0; i < ids.size(); i += 2)
            require (library.XgetDefinition (ids[i]) == nullptr && ! library.XremoveDefinitionByID (ids[i]));
        if (ids.size() > 1)
        {
            auto replacement = std::make_unique<XObjectDefinition>();
            library.XgetDefinition (ids[1])->XcopyDefinition (replacement.get());
            if (library.XreplaceDefinition (ids[1], replacement.get()))
                replacement.release();
        }
        library.XclearDefinitions();
        require (library.XgetDefinitionIDList().isEmpty());
    }

    juce::File fuzzFile()
    {
        static const juce::File file = []
        {
            auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("morix_fuzz_definitions_" + juce::String (juce::Time::currentTimeMillis()));
            folder.createDirectory();
            return folder.getChildFile ("CustomGenericProtocolConf.xml");
        }();
        return file;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static const bool initialised = []
    {
        // Log lines are built but not written.
        XSystemSettings::XgetSystemSettings().logToFile = false;
        XUtility::XsetLogThreshold (2);
        return true;
    }();
    (void) initialised;

    const auto file = fuzzFile();
    require (file.replaceWithData (data, size));
    {
        FuzzLibrary library;
        (void) library.XloadLibraryConfigFile (file.getFullPathName());
        checkLibrary (library);
    }

    // The same bytes as an embedded resource (read up to a zero byte).
    const std::string bytes (reinterpret_cast<const char*> (data), size);
    XResources::XsetOverride ([&bytes] (const juce::String&, int& length) -> const char*
    {
        length = (int) bytes.size();
        return bytes.data();
    });
    {
        FuzzLibrary library;
        (void) library.XloadLibraryXML ("Fuzz_xml");
        (void) library.XloadLibraryXML ("Fuzz_xml"); // a second load of the same text: duplicates refused
        checkLibrary (library);
    }
    checkKind<XSystemComponentDefinitionLibrary, XSystemComponentDefinition>();
    checkKind<XMiniPanelDefinitionLibrary, XMiniPanelDefinition>();
    checkKind<XControlDefinitionLibrary, XControlDefinition>();
    checkKind<XDSPDefinitionLibrary, XDSPModuleDefinition>();
    checkKind<XCTLDefinitionLibrary, XDSPModuleDefinition>();
    checkKind<XAWDSPDefinitionLibrary, XAWDSPModuleDefinition>();
    checkKind<XDeviceProcessorDefinitionLibrary, XDeviceProcessorDefinition>();
    checkKind<XDeviceModelDefinitionLibrary, XDeviceModelDefinition>();
    checkKind<XIOBoardDefinitionLibrary, XIOBoardDefinition>();
    checkKind<XDorvanDeviceDefinitionLibrary, XDorvanDeviceDefinition>();
    checkKind<XHalvorinDeviceDefinitionLibrary, XHalvorinDeviceDefinition>();
    checkGenericProtocols();
    XResources::XresetOverride();
    return 0;
}
