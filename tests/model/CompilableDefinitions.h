/*
 * Builds module definitions from short XML texts, so that tests need no library file, and packs
 * parameter keys. gainDefinition supplies fixed parameters and leaves the parsing to
 * moduleDefinition.
 */
#pragma once
// DSP module definitions for the module tests, read from library text.
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include <memory>
#include <string>

namespace compiletest
{
    // The result is never null: if the text cannot be parsed, a default-constructed definition
    // comes back. The texts are inserted unescaped and must already be valid XML.
    inline std::unique_ptr<XDSPModuleDefinition> moduleDefinition (const std::string& name, const std::string& attributes,
                                                                  const std::string& parameters)
    {
        auto xml = XUtility::XreadXmlText ("<DEFINITION ID=\"9\" NAME=\"" + juce::String (name) + "\" " + juce::String (attributes)
                                               + ">" + juce::String (parameters) + "</DEFINITION>",
                                           "test");
        auto definition = std::make_unique<XDSPModuleDefinition>();
        if (xml != nullptr)
            definition->XloadXML (xml.get());
        return definition;
    }

    // Gain (1, per channel, 0.01 dB steps), Mute (2, per channel, counts against the limit), Mode (3, module).
    inline std::unique_ptr<XDSPModuleDefinition> gainDefinition (const std::string& name = "Gain", const std::string& attributes = {})
    {
        return moduleDefinition (name, attributes,
                                 "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"1200\" D_MIN=\"-8000\""
                                 " PRECISION=\"2\" UNIT=\"dB\" MODTYPE=\"3\" DUPLICATE_POLICY=\"CHANNEL\"/>"
                                 "<DSP_PARAMETER ID=\"2\" NAME=\"Mute\" VT=\"1\" DEFAULT=\"0\" D_MAX=\"1\" MODTYPE=\"3\""
                                 " DUPLICATE_POLICY=\"CHANNEL\" LIMIT=\"TRUE\"/>"
                                 "<DSP_PARAMETER ID=\"3\" NAME=\"Mode\" VT=\"0\" DEFAULT=\"2\" MODTYPE=\"3\" DUPLICATE_POLICY=\"MODULE\"/>");
    }

    // Packs four fields of 8 bits each, so key (3, 2, 0, 1) is 0x03020001. Nothing is masked: a
    // channel, aux or parameter above 255 would spill into the next field.
    inline int key (int moduleType, int channel, int aux, int parameter)
    {
        return (moduleType << 24) | (channel << 16) | (aux << 8) | parameter;
    }
}
