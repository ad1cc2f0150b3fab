#pragma once
#include "support/LogFileCapture.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/XObjectDefinitionLibrary.h"
#include "support/TestEnvironment.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace deftest
{
    // Sends the log to the test's HOME (which is also the data folder) at a
    // threshold, and reads back "LEVEL  |text" per line written.
    class LogCapture : public morixtest::LogFileCapture
    {
    public:
        explicit LogCapture (int threshold = 2) : LogFileCapture (threshold) {}
        std::vector<std::string> lines() const { return levelAndTextLines (false); }
    };

    inline std::string error (const juce::String& text) { return ("ERROR  |" + text).toStdString(); }
    inline std::string warning (const juce::String& text) { return ("WARNING|" + text).toStdString(); }

    // Named resources served to XResources for the life of the object; a name
    // not set falls through to the embedded ones, a name set to std::nullopt
    // is reported missing. Each text is served with its terminating zero, as
    // the embedded texts are. Every request is recorded in order.
    class FixtureResources
    {
    public:
        FixtureResources()
        {
            XResources::XsetOverride ([this] (const juce::String& name, int& size) -> const char*
            {
                requests.push_back (name.toStdString());
                auto it = texts.find (name.toStdString());
                if (it == texts.end())
                    return nullptr;
                size = (int) it->second.size() + 1;
                return it->second.c_str();
            });
        }

        ~FixtureResources() { XResources::XresetOverride(); }

        void set (const std::string& name, const std::string& text) { texts[name] = text; }

        std::vector<std::string> requests;

    private:
        std::map<std::string, std::string> texts;
    };

    // A library document: the declaration, the header and one LIBRARY holding
    // the given DEFINITION elements.
    inline std::string libraryText (const std::string& definitions)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BERNOW>\n"
               "  <BERNOW_HEADER XML_TYPE=\"4\" XML_MOD_TIME=\"10/29/2010 1:07:23 AM\"/>\n"
               "  <LIBRARY>\n" + definitions + "  </LIBRARY>\n</BERNOW>\n";
    }

    inline std::string definition (int id, const std::string& name, const std::string& description = {})
    {
        return "    <DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"" + name + "\" DESC=\"" + description + "\"/>\n";
    }

    // A library of plain definitions, its protected operations opened for tests.
    class TestLibrary : public XDefinitionLibraryOf<XObjectDefinition>
    {
    public:
        TestLibrary() : XDefinitionLibraryOf ("XTestDefinitionLibrary") {}
        using XObjectDefinitionLibrary::idIndex;
        using XObjectDefinitionLibrary::removedList;
        using XObjectDefinitionLibrary::xaddDefinition;
        using XObjectDefinitionLibrary::xremoveDefinition;
    };

    // A definition that counts the live ones and reports its deletion.
    class CountedDefinition : public XObjectDefinition
    {
    public:
        CountedDefinition (int id, const juce::String& name, std::function<void()> onDelete = {})
            : deleted (std::move (onDelete))
        {
            auto element = std::make_unique<juce::XmlElement> ("DEFINITION");
            element->setAttribute ("ID", id);
            element->setAttribute ("NAME", name);
            element->setAttribute ("DESC", "about " + name);
            XloadXML (element.get());
            ++alive;
        }

        ~CountedDefinition() override
        {
            --alive;
            if (deleted)
                deleted();
        }

        static inline int alive = 0;

    private:
        std::function<void()> deleted;
    };

    // Writes a file of the test's HOME and returns it.
    inline juce::File writeFile (const juce::String& relativePath, const juce::String& text)
    {
        auto file = morixtest::testHome().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, nullptr);
        return file;
    }
}
