/*
 * Manages a list of schedule entries for the user and compiles it into the device's schedule file.
 * Renaming and removing first check that the entry is really a child of this list, then hand the
 * change to the entry or the base class. Compiling asks each entry for its own line in child order
 * and lets a single failure abandon the whole file. Sorting fills a list of the caller's and
 * leaves the children in their order.
 */
#include "project/XProjectScheduleContainer.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "text/XLocalisedText.h"

namespace
{
    const bool registeredProjectScheduleContainer = XObjectFactory::XregisterClass<XProjectScheduleContainer> (
        XClassKey::XProjectScheduleContainer);

    const char* const childTagsProjectScheduleContainer[] = { "SCHEDULE_OBJECT" };
    constexpr int editorObjectIDProjectScheduleContainer = 220015;

    // Numbers of texts in the message table. They must stay in step with that table.
    enum Message
    {
        renameNotFound = 273,
        emptyName = 274,
        deleteNotFound = 278,
        nameUsed = 279
    };

    void logErrorProjectScheduleContainer (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

XProjectScheduleContainer::XProjectScheduleContainer()
{
    juce::ignoreUnused (registeredProjectScheduleContainer);
    XsetAcceptedChildTags (childTagsProjectScheduleContainer, 1);
}

bool XProjectScheduleContainer::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    return XUtility::XwriteStringToStream (out, "\n<SCHEDULER")
        && XNamedContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</SCHEDULER>");
}

// The three untyped pointers are cast without any check, so callers must pass exactly the types
// this method expects.
bool XProjectScheduleContainer::XcreateObjectEditor (void* first, void* second, void* third)
{
    // Set before the editor is made, so the caller gets the kind even when the result is false.
    if (second != nullptr)
        *static_cast<int*> (second) = 3;
    auto* editor = XBaseObject::XcreateObject (editorObjectIDProjectScheduleContainer, static_cast<XBaseObject*> (first),
                                               XObjectCreator (static_cast<XBaseObject*> (this)));
    if (editor == nullptr)
        return false;
    // Without a list to take the editor nobody would hold it, so it is deleted, and the result is
    // still true.
    if (third != nullptr)
        static_cast<juce::Array<XBaseObject*>*> (third)->add (editor);
    else
        delete editor;
    return true;
}

// An insertion sort into the caller's list, which is not cleared first. Entries already in it must
// be in the same order for the result to be sorted.
void XProjectScheduleContainer::XgetSortedSchedules (juce::Array<XProjectScheduleComponent*>& list, bool byName) const
{
    auto before = [byName] (const XProjectScheduleComponent* a, const XProjectScheduleComponent* b)
    {
        if (byName)
            return a->XgetName().compare (b->XgetName()) < 0;
        return a->XgetStartTime() < b->XgetStartTime();
    };
    for (auto* child : XgetChildren())
        if (auto* entry = dynamic_cast<XProjectScheduleComponent*> (child))
        {
            // The end of the list is the default place, used when no listed entry comes after the
            // new one. Because the comparison is strict, equal entries keep child order: starts
            // 30, 10 and a second 30 end up as 10, first 30, second 30.
            int position = list.size();
            for (int i = 0; i < list.size(); ++i)
                if (before (entry, list.getUnchecked (i)))
                {
                    position = i;
                    break;
                }
            list.insert (position, entry);
        }
}

bool XProjectScheduleContainer::xisChild (const XProjectScheduleComponent* entry) const
{
    // Only the pointer is compared and the entry is not read. The cast is needed because the child
    // array holds non-const pointers, and it changes nothing.
    return entry != nullptr && XgetChildren().contains (const_cast<XProjectScheduleComponent*> (entry));
}

// The message is set only on the failures tested here. A false result from XreplaceName at the end
// leaves it as the caller passed it.
bool XProjectScheduleContainer::XrenameSchedule (XProjectScheduleComponent* entry, const juce::String& newName,
                                                 juce::String& message)
{
    if (! xisChild (entry))
    {
        message = XgetMessageText (renameNotFound);
        return false;
    }
    if (newName.isEmpty())
    {
        message = XgetMessageText (emptyName);
        return false;
    }
    // Keeping the name counts as success and is settled before the uniqueness test.
    if (newName == entry->XgetName())
        return true;
    // A name that comes back altered is already taken. The altered suggestion is dropped and the
    // user has to choose another.
    if (XgetUniqueName (newName) != newName)
    {
        message = XgetMessageText (nameUsed);
        return false;
    }
    return entry->XreplaceName (newName);
}

bool XProjectScheduleContainer::XremoveSchedule (XProjectScheduleComponent* entry, juce::String& message)
{
    if (! xisChild (entry))
    {
        message = XgetMessageText (deleteNotFound);
        return false;
    }
    XremoveChild (entry);
    return true;
}

juce::File XProjectScheduleContainer::XgetSchedulerFile()
{
    return juce::File (XSystemSettings::XgetSystemSettings().dataFolder.get() + "/" + kFileName);
}

// The error code is written only when an entry fails, so the caller must set it beforehand. The
// other failures are logged and leave both the code and the messages alone.
bool XProjectScheduleContainer::XcompileScheduler (juce::String& hash, int& errorCode, juce::String& messages)
{
    // Cleared first, so that every failure returns an empty text.
    hash = {};
    const auto folder = XSystemSettings::XgetSystemSettings().dataFolder.get();
    const auto file = XgetSchedulerFile();
    // A relative folder would depend on the working directory and is refused. A directory that
    // bears the file's name cannot be replaced by a file. Creating a folder that already exists
    // counts as success.
    if (! juce::File::isAbsolutePath (folder) || file.isDirectory() || ! juce::File (folder).createDirectory())
    {
        logErrorProjectScheduleContainer ("XProjectScheduleContainer::XcompileScheduler: Cannot create config files. Scheduler NOT saved!");
        return false;
    }

    // The save helper returns false for any failure, so this flag records that an entry was the
    // cause.
    bool entryFailed = false;
    const bool saved = XApplicationFolders::XsaveThroughTemporaryFile (folder, kFileName, [&] (juce::OutputStream& out)
    {
        if (! XUtility::XwriteStringToStream (out, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n<SCHEDULE_LIST>\n"))
            return false;
        for (auto* child : XgetChildren())
            if (auto* entry = dynamic_cast<XProjectScheduleComponent*> (child))
                if (! entry->XwriteScheduleEntry (out))
                {
                    entryFailed = true;
                    return false;
                }
        return XUtility::XwriteStringToStream (out, "</SCHEDULE_LIST>\n</BERNOW>");
    });

    // Tested before the general result, which is expected to be false in this case too and would
    // otherwise hide the error code.
    if (entryFailed)
    {
        errorCode = 2;
        messages << "\nError generating config file.";
        return false;
    }
    if (! saved)
    {
        logErrorProjectScheduleContainer ("XProjectScheduleContainer::XcompileScheduler: Cannot schedule config files. Data NOT saved!");
        return false;
    }
    // Read from the finished file, so it has to come after the save.
    hash = XUtility::XreadFileAsString (file);
    return true;
}
