/*
 * Compiles and pushes the design of a site master device, which is held in three child containers:
 * web pages, schedules and third-party controls. XcreateDefaultChild makes the three together, and
 * later steps find them again by type. XcompileDevice starts new file and image records, then
 * collects images, compiles pages and writes scheduler.conf and translator.conf, stopping at the
 * first failure. XpushDeviceDesign hands on those same records, so a compile has to come first for
 * them to be filled. Page compiling and pushing run through two functions shared by all devices,
 * which XsetWebSiteWriter must install beforehand.
 */
#include "devices/XHalvorinSMDevice.h"
#include "core/app/XApplicationFolders.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "devices/XHalvorinPanelPhysicalDevices.h"
#include "devices/XPanelDeviceSupport.h"
#include "panels/XControlPanelPages.h"
#include "panels/XProjectWebServerContainer.h"
#include "project/XProjectScheduleContainer.h"
#include "project/XProjectThirdPartyControlContainer.h"
#include "text/XLocalisedText.h"

namespace
{
    // The registration runs as a side effect of initialising this constant, so the factory knows
    // the class without any explicit call.
    const bool registeredHalvorinSMDevice
        = XObjectFactory::XregisterClassWithCreator<XHalvorinSMDevice, XPhysicalDevice> (XClassKey::XHalvorinSMDevice);

    // The constructor passes the length of this list as a plain 3, so a tag added or removed here
    // needs that number changed too.
    const char* const childTagsHalvorinSMDevice[] = { "WEB_SERVER", "SCHEDULER", "THIRD_PARTY_CONTROL" };

    const char* const xmlDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    const char* const entryFailure = "\nError generating config file.";

    // A static inside a function is built on first use, so the writer exists even if it is set
    // while other statics are still being initialised. It stays empty until XsetWebSiteWriter
    // fills it, and callers test for that.
    XHalvorinSMDevice::XCompileWebPanels& compileWriter()
    {
        static XHalvorinSMDevice::XCompileWebPanels writer;
        return writer;
    }

    XHalvorinSMDevice::XPushWebPanels& pushWriter()
    {
        static XHalvorinSMDevice::XPushWebPanels writer;
        return writer;
    }

    void logErrorHalvorinSMDevice (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // One configuration file of the data folder, replaced: the head, one entry
    // per child (an entry writer answers false to fail the file), the tail
    // without a final line feed. A file that cannot be made logs openLine;
    // a failed entry gives status 2 and the entry failure text.
    bool writeConfigFile (const juce::String& fileName, const juce::String& head, const juce::String& tail,
                          const juce::Array<XBaseObject*>& children,
                          const std::function<bool (XBaseObject*, juce::OutputStream&, bool& entryFailed)>& writeEntry,
                          const juce::String& openLine, const juce::String& throwLine, int& status, juce::String& errorText)
    {
        // An empty File means there is no usable path, and a directory of the same name cannot be
        // replaced. Both are only logged: status and errorText keep what the caller put in them.
        const auto target = XPanelDeviceSupport::XdataFolderFile (fileName);
        if (target == juce::File() || target.isDirectory())
        {
            logErrorHalvorinSMDevice (openLine);
            return false;
        }
        // The old file goes before the new one is written, so a later failure does not leave an
        // outdated configuration that looks current.
        if (target.existsAsFile())
            target.deleteFile();

        // Set by the entry writer through its reference. It separates a bad entry from a failed
        // write, as both end the save by returning false.
        bool entryFailed = false;
        try
        {
            // The temporary file lies beside its target: scheduler.conf is first written as
            // temp_scheduler.conf in the same folder.
            const auto temp = target.getSiblingFile ("temp_" + fileName);
            const auto result = XApplicationFolders::XsaveThroughTemporaryFile (temp, target, {}, [&] (juce::OutputStream& out)
            {
                // Returning false at any point ends the save: after the head, at the first child
                // that fails, or at the tail. Children are written in list order.
                if (! XUtility::XwriteStringToStream (out, head))
                    return false;
                for (auto* child : children)
                    if (! writeEntry (child, out, entryFailed))
                        return false;
                return XUtility::XwriteStringToStream (out, tail);
            });
            if (result == XApplicationFolders::XSaveResult::saved)
                return true;
        }
        catch (const std::exception&)
        {
            // An exception is logged with its own line and ends the call here, so it gives false
            // without setting status or errorText, even if an entry had failed before.
            logErrorHalvorinSMDevice (throwLine);
            return false;
        }
        // Only this branch reports to the caller through status and errorText; the other failures
        // go to the log alone.
        if (entryFailed)
        {
            status = 2;
            errorText << entryFailure;
            return false;
        }
        // Reached when the save did not succeed and no entry was to blame, for example when the
        // head or tail could not be written.
        logErrorHalvorinSMDevice (openLine);
        return false;
    }
}

// Replaces both functions for every device of this class, since they are static and not members.
// Installing empty ones brings back the failure answers of the two generic methods at the end.
void XHalvorinSMDevice::XsetWebSiteWriter (XCompileWebPanels compile, XPushWebPanels push)
{
    compileWriter() = std::move (compile);
    pushWriter() = std::move (push);
}

XHalvorinSMDevice::XHalvorinSMDevice (XPhysicalDevice* physicalDevice) : XHalvorinDevice (physicalDevice)
{
    juce::ignoreUnused (registeredHalvorinSMDevice);
    XsetAcceptedChildTags (childTagsHalvorinSMDevice, 3);
}

XHalvorinSMDevice::~XHalvorinSMDevice()
{
    ximages = nullptr;
    xfiles = nullptr;
}

bool XHalvorinSMDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The start tag is written without its closing bracket, because the base class call continues
    // it. The chain stops at the first failed write, so the end tag appears only after everything
    // before it succeeded.
    return XUtility::XwriteStringToStream (out, "\n<HALVORIN_SITE_MASTER_DEVICE")
        && XCardConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</HALVORIN_SITE_MASTER_DEVICE>");
}

// Returns the first child of the wanted type, or null if there is none; the two getters after it
// work the same way. The children are searched on each call, so nothing has to be kept in step
// when they change.
XProjectWebServerContainer* XHalvorinSMDevice::xgetWebServer() const
{
    for (auto* child : XgetChildren())
        if (auto* server = dynamic_cast<XProjectWebServerContainer*> (child))
            return server;
    return nullptr;
}

XProjectScheduleContainer* XHalvorinSMDevice::xgetSchedules() const
{
    for (auto* child : XgetChildren())
        if (auto* schedules = dynamic_cast<XProjectScheduleContainer*> (child))
            return schedules;
    return nullptr;
}

XProjectThirdPartyControlContainer* XHalvorinSMDevice::xgetThirdPartyControls() const
{
    for (auto* child : XgetChildren())
        if (auto* controls = dynamic_cast<XProjectThirdPartyControlContainer*> (child))
            return controls;
    return nullptr;
}

XBaseObject* XHalvorinSMDevice::XcreateDefaultChild()
{
    // The three children are created with this base view of the device as their creator, so the
    // cast is done once.
    auto* creator = static_cast<XCardConnectivityComponent*> (this);
    // Each object is created only if the one before it succeeded. The unique pointers hold them
    // until all three are known to be good, so a failure frees whatever was made and the device
    // gets no partial set.
    std::unique_ptr<XBaseObject> server (XBaseObject::XcreateObject (kWebServerObjectID, creator));
    std::unique_ptr<XBaseObject> schedules (server != nullptr ? XBaseObject::XcreateObject (kScheduleObjectID, creator) : nullptr);
    std::unique_ptr<XBaseObject> controls (schedules != nullptr ? XBaseObject::XcreateObject (kThirdPartyObjectID, creator) : nullptr);
    // The cast also gives null when creation failed, so the one test below covers both a missing
    // server and one of the wrong type.
    auto* webServer = dynamic_cast<XProjectWebServerContainer*> (server.get());
    if (webServer == nullptr || schedules == nullptr || controls == nullptr)
    {
        logErrorHalvorinSMDevice ("XHalvorinSMDevice::XcreateDefaultChild: Error creating child web panel");
        return nullptr;
    }
    // The web server gets its own default child before it is attached to the device.
    webServer->XcreateDefaultChild();
    // From here on the device's child list holds the objects, as release gives up the unique
    // pointer's ownership.
    XaddChild (server.release());
    XaddChild (schedules.release());
    XaddChild (controls.release());
    return webServer;
}

bool XHalvorinSMDevice::XcreateObjectEditor (void* first, void* second, void* third)
{
    // The children receive a local number in place of the caller's, so whatever they store there
    // is dropped. Containers that are missing are skipped.
    int kind = 0;
    if (auto* server = xgetWebServer())
        server->XcreateObjectEditor (first, &kind, third);
    if (auto* schedules = xgetSchedules())
        schedules->XcreateObjectEditor (first, &kind, third);
    if (auto* controls = xgetThirdPartyControls())
        controls->XcreateObjectEditor (first, &kind, third);
    // The caller's second pointer must point to an int when it is not null. It gets 2 whatever the
    // children did.
    if (second != nullptr)
        *static_cast<int*> (second) = 2;
    return true;
}

XBaseObject* XHalvorinSMDevice::XcreateObjectEditorForChild (void* first, void* second)
{
    juce::ignoreUnused (first, second);
    return nullptr;
}

bool XHalvorinSMDevice::XvalidateDevice (int& level, juce::String& message)
{
    juce::ignoreUnused (message);
    // Sets the level to 0 and accepts at once; the checks on mapping and children are made in
    // XcompileDevice.
    level = 0;
    return true;
}

bool XHalvorinSMDevice::XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                        const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords, bool& targetFlag,
                                        juce::String& targetText, bool& onlineFlag, int& targetKind, juce::String& errorText,
                                        int& status)
{
    auto* physical = XgetMappedPhysicalDevice();
    // A device that is unmapped, or mapped to another type, is passed over and not failed: the
    // result is true, with targetFlag false and status 1. Callers must therefore read the flag as
    // well as the result. The cast also turns down a null pointer, so physical can be used without
    // a test below.
    if (! XisMapped() || dynamic_cast<XHalvorinSMPhysicalDevice*> (physical) == nullptr)
    {
        targetFlag = false;
        status = 1;
        return true;
    }
    targetFlag = true;
    targetText = physical->XgetDeviceName();

    // Both records are members because the push reads them later. New ones are made for every
    // compile, so pages or images of an earlier run cannot remain in them.
    xfiles = new XHalvorinWebFileListConfig();
    xfiles->XsetDeviceID (XgetMappedDeviceID());
    xfiles->XclearFileList();
    ximages = new XHalvorinPanelImageConfig();
    ximages->XsetDeviceID (XgetMappedDeviceID());
    ximages->XclearData();
    targetKind = 0;

    auto* project = XgetProjectContainer();
    auto* server = xgetWebServer();
    auto* schedules = xgetSchedules();
    auto* controls = xgetThirdPartyControls();
    // A missing project or container fails the compile without touching status or errorText. By
    // then targetFlag, targetText and the two new records are already set.
    if (project == nullptr || server == nullptr || schedules == nullptr || controls == nullptr)
        return false;

    // The order is fixed by the short circuit: images, pages, scheduler, then third-party control.
    // A failed page compile means neither configuration file is written, while a failure in the
    // last step leaves the new scheduler.conf in place.
    if (! XgenericCollectWebPanelImages (server->XgetChildren(), *ximages, status, errorText)
        || ! XgenericCompileWebPanels (deviceTargets, project, dspTargets, dspTypes, genericRecords, server->XgetChildren(), status,
                                       errorText)
        || ! XgenericCompileScheduler (status, schedules->XgetChildren(), errorText)
        || ! XgenericCompile3rdPartyControl (deviceTargets, controls->XgetChildren(), status, errorText))
        return false;

    // The flag is only ever raised here. An offline device leaves the caller's value as it was, so
    // a true set earlier survives.
    if (physical->XisOnline())
        onlineFlag = true;
    return true;
}

bool XHalvorinSMDevice::XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                                           juce::uint8 keepDante, juce::String& errorText)
{
    const auto name = XgetName();
    if (! XisMapped())
    {
        errorText << XPanelDeviceSupport::XnotMappedText (name);
        return false;
    }
    auto* server = xgetWebServer();
    if (server == nullptr)
    {
        errorText << "Error getting web server config container";
        return false;
    }
    // The records come from the last XcompileDevice that got past its mapping check; before that
    // the pointers are null and are passed on as such.
    if (! XgenericPushWebPanelsToPhysicalDevice (XgetMappedPhysicalDevice(), name, server->XgetChildren(), xfiles.get(),
                                                 ximages.get(), pushedDevices, errorText))
        return false;
    // The base class push runs only after the web panels went through, so a failure above leaves
    // that part undone.
    return XDorvanBaseDevice::XpushDeviceDesign (pushedDevices, mode, keepDante, errorText);
}

bool XHalvorinSMDevice::XgenericCollectWebPanelImages (const juce::Array<XBaseObject*>& pages, XHalvorinPanelImageConfig& images,
                                                       int& status, juce::String& errorText)
{
    // Children of other types are skipped, and the first page that cannot register its images ends
    // the walk. Images registered before that stay in the record.
    for (auto* child : pages)
        if (auto* page = dynamic_cast<XControlPanelWebContainer*> (child))
            if (! page->XregisterPanelImages (images, status, errorText))
                return false;
    return true;
}

bool XHalvorinSMDevice::XgenericCompileScheduler (int& status, const juce::Array<XBaseObject*>& schedules, juce::String& errorText)
{
    return writeConfigFile (
        "scheduler.conf", juce::String (xmlDeclaration) + "<BERNOW>\n<SCHEDULE_LIST>\n", "</SCHEDULE_LIST>\n</BERNOW>", schedules,
        [] (XBaseObject* child, juce::OutputStream& out, bool& entryFailed)
        {
            // A child of another type is passed over and the file goes on. Only a schedule that
            // fails to write its entry fails the whole file.
            auto* schedule = dynamic_cast<XProjectScheduleComponent*> (child);
            if (schedule == nullptr)
                return true;
            if (schedule->XwriteScheduleEntry (out))
                return true;
            entryFailed = true;
            return false;
        },
        "XHalvorinSMDevice::XgenericCompileScheduler: Cannot create config files. Scheduler NOT saved!",
        "XHalvorinSMDevice::XgenericCompileScheduler: Cannot schedule config files. Web Data NOT saved!", status, errorText);
}

bool XHalvorinSMDevice::XgenericCompile3rdPartyControl (const XDeviceTargets& deviceTargets, const juce::Array<XBaseObject*>& controls,
                                                        int& status, juce::String& errorText)
{
    // Maps each component id to its device id, widened to 64 bits, which the controls need to
    // resolve their target. Setting a key again overwrites it, so the last entry for a component
    // counts.
    juce::HashMap<juce::uint16, juce::int64> table;
    for (const auto& [component, device] : deviceTargets)
        table.set (component, (juce::int64) device);
    return writeConfigFile (
        "translator.conf", juce::String (xmlDeclaration) + "<BERNOW>\n<TRANSLATOR_TABLE>\n", "</TRANSLATOR_TABLE>\n</BERNOW>",
        controls,
        [&table] (XBaseObject* child, juce::OutputStream& out, bool& entryFailed)
        {
            // Stricter than the scheduler: a child of another type fails the file here. The device
            // id must be resolved before the entry is written, and the order of the tests ensures
            // that.
            auto* control = dynamic_cast<XProjectThirdPartyControlComponent*> (child);
            if (control != nullptr && control->XresolveDeviceID (table) && control->XwriteTranslatorEntry (out))
                return true;
            entryFailed = true;
            return false;
        },
        "XHalvorinSMDevice::XgenericCompile3rdPartyControl: Cannot create config files. translation XML NOT saved!",
        "XHalvorinSMDevice::XgenericCompile3rdPartyControl: Cannot translation config files. Web Data NOT saved!", status,
        errorText);
}

bool XHalvorinSMDevice::XgenericCompileWebPanels (const XDeviceTargets& deviceTargets, XBaseObject* project,
                                                  const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                                                  const XGenericRecords& genericRecords, const juce::Array<XBaseObject*>& pages,
                                                  int& status, juce::String& errorText)
{
    // The work is done by the installed function, and its status and errorText reach the caller
    // unchanged. With none installed the compile fails with status 2, the same value a failed
    // configuration entry gives.
    if (compileWriter())
        return compileWriter() (deviceTargets, project, dspTargets, dspTypes, genericRecords, pages, status, errorText);
    status = 2;
    errorText << "\nError compiling web control page.";
    return false;
}

bool XHalvorinSMDevice::XgenericPushWebPanelsToPhysicalDevice (XPhysicalDevice* physical, const juce::String& name,
                                                               const juce::Array<XBaseObject*>& pages,
                                                               XHalvorinWebFileListConfig* files, XHalvorinPanelImageConfig* images,
                                                               juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                                               juce::String& errorText)
{
    // The installed function gets the file and image records as plain pointers that remain owned
    // by the device. Without one, the push fails with a message that carries the device's name.
    if (pushWriter())
        return pushWriter() (physical, name, pages, files, images, pushedDevices, errorText);
    errorText << XPanelDeviceSupport::XmessageWithName (75, name);
    return false;
}
