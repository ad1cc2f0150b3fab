/*
 * Builds driver files and a common fixture for the Lua driver tests. The helpers compose file and
 * element texts and put them where the driver definition looks for its cache file. The fixture
 * resets the shared library manager around each test, because libraries, user name source and
 * highest driver id outlive a single test.
 */
#pragma once
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/lua/XLuaDeviceDriverDefinition.h"
#include "../DefinitionTestSupport.h"
#include "support/FakeClock.h"

namespace luatest
{
    using Member = XDefinitionLibraryManager::Member;

    // A driver file text: the common header of the type, the body, the footer.
    inline juce::String driverFileText (const juce::String& body, int type = 15, const juce::String& luaVersion = {})
    {
        juce::MemoryOutputStream out;
        XUtility::XwriteXMLFileHeader (out, type);
        auto text = out.toString();
        // The version is spliced in as the first header attribute. An empty version leaves the
        // header exactly as the writer made it.
        if (luaVersion.isNotEmpty())
            text = text.replace ("<BERNOW_HEADER ", "<BERNOW_HEADER XML_LUA_VERSION=\"" + luaVersion + "\" ");
        juce::MemoryOutputStream rest;
        rest << "\n" << body << "\n";
        XUtility::XwriteXMLFileFooter (rest);
        return text + rest.toString();
    }

    // Writes the cache file of a driver id in the test's HOME (the data folder).
    inline juce::File writeCacheFile (int id, const juce::String& body, int type = 15, const juce::String& luaVersion = {})
    {
        // Asking the definition for the path keeps test and code in agreement. An existing file of
        // the same id is replaced.
        const juce::File file (XLuaDeviceDriverDefinition::XgetDriverFilePath (id));
        file.getParentDirectory().createDirectory();
        file.replaceWithText (driverFileText (body, type, luaVersion), false, false, nullptr);
        return file;
    }

    // The name goes in unescaped and twice, so it must be valid attribute text: Amp gives
    // NAME="Amp" and DESC="About Amp".
    inline juce::String driverElement (int id, const juce::String& name, const juce::String& extra = {})
    {
        return "<DEFINITION ID=\"" + juce::String (id) + "\" NAME=\"" + name + "\" DESC=\"About " + name + "\" " + extra + "/>";
    }

    // Every library empty, the log in HOME, a fixed clock and user name.
    class LuaFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            manager->XclearDefinitionLibraries();
            XLuaDeviceDriverDefinition::XsetUserNameSource ([] { return juce::String ("Alice"); });
        }
        void TearDown() override
        {
            // Undoes what a test may have changed in shared state, including the highest driver
            // id, which SetUp does not reset.
            manager->XclearDefinitionLibraries();
            XLuaDeviceDriverDefinition::XsetUserNameSource ({});
            XLuaDeviceDriverDefinitionLibrary::XsetHighestDriverID (XLuaDeviceDriverDefinition::kFirstCustomDriverID);
        }

        XLuaDeviceDriverDefinitionLibrary& lua() { return manager->XgetLuaDriverLibrary(); }
        XObjectDefinitionLibrary& devices() { return manager->XgetLibrary (Member::dorvanDevice); }

        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
        // As members, the log capture and the clock exist before SetUp runs and last until after
        // TearDown.
        deftest::LogCapture log;
        FakeClock clock;
    };
}
