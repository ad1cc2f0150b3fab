/*
 * Gives component-model tests elements that save under fixed tags, a factory registration that
 * undoes itself, and definitions loaded for a scope. The scoped types change shared state, so they
 * must outlive the code that relies on it.
 */
#include "support/fakes/FakeModelObjects.h"
#include "support/ServedLibraries.h"
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include <map>

namespace morixtest::fakes
{
    bool FakeNamedComponent::XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag)
    {
        // The start tag is left open for the base class to continue, and the chain stops at the
        // first failed write.
        return XUtility::XwriteStringToStream (out, "\n<FAKE_COMP")
            && XNamedComponent::XsaveXML (out, sub, value, flag)
            && XUtility::XwriteStringToStream (out, "</FAKE_COMP>");
    }

    bool FakeDSPModule::XloadXMLAttribute (const juce::XmlElement& element)
    {
        if (! XNamedComponent::XloadXMLAttribute (element))
            return false;
        // Only the exact text TRUE marks the module invalid; a missing attribute leaves it valid.
        valid = element.getStringAttribute ("INVALID") != "TRUE";
        return true;
    }

    bool FakeDSPModule::XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag)
    {
        return XUtility::XwriteStringToStream (out, "\n<DSP_MODULE")
            && XNamedComponent::XsaveXML (out, sub, value, flag)
            && XUtility::XwriteStringToStream (out, "</DSP_MODULE>");
    }

    // The previous constructor is captured here, before of() or withCreator() registers the
    // replacement.
    ScopedClassRegistration::ScopedClassRegistration (XClassKey k)
        : key (k), previous (XObjectFactory::XgetConstructor (k))
    {
    }

    ScopedClassRegistration::~ScopedClassRegistration()
    {
        // A moved-from object is inactive, so the restore happens once.
        if (active)
            XObjectFactory::XregisterConstructor (key, previous);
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
        loadServedLibraries (libraries);
    }

    ScopedDefinitions::~ScopedDefinitions()
    {
        // Clears the manager's libraries as a whole, so overlapping scopes would lose theirs too.
        XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
    }
}
