/*
 * Wraps two pieces of library XML into whole documents and has the definition manager load them as
 * its control-logic and DSP module libraries. The loader asks for text by resource name, so the
 * constructor fills the map and installs the resource override before it loads anything. The
 * destructor empties the manager and then removes the override, whose callback points into this
 * object.
 */
#pragma once
// Control-logic and DSP module libraries made from library text, in the
// definition library manager for the life of the object (cleared afterwards).
#include "core/app/XResources.h"
#include "definitions/XDefinitionLibraryManager.h"
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace dspproxytest
{
    // Module libraries made from text for the life of the object.
    class ModuleLibraries
    {
    public:
        ModuleLibraries (const std::string& ctl, const std::string& dsp)
        {
            using Member = XDefinitionLibraryManager::Member;
            texts[Member::ctlModule] = wrap (ctl);
            texts[Member::dspModule] = wrap (dsp);
            XResources::XsetOverride ([this] (const juce::String& name, int& size) -> const char*
            {
                if (! name.startsWith ("TestModules_"))
                    return nullptr;
                // The number at the end of a resource name is the enum value of its library, so it
                // leads straight back to the text.
                const auto& text = texts[(Member) name.getTrailingIntValue()];
                // The size counts the closing zero byte too: a text of 500 bytes is reported as
                // 501.
                size = (int) text.size() + 1;
                return text.c_str();
            });
            manager->XclearDefinitionLibraries();
            for (const auto& [member, text] : texts)
                EXPECT_TRUE (manager->XgetLibrary (member).XloadLibraryXML ("TestModules_" + juce::String ((int) member)));
        }
        ~ModuleLibraries()
        {
            manager->XclearDefinitionLibraries();
            XResources::XresetOverride();
        }

    private:
        static std::string wrap (const std::string& text)
        {
            return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BERNOW>\n"
                   "  <BERNOW_HEADER XML_TYPE=\"4\" XML_MOD_TIME=\"10/29/2010 1:07:23 AM\"/>\n"
                   "  <LIBRARY>\n" + text + "  </LIBRARY>\n</BERNOW>\n";
        }

        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
        std::map<XDefinitionLibraryManager::Member, std::string> texts;
    };
}
