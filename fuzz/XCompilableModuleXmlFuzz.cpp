// Compilable module elements of project files from outside bytes: the bytes
// are read as one module element with typed points of the six kinds (their
// links nested inside), current values, presets and editing attributes. The
// module is loaded, written, read and written twice more (the last two texts
// must agree), cloned into a second module (which must write the same
// presets), and then numbered, given buffers and released with a current
// allocator pair (the links end at no module here, so only the walks' own
// checks run).
//
// The same bytes are then read as a DSP module (band count, validity, its
// 3rd-party control list, DSP editing attributes, core and resource shares):
// written, read and written twice more (the last two must agree), cloned,
// and its list collected, renamed, written into both families' 3rd-party
// configurations and emptied; its record and parameters are written into a
// netlist.
#include "core/util/XUtility.h"
#include "model/XCompilableComponent.h"
#include "dsp/XDSP3rdPartyControlList.h"
#include "dsp/XDSPCompilableComponent.h"
#include "model/XCompilableTypedIO.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPHalvorin3rdPartyControlConfig.h"
#include "records/XUniqueName.h"
#include "records/XScopedIOBufferIDAllocators.h"
#include <cstdint>
#include <cstdlib>

namespace
{
    const char* const inputTags[] = { "LA_IN", "LL_IN", "LC_IN", "CL_IN", "CN_IN", "CB_IN" };
    const char* const outputTags[] = { "LA_OUT", "LL_OUT", "LC_OUT", "CL_OUT", "CN_OUT", "CB_OUT" };
    const char* const inOutTags[] = { "LA_INOUT", "LL_INOUT", "LC_INOUT", "CL_INOUT", "CN_INOUT", "CB_INOUT" };

    class FuzzModule : public XCompilableComponent
    {
    public:
        void XobjectInitialize() override
        {
            XCompilableComponent::XobjectInitialize();
            XsetTagTables (inputTags, outputTags, inOutTags, 6);
        }
        // Points come only from the element.
        bool XreConstructIOPointsFromDefinition() override { return true; }
        juce::uint16 XgetNextIOBuffer (int type, juce::uint16&, juce::uint16&) override
        {
            return type == 0 ? XUniqueAudioIOBufferID::XgetNextIOBufferID() : XUniqueLogicIOBufferID::XgetNextIOBufferID();
        }
        void XreleaseIOBuffer (int type, juce::uint16 id) override
        {
            if (type == 0)
                XUniqueAudioIOBufferID::XreleaseIOBufferID (id);
            else
                XUniqueLogicIOBufferID::XreleaseIOBufferID (id);
        }
    };

    // A DSP module whose points come only from the element.
    class FuzzDSPModule : public XDSPCompilableComponent
    {
    public:
        bool XreConstructIOPointsFromDefinition() override { return true; }
    };

    std::unique_ptr<FuzzDSPModule> newDSPModule()
    {
        auto module = std::make_unique<FuzzDSPModule>();
        module->XobjectInitialize();
        return module;
    }

    juce::String savedDSP (XDSPCompilableComponent& module)
    {
        juce::MemoryOutputStream out;
        module.XsaveXML (out, true, 0, false);
        return out.toString();
    }

    void fuzzDSPModule (const juce::XmlElement& element)
    {
        auto first = newDSPModule();
        if (! first->XloadXML (element))
            return;
        const auto reload = [] (const juce::String& text)
        {
            auto reread = XUtility::XreadXmlText (text, "fuzz");
            auto module = newDSPModule();
            if (reread == nullptr || ! module->XloadXML (*reread))
                std::abort();
            return savedDSP (*module);
        };
        const auto settled = reload (savedDSP (*first));
        if (reload (settled) != settled)
            std::abort();

        auto copy = newDSPModule();
        first->XobjectClone (copy.get(), true);
        if ((first->XgetThirdPartyList() == nullptr) != (copy->XgetThirdPartyList() == nullptr)
            || first->XgetBandCount() != copy->XgetBandCount())
            std::abort();

        XUniqueName names;
        int count = 0;
        first->XregisterThirdPartyNames (names);
        juce::Array<XDSP3rdPartyEntry*> collected;
        int counter = 0;
        first->XcollectThirdPartyControls (collected, counter, 1, "Device");
        if (auto* list = first->XgetThirdPartyList())
        {
            count = list->XgetCount();
            if (collected.size() != count)
                std::abort();
            XDSPHalvorin3rdPartyControlConfig older;
            XDSPDorvan3rdPartyControlConfig current;
            list->XwriteConfigData (first->XgetComponentID(), &older, nullptr);
            list->XwriteConfigData (first->XgetComponentID(), &current, nullptr);
        }
        first->XaddThirdPartyControl (0x01020304, "Fuzz", names, count);
        first->XremoveThirdPartyControl (-1, names, count);
        if (count != 0)
            std::abort();

        first->XsetPropertyValue (12, (int) first->XgetBandCount());
        first->XcalculateModuleResource (1000, {}, 2);
        XDSPDorvanNetlist::Ptr netlist = new XDSPDorvanNetlist();
        netlist->XinitializeNetlistHeader (1, 2);
        XDSPCompilableComponent::IdMap audio, logic;
        first->XsetCoreNumber (first->XgetCoreNumber() == 1 ? 1 : 0);
        first->XwriteNetlistData (netlist.get(), true, audio, logic);
        int parameters = 0, meters = 0;
        first->XwriteNetlistParam (parameters, meters, netlist.get());
    }

    std::unique_ptr<FuzzModule> newModule()
    {
        auto module = std::make_unique<FuzzModule>();
        module->XobjectInitialize();
        return module;
    }

    juce::String saved (XCompilableComponent& module)
    {
        juce::MemoryOutputStream out;
        out << "<MODULE";
        module.XsaveXML (out, true, 0, false);
        out << "</MODULE>";
        return out.toString();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto element = XUtility::XreadXmlData (data, size, "fuzz");
    if (element == nullptr)
        return 0;
    fuzzDSPModule (*element);
    auto first = newModule();
    if (! first->XloadXML (*element))
        return 0;

    const auto reload = [] (const juce::String& text)
    {
        auto reread = XUtility::XreadXmlText (text, "fuzz");
        auto module = newModule();
        if (reread == nullptr || ! module->XloadXML (*reread))
            std::abort();
        return saved (*module);
    };
    const auto settled = reload (saved (*first));
    if (reload (settled) != settled)
        std::abort();

    auto copy = newModule();
    first->XobjectClone (copy.get(), true);
    for (int i = 0; i < XCompilableComponent::XNUM_PRESETS; ++i)
        if (first->XhasPreset (i) != copy->XhasPreset (i))
            std::abort();

    XUniqueDorvanAudioIOBufferID audio (0x1000);
    XUniqueDorvanLogicIOBufferID logic (0x1000);
    XScopedIOBufferIDAllocators current (&audio, &logic);
    first->XresetCompileState();
    first->XcompileObject();
    juce::uint16 largestAudio = 0, largestLogic = 0;
    first->XsetReadyForAssignment (true);
    first->XassignIOBuffer (first->XgetModuleHopCount(), largestAudio, largestLogic);
    first->XreleaseIOBuffers();
    first->XcheckLoop (first.get(), 1, 1);
    return 0;
}
