/*
 * Keeps Lua drivers in two libraries at once: each driver is entered in the Lua driver library
 * and, under the same id, as a device in the Dorvan device library. Drivers arrive either from the
 * official list file or from one file per driver id, and both paths feed the two libraries in that
 * order. The general XgetDefinition never searches the Lua driver library, so for a driver id it
 * can find the device, while XgetLuaDeviceDriverDefinition finds the driver. Removal only marks
 * the entries, and the list of available ids leaves marked drivers out.
 */
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDefinitionXml.h"

// The manager's operations on the Lua driver library.

bool XDefinitionLibraryManager::XloadLuaOfficalDriverListFromFile()
{
    const juce::String path = XSystemSettings::XgetSystemSettings().dataFolder.get() + "/" + kLuaOfficialDriverListFile;
    // The juce::File constructor expects an absolute path, so any other path gives an empty File,
    // which then counts as not found.
    const juce::File file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    if (! file.existsAsFile())
    {
        XUtility::XwriteLog (1, "XDefinitionLibraryManager::XloadLuaOfficalDriverListFromFile: File not found");
        // A missing list is no failure, so the caller sees true; false is kept for a file that
        // exists but cannot be read as XML.
        return true;
    }

    juce::String error;
    auto root = XUtility::XreadXmlFile (file, error);
    if (root == nullptr)
        return false;

    for (auto* list : root->getChildIterator())
    {
        if (! XDefinitionXml::XisTag (*list, "LUA_DRIVER_LIST"))
            continue;
        // Stored before the entries are read and once per list element, so with several lists the
        // last version stays.
        XSystemSettings::XgetSystemSettings().luaDriverListVersion.set (XDefinitionXml::XreadText (*list, "DRIVER_FILE_VERSION"));
        for (auto* element : list->getChildIterator())
        {
            if (! XDefinitionXml::XisTag (*element, "DEFINITION"))
                continue;
            const int id = XDefinitionXml::XreadInteger (*element, "ID");
            // An absent or non-numeric ID also reads as 0; such an entry is passed over without
            // the log line that a non-driver id gets.
            if (id == 0)
                continue;
            // A driver id only: any other would reload a built-in device in place.
            if (! XLuaDeviceDriverDefinition::XisDriverID (id))
            {
                XUtility::XwriteLog (1, "XLuaDeviceDriverDefinitionLibrary::XreloadComponentDefinition: Invalid definition detected!! Skipping definition!");
                continue;
            }
            luaDriverLibrary.XreloadComponentDefinition (element);
            dorvanDeviceLibrary.XreloadComponentDefinition (element);
        }
    }
    return true;
}

// One bad driver does not stop the others: if the second of three files fails, the first and third
// are still installed, errorText gains one line and the result is false. An id of 0 or one without
// a path is skipped and does not count as a failure.
bool XDefinitionLibraryManager::XloadLuaDriverDefinitionCache (const juce::Array<int>& driverIds, juce::String& errorText)
{
    bool result = true;
    for (auto id : driverIds)
    {
        const auto path = XLuaDeviceDriverDefinition::XgetDriverFilePath (id);
        if (id == 0 || path.isEmpty())
            continue;
        // Done before the install, so the id is reported even when its file then fails to load.
        XLuaDeviceDriverDefinitionLibrary::XraiseHighestDriverID ((juce::uint32) id);
        // The device half runs only after the driver half has succeeded.
        const bool installed = luaDriverLibrary.XinstallLuaDriverXML (path)
                               && dorvanDeviceLibrary.XreInstallLuaDriverDeviceXML (path);
        if (! installed)
        {
            errorText << "Lua Driver ID : " << id << " Error loading in driver definition cache file : " << path << "\n";
            result = false;
        }
    }
    return result;
}

XLuaDeviceDriverDefinition* XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (int id) const
{
    if (auto* driver = luaDriverLibrary.XgetDriverDefinition (id))
        return driver;
    if (XDefinitionXml::XisLogLevelWritten (2))
        XUtility::XwriteLogString (2, "XDefinitionLibraryManager->XgetLuaDeviceDriverDefinition: Definition ID not found: " + juce::String (id));
    return nullptr;
}

// Both halves are tried even if the first is missing, so one alone may end up marked; true needs
// both.
bool XDefinitionLibraryManager::XmarkLuaDriverRemoved (int id)
{
    bool driverFound = false;
    if (auto* driver = luaDriverLibrary.XgetDefinition (id))
    {
        driver->XsetRemoved();
        driverFound = true;
    }
    bool deviceFound = false;
    // Goes through the general id search, so the cast gives null, and the result false, when the
    // first hit is not a Dorvan device.
    if (auto* device = dynamic_cast<XDorvanDeviceDefinition*> (XgetDefinition (id)))
    {
        device->XsetRemoved();
        deviceFound = true;
    }
    return driverFound && deviceFound;
}

void XDefinitionLibraryManager::XgetAvailableLuaDriverIDs (juce::Array<int>& ids) const
{
    ids.clearQuick();
    for (auto id : luaDriverLibrary.XgetDefinitionIDList())
        if (auto* driver = XgetLuaDeviceDriverDefinition (id))
            if (! driver->XisRemoved())
            {
                // Inserting in order keeps the list ascending whatever order the library gives: 7,
                // 3, 5 with 3 removed becomes 5, 7.
                juce::DefaultElementComparator<int> ascending;
                ids.addSorted (ascending, id);
            }
}

int XDefinitionLibraryManager::XgetLuaDriverIDBySign (const juce::String& signature) const
{
    return luaDriverLibrary.XgetDriverIDBySign (signature);
}

// The highest id is reached through static functions of the library class, so it does not belong
// to this manager's luaDriverLibrary object.
juce::uint32 XDefinitionLibraryManager::XgetHighestLuaDriverID() const
{
    return XLuaDeviceDriverDefinitionLibrary::XgetHighestDriverID();
}

void XDefinitionLibraryManager::XsetHighestLuaDriverID (juce::uint32 id)
{
    XLuaDeviceDriverDefinitionLibrary::XsetHighestDriverID (id);
}
