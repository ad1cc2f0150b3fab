// Feeds arbitrary bytes to the Lua driver readers: as a driver file of the
// cache (installed, then installed again in place, then into the device
// library), and as the official driver list. Afterwards every driver must
// hold an id of the driver range, its signature must find it or nothing, and
// its written element must read back as XML; clearing leaves nothing behind.
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/lua/XLuaDeviceDriverDefinition.h"
#include <cstdint>
#include <cstdlib>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    constexpr int kFileId = 4500001;

    void checkDrivers (XDefinitionLibraryManager& manager)
    {
        auto& library = manager.XgetLuaDriverLibrary();
        for (auto id : library.XgetDefinitionIDList())
        {
            require (XLuaDeviceDriverDefinition::XisDriverID (id));
            auto* driver = library.XgetDriverDefinition (id);
            require (driver != nullptr);
            const int found = library.XgetDriverIDBySign (driver->XgetSign());
            require (found == 0 || XLuaDeviceDriverDefinition::XisCustomID (found));

            juce::MemoryOutputStream out;
            require (driver->XwriteXMLAttributes (out));
            require (XUtility::XreadXmlText (out.toString(), "fuzz") != nullptr);
        }
        juce::Array<int> available;
        manager.XgetAvailableLuaDriverIDs (available);
        for (int i = 1; i < available.size(); ++i)
            require (available[i - 1] < available[i]);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static const juce::File folder = []
    {
        XStartupObjects::XbuildProcessObjects();
        auto& settings = XSystemSettings::XgetSystemSettings();
        settings.logToFile = false;
        XUtility::XsetLogThreshold (2);
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("morix_fuzz_lua_" + juce::String (juce::Time::currentTimeMillis()));
        f.getChildFile ("LuaDriverCache").createDirectory();
        settings.dataFolder.set (f.getFullPathName());
        return f;
    }();
    (void) folder;

    auto* manager = XDefinitionLibraryManager::getInstance();
    require (manager != nullptr);

    const juce::File driverFile (XLuaDeviceDriverDefinition::XgetDriverFilePath (kFileId));
    require (driverFile.replaceWithData (data, size));
    auto& lua = manager->XgetLuaDriverLibrary();
    (void) lua.XinstallLuaDriverXML (driverFile.getFullPathName());
    (void) lua.XinstallLuaDriverXML (driverFile.getFullPathName());
    juce::String errors;
    (void) manager->XloadLuaDriverDefinitionCache ({ kFileId }, errors);
    checkDrivers (*manager);

    const juce::File list (folder.getChildFile ("LuaOfficalDriver.xml"));
    require (list.replaceWithData (data, size));
    (void) manager->XloadLuaOfficalDriverListFromFile();
    checkDrivers (*manager);

    manager->XclearDefinitionLibraries();
    require (lua.XgetDefinitionIDList().isEmpty());
    return 0;
}
