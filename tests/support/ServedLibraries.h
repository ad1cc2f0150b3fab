#pragma once
// Definition libraries made of texts: every library the manager loads is served
// empty, except the ones named here (resource name -> the LIBRARY element's
// body), and the manager reloads from them. Header only, so that tests, fuzz
// targets and benchmarks share it without the test framework.
#include "core/app/XResources.h"
#include "definitions/XDefinitionLibraryManager.h"
#include <map>
#include <string>

namespace morixtest
{
    inline std::map<std::string, std::string>& servedLibraryTexts()
    {
        static std::map<std::string, std::string> texts;
        return texts;
    }

    inline std::string libraryText (const std::string& body)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BERNOW>\n"
               "  <BERNOW_HEADER XML_TYPE=\"4\"/>\n  <LIBRARY>\n" + body + "  </LIBRARY>\n</BERNOW>\n";
    }

    // False when there is no library manager.
    inline bool loadServedLibraries (const std::map<std::string, std::string>& libraries)
    {
        auto* manager = XDefinitionLibraryManager::getInstance();
        if (manager == nullptr)
            return false;

        auto& texts = servedLibraryTexts();
        texts.clear();
        for (const auto& step : XDefinitionLibraryManager::XgetLoadSteps())
            texts[step.resourceName] = libraryText ({});
        for (const auto& [name, body] : libraries)
            texts[name] = libraryText (body);

        XResources::XsetOverride ([] (const juce::String& name, int& size) -> const char*
        {
            auto& served = servedLibraryTexts();
            auto it = served.find (name.toStdString());
            if (it == served.end())
                return nullptr;
            size = (int) it->second.size() + 1;
            return it->second.c_str();
        });
        manager->XclearDefinitionLibraries();
        manager->XloadDefinitionLibraries();
        XResources::XresetOverride();
        return true;
    }
}
