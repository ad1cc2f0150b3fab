/*
 * Fills, indexes and owns a set of definitions. Both loaders, for an embedded resource and for a
 * user file, parse XML and hand its root to xloadLibraryElements, which passes each DEFINITION to
 * the virtual xloadComponentDefinition; that one builds the object and gives it to xaddDefinition.
 * Ownership lies with the id index and the removed list together, while the name index only refers
 * to objects. Removing a definition therefore moves it from one owner to the other, and only
 * clearing or destroying the library, or refusing a duplicate id, deletes anything.
 */
#include "definitions/XObjectDefinitionLibrary.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionXml.h"
#include <cstring>
#include <set>

XObjectDefinitionLibrary::~XObjectDefinitionLibrary()
{
    // Calls the private helper, not the virtual XclearDefinitions: during this destructor the
    // derived part is already gone and an override could not run.
    xdeleteAll();
}

void XObjectDefinitionLibrary::xdeleteAll()
{
    // One object may stand under two keys (its id changed between two adds);
    // each is deleted once.
    std::set<XObjectDefinition*> owned;
    for (juce::HashMap<int, XObjectDefinition*>::Iterator i (idIndex); i.next();)
        owned.insert (i.getValue());
    for (auto* d : removedList)
        owned.insert (d);

    // The containers are emptied before the objects are deleted, so no index holds a dangling
    // pointer while destructors run.
    idIndex.clear();
    nameIndex.clear();
    removedList.clear();
    for (auto* d : owned)
        delete d;
}

void XObjectDefinitionLibrary::XclearDefinitions()
{
    xdeleteAll();
}

void XObjectDefinitionLibrary::xlogInvalidDefinition (const char* libraryClassName)
{
    XUtility::XwriteLogString (1, juce::String (libraryClassName)
                                      + "->xloadComponentDefinition: Invalid definition detected!! Skipping definition!");
}

// Takes ownership of the definition. After a refused add the object may already be deleted, so the
// caller must not use its pointer without looking it up again. The refusal is only logged, so a
// load goes on after a duplicate id and the first definition keeps its place.
void XObjectDefinitionLibrary::xaddDefinition (XObjectDefinition* definition)
{
    if (definition == nullptr)
    {
        XUtility::XwriteLog (1, "XObjectDefinitionLibrary::xaddDefinition: Null definition to add, skipping");
        return;
    }

    const int id = definition->XgetID();
    if (idIndex.contains (id))
    {
        XUtility::XwriteLogString (1, "XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id="
                                          + juce::String (id));
        // An object already indexed under this id, or waiting in the removed list, still has its
        // owner; deleting it here would make xdeleteAll delete it a second time.
        if (idIndex[id] != definition && ! removedList.contains (definition))
            delete definition;
        return;
    }

    // A removed definition that comes back is owned through the index again.
    removedList.removeAllInstancesOf (definition);
    idIndex.set (id, definition);

    const auto hash = definition->XgetName().hashCode64();
    // The first holder keeps the name: if ids 5 and 9 share one, a lookup by that name gives 5,
    // and 9 is found by id alone.
    if (nameIndex.contains (hash))
    {
        XUtility::XwriteLogString (1, "XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name="
                                          + definition->XgetName());
        return;
    }
    nameIndex.set (hash, definition);
}

// Both keys are computed again from the present id and name, so they match the index entries only
// if neither has changed since the add.
void XObjectDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    if (definition == nullptr)
    {
        XUtility::XwriteLog (1, "XObjectDefinitionLibrary::xremoveDefinition: Null definition to remove, skipping");
        return;
    }

    // Only entries that point at this definition go: another definition that
    // holds the same id or name stays findable.
    const int id = definition->XgetID();
    if (idIndex.contains (id) && idIndex[id] == definition)
        idIndex.remove (id);

    const auto hash = definition->XgetName().hashCode64();
    if (nameIndex.contains (hash) && nameIndex[hash] == definition)
        nameIndex.remove (hash);

    // The object is kept, not deleted, and a repeated removal leaves just one entry in the list.
    removedList.addIfNotAlreadyThere (definition);
}

XObjectDefinition* XObjectDefinitionLibrary::XgetDefinition (int id) const
{
    // The framework's HashMap returns a default value for a missing key, here a null pointer, and
    // inserts nothing.
    return idIndex[id];
}

XObjectDefinition* XObjectDefinitionLibrary::XgetDefinition (const juce::String& name) const
{
    // Only the hash is compared, never the text; an unknown name gives null.
    return nameIndex[name.hashCode64()];
}

bool XObjectDefinitionLibrary::XhasDefinitionName (const juce::String& name) const
{
    return nameIndex.contains (name.hashCode64());
}

bool XObjectDefinitionLibrary::XremoveDefinitionByID (int id)
{
    if (! idIndex.contains (id))
        return false;
    xremoveDefinition (idIndex[id]);
    return true;
}

bool XObjectDefinitionLibrary::XreplaceDefinition (int id, XObjectDefinition* definition)
{
    if (definition == nullptr)
        return false;

    // Checked before anything changes, so a refusal leaves the library as it was. With id 7 to be
    // replaced, a name held by id 12 is refused, while the name of 7 itself may be used again
    // because its holder is about to leave.
    if (auto* holder = XgetDefinition (definition->XgetName()))
        if (holder->XgetID() != id)
            return false;

    // The old definition must go first: while it holds the id, xaddDefinition would treat the new
    // one as a duplicate and delete it.
    if (idIndex.contains (id))
        xremoveDefinition (idIndex[id]);
    xaddDefinition (definition);
    return true;
}

juce::Array<int> XObjectDefinitionLibrary::XgetDefinitionIDList() const
{
    juce::Array<int> ids;
    for (juce::HashMap<int, XObjectDefinition*>::Iterator i (idIndex); i.next();)
    {
        if (auto* d = i.getValue())
        {
            ids.add (d->XgetID());
        }
        else
        {
            // A null entry still adds a placeholder, 0 here and an empty text in the description
            // list, so both lists stay aligned.
            ids.add (0);
            XUtility::XwriteLog (1, "XObjectDeifnitionLibrary->XgetDefinitionIDList: Detected Null definition in hashmap");
        }
    }
    return ids;
}

juce::StringArray XObjectDefinitionLibrary::XgetDefinitionDescriptionList() const
{
    juce::StringArray descriptions;
    for (juce::HashMap<int, XObjectDefinition*>::Iterator i (idIndex); i.next();)
    {
        if (auto* d = i.getValue())
        {
            descriptions.add (d->XgetDescription());
        }
        else
        {
            descriptions.add ({});
            XUtility::XwriteLog (1, "XObjectDeifnitionLibrary->XgetDefinitionDescriptionList: Detected Null definition in hashmap");
        }
    }
    return descriptions;
}

bool XObjectDefinitionLibrary::xloadLibraryElements (const juce::XmlElement& root)
{
    for (auto* library : root.getChildIterator())
    {
        // Elements with other tags, here or inside a LIBRARY, are passed over and do not count as
        // errors.
        if (! XDefinitionXml::XisTag (*library, "LIBRARY"))
            continue;
        for (auto* element : library->getChildIterator())
            if (XDefinitionXml::XisTag (*element, "DEFINITION"))
                if (! xloadComponentDefinition (element))
                    return false;
    }
    return true;
}

bool XObjectDefinitionLibrary::XloadLibraryXML (const juce::String& resourceName)
{
    // The resource is text up to its terminating zero byte.
    int size = 0;
    const char* data = XResources::XgetNamedResource (resourceName, size);
    // The search for the zero byte is bounded by the resource size, so data without a terminator
    // is not read past its end. Missing data gives length 0.
    const size_t length = data != nullptr && size > 0 ? strnlen (data, (size_t) size) : 0;

    juce::String error;
    auto root = XUtility::XreadXmlData (data, length, resourceName, error);
    if (root == nullptr)
    {
        XUtility::XwriteLogString (1, "XObjectDeifnitionLibrary->XloadLibraryXML: Cannot Parse XML from resource:"
                                          + resourceName + " *** Error : " + error);
        return false;
    }

    if (! XDefinitionXml::XisTag (*root, "BERNOW"))
    {
        XUtility::XwriteLogString (2, "XObjectDeifnitionLibrary->XloadLibraryXML: Empty library, no definition found"
                                          + resourceName);
        return true;
    }
    return xloadLibraryElements (*root);
}

bool XObjectDefinitionLibrary::XloadLibraryConfigFile (const juce::String& fileName)
{
    const juce::String path = fileName.startsWith ("/")
                                  ? fileName
                                  : XSystemSettings::XgetSystemSettings().dataFolder.get() + "/" + "ConfigXML" + "/" + fileName;
    // The data folder setting may be a relative path, but juce::File needs an absolute one, so a
    // relative result is resolved against the working directory.
    const juce::File file = juce::File::isAbsolutePath (path) ? juce::File (path)
                                                              : juce::File::getCurrentWorkingDirectory().getChildFile (path);

    if (! file.existsAsFile())
    {
        XUtility::XwriteLogString (2, "XObjectDefinitionLibrary->XloadLibraryConfigFile: Config file not found. Skipping config file : "
                                          + fileName);
        return true;
    }

    juce::String consoleApp, appVersion;
    int edition = 0;
    // The type is checked before the full parse, so definitions from a file of another type never
    // reach the library.
    if (XUtility::XcheckXMLFileHeader (file, consoleApp, appVersion, edition) != kLibraryFileType)
    {
        // Otherwise a refused file would vanish without a trace.
        XUtility::XwriteLogString (1, "XObjectDefinitionLibrary->XloadLibraryConfigFile: invalid XML Type detected in file:"
                                          + fileName);
        return false;
    }

    juce::String error;
    auto root = XUtility::XreadXmlFile (file, error);
    if (root == nullptr)
    {
        XUtility::XwriteLogString (1, "XObjectDefinitionLibrary->XloadLibraryConfigFile: Cannot Parse XML from file:"
                                          + fileName + " *** Error : " + error);
        return false;
    }

    if (! XDefinitionXml::XisTag (*root, "BERNOW"))
    {
        XUtility::XwriteLogString (2, "XObjectDefinitionLibrary->XloadLibraryConfigFile: Empty library, no definition found"
                                          + fileName);
        return true;
    }
    return xloadLibraryElements (*root);
}
