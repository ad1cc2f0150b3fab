// Module parameter files from outside bytes: the bytes are imported into a
// module's current values as a file (header check, then the DSP_PARAMETER
// elements) and as an embedded parameter resource (no header check). A
// refused import must leave the current values exactly as they were (the
// same list holding the same values); an accepted one must hand the module a
// list of its own with preset id 1000. Nothing may leak (AddressSanitizer).
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "model/XCompilableComponent.h"
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    XDSPModuleDefinition& definition()
    {
        static XDSPModuleDefinition* made = []
        {
            auto element = XUtility::XreadXmlText (
                "<DEFINITION ID=\"70001\" NAME=\"Gain\">"
                "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" DUPLICATE_POLICY=\"CHANNEL\" MODTYPE=\"3\" DEFAULT=\"0\"/>"
                "<DSP_PARAMETER ID=\"2\" NAME=\"Mute\" DUPLICATE_POLICY=\"MODULE\" MODTYPE=\"3\" DEFAULT=\"1\" VT=\"1\"/>"
                "<DSP_PARAMETER ID=\"3\" NAME=\"Label\" DUPLICATE_POLICY=\"AUX\" MODTYPE=\"4\" DEFAULT=\"a\" VT=\"3\"/>"
                "</DEFINITION>", "fuzz");
            auto* d = new XDSPModuleDefinition();
            require (element != nullptr && d->XloadXML (element.get()) == 70001);
            return d;
        }();
        return *made;
    }

    // A module of the definition with two input channels and one output.
    class FuzzModule : public XCompilableComponent
    {
    public:
        FuzzModule()
        {
            XobjectInitialize();
            xdefinition = &definition();
            xmoduleInputs = 2;
            xmoduleOutputs = 1;
            XsetComponentID (3);
            XsetName ("Gain3");
            xreGenerateCurrentValueList (false, false, 0);
            require (xcurrentValues != nullptr);
        }
    };

    juce::String written (const XModulePreset& preset)
    {
        juce::MemoryOutputStream out;
        require (const_cast<XModulePreset&> (preset).XsaveXML (out, true, 0, false));
        return out.toString();
    }

    // A refused file import always says why; a refused resource import says
    // nothing when the resource did not parse.
    template <class Import>
    void importOnce (bool alwaysExplains, Import&& import)
    {
        FuzzModule module;
        auto* before = module.XgetCurrentValues();
        const auto text = written (*before);
        juce::String errorText;
        if (import (module, errorText))
        {
            auto* after = module.XgetCurrentValues();
            require (after != nullptr && after->XgetPresetID() == 1000 && after->XgetParent() == &module);
        }
        else
        {
            require (module.XgetCurrentValues() == before && written (*before) == text);
            require (! alwaysExplains || errorText.isNotEmpty());
        }
        require (! module.XisModified());
    }

    const juce::File& inputFile()
    {
        static const juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                           .getChildFile ("morix_fuzz_parameter_file_" + juce::String ((int) getpid()) + ".xml");
        return file;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    require (inputFile().replaceWithData (data, size));
    importOnce (true, [] (FuzzModule& module, juce::String& errorText)
    {
        return module.XimportCurrentValueFromFile (inputFile(), errorText);
    });

    XResources::XsetOverride ([data, size] (const juce::String& name, int& length) -> const char*
    {
        if (name != "Gain_Param_xml")
            return nullptr;
        length = (int) size;
        return reinterpret_cast<const char*> (data);
    });
    importOnce (false, [] (FuzzModule& module, juce::String& errorText)
    {
        return module.XimportCurrentValueFromResource ("Gain_Param_xml", errorText);
    });
    XResources::XresetOverride();
    return 0;
}
