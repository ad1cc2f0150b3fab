/*
 * Keeps the Lua driver definitions findable by id, name and signature, and installs or reloads
 * them from XML. New definitions pass through xloadComponentDefinition or
 * XreloadComponentDefinition into xaddDefinition, which hands ownership to the base library and
 * then fills the name registers and signature index. A driver that is already present is loaded in
 * place, so its object stays the same, and xrenameDefinition afterwards moves the indexes from the
 * old texts to the new ones. The registers and the highest id are shared between libraries, while
 * the signature index belongs to one library.
 */
#include "definitions/lua/XLuaDeviceDriverDefinitionLibrary.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionXml.h"

namespace
{
    using Registers = XLuaDeviceDriverDefinitionLibrary::NameRegisters;

    // Runs during static initialisation and registers just a maker; the registers themselves are
    // created when that maker is called for its startup step.
    const bool registeredLuaDeviceDriverDefinitionLibrary = XStartupObjects::XregisterMaker (XStartupObjects::Step::luaDriverMaps, []
    {
        return std::make_unique<XStartupObjects::HolderOf<Registers>>();
    });

    const char* const kInvalidDefinitionLine =
        "XLuaDeviceDriverDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!";
    const char* const kInvalidReloadLine =
        "XLuaDeviceDriverDefinitionLibrary::XreloadComponentDefinition: Invalid definition detected!! Skipping definition!";

    // Shortens a path for log lines at its last backslash: "C:\drivers\Lua_4500000.xml" becomes
    // "Lua_4500000.xml". A path without backslashes comes back whole.
    juce::String fileNameOf (const juce::String& path)
    {
        return path.contains ("\\") ? path.fromLastOccurrenceOf ("\\", false, false) : path;
    }
}

// Prefers the process-wide registers and falls back to a local static set while those do not
// exist. Texts entered in the fallback are not carried over here, so the startup step should have
// run before definitions are added.
XLuaDeviceDriverDefinitionLibrary::NameRegisters& XLuaDeviceDriverDefinitionLibrary::XgetNameRegisters()
{
    juce::ignoreUnused (registeredLuaDeviceDriverDefinitionLibrary);
    if (auto* shared = XStartupObjects::XgetProcessObjects().XgetObject<Registers> (XStartupObjects::Step::luaDriverMaps))
        return *shared;
    static Registers own;
    return own;
}

// Leaves the name registers alone, as they are not members of the library; XclearDefinitions is
// what empties them.
XLuaDeviceDriverDefinitionLibrary::~XLuaDeviceDriverDefinitionLibrary()
{
    signIndex.clear();
}

// The registers are shared, so this also forgets the names and descriptions entered by another
// library. The highest driver id is kept.
void XLuaDeviceDriverDefinitionLibrary::XclearDefinitions()
{
    XObjectDefinitionLibrary::XclearDefinitions();
    auto& registers = XgetNameRegisters();
    registers.names.XclearAll();
    registers.descriptions.XclearAll();
}

juce::uint32 XLuaDeviceDriverDefinitionLibrary::XgetHighestDriverID()
{
    return XgetNameRegisters().highestDriverID.load();
}

// Moves the mark upwards only: with 4500010 stored, 4500003 changes nothing. XsetHighestDriverID
// is the way to lower it.
void XLuaDeviceDriverDefinitionLibrary::XraiseHighestDriverID (juce::uint32 id)
{
    auto& highest = XgetNameRegisters().highestDriverID;
    if (id > highest.load())
        highest.store (id);
}

void XLuaDeviceDriverDefinitionLibrary::XsetHighestDriverID (juce::uint32 id)
{
    XgetNameRegisters().highestDriverID.store (id);
}

// Gives null for a definition of another class as well, so callers can use one test for absent and
// unsuitable ids.
XLuaDeviceDriverDefinition* XLuaDeviceDriverDefinitionLibrary::XgetDriverDefinition (int id) const
{
    return dynamic_cast<XLuaDeviceDriverDefinition*> (XgetDefinition (id));
}

bool XLuaDeviceDriverDefinitionLibrary::xloadComponentDefinition (const juce::XmlElement* element)
{
    auto definition = std::make_unique<XLuaDeviceDriverDefinition>();
    // An id outside the driver range would stand for a built-in device.
    if (definition->XloadXML (element) != 0 && XLuaDeviceDriverDefinition::XisDriverID (definition->XgetID()))
    {
        // Ownership passes on here. True means the element was valid, not that it was indexed:
        // when the id belongs to another definition, the base deletes this one and the result is
        // still true. A rejected element is freed by the unique pointer.
        xaddDefinition (definition.release());
        return true;
    }
    XUtility::XwriteLog (1, kInvalidDefinitionLine);
    return false;
}

void XLuaDeviceDriverDefinitionLibrary::xaddDefinition (XObjectDefinition* definition)
{
    if (definition == nullptr)
        return;
    // The id and both flags must be taken before the base call, which changes the index and
    // deletes a refused definition. Three cases follow: a new id, the same object handed in again,
    // and an id held by a different object.
    const int id = definition->XgetID();
    const bool alreadyIndexed = idIndex.contains (id) && idIndex[id] == definition;
    const bool takenByOther = idIndex.contains (id) && ! alreadyIndexed;

    XObjectDefinitionLibrary::xaddDefinition (definition);
    if (takenByOther)
        return; // refused and deleted by the base

    auto& registers = XgetNameRegisters();
    // A definition handed in again is registered already; no duplicate line for it.
    if (! alreadyIndexed || ! registers.names.XhasName (definition->XgetName()))
        registers.names.XaddName (definition->XgetName());
    if (! alreadyIndexed || ! registers.descriptions.XhasName (definition->XgetDescription()))
        registers.descriptions.XaddName (definition->XgetDescription());

    if (auto* driver = dynamic_cast<XLuaDeviceDriverDefinition*> (definition))
        if (driver->XgetSign().isNotEmpty() && XLuaDeviceDriverDefinition::XisCustomID (id))
            XsetSignID (id, driver->XgetSign());
}

void XLuaDeviceDriverDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    if (definition == nullptr)
        return;
    if (XLuaDeviceDriverDefinition::XisCustomID (definition->XgetID()))
        xremoveSignOf (definition->XgetID());
    auto& registers = XgetNameRegisters();
    registers.names.XremoveName (definition->XgetName());
    registers.descriptions.XremoveName (definition->XgetDescription());
    // Comes last because the lines above still read the id, name and description from the
    // definition.
    XObjectDefinitionLibrary::xremoveDefinition (definition);
}

void XLuaDeviceDriverDefinitionLibrary::xremoveSignOf (int id)
{
    // Keys are collected first and removed afterwards, since removing entries while the iterator
    // walks the map would disturb the walk.
    juce::Array<juce::int64> keys;
    for (juce::HashMap<juce::int64, int>::Iterator it (signIndex); it.next();)
        if (it.getValue() == id)
            keys.add (it.getKey());
    for (auto key : keys)
        signIndex.remove (key);
}

bool XLuaDeviceDriverDefinitionLibrary::XsetSignID (int id, const juce::String& signature)
{
    if (! XLuaDeviceDriverDefinition::XisCustomID (id))
        return false;
    // Dropping the id's earlier entries leaves it with one signature at most. In the other
    // direction, setting a signature that is already present moves it to this id.
    xremoveSignOf (id);
    signIndex.set (signature.hashCode64(), id);
    return true;
}

// Returns 0 for no match. The index holds ids, not objects, so the driver is looked up again: an
// entry whose definition has gone or is marked removed counts as no match.
int XLuaDeviceDriverDefinitionLibrary::XgetDriverIDBySign (const juce::String& signature) const
{
    const auto key = signature.hashCode64();
    if (! signIndex.contains (key))
        return 0;
    const int id = signIndex[key];
    if (! XLuaDeviceDriverDefinition::XisCustomID (id))
        return 0;
    auto* driver = XgetDriverDefinition (id);
    return driver != nullptr && ! driver->XisRemoved() ? id : 0;
}

bool XLuaDeviceDriverDefinitionLibrary::XhasName (const juce::String& name) const
{
    return XgetNameRegisters().names.XhasName (name);
}

bool XLuaDeviceDriverDefinitionLibrary::XhasDescription (const juce::String& description) const
{
    return XgetNameRegisters().descriptions.XhasName (description);
}

// Only proposes a text; nothing is registered, so a second call before the name is added can give
// the same answer.
juce::String XLuaDeviceDriverDefinitionLibrary::XmakeUniqueName (const juce::String& name) const
{
    return XgetNameRegisters().names.XmakeUniqueName (name);
}

juce::String XLuaDeviceDriverDefinitionLibrary::XmakeUniqueDescription (const juce::String& description) const
{
    return XgetNameRegisters().descriptions.XmakeUniqueName (description);
}

// Descriptions have no index of their own in this class, so all definitions are scanned, ignoring
// case. The definition itself is skipped, as the question is whether someone else still needs the
// text.
bool XLuaDeviceDriverDefinitionLibrary::xisDescriptionUsedByOther (const XObjectDefinition* definition,
                                                                   const juce::String& description) const
{
    for (juce::HashMap<int, XObjectDefinition*>::Iterator it (idIndex); it.next();)
        if (it.getValue() != definition && it.getValue()->XgetDescription().equalsIgnoreCase (description))
            return true;
    return false;
}

// Expects the definition to hold its new texts already, with the old ones saved by the caller
// before loading. Unchanged texts are left alone.
void XLuaDeviceDriverDefinitionLibrary::xrenameDefinition (XObjectDefinition* definition, const juce::String& oldName,
                                                           const juce::String& oldDescription)
{
    auto& registers = XgetNameRegisters();
    const auto& newName = definition->XgetName();
    if (newName != oldName)
    {
        const auto oldHash = oldName.hashCode64();
        // The old name is released only when the index entry points to this definition. If two
        // drivers share a name and the other one holds the entry, both index and register keep it.
        if (nameIndex.contains (oldHash) && nameIndex[oldHash] == definition)
        {
            nameIndex.remove (oldHash);
            registers.names.XremoveName (oldName);
        }
        const auto newHash = newName.hashCode64();
        // The first holder of a name keeps the index entry; a later definition with the same name
        // does not displace it.
        if (! nameIndex.contains (newHash))
            nameIndex.set (newHash, definition);
        if (! registers.names.XhasName (newName))
            registers.names.XaddName (newName);
    }

    const auto& newDescription = definition->XgetDescription();
    if (newDescription != oldDescription)
    {
        // The register is shared by drivers with equal descriptions, so the old text goes only
        // when no other definition uses it.
        if (! xisDescriptionUsedByOther (definition, oldDescription))
            registers.descriptions.XremoveName (oldDescription);
        if (! registers.descriptions.XhasName (newDescription))
            registers.descriptions.XaddName (newDescription);
    }
}

bool XLuaDeviceDriverDefinitionLibrary::XreloadComponentDefinition (const juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    // The id is read ahead of the full load because it decides whether an existing object is
    // refilled or a new one is made.
    const int id = XDefinitionXml::XreadInteger (*element, "ID");
    if (id == 0)
        return false;

    // Refilling the existing object keeps pointers to it valid across the reload. The unique
    // pointer stays empty in that case, so an object owned by the library is not deleted on
    // failure.
    auto* reused = XgetDriverDefinition (id);
    std::unique_ptr<XLuaDeviceDriverDefinition> created;
    auto* definition = reused;
    if (definition == nullptr)
    {
        // Refuses an id held by a definition of another class and, for new drivers, an id outside
        // the driver range, before anything is created.
        if (XgetDefinition (id) != nullptr || ! XLuaDeviceDriverDefinition::XisDriverID (id))
        {
            XUtility::XwriteLog (1, kInvalidReloadLine);
            return false;
        }
        created = std::make_unique<XLuaDeviceDriverDefinition>();
        definition = created.get();
    }

    // These are copies, not references, because the load below overwrites both texts in a reused
    // definition.
    const auto oldName = definition->XgetName();
    const auto oldDescription = definition->XgetDescription();
    if (definition->XloadXML (element) != 0 && definition->XgetID() == id)
    {
        definition->XupdateDriverFileStatus();
        // A new object is handed over; a reused one is passed again under the same id, which
        // enters its new texts and renews its signature. The old texts are still registered after
        // that, so the rename step must follow.
        xaddDefinition (created != nullptr ? created.release() : definition);
        if (reused != nullptr)
            xrenameDefinition (reused, oldName, oldDescription);
        return true;
    }

    XUtility::XwriteLog (1, kInvalidReloadLine);
    return false;
}

// Checks the file in stages, each with its own log line: existence, header type, then the full
// parse. Only after all three does it touch the library.
bool XLuaDeviceDriverDefinitionLibrary::XinstallLuaDriverXML (const juce::String& filePath)
{
    const auto fileName = fileNameOf (filePath);
    // Relative and empty paths become an empty juce::File, which does not exist as a file and so
    // takes the same exit as a missing one.
    const juce::File file = filePath.isNotEmpty() && juce::File::isAbsolutePath (filePath) ? juce::File (filePath) : juce::File();
    if (! file.existsAsFile())
    {
        XUtility::XwriteLogString (1, "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: Driver file not found. Skipping config file : "
                                          + fileName);
        return false;
    }

    juce::String consoleApp, appVersion;
    int edition = 0;
    if (XUtility::XcheckXMLFileHeader (file, consoleApp, appVersion, edition) != XLuaDeviceDriverDefinition::kDriverFileType)
    {
        XUtility::XwriteLogString (1, "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: invalid XML Type detected in file:" + fileName);
        return false;
    }

    juce::String error;
    auto root = XUtility::XreadXmlFile (file, error);
    if (root == nullptr)
    {
        XUtility::XwriteLogString (1, "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: Cannot Parse XML from file:" + fileName
                                          + " *** Error : " + error);
        return false;
    }

    // Stays true until a definition fails, and a failure does not stop the walk. With three
    // definitions of which the second has no id, the first and third are still installed and the
    // result is false. Elements with other tags are skipped without affecting it.
    bool result = true;
    for (auto* library : root->getChildIterator())
    {
        if (! XDefinitionXml::XisTag (*library, "LIBRARY"))
            continue;
        for (auto* driver : library->getChildIterator())
        {
            if (! XDefinitionXml::XisTag (*driver, "DRIVER_DEF"))
                continue;
            for (auto* element : driver->getChildIterator())
            {
                if (! XDefinitionXml::XisTag (*element, "DEFINITION"))
                    continue;
                const int id = XDefinitionXml::XreadInteger (*element, "ID");
                if (id == 0)
                {
                    XUtility::XwriteLogString (1, "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: Cannot obtain proper protocol ID for file : "
                                                      + fileName);
                    result = false;
                    continue;
                }

                if (auto* existing = XgetDefinition (id))
                {
                    auto* reused = dynamic_cast<XLuaDeviceDriverDefinition*> (existing);
                    const auto oldName = existing->XgetName();
                    const auto oldDescription = existing->XgetDescription();
                    // The order of the tests matters: a definition of another class is rejected
                    // before XloadXML could overwrite it. The old texts are saved above because a
                    // successful load replaces them.
                    if (reused == nullptr || existing->XloadXML (element) == 0 || existing->XgetID() != id)
                    {
                        result = false;
                        continue;
                    }
                    xrenameDefinition (existing, oldName, oldDescription);
                    // This path does not go through xaddDefinition, so the signature index has to
                    // be renewed here for a driver updated in place.
                    if (XLuaDeviceDriverDefinition::XisCustomID (id))
                        XsetSignID (id, reused->XgetSign());
                    continue;
                }

                // New ids take the ordinary load, which checks the driver range, logs a rejected
                // element and registers names and signature.
                if (! xloadComponentDefinition (element))
                    result = false;
            }
        }
    }
    return result;
}
