#include "support/fakes/FakeModelObjects.h"
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include <map>

namespace morixtest::fakes
{
    bool FakeNamedComponent::XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag)
    {
        return XUtility::XwriteStringToStream (out, "\n<FAKE_COMP")
            && XNamedComponent::XsaveXML (out, sub, value, flag)
            && XUtility::XwriteStringToStream (out, "</FAKE_COMP>");
    }

    bool FakeDSPModule::XloadXMLAttribute (const juce::XmlElement& element)
    {
        if (! XNamedComponent::XloadXMLAttribute (element))
            return false;
        valid = element.getStringAttribute ("INVALID") != "TRUE";
        return true;
    }

    bool FakeDSPModule::XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag)
    {
        return XUtility::XwriteStringToStream (out, "\n<DSP_MODULE")
            && XNamedComponent::XsaveXML (out, sub, value, flag)
            && XUtility::XwriteStringToStream (out, "</DSP_MODULE>");
    }

    ScopedClassRegistration::ScopedClassRegistration (XClassKey k)
        : key (k), previous (XObjectFactory::XgetConstructor (k))
    {
    }

    ScopedClassRegistration::~ScopedClassRegistration()
    {
        if (active)
            XObjectFactory::XregisterConstructor (key, previous);
    }

    namespace
    {
        std::map<std::string, std::string>& servedTexts()
        {
            static std::map<std::string, std::string> texts;
            return texts;
        }
    }

    ScopedDefinitions::ScopedDefinitions (const std::vector<Row>& rows)
        : ScopedDefinitions ([&rows]
          {
              std::string definitions;
              for (const auto& row : rows)
                  definitions += "    <DEFINITION ID=\"" + std::to_string (row.id) + "\" NAME=\"" + row.name + "\" DESC=\""
                                 + row.description + "\"/>\n";
              return std::map<std::string, std::string> { { "BernowContainerConf_xml", definitions } };
          }())
    {
    }

    ScopedDefinitions::ScopedDefinitions (const std::map<std::string, std::string>& libraries)
    {
        auto library = [] (const std::string& body)
        {
            return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BERNOW>\n"
                   "  <BERNOW_HEADER XML_TYPE=\"4\"/>\n  <LIBRARY>\n" + body + "  </LIBRARY>\n</BERNOW>\n";
        };

        auto& texts = servedTexts();
        texts.clear();
        for (const auto& step : XDefinitionLibraryManager::XgetLoadSteps())
            texts[step.resourceName] = library ({});
        for (const auto& [name, body] : libraries)
            texts[name] = library (body);

        XResources::XsetOverride ([] (const juce::String& name, int& size) -> const char*
        {
            auto& served = servedTexts();
            auto it = served.find (name.toStdString());
            if (it == served.end())
                return nullptr;
            size = (int) it->second.size() + 1;
            return it->second.c_str();
        });
        auto* manager = XDefinitionLibraryManager::getInstance();
        manager->XclearDefinitionLibraries();
        manager->XloadDefinitionLibraries();
        XResources::XresetOverride();
    }

    ScopedDefinitions::~ScopedDefinitions()
    {
        XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
    }
}
