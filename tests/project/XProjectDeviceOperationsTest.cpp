// The operations the project runs over all its devices: the compile with
// the upload and archive decisions, the checks before going online, the
// push, the online preparation, presets over the DSP devices, the lookups by
// device component id and the 3rd-party entries of the DSP devices.
#include "ProjectFixture.h"
#include "devices/XDorvanControlPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "model/XBOMData.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDorvanDeviceID.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "support/TestMessageLoop.h"
#include "support/fakes/FakeExportProject.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>
#include <unistd.h>

using namespace projecttest;
using morixtest::fakes::FakeDeviceOperations;
using morixtest::fakes::FakeNetworkDevice;
using morixtest::fakes::FakeOlderDSPDevice;
using morixtest::fakes::FakeSchematic;

namespace
{
    // Picks the entries of one operation, such as "compile" or "push", out of the journal that the
    // fake devices share. The order is kept, so the result shows the order in which the project
    // called them.
    std::vector<juce::String> journalWith (const char* prefix)
    {
        std::vector<juce::String> lines;
        for (const auto& line : FakeDeviceOperations::journal)
            if (line.startsWith (prefix))
                lines.push_back (line);
        return lines;
    }

    // A touch-panel controller on the network, held by the device manager
    // while the object lives; the manager goes with it.
    struct NetworkController
    {
        // Builds the chain from the inside out: the record carries id and name, the proxy is made
        // on the record, and the physical device on the proxy. A device can be mapped by this id
        // only once the manager knows it, so a test creates this object before it calls
        // XmapPhysicalDevice.
        NetworkController (juce::uint64 id, const juce::String& name)
        {
            auto* record = new XDorvanDeviceID();
            record->XsetDeviceID (id);
            record->XsetName (name);
            proxy = std::make_unique<morixtest::fakes::FakeDorvanControlDeviceProxy> (record);
            EXPECT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (id, new XDorvanControlPhysicalDevice (proxy.get())));
        }
        // The order is deliberate: members are destroyed after this body, so the proxy still
        // exists while the manager goes and while the message loop runs for 10 ms to deliver what
        // is pending.
        ~NetworkController()
        {
            XPhysicalDeviceManager::deleteInstance();
            morixtest::runMessageLoopFor (10);
        }
        // Owned here; the physical device was given only the raw pointer.
        std::unique_ptr<XDeviceProxy> proxy;
    };

    class ProjectDeviceOperationsTest : public ProjectFixture
    {
    protected:
        // The journal is static and outlives a test, so entries of an earlier test would otherwise
        // show up in this one.
        void SetUp() override
        {
            ProjectFixture::SetUp();
            FakeDeviceOperations::journal.clear();
        }

        // Sets up the three things the online checks and the online preparation look for: the
        // config map flag, a mapped physical device and its online state. The device is returned
        // so that a case can switch one of them off again.
        FakeDanteDevice* addConfigured (const juce::String& name, FakeNetworkDevice& net, bool online = true)
        {
            auto* device = addDevice<FakeDanteDevice> (900001, name);
            device->configMap = true;
            device->mapTo (net.physical.get());
            net.setOnline (online);
            return device;
        }

        // Appends the schematic to the device's children. The order of the calls is therefore the
        // child order, which matters for the lookups that look at the first child only.
        FakeSchematic* addSchematic (XBaseContainer& device)
        {
            auto* schematic = new FakeSchematic();
            schematic->XobjectInitialize();
            device.XaddChild (schematic);
            return schematic;
        }

        // Compiles the schedules of the project that is current at the time of the call and
        // returns only their hash. Call it after the project was replaced, or the hash belongs to
        // the wrong one.
        juce::String schedulerHash()
        {
            juce::String hash, messages;
            int code = 0;
            project->XgetScheduleContainer()->XcompileScheduler (hash, code, messages);
            return hash;
        }


        // Held as a member, it lives as long as the test object, so it is in place before a test
        // body adds its first FakeOlderDSPDevice.
        ScopedClassRegistration olderDSPDevices
            = ScopedClassRegistration::withCreator<FakeOlderDSPDevice, XPhysicalDevice> (XClassKey::XHalvorinDSPDevice);
    };
}

// --- compile ------------------------------------------------------------------------------------------

TEST_F (ProjectDeviceOperationsTest, compile_takes_control_devices_first_and_fills_one_element_per_device)
{
    // The DSP device is added first and the controller last, so the controller's place at index 0
    // of the outputs can only come from the compile order and not from the child order.
    auto* dsp = addDevice<FakeDorvanDSPDevice> (701008, "Main");
    dsp->status = 1;
    dsp->targetName = "rack";
    dsp->onlineFlag = true;
    auto* generic = addDevice<FakeDanteDevice> (900004, "Projector");
    generic->status = 3;
    // With this flag off and status 3, the device still gets its element in every list, but with
    // empty name and target name, although it is called "Projector".
    generic->targetFlag = false;
    // The real controller, mapped to a controller on the network: compiled first.
    NetworkController unit (0x5150ull, "panel unit");
    auto* control = addDevice<XDorvanControlDevice> (701003, "Panel");
    ASSERT_TRUE (control->XmapPhysicalDevice (0x5150ull));

    XProjectContainer::XCompileOutputs out;
    juce::String archiveMessage, messages;
    bool archiveFlag = true;
    int code = 0;
    ASSERT_TRUE (project->XcompileProjectDevices (out, archiveMessage, archiveFlag, messages, code));

    // Only the fakes write to the journal, so the real controller is missing here; its place shows
    // in out.devices below.
    EXPECT_EQ (journalWith ("compile"), (std::vector<juce::String> { "compile Main", "compile Projector" }));
    // The output lists run in parallel: index i in each of them speaks of the same device. A list
    // that skipped a device would shift all later values to the wrong one.
    ASSERT_EQ (out.devices.size(), 3);
    // The cast goes through XCardConnectivityComponent to name the path to the XBaseObject base,
    // so that the pointer compared is the one the list holds.
    EXPECT_EQ (out.devices[0], static_cast<XBaseObject*> (static_cast<XCardConnectivityComponent*> (control)));
    EXPECT_EQ (out.devices[1], static_cast<XBaseObject*> (dsp));
    EXPECT_EQ (out.devices[2], generic);
    EXPECT_EQ (out.names, juce::StringArray ({ "Panel", "Main", "" }));
    EXPECT_EQ (out.targetNames, juce::StringArray ({ "panel unit", "rack", "" }));
    EXPECT_EQ (out.targetFlags, juce::Array<bool> ({ true, true, false }));
    EXPECT_EQ (out.targetBytes, juce::Array<juce::uint8> ({ 1, 1, 0 }));
    EXPECT_EQ (out.onlineFlags, juce::Array<bool> ({ false, true, false }));
    EXPECT_EQ (out.statusCodes, juce::Array<int> ({ 0, 1, 3 }));
    // In this run the devices with status 0 and 3 are marked for upload and the one with status 1
    // is not. The upload test further down builds on that by starting from status 1.
    EXPECT_EQ (out.uploadFlags, juce::Array<bool> ({ true, false, true }));
    // Never saved: the archive check says so and passes, but no archive is
    // made for this project, so no device is told to take one (an archive
    // left in the data folder by another project must not reach it).
    ASSERT_TRUE (dsp->XgetOptionFlagB());
    EXPECT_EQ (out.archiveFlags, juce::Array<bool> ({ false, false, false }));
    EXPECT_TRUE (archiveFlag);
    EXPECT_EQ (archiveMessage, XgetMessageText (459));

    // Every device saw the same maps, the control logic compiled into the data folder.
    ASSERT_EQ (generic->compiledWith.size(), 1u);
    // The count includes the controller, so a device is compiled with the targets of the whole
    // project and not only with those compiled before it.
    EXPECT_EQ (generic->compiledWith[0].deviceTargets.size(), 3u);
    const auto controlFile = morixtest::testHome().getChildFile ("ProjectControlSchematic.xml");
    const auto controlText = controlFile.loadFileAsString();
    EXPECT_TRUE (controlText.startsWith ("<?xml")) << controlText;
    EXPECT_TRUE (controlText.contains ("\n<CTL_SCHEMATIC")) << controlText;
}

// The stages run in the order devices, schedules, control logic, control-logic file. Each case
// breaks one of them, and the journal, the number of outputs and the missing control file show
// that nothing after it was done.
TEST_F (ProjectDeviceOperationsTest, compile_stops_at_the_first_failure)
{
    const auto schedulerFile = morixtest::testHome().getChildFile ("systemScheduler.conf");
    const struct
    {
        const char* name;
        const char* failing;   // "device", "schedules", "logic"
        std::vector<juce::String> compiled;
        // Devices that reached the output lists. When "Main" fails this is 1: the controller was
        // compiled before it, while "Main" is in the journal but gets no element, and "Other" is
        // never reached.
        int outputs;
        // The two cases in which a file cannot be written return false with code 0 and no message,
        // so a caller must go by the result and not by the code.
        int code;
        const char* messages;
        bool logicWritten;
    } cases[] = {
        { "the second device fails", "device", { "compile Main" }, 1, 2, "\nMain: too many modules", false },
        { "the schedules cannot be written", "schedules", { "compile Main", "compile Other" }, 3, 0, "", false },
        { "the control logic fails", "logic", { "compile Main", "compile Other" }, 3, 2,
          "Internal Error. Code=CTL0002\n", false },
        { "the control logic cannot be written", "logic file", { "compile Main", "compile Other" }, 3, 0,
          "", false },
    };
    const auto controlFile = morixtest::testHome().getChildFile ("ProjectControlSchematic.xml");
    const auto controlTemp = morixtest::testHome().getChildFile ("temp_ControlSchematic.xml");
    for (const auto& c : cases)
    {
        // Each case starts from a fresh project and an empty journal, since settings such as
        // compilePasses or the logic loop would carry over.
        project = make<XProjectContainer> (130001);
        FakeDeviceOperations::journal.clear();
        // Lives for one round only, so the id 0x5150 is free again when the next round registers
        // it.
        NetworkController unit (0x5150ull, "panel unit");
        auto* dsp = addDevice<FakeDorvanDSPDevice> (701008, "Main");
        ASSERT_TRUE (addDevice<XDorvanControlDevice> (701003, "Panel")->XmapPhysicalDevice (0x5150ull)) << c.name;
        addDevice<FakeDanteDevice> (900001, "Other");
        const juce::String failing (c.failing);
        if (failing == "device")
        {
            // The device's own text reaches the caller unchanged, with its leading line break.
            dsp->compilePasses = false;
            dsp->compileMessage = "\nMain: too many modules";
        }
        if (failing == "schedules")
            schedulerFile.createDirectory();   // the file cannot be written
        if (failing == "logic")
            addLogicLoop (*project);
        // The control logic is written under a temporary name first, so a folder with that name
        // stops the write before the final file is touched.
        if (failing == "logic file")
            controlTemp.createDirectory();   // the temporary file cannot be made

        XProjectContainer::XCompileOutputs out;
        juce::String archiveMessage, messages;
        bool archiveFlag = false;
        int code = 0;
        EXPECT_FALSE (project->XcompileProjectDevices (out, archiveMessage, archiveFlag, messages, code)) << c.name;
        EXPECT_EQ (journalWith ("compile"), c.compiled) << c.name;
        EXPECT_EQ (out.devices.size(), c.outputs) << c.name;
        EXPECT_EQ (code, c.code) << c.name;
        EXPECT_EQ (messages, c.messages) << c.name;
        EXPECT_EQ (controlFile.existsAsFile(), c.logicWritten) << c.name;
        // The archive check comes after all these stages, so a compile that failed earlier leaves
        // its message empty.
        EXPECT_TRUE (archiveMessage.isEmpty()) << c.name;
        // A blocking folder left here would make the next case fail at the wrong stage, and a
        // control file left over would spoil the check that none was written.
        schedulerFile.deleteRecursively();
        controlTemp.deleteRecursively();
        controlFile.deleteFile();
    }
}

TEST_F (ProjectDeviceOperationsTest, upload_follows_the_roles_and_hashes_the_device_reports)
{
    // The control hash is the MD5 of the compiled control-logic file, the
    // same for every project below (no control logic).
    const auto controlHash = [&]
    {
        // The compile is run only for the file it leaves behind; its outputs and result are not
        // used.
        XProjectContainer::XCompileOutputs out;
        juce::String archiveMessage, messages;
        bool archiveFlag = false;
        int code = 0;
        project->XcompileProjectDevices (out, archiveMessage, archiveFlag, messages, code);
        return juce::MD5 (morixtest::testHome().getChildFile ("ProjectControlSchematic.xml")).toHexString();
    }();
    // An MD5 hash has 128 bits, which makes 32 hex digits.
    ASSERT_EQ (controlHash.length(), 32);
    enum Mapping { mainDSP, otherKind, unmapped };
    // A device needs an upload when a role differs between option and report in either direction,
    // or when a role it has is reported with another hash. "Control hash ignored without the role"
    // shows the limit: both controller flags are off, so the different hash does not count. The
    // last two cases have a role mismatch as well, but no mapped main-family device to compare
    // with, so the flag stays as it was.
    const struct
    {
        const char* name;
        Mapping mapping;
        bool schedulerOption, controllerOption;
        bool reportedScheduler, reportedController;
        bool sameSchedulerHash, sameControlHash;
        bool upload;
    } cases[] = {
        { "scheduler reported off", mainDSP, true, false, false, false, true, true, true },
        { "scheduler reported on without the option", mainDSP, false, false, true, false, true, true, true },
        { "scheduler with another hash", mainDSP, true, false, true, false, false, true, true },
        { "scheduler with the same hash", mainDSP, true, false, true, false, true, true, false },
        { "controller reported off", mainDSP, false, true, false, false, true, true, true },
        { "controller with another hash", mainDSP, false, true, false, true, true, false, true },
        { "both roles up to date", mainDSP, true, true, true, true, true, true, false },
        { "control hash ignored without the role", mainDSP, false, false, false, false, true, false, false },
        { "unmapped device keeps its flag", unmapped, true, false, false, false, true, true, false },
        { "physical device of another kind", otherKind, true, false, false, false, true, true, false },
    };
    for (const auto& c : cases)
    {
        project = make<XProjectContainer> (130001);
        // Made anew for each case, because the record it carries holds the reported roles and
        // hashes.
        FakeNetworkDevice net (0x10203040ull, "Rack", "MX", true);
        net.fakePhysical().mainFamilyDSP = c.mapping == mainDSP;
        auto* device = addDevice<FakeDorvanDSPDevice> (701008, "Main");
        // Status 1 starts with the upload flag off, so a true result can only come from the
        // comparison with the device's report.
        device->status = 1;
        if (c.mapping != unmapped)
            device->mapTo (net.physical.get());
        // Both options are set explicitly, because a project gives its first DSP device roles of
        // its own. Flag B stands for the scheduler column and flag A for the controller column.
        device->XsetOptionFlagB (c.schedulerOption);
        device->XsetOptionFlagA (c.controllerOption);
        auto* record = net.mainRecord();
        record->XsetScheduler (c.reportedScheduler);
        record->XsetController (c.reportedController);
        // The matching hash is computed from this very project; "ffff" and "eeee" only have to
        // differ from the real ones.
        record->XsetSchedulerHash (c.sameSchedulerHash ? schedulerHash() : juce::String ("ffff"));
        record->XsetControllerHash (c.sameControlHash ? controlHash : juce::String ("eeee"));

        XProjectContainer::XCompileOutputs out;
        juce::String archiveMessage, messages;
        bool archiveFlag = false;
        int code = 0;
        ASSERT_TRUE (project->XcompileProjectDevices (out, archiveMessage, archiveFlag, messages, code)) << c.name;
        ASSERT_EQ (out.uploadFlags.size(), 1) << c.name;
        EXPECT_EQ (out.uploadFlags[0], c.upload) << c.name;
        // The project goes before `net` leaves its scope, because its device is mapped to the
        // physical device that `net` holds.
        project.reset();
    }
}

// Two conditions meet here: the device must hold option flag B, and the project file must have
// passed the size check. A refused file does not fail the compile; it only turns the archive off
// and explains why.
TEST_F (ProjectDeviceOperationsTest, archive_goes_to_the_scheduler_device_only_when_the_file_may_be_packed)
{
    const auto target = morixtest::testHome().getChildFile ("Show.pjxml");
    const struct
    {
        const char* name;
        juce::int64 size;
        bool archive;
    } cases[] = {
        { "a small saved project", 2000, true },
        { "a project file past the limit", 52480001, false },
    };
    for (const auto& c : cases)
    {
        project = make<XProjectContainer> (130001);
        auto* scheduler = addDevice<FakeDorvanDSPDevice> (701008, "Scheduler");
        auto* other = addDevice<FakeDorvanDSPDevice> (701008, "Other");
        // Guards the setup: the first DSP device added holds the flag and the second does not,
        // which is what makes the expected flags { archive, false }.
        ASSERT_TRUE (scheduler->XgetOptionFlagB() && ! other->XgetOptionFlagB());
        target.deleteFile();
        ASSERT_TRUE (target.create().wasOk());
        // Only the length of the file counts here, so an empty file is extended. 52480001 is one
        // byte past the limit.
        ASSERT_EQ (::truncate (target.getFullPathName().toRawUTF8(), (off_t) c.size), 0);
        project->XsetFilePath (target.getFullPathName());

        XProjectContainer::XCompileOutputs out;
        juce::String archiveMessage, messages;
        // Starts as the opposite of the expected value, so the test fails if the compile never
        // writes it.
        bool archiveFlag = ! c.archive;
        int code = 0;
        EXPECT_TRUE (project->XcompileProjectDevices (out, archiveMessage, archiveFlag, messages, code)) << c.name;
        EXPECT_EQ (archiveFlag, c.archive) << c.name;
        EXPECT_EQ (archiveMessage, c.archive ? XgetMessageText (463)
                                             : XgetMessageText (461) + juce::String (c.size) + XgetMessageText (462))
            << c.name;
        EXPECT_EQ (out.archiveFlags, juce::Array<bool> ({ c.archive, false })) << c.name;
        project.reset();
    }
    target.deleteFile();
}

// --- before going online ------------------------------------------------------------------------------

TEST_F (ProjectDeviceOperationsTest, checks_before_online_report_firmware_login_and_dante_rates)
{
    // The expected lines use the name of the network device, such as "A", and not the project's
    // name for it, which is "device A". Each line starts with a line break, so lines can simply be
    // joined.
    const auto firmware = [] (const char* name) { return "\n" + XgetMessageText (12) + name + XgetMessageText (228); };
    const auto login = [] (const char* name) { return "\n" + XgetMessageText (12) + name + XgetMessageText (229); };
    // One line per Dante device, with the rate as a plain number after the text: the name, text
    // 216, then 48000.
    const auto rateLine = [] (const char* name, int rate)
    { return "\n" + juce::String (name) + XgetMessageText (216) + juce::String (rate); };

    // The defaults describe a device that passes and is looked at: it is online and mapped, has no
    // password and no Dante. A case names only what departs from that.
    struct Device
    {
        const char* name;
        // 0 is a firmware mismatch; 1 and 2 both pass.
        int mode = 1;
        bool passwordProtected = false, loggedIn = false;
        bool dante = false;
        // 0 stands for a Dante device that reports no rate.
        juce::int64 rate = 0;
        bool online = true;
        bool configMap = true;
    };
    // Firmware and login faults give code 2, differing rates give code 1, and a 2 already set is
    // not lowered to 1. A rate of 0 never causes a mismatch: 48000, 0, 48000 passes without a
    // message. Once two real rates differ, as in 48000, 0, 96000, every Dante device is listed,
    // the one with 0 included.
    const struct
    {
        const char* name;
        std::vector<Device> devices;
        bool result;
        int code;
        juce::String messages;
    } cases[] = {
        { "all fine", { { "A" }, { "B", 2 } }, true, 0, {} },
        { "firmware mismatch", { { "A", 0 } }, false, 2, firmware ("A") },
        { "not logged in", { { "A", 1, true, false } }, false, 2, login ("A") },
        { "logged in", { { "A", 1, true, true } }, true, 0, {} },
        { "both at once", { { "A", 0, true, false } }, false, 2, firmware ("A") + login ("A") },
        { "two Dante rates differ",
          { { "D1", 2, false, false, true, 48000 }, { "D2", 2, false, false, true, 96000 } }, false, 1,
          "\n" + XgetMessageText (218) + rateLine ("D1", 48000) + rateLine ("D2", 96000) },
        { "a silent device between two rates that differ",
          { { "D1", 2, false, false, true, 48000 }, { "D0", 2, false, false, true, 0 }, { "D2", 2, false, false, true, 96000 } },
          false, 1, "\n" + XgetMessageText (218) + rateLine ("D1", 48000) + rateLine ("D0", 0) + rateLine ("D2", 96000) },
        { "a silent device between two equal rates",
          { { "D1", 2, false, false, true, 48000 }, { "D0", 2, false, false, true, 0 }, { "D2", 2, false, false, true, 48000 } },
          true, 0, {} },
        { "a rate mismatch keeps the error code of a firmware fault",
          { { "A", 0 }, { "D1", 2, false, false, true, 44100 }, { "D2", 2, false, false, true, 48000 } }, false, 2,
          firmware ("A") + "\n" + XgetMessageText (218) + rateLine ("D1", 44100) + rateLine ("D2", 48000) },
        { "mapped but offline devices are skipped", { { "A", 0, true, false, false, 0, false } }, true, 0, {} },
        { "devices not configured through a mapped id are skipped", { { "A", 0, true, false, false, 0, true, false } },
          true, 0, {} },
    };
    for (const auto& c : cases)
    {
        project = make<XProjectContainer> (130001);
        // Held by pointer, so the network devices keep their addresses while the vector grows; the
        // project's devices are already mapped to them.
        std::vector<std::unique_ptr<FakeNetworkDevice>> nets;
        for (const auto& d : c.devices)
        {
            // The size is read before the element is added, so the ids run 0x100, 0x101 and so on,
            // and stay unique within a case.
            nets.push_back (std::make_unique<FakeNetworkDevice> (0x100 + nets.size(), d.name));
            auto& net = *nets.back();
            net.fakePhysical().firmwareMode = d.mode;
            net.fakePhysical().dante = d.dante;
            net.fakePhysical().danteRate = d.rate;
            net.fakeProxy().passwordProtected = d.passwordProtected;
            net.fakeProxy().loggedIn = d.loggedIn;
            // addConfigured turns the flag on, so the case's own value has to be set after it.
            addConfigured (juce::String ("device ") + d.name, net, d.online)->configMap = d.configMap;
        }
        int code = 0;
        juce::String messages;
        EXPECT_EQ (project->XcheckDevicesBeforeOnline (code, messages), c.result) << c.name;
        EXPECT_EQ (code, c.code) << c.name;
        EXPECT_EQ (messages, c.messages) << c.name;
        // Releases the devices before `nets` destroys the physical devices they are mapped to.
        project.reset();
    }
    // The expected messages come from the same text lookup as the real ones, so two of the
    // wordings are checked here by themselves.
    EXPECT_TRUE (XgetMessageText (228).contains ("has detected a firmware mismatch"));
    EXPECT_TRUE (XgetMessageText (218).startsWith ("Dante System Sampling Rate not match"));
}

TEST_F (ProjectDeviceOperationsTest, compile_project_runs_the_checks_only_after_a_good_compile)
{
    FakeNetworkDevice net (0x77, "Old firmware");
    net.fakePhysical().firmwareMode = 0;
    auto* device = addConfigured ("Configured", net);

    // The result is false in both rounds: first because of the firmware check, then because of the
    // compile. Only the message tells which one it was, and the firmware text in the second round
    // would mean that the checks ran after a failed compile.
    for (bool compiles : { true, false })
    {
        device->compilePasses = compiles;
        XProjectContainer::XCompileOutputs out;
        juce::String archiveMessage, messages;
        bool archiveFlag = false;
        int code = 0;
        EXPECT_FALSE (project->XcompileProject (out, archiveMessage, archiveFlag, messages, code));
        EXPECT_EQ (messages.contains ("firmware mismatch"), compiles);
    }
}

// --- push and online ------------------------------------------------------------------------------

TEST_F (ProjectDeviceOperationsTest, push_sends_every_chosen_device_with_its_option_byte)
{
    auto* a = addDevice<FakeDanteDevice> (900001, "A");
    auto* b = addDevice<FakeDanteDevice> (900001, "B");
    auto* c = addDevice<FakeDanteDevice> (900001, "C");
    auto* d = addDevice<FakeDanteDevice> (900001, "D");
    // The real controller; its page addresses the DSP device 0x71.
    auto* control = addDevice<XDorvanControlDevice> (701003, "Panel");
    // Gives the controller something to address, so that its push preparation has a DSP id to
    // gather. This must be done before the push.
    auto* page = morixtest::fakes::addPage<XDorvanControlPanelContainer> (*control, "Page");
    morixtest::fakes::addControl (*page)->bindOwnDSP ({ 0x71 });
    b->pushPasses = false;

    // The lists are parallel by index. A, B and C are pushed: A and B have both flags set, while C
    // is not selected but has status 3. The null entry at the end has both flags set and must be
    // passed over.
    const juce::Array<XBaseObject*> devices { static_cast<XCardConnectivityComponent*> (control), a, b, c, d, nullptr };
    const juce::Array<bool> selected { false, true, true, false, true, true };
    const juce::Array<bool> second { true, true, true, true, false, true };
    const juce::Array<int> status { 0, 0, 1, 3, 0, 0 };
    // Shorter than the device list on purpose: index 1 gives A the 7 and index 2 gives B the 8,
    // while C at index 3 lies past the end and gets 0.
    const juce::Array<juce::uint8> options { 9, 7, 8 };

    // The 5 and the 42 are handed on unchanged and show up as the last two numbers of each journal
    // line. One refused push makes the whole result false.
    EXPECT_FALSE (project->XpackProjectForDevice (nullptr, devices, selected, second, status, options, 5, 42));
    // Panel not selected, D without its second flag; C by its control IP
    // status; B failed and C was still pushed; C is past the option list.
    EXPECT_EQ (journalWith ("push"), (std::vector<juce::String> { "push A 7 5 42", "push B 8 5 42", "push C 0 5 42" }));
    // The controller gathered the hashes of what its panels address (no DSP device is mapped to it).
    EXPECT_EQ (control->XgetDSPDeviceIDs(), (juce::Array<juce::uint64> { 0x71 }));
    // One empty text and not an empty list: the hashes stay parallel to the device ids, so an
    // address without a mapped device still takes its place.
    EXPECT_EQ (control->XgetDSPHashes(), juce::StringArray (""));
    // Device A is no controller, so nothing is gathered for it even though it is pushed.
    EXPECT_TRUE (a->collectedTargets.empty());

    // With B repaired the result turns true, which shows that the devices passed over, the null
    // entry included, are not counted as failures.
    b->pushPasses = true;
    FakeDeviceOperations::journal.clear();
    EXPECT_TRUE (project->XpackProjectForDevice (nullptr, devices, selected, second, status, options, 0, 0));
    EXPECT_EQ (journalWith ("push").size(), 3u);
}

// Covers both effects of the preparation: each device that is mapped and online is prepared, and
// the control-logic values are brought in line with what the controller holds.
TEST_F (ProjectDeviceOperationsTest, online_preparation_runs_every_device_in_use)
{
    FakeNetworkDevice first (0x1, "first", "MX", true), second (0x2, "second"), offline (0x3, "offline");
    auto* controller = addDevice<FakeDorvanDSPDevice> (701008, "Controller");
    controller->mapTo (first.physical.get());
    first.setOnline (true);
    // The block values are read from the device with this flag; as the first DSP device it gets
    // the flag without being told.
    ASSERT_TRUE (controller->XgetOptionFlagA());
    auto* failing = addConfigured ("Failing", second);
    // This device comes after the controller and fails, so the overall result is false while the
    // values from the controller must still be taken over.
    failing->preparePasses = false;
    failing->prepareMessage = "\nno values";
    addConfigured ("Offline", offline, false);
    // A control-logic block whose stored value differs from what the
    // controller holds (no value from it: the default).
    auto* gate = dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (800100, logic()));
    ASSERT_NE (gate, nullptr);
    // The points must exist before a value can be stored under one of their keys.
    gate->XreConstructIOPointsFromDefinition();
    logic()->XaddChild (gate);
    // The key packs three numbers into one int: 9 in the top byte, 255 in the next and 1 in the
    // low half, which gives 0x09FF0001.
    const int outState = (9 << 24) | (255 << 16) | 1;
    ASSERT_TRUE (gate->XsetCurrentValueByKey (outState, true));
    // Building the project has already marked it as modified. The mark is cleared so that the
    // check below sees only what the preparation does.
    project->XsetModifiedRecursive (false);

    int code = 0;
    juce::String messages;
    EXPECT_FALSE (project->XprepareDevicesOnline (code, messages));
    EXPECT_EQ (journalWith ("prepare"), (std::vector<juce::String> { "prepare Controller", "prepare Failing" }));
    EXPECT_EQ (messages, "\nno values");
    EXPECT_EQ (code, 2);
    juce::var value;
    // The stored true was replaced by the default false, and this change of a value is what marks
    // the project as modified.
    ASSERT_TRUE (gate->XgetCurrentValueByKey (outState, value));
    EXPECT_FALSE ((bool) value);
    EXPECT_TRUE (project->XisModified());

    // Nothing in use: nothing runs and the project stays unmodified.
    first.setOnline (false);
    second.setOnline (false);
    project->XsetModifiedRecursive (false);
    FakeDeviceOperations::journal.clear();
    ASSERT_TRUE (gate->XsetCurrentValueByKey (outState, true));
    // Cleared once more, because storing the value in the line above may have set the mark again.
    project->XsetModifiedRecursive (false);
    EXPECT_TRUE (project->XprepareDevicesOnline (code, messages));
    EXPECT_TRUE (journalWith ("prepare").empty());
    EXPECT_FALSE (project->XisModified());
    // Without a controller in use the stored value must survive; falling back to the default here
    // would lose the value kept in the project.
    ASSERT_TRUE (gate->XgetCurrentValueByKey (outState, value));
    EXPECT_TRUE ((bool) value);
    // Reading the controller's values looked for parameter proxies: the manager goes with the test.
    XDSPProxyManager::deleteInstance();
}

// --- presets ----------------------------------------------------------------------------------------

TEST_F (ProjectDeviceOperationsTest, recall_applies_offline_and_asks_the_devices_online)
{
    // A mapped DSP device whose proxy is null: it counts as present when recalling online, but
    // there is nothing to send a command through.
    morixtest::fakes::FakePhysicalDevice noProxy (nullptr);
    noProxy.mainFamilyDSP = true;
    FakeNetworkDevice rack (0x55, "rack");
    rack.fakePhysical().mainFamilyDSP = true;

    // Added first, so the later devices are reached only if the loop goes on after this one fails.
    auto* withoutProxy = addDevice<FakeDorvanDSPDevice> (701008, "Without proxy");
    withoutProxy->mapTo (&noProxy, 0x99);
    auto* older = addDevice<FakeOlderDSPDevice> (700001, "Older");
    auto* main = addDevice<FakeDorvanDSPDevice> (701008, "Main");
    main->mapTo (rack.physical.get());
    auto* notDSP = addDevice<XGenericDevice> (701006, "Generic");
    auto* olderSchematic = addSchematic (*older);
    auto* mainSchematic = addSchematic (*main);
    auto* genericSchematic = addSchematic (*notDSP);

    // Offline, the preset is applied to the schematics in the project and nothing is sent. The
    // generic device is left out because it is not a DSP device, and the missing proxy does not
    // matter.
    EXPECT_TRUE (project->XrecallPresetOnDevices (false, 4));
    EXPECT_EQ (olderSchematic->applied, std::vector<int> { 4 });
    EXPECT_EQ (mainSchematic->applied, std::vector<int> { 4 });
    EXPECT_TRUE (genericSchematic->applied.empty());
    EXPECT_TRUE (rack.fakeProxy().commands.empty());

    // Online: the device without a proxy fails, the others still recall.
    EXPECT_FALSE (project->XrecallPresetOnDevices (true, 6));
    // The two families take different paths online: the older device is asked directly, while the
    // main-family device gets command 21 with the preset number, queued on its proxy.
    EXPECT_EQ (older->onlineRecalls, std::vector<int> { 6 });
    ASSERT_EQ (rack.fakeProxy().commands.size(), 1u);
    EXPECT_EQ (rack.fakeProxy().commands[0].command, 21);
    ASSERT_EQ (rack.fakeProxy().commands[0].arguments.size(), 1u);
    EXPECT_EQ ((int) rack.fakeProxy().commands[0].arguments[0], 6);
    EXPECT_EQ (rack.fakeProxy().commands[0].mode, XBaseProxy::XMODE_QUEUE);
    // Still only the 4 from the offline call: online, the project does not apply the preset to its
    // own schematic.
    EXPECT_EQ (mainSchematic->applied, std::vector<int> { 4 });

    // A command the proxy does not queue is a failure too.
    // Unmapped, the same device has nothing to recall on.
    withoutProxy->XunmapPhysicalDevice();
    EXPECT_TRUE (project->XrecallPresetOnDevices (true, 7));
    // The queue's answer counts: a refused command makes the recall false, although the older
    // device has done its part.
    rack.fakeProxy().refuses = true;
    EXPECT_FALSE (project->XrecallPresetOnDevices (true, 8));
}

TEST_F (ProjectDeviceOperationsTest, remove_and_copy_mark_the_project_only_when_all_succeeded)
{
    // Every case runs over three devices of both DSP families, and the one that may refuse stands
    // in the middle, so the third shows whether the loop went on.
    const struct
    {
        const char* name;
        bool copy;
        bool secondFails;
        bool result;
    } cases[] = {
        { "remove everywhere", false, false, true },
        { "remove refused by one schematic", false, true, false },
        { "copy everywhere", true, false, true },
        { "copy refused by one schematic", true, true, false },
    };
    for (const auto& c : cases)
    {
        project = make<XProjectContainer> (130001);
        auto* first = addDevice<FakeDorvanDSPDevice> (701008, "First");
        auto* second = addDevice<FakeOlderDSPDevice> (700001, "Second");
        auto* third = addDevice<FakeDorvanDSPDevice> (701008, "Third");
        std::vector<FakeSchematic*> schematics { addSchematic (*first), addSchematic (*second), addSchematic (*third) };
        for (auto* s : schematics)
            s->presets = { 3 };
        schematics[1]->removePasses = schematics[1]->copyPasses = ! c.secondFails;
        // Adding devices and schematics marks the project, so the mark is cleared before the call
        // that is being tested.
        project->XsetModifiedRecursive (false);

        const bool result = c.copy ? project->XcopyPresetOnDevices (3, 9) : project->XremovePresetFromDevices (3);
        EXPECT_EQ (result, c.result) << c.name;
        // After a refusal the project stays unmarked, even though the other schematics have
        // carried out the change.
        EXPECT_EQ (project->XisModified(), c.result) << c.name;
        // The loop went on past the refusal.
        const std::set<int> expected = c.copy ? std::set<int> { 3, 9 } : std::set<int> {};
        // Slot 3 is gone after a removal; after a copy from 3 to 9 both slots are there.
        EXPECT_EQ (schematics[2]->presets, expected) << c.name;
        project.reset();
    }
}

TEST_F (ProjectDeviceOperationsTest, preset_names_are_added_for_slots_in_use)
{
    auto* main = addDevice<FakeDorvanDSPDevice> (701008, "Main");
    auto* older = addDevice<FakeOlderDSPDevice> (700001, "Older");
    auto* generic = addDevice<XGenericDevice> (701006, "Generic");
    // Slot 0 is in use on two devices and already has a name, slot 5 has none, and slot 7 is used
    // only by a device that does not count.
    addSchematic (*main)->presets = { 0 };
    addSchematic (*older)->presets = { 5, 0 };
    addSchematic (*generic)->presets = { 7 };   // not a DSP device
    auto* presets = project->XgetPresetContainer();
    // Stored before the fill, to show that a name given by the user is not replaced by a made-up
    // one.
    ASSERT_TRUE (presets->XaddProjectPresetData (0, "Morning", false));

    project->XfillDevicePresetNames();

    ASSERT_NE (presets->XgetPresetByID (5), nullptr);
    // Slots count from 0 and the made-up names from 1, so slot 5 becomes "Preset 6".
    EXPECT_EQ (presets->XgetPresetName (5), "Preset 6");
    EXPECT_EQ (presets->XgetPresetName (0), "Morning");
    EXPECT_EQ (presets->XgetPresetByID (7), nullptr);
    // Two entries, for slots 0 and 5: a slot used by several devices is added once.
    EXPECT_EQ (presets->XgetChildren().size(), 2);
}

// --- lookups and 3rd-party entries --------------------------------------------------------------------

TEST_F (ProjectDeviceOperationsTest, lookups_answer_from_the_first_schematic_of_a_dsp_device)
{
    auto* older = addDevice<FakeOlderDSPDevice> (700001, "Older");
    auto* main = addDevice<FakeDorvanDSPDevice> (701008, "Main");
    auto* console = addDevice<XKanduConsoleDevice> (200001, "Console");
    auto* siteConsole = addDevice<XKanduConsoleDevice> (200005, "Site console");
    auto* bare = addDevice<FakeOlderDSPDevice> (700001, "No children");
    auto* moduleFirst = addDevice<FakeOlderDSPDevice> (700001, "Module first");
    // The list type is written out because the four pointers have different classes and are
    // handled through their common base.
    for (XBaseContainer* device : std::initializer_list<XBaseContainer*> { older, main, console, siteConsole })
    {
        auto* schematic = addSchematic (*device);
        schematic->addModule (7, "EQ 1");
        schematic->parameterNames[{ 7, 2 }] = "Gain";
        // The order is maximum, minimum, raw maximum, raw minimum, unit. All values differ from
        // each other, so swapped outputs would be noticed.
        schematic->parameterRanges[{ 7, 2 }] = { 12.0, -80.0, 120, -800, "dB" };
    }
    auto* stray = new morixtest::fakes::FakeSchematicModule();
    stray->XobjectInitialize();
    // The module becomes the first child and the schematic only the second. The lookup does not
    // search further, so this device answers with empty names although its schematic knows module
    // 7.
    moduleFirst->XaddChild (stray);
    addSchematic (*moduleFirst)->addModule (7, "EQ 1");
    juce::ignoreUnused (bare);

    // The module name, the parameter name and the range are separate answers. With parameter 3 the
    // module is still named but the parameter is not, and a main-family device gives both names
    // but no range.
    const struct
    {
        const char* name;
        XBaseObject* device;
        int module, parameter;
        const char* moduleName;
        const char* parameterName;
        bool range;
    } cases[] = {
        { "older-family DSP device", older, 7, 2, "EQ 1", "Gain", true },
        { "main-family DSP device: no range", main, 7, 2, "EQ 1", "Gain", false },
        { "DSP console", console, 7, 2, "EQ 1", "Gain", true },
        { "console of another kind", siteConsole, 7, 2, "", "", false },
        { "missing module", older, 8, 2, "", "", false },
        { "missing parameter", older, 7, 3, "EQ 1", "", false },
        { "device without children", bare, 7, 2, "", "", false },
        { "first child no schematic", moduleFirst, 7, 2, "", "", false },
    };
    for (const auto& c : cases)
    {
        // The project finds the device by its component id alone, so the table needs only the
        // object and not its place in the project.
        const int id = c.device->XgetComponentID();
        EXPECT_EQ (project->XgetDeviceModuleName (id, c.module), c.moduleName) << c.name;
        EXPECT_EQ (project->XgetDeviceParameterName (id, c.module, c.parameter), c.parameterName) << c.name;
        // Start values that no range in this test uses. A lookup that finds nothing must leave
        // them as they are, so the caller's defaults stay in force.
        double maximum = 1, minimum = 1;
        int rawMaximum = 1, rawMinimum = 1;
        juce::String unit = "none";
        project->XgetDeviceParameterRange (id, c.module, c.parameter, maximum, minimum, rawMaximum, rawMinimum, unit);
        if (c.range)
        {
            EXPECT_EQ (maximum, 12.0) << c.name;
            EXPECT_EQ (minimum, -80.0) << c.name;
            EXPECT_EQ (rawMaximum, 120) << c.name;
            EXPECT_EQ (rawMinimum, -800) << c.name;
            EXPECT_EQ (unit, "dB") << c.name;
        }
        else
        {
            EXPECT_EQ (unit, "none") << c.name;
            EXPECT_EQ (maximum, 1.0) << c.name;
        }
    }
    // An id that belongs to no device gives an empty name, just like a missing module.
    EXPECT_EQ (project->XgetDeviceModuleName (60000, 7), "");
}

TEST_F (ProjectDeviceOperationsTest, third_party_entries_are_numbered_per_device_and_tagged)
{
    auto* first = addDevice<FakeOlderDSPDevice> (700001, "Hall DSP");
    auto* generic = addDevice<XGenericDevice> (701006, "Generic");
    auto* second = addDevice<FakeDorvanDSPDevice> (701008, "Foyer DSP");
    // Two schematics in one device: the numbering has to run on from the first to the second, and
    // start again at 0 only with the next device.
    auto* a = addSchematic (*first);
    auto* b = addSchematic (*first);
    // Number, device id and device name are left empty here, because the project fills them in
    // while it collects; module, key and name must come through unchanged.
    a->entries = { { 0, 0, {}, 3, 0x1000, "hall_gain" } };
    b->entries = { { 0, 0, {}, 4, 0x2000, "hall_mute" } };
    addSchematic (*generic)->entries = { { 0, 0, {}, 5, 0x3000, "not listed" } };
    addSchematic (*second)->entries = { { 0, 0, {}, 9, 0x4000, "foyer_gain" } };

    juce::Array<XProjectThirdPartyControlEntry> list;
    project->XforEachActiveDSPDevice (list);

    // Of the four entries set up, the one of the generic device is not listed. The size is
    // asserted so that the loop below can index safely up to 2.
    ASSERT_EQ (list.size(), 3);
    const struct
    {
        int number;
        XBaseObject* device;
        const char* deviceName;
        int module;
        juce::int64 key;
        const char* name;
    } expected[] = {
        { 0, first, "Hall DSP", 3, 0x1000, "hall_gain" },
        { 1, first, "Hall DSP", 4, 0x2000, "hall_mute" },
        { 0, second, "Foyer DSP", 9, 0x4000, "foyer_gain" },
    };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (list[i].number, expected[i].number) << i;
        EXPECT_EQ (list[i].deviceCompId, expected[i].device->XgetComponentID()) << i;
        EXPECT_EQ (list[i].deviceName, expected[i].deviceName) << i;
        EXPECT_EQ (list[i].moduleCompId, expected[i].module) << i;
        EXPECT_EQ (list[i].key, expected[i].key) << i;
        EXPECT_EQ (list[i].name, expected[i].name) << i;
    }
}

// --- bill of materials --------------------------------------------------------------------------

TEST_F (ProjectDeviceOperationsTest, bill_of_materials_has_a_record_per_component_with_shared_counters)
{
    // Keeps the project alive; `p` is only a reference into it and must not be used after `bom`
    // has gone.
    auto bom = morixtest::fakes::smallBOMProject();
    auto& p = bom->project();
    auto* stray = new morixtest::fakes::FakeSchematicModule();   // neither device nor equipment
    stray->XobjectInitialize();
    stray->XsetName ("Note");
    p.XaddChild (stray);

    juce::Array<XBOMData*> records;
    p.XfillProjectBOMList (records);

    // The item number rises once per component, and the cable number runs on over the whole
    // project. DSP-1 has two cables, so item 2 appears twice with cables 1 and 2; the amplifier
    // has none and repeats the 2, and the panel's cable is 3.
    const struct
    {
        int item, cable;
        // A null pointer here means that the name is not checked for that record.
        const char* name;
        const char* destination;
        const char* wireType;   // nullptr: no cable filled the record
    } expected[] = {
        { 1, 0, "Stage Box", "None", nullptr },
        { 2, 1, "DSP-1", "Input 1(Audio)", "CAT6" },
        { 2, 2, nullptr, "Input 2(Audio)", "XLR" },
        { 3, 2, "Amp <L&R>", "None", nullptr },
        { 4, 3, "Panel", "Input 1(Audio)", "" },
    };
    // Asserted, since the loop reads `expected` by the index of `records`. The count also shows
    // that the stray module got no record.
    ASSERT_EQ (records.size(), (int) std::size (expected));
    for (int i = 0; i < records.size(); ++i)
    {
        const auto& e = expected[i];
        const auto* r = records[i];
        EXPECT_EQ (r->itemNumber, e.item) << i;
        EXPECT_EQ (r->cableNumber, e.cable) << i;
        EXPECT_EQ (r->destinationDescription, e.destination) << i;
        if (e.name != nullptr)
        {
            ASSERT_NE (r->name, nullptr) << i;
            EXPECT_EQ (*r->name, e.name) << i;
        }
        // Three states are told apart: no cable at all is a null pointer, a cable without a type
        // is an empty text, and otherwise the type must match. A missing cable is reported without
        // ending the test, so the remaining records are still checked.
        if (e.wireType == nullptr)
            EXPECT_EQ (r->wireType, nullptr) << i;
        else if (r->wireType == nullptr)
            ADD_FAILURE() << "no cable in record " << i;
        else
            EXPECT_EQ (*r->wireType, e.wireType) << i;
    }
    // The device's record has no equipment texts; equipment records have theirs.
    EXPECT_EQ (records[1]->manufacturer, nullptr);
    ASSERT_NE (records[4]->model, nullptr);
    EXPECT_EQ (*records[4]->model, "WP-4");
    // The list holds plain pointers and does not delete them, so whoever asked for the records has
    // to free them.
    for (auto* r : records)
        delete r;
}
