// Arbitrary bytes as a driver file opened in the Lua driver editors: the file
// is loaded into a driver container (its Lua panel pages), and
// a driver that loads is saved, loaded into a second container and saved
// again: the save must succeed, the saved file must load, and both saves must
// be the same bytes (the clock stands still). A failed save must leave the
// previous file whole.
#include "core/app/XClock.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "panels/XControlPanelContainer.h"
#include "project/XLuaDriverContainer.h"
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    std::unique_ptr<XLuaDriverContainer> newDriver()
    {
        auto* object = XBaseObject::XcreateObject (XLuaDriverContainer::kObjectID, nullptr);
        auto* driver = dynamic_cast<XLuaDriverContainer*> (object);
        require (driver != nullptr);
        return std::unique_ptr<XLuaDriverContainer> (driver);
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
                     .getChildFile ("morix_fuzz_lua_container_" + juce::String (juce::Time::currentTimeMillis()));
        f.createDirectory();
        settings.dataFolder.set (f.getFullPathName());
        XClock::XsetHooks ({ [] { return juce::Time (2026, 0, 2, 3, 4, 5, 0, false); }, {}, {} });
        return f;
    }();

    const auto input = folder.getChildFile ("input.xml");
    require (input.replaceWithData (data, size));

    auto driver = newDriver();
    if (! driver->XloadDriverXML (input.getFullPathName()))
        return 0;

    const auto first = folder.getChildFile ("first.xml");
    const auto second = folder.getChildFile ("second.xml");
    require (driver->XsaveDriverXML (first));
    require (! driver->XisModified());

    auto reloaded = newDriver();
    require (reloaded->XloadDriverXML (first.getFullPathName()));
    require (reloaded->XgetNumChildren() == driver->XgetNumChildren());
    require (reloaded->XsaveDriverXML (second));

    juce::MemoryBlock a, b;
    require (first.loadFileAsData (a) && second.loadFileAsData (b));
    require (a == b);

    // A folder at the temporary path fails the save; the saved file stays whole.
    const auto blocker = folder.getChildFile (XLuaDriverContainer::kTempFileName);
    require (blocker.createDirectory().wasOk());
    require (! reloaded->XsaveDriverXML (second));
    require (blocker.deleteRecursively());
    juce::MemoryBlock c;
    require (second.loadFileAsData (c) && c == b);
    return 0;
}
