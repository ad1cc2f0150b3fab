#pragma once
// DSP modules made through the object factory from small module definitions
// served as the DSP module library, in a test container.
#include "definitions/XDefinitionLibraryManager.h"
#include "dsp/XDSPCompilableComponent.h"
#include "model/ModelTestSupport.h"
#include "support/fakes/FakeModelObjects.h"
#include <memory>
#include <string>
#include <vector>

namespace dsptest
{
    using namespace modeltest;
    using morixtest::fakes::ScopedDefinitions;

    // One DEFINITION element of the DSP module library.
    inline std::string definition (int id, const std::string& name, const std::string& attributes,
                                   const std::string& children = {})
    {
        return "<DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"" + name + "\" " + attributes + ">" + children
             + "</DEFINITION>\n";
    }

    inline std::string joined (const std::vector<std::string>& definitions)
    {
        std::string body;
        for (const auto& d : definitions)
            body += d;
        return body;
    }

    // The definitions as the DSP module library for the life of the object.
    struct Library
    {
        explicit Library (const std::vector<std::string>& definitions)
            : scoped (std::map<std::string, std::string> { { "BernowDSPComponentConf_xml", joined (definitions) } })
        {
        }
        ScopedDefinitions scoped;
    };

    // A module of the definition id made by the factory in the container,
    // with DSP type, counts and points built from its definition.
    template <class Module = XDSPCompilableComponent>
    std::unique_ptr<Module> makeModule (TestContainer& document, int id, int dspType, int numIn = -1, int numOut = -1,
                                        int componentId = 5)
    {
        std::unique_ptr<Module> module (dynamic_cast<Module*> (XBaseObject::XcreateObject (id, &document)));
        if (module == nullptr)
            return module;
        module->XsetComponentID ((juce::uint16) componentId);
        module->XsetOwner (&document);
        module->XsetDSPType (dspType);
        if (numIn >= 0)
            module->XsetNumberOfInputs (numIn);
        if (numOut >= 0)
            module->XsetNumberOfOutputs (numOut);
        module->XreConstructIOPointsFromDefinition();
        return module;
    }

    inline juce::String saved (XBaseObject& object, bool withSubRecords = true)
    {
        return written ([&] (auto& out) { return object.XsaveXML (out, withSubRecords, 0, false); });
    }

    inline std::string hexOf (const juce::uint8* bytes, size_t size)
    {
        return juce::String::toHexString (bytes, (int) size, 1).toStdString();
    }

    inline std::vector<std::string> errorsOf (const LogCapture& log)
    {
        std::vector<std::string> result;
        for (auto& line : log.lines())
            if (line.rfind ("ERROR", 0) == 0 && line.find ("XDefinitionLibraryManager") == std::string::npos)
                result.push_back (line);
        return result;
    }
}

namespace dsptest
{
    inline int compiletestKey (int moduleType, int channel, int aux, int parameter)
    {
        return (int) (((juce::uint32) moduleType << 24) | ((juce::uint32) channel << 16) | ((juce::uint32) aux << 8)
                      | (juce::uint32) parameter);
    }
}
