// The older family's site master: its three children and their editors, the
// two configuration files of the compile byte for byte, the site writer and
// upload reached through the web export's seam, and the failures of each.
#include "PanelDeviceTestSupport.h"
#include "devices/XHalvorinPanelPhysicalDevices.h"
#include "devices/XHalvorinSMDevice.h"
#include "panels/web/XWebSite.h"
#include "panels/XControlPanelPages.h"
#include "panels/XProjectWebServerContainer.h"
#include "project/XProjectContainer.h"
#include "project/XProjectScheduleContainer.h"
#include "project/XProjectThirdPartyControlContainer.h"
#include "text/XLocalisedText.h"
#include "core/app/XResources.h"
#include "core/constants/XResourceNames.h"
#include "support/TestMessageLoop.h"

namespace halvorinsmdevicetest
{

using namespace paneldevicetest;
// Named here: the other files of the folder's batch see helpers of the same name.
using paneldevicetest::written;
using morixtest::fakes::FakeHalvorinSMDeviceProxy;
using morixtest::fakes::FakeNamedComponent;
using morixtest::fakes::FakeWebSiteWriter;

namespace
{
    // The id goes to XBaseObject::XcreateObject, and the result must cast to XHalvorinSMDevice.
    // For another class siteInProject returns nullptr.
    constexpr int siteId = 700070;
    // The value needs 39 bits, so a mapping, record or table that cut the id to 32 bits would no
    // longer compare equal to it.
    constexpr juce::uint64 siteDeviceId = 0x5566778899ull;

    // Reads the raw bytes and decodes them as UTF-8, so line ends are compared as they were
    // written. The load's result is not looked at: a file that does not exist gives an empty
    // string and the caller's comparison fails.
    juce::String fileText (const char* name)
    {
        juce::MemoryBlock bytes;
        dataFolder().getChildFile (name).loadFileAsData (bytes);
        return juce::String::fromUTF8 ((const char*) bytes.getData(), (int) bytes.getSize());
    }

    // The member function is passed in, so one helper serves schedules and third-party controls.
    // Because the expected text comes from the entry's own writer, the comparisons below check the
    // head, the tail, the order and the set of entries, not the format inside one entry.
    template <class Entry, class Write>
    juce::String entryLine (Entry& entry, Write write)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE ((entry.*write) (out));
        return out.toString();
    }

    // Module name and parameter number are fixed, so two controls made here differ in name and
    // device only. The callers keep the returned pointer for looking and do not delete it once the
    // list has the control.
    XProjectThirdPartyControlComponent* addControl (XBaseContainer& list, const juce::String& name, juce::uint16 device)
    {
        auto* control = new XProjectThirdPartyControlComponent();
        control->XobjectInitialize();
        control->XsetName (name);
        // This id is the key the compile looks up in its table of targets. With the pair 5 and
        // 0xABC, a control of device 5 ends up with the physical id 0xABC.
        control->XgetParameter().XsetDevicePermID (device);
        control->XgetParameter().XsetModuleName ("GAIN");
        control->XgetParameter().XsetParameterNumber (3);
        list.XaddChild (control);
        return control;
    }

    // The start needs 64 bits, since values such as 1700000000000 do not fit in 32. The preset
    // number is cut to 16 bits.
    XProjectScheduleComponent* addSchedule (XBaseContainer& list, juce::int64 start, int preset)
    {
        auto* schedule = new XProjectScheduleComponent();
        schedule->XobjectInitialize();
        schedule->XsetStartTime (start);
        schedule->XsetPresetID ((juce::uint16) preset);
        list.XaddChild (schedule);
        return schedule;
    }
}

class HalvorinSMDeviceTest : public PanelDeviceTest
{
protected:
    // A site master with its default children inside a project, mapped to a
    // site master on the network.
    XHalvorinSMDevice* siteInProject (bool map = true)
    {
        // Made with the project as parent, as the project makes its devices.
        std::unique_ptr<XHalvorinSMDevice> device (dynamic_cast<XHalvorinSMDevice*> (XBaseObject::XcreateObject (siteId, project.get())));
        // The unique_ptr still owns the device at this point, so the early return deletes it and
        // the project never sees a half-made site.
        if (device == nullptr || device->XcreateDefaultChild() == nullptr)
            return nullptr;
        device->XsetName ("Site");
        if (map)
        {
            // The panel has to exist under this id before the mapping below asks for it. The
            // pointer is kept so that the export test can look for the same object in the pushed
            // list.
            physical = addPanel<XHalvorinSMPhysicalDevice, FakeHalvorinSMDeviceProxy> (siteDeviceId, "SM-1");
            EXPECT_TRUE (device->XmapPhysicalDevice (siteDeviceId));
        }
        // Ownership is given up before the project gets the device. Without the release the device
        // would be deleted on return while the project still listed it.
        auto* raw = device.release();
        project->XaddChild (static_cast<XCardConnectivityComponent*> (raw));
        return raw;
    }

    // The starting values are part of the tests: a status still at 0 or an empty error text after
    // a failed compile shows that the call left them alone.
    struct Compiled
    {
        bool result = false;
        bool target = false;
        juce::String text;
        bool online = false;
        int kind = -1;
        juce::String errors;
        int status = 0;
    };

    // The answers come back through reference arguments in the order target, text, online, kind,
    // errors, status. The default empty table is enough for a site without third-party controls,
    // because there is no device id to look up.
    Compiled compile (XHalvorinSMDevice& device, const XBaseDevice::XDeviceTargets& targets = {})
    {
        Compiled c;
        c.result = device.XcompileDevice (targets, {}, {}, {}, c.target, c.text, c.online, c.kind, c.errors, c.status);
        return c;
    }

    std::unique_ptr<XProjectContainer> project { dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)) };
    // Stays nullptr until siteInProject has mapped a site. It is a plain pointer and is not
    // deleted here.
    XHalvorinSMPhysicalDevice* physical = nullptr;
};

TEST_F (HalvorinSMDeviceTest, ItsChildrenAreTheWebServerTheSchedulesAndThe3rdPartyControls)
{
    auto device = make<XHalvorinSMDevice> (siteId);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->XgetComponentWidth(), 250);
    // One call makes the three children and returns the first of them, which is why the cast to
    // the web server holds.
    auto* server = dynamic_cast<XProjectWebServerContainer*> (device->XcreateDefaultChild());
    ASSERT_NE (server, nullptr);
    ASSERT_EQ (device->XgetNumChildren(), 3);
    EXPECT_EQ (device->XgetChildren()[0], server);
    EXPECT_NE (dynamic_cast<XProjectScheduleContainer*> (device->XgetChildren()[1]), nullptr);
    EXPECT_NE (dynamic_cast<XProjectThirdPartyControlContainer*> (device->XgetChildren()[2]), nullptr);
    // The web server already has one page of its own, so the site can be compiled without adding
    // one.
    ASSERT_EQ (server->XgetNumChildren(), 1);
    EXPECT_NE (dynamic_cast<XControlPanelWebContainer*> (server->XgetChildren()[0]), nullptr);
    EXPECT_EQ (device->XgetWebServerContainer(), server);

    // Written and read back under the element and the three child names.
    const auto saved = written ([&] (juce::OutputStream& out) { return device->XsaveXML (out, true, 0, false); });
    // A search from the back limited to position 0 asks whether the text starts with this tag. The
    // blank at its end makes sure that the element name stops there.
    EXPECT_EQ (saved.rfind ("\n<HALVORIN_SITE_MASTER_DEVICE ", 0), 0u);
    for (const char* tag : { "\n<WEB_SERVER", "\n<WEB_PANEL", "\n<SCHEDULER", "\n<THIRD_PARTY_CONTROL" })
        EXPECT_NE (saved.find (tag), std::string::npos) << tag;
    EXPECT_EQ (xmllint (saved.data(), saved.size()), 0);
    // The copy gets no default children, so the three found after the load come from the XML.
    auto copy = make<XHalvorinSMDevice> (siteId);
    ASSERT_TRUE (copy->XloadXML (*XUtility::XreadXmlText (juce::String (saved), "test")));
    EXPECT_EQ (copy->XgetNumChildren(), 3);
    // Saving the copy must give the same text again, which would show a child or attribute that
    // the load dropped or doubled.
    EXPECT_EQ (written ([&] (juce::OutputStream& out) { return copy->XsaveXML (out, true, 0, false); }), saved);

    // Editors: each web page's, the schedule editor, the 3rd-party editor; kind 2.
    int kind = -1;
    juce::Array<XBaseObject*> editors;
    EXPECT_TRUE (device->XcreateObjectEditor (nullptr, &kind, &editors));
    EXPECT_EQ (kind, 2);
    std::vector<int> ids;
    // The caller owns the editors it is handed, so each one is deleted once its id has been read.
    for (auto* editor : editors)
    {
        ids.push_back (editor->XgetObjectID());
        delete editor;
    }
    // The order counts as well as the set: 220015 comes before 220014, following the order of the
    // children, so sorting the ids would break this.
    EXPECT_EQ (ids, (std::vector<int> { 220013, 220015, 220014 }));
    // The web server itself has no editor. Its pages supply theirs through the call above.
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, server), nullptr);
    EXPECT_TRUE (errors().empty());
}

TEST_F (HalvorinSMDeviceTest, TheCompileWritesBothConfigurationFilesByteForByte)
{
    // The fake has to live through the compile. It notes the call in site.compiles, which is
    // checked below, so the pages themselves are not examined here.
    FakeWebSiteWriter site;
    auto* device = siteInProject();
    ASSERT_NE (device, nullptr);
    // The children are taken by position, 1 for the schedules and 2 for the controls, as the test
    // before this one establishes. A changed order would make the cast give nullptr here.
    auto& schedules = *static_cast<XBaseContainer*> (dynamic_cast<XProjectScheduleContainer*> (device->XgetChildren()[1]));
    auto& controls = *static_cast<XBaseContainer*> (dynamic_cast<XProjectThirdPartyControlContainer*> (device->XgetChildren()[2]));
    auto* early = addSchedule (schedules, 1700000000000, 3);
    auto* late = addSchedule (schedules, 1710000000000, 4);
    schedules.XaddChild (new FakeNamedComponent());   // skipped
    auto* volume = addControl (controls, "Volume", 5);
    // The ampersand and the quotes must be escaped in the translator file. Written as they stand
    // they would break the attribute and the xmllint check below would fail.
    auto* mute = addControl (controls, "Mute & \"all\"", 6);

    const auto c = compile (*device, { { 5, 0xABCull }, { 6, 0xDEFull } });
    ASSERT_TRUE (c.result) << c.errors;
    EXPECT_TRUE (c.target);
    EXPECT_EQ (c.text, "SM-1");
    EXPECT_TRUE (c.online);
    EXPECT_EQ (c.kind, 0);
    ASSERT_NE (device->XgetWebFileListRecord(), nullptr);
    ASSERT_NE (device->XgetImageRecord(), nullptr);
    EXPECT_EQ (device->XgetWebFileListRecord()->XgetDeviceID(), siteDeviceId);
    ASSERT_EQ (site.compiles.size(), 1u);
    EXPECT_EQ (site.compiles[0].pages, 1);
    EXPECT_EQ (site.compiles[0].project, project.get());

    const juce::String head = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n";
    EXPECT_EQ (fileText ("scheduler.conf"),
               head + "<SCHEDULE_LIST>\n" + entryLine (*early, &XProjectScheduleComponent::XwriteScheduleEntry)
                   + entryLine (*late, &XProjectScheduleComponent::XwriteScheduleEntry) + "</SCHEDULE_LIST>\n</BERNOW>");
    // The compile stored the looked-up id in the control itself. The expected entries are
    // therefore written after the compile; made earlier, they would lack the physical id.
    EXPECT_EQ (volume->XgetParameter().XgetDevicePhysicalID(), (juce::int64) 0xABC);
    const auto translator = fileText ("translator.conf");
    EXPECT_EQ (translator, head + "<TRANSLATOR_TABLE>\n" + entryLine (*volume, &XProjectThirdPartyControlComponent::XwriteTranslatorEntry)
                               + entryLine (*mute, &XProjectThirdPartyControlComponent::XwriteTranslatorEntry)
                               + "</TRANSLATOR_TABLE>\n</BERNOW>");
    // Device 6 was looked up as 0xDEF and is printed with twelve upper-case hex digits, nine of
    // them leading zeros.
    EXPECT_TRUE (translator.contains ("DEV=\"0x000000000DEF\""));
    // UTF-8 without byte-order mark, no final line feed; both well formed.
    for (const char* name : { "translator.conf", "scheduler.conf" })
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (dataFolder().getChildFile (name).loadFileAsData (bytes));
        EXPECT_EQ (((const char*) bytes.getData())[0], '<') << name;
        EXPECT_NE (((const char*) bytes.getData())[bytes.getSize() - 1], '\n') << name;
        EXPECT_EQ (xmllint (bytes.getData(), bytes.getSize()), 0) << name;
    }
}

TEST_F (HalvorinSMDeviceTest, EmptyListsGiveTheHeadAndTheTailOnly)
{
    int status = 0;
    juce::String errorText;
    // Both writers are static and need neither a device nor a project. Mind the argument order:
    // the translator takes the status after its lists, the scheduler takes it first.
    EXPECT_TRUE (XHalvorinSMDevice::XgenericCompile3rdPartyControl ({}, {}, status, errorText));
    EXPECT_TRUE (XHalvorinSMDevice::XgenericCompileScheduler (status, {}, errorText));
    // An empty table keeps its opening and closing tag on separate lines and is not shortened to a
    // single empty element.
    EXPECT_EQ (fileText ("translator.conf"),
               "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n<TRANSLATOR_TABLE>\n</TRANSLATOR_TABLE>\n</BERNOW>");
    EXPECT_EQ (fileText ("scheduler.conf"),
               "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n<SCHEDULE_LIST>\n</SCHEDULE_LIST>\n</BERNOW>");
    EXPECT_EQ (status, 0);
    EXPECT_EQ (errorText, "");
}

TEST_F (HalvorinSMDeviceTest, ABadEntryFailsTheTranslatorFile)
{
    XProjectThirdPartyControlContainer list;
    auto* control = addControl (list, "Volume", 9);   // device 9 is not in the table
    juce::Array<XBaseObject*> one { control };
    int status = 0;
    juce::String errorText;
    // The table holds device 5, so what fails here is the lookup of device 9 and not an empty
    // table.
    EXPECT_FALSE (XHalvorinSMDevice::XgenericCompile3rdPartyControl ({ { 5, 1 } }, one, status, errorText));
    EXPECT_EQ (status, 2);
    EXPECT_EQ (errorText, "\nError generating config file.");

    // A child of another class fails it too.
    FakeNamedComponent foreign;
    // Status and text are cleared before the next call, so that the values checked afterwards must
    // come from that call.
    status = 0;
    errorText = {};
    // The translator is stricter than the scheduler, which passed over a foreign child in the
    // compile test above and still wrote its file.
    EXPECT_FALSE (XHalvorinSMDevice::XgenericCompile3rdPartyControl ({}, { &foreign }, status, errorText));
    EXPECT_EQ (status, 2);
    EXPECT_EQ (errorText, "\nError generating config file.");

    // A schedule of a type without a name fails the scheduler file.
    XProjectScheduleComponent schedule;
    schedule.XobjectInitialize();
    // The type is set by loading it as an attribute, the way a saved project would bring it in.
    ASSERT_TRUE (schedule.XloadXMLAttribute (*XUtility::XreadXmlText ("<SCHEDULE_OBJECT TYPE=\"9\"/>", "test")));
    status = 0;
    errorText = {};
    EXPECT_FALSE (XHalvorinSMDevice::XgenericCompileScheduler (status, { &schedule }, errorText));
    EXPECT_EQ (status, 2);
    EXPECT_EQ (errorText, "\nError generating config file.");
    // A bad entry is reported through status and text and leaves no line in the log, the reverse
    // of a file that cannot be created.
    EXPECT_TRUE (errors().empty());
}

TEST_F (HalvorinSMDeviceTest, AFileThatCannotBeMadeIsLoggedAndFails)
{
    // A directory under the file's own name keeps the file from being created, without depending
    // on access rights.
    ASSERT_TRUE (dataFolder().getChildFile ("translator.conf").createDirectory());
    ASSERT_TRUE (dataFolder().getChildFile ("scheduler.conf").createDirectory());
    int status = 0;
    juce::String errorText;
    EXPECT_FALSE (XHalvorinSMDevice::XgenericCompile3rdPartyControl ({}, {}, status, errorText));
    EXPECT_FALSE (XHalvorinSMDevice::XgenericCompileScheduler (status, {}, errorText));
    // Status and text stay as they were, so a caller learns of this failure from the return value
    // and the log.
    EXPECT_EQ (status, 0);
    EXPECT_EQ (errorText, "");
    EXPECT_EQ (errors(), (Lines { "XHalvorinSMDevice::XgenericCompile3rdPartyControl: Cannot create config files. translation XML NOT saved!",
                                  "XHalvorinSMDevice::XgenericCompileScheduler: Cannot create config files. Scheduler NOT saved!" }));
}

TEST_F (HalvorinSMDeviceTest, WithoutTheWebExportTheSiteFailsAsAFailedPage)
{
    XHalvorinSMDevice::XsetWebSiteWriter ({}, {});
    // The writer is shared by the whole class, so it must be put back for the tests that follow. A
    // destructor does this even when an ASSERT leaves the test early.
    const struct Reinstall { ~Reinstall() { XWebSite::XinstallSiteWriter(); } } reinstall;
    auto* device = siteInProject();
    ASSERT_NE (device, nullptr);
    const auto c = compile (*device);
    EXPECT_FALSE (c.result);
    EXPECT_EQ (c.status, 2);
    EXPECT_EQ (c.errors, "\nError compiling web control page.");

    juce::Array<XProjectPhysicalDeviceInterface*> pushed;
    juce::String errorText;
    // The push needs the writer too. Its message names the site, whereas the compile's text above
    // does not.
    EXPECT_FALSE (device->XpushDeviceDesign (pushed, 0, 0, errorText));
    EXPECT_EQ (errorText, XgetMessageText (75) + "Site\n");
}

TEST_F (HalvorinSMDeviceTest, CompileWithoutProjectOrChildrenFailsSilently)
{
    auto bare = make<XHalvorinSMDevice> (siteId, "Site");
    auto* sm = addPanel<XHalvorinSMPhysicalDevice, FakeHalvorinSMDeviceProxy> (siteDeviceId, "SM-1");
    // The device is mapped so that the compile gets past the early answer for unmapped devices,
    // shown at the end of this test, and fails for want of a project and children.
    ASSERT_TRUE (bare->XmapPhysicalDevice (sm->XgetDeviceID64()));
    const auto c = compile (*bare);
    EXPECT_FALSE (c.result);
    EXPECT_EQ (c.status, 0);
    EXPECT_EQ (c.errors, "");

    auto unmapped = make<XHalvorinSMDevice> (siteId, "Other");
    const auto u = compile (*unmapped);
    // An unmapped site is not an error: the compile answers true, reports no target and marks the
    // case with status 1.
    EXPECT_TRUE (u.result);
    EXPECT_FALSE (u.target);
    EXPECT_EQ (u.status, 1);
}

TEST_F (HalvorinSMDeviceTest, ThePushHandsTheRecordsToTheUploadAndKeepsThem)
{
    FakeWebSiteWriter site;
    auto* device = siteInProject();
    ASSERT_NE (device, nullptr);
    ASSERT_TRUE (compile (*device).result);
    // The pointers are taken before the push so that the same objects, not equal copies, can be
    // asked for afterwards. This differs from the console device, whose push releases its records.
    auto* files = device->XgetWebFileListRecord();
    auto* images = device->XgetImageRecord();

    juce::Array<XProjectPhysicalDeviceInterface*> pushed;
    juce::String errorText;
    EXPECT_TRUE (device->XpushDeviceDesign (pushed, 0, 1, errorText)) << errorText;
    ASSERT_EQ (site.pushes.size(), 1u);
    EXPECT_EQ (site.pushes[0].name, "Site");
    EXPECT_EQ (site.pushes[0].pages, 1);
    EXPECT_EQ (site.pushes[0].files, files);
    EXPECT_EQ (site.pushes[0].images, images);
    EXPECT_EQ (device->XgetWebFileListRecord(), files);
    EXPECT_EQ (device->XgetImageRecord(), images);

    // Without a web server child.
    device->XremoveChild (device->XgetChildren()[0]);
    errorText = {};
    EXPECT_FALSE (device->XpushDeviceDesign (pushed, 0, 1, errorText));
    // This text has neither the site's name nor a line feed, unlike the one for an unmapped site
    // below.
    EXPECT_EQ (errorText, "Error getting web server config container");

    auto unmapped = make<XHalvorinSMDevice> (siteId, "Other");
    errorText = {};
    EXPECT_FALSE (unmapped->XpushDeviceDesign (pushed, 0, 1, errorText));
    EXPECT_EQ (errorText, XgetMessageText (12) + "Other" + XgetMessageText (15) + "\n");
}

// The web export itself: the compile writes the site into the data folder's
// web folder, and the push lists every file and queues command 20.
TEST_F (HalvorinSMDeviceTest, TheWebExportWritesTheSiteAndQueuesItsUploadWithCommand20)
{
    struct Actions : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override { messages.add (message); }
        juce::StringArray messages;
    } actions;

    auto* device = siteInProject();
    ASSERT_NE (device, nullptr);
    // Recorder and proxy belong to the panel added last, which is the one siteInProject has just
    // made. Adding another panel before these lines would pick the wrong ones.
    auto& recorder = lastRecorder();
    auto* proxy = dynamic_cast<XDeviceProxy*> (proxies.back().get());
    ASSERT_NE (proxy, nullptr);
    proxy->addActionListener (&actions);
    // No fake writer is installed in this test, so the compile runs the real web export.
    const auto c = compile (*device);
    ASSERT_TRUE (c.result) << c.errors;
    const auto web = dataFolder().getChildFile ("web");
    auto* server = dynamic_cast<XBaseContainer*> (device->XgetChildren()[0]);
    ASSERT_NE (server, nullptr);
    auto* page = dynamic_cast<XControlPanelWebContainer*> (server->XgetChildren()[0]);
    ASSERT_NE (page, nullptr);
    // The page's file name is derived from its name, so it is computed here and not spelled out.
    const auto pageFile = XWebSite::XpageFileName (page->XgetName());
    for (const auto& name : { juce::String ("index.html"), juce::String ("password.conf"), juce::String ("webserver.conf"), pageFile,
                              juce::String ("javascript/XObjectList_0.js") })
        EXPECT_TRUE (web.getChildFile (name).existsAsFile()) << name;
    // The site writer has the project write its configuration (no DSP device in this project).
    EXPECT_EQ (fileText ("project.conf"), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n<PROJECT NAME=\"Name\">\n</PROJECT>\n</BERNOW>\n");

    juce::Array<XProjectPhysicalDeviceInterface*> pushed;
    juce::String errorText;
    ASSERT_TRUE (device->XpushDeviceDesign (pushed, 0, 1, errorText)) << errorText;
    EXPECT_TRUE (pushed.contains (physical));
    EXPECT_EQ (physical->XgetCachedStatus(), 3);
    EXPECT_EQ (proxy->XgetStatusValue(), 3);
    // The message arrives through the message loop, so the loop has to run before it can be seen.
    // The wait gives up after 2000 milliseconds.
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return actions.messages.contains ("b"); }, 2000));
    // The listener is a local of this test while the proxy belongs to the fixture and lives
    // longer, so it must be taken off before the test ends.
    proxy->removeActionListener (&actions);

    ASSERT_EQ (recorder.commands.size(), 1u);
    const auto& command = recorder.commands[0];
    EXPECT_EQ (command.command, 20);
    ASSERT_EQ (command.arguments.size(), 3u);
    auto* files = command.object<XHalvorinWebFileListConfig>();
    ASSERT_NE (files, nullptr);
    // The command carries the device's own record, compared by address, and not a copy of it.
    EXPECT_EQ (files, device->XgetWebFileListRecord());
    EXPECT_EQ (command.arguments[1].getObject(), device->XgetImageRecord());
    EXPECT_EQ (command.arguments[2].toString(), "Site");

    const auto webPath = web.getFullPathName() + "/";
    const auto dataPath = dataFolder().getFullPathName() + "/";
    // Destinations are relative to the web folder: configuration files go up and into conf, pages
    // and scripts stay below it.
    EXPECT_EQ (files->XgetFileDestinations(),
               (juce::StringArray { "../conf/project.conf", "../conf/webserver.conf", "../conf/translator.conf", "../conf/scheduler.conf",
                                    "index.html", "../conf/password.conf", pageFile, "javascript/XObjectList_0.js" }));
    // Sources and destinations pair up by index. Three files come from the data folder itself,
    // namely project, translator and scheduler; the other five come from its web folder.
    EXPECT_EQ (files->XgetFileSources(),
               (juce::StringArray { dataPath + "project.conf", webPath + "webserver.conf", dataPath + "translator.conf",
                                    dataPath + "scheduler.conf", webPath + "index.html", webPath + "password.conf", webPath + pageFile,
                                    webPath + "javascript/XObjectList_0.js" }));
    ASSERT_EQ (files->XgetNumOfFolders(), 40);
    const auto runtime = XgetOlderFamilyWebFiles();
    for (int i = 0; i < runtime.size(); ++i)
    {
        // The source of a runtime file is its bare name without a path, because it is embedded as
        // a resource and does not lie on disk.
        EXPECT_EQ (files->XgetFolderSources()[i], runtime[i].fileName);
        EXPECT_EQ (files->XgetFolderDestinations()[i], runtime[i].folder + "/" + runtime[i].fileName);
    }
    // Every runtime file is embedded under its resource name.
    for (const auto& file : runtime)
    {
        int size = 0;
        EXPECT_NE (XResources::XgetNamedResource (XUtility::XreplaceSeparatorsWithUnderscore (file.fileName), size), nullptr) << file.fileName;
    }

    // A second push lists the same files once.
    ASSERT_TRUE (device->XpushDeviceDesign (pushed, 0, 1, errorText)) << errorText;
    // Still eight and not sixteen, so the second push does not append to the list left by the
    // first.
    EXPECT_EQ (files->XgetNumOfFiles(), 8);

    // A proxy that cannot take the command.
    recorder.refuses = true;
    errorText = {};
    // The upload is called directly, with the records from the push before, so the refusal comes
    // from the proxy and not from an earlier step.
    EXPECT_FALSE (XWebSite::XprepareWebSiteUpload (physical, "Site", {}, files, device->XgetImageRecord(), pushed, errorText));
    EXPECT_EQ (errorText, XgetMessageText (75) + "Site\n");

    // A device that is no site master.
    errorText = {};
    // Without a device the message is built from the same two texts as the push of an unmapped
    // site.
    EXPECT_FALSE (XWebSite::XprepareWebSiteUpload (nullptr, "Site", {}, files, nullptr, pushed, errorText));
    EXPECT_EQ (errorText, XgetMessageText (12) + "Site" + XgetMessageText (15) + "\n");
}

} // namespace halvorinsmdevicetest
