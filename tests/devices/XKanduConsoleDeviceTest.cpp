// The console device of the legacy library, one kind per COMPILE_TYPE: its
// default children and answers, the compile of every kind, validation, the
// design push with the panel device files, the DSP device interface of a
// console that is not a DSP console, the import and the schematic limits.
#include "devices/XHalvorinSMDevice.h"
#include "panels/web/XWebSite.h"
#include "ModuleDeviceTestSupport.h"
#include "devices/XDorvanControlPhysicalDevice.h"
#include "devices/XHalvorinPanelPhysicalDevices.h"
#include "devices/XVistapPhysicalDevice.h"
#include "dsp/XSchematicContainer.h"
#include "core/app/XResources.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "model/XIO.h"
#include "panels/XControlPanelPages.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/XDorvanControlPanelContainer.h"
#include "panels/XProjectWebServerContainer.h"
#include "project/XProjectScheduleContainer.h"
#include "project/XProjectThirdPartyControlContainer.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XHalvorinDeviceID.h"
#include <set>

namespace kanduconsoledevicetest
{

using namespace moduledevicetest;
using morixtest::fakes::FakeDorvanControlDeviceProxy;
using morixtest::fakes::FakeHalvorinMiniDeviceProxy;
using morixtest::fakes::FakeHalvorinPCDeviceProxy;
using morixtest::fakes::FakeHalvorinTouchDeviceProxy;
using morixtest::fakes::FakeVistapDeviceProxy;

namespace
{
    // Two checks below spell this id out, in MAPPED_DEVICE_ID and in the name of the temporary
    // schematic file, so changing it means changing those as well.
    constexpr juce::uint64 rackId = 42;

    // The code tells which step refused, for example COM0001 in the compile, VAL0001 in the
    // validation and PSH0001 in the push.
    juce::String internalError (const char* code)
    {
        return XgetMessageText (71) + code + "\n";
    }

    // The refusal for an unmapped console. It ends in text 13, where the site master's push uses
    // text 15 after the same beginning.
    juce::String notOnline (const juce::String& name)
    {
        return XgetMessageText (12) + name + XgetMessageText (13) + "\n";
    }

    // The child classes a device holds, in order.
    std::vector<std::string> childKinds (XBaseContainer& device)
    {
        // Turns the children into readable words, so that a failed comparison prints the kinds and
        // their order and not addresses.
        std::vector<std::string> kinds;
        for (auto* child : device.XgetChildren())
        {
            // The first cast that fits decides the word, and a class not listed here becomes
            // "other", so an unexpected child shows up in the comparison.
            std::string kind = dynamic_cast<XSchematicContainer*> (child) != nullptr ? "schematic"
                             : dynamic_cast<XControlPanelTouchContainer*> (child) != nullptr ? "touch"
                             : dynamic_cast<XControlPanelMiniContainer*> (child) != nullptr ? "mini"
                             : dynamic_cast<XControlPanelPCContainer*> (child) != nullptr ? "pc"
                             : dynamic_cast<XDorvanControlPanelContainer*> (child) != nullptr ? "controller"
                             : dynamic_cast<XProjectWebServerContainer*> (child) != nullptr ? "web server"
                             : dynamic_cast<XProjectThirdPartyControlContainer*> (child) != nullptr ? "3rd party"
                             : dynamic_cast<XProjectScheduleContainer*> (child) != nullptr ? "scheduler"
                                                                                          : "other";
            // The suffix is added for this one name only. The rows can thus tell the kinds whose
            // first page is named from the mini panel, whose page is not.
            if (auto* named = dynamic_cast<XNamedComponent*> (child); named != nullptr && named->XgetName() == "Page 1")
                kind += " named Page 1";
            kinds.push_back (kind);
        }
        return kinds;
    }

    // A DSP console's schematic record and netlist hashes reported by the device.
    void reportHashes (XHalvorinDeviceID& record, XKanduConsoleDevice& device)
    {
        // The device must have been compiled before: both hashes are read from its records without
        // a check for nullptr.
        record.XsetNetlistHash (device.XgetNetlistRecord()->XgetHash());
        record.XsetSchematicHash (device.XgetSchematicRecord()->XgetHash());
    }
}

class KanduConsoleTest : public ModuleDeviceTest
{
protected:
    // The console is made from a row of the library and added through the shared helper. Tests
    // that need one without a definition or a project build it by hand.
    XKanduConsoleDevice* console (int row, const juce::String& name = "Desk")
    {
        return add<XKanduConsoleDevice> (row, name);
    }

    // Serves a small schematic under the template's resource name for as long as the fixture
    // lives, so these tests do not depend on the embedded templates. Those have a test of their
    // own at the end.
    ServedResources templates { { { "HV46900_Schematic_xml", consoleTemplate } } };
    FakeHalvorinDSPDeviceProxy* proxy = nullptr;
};

// --- kinds ---------------------------------------------------------------------------------------------

TEST_F (KanduConsoleTest, EveryKindMakesItsDefaultChildrenAndAnswersItsKind)
{
    // One row for each compile type from 0 to 6. The site row lists the third-party controls
    // before the scheduler, the other way round from the site master device, so code that takes
    // children by position cannot be shared between the two.
    const struct
    {
        int row;
        int compileType;
        std::vector<std::string> children;
        bool dsp;
        const char* image;
    } rows[] = {
        { dspConsole, 1, { "schematic" }, true, "Halvorin_DSP_png" },
        { touchConsole, 2, { "touch named Page 1" }, false, "Touch_Panel_png" },
        { miniConsole, 3, { "mini" }, false, "Mini_Panel_png" },
        { pcConsole, 4, { "pc named Page 1" }, false, "PC_Panel_png" },
        { siteConsole, 5, { "web server", "3rd party", "scheduler" }, false, "Site_Manager_png" },
        { controllerConsole, 6, { "controller named Page 1" }, false, "Control_Device_png" },
        { plainConsole, 0, {}, false, "Console_png" },
    };
    for (const auto& row : rows)
    {
        auto* device = console (row.row);
        EXPECT_EQ (device->XgetCompileType(), row.compileType) << row.row;
        auto* first = device->XcreateDefaultChild();
        // A kind without default children answers nullptr, so a null result alone does not mean a
        // failure.
        EXPECT_EQ (first != nullptr, ! row.children.empty()) << row.row;
        if (first != nullptr)
            EXPECT_EQ (first, device->XgetChildren().getFirst()) << row.row;
        // Compared after the creation as a whole list, so a surplus child fails as surely as one
        // left out.
        EXPECT_EQ (childKinds (*device), row.children) << row.row;
        EXPECT_EQ (device->XisDSPDevice(), row.dsp) << row.row;
        EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), 410001) << row.row;
        EXPECT_EQ (device->XgetManufacturerName(), "Bernow") << row.row;
        EXPECT_EQ (device->XgetDeviceImageName(), row.image) << row.row;
        EXPECT_EQ (device->XgetComponentWidth(), 250) << row.row;
        EXPECT_EQ (device->XgetComponentHeight(), 120) << row.row;
    }
    // The web server made its first page.
    auto* site = console (siteConsole);
    site->XcreateDefaultChild();
    // The web server is the first child of a site console, which is also the one that
    // XcreateDefaultChild returns.
    auto* server = dynamic_cast<XBaseContainer*> (site->XgetChildren().getFirst());
    ASSERT_NE (server, nullptr);
    EXPECT_EQ (server->XgetNumChildren(), 1);

    // Made by its constructor and not from the library, so it has no definition. The answers fall
    // back to defaults: not a DSP device, the general device picture and no child.
    XKanduConsoleDevice bare;
    bare.XobjectInitialize();
    EXPECT_FALSE (bare.XisDSPDevice());
    EXPECT_EQ (bare.XgetManufacturerName(), "Bernow");
    EXPECT_EQ (bare.XgetDeviceImageName(), "device_default_png");
    EXPECT_EQ (bare.XcreateDefaultChild(), nullptr);

    // A mapped console shows the physical device's picture.
    halvorinNetwork (rackId);
    auto* mapped = console (dspConsole);
    // Mapping changes the picture from the console's own to that of the physical device, so the
    // expected name is asked from the mapped object.
    ASSERT_TRUE (mapped->XmapPhysicalDevice (rackId));
    EXPECT_EQ (mapped->XgetDeviceImageName(), mapped->XgetMappedPhysicalDevice()->XgetDeviceImageName());
}

TEST_F (KanduConsoleTest, ATemplateThatDoesNotLoadGivesNoSchematicAndOneLine)
{
    // This stands in front of the fixture's template until the test ends. The text is well-formed
    // XML but holds no schematic, so the step that fails is the loading and not the parsing.
    ServedResources broken { { { "HV46900_Schematic_xml", "<BERNOW><NO_SCHEMATIC/></BERNOW>" } } };
    auto* device = console (dspConsole);
    // Clears what making the console may have logged, so that the single line expected below
    // belongs to the creation of the child.
    log.clear();
    EXPECT_EQ (device->XcreateDefaultChild(), nullptr);
    // The schematic that did not load is not left behind as an empty child.
    EXPECT_TRUE (device->XgetChildren().isEmpty());
    EXPECT_EQ (lines ("XcreateDefaultChild"),
               std::vector<std::string> { "ERROR|XKanduConsoleDevice::XcreateDefaultChild: Error creating child schematic" });
}

TEST_F (KanduConsoleTest, TheElementIsKanduConsoleDeviceAndALoadSetsTheSchematicUp)
{
    halvorinNetwork (rackId);
    auto* device = console (dspConsole);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    ASSERT_TRUE (device->XmapPhysicalDevice (rackId));
    const auto text = written ([&] (auto& out) { return device->XsaveXML (out, true, 0, false); });
    // The qualified call runs the base class's writer and skips the override. What the console
    // adds is thereby shown to be the element around that text and nothing else.
    const auto inner = written ([&] (auto& out) { return device->XConnectivityComponent::XsaveXML (out, true, 0, false); });
    EXPECT_EQ (text, "\n<KANDUCONSOLE_DEVICE" + inner + "\n</KANDUCONSOLE_DEVICE>");
    EXPECT_NE (text.find ("MAPPED_DEVICE_ID=\"42\""), std::string::npos);

    // The copy is made with the project as parent but gets no default child, so its schematic can
    // only come from the XML.
    auto copy = make<XKanduConsoleDevice> (dspConsole, "Desk", project.get());
    auto parsed = XUtility::XreadXmlText (text, "test");
    ASSERT_NE (parsed, nullptr);
    ASSERT_TRUE (copy->XloadXML (*parsed));
    // The mapping comes back from the saved id, since the copy was not mapped by hand.
    EXPECT_TRUE (copy->XisMapped());
    auto* schematic = dynamic_cast<XSchematicContainer*> (copy->XgetChildren().getFirst());
    ASSERT_NE (schematic, nullptr);
    // All three start at -1, a value the checks do not accept, so type 0 and one core must have
    // been filled in by the call.
    int dspType = -1, rate = -1, cores = -1;
    schematic->XgetSchematicInfo (dspType, rate, cores);
    EXPECT_EQ (dspType, 0);
    EXPECT_EQ (cores, 1);
    // The set-up done on load must leave no trace in the file: saving again gives the same text.
    EXPECT_EQ (written ([&] (auto& out) { return copy->XsaveXML (out, true, 0, false); }), text);
}

// --- compile and validation ---------------------------------------------------------------------------

TEST_F (KanduConsoleTest, CompileOfEveryKindWithoutMappingOrDefinitionOrProject)
{
    // Four kinds stand for the rest here. Without a mapping the compile answers true, reports no
    // target and sets code 1, whatever the kind.
    for (int row : { (int) dspConsole, (int) touchConsole, (int) siteConsole, (int) plainConsole })
    {
        auto* device = console (row);
        const auto c = compile (*device);
        EXPECT_TRUE (c.result) << row;
        EXPECT_FALSE (c.target) << row;
        EXPECT_EQ (c.code, 1) << row;
        EXPECT_EQ (c.errors, "") << row;
    }

    halvorinNetwork (rackId);
    // Mapped, but no project owns it.
    auto loose = make<XKanduConsoleDevice> (dspConsole, "Loose");
    // The mapping succeeds without a project, so the failure below comes from the compile.
    ASSERT_TRUE (loose->XmapPhysicalDevice (rackId));
    auto c = compile (*loose);
    EXPECT_FALSE (c.result);
    EXPECT_TRUE (c.target);
    // A console without a project and one without a definition get the same code, so the text
    // alone does not tell the two apart.
    EXPECT_EQ (c.errors, internalError ("COM0001"));
    EXPECT_EQ (c.code, 2);
    // Mapped, without a definition.
    auto* bare = new XKanduConsoleDevice();
    bare->XobjectInitialize();
    project->XaddChild (bare);
    ASSERT_TRUE (bare->XmapPhysicalDevice (rackId));
    c = compile (*bare);
    EXPECT_FALSE (c.result);
    EXPECT_EQ (c.errors, internalError ("COM0001"));
    // A kind of its own: mapped, nothing compiled.
    auto* plain = console (plainConsole);
    ASSERT_TRUE (plain->XmapPhysicalDevice (rackId));
    c = compile (*plain);
    EXPECT_TRUE (c.result);
    EXPECT_TRUE (c.target);
    // The -7 is the value the helper starts with. Finding it again shows that the compile of this
    // kind answers true without setting a code, a kind or the online flag.
    EXPECT_EQ (c.code, -7);
    EXPECT_EQ (c.kind, -7);
    EXPECT_FALSE (c.online);
}

TEST_F (KanduConsoleTest, TheDSPCompileComparesOnlyNetlistAndSchematic)
{
    proxy = halvorinNetwork (rackId, true);
    auto* device = console (dspConsole);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    ASSERT_TRUE (device->XmapPhysicalDevice (rackId));
    // A stored preset gives the preset part something to differ in, which matters for the
    // comparison further down.
    ASSERT_TRUE (project->XgetPresetContainer()->XaddProjectPresetData (3, "Show", true));

    auto c = compile (*device);
    ASSERT_TRUE (c.result) << c.errors;
    EXPECT_TRUE (c.target);
    EXPECT_EQ (c.name, "Older rack");
    EXPECT_TRUE (c.online);
    // The device reports no matching hashes yet, so the first compile finds a different design and
    // answers kind 2. Once it reports the console's own hashes, the answer becomes 1.
    EXPECT_EQ (c.kind, 2);
    ASSERT_FALSE (hasNoRecords (*device));
    EXPECT_EQ (device->XgetNetlistRecord()->XgetDeviceID(), rackId);
    // The schematic goes through a temporary file that starts with the device id, and the compile
    // removes it again.
    EXPECT_FALSE (dataFile ("42temp_Schematic.xml").exists());

    // The device holds this design: kind 1, whatever its preset hashes say.
    auto& record = *dynamic_cast<XHalvorinDeviceID*> (proxy->XgetDeviceID());
    // The hashes are copied from the records of the compile just made, so this has to come after
    // it.
    reportHashes (record, *device);
    // Seventy preset hashes are set to a text that cannot match. If the presets were compared, the
    // next compile would not answer kind 1.
    for (int j = 0; j < 70; ++j)
        record.XsetPresetHash ((juce::uint16) j, "differs");
    c = compile (*device);
    ASSERT_TRUE (c.result) << c.errors;
    EXPECT_EQ (c.kind, 1);

    // Offline: true, neither the online flag nor the kind set.
    proxy->XsetOnlineFlag (false);
    // An offline device cannot be compared with, but the design still compiles. A caller must look
    // at the online flag before it uses the kind.
    c = compile (*device);
    EXPECT_TRUE (c.result);
    EXPECT_FALSE (c.online);
    EXPECT_EQ (c.kind, -7);
}

TEST_F (KanduConsoleTest, ADSPConsoleMappedToAnotherKindFailsWithoutText)
{
    // A touch panel takes the id that the console maps to. The mapping itself accepts it, and the
    // compile is where the wrong class is noticed.
    addPanel<XHalvorinTouchPhysicalDevice, FakeHalvorinTouchDeviceProxy> (rackId, "Wall");
    auto* device = console (dspConsole);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    ASSERT_TRUE (device->XmapPhysicalDevice (rackId));
    const auto c = compile (*device);
    EXPECT_FALSE (c.result);
    EXPECT_EQ (c.code, 2);
    // The refusal sets code 2 but adds no text, so a caller that shows the errors has nothing to
    // show here.
    EXPECT_EQ (c.errors, "");
    EXPECT_TRUE (hasNoRecords (*device));
}

TEST_F (KanduConsoleTest, TheSiteManagerCompileFailsWithCOM0001WhenAStepFails)
{
    // Without the web export's site writer the web page step fails.
    XHalvorinSMDevice::XsetWebSiteWriter ({}, {});
    // Puts the shared writer back at the end of the test, also after a failed ASSERT. Without this
    // the later site tests would run with no writer.
    const struct Reinstall { ~Reinstall() { XWebSite::XinstallSiteWriter(); } } reinstall;
    addPanel<XHalvorinSMPhysicalDevice, morixtest::fakes::FakeHalvorinSMDeviceProxy> (rackId, "Site");
    auto* device = console (siteConsole);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    ASSERT_TRUE (device->XmapPhysicalDevice (rackId));
    const auto c = compile (*device);
    EXPECT_FALSE (c.result);
    EXPECT_EQ (c.code, 2);
    // The comparison covers the end only, since the step that failed may have put its own text in
    // front.
    EXPECT_TRUE (c.errors.endsWith (internalError ("COM0001"))) << c.errors;
    // After a failed compile no record is left for a later push to pick up.
    EXPECT_EQ (device->XgetWebFileListRecord(), nullptr);
    EXPECT_EQ (device->XgetImageRecord(), nullptr);
}

TEST_F (KanduConsoleTest, ValidationByKind)
{
    // The level starts at -7 for each row. Finding -7 again means that the validation did not set
    // it, as for the DSP and plain kinds, while the panel, site and controller kinds set 0.
    const struct
    {
        int row;
        bool result;
        int level;
    } rows[] = {
        { dspConsole, true, -7 },   // the resource estimate of the schematic passes
        { touchConsole, true, 0 }, { miniConsole, true, 0 }, { pcConsole, true, 0 }, { siteConsole, true, 0 },
        { controllerConsole, true, 0 }, { plainConsole, true, -7 },
    };
    for (const auto& row : rows)
    {
        auto* device = console (row.row);
        // The result is ignored on purpose: the plain kind makes no child and is validated all the
        // same.
        device->XcreateDefaultChild();
        int level = -7;
        juce::String message;
        EXPECT_EQ (device->XvalidateDevice (level, message), row.result) << row.row << " " << message;
        EXPECT_EQ (level, row.level) << row.row;
    }
    XKanduConsoleDevice bare;
    bare.XobjectInitialize();
    int level = -7;
    // The text starts out filled, so the check below shows that the validation appends its message
    // and does not overwrite it.
    juce::String message = "before\n";
    EXPECT_FALSE (bare.XvalidateDevice (level, message));
    EXPECT_EQ (level, 2);
    EXPECT_EQ (message, "before\n" + internalError ("VAL0001"));
}

// --- design push --------------------------------------------------------------------------------------

TEST_F (KanduConsoleTest, PushRefusalsNameTheDevice)
{
    auto* unmapped = console (touchConsole, "Lobby");
    // The mapping is asked for first: this console has neither children nor records, and the
    // message is still the one about the device.
    auto p = push (*unmapped);
    EXPECT_FALSE (p.result);
    EXPECT_EQ (p.errors, notOnline ("Lobby"));

    halvorinNetwork (rackId);
    auto* bare = new XKanduConsoleDevice();
    bare->XobjectInitialize();
    bare->XsetName ("Bare");
    project->XaddChild (bare);
    ASSERT_TRUE (bare->XmapPhysicalDevice (rackId));
    p = push (*bare);
    EXPECT_FALSE (p.result);
    // This console is mapped and in a project, so what is left to refuse is its lack of a
    // definition.
    EXPECT_EQ (p.errors, internalError ("PSH0001"));

    // A kind of its own pushes nothing and answers true.
    auto* plain = console (plainConsole);
    ASSERT_TRUE (plain->XmapPhysicalDevice (rackId));
    p = push (*plain);
    EXPECT_TRUE (p.result);
    // A caller that waits for uploads must look at the list: here the result is true although no
    // device was added to it.
    EXPECT_TRUE (p.devices.isEmpty());
}

TEST_F (KanduConsoleTest, PanelKindsWriteTheirFileReadItBackAndUploadIt)
{
    // The mini panel is the odd row, with its own file name, XML type 6 and command 18. Touch and
    // PC share command 17, and the controller uses 19.
    const struct
    {
        int row;
        const char* file;
        const char* type;
        const char* element;
        int command;
    } rows[] = {
        { touchConsole, "temp_PanelDevice.xml", "XML_TYPE=\"3\"", "KANDUPANEL_TOUCH_DEVICE", 17 },
        { miniConsole, "temp_PanelSchematic.xml", "XML_TYPE=\"6\"", "KANDUPANEL_MINI_DEVICE", 18 },
        { pcConsole, "temp_PCPanelDevice.xml", "XML_TYPE=\"3\"", "KANDUPANEL_PC_DEVICE", 17 },
        { controllerConsole, "temp_DorvanControlDevice.xml", "XML_TYPE=\"3\"", "DORVAN_CONTROL_DEVICE", 19 },
    };
    juce::uint64 id = rackId;
    for (const auto& row : rows)
    {
        // Counted up first, so the rows use the ids 43 to 46. Each kind thus has a physical device
        // of its own, and an upload cannot be taken for that of the row before.
        ++id;
        XPhysicalDevice* physical = nullptr;
        switch (row.row)
        {
            case touchConsole: physical = addPanel<XHalvorinTouchPhysicalDevice, FakeHalvorinTouchDeviceProxy> (id, "Wall"); break;
            case miniConsole: physical = addPanel<XHalvorinMiniPhysicalDevice, FakeHalvorinMiniDeviceProxy> (id, "Wall"); break;
            case pcConsole: physical = addPanel<XHalvorinPCPhysicalDevice, FakeHalvorinPCDeviceProxy> (id, "Wall"); break;
            default: physical = addPanel<XDorvanControlPhysicalDevice, FakeDorvanControlDeviceProxy> (id, "Wall"); break;
        }
        // Taken directly after the panel is added, because it belongs to the one added last.
        auto& recorder = lastRecorder();
        auto* device = console (row.row, "Lobby");
        ASSERT_NE (device->XcreateDefaultChild(), nullptr) << row.row;
        ASSERT_TRUE (device->XmapPhysicalDevice (id));

        // The compile must come before the push, which sends the records made here and does not
        // build them itself.
        const auto c = compile (*device);
        ASSERT_TRUE (c.result) << row.row << " " << c.errors;
        EXPECT_TRUE (c.target);
        EXPECT_TRUE (c.online) << row.row;
        EXPECT_EQ (c.kind, -7) << row.row;   // not set for the panel kinds

        const auto p = push (*device);
        EXPECT_TRUE (p.result) << row.row << " " << p.errors;
        EXPECT_EQ (p.errors, "");
        EXPECT_EQ (p.devices, (juce::Array<XProjectPhysicalDeviceInterface*> { physical }));
        // For the touch row this is 43temp_PanelDevice.xml. The file serves to pass the XML into
        // the record and is gone after the push.
        EXPECT_FALSE (dataFile (juce::String (id) + row.file).exists()) << row.row;
        // The device lets go of its records after the upload. The objects themselves live on in
        // the recorded command, which is why their bytes can be read below.
        EXPECT_EQ (device->XgetPanelRecord(), nullptr);
        EXPECT_EQ (device->XgetMiniPanelRecord(), nullptr);
        EXPECT_EQ (device->XgetImageRecord(), nullptr);

        ASSERT_EQ (recorder.commands.size(), 1u) << row.row;
        const auto& command = recorder.commands[0];
        EXPECT_EQ (command.command, row.command) << row.row;
        const void* data = nullptr;
        size_t size = 0;
        juce::String hash;
        // The mini panel's design travels as a schematic in the second argument, the others' as a
        // panel record in the first, so the two are read through different classes before the
        // common checks.
        if (row.row == miniConsole)
        {
            auto* schematic = command.object<XDSPBernowSchematic> (1);
            ASSERT_NE (schematic, nullptr);
            data = schematic->XgetData();
            size = schematic->XgetDataSize();
            hash = schematic->XgetHash();
        }
        else
        {
            auto* panel = command.object<XHalvorinPanelConfig>();
            ASSERT_NE (panel, nullptr);
            EXPECT_EQ (panel->XgetDeviceID(), id);
            data = panel->XgetData();
            size = panel->XgetDataSize();
            hash = panel->XgetCacheRecordHash();
        }
        const std::string bytes ((const char*) data, size);
        // The type and element are searched for in the uploaded bytes, so they prove what the
        // device receives and not merely what was written to the file.
        EXPECT_NE (bytes.find (row.type), std::string::npos) << bytes;
        EXPECT_NE (bytes.find (std::string ("\n<") + row.element + " "), std::string::npos) << bytes;
        EXPECT_NE (bytes.find (std::string ("\n</") + row.element + ">"), std::string::npos) << bytes;
        EXPECT_EQ (paneldevicetest::xmllint (data, size), 0) << row.row;
        // The hash must be the MD5 sum of exactly the bytes sent, recomputed here from the data
        // and size in the command.
        EXPECT_EQ (hash.toStdString(), md5sumOf (data, size)) << row.row;

        // No compile since: the records are gone.
        const auto again = push (*device);
        EXPECT_FALSE (again.result);
        EXPECT_EQ (again.errors, withName (68, device->XgetName()));
        // The count is still one, so the refused push did not reach the proxy.
        EXPECT_EQ (recorder.commands.size(), 1u);
    }
}

TEST_F (KanduConsoleTest, TheSiteManagerPushUploadsNothing)
{
    addPanel<XHalvorinSMPhysicalDevice, morixtest::fakes::FakeHalvorinSMDeviceProxy> (rackId, "Site");
    auto& recorder = lastRecorder();
    auto* device = console (siteConsole, "Site");
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    ASSERT_TRUE (device->XmapPhysicalDevice (rackId));
    // No compile has run, so there are no records to send. The text is the same one the other
    // kinds give in that state.
    const auto p = push (*device);
    EXPECT_FALSE (p.result);
    EXPECT_EQ (p.errors, withName (68, "Site"));
    // The refusal comes before anything is handed to the proxy.
    EXPECT_TRUE (recorder.commands.empty());
}

TEST_F (KanduConsoleTest, TheDSPPushUploadsTheRecordsAndReleasesThem)
{
    proxy = halvorinNetwork (rackId, true);
    auto& recorder = lastRecorder();
    auto* device = console (dspConsole, "Desk");
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    ASSERT_TRUE (device->XmapPhysicalDevice (rackId));
    // Only the result is needed here, but the call also leaves the records that the push takes.
    ASSERT_TRUE (compile (*device).result);
    const auto p = push (*device);
    EXPECT_TRUE (p.result) << p.errors;
    // The records are released on success, so a second push needs a new compile and is refused
    // with text 68 below.
    EXPECT_TRUE (hasNoRecords (*device));
    ASSERT_EQ (recorder.commands.size(), 1u);
    EXPECT_EQ (recorder.commands[0].command, 13);

    const auto again = push (*device);
    EXPECT_FALSE (again.result);
    EXPECT_EQ (again.errors, withName (68, "Desk"));
}

TEST_F (KanduConsoleTest, TouchAndPCConsolesCollectThePicturesOfTheirPages)
{
    // Unlike the family's own PC panel device, a PC console gathers its
    // pages' pictures into the image record as a touch console does.
    juce::uint64 id = rackId;
    // The id is raised before use, so the touch console gets 43 and the PC console 44, each with a
    // panel of the fitting class.
    for (const int row : { (int) touchConsole, (int) pcConsole })
    {
        ++id;
        if (row == touchConsole)
            addPanel<XHalvorinTouchPhysicalDevice, FakeHalvorinTouchDeviceProxy> (id, "Wall");
        else
            addPanel<XHalvorinPCPhysicalDevice, FakeHalvorinPCDeviceProxy> (id, "Wall");
        auto* device = console (row, "Lobby");
        auto* page = dynamic_cast<XControlPanelContainer*> (device->XcreateDefaultChild());
        ASSERT_NE (page, nullptr) << row;
        // Declared with the common base class because the list in the loop below needs both
        // pointers to have one type.
        XControlPanelContainer* second = nullptr;
        if (row == touchConsole)
            second = morixtest::fakes::addPage<XControlPanelTouchContainer> (*device, "Page 2");
        else
            second = morixtest::fakes::addPage<XControlPanelPCContainer> (*device, "Page 2");
        // One button goes on each page, so pictures taken from the first page alone would give
        // half the expected number.
        for (auto* onPage : { page, second })
        {
            auto* button = new XControlButtonComponent();
            button->XobjectInitialize();
            onPage->XaddChild (button);
        }
        ASSERT_TRUE (device->XmapPhysicalDevice (id));

        const auto c = compile (*device);
        ASSERT_TRUE (c.result) << row << " " << c.errors;
        ASSERT_NE (device->XgetImageRecord(), nullptr) << row;
        EXPECT_EQ (device->XgetImageRecord()->XgetDeviceID(), id);
        // Two pages with one button each and two pictures for a button make 4.
        EXPECT_EQ (device->XgetImageRecord()->XgetNumImages(), 4) << row << ": two pictures of each page's button";
    }
}

TEST_F (KanduConsoleTest, AfterASaveOnlyTheTouchPCAndControllerKindsMapTheirControlsAgain)
{
    // Each row brings its own way to get a page. The DSP and plain consoles are given a touch page
    // they would not normally have, so that a control left alone is due to the console's kind and
    // not to the lack of a page.
    const struct
    {
        int row;
        std::function<XBaseContainer* (XKanduConsoleDevice&)> page;
        bool mapped;
    } rows[] = {
        { touchConsole, [] (auto& d) { return dynamic_cast<XBaseContainer*> (d.XcreateDefaultChild()); }, true },
        { pcConsole, [] (auto& d) { return dynamic_cast<XBaseContainer*> (d.XcreateDefaultChild()); }, true },
        { controllerConsole, [] (auto& d) { return dynamic_cast<XBaseContainer*> (d.XcreateDefaultChild()); }, true },
        { miniConsole, [] (auto& d) { return morixtest::fakes::addPage<XControlPanelMiniContainer> (d, "Mini"); }, false },
        { dspConsole, [] (auto& d) { return morixtest::fakes::addPage<XControlPanelTouchContainer> (d, "Stray"); }, false },
        { plainConsole, [] (auto& d) { return morixtest::fakes::addPage<XControlPanelTouchContainer> (d, "Stray"); }, false },
    };
    for (const auto& row : rows)
    {
        auto* device = console (row.row);
        auto* page = row.page (*device);
        ASSERT_NE (page, nullptr) << row.row;
        auto* control = morixtest::fakes::addControl (*page);
        // The first table pairs device 8 with the physical id 80, and the control must receive it
        // unchanged.
        device->XafterProjectSave ({ { 8, 80 } }, {}, {}, {});
        // The expected list has one element, so a control that was mapped twice would fail too.
        if (row.mapped)
            EXPECT_EQ (control->mappedWith, (std::vector<std::map<int, juce::int64>> { { { 8, 80 } } })) << row.row;
        else
            EXPECT_TRUE (control->mappedWith.empty()) << row.row;
    }
}

TEST_F (KanduConsoleTest, TheDesignCheckRebuildsTheSchematicsOfAnOnlineDSPConsoleUntilOneRefuses)
{
    // A schematic that notes the ids it rebuilt for and answers as told.
    struct Rebuilding : morixtest::fakes::FakeSchematic
    {
        explicit Rebuilding (bool a) : answer (a) {}
        // The id is noted before the answer is given, so a schematic that refuses still shows that
        // it was asked.
        bool XrebuildCurrentValueLists (juce::uint64 deviceId) override
        {
            rebuilt.push_back (deviceId);
            return answer;
        }
        bool answer;
        std::vector<juce::uint64> rebuilt;
    };
    // The device takes the schematics as children, and the plain pointers are returned so that the
    // test can read what they noted.
    const auto addSchematics = [] (XKanduConsoleDevice& device, std::initializer_list<bool> answers)
    {
        std::vector<Rebuilding*> added;
        for (const bool answer : answers)
        {
            auto* schematic = new Rebuilding (answer);
            schematic->XobjectInitialize();
            device.XaddChild (schematic);
            added.push_back (schematic);
        }
        return added;
    };

    // The second argument is the online flag. The console starts offline and is switched online
    // below.
    proxy = halvorinNetwork (rackId, false);
    auto* desk = console (dspConsole, "Desk");
    ASSERT_TRUE (desk->XmapPhysicalDevice (rackId));
    // The refusal sits in the middle: the first shows that the walk goes on after a true, the
    // third that it ends at a false.
    const auto schematics = addSchematics (*desk, { true, false, true });
    auto* wall = console (touchConsole, "Wall");
    ASSERT_TRUE (wall->XmapPhysicalDevice (rackId));
    // This one would refuse if asked, so the true expected from the touch console proves that it
    // was not. The unmapped console gets the same treatment.
    const auto wallSchematics = addSchematics (*wall, { false });
    auto* unmapped = console (dspConsole, "Spare");
    const auto unmappedSchematics = addSchematics (*unmapped, { false });

    int code = -7;
    juce::String message;
    // Offline: nothing is rebuilt.
    EXPECT_TRUE (desk->XcheckDeviceDesign (code, message));
    EXPECT_TRUE (schematics[0]->rebuilt.empty());

    proxy->XsetOnlineFlag (true);
    EXPECT_FALSE (desk->XcheckDeviceDesign (code, message));
    EXPECT_EQ (schematics[0]->rebuilt, std::vector<juce::uint64> { rackId });
    EXPECT_EQ (schematics[1]->rebuilt, std::vector<juce::uint64> { rackId });
    EXPECT_TRUE (schematics[2]->rebuilt.empty()) << "the walk stops at the refusal";
    // The refusal is told by the return value alone: code and message keep what the caller put in.
    EXPECT_EQ (code, -7);
    EXPECT_EQ (message, "");

    // Not a DSP console, or not mapped: true, nothing asked.
    EXPECT_TRUE (wall->XcheckDeviceDesign (code, message));
    EXPECT_TRUE (wallSchematics[0]->rebuilt.empty());
    EXPECT_TRUE (unmapped->XcheckDeviceDesign (code, message));
    EXPECT_TRUE (unmappedSchematics[0]->rebuilt.empty());
}

TEST_F (KanduConsoleTest, AControllerConsolePushesToAVistapWithAnEmptyDriverText)
{
    // A controller console accepts a Vistap as well as the Dorvan device used in the upload test,
    // and both get command 19.
    auto* physical = addPanel<XVistapPhysicalDevice, FakeVistapDeviceProxy> (rackId, "Vistap");
    auto& recorder = lastRecorder();
    auto* device = console (controllerConsole, "Hall");
    auto* page = dynamic_cast<XBaseContainer*> (device->XcreateDefaultChild());
    ASSERT_NE (page, nullptr);
    // Controls of a Lua driver on the page: the console still names none.
    morixtest::fakes::addControl (*page)->bindGeneric (4, 4000002, 3);
    ASSERT_TRUE (device->XmapPhysicalDevice (rackId));
    ASSERT_TRUE (compile (*device).result);

    const auto p = push (*device);
    EXPECT_TRUE (p.result) << p.errors;
    // The pushed list holds the physical device, which is what the caller can go on to watch.
    EXPECT_EQ (p.devices, (juce::Array<XProjectPhysicalDeviceInterface*> { physical }));
    ASSERT_EQ (recorder.commands.size(), 1u);
    const auto& command = recorder.commands[0];
    EXPECT_EQ (command.command, 19);
    ASSERT_EQ (command.arguments.size(), 3u);
    ASSERT_NE (command.object<XHalvorinPanelConfig>(), nullptr);
    // The type is checked apart from the text, because an empty var would also give an empty
    // string.
    EXPECT_TRUE (command.arguments[1].isString());
    EXPECT_EQ (command.arguments[1].toString(), "");
    // The last argument is the console's own name, not that of the physical device.
    EXPECT_EQ (command.arguments[2].toString(), "Hall");
}

// --- the DSP device interface of the other kinds, import and limits ----------------------------------------

TEST_F (KanduConsoleTest, AConsoleOfAnotherKindAnswersTheDefaultsOfTheInterface)
{
    auto* device = console (touchConsole);
    device->XcreateDefaultChild();
    auto* schematic = dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr));
    ASSERT_NE (schematic, nullptr);
    // A schematic is added on purpose. The default answers below are thereby due to the console's
    // kind and not to there being nothing to ask.
    device->XaddChild (schematic);

    // The values are chosen so that a call that wrote 0 or an empty text into them would show. The
    // range query must leave all five alone.
    double maximum = 1.5, minimum = -1.5;
    int rawMaximum = 7, rawMinimum = -7;
    juce::String unit = "u", errorText;
    juce::Array<XProjectThirdPartyControlEntry> entries;
    juce::Array<XDSP3rdPartyEntry*> rawEntries;
    juce::Array<XModulePresetValue*> values;
    int total = 5;
    const auto target = morixtest::testHome().getChildFile ("export.xml");
    EXPECT_FALSE (device->XexportSchematic (target));
    EXPECT_FALSE (target.exists());
    // The export wrote no file, so the path does not exist. The text is the general one about
    // loading, not the one about the DSP type.
    EXPECT_FALSE (device->XimportSchematic (target, errorText));
    EXPECT_EQ (errorText, "Error loading design from file. Please retry.");
    EXPECT_EQ (device->XgetModuleName (1), "");
    EXPECT_EQ (device->XgetModuleParameterName (1, 0), "");
    device->XgetModuleParameterRange (1, 0, maximum, minimum, rawMaximum, rawMinimum, unit);
    EXPECT_EQ (std::make_tuple (maximum, minimum, rawMaximum, rawMinimum, unit), std::make_tuple (1.5, -1.5, 7, -7, juce::String ("u")));
    // Recall, copy and remove answer true although nothing happens, so a walk over mixed devices
    // is not stopped by a console without a DSP.
    EXPECT_TRUE (device->XrecallPreset (false, 1));
    EXPECT_TRUE (device->XcopyPreset (1, 2));
    EXPECT_TRUE (device->XremovePreset (1));
    EXPECT_FALSE (device->XhasPreset (1));
    EXPECT_FALSE (device->XhasThirdPartyControls());
    EXPECT_FALSE (device->XsetCurrentValueToPreset (1));
    // False means that the name cannot be used on this console, not that another control already
    // has it.
    EXPECT_FALSE (device->XisThirdPartyNameFree ("Any"));
    EXPECT_FALSE (device->XaddThirdPartyControl (1, 1, "Any"));
    EXPECT_FALSE (device->XremoveThirdPartyControl (1, 1));
    device->XcountThirdPartyControls (total);
    // The count is added to the caller's total, so a console that has none must leave the 5 as it
    // is.
    EXPECT_EQ (total, 5);
    device->XrebuildThirdPartyNames();
    device->XcollectThirdPartyControls (entries);
    device->XcollectThirdPartyEntries (rawEntries);
    device->XcollectPresetParameters (values, 1);
    // The collecting calls append to the caller's lists, and here they add nothing.
    EXPECT_TRUE (entries.isEmpty() && rawEntries.isEmpty() && values.isEmpty());
    EXPECT_EQ (device->XgetThirdPartyControlCount(), 0);

    // The routing of the modules' requests and the IO labels.
    EXPECT_FALSE (device->XrelayDeviceQuery (0, "Any"));
    EXPECT_EQ (device->XrelayDeviceLookup (0), 0);
    EXPECT_FALSE (device->XrelayDeviceCommand (1, 0, 1, "Any"));
    EXPECT_FALSE (device->XrelayDeviceSetting (1, 0, 1));
    XIO point;
    EXPECT_FALSE (device->XsetPointLabelFromModule (&point, false, "L"));
    EXPECT_FALSE (device->XsetModulePointLabelFromDevice (&point, "L"));
    auto* dsp = console (dspConsole);
    ASSERT_NE (dsp->XcreateDefaultChild(), nullptr);
    // The same request succeeds on a DSP console, whose output point comes from its schematic. The
    // refusals above therefore depend on the kind of console.
    EXPECT_TRUE (dsp->XsetModulePointLabelFromDevice (dsp->XgetOutputPoint (0), "L"));
}

TEST_F (KanduConsoleTest, ImportTakesOnlySchematicsOfTheOlderDSPType)
{
    auto* device = console (dspConsole);
    auto* original = device->XcreateDefaultChild();
    ASSERT_NE (original, nullptr);
    const auto file = morixtest::testHome().getChildFile ("design.xml");
    // The wrong type comes first, while the original schematic is still in place to be compared
    // with. After the accepted import it has been replaced.
    for (const int dspType : { 1, 0 })
    {
        // The search text reaches into the next attribute, so just this one place is changed. For
        // type 0 the replacement equals what was there and the template stays as it is.
        ASSERT_TRUE (file.replaceWithText (juce::String (consoleTemplate).replace ("DSP_TYPE=\"0\" NUM_DSP_CORE",
                                                                                  "DSP_TYPE=\"" + juce::String (dspType) + "\" NUM_DSP_CORE")));
        juce::String errorText = "before";
        const bool imported = device->XimportSchematic (file, errorText);
        EXPECT_EQ (imported, dspType == 0);
        if (dspType != 0)
        {
            // The earlier text is gone, so the import sets its message and does not append to it.
            EXPECT_EQ (errorText, XgetMessageText (261));
            // A refused file must not cost the user the present design: the list still holds the
            // very same object.
            EXPECT_EQ (device->XgetChildren(), juce::Array<XBaseObject*> { original });
        }
        else
        {
            // The new schematic takes the place of the old one and is not added beside it.
            EXPECT_EQ (device->XgetNumChildren(), 1);
            EXPECT_NE (device->XgetChildren().getFirst(), original);
        }
    }
}

TEST_F (KanduConsoleTest, LimitsGoOnlyToALastChildThatIsASchematic)
{
    auto* device = console (dspConsole);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    auto* schematic = dynamic_cast<XSchematicContainer*> (device->XgetChildren().getFirst());
    ASSERT_NE (schematic, nullptr);
    const auto limitsOf = [] (XSchematicContainer& s) { return s.XgetMIPSLimit(); };
    // This console has the schematic as its sole child, which is also the last one, so the limit
    // arrives.
    EXPECT_EQ (limitsOf (*schematic), 586000u);

    auto* other = console (dspConsole);
    auto* second = dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr));
    other->XaddChild (second);
    // The page is added after the schematic and becomes the last child. The position decides about
    // the limits, so this alone keeps them from the schematic.
    morixtest::fakes::addPage<XControlPanelTouchContainer> (*other, "Stray");
    // Called by hand because the schematic was added directly and not through XcreateDefaultChild.
    other->XapplyDefinitionToSchematic();
    EXPECT_EQ (limitsOf (*second), 0u);
    int dspType = -1, rate = -1, cores = -1;
    second->XgetSchematicInfo (dspType, rate, cores);
    EXPECT_EQ (cores, 1);   // the other set-up steps still reach it
}

// --- the embedded templates --------------------------------------------------------------------------

TEST_F (ModuleDeviceTest, EveryDSPRowOfTheLegacyLibraryGetsItsSchematic)
{
    // The test uses the base fixture, without the served template, so the schematics are made from
    // the embedded resources.
    int placed = 0;
    std::set<juce::String> templates;
    // The range holds 239 ids, both ends included. Those that give no console, or one that is not
    // a DSP console, are passed over.
    for (int id = 200000; id <= 200238; ++id)
    {
        // Owned here and deleted at the end of each round. The project is handed in for the
        // creation, but the device is not added to it.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, project.get()));
        auto* device = dynamic_cast<XKanduConsoleDevice*> (object.get());
        if (device == nullptr || ! device->XisDSPConsole())
            continue;
        ++placed;
        // Several rows can name the same template, and the set keeps each name once for the check
        // of the files below.
        templates.insert (device->XgetHalvorinDefinition()->XgetChild());
        // Cleared for each id, so a logged line is blamed on the row that caused it.
        log.clear();
        auto* schematic = dynamic_cast<XSchematicContainer*> (device->XcreateDefaultChild());
        ASSERT_NE (schematic, nullptr) << id;
        EXPECT_TRUE (log.levelAndTextLines (true).empty()) << id;
        int dspType = -1, rate = -1, cores = -1;
        schematic->XgetSchematicInfo (dspType, rate, cores);
        EXPECT_EQ (dspType, 0) << id;
        EXPECT_EQ (cores, 1) << id;
        // The components 1, 2 and 3 must be found in each template, so a newly added one needs
        // them too.
        for (int systemId : { 1, 2, 3 })
            EXPECT_NE (schematic->XgetChildByCompID ((juce::uint16) systemId), nullptr) << id << " " << systemId;
    }
    // The count guards against a loop that passes because it skipped rows. It has to be raised
    // when a DSP row is added to the range.
    EXPECT_EQ (placed, 163);
    for (const auto& name : templates)
    {
        // Resources are stored with an underscore for the dot, so a name that ends in .xml is
        // looked up with _xml.
        const auto data = XResources::XgetResourceData (name.replace (".", "_"));
        // An ASSERT, because xmllint on an empty block would say nothing about the template.
        ASSERT_GT (data.getSize(), 0u) << name;
        EXPECT_EQ (paneldevicetest::xmllint (data.getData(), data.getSize()), 0) << name;
    }
}

} // namespace kanduconsoledevicetest
