/*
 * Keeps a project's presets as children and derives three views from them: a pointer table indexed
 * by id, a list of names and a list of choice ids. Adding and removing children updates the table
 * at once, but the two lists are only right after XrebuildPresetLists. The add, remove and rename
 * methods for preset data therefore change the children first, then rebuild, then notify, so that
 * listeners read lists that already match. Searches by id or name walk the children and also find
 * presets that have no table entry.
 */
#include "project/XProjectPresetContainer.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"
#include "text/XLocalisedText.h"

namespace
{
    // Registration is a side effect of initialising this constant. The constructor mentions it
    // only so that it counts as used.
    const bool registeredProjectPresetContainer = XObjectFactory::XregisterClass<XProjectPresetContainer> (XClassKey::XProjectPresetContainer);

    // The count passed with this array in the constructor must grow with it.
    const char* const childTagsProjectPresetContainer[] = { "PROJECT_PRESET" };
    constexpr int noneTextID = 696;      // "Last Power Off Value"
    constexpr int invalidTextID = 652;   // "Invalid Preset"

    void logErrorProjectPresetContainer (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

XProjectPresetContainer::XProjectPresetContainer()
{
    juce::ignoreUnused (registeredProjectPresetContainer);
    XsetAcceptedChildTags (childTagsProjectPresetContainer, 1);
    // With no children yet, this leaves just the "none" entry, so the choice lists are never
    // empty.
    XrebuildPresetLists();
}

XProjectPresetContainer::~XProjectPresetContainer() = default;

void XProjectPresetContainer::XobjectInitialize()
{
    XNamedContainer::XobjectInitialize();
    lastOnline = XProjectPreset::kNoneID;
    lastOffline = XProjectPreset::kNoneID;
    XrebuildPresetLists();
}

bool XProjectPresetContainer::XloadXML (const juce::XmlElement& element)
{
    if (! XNamedContainer::XloadXML (element))
        return false;
    // The lists are built from the children, so this has to wait until the base class has finished
    // loading.
    XrebuildPresetLists();
    return true;
}

bool XProjectPresetContainer::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XNamedContainer::XloadXMLAttribute (element))
        return false;
    // A missing attribute gives 200 here, while a newly initialised list holds 1000. Both values
    // stay in use as "none", so code that tests these ids must accept either, as XgetPresetName
    // does.
    lastOnline = (juce::uint16) XModelXml::XreadInt (element, "LAST_ONLINE", XProjectPreset::kNoneIDInFile);
    lastOffline = (juce::uint16) XModelXml::XreadInt (element, "LAST_OFFLINE", XProjectPreset::kNoneIDInFile);
    return true;
}

bool XProjectPresetContainer::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The opening tag is left without its bracket because the base class continues it with the
    // attributes. The chain stops at the first failed write.
    return XUtility::XwriteStringToStream (out, "\n<PROJECT_PRESET_LIST")
        && XNamedContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</PROJECT_PRESET_LIST>");
}

bool XProjectPresetContainer::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    return XNamedContainer::XwriteXMLAttributes (out, optionValue, optionFlag)
        && XModelXml::XwriteAttribute (out, "LAST_ONLINE", (int) lastOnline)
        && XModelXml::XwriteAttribute (out, "LAST_OFFLINE", (int) lastOffline);
}

bool XProjectPresetContainer::XacceptsObjectKind (int kindBits)
{
    // Bit 2 has the value 4, so kinds 4 and 6 are accepted and 3 is refused.
    return (kindBits & (1 << 2)) != 0;
}

// The id and name are read at the moment of adding, so both must be set before the call. If two
// presets share an id, the one added later takes the table entry. The name and choice lists are
// not touched here.
void XProjectPresetContainer::XaddChild (XBaseObject* child)
{
    XNamedContainer::XaddChild (child);
    if (auto* preset = dynamic_cast<XProjectPreset*> (child))
    {
        if (preset->XgetPresetID() < kNumPresets && preset->XgetName().isNotEmpty())
            table[preset->XgetPresetID()] = preset;
        else
            logErrorProjectPresetContainer ("XProjectPresetContainer::XaddChild: Invalid preset ID or name");
    }
}

void XProjectPresetContainer::XremoveChild (XBaseObject* child)
{
    if (auto* preset = dynamic_cast<XProjectPreset*> (child))
    {
        if (preset->XgetPresetID() >= kNumPresets)
        {
            logErrorProjectPresetContainer ("XProjectPresetContainer::XremoveChild: Invalid preset ID");
            return;
        }
        // The entry is cleared only if it points to this very preset. When another preset with the
        // same id has taken the entry over, it keeps it. This happens before the base class
        // removes the child, while the preset can still be read.
        if (table[preset->XgetPresetID()] == preset)
            table[preset->XgetPresetID()] = nullptr;
    }
    XNamedContainer::XremoveChild (child);
}

// Every check comes before the object is made, so a refused call leaves the list as it was.
bool XProjectPresetContainer::XaddProjectPresetData (int id, const juce::String& name, bool noMute)
{
    if (id < 0 || id >= kNumPresets)
    {
        logErrorProjectPresetContainer ("XProjectPresetContainer::XaddProjectPresetData: Invalid preset ID:" + juce::String (id));
        return false;
    }
    if (name.isEmpty())
    {
        logErrorProjectPresetContainer ("XProjectPresetContainer::XaddProjectPresetData: Preset name cannot be empty string.");
        return false;
    }
    // Either match is enough to refuse. With "Day" stored at id 3, both (3, "Night") and (4,
    // "Day") fail, while (4, "Night") passes. The children are searched instead of the table so
    // that presets without an entry count too.
    for (auto* child : XgetChildren())
        if (auto* preset = dynamic_cast<XProjectPreset*> (child))
            if (preset->XgetPresetID() == id || preset->XgetName() == name)
            {
                logErrorProjectPresetContainer ("XProjectPresetContainer::XaddProjectPresetData: Duplicate ID or name");
                return false;
            }

    auto* object = XBaseObject::XcreateObject (78101, this);
    auto* preset = dynamic_cast<XProjectPreset*> (object);
    if (preset == nullptr)
    {
        // Reached with null or with an object of another class. Deleting null does nothing, so
        // both cases share this path.
        delete object;
        logErrorProjectPresetContainer ("XProjectPresetContainer::XaddProjectPresetData: Error creating preset.");
        return false;
    }
    preset->XsetPresetID ((juce::uint16) id);
    preset->XsetName (name);
    preset->XsetNoMute (noMute);
    // Must follow the setters, since XaddChild files the preset under the id it carries and
    // rejects an empty name for the table.
    XaddChild (preset);
    XrebuildPresetLists();
    XnotifyPresetListeners();
    return true;
}

bool XProjectPresetContainer::XremoveProjectPresetData (int id)
{
    auto* preset = XgetPresetByID (id);
    if (preset == nullptr)
    {
        logErrorProjectPresetContainer ("XProjectPresetContainer::XremoveProjectPresetData: Cannot locate preset:" + juce::String (id));
        return false;
    }
    XremoveChild (preset);
    XrebuildPresetLists();
    XnotifyPresetListeners();
    return true;
}

bool XProjectPresetContainer::XmodifyProjectPresetName (int id, const juce::String& name)
{
    auto* preset = XgetPresetByID (id);
    if (preset == nullptr)
    {
        logErrorProjectPresetContainer ("XProjectPresetContainer::XmodifyProjectPresetName: Cannot locate preset:" + juce::String (id));
        return false;
    }
    // The table is indexed by id, so a rename leaves it valid and only the name list has to be
    // rebuilt.
    preset->XsetName (name);
    // A rename is an edit of the project: without the mark it would be lost
    // when the project is closed without the save prompt.
    XmarkModified (true);
    XrebuildPresetLists();
    XnotifyPresetListeners();
    return true;
}

juce::String XProjectPresetContainer::XgetPresetName (int id) const
{
    // Both "none" values are caught before the search, so asking for them is not logged as an
    // error.
    if (id == XProjectPreset::kNoneIDInFile || id == XProjectPreset::kNoneID)
        return XgetUIText (noneTextID);
    if (auto* preset = XgetPresetByID (id))
        return preset->XgetName();
    logErrorProjectPresetContainer ("XProjectPresetContainer::XgetPresetName: Cannot locate preset:" + juce::String (id));
    return XgetUIText (invalidTextID);
}

XProjectPreset* XProjectPresetContainer::XgetPresetByID (int id) const
{
    // The first match in child order wins, which for a shared id can differ from the preset in the
    // table.
    for (auto* child : XgetChildren())
        if (auto* preset = dynamic_cast<XProjectPreset*> (child))
            if ((int) preset->XgetPresetID() == id)
                return preset;
    return nullptr;
}

// The "none" text is compared first, so a preset bearing exactly that text cannot be found by
// name. An unknown name also gives 1000, so the caller cannot tell the two cases apart. The text
// has to be in the current language.
juce::uint16 XProjectPresetContainer::XgetPresetIDByName (const juce::String& text) const
{
    if (text == XgetUIText (noneTextID))
        return XProjectPreset::kNoneID;
    for (auto* child : XgetChildren())
        if (auto* preset = dynamic_cast<XProjectPreset*> (child))
            if (preset->XgetName() == text)
                return preset->XgetPresetID();
    return XProjectPreset::kNoneID;
}

XProjectPreset* XProjectPresetContainer::XgetTablePreset (int id) const
{
    return id >= 0 && id < kNumPresets ? table[(size_t) id] : nullptr;
}

// Both lists are filled in step, so an index into one is valid in the other. Presets with ids 0
// and 5 give the choice ids 201, 1, 6. Ids 0 to 199 become 1 to 200, which avoids 0, the value a
// JUCE combo box reserves for no selection, and stays clear of 201.
void XProjectPresetContainer::XrebuildPresetLists()
{
    nameList.clear();
    choiceIds.clear();
    nameList.add (XgetUIText (noneTextID));
    choiceIds.add (kNoneChoiceID);
    for (auto* child : XgetChildren())
        if (auto* preset = dynamic_cast<XProjectPreset*> (child))
        {
            nameList.add (preset->XgetName());
            choiceIds.add ((int) preset->XgetPresetID() + 1);
        }
}

void XProjectPresetContainer::XaddPresetListener (XProjectPresetContainerListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XProjectPresetContainer::XremovePresetListener (XProjectPresetContainerListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void XProjectPresetContainer::XnotifyPresetListeners()
{
    // Counting down keeps the remaining indexes valid when a listener removes itself. The second
    // size check covers a listener that removes several: if the last of three removes all of them,
    // indexes 1 and 0 are skipped. One added during the round goes to the end and is not told
    // until the next.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->XpresetContainerChanged (this);
}

void XProjectPresetContainer::XsetLastOfflinePreset (juce::uint16 id)
{
    // Picking the same preset again must not mark the project as modified.
    if (id == lastOffline)
        return;
    lastOffline = id;
    XmarkModified (true);
}
