#pragma once
// The Dante and wall devices' tests: panel configurations served as embedded
// resources, panel and driver files written into the data folder, the Lua
// drivers and a generic protocol with device attributes in the libraries.
#include "PanelDeviceTestSupport.h"
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include <map>

namespace dantetest
{
    using namespace paneldevicetest;

    // Named resources while the object lives (looked up before the embedded ones).
    struct ServedResources
    {
        explicit ServedResources (std::map<juce::String, std::string> served) : texts (std::move (served))
        {
            XResources::XsetOverride ([this] (const juce::String& name, int& size) -> const char* {
                const auto found = texts.find (name);
                if (found == texts.end())
                    return nullptr;
                size = (int) found->second.size();
                return found->second.data();
            });
        }
        ~ServedResources() { XResources::XresetOverride(); }
        std::map<juce::String, std::string> texts;
    };

    // A file of the XML file type holding the body after its header.
    inline juce::File writeTypedFile (const juce::File& file, int type, const juce::String& body)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (XUtility::XwriteXMLFileHeader (out, type));
        out << body;
        EXPECT_TRUE (XUtility::XwriteXMLFileFooter (out));
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
        return file;
    }

    inline XDefinitionLibraryManager& manager()
    {
        return *XDefinitionLibraryManager::getInstance();
    }

    // A Lua driver definition in the driver library.
    inline void addDriver (int id, const juce::String& extra)
    {
        const auto element = XUtility::XreadXmlText ("<DEFINITION ID=\"" + juce::String (id) + "\" NAME=\"Driver " + juce::String (id)
                                                         + "\" " + extra + "/>",
                                                     "driver");
        ASSERT_NE (element, nullptr);
        ASSERT_TRUE (manager().XgetLuaDriverLibrary().XreloadComponentDefinition (element.get()));
    }

    // A generic protocol definition from its element text.
    inline void addProtocol (int id, const juce::String& text)
    {
        const auto element = XUtility::XreadXmlText (text, "protocol");
        ASSERT_NE (element, nullptr);
        auto definition = std::make_unique<XGenericProtocolDefinition>();
        ASSERT_EQ (definition->XloadXML (element.get()), id);
        ASSERT_TRUE (manager().XgetGenericProtocolLibrary().XreplaceDefinition (id, definition.get()));
        definition.release();
    }
}
