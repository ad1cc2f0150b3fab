// The project file (.pjxml) of XProjectContainer: save with its checks,
// backups and temporary file, load, and the Lua driver checks.
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XComponentPrompts.h"
#include "project/XProjectContainer.h"
#include "project/XProjectControlSchematicInterface.h"
#include "project/XProjectDSPDeviceInterface.h"
#include "project/XProjectDeviceInterface.h"
#include "project/XProjectLuaDriverInterfaces.h"
#include "records/XScopedIOBufferIDAllocators.h"
#include <mutex>

namespace
{
    constexpr int projectFileType = 4;
    constexpr int streamBufferSize = 32768;
    // Both ends belong to the range: ids 4000000 and 5999999 get the driver check before a load,
    // while 3999999 and 6000000 are passed over.
    constexpr int firstLuaDeviceID = 4000000;
    constexpr int lastLuaDeviceID = 5999999;

    void logErrorProjectFile (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Guards the opener below. As a function-local static it is built on the first call, so it is
    // ready even for code that runs during static initialisation.
    std::mutex& openerLock()
    {
        static std::mutex lock;
        return lock;
    }

    // Returns a reference to the shared opener itself, so a caller holds openerLock for as long as
    // it reads or assigns through it.
    XProjectContainer::XStreamOpener& streamOpener()
    {
        static XProjectContainer::XStreamOpener opener;
        return opener;
    }

    // A console device is a DSP device for the maps only when it says so.
    bool countsAsDSPDevice (XBaseObject& child, XProjectDeviceInterface& device)
    {
        if (dynamic_cast<XProjectDSPDeviceInterface*> (&child) == nullptr)
            return false;
        // Any other class passes on the interface alone; the console class also needs XisDSPDevice
        // to answer true.
        return ! XObjectFactory::XisOfClass (child, XClassKey::XKanduConsoleDevice) || device.XisDSPDevice();
    }

    // Each control of each panel container of the device.
    void lookUpPanelControls (XBaseObject& device, const std::map<juce::uint16, int>& driverIds)
    {
        auto* deviceContainer = dynamic_cast<XBaseContainer*> (&device);
        if (deviceContainer == nullptr)
            return;
        // Looks exactly two levels down, at the children of the device's children; a control
        // nested deeper is not reached.
        for (auto* panel : deviceContainer->XgetChildren())
            if (auto* panelContainer = dynamic_cast<XBaseContainer*> (panel))
                for (auto* control : panelContainer->XgetChildren())
                    if (auto* user = dynamic_cast<XProjectGenericParameterUser*> (control))
                        user->XlookupGenericParameter (driverIds);
    }
}

// Replaces the opener used by later saves. Passing an empty function brings back the plain file
// stream that XsaveProjectXML falls back on.
void XProjectContainer::XsetTemporaryStreamOpener (XStreamOpener opener)
{
    std::lock_guard<std::mutex> l (openerLock());
    streamOpener() = std::move (opener);
}

juce::File XProjectContainer::XgetTemporaryFile()
{
    const auto folder = XSystemSettings::XgetSystemSettings().dataFolder.get();
    // Without an absolute data folder the path would name the root or the working folder.
    if (! juce::File::isAbsolutePath (folder))
        return {};
    return juce::File (folder + "/" + kTemporaryFileName);
}

// --- save ---------------------------------------------------------------------------------------------

XProjectDeviceIDMaps XProjectContainer::XbuildDeviceIDMaps()
{
    // The maps are keyed by component id, and the DSP maps cover a subset of the devices in the
    // first two. Of two devices with the same id, the later child's entries win.
    XProjectDeviceIDMaps maps;
    for (auto* child : XgetChildren())
    {
        auto* device = dynamic_cast<XProjectDeviceInterface*> (child);
        if (device == nullptr)
            continue;
        const auto id = child->XgetComponentID();
        // A device with a control map is reached by its control address, any other by its mapped
        // device id; the DSP map below reuses the same choice.
        const auto target = device->XhasControlMap() ? device->XgetControlAddress() : device->XgetMappedDeviceID();
        maps.deviceTargets[id] = target;
        maps.genericParameters[id] = device->XgetDeviceGenericParameterID();
        if (countsAsDSPDevice (*child, *device))
        {
            maps.dspTargets[id] = target;
            maps.dspTypes[id] = device->XgetDSPDeviceType();
        }
    }
    return maps;
}

bool XProjectContainer::xcheckBeforeSave()
{
    // Shared by the devices and the schematic: each check gets the same string, so the user sees
    // one prompt for the whole project instead of one per problem.
    juce::String messages;
    bool deviceFailed = false;
    int worstDeviceCode = 0;
    for (auto* child : XgetChildren())
        if (auto* device = dynamic_cast<XProjectDeviceInterface*> (child))
        {
            int code = 0;
            if (! device->XcheckBeforeSave (code, messages))
            {
                deviceFailed = true;
                // Keeps the highest code among failing devices and goes on to the next one. With
                // codes 1, 2 and 1 the result is 2, which selects the warning box below; with only
                // 1s the question box appears.
                worstDeviceCode = juce::jmax (worstDeviceCode, code);
            }
        }

    bool logicFailed = false;
    int logicCode = 0;
    if (auto* logic = dynamic_cast<XProjectControlSchematicInterface*> (xcontrolSchematic.get()))
    {
        // Trial allocators, both starting from 0 and living only in this block. They are declared
        // before the scope object that points to them, so that object is destroyed first and never
        // outlives them.
        XUniqueDorvanAudioIOBufferID audio (0);
        XUniqueDorvanLogicIOBufferID logicIds (0);
        XScopedIOBufferIDAllocators current (&audio, &logicIds);
        logicFailed = ! logic->xpreCompileSchematic (&audio, &logicIds, logicCode, messages);
    }

    // Work that does not compile yet is still the user's work: the warning says why, and its Ok
    // keeps the file as it stands (going online refuses such a design on its own).
    if ((logicFailed && logicCode == 2) || (deviceFailed && worstDeviceCode == 2))
        return XComponentPrompts::XshowWarningOkCancelBox (messages);
    if (logicFailed || deviceFailed)
        return XComponentPrompts::XshowQuestionOkCancelBox (messages);
    // Reached only when nothing failed, so a project that passes its checks is saved without a
    // prompt.
    return true;
}

bool XProjectContainer::XsaveProjectXML (const juce::File& target)
{
    const auto temp = XgetTemporaryFile();
    // Cleared on each call, so that after a false result the caller can tell a user's Cancel
    // (true) from a failure to write (false).
    lastSaveDeclined = false;
    if (! xcheckBeforeSave())
    {
        lastSaveDeclined = true;
        return false;
    }

    // The maps are completed before the first device receives them, because a device may refer to
    // a sibling that comes later in the child list.
    const auto maps = XbuildDeviceIDMaps();
    for (auto* child : XgetChildren())
        if (auto* device = dynamic_cast<XProjectDeviceInterface*> (child))
            device->XapplyDeviceIDMaps (maps);

    // An empty File is how XgetTemporaryFile reports a data folder without an absolute path.
    if (temp == juce::File())
    {
        logErrorProjectFile ("XProjectContainer::XsaveProjectXML: Error creating temp file");
        return false;
    }

    XApplicationFolders::XSaveOptions options;
    {
        // Copies the opener under the lock and releases it at the end of the block, so the slow
        // disk work below does not hold up a thread that sets a new opener.
        std::lock_guard<std::mutex> l (openerLock());
        options.openStream = streamOpener();
    }
    if (! options.openStream)
        options.openStream = [] (const juce::File& file) -> std::unique_ptr<juce::OutputStream>
        {
            auto stream = std::make_unique<juce::FileOutputStream> (file, streamBufferSize);
            // The stream's constructor does not throw when the file cannot be opened, so its
            // status is tested here and a null pointer reports the failure.
            if (! stream->openedOk())
                return nullptr;
            return stream;
        };
    // Backups rotate only now, with the new version whole on disk: a save
    // that failed before this point left them as they were.
    options.beforeReplace = [&target] (const juce::File&)
    {
        // The target is captured by reference, which holds because the save below finishes before
        // this method returns. Without an absolute path, or with a folder as target, no backup is
        // rotated.
        if (! juce::File::isAbsolutePath (target.getFullPathName()) || target.isDirectory())
            return false;
        XUtility::XrotateBackupFilesBeforeReplacing (target);
        return true;
    };
    // Copied across file systems, the temporary file stays in the data folder.
    options.temporaryFile = XApplicationFolders::XSaveOptions::XTemporaryFile::keptWhenCopied;

    using Result = XApplicationFolders::XSaveResult;
    // The body writes header, project element and footer in that order and stops at the first
    // failure, after logging which part it was.
    const auto result = XApplicationFolders::XsaveThroughTemporaryFile (temp, target, options, [this] (juce::OutputStream& out)
    {
        if (! XUtility::XwriteXMLFileHeader (out, projectFileType))
        {
            logErrorProjectFile ("XProjectContainer::XsaveProjectXML: Error writing header");
            return false;
        }
        if (! XsaveXML (out, true, 0, false))
        {
            logErrorProjectFile ("XProjectContainer::XsaveProjectXML: Error writing project XML");
            return false;
        }
        if (! XUtility::XwriteXMLFileFooter (out))
        {
            logErrorProjectFile ("XProjectContainer::XsaveProjectXML: Error writing footer");
            return false;
        }
        return true;
    });
    switch (result)
    {
        case Result::saved:
            // Modified marks are cleared only on this path; after any other result the project
            // still counts as having unsaved changes.
            XsetModifiedRecursive (false);
            return true;
        case Result::temporaryFileFailed:
            logErrorProjectFile ("XProjectContainer::XsaveProjectXML: Error creating temp file");
            break;
        // A full disk shows only when the buffered bytes go out: the file must
        // hold every byte written before it may replace anything.
        case Result::diskFailed:
            logErrorProjectFile ("XProjectContainer::XsaveProjectXML: Error writing temp file to disk");
            break;
        case Result::checkFailed:
        case Result::replaceFailed:
            logErrorProjectFile ("XProjectContainer::XsaveProjectXML: Error copying temp file");
            break;
        case Result::streamFailed:
        case Result::bodyFailed:   // the body has logged its line
            break;
    }
    return false;
}

bool XProjectContainer::XsaveProject()
{
    // An empty path is not absolute either, so a project without a file path ends here, before the
    // checks and their prompts.
    if (! juce::File::isAbsolutePath (xfilePath))
    {
        logErrorProjectFile ("XProjectContainer::XsaveProjectXML: Error copying temp file");
        return false;
    }
    return XsaveProjectXML (juce::File (xfilePath));
}

// --- load --------------------------------------------------------------------------------------------

bool XProjectContainer::XloadProjectXML (const juce::String& path, juce::String& message)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
    {
        logErrorProjectFile ("XProjectContainer::XloadProjectXML: Project file does not exists!");
        return false;
    }
    xfilePath = path;

    juce::String error;
    auto root = XUtility::XreadXmlFile (juce::File (path), error);
    if (root == nullptr)
    {
        logErrorProjectFile ("XProjectContainer::XloadProjectXML: Cannot parse project file: " + error);
        return false;
    }

    const auto* projectElement = root->getChildByName ("PROJECT");
    if (projectElement == nullptr)
    {
        logErrorProjectFile ("XProjectContainer::XloadProjectXML: Project Node not found, Invalid XML file!");
        return false;
    }
    // Runs before XloadXML so that a bad driver stops the load before the project takes in any
    // content. Only this step writes to message; the earlier exits log their reason and leave the
    // caller's text as it was.
    if (! XcheckCustomLuaDrivers (*projectElement, message))
        return false;
    return XloadXML (*projectElement);
}

bool XProjectContainer::XcheckCustomLuaDrivers (const juce::XmlElement& projectElement, juce::String& message)
{
    message.clear();
    bool valid = true;
    for (auto* child : projectElement.getChildWithTagNameIterator ("DANTE_DEVICE"))
    {
        // An element without DEF_ID gets the none id and goes through the same range test as the
        // others.
        const int objectId = child->hasAttribute ("DEF_ID")
                                 ? XUtility::XreadLeadingInteger (child->getStringAttribute ("DEF_ID"))
                                 : XOBJECT_ID_NONE;
        // Only Lua-driven devices are checked, so only they are made.
        if (objectId < firstLuaDeviceID || objectId > lastLuaDeviceID)
            continue;

        // A trial object, owned here and destroyed at the end of each pass.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (objectId, this));
        // A file may name any class; only components are read (the load refuses the rest).
        if (dynamic_cast<XComponent*> (object.get()) == nullptr)
            continue;
        auto* device = dynamic_cast<XProjectLuaDriverDevice*> (object.get());
        // An object of another kind, or one that cannot read its element, is passed over without
        // making the result false.
        if (device == nullptr || ! object->XloadXML (*child))
            continue;

        // The new id and the changed flag are needed for the call but not used here;
        // XrefreshLuaDriverDevices is the method that acts on them.
        int newDriverId = 0;
        bool changed = false;
        juce::String errorText;
        if (! device->XcheckValidCustomLuaDriver (newDriverId, changed, errorText))
        {
            valid = false;
            // The loop goes on after a failure, so the message gathers the text of each failing
            // driver.
            message << errorText;
        }
    }
    return valid;
}

bool XProjectContainer::XrefreshLuaDriverDevices (bool& changed, juce::String& message)
{
    changed = false;
    bool valid = true;
    std::map<juce::uint16, int> driverIds;
    // Walks a copy of the child list, so the loop does not depend on the list staying unchanged
    // while XsetObjectID rebuilds a device.
    for (auto* child : juce::Array<XBaseObject*> (XgetChildren()))
    {
        auto* device = dynamic_cast<XProjectLuaDriverDevice*> (child);
        if (device == nullptr)
            continue;
        int newDriverId = 0;
        bool deviceChanged = false;
        juce::String errorText;
        if (! device->XcheckValidCustomLuaDriver (newDriverId, deviceChanged, errorText))
        {
            valid = false;
            // Appends to the caller's text, which this method does not clear first.
            message << errorText;
            // A failing device keeps its present id and stays out of the map, while the remaining
            // devices are still handled. The method can therefore return false with changed set to
            // true.
            continue;
        }
        if (deviceChanged)
        {
            child->XsetObjectID (newDriverId);
            changed = true;
            // Records the move for the second pass: component 12 moved to driver 4000007 gives the
            // entry 12 to 4000007. Devices whose driver stayed the same have no entry.
            driverIds[child->XgetComponentID()] = newDriverId;
        }
    }

    // Waits until the loop above has ended, since a panel or module may address any device and
    // needs the complete map.
    if (changed)
    {
        for (auto* child : XgetChildren())
            if (XObjectFactory::XisOfClass (*child, XClassKey::XDorvanControlDevice)
                || XObjectFactory::XisOfClass (*child, XClassKey::XKelpoDevice))
                lookUpPanelControls (*child, driverIds);
        // A project may have no control schematic; where there is one, only its direct children
        // are asked.
        if (xcontrolSchematic != nullptr)
            for (auto* module : xcontrolSchematic->XgetChildren())
                if (auto* user = dynamic_cast<XProjectGenericParameterUser*> (module))
                    user->XlookupGenericParameter (driverIds);
    }
    return valid;
}
